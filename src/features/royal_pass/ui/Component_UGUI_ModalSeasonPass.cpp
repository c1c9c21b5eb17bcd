/*
 * Builds the dialog's object tree in code and registers it with the engine as a named template.
 * The builder adds the dialog component to the root first, then creates each piece under its
 * parent and stores it in the component's matching handle, so the component has its references
 * without searching by name. Nothing here fills in texts, prices or progress; the close button is
 * the one piece wired to a method.
 */
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonPass.h"

#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace ashvale {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineLabel;

// Laid out as the royal pass screen: the season's name and time left on top, the track in the
// middle, the three boosts on the right bar and the finish-now price under the active quest.
void Component_UGUI_ModalSeasonPass::RegisterTemplate(platform::Engine& engine) {
  // A repeated call leaves the registered template as it is.
  if (engine.HasTemplate(kTemplateName)) return;
  // The builder captures nothing and works from the root it is handed, so it does not depend on
  // this call's locals still being alive.
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonPass>();
    dialog->ParentCanvas = &root;
    // Pieces that get children of their own are kept as local references, since a child needs its
    // parent object to be created under.
    platform::GameObject& main = EngineChild(root, "MainContainer", 0.0f, 0.0f, 1080.0f, 1920.0f);
    dialog->MainContainer = &main;
    dialog->LabelSeasonName = EngineLabel(main, "LabelSeasonName", 0.0f, 800.0f);
    dialog->LabelSeasonEndTimer = EngineLabel(main, "LabelSeasonEndTimer", 0.0f, 740.0f);
    dialog->ContainerSeasonArt = &EngineChild(main, "ContainerSeasonArt", 0.0f, 620.0f, 800.0f, 200.0f);
    dialog->ButtonActivateNow = &EngineChild(main, "ButtonActivateNow", 300.0f, 480.0f, 240.0f, 90.0f);
    // Takes the same position and size as the activate button, so the two cover each other when
    // both are active.
    dialog->GoldPassActivated = &EngineChild(main, "GoldPassActivated", 300.0f, 480.0f, 240.0f, 90.0f);
    dialog->LockIcon = &EngineChild(main, "LockIcon", -300.0f, 480.0f, 90.0f, 90.0f);
    platform::GameObject& scroll = EngineChild(main, "ScrollView", 0.0f, 0.0f, 1080.0f, 800.0f);
    dialog->ScrollView = scroll.AddComponent<platform::ScrollRect>();
    platform::GameObject& rewards = EngineChild(scroll, "RewardContainer", 0.0f, 0.0f, 1080.0f, 800.0f);
    dialog->RewardContainer = &rewards;
    // Sits inside the reward container, which in turn sits inside the scroll view.
    dialog->RewardItem = &EngineChild(rewards, "RewardItem", 0.0f, 0.0f, 300.0f, 700.0f);
    platform::GameObject& bar = EngineChild(main, "ProgressBar", 0.0f, -450.0f, 900.0f, 40.0f);
    dialog->ProgressBar = &bar;
    // The fill has the full 900 by 40 size of the bar it lies in.
    dialog->SliderFill = EngineChild(bar, "SliderFill", 0.0f, 0.0f, 900.0f, 40.0f).AddComponent<platform::Image>();
    dialog->ContainerQuestProgress = &EngineChild(main, "ContainerQuestProgress", 0.0f, -600.0f, 800.0f, 200.0f);
    platform::GameObject& finish = EngineChild(main, "ContainerFinishNow", 300.0f, -650.0f, 240.0f, 90.0f);
    dialog->ContainerFinishNow = &finish;
    dialog->LabelFinishNowPrice = EngineLabel(finish, "LabelFinishNowPrice", 0.0f, 0.0f);
    platform::GameObject& right = EngineChild(main, "RightBar", 440.0f, 300.0f, 160.0f, 480.0f);
    dialog->RightBar = &right;
    platform::GameObject& buffs = EngineChild(right, "BuffLayoutGroup", 0.0f, 0.0f, 160.0f, 480.0f);
    dialog->BuffLayoutGroup = &buffs;
    // The boost icons stand 160 apart, and each label is a sibling of its icon placed 60 below it:
    // the icon at 160 has its label at 100, the one at 0 at -60, the one at -160 at -220.
    dialog->BuffSpeedGold = &EngineChild(buffs, "BuffSpeedGold", 0.0f, 160.0f, 140.0f, 140.0f);
    dialog->BuffSpeedLabel = EngineLabel(buffs, "BuffSpeedLabel", 0.0f, 100.0f);
    dialog->BuffCompassGold = &EngineChild(buffs, "BuffCompassGold", 0.0f, 0.0f, 140.0f, 140.0f);
    dialog->BuffCompassLabel = EngineLabel(buffs, "BuffCompassLabel", 0.0f, -60.0f);
    dialog->BuffStorageGold = &EngineChild(buffs, "BuffStorageGold", 0.0f, -160.0f, 140.0f, 140.0f);
    dialog->BuffStorageLabel = EngineLabel(buffs, "BuffStorageLabel", 0.0f, -220.0f);
    // Ties the click to this dialog instance, whose handler simply hides it.
    EngineButton(main, "CloseButton", 440.0f, 850.0f, 100.0f, 100.0f, Bound<&Component_UGUI_ModalSeasonPass::OnCloseClicked>(dialog));
  });
}

}  // namespace ashvale
