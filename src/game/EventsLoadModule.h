#pragma once

#include <functional>
#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/GameRoot.h"

namespace ashvale {

// The live events' load step: starts the event manager through the init of the root's live-event
// hooks (nothing without a root), then runs the post-init action, and resolves at once.
class EventsLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit EventsLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel),
        _postInitAction(p.PostInitEventAction),
        m_root(GameRoot::LinkOf(p.Game)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Events; }
  std::string ScriptDescription() const override { return "Events"; }
  int ScriptNumber() const override { return 35; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  std::function<void()> _postInitAction;
  GameRootLink m_root;
};

}  // namespace ashvale
