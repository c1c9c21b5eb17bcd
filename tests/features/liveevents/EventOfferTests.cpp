// The event offers: the popup by the number of offers and the healed-cell thresholds, the award of a
// bought offer (where each reward goes, the currency splits, the gems, bad items), an award given
// once, the completion that leaves a purchase pending, and a purchase granted before the event is
// loaded, confirmed by the store once the event and the level are ready.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventOfferManager.h"
#include "features/liveevents/ui/EventOfferDialogs.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "save/PersistencyService.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Pack = QVEventOfferManager::Pack;

constexpr const char* kEventLevel = "Level_Event_Offers";
// The camp's level id, and the key under which `carried` lists rewards taken to the camp.
constexpr const char* kHome = "Level_Home";
// SetUp registers a definition for each of these and TearDown removes it. A name outside the list,
// such as T_Unknown, therefore has no definition.
const std::vector<std::string> kTemplates = {"T_Egg", "T_Chest", "T_Coin_100", "T_Coin_25", "T_Coin_5",
                                             "T_Token_1", "T_Token_5"};

// The two flags choose the places that get the reward. With both set each place gets the full
// amount: 2 eggs bought in the event level give 2 dropped there and 2 carried to the camp.
Json Item(const std::string& name, int amount, bool inCamp, bool inEventLevel) {
  return Json{{"PrefabName", name}, {"Amount", amount}, {"isInCamp", inCamp}, {"isInEventLevel", inEventLevel}};
}

// Sets no discount label; a test that wants one adds it to the returned object before loading.
Json Offer(const std::string& key, int threshold, Json items) {
  return Json{{"Key", key}, {"NotificationThreshold", threshold}, {"Items", std::move(items)}};
}

// Builds an event without making it current or loading its offers. The tests of pending purchases
// use this to choose the moment when the event arrives.
std::shared_ptr<QVEventDefinition> Event(const Json& offers, const std::string& id = "evt_offers") {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  const std::int64_t now = DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
  record["ID"] = id;
  // Name and ID differ on purpose: the shown flag is kept under the name, the purchase record
  // under the ID, and a mix-up of the two would show.
  record["Name"] = id + "_name";
  record["TeaserStartDateTimestamp"] = now - 7200;
  record["StartDateTimestamp"] = now - 3600;
  // A full day is left, so once a moment has passed the remaining time reads 23 hours and some
  // minutes.
  record["EndDateTimestamp"] = now + 86400;
  record["CustomParameters"]["levelName"] = kEventLevel;
  record["CustomParameters"]["eventOffers"] = offers;
  // The event currency comes in tokens of 5 and 1, so an amount of 7 is given as one 5 and two 1s.
  record["CurrencyToPrefabNameDict"] = Json{{"1", "T_Token_1"}, {"5", "T_Token_5"}};
  return std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
}

// A ready store that confirms pending purchases when told to.
constexpr const char* kLedgerFile = "StoreLedger";

// Keeps a list of the confirmations asked for, and adds a file of its own to the caller's set, so
// a test can see that the award's save carried the store's record along.
class ConfirmingStore final : public Billing {
 public:
  // Makes readiness a step of the test. The fixture's readyToConfirm asks Billing::Ready() first.
  void SetReady() { SetState(BillingStateID::Ready); }
  bool confirms = true;
  // Pack ids in the order asked, entered before the answer is decided; an empty list means the
  // store was not asked at all.
  std::vector<std::string> confirmations;
  void InitializeInstance() override {}
  void StartPurchase(const Pack&) override {}
  void UpdateState(float) override {}
  // The set may be null; then the answer is given and no record is added.
  bool ConfirmPendingPurchase(const Pack& pack, SaveSet* grantSet) override {
    confirmations.push_back(pack->UnityID);
    // The store's record of the order, to be saved by the caller with its grant.
    if (confirms && grantSet) grantSet->Add(kLedgerFile, nullptr);
    return confirms;
  }
  void RestorePurchases(std::function<void(bool)>) override {}
};

// A ready store that offers no confirmation.
class PartnerStore final : public Billing {
 public:
  void SetReady() { SetState(BillingStateID::Ready); }
  void InitializeInstance() override {}
  void StartPurchase(const Pack&) override {}
  void UpdateState(float) override {}
  // Refuses by exception, not by returning false, so the waiting code has to catch it and leave
  // the purchase as it is.
  bool ConfirmPendingPurchase(const Pack&, SaveSet*) override {
    throw NotImplementedException("The store does not confirm pending purchases");
  }
  void RestorePurchases(std::function<void(bool)>) override {}
};

// Replaces the ways out of an award with recorders: `dropped` for rewards given on the spot,
// `carried` for those taken to another level, counters for the saves and the step after the award.
// Gems go through the real currency code into a wallet owned by the test.
class EventOffers : public ::testing::Test {
 protected:
  void SetUp() override {
    preferences = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    // The definitions come before the chain below, which looks them up in the same map.
    for (const std::string& name : kTemplates) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::Definitions.Set(name, definition);
    }
    // The soft currency's chain: 100, 25 and 5 (and a worthless first member that is passed over).
    auto chain = std::make_shared<DiscoveryChain>(QVEventOfferManager::kSoftCurrencyChain);
    // Strength is the worth of a coin. The list runs upwards, so an amount has to be split from
    // its far end: 250 becomes 100, 100, 25, 25. T_Egg at 0 could never reduce an amount, hence it
    // must be passed over.
    const std::vector<std::pair<std::string, float>> members = {{"T_Egg", 0.0f}, {"T_Coin_5", 5.0f},
                                                                 {"T_Coin_25", 25.0f}, {"T_Coin_100", 100.0f}};
    for (std::size_t i = 0; i < members.size(); ++i) {
      // The same object as in the map, so the strength is set on the registered definition and not
      // on a copy.
      std::shared_ptr<MatchObjectDefinition> member = MatchObjectDefinition::Definitions[members[i].first];
      member->Strength = members[i].second;
      chain->Chain[i] = member;
    }
    DiscoveryChain::DiscoveryChains.Set(QVEventOfferManager::kSoftCurrencyChain, chain);
    for (const char* id : {"event_offer_a", "event_offer_b"}) {
      auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
      pack->SaveID = id;
      pack->UnityID = id;
      PremiumCurrencyPackDefinition::DefinitionMap().Set(id, pack);
    }
    // Far above the largest balance in these tests, which is 150.
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 100000);
    ownedWallet.emplace(WalletServices{});
    Currencies::Init();
    // The balance the expected gems are counted from: 150, 140 and 125 are this 100 plus the
    // reward.
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);

    QVEventOfferManager::Services services;
    services.currentLevelId = [this] { return std::optional<std::string>(level); };
    // Store, event and level must all be ready. Each is asked anew on every call, so a test can
    // hold back one of them and release it later.
    services.readyToConfirm = [this] { return Billing::Ready() && QVEventManager::GetCurrentEvent() && inLevel; };
    services.makeRecords = [](const std::string& name, std::int32_t count, const std::string&) {
      // One record for each piece, so an amount of 2 gives two entries. The count must not be
      // negative, since the cast would turn it into a huge size.
      std::vector<SaveData_DrawnObject> records(static_cast<std::size_t>(count));
      for (SaveData_DrawnObject& record : records) record.m_prefabName = name;
      return std::optional<std::vector<SaveData_DrawnObject>>(records);
    };
    // Reports success each time. Reading the name is sound because makeRecords has filled it in
    // for every record.
    services.dropRewardsInsideOrb = [this](std::vector<SaveData_DrawnObject> records) {
      for (const auto& record : records) dropped.push_back(*record.m_prefabName);
      return true;
    };
    services.makeCarriedHomeOrb = [](std::vector<SaveData_DrawnObject> records) {
      SaveData_DrawnObject orb;
      orb.m_prefabName = "Loot_Orb";
      orb.m_customLootData.emplace();
      // Both optionals have to be filled before the names are added, and saveAward reads the names
      // back along the same path.
      orb.m_customLootData->m_lootPrefabNames.emplace();
      for (const auto& record : records) orb.m_customLootData->m_lootPrefabNames->push_back(*record.m_prefabName);
      return std::optional<SaveData_DrawnObject>(orb);
    };
    // Receives everything to be written in one call: the orbs by target level and the set of files
    // to go out with them. Each orb adds one inner list to `carried`.
    services.saveAward = [this](QVEventOfferManager::CarriedHome home, SaveSet with) {
      for (const auto& [file, record] : with.Entries()) savedWith.push_back(file);
      ++saves;
      for (auto& [target, orbs] : home)
        for (auto& orb : orbs) carried[target].push_back(*orb.m_customLootData->m_lootPrefabNames);
    };
    services.afterAward = [this] { ++afterAwards; };
    // The addAwardTo service is left unset here; the test of the store's grant set fills it in
    // itself.
    ownOffers->SetServices(services);
  }
  // Lets go of the store a test handed to Billing, then removes the entries SetUp made in the
  // static maps. The wallet and the slots follow with the fixture's members.
  void TearDown() override {
    Billing::SetInstance(nullptr);
    for (const std::string& name : kTemplates) MatchObjectDefinition::Definitions.Remove(name);
    DiscoveryChain::DiscoveryChains.Remove(QVEventOfferManager::kSoftCurrencyChain);
    for (const char* id : {"event_offer_a", "event_offer_b"}) PremiumCurrencyPackDefinition::DefinitionMap().Remove(id);
    ServiceLocator::Instance().Destroy();
  }

  // Makes the event current before its offers are loaded, and returns it because the purchase
  // calls take the event as an argument.
  std::shared_ptr<QVEventDefinition> Load(const Json& offers, const std::string& id = "evt_offers") {
    auto event = Event(offers, id);
    eventManager.Manager().SetCurrentEventForTests(event);
    QVEventOfferManager::LoadTimedOffer(event.get());
    return event;
  }
  static Pack PackOf(const std::string& id) { return PremiumCurrencyPackDefinition::GetDefinitionById(id); }
  static std::int64_t Gems() { return Currencies::GetCurrencyAmount(CurrencyID::Premium); }

  std::shared_ptr<PersistencyService> preferences;
  // The test's own offers: their services, loaded offers and shown flag go with it.
  testing_support::OwnSlot<QVEventOfferManager> ownOffers;
  std::string level = kEventLevel;
  // The level's share of readyToConfirm; false stands for a level that is still loading.
  bool inLevel = true;
  std::vector<std::string> dropped;
  // Target level, then one list for each orb, then the names inside that orb.
  std::map<std::string, std::vector<std::vector<std::string>>> carried;
  int saves = 0;
  int afterAwards = 0;
  std::vector<std::string> savedWith;  // the files saved with the awards
  OwnEventManager eventManager;
  // Filled in SetUp after the storage amount has been set.
  std::optional<ashvale::wallet_test::OwnWallet> ownedWallet;
  testing_support::OwnSlot<ShopSaveManager> shopRecords;  // the shop records of the test
};

TEST_F(EventOffers, TheNumberOfOffersPicksTheDialogAndTheLowestThresholdOpensIt) {
  struct Case {
    Json offers;
    const char* dialog;
    std::int32_t value;
    bool reached;
  };
  const Json egg = Json::array({Item("T_Egg", 1, false, true)});
  // 29 and 30 sit on both sides of the limit and show that the limit itself counts as reached. In
  // the pairs the lower threshold belongs to the second offer, so taking the first offer's value
  // would fail at 30.
  const Case cases[] = {
      {Json::array({Offer("event_offer_a", 30, egg)}), "ModalEventOffer", 29, false},
      {Json::array({Offer("event_offer_a", 30, egg)}), "ModalEventOffer", 30, true},
      {Json::array({Offer("event_offer_a", 60, egg), Offer("event_offer_b", 30, egg)}), "ModalEventDoubleOffer", 29, false},
      {Json::array({Offer("event_offer_a", 60, egg), Offer("event_offer_b", 30, egg)}), "ModalEventDoubleOffer", 30, true},
  };
  // Asked before any offer is loaded: without offers no number of healed cells is enough.
  EXPECT_FALSE(QVEventOfferManager::NotificationThresholdReached(1000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offers.dump() + " at " + std::to_string(c.value));
    // Loads over the offers of the case before, so each case also checks that the old ones are
    // replaced.
    Load(c.offers);
    EXPECT_STREQ(QVEventOfferManager::DialogTemplateName(), c.dialog);
    EXPECT_EQ(QVEventOfferManager::NotificationThresholdReached(c.value), c.reached);
  }
}

TEST_F(EventOffers, TheShownFlagIsKeptPerEventNameAndAnOfferOnNoGemPackIsLeftOut) {
  testing_support::LogCapture log;
  const Json egg = Json::array({Item("T_Egg", 1, false, true)});
  // The offer without a pack comes first, so leaving it out must not stop the loading of the one
  // behind it.
  Load(Json::array({Offer("no_such_pack", 10, egg), Offer("event_offer_a", 30, egg)}), "evt_one");
  ASSERT_TRUE(QVEventOfferManager::GetOffers().has_value());
  // Guards the front() below, which is undefined on an empty list.
  ASSERT_EQ(QVEventOfferManager::GetOffers()->size(), 1u);
  EXPECT_EQ(QVEventOfferManager::GetOffers()->front().Key, std::optional<std::string>("event_offer_a"));
  EXPECT_TRUE(log.Contains("no_such_pack")) << "the left-out offer is reported";
  EXPECT_TRUE(log.Contains("[TimedEventOffer] Loaded new timed event offer for event: evt_one_name"));

  EXPECT_FALSE(QVEventOfferManager::CurrentOfferShown());
  QVEventOfferManager::SetCurrentOfferShown(true);
  // Read from the preferences directly: the flag is written under a key made of a fixed prefix and
  // the event's name.
  EXPECT_TRUE(preferences->GetBool("EVENT_OFFER_SHOWN_FOR_evt_one_name", false));
  // Another event starts unshown; the first is still shown when it comes back.
  Load(Json::array({Offer("event_offer_a", 30, egg)}), "evt_two");
  EXPECT_TRUE(log.Contains("[TimedEventOffer] Loaded another timed offer after we already had one in memory: "));
  EXPECT_FALSE(QVEventOfferManager::CurrentOfferShown());
  // This is a new event object with the same name as the first, so the flag can only have come
  // back through the stored preference.
  Load(Json::array({Offer("event_offer_a", 30, egg)}), "evt_one");
  EXPECT_TRUE(QVEventOfferManager::CurrentOfferShown());
}

TEST_F(EventOffers, EachRewardGoesWhereItsFlagsAndThePlayerSay) {
  struct Case {
    const char* name;
    Json items;
    std::string level;
    std::vector<std::string> dropped;
    std::map<std::string, std::vector<std::vector<std::string>>> carried;
    std::int64_t gems;
  };
  // The last two columns before the gems are what is given on the spot and what travels. In the
  // event level 7 event currency drops as 5, 1, 1; bought in the camp, 6 travels to the event
  // level as 5 and 1, although its flags name the camp.
  const Case cases[] = {
      {"both flags in the event level", Json::array({Item("T_Egg", 2, true, true)}), kEventLevel, {"T_Egg", "T_Egg"},
       {{kHome, {{"T_Egg", "T_Egg"}}}}, 100},
      {"the event level's item bought in the camp", Json::array({Item("T_Chest", 1, false, true)}), kHome, {},
       {{kEventLevel, {{"T_Chest"}}}}, 100},
      {"soft currency 250 over 100, 25 and 5", Json::array({Item("SoftCurrency", 250, false, true)}), kEventLevel,
       {"T_Coin_100", "T_Coin_100", "T_Coin_25", "T_Coin_25"}, {}, 100},
      {"gems credited at once", Json::array({Item("PremiumCurrency", 50, false, true)}), kEventLevel, {}, {}, 150},
      {"event currency in the event level", Json::array({Item("EventCurrency", 7, false, true)}), kEventLevel,
       {"T_Token_5", "T_Token_1", "T_Token_1"}, {}, 100},
      {"event currency bought in the camp waits for the event level",
       Json::array({Item("EventCurrency", 6, true, false)}), kHome, {}, {{kEventLevel, {{"T_Token_5", "T_Token_1"}}}}, 100},
      {"an item naming no template is skipped, the rest go on",
       Json::array({Item("T_Unknown", 1, false, true), Item("T_Egg", 1, false, true)}), kEventLevel, {"T_Egg"}, {}, 100},
  };
  // All cases buy the same offer of the same event ID, so the shop records are cleared each time.
  // Otherwise the second case would count as already granted and give nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so a message from an earlier one cannot satisfy the checks below.
    testing_support::LogCapture log;
    *shopRecords = ShopSaveManager();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
    dropped.clear();
    carried.clear();
    saves = 0;
    // Set before the purchase, because the award asks for the current level to decide between
    // dropping and carrying.
    level = c.level;
    const auto event = Load(Json::array({Offer("event_offer_a", 30, c.items)}));
    ASSERT_TRUE(QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), PackOf("event_offer_a")));
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(carried, c.carried);
    EXPECT_EQ(Gems(), c.gems);
    // Holds even where a reward both drops and travels, or is nothing but gems.
    EXPECT_EQ(saves, 1) << "one save set";
    // The record's key is a fixed prefix, the event's ID and the offer's key, joined by
    // underscores.
    EXPECT_TRUE(ShopSaveManager::DidPurchaseEventTimedOffer("event_timed_offer_evt_offers_event_offer_a"));
    EXPECT_TRUE(log.Contains("[TimedEventOffer] Purchase event offer: event=evt_offers, "
                             "offerId=event_timed_offer_evt_offers_event_offer_a"));
    // The message must appear in the case with the unknown template and in no other. That case is
    // found by the words "no template" in its name, so renaming a case can change what is expected
    // here.
    EXPECT_EQ(log.Contains("Prefab doesnt have a MatchObjectDefinition"), std::string(c.name).find("no template") != std::string::npos);
  }
}

// Inside the store's flow the award's files join the store's grant set, which the store writes with
// its record of the paid order: nothing is written apart, and a second delivery adds nothing more.
TEST_F(EventOffers, AGrantInTheStoresFlowPutsItsFilesInTheStoresSetAndWritesNothingApart) {
  // Starts from the fixture's services and replaces one, so saveAward goes on counting and would
  // reveal a separate write.
  QVEventOfferManager::Services services = QVEventOfferManager::GetServices();
  int added = 0;
  // Refers to the local counter, so this service must not be called after the test body has ended.
  services.addAwardTo = [&](QVEventOfferManager::CarriedHome home, SaveSet& into) {
    ++added;
    into.Add("award", nullptr);
    for (auto& [target, orbs] : home)
      for (auto& orb : orbs) carried[target].push_back(*orb.m_customLootData->m_lootPrefabNames);
  };
  ownOffers->SetServices(services);
  const auto event = Load(Json::array({Offer("event_offer_a", 30, Json::array({Item("PremiumCurrency", 40, false, true),
                                                                               Item("T_Egg", 1, true, true)}))}));
  SaveSet grant;
  // Put in first to show that the award is added behind what the store already has in the set,
  // without replacing it.
  grant.Add("ledger", nullptr);
  // Passing the set is what selects this path; without it the award goes through saveAward.
  ASSERT_TRUE(QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), PackOf("event_offer_a"), &grant));
  EXPECT_EQ(saves, 0) << "written with the store's set only";
  EXPECT_EQ(added, 1);
  EXPECT_EQ(grant.FileIds(), (std::vector<std::string>{"ledger", "award"}));
  EXPECT_EQ(Gems(), 140);
  SaveSet again;
  // True although nothing is given: the answer says that the grant is done, not that this call did
  // it.
  EXPECT_TRUE(QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), PackOf("event_offer_a"), &again));
  EXPECT_EQ(added, 1) << "a second delivery gives nothing more";
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Gems(), 140);
}

TEST_F(EventOffers, AGrantDeliveredTwiceGivesNothingMoreAndAnUnknownKeyStaysPending) {
  // Gems, a dropped egg and a carried egg in one offer, so a repeated award would show in several
  // places at once.
  const auto event = Load(Json::array({Offer("event_offer_a", 30, Json::array({Item("PremiumCurrency", 40, false, true),
                                                                               Item("T_Egg", 1, true, true)}))}));
  ASSERT_TRUE(QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), PackOf("event_offer_a")));
  EXPECT_TRUE(QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), PackOf("event_offer_a")))
      << "the grant is done: the store may finish the purchase";
  EXPECT_EQ(Gems(), 140);
  EXPECT_EQ(dropped, std::vector<std::string>{"T_Egg"});
  // Still one after both calls, so the second did not even write an unchanged award.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(afterAwards, 1);

  testing_support::LogCapture log;
  // The pack for this key exists, but the loaded event has no offer under it. False keeps the
  // purchase open, and no purchase record may be made, or a later grant would be taken as done.
  EXPECT_FALSE(QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), PackOf("event_offer_b")));
  EXPECT_TRUE(log.Contains("Called OnPurchaseEventOffer with no items for required offer!"));
  EXPECT_FALSE(ShopSaveManager::DidPurchaseEventTimedOffer("event_timed_offer_evt_offers_event_offer_b"));
  EXPECT_EQ(saves, 1);
}

// Releases the conditions one after another: first no event, then an event without its level, then
// both. The store is ready throughout, so it cannot be the cause of the waiting.
TEST_F(EventOffers, APackGrantedBeforeTheEventIsAwardedOnceTheStoreConfirmsIt) {
  // Made before the purchase call, since the wait that call starts moves on with this engine's
  // frames.
  platform::Engine engine;
  auto owned = std::make_unique<ConfirmingStore>();
  // Taken before the move, after which Billing owns the store and this pointer serves to look at
  // it.
  ConfirmingStore* store = owned.get();
  Billing::SetInstance(std::move(owned));
  store->SetReady();
  inLevel = false;
  testing_support::LogCapture log;
  // With no event the call answers false, so the store keeps the purchase, and one wait is
  // started.
  ASSERT_FALSE(QVEventOfferManager::TryCompleteEventOfferPurchase(nullptr, PackOf("event_offer_a")));
  EXPECT_EQ(QVEventOfferManager::PendingWaits(), 1);
  engine.RunFrames(40, 0.1);  // 4 s: no event yet
  const auto event = Event(Json::array({Offer("event_offer_a", 30, Json::array({Item("PremiumCurrency", 25, false, true)}))}));
  eventManager.Manager().SetCurrentEventForTests(event);
  QVEventOfferManager::LoadTimedOffer(event.get());
  engine.RunFrames(60, 0.1);  // the event is there, the level is not
  // The wait may not ask for confirmation early: a confirmed purchase that cannot yet be awarded
  // could be lost.
  EXPECT_TRUE(store->confirmations.empty());
  inLevel = true;
  engine.RunFrames(60, 0.1);
  // One entry: twelve seconds of waiting led to a single request.
  EXPECT_EQ(store->confirmations, std::vector<std::string>{"event_offer_a"});
  EXPECT_TRUE(log.Contains("Finished waiting for pending event offer purchase.  Confirm and award."));
  // 100 at the start plus the 25 of the offer.
  EXPECT_EQ(Gems(), 125);
  EXPECT_EQ(QVEventOfferManager::PendingWaits(), 0);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(savedWith, std::vector<std::string>{kLedgerFile}) << "the order's record goes out with the award";
  // The store's grant of the same purchase after its confirmation gives nothing more.
  EXPECT_TRUE(QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), PackOf("event_offer_a")));
  // The award after the wait leaves the same purchase record as a direct one, which is what stops
  // this later grant.
  EXPECT_EQ(Gems(), 125);
  EXPECT_EQ(saves, 1);
}

TEST_F(EventOffers, AnEventWithoutTheBoughtOfferLeavesThePurchasePendingWithTheStore) {
  platform::Engine engine;
  auto owned = std::make_unique<ConfirmingStore>();
  ConfirmingStore* store = owned.get();
  Billing::SetInstance(std::move(owned));
  store->SetReady();
  testing_support::LogCapture log;
  // The wait is for the second pack, while the event that arrives offers the first one alone. The
  // level is ready from the start, so the event's arrival is enough to end the wait.
  ASSERT_FALSE(QVEventOfferManager::TryCompleteEventOfferPurchase(nullptr, PackOf("event_offer_b")));
  const auto event = Event(Json::array({Offer("event_offer_a", 30, Json::array({Item("PremiumCurrency", 25, false, true)}))}));
  eventManager.Manager().SetCurrentEventForTests(event);
  QVEventOfferManager::LoadTimedOffer(event.get());
  engine.RunFrames(60, 0.1);
  EXPECT_TRUE(log.Contains("stays pending"));
  EXPECT_TRUE(store->confirmations.empty()) << "not marked granted with the store while nothing can be awarded";
  EXPECT_EQ(Gems(), 100);
  EXPECT_EQ(saves, 0);
  // The wait is over and does not try again by itself; the purchase is pending with the store, not
  // here.
  EXPECT_EQ(QVEventOfferManager::PendingWaits(), 0);
}

TEST_F(EventOffers, AStoreWithoutConfirmationLeavesThePurchasePending) {
  platform::Engine engine;
  auto owned = std::make_unique<PartnerStore>();
  PartnerStore* store = owned.get();
  Billing::SetInstance(std::move(owned));
  store->SetReady();
  const auto event = Load(Json::array({Offer("event_offer_a", 30, Json::array({Item("PremiumCurrency", 25, false, true)}))}));
  // Taken away after loading, so the offers stay in memory while the purchase call meets no
  // current event and has to wait.
  eventManager.Manager().SetCurrentEventForTests(nullptr);
  testing_support::LogCapture log;
  ASSERT_FALSE(QVEventOfferManager::TryCompleteEventOfferPurchase(nullptr, PackOf("event_offer_a")));
  eventManager.Manager().SetCurrentEventForTests(event);
  // Three seconds are enough for the wait to see the event, ask the store and end.
  engine.RunFrames(30, 0.1);
  EXPECT_TRUE(log.Contains("stays pending"));
  // The confirmation comes before the award, so its failure leaves both gems and saves untouched.
  EXPECT_EQ(Gems(), 100);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(QVEventOfferManager::PendingWaits(), 0);
}

// The two dialogs on screen: the single offer's rewards, price and default discount; the several
// offers' items, each with its pack number and a buy button that a bought offer disables.
class EventOfferDialogs : public EventOffers {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    // Has to run first: it registers the packs whose prices are set below.
    EventOffers::SetUp();
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    PlainDialogTemplates::Register(engine);
    RegisterEventOfferDialogTemplates(engine);
    // The lookup gives the registered pack itself, so the dialog finds this price when it reads
    // the same pack.
    PremiumCurrencyPackDefinition::GetDefinitionById("event_offer_a")->LocalizedCost = "$4.99";
    PremiumCurrencyPackDefinition::GetDefinitionById("event_offer_b")->LocalizedCost = "$9.99";
  }
  void TearDown() override {
    EventOffers::TearDown();
  }
  std::string Dump() const { return platform::UIDump::Text(engine); }
  // Gives the dump's text from the name to the end of its line, or an empty string if the name is
  // not found. The blanks around the name keep Reward_1 from matching Reward_10. In a line "-
  // PriceLabel "$4.99"" the match is at 1 and the line break at 20, so 18 characters from position
  // 2 are returned.
  std::string Line(const std::string& name, std::size_t from = 0) const {
    const std::string dump = Dump();
    const std::size_t at = dump.find(" " + name + " ", from);
    return at == std::string::npos ? std::string() : dump.substr(at + 1, dump.find('\n', at) - at - 1);
  }
  // A position in the dump of this moment. Line makes a dump of its own, so no frame may run
  // between taking a position and passing it on as `from`.
  std::size_t At(const std::string& name) const { return Dump().find(" " + name + " "); }

  mutable platform::Engine engine;
  // Built on the engine above it, so it must stay declared after it.
  testing_support::DialogScene scene{engine};
};

TEST_F(EventOfferDialogs, TheSingleOfferShowsItsRewardsPriceAndTheDefaultDiscountAndMarksItselfShown) {
  // No discount label is given, which is what brings up the default of 45%.
  Json offer = Offer("event_offer_a", 30, Json::array({Item("T_Egg", 2, false, true), Item("T_Chest", 1, true, false)}));
  Load(Json::array({offer}));
  PopupManager::Show(QVEventOfferManager::kSingleOfferDialog, PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Component_NGUI_ModalSingleEventOffer>();
  ASSERT_NE(dialog, nullptr) << Dump();
  // Gives the opened dialog a few frames to fill its labels before the dump is read.
  engine.RunFrames(3, 0.1);
  EXPECT_NE(Line("DiscountLabel").find("\"45% off\""), std::string::npos) << Dump();
  EXPECT_NE(Line("PriceLabel").find("\"$4.99\""), std::string::npos) << Dump();
  EXPECT_NE(At("Reward_0"), std::string::npos) << Dump();
  EXPECT_NE(At("Reward_1"), std::string::npos) << Dump();
  EXPECT_NE(Line("TimeLeft").find("23h"), std::string::npos) << Line("TimeLeft");
  // Opening the dialog has set the flag; the test does not set it itself.
  EXPECT_TRUE(QVEventOfferManager::CurrentOfferShown());
  EXPECT_TRUE(preferences->GetBool("EVENT_OFFER_SHOWN_FOR_evt_offers_name", false));
}

TEST_F(EventOfferDialogs, TheSeveralOffersDialogDisablesTheBuyButtonOfTheBoughtOffer) {
  const Json egg = Json::array({Item("T_Egg", 1, false, true), Item("T_Chest", 1, true, false)});
  Json labelled = Offer("event_offer_b", 60, egg);
  // The label holds the bare percentage and the dialog adds "off", as the check for "60% off"
  // below shows.
  labelled["DiscountLabel"] = "60%";
  const auto event = Load(Json::array({Offer("event_offer_a", 30, egg), labelled}));
  // Recorded before the dialog opens, so the button's state is right from the start and not
  // through a later refresh.
  ShopSaveManager::EventTimedOfferPurchased(QVEventOfferManager::GetUniqueEventIdForTimedOffer(*event, "event_offer_a"));
  PopupManager::Show(QVEventOfferManager::kDoubleOfferDialog, PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Component_NGUI_ModalDoubleEventOffer>();
  ASSERT_NE(dialog, nullptr) << Dump();
  engine.RunFrames(2, 0.1);
  // Both offers have lines with the same names. Searching from an offer's own position finds its
  // line and not that of the offer before it.
  const std::size_t first = At("Offer_0");
  const std::size_t second = At("Offer_1");
  ASSERT_NE(first, std::string::npos) << Dump();
  ASSERT_NE(second, std::string::npos) << Dump();
  EXPECT_NE(Line("PackLabel", first).find("\"Pack 1\""), std::string::npos) << Dump();
  EXPECT_NE(Line("PackLabel", second).find("\"Pack 2\""), std::string::npos) << Dump();
  EXPECT_NE(Line("DiscountLabel", first).find("\"45% off\""), std::string::npos) << Dump();
  EXPECT_NE(Line("DiscountLabel", second).find("\"60% off\""), std::string::npos) << Dump();
  const auto items = dialog->OfferContainer.Get()->gameObject().transform().children();
  // Guards the two index accesses below.
  ASSERT_EQ(items.size(), 2u);
  auto* bought = items[0]->gameObject().GetComponent<Component_EventOffer_Item>();
  auto* open = items[1]->gameObject().GetComponent<Component_EventOffer_Item>();
  // The items stand in the order of the offers, so the first is the bought one. It stays listed
  // with its button disabled.
  EXPECT_FALSE(bought->BuyButton.Get()->isEnabled());
  EXPECT_TRUE(open->BuyButton.Get()->isEnabled());
  // The chest is flagged for the camp, so the open offer must have its first camp reward slot
  // filled.
  EXPECT_FALSE(open->CampRewards[0].Get() == nullptr);
}

}  // namespace
}  // namespace ashvale::liveevents_test
