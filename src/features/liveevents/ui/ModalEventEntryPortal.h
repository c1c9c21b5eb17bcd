/*
 * Declares a reward dialog, the slot component repeated along its rows, and the tooltip that
 * describes one slot's reward. The dialog holds handles to its slots next to the state behind
 * them: the shown event, the progress levels and the preview offset. A slot receives its data
 * through one wide call and exposes it through read-only accessors. Widget handles are public so
 * that code outside the classes can assign them, while the working state stays private. The dialog
 * and the tooltip reach the services of other screens through their own m_screens.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/FeatureBeaconType.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "game/experiments/BasicCampExperimentData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/tooltips/UGUITooltip.h"

namespace ashvale {

// Forward declarations are enough because this header holds these types only through handles,
// shared pointers and raw pointers. Code that calls into them has to include their own headers.
class Component_UGUI_DrawnObjectIcon;
class ProgressBar;
class MatchObjectDefinition;
class QVEventDefinition;
class SaveData_Event;

// How a portal slot's picture changes.
enum class UpdateImageType : std::int32_t { Set = 0, Up = 1, Down = 2 };

// One reward slot of the portal: two stacked pictures in the slot's own scroll view (so a change of
// beacon level scrolls one into the other), claimed and upgrade markers, its frame, lights, count
// and the Arcadia badge.
class ModalEventEntryPortalReward final : public platform::Component {
 public:
  // Ticks::None goes to the component base, and the class declares no per-frame update; its work
  // over time is declared as the Glide routine.
  ModalEventEntryPortalReward() : platform::Component(platform::Ticks::None) {}

  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardImageTop;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardImageBottom;
  platform::Handle<platform::ScrollRect> ScrollView;
  platform::Handle<platform::GameObject> ClaimedMarker;
  platform::Handle<platform::GameObject> UpgradeMarker;
  platform::Handle<platform::Image> Frame;
  // Border names are strings of each slot, not shared constants, so one slot can be given another
  // border without changing the rest.
  std::string ClaimedBorder = "Portal_Slot_Claimed";
  std::string NextBorder = "Portal_Slot_Next";
  platform::Handle<platform::GameObject> CounterContainer;
  platform::Handle<platform::TextLabel> CounterText;
  platform::Handle<platform::GameObject> CurrentLight;
  platform::Handle<platform::GameObject> PreviewLight;
  std::shared_ptr<platform::Material> GrayscaleMaterial;
  platform::Handle<platform::GameObject> mArcadiaBadge;

  // Takes the whole state of a slot at once. Level and index are neighbouring integers and the
  // flags are plain bools, so swapped arguments still compile; check the order at each call. The
  // action is passed by value, and whatever it captures has to live for as long as it can be
  // called.
  void SetData(std::int32_t amount, bool claimed, bool upgradeMarker, std::int32_t level, std::int32_t index,
               bool nextLevel, bool nextReward, float alpha, bool locked, std::function<void()> action);
  // The new template comes first and the old one second. Both are strings, so a swapped call
  // compiles and exchanges the roles of the two pictures.
  void AnimateImageTransition(const std::string& newTemplate, const std::string& oldTemplate, UpdateImageType type,
                              float duration);
  void SetArcadiaBadgeActive(bool active);
  void ShowInfoForItem();

  // Null until a definition has been assigned, so check it before use. The result refers to the
  // slot's own pointer; copy it to keep the definition beyond the life of the slot.
  const std::shared_ptr<MatchObjectDefinition>& Definition() const { return mDefinition; }
  std::int32_t Amount() const { return mRewardAmount; }
  bool IsNextLevel() const { return mIsNextLevel; }
  bool IsLocked() const { return mIsLocked; }
  bool IsClaimed() const { return m_claimed; }
  bool IsNextReward() const { return m_nextReward; }
  std::int32_t Level() const { return mLevel; }
  // Both template names start empty, and the returned references are valid only while the slot
  // exists.
  const std::string& TopTemplate() const { return m_topTemplate; }
  const std::string& BottomTemplate() const { return m_bottomTemplate; }

 private:
  void SetImage(const platform::Handle<Component_UGUI_DrawnObjectIcon>& image, const std::string& templateName);
  void SetMask(int order);
  // The arguments are passed by value because a routine goes on after its caller has returned,
  // when references to the caller's locals would dangle.
  platform::Routine Glide(float target, float duration);

  std::shared_ptr<MatchObjectDefinition> mDefinition;
  std::int32_t mRewardAmount = 0;
  bool mIsNextLevel = false;
  bool mIsLocked = false;
  std::int32_t mLevel = 0;
  std::int32_t mRewardIndex = 0;
  // Starts at full opacity. The dialog's own setting for its preview tier is 0.6, in
  // Rewards_PreviewTierAlpha.
  float mNextLevelAlphaValue = 1.0f;
  bool m_claimed = false;
  bool m_nextReward = false;
  std::string m_topTemplate;
  std::string m_bottomTemplate;
};

// The tooltip of a portal slot: the reward's name, rarity, description, level and amount.
class ModalEventEntryPortalRewardPopup final : public UGUITooltip {
 public:
  // What the screen was made with (its template's set); none for one made outside the templates.
  EventScreens m_screens;
  // Resolved on each call and not cached in the tooltip, so a change of m_screens takes effect
  // with the next call.
  const EventScreenServices& Screens() const { return ServicesOf(m_screens); }

  static constexpr const char* kTemplate = "ModalEventEntryPortalRewardPopup";

  platform::Handle<platform::TextLabel> NameLabel;
  platform::Handle<platform::TextLabel> RarityLabel;
  platform::Handle<platform::TextLabel> DescriptionLabel;
  platform::Handle<platform::TextLabel> LevelLabel;
  platform::Handle<platform::TextLabel> AmountLabel;
  platform::Handle<platform::GameObject> ContainerRequiredLevel;
  platform::Handle<platform::GameObject> ContainerAmount;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardImage;
  platform::Handle<platform::GameObject> arcadiaRewardBadge;

  using UGUITooltip::Show;
  // Declaring this overload hides the base class's Show functions by name, which is why the using
  // declaration above brings them back. Amount, level and index are all 32-bit integers, so a
  // mixed-up order is not caught by the compiler.
  void Show(const std::string& name, const std::string& templateName, const std::string& rarity,
            const std::string& description, std::int32_t amount, bool showLevel, std::int32_t level,
            std::int32_t index);
  void OnCloseClicked();
};

// The reward tracker of Grinding events: header, beacon level and upgrade button, the row of the
// current beacon level's rewards with the points bar, a preview row of a higher level scrolled
// with the arrows, and a footer into the event, the shop or the store. Without a Grinding event it
// shows the last one the player took part in, greyed, or a built-in sample.
class ModalEventEntryPortal final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalEventPortal_UGUI";
  static constexpr const char* kSlotTemplate = "ModalEventPortal_RewardSlot";
  static constexpr const char* kDividerTemplate = "ModalEventPortal_Divider";
  static constexpr const char* kScreen = "event_reward_tracker_screen";
  // Agrees with the ten entries that SampleRewards is described as returning; change the two
  // together.
  static constexpr std::int32_t kSampleSlots = 10;
  static constexpr std::int32_t kHiddenEventThreshold = 1000000;

  using RewardEntry = std::pair<std::string, std::int32_t>;
  // The built-in sample: ten entries, and their preview-row values.
  static const std::vector<RewardEntry>& SampleRewards(bool previewRow);

  // Passes Ticks::None to the base; the repeated work of this dialog is declared as a routine,
  // EverySecond.
  ModalEventEntryPortal() : UGUI_ModalDialog(platform::Ticks::None) {}

  // Header.
  platform::Handle<platform::TextLabel> Header_TimePrefix;
  platform::Handle<platform::TextLabel> Header_TimerValueText;
  platform::Handle<platform::GameObject> Header_TimerContainer;
  platform::Handle<platform::GameObject> Header_EventOverTextContainer;
  platform::Handle<platform::Image> Header_TeaserImage;
  platform::Handle<platform::TextLabel> Header_ActiveEventTitleText;
  platform::Handle<platform::TextLabel> Header_NoActiveEventTitleText;
  platform::Handle<platform::TextLabel> Header_CurrentLevelBannerText;
  platform::Handle<platform::TextLabel> Header_DescriptionText;
  std::shared_ptr<platform::Texture2D> Header_DefaultEventTeaserTexture;
  std::shared_ptr<platform::Material> Header_TeaserGrayScaleMaterial;
  // Beacon.
  std::vector<platform::Handle<platform::GameObject>> Beacon_LevelSprites;
  platform::Handle<platform::TextLabel> Beacon_CurrentLevelBannerText;
  platform::Handle<platform::GameObject> Beacon_UpgradeGreenButton;
  platform::Handle<platform::GameObject> Beacon_UpgradeBlueButton;
  platform::Handle<platform::GameObject> Beacon_MissionsButton;
  platform::Handle<platform::GameObject> Beacon_UpgradeTutorialArrow;
  // Rewards.
  platform::Handle<ProgressBar> Rewards_EventPointsProgressBar;
  platform::Handle<platform::GameObject> Rewards_ProgressBarText;
  platform::Handle<platform::TextLabel> Rewards_NextRewardText;
  platform::Handle<platform::GameObject> Rewards_DividerParent;
  // The template names start as the class constants but belong to each dialog, so one dialog can
  // use other pieces. A replacement has to name a registered template.
  std::string Rewards_DividerTemplate = kDividerTemplate;
  std::string Rewards_SlotTemplate = kSlotTemplate;
  platform::Handle<platform::GameObject> Rewards_CurrentLevelContainer;
  platform::Handle<platform::GameObject> Rewards_NextLevelContainer;
  platform::Handle<platform::Button> Rewards_ScrollUpArrowButton;
  platform::Handle<platform::Button> Rewards_ScrollDownArrowButton;
  platform::Handle<platform::TextLabel> Rewards_CurrentLevelText;
  platform::Handle<platform::TextLabel> Rewards_NextLevelText;
  float Reward_AnimScrollSpeed = 0.5f;
  platform::Handle<platform::GameObject> Rewards_NextLevelScrollerContainer;
  platform::Handle<platform::GameObject> Rewards_ReachedMaxLevelBanner;
  float Rewards_PreviewTierAlpha = 0.6f;
  platform::Handle<platform::CanvasGroup> Rewards_PreviewRowCanvasGroup;
  // The scroll view of the dialog itself. Each slot has another in
  // ModalEventEntryPortalReward::ScrollView, which moves that slot's two pictures.
  platform::Handle<platform::ScrollRect> Rewards_ScrollView;
  // Footer.
  platform::Handle<platform::GameObject> Footer_UpdateContainer;
  platform::Handle<platform::GameObject> Footer_PlayContainer;
  platform::Handle<platform::GameObject> Footer_GetDragonsContainer;
  platform::Handle<platform::GameObject> Footer_PlayButton;
  platform::Handle<platform::TextLabel> Footer_UpdateText;
  platform::Handle<platform::TextLabel> Footer_NeedDragonsText;
  platform::Handle<ProgressBar> Footer_DragonPowerProgressBar;

  // There are two ways in: this override receives the general dialog definition, while Init
  // receives the event itself. Init's parameter is a shared pointer, so by its type it can be
  // null.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Init(const std::shared_ptr<QVEventDefinition>& event);

  void OnPlayButtonClick();
  void OnUpdateClick();
  void OnGetDragonsClick();
  void OnCancelClick();
  void OnUpArrowClick();
  void OnDownArrowClick();
  void OnUpgradeClick();

  // Returned by reference, so a loop over the list must not run code that adds or removes slots,
  // or its iterators become invalid.
  const std::vector<platform::Handle<ModalEventEntryPortalReward>>& Slots() const { return mRewardContainers; }
  const std::shared_ptr<QVEventDefinition>& ShownEvent() const { return mCurrentEventDef; }
  bool EventLoaded() const { return mEventLoaded; }
  bool EventLive() const { return mEventLive; }
  std::int32_t PreviewOffset() const { return mPreviewRewardLevelOffset; }
  const std::shared_ptr<platform::Sprite>& TeaserSprite() const { return m_teaserSprite; }
  // The material the header's teaser and each arrow is drawn with (none: the default).
  const std::shared_ptr<platform::Material>& TeaserMaterial() const { return m_teaserMaterial; }
  const std::shared_ptr<platform::Material>& UpArrowMaterial() const { return m_upArrowMaterial; }
  const std::shared_ptr<platform::Material>& DownArrowMaterial() const { return m_downArrowMaterial; }

  // What the screen was made with (its template's set); none for one made outside the templates.
  EventScreens m_screens;
  const EventScreenServices& Screens() const { return ServicesOf(m_screens); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetRewardSlots(platform::GameObject* container);
  // The event is a borrowed pointer that the caller keeps alive during the call. Progress and
  // offset are both 32-bit integers, so swapping them compiles.
  void SetRewardData(const QVEventDefinition* event, std::int32_t progress, std::int32_t offset, UpdateImageType type);
  void UpdateRewardArrows();
  void UpdateTimer();
  std::int32_t BeaconLevels() const;
  platform::Routine EverySecond();

  // Shared ownership keeps the shown event alive even if its other owners let go of it while the
  // dialog is open.
  std::shared_ptr<QVEventDefinition> mCurrentEventDef;
  // Borrowed, not owned: the save data has to outlive every use of this pointer, which is null at
  // the start.
  const SaveData_Event* mLastGrindingEventSaveData = nullptr;
  // Empty at the start, so test it before reading a field; an absent experiment is not the same as
  // one with default values.
  std::optional<FeatureBeaconExperiment> mBeaconExperiment;
  FeatureBeaconType mBeaconType = FeatureBeaconType::GrindingEvent;
  std::int32_t mEventProgressLevel = 0;
  std::int32_t mBeaconProgressLevel = 0;
  // Loaded and live are separate flags, both false at the start, so neither can stand in for the
  // other.
  bool mEventLoaded = false;
  bool mEventLive = false;
  // Counted in beacon levels. It starts at 1 because the preview row shows a higher level than the
  // current row.
  std::int32_t mPreviewRewardLevelOffset = 1;
  std::shared_ptr<platform::Material> mDefaultUIMaterial;
  // The arrows' images are held apart from their Button handles; the materials they are drawn with
  // are in m_upArrowMaterial and m_downArrowMaterial.
  platform::Handle<platform::Image> mUpArrowImage;
  platform::Handle<platform::Image> mDownArrowImage;
  // A strip given as x, y, width and height, 1024 wide and 264 high from the origin. On a 1024 x
  // 1024 texture it covers the full width and 264 / 1024, about 0.258, of the height; a narrower
  // texture could not hold it.
  platform::Rect mTeaserSpriteRect{0.0f, 0.0f, 1024.0f, 264.0f};
  std::vector<platform::Handle<ModalEventEntryPortalReward>> mRewardContainers;
  // The dialog shares ownership of the sprite and of the materials below, so they stay valid for
  // callers of the accessors while it holds them.
  std::shared_ptr<platform::Sprite> m_teaserSprite;
  std::shared_ptr<platform::Material> m_teaserMaterial;
  std::shared_ptr<platform::Material> m_upArrowMaterial;
  std::shared_ptr<platform::Material> m_downArrowMaterial;
};

// The portal's template, its slot, divider and tooltip templates.
// Each dialog keeps the screens' services given.
void RegisterEventPortalTemplates(platform::Engine& engine, const EventScreens& screens);

}  // namespace ashvale
