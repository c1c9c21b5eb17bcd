// The boon plinth of a wishing-well event level: locked until the event's item shop unlocks (checked
// once a second of game time), then offering the active wish's shop item for gems; a purchase is
// charged once, the item glides out and is saved with the charge, and the offer follows the wish.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/Component_BoonPlinth.h"
#include "board/CustomCallServices.h"
#include "platform/ui/TextLabel.h"

namespace ashvale::board_test {
namespace {

// Runs the plinth through stepped frames against scripted game answers, then reads what it showed
// and what it asked of the game. The fixture puts the recorder in the board's context, builds a
// board and wires a plinth with its parts. Each test then gives the wish, sets the shop's answer,
// steps frames and checks the offer, the wallet and the recorded calls. The unlock is noticed only
// by a timed check, so the shop flag has to be set before the frames that should see it. A
// confirmation is kept unanswered until the test calls it.
class PlinthServices : public CustomCallServices {
 public:
  // The defaults describe a playable wishing-well level with a live wish and a closed shop, so a
  // test changes only the answer it is about.
  bool inEventLevel = true;
  bool wishingWell = true;
  bool wishExpired = false;
  bool shopUnlocked = false;
  std::optional<BoonShopItem> item;
  int unlockChecks = 0;
  int saves = 0;
  std::vector<std::string> funnel;
  std::vector<BoonPurchaseConfirmation> confirmations;

  bool IsPlayerInEventLevelAndEventIsPlayable() const override { return inEventLevel; }
  bool EventHasWishingWell() const override { return wishingWell; }
  bool IsWishExpired(const BoonWish&) const override { return wishExpired; }
  bool InLevelUIExists() const override { return true; }
  bool IsEventItemShopUnlocked() const override {
    // The interface makes this query const, yet the calls must be counted. The cast is valid
    // because the fixture creates the object as non-const.
    ++const_cast<PlinthServices*>(this)->unlockChecks;
    return shopUnlocked;
  }
  std::optional<BoonShopItem> FindShopItem(std::string_view prefab) const override {
    // Hands out a copy of the item as it is now, so a price the test changes is seen at the next
    // lookup. Another prefab name, or no item, gives nothing.
    return item && item->PrefabName == prefab ? item : std::nullopt;
  }
  void ShowBoonPurchaseConfirmation(BoonPurchaseConfirmation confirmation) override {
    // Stored, not answered: the test can then confirm late, or twice.
    confirmations.push_back(std::move(confirmation));
  }
  void SendStoreFunnelEvent(std::string_view, std::string_view type, std::string_view) override {
    funnel.emplace_back(type);
  }
  void SaveAfterGrant() override { ++saves; }
};

class BoonPlinthTest : public TapFixture {
 protected:
  void SetUp() override {
    TapFixture::SetUp();
    calls = std::make_shared<PlinthServices>();
    calls->item = BoonShopItem{"Magic_Lamp", "magic_lamp", 40, CurrencyID::Premium, {}, 0.0f};
    // Installed before the plinth exists, so that even its first frame finds these answers.
    ChangeContext(*board, [this](BoardContext& context) { context.customCalls = calls; });
    DefineItem("Magic_Lamp");
    BuildFullBoard(5, 5);
    plinthObject = engine.CreateGameObject("BoonPlinth");
    // The object stays inactive while its references are filled in and is switched on after the
    // last one, so the component does not start half wired.
    plinthObject->SetActive(false);
    for (auto* part : {&flames, &locked, &canvas, &itemRoot}) *part = engine.CreateGameObject("Part", &plinthObject->transform());
    plinth = plinthObject->AddComponent<Component_BoonPlinth>();
    plinth->DrawnObjectRoot = MakeObject("BoonPlinth_Base");
    plinth->LeftFlameLarge = flames;
    plinth->LockedImage = locked;
    plinth->CanvasRoot = canvas;
    plinth->ItemRoot = itemRoot;
    price = canvas->AddComponent<platform::TextLabel>();
    plinth->TextGemCost = price;
    plinthObject->SetActive(true);
  }

  // The plinth started, given the wish and unlocked by its check.
  void Unlock() {
    Frames(1);
    plinth->SetActive(BoonWish{"Magic_Lamp", true});
    calls->shopUnlocked = true;
    // 70 frames of 1/60 s make about 1.17 s, so a once-a-second check must fall within them.
    Frames(70);  // more than a second
    ASSERT_TRUE(plinth->IsItemShopUnlocked());
  }

  std::shared_ptr<PlinthServices> calls;
  platform::GameObject* plinthObject = nullptr;
  platform::GameObject* flames = nullptr;
  platform::GameObject* locked = nullptr;
  platform::GameObject* canvas = nullptr;
  platform::GameObject* itemRoot = nullptr;
  platform::TextLabel* price = nullptr;
  Component_BoonPlinth* plinth = nullptr;
};

TEST_F(BoonPlinthTest, OutsideAPlayableWishingWellLevelThePlinthHidesItself) {
  for (const bool inLevel : {false, true}) {
    SCOPED_TRACE(inLevel);
    calls->inEventLevel = inLevel;
    // The well is absent in both passes, so the second one shows that a playable event level alone
    // does not keep a plinth visible.
    calls->wishingWell = false;
    platform::GameObject* other = engine.CreateGameObject("Plinth2");
    other->AddComponent<Component_BoonPlinth>()->DrawnObjectRoot = MakeObject("BoonPlinth_Base");
    Frames(1);
    EXPECT_FALSE(other->activeSelf());
  }
}

TEST_F(BoonPlinthTest, ItUnlocksWithTheItemShopAndOffersTheWishsItem) {
  Frames(1);
  EXPECT_TRUE(locked->activeSelf());
  EXPECT_FALSE(flames->activeSelf());
  plinth->SetActive(BoonWish{"Magic_Lamp", true});
  EXPECT_FALSE(plinth->OfferedItem().has_value()) << "locked: nothing offered yet";
  // Long enough for a check to run and be told the shop is still closed.
  Frames(70);
  EXPECT_FALSE(plinth->IsItemShopUnlocked());
  calls->shopUnlocked = true;
  Frames(70);
  ASSERT_TRUE(plinth->IsItemShopUnlocked());
  ASSERT_TRUE(plinth->OfferedItem().has_value());
  EXPECT_EQ(price->text(), "40 <sprite name=DensIconGem>");
  EXPECT_TRUE(flames->activeSelf());
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_FALSE(locked->activeSelf());
  ASSERT_NE(plinth->Icon(), nullptr);

  // The wish expires: the next refresh shows the locked image.
  calls->wishExpired = true;
  // No frame is stepped after this call, so the refresh has to change the offer, the images and
  // the icon before it returns.
  Component_BoonPlinth::RaiseBoonPlinthRefresh();
  EXPECT_FALSE(plinth->OfferedItem().has_value());
  EXPECT_TRUE(locked->activeSelf());
  EXPECT_EQ(plinth->Icon(), nullptr);
}

TEST_F(BoonPlinthTest, APurchaseIsChargedOnceSavedWithItsItemAndTheItemIsOfferedAgainAtItsNewCost) {
  Unlock();
  Gems(100);
  plinth->TryShowConfirmPurchasePopup();
  plinth->TryShowConfirmPurchasePopup();
  ASSERT_EQ(calls->confirmations.size(), 1u) << "one confirmation at a time";
  EXPECT_EQ(calls->confirmations[0].cost, 40);
  // Changed while the dialog is open: the charge must stay at the 40 that was confirmed, and only
  // the next offer may read 55.
  calls->item->currentCost = 55;  // the shop's next price
  const auto confirm = calls->confirmations[0].onConfirm;
  confirm();
  confirm();  // a second answer of the same dialog
  Frames(30);
  // 100 - 40 = 60. A second charge would leave 20, and charging the new price would leave 45.
  EXPECT_EQ(Held(CurrencyID::Premium), 60);
  EXPECT_EQ(calls->saves, 1);
  EXPECT_EQ(calls->funnel, (std::vector<std::string>{"success"}));
  ASSERT_EQ(Live("Magic_Lamp").size(), 1u);
  EXPECT_EQ(Live("Magic_Lamp")[0]->Source().Id, std::optional<std::string>("boon_item"));
  ASSERT_TRUE(plinth->OfferedItem().has_value());
  EXPECT_EQ(price->text(), "55 <sprite name=DensIconGem>");
}

TEST_F(BoonPlinthTest, WithoutEnoughGemsNothingIsChargedAndTheOfferStays) {
  Unlock();
  Gems(10);
  plinth->TryShowConfirmPurchasePopup();
  ASSERT_EQ(calls->confirmations.size(), 1u);
  calls->confirmations[0].onConfirm();
  Frames(5);
  EXPECT_EQ(Held(CurrencyID::Premium), 10);
  EXPECT_EQ(calls->funnel, (std::vector<std::string>{"fail"}));
  EXPECT_EQ(calls->saves, 0);
  EXPECT_TRUE(Live("Magic_Lamp").empty());
  EXPECT_TRUE(plinth->OfferedItem().has_value());
  // The failed purchase also ends the wait, so the player can ask again.
  EXPECT_FALSE(plinth->IsWaitingForConfirm());
  // The wallet's not-enough-gems notice is a dialog of the interface, which board tests do not
  // build: its missing template and terms are all it logs.
  for (const std::string& error : log.Errors())
    EXPECT_TRUE(error.find("ModalDialogGeneric1Button") != std::string::npos ||
                error.find("Localisation terms") != std::string::npos)
        << error;
  // TearDown turns each error line still in the log into a failure, so the ones accepted above are
  // removed here.
  log.Clear();
}

TEST_F(BoonPlinthTest, AfterALongPauseTheUnlockCheckRunsOnceAFrameUntilItCatchesUp) {
  Frames(1);
  plinth->SetActive(BoonWish{"Magic_Lamp", true});
  // Zeroed because the frames before this may already have run a check.
  calls->unlockChecks = 0;
  Frames(1, 5.0);  // the game clock jumps 5 s
  // The jump leaves about five checks due, but a frame makes only one: 1 here, then 1 + 3 = 4
  // after three short frames.
  EXPECT_EQ(calls->unlockChecks, 1);
  Frames(3, 0.01);
  EXPECT_EQ(calls->unlockChecks, 4) << "one check a frame while behind";
  Frames(10, 0.01);
  // These ten frames last 0.1 s in all. A check in each would bring the count to 14, so a limit of
  // 7 shows the backlog is used up.
  EXPECT_LE(calls->unlockChecks, 7) << "caught up: once a second again";
}

}  // namespace
}  // namespace ashvale::board_test
