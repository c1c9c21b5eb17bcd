#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/EnumMember.h"

namespace ashvale {

// How a transaction reaches storage.
enum class SyncType : std::int32_t {
  Undefined = 0,
  // Applied to the snapshot only; a refused step is skipped and the others still apply.
  Offline = 1,
  // Applied, queued and written at once.
  Synchronous = 2,
  // Applied and queued for the manager's next regular write.
  Asynchronous = 3,
};

// The kind of a file step, and of the server command built from it. `sequence` only names a packed
// group of commands; no file step has it.
enum class SyncCommandType : std::int32_t {
  Undefined = 0,
  save = 1,
  patch = 2,
  unsafe_patch = 3,
  clear_file = 4,
  sequence = 5,
};

constexpr auto EnumMembers(SyncType) {
  return std::array{EnumMember<SyncType>{"Undefined", SyncType::Undefined},
                    EnumMember<SyncType>{"Offline", SyncType::Offline},
                    EnumMember<SyncType>{"Synchronous", SyncType::Synchronous},
                    EnumMember<SyncType>{"Asynchronous", SyncType::Asynchronous}};
}

constexpr auto EnumMembers(SyncCommandType) {
  return std::array{EnumMember<SyncCommandType>{"Undefined", SyncCommandType::Undefined},
                    EnumMember<SyncCommandType>{"save", SyncCommandType::save},
                    EnumMember<SyncCommandType>{"patch", SyncCommandType::patch},
                    EnumMember<SyncCommandType>{"unsafe_patch", SyncCommandType::unsafe_patch},
                    EnumMember<SyncCommandType>{"clear_file", SyncCommandType::clear_file},
                    EnumMember<SyncCommandType>{"sequence", SyncCommandType::sequence}};
}

// The member's name, or its number when it names no member.
std::string ToString(SyncType type);
std::string ToString(SyncCommandType type);

}  // namespace ashvale
