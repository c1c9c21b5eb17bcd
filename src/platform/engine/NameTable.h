#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/TextArena.h"

namespace platform {

// Names interned once each, under small ids that stay while the table lives (0 is the empty name).
// The texts are kept in an arena and the lists made with room for `room` names, so a name first used
// while a game plays allocates nothing until that room is taken.
class NameTable {
 public:
  static constexpr std::uint32_t kEmpty = 0;

  explicit NameTable(std::size_t room = 512);

  // The name's id, interned on its first use.
  std::uint32_t Intern(std::string_view text);
  // The name's id, or kEmpty for a name never interned.
  std::uint32_t Find(std::string_view text) const;
  std::string_view Text(std::uint32_t id) const { return m_texts[id]; }
  // Ids in use, the empty name's included.
  std::size_t size() const { return m_texts.size(); }
  // Forgets every name but the empty one.
  void Clear();

 private:
  using Sorted = std::vector<std::pair<std::string_view, std::uint32_t>>;
  Sorted::const_iterator Position(std::string_view text) const;

  TextArena m_arena;
  std::vector<std::string_view> m_texts;  // by id
  Sorted m_sorted;                        // by text
};

}  // namespace platform
