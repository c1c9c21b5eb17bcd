#pragma once

#include <string>
#include <vector>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Load module 6: starts loading the essential dragon bundles in the background and goes on at once;
// a failure is reported and does not stop the load.
class AssetPreloaderModule final : public APromiseScriptLoadModule {
 public:
  static const std::vector<std::string> _essentialDragons;

  explicit AssetPreloaderModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::AssetPreloader; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
