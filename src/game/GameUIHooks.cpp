#include "game/GameUIHooks.h"

#include "game/offers/TimedBundleOffers.h"

#include <memory>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "core/TermTable.h"
#include "game/CameraManager.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GamePlace.h"
#include "game/GameTomeTipHooks.h"
#include "game/InputManager.h"
#include "game/Level.h"
#include "game/PopupFactory.h"
#include "game/QVChallengeLevelController.h"
#include "game/tips/QVZuduHud.h"
#include "ui/HUD_ContainerItem.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

bool GameUIHooks::CanMakePurchase() {
  return !AshvaleAppConfig::CHILD_MODE_ON() && !GameRoot::NoPurchaseModeOn;
}

void GameUIHooks::Install(const GameRootLink& link, FromTheGame fromTheGame) {
  UIGameHooks hooks;
  hooks.canMakePurchase = [] { return CanMakePurchase(); };
  hooks.tutorialOn = [] { return GameRoot::TutorialOn; };
  hooks.currentLevelId = [link] { return GamePlace(link.Get()).CurrentLevelId(); };
  hooks.raiseSystemEvent = [link](SystemEventType type, BoxedValue value) {
    if (GameRoot* game = link.Get()) game->SystemEventManager().RaiseEvent(type, std::move(value));
  };
  hooks.gameCamera = [] { return CameraManager::Camera(); };
  hooks.uiEffectsCamera = std::move(fromTheGame.uiEffectsCamera);
  hooks.backButtonReleased = std::move(fromTheGame.backButtonReleased);
  hooks.mainActionJustPressed = [] { return InputManager::InputJustPressed(KeyInputID::MainAction); };
  hooks.uguiTouchedObject = [] { return InputManager::UGUI_TouchedObject(); };
  hooks.nguiTouchedObject = [] { return InputManager::NGUI_TouchedObject(); };
  hooks.loadedLevelInScorePuzzleArea = [link]() -> std::optional<bool> {
    const Level* level = GamePlace(link.Get()).CurrentLevel();
    if (!level || !level->Data() || !level->LoadComplete()) return std::nullopt;
    return GameBoardContext::CurrentBoardContext().Services().InAnEventArea_Type2_ScorePuzzle();
  };
  // The root's context keeps the set: its popup queue hands it to the dialogs it makes.
  if (GameRoot* game = link.Get()) game->Context().Popups().gameHooks = std::make_shared<const UIGameHooks>(std::move(hooks));
  // The HUD's items follow the level's loads and wins on the root's event queue.
  HUD_ContainerItem::EventQueue = [link]() -> HUD_ContainerItem::Events* {
    GameRoot* game = link.Get();
    return game ? &game->SystemEventManager() : nullptr;
  };
  // The tips tell the current level, and find the board, through the same root.
  GameTomeTipHooks::Install(link);
  // The guide's HUD shows nothing in event areas and plays no expression in home areas.
  QVZuduHud::InstallHooks({[link] { return GamePlace(link.Get()).InAnEventArea(); },
                           [link] { return GamePlace(link.Get()).InAHomeArea(); }});
  // The factory's extra-time offer answers through the challenge level's controller; the dialog may
  // outlive the level (it is closed on the way out), so it reaches the controller by a handle.
  PopupFactory::SetChallengeLevelFinder([link]() -> std::optional<PopupFactory::ChallengeLevel> {
    QVChallengeLevelController* controller = QVChallengeLevelController::Instance();
    if (!GamePlace(link.Get()).InAChallengeArea() || !controller) return std::nullopt;
    const platform::Handle<QVChallengeLevelController> self(controller);
    PopupFactory::ChallengeLevel challenge;
    challenge.onExtraTimePurchased = [self] {
      if (QVChallengeLevelController* live = self.Get()) live->OnExtraTimePurchased();
    };
    challenge.onExtraTimeCancelled = [self] {
      if (QVChallengeLevelController* live = self.Get()) live->OnExtraTimeCancelled();
    };
    challenge.secondsLeft = controller->TimeLeftInSeconds();
    return challenge;
  });
  // The challenge dialogs describe the level being played.
  ChallengeLevelDialogs::Install(link);
  // The timed bundles and progression duplicates play in the root's level.
  TimedBundleOffers::Install(link);
  // The core's time and number texts read their terms through the accessors too.
  TermTable::SetTranslator([](std::string_view term) { return ScriptLocalization::Get(term); });
}

}  // namespace ashvale
