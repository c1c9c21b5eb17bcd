// Loading a 5,000-row object sheet (import, then one definition per row with its chain, categories
// and recipe) against the raw import of the same text.

#include <string>
#include <vector>

#include "BenchRatio.h"
#include "board/data/Data_Object_Definitions.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"

namespace {

// Not a multiple of the chain length: 5,000 rows make 833 full chains and a last one of two rows,
// so that chain never reaches the 2 x 2 object at position 6.
constexpr int kRows = 5'000;
constexpr int kChainLength = 6;

// Rows in chains of six, with the columns a real object row fills: size, levels, flags, values,
// categories, terms, sell and harvest groups; everything else empty.
const std::string& SheetText() {
  // Built on the first call and kept, so both benchmarks import identical text. Each copies it
  // into its asset before its timing loop, which keeps the building out of the measurement.
  static const std::string text = [] {
    using Column = ashvale::_Data_Object_Definitions;
    const auto members = EnumMembers(Column{});
    std::string out = "Num Columns: " + std::to_string(members.size()) + "\n";
    for (const auto& member : members) out += std::string(member.name) + "\n";
    for (int r = 0; r < kRows; ++r) {
      // Row 13, for example, gives chain 2 and position 2, hence the name "Bench_2_2".
      const int chain = r / kChainLength;
      const int position = r % kChainLength + 1;
      const std::string name = "Bench_" + std::to_string(chain) + "_" + std::to_string(position);
      std::vector<std::string> cells(members.size());
      const auto set = [&cells](Column column, std::string value) {
        // The column's numeric value is the index into the row, so the enum's values must run from
        // 0 in the order in which the header lists the members.
        cells[static_cast<std::size_t>(column)] = std::move(value);
      };
      set(Column::Chain_Order, std::to_string(position));
      if (position == 1) set(Column::Prediscovered_, "x");
      set(Column::iLvl, std::to_string(position));
      set(Column::Prefab, name);
      if (position == kChainLength) {
        set(Column::W, "2");
        set(Column::H, "2");
      }
      set(Column::Visible_Level, std::to_string(position));
      set(Column::Saves, "x");
      set(Column::Can_Drag, "x");
      set(Column::Can_Select, "x");
      set(Column::Sort_Order, std::to_string(r));
      set(Column::Creation_Score, std::to_string(5 * position));
      set(Column::Sell_Value, std::to_string(position));
      set(Column::Confirm_Sell_, position > 3 ? "x" : "");
      set(Column::Strength, std::to_string(position * 1.5));
      set(Column::Dragon_Power, "0");
      // Counted over rows, not positions. As 7 and the chain length 6 share no factor, the harvest
      // rows shift through the positions: row 0 is position 1 of chain 0, row 7 is position 2 of
      // chain 1.
      if (r % 7 == 0) {
        set(Column::Harvest_Loot, "Loot_Bench_" + std::to_string(chain));
        set(Column::Harvest_Seconds, "4.5");
        set(Column::Harvest_Charges, "3");
      }
      set(Column::On_Tap__Num_Taps, r % 3 == 0 ? "3,7" : "");
      set(Column::Categories, r % 2 == 0 ? "Flowers, LifeFlowers" : "StoneBricks");
      set(Column::Key___Name, "Names/" + name);
      set(Column::Key___Name___Plural, "Names/" + name + "_Plural");
      set(Column::Key___Desc, "Desc/" + name);
      set(Column::Key___Chain, "Chain/Bench_" + std::to_string(chain));
      set(Column::Key___Name_Short, "Names/" + name + "_Short");
      set(Column::Mood_Points, "0");
      set(Column::FlyByShopTags, r % 5 == 0 ? "spring,summer" : "");

      out += "ROW:" + std::to_string(r + 1) + "\n";
      // Consecutive empty cells are written as one count, so cells "", "", "x" become "e:2" and
      // "d:x". A column set to "" above counts as empty, just like one never set.
      int empties = 0;
      for (const std::string& cell : cells) {
        if (cell.empty()) {
          ++empties;
          continue;
        }
        if (empties > 0) out += "e:" + std::to_string(empties) + "\n";
        empties = 0;
        out += "d:" + cell + "\n";
      }
      // A run that reaches the end of the row has no filled cell after it to write it out, so it
      // is written here; otherwise the row would come out short of columns.
      if (empties > 0) out += "e:" + std::to_string(empties) + "\n";
    }
    return out;
  }();
  return text;
}

bool Import(ashvale::ExcelTextDataObject& sheet, const platform::TextAsset& asset) {
  const platform::TextAsset* texts[] = {&asset};
  // The row count is checked too, so an import that drops rows fails instead of looking fast.
  return sheet.LoadFromTextAssets("_Data_Object_Definitions", texts) && sheet.Rows.size() == kRows;
}

void BM_LoadObjectSheet(benchmark::State& state) {
  const platform::TextAsset asset{"_Data_Object_Definitions", SheetText()};
  for (auto _ : state) {
    ashvale::ExcelTextDataObject sheet;
    if (!Import(sheet, asset)) {
      state.SkipWithError("import failed");
      break;
    }
    const auto result = ashvale::MatchObjectDefinition::LoadAllMatchObjectDefinitions(&sheet, {});
    if (!result.Ok() || result.rowsLoaded != kRows) {
      state.SkipWithError("definitions failed to load");
      break;
    }
    benchmark::DoNotOptimize(ashvale::MatchObjectDefinition::Definitions.Count());
    // The definitions outlive the iteration in static storage, so they are cleared before the next
    // load, with the clock stopped to keep the clearing out of the load's time.
    state.PauseTiming();
    ashvale::MatchObjectDefinition::ClearAllDefinitions();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadObjectSheet)->Unit(benchmark::kMillisecond);

void BM_ImportObjectSheet(benchmark::State& state) {
  const platform::TextAsset asset{"_Data_Object_Definitions", SheetText()};
  for (auto _ : state) {
    // A new sheet each time, as in the load benchmark, so both pay for the same import.
    ashvale::ExcelTextDataObject sheet;
    if (!Import(sheet, asset)) {
      state.SkipWithError("import failed");
      break;
    }
    benchmark::DoNotOptimize(sheet.Rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportObjectSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The load contains the import, so what the ratio shows above 1 is the cost of building
  // definitions.
  return bench_support::RunWithRatios(argc, argv, {{"BM_LoadObjectSheet", "BM_ImportObjectSheet"}});
}
