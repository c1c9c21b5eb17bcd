#include "platform/tween/TweenRecorder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/TextArena.h"

namespace platform {
namespace {

// The kept entries as a ring: until the window is full they are appended; then `oldest` names the
// entry the next one is written over.
struct Store {
  std::vector<TweenRecorder::Entry> entries;
  std::size_t oldest = 0;
  // Rooms made with the window, their texts with room for a tween's usual names, taken while it
  // fills: so that recording allocates on the first record only, not in the frames after it.
  std::vector<TweenRecorder::Entry> spare;
  // The starts by name, sorted by name; the names are kept in the arena and the list made with room
  // for many, so a name started for the first time allocates nothing in the frames after the first.
  std::vector<std::pair<std::string_view, int>> started;
  TextArena startedNames;
};

constexpr std::size_t kStartedRoom = 512;

constexpr std::size_t kTextRoom = 47;

Store& TheStore() {
  static Store store;
  return store;
}

std::vector<std::pair<std::string_view, int>>::iterator StartedAt(Store& store, std::string_view name) {
  return std::lower_bound(
      store.started.begin(), store.started.end(), name,
      [](const std::pair<std::string_view, int>& entry, std::string_view key) { return entry.first < key; });
}

void CountStart(Store& store, TweenRecorder::Event event, std::string_view name) {
  if (event != TweenRecorder::Event::Started || name.empty()) return;
  if (store.started.capacity() == 0) store.started.reserve(kStartedRoom);
  const auto it = StartedAt(store, name);
  if (it != store.started.end() && it->first == name) {
    ++it->second;
    return;
  }
  store.started.emplace(it, store.startedNames.Keep(name), 1);
}

// The room for the next entry: a new one while the window fills, then the oldest.
TweenRecorder::Entry& NextRoom(Store& store) {
  if (store.entries.size() < TweenRecorder::k_kept) {
    if (store.entries.capacity() == 0) {
      store.entries.reserve(TweenRecorder::k_kept);
      store.spare.resize(TweenRecorder::k_kept);
      // A kind is a short word, which a string holds without allocating.
      for (TweenRecorder::Entry& room : store.spare) {
        room.name.reserve(kTextRoom);
        room.target.reserve(kTextRoom);
      }
    }
    if (store.spare.empty()) return store.entries.emplace_back();
    store.entries.push_back(std::move(store.spare.back()));
    store.spare.pop_back();
    return store.entries.back();
  }
  TweenRecorder::Entry& room = store.entries[store.oldest];
  store.oldest = (store.oldest + 1) % TweenRecorder::k_kept;
  return room;
}

}  // namespace

void TweenRecorder::Record(const Fields& fields) {
  Store& store = TheStore();
  CountStart(store, fields.event, fields.name);
  Entry& room = NextRoom(store);
  room.usage = fields.usage;
  room.event = fields.event;
  room.name.assign(fields.name);
  room.target.assign(fields.target);
  room.kind.assign(fields.kind);
  room.duration = fields.duration;
  room.x = fields.x;
  room.y = fields.y;
  room.z = fields.z;
}

const std::vector<TweenRecorder::Entry>& TweenRecorder::Entries() {
  Store& store = TheStore();
  // Oldest first again (moving the entries, not copying their texts).
  if (store.oldest != 0) {
    std::rotate(store.entries.begin(), store.entries.begin() + static_cast<std::ptrdiff_t>(store.oldest),
                store.entries.end());
    store.oldest = 0;
  }
  return store.entries;
}

int TweenRecorder::StartedCount(std::string_view name) {
  Store& store = TheStore();
  const auto it = StartedAt(store, name);
  return it != store.started.end() && it->first == name ? it->second : 0;
}

std::vector<TweenRecorder::Entry> TweenRecorder::WithNamePrefix(std::string_view prefix) {
  std::vector<Entry> found;
  for (const Entry& entry : Entries())
    if (std::string_view(entry.name).starts_with(prefix)) found.push_back(entry);
  return found;
}

void TweenRecorder::Clear() {
  Store& store = TheStore();
  store.entries.clear();
  store.oldest = 0;
  store.started.clear();
  store.startedNames.Clear();
}

}  // namespace platform
