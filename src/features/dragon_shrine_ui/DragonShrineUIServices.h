#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ashvale {

class DragonShrineManager;
class MatchObjectDefinition;
class ModalDialogDefinition;

// What the shrine's screens ask of the game. Unset services answer none, false or 0, or do nothing.
struct DragonShrineUI {
  std::function<DragonShrineManager*()> manager;
  // The player is in one of the camps; in the home camp itself.
  std::function<bool()> inCamp;
  std::function<bool()> inHomeCamp;
  std::function<std::int32_t()> campDragonPower;
  // The UI analytics event of a button on a screen.
  std::function<void(const std::string& screen, const std::string& button)> uiEvent;
  // Runs the step after the seconds unless the scene changes first.
  std::function<void(double seconds, std::function<void()> step)> later;
  std::function<std::string(const std::string& term)> localise;
  // Unix seconds of the clock the chest timer runs on.
  std::function<std::int64_t()> now;
  std::function<std::string(std::int64_t seconds)> formatRemaining;
  std::function<std::shared_ptr<const MatchObjectDefinition>(const std::string& templateName)> definitionOf;
  // Queues a dialog in stacking mode.
  std::function<void(std::shared_ptr<ModalDialogDefinition> definition)> showDialog;
  // The decision egg's choice: the eggs offered stay the same for the cache id; the chosen egg's
  // template goes to the action.
  std::function<void(const std::string& eggTemplate, const std::string& cacheId,
                     std::function<void(const std::string& chosen)> onChosen)>
      chooseDecisionEgg;
  std::function<void(const std::string& line)> log;
  std::function<void(const std::string& line)> logError;

  // The services the game installed for the screens made from the templates: the set of the game
  // context in use, else the process one (ContextSlot).
  static DragonShrineUI& Installed();
};

}  // namespace ashvale
