// Writing and reading the sync-object text of a board record with 1,000 objects, against the general
// JSON library's dump and parse of the same structure.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "BenchRatio.h"
#include "save/QVSyncObject.h"

namespace {

// Builds one nested record, then times the sync object's writer and reader against the JSON
// library's. The write benches start from equal data, which the library gets as a tree converted
// before timing; the read benches parse the same text, the one the sync object writes. A read that
// fails its check is reported as a skipped bench instead of a time.
constexpr int kObjects = 1000;

// One saved board object, shaped like the object record: GUID text, template name, position, counters,
// flags and the item source.
ashvale::QVSyncObject MakeObject(int i) {
  using ashvale::QVSyncObject;
  QVSyncObject object;
  object.SetValue(0, std::to_string(1000000000000LL + i));
  object.SetValue(1, "Flower_" + std::to_string(i % 9 + 1));
  QVSyncObject position;
  // Objects lie 40 to a row, so 1,000 of them fill 25 rows; i = 41 gives x = 0.8660254 and y =
  // 0.75.
  position.SetValue("x", static_cast<float>(i % 40) * 0.8660254f);
  position.SetValue("y", static_cast<float>(i / 40) * 0.5f + 0.25f);
  position.SetValue("z", 0.0f);
  object.SetValue(2, position);
  object.SetValue(3, i % 4);
  object.SetValue(4, 4);
  object.SetValue(5, false);
  // These keys mix the value kinds: 18 is a float, 29 a text, the other multiples of 3 are bools
  // (true for 24 and 30) and the rest are ints. For i = 7, key 19 holds 57 + 2 = 59.
  for (int key = 18; key <= 34; ++key) {
    if (key == 18 || key == 13) {
      object.SetValue(key, 1.5f + static_cast<float>(i % 7));
    } else if (key == 29) {
      object.SetValue(key, "Merge");
    } else if (key % 3 == 0) {
      object.SetValue(key, key % 2 == 0);
    } else {
      object.SetValue(key, key * 3 + i % 5);
    }
  }
  return object;
}

// The record has exactly two top-level keys, and both read benches check for that 2, so a key
// added here means changing them too.
ashvale::QVSyncObject MakeBoardRecord() {
  ashvale::QVSyncObject objects;
  for (int i = 0; i < kObjects; ++i) objects.SetValue(i, MakeObject(i));
  ashvale::QVSyncObject record;
  record.SetValue(0, "Level_Home");
  record.SetValue(1, objects);
  return record;
}

// The same structure as the general library's ordered object.
nlohmann::ordered_json ToLibraryJson(const ashvale::SyncEntryMap& map) {
  // Starting from an object makes an empty map come out as {} and not as null.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : map.Entries()) {
    switch (value.Kind()) {
      case ashvale::SyncValueKind::Int:
        json[key] = value.Int();
        break;
      case ashvale::SyncValueKind::Float:
        json[key] = value.Float();
        break;
      case ashvale::SyncValueKind::Bool:
        json[key] = value.Bool();
        break;
      case ashvale::SyncValueKind::Text:
        json[key] = value.Text();
        break;
      case ashvale::SyncValueKind::Map:
        json[key] = ToLibraryJson(*value.Map());
        break;
      default:
        json[key] = nullptr;
        break;
    }
  }
  return json;
}

void BM_SyncObjectWrite(benchmark::State& state) {
  const ashvale::QVSyncObject record = MakeBoardRecord();
  for (auto _ : state) benchmark::DoNotOptimize(record.WriteToJson());
}
BENCHMARK(BM_SyncObjectWrite);

void BM_LibraryDump(benchmark::State& state) {
  const nlohmann::ordered_json json = ToLibraryJson(MakeBoardRecord().Data());
  for (auto _ : state) benchmark::DoNotOptimize(json.dump());
}
BENCHMARK(BM_LibraryDump);

void BM_SyncObjectRead(benchmark::State& state) {
  const std::string text = MakeBoardRecord().WriteToJson();
  {
    // One untimed round trip compares the whole text, which catches lost or altered values that
    // the key count in the loop can't see. After SkipWithError the timing loop does not run.
    ashvale::QVSyncObject record;
    record.ReadFromJson(text);
    if (record.WriteToJson() != text) state.SkipWithError("the record read is not the record written");
  }
  for (auto _ : state) {
    ashvale::QVSyncObject record;
    record.ReadFromJson(text);
    benchmark::DoNotOptimize(record.GetCount());
    // A text that fails to read leaves the record empty.
    if (record.GetCount() != 2) {
      state.SkipWithError("the record did not read");
      break;
    }
  }
}
BENCHMARK(BM_SyncObjectRead);

void BM_LibraryParse(benchmark::State& state) {
  const std::string text = MakeBoardRecord().WriteToJson();
  for (auto _ : state) {
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(json);
    if (json.size() != 2) {
      state.SkipWithError("the text did not parse");
      break;
    }
  }
}
BENCHMARK(BM_LibraryParse);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered bench functions, so renaming one means renaming it here.
  return bench_support::RunWithRatios(
      argc, argv, {{"BM_SyncObjectWrite", "BM_LibraryDump"}, {"BM_SyncObjectRead", "BM_LibraryParse"}});
}
