// The money and shop events of the analytics helper: the exact keys in their order (currency and
// reason names with their gaps, pack and item fields, the offer counts), the revenue amounts in
// exact decimal, and the credentials that never enter a revenue map.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AnalyticsRevenueEvent.h"
#include "app/AVCRMOffer.h"
#include "app/ICRMOfferManagementService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "economy/EconTypes.h"
#include "platform/engine/Engine.h"
#include "services/EconomyAnalyticsNames.h"
#include "services/QVAnalyticsHelper.h"
#include "services/QVAnalyticsHelperState.h"
#include "support/AnalyticsProbeDouble.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Entries = std::vector<AnalyticsEventData::Entry>;
using Scene = IAnalyticsGameProbe::Scene;

// Keeps every event and revenue handed to it; its revenue events are built as the in-house adapter
// builds them.
class RecordingService final : public testing_support::AnalyticsServiceDouble {
 public:
  // The amount is in hundredths of the currency unit, so a price of 6.9 is kept as 690.
  struct Revenue {
    int amount = 0;
    AnalyticsEventData data;
  };
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override { events.push_back({name, data}); }
  void TrackRevenue(int amount, const AnalyticsEventData& data) override { revenues.push_back({amount, data}); }
  // Stores its data in the same list as TrackRevenue, so a test that uses both routes finds both
  // entries there in call order. The id goes to a separate list, and that list alone tells which
  // entries came through this route.
  std::any CreateServerRevenueEvent(const std::string& id, int amount, const AnalyticsEventData& data) override {
    serverRevenueIds.push_back(id);
    revenues.push_back({amount, data});
    // Any other id gets an empty std::any, though its call has already been recorded above.
    if (id != QVAnalyticsHelper::kQuorAnalyticsImplementationId) return {};
    return AnalyticsRevenueEvent{id, amount, data};
  }
  std::vector<AnalyticsEvent> events;
  std::vector<Revenue> revenues;
  std::vector<std::string> serverRevenueIds;
};

// The offer service with the offers a test puts there.
class OfferService final : public AbstractService, public ICRMOfferManagementService {
 public:
  // The methods with empty bodies, null offers or a false result leave no trace. What a test can
  // steer is the list in shown and the number in activeCount; the show counts are fixed.
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RegisterScheduledOffer(const std::string&, const std::string&) override {}
  void RequestOfferAssignment(const std::string&, const CRMAttributeMap&) override {}
  void RequestOffer(const std::string&, const CRMAttributeMap&, OfferOverwrite, UseOfferState) override {}
  void RequestGameWideOffer(const std::string&, const CRMAttributeMap&, OfferOverwrite, UseOfferState) override {}
  void RequestOfferFromOfferSet(const std::string&) override {}
  void ExpireOffer(const std::string&) override {}
  void MakeNewOffer(Offer) override {}
  // Returns a copy of the list, but the copied pointers still lead to the same offer objects.
  std::vector<Offer> GetOffers() override { return shown; }
  // Kept apart from shown.size() on purpose of the cases that set the two to different numbers,
  // which reveals which of them an event reports.
  std::int32_t GetOffersCount() override { return activeCount; }
  void LoadOffers() override {}
  Offer GetOfferWithID(const std::string&) override { return nullptr; }
  void GetOfferImage(const Offer&, ImageCallback) override {}
  bool ShowOffer(const Offer&) override { return false; }
  void ShowPopup(const Offer&, OfferPopupShow, OfferPopupFrom) override {}
  void ShowButton(const Offer&) override {}
  void SetPendingPurchaseOffer(Offer) override {}
  Offer GetPendingPurchaseOffer() override { return nullptr; }
  Offer GetLastPendingPurchaseOffer() override { return nullptr; }
  void OnOfferPurchased(const std::string&) override {}
  // The gem offer has its own count, 4, so an expected offer_show_count of "4" also proves that
  // the service was asked about that offer and not about the chest offer.
  std::int32_t GetShowCount(const std::string& id) override { return id == "crm_gems_1" ? 4 : 1; }
  std::vector<Offer> shown;
  std::int32_t activeCount = 0;
};

// Both overrides read the public members at the moment of the call, so a test can change them
// after the probe has been registered and the next event sees the new values.
class SceneProbe final : public AnalyticsProbeDouble {
 public:
  // With a default Scene the fly-by event is expected to report its level as the text "null"; with
  // levelId set to Home it reports "Home".
  Scene scene;
  // The flags reach the init event as "True" and "False" with a capital letter, and the count as a
  // decimal number.
  SaveFiles files;
  Scene CurrentScene() const override { return scene; }
  SaveFiles SaveFileState() const override { return files; }
};

// Builds an offer whose visible traits are its id, type, currency, price, number of items and
// remaining time. The time is expected in its shortest decimal form: 5400.5 gives "5400.5", while
// 60.0 gives "60".
std::shared_ptr<AVCRMOffer> OfferOf(std::string id, std::string type, std::string currency, std::int32_t price,
                                    int items, double remaining) {
  auto offer = std::make_shared<AVCRMOffer>();
  offer->Id = std::move(id);
  offer->OfferType = std::move(type);
  offer->Currency = std::move(currency);
  offer->Price = price;
  // Only the number of items shows up in the events, as items_offered; their generated ids appear
  // in no expected entry.
  for (int i = 0; i < items; ++i) offer->OfferedItems.emplace_back("item_" + std::to_string(i), 0, 1);
  offer->RemainingTime = remaining;
  return offer;
}
// The pointers are const but the offers behind them are not. They are shared by all tests in the
// program, so a test that altered one would change what later cases see.
const std::shared_ptr<AVCRMOffer> kGemOffer = OfferOf("crm_gems_1", "gems", "gem", 120, 3, 5400.5);
const std::shared_ptr<AVCRMOffer> kChestOffer = OfferOf("crm_chest_2", "chest", "usd", 499, 1, 60.0);
// The name and the chain contain spaces so that their removal can be seen: "Blue Egg" is reported
// as "BlueEgg" and "Chain Eggs" as "ChainEggs". The id is reported as it stands.
const AnalyticsItemDefinition kEgg{"Blue Egg", 2, "Chain Eggs", "egg_blue_2", 3};
// The cost is a float, and 4.99 has no exact float value, which is why converting it to hundredths
// has a test of its own below.
const AnalyticsPackDefinition kPack{"gem_pack_1", 4.99f, std::string("Gem Pack 1")};

// Puts the recording service and the offer service into the global ServiceLocator, where the
// static helper finds them, and gives the helper a probe the test controls. GoogleTest builds a
// new fixture object for each test, so the recorded lists start empty.
class EconomyStoreAnalyticsEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Drops services left over from an earlier test before this fixture's own are loaded.
    ServiceLocator::Instance().Destroy();
    ServiceBatch batch;
    batch.Add<IAnalyticsService>(service);
    batch.Add<ICRMOfferManagementService>(offers);
    ServiceLocator::Instance().LoadServices(batch);
    // The helper gets the address of a member, so changes made to probe later in a test take
    // effect without registering it again.
    QVAnalyticsHelper::SetGameProbe(&probe);
  }
  void TearDown() override {
    // Detaches the probe while it still exists; the helper would otherwise be left with a pointer
    // into a destroyed fixture.
    QVAnalyticsHelper::SetGameProbe(nullptr);
    ServiceLocator::Instance().Destroy();
  }
  // Asks the helper itself for the fields shared by the events. The tests therefore check where
  // these fields stand in an event and that they agree with the helper, but not what their values
  // ought to be.
  static Entries CommonFields() {
    AnalyticsEventData common;
    QVAnalyticsHelper::addCommonFields(common);
    return common.Entries();
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  platform::Engine engine;
  SceneProbe probe;
  // The analytics events' own state (funnel, session id, probe), fresh for each test.
  testing_support::OwnSlot<QVAnalyticsHelperState> analyticsState;
  // The fixture keeps its own shared pointer besides the one given to the locator, so a test can
  // look into the recordings and set up the offers directly.
  std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
  std::shared_ptr<OfferService> offers = std::make_shared<OfferService>();
};

// The item fields of kEgg as instance 77.
Entries EggFields() {
  // The order matters here, since entries are compared as a vector. The instance id is not part of
  // the definition; it comes from the number 77 that the cases pass along with kEgg.
  return {{"item", "BlueEgg"}, {"item_level", "2"}, {"item_fid", "ChainEggs"}, {"item_iid", "77"},
          {"item_id", "egg_blue_2"}, {"item_co", "3"}};
}
// What is expected when no item is given: the keys stay, with empty text for names and "-1" for
// numbers. Pack events use a shorter set, without item_id and item_co.
Entries NoItemFields() {
  return {{"item", ""}, {"item_level", "-1"}, {"item_fid", ""}, {"item_iid", "-1"}, {"item_id", ""}, {"item_co", "-1"}};
}
// Appends the parts in the order given and does not merge equal keys, so a key found in two parts
// would be expected twice.
Entries Join(std::initializer_list<Entries> parts) {
  Entries all;
  for (const Entries& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One row of the table. The expected entries are own, then the common fields if common is set,
// then after. For the parachute spend that means four own entries, the common ones, and finally
// the six item fields with the location.
struct EventCase {
  const char* title;
  // Runs after the probe and the offers have been reset, so a row states just what differs from
  // the empty state.
  std::function<void(SceneProbe&, OfferService&)> arrange;
  std::function<void()> send;
  const char* name;
  Entries own;
  // True by default, so a row that ends with its own entries still expects the common fields
  // behind them.
  bool common = true;
  Entries after = {};
};

// Compares complete entry lists, so an added, lost or moved key fails the row. A change to an
// event's layout has to be made in its row too.
TEST_F(EconomyStoreAnalyticsEventsTest, EachEventCarriesExactlyItsKeysInOrder) {
  const auto none = [](SceneProbe&, OfferService&) {};
  // Two offers in the list but five active ones: the crm_offer event is expected to report "2",
  // taken from the list, while the pending purchase and the purchase report "5", taken from
  // GetOffersCount.
  const auto twoShown = [](SceneProbe&, OfferService& o) {
    o.shown = {kGemOffer, kChestOffer};
    o.activeCount = 5;
  };
  // One row captures this by reference and passes its address to the helper, so it has to live
  // until the loop below has finished.
  const std::string offerId = "crm_gems_1";
  // Three kinds of emptiness are told apart in these rows. An entry with std::nullopt is a key
  // sent without a value, an entry with "" is a key with empty text, and a key that is not listed
  // must not be sent at all. The store_open rows also show that the shown list decides what is
  // reported: kChestOffer is passed in, yet two shown offers give "multiple_offer" without
  // details, and a single shown gem offer is reported in its place.
  const std::vector<EventCase> cases = {
      {"a sold coin credit with its item", none,
       [] { QVAnalyticsHelper::SendEconEarnEvent(CurrencyID::Emblems, 1, "Level_3", &kEgg, 77, 25); }, "econ_earn",
       {{"currency", "coin"}, {"type", "sell"}, {"level", "Level_3"}, {"amount", "25"}}, true, EggFields()},
      {"bought stone is reported as stone", none,
       [] { QVAnalyticsHelper::SendEconEarnEvent(CurrencyID::Stone, 6, "", nullptr, -1, 40); }, "econ_earn",
       {{"currency", "stone"}, {"type", "stone"}, {"level", ""}, {"amount", "40"}}, true, NoItemFields()},
      {"a season quest reward has no earn name", none,
       [] { QVAnalyticsHelper::SendEconEarnEvent(CurrencyID::Dust, 14, "", nullptr, -1, 3); }, "econ_earn",
       {{"currency", "dragon_dust"}, {"type", ""}, {"level", ""}, {"amount", "3"}}, true, NoItemFields()},
      {"a redeemed code reports the code and no item", none,
       [] { QVAnalyticsHelper::SendEconEarnEvent(CurrencyID::Premium, 8, "Level_3", &kEgg, 77, 50, "SPRING24", "g1"); },
       "econ_earn", {{"currency", "gem"}, {"type", "redeemed_code"}, {"redeemed_code", "SPRING24"}, {"amount", "50"}}},
      {"an offer's credit sets its id over the item's", none,
       [&] { QVAnalyticsHelper::SendEconEarnEvent(CurrencyID::Premium, 10, "", &kEgg, 77, 80, {}, {}, &offerId); },
       "econ_earn", {{"currency", "gem"}, {"type", "crm_offer"}, {"level", ""}, {"amount", "80"}}, true,
       Join({{{"item", "BlueEgg"}, {"item_level", "2"}, {"item_fid", "ChainEggs"}, {"item_iid", "77"},
              {"item_id", "crm_gems_1"}, {"item_co", "3"}}})},
      {"a parachute spend with a location", none,
       [] {
         // The location comes last, behind the item fields. Reason 36 is expected as "parchute",
         // letter for letter, the same spelling the fly-by row uses for its type.
         QVAnalyticsHelper::SendEconSpendEvent(CurrencyID::Premium, 36, "Home", &kEgg, 77, 30, {}, {}, "flyby");
       },
       "econ_spend", {{"currency", "gem"}, {"type", "parchute"}, {"level", "Home"}, {"amount", "30"}}, true,
       Join({EggFields(), {{"location", "flyby"}}})},
      {"a named object without a definition and no location", none,
       [] {
         // Without a definition, the name and family given here are used unchanged, so "Booster
         // Box" keeps its space. The instance id 77 is not reported but replaced by "-1", and the
         // empty location adds no key.
         QVAnalyticsHelper::SendEconSpendEvent(CurrencyID::Life, 25, "", nullptr, 77, 2, "Booster Box", "boosters", "");
       },
       "econ_spend", {{"currency", "hearts"}, {"type", ""}, {"level", ""}, {"amount", "2"}}, true,
       {{"item", "Booster Box"}, {"item_level", "-1"}, {"item_fid", "boosters"}, {"item_iid", "-1"}, {"item_id", ""},
        {"item_co", "-1"}}},
      {"the tower token has no currency name and 58 no spend name", none,
       [] { QVAnalyticsHelper::SendEconSpendEvent(CurrencyID::TreasureTower_Token, 58, "", nullptr, -1, 1); },
       "econ_spend", {{"currency", ""}, {"type", ""}, {"level", ""}, {"amount", "1"}}, true, NoItemFields()},
      {"the egg bank's spend has an item id without a value", none,
       [] { QVAnalyticsHelper::SendEggBankEconSpendEvent(90, CurrencyID::Premium); }, "econ_spend",
       {{"type", "buy_royal_egg"}, {"amount", "90"}, {"item_id", std::nullopt}, {"item", ""}, {"item_level", "-1"},
        {"item_fid", ""}, {"item_iid", "-1"}, {"item_co", "-1"}, {"currency", "gem"}, {"level", ""}}},
      {"a CRM offer bought with gems", none, [] { QVAnalyticsHelper::SendCRMOfferEconSpendEvent("crm_gems_1", 120); },
       "econ_spend",
       {{"type", "crm_offer"}, {"amount", "120"}, {"item_id", "crm_gems_1"}, {"item", ""}, {"item_level", "-1"},
        {"item_fid", ""}, {"item_iid", "-1"}, {"item_co", "-1"}, {"currency", ""}, {"level", ""}}},
      {"a returned code takes currency back", none,
       [] { QVAnalyticsHelper::SendCRMCodeReturnEconSpendEvent(CurrencyID::Emblems, 500, "OOPS"); }, "econ_spend",
       {{"currency", "coin"}, {"type", "redeemed_code"}, {"redeemed_code", "OOPS"}, {"amount", "500"}}},
      {"a redeemed gift names the gift", none,
       [] { QVAnalyticsHelper::SendCRMGiftRedeemEconEarnEvent(CurrencyID::Premium, 10, "gift_9"); }, "econ_earn",
       {{"currency", "gem"}, {"type", "redeemed_code"}, {"redeemed_gift_id", "gift_9"}, {"amount", "10"}}},
      {"a shop item step without details or location", none,
       [] { QVAnalyticsHelper::SendStoreFunnelEvent("shop", "itemClicked", &kEgg, 77, "camp"); }, "store_funnel",
       {{"store_type", "shop"}, {"type", "itemClicked"}, {"screen", "camp"}}, true, EggFields()},
      {"a shop item step with details and a location", none,
       [] { QVAnalyticsHelper::SendStoreFunnelEvent("vavu_shop", "success", nullptr, -1, "map", "slot_2", "vavu"); },
       "store_funnel", {{"store_type", "vavu_shop"}, {"type", "success"}, {"screen", "map"}, {"details", "slot_2"}},
       true, Join({NoItemFields(), {{"location", "vavu"}}})},
      {"a pack step keeps an empty transaction id and takes the pack's fields", none,
       [] {
         // The empty transaction id still produces its key, but no details key is expected. The
         // item fields come from the pack: "Gem Pack 1" loses its spaces, the level is "0" and the
         // instance "-1".
         QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "success", &kPack, "in_game", std::string(), "", "shop_tab");
       },
       "store_funnel",
       {{"store_type", "iap"}, {"type", "success"}, {"screen", "in_game"}, {"location", "shop_tab"},
        {"transaction_id", ""}},
       true,
       {{"item", "GemPack1"}, {"item_level", "0"}, {"item_fid", "PremiumCurrencyPack"}, {"item_iid", "-1"}}},
      {"a step without a pack or transaction", none,
       [] { QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "fail", "map", "not_ready_store"); }, "store_funnel",
       {{"store_type", "iap"}, {"type", "fail"}, {"screen", "map"}, {"details", "not_ready_store"}}, true,
       {{"item", ""}, {"item_level", "-1"}, {"item_fid", ""}, {"item_iid", "-1"}}},
      {"the dragon house's daily deals tab", none,
       [] { QVAnalyticsHelper::SendStoreFunnelDragonHouseEvent(2, "storeOpen"); }, "store_funnel",
       {{"store_type", "dh_dailydeals"}, {"type", "storeOpen"}, {"screen", "in_dh"}}, true,
       {{"item", ""}, {"item_level", "-1"}, {"item_fid", ""}, {"item_iid", "-1"}}},
      {"an egg-bank tap", none, [] { QVAnalyticsHelper::SendEggBankEvent("tap", "Home", &kEgg, 77); },
       "royal_egg_bank", {{"step", "tap"}, {"level", "Home"}}, true, EggFields()},
      {"the store opened with two shown offers reports several", twoShown,
       [] { QVAnalyticsHelper::SendCRMOfferEvent("store_open", kChestOffer.get(), "t1"); }, "crm_offer",
       {{"offer_type", "multiple_offer"}, {"offer_id", std::nullopt}, {"items_offered", std::nullopt},
        {"number_of_offers", "2"}, {"step", "store_open"}, {"currency", std::nullopt}, {"amount", std::nullopt},
        {"remaining_time", std::nullopt}, {"transaction_id", "t1"}, {"offer_show_count", std::nullopt}}},
      {"the store opened with one shown offer reports that offer",
       [](SceneProbe&, OfferService& o) { o.shown = {kGemOffer}; },
       [] { QVAnalyticsHelper::SendCRMOfferEvent("store_open", kChestOffer.get(), ""); }, "crm_offer",
       {{"offer_type", "gems"}, {"offer_id", "crm_gems_1"}, {"items_offered", "3"}, {"number_of_offers", "1"},
        {"step", "store_open"}, {"currency", "gem"}, {"amount", "120"}, {"remaining_time", "5400.5"},
        {"transaction_id", ""}, {"offer_show_count", "4"}}},
      {"an offer shown for the first time counts one showing", none,
       [] { QVAnalyticsHelper::SendCRMOfferEvent("visible", kChestOffer.get(), ""); }, "crm_offer",
       {{"offer_type", "chest"}, {"offer_id", "crm_chest_2"}, {"items_offered", "1"}, {"number_of_offers", "0"},
        {"step", "visible"}, {"currency", "usd"}, {"amount", "499"}, {"remaining_time", "60"},
        {"transaction_id", ""}, {"offer_show_count", "1"}}},
      {"a pending purchase counts every active offer", twoShown,
       [] { QVAnalyticsHelper::SendCRMOfferPendingPurchaseEvent("iap", "pending", kGemOffer.get(), "t2"); },
       "crm_offer_pending_purchase_offer",
       {{"type", "iap"}, {"step", "pending"}, {"offer_type", "gems"}, {"offer_id", "crm_gems_1"},
        {"items_offered", "3"}, {"number_of_offers", "5"}, {"currency", "gem"}, {"amount", "120"},
        {"remaining_time", "5400.5"}, {"transaction_id", "t2"}, {"offer_show_count", "4"}}},
      {"a purchase has no type and counts every active offer", twoShown,
       [] { QVAnalyticsHelper::SendCRMOfferPurchaseEvent("iap", "success", nullptr, "t3"); }, "crm_offer_purchase",
       {{"offer_type", std::nullopt}, {"offer_id", std::nullopt}, {"items_offered", std::nullopt},
        {"number_of_offers", "5"}, {"step", "success"}, {"currency", std::nullopt}, {"amount", std::nullopt},
        {"remaining_time", std::nullopt}, {"transaction_id", "t3"}, {"offer_show_count", std::nullopt}}},
      {"a purchase limit is keyed by its category", none,
       [] { QVAnalyticsHelper::SendPurchaseLimitEvent("VictoryChests", 3, "ok"); }, "gacha_limit",
       {{"VictoryChests", "3"}, {"status", "ok"}}},
      {"a fly-by step outside a level", none,
       [] { QVAnalyticsHelper::SendFlyByShopsFunnelEvent("parchute", "visible", "egg_blue_2:30", "", "", "", -1, 120); },
       "flyby_shop_funnel",
       {{"type", "parchute"}, {"step", "visible"}, {"level", "null"}, {"cooldown_timer", "120"},
        {"content", "egg_blue_2:30"}}},
      {"a fly-by purchase in a level",
       [](SceneProbe& p, OfferService&) { p.scene.levelId = "Home"; },
       [] { QVAnalyticsHelper::SendFlyByShopsFunnelEvent("mystic_offer", "success", "", "pack_a", "4.99", "fbs_1", 60, -1); },
       "flyby_shop_funnel",
       {{"type", "mystic_offer"}, {"step", "success"}, {"level", "Home"}, {"time_left", "60"}, {"offer_id", "fbs_1"},
        {"item_id", "pack_a"}, {"price", "4.99"}}},
      {"a timed bundle's chest id in lower case", none,
       [] { QVAnalyticsHelper::SendTimedBundleEvent("timed_bundle", "click", "TimedBundleChest_A", 90.5); }, "offers",
       {{"offer_type", "timed_bundle"}, {"step", "click"}, {"chest_id", "timedbundlechest_a"}, {"chest_cooldown", "90.5"}}},
      {"a seasonal offer's timer", none,
       [] { QVAnalyticsHelper::SendSeasonalOfferFunnelEvent("seasonal_offer_iap", "visible", 3600); },
       "seasonal_offers", {{"offer_type", "seasonal_offer_iap"}, {"step", "visible"}, {"timer", "3600"}}},
      {"redeem rewards keep the grant's order", none,
       [] { QVAnalyticsHelper::SendCRMRedeemItemEvent("gold_pass", {{"gems", 50}, {"coins", 10}}); },
       "redeem_rewards", {{"type", "gold_pass"}, {"payload", "{\"gems\":50,\"coins\":10}"}}},
      {"a claim", none, [] { QVAnalyticsHelper::SendClaimIAPEvent("sku_1", "{\"rewards\":\"x\"}", "t4"); },
       "claim_iap", {{"sku", "sku_1"}, {"payload", "{\"rewards\":\"x\"}"}, {"transaction_id", "t4"}}},
      {"the no-purchase mode", none, [] { QVAnalyticsHelper::SendNoPurchaseModeEvent(true); },
       "disable_purchase_state", {{"state", "enabled"}}},
      {"the start-up's save files",
       [](SceneProbe& p, OfferService&) { p.files = {true, false, -1}; },
       [] { QVAnalyticsHelper::SendInitEvent("sync_manager"); }, "init",
       {{"type", "sync_manager"}, {"has_db_file", "True"}, {"sync_man_enabled", "False"}, {"binary_count", "-1"}}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.title);
    // Assigned in place, because the helper still points to this object. Without the reset, the
    // level or the save files set by one row would leak into the next.
    probe = SceneProbe{};
    offers->shown.clear();
    offers->activeCount = 0;
    c.arrange(probe, *offers);
    Entries expected = c.own;
    // Read after arrange and before send, so that anything the common fields take from the probe
    // reflects the same state as the event. The if governs only this loop; the entries in after
    // are appended either way.
    if (c.common)
      for (auto& entry : CommonFields()) expected.push_back(entry);
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    // Clearing just before the send makes the size check below mean exactly one event for this one
    // call.
    service->events.clear();
    c.send();
    // Protects the access to events[0]; a failure here ends the whole table, and the rows after it
    // do not run.
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(service->events[0].name, c.name);
    EXPECT_EQ(service->events[0].data.Entries(), expected) << service->events[0].data;
  }
}

// The counterpart of the daily deals row above, where tab 2 maps to a store. A number without a
// store has to suppress the event altogether instead of sending an empty store_type.
TEST_F(EconomyStoreAnalyticsEventsTest, TabsWithoutAStoreSendNothing) {
  for (const int tab : {0, 5, -1}) QVAnalyticsHelper::SendStoreFunnelDragonHouseEvent(tab, "storeOpen");
  EXPECT_TRUE(service->events.empty());
}

// Covers the two ways to an amount in hundredths: from a price given as text and from a pack's
// float cost.
TEST_F(EconomyStoreAnalyticsEventsTest, RevenueAmountsAreExactDecimalHundredths) {
  struct PriceCase {
    const char* price;
    // No value means that the text could not be converted: it is not a number, it is empty, or the
    // result does not fit into 32 bits. That differs from an amount of 0.
    std::optional<std::int32_t> cents;
  };
  // Halves go to the even neighbour; a binary double would make 1.015 into 101.
  const PriceCase prices[] = {{"6", 600},    {"6.9", 690},   {"0.99", 99},  {"0.995", 100}, {"1.005", 100},
                              {"0.985", 98}, {"1.015", 102}, {"1.0150001", 102}, {"2.5", 250}, {"abc", std::nullopt},
                              {"", std::nullopt}, {"99999999999", std::nullopt}};
  // Traced through: "0.995" is 99.5 hundredths and goes up to the even 100, "1.005" is 100.5 and
  // goes down to 100, and "0.985" is 98.5 and goes down to 98. "1.0150001" lies just past the
  // half, so it goes up to 102 whatever the neighbour.
  for (const PriceCase& c : prices) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(QVAnalyticsHelper::DecimalToCents(c.price), c.cents);
  }
  // These costs start as floats, so the conversion has to absorb their error. 4.99f is really
  // about 4.98999977; widened to double and multiplied by 100 it gives about 498.99998, and
  // cutting off the fraction would yield 498 instead of 499.
  const struct {
    float cost;
    std::int32_t cents;
  } costs[] = {{6.0f, 600}, {6.9f, 690}, {0.99f, 99}, {4.99f, 499}, {0.0f, 0}};
  for (const auto& c : costs) {
    SCOPED_TRACE(c.cost);
    EXPECT_EQ(QVAnalyticsHelper::PackCostToCents(c.cost), c.cents);
  }
}

// Runs the same pack and order through both routes, the direct report and the one that returns
// text, and requires the same amount and entries from each.
TEST_F(EconomyStoreAnalyticsEventsTest, ChinaRevenueCarriesTheOrderAndThePackAndGoesToTheInHouseAdapter) {
  const AnalyticsPackDefinition pack{"cn_gems_6", 6.9f, std::string("CN Gems 6")};
  QVAnalyticsHelper::SendRevenueEvent(pack, AnalyticsPaymentResult{"order_42"});
  // This route goes through CreateServerRevenueEvent of the service, which adds the second entry
  // to revenues.
  const std::string text = QVAnalyticsHelper::CreateRevenueEvent(pack, AnalyticsPaymentResult{"order_42"});

  // The order id comes from the payment result, and the product and item fields from the pack. The
  // currency is CNY although neither argument names one.
  const Entries expected = {{"transactionID", "order_42"}, {"isoCurrencyCode", "CNY"}, {"productId", "cn_gems_6"},
                            {"item", "CNGems6"},           {"item_level", "0"},        {"item_fid", "PremiumCurrencyPack"},
                            {"item_iid", "-1"}};
  // Also guards the access to revenues[1] further down.
  ASSERT_EQ(service->revenues.size(), 2u);
  for (const auto& revenue : service->revenues) {
    EXPECT_EQ(revenue.amount, 690);
    EXPECT_EQ(revenue.data.Entries(), expected);
  }
  // A single id proves that only the text route asked for a server event; the direct one used
  // TrackRevenue.
  EXPECT_EQ(service->serverRevenueIds, std::vector<std::string>{"QuorAnalytics"});
  // Rebuilt from the recorded data, so the comparison checks that the returned text is the JSON
  // form of just that id, amount and data.
  const AnalyticsRevenueEvent built{"QuorAnalytics", 690, service->revenues[1].data};
  EXPECT_EQ(text, built.ToJson());
  EXPECT_TRUE(service->events.empty()) << "revenue is no ordinary event";
}

// First checks a complete purchase on both routes, then takes away the pack, the resolved receipt
// and the product in turn and expects no revenue.
TEST_F(EconomyStoreAnalyticsEventsTest, StoreRevenueKeepsTheCredentialsOutAndNeedsAPackAndAReceipt) {
  // The last field is receiptResolved. The price differs from the pack's 4.99, so the amount shows
  // which of the two was used.
  AnalyticsStoreProduct product{"gem_pack_1", "Consumable", "com.game.gems1", "EUR", "1.015", "GPA.1234", true};
  QVAnalyticsHelper::SendRevenueEvent(&kPack, &product);
  ASSERT_EQ(service->revenues.size(), 1u);
  // The store's "1.015" gives 101.5 hundredths and rounds to the even 102; the pack's own cost
  // would have given 499.
  EXPECT_EQ(service->revenues[0].amount, 102);
  // The receipt and signature keys stay in the map with empty text. Currency, transaction and
  // store id come from the product, the item fields from the pack.
  const Entries expected = {{"transactionID", "GPA.1234"}, {"isoCurrencyCode", "EUR"}, {"productId", "gem_pack_1"},
                            {"productStoreId", "com.game.gems1"}, {"productType", "Consumable"}, {"receipt", ""},
                            {"signature", ""}, {"item", "GemPack1"}, {"item_level", "0"},
                            {"item_fid", "PremiumCurrencyPack"}, {"item_iid", "-1"}};
  EXPECT_EQ(service->revenues[0].data.Entries(), expected);
  // Uses the data recorded by the direct send, so the check below also shows that both routes
  // carry the same entries.
  const AnalyticsRevenueEvent built{"QuorAnalytics", 102, service->revenues[0].data};
  EXPECT_EQ(QVAnalyticsHelper::CreateServerRevenueEvent(&kPack, &product), std::optional<std::string>(built.ToJson()));

  // Both calls above left an entry, the second one through CreateServerRevenueEvent, so the list
  // has to be emptied before the final check can prove anything.
  service->revenues.clear();
  // A copy that differs in one flag, so a refusal can only be due to the unresolved receipt.
  AnalyticsStoreProduct unresolved = product;
  unresolved.receiptResolved = false;
  QVAnalyticsHelper::SendRevenueEvent(nullptr, &product);
  QVAnalyticsHelper::SendRevenueEvent(&kPack, &unresolved);
  EXPECT_EQ(QVAnalyticsHelper::CreateServerRevenueEvent(nullptr, &product), std::nullopt);
  EXPECT_EQ(QVAnalyticsHelper::CreateServerRevenueEvent(&kPack, &unresolved), std::nullopt);
  EXPECT_EQ(QVAnalyticsHelper::CreateServerRevenueEvent(&kPack, nullptr), std::nullopt);
  // The server route records here too, so an empty list shows that the refused calls never reached
  // the service on either route.
  EXPECT_TRUE(service->revenues.empty());
}

// Works on the lookup functions alone and needs no services. The reasons are plain integers, so a
// number without a name is a valid argument and has to give empty text.
TEST(EconomyAnalyticsNames, EveryNumberedReasonHasItsNameAndTheGapsGiveNothing) {
  EXPECT_EQ(EconomyAnalyticsNames::SpendTypeName(static_cast<std::int32_t>(EnumEconSpendType::FLY_BY_SHOP_ITEM_OFFER)),
            "magic_merchant");
  EXPECT_EQ(EconomyAnalyticsNames::SpendTypeName(static_cast<std::int32_t>(EnumEconSpendType::TREASURE_TOWER_RETURN_LAST_FLOOR)),
            "tt_return_last_floor");
  EXPECT_EQ(EconomyAnalyticsNames::SpendTypeName(static_cast<std::int32_t>(EnumEconSpendType::BUY_GACHA)), "buy_gacha");
  // 25 and 58 also occur in the event table, where the spend is still sent with an empty type. -1
  // covers a number below the range.
  for (const int gap : {1, 22, 25, 26, 53, 54, 55, 58, 59, 60, -1}) {
    SCOPED_TRACE(gap);
    EXPECT_EQ(EconomyAnalyticsNames::SpendTypeName(gap), "");
  }
  // Earn reasons are numbered separately from spend reasons: 14 has no earn name, which is why the
  // season quest row above expects an empty type.
  for (const int gap : {11, 14, 15, 16, 17, 18, 19, -1}) {
    SCOPED_TRACE(gap);
    EXPECT_EQ(EconomyAnalyticsNames::EarnTypeName(gap), "");
  }
  // The gift event above expects this same type, so it is the key redeemed_gift_id or
  // redeemed_code that tells a gift from a code.
  EXPECT_EQ(EconomyAnalyticsNames::EarnTypeName(static_cast<std::int32_t>(EnumEconEarnType::CRM_GIFT_REDEEM)),
            "redeemed_code");
  // An unnamed currency does not stop an event: the tower token row above still expects one, with
  // an empty currency. CurrencyID{0} tests the zero value.
  for (const CurrencyID none : {CurrencyID::Booster_Shovel, CurrencyID::Booster_Bomb, CurrencyID::Booster_Swapper,
                                CurrencyID::DragonMission_Energy, CurrencyID::TreasureTower_Token, CurrencyID{0}}) {
    EXPECT_EQ(EconomyAnalyticsNames::getCurrencyStrValue(none), "");
  }
  EXPECT_EQ(EconomyAnalyticsNames::getCurrencyStrValue(CurrencyID::Rewarded), "rewarded");
}

}  // namespace
}  // namespace ashvale
