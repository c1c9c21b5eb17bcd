// The level card's widgets: the headings, the three reward slots, the numbers with their
// explanation buttons, the third column, the victory chest, the challenge blocks of both
// generations, the play button with its cost and the energy boost tag.

#include "features/worldmap/ChallengeUIHolders.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::ToolkitChild;

// Base depth of the card: button sprites and icons get one more, labels and the progress fill two
// more, so that text draws over the button it belongs to.
constexpr int kCardDepth = 20;
// The card sits at the bottom of the screen, clear of the map's locations, and keeps inside the
// narrowest phone's 350 toolkit pixels of width.
constexpr float kCardY = -250.0f;
// Two half buttons centred at -80 and 80 cover -155 to -5 and 5 to 155. That leaves a gap of 10
// and lines their outer edges up with a full row of 310, so change the three values together.
constexpr int kHalfButtonWidth = 150;
constexpr float kHalfButtonX = 80.0f;
constexpr int kRowButtonWidth = 310;

// Positions are relative to the parent, and each label starts at 120 by 20 with no text. A label
// at x 30 therefore covers -30 to 90.
platform::UILabel* CardLabel(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kCardDepth + 2);
  label->SetDimensions(120, 20);
  return label;
}

// The collider helper is handed only the object, so the sprite and its size are set up first. The
// object is returned so that callers can hang icons and labels under the button and hide them
// together with it.
platform::GameObject& CardButton(platform::GameObject& parent, const char* name, float x, float y, int width,
                                 int height, platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kCardDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
  return child;
}

Component_NGUI_DrawnObjectIcon* CardIcon(platform::GameObject& parent, const char* name, float x, float y) {
  return Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(parent, name, x, y), 24.0f, kCardDepth + 1);
}

// One reward row of the second challenge block. The prize and trophy containers lie on the same
// spot, so only one of them should be active at a time; the row starts with the prize.
Component_NGUI_ChallengeReward* RewardRow(platform::GameObject& parent, const char* name, float y) {
  platform::GameObject& row = ToolkitChild(parent, name, 0.0f, y);
  auto* sprite = row.AddComponent<platform::UISprite>();
  sprite->SetDepth(kCardDepth + 1);
  sprite->SetDimensions(260, 24);
  auto* reward = row.AddComponent<Component_NGUI_ChallengeReward>();
  platform::GameObject& prize = ToolkitChild(row, "PrizeContainer", 0.0f, 0.0f);
  reward->PrizeContainer = &prize;
  reward->RewardIcon = CardIcon(prize, "RewardIcon", -100.0f, 0.0f);
  reward->RewardDescription = CardLabel(prize, "RewardDescription", 30.0f, 0.0f);
  platform::GameObject& trophy = ToolkitChild(row, "TrophyContainer", 0.0f, 0.0f);
  reward->TrophyContainer = &trophy;
  reward->TimeTakenLabel = CardLabel(trophy, "TimeTakenLabel", 30.0f, 0.0f);
  trophy.SetActive(false);
  return reward;
}

}  // namespace

Component_NGUI_LevelInfoPanel* Component_NGUI_LevelInfoPanel::Build(platform::Engine& engine,
                                                                    platform::GameObject& parent) {
  (void)engine;
  // Children are placed relative to the card: the play button at -88 ends up at -338 in the
  // parent, and the name at 95 ends up at -155.
  platform::GameObject& card = ToolkitChild(parent, "LevelInfoPanel", 0.0f, kCardY);
  // Hidden until a level is tapped; the transition fades it in and out.
  card.SetActive(false);
  // The card is already inactive here, so the handles below are all set before it can first be
  // shown.
  card.AddComponent<platform::UIPanel>()->SetDepth(kCardDepth);
  auto* panel = card.AddComponent<Component_NGUI_LevelInfoPanel>();
  panel->Transitioner = card.AddComponent<Component_NGUI_UITransition>();

  // The level and camp names share one place, so text in both at once would overlap.
  panel->Label_LevelName = CardLabel(card, "Label_LevelName", 0.0f, 95.0f);
  panel->Label_CampName = CardLabel(card, "Label_CampName", 0.0f, 95.0f);

  // The standard content: the slot row and the numbers, hidden for a challenge level.
  platform::GameObject& standard = ToolkitChild(card, "StandardUI", 0.0f, 0.0f);
  // Whatever is created under this object disappears with it for a challenge level; content needed
  // in both cases belongs directly under the card.
  panel->StandardUI.emplace_back(&standard);
  auto* rewardsHeading = CardLabel(standard, "Obj_LabelRewards", 0.0f, 75.0f);
  // The heading starts at the upper anchors. Both anchor pairs are 62 apart (312 to 374, 171 to
  // 233), so switching to the lower pair moves it by 141 without changing its height.
  rewardsHeading->SetAnchor(platform::UIWidget::Edge::Bottom, nullptr, 0.0f, k_slotsUpperBottom);
  rewardsHeading->SetAnchor(platform::UIWidget::Edge::Top, nullptr, 0.0f, k_slotsUpperTop);
  panel->Obj_LabelRewards = rewardsHeading;
  panel->Obj_LabelBestDragons = &CardLabel(standard, "Obj_LabelBestDragons", 0.0f, 75.0f)->gameObject();
  panel->RewardsLockIconObj = &ToolkitChild(standard, "RewardsLockIconObj", 0.0f, 50.0f);
  panel->Label_NoIndigenousEggs = CardLabel(standard, "Label_NoIndigenousEggs", 0.0f, 50.0f);
  static constexpr const char* kSlotNames[3] = {"EggSlot_0", "EggSlot_1", "EggSlot_2"};
  for (std::size_t slot = 0; slot < 3; ++slot) {
    // Slots 0, 1 and 2 land at -60, 0 and 60; with buttons 40 wide that leaves 20 between
    // neighbours. The lock icon and the no-eggs label above share the middle slot's position.
    const float x = -60.0f + 60.0f * static_cast<float>(slot);
    // The click event passes no argument, so each slot needs its own method to say which reward
    // was pressed. The order must match the slot index used for the handle arrays below.
    platform::SerialEvent<>::Listener onClick =
        slot == 0 ? Bound<&Component_NGUI_LevelInfoPanel::Reward1Clicked>(panel)
                  : slot == 1 ? Bound<&Component_NGUI_LevelInfoPanel::Reward2Clicked>(panel)
                              : Bound<&Component_NGUI_LevelInfoPanel::Reward3Clicked>(panel);
    platform::GameObject& object = CardButton(standard, kSlotNames[slot], x, 50.0f, 40, 40, onClick);
    object.SetActive(false);
    panel->EggIconObjects[slot] = &object;
    panel->EggDrawnObjectIcons[slot] = CardIcon(object, "Icon", 0.0f, 0.0f);
    panel->EggRarityLabels[slot] = CardLabel(object, "RarityLabel", 0.0f, -25.0f);
  }

  platform::GameObject& time = CardButton(standard, "TimeDragonPowerButton", -kHalfButtonX, 5.0f, kHalfButtonWidth, 26,
                                          Bound<&Component_NGUI_LevelInfoPanel::TimeDragonPowerClicked>(panel));
  // The clock and dragon power icons overlap on purpose of layout: one button and one label serve
  // both the best time and the camp's power.
  panel->ClockIconObj = &ToolkitChild(time, "ClockIconObj", -60.0f, 0.0f);
  panel->DragonPowerIconObj = &ToolkitChild(time, "DragonPowerIconObj", -60.0f, 0.0f);
  panel->Label_BestTime = CardLabel(time, "Label_BestTime", 10.0f, 0.0f);

  platform::GameObject& points = CardButton(standard, "PointsButton", kHalfButtonX, 5.0f, kHalfButtonWidth, 26,
                                            Bound<&Component_NGUI_LevelInfoPanel::PointsClicked>(panel));
  panel->Label_HighScore = CardLabel(points, "Label_HighScore", 10.0f, 0.0f);

  platform::GameObject& third = CardButton(standard, "Slot3Container", 0.0f, -27.0f, kRowButtonWidth, 26,
                                           Bound<&Component_NGUI_LevelInfoPanel::RewardHealProgressClicked>(panel));
  // The handle is the button itself, so hiding the container also removes its click area. This row
  // is separate from the third reward slot, which is EggSlot_2.
  panel->Slot3Container = &third;
  panel->DrawnIcon3 = CardIcon(third, "DrawnIcon3", -135.0f, 0.0f);
  platform::GameObject& slider = ToolkitChild(third, "Slot3ProgressSlider", 55.0f, 0.0f);
  // The bar and its sprite live on the same object and are kept as two handles, one for the
  // progress and one for the widget.
  panel->Slot3ProgressSlider = slider.AddComponent<platform::ProgressBar>();
  auto* fill = slider.AddComponent<platform::UISprite>();
  fill->SetDepth(kCardDepth + 2);
  fill->SetDimensions(140, 10);
  panel->Slot3ProgressSliderWidget = fill;
  panel->Label_ItemsCollected = CardLabel(third, "Label_ItemsCollected", -60.0f, 0.0f);

  panel->VictoryChestIcon = CardIcon(standard, "VictoryChestIcon", -140.0f, -57.0f);
  panel->Label_Guaranteed = CardLabel(standard, "Label_Guaranteed", -70.0f, -57.0f);
  panel->VictoryChestDescription = CardLabel(standard, "VictoryChestDescription", 70.0f, -57.0f);

  // The challenge blocks.
  platform::GameObject& v1 = ToolkitChild(card, "ChallengeLevelUI_v1", 0.0f, 0.0f);
  // Both challenge blocks hang directly under the card, beside the standard content, so they can
  // show while that is hidden. They start inactive and occupy the same area, so at most one should
  // be active.
  auto* holder1 = v1.AddComponent<Component_NGUI_ChallengeUIHolder_v1>();
  holder1->RewardHeader = CardLabel(v1, "RewardHeader", 0.0f, 60.0f);
  holder1->RewardIcon = CardIcon(v1, "RewardIcon", -100.0f, 20.0f);
  holder1->RewardDescription = CardLabel(v1, "RewardDescription", 30.0f, 20.0f);
  holder1->ChallengeTimeLimit = CardLabel(v1, "ChallengeTimeLimit", 0.0f, -40.0f);
  v1.SetActive(false);
  panel->ChallengeLevelUI_v1 = holder1;
  platform::GameObject& v2 = ToolkitChild(card, "ChallengeLevelUI_v2", 0.0f, 0.0f);
  auto* holder2 = v2.AddComponent<Component_NGUI_ChallengeUIHolder_v2>();
  // The rows are 28 apart and 24 high, which leaves 4 between them. The array index follows the
  // order from top to bottom.
  holder2->Rewards[0] = RewardRow(v2, "Reward_0", 65.0f);
  holder2->Rewards[1] = RewardRow(v2, "Reward_1", 37.0f);
  holder2->Rewards[2] = RewardRow(v2, "Reward_2", 9.0f);
  holder2->ChallengeTimeLimit = CardLabel(v2, "ChallengeTimeLimit", 0.0f, -27.0f);
  v2.SetActive(false);
  panel->ChallengeLevelUI_v2 = holder2;

  // The play button with and without the cost ring, the cost and the video offer.
  platform::GameObject& play = CardButton(card, "PlayButton", 0.0f, -88.0f, 160, 30,
                                          Bound<&Component_NGUI_LevelInfoPanel::PlayLevelButtonClicked>(panel));
  // With a cost ring the text sits at -20, covering -80 to 40, which leaves the right end of the
  // button to the ring at 60. Without one, the second label is centred instead.
  panel->Label_PlayButtonText = CardLabel(play, "Label_PlayButtonText", -20.0f, 0.0f);
  panel->Label_PlayButtonText_NoEnergyRing = CardLabel(play, "Label_PlayButtonText_NoEnergyRing", 0.0f, 0.0f);
  platform::GameObject& energy = ToolkitChild(play, "EnergySpriteObj", 60.0f, 0.0f);
  panel->EnergySpriteObj = &energy;
  // The cost is a child of the ring, so hiding the ring for a free level hides the number too.
  panel->Label_EnergyCost = CardLabel(energy, "Label_EnergyCost", 0.0f, 0.0f);
  // The video button covers 100 to 160, clear of the play button's edge at 80; the boost tag
  // mirrors its position on the left. Both start hidden.
  platform::GameObject& video = CardButton(card, "RewardedVideoButton", 130.0f, -88.0f, 60, 30,
                                           Bound<&Component_NGUI_LevelInfoPanel::RewardedVideoButtonClicked>(panel));
  video.SetActive(false);
  panel->rewardedVideoButton = &video;
  platform::GameObject& boost = ToolkitChild(card, "Container_EnergyBoost", -130.0f, -88.0f);
  boost.SetActive(false);
  panel->Container_EnergyBoost = &boost;
  panel->Label_EnergyBoost = CardLabel(boost, "Label_EnergyBoost", 0.0f, 0.0f);
  return panel;
}

}  // namespace ashvale
