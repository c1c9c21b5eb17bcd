#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "core/CodecResult.h"

namespace ashvale {

// Line-oriented reader of a local UTF-8 text file. The file is open from Open until Close or
// destruction; after Close every read answers none. One thread at a time.
class LocalFileReader {
 public:
  using Line = CodecResult<std::optional<std::string>>;

  // A missing or unreadable file is a FileError.
  static CodecResult<LocalFileReader> Open(const std::filesystem::path& fileName);

  LocalFileReader(LocalFileReader&& other) noexcept;
  LocalFileReader& operator=(LocalFileReader&& other) noexcept;
  virtual ~LocalFileReader();

  // The next line without its line end ("\n", "\r\n" or "\r"); none at the end of the file.
  virtual Line ReadLine();
  // The rest of the file; none when nothing is left.
  virtual Line ReadToEnd();
  // Closes the file; a failure is logged, never raised. Does nothing when already closed.
  void Close();

  const std::filesystem::path& FileName() const { return m_fileName; }

 protected:
  LocalFileReader(std::filesystem::path fileName, std::ifstream reader);

 private:
  std::optional<std::ifstream> m_reader;
  std::filesystem::path m_fileName;
};

// Line-oriented writer of a local UTF-8 text file, flushed after every line. Open creates the file
// or empties an existing one. One thread at a time.
class LocalFileWriter {
 public:
  // An unwritable path is a FileError.
  static CodecResult<LocalFileWriter> Open(const std::filesystem::path& fileName);

  LocalFileWriter(LocalFileWriter&& other) noexcept;
  LocalFileWriter& operator=(LocalFileWriter&& other) noexcept;
  virtual ~LocalFileWriter();

  // Writes the line and "\n" and flushes. Writing after Close is a NotOpen error.
  virtual CodecStatus WriteLine(std::string_view line);
  // Closes the file; a failure is logged, never raised. Does nothing when already closed.
  void Close();

  const std::filesystem::path& FileName() const { return m_fileName; }

 protected:
  LocalFileWriter(std::filesystem::path fileName, std::ofstream writer);

 private:
  std::optional<std::ofstream> m_writer;
  std::filesystem::path m_fileName;
};

}  // namespace ashvale
