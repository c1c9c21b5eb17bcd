#include "platform/tween/TweenRecorder.h"

#include <utility>

namespace platform {
namespace {

struct Store {
  std::deque<TweenRecorder::Entry> entries;
  std::map<std::string, int, std::less<>> started;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

void TweenRecorder::Record(Entry entry) {
  Store& store = TheStore();
  if (entry.event == Event::Started && !entry.name.empty()) {
    auto it = store.started.find(entry.name);
    if (it == store.started.end()) {
      store.started.emplace(entry.name, 1);
    } else {
      ++it->second;
    }
  }
  if (store.entries.size() >= k_kept) store.entries.pop_front();
  store.entries.push_back(std::move(entry));
}

const std::deque<TweenRecorder::Entry>& TweenRecorder::Entries() { return TheStore().entries; }

int TweenRecorder::StartedCount(std::string_view name) {
  const Store& store = TheStore();
  const auto it = store.started.find(name);
  return it == store.started.end() ? 0 : it->second;
}

std::vector<TweenRecorder::Entry> TweenRecorder::WithNamePrefix(std::string_view prefix) {
  std::vector<Entry> found;
  for (const Entry& entry : TheStore().entries)
    if (std::string_view(entry.name).starts_with(prefix)) found.push_back(entry);
  return found;
}

void TweenRecorder::Clear() {
  TheStore().entries.clear();
  TheStore().started.clear();
}

}  // namespace platform
