#include "game/AskTrackingConsentModule.h"

#include <stdexcept>

namespace ashvale {

platform::Promise AskTrackingConsentModule::ProtectedRun() {
  // Without a consent flow nothing would ever settle the promise and the load would wait forever.
  if (!_askForTrackingConsent) throw std::runtime_error("No tracking-consent flow was given to the load");
  platform::Promise promise;
  _askForTrackingConsent(promise);
  return promise;
}

}  // namespace ashvale
