/*
 * Turns the emblem's JSON asset into palettes and sprite lists and answers counts and index
 * lookups on them. Load fetches the text through the current engine, Parse checks it in full, and
 * the result goes into the one static s_definition that the counts and the per-layer getters read.
 * While nothing is held, the counts give 0 but the getters throw, so a caller loads first. The
 * getters tolerate a bad index, not an absent list.
 */
#include "features/dens/emblem/DensEmblemDefinition.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Random.h"

namespace ashvale {
namespace {

// Reads one palette, each entry an array of four numbers taken in order. A missing name, a value
// of another type and an empty array share one error, because GetColor falls back to the first
// entry and so needs one to exist. For example [[1, 0.5, 0, 1]] gives one colour, while [[1, 0.5,
// 0]] is refused for its size of 3.
std::vector<platform::Color> Colors(const nlohmann::json& asset, const char* name) {
  const auto found = asset.find(name);
  if (found == asset.end() || !found->is_array() || found->empty())
    throw DensEmblemDefinitionError(std::string(DensEmblemDefinition::kResourceKey) + ": " + name +
                                    " is not a non-empty array");
  std::vector<platform::Color> colors;
  for (const auto& entry : *found) {
    if (!entry.is_array() || entry.size() != 4)
      throw DensEmblemDefinitionError(std::string(DensEmblemDefinition::kResourceKey) + ": an entry of " + name +
                                      " is not four numbers");
    // A whole number such as 1 converts to 1.0f. A string here makes get<float>() throw the JSON
    // library's own exception, which Parse catches and turns into a DensEmblemDefinitionError.
    colors.push_back(
        platform::Color{entry[0].get<float>(), entry[1].get<float>(), entry[2].get<float>(), entry[3].get<float>()});
  }
  return colors;
}

std::vector<std::string> Sprites(const nlohmann::json& asset, const char* name) {
  const auto found = asset.find(name);
  if (found == asset.end() || !found->is_array() || found->empty())
    throw DensEmblemDefinitionError(std::string(DensEmblemDefinition::kResourceKey) + ": " + name +
                                    " is not a non-empty array");
  std::vector<std::string> sprites;
  for (const auto& entry : *found) {
    // The type test runs first, so get<std::string>() is never called on another type. That leaves
    // the colour conversions as the source of the JSON exceptions Parse reports as "a colour is
    // not a number".
    if (!entry.is_string() || entry.get<std::string>().empty())
      throw DensEmblemDefinitionError(std::string(DensEmblemDefinition::kResourceKey) + ": an entry of " + name +
                                      " is not a sprite name");
    sprites.push_back(entry.get<std::string>());
  }
  return sprites;
}

// The pointer to member picks the list, so the seven counts share a single check for a held asset.
template <class T>
int Count(const std::vector<T> DensEmblemDefinitionObject::*member,
          const std::optional<DensEmblemDefinitionObject>& held) {
  return held ? static_cast<int>(((*held).*member).size()) : 0;
}

}  // namespace

// Two try blocks keep a syntax fault apart from a wrong value type. The errors thrown by Colors
// and Sprites are not JSON library exceptions, so they pass the second catch unchanged and still
// name the array at fault.
DensEmblemDefinitionObject DensEmblemDefinition::Parse(const std::string& json) {
  nlohmann::json asset;
  try {
    asset = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& error) {
    throw DensEmblemDefinitionError(std::string(kResourceKey) + " is not JSON: " + error.what());
  }
  // Texts such as [] or 3 are valid JSON but have no named members. Refusing them here gives a
  // clearer message than blaming BaseColors, the first array looked up.
  if (!asset.is_object()) throw DensEmblemDefinitionError(std::string(kResourceKey) + " is not a JSON object");
  try {
    DensEmblemDefinitionObject object;
    object.BaseColors = Colors(asset, "BaseColors");
    object.PatternColors = Colors(asset, "PatternColors");
    object.FrameColors = Colors(asset, "FrameColors");
    object.SymbolColors = Colors(asset, "SymbolColors");
    object.PatternSprites = Sprites(asset, "PatternSprites");
    object.FrameSprites = Sprites(asset, "FrameSprites");
    object.SymbolSprites = Sprites(asset, "SymbolSprites");
    return object;
  } catch (const nlohmann::json::exception& error) {
    throw DensEmblemDefinitionError(std::string(kResourceKey) + ": a colour is not a number: " + error.what());
  }
}

// Returns at once while a definition is held. A failed load leaves none behind, so the next call
// tries again. Having no current engine is treated like a missing asset.
void DensEmblemDefinition::Load() {
  if (s_definition) return;
  platform::Engine* engine = platform::Engine::Current();
  const std::optional<platform::TextAsset> asset = engine ? engine->resources().LoadText(kResourceKey) : std::nullopt;
  if (!asset) throw DensEmblemDefinitionError("Missing DensEmblemDefinition from Resources!");
  // Parse throws before the assignment happens, so a malformed asset never leaves a half-filled
  // definition.
  s_definition = Parse(asset->text);
}

int DensEmblemDefinition::NumBaseColors() {
  return Count(&DensEmblemDefinitionObject::BaseColors, s_definition);
}
int DensEmblemDefinition::NumPatternColors() {
  return Count(&DensEmblemDefinitionObject::PatternColors, s_definition);
}
int DensEmblemDefinition::NumFrameColors() {
  return Count(&DensEmblemDefinitionObject::FrameColors, s_definition);
}
int DensEmblemDefinition::NumSymbolColors() {
  return Count(&DensEmblemDefinitionObject::SymbolColors, s_definition);
}
int DensEmblemDefinition::NumPatternSprites() {
  return Count(&DensEmblemDefinitionObject::PatternSprites, s_definition);
}
int DensEmblemDefinition::NumFrameSprites() {
  return Count(&DensEmblemDefinitionObject::FrameSprites, s_definition);
}
int DensEmblemDefinition::NumSymbolSprites() {
  return Count(&DensEmblemDefinitionObject::SymbolSprites, s_definition);
}

// With nothing loaded the getter passes null instead of dereferencing the empty optional, which
// leaves the throw to GetColor. The other getters work the same way.
platform::Color DensEmblemDefinition::GetBaseColor(int index) {
  return GetColor(index, s_definition ? &s_definition->BaseColors : nullptr);
}
platform::Color DensEmblemDefinition::GetPatternColor(int index) {
  return GetColor(index, s_definition ? &s_definition->PatternColors : nullptr);
}
platform::Color DensEmblemDefinition::GetFrameColor(int index) {
  return GetColor(index, s_definition ? &s_definition->FrameColors : nullptr);
}
platform::Color DensEmblemDefinition::GetSymbolColor(int index) {
  return GetColor(index, s_definition ? &s_definition->SymbolColors : nullptr);
}
std::string DensEmblemDefinition::GetPatternSprite(int index) {
  return GetSprite(index, s_definition ? &s_definition->PatternSprites : nullptr);
}
std::string DensEmblemDefinition::GetFrameSprite(int index) {
  return GetSprite(index, s_definition ? &s_definition->FrameSprites : nullptr);
}
std::string DensEmblemDefinition::GetSymbolSprite(int index) {
  return GetSprite(index, s_definition ? &s_definition->SymbolSprites : nullptr);
}

platform::Color DensEmblemDefinition::GetColor(int index, const std::vector<platform::Color>* palette) {
  // This check must stay ahead of the fallback below, since front() on an empty vector is
  // undefined.
  if (!palette || palette->empty())
    throw DensEmblemDefinitionError("[Dens] DensEmblemDefinition colors array is null or empty!");
  // With a palette of 5, indices 0 to 4 are returned here, while 5 and -1 go on to the log and get
  // entry 0.
  if (index >= 0 && index < static_cast<int>(palette->size())) return (*palette)[static_cast<std::size_t>(index)];
  platform::EngineLog::LogError("[Dens] Invalid color index: $" + std::to_string(index));
  return palette->front();
}

std::string DensEmblemDefinition::GetSprite(int index, const std::vector<std::string>* sprites) {
  if (!sprites || sprites->empty())
    throw DensEmblemDefinitionError("[Dens] DensEmblemDefinition sprites array is null or empty!");
  // The name is returned by value, so it stays valid for the caller even if SetDefinition later
  // replaces the lists.
  if (index >= 0 && index < static_cast<int>(sprites->size())) return (*sprites)[static_cast<std::size_t>(index)];
  platform::EngineLog::LogError("[Dens] Invalid sprite index: $" + std::to_string(index));
  return sprites->front();
}

// Load has to come first: without a held asset each count is 0 and each draw becomes Range(0, 0).
// Every draw advances the shared generator, so reordering these lines changes which emblem a given
// generator state produces.
DensEmblemConfig DensEmblemDefinition::Randomize() {
  DensEmblemConfig config;
  config.pattern = platform::Random::Range(0, NumPatternSprites());
  config.frame = platform::Random::Range(0, NumFrameSprites());
  config.symbol = platform::Random::Range(0, NumSymbolSprites());
  config.baseColor = platform::Random::Range(0, NumBaseColors());
  config.patternColor = platform::Random::Range(0, NumPatternColors());
  config.frameColor = platform::Random::Range(0, NumFrameColors());
  config.symbolColor = platform::Random::Range(0, NumSymbolColors());
  return config;
}

}  // namespace ashvale
