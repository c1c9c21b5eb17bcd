// The cost of the board's analytics. First the legacy "merge" event with its common and item fields
// into a recording analytics service, against a plain fill of the same keys and values handed to
// the same service: the ratio is what the builder's reads and checks add. Then 10,000 merges over
// 200 (and 2,000) templates with long names through the merge batches, which the size cap splits
// into batches of about 190 templates, against counting the same merges in a plain map. Either way
// nearly every merge starts a template in its batch, so the same work per merge: the 2,000 / 200
// ratio near 1 shows adds stay O(1), and no batch's estimate passes the cap. Goal: the batches within
// 3x of the plain map.

#include <benchmark/benchmark.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "app/IAnalyticsService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "services/AnalyticsMergeEventConsolidator.h"
#include "services/IAnalyticsGameProbe.h"
#include "services/QVAnalyticsHelper.h"

namespace {

using namespace ashvale;

// Keeps the last event and counts them.
class RecordingSink final : public AbstractService, public IAnalyticsService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void AddImplementationEventDelegate(const ImplementationEventHandler&) override {}
  void RemoveImplementationEventDelegate(const ImplementationEventHandler&) override {}
  void AddOnSessionEnding(const AnalyticsSessionHandler&) override {}
  void RemoveOnSessionEnding(const AnalyticsSessionHandler&) override {}
  void AddOnSessionEnded(const AnalyticsSessionHandler&) override {}
  void RemoveOnSessionEnded(const AnalyticsSessionHandler&) override {}
  void AddOnSessionCreated(const AnalyticsSessionHandler&) override {}
  void RemoveOnSessionCreated(const AnalyticsSessionHandler&) override {}
  ashvale::Environment Environment() const override { return ashvale::Environment::Development; }
  bool IsReady() const override { return true; }
  std::any CreateServerRevenueEvent(const std::string&, int, const AnalyticsEventData&) override { return {}; }
  void TrackRevenue(int, const AnalyticsEventData&) override {}
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override {
    ++count;
    lastName = name;
    last = data;
  }
  void PublishEvent(const AnalyticsImplementationEvent&) override {}
  void DestroyAnalyticsData() override {}
  std::optional<AnalyticsPayload> GetTrackingProviderConversionPayload(const std::string&) const override {
    return std::nullopt;
  }
  std::optional<AnalyticsPayload> GetTrackingProviderAppOpenAttributionPayload(const std::string&) const override {
    return std::nullopt;
  }
  IAnalyticsAdapter* GetImplementationById(const std::string&) const override { return nullptr; }
  void AddConfigFromContext(const std::string&, ContextValue) override {}
  void RemoveConfigFromContext(const std::string&) override {}

  std::int64_t count = 0;
  std::string lastName;
  AnalyticsEventData last;
};

// A loaded game with a few values, as the common fields read it.
class LoadedGame final : public IAnalyticsGameProbe {
 public:
  bool IsLoaded() const override { return true; }
  std::int32_t AppToBackgroundCount() const override { return 0; }
  std::int32_t CampDragonPower() const override { return 1200; }
  std::int32_t CampStars() const override { return 14; }
  std::int32_t TotalStars() const override { return 31; }
  std::chrono::system_clock::time_point UtcNow() const override { return std::chrono::system_clock::now(); }
  std::int32_t CurrencyAmount(CurrencyID) const override { return 250; }
  float BatteryLevel() const override { return 0.75f; }
  Reachability NetworkReachability() const override { return 2; }
  std::int32_t SeasonBeaconLevel() const override { return 3; }
  std::int32_t LiveEventBeaconLevel() const override { return 1; }
  std::int32_t ActiveDragons() const override { return 6; }
  std::optional<std::string> EventMainVariant() const override { return std::string("main"); }
  std::optional<std::string> EventDataVariant() const override { return std::nullopt; }
  Den PlayersDen() const override { return Den{true, std::nullopt}; }
  std::optional<std::string> SeasonId() const override { return std::string("season_4"); }
  bool HasGoldPass() const override { return false; }
  std::int32_t ActiveSeasonQuest() const override { return 2; }
  Memory MemoryInUse() const override { return Memory{64 << 20, 128 << 20, 256 << 20, 512 << 20, 32 << 20}; }
  std::optional<DragonHouse> LoadedDragonHouse() const override { return std::nullopt; }
  bool DragonMissionsEnabled() const override { return true; }
  std::optional<std::int32_t> EventLevelPointsLeft() const override { return std::nullopt; }
  std::optional<Arcadia> UnlockedArcadia() const override { return std::nullopt; }
};

struct Analytics {
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  LoadedGame game;
  Analytics() {
    ServiceLocator::Instance().Destroy();
    ServiceBatch batch;
    batch.Add<IAnalyticsService>(sink);
    ServiceLocator::Instance().LoadServices(batch);
    QVAnalyticsHelper::SetGameProbe(&game);
  }
  ~Analytics() {
    QVAnalyticsHelper::SetGameProbe(nullptr);
    ServiceLocator::Instance().Destroy();
  }
};

AnalyticsItemDefinition Flower() {
  AnalyticsItemDefinition item;
  item.englishName = "Dream Flower";
  item.itemLevel = 3;
  item.chainKey = "Chain/Dreamflower";
  item.prefabName = "Dreamflower_3";
  item.chainPosition = 3;
  return item;
}

void BM_LegacyMergeEvent(benchmark::State& state) {
  Analytics analytics;
  const AnalyticsItemDefinition flower = Flower();
  const std::optional<AnalyticsStamina> stamina = AnalyticsStamina{40, 12};
  for (auto _ : state) QVAnalyticsHelper::SendMergeEvent_OLD("Level_Home", flower, 1234567, 3, 1, stamina);
  if (analytics.sink->count != static_cast<std::int64_t>(state.iterations()) || analytics.sink->lastName != "merge")
    state.SkipWithError("the merge events did not all reach the service");
}
BENCHMARK(BM_LegacyMergeEvent);

// The same keys and values, inserted into a fresh map and handed to the same service.
void BM_PlainMergeFill(benchmark::State& state) {
  Analytics analytics;
  QVAnalyticsHelper::SendMergeEvent_OLD("Level_Home", Flower(), 1234567, 3, 1, AnalyticsStamina{40, 12});
  std::vector<AnalyticsEventData::Entry> entries(analytics.sink->last.begin(), analytics.sink->last.end());
  IAnalyticsService& service = *analytics.sink;
  for (auto _ : state) {
    AnalyticsEventData data;
    for (const auto& [key, value] : entries) data.Insert(key, value);
    service.TrackEvent("merge", data);
  }
  state.counters["keys"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_PlainMergeFill);

constexpr int kMerges = 10000;

struct MergeStream {
  std::vector<std::string> templates;
  explicit MergeStream(int count) {
    // Long names, so that 200 of them pass the cap of one batch.
    for (int i = 0; i < count; ++i)
      templates.push_back(std::string(100, 'T') + "_Chain_" + std::to_string(i % 37) + "_" + std::to_string(i));
  }
  const std::string& At(int i) const { return templates[static_cast<std::size_t>(i) % templates.size()]; }
  static std::int32_t Size(int i) { return i % 7 == 0 ? 5 : 3; }
  static std::int32_t Depth(int i) { return i % 5 == 0 ? 1 : 0; }
};

void BM_ConsolidatorMerges(benchmark::State& state) {
  const MergeStream stream(static_cast<int>(state.range(0)));
  std::int64_t batches = 0;
  std::int32_t largest = 0;
  QvAAnalyticsMergeEventConsolidator merges("level", "merge_v2", [] { return 1500; },
                                            [&batches](AnalyticsEventData&) { ++batches; });
  for (auto _ : state) {
    for (int i = 0; i < kMerges; ++i) {
      merges.AddEvent("Level_Home", stream.At(i), MergeStream::Size(i), MergeStream::Depth(i));
      if (merges.CachedSize() > largest) largest = merges.CachedSize();
    }
    merges.SendEvent();
  }
  state.counters["batches_per_run"] = static_cast<double>(batches) / static_cast<double>(state.iterations());
  state.counters["largest_estimate"] = largest;
  if (largest > kAnalyticsBatchMaxBytes) state.SkipWithError("a batch passed the size cap");
}
BENCHMARK(BM_ConsolidatorMerges)->Arg(200)->Arg(2000);

// The same merges counted by template, size and depth in a plain hash map.
void BM_PlainCounterMap(benchmark::State& state) {
  const MergeStream stream(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unordered_map<std::string, std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>> counts;
    for (int i = 0; i < kMerges; ++i) ++counts[stream.At(i)][{MergeStream::Size(i), MergeStream::Depth(i)}];
    benchmark::DoNotOptimize(counts);
  }
}
BENCHMARK(BM_PlainCounterMap)->Arg(200)->Arg(2000);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_LegacyMergeEvent", "BM_PlainMergeFill"},
                                       {"BM_ConsolidatorMerges/200", "BM_PlainCounterMap/200", 3.0},
                                       {"BM_ConsolidatorMerges/2000", "BM_PlainCounterMap/2000", 3.0},
                                       {"BM_ConsolidatorMerges/2000", "BM_ConsolidatorMerges/200"}});
}
