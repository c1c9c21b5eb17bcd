#pragma once

#include <functional>

#include "app/APromiseGameLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Hands a new promise to the game's tracking-consent flow and completes when the game settles it;
// there is no time-out.
class AskTrackingConsentModule final : public APromiseGameLoadModule {
 public:
  explicit AskTrackingConsentModule(const LoadGameDataParameters& p)
      : _askForTrackingConsent(p.AskForTrackingConsent) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Done; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  std::function<void(platform::Promise promise)> _askForTrackingConsent;
};

}  // namespace ashvale
