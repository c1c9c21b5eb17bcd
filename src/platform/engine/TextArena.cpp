#include "platform/engine/TextArena.h"

#include <algorithm>
#include <utility>

namespace platform {

TextArena::TextArena(std::size_t blockSize) : m_blockSize(std::max<std::size_t>(blockSize, 1)) {
  m_blocks.reserve(8);
}

std::string_view TextArena::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > m_blockSize) {
    // A text longer than a block has a block of its own; the block being filled stays the current one.
    m_blocks.push_back(std::make_unique<char[]>(text.size()));
    std::copy(text.begin(), text.end(), m_blocks.back().get());
    return {m_blocks.back().get(), text.size()};
  }
  if (m_current == nullptr || m_used + text.size() > m_blockSize) {
    m_blocks.push_back(std::make_unique<char[]>(m_blockSize));
    m_current = m_blocks.back().get();
    m_used = 0;
  }
  char* at = m_current + m_used;
  std::copy(text.begin(), text.end(), at);
  m_used += text.size();
  return {at, text.size()};
}

void TextArena::Clear() {
  m_blocks.clear();
  m_current = nullptr;
  m_used = 0;
}

}  // namespace platform
