/*
 * Keeps one string under a fixed key of a private preferences file. Writing and clearing both save
 * the file before they return, and their result is that of the save.
 */
#include "backend/QVAccountTokenStore.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"

namespace ashvale {

namespace {
constexpr const char* kTokenKey = "token";
}

std::shared_ptr<QVAccountTokenStore> QVAccountTokenStore::InDataFolder() {
  platform::Engine* engine = platform::Engine::Current();
  const std::filesystem::path folder = engine ? engine->application().persistentDataPath : std::filesystem::path();
  // An empty folder has to stay an empty path: joined with the file name it would become a
  // relative path, resolved against the working directory.
  return std::make_shared<QVAccountTokenStore>(folder.empty() ? std::filesystem::path() : folder / kFileName);
}

QVAccountTokenStore::QVAccountTokenStore(const std::filesystem::path& file)
    : m_file(std::make_unique<platform::Preferences>(file, platform::Preferences::Access::Private)) {}

QVAccountTokenStore::~QVAccountTokenStore() = default;

std::string QVAccountTokenStore::Read() const {
  return m_file->GetString(kTokenKey);
}

bool QVAccountTokenStore::Write(const std::string& token) {
  m_file->SetString(kTokenKey, token);
  return m_file->Save();
}

bool QVAccountTokenStore::Clear() {
  m_file->DeleteKey(kTokenKey);
  return m_file->Save();
}

}  // namespace ashvale
