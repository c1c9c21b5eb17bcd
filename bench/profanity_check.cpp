// The on-device name check and the address mask: 10,000 clean names of 30 characters checked
// against a word list of 1,500 fragments (every substring looked up, as no fragment is found),
// against one plain hash-set probe per name; and masking a 200-word chat line against copying it
// (goal: within 10x of the copy).

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchRatio.h"
#include "backend/moderation/ProfanityCheck.h"
#include "backend/moderation/UrlFilter.h"

namespace {

constexpr int kNames = 10000;
constexpr std::size_t kNameLength = 30;
constexpr int kFragments = 1500;
constexpr int kChatWords = 200;

// Fragments of 3 to 8 letters from "q" to "z" only, so the names below (of "a" to "p") hold none.
const ashvale::ProfanityWordList& Words() {
  static const ashvale::ProfanityWordList words = [] {
    std::mt19937 random(7);
    ashvale::ProfanityWordList list;
    while (list.words.size() < static_cast<std::size_t>(kFragments)) {
      std::string word(3 + random() % 6, 'q');
      for (char& c : word) c = static_cast<char>('q' + random() % 10);
      list.words.insert(word);
    }
    return list;
  }();
  return words;
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::mt19937 random(11);
    std::vector<std::string> out;
    for (int i = 0; i < kNames; ++i) {
      std::string name(kNameLength, 'a');
      for (char& c : name) c = static_cast<char>('a' + random() % 16);
      name[0] = static_cast<char>(name[0] - 'a' + 'A');
      name[12] = ' ';
      out.push_back(std::move(name));
    }
    return out;
  }();
  return names;
}

const std::string& ChatLine() {
  static const std::string line = [] {
    const std::vector<std::string> words{"hello",   "den",   "mates",   "see",  "you", "at",       "the", "chest",
                                         "tonight", "visit", "foo.com", "x.it", "ok",  "mr.smith", "a.b", "dragons"};
    std::string out;
    for (int i = 0; i < kChatWords; ++i) out += (i ? " " : "") + words[static_cast<std::size_t>(i) % words.size()];
    return out;
  }();
  return line;
}

void BM_IsProfane(benchmark::State& state) {
  const ashvale::ProfanityWordList& words = Words();
  for (auto _ : state) {
    int profane = 0;
    for (const std::string& name : Names()) profane += ashvale::ProfanityCheck::IsProfane(name, words) ? 1 : 0;
    benchmark::DoNotOptimize(profane);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_IsProfane);

void BM_HashSetProbe(benchmark::State& state) {
  const std::unordered_set<std::string>& words = Words().words;
  for (auto _ : state) {
    int found = 0;
    for (const std::string& name : Names()) found += words.contains(name) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_HashSetProbe);

void BM_FilterUrls(benchmark::State& state) {
  for (auto _ : state) {
    std::string masked = ashvale::UrlFilter::FilterUrls(ChatLine());
    benchmark::DoNotOptimize(masked);
  }
}
BENCHMARK(BM_FilterUrls);

void BM_CopyLine(benchmark::State& state) {
  for (auto _ : state) {
    std::string copy = ChatLine();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyLine);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_IsProfane", "BM_HashSetProbe"}, {"BM_FilterUrls", "BM_CopyLine", 10.0}});
}
