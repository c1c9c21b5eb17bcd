#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// Keeps copies of texts for as long as it lives, in blocks made ahead: keeping a text allocates only
// when the current block is full (or the text is longer than a block), so tables of names that grow
// while a game plays (tween names, counted names) make no allocation per new name.
class TextArena {
 public:
  explicit TextArena(std::size_t blockSize = 4096);

  // A copy of the text, valid until the arena is cleared or goes.
  std::string_view Keep(std::string_view text);
  // Forgets every kept text and gives its blocks back.
  void Clear();

 private:
  std::size_t m_blockSize;
  char* m_current = nullptr;  // the block being filled
  std::size_t m_used = 0;     // of that block
  std::vector<std::unique_ptr<char[]>> m_blocks;
};

}  // namespace platform
