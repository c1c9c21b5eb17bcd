#include "platform/tween/TweenRecorder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/NameTable.h"

namespace platform {
namespace {

constexpr std::size_t kStartedRoom = 512;

// The kept entries as a ring: until the window is full they are appended; then `oldest` names the
// entry the next one is written over.
struct Store {
  std::vector<TweenRecorder::Entry> entries;
  std::size_t oldest = 0;
  // Rooms made with the window, their texts with room for a tween's usual names, taken while it
  // fills: so that recording allocates on the first record only, not in the frames after it.
  std::vector<TweenRecorder::Entry> spare;
  // The starts by name id, made with room for many names, so a name started for the first time
  // allocates nothing in the frames after the first.
  NameTable startedNames{kStartedRoom};
  std::vector<int> started = std::vector<int>(kStartedRoom);
};

constexpr std::size_t kTextRoom = 47;

Store& TheStore() {
  static Store store;
  return store;
}

void CountStart(Store& store, TweenRecorder::Event event, std::string_view name) {
  if (event != TweenRecorder::Event::Started || name.empty()) return;
  const std::uint32_t id = store.startedNames.Intern(name);
  if (id >= store.started.size()) store.started.resize(store.startedNames.size());
  ++store.started[id];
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
  const Store& store = TheStore();
  const std::uint32_t id = store.startedNames.Find(name);
  return id == NameTable::kEmpty ? 0 : store.started[id];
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
  std::fill(store.started.begin(), store.started.end(), 0);
  store.startedNames.Clear();
}

}  // namespace platform
