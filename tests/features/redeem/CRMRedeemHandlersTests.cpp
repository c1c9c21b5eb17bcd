/*
 * Redeems codes and gifts against a World held in memory and checks what was granted, what was
 * reported and in which order. World::Services hands the code handlers and the gift class
 * callbacks that read and change World's maps, sets and flags, and the tests compare those
 * afterwards. The ledger in World links the calls: what one call marks as redeemed or granted
 * makes a later call with the same code or gift grant nothing. The journal and ledger tests at the
 * end use a CRMRedeemLedger directly, the journal with a write function that can be made to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/redeem/CRMRedeemCodeImpls.h"
#include "features/redeem/CRMRedeemCodeJournal.h"
#include "features/redeem/CRMRedeemLedger.h"
#include "features/redeem/CRMRedeemServices.h"
#include "features/redeem/CRMServiceRedeemGiftImpl.h"

namespace ashvale {
namespace {

// A wallet with caps, a camp that takes dropped currency, and the record of what the handlers did.
struct World {
  std::map<CurrencyID, std::int64_t> wallet;
  std::map<CurrencyID, std::int64_t> caps;
  std::map<CurrencyID, std::int64_t> dropped;
  std::vector<std::string> events;  // "earn <currency> <amount>", "spend ...", "dialog <product> <amount>", "save"
  std::vector<std::string> reports;
  std::vector<std::string> queuedDialogs;
  std::set<int> lands;
  bool seasonStarted = false;
  bool goldPass = false;
  bool goldPassWaiting = false;
  std::string waitingId;
  bool arcadia = false;
  bool inCamp = true;
  CRMRedeemLedger ledger;

  // The callbacks capture this, so World has to outlive whatever holds the returned object and
  // must not be moved in between. A test may replace single callbacks before it builds the
  // handlers. grantStorePack is not set here, so the test that redeems an IAP code sets its own.
  std::shared_ptr<CRMRedeemServices> Services() {
    auto s = std::make_shared<CRMRedeemServices>();
    // Stores what fits and returns the rest. With a cap of 200, an empty wallet and 500 coming in,
    // room is 200, 200 is stored and 300 is returned. The max with 0 keeps a wallet already above
    // its cap from giving negative room, which would take currency away.
    s->credit = [this](CurrencyID currency, std::int64_t amount) {
      const std::int64_t room =
          caps.count(currency) ? std::max<std::int64_t>(0, caps[currency] - wallet[currency]) : amount;
      const std::int64_t stored = std::min(room, amount);
      wallet[currency] += stored;
      return amount - stored;
    };
    s->canAfford = [this](CurrencyID currency, std::int64_t amount) { return wallet[currency] >= amount; };
    s->charge = [this](CurrencyID currency, std::int64_t amount) {
      if (wallet[currency] < amount) return false;
      wallet[currency] -= amount;
      return true;
    };
    s->dropInCamp = [this](CurrencyID currency, std::int64_t amount) { dropped[currency] += amount; };
    s->savePlayerData = [this] { events.push_back("save"); };
    s->sendRedeemEarn = [this](CurrencyID currency, std::int32_t amount, const std::string&) {
      events.push_back("earn " + std::to_string(static_cast<int>(currency)) + " " + std::to_string(amount));
    };
    s->sendReturnSpend = [this](CurrencyID currency, std::int32_t amount, const std::string&) {
      events.push_back("spend " + std::to_string(static_cast<int>(currency)) + " " + std::to_string(amount));
    };
    s->showCurrencyRedeemed = [this](const std::string& product, std::int32_t amount) {
      events.push_back("dialog " + product + " " + std::to_string(amount));
    };
    s->recordException = [this](const std::string& name, const std::string& message, const std::string&,
                                const std::string& value) {
      reports.push_back(name + ": " + (value.empty() ? message : value));
    };
    s->queueItemDialog = [this](const RedeemGiftData& gift) { queuedDialogs.push_back("items " + gift.id); };
    s->queuePremiumLandDialog = [this](int land, const std::string&) {
      queuedDialogs.push_back("land " + std::to_string(land));
    };
    s->showGoldPassRedeemed = [this] { queuedDialogs.push_back("gold pass"); };
    // This and the next three callbacks set up the pairs the item checks need: House_Chair has
    // mood points and Level_House is a dragon house level, while Flower_1 and Level_Home are
    // neither. Level_Arcadia isn't a known level here, yet the gift test expects the Arcadia
    // report for it.
    s->isObjectDefinition = [](const std::string& id) { return id == "Flower_1" || id == "House_Chair"; };
    s->hasMoodPoints = [](const std::string& id) { return id == "House_Chair"; };
    s->isKnownLevel = [](const std::string& id) { return id == "Level_Home" || id == "Level_House"; };
    s->isDragonHouseLevel = [](const std::string& id) { return id == "Level_House"; };
    s->arcadiaEnabled = [this] { return arcadia; };
    s->arcadiaLevelExists = [] { return true; };
    s->inHomeCamp = [this] { return inCamp; };
    s->seasonStarted = [this] { return seasonStarted; };
    s->hasGoldPass = [this] { return goldPass; };
    s->goldPassRedeemWaiting = [this] { return goldPassWaiting; };
    s->grantGoldPass = [this] { goldPass = true; };
    s->setGoldPassRedeemWaiting = [this](const std::string& id) {
      goldPassWaiting = true;
      waitingId = id;
    };
    s->ownsPremiumLand = [this](int land) { return lands.count(land) > 0; };
    s->grantPremiumLand = [this](int land) { lands.insert(land); };
    s->saveEssentialsAndCamp = [this] { events.push_back("save"); };
    s->ledger = [this] { return &ledger; };
    return s;
  }
};

// The code defaults to "C-1", so two calls with the same product describe the same redeem and the
// second counts as a repeat.
RedeemedCodeData Code(const std::string& product, std::int32_t amount, const std::string& code = "C-1") {
  RedeemedCodeData data;
  data.code = code;
  data.amount = amount;
  data.product = product;
  data.appId = "ashvalecna";
  data.platform = "android";
  return data;
}

TEST(CRMRedeemCodeTest, StonesBeyondTheCapAreDroppedInTheCampAndTheWholeAmountIsReported) {
  World world;
  world.caps[CurrencyID::Stone] = 200;
  const RedeemCodeImplMap handlers = CRMRedeemCodeImpls::CreateRegistered(world.Services());
  ASSERT_TRUE(handlers.Find("ashvale_stone"));
  EXPECT_TRUE((*handlers.Find("ashvale_stone"))->CompleteRedeem(Code("ashvale_stone", 500)));
  EXPECT_EQ(world.wallet[CurrencyID::Stone], 200);
  EXPECT_EQ(world.dropped[CurrencyID::Stone], 300);
  // The save comes before the earn event and the dialog. The earn holds the full 500, the 200
  // stored plus the 300 dropped.
  EXPECT_EQ(world.events, (std::vector<std::string>{"save", "earn 2 500", "dialog ashvale_stone 500"}));
  // The same code again grants nothing: the saved ledger holds it.
  EXPECT_FALSE((*handlers.Find("ashvale_stone"))->CompleteRedeem(Code("ashvale_stone", 500)));
  EXPECT_EQ(world.wallet[CurrencyID::Stone], 200);
  EXPECT_EQ(world.dropped[CurrencyID::Stone], 300);
}

TEST(CRMRedeemCodeTest, GemsBeyondTheCapAreNotDroppedAndOnlyTheStoredPartIsReported) {
  World world;
  world.caps[CurrencyID::Premium] = 30;
  const RedeemCodeImplMap handlers = CRMRedeemCodeImpls::CreateRegistered(world.Services());
  EXPECT_TRUE((*handlers.Find("ashvale_gem"))->CompleteRedeem(Code("ashvale_gem", 50)));
  EXPECT_EQ(world.wallet[CurrencyID::Premium], 30);
  EXPECT_TRUE(world.dropped.empty());
  // Of the 50 gems 30 fit under the cap, and the earn names those 30; for stones it names the full
  // amount. It is the second event, as in the stone test, where the save comes first.
  EXPECT_EQ(world.events[1], "earn 3 30");
}

TEST(CRMRedeemCodeTest, AReturnIsChargedOnlyWhenTheWalletCanAffordIt) {
  struct Case {
    std::int64_t held;
    bool granted;
    std::int64_t left;
  };
  // The charge is 100: a wallet of 80 is refused and left untouched, exactly 100 is enough and
  // leaves 0, and 150 leaves 50.
  for (const Case& c : {Case{80, false, 80}, Case{100, true, 0}, Case{150, true, 50}}) {
    SCOPED_TRACE(c.held);
    World world;
    world.wallet[CurrencyID::Premium] = c.held;
    const RedeemCodeImplMap handlers = CRMRedeemCodeImpls::CreateRegistered(world.Services());
    EXPECT_EQ((*handlers.Find("ashvale_gem_return"))->CompleteRedeem(Code("ashvale_gem_return", 100)), c.granted);
    EXPECT_EQ(world.wallet[CurrencyID::Premium], c.left);
    EXPECT_EQ(world.events, c.granted ? std::vector<std::string>{"spend 3 100"} : std::vector<std::string>{});
  }
}

TEST(CRMRedeemCodeTest, TheRegisteredHandlersAreTheSevenInOrderWithoutDust) {
  World world;
  const RedeemCodeImplMap handlers = CRMRedeemCodeImpls::CreateRegistered(world.Services());
  std::vector<std::string> products;
  for (const auto& [product, handler] : handlers) {
    products.push_back(product);
    EXPECT_EQ(handler->GetProductType(), product);
  }
  // The comparison depends on the map keeping registration order. Sorted by key, "IAP" would come
  // first, since capitals sort before small letters.
  EXPECT_EQ(products, (std::vector<std::string>{"ashvale_gem", "ashvale_stone", "ashvale_coin", "ashvale_gem_return",
                                                "ashvale_stone_return", "ashvale_coin_return", "IAP"}));
  EXPECT_FALSE(handlers.Find("ashvale_dust"));
  // A handler refuses a record of another product.
  EXPECT_FALSE((*handlers.Find("ashvale_gem"))->CompleteRedeem(Code("ashvale_stone", 5)));
  EXPECT_TRUE(world.events.empty());
}

RedeemGiftData Gift(const std::string& id, const std::string& product, std::vector<CRMRedeemPayloadData> payloads = {},
                    const std::string& status = "WAITING") {
  RedeemGiftData gift;
  gift.id = id;
  gift.amount = 1;
  gift.product = product;
  gift.status = status;
  if (!payloads.empty()) gift.payloads = std::move(payloads);
  return gift;
}

TEST(CRMRedeemGiftTest, AGoldPassBesideAnUndefinedProductIsGrantedAndTheOtherReported) {
  World world;
  world.seasonStarted = true;
  CRMServiceRedeemGiftImpl gifts(world.Services());
  // One bad gift makes the answer false but doesn't hold back the other: g-1 is still granted in
  // the same call.
  EXPECT_FALSE(gifts.CompleteRedeem({Gift("g-1", "ashvale_goldpass_item"), Gift("g-2", "ashvale_hat")}));
  EXPECT_TRUE(world.goldPass);
  EXPECT_EQ(world.queuedDialogs, (std::vector<std::string>{"gold pass"}));
  // recordException also carries the success notice of the gold pass, so a report isn't always a
  // failure. The second one names the gift as product, id and amount: ashvale_hat, g-2, 1.
  EXPECT_EQ(world.reports, (std::vector<std::string>{"RoyalPassException: [Redeem] Successfully redeemed gold pass",
                                                     "RedeemGiftError: Invalid gift: ashvale_hat:g-2:1"}));
  EXPECT_TRUE(world.ledger.IsGiftGranted("g-1"));
}

TEST(CRMRedeemGiftTest, AGoldPassOutsideASeasonWaitsUnderTheGiftsId) {
  World world;
  CRMServiceRedeemGiftImpl gifts(world.Services());
  // seasonStarted is false by default, so the pass is put aside rather than granted. The answer is
  // still true and the ledger counts the gift as granted, which is what stops a repeat.
  EXPECT_TRUE(gifts.CompleteRedeem({Gift("g-9", "ashvale_goldpass_item")}));
  EXPECT_FALSE(world.goldPass);
  EXPECT_EQ(world.waitingId, "g-9");
  EXPECT_TRUE(world.ledger.IsGiftGranted("g-9"));
  // A second answer before the confirmation reached the server grants nothing again.
  world.goldPassWaiting = false;
  world.waitingId.clear();
  EXPECT_TRUE(gifts.CompleteRedeem({Gift("g-9", "ashvale_goldpass_item")}));
  EXPECT_TRUE(world.waitingId.empty());
  EXPECT_EQ(world.ledger.GiftsToConfirm(), std::vector<std::string>{"g-9"});
}

TEST(CRMRedeemGiftTest, PremiumLandsGrantOnlyTheLandsNotOwnedWithOneDialogEach) {
  World world;
  world.lands = {1};
  CRMServiceRedeemGiftImpl gifts(world.Services());
  // The gift holds lands 1 and 2 and land 1 is owned, so land 2 alone is granted and gets a
  // dialog. The owned land doesn't make the gift fail, and one save covers it.
  EXPECT_TRUE(gifts.CompleteRedeem(
      {Gift("g-3", "ashvale_premiumland_item", {{"ashvale_premiumland_1", 1, ""}, {"ashvale_premiumland_2", 1, ""}})}));
  EXPECT_EQ(world.lands, (std::set<int>{1, 2}));
  EXPECT_EQ(world.queuedDialogs, std::vector<std::string>{"land 2"});
  EXPECT_EQ(world.events, std::vector<std::string>{"save"});
  // Away from the camp the gift is refused whole.
  World away;
  away.inCamp = false;
  CRMServiceRedeemGiftImpl awayGifts(away.Services());
  EXPECT_FALSE(awayGifts.CompleteRedeem({Gift("g-4", "ashvale_premiumland_item", {{"ashvale_premiumland_3", 1, ""}})}));
  EXPECT_TRUE(away.lands.empty());
}

TEST(CRMRedeemGiftTest, ItemGiftsAreCheckedBeforeTheirDialogIsQueued) {
  struct Case {
    const char* name;
    RedeemGiftData gift;
    bool accepted;
    const char* report;
  };
  // The house item is tried at both levels: Level_Home is known but no dragon house, so it is
  // refused, while Level_House is accepted. The last case has a valid payload, so its status alone
  // causes the refusal.
  const Case cases[] = {
      {"camp items", Gift("i-1", "ashvale_item", {{"Flower_1", 3, ""}}), true, ""},
      {"no payload", Gift("i-2", "ashvale_item"), false, "RedeemGiftError: Tried to redeem an item with no payload"},
      {"undefined", Gift("i-3", "ashvale_item", {{"Nope", 1, ""}}), false,
       "RedeemGiftError: Tried to redeem undefined item: Nope"},
      {"house item to the camp", Gift("i-4", "ashvale_item", {{"House_Chair", 1, "Level_Home"}}), false,
       "RedeemGiftError: Tried to redeem DH item to a non DH level: House_Chair -> Level_Home"},
      {"house item to the house", Gift("i-5", "ashvale_item", {{"House_Chair", 1, "Level_House"}}), true, ""},
      {"realm without the realm", Gift("i-6", "ashvale_item", {{"Flower_1", 1, "Level_Arcadia"}}), false,
       "RedeemGiftError: Tried to redeem Arcadia item in a client can't play Arcadia: Flower_1 -> Level_Arcadia"},
      {"not waiting", Gift("i-7", "ashvale_item", {{"Flower_1", 1, ""}}, "REDEEMED"), false,
       "RedeemGiftError: Tried to redeem an item multiple times: ashvale_item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    CRMServiceRedeemGiftImpl gifts(world.Services());
    EXPECT_EQ(gifts.CompleteRedeem({c.gift}), c.accepted);
    EXPECT_EQ(world.queuedDialogs,
              c.accepted ? std::vector<std::string>{"items " + c.gift.id} : std::vector<std::string>{});
    EXPECT_EQ(world.reports,
              std::string(c.report).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report});
  }
}

TEST(CRMRedeemGiftTest, AGiftQueuesOneDialogUntilItClosesAndNoneOnceGranted) {
  World world;
  CRMServiceRedeemGiftImpl gifts(world.Services());
  const RedeemGiftData gift = Gift("i-1", "ashvale_item", {{"Flower_1", 2, ""}});
  EXPECT_TRUE(gifts.CompleteRedeem({gift}));
  EXPECT_TRUE(gifts.CompleteRedeem({gift}));
  EXPECT_EQ(world.queuedDialogs.size(), 1u);
  // The open dialog is what stopped the second call. Closing it lifts that, so the ledger mark
  // alone keeps the third call from queueing.
  gifts.ItemDialogClosed("i-1");
  world.ledger.MarkGiftGranted("i-1");
  EXPECT_TRUE(gifts.CompleteRedeem({gift}));
  EXPECT_EQ(world.queuedDialogs.size(), 1u);
}

// What the ledger holds of the code "C-1" when a save set is built: redeemed, pending.
std::pair<bool, bool> HeldAt(const CRMRedeemLedger& ledger, const std::string& product) {
  // The ledger is exported and read into a new one, so the answer is what the saved record holds
  // rather than the live object's state.
  CRMRedeemLedger saved;
  saved.Import(ledger.Export());
  const std::vector<std::string> pending = saved.PendingCodes();
  return {saved.IsCodeRedeemed("C-1", product), std::find(pending.begin(), pending.end(), "C-1") != pending.end()};
}

TEST(CRMRedeemCodeTest, AGrantsSaveSetHoldsTheCodeRedeemedAndNoLongerPending) {
  struct Case {
    const char* product;
    bool packExists;
    bool granted;
  };
  const Case cases[] = {
      {"ashvale_stone", true, true},
      {"ashvale_gem", true, true},
      {"IAP", true, true},   // the pack's grant saves its own set
      {"IAP", false, false}, // no such pack: nothing granted, the code not marked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.product) + (c.packExists ? "" : " without its pack"));
    World world;
    world.ledger.AddPendingCode("C-1");
    std::vector<std::pair<bool, bool>> atSaves;
    std::shared_ptr<CRMRedeemServices> services = world.Services();
    // Replaced before the handlers are built. The ledger is looked at during the save itself; a
    // mark made after the save would be missing from the pair, which a check at the end of the
    // redeem couldn't show.
    services->savePlayerData = [&] { atSaves.push_back(HeldAt(world.ledger, c.product)); };
    // The pack's grant saves inside this call, so the code must be marked before it. When it
    // returns false the mark must not stay, which the last case checks.
    services->grantStorePack = [&](const std::string&, const std::string&) {
      if (c.packExists) atSaves.push_back(HeldAt(world.ledger, c.product));
      return c.packExists;
    };
    const RedeemCodeImplMap handlers = CRMRedeemCodeImpls::CreateRegistered(services);
    EXPECT_EQ((*handlers.Find(c.product))->CompleteRedeem(Code(c.product, 10)), c.granted);
    if (c.granted) {
      ASSERT_FALSE(atSaves.empty());
      // The first save is the one that counts: redeemed true, pending false. If it held the grant
      // without the mark, a restart from that save could grant the code again.
      EXPECT_EQ(atSaves.front(), std::make_pair(true, false)) << "the first save holds the grant's ledger";
    } else {
      EXPECT_TRUE(atSaves.empty());
      EXPECT_FALSE(world.ledger.IsCodeRedeemed("C-1", c.product));
    }
  }
}

TEST(CRMRedeemCodeJournalTest, APendingCodeIsWrittenBeforeItGoesAndDroppedWhenRefused) {
  CRMRedeemLedger ledger;
  bool writes = true;
  std::vector<std::vector<std::string>> written;  // the pending codes of each write
  // Both functions capture by reference, so flipping writes changes the result of the next write.
  // The pending codes are noted before done is called, which shows what the ledger held when the
  // write went out.
  CRMRedeemCodeJournal journal([&] { return &ledger; },
                               [&](std::function<void(bool)> done) {
                                 written.push_back(ledger.PendingCodes());
                                 done(writes);
                               });
  std::vector<bool> answers;
  journal.Begin("C-1", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(written, (std::vector<std::vector<std::string>>{{"C-1"}}));
  EXPECT_EQ(ledger.PendingCodes(), std::vector<std::string>{"C-1"});

  // A write that fails: not sent, so not pending either.
  writes = false;
  journal.Begin("C-2", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(ledger.PendingCodes(), std::vector<std::string>{"C-1"});

  // Refused: dropped and written; a code that is not pending writes nothing.
  writes = true;
  written.clear();
  journal.Refused("C-1");
  journal.Refused("C-9");
  // One write with no pending codes: the outer list has one empty entry, from C-1. C-9 adds none.
  EXPECT_EQ(written, (std::vector<std::vector<std::string>>{{}}));
  EXPECT_TRUE(ledger.PendingCodes().empty());
}

TEST(CRMRedeemLedgerTest, ItsRecordKeepsCodesGrantsAndOwedConfirmations) {
  CRMRedeemLedger ledger;
  ledger.AddPendingCode("C-2");
  ledger.MarkCodeRedeemed("C-1", "ashvale_stone");
  ledger.MarkGiftGranted("g-1");
  ledger.MarkGiftGranted("g-2");
  ledger.ConfirmationAnswered({"g-1"});
  CRMRedeemLedger read;
  read.Import(ledger.Export());
  EXPECT_TRUE(read.IsCodeRedeemed("C-1", "ashvale_stone"));
  // A redeemed code is held together with its product, so C-1 for another product is still open.
  EXPECT_FALSE(read.IsCodeRedeemed("C-1", "ashvale_coin"));
  EXPECT_TRUE(read.IsGiftGranted("g-1"));
  EXPECT_TRUE(read.IsGiftGranted("g-2"));
  EXPECT_EQ(read.GiftsToConfirm(), std::vector<std::string>{"g-2"});
  EXPECT_EQ(read.PendingCodes(), std::vector<std::string>{"C-2"});
  // Importing nullopt clears what the earlier import brought in instead of keeping it.
  read.Import(std::nullopt);
  EXPECT_FALSE(read.IsGiftGranted("g-1"));
  EXPECT_TRUE(read.PendingCodes().empty());
}

}  // namespace
}  // namespace ashvale
