// The scroll view's data cursor against a plain std::list doing the same work on the same items:
// 10,000 items added at the end, then 1,000 of them (every tenth, from the back half first) removed
// one by one, each found by the items' own equality from the front.

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "ui/scroll/Cursor.h"
#include "ui/scroll/QVScrollViewElementData.h"

namespace {

constexpr int kItems = 10000;
constexpr int kRemoved = 1000;

class KeyedData final : public ashvale::QVScrollViewElementData {
 public:
  explicit KeyedData(int key) : m_key(key) {}
  bool Equals(const QVScrollViewElementData& other) const override {
    const auto* keyed = dynamic_cast<const KeyedData*>(&other);
    return keyed != nullptr && keyed->m_key == m_key;
  }

 private:
  int m_key;
};

using Item = std::shared_ptr<ashvale::QVScrollViewElementData>;

struct Items {
  std::vector<Item> all;
  std::vector<Item> removed;  // equal items, not the stored objects
};

const Items& TheItems() {
  static const Items items = [] {
    Items made;
    for (int i = 0; i < kItems; ++i) made.all.push_back(std::make_shared<KeyedData>(i));
    for (int i = kRemoved - 1; i >= 0; --i)
      made.removed.push_back(std::make_shared<KeyedData>(i * (kItems / kRemoved)));
    return made;
  }();
  return items;
}

void BM_CursorAddAndRemove(benchmark::State& state) {
  const Items& items = TheItems();
  for (auto _ : state) {
    ashvale::Cursor<Item> cursor;
    for (const Item& item : items.all) cursor.AddToEnd(item);
    for (const Item& item : items.removed) cursor.RemoveElement(item);
    if (cursor.Count() != kItems - kRemoved) state.SkipWithError("the cursor kept the wrong items");
    benchmark::DoNotOptimize(cursor.RemovedElements.size());
  }
  state.SetItemsProcessed(state.iterations() * (kItems + kRemoved));
}
BENCHMARK(BM_CursorAddAndRemove);

void BM_ListAddAndRemove(benchmark::State& state) {
  const Items& items = TheItems();
  for (auto _ : state) {
    std::list<Item> list;
    for (const Item& item : items.all) list.push_back(item);
    for (const Item& item : items.removed) {
      const auto found =
          std::find_if(list.begin(), list.end(), [&item](const Item& stored) { return stored->Equals(*item); });
      if (found != list.end()) list.erase(found);
    }
    if (static_cast<int>(list.size()) != kItems - kRemoved) state.SkipWithError("the list kept the wrong items");
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * (kItems + kRemoved));
}
BENCHMARK(BM_ListAddAndRemove);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_CursorAddAndRemove", "BM_ListAddAndRemove"}});
}
