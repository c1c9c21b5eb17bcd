#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 7: the China sign-in, then the partner id reported to analytics. Its promise is never
// rejected: at start-up it resolves in the same call, with or without an id. Cloud save builds one
// without a step label to sign in again outside the load.
class ChinaAuthModule final : public APromiseScriptLoadModule {
 public:
  explicit ChinaAuthModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::CheckingForUpdates; }
  std::string ScriptDescription() const override { return "Authentication"; }
  int ScriptNumber() const override { return 0; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Authentication; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  // Signs in through the registered sign-in service; resolves when its callback runs.
  static platform::Promise Auth();
  // Logs the id (as its digest) and sends the link-id event.
  static platform::Promise LinkAccount();
};

}  // namespace ashvale
