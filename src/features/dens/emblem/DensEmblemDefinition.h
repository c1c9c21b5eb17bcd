#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/dens/DensEmblemConfig.h"
#include "platform/engine/Math.h"

namespace ashvale {

// The emblem's data asset: four palettes and three sprite sets (sprites by name), none empty.
struct DensEmblemDefinitionObject {
  std::vector<platform::Color> BaseColors;
  std::vector<platform::Color> PatternColors;
  std::vector<platform::Color> FrameColors;
  std::vector<platform::Color> SymbolColors;
  std::vector<std::string> PatternSprites;
  std::vector<std::string> FrameSprites;
  std::vector<std::string> SymbolSprites;
};

// What the emblem's data asset throws when it cannot be used.
class DensEmblemDefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The emblem's palettes and sprites, loaded once from the built-in resource "Dens/DensEmblemDefinition"
// and kept for the run. Every index range follows from the asset's array lengths.
class DensEmblemDefinition {
 public:
  static constexpr const char* kResourceKey = "Dens/DensEmblemDefinition";

  // Loads the asset when none is held. Throws "Missing DensEmblemDefinition from Resources!" when it
  // is not there, and a DensEmblemDefinitionError naming the fault when it does not read.
  static void Load();
  static bool IsLoaded() { return s_definition.has_value(); }
  // The asset as its JSON text reads; throws for a malformed one.
  static DensEmblemDefinitionObject Parse(const std::string& json);
  // Holds the given asset (none: forget it). For tests and for the loader.
  static void SetDefinition(std::optional<DensEmblemDefinitionObject> definition) {
    s_definition = std::move(definition);
  }

  static int NumBaseColors();
  static int NumPatternColors();
  static int NumFrameColors();
  static int NumSymbolColors();
  static int NumPatternSprites();
  static int NumFrameSprites();
  static int NumSymbolSprites();

  static platform::Color GetBaseColor(int index);
  static platform::Color GetPatternColor(int index);
  static platform::Color GetFrameColor(int index);
  static platform::Color GetSymbolColor(int index);
  static std::string GetPatternSprite(int index);
  static std::string GetFrameSprite(int index);
  static std::string GetSymbolSprite(int index);

  // The entry at the index; an index out of range logs an error naming it and gives the first entry.
  // Throws when the array is absent or empty.
  static platform::Color GetColor(int index, const std::vector<platform::Color>* palette);
  static std::string GetSprite(int index, const std::vector<std::string>* sprites);

  static bool TryConvertStringToConfig(const std::string& emblemCode, DensEmblemConfig& config) {
    return DensEmblemCode::TryParse(emblemCode, config);
  }
  static std::string ConvertConfigToString(const DensEmblemConfig& config) { return DensEmblemCode::Write(config); }
  // Seven draws of the engine's shared generator, in the order pattern, frame, symbol, base colour,
  // pattern colour, frame colour, symbol colour: every layer shown.
  static DensEmblemConfig Randomize();

 private:
  static inline std::optional<DensEmblemDefinitionObject> s_definition;
};

}  // namespace ashvale
