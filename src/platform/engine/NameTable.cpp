/*
 * Gives each distinct text a small id through two lists over one arena: one indexed by id, the
 * other sorted by text for binary search. Both hold views into the arena, never into the caller's
 * text.
 */
#include "platform/engine/NameTable.h"

#include <algorithm>

namespace platform {

NameTable::NameTable(std::size_t room) {
  m_texts.reserve(room);
  m_sorted.reserve(room);
  m_texts.emplace_back();
}

NameTable::Sorted::const_iterator NameTable::Position(std::string_view text) const {
  return std::lower_bound(m_sorted.begin(), m_sorted.end(), text,
                          [](const Sorted::value_type& entry, std::string_view key) { return entry.first < key; });
}

std::uint32_t NameTable::Intern(std::string_view text) {
  if (text.empty()) return kEmpty;
  const auto at = Position(text);
  if (at != m_sorted.end() && at->first == text) return at->second;
  // Slot 0 holds the empty name, so the first interned text gets id 1.
  const auto id = static_cast<std::uint32_t>(m_texts.size());
  const std::string_view kept = m_arena.Keep(text);
  m_texts.push_back(kept);
  // Inserting at the searched position keeps the list sorted, which Position relies on.
  m_sorted.emplace(at, kept, id);
  return id;
}

std::uint32_t NameTable::Find(std::string_view text) const {
  const auto at = Position(text);
  return at != m_sorted.end() && at->first == text ? at->second : kEmpty;
}

void NameTable::Clear() {
  m_texts.resize(1);
  m_sorted.clear();
  m_arena.Clear();
}

}  // namespace platform
