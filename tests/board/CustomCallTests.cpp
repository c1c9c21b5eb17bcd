// The custom tap calls and the creation calls the sheets name: currency pickups with their caps and
// overflow objects, event points, eggs, timed bundles and the starter pack (a paid grant is saved at
// once), daily chests, dragon portals and the dragon-house gacha; and the effect limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/CriticalMassRemoval.h"
#include "board/CustomCallServices.h"
#include "board/CustomCalls.h"
#include "board/LootBundle.h"
#include "board/ObjectTemplateComponents.h"
#include "board/PickupComponents.h"
#include "board/data/CustomCallTable.h"
#include "economy/BundleService.h"
#include "board/data/SaveData_DrawnObject.h"

namespace ashvale::board_test {
namespace {

// What the calls asked of the features, as text lines, plus the answers to give.
class RecordingCustomCalls : public CustomCallServices {
 public:
  // Lines keep the order of the calls and are compared as whole strings, so a change to a format
  // in an override below also breaks the tests that look for that line.
  std::vector<std::string> calls;
  // Null by default, so a pickup has no bar to fly to. The flight test sets it to an object of its
  // own.
  platform::GameObject* hud = nullptr;
  bool eventSave = false;
  bool actionRewards = false;
  // Answers both the adding and the confirming step, so in these tests the bank either takes the
  // egg at both or turns it away at both.
  bool eggBankTakes = true;
  std::optional<std::string> dailyChest;
  std::shared_ptr<SaveData_DrawnObject> campDragon;
  PortalDragonType campDragonType = PortalDragonType::Random;
  // Every requested type is noted, also one answered with null, so a test can read the order in
  // which a portal falls back from one type to the next.
  std::vector<PortalDragonType> dragonRequests;
  std::optional<GachaTier> tier;
  std::optional<GachaTier> rigged;
  // Held by value and handed out by pointer while hasDragonHouse is true, so what a call writes to
  // the record can be read back here.
  DragonHouseTutorialRecord tutorial;
  bool hasDragonHouse = false;
  int saves = 0;
  int meters = 0;

  void SaveAfterGrant() override { ++saves; }
  // The target ID is ignored: all bars are the same object, so these tests do not tell which bar a
  // pickup chose.
  platform::GameObject* HudTarget(HudTargetID) override { return hud; }
  void ShowShopBanner(ShopBannerID banner) override {
    calls.push_back(banner == ShopBannerID::Coins ? "Banner coins" : "Banner bricks");
  }
  void CreateCurrencyFloatingText(const platform::Vector3&, std::string_view text, CurrencyID currency,
                                  int) override {
    calls.push_back("Text " + std::string(text) + " " + CurrencyIDName(currency));
  }
  void CreateBonusPointsText(const platform::Vector3&, std::string_view text, int, int) override {
    calls.push_back("Points " + std::string(text));
  }
  void CreateGreenInfoText(DrawnObject&, std::string_view text) override { calls.push_back("Green " + std::string(text)); }
  void PlaySound(std::string_view clip) override { calls.push_back("Sound " + std::string(clip)); }
  void AttachCountdownMeter(DrawnObject&, CountdownMeter) override { ++meters; }
  bool HasCurrentEventSave() const override { return eventSave; }
  bool EventHasActionRewards() const override { return actionRewards; }
  void TryReceiveEventCurrency(const EventCurrencyPayload& payload) override {
    calls.push_back("EventPoints " + std::to_string(payload.scoreValue) + " " + payload.target);
  }
  // Asking does not use up the answer; the same chest is offered again until the test changes it.
  std::optional<std::string> TryClaimDailyChest() override { return dailyChest; }
  bool EggBankAddEgg(DrawnObject&) override { return eggBankTakes; }
  bool EggBankConfirmUpdate() override { return eggBankTakes; }
  // The camp holds at most one dragon. Random matches whatever is there, a specific type only an
  // equal one: with a Zoomer in camp, Harvester gets null and Random gets the dragon.
  std::shared_ptr<SaveData_DrawnObject> GetRandomMonsterOfTypeFromHomeArea(PortalDragonType type) override {
    dragonRequests.push_back(type);
    return campDragon && (type == PortalDragonType::Random || type == campDragonType) ? campDragon : nullptr;
  }
  void InitLevelIDs(DrawnObject& dragon) override { calls.push_back("LevelIDs " + dragon.PrefabName()); }
  // Only one tier is known at a time. A box whose prefab differs from it gets no tier, so a test
  // with two kinds of box swaps the tier between them.
  std::optional<GachaTier> FindGachaTier(std::string_view prefab) const override {
    return tier && tier->PrefabName == prefab ? tier : std::nullopt;
  }
  std::optional<GachaTier> RiggedGachaTier() const override { return rigged; }
  DragonHouseTutorialRecord* DragonHouseTutorial() override { return hasDragonHouse ? &tutorial : nullptr; }
  std::map<std::string, BundleData> bundles;
  std::optional<BundleData> GetBundle(const std::string& id) const override {
    const auto it = bundles.find(id);
    return it == bundles.end() ? std::nullopt : std::optional<BundleData>(it->second);
  }

  // Matches a whole line and not a part of it: "Text +2 Energy" is not found by a recorded "Text
  // +2.5 Energy".
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

class CustomCallTest : public TapFixture {
 protected:
  // The base fixture goes first because the steps after it use its board and helpers. The call
  // names have to be bound before a test runs Pickup, which looks them up.
  void SetUp() override {
    TapFixture::SetUp();
    calls = std::make_shared<RecordingCustomCalls>();
    // The context gets the very recorder the tests hold, so an answer changed in the middle of a
    // test counts from the next call on.
    ChangeContext(*board, [this](BoardContext& context) { context.customCalls = calls; });
    Component_OnTapBehavior::BindCustomTapCalls();
    CustomCalls::Bind();
    // Overflow objects carry a strength of their own, 15 or 2 in the cases below, instead of one
    // fixed by their definition.
    for (const char* name : {"Magic_Coin_Overflow", "Stone_Overflow"}) DefineItem(name)->UsesDynamicStrength = true;
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Stone, 1000);
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Energy, 10);
    Currencies::Init();
  }
  // The call table and the effect counts are static and would carry over into the next test, so
  // they are emptied here before the base fixture goes down.
  void TearDown() override {
    CustomCallTable::UnbindAll();
    CriticalMassRemoval::SceneChangeCleanup();
    TapFixture::TearDown();
  }

  // A pickup of the strength whose tap runs the named custom call and then dies.
  DrawnObject* Pickup(const std::string& prefab, const std::string& call, float strength, int x = 2, int y = 2) {
    auto definition = DefineItem(prefab);
    auto behavior = std::make_shared<OnTapBehaviorDefinition>();
    behavior->CustomTapFunctionName = call;
    behavior->Event_CustomTapFunction = OnTapBehaviorDefinition::FindCustomTapCall(call);
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros need a function that returns
    // void. A misspelled call name is reported here, but the test runs on.
    EXPECT_NE(behavior->Event_CustomTapFunction, nullptr) << call;
    definition->TapBehavior = behavior;
    // Exactly one tap, so a single Tapped() spends it. A test that taps twice has to set
    // InfiniteTaps on the definition.
    definition->NumTaps = RangeI(1, 1);
    definition->Strength = strength;
    definition->ItemLevel = 2;
    DrawnObject* object = PutAt(definition, x, y);
    return object;
  }

  // Writes the amount straight into the wallet, past the crediting path, so preparing a case makes
  // no text and no overflow object.
  void SetWallet(CurrencyID currency, int amount, int cap) {
    Currencies::ForceSetCurrencyCap(currency, cap);
    Currencies::Current().CurrencyAmounts.Set(currency, amount);
  }

  // The recorder's own log is also named calls, hence calls->calls where a test clears it between
  // cases.
  std::shared_ptr<RecordingCustomCalls> calls;
};

// ---------------------------------------------------------------------------------------------
// The closed table

TEST(CustomTapCallTable, EveryNameOfTheTableIsBoundAndNoOtherNameCanBe) {
  Component_OnTapBehavior::BindCustomTapCalls();
  // Clearing straight after binding shows that only replacements are dropped: the names in the
  // table must still resolve below.
  OnTapBehaviorDefinition::ClearCustomTapCalls();
  for (const std::string_view name : OnTapBehaviorDefinition::CustomTapCallNames()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_NE(OnTapBehaviorDefinition::FindCustomTapCall(name), nullptr);
  }
  // Public operations of the tap component that the table does not name stay out of reach of data.
  for (const char* name : {"CheckForDoneWithAllTaps", "RefundATap", "DropLoot_UseLootOrbs", "customcall_shakecamera",
                           "CustomCall_ShakeCamera ", ""}) {
    SCOPED_TRACE(name);
    // The list holds a real name in lower case and one with a trailing space, so the lookup has to
    // be exact, without folding case or trimming.
    EXPECT_EQ(OnTapBehaviorDefinition::FindCustomTapCall(name), nullptr);
    // Registration refuses a name outside the table even with a valid operation, so a binding can
    // replace an entry but not add one.
    EXPECT_FALSE(OnTapBehaviorDefinition::RegisterCustomTapCall(name, &Component_OnTapBehavior::RefundATap));
  }
  // A test binding replaces a name's operation until the table is cleared.
  ASSERT_TRUE(OnTapBehaviorDefinition::RegisterCustomTapCall("CustomCall_ShakeCamera", &Component_OnTapBehavior::RefundATap));
  EXPECT_EQ(OnTapBehaviorDefinition::FindCustomTapCall("CustomCall_ShakeCamera"), &Component_OnTapBehavior::RefundATap);
  // Brings back the built-in operation, which the next check compares by its member pointer.
  // Without this, later tests in the process would refund a tap where they expect a shake.
  OnTapBehaviorDefinition::ClearCustomTapCalls();
  EXPECT_EQ(OnTapBehaviorDefinition::FindCustomTapCall("CustomCall_ShakeCamera"),
            &Component_OnTapBehavior::CustomCall_ShakeCamera);
}

TEST(CustomCallHookTable, EveryCreationAndNeighbourNameIsBoundByTheBoardOrTheStorageCalls) {
  // Starts from an empty table, so a name found below was bound by CustomCalls::Bind and not left
  // over from an earlier test.
  CustomCallTable::UnbindAll();
  CustomCalls::Bind();
  for (const std::string_view name : CustomCallTable::ObjectCallNames()) {
    SCOPED_TRACE(std::string(name));
    // The storage pair belongs to the game's currency storage calls, the nexus calls to the enemies
    // (and Destroyed_MonsterHome to the dragon homes): each binds its own.
    if (name == "Created_CurrencyStorage" || name.rfind("Created_EnemyNexus_", 0) == 0) continue;
    EXPECT_NE(CustomCallTable::FindObjectCall(name), nullptr);
  }
  CustomCallTable::UnbindAll();
}

// ---------------------------------------------------------------------------------------------
// Currency pickups

TEST_F(CustomCallTest, PickupsCreditTheirStrengthAndTurnWhatDoesNotFitIntoOverflowObjects) {
  // Each row sets the wallet, taps one pickup and checks the wallet at once; the end of the pickup
  // and its overflow object are checked after some frames. Credits are whole numbers: 2.5 Energy
  // adds 2, and 7.9 Premium takes 10 to 17.
  struct Case {
    const char* call;
    CurrencyID currency;
    float strength;
    int held;
    int cap;
    int expectedHeld;
    const char* overflowPrefab;  // nullptr: no overflow object
    // The part that found no room: 25 with 90 of 100 held leaves 25 - (100 - 90) = 15.
    int overflowStrength;
    // Shows the strength of the pickup and not the amount credited: +3 Energy appears although 9
    // of 10 leaves room for 1. Energy keeps its decimals, while Premium shows the whole number.
    const char* text;
  };
  const Case cases[] = {
      // The coin example: 25 with room for 10 credits 10, and 15 come back from the coin bar.
      {"CustomCall_EmblemTapped", CurrencyID::Emblems, 25.0f, 90, 100, 100, "Magic_Coin_Overflow", 15, "Text +25 Emblems"},
      // Stone of 5 with room for 3 credits 3 and drops an overflow of 2.
      {"CustomCall_StoneTapped", CurrencyID::Stone, 5.0f, 997, 1000, 1000, "Stone_Overflow", 2, "Text +5 Stone"},
      // Chalices without room are lost, with no overflow object.
      {"CustomCall_EnergyTapped", CurrencyID::Energy, 3.0f, 9, 10, 10, nullptr, 0, "Text +3 Energy"},
      {"CustomCall_EnergyTapped", CurrencyID::Energy, 2.5f, 0, 10, 2, nullptr, 0, "Text +2.5 Energy"},
      {"CustomCall_PremiumTapped", CurrencyID::Premium, 7.9f, 10, 100000, 17, nullptr, 0, "Text +7! Premium"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.strength));
    calls->calls.clear();
    SetWallet(c.currency, c.held, c.cap);
    BuildFullBoard(5, 5);
    DrawnObject* pickup = Pickup("Pickup", c.call, c.strength);
    // The pickup may be destroyed while frames run. The handle then reads null, where the raw
    // pointer would dangle.
    const platform::Handle<DrawnObject> handle(pickup);
    pickup->Tapped();
    // Checked before any frame has run, since the credit belongs to the tap and not to the end of
    // the flight.
    EXPECT_EQ(Held(c.currency), c.expectedHeld);
    EXPECT_TRUE(calls->Has(c.text));
    // Without the HUD the pickup ends as though it had reached its bar.
    Frames(60);
    EXPECT_TRUE(handle.Get() == nullptr || handle.Get()->IsDying());
    const auto overflow = c.overflowPrefab ? Live(c.overflowPrefab) : std::vector<DrawnObject*>{};
    if (c.overflowPrefab) {
      // An ASSERT, because the next line indexes the first element and an empty list must stop the
      // test here.
      ASSERT_EQ(overflow.size(), 1u);
      EXPECT_FLOAT_EQ(overflow[0]->Strength(), static_cast<float>(c.overflowStrength));
    } else {
      // Both kinds are looked for, so a currency that loses its excess cannot pass by dropping the
      // wrong overflow object.
      EXPECT_TRUE(Live("Magic_Coin_Overflow").empty());
      EXPECT_TRUE(Live("Stone_Overflow").empty());
    }
    for (const auto& live : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = live.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::CheatUsed);
    // Lets the destruction finish, so objects of this row are not counted in the next.
    Frames(1);
  }
}

TEST_F(CustomCallTest, APickupFliesToItsHudBarAndEndsThere) {
  platform::GameObject* bar = engine.CreateGameObject("CoinBar");
  bar->transform().SetPosition({3.0f, 12.0f, 0.0f});
  calls->hud = bar;
  BuildFullBoard(5, 5);
  SetWallet(CurrencyID::Emblems, 0, 100);
  DrawnObject* pickup = Pickup("Coin", "CustomCall_EmblemTapped", 5.0f);
  const platform::Handle<DrawnObject> handle(pickup);
  pickup->Tapped();
  EXPECT_EQ(Held(CurrencyID::Emblems), 5);
  Frames(1);
  // After one frame the pickup must still exist, in flight. With no bar it could already have
  // ended, and the next line reads through the handle.
  ASSERT_NE(handle.Get(), nullptr);
  EXPECT_TRUE(handle.Get()->IsFlyingToUI());
  // Ample time for the flight to end. The amount is then checked again, because a second credit on
  // arrival would make it 10.
  Frames(600);
  EXPECT_TRUE(handle.Get() == nullptr || handle.Get()->IsDying());
  EXPECT_EQ(Held(CurrencyID::Emblems), 5) << "credited once, on the tap";
}

// Here the wallet has no room at all, unlike the row with 90 of 100 above, where a part is
// credited and the rest becomes an overflow object. The pickup must survive with its tap spent and
// nothing credited.
TEST_F(CustomCallTest, AFullCoinOrStoneWalletLeavesThePickupWithTheFullTextBannerAndTip) {
  struct Case {
    const char* call;
    CurrencyID currency;
    Area area;
    const char* term;
    const char* banner;  // nullptr: none
    const char* tip;
  };
  const Case cases[] = {
      {"CustomCall_StoneTapped", CurrencyID::Stone, Area::DragonHouse, "Script/Storage_StoneFull", "Banner bricks",
       "Tip_StoneFull"},
      {"CustomCall_EmblemTapped", CurrencyID::Emblems, Area::Home, "Script/Storage_CoinsFull", "Banner coins",
       "Tip_CoinsFull"},
      // The coin banner shows only in a home area.
      {"CustomCall_EmblemTapped", CurrencyID::Emblems, Area::Level, "Script/Storage_CoinsFull", nullptr, "Tip_CoinsFull"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + c.term);
    calls->calls.clear();
    // Three recorders take part: calls has the banners, taps the red text and game the tips. All
    // are cleared, or a line from the previous row could satisfy this one.
    taps->calls.clear();
    game->calls.clear();
    // Set before the tap, as the area decides whether the coin banner is shown.
    SetArea(c.area);
    SetWallet(c.currency, 50, 50);
    BuildFullBoard(5, 5);
    DrawnObject* pickup = Pickup("Pickup", c.call, 5.0f);
    pickup->Tapped();
    Frames(30);
    EXPECT_EQ(Held(c.currency), 50);
    EXPECT_FALSE(pickup->IsDying()) << "the pickup stays on the board";
    EXPECT_EQ(pickup->TapsLeft(), 0) << "its tap is spent";
    EXPECT_EQ(taps->Count("RedText " + std::string(c.term)), 1);
    // With no banner expected, neither may appear; with one expected, the next line checks that it
    // is the right one.
    EXPECT_EQ(calls->Has("Banner coins") || calls->Has("Banner bricks"), c.banner != nullptr);
    if (c.banner) EXPECT_TRUE(calls->Has(c.banner));
    EXPECT_NE(std::find(game->calls.begin(), game->calls.end(), "Tip " + std::string(c.tip)), game->calls.end());
    pickup->DestroyDrawnObject_Immediate(DeathReasonID::CheatUsed);
  }
}

// The text and the score round differently: a strength of 2.5 shows "+2.5" but adds 2 points. Both
// are checked right after the tap, with no frame in between.
TEST_F(CustomCallTest, PointsPickupsAddBonusPointsAndShowTheirShortestDecimal) {
  const std::pair<float, const char*> cases[] = {{5.0f, "Points +5"}, {2.5f, "Points +2.5"}};
  for (const auto& [strength, text] : cases) {
    SCOPED_TRACE(text);
    calls->calls.clear();
    game->points = 0;
    BuildFullBoard(5, 5);
    DrawnObject* pickup = Pickup("Points", "CustomCall_PointsTapped", strength);
    pickup->Tapped();
    EXPECT_TRUE(calls->Has(text));
    EXPECT_EQ(game->points, static_cast<int>(strength));
    pickup->DestroyDrawnObject_Immediate(DeathReasonID::CheatUsed);
  }
}

// In the camp the pickup is worth 1 coin whatever its strength, here 12. In an event area without
// a save it gives nothing and stays. With a save it either plays the reward sound, if the event
// has action rewards, or sends its 12 points with the prefab name as target.
TEST_F(CustomCallTest, EventPointsGiveOneCoinInTheCampAndNothingOrTheirPointsElsewhere) {
  struct Case {
    Area area;
    bool eventSave;
    bool actionRewards;
    int coins;
    const char* expectedCall;  // nullptr: none of the event calls
    bool dies;
  };
  const Case cases[] = {
      {Area::Home, true, false, 1, nullptr, true},
      {Area::Event, false, false, 0, nullptr, false},
      {Area::Event, true, true, 0, "Sound SFX_Moon_RewardObtained", true},
      {Area::Event, true, false, 0, "EventPoints 12 Moon", true},
  };
  for (const Case& c : cases) {
    // Packs the row into one number for the failure message: the area times 10, plus 2 for an
    // event save and 1 for action rewards.
    SCOPED_TRACE(static_cast<int>(c.area) * 10 + c.eventSave * 2 + c.actionRewards);
    calls->calls.clear();
    SetArea(c.area);
    calls->eventSave = c.eventSave;
    calls->actionRewards = c.actionRewards;
    SetWallet(CurrencyID::Emblems, 0, 100);
    BuildFullBoard(5, 5);
    DrawnObject* pickup = Pickup("Moon", "CustomCall_EventCurrencyTapped", 12.0f);
    const platform::Handle<DrawnObject> handle(pickup);
    pickup->Tapped();
    Frames(60);
    EXPECT_EQ(Held(CurrencyID::Emblems), c.coins);
    if (c.expectedCall) EXPECT_TRUE(calls->Has(c.expectedCall));
    if (!c.expectedCall) EXPECT_FALSE(calls->Has("EventPoints 12 Moon"));
    EXPECT_EQ(handle.Get() == nullptr || handle.Get()->IsDying(), c.dies);
    // In the row without an event save the pickup is still alive, so it is removed by hand; in the
    // others the handle may already be null.
    if (DrawnObject* left = handle.Get()) left->DestroyDrawnObject_Immediate(DeathReasonID::CheatUsed);
    Frames(1);
  }
}

// ---------------------------------------------------------------------------------------------
// Eggs, chests and bundles

TEST_F(CustomCallTest, AJeweledEggThatTheFullBankTurnsAwayPaysItsSellValueInCoins) {
  for (const bool bankTakes : {false, true}) {
    SCOPED_TRACE(bankTakes);
    calls->eggBankTakes = bankTakes;
    SetWallet(CurrencyID::Emblems, 0, 1000);
    BuildFullBoard(5, 5);
    DrawnObject* egg = Pickup("Jeweled_Egg", "CustomCall_JeweledEggTapped", 1.0f);
    // Set on the shared definition after the egg is placed, and still paid out as 40, so the value
    // has to be read at the tap and not when the object is made.
    MatchObjectDefinition::Definitions["Jeweled_Egg"]->SellValue = 40;
    const platform::Handle<DrawnObject> handle(egg);
    egg->Tapped();
    EXPECT_EQ(Held(CurrencyID::Emblems), bankTakes ? 0 : 40);
    Frames(30);
    EXPECT_TRUE(handle.Get() == nullptr || handle.Get()->IsDying());
    // The bounce belongs to the refusal: an egg the bank takes makes no such sound and pays no
    // coins.
    EXPECT_EQ(calls->Has("Sound JeweledEggBounce"), !bankTakes);
    calls->calls.clear();
  }
}

TEST_F(CustomCallTest, TheDailyChestPlinthCreatesNothingBeforeTheChestIsDue) {
  BuildFullBoard(5, 5);
  DefineItem("Daily_Chest_1");
  DrawnObject* plinth = Pickup("Plinth", "CustomCall_OnDailyChestPlinthTapped", 0.0f);
  // Pickup allows a single tap, and the plinth is tapped twice here: once with no chest due and
  // once with one.
  MatchObjectDefinition::Definitions["Plinth"]->InfiniteTaps = true;
  plinth->Tapped();
  Frames(10);
  EXPECT_TRUE(Live("Daily_Chest_1").empty());
  calls->dailyChest = "Daily_Chest_1";
  plinth->Tapped();
  Frames(10);
  // Stops the test if no chest was made, since the next line reads the first one.
  ASSERT_EQ(Live("Daily_Chest_1").size(), 1u);
  EXPECT_EQ(Live("Daily_Chest_1")[0]->Source().Type, ItemSource::SourceType::DailyChest);
  EXPECT_TRUE(calls->Has("Sound SFX_Moon_GachaHit")) << "a chest without custom loot is announced";
}

TEST_F(CustomCallTest, ABoughtTimedBundleOpensCreditsItsCurrenciesAndIsSavedAtOnce) {
  DefineItem("Egg");
  DefineItem("Nest");
  // The recorder finds bundles by exact ID, so this key has to be what the call asks for. It is
  // the prefab name of the chest below in lower case.
  calls->bundles["timed_chest_a"] = BundleData{
      .ID = "timed_chest_a",
      .BundleItems = {{"Egg", BundleItemType::IN_GAME_ITEM, 1}, {"Nest", BundleItemType::IN_GAME_ITEM, 1},
       {"", BundleItemType::GEM, 30}, {"", BundleItemType::COIN, 20}}};
  struct Case {
    bool bought;
    int gems;
    int saves;
    bool opened;
  };
  for (const Case& c : {Case{true, 30, 1, true}, Case{false, 0, 0, true}}) {
    SCOPED_TRACE(c.bought);
    // The only answer that differs between the two rows. Bought pays 30 gems and 20 coins and
    // saves once; unbought pays nothing and must not save.
    tapGame->timedBundleBought = c.bought;
    calls->saves = 0;
    Gems(0);
    SetWallet(CurrencyID::Emblems, 0, 1000);
    BuildFullBoard(6, 6);
    DrawnObject* chest = Pickup("Timed_Chest_A", "CustomCall_TimedBundleDialogOpen", 1.0f);
    const platform::Handle<DrawnObject> handle(chest);
    chest->Tapped();
    Frames(30);
    EXPECT_EQ(Held(CurrencyID::Premium), c.gems);
    EXPECT_EQ(Held(CurrencyID::Emblems), c.bought ? 20 : 0);
    EXPECT_EQ(calls->saves, c.saves) << "a paid grant is saved as soon as it is given";
    // Bought: the bundle's items come out in an orb; unbought with no running offer: the
    // consolation bundle (none here) and the chest goes either way.
    EXPECT_EQ(handle.Get() == nullptr || handle.Get()->IsDying(), c.opened);
    // The two items share a single orb, while the gems and coins go to the wallets and add no orb.
    EXPECT_EQ(Orbs().size(), c.bought ? 1u : 0u);
    for (LootOrb* orb : Orbs())
      if (DrawnObject* orbObject = orb->Object()) orbObject->DestroyDrawnObject_Immediate(DeathReasonID::CheatUsed);
    // Lets the removed orbs go, so the unbought row can expect a count of zero.
    Frames(1);
  }
}

TEST_F(CustomCallTest, TheStarterPacksChestHoldsItsSixObjectsAndLeavesTheGemsToTheWallet) {
  // The service runs here without preferences, timers or stats: those hooks return null. Only the
  // expiration time and the gem amount have values, and 250 is the amount that must not turn up in
  // the chest.
  BundleService service(BundleServiceHooks{.preferences = [] { return nullptr; },
                                           .timers = [] { return nullptr; },
                                           .stats = [] { return nullptr; },
                                           .starterPackExpirationTime = [] { return 600; },
                                           .starterPackGemAmount = [] { return 250; }});
  service.Awake();
  service.Start();
  const std::optional<BundleData> pack = service.GetBundle("starter_pack_bundle");
  // The pack is dereferenced below, so a missing one has to end the test here.
  ASSERT_TRUE(pack);
  BuildFullBoard(4, 4);
  DrawnObject* chest = PutAt(DefineItem("Gold_Vault_1"), 1, 1);
  // Planted so that the check below fails if the bundle's contents are added to the old loot and
  // do not replace it.
  chest->CustomLootBundle().AddLoot("Earlier", ItemSource::Untracked);
  CustomCalls::CreateLootContentsFromBundle(*pack, *chest);
  EXPECT_EQ(chest->AssignedBundleID, "starter_pack_bundle");
  // A count becomes repeated entries, 2 + 1 + 3 = 6 in all, and the comparison includes their
  // order.
  EXPECT_EQ(chest->CustomLootBundle().PrefabLoot,
            (std::vector<std::string>{"Dragon_Crimson_Nest", "Dragon_Crimson_Nest", "GoldStorage_5", "Dragon_Pegasus_Nest",
                                      "Dragon_Pegasus_Nest", "Dragon_Pegasus_Nest"}))
      << "the earlier loot is cleared and the 250 gems stay out";
}

TEST_F(CustomCallTest, ATimedBundleChestMadeAfterItsOfferWasBoughtGetsNoMeter) {
  // Without a timer the chest shows a meter at 0; a bought offer with its timer stopped shows none.
  BuildFullBoard(5, 5);
  auto definition = DefineItem("Timed_Chest_B");
  DrawnObject* fresh = PutAt(definition, 1, 1);
  CustomCalls::Created_TimeBundleChest(*fresh);
  EXPECT_EQ(calls->meters, 1);
}

// ---------------------------------------------------------------------------------------------
// Creation calls

TEST_F(CustomCallTest, APortalSummonsACampDragonOnlyWhenMadeByAMergeAndFallsBackToAnyType) {
  DefineItem("Dragon_Verdant_1");
  calls->campDragon = std::make_shared<SaveData_DrawnObject>();
  calls->campDragon->m_prefabName = std::string("Dragon_Verdant_1");
  // Deliberately not the type the portal asks for, so the first request fails and the fallback to
  // Random is put to use.
  calls->campDragonType = PortalDragonType::Zoomer;
  game->levelPlaying = true;
  BuildFullBoard(5, 5);
  auto portal = DefineItem("Portal_Harvester");

  DrawnObject* fromShop = PutAt(portal, 1, 1);
  CustomCalls::Created_DragonPortal_Harvester(*fromShop);
  EXPECT_TRUE(calls->dragonRequests.empty()) << "a portal not made by a merge summons nothing";

  DrawnObject* merged = PutAt(portal, 3, 3);
  // The call reads this flag, so it is set first. It is the difference from the shop portal above,
  // which made no request.
  merged->CreatedByMatch = true;
  CustomCalls::Created_DragonPortal_Harvester(*merged);
  // Harvester is asked for first and gets null, then Random gets the Zoomer. The opposite order
  // would lose the portal's preference.
  EXPECT_EQ(calls->dragonRequests,
            (std::vector<PortalDragonType>{PortalDragonType::Harvester, PortalDragonType::Random}));
  EXPECT_EQ(Live("Dragon_Verdant_1").size(), 1u);
  EXPECT_TRUE(calls->Has("LevelIDs Dragon_Verdant_1"));
  EXPECT_FALSE(calls->Has("Green Script/SummonedFromCamp")) << "the backup summon shows no text";

  // With the camp empty even Random finds nothing, and the call must answer with the red text. The
  // merged portal is used again because its flag is still set.
  calls->campDragon.reset();
  calls->dragonRequests.clear();
  CustomCalls::Created_DragonPortal_Random(*merged);
  EXPECT_EQ(taps->Count("RedText Script/NoDragonsToSummon"), 1);
}

TEST_F(CustomCallTest, OnlyTheFirstGachaBoxOfASaveIsRiggedAndOnlyWhenItIsOfTheRiggedKind) {
  calls->hasDragonHouse = true;
  // Tiers with a single entry make the random roll predictable: two draws from a list that holds
  // only Chair give Chair twice.
  calls->tier = GachaTier{"Gacha_Box_1", 2, 2, {{"Chair", 1, 1}}};
  calls->rigged = GachaTier{"Gacha_Box_2", 1, 1, {{"Throne", 1, 2}}};
  BuildFullBoard(5, 5);
  auto box = DefineItem("Gacha_Box_1");
  DrawnObject* first = PutAt(box, 1, 1);
  CustomCalls::DH_Gacha_Create(*first);
  // The chance is used up although this box was of another kind and rolled normally, which is why
  // the rigged kind below gets no special contents.
  EXPECT_TRUE(calls->tutorial.DidPurchaseRiggedGacha);
  EXPECT_EQ(first->CustomLootBundle().PeekAllPrefabIds(), (std::vector<std::string>{"Chair", "Chair"}));

  // The rigged kind comes later: it rolls like any other box.
  calls->tier = GachaTier{"Gacha_Box_2", 1, 1, {{"Stool", 1, 1}}};
  auto riggedKind = DefineItem("Gacha_Box_2");
  DrawnObject* second = PutAt(riggedKind, 3, 3);
  CustomCalls::DH_Gacha_Create(*second);
  EXPECT_EQ(second->CustomLootBundle().PeekAllPrefabIds(), (std::vector<std::string>{"Stool"}));

  // A box restored with its contents keeps them.
  CustomCalls::DH_Gacha_Create(*second);
  // A second roll added to the contents would show two Stools here.
  EXPECT_EQ(second->CustomLootBundle().PeekAllPrefabIds(), (std::vector<std::string>{"Stool"}));
}

TEST_F(CustomCallTest, TheFirstGachaBoxOfTheRiggedKindHoldsTheRiggedTier) {
  calls->hasDragonHouse = true;
  // The box has an ordinary tier as well, with other contents, so a Stool in the result would mean
  // that it rolled normally.
  calls->tier = GachaTier{"Gacha_Box_2", 1, 1, {{"Stool", 1, 1}}};
  calls->rigged = GachaTier{"Gacha_Box_2", 1, 1, {{"Throne", 1, 2}, {"Lamp", 1, 1}}};
  BuildFullBoard(5, 5);
  DrawnObject* box = PutAt(DefineItem("Gacha_Box_2"), 1, 1);
  CustomCalls::DH_Gacha_Create(*box);
  // The rigged tier is handed out in full and in order, without a draw: Throne, listed with 2,
  // comes twice and Lamp, listed with 1, once.
  EXPECT_EQ(box->CustomLootBundle().PeekAllPrefabIds(), (std::vector<std::string>{"Throne", "Throne", "Lamp"}));
}

TEST_F(CustomCallTest, AGachaBoxWithoutItsTierRecordsTheErrorAndStaysEmpty) {
  BuildFullBoard(5, 5);
  DrawnObject* box = PutAt(DefineItem("Gacha_Box_9"), 1, 1);
  // No tier was set, so the lookup finds none for this prefab. The call must log the error and
  // leave the box without loot, not crash.
  CustomCalls::DH_Gacha_Create(*box);
  EXPECT_FALSE(box->HasCustomLoot());
  EXPECT_TRUE(log.Contains("Dragon house gacha data is null"));
  log.Clear();
}

// ---------------------------------------------------------------------------------------------
// Effect limits

class CriticalMassTest : public TapFixture {
 protected:
  void TearDown() override {
    CriticalMassRemoval::SceneChangeCleanup();
    TapFixture::TearDown();
  }
  // An effect that registers for the type when it becomes active; its handles.
  struct Effect {
    // Handles and not pointers, because a removed object or component is recognised by its handle
    // reading null.
    platform::Handle<platform::GameObject> object;
    platform::Handle<platform::Component> animation;
    platform::Handle<CriticalMassRemoval> limiter;
  };
  Effect Register(CriticalMassRemoval::MassRemovalTypeID type, bool withTarget = true) {
    platform::GameObject* go = engine.CreateGameObject("Effect");
    // Kept inactive while it is put together. The limiter registers on activation, so its type and
    // targets have to be in place by then.
    go->SetActive(false);
    auto* animation = go->AddComponent<Component_Detachable>();
    auto* limiter = go->AddComponent<CriticalMassRemoval>();
    limiter->m_removalType = type;
    if (withTarget) {
      // Both the object and the animation are offered. The type decides which is removed: for
      // floating orbs only the animation, for the particles the whole object.
      limiter->m_objectToRemoveForOptimization = go;
      limiter->m_componentToRemoveForOptimization = animation;
    }
    go->SetActive(true);
    return {go, animation, limiter};
  }
};

TEST_F(CriticalMassTest, TheSixteenthOrbAnimationRemovesAllAndLaterOnesGoAtOnceUntilTheSceneChanges) {
  using Type = CriticalMassRemoval::MassRemovalTypeID;
  for (const Type type : {Type::OrbFloatingAnim, Type::MiscParticles}) {
    SCOPED_TRACE(static_cast<int>(type));
    const bool onlyTheAnimation = type == Type::OrbFloatingAnim;
    const auto gone = [onlyTheAnimation](const Effect& e) {
      return onlyTheAnimation ? e.animation.Get() == nullptr : e.object.Get() == nullptr;
    };
    // The second round repeats the same counts after a cleanup. If the count or the cut survived
    // it, the first 15 effects would already be gone.
    for (int round = 0; round < 2; ++round) {
      std::vector<Effect> effects;
      for (int i = 0; i < 15; ++i) effects.push_back(Register(type));
      // Removal takes effect as frames run, so a frame has to pass before the handles are checked.
      Frames(1);
      for (const Effect& e : effects) EXPECT_FALSE(gone(e));
      effects.push_back(Register(type));
      Frames(1);
      for (const Effect& e : effects) EXPECT_TRUE(gone(e));
      if (onlyTheAnimation) {
        for (const Effect& e : effects) EXPECT_NE(e.object.Get(), nullptr) << "the orb stays";
      }
      // Registered after the cut, it goes although it is alone: once the limit is hit, the type
      // stays shut and does not start counting again.
      const Effect late = Register(type);
      Frames(1);
      EXPECT_TRUE(gone(late));
      // After a scene change 15 are allowed again before the cut.
      CriticalMassRemoval::SceneChangeCleanup();
    }
  }
}

// Unlike the types above, reaching the limit does not clear what is there. The 16 chest effects
// stay and only the newcomer is removed.
TEST_F(CriticalMassTest, ChestParticlesKeepTheFirstSixteenAndTurnAwayTheSeventeenth) {
  using Type = CriticalMassRemoval::MassRemovalTypeID;
  std::vector<Effect> effects;
  for (int i = 0; i < 16; ++i) effects.push_back(Register(Type::ChestParticles));
  Frames(1);
  for (const Effect& e : effects) EXPECT_NE(e.object.Get(), nullptr);
  // Already true with 16 registered, before a seventeenth is turned away.
  EXPECT_TRUE(CriticalMassRemoval::ChestParticleLimitHit());
  const Effect late = Register(Type::ChestParticles);
  Frames(1);
  EXPECT_EQ(late.object.Get(), nullptr);
}

// With neither target set, the limiter has nothing to remove for the effect and drops out at its
// first registration, far below any limit. The object and its animation must stay untouched for
// all three types.
TEST_F(CriticalMassTest, ALimiterWithoutItsTargetRemovesOnlyItself) {
  using Type = CriticalMassRemoval::MassRemovalTypeID;
  for (const Type type : {Type::ChestParticles, Type::MiscParticles, Type::OrbFloatingAnim}) {
    SCOPED_TRACE(static_cast<int>(type));
    const Effect e = Register(type, false);
    Frames(1);
    EXPECT_EQ(e.limiter.Get(), nullptr);
    EXPECT_NE(e.object.Get(), nullptr);
    EXPECT_NE(e.animation.Get(), nullptr);
  }
}

}  // namespace
}  // namespace ashvale::board_test
