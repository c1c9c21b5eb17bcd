#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "features/liveevents/QVEventDefinition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class Component_NGUI_EventBar_Item;

// The HUD strip of the older toolkit that follows the current live event while playing: the points
// inside the current reward slot (slider and "{0}/{1}"), one indicator per slot (the last a star),
// the next reward and the event currency icon. New points count up smoothly; every reward reached
// is announced by a dialog, during which the count-up waits. Competition events with an unlock
// threshold get an extra special slot ending there. A tap opens the live-event dialog. Main thread.
class Component_NGUI_EventBar final : public Singleton<Component_NGUI_EventBar> {
 public:
  static constexpr const char* kTemplateName = "EventProgressBar";
  // A reached tier's reward dialog is open (the count-up waits for it).
  bool RewardDialogOpen() const { return m_rewardDialogOpen; }

  enum class ItemType { COMMON = 0, STAR = 1, WISHING_WELL = 2, COMMON_FILLED = 3, STAR_FILLED = 4, WISHING_WELL_FILLED = 5 };

  struct RewardSlotData {
    std::int32_t minScore = 0;
    std::int32_t maxScore = 0;
    bool isSpecial = false;
    // The slot's span as the label shows it.
    std::int32_t maxScoreShow = 0;
    std::string rewardId;
    std::int32_t rewardCount = 1;
  };

  struct RewardsData {
    platform::Handle<platform::GameObject> main;
    std::vector<platform::Handle<Component_NGUI_EventBar_Item>> progressIndicators;
  };

  Component_NGUI_EventBar() : Singleton(platform::Ticks::None) {}

  // Widgets, set by the template.
  platform::Handle<platform::UILabel> progressLabel;
  platform::Handle<platform::UISlider> uiSlider;
  platform::Handle<platform::UISprite> resourceIcon;
  platform::Handle<Component_NGUI_DrawnObjectIcon> nextReward;
  platform::Handle<platform::UISprite> nextRewardWishing;
  platform::Handle<platform::UILabel> nextRewardCount;
  RewardsData events;
  RewardsData wishingWellEvents;
  RewardsData quickEvents;
  int fullWidth = 0;

  // Shows the currency icon only for an event with a resource id, from the event's atlas.
  void SetEventCurrencyIcon(const QVEventDefinition& event);
  // The slots of the current event's tiers, with the special slot at the unlock threshold.
  void RecreateRewardData();
  // The first call builds the slots and picks the variant; later calls do nothing.
  void RefreshScoreState(std::int32_t points);
  std::int32_t GetDataIndexByScore(std::int32_t score) const;
  bool IsUnlockThresshold(std::int32_t index) const;
  bool IsStar(std::int32_t index) const;
  ItemType GetUnfilledType(std::int32_t index) const;
  ItemType GetFilledType(std::int32_t index) const;
  ItemType GetSpriteType(std::int32_t index, std::int32_t score) const;
  void SetOverallRewardProgress(std::int32_t score);
  void SetRewardGraphics(std::int32_t score);
  void SetCurrentRewardProgress(std::int32_t score);
  void SetBarFraction(float fraction);
  bool HasAllRewards(std::int32_t score) const;
  // Counts the shown score up to the saved points of the current event.
  void AnimateIncrease();
  // Announces the slot's reward; the count-up waits until the dialog closes.
  void ShowRewardReceived(std::int32_t index, const std::string& rewardTemplate, std::int32_t count);
  void OnClickHandler();

  const std::vector<RewardSlotData>& rewardSlotDatas() const { return m_rewardSlotDatas; }
  const RewardsData* currentEvent() const { return m_currentEvent; }
  bool initializedRewardData() const { return m_initializedRewardData; }
  bool hasDenReward() const { return m_hasDenReward; }
  std::int32_t lastRewardedIndex() const { return m_lastRewardedIndex; }
  std::int32_t lastTweenedScore() const { return _lastTweenedScore; }
  int tweenId() const { return m_tweenId; }

  // The slots of tiers (their thresholds, shown spans and rewards) with the special slot at the
  // threshold (none when it is 0 or less); whether a special slot was added.
  static bool BuildSlots(const QVEventDefinition::RewardTierList& tiers,
                         const std::vector<std::pair<std::string, std::int32_t>>& rewards, std::int64_t threshold,
                         std::vector<RewardSlotData>& slots);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTweenUpdate(float value);
  void OnTweenComplete();
  // Indicators that have a slot of the same index.
  std::size_t IndicatorCount() const;

  std::vector<RewardSlotData> m_rewardSlotDatas;
  const RewardsData* m_currentEvent = nullptr;
  int m_tweenId = -1;
  bool m_initializedRewardData = false;
  bool m_hasDenReward = false;
  bool m_rewardDialogOpen = false;
  std::int32_t m_lastRewardedIndex = -1;
  std::int32_t _lastTweenedScore = 0;
  // The slot the running count-up is crossing.
  std::int32_t m_tweenSlot = 0;
};

// One slot's indicator on the bar: exactly one of its six looks is active.
class Component_NGUI_EventBar_Item final : public platform::Component {
 public:
  Component_NGUI_EventBar_Item() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> star;
  platform::Handle<platform::GameObject> common;
  platform::Handle<platform::GameObject> wishingWell;
  platform::Handle<platform::GameObject> starFilled;
  platform::Handle<platform::GameObject> commonFilled;
  platform::Handle<platform::GameObject> wishingWellFilled;

  void SetGraphic(Component_NGUI_EventBar::ItemType type);
  std::optional<Component_NGUI_EventBar::ItemType> Graphic() const { return m_graphic; }

 private:
  std::optional<Component_NGUI_EventBar::ItemType> m_graphic;
};

}  // namespace ashvale
