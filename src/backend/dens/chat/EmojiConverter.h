#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ContextSlot.h"

namespace ashvale {

// One emoji of the table: the sprite's number in the emoji sheet and the emoji as typed (UTF-8).
struct EmojiChar {
  std::int32_t index = 0;
  std::string unicode;
};

// The emoji table, the built-in resource "Dens/EmojiDefinition": a JSON object {"SpriteSheetWidth",
// "SpriteSheetHeight", "emojis": [{"index", "unicode"}]}.
struct EmojiDefinitionObject {
  std::int32_t SpriteSheetWidth = 43;
  std::int32_t SpriteSheetHeight = 43;
  std::vector<EmojiChar> emojis;
};

// Turns typed emoji into the rich-text sprite tags of the emoji sheet and tells whether a text holds
// any. The table is loaded once per game context from the built-in resources; entries apply in
// table order, so an emoji whose text holds another entry's stands before it.
class EmojiConverter {
 public:
  static constexpr const char* kResourceKey = "Dens/EmojiDefinition";

  // The loaded table, held in a context slot (none: loaded at the next use). A test or bench may
  // hold its own with a table given in place of the resource.
  struct Table {
    std::optional<EmojiDefinitionObject> definition;
  };

  // Loads the table unless it is loaded; throws std::runtime_error "Missing EmojiDefinition from
  // Resources!" when there is none (the next call tries again).
  static void LoadDefinition();
  // Every emoji of the table replaced by "<sprite name=e16_{index}>"; empty text as it is.
  static std::string ReplaceEmojis(const std::string& text);
  // Whether the text holds an emoji of the table; false for empty text.
  static bool ContainsEmoji(const std::string& text);
  static bool ContainsEmoji(const std::u32string& text);

  // The table's reader: entries without an emoji text or with an index that is not a whole 32-bit
  // number are left out with a logged line; none for text that is not such an object.
  static std::optional<EmojiDefinitionObject> ReadDefinition(const std::string& json);
 private:
  static const EmojiDefinitionObject& Definition();
};

}  // namespace ashvale
