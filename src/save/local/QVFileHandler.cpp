/*
 * Wraps std::filesystem and file streams for the local saves. Operations run through Guarded turn
 * a thrown std::exception into a report and a failure value, so their bodies signal trouble by
 * throwing, with ThrowIo for stream errors that would otherwise stay silent. The existence checks,
 * CreateFolder and GetAllFiles bypass Guarded and let errors through.
 */
#include "save/local/QVFileHandler.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "core/ErrorReporting.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

// Every guarded operation reports its failure the same way.
template <class F, class R>
R Guarded(const char* operation, const fs::path& path, R failure, F&& work) {
  try {
    return work();
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error, std::string("[Local Save] ") + operation + " failed for " + path.string());
    return failure;
  }
}

[[noreturn]] void ThrowIo(const char* what, const fs::path& path) {
  throw fs::filesystem_error(what, path, std::make_error_code(std::errc::io_error));
}

}  // namespace

bool QVFileHandler::Write(const fs::path& path, const Bytes& data) {
  return Guarded("Write", path, false, [&] {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) ThrowIo("cannot open the file for writing", path);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Flushing pushes the buffered bytes out now, so that a full disk shows in the check below and
    // not in the destructor, which cannot report it.
    out.flush();
    if (!out) ThrowIo("cannot write the file", path);
    return true;
  });
}

std::optional<QVFileHandler::Bytes> QVFileHandler::Read(const fs::path& path) {
  return Guarded("Read", path, std::optional<Bytes>(), [&] {
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowIo("cannot open the file for reading", path);
    // Stream buffer iterators copy raw bytes without skipping whitespace. An empty file gives an
    // empty vector, which is distinct from none.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) ThrowIo("cannot read the file", path);
    return std::optional<Bytes>(std::move(bytes));
  });
}

bool QVFileHandler::Delete(const fs::path& path) {
  return Guarded("Delete", path, false, [&] {
    fs::remove(path);
    return true;
  });
}

bool QVFileHandler::DeleteFolder(const fs::path& folder, bool recursive) {
  return Guarded("DeleteFolder", folder, false, [&] {
    // remove_all on a missing path simply removes nothing, and on a plain file deletes it; this
    // check turns both into failures.
    if (!fs::is_directory(folder)) ThrowIo("not a folder", folder);
    if (recursive) {
      fs::remove_all(folder);
    } else {
      fs::remove(folder);  // throws for a folder that is not empty
    }
    return true;
  });
}

bool QVFileHandler::Move(const fs::path& fromPath, const fs::path& toPath) {
  return Guarded("Move", fromPath, false, [&] {
    // On POSIX systems rename would silently replace an existing file, so the target is checked
    // first.
    if (fs::exists(toPath)) throw fs::filesystem_error("the target exists", fromPath, toPath,
                                                       std::make_error_code(std::errc::file_exists));
    fs::rename(fromPath, toPath);
    return true;
  });
}

bool QVFileHandler::Copy(const fs::path& fromPath, const fs::path& toPath) {
  return Guarded("Copy", fromPath, false, [&] {
    fs::copy_file(fromPath, toPath, fs::copy_options::overwrite_existing);
    return true;
  });
}

// False for a folder as well as for a missing path.
bool QVFileHandler::Exists(const fs::path& path) {
  return fs::is_regular_file(path);
}

bool QVFileHandler::ExistsFolder(const fs::path& folder) {
  return fs::is_directory(folder);
}

void QVFileHandler::CreateFolder(const fs::path& folder) {
  // A folder that already exists is no error here.
  fs::create_directories(folder);
}

std::vector<fs::path> QVFileHandler::GetAllFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

}  // namespace ashvale
