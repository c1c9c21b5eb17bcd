/*
 * Keeps typed preference values in a per-type cache and mirrors them to storage adapters. A typed
 * write updates the cache, goes through the adapters, settles the unflushed flag and then calls
 * the key's listeners. A typed read is answered from the cache and compared with the future
 * adapters on the way out. Synchronisation pushes the cache out first and reads the ordinary
 * adapters back second, so cached values win over stored ones. The lifecycle hook points back at
 * the service and has to be detached before the service goes.
 */
#include "save/PersistencyService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/TypeKey.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyLifecycleHook.h"

namespace ashvale {
namespace {

// Maps a value type to its PreferenceType at compile time. Whatever is not int, 64-bit integer,
// float or bool falls through to String, so the assertion is needed to stop a string_view from
// passing as the cached text type.
template <class T>
constexpr PreferenceType TypeFor() {
  static_assert(!std::is_same_v<T, std::string_view>, "the cache keeps texts as std::string");
  if constexpr (std::is_same_v<T, int>) {
    return PreferenceType::Int;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return PreferenceType::Long;
  } else if constexpr (std::is_same_v<T, float>) {
    return PreferenceType::Float;
  } else if constexpr (std::is_same_v<T, bool>) {
    return PreferenceType::Bool;
  } else {
    return PreferenceType::String;
  }
}

// The enum value is the index into m_localCache, so the order and number of PreferenceType values
// have to match the array's maps.
std::size_t Slot(PreferenceType type) {
  return static_cast<std::size_t>(type);
}

// Whether a future adapter's answer agrees with the cached value.
template <class T>
bool Agrees(const T& answer, const T& value) {
  // Floats get a relative tolerance of one millionth of the larger magnitude: 1000.0 and 1000.0005
  // differ by about 0.0005, below the tolerance of about 0.001, and agree. The tiny lower bound
  // matters for two zeros, where the scaled tolerance is 0 and the strict test 0 < 0 would report
  // a disagreement.
  if constexpr (std::is_same_v<T, float>) {
    const float scale = std::max(std::fabs(answer), std::fabs(value));
    const float tolerance = std::max(scale * 0.000001f, std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(answer - value) < tolerance;
  } else {
    return answer == value;
  }
}

// The name an adapter goes by in warnings: a future adapter's own name, else its type.
std::string AdapterName(const IDataStoreAdapter& adapter) {
  if (const auto* future = dynamic_cast<const IDataStoreAdapterFuture*>(&adapter)) return future->Name();
  return TypeFullNameOf(adapter);
}

}  // namespace

// Null entries are dropped, so the loops over m_adapters dereference without a check. No adapter
// is read here; Awake does that.
PersistencyService::PersistencyService(std::vector<std::shared_ptr<IDataStoreAdapter>> backEndDBs)
    : m_logger(Logger::Factory::Create<PersistencyService>()) {
  for (auto& adapter : backEndDBs) {
    if (!adapter) continue;
    // Taken before the move below, which empties the shared pointer. The raw pointer owns nothing;
    // the entry in m_adapters keeps the adapter alive.
    if (auto* future = dynamic_cast<IDataStoreAdapterFuture*>(adapter.get())) m_futureAdapters.push_back(future);
    m_adapters.push_back(std::move(adapter));
  }
}

// Covers a service that goes without Destroy. After Destroy the handle is already reset and this
// does nothing.
PersistencyService::~PersistencyService() {
  DetachLifecycleHook();
}

void PersistencyService::Awake() {
  SyncDatabases();
  AttachLifecycleHook();
}

void PersistencyService::Start() {
  m_logger.Info("Databases set up and ready!");
}

// The hook goes first, so its removal triggers no persist of its own; the synchronisation then
// writes the whole cache out and flushes it.
void PersistencyService::Destroy() {
  DetachLifecycleHook();
  SyncDatabases();
}

// A second call keeps the existing hook. Without a running engine no hook is made, and deferred
// writes wait for some other flush.
void PersistencyService::AttachLifecycleHook() {
  if (m_lifecycleHook) return;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  platform::GameObject* host = engine->CreateGameObject(PersistencyLifecycleHook::kHostObjectName);
  // The host object has to outlive scene loads, or the first one would take the hook with it.
  engine->DontDestroyOnLoad(host);
  m_lifecycleHook = host->AddComponent<PersistencyLifecycleHook>(this);
}

void PersistencyService::DetachLifecycleHook() {
  PersistencyLifecycleHook* hook = m_lifecycleHook.Get();
  m_lifecycleHook.Reset();
  if (!hook) return;
  // Detaching comes before the destruction because OnDestroy persists through the owner pointer;
  // once that is cleared it does nothing.
  hook->Detach();
  hook->engine().DestroyImmediate(&hook->gameObject());
}

void PersistencyService::PersistUnflushed() {
  if (m_unflushed) PersistData();
}

// ---------------------------------------------------------------------------------------------
// Start-up synchronisation

void PersistencyService::SyncDatabases() {
  m_logger.Info("Syncing databases!");
  LocalToForeignSync(true);
  ForeignToLocalSync();
}

// Writes go out deferred, so an adapter persists once at the end instead of once per key. The
// typed getters find the key in the map being walked, so their defaults are not used; reading
// through them also runs the comparison with the future adapters.
void PersistencyService::LocalToForeignSync(bool flush) {
  for (const auto& adapter : m_adapters) {
    for (const PreferenceType type : kPreferenceTypes) {
      for (const auto& [key, value] : m_localCache[Slot(type)]) {
        switch (type) {
          case PreferenceType::Int:
            adapter->SetInt(key, GetInt(key, 0), PreferenceFlush::Later);
            break;
          case PreferenceType::Float:
            adapter->SetFloat(key, GetFloat(key, 0.0f), PreferenceFlush::Later);
            break;
          case PreferenceType::Long:
            adapter->SetLong(key, GetLong(key, 0), PreferenceFlush::Later);
            break;
          case PreferenceType::Bool:
            adapter->SetBool(key, GetBool(key, false), PreferenceFlush::Later);
            break;
          case PreferenceType::String:
            adapter->SetString(key, GetString(key, ""), PreferenceFlush::Later);
            break;
        }
      }
    }
    if (flush) adapter->PersistData();
  }
  if (flush) m_unflushed = false;
}

// Set writes what it reads to the adapters as well, so with adapters that store what they are
// given the earlier one wins: if the first holds 1 for a key and the second 2, reading the first
// overwrites the second with 1 before its own turn. Listeners run for each value read, changed or
// not.
void PersistencyService::ForeignToLocalSync() {
  // Copies: a write-back may reach an adapter being read.
  const std::vector<std::shared_ptr<IDataStoreAdapter>> adapters = m_adapters;
  for (const auto& adapter : adapters) {
    // Future adapters are written and compared but are no source of values, so what they hold does
    // not enter the cache.
    if (dynamic_cast<const IDataStoreAdapterFuture*>(adapter.get())) continue;
    for (const std::string& key : adapter->GetKeys()) {
      // Keys only: values (device tokens, account ids) never reach the log.
      m_logger.Debug("[MultiBackendDatabase] Reading in key from foreign DB: {0}", key);
      // A key that yields no value is skipped, such as a PlayerPrefsAdapter text that holds the
      // type delimiter but cannot be rebuilt.
      if (std::optional<PreferenceValue> value = adapter->Get(key, std::nullopt)) Set(key, *value);
    }
  }
}

// Null and already registered adapters are ignored. For a shared key the cached value wins: with 3
// cached and 7 in the new adapter, the adapter is overwritten with 3. Keys that only the new
// adapter holds then enter the cache, unless it is a future adapter.
void PersistencyService::AddDatabase(const std::shared_ptr<IDataStoreAdapter>& adapter) {
  if (!adapter || std::find(m_adapters.begin(), m_adapters.end(), adapter) != m_adapters.end()) return;
  m_adapters.push_back(adapter);
  if (auto* future = dynamic_cast<IDataStoreAdapterFuture*>(adapter.get())) m_futureAdapters.push_back(future);
  SyncDatabases();
}

void PersistencyService::RemoveDatabase(const std::shared_ptr<IDataStoreAdapter>& adapter) {
  const auto found = std::find(m_adapters.begin(), m_adapters.end(), adapter);
  if (found == m_adapters.end()) return;
  m_adapters.erase(found);
  // The raw pointer has to go together with the owning entry, or later reads could follow a
  // dangling pointer. Values that came from the removed adapter stay cached.
  if (auto* future = dynamic_cast<IDataStoreAdapterFuture*>(adapter.get())) std::erase(m_futureAdapters, future);
  SyncDatabases();
}

// ---------------------------------------------------------------------------------------------
// Listeners

void PersistencyService::AddListener(std::string_view key, const OnKeyChangedEvent& callback) {
  auto found = m_eventListeners.find(key);
  if (found == m_eventListeners.end())
    found = m_eventListeners.emplace(std::string(key), std::vector<OnKeyChangedEvent>{}).first;
  // Registrations are not merged: a callback added twice runs twice per change and has to be
  // removed twice.
  found->second.push_back(callback);
}

// Drops one registration, the latest equal one: removing a from [a, b, a] leaves [a, b]. An
// unknown key or callback is ignored.
void PersistencyService::RemoveListener(std::string_view key, const OnKeyChangedEvent& callback) {
  const auto found = m_eventListeners.find(key);
  if (found == m_eventListeners.end()) return;
  std::vector<OnKeyChangedEvent>& list = found->second;
  const auto last = std::find(list.rbegin(), list.rend(), callback);
  // The base() of a reverse iterator lies one past the element it refers to, so it is stepped once
  // first: for a match at index 2, base() gives 3, and after the step it gives 2.
  if (last != list.rend()) list.erase(std::next(last).base());
}

// A listener removed by an earlier callback of the same round is still called; one added during
// the round is first called at the next change.
void PersistencyService::FireEvent(std::string_view key, const PreferenceValue& value) {
  const auto found = m_eventListeners.find(key);
  if (found == m_eventListeners.end() || found->second.empty()) return;
  // A copy: a callback may add or remove listeners.
  const std::vector<OnKeyChangedEvent> callbacks = found->second;
  const std::string keyText(key);
  for (const OnKeyChangedEvent& callback : callbacks) callback(keyText, value);
}

// ---------------------------------------------------------------------------------------------
// Writes

void PersistencyService::ExecDbMethod(IDataStoreAdapter& db, const std::function<void(IDataStoreAdapter&)>& callable) {
  // A failing adapter is logged and the caller's loop goes on, so the remaining adapters still get
  // the operation. Exceptions not derived from std::exception pass through.
  try {
    callable(db);
  } catch (const std::exception& error) {
    m_logger.Warn("Future adapter got exception while writing: '{0}' when execution a command. Adapter: {1} Trace: {2}",
                  error.what(), AdapterName(db), "(none)");
  }
}

// Dropping the key from the other maps keeps it in at most one, which GetTypeForKey relies on:
// storing 5 and later "x" under the same key leaves just the text.
void PersistencyService::Store(std::string_view key, PreferenceValue value) {
  const PreferenceType type = TypeOf(value);
  for (const PreferenceType other : kPreferenceTypes) {
    if (other == type) continue;
    TypeMap& map = m_localCache[Slot(other)];
    if (const auto found = map.find(key); found != map.end()) map.erase(found);
  }
  m_localCache[Slot(type)].insert_or_assign(std::string(key), std::move(value));
}

// T is the parameter type of the adapter's setter, string_view for texts. The stored value then
// holds a std::string, because the cache has to own its text.
template <class T>
void PersistencyService::TypedSet(std::string_view key, T value, PreferenceFlush flush,
                                  void (IDataStoreAdapter::*setter)(std::string_view, T, PreferenceFlush)) {
  PreferenceValue stored = [&] {
    if constexpr (std::is_same_v<T, std::string_view>) {
      return PreferenceValue(std::string(value));
    } else {
      return PreferenceValue(value);
    }
  }();
  // The cache comes first and the listeners last, so a callback that reads the key gets the new
  // value even when an adapter failed to take it.
  Store(key, stored);
  for (const auto& adapter : m_adapters)
    ExecDbMethod(*adapter, [&](IDataStoreAdapter& db) { (db.*setter)(key, value, flush); });
  // The flag follows the latest write, so a flushed write also clears the mark left by earlier
  // deferred ones.
  NoteFlush(flush);
  FireEvent(key, stored);
}

void PersistencyService::SetFloat(std::string_view key, float value, PreferenceFlush flush) {
  TypedSet<float>(key, value, flush, &IDataStoreAdapter::SetFloat);
}

void PersistencyService::SetLong(std::string_view key, std::int64_t value, PreferenceFlush flush) {
  TypedSet<std::int64_t>(key, value, flush, &IDataStoreAdapter::SetLong);
}

void PersistencyService::SetInt(std::string_view key, int value, PreferenceFlush flush) {
  TypedSet<int>(key, value, flush, &IDataStoreAdapter::SetInt);
}

void PersistencyService::SetString(std::string_view key, std::string_view value, PreferenceFlush flush) {
  TypedSet<std::string_view>(key, value, flush, &IDataStoreAdapter::SetString);
}

void PersistencyService::SetBool(std::string_view key, bool value, PreferenceFlush flush) {
  TypedSet<bool>(key, value, flush, &IDataStoreAdapter::SetBool);
}

// There is no flush choice here: the write counts as deferred, so after a synchronisation that
// read at least one key the flag is up again.
void PersistencyService::Set(std::string_view key, const PreferenceValue& value) {
  Store(key, value);
  for (const auto& adapter : m_adapters) adapter->Set(key, value);
  m_unflushed = true;
  FireEvent(key, value);
}

// Listeners are not called for a removal. The flag goes up because a removal, like a write, still
// has to be persisted.
void PersistencyService::Remove(std::string_view key) {
  for (TypeMap& map : m_localCache)
    if (const auto found = map.find(key); found != map.end()) map.erase(found);
  for (const auto& adapter : m_adapters) ExecDbMethod(*adapter, [key](IDataStoreAdapter& db) { db.Remove(key); });
  m_unflushed = true;
}

void PersistencyService::DeleteAll() {
  for (TypeMap& map : m_localCache) map.clear();
  for (const auto& adapter : m_adapters) ExecDbMethod(*adapter, [](IDataStoreAdapter& db) { db.DeleteAll(); });
  m_unflushed = true;
}

// Keys come grouped by type in slot order and sorted within a type, without duplicates since a key
// lives in one map.
std::vector<std::string> PersistencyService::GetKeys() const {
  std::vector<std::string> keys;
  for (const TypeMap& map : m_localCache)
    for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

void PersistencyService::PersistData() {
  for (const auto& adapter : m_adapters) ExecDbMethod(*adapter, [](IDataStoreAdapter& db) { db.PersistData(); });
  m_unflushed = false;
}

// ---------------------------------------------------------------------------------------------
// Reads

std::optional<PreferenceType> PersistencyService::GetTypeForKey(std::string_view key) const {
  for (const PreferenceType type : kPreferenceTypes)
    if (m_localCache[Slot(type)].contains(key)) return type;
  return std::nullopt;
}

bool PersistencyService::HasKey(std::string_view key) const {
  return GetTypeForKey(key).has_value();
}

// A missing key fails as well and is logged as "none"; TypedGet asks HasKey first, so an ordinary
// miss gives no warning.
bool PersistencyService::VerifyKeyType(std::string_view key, PreferenceType wanted) const {
  const std::optional<PreferenceType> actual = GetTypeForKey(key);
  if (actual == wanted) return true;
  m_logger.Warn("Key Type verification failed for {0}. Actual Type: {1} Wanted Type: {2}", key,
                actual ? PreferenceTypeName(*actual) : "none", PreferenceTypeName(wanted));
  return false;
}

// Types are not converted: a key that holds the int 5 gives GetLong its default and a warning.
// That path returns before the comparison, as there is no cached value of type T to compare.
template <class T>
T PersistencyService::TypedGet(std::string_view key, T defaultValue) const {
  constexpr PreferenceType type = TypeFor<T>();
  T value = defaultValue;
  if (HasKey(key)) {
    if (!VerifyKeyType(key, type)) return defaultValue;
    const TypeMap& map = m_localCache[Slot(type)];
    value = std::get<T>(map.find(key)->second);
  }
  // For a missing key the default itself is compared: a future adapter without the key answers
  // that default and agrees, while one that holds a different value is reported.
  CheckDataInconsistenciesForFutureAdapters<T>(key, defaultValue, value);
  return value;
}

template <class T>
void PersistencyService::CheckDataInconsistenciesForFutureAdapters(std::string_view key, T def, const T& value) const {
  for (IDataStoreAdapterFuture* future : m_futureAdapters) {
    // The try block sits inside the loop, so an adapter that throws is logged and the next one is
    // still compared.
    try {
      const auto* adapter = dynamic_cast<const IRDataStore*>(future);
      if (!adapter) continue;
      T answer;
      if constexpr (std::is_same_v<T, int>) {
        answer = adapter->GetInt(key, def);
      } else if constexpr (std::is_same_v<T, std::int64_t>) {
        answer = adapter->GetLong(key, def);
      } else if constexpr (std::is_same_v<T, float>) {
        answer = adapter->GetFloat(key, def);
      } else if constexpr (std::is_same_v<T, bool>) {
        answer = adapter->GetBool(key, def);
      } else {
        answer = adapter->GetString(key, def);
      }
      if (!Agrees(answer, value)) SendAdapterFailureEvent(key, PreferenceValue(value), *future);
    } catch (const std::exception& error) {
      m_logger.Warn(
          "Future adapter got exception while reading: '{0}' when execution a command. Adapter: {1} Trace: {2}",
          error.what(), future->Name(), "(none)");
    }
  }
}

void PersistencyService::SendAdapterFailureEvent(std::string_view key, const PreferenceValue& value,
                                                 const IDataStoreAdapterFuture& futureAdapter) const {
  if (m_dataInconsistencyLock.contains(key)) return;
  // Locking before the handlers run keeps a handler that reads the same key from raising the event
  // again. The lock names the key alone, so a second adapter that disagrees on it is not reported,
  // and it is taken even while no handler is registered.
  m_dataInconsistencyLock.emplace(key);
  AdapterFailedEventArgs args;
  args.Payload["adapter"] = futureAdapter.Name();
  args.Payload["storage_key"] = std::string(key);
  args.Payload["actual_data"] = PreferenceValueText(value);
  args.Payload["actual_data_type"] = std::string(PreferenceTypeName(TypeOf(value)));
  futureAdapter.FillPayloadForKey(key, args.Payload);
  if (m_onAdapterFailed.Empty()) return;
  // Reads are const, but handlers take the service as a non-const sender.
  m_onAdapterFailed.Invoke(const_cast<PersistencyService*>(this), args);
}

float PersistencyService::GetFloat(std::string_view key, float defaultValue) const {
  return TypedGet<float>(key, defaultValue);
}

std::int64_t PersistencyService::GetLong(std::string_view key, std::int64_t defaultValue) const {
  return TypedGet<std::int64_t>(key, defaultValue);
}

int PersistencyService::GetInt(std::string_view key, int defaultValue) const {
  return TypedGet<int>(key, defaultValue);
}

std::string PersistencyService::GetString(std::string_view key, std::string_view defaultValue) const {
  return TypedGet<std::string>(key, std::string(defaultValue));
}

bool PersistencyService::GetBool(std::string_view key, bool defaultValue) const {
  return TypedGet<bool>(key, defaultValue);
}

// Answers in the stored type, so there is no mismatch to warn about, and it skips the comparison
// with future adapters.
std::optional<PreferenceValue> PersistencyService::Get(std::string_view key,
                                                       const std::optional<PreferenceValue>& defaultValue) const {
  const std::optional<PreferenceType> type = GetTypeForKey(key);
  if (!type) return defaultValue;
  return m_localCache[Slot(*type)].find(key)->second;
}

}  // namespace ashvale
