// Single and double taps, the in-world confirmation, the gem payment of locked objects and the
// daily purchase limit of treasure chests (its answer may never come), locks, selling and trashing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/Component_ConfirmButton.h"
#include "core/Globals.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale::board_test {
namespace {

// ---------------------------------------------------------------------------------------------
// Taps and double taps

class TapEntryTest : public TapFixture {};

TEST_F(TapEntryTest, ADoubleTapSendsADragonOnlyWhenNoTapSucceededInTheLastTwoAndAHalfSeconds) {
  BuildFullBoard(6, 6);
  DefineItem("Egg");
  // Ten rolls are more than the taps below use up, so an empty loot queue can't be the cause of a
  // failed tap.
  Rolls("Loot_Chest", std::vector<std::string>(10, "Egg"));

  // Taps left: the double tap taps twice and no dragon comes.
  DrawnObject* chest = PutAt(DefineChest("Chest", 3, RangeI(1, 1)), 0, 0);
  chest->Tapped();
  chest->DoubleTapped();
  // The plain tap takes the chest from 3 taps to 2 and the double tap takes it from 2 to 1.
  EXPECT_EQ(chest->TapsLeft(), 1);
  EXPECT_EQ(taps->Count("SendDragon Chest"), 0);

  // No tap behaviour at all: a dragon is sent to harvest it.
  DrawnObject* tree = PutAt(DefineItem("Tree"), 5, 5);
  tree->Tapped();
  tree->DoubleTapped();
  EXPECT_EQ(taps->Count("SendDragon Tree"), 1);

  // Exhausted after its last successful tap: 2 s later no dragon, 3 s later one.
  struct Case {
    double secondsAfterLastTap;
    int dragons;
  };
  const Case cases[] = {{2.0, 0}, {3.0, 1}};
  int x = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.secondsAfterLastTap) + " s");
    // The calls recorded in one case are still there in the next, so each chest needs its own name
    // for its count to be exact. The same x also picks the column, and it grows only after the
    // name is built.
    const std::string name = "Spent" + std::to_string(x);
    DrawnObject* spent = PutAt(DefineChest(name, 1, RangeI(1, 1)), x++, 3);
    spent->Tapped();
    ASSERT_EQ(spent->TapsLeft(), 0);
    // The wait is measured from this stamp, which the successful tap has set. With the limit of
    // 2.5 s, an advance of 2.0 s falls inside it and 3.0 s beyond it.
    ASSERT_TRUE(spent->TapToSendDragonTimeStamp());
    engine.Advance(c.secondsAfterLastTap);
    // This tap finds no taps left, so it must not renew the stamp. If it did, the double tap would
    // see 0 s gone by and the 3 s case would send no dragon either.
    spent->Tapped();  // the first tap of the double tap: nothing left to tap
    spent->DoubleTapped();
    EXPECT_EQ(taps->Count("SendDragon " + name), c.dragons);
  }
}

TEST_F(TapEntryTest, TapsAreIgnoredWhileCarriedDyingOrShownAsAnIcon) {
  BuildFullBoard(4, 4);
  DefineItem("Egg");
  Rolls("Loot_Chest", {"Egg", "Egg"});
  DrawnObject* chest = PutAt(DefineChest("Chest", 3, RangeI(1, 1)), 1, 1);
  for (const MatchStateID state : {MatchStateID::BeingCarried, MatchStateID::FlyingToUI, MatchStateID::Dying,
                                   MatchStateID::Icon, MatchStateID::DrawOnly}) {
    SCOPED_TRACE(static_cast<int>(state));
    chest->SetMatchState(state);
    chest->Tapped();
    // The count is checked after every state, so the trace names the first state that lets a tap
    // through.
    EXPECT_EQ(chest->TapsLeft(), 3);
  }
  // Once it has landed the tap works.
  chest->SetMatchState(MatchStateID::Idle);
  chest->Tapped();
  EXPECT_EQ(chest->TapsLeft(), 2);
}

TEST_F(TapEntryTest, WithTheConfirmSettingATapAsksFirstAndADoubleTapDoesNothing) {
  BuildFullBoard(4, 4);
  DefineItem("Egg");
  Rolls("Loot_Chest", {"Egg"});
  auto definition = DefineChest("Chest", 3, RangeI(1, 1));
  definition->ConfirmOnTap = true;
  DrawnObject* chest = PutAt(definition, 1, 1);
  taps->confirmSetting = true;

  // The double tap comes first, while no button exists yet. The null result below therefore shows
  // that the double tap didn't make one.
  chest->DoubleTapped();
  EXPECT_EQ(chest->TapsLeft(), 3);
  EXPECT_EQ(engine.FindObjectOfType<Component_ConfirmButton>(), nullptr);

  chest->Tapped();
  EXPECT_EQ(chest->TapsLeft(), 3);
  Component_ConfirmButton* button = engine.FindObjectOfType<Component_ConfirmButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->forObject.Get(), chest);
  button->Clicked();
  EXPECT_EQ(chest->TapsLeft(), 2);
  // A frame is run between the click and the lookup, so that the clicked button has been removed
  // from the scene by the time it is searched for.
  Frames(1);
  EXPECT_EQ(engine.FindObjectOfType<Component_ConfirmButton>(), nullptr);

  // Without the setting the tap goes through at once.
  taps->confirmSetting = false;
  // The single roll queued at the start went to the confirmed tap, so the next tap needs a new
  // one.
  Rolls("Loot_Chest", {"Egg"});
  chest->Tapped();
  EXPECT_EQ(chest->TapsLeft(), 1);
}

TEST_F(TapEntryTest, ADragonBreakableObjectCallsADragonAndTheTapArrowGoesAfterTheFirstTap) {
  BuildFullBoard(4, 4);
  // No rolls are queued for Loot_None, so the tap drops nothing and only the dragon call and the
  // arrow are left to check.
  auto definition = DefineChest("Crystal", 2, RangeI(1, 1), "Loot_None");
  definition->DragonBreakable = true;
  definition->ShowTapArrowBeforeFirstTap = true;
  DrawnObject* crystal = PutAt(definition, 1, 1);
  ASSERT_NE(crystal->TapArrow(), nullptr);
  crystal->Tapped();
  log.Clear();  // the empty roll is reported
  EXPECT_EQ(taps->Count("Attack Crystal"), 1);
  EXPECT_EQ(crystal->TapArrow(), nullptr);
  EXPECT_TRUE(definition->EverTapped);
  // The list is static and shared by all tests. It holds exactly one name here because TearDown of
  // the fixture empties it after each test.
  EXPECT_EQ(MatchObjectDefinition::TapArrow_EverTappedList, std::vector<std::string>{"Crystal"});
  // The kind was tapped: a new one shows no arrow unless forced.
  DrawnObject* second = PutAt(definition, 2, 2);
  EXPECT_EQ(second->TapArrow(), nullptr);
  second->ForceAddTapArrow();
  EXPECT_NE(second->TapArrow(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Gem payment and the purchase limit

class TapPaymentTest : public TapFixture {
 protected:
  void SetUp() override {
    TapFixture::SetUp();
    // The base SetUp ends up in Area::Level, so the home area has to be set after it. Without a
    // home area the gem cost would put no lock on the chest.
    SetArea(Area::Home);
    BuildFullBoard(5, 5);
    DefineItem("Egg");
    Rolls("Loot_Chest", std::vector<std::string>(6, "Egg"));
  }

  // Makes a chest with 3 taps and a gem cost on cell (2, 2). The cost is set before PutAt because
  // the object is initialised there and has its lock as soon as that returns. The category picks
  // the way of paying: EggChests goes straight to the dialog, TreasureChests asks the purchase
  // counter first. The cell is fixed, so a second chest needs the first one gone.
  DrawnObject* LockedChest(int cost, std::vector<CategoryID> categories = {CategoryID::EggChests}) {
    auto definition = DefineChest("LockedChest", 3, RangeI(1, 1), "Loot_Chest", false, std::move(categories));
    definition->TapBehavior->OnTapGemCost = cost;
    return PutAt(definition, 2, 2);
  }
};

TEST_F(TapPaymentTest, AGemLockedChestAsksForPaymentAndOpensOnceItIsPaid) {
  DrawnObject* chest = LockedChest(40);
  ASSERT_NE(chest->Lock(), nullptr);
  Gems(100);

  chest->Tapped();
  ASSERT_EQ(taps->confirmations.size(), 1u);
  EXPECT_EQ(taps->confirmations[0].cost, 40);
  EXPECT_EQ(taps->confirmations[0].currency, CurrencyID::Premium);
  EXPECT_EQ(chest->TapsLeft(), 3) << "asking spends no tap";

  // Calling the stored callback stands for the player's consent. It charges 40 of the 100 gems and
  // removes the lock within the same call, with no frame in between.
  taps->confirmations[0].onConfirm();
  EXPECT_EQ(Held(CurrencyID::Premium), 60);
  EXPECT_TRUE(chest->OnTapCostPaid());
  EXPECT_EQ(chest->Lock(), nullptr);
  EXPECT_EQ(taps->Count("ChestEvent unlock LockedChest"), 1);
  EXPECT_EQ(game->Count("SoundAt 57"), 1);

  chest->Tapped();
  EXPECT_EQ(chest->TapsLeft(), 2);
  // The count stays at the one earlier dialog, so a paid chest is tapped without being paid for
  // again.
  EXPECT_EQ(taps->confirmations.size(), 1u);
}

// The drawn sizes come from the renderer's bounds, and the lock sits at the drawn centre.
TEST_F(TapPaymentTest, TheDrawnSizesAreTheRenderersBoundsAndTheLockSitsAtTheirCentre) {
  auto definition = DefineChest("TallChest", 3, RangeI(1, 1), "Loot_Chest", false, {CategoryID::EggChests});
  definition->TapBehavior->OnTapGemCost = 40;
  // LockedChest can't be used here, as it initialises the object at once. The renderer and its
  // bounds have to be in place before MainInitialization, which places the lock by them.
  DrawnObject* chest = Create(definition, At(2, 2).Center());
  auto* renderer = chest->gameObject().AddComponent<platform::SpriteRenderer>();
  // The bounds are given as centre and size: the drawing is 1 wide and 2 high, with its centre 0.5
  // above the pivot. Its top is therefore at pivot.y + 0.5 + 1.0 = pivot.y + 1.5.
  renderer->SetLocalBounds(platform::Bounds({0.0f, 0.5f, 0.0f}, {1.0f, 2.0f, 0.0f}));
  chest->OccupyMetaCell(MetaCell(*board, 2, 2, 1, 1));

  const platform::Vector3 pivot = chest->transform().position();
  EXPECT_FLOAT_EQ(chest->Width(), 1.0f);
  EXPECT_FLOAT_EQ(chest->Height(), 2.0f);
  EXPECT_FLOAT_EQ(chest->HalfWidth(), 0.5f);
  EXPECT_FLOAT_EQ(chest->HalfHeight(), 1.0f);
  EXPECT_FLOAT_EQ(chest->DrawnCenter().y, pivot.y + 0.5f);
  EXPECT_FLOAT_EQ(chest->DrawnPivotOffsetFromCenter().y, -0.5f);
  EXPECT_FLOAT_EQ(chest->PositionTopCenter().y, chest->DrawnY() + 1.0f);

  chest->MainInitialization();
  ASSERT_NE(chest->Lock(), nullptr);
  EXPECT_FLOAT_EQ(chest->Lock()->transform().position().y, pivot.y + 0.5f);
}

TEST_F(TapPaymentTest, APaymentThatCannotBeAffordedChangesNothing) {
  DrawnObject* chest = LockedChest(40);
  // One gem less than the price, to test the border.
  Gems(39);
  chest->Tapped();
  ASSERT_EQ(taps->confirmations.size(), 1u);
  taps->confirmations[0].onConfirm();
  EXPECT_EQ(Held(CurrencyID::Premium), 39);
  EXPECT_FALSE(chest->OnTapCostPaid());
  EXPECT_NE(chest->Lock(), nullptr);
  // Purchases barred: gems cannot be spent at all.
  Gems(100);
  BarPurchases();
  // The recorded confirmation is a copy and can be confirmed again. Now 100 gems would cover the
  // cost of 40, so only the barred purchases can stop the payment.
  taps->confirmations[0].onConfirm();
  EXPECT_EQ(Held(CurrencyID::Premium), 100);
}

TEST_F(TapPaymentTest, OutsideHomeAreasAGemCostLocksNothing) {
  // The area must be set before the chest is made, because the lock is decided when the object is
  // initialised.
  SetArea(Area::Level);
  DrawnObject* chest = LockedChest(40);
  EXPECT_EQ(chest->Lock(), nullptr);
  chest->Tapped();
  EXPECT_TRUE(taps->confirmations.empty());
  EXPECT_EQ(chest->TapsLeft(), 2);
}

TEST_F(TapPaymentTest, ATreasureChestCountsThePurchaseAgainstTheDailyLimit) {
  DrawnObject* chest = LockedChest(40, {CategoryID::TreasureChests});
  Gems(100);

  chest->Tapped();
  ASSERT_EQ(limits.requests.size(), 1u);
  EXPECT_EQ(limits.requests[0].kind, "get");
  EXPECT_EQ(limits.requests[0].playerId, "player-1");
  EXPECT_EQ(limits.requests[0].key, "InGameChests");
  // While the answer is out a second tap prepares no second payment.
  chest->Tapped();
  EXPECT_EQ(limits.requests.size(), 1u);
  EXPECT_TRUE(taps->confirmations.empty());

  // The dialog waits for this answer, since its text shows the count and the limit: 3 and 50
  // become 3/50.
  limits.Answer(0, 3, 50, "ok");
  ASSERT_EQ(taps->confirmations.size(), 1u);
  const std::string& body = taps->confirmations[0].body;
  EXPECT_NE(body.find("\n每日上限 3/50"), std::string::npos) << body;

  taps->confirmations[0].onConfirm();
  ASSERT_EQ(limits.CountOf("inc"), 1);
  EXPECT_EQ(Held(CurrencyID::Premium), 100) << "nothing is charged before the counter answers";
  // Index 1 is the increment, sent after the read at index 0. The charge of 40 gems follows only
  // on its "ok".
  limits.Answer(1, 4, 50, "ok");
  EXPECT_EQ(Held(CurrencyID::Premium), 60);
  EXPECT_TRUE(chest->OnTapCostPaid());
  // The event carries what is left of the limit: 50 - 4 = 46.
  EXPECT_EQ(taps->Count("LimitEvent InGameChests 46 ok"), 1);
}

TEST_F(TapPaymentTest, AnAnswerOtherThanOkConfirmsNothing) {
  struct Case {
    const char* stage;  // where the refusal comes
    const char* status;
  };
  // A refused read still shows the dialog, but confirming it sends no increment. A refused
  // increment comes after the confirmation and must stop the charge.
  const Case cases[] = {{"get", "failure"}, {"inc", "failure"}, {"inc", "invalid_response"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " " + c.status);
    // Emptied for each case so that index 0 is again the read and index 1 the increment, and the
    // event counts start at zero.
    limits.requests.clear();
    taps->confirmations.clear();
    taps->calls.clear();
    DrawnObject* chest = LockedChest(40, {CategoryID::TreasureChests});
    Gems(100);
    chest->Tapped();
    const bool refuseGet = std::string(c.stage) == "get";
    limits.Answer(0, refuseGet ? 0 : 10, refuseGet ? 0 : 50, refuseGet ? c.status : "ok");
    ASSERT_EQ(taps->confirmations.size(), 1u) << "the dialog shows either way";
    taps->confirmations[0].onConfirm();
    if (!refuseGet) limits.Answer(1, 0, 0, c.status);
    EXPECT_EQ(limits.CountOf("inc"), refuseGet ? 0 : 1);
    EXPECT_EQ(Held(CurrencyID::Premium), 100);
    EXPECT_FALSE(chest->OnTapCostPaid());
    // The refused increment answers with count 0 and limit 0, so the event reports 0 left. It is
    // sent for a refusal too, with the status as it came.
    if (!refuseGet) EXPECT_EQ(taps->Count("LimitEvent InGameChests 0 " + std::string(c.status)), 1);
    // The next case puts its chest on the same cell, so this one has to go first, and a frame is
    // run before the cell is used again.
    chest->DestroyDrawnObject(DeathReasonID::Sold);
    Frames(1);
  }
}

TEST_F(TapPaymentTest, ThePurchaseCounterIsNotSpentOnAPurchaseThePlayerCannotPayFor) {
  DrawnObject* chest = LockedChest(40, {CategoryID::TreasureChests});
  Gems(10);
  chest->Tapped();
  limits.Answer(0, 3, 50, "ok");
  ASSERT_EQ(taps->confirmations.size(), 1u);
  taps->confirmations[0].onConfirm();
  // The price of 40 is checked against the 10 gems after the confirmation but before the
  // increment. In the other order a purchase that fails would use up one of the day's 50.
  EXPECT_EQ(limits.CountOf("inc"), 0);
  EXPECT_EQ(taps->Count("NotEnoughGems"), 1);
  EXPECT_EQ(Held(CurrencyID::Premium), 10);
}

TEST_F(TapPaymentTest, APurchaseLimitAnswerThatNeverComesTimesOut) {
  DrawnObject* chest = LockedChest(40, {CategoryID::TreasureChests});
  Gems(100);
  chest->Tapped();
  ASSERT_EQ(limits.requests.size(), 1u);
  // The waiting state is kept in the behaviour, which belongs to the definition and not to the
  // single chest.
  const OnTapBehaviorDefinition* behavior = chest->Definition()->TapBehavior.get();
  EXPECT_TRUE(behavior->ProcessingTapCollection());

  engine.Advance(OnTapBehaviorDefinition::k_purchaseLimitTimeoutSeconds - 1.0);
  chest->Tapped();
  EXPECT_EQ(limits.requests.size(), 1u) << "still waiting";

  // Together with the first advance this makes the timeout plus 0.5 s. Both steps are taken from
  // the constant, so the test still holds if the timeout changes.
  engine.Advance(1.5);
  chest->Tapped();
  ASSERT_EQ(limits.requests.size(), 2u) << "the lost request no longer blocks the payment";

  // The late answer to the given-up request is ignored; the new one is heard.
  limits.Answer(0, 1, 50, "ok");
  EXPECT_TRUE(taps->confirmations.empty());
  limits.Answer(1, 2, 50, "ok");
  ASSERT_EQ(taps->confirmations.size(), 1u);
  EXPECT_NE(taps->confirmations[0].body.find("2/50"), std::string::npos);
}

TEST_F(TapPaymentTest, ABusyOrMissingPurchaseLimitServiceEndsTheAttemptWithoutADialog) {
  DrawnObject* chest = LockedChest(40, {CategoryID::TreasureChests});
  limits.busy = true;
  chest->Tapped();
  EXPECT_TRUE(limits.requests.empty());
  // A busy service must leave no waiting state behind. The clock isn't moved in this test, so the
  // timeout can't be what lets the last tap through.
  EXPECT_FALSE(chest->Definition()->TapBehavior->ProcessingTapCollection());
  limits.busy = false;
  taps->limits = nullptr;
  chest->Tapped();
  EXPECT_TRUE(taps->confirmations.empty());
  taps->limits = &limits;
  chest->Tapped();
  // This request goes out only if neither the busy attempt nor the one without a service still
  // blocks the payment.
  EXPECT_EQ(limits.requests.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Selling

class SellTest : public TapFixture {
 protected:
  void SetUp() override {
    TapFixture::SetUp();
    BuildFullBoard(4, 4);
  }
};

TEST_F(SellTest, ASaleCreditsCoinsOrDustAndATrashCreditsNothing) {
  struct Case {
    const char* name;
    Area area;
    int value;
    int moodPoints;
    bool nerfed;
    CurrencyID currency;
    int credited;
    int sound;
  };
  // Each row names the balance to check and what it should hold. An object with mood points sold
  // in the dragon house brings dust, a reduced event sale brings 1 in place of 9, and outside the
  // camp a value of 5 still brings nothing. Rows that credit nothing expect the other sound.
  const Case cases[] = {
      {"home sale", Area::Home, 5, 0, false, CurrencyID::Emblems, 5, 65},
      {"house sale", Area::DragonHouse, 3, 2, false, CurrencyID::Dust, 3, 65},
      {"reduced event sale", Area::Event, 9, 0, true, CurrencyID::Emblems, 1, 65},
      {"trash", Area::Home, 0, 0, false, CurrencyID::Emblems, 0, 91},
      {"outside the camp", Area::Level, 5, 0, false, CurrencyID::Emblems, 0, 91},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetArea(c.area);
    game->calls.clear();
    taps->calls.clear();
    // Starts the row with empty balances. Otherwise the 5 from the home sale would be added to the
    // 1 of the reduced event sale.
    Currencies::Init();
    auto definition = DefineItem(std::string("Ware") + std::to_string(x));
    definition->SellValue = c.value;
    // Both values get the same number, so a row's result doesn't depend on which of them the area
    // reads.
    definition->m_eventBaseSellValue = c.value;
    definition->MoodPoints = c.moodPoints;
    tapGame->sellValuesReduced = c.nerfed;
    // Fills the board of four columns row by row: the fifth ware, x = 4, lands on (0, 1).
    DrawnObject* ware = PutAt(definition, x % 4, x / 4);
    ++x;
    ware->TrySell(DrawnObject::DisableConfirm::No, DrawnObject::IgnoreSellable::Yes);
    EXPECT_TRUE(ware->IsDying());
    EXPECT_EQ(Held(c.currency), c.credited);
    EXPECT_EQ(game->Count("SoundAt " + std::to_string(c.sound)), 1);
    // The destroy event is sent for a trashed object only, while the system event below comes last
    // for sales and trashing alike.
    EXPECT_EQ(taps->Count("Destroyed " + definition->PrefabName), c.credited == 0 ? 1 : 0);
    ASSERT_FALSE(game->systemEvents.empty());
    EXPECT_EQ(game->systemEvents.back().first, SystemEventType::DragonSold);
  }
}

TEST_F(SellTest, AConfirmedSaleAsksFirstWithTheRightButtonAndTexts) {
  SetArea(Area::Home);
  auto wares = DefineItem("Ware");
  wares->SellValue = 7;
  wares->ConfirmSell = true;
  wares->m_locKey_Name = "Name/Ware";
  DrawnObject* ware = PutAt(wares, 1, 1);
  ware->TrySell(DrawnObject::DisableConfirm::No, DrawnObject::IgnoreSellable::No);
  ASSERT_EQ(taps->twoButtonDialogs.size(), 1u);
  // The reference points into the recorder's vector, so it must not be used once another dialog
  // has been added, as happens further down.
  const TapDialog& dialog = taps->twoButtonDialogs[0];
  EXPECT_EQ(dialog.greenButtonTerm, "Script/Button_Sell");
  EXPECT_EQ(dialog.title, "Script/Dialog_SellConfirm_Title");
  EXPECT_FALSE(ware->IsDying());
  dialog.onGreen();
  EXPECT_TRUE(ware->IsDying());
  EXPECT_EQ(Held(CurrencyID::Emblems), 7);

  // Worth nothing: the trash dialog; in the dragon house no dialog at all.
  auto junk = DefineItem("Junk");
  junk->SellValue = 0;
  junk->ConfirmSell = true;
  PutAt(junk, 2, 2)->TrySell(DrawnObject::DisableConfirm::No, DrawnObject::IgnoreSellable::No);
  ASSERT_EQ(taps->twoButtonDialogs.size(), 2u);
  EXPECT_EQ(taps->twoButtonDialogs[1].greenButtonTerm, "Script/Button_Trash");
  SetArea(Area::DragonHouse);
  DrawnObject* houseJunk = PutAt(junk, 3, 3);
  // In the dragon house the worthless object is neither sold nor trashed: it stays alive and the
  // dialog count stays at 2.
  houseJunk->TrySell(DrawnObject::DisableConfirm::No, DrawnObject::IgnoreSellable::Yes);
  EXPECT_EQ(taps->twoButtonDialogs.size(), 2u);
  EXPECT_FALSE(houseJunk->IsDying());
}

TEST_F(SellTest, TheLastObjectOfAProtectedCategoryCannotBeSold) {
  SetArea(Area::Home);
  auto home = DefineItem("Home", {CategoryID::MonsterHouse});
  home->SellValue = 10;
  home->PreventSellIfLastInThisCategory = CategoryID::MonsterHouse;
  DrawnObject* first = PutAt(home, 0, 0);
  DrawnObject* second = PutAt(home, 1, 0);
  // With the confirmation switched off, the sale happens within the call. It is allowed because
  // the first object still remains in the category.
  second->TrySell(DrawnObject::DisableConfirm::Yes, DrawnObject::IgnoreSellable::No);
  EXPECT_TRUE(second->IsDying());
  // The frame lets the sold object go, so that the first one is the last of its category when its
  // own sale is tried.
  Frames(1);
  first->TrySell(DrawnObject::DisableConfirm::Yes, DrawnObject::IgnoreSellable::No);
  EXPECT_FALSE(first->IsDying());
  // The refusal is told in a dialog with one button even though the confirmation is switched off.
  // The balance of 10 below comes from the second object alone.
  EXPECT_EQ(taps->oneButtonDialogs.size(), 1u);
  EXPECT_TRUE(taps->twoButtonDialogs.empty());
  EXPECT_EQ(Held(CurrencyID::Emblems), 10);
}

TEST_F(SellTest, ASaleWhoseDyingIsRefusedCreditsNothing) {
  SetArea(Area::Home);
  auto wares = DefineItem("Ware");
  wares->SellValue = 5;
  DrawnObject* ware = PutAt(wares, 1, 1);
  // In this state the object refuses to die. The confirmed step is called directly, which shows
  // that the credit and the sound depend on the death being accepted and not on the checks made
  // before it.
  ware->SetMatchState(MatchStateID::ReservedByEnemy);
  ware->Event_TrySellConfirmed();
  EXPECT_EQ(Held(CurrencyID::Emblems), 0);
  EXPECT_EQ(game->Count("SoundAt 65"), 0);
}

// ---------------------------------------------------------------------------------------------
// Info bar and bonus drop

TEST_F(SellTest, AHomeDescriptionGetsItsSleepTimeOrReportsWhyNot) {
  auto home = DefineItem("Home");
  home->m_locKey_Description = "Sleeps [time] for [x] hours";
  DrawnObject* object = PutAt(home, 0, 0);
  EXPECT_EQ(object->GetDescriptionForInfoBar(), "Sleeps [time] for [x] hours");
  taps->homeSleepSeconds = 7200.0;
  // The text from the end of [time] up to the next bracket is replaced: " for " gives way to the
  // formatted time, 7200 s / 3600 = 2h. Both markers stay.
  EXPECT_EQ(object->GetDescriptionForInfoBar(), "Sleeps [time]2h[x] hours");
  home->m_locKey_Description = "Sleeps well";
  EXPECT_EQ(object->GetDescriptionForInfoBar(), "Sleeps well");
  // Exactly one error shows that only the text without markers was reported. The call with no
  // sleep time and the one that was filled in logged nothing.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Failed to hack the description of a monster home"), std::string::npos);
  log.Clear();
}

TEST_F(SellTest, TheBonusDropNeedsStarsAndTheAreasSwitch) {
  DefineItem("BonusStar");
  auto fruit = DefineItem("Fruit");
  fruit->_chainBonusLootTableRef = "Loot_ChainBonus";
  DrawnObject* object = PutAt(fruit, 0, 0);
  Globals::DropBonusPoints_MinStars = 3;
  Globals::DropBonusPoints_InAwayLevels = true;
  Globals::DropBonusPoints_InHomeLevels = false;
  Rolls("Loot_ChainBonus", {"BonusStar", "BonusStar", "BonusStar"});
  struct Case {
    const char* name;
    Area area;
    int stars;
    std::size_t rollsLeft;
  };
  // The rows share one object and one queue of three rolls, so their order matters. Only the
  // second row takes a roll, 3 to 2, and the later ones must leave it at 2. An event area counts
  // as a level too, so it has to be excluded even though the away switch is on.
  const Case cases[] = {
      {"too few stars", Area::Level, 2, 3},
      {"away level", Area::Level, 3, 2},
      {"home is switched off", Area::Home, 5, 2},
      {"never in events", Area::Event, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetArea(c.area);
    taps->stars = c.stars;
    object->DropBonusPoints();
    EXPECT_EQ(game->lootDrops["Loot_ChainBonus"].size(), c.rollsLeft);
  }
  Frames(1);
  ASSERT_EQ(Live("BonusStar").size(), 1u);
  EXPECT_EQ(Live("BonusStar")[0]->Source(), ItemSource::Custom("bonus_points"));
  // These globals outlive the test, so the drop is switched off again for the tests that follow.
  Globals::DropBonusPoints_MinStars = 0;
  Globals::DropBonusPoints_InAwayLevels = false;
}

}  // namespace
}  // namespace ashvale::board_test
