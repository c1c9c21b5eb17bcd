#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/cloud/BaseCloudStorage.h"
#include "save/NkStorageUtility.h"
#include "save/remote/NkOwner.h"

namespace ashvale {

class QVCloudSaveManager;

// The storage back end on the per-user collection of the game server's store, reached only through
// the storage facade: one record per save file (its JSON text), "save_metadata", and the
// "InitializationRecord" of a new collection. It keeps a catalogue of the MD5 the server reports
// for every record, so only files whose text differs from the remote copy are marked pending, and
// it watches ownership: only the device that owns the collection writes, and losing ownership while
// cloud save is active stops the game (except the one loss that follows this device's own hard
// delete).
//
// A write answer must acknowledge every sent key with the MD5 of the sent text; any other answer
// is an error that leaves the files pending and the catalogue as it was. "save_metadata" names one
// generation of the remote save (an id and the MD5 of every remote file) and is written once a
// pass of uploads has emptied the pending set, so a copy whose files do not match it is a mixed one.
//
// Main thread only; coroutines keep the object alive while they run.
class NakamaCloudStorage final : public BaseCloudStorage, public std::enable_shared_from_this<NakamaCloudStorage> {
 public:
  NakamaCloudStorage(std::weak_ptr<QVCloudSaveManager> manager, NkStorageUtility& storage);
  ~NakamaCloudStorage() override;

  bool _IsReady() const override { return true; }
  bool _Initialize() override;
  platform::Task<ConnectResult> _ConnectAsync(NkAuthType authType, std::string authToken) override;
  platform::Task<void> _SetPendingAsync(std::vector<std::string> fileIds) override;
  platform::Task<bool> _ClearAllDataAsync() override;
  platform::Task<CloudSaveResult> _SaveAllFilesAsync() override;
  platform::Task<BatchResult> _SaveAsync(IQVCloudSaveManager::DataHandler provider, bool isPartial) override;
  platform::Task<ActivationResult> _ActivateAsync(NkAuthType authType, std::string authToken) override;
  platform::Task<void> _ReactivateAsync() override;
  void _OnActivated() override;
  void _OnDeactivated() override;
  platform::Task<void> _ResolveMismatchAsync(QVCloudSaveMismatch mismatch, QVCloudSaveMismatch::Action option,
                                             ResolveCallback callback) override;
  void _ResolveMismatchUploadLocal(ResolveCallback callback) override;
  void HardDelete() override;
  bool HasRequestUnderWay() const override { return m_hardDelete && !m_hardDelete->IsCompleted(); }

  // Writes "save_metadata" when an upload since the last write changed the remote files; Success
  // when nothing was owed.
  platform::Task<CloudSaveResult> CommitGenerationAsync();
  bool MetadataOwed() const { return m_metadataOwed; }

  platform::Task<NkError> _FetchCatalogAsync();
  platform::Task<ActivationResult> _ActivateInternalAsync();
  // The remote collection is this device's own: the device owns it (so it wrote it last) and every
  // remote file holds the local file's current text. Such a copy is no other save to choose from.
  bool IsThisDevicesOwnCopy() const;
  static bool IsDataValid(const std::optional<std::map<std::string, NkStorageUtility::StoredValue>>& data);
  void OnOwnershipChange(const void* sender, const NkOwner::StateArgs& args);
  std::optional<std::string> TryGetRemoteMd5(const std::string& fileId) const;
  const std::map<std::string, std::string>& Catalog() const { return _catalog; }
  bool ExpectingOwnershipChange() const { return expectingOwnershipChange; }

  // The milliseconds waited after each file compared while marking pending.
  static constexpr int kCompareWaitMs = 20;

 private:
  platform::Task<void> ResolveMismatchUploadLocalAsync(ResolveCallback callback);
  void Unsubscribe();

  std::weak_ptr<QVCloudSaveManager> m_manager;
  NkStorageUtility& _nkStorage;
  std::map<std::string, std::string> _catalog;
  bool expectingOwnershipChange = false;
  bool m_metadataOwed = false;
  // The last hard delete's request, which nobody awaits: a quit lets it end first.
  std::optional<platform::Task<NkStorageUtility::TimedResult>> m_hardDelete;
  std::optional<int> m_ownershipListener;
};

}  // namespace ashvale
