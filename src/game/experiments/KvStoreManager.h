#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/ContextSlot.h"

namespace ashvale {

class IKVStoreService;
class IPersistencyService;

// The nine feature experiments of the key-value store: their last values from the preference
// cache at start, fresh values from the store as they arrive, and one cache write (one flush) once
// all nine have arrived. Features ask TryGetExperimentData, which never blocks. The entries and
// the progress are the instance's (the game context's in use, else the process one); an answer
// reaches only the instance that asked, while it is the one in use. Main thread only.
class KvStoreManager {
 public:
  enum class ExperimentType : std::int32_t {
    DailyRewards = 0,
    DragonHomes = 1,
    BasicCamp = 2,
    ExclusiveStarterPack = 3,
    TreasureTower = 4,
    BabyDragonsPack = 5,
    DragonShrine = 6,
    FlybyShop = 7,
    FlybyShopMystic = 8,
  };
  enum class State : std::int32_t { Initializing = 0, Loading = 1, Fetching = 2, Caching = 3, Idle = 4, Failed = 5 };

  // An experiment's values: a JSON object (text keys, in the store's order), or none.
  using Json = nlohmann::ordered_json;
  using Data = std::optional<Json>;

  struct KvStorageExperimentData {
    std::string Namespace;
    std::string Key;
    std::string VariantKey;
    Data data;
    bool IsReady = false;

    KvStorageExperimentData(std::string ns, std::string key, std::string variantKey, Data values = std::nullopt)
        : Namespace(std::move(ns)),
          Key(std::move(key)),
          VariantKey(std::move(variantKey)),
          data(std::move(values)),
          IsReady(data.has_value()) {}
    // "[namespace,key,variant]": the cache id.
    std::string GetID() const { return "[" + Namespace + "," + Key + "," + VariantKey + "]"; }
  };

  using SuccessCallback = std::function<void(const Data&)>;
  using FailureCallback = std::function<void(std::int32_t)>;

  static KvStoreManager& Current() { return ContextSlot<KvStoreManager>::Current(); }
  // The nine entries without data. The service and the preference store are those given, else
  // (none) the ones registered in the service locator, looked up at each use.
  explicit KvStoreManager(IKVStoreService* service = nullptr, IPersistencyService* preferences = nullptr);
  KvStoreManager(const KvStoreManager&) = delete;
  KvStoreManager& operator=(const KvStoreManager&) = delete;

  static void Init();
  // data becomes an empty object, then the entry's values when it is ready; false when not ready.
  static bool TryGetExperimentData(ExperimentType type, Json& data);
  // One request for the entry; the answer goes to the callbacks only (nothing stored or cached).
  static void ForceFetchExperimentData(ExperimentType type, SuccessCallback onSuccess, FailureCallback onFailure);

  // The registered service and preference store (none when the locator has none), or those a test
  // handed in.
  static IKVStoreService* KvStoreService();
  static IPersistencyService* PersistencyService();

  static State CurrentState();
  static std::int32_t LoadedDataCounter();
  static const std::map<ExperimentType, KvStorageExperimentData>& RemoteExperiments();
  static const char* TypeName(ExperimentType type);

 private:
  static void LoadFromCache();
  static void FetchFromServer();
  static void CheckFetchComplete();
  static void CacheExperimentData();

  std::map<ExperimentType, KvStorageExperimentData> m_experiments;
  State m_state = State::Initializing;
  std::int32_t m_loadedDataCounter = 0;
  IKVStoreService* m_service = nullptr;
  IPersistencyService* m_preferences = nullptr;
  // Tells the instances apart: an answer to another instance's request is dropped.
  std::uint64_t m_serial;
  static inline std::uint64_t s_lastSerial = 0;
};

}  // namespace ashvale
