#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Animation;
class Engine;
}  // namespace platform

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class IPersistencyService;
class Logger;

// Claiming camp-connection rewards: each reward becomes one loot orb of its objects (labelled as the
// house's, from the house beacon's orb source) for the camp, and its id joins the claimed set; the
// game delivers the orbs and writes them with the player data (with the claimed set) in ONE save
// set, so a crash can neither lose a claimed reward nor deliver it twice. A reward whose template
// is not an object definition is reported and stays unclaimed.
class DragonHouseCCRewardsClaim {
 public:
  using CCReward = DragonHouseMenu_Manager::CCReward;
  static constexpr const char* k_claimedKillPoint = "dh_cc_claimed";
  static constexpr const char* k_savedKillPoint = "dh_cc_saved";

  // The ids claimed, in order.
  static std::vector<std::string> ClaimRewards(const std::vector<CCReward>& rewards);
};

// One reward on the gauge: unlocked or locked, claimed (faded, with its mark) or waiting (rays),
// its object's icon and the mood points that unlock it.
class Component_UGUI_CampConnectionRewardItem final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "CampConnectionRewardItem";

  Component_UGUI_CampConnectionRewardItem() : platform::Component(platform::Ticks::None) {}

  std::vector<platform::Handle<platform::GameObject>> activeObjects;
  std::vector<platform::Handle<platform::GameObject>> inactiveObjects;
  platform::Handle<platform::GameObject> claimedImage;
  float fadeAlpha = 0.5f;
  platform::Handle<platform::CanvasGroup> fadeCanvas;
  platform::Handle<Component_UGUI_DrawnObjectIcon> itemImage;
  platform::Handle<platform::TextLabel> costText;
  platform::Handle<platform::GameObject> rays;

  void Init(const DragonHouseMenu_Manager::CCReward& reward);
  const std::string& RewardId() const { return m_rewardId; }

 private:
  std::string m_rewardId;
};

// The gauge of the camp-connection rewards: the unlocked rewards, the next locked one and at least
// three along a progress bar, the lock of what remains, and the claim button while rewards wait.
class Component_UGUI_ModalCampConnectionRewards final : public UGUI_ModalDialog {
 public:
  static constexpr const char* k_templateName = "ModalDialog_CampConnectionRewards_UGUI";
  static constexpr const char* DH_DustBunnyTextBoxKey = "DH_RewardsTextBox";
  static constexpr const char* DH_MaxedTextBoxKey = "DH_MaxedTextBox";

  Component_UGUI_ModalCampConnectionRewards() : UGUI_ModalDialog(platform::Ticks::None) {}

  std::string rewardIcon = Component_UGUI_CampConnectionRewardItem::k_templateName;
  platform::Handle<platform::GameObject> maxedObject;
  platform::Handle<platform::GameObject> lockShine;
  platform::Handle<platform::RectTransform> lockImage;
  platform::Handle<platform::GameObject> dustBunnyTextBox;
  platform::Handle<platform::HorizontalLayoutGroup> horizontalLayoutGroup;
  platform::Handle<platform::RectTransform> scrollViewContent;
  platform::Handle<platform::Slider> scrollSlider;
  platform::Handle<platform::RectTransform> progressBarFill;
  platform::Handle<platform::ScrollRect> scrollRect;
  platform::Handle<platform::Button> claimButton;
  std::vector<platform::Handle<platform::Animation>> lockAnim;
  platform::Vector2 lockAnimationDelay{2.0f, 5.0f};
  float distanceBetweenIcons = 0.0f;
  float sidesSpace = 200.0f;

  static bool HasUnclaimedItems(const std::vector<DragonHouseMenu_Manager::CCReward>& rewards);
  void SetScrollViewSizes(float spacing, float margin, float fillSize);
  void ToggleDustWindow();
  void ToggleMaxedWindow();
  void Onclick_OpenRewardsClaimWindow();
  void OnClick_CloseRewardsClaimWindow();

  // What the gauge shows (tests and the UI dump read it).
  const std::vector<DragonHouseMenu_Manager::CCReward>& Rewards() const { return _rewards; }
  bool IsMaxedOut() const { return _isMaxedOut; }
  std::int32_t ShownCount() const { return m_shown; }
  std::int32_t LockAnimationsPlayed() const { return m_lockPlays; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Build();
  platform::Routine LoopLockAnimation();

  std::vector<DragonHouseMenu_Manager::CCReward> _rewards;
  bool _isMaxedOut = false;
  IPersistencyService* _db = nullptr;
  std::int32_t m_shown = 0;
  std::int32_t m_lockPlays = 0;
};

// One reward in the claim dialog: its object's icon and name.
class Component_CampConnection_RewardItemClaim final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "CampConnectionRewardItemClaim";

  Component_CampConnection_RewardItemClaim() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> NameText;
  platform::Handle<Component_UGUI_DrawnObjectIcon> Icon;
};

// The claim dialog: every unlocked reward not yet claimed, claimed as soon as it opens; its button
// only closes it. More than three rewards scroll, paged by the arrows.
class Component_UGUI_ModalCampConnectionRewardsClaim final : public UGUI_ModalDialog {
 public:
  static constexpr const char* k_templateName = "Modal_CampConnectionRewardsClaim_UGUI";

  Component_UGUI_ModalCampConnectionRewardsClaim() = default;

  platform::Handle<platform::GridLayoutGroup> _scrollViewGrid;
  std::string _rewardItemForGrid = Component_CampConnection_RewardItemClaim::k_templateName;
  platform::Handle<platform::ScrollRect> _scrollRect;
  platform::Handle<platform::GameObject> _leftArrow;
  platform::Handle<platform::GameObject> _rightArrow;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void InitRewardItems();
  void ClaimRewards();
  void OnClick_SendRewardsToCamp();
  void OnClick_LeftButton();
  void OnClick_RightButton();
  void OnValueChanged_ScrollBar();

  std::int32_t RewardCount() const { return _rewardCount; }
  const std::vector<float>& ScrollPositions() const { return _scrollPositions; }
  const std::vector<DragonHouseMenu_Manager::CCReward>& RewardsToClaim() const { return _rewardsToClaim; }

 private:
  float ClampedPosition() const;
  void MoveTo(std::size_t stop);

  std::int32_t _rewardCount = 0;
  std::vector<DragonHouseMenu_Manager::CCReward> _rewardsToClaim;
  std::vector<float> _scrollPositions;
};

// The gauge, its reward widget, the claim dialog and its reward widget.
void RegisterCampConnectionTemplates(platform::Engine& engine);
// The HUD's mood-point button opens the gauge while the rewards are active.
void InstallCampConnectionHooks();

}  // namespace ashvale
