/*
 * Checks the seasonal offer parser and the SeasonalOffersManager against scripted experiments and
 * a clock the tests set by hand. The data tests feed raw text or JSON in and read back offers and
 * logged errors. The manager tests use a Fixture whose services hand its fields to the manager and
 * record what the manager does. A test usually edits the experiment, calls OnVireqUpdated to have
 * it taken in, moves the clock, raises events or frames, and then compares the funnel, the dialogs
 * and the save data.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "features/seasonal_offers/SeasonalOffersManager.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/LogCapture.h"

#include "support/AllocationCount.h"

namespace ashvale {
namespace {

using Data = SeasonalOffersExperimentData;
using Kind = SeasonalOffersManager::ItemKind;

// 1/1/2027 00:00 UTC and a day.
constexpr std::int64_t kJan1 = 1798761600;
constexpr std::int64_t kDay = 86400;

std::vector<std::string> Ids(const Data::OfferMap& map) {
  std::vector<std::string> ids;
  for (const auto& offer : map) ids.push_back(offer.OfferId);
  return ids;
}

TEST(SeasonalOffersExperimentData, OfferListsSkipBadEntriesAndKeepTheFirstOfAnId) {
  struct Case {
    std::string raw;
    std::vector<std::string> ids;
    std::string logged;
  };
  // The dash splits start from end, so ISO dates with dashes are refused while 2027/1/3 passes. In
  // the third row the second a adds no entry and logs nothing. A bad entry costs only itself, so b
  // survives beside it. In the row of reversed and equal dates both entries go, since
  // 1/1/2027-1/1/2027 has an end that is not later than its start.
  const std::vector<Case> cases = {
      {"gems;1/1/2027-1/2/2027", {"gems"}, ""},
      {"gems;1/1/2027-1/2/2027,eggs;2027/1/3 10:30-2027/1/4 10:30:15", {"gems", "eggs"}, ""},
      {"a;1/1/2027-1/2/2027,a;1/5/2027-1/6/2027,b;1/1/2027-1/3/2027", {"a", "b"}, ""},
      {"a;2027-01-01-2027-01-02,b;1/1/2027-1/2/2027", {"b"}, "Found bad Vireq data for Seasonal Offer a;2027-01-01"},
      {"a;1/1/2027;1/2/2027,b;1/1/2027-1/2/2027", {"b"}, "Found bad Vireq data for Seasonal Offer a;1/1/2027;1/2/2027"},
      {"a,b;1/1/2027-1/2/2027", {"b"}, "Found bad Vireq data for Seasonal Offer a"},
      {";1/1/2027-1/2/2027", {}, "Found bad Vireq data for Seasonal Offer ;1/1/2027"},
      {"a;1/1/2027-", {}, "Found bad Vireq data for Seasonal Offer a;1/1/2027-"},
      {"a;13/40/2027-1/2/2027,b;1/1/2027-1/2/2027", {"b"}, "Found bad Vireq data for Seasonal Offer 13/40/2027-1/2/2027"},
      {"a;soon-later", {}, "Found bad Vireq data for Seasonal Offer soon-later"},
      {"a;1/2/2027-1/1/2027,b;1/1/2027-1/1/2027", {}, "the end is not after the start"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    testing_support::LogCapture log;
    // The map starts with an entry that no raw text names, so a parse that only appended would
    // leave stale in the ids. The empty text must drop it as well.
    Data::OfferMap map{{"stale", 0, 1, 0}};
    Data::ParseSeasonalOffers(c.raw, map);
    EXPECT_EQ(Ids(map), c.ids);
    if (c.logged.empty()) EXPECT_TRUE(log.Errors().empty());
    else EXPECT_TRUE(log.Contains(c.logged));
  }
  Data::OfferMap map;
  // A time of day moves the start by 6 * 3600 = 21600 s, while a bare date means 00:00 UTC.
  Data::ParseSeasonalOffers("a;1/1/2027 06:00-1/2/2027", map);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map[0].StartTime, kJan1 + 6 * 3600);
  EXPECT_EQ(map[0].EndTime, kJan1 + kDay);
}

// An id may stand in both lists, and its discount then goes to the ActiveSeasonalOffers copy
// alone: both:30 leaves the save id copy at 0. Seasonal_Tree is only in the save id list, so its
// 15 lands there.
TEST(SeasonalOffersExperimentData, DiscountsGoToTheTagKeyedOfferFirstAndBadOnesAreLogged) {
  testing_support::LogCapture log;
  Data data = Data::FromJson({{"active", "true"},
                              {"active_offers", "both;1/1/2027-1/3/2027,tag;1/1/2027-1/3/2027"},
                              {"active_offers_save_ids", "both;1/1/2027-1/3/2027,Seasonal_Tree;1/1/2027-1/3/2027"},
                              {"discount_offers", "both:30,Seasonal_Tree:15,tag:ten,ghost:5,broken"},
                              {"popup_cooldown_seconds", "3600"}});
  data.ParseData();
  EXPECT_TRUE(data.SeasonalOffersEnabled);
  EXPECT_EQ(data.PopupCooldownSeconds, 3600);
  EXPECT_EQ(Data::Find(data.ActiveSeasonalOffers, "both")->DiscountPercent, 30);
  EXPECT_EQ(Data::Find(data.ActiveSeasonalOffersSaveIds, "both")->DiscountPercent, 0);
  EXPECT_EQ(Data::Find(data.ActiveSeasonalOffersSaveIds, "Seasonal_Tree")->DiscountPercent, 15);
  // ten is no number, so tag keeps its 0 and the entry is logged. ghost parses but matches neither
  // list, and broken has no colon to split at.
  EXPECT_EQ(Data::Find(data.ActiveSeasonalOffers, "tag")->DiscountPercent, 0);
  EXPECT_TRUE(log.Contains("Found bad Vireq data for Discount Offer tag"));
  EXPECT_TRUE(log.Contains("Found bad Vireq data for Discount Offer ghost: no matching offer found in Active Seasonal Offers"));
  EXPECT_TRUE(log.Contains("Found bad Vireq data for Discount Offer broken"));
  // Missing nested records become empty ones.
  ASSERT_TRUE(data.AssetData && data.IntroPopupData);
  EXPECT_TRUE(data.AssetData->assetBundleName.empty());
  EXPECT_FALSE(data.IntroPopupData->shouldShowPopup);
}

TEST(SeasonalOffersExperimentData, NestedRecordsReadAsObjectsOrTexts) {
  const Data data = Data::FromJson(
      {{"asset_data", R"({"asset_bundle_name":"seasonal","promo_image_prefab":"Promo"})"},
       {"intro_popup_data", {{"enable_popup", true}, {"reward_prefab", "Chest_1"},
                             {"start_time", "2027-01-01T00:00:00Z"}, {"end_time", "1/2/2027"},
                             {"minimum_dragon_power", 12}}}});
  ASSERT_TRUE(data.AssetData && data.IntroPopupData);
  EXPECT_EQ(data.AssetData->assetBundleName, "seasonal");
  EXPECT_EQ(data.AssetData->promoImagePrefab, "Promo");
  EXPECT_TRUE(data.IntroPopupData->shouldShowPopup);
  EXPECT_EQ(data.IntroPopupData->startTime, kJan1);
  EXPECT_EQ(data.IntroPopupData->endTime, kJan1 + kDay);
  EXPECT_EQ(data.IntroPopupData->minDragonPower, 12);
}

// A manager over fake services: a settable synced clock, recorded funnel events, saves and dialogs.
struct Fixture {
  nlohmann::json experiment = nlohmann::json::object();
  std::int64_t now = kJan1 + kDay;
  bool inCamp = true;
  bool clockKnown = true;
  std::int32_t power = 20;
  int saves = 0;
  std::vector<std::map<std::string, std::string>> funnel;
  std::vector<std::string> intros;
  std::vector<std::string> promos;
  // Must stay the last member. Members are initialised in declaration order, so the fields the
  // services reach through this exist before the manager is built, and they outlive it on
  // destruction. A Fixture must not be copied or moved either, since the captured this would still
  // point at the old object.
  SeasonalOffersManager manager{Services()};

  SeasonalOffersServices Services() {
    SeasonalOffersServices s;
    s.experimentJson = [this]() -> std::optional<nlohmann::json> { return experiment; };
    s.nowSynced = [this] { return now; };
    s.clockKnown = [this] { return clockKnown; };
    s.savePlayerFile = [this] { ++saves; };
    s.funnel = [this](const std::map<std::string, std::string>& fields) { funnel.push_back(fields); };
    s.isInCamp = [this] { return inCamp; };
    s.campDragonPower = [this] { return power; };
    s.isBundleLoaded = [](const std::string&) { return true; };
    s.preloadBundle = [](const std::string&, std::function<void()> done) { done(); };
    // Decides the offer_type seen in the funnel: gems is reported as seasonal_offer_iap, eggs as
    // seasonal_offer_bundle.
    s.isIAPItem = [](const std::string& tag) { return tag == "gems"; };
    s.isKnownTemplate = [](const std::string& name) { return name == "Chest_1"; };
    s.queueIntro = [this](const std::string& reward) { intros.push_back(reward); };
    s.queuePromo = [this](const SeasonalOffersExperimentData::SeasonalOffer& offer, const std::string&,
                          const std::string&, const std::string&) { promos.push_back(offer.OfferId); };
    return s;
  }
  // The default cooldown of -1 lets one promo through and no more. The intro runs for 31 days,
  // from 1 January to 1 February, and needs a power of at least 10.
  static nlohmann::json Experiment(const std::string& offers, std::int64_t cooldown = -1) {
    return {{"active", true},
            {"season_id", "winter"},
            {"active_offers", offers},
            {"popup_cooldown_seconds", cooldown},
            {"asset_data", {{"asset_bundle_name", "seasonal"}}},
            {"intro_popup_data", {{"enable_popup", true}, {"reward_prefab", "Chest_1"},
                                  {"start_time", "2027-01-01T00:00:00Z"}, {"end_time", "2027-02-01T00:00:00Z"},
                                  {"minimum_dragon_power", 10}}}};
  }
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    // at throws when a field is missing, so an event without one of the three cannot pass
    // unnoticed.
    for (const auto& f : funnel) steps.push_back(f.at("offer_type") + "/" + f.at("step") + "/" + f.at("timer"));
    return steps;
  }
};

// The window from 2 to 3 January is open from one second after its start to one second before its
// end. At the start itself the offer is neither active nor expired; at the end itself it is
// already expired.
TEST(SeasonalOffersManager, OfferWindowsAreStrictAtBothEnds) {
  Fixture f;
  f.experiment = Fixture::Experiment("gems;1/2/2027-1/3/2027");
  f.manager.OnVireqUpdated();
  const auto* offer = f.manager.GetOfferWithTag("gems");
  ASSERT_NE(offer, nullptr);
  struct Case {
    std::int64_t now;
    bool active, expired;
  };
  for (const Case& c : {Case{kJan1 + kDay, false, false}, Case{kJan1 + kDay + 1, true, false},
                        Case{kJan1 + 2 * kDay - 1, true, false}, Case{kJan1 + 2 * kDay, false, true}}) {
    SCOPED_TRACE(c.now);
    // Only the clock moves, with no refresh between rows, so the answers and the tag list must
    // follow the current time and not what OnVireqUpdated found.
    f.now = c.now;
    EXPECT_EQ(f.manager.IsOfferActive(offer), c.active);
    EXPECT_EQ(f.manager.IsOfferExpired(offer), c.expired);
    EXPECT_EQ(f.manager.GetActiveOfferTags().size(), c.active ? 1u : 0u);
  }
  // A null offer is an accepted argument: it is not active, and its seconds and percent come back
  // as -1, which a caller can tell from a real 0.
  EXPECT_FALSE(f.manager.IsOfferActive(static_cast<const SeasonalOffersExperimentData::SeasonalOffer*>(nullptr)));
  EXPECT_EQ(f.manager.GetSecondsLeftForSeasonalOffer(nullptr), -1);
  EXPECT_EQ(SeasonalOffersManager::GetDiscountOfferPercent(nullptr), -1);
}

// The flag is on and the window from 1 to 5 January contains the clock, so only the empty
// active_offers list is left to explain the off state.
TEST(SeasonalOffersManager, SwitchedOnWithOnlySaveIdOffersCountsAsOff) {
  Fixture f;
  f.experiment = Fixture::Experiment("");
  f.experiment["active_offers_save_ids"] = "Seasonal_Tree;1/1/2027-1/5/2027";
  f.now = kJan1 + kDay;
  f.manager.OnVireqUpdated();
  EXPECT_FALSE(f.manager.AreSeasonalOffersEnabled());
  EXPECT_FALSE(f.manager.HasActiveOfferAtTime(f.now));
  EXPECT_TRUE(f.manager.CachedActiveOffers().empty());
  f.manager.OnMergeAction(2);
  f.manager.OnEnterCamp();
  EXPECT_TRUE(f.funnel.empty());
  EXPECT_TRUE(f.intros.empty());
  EXPECT_TRUE(f.promos.empty());
}

TEST(SeasonalOffersManager, PromoCooldownAndTabBadges) {
  struct Case {
    std::int64_t cooldown;
    std::vector<std::int64_t> mergeAt;  // seconds after the first merge
    std::size_t promos;
  };
  // With -1 no second promo comes, though gems still runs at 100000 s, which is 3 January 03:46.
  // With 0 there is no pause and three merges give three promos. With 600 the merge at 599 is
  // refused and the one at 600 allowed, which also shows that a refused merge does not restart the
  // wait.
  for (const Case& c : {Case{-1, {0, 1, 100000}, 1}, Case{0, {0, 0, 1}, 3}, Case{600, {0, 599, 600}, 2}}) {
    SCOPED_TRACE(c.cooldown);
    Fixture f;
    f.experiment = Fixture::Experiment("gems;1/1/2027-1/5/2027,eggs;1/1/2027-1/3/2027", c.cooldown);
    f.manager.OnVireqUpdated();
    const std::int64_t start = f.now;
    for (std::int64_t at : c.mergeAt) {
      f.now = start + at;
      f.manager.OnMergeAction(1);  // not a merge
      f.manager.OnMergeAction(2);
    }
    EXPECT_EQ(f.promos.size(), c.promos);
    // The promo advertises the offer that ends first.
    ASSERT_FALSE(f.promos.empty());
    EXPECT_EQ(f.promos[0], "eggs");
  }
  // Away from the camp no promo is queued and the cooldown does not start.
  Fixture away;
  away.experiment = Fixture::Experiment("gems;1/1/2027-1/5/2027");
  away.inCamp = false;
  away.manager.OnVireqUpdated();
  away.manager.OnMergeAction(2);
  EXPECT_TRUE(away.promos.empty());
  EXPECT_FALSE(away.manager.IsOfferPopupOnCooldown());

  // Badges: a retrigger of 0 always badges; otherwise only once the retrigger passed since the tab opened.
  for (std::int64_t retrigger : {0, 3600}) {
    SCOPED_TRACE(retrigger);
    Fixture f;
    f.experiment = Fixture::Experiment("gems;1/1/2027-1/5/2027");
    f.experiment["store_badge_retrigger_duration"] = retrigger;
    f.manager.OnVireqUpdated();
    // An item needs the Seasonal_Offer tag next to an offer's tag; gems alone gets no badge.
    const std::vector<std::string> tags{"Seasonal_Offer", "gems"};
    EXPECT_TRUE(f.manager.ShouldBadgeItem(Kind::GemPack, tags, ""));
    EXPECT_FALSE(f.manager.ShouldBadgeItem(Kind::GemPack, {"gems"}, ""));
    f.manager.MarkTabSeen(SeasonalOffersManager::ShopTab::Gems);
    // The tab was opened at this very second, so with 3600 the badge goes, while with 0 the wait
    // is already over. Exactly 3600 s later it is back, so that bound is inclusive.
    EXPECT_EQ(f.manager.ShouldBadgeItem(Kind::GemPack, tags, ""), retrigger == 0);
    EXPECT_TRUE(f.manager.ShouldBadgeItem(Kind::Build, {}, "Seasonal_Tree"));  // the build tab was not opened
    f.now += 3600;
    EXPECT_TRUE(f.manager.ShouldBadgeItem(Kind::GemPack, tags, ""));
  }
}

// The frame check watches the cached offers, while the refresh compares the saved
// KnownActiveOffers with what runs now. Each reports from its own record, so one expiry shows up
// twice in the funnel, and only the refresh removes the id from the saved list.
TEST(SeasonalOffersManager, AnOfferRunningOutIsReportedByTheFrameCheckAndAgainByTheRefresh) {
  Fixture f;
  f.experiment = Fixture::Experiment("gems;1/1/2027-1/3/2027");
  f.manager.OnVireqUpdated();
  EXPECT_EQ(f.manager.SaveData().KnownActiveOffers, std::vector<std::string>{"gems"});
  ASSERT_EQ(f.manager.CachedActiveOffers().size(), 1u);
  f.funnel.clear();
  f.manager.Update(0.016f);  // the first frame checks at once
  EXPECT_TRUE(f.funnel.empty());
  f.now = kJan1 + 2 * kDay;
  f.manager.Update(5.0f);  // within the 10 s interval: nothing yet
  EXPECT_TRUE(f.funnel.empty());
  f.manager.Update(5.0f);
  // The two frames of 5 s sum to 10. This short extra frame makes the outcome the same whether a
  // check is due on reaching the interval or just after it.
  f.manager.Update(0.016f);
  EXPECT_EQ(f.Steps(), std::vector<std::string>{"seasonal_offer_iap/expired/0"});
  EXPECT_TRUE(f.manager.CachedActiveOffers().empty());
  EXPECT_EQ(f.manager.SaveData().KnownActiveOffers, std::vector<std::string>{"gems"});
  f.manager.OnVireqUpdated();
  EXPECT_EQ(f.Steps(), (std::vector<std::string>{"seasonal_offer_iap/expired/0", "seasonal_offer_iap/expired/0"}));
  EXPECT_TRUE(f.manager.SaveData().KnownActiveOffers.empty());
}

TEST(SeasonalOffersManager, ClockMovedAcrossARestartExpiresTheKnownOffer) {
  SaveData_PlayerData saved;
  {
    Fixture first;
    first.experiment = Fixture::Experiment("eggs;1/1/2027-1/3/2027");
    first.manager.OnVireqUpdated();
    first.manager.OnSave(saved);
  }
  Fixture second;
  second.experiment = Fixture::Experiment("eggs;1/1/2027-1/3/2027");
  second.now = kJan1 + 3 * kDay;
  second.manager.OnLoad(saved);
  // Loading only restores the list; the offer's end on 3 January is reported when OnVireqUpdated
  // brings in the experiment.
  EXPECT_EQ(second.manager.SaveData().KnownActiveOffers, std::vector<std::string>{"eggs"});
  second.manager.OnVireqUpdated();
  EXPECT_EQ(second.Steps(), std::vector<std::string>{"seasonal_offer_bundle/expired/0"});
  EXPECT_TRUE(second.manager.SaveData().KnownActiveOffers.empty());
  // An id gone from the experiment is reported and dropped too.
  Fixture third;
  // At this clock, 2 January, eggs would still be inside its old window; it is reported because
  // the experiment no longer lists it.
  third.experiment = Fixture::Experiment("other;1/1/2027-1/5/2027");
  third.manager.OnLoad(saved);
  third.manager.OnVireqUpdated();
  EXPECT_EQ(third.Steps(), std::vector<std::string>{"seasonal_offer_bundle/expired/0"});
  EXPECT_EQ(third.manager.SaveData().KnownActiveOffers, std::vector<std::string>{"other"});
}

TEST(SeasonalOffersManager, PurchasesAreRecordedOnceAndBadEventDataIsLogged) {
  Fixture f;
  f.experiment = Fixture::Experiment("gems;1/1/2027-1/5/2027");
  f.manager.OnVireqUpdated();
  f.funnel.clear();
  const std::vector<std::string> tags{"gems", "Seasonal_Offer"};
  f.manager.OnIapPurchaseSuccess(tags, "pack_1");
  f.manager.OnIapPurchaseSuccess(tags, "pack_1");
  f.manager.OnIapPurchaseSuccess(std::vector<std::string>{"gems"}, "plain_pack");  // not seasonal: ignored
  // The saved list holds gems once although it was bought twice, while the funnel gets a success
  // for each purchase. The timer is the time left: from 2 to 5 January is 3 * 86400 = 259200 s.
  EXPECT_EQ(f.manager.SaveData().PurchasedOffers, std::vector<std::string>{"gems"});
  EXPECT_EQ(f.Steps(), (std::vector<std::string>{"seasonal_offer_iap/success/259200", "seasonal_offer_iap/success/259200"}));
  testing_support::LogCapture log;
  f.manager.OnIapPurchaseSuccess(std::nullopt, "");
  EXPECT_TRUE(log.Contains("Iap Purchase Success event had invalid data!"));
  f.manager.OnSeasonalOfferItemEvent("success", Kind::Build, {}, "Seasonal_Unknown");
  EXPECT_TRUE(log.Contains("Tried sending seasonal offer funnel event success for invalid seasonal offer item Seasonal_Unknown"));
  // The bought offer leaves the cache at the next frame check and is not cached again.
  f.manager.Update(0.0f);
  EXPECT_TRUE(f.manager.CachedActiveOffers().empty());
  f.manager.OnVireqUpdated();
  EXPECT_TRUE(f.manager.CachedActiveOffers().empty());
}

// The owed intro is part of the save data. A new season id sets it and closing the popup clears
// it; too little power, being away from camp or a clock outside the window only hold it back.
TEST(SeasonalOffersManager, IntroIsOwedOncePerSeasonAndClearedByTheReward) {
  Fixture f;
  f.experiment = Fixture::Experiment("gems;1/1/2027-1/5/2027");
  f.power = 5;
  f.manager.OnVireqUpdated();  // a new season: the intro is owed but the camp is too weak
  EXPECT_TRUE(f.intros.empty());
  EXPECT_TRUE(f.manager.SaveData().ShouldShowIntroPopup);
  // The season is recorded although the intro was not shown; otherwise the next refresh would take
  // winter for a new season again.
  EXPECT_EQ(f.manager.SaveData().SeasonId, std::optional<std::string>("winter"));
  f.power = 10;
  f.inCamp = false;
  f.manager.OnEnterCamp();
  EXPECT_TRUE(f.intros.empty());
  f.inCamp = true;
  f.manager.OnEnterCamp();
  f.manager.OnEnterCamp();  // owed until the reward is taken
  EXPECT_EQ(f.intros, (std::vector<std::string>{"Chest_1", "Chest_1"}));
  f.funnel.clear();
  int combined = 0;
  f.manager.OnIntroPopupClosed([&] { ++combined; });
  EXPECT_EQ(combined, 1);
  EXPECT_FALSE(f.manager.SaveData().ShouldShowIntroPopup);
  EXPECT_TRUE(f.manager.HaveSeenIntroPopup());
  // Counted to the end of the intro's own window, not the offer's: 1 February minus 2 January is
  // 30 * 86400 = 2592000 s.
  const std::string left = std::to_string(kJan1 + 31 * kDay - f.now);
  EXPECT_EQ(f.Steps(), (std::vector<std::string>{"seasonal_offer_free_item/click_on_popup/" + left,
                                                 "seasonal_offer_free_item/success/" + left}));
  f.manager.OnEnterCamp();
  EXPECT_EQ(f.intros.size(), 2u);
  // The same season again owes nothing; a new one owes the intro and forgets the offers bought.
  f.manager.OnSeasonalOfferPurchased("gems");
  f.manager.OnVireqUpdated();
  EXPECT_FALSE(f.manager.SaveData().ShouldShowIntroPopup);
  f.experiment["season_id"] = "spring";
  f.manager.OnVireqUpdated();
  EXPECT_EQ(f.intros.size(), 3u);
  EXPECT_TRUE(f.manager.SaveData().PurchasedOffers.empty());
  // Outside the intro's window nothing is queued; an unknown reward is logged.
  f.now = kJan1 + 40 * kDay;
  f.manager.OnEnterCamp();
  EXPECT_EQ(f.intros.size(), 3u);
  f.now = kJan1 + kDay;
  f.experiment["intro_popup_data"]["reward_prefab"] = "Nope";
  f.experiment["season_id"] = "summer";
  testing_support::LogCapture log;
  f.manager.OnVireqUpdated();
  EXPECT_TRUE(log.Contains("Invalid free reward Item, failed to get match obejct def for item Nope"));
  EXPECT_EQ(f.intros.size(), 3u);
}

// While clockKnown is false no window may be judged by the device's time, or a wrong clock would
// report running offers as expired and wipe the saved list.
TEST(SeasonalOffersManager, ADeviceClockSetForwardOpensAndExpiresNothingUntilTheServerTimeIsKnown) {
  // The last run knew both offers; this one starts with the device clock a month past their end
  // and the server's time not yet known.
  SaveData_PlayerData saved;
  {
    Fixture first;
    first.experiment = Fixture::Experiment("gems;1/1/2027-1/5/2027,eggs;1/1/2027-1/3/2027", 0);
    first.manager.OnVireqUpdated();  // the intro was shown but its gift not taken: still owed
    first.manager.OnSave(saved);
  }
  Fixture f;
  f.experiment = Fixture::Experiment("gems;1/1/2027-1/5/2027,eggs;1/1/2027-1/3/2027", 0);
  f.clockKnown = false;
  f.now = kJan1 + 40 * kDay;
  f.manager.OnLoad(saved);
  f.manager.Init();
  f.manager.OnEnterCamp();
  f.manager.OnMergeAction(2);
  // Thirty seconds of frames cross the 10 s check interval more than once, so the silence below
  // comes from the unknown clock and not from a check that was never due.
  for (int i = 0; i < 30; ++i) f.manager.Update(1.0f);
  EXPECT_TRUE(f.funnel.empty());
  EXPECT_TRUE(f.intros.empty());
  EXPECT_TRUE(f.promos.empty());
  EXPECT_TRUE(f.manager.GetActiveOfferTags().empty());
  EXPECT_FALSE(f.manager.IsOfferExpired(f.manager.GetOfferWithTag("eggs")));
  EXPECT_EQ(f.manager.SaveData().KnownActiveOffers, (std::vector<std::string>{"gems", "eggs"}));

  // The server's time arrives: it is 2 January, both offers run and the intro opens at the next frame.
  f.clockKnown = true;
  f.now = kJan1 + kDay + 60;
  // Neither OnVireqUpdated nor OnEnterCamp is called once the clock is known, so the frame itself
  // has to notice the change, fill the cache and open the intro.
  f.manager.Update(0.016f);
  EXPECT_EQ(f.intros, std::vector<std::string>{"Chest_1"});
  EXPECT_EQ(f.manager.CachedActiveOffers().size(), 2u);
  EXPECT_EQ(f.manager.SaveData().KnownActiveOffers, (std::vector<std::string>{"gems", "eggs"}));
  f.manager.OnMergeAction(2);
  EXPECT_EQ(f.promos, std::vector<std::string>{"eggs"});
  for (const std::string& step : f.Steps()) EXPECT_EQ(step.find("expired"), std::string::npos) << step;
}

TEST(SeasonalOffersManager, TheFrameCheckAllocatesNothingOnceNoOfferIsLeft) {
#ifndef ASHVALE_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "allocations are counted by the sanitizer builds";
#else
  Fixture f;
  f.experiment = Fixture::Experiment("gems;1/1/2027-1/3/2027");
  f.manager.OnVireqUpdated();
  f.now = kJan1 + 3 * kDay;
  for (int i = 0; i < 3; ++i) f.manager.Update(10.0f);  // the offer runs out and leaves the cache
  ASSERT_TRUE(f.manager.CachedActiveOffers().empty());
  const std::size_t reports = f.funnel.size();
  // A counter that is not in place would also read 0 and let the test pass without measuring,
  // hence this check first.
  ASSERT_TRUE(testing_support::AllocationCount::Installed());
  testing_support::AllocationCount count;
  // A thousand frames of 1 s cross the 10 s interval about a hundred times, so plain frames and
  // checking frames are both counted.
  for (int i = 0; i < 1000; ++i) f.manager.Update(1.0f);
  EXPECT_EQ(count.Stop(), 0);
  EXPECT_EQ(f.funnel.size(), reports);
#endif
}

}  // namespace
}  // namespace ashvale
