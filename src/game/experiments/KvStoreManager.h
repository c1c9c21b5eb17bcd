#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ashvale {

class IKVStoreService;
class IPersistencyService;

// The nine feature experiments of the key-value store: their last values from the preference
// cache at start, fresh values from the store as they arrive, and one cache write (one flush) once
// all nine have arrived. Features ask TryGetExperimentData, which never blocks. Main thread only.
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

  // Back to a fresh process: the nine entries without data, no looked-up services. Tests hand in
  // the service and the store the manager would look up (none: looked up from the locator).
  static void Reset(IKVStoreService* service = nullptr, IPersistencyService* preferences = nullptr);

 private:
  static void LoadFromCache();
  static void FetchFromServer();
  static void CheckFetchComplete();
  static void CacheExperimentData();
};

}  // namespace ashvale
