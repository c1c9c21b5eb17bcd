#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

// The older save files: one file per file id, "<id>.txt" in the save folder, written through
// "<id>_TEMP.txt"; backup files end their base name with "_BACKUP". Only moves bytes; the content
// is the older binary record form. Main thread only.
class QVLocalSaveManager {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // Every save file by key; a file that could not be read has no bytes (it was reported).
  using FileMap = std::map<std::string, std::optional<Bytes>, std::less<>>;

  static constexpr const char* EXTENSION = "txt";
  static constexpr const char* SUFFIX_TEMP = "_TEMP";
  static constexpr const char* SUFFIX_BACKUP = "_BACKUP";

  // What a listing of the save folder gives: the value, or that the folder is missing (which a
  // caller tells apart from an empty folder), or another error.
  template <class T>
  struct Listing {
    std::optional<T> value;
    bool folderMissing = false;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
  };

  // The save folder is root joined with saveDirectory (an empty name: root itself). The first form
  // takes the persistent data folder as root.
  explicit QVLocalSaveManager(std::string saveDirectory);
  QVLocalSaveManager(std::filesystem::path root, std::string saveDirectory);

  const std::string& SaveDirectory() const { return saveDirectory; }
  std::filesystem::path GetSavePath() const;
  std::filesystem::path GetFilePath(const std::string& filename) const;
  std::filesystem::path GetTempPath(const std::string& filename) const;

  // Writes one save file so that the file or its temporary file holds a complete copy at every moment:
  // straight to the file when neither exists, otherwise to the temporary file, which then replaces the
  // file. False (logged) when a step fails, and for a name that is not a plain file name (empty, with
  // a folder separator, "." or ".."), which would write outside the save folder.
  [[nodiscard]] bool SaveBinaryData(const Bytes& data, const std::string& name) const;
  // The file's bytes; when only the temporary file (an interrupted write) is there, its bytes, after
  // moving it into place. None when neither exists or cannot be read.
  std::optional<Bytes> LoadBinaryData(const std::string& name) const;
  // Every save file of the folder by key: the files, then the temporary files that stand for a file
  // whose write was interrupted. Backup files are left out.
  [[nodiscard]] Listing<FileMap> LoadAllBinaryData() const;
  // The keys LoadAllBinaryData gives, in the same order, without reading the files.
  [[nodiscard]] Listing<std::vector<std::string>> LoadAllFilenames() const;
  // The file or its temporary file exists.
  bool HasBinaryFile(const std::string& fileId) const;
  // Deletes the file and its temporary file; false when either is still there.
  bool DeleteBinaryFile(const std::string& name) const;
  // The files with extension txt (any case), temporary and backup files included.
  [[nodiscard]] Listing<int> GetBinaryFileCount() const;
  // Deletes every file with extension txt (temporary and backup files included); a missing folder
  // counts as empty. Sends the analytics save event "delete_binary".
  void DeleteAllBinaryFiles() const;

  // Deletes the save folder (with its content when recursive); false for the persistent data folder
  // itself (an empty folder name) and when the folder cannot be deleted.
  [[nodiscard]] bool DeleteFolder(bool recursive) const;
  // Copies every save file (extension txt, not a temporary or backup file) into the folder
  // pathToBackup, created when missing, under its own file name; a file already there is kept. True
  // when every file is there afterwards.
  [[nodiscard]] bool BackupAllSaveFiles(const std::filesystem::path& pathToBackup) const;

  // Whether a file id can name a file of the save folder: not empty, no folder separator, not "." or
  // "..", no NUL.
  static bool IsPlainFileName(std::string_view name);

  // A file's key: its name without extension, and without a trailing "_TEMP".
  static std::string KeyOf(const std::filesystem::path& file);

 private:
  // The regular files of the save folder in listing order.
  Listing<std::vector<std::filesystem::path>> ListFolder() const;
  // The files LoadAllBinaryData reads, in its order.
  Listing<std::vector<std::filesystem::path>> ListCandidates() const;

  std::filesystem::path m_root;
  std::string saveDirectory;
};

}  // namespace ashvale
