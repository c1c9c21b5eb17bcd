// A day of cloud isle locks made by the manager (300 catalogue items in 30 chains, a camp of 200
// objects, 10 locks), its slice waits resumed at once, against a plain loop that scores the same
// catalogue over the same board and picks the same number of items.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "core/ExcelTextDataObject.h"
#include "features/cloud_isle/CloudIsleManager.h"
#include "platform/engine/Resources.h"

namespace {

using namespace ashvale;

// Builds a made-up camp, hands it to the cloud isle manager through callbacks and times one day of
// locks per pass. The camp holds the chains, the owned counts and the sheets, and Services wraps
// it as the callbacks. Because the delay callback runs its step before returning, GenerateLocks
// can be checked right after the call. The plain benchmark scores an equal camp through the same
// LiveCount and MergesToObtain with the same tiers, so the ratio shows what the manager adds.
constexpr int kChains = 30;
constexpr int kChainLength = 10;
constexpr int kCampObjects = 200;

// Writes the rows as the text the data object loads: a column count, the column names, then for
// each row its number from 1 and one line per cell. Short rows are filled up with blanks, so a row
// of 2 cells in 4 columns gives two d: lines and two e:1 lines, and cells past the column count
// are dropped. Returns null if the text does not load.
std::shared_ptr<ExcelTextDataObject> Sheet(const std::string& name, const std::vector<std::vector<std::string>>& rows,
                                           int columns) {
  std::string text = "Num Columns: " + std::to_string(columns) + "\n";
  for (int c = 0; c < columns; ++c) text += "Col" + std::to_string(c) + "\n";
  int number = 0;
  for (const auto& row : rows) {
    text += "ROW:" + std::to_string(++number) + "\n";
    for (int c = 0; c < columns; ++c) {
      const std::string cell = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "";
      text += cell.empty() ? "e:1\n" : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, text};
  const platform::TextAsset* texts[] = {&asset};
  if (!sheet->LoadFromTextAssets(name, texts)) return nullptr;
  return sheet;
}

// The camp: 200 objects over the chains' low positions; merges to obtain one object of a chain
// position are counted down from the highest position owned, as the board does.
struct Camp {
  // Chain id to its members in order; position p, counted from 1, is at index p - 1.
  std::map<std::string, std::vector<std::string>> chains;
  std::map<std::string, int> owned;  // template -> count
  std::map<std::string, std::pair<std::string, int>> position;  // template -> chain, position
  std::map<std::string, std::shared_ptr<const ExcelTextDataObject>> sheets;

  Camp() {
    std::vector<std::vector<std::string>> chainRows;
    for (int c = 0; c < kChains; ++c) {
      const std::string id = "Chain/Item" + std::to_string(c);
      for (int p = 1; p <= kChainLength; ++p) {
        const std::string name = "Item" + std::to_string(c) + "_" + std::to_string(p);
        chains[id].push_back(name);
        position[name] = {id, p};
      }
      chainRows.push_back({id, "1"});
    }
    // The fixed seed gives both benchmarks the same camp. Only positions 1 to 3 are drawn, so
    // positions 4 to 10 have a live count of 0.
    std::mt19937 random(5);
    for (int i = 0; i < kCampObjects; ++i)
      ++owned["Item" + std::to_string(random() % kChains) + "_" + std::to_string(1 + random() % 3)];
    // Two leading cells, ten difficulties and ten rewards make up the 22 columns passed to Sheet
    // below. The two must change together, as Sheet would cut or pad the row.
    std::vector<std::string> bucket{"Bucket_B", "1000"};
    for (const char* d : {"VeryEasy", "Easy", "Easy", "Medium", "Medium", "Hard", "Hard", "VeryHard", "VeryHard", "VeryHard"})
      bucket.emplace_back(d);
    for (int i = 0; i < 10; ++i) bucket.emplace_back("ChestShard:1");
    sheets["_Data_CloudIsle_Misc"] = Sheet("_Data_CloudIsle_Misc", {{"Item0_1", "Item1_1", "Item2_1"}}, 4);
    sheets["_Data_CloudIsle_LockChains"] = Sheet("_Data_CloudIsle_LockChains", chainRows, 4);
    sheets["_Data_CloudIsle_RewardLootTables"] = Sheet("_Data_CloudIsle_RewardLootTables", {{"Tier1", "T1"}}, 2);
    sheets["_Data_CloudIsle_Buckets"] = Sheet("_Data_CloudIsle_Buckets", {bucket}, 22);
  }

  int LiveCount(const std::string& name) const {
    const auto found = owned.find(name);
    return found == owned.end() ? 0 : found->second;
  }
  // Two of a position make one of the next: the merges to reach a position from what is owned.
  int MergesToObtain(const std::string& name) const {
    // Throws for a name that is in no chain, so callers may pass chain members only.
    const auto& [chain, target] = position.at(name);
    const std::vector<std::string>& members = chains.at(chain);
    int merges = 0;
    int carried = 0;
    // Merged objects move up and pair with those owned at the next position; an odd one is left
    // over. With 3 owned at position 1 and 1 at position 2, the steps carry 3 / 2 = 1 and (1 + 1)
    // / 2 = 1, so merges is 2 on reaching position 3.
    for (int p = 1; p < target; ++p) {
      carried = (carried + LiveCount(members[static_cast<std::size_t>(p - 1)])) / 2;
      merges += carried;
    }
    // With nothing carried to the target, the result is the number of merges when starting from
    // position 1 objects alone: 511 for position 10, and 0 for position 1, where the loop does not
    // run.
    return carried > 0 ? merges + (1 << (target - 1)) / std::max(carried, 1) : (1 << (target - 1)) - 1;
  }
};

// The callbacks hold the camp by reference, so it must outlive the manager that gets them.
CloudIsleServices Services(const Camp& camp) {
  CloudIsleServices s;
  s.sheets = [&camp](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
    // A name the camp lacks throws here instead of passing as a null sheet.
    return camp.sheets.at(std::string(name));
  };
  s.chains = [&camp](const std::string& id) -> std::optional<std::vector<std::string>> {
    const auto found = camp.chains.find(id);
    return found == camp.chains.end() ? std::nullopt : std::optional(found->second);
  };
  s.definitions = [&camp](const std::string& name) -> std::optional<CloudIsleDefinitionInfo> {
    const auto found = camp.position.find(name);
    if (found == camp.position.end()) return std::nullopt;
    // Items differ only in their chain here, so this callback gives no other reason to prefer one.
    return CloudIsleDefinitionInfo{false, false, 1, 1, found->second.first};
  };
  auto experiment = std::make_shared<CloudIsleExperimentData>();
  experiment->Active = true;
  experiment->DifficultyTiers = CloudIsleDifficultyTiers{5, 10, 20, 40, 80};
  // The callback shares ownership of the data, so the raw pointer stays valid as long as the
  // callback exists.
  s.experimentData = [experiment]() -> const CloudIsleExperimentData* { return experiment.get(); };
  s.inCamp = [] { return true; };
  // A fixed time, so a long run cannot cross into another day.
  s.nowSynced = [] { return std::int64_t{1'800'000'000}; };
  // Counts in units of 100 nanoseconds, so 1 ms is 10,000 ticks. The steady clock never goes back,
  // so no measured slice comes out negative.
  s.ticks = [] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() /
        100);
  };
  s.delay = [](double, std::function<void()> step) { step(); };  // resumed at once
  s.liveCount = [&camp](const std::string& name) { return camp.LiveCount(name); };
  s.mergesToObtain = [&camp](const std::string& name) { return camp.MergesToObtain(name); };
  s.hasDiscoveredChain = [](const std::string&) { return true; };
  return s;
}

void BM_CloudIsleDay(benchmark::State& state) {
  const Camp camp;
  CloudIsleManager manager(Services(camp));
  manager.Init();
  manager.SaveData()->GeneratedFtueLocks = true;
  for (auto _ : state) {
    // Emptied so that no pass starts with entries from the one before.
    manager.SaveData()->PreviousLocks.clear();
    // Starts as false, so a callback that has not run counts as a failure too.
    bool ok = false;
    manager.GenerateLocks([&ok](bool success) { ok = success; });
    if (!ok || manager.SaveData()->Locks.size() != 10) state.SkipWithError("no day");
    benchmark::DoNotOptimize(manager.SaveData()->Locks.data());
  }
}
BENCHMARK(BM_CloudIsleDay);

// The same scoring and one pick per lock, in one loop with no slices, records or rewards.
void BM_PlainPass(benchmark::State& state) {
  const Camp camp;
  const CloudIsleDifficultyTiers tiers{5, 10, 20, 40, 80};
  std::vector<std::string> items;
  // byClass and chosen keep pointers into this vector, so it must not change from here on.
  for (const auto& [id, members] : camp.chains) items.insert(items.end(), members.begin(), members.end());
  // The generator runs on from pass to pass, so the passes shuffle differently.
  std::mt19937 random(3);
  for (auto _ : state) {
    std::map<CloudIsleDifficulty, std::vector<const std::string*>> byClass;
    for (const std::string& item : items) {
      const CloudIsleDifficulty difficulty =
          camp.LiveCount(item) > 0 ? CloudIsleDifficulty::VeryEasy
                                   : ClassifyDifficultyScore(static_cast<float>(camp.MergesToObtain(item)), tiers);
      if (difficulty != CloudIsleDifficulty::Invalid) byClass[difficulty].push_back(&item);
    }
    std::set<const std::string*> chosen;
    for (int lock = 0; lock < 10; ++lock) {
      // Locks 0 to 9 go through the class values 1 to 5 twice. A class without items gives an
      // empty list here, and the lock then picks nothing.
      auto& list = byClass[static_cast<CloudIsleDifficulty>(1 + lock % 5)];
      std::shuffle(list.begin(), list.end(), random);
      // The insert fails for an item that an earlier lock took, and the loop tries the next one.
      // Comparing pointers is enough, as each name is in items once.
      for (const std::string* item : list)
        if (chosen.insert(item).second) break;
    }
    benchmark::DoNotOptimize(chosen.size());
  }
}
BENCHMARK(BM_PlainPass);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_CloudIsleDay", "BM_PlainPass"}});
}
