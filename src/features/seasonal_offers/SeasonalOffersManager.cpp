/*
 * Turns the experiment's JSON into the offers running now and drives the season's popups, funnel
 * events and saved record from it. ReadExperiment fills m_data, and the queries answer from m_data
 * together with the clock the services supply. OnVireqUpdated rereads the experiment, starts a new
 * season in m_saveData when the season id changed, and rebuilds the cached offers, which Update
 * then thins out as they are bought or end. m_saveData holds what the player has seen and bought
 * and travels through OnSave and OnLoad. Loading belongs before OnVireqUpdated, because the season
 * comparison reads the loaded record.
 */
#include "features/seasonal_offers/SeasonalOffersManager.h"

#include <algorithm>
#include <utility>

#include "net/Logger.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {
namespace {

constexpr const char* kTypeIap = "seasonal_offer_iap";
constexpr const char* kTypeBundle = "seasonal_offer_bundle";
constexpr const char* kTypeFreeItem = "seasonal_offer_free_item";
constexpr std::int32_t kMatchAction = 2;
constexpr float kUpdateIntervalS = 10.0f;

}  // namespace

// The logger is created on the first call and the same reference is returned afterwards.
Logger& SeasonalOffersManager::_log() {
  static Logger& logger = Logger::Factory::Create("SeasonalOffersManager");
  return logger;
}

SeasonalOffersManager::SeasonalOffersManager(SeasonalOffersServices services) : m_services(std::move(services)) {
  _activeOfferTagsCache.reserve(4);
}

bool SeasonalOffersManager::Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Erases the first match only, which is enough for the known offers: an id is added there only
// after Contains has failed to find it. A missing value leaves the list as it is.
void SeasonalOffersManager::Remove(std::vector<std::string>& list, const std::string& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

// Replaces m_data as a whole, so offer pointers obtained from the queries before this call must
// not be used after it. An unset service, an absent experiment and a JSON null all end with no
// data.
void SeasonalOffersManager::ReadExperiment() {
  std::optional<nlohmann::json> json = m_services.experimentJson ? m_services.experimentJson() : std::nullopt;
  // The config's default is an empty record: present, with every switch off.
  if (!json || json->is_null()) {
    m_data.reset();
    return;
  }
  m_data = SeasonalOffersExperimentData::FromJson(*json);
  m_data->ParseData();
}

// --- Queries.

bool SeasonalOffersManager::AreSeasonalOffersEnabled() const {
  // An enabled experiment with an empty ActiveSeasonalOffers still counts as off, even if
  // ActiveSeasonalOffersSaveIds has entries.
  return m_data && m_data->SeasonalOffersEnabled && !m_data->ActiveSeasonalOffers.empty();
}

// Both ends are exclusive. With StartTime 100 and EndTime 200 the offer runs from 101 to 199; at
// 100 it is neither active nor expired, and at 200 IsOfferExpired takes over.
bool SeasonalOffersManager::IsOfferActive(const SeasonalOffer* offer) const {
  if (!offer || !ClockKnown()) return false;
  const std::int64_t now = Now();
  return offer->StartTime < now && now < offer->EndTime;
}

// While the clock is unknown this is false just as IsOfferActive is, so "not active" must not be
// read as "expired".
bool SeasonalOffersManager::IsOfferExpired(const SeasonalOffer* offer) const {
  return offer && ClockKnown() && Now() >= offer->EndTime;
}

// The pointer leads into m_data and is null when there is no data or no such tag. The lookup
// ignores the offer's time window; callers pair it with IsOfferActive.
const SeasonalOffersManager::SeasonalOffer* SeasonalOffersManager::GetOfferWithTag(const std::string& tag) const {
  return m_data ? SeasonalOffersExperimentData::Find(m_data->ActiveSeasonalOffers, tag) : nullptr;
}

// The order of the item's tags decides: the first tag that names a running offer wins. Tags that
// name no offer give a null pointer, which IsOfferActive answers with false.
const SeasonalOffersManager::SeasonalOffer* SeasonalOffersManager::GetActiveSeasonalOffer(
    const std::vector<std::string>* tags) const {
  if (!tags) return nullptr;
  for (const std::string& tag : *tags) {
    const SeasonalOffer* offer = GetOfferWithTag(tag);
    if (IsOfferActive(offer)) return offer;
  }
  return nullptr;
}

// Build items are looked up by save id in their own map, apart from the tag lookup above.
const SeasonalOffersManager::SeasonalOffer* SeasonalOffersManager::GetActiveSeasonalOffer(const std::string& saveId) const {
  if (!m_data) return nullptr;
  const SeasonalOffer* offer = SeasonalOffersExperimentData::Find(m_data->ActiveSeasonalOffersSaveIds, saveId);
  return IsOfferActive(offer) ? offer : nullptr;
}

// The returned reference is to a member that the next call clears and refills, and
// HasSeasonalOfferTag makes such a call too. Copy the list to keep it.
const std::vector<std::string>& SeasonalOffersManager::GetActiveOfferTags() {
  _activeOfferTagsCache.clear();
  if (!m_data) return _activeOfferTagsCache;
  for (const SeasonalOffer& offer : m_data->ActiveSeasonalOffers)
    if (IsOfferActive(&offer)) _activeOfferTagsCache.push_back(offer.OfferId);
  return _activeOfferTagsCache;
}

bool SeasonalOffersManager::HasSeasonalOfferTag(const std::vector<std::string>& tags) {
  const std::vector<std::string>& active = GetActiveOfferTags();
  return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) { return Contains(active, tag); });
}

// Tests the given time and not the clock, so it can be asked about a moment ahead and works before
// the server's time is known. The window is exclusive at both ends, as in IsOfferActive.
bool SeasonalOffersManager::HasActiveOfferAtTime(std::int64_t t) const {
  if (!AreSeasonalOffersEnabled()) return false;
  const auto within = [t](const SeasonalOffer& offer) { return offer.StartTime < t && t < offer.EndTime; };
  return std::any_of(m_data->ActiveSeasonalOffers.begin(), m_data->ActiveSeasonalOffers.end(), within) ||
         std::any_of(m_data->ActiveSeasonalOffersSaveIds.begin(), m_data->ActiveSeasonalOffersSaveIds.end(), within);
}

bool SeasonalOffersManager::ContainsSeasonalOffer(const std::vector<std::string>* tags) {
  return tags && Contains(*tags, kSeasonalOfferTag);
}

bool SeasonalOffersManager::IsSeasonalOffer(ItemKind kind, const std::vector<std::string>& tags, const std::string& saveId) {
  // The marker may stand anywhere in the save id, so "Hut_Seasonal_1" matches as well as
  // "Seasonal_Hut". The tags of a build item are not looked at.
  if (kind == ItemKind::Build) return saveId.find(kSaveIDSeasonalSubstring) != std::string::npos;
  return ContainsSeasonalOffer(&tags);
}

// -1 stands for no offer and keeps it apart from an offer with a discount of 0.
std::int32_t SeasonalOffersManager::GetDiscountOfferPercent(const SeasonalOffer* offer) {
  return offer ? offer->DiscountPercent : -1;
}

// The result is not clamped: with EndTime 1000 it is 10 at 990 and -1 at 1001. A negative value
// can therefore mean an ended offer as well as no offer.
std::int64_t SeasonalOffersManager::GetSecondsLeftForSeasonalOffer(const SeasonalOffer* offer) const {
  return offer ? offer->EndTime - Now() : -1;
}

const SeasonalOffersManager::SeasonalOffer* SeasonalOffersManager::GetOfferForPromo() const {
  if (!m_data) return nullptr;
  const SeasonalOffer* best = nullptr;
  // Picks the running offer that ends soonest. The strict comparison keeps the earlier one on a
  // tie: end times 500, 300, 300 give the first 300.
  for (const SeasonalOffer& offer : m_data->ActiveSeasonalOffers)
    if (IsOfferActive(&offer) && (!best || offer.EndTime < best->EndTime)) best = &offer;
  return best;
}

bool SeasonalOffersManager::IsOfferPopupOnCooldown() const {
  // A time below 1 means no promo has been recorded yet, so the first one is not held back.
  if (m_saveData.LastSeenPromoTime < 1) return false;
  const std::int64_t cooldown = m_data ? m_data->PopupCooldownSeconds : -1;
  // A negative cooldown, which is also the answer without data, blocks every promo after the
  // first. With 3600 and a promo seen at 10000, 13599 is still on cooldown and 13600 is not.
  if (cooldown < 0) return true;
  return Now() - m_saveData.LastSeenPromoTime < cooldown;
}

bool SeasonalOffersManager::ShouldBadgeItem(ItemKind kind, const std::vector<std::string>& tags,
                                            const std::string& saveId) const {
  if (!IsSeasonalOffer(kind, tags, saveId)) return false;
  // Each item kind is measured against the tab that sells it; a kind that is neither Catalogue nor
  // Build falls to the gem tab.
  const std::int64_t tabTime = kind == ItemKind::Catalogue ? m_saveData.LastOpenedShopTab_Chest
                               : kind == ItemKind::Build   ? m_saveData.LastOpenedShopTab_Build
                                                           : m_saveData.LastOpenedShopTab_Gem;
  // A tab that was never opened always badges its seasonal items. Otherwise the badge returns once
  // the retrigger time has passed: opened at 1000 with 600 seconds, it is back at 1600.
  if (tabTime <= 0) return true;
  const std::int64_t retrigger = m_data ? m_data->StoreBadgeRetriggerSeconds : 0;
  return Now() - tabTime >= retrigger;
}

bool SeasonalOffersManager::HaveSeenIntroPopup() const {
  return AreSeasonalOffersEnabled() && !m_saveData.ShouldShowIntroPopup;
}

// This is the experiment's switch. The field of the same name in m_saveData says whether this
// player still has the dialog to come, and TryEnqueueIntroPopup needs both.
bool SeasonalOffersManager::ShouldShowIntroPopup() const {
  return m_data && m_data->IntroPopupData && m_data->IntroPopupData->shouldShowPopup;
}

bool SeasonalOffersManager::IsIAPItem(const std::string& tag) const {
  if (tag.empty() || !m_services.isIAPItem) return false;
  return m_services.isIAPItem(tag);
}

const SeasonalOffersExperimentData::SeasonalOfferAssetData* SeasonalOffersManager::GetAssetData() const {
  return m_data && m_data->AssetData ? &*m_data->AssetData : nullptr;
}

bool SeasonalOffersManager::IsBundleLoaded(const std::string& bundle) const {
  return !m_services.isBundleLoaded || m_services.isBundleLoaded(bundle);
}

// --- Commands.

void SeasonalOffersManager::Init() {
  // The experiment may have arrived before the manager listened: read it as an update would.
  OnVireqUpdated();
}

// The order matters: the data is read first, a new season then empties the offer lists, and only
// after that does the refresh compare the offers with those lists.
void SeasonalOffersManager::OnVireqUpdated() {
  ReadExperiment();
  if (m_data && m_data->SeasonalOffersEnabled) {
    if (m_data->SeasonId.empty()) {
      // Without an id, seasons cannot be told apart, so the record is left alone.
      _log().Error("Seasonal offers are enabled, but SeasonId is null");
    } else if (m_saveData.SeasonId.value_or(std::string()) != m_data->SeasonId) {
      m_saveData.ShouldShowIntroPopup = true;
      m_saveData.SeasonId = m_data->SeasonId;
      m_saveData.KnownActiveOffers.clear();
      m_saveData.PurchasedOffers.clear();
      // Saved before the dialog is tried, so the pending intro survives even when the camp, the
      // bundle or the clock holds it back now.
      Save();
      TryEnqueueIntroPopup();
    }
  }
  PreloadAssetBundles();
  RefreshCachedActiveSeasonalOffers();
}

void SeasonalOffersManager::OnMergeAction(std::int32_t actionType) {
  if (actionType == kMatchAction) TryEnqueueTeaserPopup();
}

void SeasonalOffersManager::MarkTabSeen(ShopTab tab) {
  switch (tab) {
    case ShopTab::Treasure: m_saveData.LastOpenedShopTab_Chest = Now(); break;
    case ShopTab::Build: m_saveData.LastOpenedShopTab_Build = Now(); break;
    case ShopTab::Gems: m_saveData.LastOpenedShopTab_Gem = Now(); break;
    case ShopTab::Egg: break;
  }
  Save();
}

void SeasonalOffersManager::MarkTabSeen(std::int32_t tab) {
  // Only 1 to 3 have a stored opening time. 0 and unknown numbers skip the cast and merely save.
  if (tab >= 1 && tab <= 3) {
    MarkTabSeen(static_cast<ShopTab>(tab));
    return;
  }
  Save();
}

// A repeated report of the same purchase changes nothing and causes no second save.
void SeasonalOffersManager::OnSeasonalOfferPurchased(const std::string& offerId) {
  if (Contains(m_saveData.PurchasedOffers, offerId)) return;
  m_saveData.PurchasedOffers.push_back(offerId);
  Save();
}

void SeasonalOffersManager::OnSeasonalOfferItemEvent(const std::string& eventType, ItemKind kind,
                                                     const std::vector<std::string>& tags, const std::string& saveId) {
  // The pointer is null when the offer is not running at this moment, so a purchase finished after
  // the end is logged and not recorded.
  const SeasonalOffer* offer = kind == ItemKind::Build ? GetActiveSeasonalOffer(saveId) : GetActiveSeasonalOffer(&tags);
  if (!offer) {
    if (kind == ItemKind::Build)
      _log().Error("Tried sending seasonal offer funnel event " + eventType + " for invalid seasonal offer item " + saveId);
    else
      _log().Error("Tried sending seasonal offer funnel event for invalid seasonal offer item " + saveId);
    return;
  }
  // The offer may go away with the purchase's save: keep what the event needs.
  const std::string offerId = offer->OfferId;
  // Taken before the purchase is recorded, while the offer pointer is still good.
  const std::int64_t secondsLeft = GetSecondsLeftForSeasonalOffer(offer);
  if (eventType == "success") OnSeasonalOfferPurchased(offerId);
  SendSeasonalOfferFunnelEvent(eventType, kind == ItemKind::GemPack ? kTypeIap : kTypeBundle, secondsLeft);
}

void SeasonalOffersManager::OnIapPurchaseSuccess(const std::optional<std::vector<std::string>>& packTags,
                                                 const std::string& packSaveId) {
  if (!packTags) {
    _log().Error("Iap Purchase Success event had invalid data!");
    return;
  }
  // The general tag only marks the pack as seasonal. The offer itself is found afterwards through
  // the pack's other tags.
  if (!Contains(*packTags, kSeasonalOfferTag)) return;
  OnSeasonalOfferItemEvent("success", ItemKind::GemPack, *packTags, packSaveId);
}

void SeasonalOffersManager::SendSeasonalOfferFunnelEvent(const std::string& step, const std::string& type,
                                                         std::int64_t secondsRemaining) const {
  if (!AreSeasonalOffersEnabled() || !m_services.funnel) return;
  m_services.funnel({{"offer_type", type}, {"step", step}, {"timer", std::to_string(secondsRemaining)}});
}

void SeasonalOffersManager::SendExpiredSeasonalOfferEvent(const std::string& offerId) const {
  // The id is all that is needed here, since the offer may already be gone from the experiment. If
  // no gem pack carries it as a tag, it is reported as a bundle.
  SendSeasonalOfferFunnelEvent("expired", IsIAPItem(offerId) ? kTypeIap : kTypeBundle, 0);
}

void SeasonalOffersManager::OnIntroPopupClosed(const std::function<void()>& save) {
  // Cleared before the save runs, so the file that records the reward also records that the dialog
  // is done. The other order could offer the reward again after a reload.
  m_saveData.ShouldShowIntroPopup = false;
  if (save) save();
  else Save();
  const std::int64_t end = m_data && m_data->IntroPopupData ? m_data->IntroPopupData->endTime : 0;
  SendSeasonalOfferFunnelEvent("click_on_popup", kTypeFreeItem, end - Now());
  SendSeasonalOfferFunnelEvent("success", kTypeFreeItem, end - Now());
}

void SeasonalOffersManager::ShowSeasonalOfferPromoPopup(const SeasonalOffer& offer) {
  // The argument usually refers into m_data, and the callbacks and the save below run before the
  // last use. The copy keeps EndTime valid whatever they do to the data.
  const SeasonalOffer shown = offer;
  if (m_services.queuePromo) {
    const auto* assets = GetAssetData();
    // A static object gives the reference something lasting to bind to when there is no asset
    // data; the dialog then gets its default strings.
    static const SeasonalOffersExperimentData::SeasonalOfferAssetData kEmpty;
    const auto& a = assets ? *assets : kEmpty;
    m_services.queuePromo(shown, a.promoImagePrefab, a.promoHeaderTextLocKey, a.promoBodyTextLocKey);
  }
  m_saveData.LastSeenPromoTime = Now();
  Save();
  SendSeasonalOfferFunnelEvent("visible", kTypeIap, shown.EndTime - Now());
}

void SeasonalOffersManager::ShowSeasonalOfferIntroPopup() {
  // Requires m_data and its IntroPopupData. TryEnqueueIntroPopup has checked both through
  // ShouldShowIntroPopup; another caller has to do the same.
  const auto& intro = *m_data->IntroPopupData;
  // An unset lookup counts as an unknown item, so no dialog opens for a reward that cannot be
  // confirmed.
  if (!m_services.isKnownTemplate || !m_services.isKnownTemplate(intro.rewardItemName)) {
    _log().Error("Invalid free reward Item, failed to get match obejct def for item " + intro.rewardItemName);
    return;
  }
  if (m_services.queueIntro) m_services.queueIntro(intro.rewardItemName);
  SendSeasonalOfferFunnelEvent("visible", kTypeFreeItem, intro.endTime - Now());
}

// Each early return leaves LastSeenPromoTime alone, so a failed try does not start the cooldown
// and the next merge may try again.
void SeasonalOffersManager::TryEnqueueTeaserPopup() {
  if (!m_data || !AreSeasonalOffersEnabled()) return;
  if (IsOfferPopupOnCooldown()) return;
  const SeasonalOffer* offer = GetOfferForPromo();
  if (!offer) return;
  const auto* assets = GetAssetData();
  // With the bundle missing, this merge only starts the load. The dialog waits for a later merge.
  if (!IsBundleLoaded(assets ? assets->assetBundleName : std::string())) {
    PreloadAssetBundles();
    return;
  }
  if (m_services.isInCamp && m_services.isInCamp() && IsOfferActive(offer)) ShowSeasonalOfferPromoPopup(*offer);
}

void SeasonalOffersManager::TryEnqueueIntroPopup() {
  if (!m_data || !ShouldShowIntroPopup()) return;
  // Unlike the bundle check, an unset camp check means "not in the camp". OnEnterCamp repeats the
  // attempt on entry.
  if (!m_services.isInCamp || !m_services.isInCamp()) return;
  if (!AreSeasonalOffersEnabled()) return;
  if (m_saveData.SeasonId.value_or(std::string()).empty()) return;
  const auto* assets = GetAssetData();
  if (!IsBundleLoaded(assets ? assets->assetBundleName : std::string())) {
    PreloadAssetBundles();
    return;
  }
  if (!ClockKnown()) return;  // the frame check tries again once the server's time is known
  const auto& intro = *m_data->IntroPopupData;
  const std::int32_t power = m_services.campDragonPower ? m_services.campDragonPower() : 0;
  if (power < intro.minDragonPower) return;
  const std::int64_t now = Now();
  // Here both ends are inclusive, unlike the offer windows: with 100 to 200, the dialog may open
  // at 100 and at 200.
  if (now < intro.startTime || now > intro.endTime) return;
  if (!m_saveData.ShouldShowIntroPopup) return;
  ShowSeasonalOfferIntroPopup();
}

void SeasonalOffersManager::PreloadAssetBundles() {
  if (!m_data) {
    _log().Error("Experiment Data for Seasonal Offer is null");
    return;
  }
  if (!AreSeasonalOffersEnabled()) return;
  const auto* assets = GetAssetData();
  if (!assets || assets->assetBundleName.empty()) {
    _log().Error("Error Loading Seasonal Offers Bundle: Experiment Data is missing asset bundle Name");
    return;
  }
  // Several paths ask for the bundle, and the flag keeps them to one load at a time.
  if (_isPreLoadingAssetBundles || !m_services.preloadBundle) return;
  // Set before the call, because a service may run its callback at once; set afterwards, the flag
  // would stay true and block later loads. The callback captures this, so the manager has to
  // outlive the load.
  _isPreLoadingAssetBundles = true;
  m_services.preloadBundle(assets->assetBundleName, [this] { _isPreLoadingAssetBundles = false; });
}

void SeasonalOffersManager::RefreshCachedActiveSeasonalOffers() {
  // Without data the cached offers and update flags stay as they were.
  if (!m_data) return;
  _cachedActiveSeasonalOffers.clear();
  _refreshOwed = false;
  if (!AreSeasonalOffersEnabled()) {
    _shouldUpdate = false;
    return;
  }
  if (!ClockKnown()) {
    // Which offers run and which are over waits for the server's time.
    _refreshOwed = true;
    _shouldUpdate = true;
    return;
  }
  std::vector<std::string>& known = m_saveData.KnownActiveOffers;
  // First drop known offers that the experiment no longer lists. Going backwards keeps the
  // remaining indexes right: with a, b, c and b gone, c has been checked before it moves into b's
  // place.
  for (std::size_t i = known.size(); i-- > 0;) {
    const std::string id = known[i];
    if (!SeasonalOffersExperimentData::Find(m_data->ActiveSeasonalOffers, id) &&
        !SeasonalOffersExperimentData::Find(m_data->ActiveSeasonalOffersSaveIds, id)) {
      SendExpiredSeasonalOfferEvent(id);
      known.erase(known.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // An offer that is over is reported only if it was known, and leaving the known list keeps a
  // later refresh from reporting it again. A running, unbought offer is cached and becomes known
  // if it was not. One that has not started is left for a later refresh.
  const auto walk = [&](const SeasonalOffersExperimentData::OfferMap& map) {
    for (const SeasonalOffer& offer : map) {
      const bool purchased = Contains(m_saveData.PurchasedOffers, offer.OfferId);
      if (Contains(known, offer.OfferId)) {
        if (IsOfferExpired(&offer)) {
          SendExpiredSeasonalOfferEvent(offer.OfferId);
          Remove(known, offer.OfferId);
        } else if (IsOfferActive(&offer) && !purchased) {
          _cachedActiveSeasonalOffers.push_back(offer);
        }
      } else if (IsOfferActive(&offer) && !purchased) {
        known.push_back(offer.OfferId);
        _cachedActiveSeasonalOffers.push_back(offer);
      }
    }
  };
  walk(m_data->ActiveSeasonalOffers);
  walk(m_data->ActiveSeasonalOffersSaveIds);
  // With nothing cached there is nothing for the frame check to watch, so Update returns at once
  // until another refresh.
  _shouldUpdate = !_cachedActiveSeasonalOffers.empty();
  Save();
}

void SeasonalOffersManager::Update(float deltaTime) {
  if (!_shouldUpdate) return;
  // The owed refresh runs on the first frame with a known clock, followed by the intro dialog that
  // the same missing clock had held back.
  if (_refreshOwed) {
    if (!ClockKnown()) return;
    RefreshCachedActiveSeasonalOffers();
    TryEnqueueIntroPopup();
    return;
  }
  // The check runs on the first call that finds the timer at zero or below. After a check, with
  // frames of 0.5 seconds, 20 calls count down from 10 and the 21st checks again.
  if (_nextUpdateTickInS > 0.0f) {
    _nextUpdateTickInS -= deltaTime;
    return;
  }
  for (std::size_t i = _cachedActiveSeasonalOffers.size(); i-- > 0;) {
    const SeasonalOffer& offer = _cachedActiveSeasonalOffers[i];
    // A bought offer leaves without an expired event, so the purchase test comes before the time
    // test.
    if (Contains(m_saveData.PurchasedOffers, offer.OfferId)) {
      _cachedActiveSeasonalOffers.erase(_cachedActiveSeasonalOffers.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (IsOfferExpired(&offer)) {
      // Sent before the erase, because offer refers to the vector element that the erase
      // overwrites or destroys.
      SendExpiredSeasonalOfferEvent(offer.OfferId);
      _cachedActiveSeasonalOffers.erase(_cachedActiveSeasonalOffers.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  _nextUpdateTickInS = kUpdateIntervalS;
}

void SeasonalOffersManager::Save() {
  if (m_services.savePlayerFile) m_services.savePlayerFile();
}

void SeasonalOffersManager::OnSave(SaveData_PlayerData& record) const {
  record.SeasonalOffersSaveData = m_saveData.Export();
}

void SeasonalOffersManager::OnLoad(const SaveData_PlayerData& record) {
  // A player file without this section starts from a default record, so nothing of the previously
  // loaded player remains.
  m_saveData = record.SeasonalOffersSaveData ? SaveData_SeasonalOffers(*record.SeasonalOffersSaveData)
                                             : SaveData_SeasonalOffers();
  // Makes the queries usable right after loading. The season check, the cached offers and the
  // dialogs are left to OnVireqUpdated.
  ReadExperiment();
}

}  // namespace ashvale
