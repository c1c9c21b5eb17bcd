/*
 * Connects the shrine's UI to the running game. Install fills the shared DragonShrineUI object
 * with functions, and the shrine's screens, slots and popups reach the manager, dialogs, texts,
 * clock and logs through these instead of calling the game directly. It then registers the
 * templates, so it has to run before a shrine screen is opened. Most game state is looked up when
 * a function is called, not when it is installed.
 */
#include "features/dragon_shrine_ui/DragonShrineScreens.h"

#include <memory>
#include <string>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/DateTimeUtils.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TimeFormatUtils.h"
#include "features/daily/DragonShrineFeature.h"
#include "features/daily/DragonShrineManager.h"
#include "features/dragon_shrine_ui/DragonShrineHUD.h"
#include "features/dragon_shrine_ui/DragonShrineModal.h"
#include "features/dragon_shrine_ui/DragonShrineRewardPopup.h"
#include "features/dragon_shrine_ui/DragonShrineSparkEffects.h"
#include "features/dragon_shrine_ui/DragonShrineUIServices.h"
#include "features/dragon_shrine_ui/ModalDialog_DragonShrinePromo.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameRoot.h"
#include "game/eggbank/QVDecisionEggManager.h"
#include "game/hud/EggBankScreens.h"
#include "board/DrawnObject.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void DragonShrineScreens::Install(platform::Engine& engine, PlayedBoard board) {
  DragonShrineUI& ui = DragonShrineUI::Installed();
  // Asked anew on each call, so no manager pointer is kept here; callers test the result for null.
  ui.manager = [] { return DragonShrineFeature::Of(Game::Instance()); };
  ui.inCamp = [] { return Game::IsInCamp(); };
  ui.inHomeCamp = [] { return Game::InHomeCampArea(); };
  // Gives 0 while there is no game root, current level or board context, so the power can be asked
  // for at any time. The board is captured by copy.
  ui.campDragonPower = [board]() -> std::int32_t {
    GameRoot* root = Game::Instance();
    if (!root || !root->CurrentLevel() || !GameBoardContext::Get()) return 0;
    return DrawnObject::GetCampDragonPower(board.Context());
  };
  ui.uiEvent = [](const std::string& screen, const std::string& button) { QVAnalyticsHelper::SendUIEvent(screen, button); };
  // A step still waiting when the scene changes is dropped, so it does not run against a screen of
  // the old scene.
  ui.later = [](double seconds, std::function<void()> step) {
    (void)GlobalsSceneUtils::WaitThenDo(static_cast<float>(seconds), std::move(step), GlobalsSceneUtils::AbortIfSceneChanges::Yes);
  };
  ui.localise = [](const std::string& term) { return ScriptLocalization::Get(term); };
  ui.now = [] { return DateTimeUtils::GetCurrentEpochSeconds(); };
  // Time that has already run out counts as zero: -5 seconds is formatted as 0, not as a negative
  // time.
  ui.formatRemaining = [](std::int64_t seconds) {
    return TimeFormatUtils::AsTimeRemaining(DateTimeUtils::FromSeconds(static_cast<double>(seconds < 0 ? 0 : seconds)));
  };
  // An empty name skips the lookup and gives null, which callers have to expect.
  ui.definitionOf = [](const std::string& name) -> std::shared_ptr<const MatchObjectDefinition> {
    std::shared_ptr<MatchObjectDefinition> definition;
    if (!name.empty()) MatchObjectDefinition::Definitions.TryGetValue(name, definition);
    return definition;
  };
  ui.showDialog = [](std::shared_ptr<ModalDialogDefinition> definition) {
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
  };
  ui.chooseDecisionEgg = [](const std::string& eggTemplate, const std::string& cacheId,
                            std::function<void(const std::string&)> onChosen) {
    const DragonShrineUI& services = DragonShrineUI::Installed();
    DragonShrineManager* manager = services.manager ? services.manager() : nullptr;
    // Without a manager no dialog opens and onChosen is not called.
    if (!manager) return;
    // Cache id and content are static state of the egg manager, so both are set before the dialog
    // is created and shown.
    QVDecisionEggManager::SetCacheId(cacheId);
    QVDecisionEggManager::SetDataSource(manager->GetDragonShrineDecisionEggContent(eggTemplate));
    auto definition = std::make_shared<ModalDecisionEggDefinition_UGUI>(eggTemplate);
    definition->SetCallbacks(
        [onChosen = std::move(onChosen)] {
          // Read when the callback runs, so it takes the slot selected at that moment and not the
          // one selected when the dialog opened.
          const std::string chosen = QVDecisionEggManager::GetEgg(QVDecisionEggManager::SelectedSlot);
          if (onChosen) onChosen(chosen);
        },
        nullptr);
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
  };
  ui.log = [](const std::string& line) { platform::EngineLog::Log(line); };
  ui.logError = [](const std::string& line) { Logger::Factory::Create("ashvale.DragonShrine").Error(line); };
  // Passes a function instead of the HUD itself, so the instance is looked up when a target is
  // needed.
  DragonShrineFeature::SetSparkTrailTarget([] { return DragonShrineHUD::HudInstance(); });
  RegisterTemplates(engine);
}

// The purchase confirmation embedded by DragonShrineModal is not in this list; the modal leaves
// that overlay out if nothing has registered it by the time its tree is built.
void DragonShrineScreens::RegisterTemplates(platform::Engine& engine) {
  DragonShrineHUD::RegisterTemplate(engine);
  ModalDialog_DragonShrinePromo::RegisterTemplate(engine);
  DragonShrineModal::RegisterTemplate(engine);
  DragonShrineRewardPopup::RegisterTemplate(engine);
  DragonShrineSparkEffects::RegisterTemplates(engine);
}

}  // namespace ashvale
