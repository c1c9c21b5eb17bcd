// The friend row and the friends tab: order, layout, edit mode, gifts and visits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/TermTable.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/Component_NGUI_FriendsTab.h"
#include "features/social/ModalBlockUnBlockDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using testing::ElementsAre;
using Row = Component_NGUI_FriendScrollItem;
using Tab = Component_NGUI_FriendsTab;

// Checks the friends tab and its rows against a service held in memory. Lists and blocks are
// answered inside the call, so their results can be read without stepping frames, while gift and
// visit answers are parked until a test runs them, which opens the in-flight state to checks. Each
// test prepares the service, calls Refresh, then presses rows found by id. A friend made here uses
// its id as its name too, and the npc flag sets the profile type that marks the built-in friend.
std::shared_ptr<QVUserModel::Friend> MakeFriend(const std::string& id, int power, bool npc = false) {
  auto user = std::make_shared<QVUserModel::Friend>();
  user->Id = id;
  user->Name = id;
  user->DragonPower = power;
  user->ProfilePicUrl = "Profile_picture_2";
  if (npc) user->ProfileType = QVUserModel::Friend::kNonPlayerProfileType;
  return user;
}

// A friend service with the social module on, the built-in friend and a list of friends; gifts
// answer with the code the test sets.
class ListFriends final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  bool IsSocialModuleEnabled() override { return true; }
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return me; }
  void GetNPCs(FriendsCallback success, Callback) override { success({npc}); }
  // A failure calls only the error callback and never hands over a partial list.
  void GetFriendLists(FriendsCallback success, Callback error) override {
    if (listFails) {
      if (error) error();
      return;
    }
    success(friends);
  }
  std::int32_t GetNumberOfGiftsLeftToSend() override { return giftsLeft; }
  // The id is listed only after pendingSuccess has run, so a gift still in flight does not count
  // as sent.
  bool HasUserBeenSentGift(const std::shared_ptr<QVUserModel>& user) override {
    return user && std::find(sentTo.begin(), sentTo.end(), user->Id) != sentTo.end();
  }
  // Nothing is answered here. The test runs pendingSuccess or pendingError to choose the outcome,
  // and a later request replaces both.
  void SendGiftToUser(std::shared_ptr<QVUserModel> user, QVGiftModel, Callback success, CodeCallback error) override {
    ++giftRequests;
    // The gift is booked before the tab hears of it, so a counter refreshed in the callback
    // already reads 4 of the 5.
    pendingSuccess = [this, user, success] {
      sentTo.push_back(user->Id);
      --giftsLeft;
      if (success) success();
    };
    // The code is read when the error runs, not when the gift is sent.
    pendingError = [error, this] {
      if (error) error(giftCode);
    };
  }
  // Only the failure can be played back; the success callback is dropped.
  void VisitCamp(std::shared_ptr<QVUserModel> user, Callback, Callback error) override {
    visits.push_back(user->Id);
    pendingVisitError = error;
  }
  // The call is logged before it succeeds, giving entries such as "block low" that keep action and
  // friend together.
  void BlockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback) override {
    blocks.push_back("block " + user->Id);
    if (success) success();
  }
  void UnblockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback) override {
    blocks.push_back("unblock " + user->Id);
    if (success) success();
  }

  std::shared_ptr<QVUserModel::Player> me = [] {
    auto player = std::make_shared<QVUserModel::Player>();
    player->Id = "me";
    player->Name = "me";
    player->ProfilePicUrl = "Profile_picture_1";
    return player;
  }();
  // A power of 40 puts the built-in friend between "mid" and "low", so it has to be sorted in with
  // the others.
  std::shared_ptr<QVUserModel::Friend> npc = MakeFriend("npc", 40, true);
  // The list is out of order (10, 900, 100), so rows shown as they arrive would fail the order
  // test.
  std::vector<std::shared_ptr<QVUserModel::Friend>> friends{MakeFriend("low", 10), MakeFriend("high", 900),
                                                            MakeFriend("mid", 100)};
  bool listFails = false;
  int giftsLeft = 5;
  int giftCode = -1;
  int giftRequests = 0;
  std::vector<std::string> sentTo, visits, blocks;
  std::function<void()> pendingSuccess, pendingError;
  Callback pendingVisitError;
};

class FriendsTabTest : public ::testing::Test {
 protected:
  // The tab is created but not refreshed, which leaves each test free to change the service first.
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(service);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Friend_Count": {"en": "{0} friends"},
        "Script/Friend_Generic_Error": {"en": "Generic error"},
        "Dialogs/Friend_Cant_Send_Gift_Desc": {"en": "Inbox full"},
        "Dialogs/Friend_NoCamp_Error": {"en": "No camp"}}})",
                                        "friends terms"));
    platform::LocalizationRuntime::MarkInitialized();
    Tab::RegisterTemplates(engine);
    Tab::PlaySound = [](SoundClipId) {};
    Row::PlaySound = [](SoundClipId) {};
    tab = engine.InstantiateTemplate(Tab::kPrefabName)->GetComponent<Tab>();
    ASSERT_NE(tab, nullptr);
  }
  void TearDown() override {
    Tab::PlaySound = nullptr;
    Row::PlaySound = nullptr;
    PopupManager::CloseAll();
    ServiceLocator::Instance().Destroy();
  }
  // Inactive rows are skipped, so this gives what the player sees from top to bottom; RowOf also
  // finds hidden rows.
  std::vector<std::string> ShownIds() const {
    std::vector<std::string> ids;
    for (Row* row : tab->Rows())
      if (row->gameObject().activeSelf()) ids.push_back(row->User()->Id);
    return ids;
  }
  // Only queued dialogs are searched, so this is called right after the action, with no frame in
  // between. An empty string means no one-button dialog is waiting.
  std::string QueuedBody() const {
    for (const auto& definition : PopupManager::Queue())
      if (auto one = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition)) return one->BodyText;
    return {};
  }
  Row* RowOf(const std::string& id) const {
    for (Row* row : tab->Rows())
      if (row->User()->Id == id) return row;
    return nullptr;
  }

  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  std::shared_ptr<ListFriends> service = std::make_shared<ListFriends>();
  Tab* tab = nullptr;
};

// "me" leads whatever its power; the rest go down from 900 through 100 and 40 to 10.
TEST_F(FriendsTabTest, ThePlayerComesFirstThenEveryoneByDragonPowerInRowsOf152) {
  tab->Refresh();
  EXPECT_THAT(ShownIds(), ElementsAre("me", "high", "mid", "npc", "low"));
  const std::vector<Row*> rows = tab->Rows();
  // The first four rows are expected at 245, 93, -59 and -211.
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rows[static_cast<std::size_t>(k)]->transform().localPosition().y, 245.0f - 152.0f * static_cast<float>(k));
  }
  // The built-in friend counts, the player does not.
  EXPECT_EQ(tab->FriendCountLabel->text(), "4 friends");
  Row* own = RowOf("me");
  EXPECT_TRUE(own->PlayerProfileContainer->activeSelf());
  EXPECT_EQ(own->RowSprite->spriteName(), "YourProfileTint");
  Row* npc = RowOf("npc");
  // The built-in friend cannot be sent gifts, and its picture has no frame.
  EXPECT_FALSE(npc->GiftButtonContainer->activeSelf());
  EXPECT_FALSE(npc->ProfilePic->FbFrame->activeSelf());
  EXPECT_FALSE(RowOf("high")->PlayerProfileContainer->activeSelf());
  EXPECT_EQ(RowOf("high")->DragonPower->text(), "900");
}

// The player and the built-in friend are still available here, yet a failed friend list leaves
// even their rows out.
TEST_F(FriendsTabTest, AFailedListShowsTheErrorFaceWithNoRows) {
  service->listFails = true;
  tab->Refresh();
  EXPECT_TRUE(tab->Rows().empty());
  EXPECT_TRUE(tab->ErrorMessage->activeSelf());
  EXPECT_FALSE(tab->Spinner->activeSelf());
}

TEST_F(FriendsTabTest, EditModeShowsTheBlockedFriendsAndUnblockingWaitsForTheConfirmation) {
  // The flag is set before Refresh, so the row is hidden from the start and the count falls from 4
  // to 3.
  service->friends[0]->IsBlocked = true;  // "low"
  tab->Refresh();
  EXPECT_THAT(ShownIds(), ElementsAre("me", "high", "mid", "npc"));
  EXPECT_EQ(tab->FriendCountLabel->text(), "3 friends");
  tab->OnEditClicked();
  ASSERT_TRUE(tab->InEditMode());
  // Edit mode turns the list round: only blocked friends show, without the player's own row.
  EXPECT_THAT(ShownIds(), ElementsAre("low"));
  EXPECT_TRUE(tab->SaveButton->activeSelf());
  EXPECT_FALSE(tab->GiftContainer->activeSelf());
  Row* low = RowOf("low");
  // The layout covers visible rows only, so the single one takes the top place.
  EXPECT_EQ(low->transform().localPosition().y, 245.0f);
  EXPECT_TRUE(low->ShowHideFriendContainer->activeSelf());
  EXPECT_FALSE(low->GiftVisitFriendContainer->activeSelf());
  EXPECT_EQ(low->BlockButtonSprite->spriteName(), "SimpleButtonGreen");

  // With reporting on the row changes nothing until the player confirms.
  low->OnToggleBlockFriendClicked();
  EXPECT_TRUE(low->IsFriendBlocked());
  ASSERT_EQ(PopupManager::Queue().size(), 1u);
  auto confirm = std::dynamic_pointer_cast<ModalBlockUnBlockDefinition>(PopupManager::Queue().front());
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(confirm->IsBlockAction);
  EXPECT_TRUE(service->blocks.empty());
  // Running the action stands for the player's confirmation. The service succeeds at once, so the
  // row can be checked on the next line.
  confirm->Action();
  EXPECT_FALSE(low->IsFriendBlocked());
  EXPECT_THAT(service->blocks, ElementsAre("unblock low"));
  PopupManager::CloseAll();

  tab->OnSaveClicked();
  EXPECT_FALSE(tab->InEditMode());
  // "low" returns to its place by power, not to where it stood in edit mode.
  EXPECT_THAT(ShownIds(), ElementsAre("me", "high", "mid", "npc", "low"));
  EXPECT_EQ(tab->FriendCountLabel->text(), "4 friends");
}

// Each code runs through the same row, so every error must also free the row for the next gift.
TEST_F(FriendsTabTest, GiftErrorsMinusTwoGetItsOwnDialogEveryOtherCodeTheGenericOne) {
  tab->Refresh();
  for (int code : {-1, -2, -3, -4}) {
    SCOPED_TRACE(code);
    service->giftCode = code;
    Row* row = RowOf("mid");
    row->OnSendGiftClicked();
    row->OnSendGiftClicked();  // ignored while the first is in flight
    service->pendingError();
    EXPECT_EQ(QueuedBody(), code == -2 ? "Inbox full" : "Generic error");
    PopupManager::CloseAll();
  }
  // Eight presses, four requests: the second press of each pair was dropped.
  EXPECT_EQ(service->giftRequests, 4);
  EXPECT_EQ(Tab::GiftErrorName(-3), "RecipientLimitReached");
  // A code without a name is given as its number.
  EXPECT_EQ(Tab::GiftErrorName(-9), "-9");
}

// Once the gift has gone through, the row refuses another one for good, unlike the short block
// while a request is in flight.
TEST_F(FriendsTabTest, ASentGiftShowsTheSentFaceAndDisablesThatButton) {
  tab->Refresh();
  Row* row = RowOf("mid");
  ASSERT_TRUE(row->GiftAvailableContainer->activeSelf());
  row->OnSendGiftClicked();
  service->pendingSuccess();
  EXPECT_TRUE(row->GiftSentContainer->activeSelf());
  EXPECT_FALSE(row->GiftingButton->isEnabled());
  EXPECT_EQ(tab->GiftsLeftLabel->text(), "4");
  // The handler is called directly, past the disabled button, so the row itself has to refuse.
  row->OnSendGiftClicked();
  EXPECT_EQ(service->giftRequests, 1);
  // No gifts left: every button shows the disabled face.
  service->giftsLeft = 0;
  tab->UpdateGiftCounter();
  EXPECT_TRUE(RowOf("high")->GiftDisabledContainer->activeSelf());
}

TEST_F(FriendsTabTest, TwoFastVisitsSendOneRequestAndAFailureShowsTheNoCampDialog) {
  tab->Refresh();
  RowOf("high")->OnVisitClicked();
  RowOf("high")->OnVisitClicked();
  EXPECT_THAT(service->visits, ElementsAre("high"));
  // The failure ends the wait, which is why the visit to "npc" below goes out while the second one
  // to "high" did not.
  service->pendingVisitError();
  EXPECT_EQ(QueuedBody(), "No camp");
  PopupManager::CloseAll();
  RowOf("npc")->OnVisitClicked();
  EXPECT_THAT(service->visits, ElementsAre("high", "npc"));
}

}  // namespace
}  // namespace ashvale
