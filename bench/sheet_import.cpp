// Import of a 20,000-row, 60-column data sheet against reading the same bytes and splitting them into
// lines.

#include <string>
#include <string_view>
#include <vector>

#include "BenchRatio.h"
#include "core/ExcelTextDataObject.h"

namespace {

// Generates one sheet text in memory and times two ways of reading it: the full import, and a
// split that copies each line into its own string. Both report the same byte count per iteration,
// so their throughputs compare directly.
constexpr int kRows = 20'000;
constexpr int kColumns = 60;

// Mostly short data cells, with runs of empty cells and an occasional two-line cell, as exported
// definition sheets look.
const std::string& SheetText() {
  static const std::string text = [] {
    std::string out = "Num Columns: " + std::to_string(kColumns) + "\n";
    for (int c = 0; c < kColumns; ++c) out += "Column_" + std::to_string(c) + "\n";
    for (int r = 0; r < kRows; ++r) {
      out += "ROW:" + std::to_string(r + 1) + "\n";
      int c = 0;
      while (c < kColumns) {
        // Picks the cell type from the position, so the text is the same on each run. In row 0,
        // column 0 gives 0 and writes an empty run of three; column 3 then gives 39 % 20 = 19, a
        // text cell.
        const int kind = (r * 7 + c * 13) % 20;
        // A run must fit in the row. A 0 at column 58 or 59 falls through to the numeric cell
        // below, so each row fills exactly 60 columns.
        if (kind == 0 && c + 3 <= kColumns) {
          out += "e:3\n";
          c += 3;
        } else if (kind == 1) {
          // One cell on three physical lines: the marker with its line count, then the two lines
          // of text.
          out += "m:2\nfirst line of a note\nsecond line\n";
          ++c;
        } else if (kind < 6) {
          out += "d:" + std::to_string(r * kColumns + c) + "\n";
          ++c;
        } else {
          out += "d:Object_Definition_" + std::to_string(c) + ",Tag_" + std::to_string(r % 17) + "\n";
          ++c;
        }
      }
    }
    return out;
  }();
  return text;
}

void BM_Import(benchmark::State& state) {
  const platform::TextAsset asset{"_Data_Bench", SheetText()};
  const platform::TextAsset* texts[] = {&asset};
  for (auto _ : state) {
    ashvale::ExcelTextDataObject sheet;
    // Checks the row count as well as the result, so an import that stops early is not timed as a
    // success.
    if (!sheet.LoadFromTextAssets("_Data_Bench", texts) || sheet.Rows.size() != kRows) {
      state.SkipWithError("import failed");
      break;
    }
    benchmark::DoNotOptimize(sheet.Rows.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(asset.text.size()));
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

void BM_SplitLines(benchmark::State& state) {
  const std::string& text = SheetText();
  for (auto _ : state) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The text ends with a newline, so a last pass runs with start equal to the size and adds an
    // empty string: "a\n" would give "a" and "". Then start passes the size and the loop ends.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.emplace_back(std::string_view(text).substr(start, end - start));
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_Import", "BM_SplitLines", 2.0}});
}
