// The den chat's emoji conversion: ReplaceEmojis on a 140-character chat line holding a few emoji,
// with a table of 1,800 entries, against the same line searched once per entry without replacing
// (the least any table-order conversion does).

#include <cstdint>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "backend/dens/chat/EmojiConverter.h"

namespace {

constexpr int kEntries = 1800;
constexpr std::size_t kLineLength = 140;

// A UTF-8 character of the supplementary plane, as most emoji are.
std::string Utf8Of(char32_t c) {
  std::string out;
  out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
  out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
  return out;
}

const ashvale::EmojiDefinitionObject& Table() {
  static const ashvale::EmojiDefinitionObject table = [] {
    ashvale::EmojiDefinitionObject definition;
    for (int i = 0; i < kEntries; ++i) definition.emojis.push_back({i, Utf8Of(U'\U0001F300' + static_cast<char32_t>(i))});
    return definition;
  }();
  return table;
}

// Text with three emoji of the table (early, middle and late entries), padded to 140 characters.
const std::string& Line() {
  static const std::string line = [] {
    std::string out = "Great run today " + Utf8Of(U'\U0001F300' + 3) + " see you at the den chest " +
                      Utf8Of(U'\U0001F300' + 900) + " and then " + Utf8Of(U'\U0001F300' + 1700);
    while (out.size() < kLineLength) out += " ok";
    return out;
  }();
  return line;
}

void BM_ReplaceEmojis(benchmark::State& state) {
  ashvale::ContextSlot<ashvale::EmojiConverter::Table>::Current().definition = Table();
  const std::string& line = Line();
  for (auto _ : state) {
    std::string replaced = ashvale::EmojiConverter::ReplaceEmojis(line);
    benchmark::DoNotOptimize(replaced);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReplaceEmojis);

void BM_SearchOncePerEntry(benchmark::State& state) {
  const std::vector<ashvale::EmojiChar>& entries = Table().emojis;
  const std::string& line = Line();
  for (auto _ : state) {
    std::size_t found = 0;
    for (const ashvale::EmojiChar& emoji : entries) found += line.find(emoji.unicode) != std::string::npos;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SearchOncePerEntry);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_ReplaceEmojis", "BM_SearchOncePerEntry"}});
}
