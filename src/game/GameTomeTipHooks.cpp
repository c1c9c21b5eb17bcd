/*
 * Connects the tips to the running game by filling a set of callbacks for TomeTipManager and a
 * level-data source for Component_TomeTipObj. The callbacks that need the root capture a copy of
 * the link and ask it for the root on every call, so they follow the current level and cope with a
 * root that is gone. The others go through statics and need no link.
 */
#include "game/GameTomeTipHooks.h"

#include <memory>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Component_TomeTipObj.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/tips/table/TomeTipManager.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"

namespace ashvale {

void GameTomeTipHooks::Install(const GameRootLink& link) {
  TomeTipHooks hooks;
  hooks.hasCurrentLevel = [link] { return GamePlace(link.Get()).CurrentLevel() != nullptr; };
  // Both root and level are checked, since a tip can finish when either is absent; the call is
  // then ignored.
  hooks.levelTomeTipFinishedShowing = [link] {
    if (GameRoot* root = link.Get())
      if (Level* level = root->CurrentLevel()) level->TomeTipFinishedShowing();
  };
  hooks.inLevelTomeTipFinishedShowing = [](const std::string& tipId) {
    InLevel_UIEventHandler::TomeTipFinishedShowing(tipId);
  };
  hooks.completeCurrentLevel = [link] {
    if (GameRoot* root = link.Get())
      if (Level* level = root->CurrentLevel()) level->SetState(LevelStateID::Complete);
  };
  hooks.inLevelOrHome = [link] { return GamePlace(link.Get()).InLevelOrHome(); };
  hooks.inAwayLevel = [link] { return GamePlace(link.Get()).InAwayLevel(); };
  hooks.sendTutorialEvent = [](const std::string& level, const std::string& item, std::int32_t step) {
    QVAnalyticsHelper::SendTutorialEvent(level, item, step);
  };
  // Puts up at most one arrow per call. Dreamflower_2 objects are tried before Dreamflower_3 ones,
  // and the first object that accepts the arrow ends the search.
  hooks.showDoubleTapArrowOnFlower = [] {
    BoardRegistries& registries = GameBoardContext::CurrentRegistries();
    for (const char* name : {"Dreamflower_2", "Dreamflower_3"}) {
      const std::shared_ptr<const MatchObjectDefinition> definition = MatchObjectDefinition::Definitions[name];
      BoardRegistries::ObjectList objects;
      // A missing definition or a name with no objects on the board moves on to the next name.
      if (!definition || !registries.drawnObjectLists.TryGetValue(definition, objects)) continue;
      for (const auto& handle : objects)
        if (DrawnObject* object = handle.Get(); object && object->TryAddDoubleTapArrow()) return;
    }
  };
  // The feature's callback may be unset, and calling an empty std::function throws, so an unset
  // one answers false.
  hooks.isDenChestTutorial = [link](const std::string& tipId) {
    const auto& isTip = GameContext::FeaturesOf(link.Get()).denChest.isTutorialTip;
    return isTip && isTip(tipId);
  };
  hooks.tutorialOn = [] { return GameRoot::TutorialOn; };
  hooks.currentLevelId = [link] { return GamePlace(link.Get()).CurrentLevelId(); };
  hooks.raiseSystemEvent = [link](SystemEventType type, BoxedValue value) {
    if (GameRoot* game = link.Get()) game->SystemEventManager().RaiseEvent(type, std::move(value));
  };
  // The set is moved away here, so every hook has to be assigned above this line.
  TomeTipManager::InstallHooks(std::move(hooks));
  // Yields no value without a root, a level or level data. The return type is spelled out because
  // the two returns have different types.
  Component_TomeTipObj::SetLevelDataSource([link]() -> std::optional<LevelTomeTip> {
    const Level* level = GamePlace(link.Get()).CurrentLevel();
    const LevelData* data = level ? level->Data() : nullptr;
    if (!data) return std::nullopt;
    return LevelTomeTip{data->TomeTipID, data->ShowArrowOnTomeTip};
  });
}

}  // namespace ashvale
