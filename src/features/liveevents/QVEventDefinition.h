#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DateTimeUtils.h"
#include "core/FeatureBeaconType.h"
#include "features/liveevents/QVEventRewardTier.h"
#include "features/liveevents/QVLiveEventResponse.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/UIAtlas.h"

namespace ashvale {

// Where a point total stands among the tiers: the current tier (the tier count once all are done),
// its span and the points reached inside it.
struct QVEventProgress {
  std::int32_t level = 0;
  std::int32_t pointsInCurrentTier = 0;
  std::int32_t progressInCurrentTier = 0;

  // Progress over span; a tier of span 0 reads 0 below its threshold and 1 at it.
  float relativeProgressInCurrentTier() const;
};

// The run-time form of one live event: its times, reward tiers, texts, thresholds, progress, state
// and downloaded pictures. Building one also sets the gacha's shared state (QVEventGachaState) and
// hands the event's shop order override to the shop. Main thread only.
class QVEventDefinition : public std::enable_shared_from_this<QVEventDefinition> {
 public:
  enum class EventState : std::int32_t { Pending = 0, Countdown = 1, Live = 2, Finished = 3 };
  using Texture = std::shared_ptr<platform::Texture2D>;
  using RewardTierList = std::vector<QVEventRewardTier>;

  static constexpr const char* kUndefinedName = "UNDEFINED";
  static constexpr const char* kSynthesisedOfferLabel = "45%";
  static constexpr const char* kShortTimerColorOpen = "<color=#7adacd>";
  static constexpr const char* kShortTimerColorClose = "</color> ";

  // Throws LiveEventRecordError (naming the member) for a record without "CustomParameters" or
  // "RewardData.Tiers", with times out of order (teaser after start, start after end) or with a
  // threshold below the one before it.
  explicit QVEventDefinition(std::shared_ptr<QVLiveEventResponse> response);

  // Fields.
  UtcDateTime eventTeaser{};
  UtcDateTime eventStart{};
  UtcDateTime eventEnd{};
  TimeSpan gachaUnlockPeriod{};
  RewardTierList rewardTiers;

  const std::shared_ptr<QVLiveEventResponse>& qvLiveEventResponse() const { return m_liveEventResponse; }
  const std::optional<QVEventRerunData>& qvEventRerunData() const { return m_liveEventResponse->RerunParameters; }
  const QVEventCustomData& qvEventCustomData() const { return *m_liveEventResponse->CustomParameters; }

  std::string EventId() const { return m_liveEventResponse->ID.value_or(std::string()); }
  std::string GetID() const { return EventId(); }
  std::string GetEventName() const { return m_liveEventResponse->Name.value_or(kUndefinedName); }

  // Localised texts of the record in the current language.
  std::string EventName() const { return Localized("title"); }
  std::string EventPopupHowToPlayInfo() const { return Localized("howToPlayInfo"); }
  std::string TeaserInfo() const { return Localized("teaserInfoFloating"); }
  std::string EventInfo() const { return Localized("eventInfoFloating"); }
  std::string EventPopupActionsInfoList() const { return Localized("eventPopupActionsList"); }
  std::string EventPopupActionSubtext() const { return Localized("eventDescriptionSubtext"); }

  const std::optional<std::vector<std::int32_t>>& DoubleSpinCosts() const { return Custom().doubleSpinCosts; }
  const std::optional<std::string>& GetLevelId() const { return Custom().levelName; }
  std::optional<std::string> GetLevelBaseId() const;
  QVEventType GetEventType() const { return Custom().eventType; }
  std::int32_t GetShopUnlockThreshold() const { return Custom().shopUnlockThreshold; }
  std::int32_t GetGachaUnlockThreshold() const { return Custom().gachaUnlockThreshold; }
  std::int32_t GetGachaProgressUnlockThreshold() const { return Custom().gachaProgressUnlockThreshold; }
  std::int32_t GetTeaserDragonPowerThreshold() const { return Custom().teaserDragonPowerThreshold; }
  const std::string& GetEventTimedOfferIconSpriteName() const { return Custom().eventTimedOfferIconSpriteName; }
  const std::string& GetEventResourceId() const { return Custom().eventResourceId; }
  const std::string& GetEventResourceIconSpriteName() const { return Custom().eventResourceIconSpriteName; }
  const std::string& GetEventBackdropSpriteName() const { return Custom().eventBackdropSpriteName; }
  const std::optional<std::string>& GetEventBackdropShade() const { return Custom().eventBackdropShade; }
  const std::optional<std::string>& GetEventAtlasName() const { return Custom().eventAtlasName; }
  const std::optional<CompetitionConfig>& GetCompetitionConfig() const { return Custom().competition; }
  const std::optional<nlohmann::json>& GetWishingWellConfig() const { return Custom().wishingWell; }
  const std::optional<std::vector<QVEventRewardItem>>& GetFinalMissionRewards() const {
    return Custom().finalMissionRewards;
  }
  const std::optional<std::vector<QVEventOffer>>& GetEventOffers() const { return Custom().eventOffers; }
  const std::optional<std::vector<QVEventActionReward>>& GetActionRewards() const { return Custom().actionRewards; }
  const std::optional<std::vector<QVEventActionNarrative>>& GetNarrative() const { return Custom().narrative; }
  const std::optional<std::vector<CategoryShoutOverrides>>& GetShoutsOverrides() const {
    return Custom().shoutsOverride;
  }
  std::map<std::int32_t, std::string> GetCurrencyToPrefabNameDict() const;
  UtcDateTime GetEventStartTime() const { return eventStart; }
  UtcDateTime GetEventEndTime() const { return eventEnd; }
  std::int32_t GetMaxLevel() const { return static_cast<std::int32_t>(rewardTiers.size()); }
  const RewardTierList& GetRewardTiers() const { return rewardTiers; }
  const QVEventRewardTier* GetRewardTierAtIndex(std::int32_t index) const;
  std::vector<std::int32_t> GetRewardTierSegments() const;

  bool HasFinalMissionRewards() const;
  bool HasActionRewards() const;
  bool HasCompetition() const;
  bool HasItemOverrides() const;
  bool HasWishingWell() const;
  bool IsMultiReward() const;

  // The China override of the experiment configuration when above 0, else the event's own value.
  std::int32_t GetDragonPowerThreshold() const;

  // "productionServerUrl" plus the path stored under the picture name; empty when there is none.
  std::string GetExternalResourcePath(std::string_view pictureName) const;
  std::string GetEventTeaserPath() const { return GetExternalResourcePath("teaser"); }
  std::string GetEventWideTeaserPath() const { return GetExternalResourcePath("wideTeaser"); }
  std::string GetEventButtonIconPath() const { return GetExternalResourcePath("icon"); }
  std::string GetEventCountdownIconPath() const { return GetExternalResourcePath("countdown_icon"); }

  // The custom asset bundles, plus the bundle that holds the atlas template when it lives in one.
  // The bundle lookup is given by the caller (the asset bundle service); none: no lookup.
  using AtlasBundleLookup = std::optional<std::string> (*)(const std::string& templateName);
  std::vector<std::string> GetAssetBundleNames(AtlasBundleLookup bundleOfAsset = nullptr) const;

  // One (template, amount) per tier: the first entry of the beacon's feature rewards at offset 0.
  std::vector<std::pair<std::string, std::int32_t>> GetRewards() const;
  static FeatureBeaconType GetBeaconType(QVEventType eventType);

  Texture GetEventTeaserTexture() const { return m_teaserTexture; }
  Texture GetEventWideTeaserTexture() const { return m_wideTeaserTexture; }
  Texture GetEventButtonIconTexture() const { return m_iconTexture; }
  Texture GetEventCountdownIconTexture() const { return m_countdownIconTexture; }
  void SetEventTeaserTexture(Texture texture) { m_teaserTexture = std::move(texture); }
  void SetEventWideTeaserTexture(Texture texture) { m_wideTeaserTexture = std::move(texture); }
  void SetEventButtonIconTexture(Texture texture) { m_iconTexture = std::move(texture); }
  void SetEventCountdownIconTexture(Texture texture) { m_countdownIconTexture = std::move(texture); }

  // Cuts the event currency sprite out of the event's atlas (the template named by "eventAtlasName").
  // An atlas in a bundle not loaded yet loads that bundle first and tries again once it is in; a
  // failed load is reported. Without a name, template, atlas, sprite or page picture nothing is made.
  void CreateEventResourceSprite();
  // The event's atlas once found; none before.
  const std::shared_ptr<const platform::UIAtlas::Page>& EventAtlas() const { return m_eventAtlas; }
  const std::shared_ptr<platform::Sprite>& GetEventResourceSprite() const { return _resSprite; }

  // Times against the synchronised clock (device UTC plus the timer service's offset).
  static UtcDateTime SyncedNow();
  TimeSpan GetTimeUntilEventTeaeser(UtcDateTime now = SyncedNow()) const { return eventTeaser - now; }
  TimeSpan GetTimeUntilEventStarts(UtcDateTime now = SyncedNow()) const { return eventStart - now; }
  TimeSpan GetTimeUntilEventEnds(UtcDateTime now = SyncedNow()) const { return eventEnd - now; }
  EventState GetEventState(UtcDateTime now = SyncedNow()) const;
  std::string GetEventTimerLongText(UtcDateTime now = SyncedNow()) const;
  // What the long timer text shows: its term ("Script/Event_Camp_Side_Button_During" with the time
  // left while live, "..._Before" with the time to the start during the countdown); none in the
  // other states.
  struct TimerTerm {
    const char* term;
    TimeSpan span;
  };
  std::optional<TimerTerm> GetEventTimerLongTerm(UtcDateTime now = SyncedNow()) const;
  std::string GetEventTimerShortText(UtcDateTime now = SyncedNow()) const;

  static std::string FormatTimeSpan(TimeSpan span);
  static std::string FormatTimeSpanWithUnits(TimeSpan span);
  static std::string FormatTimeSpanSingleUnit(TimeSpan span);

  // Where the points stand among the tiers (the definition's own when none are given); none for no tiers.
  std::optional<QVEventProgress> GetEventProgress(std::int32_t points, const RewardTierList* tiers = nullptr) const;
  static std::optional<QVEventProgress> GetEventProgress(std::int32_t points, const RewardTierList& tiers);

 private:
  const QVEventCustomData& Custom() const { return *m_liveEventResponse->CustomParameters; }
  std::string Localized(std::string_view key) const;

  std::shared_ptr<QVLiveEventResponse> m_liveEventResponse;
  Texture m_teaserTexture;
  Texture m_wideTeaserTexture;
  Texture m_iconTexture;
  Texture m_countdownIconTexture;
  std::shared_ptr<const platform::UIAtlas::Page> m_eventAtlas;
  std::shared_ptr<platform::Sprite> _resSprite;
};

}  // namespace ashvale
