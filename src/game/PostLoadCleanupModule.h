#pragma once

#include <vector>

#include "app/APromiseGameLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Activates the objects the pre-load module deactivated; its analytics step sends the load event
// all_data_loaded and sets the loader status to Done (failing without a loader screen).
class PostLoadCleanupModule final : public APromiseGameLoadModule {
 public:
  explicit PostLoadCleanupModule(const LoadGameDataParameters& p) : _enableAfterLoading(p.EnableAfterLoading) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Done; }
  void SendAnalytics() override;

 protected:
  platform::Promise ProtectedRun() override;

 private:
  std::vector<platform::Handle<platform::GameObject>> _enableAfterLoading;
};

}  // namespace ashvale
