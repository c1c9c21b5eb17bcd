/*
 * Remembers in a stored flag that the camp copy is owed to the server, and sends the two files
 * when asked. OnFilesWritten sets the flag, SetUploadPendingWhenDirty passes an owed upload to the
 * game root's callback, and UploadCampAndDragonsAsync packs both files, sends them and settles the
 * flag by the result.
 */
#include "backend/QVNakamaCloudSave.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "app/ICloudService.h"
#include "app/ISocialModuleFriendService.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "platform/engine/Engine.h"
#include "save/QVSyncObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale {

namespace {

// Throws when no engine runs, so SetDirty cannot lose the flag silently; OnFilesWritten and the
// upload catch and report it.
platform::Preferences& Preferences() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) throw std::runtime_error("no engine is running to keep the camp-upload flag");
  return engine->preferences();
}

// The packed text of a file's in-memory state; none when the file is empty or does not pack.
platform::Task<std::optional<std::string>> PackFile(const char* fileId) {
  IQVSyncManager* manager = QVSyncManager::Peek();
  if (!manager) co_return std::nullopt;
  const std::shared_ptr<QVSyncObject> state = manager->GetGameState(fileId);
  if (!state || state->IsEmpty()) co_return std::nullopt;
  co_return co_await QVSaveLoad::CompressAsync(state->WriteToJson());
}

}  // namespace

bool QVNakamaCloudSave::IsDirty() {
  if (!AshvaleAppConfig::UPLOAD_CAMP_TO_NAKAMA_ENABLED()) return false;
  platform::Engine* engine = platform::Engine::Current();
  // A flag that was never stored reads as 0. Without an engine the answer is false, where SetDirty
  // would throw.
  return engine && engine->preferences().GetInt(kDirtyPreference, 0) == 1;
}

void QVNakamaCloudSave::SetDirty(int value) {
  platform::Preferences& preferences = Preferences();
  preferences.SetInt(kDirtyPreference, value);
  if (!preferences.Save()) throw std::runtime_error("the camp-upload flag could not be saved");
}

bool QVNakamaCloudSave::OnFilesWritten(const std::vector<std::string>& fileIds) {
  const bool camp = std::any_of(fileIds.begin(), fileIds.end(),
                                [](const std::string& id) { return id == kCampFileId || id == kDragonsFileId; });
  if (!camp) return false;
  // A flag that cannot be stored is reported and answered with false, so the exception does not
  // reach the caller.
  try {
    SetDirty(1);
    return true;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    return false;
  }
}

void QVNakamaCloudSave::SetUploadPendingWhenDirty() {
  if (IsDirty() && Current().m_gameRoot.setUploadPending) Current().m_gameRoot.setUploadPending();
}

void QVNakamaCloudSave::UploadCampForFriends() {
  // The callback is tested first because calling an empty std::function throws; before SetGameRoot
  // nothing happens here.
  if (Current().m_gameRoot.isLoaded && Current().m_gameRoot.isLoaded()) SetUploadPendingWhenDirty();
}

void QVNakamaCloudSave::UploadCampAndDragons() {
  QVTaskExtensions::DoNotAwait(UploadCampAndDragonsAsync());
}

platform::Task<void> QVNakamaCloudSave::UploadCampAndDragonsAsync() {
  // Counted from here to the coroutine's end, whichever way it ends.
  struct UnderWay {
    UnderWay() { ++s_uploadsUnderWay; }
    ~UnderWay() { --s_uploadsUnderWay; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
  } underWay;
  if (!AshvaleAppConfig::UPLOAD_CAMP_TO_NAKAMA_ENABLED()) co_return;
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<ISocialModuleFriendService>() ||
      !locator.GetService<ISocialModuleFriendService>().HasCampProfileBeenSet())
    co_return;
  if (Current().m_isUploading) co_return;
  try {
    // Marked before packing, so an early return below, or a process that ends during the upload,
    // leaves it owed.
    SetDirty(1);
    const std::optional<std::string> camp = co_await PackFile(kCampFileId);
    // Both files go or neither: if one cannot be packed, nothing is sent and the flag stays 1.
    if (!camp) co_return;
    const std::optional<std::string> dragons = co_await PackFile(kDragonsFileId);
    if (!dragons) co_return;
    if (!locator.HasService<ICloudService>()) throw std::runtime_error("no camp storage service is registered");
    ICloudService::Files files{{kCampFileId, *camp}, {kDragonsFileId, *dragons}};
    Current().m_isUploading = true;
    const bool uploaded = co_await locator.GetService<ICloudService>().Upload(std::move(files));
    // A refused upload can answer false without throwing, for instance when nobody is signed in,
    // so this path also has to write 1.
    SetDirty(uploaded ? 0 : 1);
    Current().m_isUploading = false;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    // SetDirty can throw here too. Without this inner try the exception would leave the handler
    // before m_isUploading is reset, and later uploads would return at the check above.
    try {
      SetDirty(1);
    } catch (const std::exception&) {
      // The preference store itself failed; the report above already says so.
    }
    Current().m_isUploading = false;
  }
}

}  // namespace ashvale
