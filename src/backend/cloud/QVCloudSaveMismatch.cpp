// The manager's side of a remote save found at the first link: the mismatch record, the player's
// three resolutions, the decoding of current and older remote layouts, and the install of the
// remote save into the local database.
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "app/IAuthenticationService.h"
#include "app/IPersistencyService.h"
#include "backend/cloud/CloudSaveUtils.h"
#include "backend/cloud/QVCloudSaveLogging.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "core/CryptoExtensions.h"
#include "core/QVTaskExtensions.h"
#include "core/TextFormat.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "save/NkStorageUtility.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_Cloud.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using L = QVCloudSaveLogging;
using Action = QVCloudSaveMismatch::Action;
using RemoteKey = CloudSaveUtils::RemoteKey;

constexpr const char* kSaveFoundScreen = "cloud_save_found";
constexpr std::size_t kLoggedTextLength = 200;

// Keeps remote text from flooding the logs. A text of 200 bytes passes unchanged, while one of 201
// becomes its first 200 bytes plus three dots.
std::string Shortened(const std::string& text) {
  return text.size() <= kLoggedTextLength ? text : text.substr(0, kLoggedTextLength) + "...";
}

std::string Joined(const std::vector<std::string>& ids) {
  std::string joined;
  for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
  return joined;
}

// Why the downloaded records cannot be installed as they stand; empty when they can.
std::string RefusalOf(const QVCloudSaveMismatch& mismatch) {
  // The first offending record refuses the whole download. Size is tested before the name, so an
  // oversized record is reported by its length whatever it is called.
  for (const auto& [key, text] : mismatch.remoteData) {
    if (text.size() > CloudSaveUtils::kMaxRecordBytes)
      return TextFormat::Format("the record {0} is {1} bytes long", Shortened(key), text.size());
    if (CloudSaveUtils::ClassifyKey(key) == RemoteKey::Refused)
      return TextFormat::Format("the record name '{0}' is no save file", Shortened(key));
  }
  // A save whose metadata names its generation must be that generation, whole. (The oldest layout
  // names none.)
  const bool legacy = mismatch.remoteData.size() == 2 && mismatch.remoteData.contains("save_data") &&
                      mismatch.remoteData.contains("save_metadata");
  // The named list and the downloaded save files are compared in both directions. This loop
  // catches files that are extra or whose content differs, and the loop after it catches files
  // that are absent.
  if (const auto& named = mismatch.remoteMetadata.files; named && !legacy) {
    for (const auto& [key, text] : mismatch.remoteData) {
      if (CloudSaveUtils::ClassifyKey(key) != RemoteKey::SaveFile) continue;
      const auto found = named->find(key);
      if (found == named->end()) return "the record " + key + " is not part of the saved generation";
      // A matching name is not enough: a file from an earlier or later upload has the same key but
      // other text, and its hash gives it away.
      if (found->second != NkStorageUtility::HashLocalValue(text))
        return "the record " + key + " is of another generation";
    }
    // With A and B named and A alone downloaded, the loop above passes A and has nothing to say
    // about B. This pass finds that B is missing.
    for (const auto& [key, md5] : *named)
      if (!mismatch.remoteData.contains(key)) return "the record " + key + " of the saved generation is missing";
  }
  return {};
}

}  // namespace

// The flag remembers that the manager put the transition up, so HideRetrievalTransition can be
// called from any failure path without closing one it did not open.
void QVCloudSaveManager::ShowRetrievalTransition(const std::string& text) {
  m_retrievalTransitionShown = true;
  UIPanelManager::ShowLoadTransition(text);
}

void QVCloudSaveManager::HideRetrievalTransition() {
  if (!m_retrievalTransitionShown) return;
  m_retrievalTransitionShown = false;
  UIPanelManager::HideLoadTransition(UIPanelManager::State::InWorldMap);
}

// Without a running engine the local version is an empty string. That does not parse as a version,
// so the checker answers Error and not Allowed.
QVCloudSaveVersionChecker::Result QVCloudSaveManager::CanSyncRemoteVersion(const std::string& remoteVersion) const {
  platform::Engine* engine = platform::Engine::Current();
  const std::string local = engine ? engine->application().version : std::string();
  return QVCloudSaveVersionChecker::CanSync(local, remoteVersion, m_services.experiment);
}

// Yields a mismatch when the metadata record exists, parses and names an app version. The records
// are copied into it whole, because the install later works from that copy and not from a second
// download.
std::optional<QVCloudSaveMismatch> QVCloudSaveManager::CreateMismatchData(
    const std::map<std::string, std::string>& records) const {
  const auto metadata = records.find(SAVE_METADATA_KEY);
  if (metadata == records.end()) return std::nullopt;
  std::optional<QVSaveMetaData> remote = QVSaveMetaData::FromJson(metadata->second);
  if (remote && !remote->appVersion.empty()) return QVCloudSaveMismatch{CreateMetaData(), std::move(*remote), records};
  // The text names the account, so the report carries its digest, not the text.
  L::LogException("Failed to deserialize save_metadata for mismatch data",
                  ErrorKeys{{"filename", CryptoExtensions::ToMD5(metadata->second)},
                            {"length", std::to_string(metadata->second.size())}});
  return std::nullopt;
}

void QVCloudSaveManager::ResolveMismatch(QVCloudSaveMismatch mismatch, Action action, ResolveCallback callback) {
  // The choice has been made once this runs, so the waiting state ends here, before the early
  // return for a missing adapter.
  m_awaitingChoice = false;
  const std::shared_ptr<BaseCloudStorage> adapter = StorageAdapter;
  if (!adapter) {
    if (callback) callback(false, std::string("not_ready"));
    return;
  }
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  // The call below moves the mismatch into the adapter, and C++ does not fix the order in which
  // arguments are evaluated. The copy for the callback must therefore exist before that statement
  // starts.
  QVCloudSaveMismatch kept = mismatch;
  QVTaskExtensions::DoNotAwait(adapter->_ResolveMismatchAsync(
      std::move(mismatch), action,
      [self, kept = std::move(kept), action, callback](bool success, std::optional<std::string> error) mutable {
        if (!success) {
          self->HideRetrievalTransition();
          self->Deactivate("resolve_mismatch_error");
          self->Show_GenericConnection_Fail();
          if (callback) callback(false, std::move(error));
          return;
        }
        // The adapter may answer much later, and the activation can end in the meantime. Testing
        // the flag here stops a late answer from installing or uploading for an activation that is
        // over.
        if (!self->_isActivating) {
          L::LogWarning("[Mismatch] activation cancelled while choosing mismatch resolution");
          self->HideRetrievalTransition();
          self->Deactivate("mismatch_cancel");
          self->Show_GenericConnection_Fail();
          return;
        }
        switch (action) {
          case Action::LoadFromRemote:
            self->ResolveMismatchDownloadRemote(std::move(kept), std::move(callback));
            break;
          case Action::OverrideRemoteWithLocal:
            self->ResolveMismatchUploadLocal(std::move(callback));
            break;
          case Action::KeepLocalAndDisconnect:
            self->ResolveMismatchKeepLocal(std::move(callback));
            break;
        }
      }));
}

// Reports success although cloud save ends up inactive, because the player's choice was carried
// out. Deletion on logout is switched off before Deactivate, so a logout from that point on finds
// the flag already false.
void QVCloudSaveManager::ResolveMismatchKeepLocal(ResolveCallback callback) {
  L::Log("Keeping local save. Cloud save remains inactive.");
  if (IAuthenticationService* auth = AuthService()) auth->SetDeleteDataOnLogout(false);
  Deactivate("keep_local");
  if (callback) callback(true, std::nullopt);
}

void QVCloudSaveManager::ResolveMismatchUploadLocal(ResolveCallback callback) {
  L::Log("[Mismatch] Overwrite remote data with local data");
  const std::shared_ptr<BaseCloudStorage> adapter = StorageAdapter;
  if (!adapter) {
    if (callback) callback(false, std::string("not_ready"));
    return;
  }
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  // Of the three outcomes, a cancelled activation is tested first, so an upload that finishes
  // after the cancellation does not switch cloud save on.
  adapter->_ResolveMismatchUploadLocal([self, callback](bool success, std::optional<std::string> error) {
    if (!self->_isActivating) {
      L::LogWarning("[Mismatch] activation cancelled while uploading");
    } else if (success) {
      // The first link is marked as over and the manager active before CloudSaveAll starts, so the
      // save that follows already runs in the linked state. SetIsActive comes before the
      // activating flag drops, which leaves no step where both are off.
      self->_saveData->FirstLinkPending = false;
      self->SetIsActive(true);
      self->_isActivating = false;
      QVTaskExtensions::DoNotAwait(QVSaveLoad::CloudSaveAll());
    } else {
      self->Deactivate(error.value_or("unknown_error"));
      self->Show_GenericConnection_Fail();
    }
    if (callback) callback(success, std::move(error));
  });
}

void QVCloudSaveManager::ResolveMismatchDownloadRemote(QVCloudSaveMismatch mismatch, ResolveCallback callback) {
  L::Log("[Mismatch] Installing downloaded save files...");
  QVTaskExtensions::DoNotAwait(ResolveMismatchDownloadRemoteAsync(
      std::move(mismatch), [callback](bool success, std::optional<std::string> error) {
        L::Log(TextFormat::Format("[Mismatch] Installed downloaded save files: result={0}, error={1}",
                                  success ? "True" : "False", error.value_or("")));
        if (callback) callback(success, std::move(error));
      }));
}

// The mismatch is taken by value because the coroutine can outlive the caller's variables. The
// self pointer in its frame likewise keeps the manager alive across the wait for the install.
platform::Task<void> QVCloudSaveManager::ResolveMismatchDownloadRemoteAsync(QVCloudSaveMismatch mismatch,
                                                                          ResolveCallback callback) {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  if (!_isActivating) {
    HideRetrievalTransition();
    QVAnalyticsHelper::SendCloudSaveEvent("retrieve_save_abort", kSaveFoundScreen, std::string("external_abort"));
    if (callback) callback(false, std::string("external_abort"));
    co_return;
  }
  const InstallResult installed = co_await InstallRemoteDataAsync(std::move(mismatch));
  // On failure the transition comes down and the event is sent before Deactivate, and the same
  // error text goes to the event, to Deactivate and to the callback.
  if (!installed.success) {
    const std::string error = installed.error.value_or("unknown_error");
    HideRetrievalTransition();
    QVAnalyticsHelper::SendCloudSaveEvent("retrieve_fail", kSaveFoundScreen, error);
    Deactivate(error);
    if (callback) callback(false, error);
    co_return;
  }
  QVAnalyticsHelper::SendCloudSaveEvent("retrieve_success", kSaveFoundScreen, std::nullopt);
  // Only the flag is dropped and the transition itself is left up. A later HideRetrievalTransition
  // then does nothing until the manager shows a new one.
  m_retrievalTransitionShown = false;
  if (IPersistencyService* preferences = m_services.preferences ? m_services.preferences() : nullptr)
    QVCloudSaveBonus::SetCollectedFirstTimeGemBonus(*preferences, true);
  // Every game system (the experiment state included) reloads from the installed save.
  if (m_services.reloadFromSave) m_services.reloadFromSave();
  // The flag is read again because the install and the reload ran since the first test. Pending
  // files are enough here, unlike the full save after an upload of local data: the remote store
  // already holds this save, and the install listed the converted files as pending.
  if (_isActivating) {
    SetIsActive(true);
    _isActivating = false;
    QVTaskExtensions::DoNotAwait(QVSaveLoad::CloudSavePendingAsync());
  }
}

// Works in the order check, decode, build rows, replace. The checks that can refuse the data come
// before ReplaceAllFiles, so a bad download ends with an error code while the local rows have not
// been replaced.
platform::Task<QVCloudSaveManager::InstallResult> QVCloudSaveManager::InstallRemoteDataAsync(
    QVCloudSaveMismatch mismatch) {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  if (const std::string refusal = RefusalOf(mismatch); !refusal.empty()) {
    L::LogException("Failed to install remote data: " + refusal);
    co_return InstallResult{false, std::string("remote_data_invalid")};
  }
  ConvertedRemoteData converted = GetSyncObjectsFromRemoteData(mismatch.remoteData);
  // Two cases meet here: no file map at all, when a legacy save could not be read, and an empty
  // map, when no record decoded to a usable file. Going on with either would replace the local
  // save with nothing.
  if (!converted.files || converted.files->empty()) {
    L::LogException("Failed to install remote data: remote data is missing or empty.");
    co_return InstallResult{false, std::string("remote_data_missing")};
  }
  IQVSyncManager* sync = QVSyncManager::Peek();
  if (!sync) {
    L::LogException("Failed to install remote data: error saving to local database");
    co_return InstallResult{false, std::string("remote_install_fail")};
  }
  if (!sync->IsEnabled()) sync->SetEnabled(true, false);

  // The state the install commits with the files: active, the first link over, and the converted
  // files owed an upload in the current form.
  if (!_saveData) _saveData = std::make_shared<SaveData_Cloud>();
  // The changes go into a copy, so the record in memory stays as it was if the database call
  // fails.
  SaveData_Cloud state(*_saveData);
  state.IsActive = true;
  state.FirstLinkPending = false;
  state.FailedFiles.clear();
  state.PendingFiles.clear();
  // If A and B were converted from binary, both become pending and are uploaded after activation.
  // For the current layout there is no migrated list and the set stays empty.
  if (converted.migrated) state.PendingFiles.insert(converted.migrated->begin(), converted.migrated->end());

  std::vector<std::pair<std::string, std::string>> rows;
  rows.reserve(converted.files->size() + 1);
  for (const auto& [fileId, object] : *converted.files) rows.emplace_back(fileId, object.WriteToJson());
  // The cloud state travels in the same row list as the files, so a single ReplaceAllFiles call
  // stores both and the state cannot be written by a separate step that might fail alone.
  rows.emplace_back(SaveData_Cloud::ID, state.Export().WriteToJson());

  L::LogWarning("[Mismatch] Reached the point of no return! Clear all local data and replace with remote data...");
  std::string error;
  if (!sync->ReplaceAllFiles(rows, {QVSyncManagerSQLite::kMigrationMarkerFile}, error)) {
    L::LogException("Failed to install remote data: error saving to local database", ErrorKeys{{"reason", error}});
    co_return InstallResult{false, std::string("remote_install_fail")};
  }
  // Memory follows the commit; the in-memory flag keeps its value until the caller activates.
  const bool wasActive = _saveData->IsActive;
  *_saveData = state;
  _saveData->IsActive = wasActive;
  L::Log("[Mismatch] Remote data is saved to disk successfully!");
  co_return InstallResult{true, std::nullopt};
}

// Chooses the decoder by the shape of the record set. Exactly two records, the save data and its
// metadata, mean the legacy layout; otherwise each record stands for one file under its own key.
QVCloudSaveManager::ConvertedRemoteData QVCloudSaveManager::GetSyncObjectsFromRemoteData(
    const std::map<std::string, std::string>& records) {
  if (records.empty()) return {};
  if (records.size() == 2 && records.contains(SAVE_DATA_KEY) && records.contains(SAVE_METADATA_KEY)) {
    L::Log("[Mismatch] Downloaded legacy data, migrating to sync objects");
    return ConvertLegacyRemoteDataToSyncObjects(records);
  }
  L::Log("[Mismatch] Downloaded json data, converting to sync objects");
  std::map<std::string, QVSyncObject> files;
  for (const auto& [key, text] : records) {
    // The remote store's own records and local-only files are never installed.
    if (CloudSaveUtils::ClassifyKey(key) != RemoteKey::SaveFile) continue;
    std::optional<QVSyncObject> object;
    // The format is told by the first character: an opening brace means JSON, and other text goes
    // to the older compressed decoder. An empty text also takes that second path, since front()
    // may not be called on it.
    if (!text.empty() && text.front() == '{') {
      object = CloudSaveUtils::TryConvertFromJson(text);
    } else {
      L::LogWarning("[Mismatch] Downloaded file is not in json format! Decode in legacy format...");
      object = CloudSaveUtils::ConvertCompressedFileToSyncObject(key, text);
    }
    // A file that does not decode is logged and left out while the others continue. If none
    // remains, the empty map makes InstallRemoteDataAsync stop with remote_data_missing.
    if (!object || object->IsEmpty()) {
      L::LogWarning("[Mismatch] Downloaded empty or corrupted file=" + key + ", json='" + Shortened(text) + "'");
      continue;
    }
    files.emplace(key, std::move(*object));
  }
  return ConvertedRemoteData{std::move(files), std::nullopt};
}

// In the legacy layout one record holds a JSON object that maps file ids to file texts. Each early
// return gives back a result without files, which InstallRemoteDataAsync turns into
// remote_data_missing.
QVCloudSaveManager::ConvertedRemoteData QVCloudSaveManager::ConvertLegacyRemoteDataToSyncObjects(
    const std::map<std::string, std::string>& records) {
  const auto saveData = records.find(SAVE_DATA_KEY);
  if (saveData == records.end() || saveData->second.empty()) return {};
  std::map<std::string, std::string> entries;
  // With exceptions turned off, malformed text gives a discarded value. That is not an object, so
  // it falls into the unreadable case below without a try block.
  const nlohmann::json parsed = nlohmann::json::parse(saveData->second, nullptr, false);
  bool readable = parsed.is_object();
  if (readable) {
    for (const auto& [id, text] : parsed.items()) {
      // One entry that is not a string makes the whole save unreadable, so a partly understood
      // save is not installed.
      if (!text.is_string()) {
        readable = false;
        break;
      }
      entries.emplace(id, text.get<std::string>());
    }
  }
  if (!readable) {
    L::Log("[Mismatch] Failed to deserialize remote legacy data!");
    return {};
  }
  std::vector<std::string> ids;
  for (const auto& [id, text] : entries) {
    // RefusalOf saw just the two outer records. The files packed inside them are first visible
    // here, so name and size are checked again for each one.
    if (CloudSaveUtils::ClassifyKey(id) == RemoteKey::Refused || text.size() > CloudSaveUtils::kMaxRecordBytes) {
      L::LogException("Failed to install remote data: the legacy file '" + Shortened(id) + "' cannot be installed");
      return {};
    }
    ids.push_back(id);
  }
  // This must follow the refusal loop, which would otherwise not see the refused names. The ids
  // were collected earlier, so the count logged below includes entries that are dropped here.
  std::erase_if(entries, [](const auto& entry) { return CloudSaveUtils::ClassifyKey(entry.first) != RemoteKey::SaveFile; });
  L::Log(TextFormat::Format("[Mismatch] Save data is deserialized with {0} files=[{1}]", ids.size(), Joined(ids)));
  std::optional<CloudSaveUtils::CloudSaveSplitData> split = CloudSaveUtils::SplitMigratedData(entries);
  if (!split) return {};
  L::Log(TextFormat::Format("[Mismatch] Base64 encoded {0} files, Json encoded {1} files", split->dataBinary.size(),
                            split->dataSyncObject.size()));
  QVSaveLoad::BinaryFiles binary(split->dataBinary.begin(), split->dataBinary.end());
  const QVSaveLoad::SyncObjects migrated = QVSaveLoad::DeserializeBinarySaveDataIntoSyncObjects(binary);
  std::vector<std::string> migratedIds;
  std::map<std::string, QVSyncObject> files = std::move(split->dataSyncObject);
  for (const auto& [id, object] : migrated) {
    // The id is noted before the duplicate test. If A exists as binary and JSON and B as binary
    // alone, A keeps its JSON value, B gets the converted one, and both are uploaded again as
    // pending.
    migratedIds.push_back(id);
    if (files.contains(id)) {
      L::LogWarning("[Mismatch] Found a save file as both binary and json. Choosing the json value, file=" + id);
    } else {
      L::LogWarning("[Mismatch] Migrated binary save file=" + id);
      files.emplace(id, object);
    }
  }
  return ConvertedRemoteData{std::move(files), std::move(migratedIds)};
}

}  // namespace ashvale
