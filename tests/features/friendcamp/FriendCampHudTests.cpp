// The visit's HUD: the visited player's name, numbers and picture, and the invitation widgets by
// what the friend service knows (hidden for a friend; the button for a player not invited yet;
// "sent" once invited, also after a failed invitation the service records as pending).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/AbstractService.h"
#include "app/QVUserModel.h"
#include "app/ServiceLocator.h"
#include "features/friendcamp/FriendCamp_UIEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace ashvale {
namespace {

// A friend service whose invitations fail or succeed as told, and that may record them as pending.
class InvitingFriends final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  // A null user counts as not invited.
  bool HasInviteBeenSent(const std::shared_ptr<QVUserModel>& user) override {
    return user && pending.count(user->Id) > 0;
  }
  // Answers before it returns, so a test can check the widgets straight after the click. Exactly
  // one of the two callbacks is run, if it was given.
  void InviteFriend(std::shared_ptr<QVUserModel> user, std::string source, FriendRequestCallback success,
                    Callback error) override {
    sources.push_back(source);
    // Recorded before the callback runs, because the HUD asks HasInviteBeenSent while handling the
    // error; recorded later, a pending invitation would bring the button back.
    if (recordPending) pending.insert(user->Id);
    if (succeed) {
      if (success) success(nullptr);
    } else if (error) {
      error();
    }
  }
  std::set<std::string> pending;
  std::vector<std::string> sources;
  bool succeed = false;
  bool recordPending = false;
};

// Builds the HUD by hand from empty objects, one child per widget, and wires them to the handler's
// fields as a scene would.
class FriendCampHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceBatch batch;
    // The locator gets the same object the test holds, so a test can change the replies between
    // two clicks.
    batch.Add<ISocialModuleFriendService>(friends);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    platform::GameObject* object = engine.CreateGameObject("FriendCamp_UI");
    hud = object->AddComponent<FriendCamp_UIEventHandler>();
    const auto label = [&](const char* name) {
      return engine.CreateGameObject(name, &object->transform())->AddComponent<platform::UILabel>();
    };
    hud->nameLabel = label("CampName");
    hud->scoreLabel = label("Score");
    hud->starsLabel = label("Stars");
    hud->dragonPowerLabel = label("DragonPower");
    hud->inviteButton = engine.CreateGameObject("InviteButton", &object->transform());
    hud->inviteSent = engine.CreateGameObject("InviteSent", &object->transform());
    auto* photo = engine.CreateGameObject("Photo", &object->transform())->AddComponent<Component_NGUI_CampProfilePic>();
    hud->photoImage = photo;
  }
  // Dialogs and services live in process-wide places, so they are cleared here; otherwise the next
  // test would start with this one's popups and friend service.
  void TearDown() override {
    PopupManager::CloseAll();
    ServiceLocator::Instance().Destroy();
  }

  // Reads the widget's own active flag, not that of its parents.
  bool ButtonShown() const { return hud->inviteButton.Get()->activeSelf(); }
  bool SentShown() const { return hud->inviteSent.Get()->activeSelf(); }

  // The options are filled in by a function called on the spot, because the engine takes them at
  // construction. The engine is declared before the scene that refers to it, so it is also
  // destroyed after it.
  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  std::shared_ptr<InvitingFriends> friends = std::make_shared<InvitingFriends>();
  FriendCamp_UIEventHandler* hud = nullptr;
};

TEST_F(FriendCampHudTest, TheHudShowsTheVisitedPlayerAndHidesTheInvitationForAFriend) {
  EXPECT_EQ(FriendCamp_UIEventHandler::Instance(), hud);
  // The model's type is what makes this player a friend: the stranger in the next test is a plain
  // QVUserModel and gets the button.
  auto friendModel = std::make_shared<QVUserModel::Friend>();
  friendModel->CampName = "Vavu's Camp";
  friendModel->Score = 500;
  friendModel->StarCount = 42;
  friendModel->DragonPower = 7;
  friendModel->ProfilePicUrl = "";
  hud->LoadCamp(friendModel, nullptr);
  EXPECT_EQ(hud->nameLabel.Get()->text(), "Vavu's Camp");
  EXPECT_EQ(hud->scoreLabel.Get()->text(), "500");
  EXPECT_EQ(hud->starsLabel.Get()->text(), "42");
  EXPECT_EQ(hud->dragonPowerLabel.Get()->text(), "7");
  // An empty picture address falls back to the built-in picture name.
  EXPECT_EQ(hud->photoImage.Get()->PictureUrl(), "Profile_picture_9");
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(SentShown());
}

TEST_F(FriendCampHudTest, AFailedInvitationRestoresTheWidgetsFromTheFriendService) {
  auto stranger = std::make_shared<QVUserModel>();
  // Pending invitations are stored by this id, so it must be set for the second half of the test.
  stranger->Id = "u-stranger";
  hud->LoadCamp(stranger, nullptr);
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(SentShown());

  // Refused and not pending: the button again, and the generic error.
  hud->OnClick_InviteFriendFromCamp();
  // One click leads to one request, with "INGAME" as its source.
  EXPECT_EQ(friends->sources, std::vector<std::string>{"INGAME"});
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(SentShown());
  EXPECT_FALSE(PopupManager::Queue().empty()) << "the generic friends error";
  PopupManager::CloseAll();

  // Refused but recorded as pending: "sent" stays.
  friends->recordPending = true;
  // LoadCamp is not called again, so the change from button to "sent" comes from the service's
  // answer after the failure.
  hud->OnClick_InviteFriendFromCamp();
  EXPECT_FALSE(ButtonShown());
  EXPECT_TRUE(SentShown());
}

}  // namespace
}  // namespace ashvale
