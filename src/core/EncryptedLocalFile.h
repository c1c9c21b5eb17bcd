#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "core/LocalFile.h"
#include "core/RijndaelConverter.h"

namespace ashvale {

// Reader of an enciphered line file: each line is the Base64 AES-CBC ciphertext (ISO 10126 padding)
// of one plain line, all under the same key and initialisation vector.
class EncryptedLocalReader : public LocalFileReader {
 public:
  // Sets up the cipher, then opens the file; either failing is an error.
  static CodecResult<EncryptedLocalReader> Open(const std::filesystem::path& fileName, std::string_view keyHex,
                                                std::span<const std::uint8_t> iv);

  // The next deciphered line; a blank line reads as the empty text, the end of the file as none,
  // and a line that does not decipher is an error.
  Line ReadLine() override;
  // Every remaining line deciphered and joined with "\n", trailing "\n" removed; none for no lines.
  Line ReadToEnd() override;

 private:
  EncryptedLocalReader(LocalFileReader base, RijndaelConverter converter);

  RijndaelConverter m_converter;
};

// Writer of an enciphered line file (see EncryptedLocalReader). A blank line is written as an
// empty line.
class EncryptedLocalWriter : public LocalFileWriter {
 public:
  // Sets up the cipher before the file is created or emptied, so a bad key loses nothing.
  static CodecResult<EncryptedLocalWriter> Open(const std::filesystem::path& fileName, std::string_view keyHex,
                                                std::span<const std::uint8_t> iv);

  CodecStatus WriteLine(std::string_view line) override;

 private:
  EncryptedLocalWriter(LocalFileWriter base, RijndaelConverter converter);

  RijndaelConverter m_converter;
};

}  // namespace ashvale
