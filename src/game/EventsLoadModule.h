#pragma once

#include <functional>
#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// The live events' load step: starts the event manager through the live-event hooks' init, then
// runs the post-init action, and resolves at once.
class EventsLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit EventsLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), _postInitAction(p.PostInitEventAction) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Events; }
  std::string ScriptDescription() const override { return "Events"; }
  int ScriptNumber() const override { return 35; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  std::function<void()> _postInitAction;
};

}  // namespace ashvale
