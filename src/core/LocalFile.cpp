/*
 * Reads and writes local text files through move-only wrappers around the standard file streams.
 * Callers get one from Open, which returns an error value when the file cannot be opened. The
 * stream sits in an optional that is filled while the file is open and emptied by Close or by
 * moving the object away; reads and writes test it first. Both streams are binary, so line ends
 * arrive and leave unchanged.
 */
#include "core/LocalFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Callers set errno to 0 before the stream operation; otherwise an older error could be named. A
// stream failure need not set errno, hence the fallback text.
std::string SystemReason() {
  const int error = errno;
  return error != 0 ? std::strerror(error) : "unknown error";
}

void LogCloseFailure(const std::filesystem::path& fileName, const std::string& reason) {
  platform::EngineLog::LogError("unable to close file: " + fileName.string());
  platform::EngineLog::LogException("std::ios_base::failure", reason);
}

}  // namespace

// ---- LocalFileReader ----

LocalFileReader::LocalFileReader(std::filesystem::path fileName, std::ifstream reader)
    : m_reader(std::move(reader)), m_fileName(std::move(fileName)) {}

// A moved-from optional stays engaged, so exchange empties it explicitly. Otherwise the source
// would still count as open and its destructor would close it again.
LocalFileReader::LocalFileReader(LocalFileReader&& other) noexcept
    : m_reader(std::exchange(other.m_reader, std::nullopt)), m_fileName(std::move(other.m_fileName)) {}

LocalFileReader& LocalFileReader::operator=(LocalFileReader&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed before m_fileName changes, so a close failure is logged under
    // the right name.
    Close();
    m_reader = std::exchange(other.m_reader, std::nullopt);
    m_fileName = std::move(other.m_fileName);
  }
  return *this;
}

LocalFileReader::~LocalFileReader() {
  Close();
}

CodecResult<LocalFileReader> LocalFileReader::Open(const std::filesystem::path& fileName) {
  errno = 0;
  std::ifstream reader(fileName, std::ios::in | std::ios::binary);
  if (!reader.is_open()) {
    return CodecError{CodecErrorCode::FileError,
                      "unable to open file for reading: " + fileName.string() + " (" + SystemReason() + ")"};
  }
  // A UTF-8 byte-order mark at the start is not part of the text.
  char bom[3] = {};
  reader.read(bom, 3);
  if (!(reader.gcount() == 3 && bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF')) {
    // A file shorter than three bytes sets the end and fail bits, and seekg does nothing while the
    // fail bit is set.
    reader.clear();
    reader.seekg(0);
  }
  return LocalFileReader(fileName, std::move(reader));
}

LocalFileReader::Line LocalFileReader::ReadLine() {
  if (!m_reader) return std::optional<std::string>();
  std::streambuf* buffer = m_reader->rdbuf();
  using Traits = std::char_traits<char>;
  // Peeking first tells the end of the file from an empty line: "a\n" gives "a", then none, while
  // "a\n\n" gives "a", "", then none.
  if (Traits::eq_int_type(buffer->sgetc(), Traits::eof())) {
    if (m_reader->bad()) return CodecError{CodecErrorCode::FileError, "read failed: " + m_fileName.string()};
    return std::optional<std::string>();
  }
  std::string line;
  while (true) {
    const auto next = buffer->sbumpc();
    if (Traits::eq_int_type(next, Traits::eof())) break;
    const char c = Traits::to_char_type(next);
    if (c == '\n') break;
    if (c == '\r') {
      // The next character is taken only if it is "\n", so "a\rb" still gives "a" and then "b".
      if (Traits::eq_int_type(buffer->sgetc(), Traits::to_int_type('\n'))) buffer->sbumpc();
      break;
    }
    line += c;
  }
  return std::optional<std::string>(std::move(line));
}

LocalFileReader::Line LocalFileReader::ReadToEnd() {
  if (!m_reader) return std::optional<std::string>();
  std::string rest;
  char chunk[8192];
  while (true) {
    m_reader->read(chunk, sizeof chunk);
    // The final, short read fails but still delivers bytes, so they are appended before the state
    // is tested.
    rest.append(chunk, static_cast<std::size_t>(m_reader->gcount()));
    if (!*m_reader) break;
  }
  if (m_reader->bad()) return CodecError{CodecErrorCode::FileError, "read failed: " + m_fileName.string()};
  // Drops the fail bit left by the short read, which Close would otherwise log as a close failure.
  m_reader->clear(std::ios::eofbit);
  if (rest.empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::move(rest));
}

void LocalFileReader::Close() {
  if (!m_reader) return;
  errno = 0;
  m_reader->close();
  if (m_reader->fail()) LogCloseFailure(m_fileName, SystemReason());
  m_reader.reset();
}

// ---- LocalFileWriter ----

LocalFileWriter::LocalFileWriter(std::filesystem::path fileName, std::ofstream writer)
    : m_writer(std::move(writer)), m_fileName(std::move(fileName)) {}

LocalFileWriter::LocalFileWriter(LocalFileWriter&& other) noexcept
    : m_writer(std::exchange(other.m_writer, std::nullopt)), m_fileName(std::move(other.m_fileName)) {}

LocalFileWriter& LocalFileWriter::operator=(LocalFileWriter&& other) noexcept {
  if (this != &other) {
    Close();
    m_writer = std::exchange(other.m_writer, std::nullopt);
    m_fileName = std::move(other.m_fileName);
  }
  return *this;
}

LocalFileWriter::~LocalFileWriter() {
  Close();
}

CodecResult<LocalFileWriter> LocalFileWriter::Open(const std::filesystem::path& fileName) {
  errno = 0;
  std::ofstream writer(fileName, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!writer.is_open()) {
    return CodecError{CodecErrorCode::FileError,
                      "unable to open file for writing: " + fileName.string() + " (" + SystemReason() + ")"};
  }
  return LocalFileWriter(fileName, std::move(writer));
}

CodecStatus LocalFileWriter::WriteLine(std::string_view line) {
  if (!m_writer) return CodecError{CodecErrorCode::NotOpen, "file already closed: " + m_fileName.string()};
  errno = 0;
  m_writer->write(line.data(), static_cast<std::streamsize>(line.size()));
  m_writer->put('\n');
  m_writer->flush();
  if (!*m_writer) {
    const std::string reason = SystemReason();
    // Stream errors stick, so without this each later WriteLine would fail without trying.
    m_writer->clear();
    return CodecError{CodecErrorCode::FileError, "write failed: " + m_fileName.string() + " (" + reason + ")"};
  }
  return {};
}

void LocalFileWriter::Close() {
  if (!m_writer) return;
  errno = 0;
  m_writer->close();
  if (m_writer->fail()) LogCloseFailure(m_fileName, SystemReason());
  // Emptying the optional makes a second Close do nothing and later writes return NotOpen.
  m_writer.reset();
}

}  // namespace ashvale
