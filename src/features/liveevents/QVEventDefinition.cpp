/*
 * Checks a live event record once and derives from it the times, tiers and offers that the query
 * methods read. The constructor refuses a record without custom parameters or tiers, and later
 * code relies on that when it dereferences the parameters unchecked. Time queries compare the
 * stored times with a given moment, and progress queries walk the tiers by threshold. The currency
 * sprite is made apart from this by CreateEventResourceSprite, which may finish later, after a
 * bundle load.
 */
#include "features/liveevents/QVEventDefinition.h"

#include <algorithm>
#include <chrono>

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "assets/AssetMapObject.h"
#include "assets/PrefabDB.h"
#include "core/ErrorReporting.h"
#include "core/EventTimeSpanFormat.h"
#include "core/ITimerService.h"
#include "core/JsonInteger.h"
#include "core/JsonRecord.h"
#include "core/QVDate.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "features/liveevents/QVEventGachaState.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// A span of 0 is answered separately because dividing by it would give infinity or NaN. Otherwise
// 50 points into a span of 200 read 0.25. GetEventProgress caps the points at the span, so its
// results stop at 1, but there is no lower cap: -5 points in a first tier of 100 read -0.05.
float QVEventProgress::relativeProgressInCurrentTier() const {
  if (pointsInCurrentTier == 0) return progressInCurrentTier >= 0 ? 1.0f : 0.0f;
  return static_cast<float>(progressInCurrentTier) / static_cast<float>(pointsInCurrentTier);
}

// The checks stand before the first write to the gacha and shop state, so a refused record throws
// and leaves both as they were. A new check belongs above that point too.
QVEventDefinition::QVEventDefinition(std::shared_ptr<QVLiveEventResponse> response)
    : m_liveEventResponse(std::move(response)) {
  if (!m_liveEventResponse) throw LiveEventRecordError("record: there is no live event record");
  QVLiveEventResponse& record = *m_liveEventResponse;
  if (!record.CustomParameters) throw LiveEventRecordError("\"CustomParameters\": missing");
  if (!record.RewardData || !record.RewardData->Tiers) throw LiveEventRecordError("\"RewardData.Tiers\": missing");
  if (record.TeaserStartDateTimestamp > record.StartDateTimestamp)
    throw LiveEventRecordError("\"TeaserStartDateTimestamp\": the teaser starts after the event");
  if (record.StartDateTimestamp > record.EndDateTimestamp)
    throw LiveEventRecordError("\"StartDateTimestamp\": the event starts after it ends");
  const auto& tiers = *record.RewardData->Tiers;
  // Equal thresholds pass and give the later tier a span of 0, which the progress code handles.
  for (std::size_t i = 1; i < tiers.size(); ++i) {
    if (tiers[i].Tier < tiers[i - 1].Tier)
      throw LiveEventRecordError("\"RewardData.Tiers[" + std::to_string(i) + "].Tier\": below the tier before it");
  }

  gachaUnlockPeriod = std::chrono::hours(3);
  eventTeaser = QVDate::FromUnixTime(record.TeaserStartDateTimestamp);
  eventStart = QVDate::FromUnixTime(record.StartDateTimestamp);
  eventEnd = QVDate::FromUnixTime(record.EndDateTimestamp);
  // Shared state: the definition built last sets the gacha and the shop order override.
  QVEventGachaState::SetGachaUnlockPeriod(gachaUnlockPeriod);
  std::int32_t previous = 0;
  // The record's Tier values are running totals, and the difference to the one before is what the
  // tier itself asks for: 100, 250, 400 become 100, 150, 150. The level is the list index, which
  // GetEventProgress needs to recognise the last tier.
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    const auto& tier = tiers[i];
    rewardTiers.push_back(QVEventRewardTier{static_cast<std::int32_t>(i), tier.Tier, tier.RewardObjectID,
                                            tier.RewardObjectIDPerLevel, tier.Tier - previous});
    previous = tier.Tier;
  }
  QVEventGachaState::SetGachaDefinition(record.GachaData);
  QVShopOrderOverrideManager::Add(record.CustomParameters->shopOrderOverride);
  QVEventCustomData& custom = *record.CustomParameters;
  // A record without an offer list gets one offer built from its single-offer members. It is
  // written into the shared record, so other holders of the record see it, and a second definition
  // built from the same record keeps it. A list that is present but empty counts as given and
  // stays empty.
  if (!custom.eventOffers) {
    QVEventOffer offer;
    offer.Key = custom.offerKey;
    offer.NotificationThreshold = custom.offerNotificationThreshold;
    offer.Items = custom.offerItems;
    offer.DiscountLabel = kSynthesisedOfferLabel;
    custom.eventOffers = std::vector<QVEventOffer>{std::move(offer)};
  }
}

std::string QVEventDefinition::Localized(std::string_view key) const {
  return m_liveEventResponse->GetLocalization(key, TermTable::CurrentLanguage());
}

std::optional<std::string> QVEventDefinition::GetLevelBaseId() const {
  const auto& rerun = m_liveEventResponse->RerunParameters;
  return rerun ? rerun->levelNameBase : std::nullopt;
}

std::map<std::int32_t, std::string> QVEventDefinition::GetCurrencyToPrefabNameDict() const {
  return m_liveEventResponse->CurrencyToPrefabNameDict.value_or(std::map<std::int32_t, std::string>{});
}

// Null for an index outside the list. The pointer leads into rewardTiers, so it stops being valid
// when that list is changed or the definition goes away.
const QVEventRewardTier* QVEventDefinition::GetRewardTierAtIndex(std::int32_t index) const {
  if (index < 0 || index >= GetMaxLevel()) return nullptr;
  return &rewardTiers[static_cast<std::size_t>(index)];
}

std::vector<std::int32_t> QVEventDefinition::GetRewardTierSegments() const {
  std::vector<std::int32_t> segments;
  segments.reserve(rewardTiers.size());
  for (const auto& tier : rewardTiers) segments.push_back(tier.pointsInTier);
  return segments;
}

bool QVEventDefinition::HasFinalMissionRewards() const {
  return Custom().finalMissionRewards && !Custom().finalMissionRewards->empty();
}
bool QVEventDefinition::HasActionRewards() const {
  return Custom().actionRewards && !Custom().actionRewards->empty();
}
// A competition with another primary type reads as none here, although GetCompetitionConfig still
// returns it.
bool QVEventDefinition::HasCompetition() const {
  return Custom().competition && Custom().competition->PrimaryType == CompetitionConfig::kDenCompetition;
}
bool QVEventDefinition::HasItemOverrides() const {
  return Custom().itemOverrides && Custom().itemOverrides->HasData();
}
// Depends on the competition: without a den competition the well is off, however complete its own
// data is.
bool QVEventDefinition::HasWishingWell() const {
  const auto& well = Custom().wishingWell;
  if (!HasCompetition() || !well || !well->is_object()) return false;
  // The well has data with goals and a points table.
  const auto nonEmptyList = [&](const char* key) {
    const nlohmann::json* list = FindMemberIgnoringCase(*well, key);
    return list && list->is_array() && !list->empty();
  };
  return nonEmptyList("Goals") && nonEmptyList("PointsLookupTable");
}
// One tier with a per-level list is enough, even if that list is empty.
bool QVEventDefinition::IsMultiReward() const {
  return std::any_of(rewardTiers.begin(), rewardTiers.end(),
                     [](const auto& tier) { return tier.rewardIdPerLevel.has_value(); });
}

// An override that is missing, not an integer, not convertible to 32 bits or not above 0 falls
// through to the event's own value. So 500 replaces it, while 0, -1, 12.5 and the text "500" do
// not.
std::int32_t QVEventDefinition::GetDragonPowerThreshold() const {
  const auto& overrides = QVExperimentState::Data().ChinaEventOverrides;
  if (overrides && overrides->is_object()) {
    const auto it = overrides->find("dragonPowerThreshold");
    if (it != overrides->end() && it->is_number_integer()) {
      if (const std::optional<std::int32_t> threshold = JsonIntegerOf<std::int32_t>(*it); threshold && *threshold > 0)
        return *threshold;
    }
  }
  return Custom().dragonPowerThreshold;
}

// The two parts are joined as they stand, with no separator added, so the slash has to come from
// the server URL or the stored path. Without a server URL the bare path is returned.
std::string QVEventDefinition::GetExternalResourcePath(std::string_view pictureName) const {
  const auto& resources = m_liveEventResponse->ExternalResources;
  if (!resources) return {};
  const auto it = resources->find(std::string(pictureName));
  if (it == resources->end()) return {};
  return Custom().productionServerUrl.value_or(std::string()) + it->second;
}

// Keeps the record's order and puts the atlas bundle last, unless it is already listed. The lookup
// is called just when the record names an atlas.
std::vector<std::string> QVEventDefinition::GetAssetBundleNames(AtlasBundleLookup bundleOfAsset) const {
  std::vector<std::string> names = Custom().assetBundles.value_or(std::vector<std::string>{});
  if (bundleOfAsset && Custom().eventAtlasName) {
    if (const auto bundle = bundleOfAsset(*Custom().eventAtlasName)) {
      if (std::find(names.begin(), names.end(), *bundle) == names.end()) names.push_back(*bundle);
    }
  }
  return names;
}

// Runs in one or two passes. If the atlas lies in a bundle that is not loaded, the first pass
// starts the load and returns, and the load callback calls this method again to do the rest.
// Without an asset bundle service the template is looked up directly.
void QVEventDefinition::CreateEventResourceSprite() {
  const std::string atlasName = Custom().eventAtlasName.value_or(std::string());
  if (atlasName.empty()) return;
  if (ServiceLocator::Instance().HasService<IAssetBundleService>()) {
    IAssetBundleService& bundles = ServiceLocator::Instance().GetService<IAssetBundleService>();
    const std::shared_ptr<const AssetMapBundle> bundle =
        bundles.IsAssetBundled(atlasName) ? bundles.GetBundleInfoForAsset(atlasName) : nullptr;
    if (bundle && !bundles.IsAssetBundleLoaded(bundle->name)) {
      // A weak reference lets the definition go away during the load, in which case the callback
      // does nothing. The definition has to be owned by a shared_ptr, or this reference is empty
      // from the start and the second pass does not happen.
      const std::weak_ptr<QVEventDefinition> self = weak_from_this();
      const std::string bundleName = bundle->name;
      bundles.LoadAssetBundleAsync(
          bundleName, nullptr,
          [self, atlasName, bundleName](const AssetBundleMap&, const std::optional<std::string>& error) {
            if (error) {
              ErrorReporting::RecordException(
                  "FailedToLoadEventAtlasException", "Event atlas asset bundle couldn't be loaded",
                  ErrorKeys{{"atlas_name", atlasName}, {"bundle_name", bundleName}, {"error", *error}});
              return;
            }
            if (const std::shared_ptr<QVEventDefinition> definition = self.lock()) definition->CreateEventResourceSprite();
          },
          BundlePriority::Medium);
      return;
    }
  }
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(atlasName);
  if (!prefab) return;
  // The template is built only to read its atlas.
  platform::GameObject* object = prefab->Instantiate();
  if (!object) return;
  const platform::UIAtlas* atlas = object->GetComponent<platform::UIAtlas>();
  std::shared_ptr<platform::UIAtlas::Page> page;
  if (atlas) {
    // The page is copied because the atlas component belongs to the object destroyed below. The
    // copy is what the sprite lookup and EventAtlas use afterwards.
    page = std::make_shared<platform::UIAtlas::Page>(atlas->page);
    if (page->name.empty()) page->name = atlasName;
  }
  object->engine().Destroy(object);
  if (!page) return;
  // Stored before the sprite lookup, so the atlas is available even when the icon sprite or the
  // page picture is missing.
  m_eventAtlas = page;
  const platform::UISpriteData* sprite = page->GetSprite(Custom().eventResourceIconSpriteName);
  if (!sprite || !page->mainTexture) return;
  // Worked example for the rectangle below: in a texture 512 high, a sprite at y 100 with height
  // 64 gets a bottom edge of 512 - 100 - 64 = 348.
  const std::shared_ptr<platform::Texture2D>& texture = page->mainTexture;
  // Atlas rectangles count from the top, texture rectangles from the bottom.
  _resSprite = platform::Sprite::Create(
      texture,
      platform::Rect{static_cast<float>(sprite->x), static_cast<float>(texture->height() - sprite->y - sprite->height),
                     static_cast<float>(sprite->width), static_cast<float>(sprite->height)},
      {0.5f, 0.5f});
}

// Tiers without a reward are skipped, so the result can be shorter than the tier list, and a
// position in it is not a tier index. The rewards follow the beacon level at the time of the call,
// so a stored result can become outdated.
std::vector<std::pair<std::string, std::int32_t>> QVEventDefinition::GetRewards() const {
  std::vector<std::pair<std::string, std::int32_t>> rewards;
  const auto beacon = GetBeaconType(GetEventType());
  for (const auto& tier : rewardTiers) {
    const auto tierRewards = QVEventBeaconRewards::GetFeatureRewards(tier, beacon, 0);
    if (!tierRewards.empty()) rewards.push_back(tierRewards.front());
  }
  return rewards;
}

// The three camp event types share one beacon. A type not listed here gets None.
FeatureBeaconType QVEventDefinition::GetBeaconType(QVEventType eventType) {
  switch (eventType) {
    case QVEventType::Grinding:
      return FeatureBeaconType::GrindingEvent;
    case QVEventType::Merge5:
    case QVEventType::MergeCombo:
    case QVEventType::CampAndChill:
      return FeatureBeaconType::CampEvent;
    default:
      return FeatureBeaconType::None;
  }
}

// Default moment for the time queries. Without an attached timer service it falls back to QVDate's
// own clock.
UtcDateTime QVEventDefinition::SyncedNow() {
  if (const ITimerService* timer = QVDate::AttachedTimerService()) return timer->UtcNow();
  return QVDate::UtcNow();
}

// Tests the times from earliest to latest, which works because the constructor enforces teaser,
// start, end in that order. With a teaser at 10:00, start at 12:00 and end at 14:00, exactly 12:00
// is Live and exactly 14:00 is Finished. If teaser and start coincide, Countdown does not occur.
QVEventDefinition::EventState QVEventDefinition::GetEventState(UtcDateTime now) const {
  // A span of exactly zero counts as passed.
  if (GetTimeUntilEventTeaeser(now) > TimeSpan::zero()) return EventState::Pending;
  if (GetTimeUntilEventStarts(now) > TimeSpan::zero()) return EventState::Countdown;
  if (GetTimeUntilEventEnds(now) > TimeSpan::zero()) return EventState::Live;
  return EventState::Finished;
}

// State and span use the same moment, so a returned span is above zero. Reading the clock twice
// could pair a Live state with a time that has already run out.
std::optional<QVEventDefinition::TimerTerm> QVEventDefinition::GetEventTimerLongTerm(UtcDateTime now) const {
  switch (GetEventState(now)) {
    case EventState::Live:
      return TimerTerm{"Script/Event_Camp_Side_Button_During", GetTimeUntilEventEnds(now)};
    case EventState::Countdown:
      return TimerTerm{"Script/Event_Camp_Side_Button_Before", GetTimeUntilEventStarts(now)};
    default:
      return std::nullopt;
  }
}

// The remaining time fills the placeholder of the translated term. Pending and Finished give an
// empty text.
std::string QVEventDefinition::GetEventTimerLongText(UtcDateTime now) const {
  const std::optional<TimerTerm> timer = GetEventTimerLongTerm(now);
  return timer ? TextFormat::Format(TermTable::Translate(timer->term), {FormatTimeSpan(timer->span)}) : std::string();
}

// The colour covers the label but not the time. The space between them is part of the closing
// constant.
std::string QVEventDefinition::GetEventTimerShortText(UtcDateTime now) const {
  switch (GetEventState(now)) {
    case EventState::Live:
      return kShortTimerColorOpen + TermTable::Translate("Script/EndsIn") + kShortTimerColorClose +
             FormatTimeSpanWithUnits(GetTimeUntilEventEnds(now));
    case EventState::Countdown:
      return kShortTimerColorOpen + TermTable::Translate("Script/StartsIn") + kShortTimerColorClose +
             FormatTimeSpanWithUnits(GetTimeUntilEventStarts(now));
    default:
      return {};
  }
}

std::string QVEventDefinition::FormatTimeSpan(TimeSpan span) {
  return EventTimeSpanFormat::FormatTimeSpan(span);
}
std::string QVEventDefinition::FormatTimeSpanWithUnits(TimeSpan span) {
  return EventTimeSpanFormat::FormatTimeSpanWithUnits(span);
}
std::string QVEventDefinition::FormatTimeSpanSingleUnit(TimeSpan span) {
  return EventTimeSpanFormat::FormatTimeSpanSingleUnit(span);
}

// Null selects the definition's own tiers, whereas an empty list passed in is used as given and
// yields no progress.
std::optional<QVEventProgress> QVEventDefinition::GetEventProgress(std::int32_t points,
                                                                   const RewardTierList* tiers) const {
  return GetEventProgress(points, tiers ? *tiers : rewardTiers);
}

// Stops at the first tier whose threshold lies above the points, or at the last one. With
// thresholds 100, 250 and 400, 180 points give level 1 with 80 of 150, and exactly 100 give level
// 1 with 0 of 150. 450 points end in the last tier and give level 3 with 150 of 150. A list passed
// in needs ascending thresholds and levels equal to its indexes, as the constructor makes them.
std::optional<QVEventProgress> QVEventDefinition::GetEventProgress(std::int32_t points, const RewardTierList& tiers) {
  std::int32_t previousThreshold = 0;
  const auto last = static_cast<std::int32_t>(tiers.size()) - 1;
  for (const auto& tier : tiers) {
    if (tier.scoreThreshold > points || tier.level == last) {
      // 64-bit so that extreme thresholds cannot overflow the differences.
      const std::int64_t span = static_cast<std::int64_t>(tier.scoreThreshold) - previousThreshold;
      const std::int64_t inside = static_cast<std::int64_t>(points) - previousThreshold;
      QVEventProgress progress;
      // The extra level can occur just in the last tier, since an earlier one is chosen when its
      // threshold is still above the points. It turns the last index into the tier count, which
      // marks the track as complete.
      progress.level = tier.level + (inside >= span ? 1 : 0);
      progress.pointsInCurrentTier = static_cast<std::int32_t>(span);
      progress.progressInCurrentTier = static_cast<std::int32_t>(std::min(inside, span));
      return progress;
    }
    previousThreshold = tier.scoreThreshold;
  }
  return std::nullopt;
}

}  // namespace ashvale
