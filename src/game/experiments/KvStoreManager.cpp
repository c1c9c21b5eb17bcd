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

struct ManagerState {
  std::map<Type, Entry> experiments = InitialExperiments();
  KvStoreManager::State state = KvStoreManager::State::Initializing;
  std::int32_t loadedDataCounter = 0;
  IKVStoreService* service = nullptr;
  IPersistencyService* preferences = nullptr;
  // Answers to requests of an earlier generation (before a Reset) are dropped.
  std::uint64_t generation = 0;
};

ManagerState& Shared() {
  static ManagerState state;
  return state;
}

void Info(const std::string& line) {
  platform::EngineLog::Log(line);
}

// The cached text as the caching step writes it: the JSON of an object, or "null". Anything else is
// no data; the caller removes and reports it.
struct CachedValue {
  bool valid = false;
  KvStoreManager::Data data;
  std::string error;
};

CachedValue ReadCachedText(const std::string& text) {
  if (text == "null") return {true, std::nullopt, {}};
  if (ExperimentJson::OverLimits(text)) return {false, std::nullopt, "above the size or depth limit"};
  KvStoreManager::Json parsed = KvStoreManager::Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return {false, std::nullopt, "not JSON"};
  if (!parsed.is_object()) return {false, std::nullopt, "not a JSON object"};
  return {true, std::move(parsed), {}};
}

}  // namespace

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
  return "Unknown";
}

// The registered services are looked up at each use rather than kept: a service torn down and booted
// again (a cloud-save reinstall, a test) never leaves a stale pointer behind.
IKVStoreService* KvStoreManager::KvStoreService() {
  ManagerState& shared = Shared();
  if (shared.service) return shared.service;
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IKVStoreService>() ? &locator.GetService<IKVStoreService>() : nullptr;
}

IPersistencyService* KvStoreManager::PersistencyService() {
  ManagerState& shared = Shared();
  if (shared.preferences) return shared.preferences;
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPersistencyService>() ? &locator.GetService<IPersistencyService>() : nullptr;
}

KvStoreManager::State KvStoreManager::CurrentState() {
  return Shared().state;
}

std::int32_t KvStoreManager::LoadedDataCounter() {
  return Shared().loadedDataCounter;
}

const std::map<KvStoreManager::ExperimentType, KvStoreManager::KvStorageExperimentData>&
KvStoreManager::RemoteExperiments() {
  return Shared().experiments;
}

void KvStoreManager::Reset(IKVStoreService* service, IPersistencyService* preferences) {
  ManagerState& shared = Shared();
  const std::uint64_t generation = shared.generation + 1;
  shared = ManagerState();
  shared.generation = generation;
  shared.service = service;
  shared.preferences = preferences;
}

void KvStoreManager::Init() {
  ManagerState& shared = Shared();
  shared.state = State::Initializing;
  if (!KvStoreService()) {
    shared.state = State::Failed;
    platform::EngineLog::LogError("KvStoreService is not ready to use.");
    return;
  }
  LoadFromCache();
  FetchFromServer();
}

void KvStoreManager::LoadFromCache() {
  ManagerState& shared = Shared();
  shared.state = State::Loading;
  IPersistencyService* preferences = PersistencyService();
  std::map<Type, Entry> remembered;
  for (const Type type : kOrder) {
    const Entry& entry = shared.experiments.at(type);
    Info("Loading KvStore " + entry.Key + " from cache...");
    const std::string id = entry.GetID();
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
  for (auto& [type, entry] : remembered) shared.experiments.insert_or_assign(type, std::move(entry));
}

void KvStoreManager::FetchFromServer() {
  ManagerState& shared = Shared();
  shared.state = State::Fetching;
  const std::uint64_t generation = shared.generation;
  for (const Type type : kOrder) {
    const std::string key = shared.experiments.at(type).Key;
    Info("Fetching KvStore " + key + "...");
    ForceFetchExperimentData(
        type,
        [type, generation](const Data& data) {
          ManagerState& current = Shared();
          if (current.generation != generation) return;
          const Entry& old = current.experiments.at(type);
          Info("Loaded KvStore " + old.Key + ".");
          current.experiments.insert_or_assign(type, Entry(old.Namespace, old.Key, old.VariantKey, data));
          ++current.loadedDataCounter;
          CheckFetchComplete();
        },
        [type, generation](std::int32_t code) {
          if (Shared().generation != generation) return;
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
  ManagerState& shared = Shared();
  if (shared.loadedDataCounter < static_cast<std::int32_t>(shared.experiments.size())) return;
  Info("KvStore is fetched.");
  CacheExperimentData();
}

void KvStoreManager::CacheExperimentData() {
  ManagerState& shared = Shared();
  shared.state = State::Caching;
  Info("Cache fetched KVStore experiments..");
  IPersistencyService* preferences = PersistencyService();
  if (!preferences) return;
  for (const Type type : kOrder) {
    const Entry& entry = shared.experiments.at(type);
    preferences->SetString(entry.GetID(), entry.data ? entry.data->dump() : std::string("null"),
                           PreferenceFlush::Later);
  }
  preferences->PersistData();
  Info("KVStore remote experiments are cached.");
}

bool KvStoreManager::TryGetExperimentData(ExperimentType type, Json& data) {
  data = Json::object();
  const auto found = Shared().experiments.find(type);
  if (found == Shared().experiments.end() || !found->second.IsReady || !found->second.data) return false;
  data = *found->second.data;
  return true;
}

void KvStoreManager::ForceFetchExperimentData(ExperimentType type, SuccessCallback onSuccess,
                                              FailureCallback onFailure) {
  const auto found = Shared().experiments.find(type);
  IKVStoreService* service = KvStoreService();
  if (found == Shared().experiments.end() || !service) {
    if (onFailure) onFailure(0);
    return;
  }
  const Entry& entry = found->second;
  service->GetValueForNamespaceKeyPair(
      entry.Namespace, entry.VariantKey, entry.Key,
      [onSuccess = std::move(onSuccess)](const KVStoreData& answer) {
        if (onSuccess) onSuccess(answer.data);
      },
      [onFailure = std::move(onFailure)](std::int32_t code) {
        if (onFailure) onFailure(code);
      });
}

}  // namespace ashvale
