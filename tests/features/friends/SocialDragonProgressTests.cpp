// The social dragon widget: the bar by counted invites, the claim of a due dragon (one at a time),
// the dragons-left counter and the widget gone after the ninth claim.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/ServiceLocator.h"
#include "board/DrawnObject.h"
#include "core/AbstractService.h"
#include "core/TermTable.h"
#include "features/friends/Component_NGUI_SocialDragonProgress.h"
#include "features/friends/FriendGiftGrant.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Widget = Component_NGUI_SocialDragonProgress;

// The player's own model with the service's invite and claim rules; claims wait for the test.
class InviteFriends final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  // Hands out the same object that the tests change through service->me, so a new InvitesSent
  // reaches the widget at its next UpdateUI without any signal.
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return me; }
  // Four is the first count that can be claimed: 3 > 3 is false, 4 > 3 is true. RewardsClaimed
  // plays no part in this rule.
  bool CanClaimSocialDragon() override { return me->InvitesSent > 3; }
  // Counts the request and parks the callback instead of answering, so a test can update the
  // widget while a claim is still open.
  void TryClaimSocialDragon(BoolCallback callback) override {
    ++claims;
    pending.push_back(callback);
  }
  bool IsSocialInviteInCooldown() override { return cooldown; }
  std::string GetFormattedInviteCooldown() override { return "Back in 3h"; }
  // Changes the model before running a callback, because the widget redraws from the model inside
  // it. The list is moved out first: a callback may lead to a new claim, which would push into the
  // vector being walked. A refusal leaves the model as it was.
  void Answer(bool ok) {
    auto answers = std::move(pending);
    pending.clear();
    for (auto& answer : answers) {
      if (ok) {
        me->InvitesSent = 0;
        me->RewardsClaimed += 1;
      }
      answer(ok);
    }
  }

  std::shared_ptr<QVUserModel::Player> me = std::make_shared<QVUserModel::Player>();
  std::vector<BoolCallback> pending;
  int claims = 0;
  bool cooldown = false;
};

class SocialDragonTest : public ::testing::Test {
 protected:
  // The services, terms and static hooks have to be in place before the widget is built and its
  // first frame runs. A failed ASSERT here ends SetUp, and the test body is then skipped.
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(service);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Smart_Timed_Shop_Quantity_Left": {"en": "{0} left"},
        "Script/Friend_Generic_Error": {"en": "Generic error"},
        "Script/Friend_Social_Dragon_Title": {"en": "Social dragon"},
        "Script/Friend_Social_Dragon_Obtained": {"en": "You got {0}!"},
        "Dialogs/Friend_Social_Dragon_Desc_Short_Daily": {"en": "Invite friends"}}})",
                                        "dragon terms"));
    platform::LocalizationRuntime::MarkInitialized();
    Widget::PlaySound = [this](SoundClipId id) { sounds.push_back(id); };
    // A real object for the drop hook to return, so that the later SaveWithOrb step has an orb to
    // be called with.
    orb = engine.CreateGameObject("GiftOrb")->AddComponent<DrawnObject>();
    FriendGiftGrant::DropGifts = [this](const std::vector<std::string>& ids) -> DrawnObject* {
      for (const std::string& id : ids) drops.push_back(id);
      return orb;
    };
    FriendGiftGrant::SaveWithOrb = [this](DrawnObject*) { ++saves; };
    // Keeps the type of "friends" events and drops events of other names, so the tests can compare
    // the whole list.
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& event) {
      if (event.name == "friends") events.push_back(event.data.at("type"));
    });
    widget = Widget::Build(UIPanelManager::GetNGUIRoot()->gameObject());
    engine.Advance(1.0 / 60.0);
  }
  // The static hooks capture this fixture, so they must be cleared before it is destroyed. Popups
  // and services are shared between tests too and would otherwise carry over into the next one.
  void TearDown() override {
    Widget::PlaySound = nullptr;
    FriendGiftGrant::DropGifts = nullptr;
    FriendGiftGrant::SaveWithOrb = nullptr;
    AnalyticsRecorder::Listen(nullptr);
    PopupManager::CloseAll();
    ServiceLocator::Instance().Destroy();
  }
  // Reads the bodies of one-button modals in queue order. Popups of other types fail the cast and
  // are left out, so the size of the result is not the length of the queue.
  std::vector<std::string> QueuedBodies() const {
    std::vector<std::string> bodies;
    for (const auto& definition : PopupManager::Queue())
      if (auto one = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition)) bodies.push_back(one->BodyText);
    return bodies;
  }

  // The engine is declared before the scene that refers to it: members are destroyed in reverse
  // order, so the engine outlives the scene. The lambda fills the options inside the initializer.
  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  std::shared_ptr<InviteFriends> service = std::make_shared<InviteFriends>();
  Widget* widget = nullptr;
  DrawnObject* orb = nullptr;
  std::vector<std::string> drops, events;
  std::vector<SoundClipId> sounds;
  int saves = 0;
};

TEST_F(SocialDragonTest, TheBarFillsAQuarterPerInviteAndTheFourthClaimsAtOnceAndEmptiesIt) {
  EXPECT_FALSE(widget->RewardIcon->gameObject().activeSelf()) << "hidden until the first update";
  // A quarter per invite: 3 invites give 3/4 = 0.75, and the service does not yet allow a claim.
  const float fills[] = {0.0f, 0.25f, 0.5f, 0.75f};
  for (int invites = 0; invites < 4; ++invites) {
    SCOPED_TRACE(invites);
    service->me->InvitesSent = invites;
    widget->UpdateUI();
    EXPECT_FLOAT_EQ(widget->ProgressFill->fillAmount(), fills[invites]);
    EXPECT_EQ(widget->DragonsLeft->text(), "9 left");
    EXPECT_EQ(service->claims, 0);
  }
  EXPECT_TRUE(widget->RewardIcon->gameObject().activeSelf());
  EXPECT_EQ(widget->RewardId(), "Dragon_Friend_0");

  // The fourth invite makes the claim possible, and UpdateUI sends it itself. The answer is still
  // held back, so the bar stays at 4/4.
  service->me->InvitesSent = 4;
  widget->UpdateUI();
  EXPECT_FLOAT_EQ(widget->ProgressFill->fillAmount(), 1.0f);
  widget->UpdateUI();  // the update after an invite's answer, before the claim's
  EXPECT_EQ(service->claims, 1) << "one claim in flight";
  // The callback alone redraws the widget: 0 of 4 invites, and 9 - 1 = 8 dragons left, with no
  // further UpdateUI from the test.
  service->Answer(true);
  EXPECT_FLOAT_EQ(widget->ProgressFill->fillAmount(), 0.0f);
  EXPECT_EQ(widget->DragonsLeft->text(), "8 left");
  EXPECT_THAT(drops, ElementsAre("Dragon_Friend_0"));
  EXPECT_EQ(saves, 1);
  EXPECT_THAT(events, ElementsAre("get_social_dragon"));
  EXPECT_THAT(sounds, ElementsAre(SoundClipId::SFX_Friend_SocialDragonGet));
  ASSERT_THAT(QueuedBodies(), ElementsAre("You got Dragon_Friend_0!"));
  EXPECT_EQ(service->claims, 1);
}

TEST_F(SocialDragonTest, WithEightClaimedOneIsLeftAndAfterTheNinthTheWidgetIsGone) {
  service->me->RewardsClaimed = 8;
  service->me->InvitesSent = 6;  // more than four still give one dragon
  widget->UpdateUI();
  EXPECT_EQ(widget->DragonsLeft->text(), "1 left");
  service->Answer(true);
  EXPECT_EQ(service->me->RewardsClaimed, 9);
  EXPECT_EQ(service->me->InvitesSent, 0);
  EXPECT_FALSE(widget->gameObject().activeSelf());
  EXPECT_THAT(drops, ElementsAre("Dragon_Friend_0"));
  // Four invites satisfy CanClaimSocialDragon again, so it is the widget that holds back the tenth
  // claim.
  service->me->InvitesSent = 4;
  widget->UpdateUI();
  EXPECT_EQ(service->claims, 1) << "no tenth dragon";
}

TEST_F(SocialDragonTest, ARefusedClaimShowsTheErrorAndKeepsTheInvitesAndNoInternetShowsItOnEveryUpdate) {
  service->me->InvitesSent = 4;
  widget->UpdateUI();
  // The refusal also ends the open claim, otherwise the next update could not send a second one.
  service->Answer(false);
  EXPECT_THAT(QueuedBodies(), ElementsAre("Generic error"));
  EXPECT_TRUE(drops.empty());
  EXPECT_EQ(service->me->InvitesSent, 4);
  widget->UpdateUI();
  EXPECT_EQ(service->claims, 2) << "the next update tries again";
  service->Answer(true);
  // Empties the queue of the error and reward popups, so the count below starts from zero.
  PopupManager::CloseAll();

  // The granted claim left 0 invites, so no dragon is due here and the popup comes from the update
  // itself.
  engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  widget->UpdateUI();
  EXPECT_EQ(QueuedBodies().size(), 1u);
  EXPECT_EQ(service->claims, 2);
}

TEST_F(SocialDragonTest, TheLabelShowsTheCooldownOnceASecondWhileShown) {
  engine.Advance(1.0);
  EXPECT_EQ(widget->ProgressLabel->text(), "Invite friends");
  service->cooldown = true;
  // The flag alone does not change the label; another second has to pass before the widget reads
  // the cooldown again.
  engine.Advance(1.0);
  EXPECT_EQ(widget->ProgressLabel->text(), "Back in 3h");
  widget->OnSocialDragonClicked();
  EXPECT_THAT(sounds, ElementsAre(SoundClipId::SFX_Friend_SocialDragonProgress));
  EXPECT_EQ(QueuedBodies().size(), 1u);
}

}  // namespace
}  // namespace ashvale
