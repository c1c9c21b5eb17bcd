/*
 * Layers line-by-line encryption over the plain line files. Opening builds the converter first and
 * the base file second, then moves both into the new object, so an existing reader or writer has
 * both. Each line is converted on its own, which lets reading stop or fail at one line without
 * touching the later ones.
 */
#include "core/EncryptedLocalFile.h"

#include <utility>

namespace ashvale {

EncryptedLocalReader::EncryptedLocalReader(LocalFileReader base, RijndaelConverter converter)
    : LocalFileReader(std::move(base)), m_converter(std::move(converter)) {}

CodecResult<EncryptedLocalReader> EncryptedLocalReader::Open(const std::filesystem::path& fileName,
                                                             std::string_view keyHex,
                                                             std::span<const std::uint8_t> iv) {
  // The cipher is checked first so that a bad key never leaves a file opened.
  auto converter = RijndaelConverter::Create(keyHex, iv);
  if (!converter) return converter.Error();
  auto base = LocalFileReader::Open(fileName);
  if (!base) return base.Error();
  return EncryptedLocalReader(std::move(base).Value(), std::move(converter).Value());
}

EncryptedLocalReader::Line EncryptedLocalReader::ReadLine() {
  // The qualified call reaches the base version; an unqualified one would call this override again
  // without end.
  auto line = LocalFileReader::ReadLine();
  // A read error and the end of the file both pass through unchanged, so Decrypt is given only
  // text that was really read.
  if (!line || !line.Value()) return line;
  auto plain = m_converter.Decrypt(*line.Value());
  if (!plain) return plain.Error();
  return std::optional<std::string>(std::move(plain).Value());
}

EncryptedLocalReader::Line EncryptedLocalReader::ReadToEnd() {
  std::string text;
  while (true) {
    auto line = ReadLine();
    // One line that fails discards the text gathered so far; the caller gets the error and no
    // partial result.
    if (!line) return line.Error();
    if (!line.Value()) break;
    text += *line.Value();
    text += '\n';
  }
  // Each line read adds at least its "\n", so empty text here means that no line was read.
  if (text.empty()) return std::optional<std::string>();
  // For a file of blank lines only, the search finds nothing and returns npos; npos + 1 wraps to
  // 0, so everything is erased and the result is an empty text, not none.
  text.erase(text.find_last_not_of('\n') + 1);
  return std::optional<std::string>(std::move(text));
}

EncryptedLocalWriter::EncryptedLocalWriter(LocalFileWriter base, RijndaelConverter converter)
    : LocalFileWriter(std::move(base)), m_converter(std::move(converter)) {}

CodecResult<EncryptedLocalWriter> EncryptedLocalWriter::Open(const std::filesystem::path& fileName,
                                                             std::string_view keyHex,
                                                             std::span<const std::uint8_t> iv) {
  // The cipher is checked first so that a bad key never leaves a file opened (and emptied).
  auto converter = RijndaelConverter::Create(keyHex, iv);
  if (!converter) return converter.Error();
  auto base = LocalFileWriter::Open(fileName);
  if (!base) return base.Error();
  return EncryptedLocalWriter(std::move(base).Value(), std::move(converter).Value());
}

CodecStatus EncryptedLocalWriter::WriteLine(std::string_view line) {
  // Encrypting comes before the base write, so a failure adds nothing to the file.
  auto cipherText = m_converter.Encrypt(line);
  if (!cipherText) return cipherText.Error();
  return LocalFileWriter::WriteLine(cipherText.Value());
}

}  // namespace ashvale
