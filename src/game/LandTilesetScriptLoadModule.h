#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Loads and caches the "Land" tileset, which every level map uses. A missing tileset is not an
// error here: the manager caches nothing and the first map that needs it tries again.
class LandTilesetScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  static constexpr const char* kLandTilesetName = "Land";

  explicit LandTilesetScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Land Tileset"; }
  int ScriptNumber() const override { return 3; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::PrimeTilesets; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
