#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/seasonal_offers/SeasonalOffersExperimentData.h"
#include "save/records/SaveData_FlyByShops.h"

namespace ashvale {

class Logger;
class SaveData_PlayerData;

// What the seasonal offers manager asks of the game. An unset entry answers as without that part:
// no experiment, clock 0, not in the camp, no dragon power, every bundle loaded, no gem pack.
struct SeasonalOffersServices {
  // The experiment's current JSON; none when it is absent.
  std::function<std::optional<nlohmann::json>()> experimentJson;
  // The server-synchronised clock, Unix seconds: every offer window, the promo cooldown and the tab
  // times are measured on it, so moving the device clock opens or expires nothing.
  std::function<std::int64_t()> nowSynced;
  // Whether the clock holds the server's time yet. Until it does no offer counts as running or
  // over and no dialog opens, so a device clock set forward opens or expires nothing before the
  // server's time corrects it. Unset: always.
  std::function<bool()> clockKnown;
  std::function<void()> savePlayerFile;
  std::function<void(const std::map<std::string, std::string>& fields)> funnel;
  std::function<bool()> isInCamp;
  std::function<std::int32_t()> campDragonPower;
  std::function<bool(const std::string& bundle)> isBundleLoaded;
  std::function<void(const std::string& bundle, std::function<void()> done)> preloadBundle;
  // Whether a gem pack of the tabbed shop carries the tag.
  std::function<bool(const std::string& tag)> isIAPItem;
  std::function<bool(const std::string& templateName)> isKnownTemplate;
  // Queue the dialogs (enqueued, screen not obscured).
  std::function<void(const std::string& rewardTemplate)> queueIntro;
  std::function<void(const SeasonalOffersExperimentData::SeasonalOffer& offer, const std::string& image,
                     const std::string& header, const std::string& body)>
      queuePromo;
};

// The seasonal offers: turns the experiment "av_seasonal_offers" into the offers running now,
// answers the shops' questions about them, announces a season with an intro dialog and a free item,
// shows a promo dialog on camp merges with a cooldown, reports the offer funnel and keeps its record
// in the player file.
class SeasonalOffersManager {
 public:
  using SeasonalOffer = SeasonalOffersExperimentData::SeasonalOffer;
  static constexpr const char* kSeasonalOfferTag = "Seasonal_Offer";
  static constexpr const char* kSaveIDSeasonalSubstring = "Seasonal_";
  // The tabbed shop's tabs the record keeps an opening time of.
  enum class ShopTab { Egg = 0, Treasure = 1, Gems = 2, Build = 3 };
  enum class ItemKind { Catalogue, Build, GemPack };

  explicit SeasonalOffersManager(SeasonalOffersServices services);

  static Logger& _log();

  // --- Queries.
  const SeasonalOffersExperimentData* Data() const { return m_data ? &*m_data : nullptr; }
  bool AreSeasonalOffersEnabled() const;
  bool IsOfferActive(const SeasonalOffer* offer) const;
  bool IsOfferExpired(const SeasonalOffer* offer) const;
  const SeasonalOffer* GetOfferWithTag(const std::string& tag) const;
  bool IsOfferActive(const std::string& tag) const { return IsOfferActive(GetOfferWithTag(tag)); }
  const SeasonalOffer* GetActiveSeasonalOffer(const std::vector<std::string>* tags) const;
  const SeasonalOffer* GetActiveSeasonalOffer(const std::string& saveId) const;
  const std::vector<std::string>& GetActiveOfferTags();
  bool HasSeasonalOfferTag(const std::vector<std::string>& tags);
  bool HasActiveOfferAtTime(std::int64_t unixSeconds) const;
  static bool ContainsSeasonalOffer(const std::vector<std::string>* tags);
  // A catalogue item or gem pack by its tags, a build item by its save id.
  static bool IsSeasonalOffer(ItemKind kind, const std::vector<std::string>& tags, const std::string& saveId);
  static std::int32_t GetDiscountOfferPercent(const SeasonalOffer* offer);
  std::int64_t GetSecondsLeftForSeasonalOffer(const SeasonalOffer* offer) const;
  const SeasonalOffer* GetOfferForPromo() const;
  bool IsOfferPopupOnCooldown() const;
  bool ShouldBadgeItem(ItemKind kind, const std::vector<std::string>& tags, const std::string& saveId) const;
  bool HaveSeenIntroPopup() const;
  bool ShouldShowIntroPopup() const;
  bool IsIAPItem(const std::string& tag) const;
  const SeasonalOffersExperimentData::SeasonalOfferAssetData* GetAssetData() const;
  const SaveData_SeasonalOffers& SaveData() const { return m_saveData; }
  const std::vector<SeasonalOffer>& CachedActiveOffers() const { return _cachedActiveSeasonalOffers; }

  // --- Commands.
  void Init();
  void OnVireqUpdated();
  // A board action of the camp or a level (2: a merge).
  void OnMergeAction(std::int32_t actionType);
  void OnEnterCamp() { TryEnqueueIntroPopup(); }
  void MarkTabSeen(ShopTab tab);
  void MarkTabSeen(std::int32_t tab);
  void OnSeasonalOfferPurchased(const std::string& offerId);
  void OnSeasonalOfferItemEvent(const std::string& eventType, ItemKind kind, const std::vector<std::string>& tags,
                                const std::string& saveId);
  // A completed purchase: the pack's tags when the event data is a gem pack, none for other data.
  void OnIapPurchaseSuccess(const std::optional<std::vector<std::string>>& packTags, const std::string& packSaveId);
  void SendSeasonalOfferFunnelEvent(const std::string& step, const std::string& type, std::int64_t secondsRemaining) const;
  void SendExpiredSeasonalOfferEvent(const std::string& offerId) const;
  // The intro's reward was taken. `save` saves the player file with the reward's orb in one save set;
  // without it the player file alone is saved.
  void OnIntroPopupClosed(const std::function<void()>& save = {});
  void ShowSeasonalOfferPromoPopup(const SeasonalOffer& offer);
  void ShowSeasonalOfferIntroPopup();
  void TryEnqueueTeaserPopup();
  void TryEnqueueIntroPopup();
  void PreloadAssetBundles();
  void RefreshCachedActiveSeasonalOffers();
  void Update(float deltaTime);
  void Save();
  SaveData_SeasonalOffers GetSaveDataObject() const { return m_saveData; }
  void OnSave(SaveData_PlayerData& record) const;
  void OnLoad(const SaveData_PlayerData& record);

 private:
  std::int64_t Now() const { return m_services.nowSynced ? m_services.nowSynced() : 0; }
  bool ClockKnown() const { return !m_services.clockKnown || m_services.clockKnown(); }
  bool IsBundleLoaded(const std::string& bundle) const;
  void ReadExperiment();
  static bool Contains(const std::vector<std::string>& list, const std::string& value);
  static void Remove(std::vector<std::string>& list, const std::string& value);

  SeasonalOffersServices m_services;
  std::optional<SeasonalOffersExperimentData> m_data;
  SaveData_SeasonalOffers m_saveData;
  std::vector<std::string> _activeOfferTagsCache;
  bool _isPreLoadingAssetBundles = false;
  std::vector<SeasonalOffer> _cachedActiveSeasonalOffers;
  bool _shouldUpdate = false;
  // A refresh asked for while the clock was not known yet, run by the frame check once it is.
  bool _refreshOwed = false;
  float _nextUpdateTickInS = 0.0f;
};

}  // namespace ashvale
