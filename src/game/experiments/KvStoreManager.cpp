/*
 * Keeps a fixed set of experiment entries, filled first from the preferences and then from the
 * key-value service. Init runs LoadFromCache before FetchFromServer; each successful answer
 * replaces its entry and raises a counter, and CheckFetchComplete starts CacheExperimentData once
 * the counter reaches the number of entries. TryGetExperimentData reads whatever an entry holds at
 * that moment, cached or fetched. The static methods share the state of the manager Current()
 * gives, and its serial ties a late answer to the manager that asked for it.
 */
#include "game/experiments/KvStoreManager.h"

#include <utility>

#include "app/IKVStoreService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "game/experiments/ExperimentJson.h"
#include "platform/engine/EngineLog.h"
#include "services/KVStoreServiceConsts.h"

namespace ashvale {

namespace {

using Type = KvStoreManager::ExperimentType;
using Entry = KvStoreManager::KvStorageExperimentData;

// Each type here must also stand in kOrder: the fetch follows kOrder while completion is measured
// by the size of this map, so a type missing there would keep the count from ever being reached.
// The reverse slip makes the at() lookups throw.
std::map<Type, Entry> InitialExperiments() {
  std::map<Type, Entry> entries;
  const auto add = [&](Type type, const char* key, const char* variant) {
    entries.emplace(type, Entry("vireq", key, variant));
  };
  add(Type::DailyRewards, "av_daily_streak", "conservative");
  add(Type::DragonHomes, "av_dragonhouse_test2", "Migrate_DH_Mayhem");
  add(Type::BasicCamp, "av_basic_camp_test", "Missions_to_All");
  add(Type::ExclusiveStarterPack, "av_limited_time_offer_starter_pack", "Variant1");
  add(Type::BabyDragonsPack, "av_limited_time_offer_5", "Variant1");
  add(Type::TreasureTower, "av_treasure_tower", "Increased_cap");
  add(Type::DragonShrine, "av_dragonshrine.test", "Variant1");
  add(Type::FlybyShop, "av_fbs", "camp_no_eggs");
  add(Type::FlybyShopMystic, "av_fbs_mystic_offer", "non_payer_2");
  return entries;
}

// The order of loading, fetching and caching (BabyDragonsPack before TreasureTower).
constexpr Type kOrder[] = {Type::DailyRewards,         Type::DragonHomes,     Type::BasicCamp,
                           Type::ExclusiveStarterPack, Type::BabyDragonsPack, Type::TreasureTower,
                           Type::DragonShrine,         Type::FlybyShop,       Type::FlybyShopMystic};

void Info(const std::string& line) {
  platform::EngineLog::Log(line);
}

// The cached text as the caching step writes it: the JSON of an object, or "null". Anything else is
// no data; the caller removes and reports it.
struct CachedValue {
  // Kept apart from data because a cached "null" is valid and yet holds no data.
  bool valid = false;
  KvStoreManager::Data data;
  std::string error;
};

CachedValue ReadCachedText(const std::string& text) {
  // Tested before the parse, since a JSON null would fail the object test below and be reported as
  // damaged.
  if (text == "null") return {true, std::nullopt, {}};
  if (ExperimentJson::OverLimits(text)) return {false, std::nullopt, "above the size or depth limit"};
  // With exceptions off, bad text gives a discarded value to test instead of a throw during
  // start-up.
  KvStoreManager::Json parsed = KvStoreManager::Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return {false, std::nullopt, "not JSON"};
  if (!parsed.is_object()) return {false, std::nullopt, "not a JSON object"};
  return {true, std::move(parsed), {}};
}

}  // namespace

// Each manager takes the next serial, so answers to an earlier manager's requests can be told
// apart. A service passed in here takes precedence over the registered one; a null leaves the
// choice to the locator.
KvStoreManager::KvStoreManager(IKVStoreService* service, IPersistencyService* preferences)
    : m_experiments(InitialExperiments()), m_service(service), m_preferences(preferences), m_serial(++s_lastSerial) {}

const char* KvStoreManager::TypeName(ExperimentType type) {
  switch (type) {
    case Type::DailyRewards:
      return "DailyRewards";
    case Type::DragonHomes:
      return "DragonHomes";
    case Type::BasicCamp:
      return "BasicCamp";
    case Type::ExclusiveStarterPack:
      return "ExclusiveStarterPack";
    case Type::TreasureTower:
      return "TreasureTower";
    case Type::BabyDragonsPack:
      return "BabyDragonsPack";
    case Type::DragonShrine:
      return "DragonShrine";
    case Type::FlybyShop:
      return "FlybyShop";
    case Type::FlybyShopMystic:
      return "FlybyShopMystic";
  }
  // Reached only by a value without a case; a new type needs its own case to be named in the error
  // logs.
  return "Unknown";
}

// The registered services are looked up at each use rather than kept: a service torn down and booted
// again (a cloud-save reinstall, a test) never leaves a stale pointer behind.
IKVStoreService* KvStoreManager::KvStoreService() {
  KvStoreManager& shared = Current();
  // The result is null when neither an own nor a registered service exists, so callers test it
  // before use.
  if (shared.m_service) return shared.m_service;
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IKVStoreService>() ? &locator.GetService<IKVStoreService>() : nullptr;
}

IPersistencyService* KvStoreManager::PersistencyService() {
  KvStoreManager& shared = Current();
  if (shared.m_preferences) return shared.m_preferences;
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPersistencyService>() ? &locator.GetService<IPersistencyService>() : nullptr;
}

KvStoreManager::State KvStoreManager::CurrentState() {
  return Current().m_state;
}

std::int32_t KvStoreManager::LoadedDataCounter() {
  return Current().m_loadedDataCounter;
}

const std::map<KvStoreManager::ExperimentType, KvStoreManager::KvStorageExperimentData>&
KvStoreManager::RemoteExperiments() {
  return Current().m_experiments;
}

void KvStoreManager::Init() {
  KvStoreManager& shared = Current();
  shared.m_state = State::Initializing;
  // Without the service the cache is not read either, so the entries stay as they were.
  if (!KvStoreService()) {
    shared.m_state = State::Failed;
    platform::EngineLog::LogError("KvStoreService is not ready to use.");
    return;
  }
  // The cache goes first so that its values can be read while the answers are pending, and so that
  // an old value cannot overwrite a fetched one.
  LoadFromCache();
  FetchFromServer();
}

void KvStoreManager::LoadFromCache() {
  KvStoreManager& shared = Current();
  shared.m_state = State::Loading;
  IPersistencyService* preferences = PersistencyService();
  // Cached entries are gathered aside and put in after the loop, so the map does not change while
  // the loop reads from it.
  std::map<Type, Entry> remembered;
  for (const Type type : kOrder) {
    const Entry& entry = shared.m_experiments.at(type);
    Info("Loading KvStore " + entry.Key + " from cache...");
    const std::string id = entry.GetID();
    // Without a persistency service the text is empty and the loop moves on, so the removal below
    // is reached only with a service at hand. An empty text means nothing was cached, and the
    // entry keeps what it had.
    const std::string text = preferences ? preferences->GetString(id, "") : std::string();
    if (text.empty()) continue;
    Info("Cache found for KvStore " + entry.Key + ".");
    CachedValue cached = ReadCachedText(text);
    if (!cached.valid) {
      // Not what the caching step wrote: no data for this start, and gone so it cannot recur.
      preferences->Remove(id);
      ErrorReporting::RecordException("KvStoreCacheInvalid",
                                      "the cached value of KvStore " + entry.Key + " is unreadable (" + cached.error +
                                          "); it was removed and counts as no data",
                                      {{"key", entry.Key}});
      continue;
    }
    remembered.insert_or_assign(type, Entry(entry.Namespace, entry.Key, entry.VariantKey, std::move(cached.data)));
  }
  for (auto& [type, entry] : remembered) shared.m_experiments.insert_or_assign(type, std::move(entry));
}

void KvStoreManager::FetchFromServer() {
  KvStoreManager& shared = Current();
  shared.m_state = State::Fetching;
  // Captured by value, so that each callback can compare it with the serial of the manager that is
  // current when the answer arrives.
  const std::uint64_t serial = shared.m_serial;
  for (const Type type : kOrder) {
    const std::string key = shared.m_experiments.at(type).Key;
    Info("Fetching KvStore " + key + "...");
    ForceFetchExperimentData(
        type,
        [type, serial](const Data& data) {
          KvStoreManager& current = Current();
          // An answer for another manager is dropped whole: it neither replaces an entry nor moves
          // the counter.
          if (current.m_serial != serial) return;
          const Entry& old = current.m_experiments.at(type);
          Info("Loaded KvStore " + old.Key + ".");
          // The new entry is complete before the assignment overwrites the element that old refers
          // to. Namespace, key and variant carry over; only the data changes, and an answer
          // without data replaces cached data too.
          current.m_experiments.insert_or_assign(type, Entry(old.Namespace, old.Key, old.VariantKey, data));
          // Raised before the completion check, so the ninth success is the one that starts the
          // caching.
          ++current.m_loadedDataCounter;
          CheckFetchComplete();
        },
        [type, serial](std::int32_t code) {
          if (Current().m_serial != serial) return;
          // A failure leaves the entry as it was and does not raise the counter. Only these two
          // codes are logged; others, such as the 0 that ForceFetchExperimentData gives without a
          // service, pass silently.
          if (code == KVStoreServiceConsts::ErrorCode::ValueNotFound) {
            platform::EngineLog::LogError(std::string("ValueNotFound (") + TypeName(type) + ")=> " +
                                          std::to_string(code));
          } else if (code == KVStoreServiceConsts::ErrorCode::NamespaceOrKeyNotFound) {
            platform::EngineLog::LogError(std::string("NamespaceOrKeyNotFound (") + TypeName(type) + ")=> " +
                                          std::to_string(code));
          }
        });
  }
}

void KvStoreManager::CheckFetchComplete() {
  KvStoreManager& shared = Current();
  // With nine entries, eight successes return here and the ninth goes on, so a partly fetched set
  // does not overwrite the cache.
  if (shared.m_loadedDataCounter < static_cast<std::int32_t>(shared.m_experiments.size())) return;
  Info("KvStore is fetched.");
  CacheExperimentData();
}

void KvStoreManager::CacheExperimentData() {
  KvStoreManager& shared = Current();
  shared.m_state = State::Caching;
  Info("Cache fetched KVStore experiments..");
  IPersistencyService* preferences = PersistencyService();
  if (!preferences) return;
  for (const Type type : kOrder) {
    const Entry& entry = shared.m_experiments.at(type);
    // An entry without data is written as "null" rather than as an empty text, which LoadFromCache
    // would take for never cached. ReadCachedText accepts exactly these two forms, so a change of
    // format must be made in both places.
    preferences->SetString(entry.GetID(), entry.data ? entry.data->dump() : std::string("null"),
                           PreferenceFlush::Later);
  }
  // Called once after the loop, because the single writes ask for a later flush.
  preferences->PersistData();
  Info("KVStore remote experiments are cached.");
}

bool KvStoreManager::TryGetExperimentData(ExperimentType type, Json& data) {
  // Reset first, so the caller holds an empty object, not older content, whenever the result is
  // false.
  data = Json::object();
  const std::map<Type, Entry>& experiments = Current().m_experiments;
  const auto found = experiments.find(type);
  if (found == experiments.end() || !found->second.IsReady || !found->second.data) return false;
  // The caller gets a copy; changing it does not touch the stored entry.
  data = *found->second.data;
  return true;
}

// Only passes the answer on and stores nothing itself: FetchFromServer's callback does the
// storing, so another caller's fetch leaves the entries and the counter as they are.
void KvStoreManager::ForceFetchExperimentData(ExperimentType type, SuccessCallback onSuccess,
                                              FailureCallback onFailure) {
  const std::map<Type, Entry>& experiments = Current().m_experiments;
  const auto found = experiments.find(type);
  IKVStoreService* service = KvStoreService();
  if (found == experiments.end() || !service) {
    // An unknown type or a missing service is reported before this call returns, with code 0.
    if (onFailure) onFailure(0);
    return;
  }
  const Entry& entry = found->second;
  // The variant key goes before the experiment key here, the reverse of their order in Entry's
  // constructor; both are texts, so a swap would still compile.
  service->GetValueForNamespaceKeyPair(
      entry.Namespace, entry.VariantKey, entry.Key,
      [onSuccess = std::move(onSuccess)](const KVStoreData& answer) {
        // Either callback may be empty; the answer is then ignored.
        if (onSuccess) onSuccess(answer.data);
      },
      [onFailure = std::move(onFailure)](std::int32_t code) {
        if (onFailure) onFailure(code);
      });
}

}  // namespace ashvale
