#pragma once

#include <vector>

#include "app/APromiseGameLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Opens the game-data load: the crash-reporter line "Load game data - Start", then deactivates the
// objects that the clean-up module activates again at the end.
class PreLoadModule final : public APromiseGameLoadModule {
 public:
  explicit PreLoadModule(const LoadGameDataParameters& p) : _enableAfterLoading(p.EnableAfterLoading) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::CheckingForUpdates; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  std::vector<platform::Handle<platform::GameObject>> _enableAfterLoading;
};

}  // namespace ashvale
