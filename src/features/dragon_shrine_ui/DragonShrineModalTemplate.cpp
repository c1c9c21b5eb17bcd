/*
 * Builds the shrine screen's object tree in code and registers it with the engine under the
 * manager's prefab name. The registered callback gets a root object, adds the DragonShrineModal to
 * it first, then creates the children and stores each in the screen field that drives it. Bars and
 * track slots come from small helpers that wire their own component the same way. Buttons are
 * bound to the very screen or slot instance made in the same run, so the component has to exist
 * before its buttons. Parts that belong to a later state are created inactive.
 */
#include <string>

#include "features/daily/DragonShrineManager.h"
#include "features/dragon_shrine_ui/DragonShrineModal.h"
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/ProgressBar.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineLabel;

// A bar of the screen: its fill image and its text.
ProgressBar* Bar(platform::GameObject& parent, const char* name, float x, float y) {
  // The ProgressBar sits on the holder, with the fill and the text as its children, so hiding the
  // holder hides the whole bar.
  platform::GameObject& holder = EngineChild(parent, name, x, y, 700.0f, 50.0f);
  auto* bar = holder.AddComponent<ProgressBar>();
  auto* fill = EngineChild(holder, "Fill", 0.0f, 0.0f, 700.0f, 50.0f).AddComponent<platform::Image>();
  fill->SetType(platform::Image::Type::Filled);
  // Starts at 0, so the bar is empty until it is given its first value.
  fill->SetFillAmount(0.0f);
  bar->_slider = fill;
  bar->_text = EngineLabel(holder, "Text", 0.0f, 0.0f);
  return bar;
}

// Switches the object off and hands the same reference back, so a child can be created, hidden and
// stored in one expression.
platform::GameObject& Hidden(platform::GameObject& object) {
  object.SetActive(false);
  return object;
}

// One slot of the track: the reward that flies and its faded copy, the next tier's icon, the amount,
// the upgrade arrow, the ray and the decision egg's hint; a press shows what it holds.
DragonShrineRewardSlot* Slot(platform::GameObject& content, int index, bool bonus) {
  // The index gives the slot its name and its place, for instance "Slot_0" for the first. The
  // bonus flag changes nothing but the handler of the press: the bonus slot opens the list of what
  // the completion bonus may hold, the others open their own reward.
  const std::string name = "Slot_" + std::to_string(index);
  // Slots are 200 apart and 180 wide, which leaves 20 between neighbours: index 0 is at -400,
  // index 2 at 0 and index 4 at 400.
  platform::GameObject& holder = EngineChild(content, name.c_str(), -400.0f + 200.0f * static_cast<float>(index), 0.0f, 180.0f, 260.0f);
  auto* slot = holder.AddComponent<DragonShrineRewardSlot>();
  // The reward has a container of its own because the unlock flight moves that container; the
  // amount, the arrow and the button stay behind on the holder.
  platform::GameObject& reward = EngineChild(holder, "RewardParentContainer", 0.0f, 20.0f, 160.0f, 160.0f);
  slot->RewardParentContainer = &reward;
  slot->RewardIconCurrent = reward.AddComponent<Component_UGUI_DrawnObjectIcon>();
  // Same place and size as the reward, so the faded copy marks the spot the reward leaves. It
  // stays hidden until an animated unlock shows it.
  platform::GameObject& copy = Hidden(EngineChild(holder, "RewardParentContainerCopy", 0.0f, 20.0f, 160.0f, 160.0f));
  slot->RewardParentContainerCopy = &copy;
  slot->RewardIconCurrentCopy = copy.AddComponent<Component_UGUI_DrawnObjectIcon>();
  slot->RewardIconPreview =
      Hidden(EngineChild(holder, "RewardIconPreview", 0.0f, 20.0f, 160.0f, 160.0f)).AddComponent<Component_UGUI_DrawnObjectIcon>();
  // The label is a child of this container, so switching the container is enough to show or hide
  // the amount.
  platform::GameObject& amount = Hidden(EngineChild(holder, "RewardAmountContainer", 50.0f, -60.0f, 80.0f, 40.0f));
  slot->RewardAmountContainer = &amount;
  slot->RewardAmountText = EngineLabel(amount, "RewardAmountText", 0.0f, 0.0f);
  slot->RewardUpgradeIcon = &Hidden(EngineChild(holder, "RewardUpgradeIcon", -60.0f, 80.0f, 40.0f, 40.0f));
  slot->RewardRayVFX = &Hidden(EngineChild(holder, "RewardRayVFX", 0.0f, 20.0f, 200.0f, 200.0f));
  slot->DecisionEggToolTip = &Hidden(EngineChild(holder, "DecisionEggToolTip", 0.0f, 110.0f, 160.0f, 40.0f));
  (void)EngineButton(holder, "InfoButton", 0.0f, -110.0f, 160.0f, 40.0f,
                     bonus ? Bound<&DragonShrineRewardSlot::ShowBonusInfoForItem>(slot)
                           : Bound<&DragonShrineRewardSlot::ShowInfoForItem>(slot));
  return slot;
}

}  // namespace

void DragonShrineModal::RegisterTemplate(platform::Engine& engine) {
  // A name that is registered already is left alone, so calling this again keeps the first
  // template.
  if (engine.HasTemplate(DragonShrineManager::MODAL_PREFAB_NAME)) return;
  // The callback keeps a reference to the engine and uses it below to find the confirmation's
  // template, so the engine has to outlive the registered callback.
  engine.RegisterTemplate(DragonShrineManager::MODAL_PREFAB_NAME, [&engine](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1500.0f});
    auto* screen = root.AddComponent<DragonShrineModal>();
    // The header of both view states, with the timer and the upgrade's dragon power.
    platform::GameObject& current = EngineChild(root, "Header_CurrentNewsContainer", 0.0f, 620.0f, 900.0f, 120.0f);
    screen->Header_CurrentNewsContainer = &current;
    screen->Header_CurrentInfoText = EngineLabel(current, "Header_CurrentInfoText", 0.0f, 20.0f);
    platform::GameObject& timer = Hidden(EngineChild(current, "Header_TimerContainer", 0.0f, -40.0f, 400.0f, 50.0f));
    screen->Header_TimerContainer = &timer;
    screen->Header_TimerText = EngineLabel(timer, "Header_TimerText", 0.0f, 0.0f);
    // Has the position and size of the current header and would cover it, so it starts hidden; the
    // screen is meant to show one of the two at a time.
    platform::GameObject& preview = Hidden(EngineChild(root, "Header_PreviewNewsContainer", 0.0f, 620.0f, 900.0f, 120.0f));
    screen->Header_PreviewNewsContainer = &preview;
    screen->Header_PreviewInfoText = EngineLabel(preview, "Header_PreviewInfoText", 0.0f, 20.0f);
    // Belongs to the preview header and therefore appears and disappears with it.
    screen->Header_PreviewDragonPowerProgressBar = Bar(preview, "Header_PreviewDragonPowerProgressBar", 0.0f, -40.0f);
    // The chest of the tier, which grows with the unlocked rewards.
    platform::GameObject& shrine = EngineChild(root, "Shrine_Container", 0.0f, 300.0f, 400.0f, 400.0f);
    screen->Shrine_Container = &shrine;
    screen->Shrine_DrawnObject =
        EngineChild(shrine, "Shrine_DrawnObject", 0.0f, 0.0f, 300.0f, 300.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    screen->Shrine_Ray = &Hidden(EngineChild(shrine, "Shrine_Ray", 0.0f, 0.0f, 400.0f, 400.0f));
    screen->Shrine_Sparkle = &Hidden(EngineChild(shrine, "Shrine_Sparkle", 0.0f, 0.0f, 400.0f, 400.0f));
    screen->Shrine_LevelText = EngineLabel(shrine, "Shrine_LevelText", 0.0f, -180.0f);
    // The track in its scroll view, with the wish bar below it.
    platform::GameObject& scroll = EngineChild(root, "Rewards_ScrollView", 0.0f, -50.0f, 950.0f, 300.0f);
    screen->Rewards_ScrollView = scroll.AddComponent<platform::ScrollRect>();
    platform::GameObject& content = EngineChild(scroll, "Content", 0.0f, 0.0f, 1800.0f, 280.0f);
    const int slots = DragonShrineManager::DRAGON_SHRINE_REWARD_COUNT;
    // Slots are added in index order, so the position in Rewards_RewardList equals the index used
    // for name and place. The last one, index slots - 1, gets the bonus handler.
    for (int i = 0; i < slots; ++i) screen->Rewards_RewardList.emplace_back(Slot(content, i, i == slots - 1));
    // A child of the root and not of the scrolled content, so it keeps its place on the screen
    // while the track scrolls.
    screen->Rewards_CompletionBonusSparkles = &Hidden(EngineChild(root, "Rewards_CompletionBonusSparkles", 400.0f, -50.0f, 200.0f, 300.0f));
    screen->Rewards_EventPointsProgressBar = Bar(root, "Rewards_EventPointsProgressBar", 0.0f, -240.0f);
    // The buttons: buy the chest, the two looks of the upgrade, its confirmation and the OK of a
    // preview whose dragon power is not there yet.
    platform::GameObject& pay = EngineButton(root, "Button_PayGems", -200.0f, -450.0f, 360.0f, 120.0f,
                                             Bound<&DragonShrineModal::PayGemsIsPressed>(screen));
    // This field holds the Button component, while the upgrade, confirm and OK fields below hold
    // the whole object.
    screen->Button_PayGems = pay.GetComponent<platform::Button>();
    screen->Button_GemsCostText = EngineLabel(pay, "Button_GemsCostText", 0.0f, 0.0f);
    // Hangs on the root, so hiding the pay button alone does not hide this text.
    screen->Button_PayGemsTextDescription = EngineLabel(root, "Button_PayGemsTextDescription", -200.0f, -540.0f);
    // Blue, green, confirm and OK share one position and size, so all four start hidden and no two
    // should be active together. Blue and green call the same handler and differ in nothing but
    // their look.
    screen->Button_BlueUpgrade = &Hidden(EngineButton(root, "Button_BlueUpgrade", 200.0f, -450.0f, 360.0f, 120.0f,
                                                      Bound<&DragonShrineModal::OnUpgradePressed>(screen)));
    screen->Button_GreenUpgrade = &Hidden(EngineButton(root, "Button_GreenUpgrade", 200.0f, -450.0f, 360.0f, 120.0f,
                                                       Bound<&DragonShrineModal::OnUpgradePressed>(screen)));
    screen->Button_Confirm = &Hidden(EngineButton(root, "Button_Confirm", 200.0f, -450.0f, 360.0f, 120.0f,
                                                  Bound<&DragonShrineModal::OnConfirmUpgradePressed>(screen)));
    // OK runs the cancel handler: with too little dragon power the preview can be left but not
    // confirmed.
    screen->Button_Ok = &Hidden(EngineButton(root, "Button_Ok", 200.0f, -450.0f, 360.0f, 120.0f,
                                             Bound<&DragonShrineModal::OnCancelUpgradePressed>(screen)));
    (void)EngineButton(root, "CloseBox", 450.0f, 700.0f, 90.0f, 90.0f, Bound<&DragonShrineModal::OnClosePressed>(screen));
    (void)EngineButton(root, "InfoButton", -450.0f, 700.0f, 90.0f, 90.0f, Bound<&DragonShrineModal::OnInfoButtonPressed>(screen));
    screen->FTUE_Purchase = &Hidden(EngineChild(root, "FTUE_Purchase", -200.0f, -330.0f, 300.0f, 80.0f));
    screen->FTUE_Timer = &Hidden(EngineChild(root, "FTUE_Timer", 0.0f, 520.0f, 300.0f, 80.0f));
    // The purchase's confirmation inside the screen, over everything else.
    if (engine.HasTemplate(Component_UGUI_ModalConfirmPurchase::kPrefabName)) {
      // Created after the other children of the root; keep it last, since its place among them
      // puts it on top.
      platform::GameObject* confirm = engine.InstantiateTemplate(Component_UGUI_ModalConfirmPurchase::kPrefabName, &root.transform());
      confirm->SetName("Overlay_ModalConfirmPurchase");
      // Stays out of sight until a purchase asks for it.
      confirm->SetActive(false);
      screen->Overlay_ModalConfirmPurchase = confirm->GetComponent<Component_UGUI_ModalConfirmPurchase>();
    }
  });
}

}  // namespace ashvale
