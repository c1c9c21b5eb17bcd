// 100,000 term lookups through ScriptLocalization::Get (over the 730 generated keys, a third of them
// missing from the table) against the same lookups in a plain std::unordered_map of the same texts.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "core/TermTable.h"
#include "platform/ui/LocalizationRuntime.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

constexpr int kLookups = 100000;

// The generated keys; every third one has no text in the table.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (const auto& property : ashvale::ScriptLocalization::Properties()) keys.emplace_back(property.Key);
  return keys;
}

std::unordered_map<std::string, std::string> Texts(const std::vector<std::string>& keys) {
  std::unordered_map<std::string, std::string> texts;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (i % 3 != 2) texts.emplace(keys[i], "text of " + keys[i]);
  return texts;
}

std::string TableJson(const std::unordered_map<std::string, std::string>& texts) {
  std::string json = R"({"languages": ["en", "zh-CN"], "terms": {)";
  bool first = true;
  for (const auto& [key, text] : texts) {
    if (!first) json += ",";
    first = false;
    json += "\"" + key + "\": {\"en\": \"" + text + "\", \"zh-CN\": \"" + text + "\"}";
  }
  return json + "}}";
}

// The keys of the 100,000 lookups, cycling through the generated keys.
const std::vector<std::string>& Lookups() {
  static const std::vector<std::string> lookups = [] {
    const std::vector<std::string> keys = Keys();
    std::vector<std::string> list;
    list.reserve(kLookups);
    for (int i = 0; i < kLookups; ++i) list.push_back(keys[(static_cast<std::size_t>(i) * 7) % keys.size()]);
    return list;
  }();
  return lookups;
}

void BM_ScriptLocalizationGet(benchmark::State& state) {
  const auto texts = Texts(Keys());
  if (!ashvale::TermTable::LoadFromJson(TableJson(texts), "bench") || !ashvale::TermTable::SetLanguage("zh-CN")) {
    state.SkipWithError("the term table did not load");
    return;
  }
  platform::LocalizationRuntime::SetCurrentLanguage("Chinese (PRC)", "zh-CN");
  platform::LocalizationRuntime::MarkInitialized();
  std::size_t length = 0;
  for (auto _ : state) {
    length = 0;
    for (const auto& key : Lookups()) length += ashvale::ScriptLocalization::Get(key).size();
    benchmark::DoNotOptimize(length);
  }
  state.counters["chars"] = static_cast<double>(length);
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_ScriptLocalizationGet);

// The same lookups: the text for a key the map holds, the empty text otherwise.
void BM_UnorderedMapGet(benchmark::State& state) {
  const auto texts = Texts(Keys());
  std::size_t length = 0;
  for (auto _ : state) {
    length = 0;
    for (const auto& key : Lookups()) {
      const auto found = texts.find(key);
      const std::string text = found == texts.end() ? std::string() : found->second;
      length += text.size();
    }
    benchmark::DoNotOptimize(length);
  }
  state.counters["chars"] = static_cast<double>(length);
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_UnorderedMapGet);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_ScriptLocalizationGet", "BM_UnorderedMapGet"}});
}
