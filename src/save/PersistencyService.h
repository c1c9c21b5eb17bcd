#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"
#include "platform/engine/Object.h"
#include "save/IDataStoreAdapter.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Logger;
class PersistencyLifecycleHook;

// The app-wide store of small typed settings. Every value lives in an in-memory cache, one map per
// value type; reads are served from the cache, every write goes to the cache and then through to
// each storage adapter. The cache is filled once, when the service wakes, from the adapters' own
// key lists (the start-up synchronisation, which logs keys only, never values).
//
// A key holds one type: a write of another type replaces the earlier value. Writes made without a
// flush are made durable by PersistData, and by the store itself when the application pauses or
// quits and when the engine shuts down. Future adapters receive every write and are compared with
// the cache on every typed read; a disagreement raises OnAdapterFailed once per key.
// Main thread only.
class PersistencyService final : public AbstractService, public IPersistencyService {
 public:
  explicit PersistencyService(std::vector<std::shared_ptr<IDataStoreAdapter>> backEndDBs);
  ~PersistencyService() override;

  // Wake: the start-up synchronisation, and the hook that persists unflushed writes on pause and
  // quit. Start: the ready message. Destroy: the synchronisation once more.
  void Awake() override;
  void Start() override;
  void Destroy() override;

  void AddOnAdapterFailed(const AdapterFailedHandler& handler) override { m_onAdapterFailed.Add(handler); }
  void RemoveOnAdapterFailed(const AdapterFailedHandler& handler) override { m_onAdapterFailed.Remove(handler); }
  void AddListener(std::string_view key, const OnKeyChangedEvent& callback) override;
  void RemoveListener(std::string_view key, const OnKeyChangedEvent& callback) override;

  void SetFloat(std::string_view key, float value, PreferenceFlush flush) override;
  void SetLong(std::string_view key, std::int64_t value, PreferenceFlush flush) override;
  void SetInt(std::string_view key, int value, PreferenceFlush flush) override;
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override;
  void SetBool(std::string_view key, bool value, PreferenceFlush flush) override;
  void Remove(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> GetKeys() const override;
  void PersistData() override;

  bool HasKey(std::string_view key) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const override;
  int GetInt(std::string_view key, int defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool GetBool(std::string_view key, bool defaultValue) const override;

  // The cached value in its own type, or the default when no map holds the key.
  std::optional<PreferenceValue> Get(std::string_view key, const std::optional<PreferenceValue>& defaultValue) const;
  // Stores a value of whichever type it holds, writes it to every adapter (unguarded) and calls the
  // key's listeners.
  void Set(std::string_view key, const PreferenceValue& value);

  // Adding or removing an adapter runs the start-up synchronisation again.
  void AddDatabase(const std::shared_ptr<IDataStoreAdapter>& adapter);
  void RemoveDatabase(const std::shared_ptr<IDataStoreAdapter>& adapter);

  // PersistData when a write since the last one was not flushed (the pause and quit hook).
  void PersistUnflushed();
  bool HasUnflushedWrites() const { return m_unflushed; }

 private:
  using TypeMap = std::map<std::string, PreferenceValue, std::less<>>;

  void SyncDatabases();
  void LocalToForeignSync(bool flush);
  void ForeignToLocalSync();
  std::optional<PreferenceType> GetTypeForKey(std::string_view key) const;
  bool VerifyKeyType(std::string_view key, PreferenceType wanted) const;
  // Caches the value under the key, dropping the key from every other type's map.
  void Store(std::string_view key, PreferenceValue value);
  template <class T>
  T TypedGet(std::string_view key, T defaultValue) const;
  template <class T>
  void TypedSet(std::string_view key, T value, PreferenceFlush flush,
                void (IDataStoreAdapter::*setter)(std::string_view, T, PreferenceFlush));
  template <class T>
  void CheckDataInconsistenciesForFutureAdapters(std::string_view key, T def, const T& value) const;
  void SendAdapterFailureEvent(std::string_view key, const PreferenceValue& value,
                               const IDataStoreAdapterFuture& futureAdapter) const;
  void FireEvent(std::string_view key, const PreferenceValue& value);
  void ExecDbMethod(IDataStoreAdapter& db, const std::function<void(IDataStoreAdapter&)>& callable);
  void NoteFlush(PreferenceFlush flush) { m_unflushed = flush != PreferenceFlush::Now; }
  void AttachLifecycleHook();
  void DetachLifecycleHook();

  Logger& m_logger;
  std::map<std::string, std::vector<OnKeyChangedEvent>, std::less<>> m_eventListeners;
  // In PreferenceType order (int, long, float, string, bool); a key lives in at most one map.
  std::array<TypeMap, 5> m_localCache;
  std::vector<std::shared_ptr<IDataStoreAdapter>> m_adapters;
  std::vector<IDataStoreAdapterFuture*> m_futureAdapters;
  mutable std::set<std::string, std::less<>> m_dataInconsistencyLock;
  EventHandlerList<IPersistencyService*, const AdapterFailedEventArgs&> m_onAdapterFailed;
  bool m_unflushed = false;
  platform::Handle<PersistencyLifecycleHook> m_lifecycleHook;
};

}  // namespace ashvale
