/*
 * Keeps a catalogue of the hashes the remote store is known to hold and steers connecting,
 * activation and uploads by it. A local file whose hash differs from its catalogue entry becomes
 * pending; an upload writes a batch, checks the acknowledged hashes, updates the catalogue and
 * leaves the metadata owed until CommitGenerationAsync writes it. Activation downloads the remote
 * records and answers success or a mismatch to be resolved by a choice. Uploads require this
 * device to own the collection, and an unexpected loss of ownership while active deactivates cloud
 * save through the manager. The coroutines hold this object strongly while they wait, but the
 * manager only weakly.
 */
#include "backend/cloud/NakamaCloudStorage.h"

#include <utility>

#include "backend/cloud/QVCloudSaveLogging.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "core/QVTaskExtensions.h"
#include "core/TextFormat.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using L = QVCloudSaveLogging;
using State = NkOwner::State;

// These two records are not save files, so code that looks for files in the catalogue has to skip
// both.
constexpr const char* kMetadataKey = QVCloudSaveManager::SAVE_METADATA_KEY;
constexpr const char* kInitKey = QVCloudSaveManager::INIT_RECORD_KEY;

std::set<std::string> KeysOf(const std::map<std::string, std::string>& map) {
  std::set<std::string> keys;
  for (const auto& [key, value] : map) keys.insert(key);
  return keys;
}

// Whether the write answer acknowledges exactly what was sent: every sent key with the hash of
// its text, and no key that was not sent.
bool AcknowledgesAll(const std::map<std::string, std::string>& sent, const NkStorageUtility::Hashes& answer,
                     std::string& problem) {
  // Extra keys are looked for first, then missing or wrong ones. For a and b sent, an answer with
  // a, b and c fails as an unknown key, and one with only a fails as a key missing. The problem
  // text is set only when the result is false.
  for (const auto& [key, hash] : answer) {
    if (!sent.contains(key)) {
      problem = "an unknown key";
      return false;
    }
  }
  for (const auto& [key, value] : sent) {
    const auto found = answer.find(key);
    if (found == answer.end()) {
      problem = "a key missing";
      return false;
    }
    if (found->second != NkStorageUtility::HashLocalValue(value)) {
      problem = "a wrong hash";
      return false;
    }
  }
  return true;
}

}  // namespace

NakamaCloudStorage::NakamaCloudStorage(std::weak_ptr<QVCloudSaveManager> manager, NkStorageUtility& storage)
    : m_manager(std::move(manager)), _nkStorage(storage) {}

// The ownership listener is not removed here: a deactivation removed it already, and at the
// process's end the listener table may be gone before this object. A listener left behind holds
// only a weak reference and does nothing once this object is gone.
NakamaCloudStorage::~NakamaCloudStorage() = default;

bool NakamaCloudStorage::_Initialize() {
  // With an empty catalogue no file has a remote hash, so until a fetch fills it every file
  // compared counts as changed.
  _catalog.clear();
  return true;
}

// --- Connect ---

platform::Task<ConnectResult> NakamaCloudStorage::_ConnectAsync(NkAuthType, std::string authToken) {
  const auto self = shared_from_this();
  if (authToken.empty()) {
    L::LogError("[NK][Connect] Tried to Connect with a null auth token");
    co_return ConnectResult::ErrorMissingToken;
  }
  const NkStorageUtility::StatusResult status = co_await _nkStorage.GetStorageStatus();
  // Having no saves is not a failure: a new user has none, and the record is created further down.
  if (status.Error != NkError::ErrorOk && status.Error != NkError::ErrorNoSaves) {
    L::LogError(TextFormat::Format("[NK][Connect] GetStorageStatus failed, reason={0}", status.Error.ToString()));
    co_return ConnectResult::ErrorBackendException;
  }
  const auto manager = m_manager.lock();
  // The player or the manager may have given up during the wait, so this is checked before the
  // answer is acted on.
  if (!manager || manager->IsConnectCancelled()) {
    L::LogWarning("[NK][Connect] cancelled while waiting for status");
    co_return ConnectResult::ErrorCancelled;
  }
  const State state = NkOwner::GetState();
  // Missing ownership ends the connect only when cloud save is already active. An inactive device
  // may connect without it, since activation or the mismatch choice takes ownership later.
  if (state == State::WithoutOwnership && manager->IsActive()) co_return ConnectResult::ErrorLostOwnership;
  if (state == State::NoRecord) {
    const NkError written = co_await _nkStorage.StatusWrite();
    // Checked before the write's own error, so a cancelled connect is reported as cancelled even
    // when the write failed as well.
    if (manager->IsConnectCancelled()) {
      L::LogWarning("[NK][Connect] cancelled while creating new user record");
      co_return ConnectResult::ErrorCancelled;
    }
    if (written != NkError::ErrorOk) {
      L::LogError(TextFormat::Format("[NK][Connect] StatusWrite failed, reason={0}", written.ToString()));
      co_return ConnectResult::ErrorBackendException;
    }
  }
  // Read again because the state may have changed with the status write. Still having no record at
  // this point is unexpected and ends as ErrorUnknown.
  const State after = NkOwner::GetState();
  if (after == State::Ownership || after == State::WithoutOwnership) co_return ConnectResult::Success;
  L::LogError(TextFormat::Format("[NK][Connect] Unexpected state after Connect, state={0}", NkOwner::Name(after)));
  co_return ConnectResult::ErrorUnknown;
}

// --- Pending files and the catalogue ---

platform::Task<void> NakamaCloudStorage::_SetPendingAsync(std::vector<std::string> fileIds) {
  const auto self = shared_from_this();
  std::vector<std::string> changed;
  for (const std::string& id : fileIds) {
    // Locked anew for each file because there is a wait between files. If the manager is gone, the
    // pass stops and none of the files collected so far are marked.
    const auto manager = m_manager.lock();
    if (!manager) co_return;
    // A file already pending is going to be uploaded anyway, so the cost of hashing it is saved.
    if (manager->IsPendingFile(id)) continue;
    // A file missing from the catalogue has no remote hash, and none is never equal to a present
    // value, so it counts as changed. With a at hash 11 in the catalogue, a local 11 is skipped, a
    // local 22 is marked, and an unlisted b is marked whatever its hash.
    if (TryGetRemoteMd5(id) != std::optional<std::string>(QVSaveLoad::GetFileMd5(id))) changed.push_back(id);
    // Spreads the hashing of many files over frames.
    co_await QVCloudSaveManager::WaitAsync(kCompareWaitMs).ResumeOn(platform::Executor::AnyThread);
  }
  if (const auto manager = m_manager.lock()) manager->AddPending(changed);
}

std::optional<std::string> NakamaCloudStorage::TryGetRemoteMd5(const std::string& fileId) const {
  const auto found = _catalog.find(fileId);
  if (found == _catalog.end()) return std::nullopt;
  return found->second;
}

platform::Task<NkError> NakamaCloudStorage::_FetchCatalogAsync() {
  const auto self = shared_from_this();
  // Cleared before the request, so a failed fetch leaves an empty catalogue rather than old
  // hashes.
  _catalog.clear();
  const NkStorageUtility::CatalogExResult result = co_await _nkStorage.GetStorageCatalogEx(std::vector<std::string>{});
  // A user without saves is a valid answer and leads to an empty catalogue with an OK result;
  // callers detect it by the catalogue being empty.
  if (result.Error != NkError::ErrorOk && result.Error != NkError::ErrorNoSaves) {
    L::LogError(TextFormat::Format("[NK] GetStorageCatalogEx returned an error={0}", result.Error.ToString()));
    co_return result.Error;
  }
  // Built aside and moved in at the end, so the member is not seen half filled. Only the hash of
  // each entry is kept.
  std::map<std::string, std::string> catalog;
  for (const auto& [key, entry] : result.Catalog) catalog.emplace(key, entry.Md5);
  _catalog = std::move(catalog);
  co_return NkError::PlainCopyOf(NkError::ErrorOk);
}

// --- Activation ---

platform::Task<void> NakamaCloudStorage::_ReactivateAsync() {
  const auto self = shared_from_this();
  // The listener is registered before the first wait, so a loss of ownership during the fetch is
  // noticed too.
  _OnActivated();
  {
    // The inner scope drops the strong reference to the manager before the fetch, which therefore
    // does not keep it alive.
    const auto manager = m_manager.lock();
    if (!manager) co_return;
    // The catalogue is replaced as a whole: no upload may run meanwhile, or its acknowledged hashes
    // would be lost and its files uploaded again (or, worse, a stale hash kept).
    co_await manager->BeginCatalogFetchAsync();
  }
  const NkError fetched = co_await _FetchCatalogAsync();
  const auto manager = m_manager.lock();
  if (!manager) co_return;
  // Called whether or not the fetch succeeded, because it ends the block on uploads that
  // BeginCatalogFetchAsync set up. An early return on a fetch error above this line would leave
  // that block in place.
  manager->EndCatalogFetch();
  // An earlier run may have stopped between a batch and the metadata: the metadata is written
  // again after this pass, naming what the store holds now.
  if (fetched == NkError::ErrorOk) {
    for (const auto& [key, md5] : _catalog) {
      // One real file is enough: a catalogue of metadata and a file owes a metadata write, while
      // one with only the metadata and init records does not.
      if (key != kMetadataKey && key != kInitKey) m_metadataOwed = true;
    }
  }
  // Cloud save may have been deactivated during the fetch, so this is asked again before the
  // upload starts.
  if (manager->IsActive()) (void)co_await QVSaveLoad::CloudSaveAll();
}

platform::Task<ActivationResult> NakamaCloudStorage::_ActivateAsync(NkAuthType, std::string) {
  const auto self = shared_from_this();
  ActivationResult result = co_await _ActivateInternalAsync();
  // A mismatch is returned without taking ownership: until the choice is made, the device that
  // owns the remote save keeps it.
  if (result.result != ActivationResultType::Success) co_return result;
  // The request is skipped when this device is already the owner. If it fails, the successful
  // activation turns into an error, since uploads would be refused without ownership.
  if (NkOwner::GetState() != State::Ownership) {
    const NkStorageUtility::TimedResult owned = co_await _nkStorage.SetOwnership();
    if (owned.Error != NkError::ErrorOk) {
      L::LogError(TextFormat::Format("[NK][Activate] SetOwnership failed, reason={0}", owned.Error.ToString()));
      co_return ActivationResult{ActivationResultType::ErrorGeneric, std::nullopt, "not_owner"};
    }
  }
  co_return result;
}

platform::Task<ActivationResult> NakamaCloudStorage::_ActivateInternalAsync() {
  const auto self = shared_from_this();
  const NkError fetched = co_await _FetchCatalogAsync();
  if (fetched != NkError::ErrorOk) {
    L::LogNakamaException("Failed to download catalog while activating", fetched);
    co_return ActivationResult{ActivationResultType::ErrorGeneric, std::nullopt, "catalog_fail"};
  }
  // The fetch reports a user without saves as OK, so that case shows up here, as a success with
  // nothing to download.
  if (_catalog.empty()) {
    L::LogWarning("[NK][Download] NKStorage found no records for this user");
    co_return ActivationResult{ActivationResultType::Success, std::nullopt, {}};
  }
  std::vector<std::string> keys;
  for (const auto& [key, md5] : _catalog) keys.push_back(key);
  const NkStorageUtility::SetResult set = co_await _nkStorage.GetStorageSet(keys);
  if (set.Error != NkError::ErrorOk) {
    L::LogNakamaException("NKStorage.GetStorageSet returned an error", set.Error);
    // The catalogue is dropped on this and the next failure, so later comparisons do not rely on
    // hashes of a save that could not be used.
    _catalog.clear();
    co_return ActivationResult{ActivationResultType::ErrorGeneric, std::nullopt, "download_fail"};
  }
  if (!IsDataValid(set.Values)) {
    L::LogError("[NK][Download] Remote data is not valid");
    _catalog.clear();
    co_return ActivationResult{ActivationResultType::ErrorGeneric, std::nullopt, "invalid_data"};
  }
  // The init record alone means that no save was uploaded yet, so there is nothing to choose
  // between.
  if (set.Values.size() == 1 && set.Values.contains(kInitKey))
    co_return ActivationResult{ActivationResultType::Success, std::nullopt, {}};
  if (const auto metadata = set.Values.find(kMetadataKey); metadata != set.Values.end()) {
    const std::string& text = metadata->second.Value;
    // Blank metadata, either empty text or {}, is treated like no remote save, even if other
    // records exist beside it.
    if (text.empty() || text == "{}") co_return ActivationResult{ActivationResultType::Success, std::nullopt, {}};
  }
  // Relies on the catalogue fetched above. Without this check a device that reconnects to its own
  // unchanged save would be asked to choose between two equal copies.
  if (IsThisDevicesOwnCopy()) {
    L::Log("[NK][Download] The remote save is this device's own last upload of the local files; nothing to choose");
    co_return ActivationResult{ActivationResultType::Success, std::nullopt, {}};
  }
  std::map<std::string, std::string> records;
  // The mismatch data is built from plain text, so only the value of each stored record is passed
  // on.
  for (const auto& [key, stored] : set.Values) records.emplace(key, stored.Value);
  // The remote save is handed over whole; the choice between it and the local save decides what
  // happens to it.
  const auto manager = m_manager.lock();
  std::optional<QVCloudSaveMismatch> mismatch = manager ? manager->CreateMismatchData(records) : std::nullopt;
  co_return ActivationResult{ActivationResultType::Mismatch, std::move(mismatch), {}};
}

bool NakamaCloudStorage::IsThisDevicesOwnCopy() const {
  // This device still owns the collection, so it wrote it last.
  if (NkOwner::GetState() != State::Ownership) return false;
  bool anyFile = false;
  for (const auto& [key, md5] : _catalog) {
    if (key == kMetadataKey || key == kInitKey) continue;
    // Only files in the remote catalogue are compared, so a local file the store does not have
    // does not prevent a match. A single differing hash does.
    if (NkStorageUtility::HashLocalValue(QVSaveLoad::GetFileJson(key)) != md5) return false;
    anyFile = true;
  }
  // Without this flag a catalogue holding only metadata would pass, as there would be no file to
  // disagree.
  return anyFile;
}

bool NakamaCloudStorage::IsDataValid(const std::optional<std::map<std::string, NkStorageUtility::StoredValue>>& data) {
  if (!data) return false;
  if (data->empty()) return true;
  // Anything beyond a lone init record must come with metadata: init plus a file a is invalid,
  // while metadata plus a is valid.
  if (data->size() == 1 && data->contains(kInitKey)) return true;
  return data->contains(kMetadataKey);
}

// --- Uploads ---

platform::Task<CloudSaveResult> NakamaCloudStorage::_SaveAllFilesAsync() {
  const auto self = shared_from_this();
  const auto manager = m_manager.lock();
  if (!manager) co_return CloudSaveResult::ErrorNotActive;
  // Emptied first so that each file is judged afresh, because _SetPendingAsync passes over files
  // that are already pending without comparing them.
  manager->ClearPendingAll();
  co_await manager->SetPendingAsync(manager->GetAllCloudSaveFilenames());
  co_return co_await manager->SavePendingFilesAsync(
      [](bool applyCompression) { return QVSaveLoad::GetCloudPendingData(applyCompression); });
}

platform::Task<BatchResult> NakamaCloudStorage::_SaveAsync(IQVCloudSaveManager::DataHandler provider, bool) {
  const auto self = shared_from_this();
  // The argument asks for unpacked text. The acknowledged hashes are later compared with hashes of
  // the plain local JSON, and packed contents would not match those.
  const CloudBatch batch = provider ? co_await provider(false) : CloudBatch{};
  if (!batch || batch->empty()) co_return BatchResult{CloudSaveResult::Success, {}, {}};
  std::map<std::string, std::string> data = *batch;
  std::set<std::string> keys = KeysOf(data);
  // Checked after the provider's wait and right before the write, because ownership can be lost
  // while the batch is being collected.
  if (NkOwner::GetState() != State::Ownership) co_return BatchResult{CloudSaveResult::ErrorNotOwner, std::move(keys), {}};
  const NkStorageUtility::WriteResult written = co_await _nkStorage.PostSetToStorage(data);
  // An early return here leaves the catalogue and the pending list as they were, so the files can
  // be sent again.
  if (written.Error != NkError::ErrorOk) {
    L::LogNakamaException("PostSetToStorage failed", written.Error);
    co_return BatchResult{CloudSaveResult::ErrorBackendException, std::move(keys), {}};
  }
  std::string problem;
  if (!AcknowledgesAll(data, written.Written, problem)) {
    // A refused write (another owner) answers no hashes; a broken answer may name others. The
    // files stay pending and the catalogue keeps what the server is known to hold.
    L::LogError(TextFormat::Format("[NK][Upload] The write answer does not match the batch: {0}", problem));
    co_return BatchResult{CloudSaveResult::ErrorBackendException, std::move(keys), {}};
  }
  // The catalogue takes what the store now holds; a file is done only when that is its current
  // text: one saved again while the batch was in flight stays pending and goes in the next batch.
  std::vector<std::string> acknowledged;
  std::set<std::string> changedSince;
  for (const auto& [key, md5] : written.Written) {
    _catalog[key] = md5;
    // The local text is read and hashed again instead of being taken from the batch. If a was sent
    // with hash h1 and saved as h2 during the write, the catalogue gets h1, h2 differs from it,
    // and a goes into changedSince.
    if (NkStorageUtility::HashLocalValue(QVSaveLoad::GetFileJson(key)) == md5) {
      acknowledged.push_back(key);
    } else {
      changedSince.insert(key);
    }
  }
  // The metadata lists file hashes, so after any accepted batch the stored one is out of date. The
  // flag is set here and makes the next CommitGenerationAsync write a new one.
  m_metadataOwed = true;
  if (const auto manager = m_manager.lock()) {
    manager->ClearPending(acknowledged);
    if (!changedSince.empty()) {
      L::Log(TextFormat::Format("[NK][Upload] {0} files were saved again during their upload; they stay pending",
                                changedSince.size()));
      manager->AddPending({changedSince.begin(), changedSince.end()});
    }
  }
  // Files that changed during the write do not make the batch a failure; the caller learns about
  // them from the last member.
  co_return BatchResult{CloudSaveResult::Success, std::move(keys), std::move(changedSince)};
}

platform::Task<CloudSaveResult> NakamaCloudStorage::CommitGenerationAsync() {
  const auto self = shared_from_this();
  // With no accepted batch since the last commit there is nothing new to describe, so no write is
  // made and no new generation is created.
  if (!m_metadataOwed) co_return CloudSaveResult::Success;
  const auto manager = m_manager.lock();
  if (!manager) co_return CloudSaveResult::ErrorNotActive;
  if (NkOwner::GetState() != State::Ownership) co_return CloudSaveResult::ErrorNotOwner;
  // The list comes from the catalogue, which holds what the store reported, and not from the local
  // files. From metadata, init and a at hash h1 it takes only a with h1. Committing after the
  // batches keeps the metadata from naming contents the store does not have yet.
  std::map<std::string, std::string> files;
  for (const auto& [key, md5] : _catalog) {
    if (key != kMetadataKey && key != kInitKey) files.emplace(key, md5);
  }
  const std::string text = manager->CreateMetaData().ToJson(QVCloudSaveManager::NewGenerationId(), files);
  if (text.empty()) co_return CloudSaveResult::ErrorSerialization;
  const std::map<std::string, std::string> data{{kMetadataKey, text}};
  const NkStorageUtility::WriteResult written = co_await _nkStorage.PostSetToStorage(data);
  std::string problem;
  if (written.Error != NkError::ErrorOk) {
    L::LogNakamaException("PostSetToStorage failed", written.Error);
    co_return CloudSaveResult::ErrorBackendException;
  }
  if (!AcknowledgesAll(data, written.Written, problem)) {
    L::LogError(TextFormat::Format("[NK][Upload] The metadata write answer does not match: {0}", problem));
    co_return CloudSaveResult::ErrorBackendException;
  }
  // The key is certain to be present, as AcknowledgesAll has just confirmed it, so at() does not
  // throw.
  _catalog[kMetadataKey] = written.Written.at(kMetadataKey);
  // Cleared only after the write was acknowledged. Every error return above leaves the flag set,
  // so a later commit tries again.
  m_metadataOwed = false;
  co_return CloudSaveResult::Success;
}

// --- Clearing, mismatch resolution and deletion ---

platform::Task<bool> NakamaCloudStorage::_ClearAllDataAsync() {
  const auto self = shared_from_this();
  // Emptied before the request and whatever its result. After a failed delete the files therefore
  // count as changed and would be uploaded again, rather than being taken as present in the store.
  _catalog.clear();
  const NkError error = co_await _nkStorage.DeleteValues(std::nullopt);
  co_return error == NkError::ErrorOk;
}

platform::Task<void> NakamaCloudStorage::_ResolveMismatchAsync(QVCloudSaveMismatch, QVCloudSaveMismatch::Action option,
                                                               ResolveCallback callback) {
  const auto self = shared_from_this();
  // Keeping the local save and disconnecting leaves the remote side and its owner alone. Every
  // other action needs ownership first, so the rest of the method does not tell them apart.
  if (option == QVCloudSaveMismatch::Action::KeepLocalAndDisconnect) {
    if (callback) callback(true, std::nullopt);
    co_return;
  }
  L::Log("[NK][Mismatch] SetOwnership (take ownership from other devices)");
  const NkStorageUtility::TimedResult owned = co_await _nkStorage.SetOwnership();
  if (owned.Error != NkError::ErrorOk) {
    L::LogError(TextFormat::Format("[NK][Mismatch] SetOwnership failed, reason={0}", owned.Error.ToString()));
    if (callback) callback(false, owned.Error.ToString());
    co_return;
  }
  const auto manager = m_manager.lock();
  QVAnalyticsHelper::SendCloudSaveEvent("ownership", manager ? manager->GetCurrentScreenId() : std::string(),
                                        std::nullopt);
  // Success is judged by the state after the request, not by its error code alone. An OK answer
  // without ownership reports false with no error text.
  if (callback) callback(NkOwner::GetState() == State::Ownership, std::nullopt);
}

void NakamaCloudStorage::_ResolveMismatchUploadLocal(ResolveCallback callback) {
  // The caller does not wait for the result and hears it through the callback; the coroutine keeps
  // the storage alive itself until it is done.
  QVTaskExtensions::DoNotAwait(ResolveMismatchUploadLocalAsync(std::move(callback)));
}

platform::Task<void> NakamaCloudStorage::ResolveMismatchUploadLocalAsync(ResolveCallback callback) {
  const auto self = shared_from_this();
  // This step only clears the remote store. Uploading the local files is left to whoever receives
  // the callback, and a failed delete is reported as delete_remote_fail.
  const bool cleared = co_await _ClearAllDataAsync();
  if (!callback) co_return;
  if (cleared) {
    callback(true, std::nullopt);
  } else {
    callback(false, std::string("delete_remote_fail"));
  }
}

void NakamaCloudStorage::HardDelete() {
  // The task is kept in a member, so it does not end with this call while nobody awaits it.
  m_hardDelete = _nkStorage.HardDelete();
  QVTaskExtensions::DoNotAwait(*m_hardDelete);
  // Tells OnOwnershipChange that the next loss of ownership comes from this deletion and must not
  // deactivate cloud save.
  expectingOwnershipChange = true;
}

// --- Ownership ---

void NakamaCloudStorage::_OnActivated() {
  // Activation and reactivation can follow each other without a deactivation between them.
  // Removing the earlier listener first keeps one ownership change from being handled twice.
  Unsubscribe();
  const std::weak_ptr<NakamaCloudStorage> weak = weak_from_this();
  m_ownershipListener = NkOwner::AddChangeListener([weak](const void* sender, const NkOwner::StateArgs& args) {
    if (const auto storage = weak.lock()) storage->OnOwnershipChange(sender, args);
  });
}

void NakamaCloudStorage::_OnDeactivated() {
  Unsubscribe();
  // Hashes from this session must not be compared after a later connect, when the store may hold
  // something else.
  _catalog.clear();
}

void NakamaCloudStorage::Unsubscribe() {
  if (!m_ownershipListener) return;
  NkOwner::RemoveChangeListener(*m_ownershipListener);
  // Clearing the handle makes a second call do nothing, which _OnActivated and _OnDeactivated
  // depend on.
  m_ownershipListener.reset();
}

void NakamaCloudStorage::OnOwnershipChange(const void*, const NkOwner::StateArgs& args) {
  L::Log(TextFormat::Format("[NK] OnOwnershipChange state={0} prev={1} context={2}", NkOwner::Name(args.Current),
                            NkOwner::Name(args.Previous), args.Context));
  const auto manager = m_manager.lock();
  if (!manager || !manager->IsActive()) return;
  // Only the step out of ownership matters. Ownership to WithoutOwnership goes on, while NoRecord
  // to WithoutOwnership or a repeated Ownership returns here.
  if (args.Previous != State::Ownership || args.Current == State::Ownership) return;
  // The expectation is used up by a single loss, so the next one deactivates as usual. Checking it
  // after the transition test keeps unrelated state changes from consuming it.
  if (expectingOwnershipChange) {
    expectingOwnershipChange = false;
    return;
  }
  // The deactivation drops this back end: nothing of it is touched afterwards.
  manager->Deactivate("lost_ownership");
  // The manager is reached through a local strong reference, so this call does not depend on any
  // member of the storage after the deactivation.
  manager->TerminateForLostOwnership();
}

}  // namespace ashvale
