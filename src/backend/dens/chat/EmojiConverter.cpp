/*
 * Finds emoji in chat text and replaces them with sprite tags by plain substring search over a
 * table. For text that is not empty, the public calls go through Definition, which loads the table
 * on first use and keeps it in the current context's slot. ReadDefinition drops unusable entries,
 * and the replace loop relies on that to end. Without a table these calls throw, so callers must
 * be ready for it.
 */
#include "backend/dens/chat/EmojiConverter.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/JsonInteger.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

// Returns a reference into the current slot, so assigning through it is what stores the table.
std::optional<EmojiDefinitionObject>& Loaded() { return ContextSlot<EmojiConverter::Table>::Current().definition; }

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes: U+00E9 gives C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Four bytes, the range of most emoji: U+1F600 gives F0 9F 98 80.
      out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::optional<EmojiDefinitionObject> EmojiConverter::ReadDefinition(const std::string& json) {
  if (platform::FindJsonNestingPastLimit(json, 8)) return std::nullopt;
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return std::nullopt;
  EmojiDefinitionObject definition;
  const auto size = [&parsed](const char* name, std::int32_t fallback) {
    const auto it = parsed.find(name);
    // A missing size and one that is not a whole 32-bit number both fall back to the struct's
    // default.
    return it == parsed.end() ? fallback : platform::JsonIntegerOf<std::int32_t>(*it).value_or(fallback);
  };
  definition.SpriteSheetWidth = size("SpriteSheetWidth", definition.SpriteSheetWidth);
  definition.SpriteSheetHeight = size("SpriteSheetHeight", definition.SpriteSheetHeight);
  const auto emojis = parsed.find("emojis");
  // An object without an emoji array still counts as a table, an empty one, so LoadDefinition does
  // not treat it as missing.
  if (emojis == parsed.end() || !emojis->is_array()) return definition;
  std::size_t position = 0;
  for (const nlohmann::json& item : *emojis) {
    // Counted before the checks, so the logged position is the entry's place in the JSON array,
    // starting at 1.
    ++position;
    std::optional<std::int32_t> index;
    std::string unicode;
    if (item.is_object()) {
      if (const auto i = item.find("index"); i != item.end()) index = platform::JsonIntegerOf<std::int32_t>(*i);
      if (const auto u = item.find("unicode"); u != item.end() && u->is_string()) unicode = u->get<std::string>();
    }
    // An empty text would be found in every text (and replaced without end).
    if (!index || unicode.empty()) {
      platform::EngineLog::LogError("[Dens] EmojiDefinition: entry " + std::to_string(position) +
                                    " has no emoji text or no whole index and is left out");
      continue;
    }
    definition.emojis.push_back(EmojiChar{*index, std::move(unicode)});
  }
  return definition;
}

void EmojiConverter::LoadDefinition() {
  std::optional<EmojiDefinitionObject>& definition = Loaded();
  if (definition) return;
  if (platform::Engine* engine = platform::Engine::Current()) {
    if (const std::optional<platform::TextAsset> asset = engine->resources().LoadText(kResourceKey)) {
      definition = ReadDefinition(asset->text);
      if (!definition)
        platform::EngineLog::LogError(std::string("[Dens] ") + kResourceKey + " is not a JSON object of emoji");
    }
  }
  if (!definition) throw std::runtime_error("Missing EmojiDefinition from Resources!");
}

const EmojiDefinitionObject& EmojiConverter::Definition() {
  LoadDefinition();
  // The slot is filled here, since LoadDefinition throws otherwise.
  return *Loaded();
}

std::string EmojiConverter::ReplaceEmojis(const std::string& text) {
  // Returns before the table is touched, so empty text works even when no table can be loaded.
  if (text.empty()) return text;
  std::string out = text;
  for (const EmojiChar& emoji : Definition().emojis) {
    // Each entry searches the text as the earlier entries left it, tags included, so the table
    // must hold no text that occurs inside a tag.
    std::size_t at = out.find(emoji.unicode);
    if (at == std::string::npos) continue;
    const std::string tag = "<sprite name=e16_" + std::to_string(emoji.index) + ">";
    while (at != std::string::npos) {
      out.replace(at, emoji.unicode.size(), tag);
      // Goes on behind the tag. With index 5, a four-byte emoji in second place (offset 1) becomes
      // a 19-byte tag and the search resumes at offset 20.
      at = out.find(emoji.unicode, at + tag.size());
    }
  }
  return out;
}

bool EmojiConverter::ContainsEmoji(const std::string& text) {
  if (text.empty()) return false;
  for (const EmojiChar& emoji : Definition().emojis)
    if (text.find(emoji.unicode) != std::string::npos) return true;
  return false;
}

// The table is UTF-8, so the text is encoded first and then searched the same way.
bool EmojiConverter::ContainsEmoji(const std::u32string& text) { return !text.empty() && ContainsEmoji(Utf8(text)); }

}  // namespace ashvale
