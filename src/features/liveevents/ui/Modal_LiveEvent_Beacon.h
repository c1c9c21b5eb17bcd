#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DateTimeUtils.h"
#include "core/EventTimeSpanFormat.h"
#include "core/FeatureBeaconType.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class MatchObjectDefinition;
class QVEventDefinition;
class SaveData_Event;

// The beacon level the player last saw in the beacon dialogs or the portal (preference
// "EventPopupBeaconLevelSeen"); the default when it was never stored or there is no store.
std::int32_t SeenBeaconLevel(std::int32_t defaultLevel);
void SetSeenBeaconLevel(std::int32_t level);

// One tier's reward at a beacon level: the claimed entry of the save record for a claimed tier
// (when the record has it), else the first of the tier's beacon rewards at the offset. Empty
// template when the tier names none.
std::pair<std::string, std::int32_t> EventTierReward(const QVEventDefinition& event, std::int32_t tier,
                                                     std::int32_t claimedBelow, const SaveData_Event* record,
                                                     std::int32_t offset);

// One reward of a beacon dialog's row: its icon (greyed when locked), claimed and next markers,
// count, and the clips that take it away.
class Modal_LiveEvent_Beacon_Reward final : public platform::Component {
 public:
  Modal_LiveEvent_Beacon_Reward() : platform::Component(platform::Ticks::None) {}

  platform::Handle<Component_UGUI_DrawnObjectIcon> rewardImage;
  platform::Handle<platform::GameObject> claimedMarker;
  platform::Handle<platform::GameObject> nextMarker;
  platform::Handle<platform::Animation> animation;
  std::string spawnAnim = "Reward_Spawn";
  std::string removeAnim = "Reward_Remove";
  std::string moveUpAnim = "Reward_MoveUp";
  std::string dissapearAnim = "Reward_Disappear";
  platform::Handle<platform::GameObject> counterContainer;
  platform::Handle<platform::TextLabel> counterText;

  void SetData(const std::string& templateName, std::int32_t amount, bool claimed, bool next, bool locked);
  void Remove(float delay);
  void Disappear(float delay);
  void MoveUp(float delay);
  void ShowInfoForItem();

  const std::string& TemplateName() const { return m_templateName; }
  std::int32_t Amount() const { return m_amount; }
  bool IsClaimed() const { return m_claimed; }
  bool IsNext() const { return m_next; }
  bool IsLocked() const { return m_locked; }
  // The clip the renderer is leaving with; empty while it stays.
  const std::string& LeavingWith() const { return m_leavingWith; }

 private:
  platform::Routine PlayThenDestroy(float delay, std::string clip);
  std::shared_ptr<MatchObjectDefinition> m_definition;
  std::string m_templateName;
  std::int32_t m_amount = 0;
  bool m_claimed = false;
  bool m_next = false;
  bool m_locked = false;
  std::string m_leavingWith;
};

// The live-event dialog of a multi-reward event: every tier's reward at the current beacon level,
// the same tiers one level higher, the points bar, the beacon level and the time left; a beacon
// level-up since the player last looked is animated.
class Modal_LiveEvent_Beacon : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalEventEntry_Beacon";
  static constexpr const char* kRendererTemplate = "LiveEvent_Beacon_Reward";
  static constexpr const char* DB_CACHE_KEY = "EventPopupBeaconLevelSeen";
  static constexpr const char* kScreen = "event_reward_screen";
  static constexpr float kSpacing = 110.0f;
  static constexpr float kTierInterval = 0.03f;

  Modal_LiveEvent_Beacon() : UGUI_ModalDialog(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> titleLabel;
  platform::Handle<platform::TextLabel> buttonLabel;
  platform::Handle<platform::TextLabel> timeLeftLabel;
  std::string rendererTemplate = kRendererTemplate;
  platform::Handle<platform::GameObject> currentLevelRewardsContainer;
  platform::Handle<platform::GameObject> nextLevelRewardsGroup;
  platform::Handle<platform::GameObject> nextLevelRewardsContainer;
  platform::Handle<platform::GameObject> maxLevelGroup;
  platform::Handle<platform::TextLabel> progressLabel;
  platform::Handle<platform::Image> progressFillImage;
  platform::Handle<platform::GameObject> entryRequirementGroup;
  platform::Handle<platform::TextLabel> entryRequirementProgress;
  platform::Handle<platform::Image> entryRequirementFillImage;
  platform::Handle<platform::TextLabel> entryRequirementTitle;
  platform::Handle<platform::TextLabel> currentBeaconLevelValue;
  std::vector<platform::Handle<platform::GameObject>> currentBeaconLevelIcons;
  platform::Handle<platform::GameObject> nextBeaconContainer;
  platform::Handle<platform::GameObject> nextBeaconLevelBanner;
  platform::Handle<platform::TextLabel> nextBeaconLevelValue;
  std::vector<platform::Handle<platform::GameObject>> nextBeaconLevelIcons;
  platform::Handle<platform::Animation> nextLevelAnim;
  platform::Handle<platform::Image> resourceIcon;
  platform::Handle<platform::GameObject> TutorialArrow;
  float ANIM_START_DELAY = 1.0f;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  virtual void Init(const QVEventDefinition& event);
  virtual void UpdatePopup();

  void OnAffirmativeButtonClick();
  virtual void OnCancelButtonClick();
  void OnBeaconsClick();

  // The renderers of a row, in the order they were made (destroyed ones read as absent).
  std::vector<Modal_LiveEvent_Beacon_Reward*> Row(const platform::Handle<platform::GameObject>& container) const;

  // What the screen was made with (its template's set); none for one made outside the templates.
  EventScreens m_screens;
  const EventScreenServices& Screens() const { return ServicesOf(m_screens); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A renderer of the row's template at tier i of n, at the spacing.
  Modal_LiveEvent_Beacon_Reward* MakeRenderer(platform::GameObject* container, std::int32_t i, std::int32_t n,
                                              float spacing);
  static bool CanEnterEvent(const QVEventDefinition& event);
  void SetBeaconLevel(std::int32_t level);
  bool m_unlocked = false;

 private:
  platform::Routine RenderRewardsAnim(std::shared_ptr<const QVEventDefinition> event, std::int32_t progress,
                                      std::int32_t seen, std::int32_t level);
  platform::Routine RenderBeacons(std::int32_t seen, std::int32_t level, float delay);
  platform::Routine EverySecond();
  void ShowTimeLeft(bool countdown, TimeSpan left);

  // The time left as the last refresh wrote it and the terms it is made of (taken at the first
  // refresh after the dialog is enabled). A refresh writes into these strings and sets the label
  // only when the text changed, so the once-a-second refresh needs no new memory.
  struct TimeLeftText {
    std::optional<EventTimeSpanFormat::Writer> span;
    std::string startsIn;
    std::string endsIn;
    std::string time;
    std::string text;
    bool labelSized = false;
  };
  TimeLeftText m_timeLeft;
};

// The quick event's form: the current row only (at 125), and in the current event's countdown a
// preview of the main event's rewards.
class Modal_LiveQuickEvent_Beacon final : public Modal_LiveEvent_Beacon {
 public:
  static constexpr const char* kQuickTemplate = "ModalQuickEventEntry_Beacon";
  static constexpr float kQuickSpacing = 125.0f;

  platform::Handle<platform::GameObject> mainLevelRewardsContainer;
  platform::Handle<platform::GameObject> LargeModalBackground;
  platform::Handle<platform::GameObject> PlayButton;
  platform::Handle<platform::GameObject> OkayButton;
  platform::Handle<platform::TextLabel> DescLabel;
  platform::Handle<platform::GameObject> GrindingBeaconGroup;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Init(const QVEventDefinition& event) override;
  void OnCancelButtonClick() override;
  void OnGetDragonsClick();

 private:
  platform::Routine RenderRow(std::shared_ptr<const QVEventDefinition> event, platform::GameObject* container,
                              std::int32_t progress, float spacing);
};

// The renderer template and both dialogs' templates.
// Each dialog keeps the screens' services given.
void RegisterBeaconEventDialogTemplates(platform::Engine& engine, const EventScreens& screens);

}  // namespace ashvale
