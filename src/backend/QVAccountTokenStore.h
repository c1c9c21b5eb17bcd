#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class Preferences;
}

namespace ashvale {

// Where the account token is kept: a file of its own in the data folder that only the user can
// read (mode 0600), apart from the shared preferences. Without a data folder it keeps the token in
// memory.
class QVAccountTokenStore {
 public:
  static constexpr const char* kFileName = "qvaccount-credentials.json";

  // The file in the current engine's data folder.
  static std::shared_ptr<QVAccountTokenStore> InDataFolder();
  explicit QVAccountTokenStore(const std::filesystem::path& file);
  ~QVAccountTokenStore();
  QVAccountTokenStore(const QVAccountTokenStore&) = delete;
  QVAccountTokenStore& operator=(const QVAccountTokenStore&) = delete;

  // Empty when none is stored.
  std::string Read() const;
  // Writes the file at once; false when writing failed (the token is then kept in memory).
  bool Write(const std::string& token);
  bool Clear();

 private:
  std::unique_ptr<platform::Preferences> m_file;
};

}  // namespace ashvale
