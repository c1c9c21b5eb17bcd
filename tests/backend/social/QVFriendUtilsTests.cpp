// The shared friend rules and popups, the share sheet and the hashtag button.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/AshvaleAppConfig.h"
#include "app/ServiceLocator.h"
#include "backend/QVNativeShare.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "core/AbstractService.h"
#include "core/ErrorReporting.h"
#include "features/social/ModalBlockOrReportDefinition.h"
#include "features/social/QVFriendUtils.h"
#include "features/social/Twitter_Button.h"
#include "net/UiAnalytics.h"
#include "platform/android/AndroidIntent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "support/OwnErrorBackend.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using testing::ElementsAre;

// A friend service that can or cannot set a profile and records what it is asked.
class ScriptedFriends final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  bool CanSetCampProfile() override { return canSet; }
  // Counts the call and drops the callback, so a sign-in started here never reports a result.
  void Authenticate(BoolCallback) override { ++signIns; }
  // Records the user before deciding, so refused calls are listed too, and a null user appears as
  // "none". At most one callback runs, and it runs before this returns, so tests need no frames in
  // between.
  void BlockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) override {
    blocked.push_back(user ? user->Id : "none");
    if (blockSucceeds) {
      if (success) success();
    } else if (error) {
      error();
    }
  }
  bool canSet = false;
  bool blockSucceeds = true;
  int signIns = 0;
  std::vector<std::string> blocked;
};

class FriendUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(friends);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    // Joins name, message and tag into one text so a test can compare a whole report at once; the
    // error keys are left out.
    backend.logErrorToAnalytics = [this](const std::string& name, const std::string& message, const std::string& tag,
                                         const ErrorKeys*) { analytics.push_back(name + "|" + message + "|" + tag); };
    errorBackend.emplace(backend);
    // The recorder is static, so events sent by earlier tests would otherwise be counted in this
    // one.
    AnalyticsRecorder::Clear();
  }
  void TearDown() override {
    ServiceLocator::Instance().Destroy();
    // The default board context outlives the fixture, so the power set by one test is put back for
    // the next.
    BoardContext::Defaults().Registries().TotalDragonPower = 0;
    engine.application().internetReachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
  }

  // The definition the queue shows next, as a D (the queue is emptied); none when nothing is queued.
  template <class D>
  std::shared_ptr<D> Shown() {
    if (PopupManager::Queue().empty()) return nullptr;
    // The pointer is copied before CloseAll empties the queue. A dialog of another type gives null
    // just like an empty queue, so a test that wants to prove that nothing opened has to ask for
    // the general dialog type.
    std::shared_ptr<D> next = std::dynamic_pointer_cast<D>(PopupManager::Queue().front());
    PopupManager::CloseAll();
    return next;
  }

  // The options are filled in by a lambda called on the spot, because the engine takes them in its
  // constructor and is a member with an initializer.
  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  std::shared_ptr<ScriptedFriends> friends = std::make_shared<ScriptedFriends>();
  std::vector<std::string> analytics;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(FriendUtilsTest, TheFriendFeaturesNeedADragonPowerAboveSeven) {
  // 7 and 8 lie on either side of the limit and show that the comparison is strict: a power of
  // exactly 7 is not enough.
  BoardContext::Defaults().Registries().TotalDragonPower = 7;
  EXPECT_FALSE(QVFriendUtils::IsFriendModeRequirementMet(PlayedBoard()));
  BoardContext::Defaults().Registries().TotalDragonPower = 8;
  EXPECT_TRUE(QVFriendUtils::IsFriendModeRequirementMet(PlayedBoard()));
}

TEST_F(FriendUtilsTest, TheGenericErrorSaysWhetherTheNetworkIsTheCause) {
  QVFriendUtils::ShowGenericError();
  std::shared_ptr<ModalGeneric1ButtonDefinition> shown = Shown<ModalGeneric1ButtonDefinition>();
  ASSERT_NE(shown, nullptr);
  // The title is the one of the failed purchase dialog; only the body text tells the two causes
  // apart.
  EXPECT_EQ(shown->HeaderText, ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title"));
  EXPECT_EQ(shown->BodyText, ScriptLocalization::Get("Script/Friend_Generic_Error"));
  EXPECT_EQ(shown->ConfirmButtonLabel, ScriptLocalization::Get("Script/Button_Okay"));
  EXPECT_TRUE(shown->ObscureScreen);
  PopupManager::CloseAll();

  // Only the network state changes between the two halves, so the other body text can come from
  // nothing else.
  engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  EXPECT_FALSE(QVFriendUtils::IsConnectionActive());
  QVFriendUtils::ShowGenericErrorWithMode(PopupAdditionMode::ENQUEUE);
  shown = Shown<ModalGeneric1ButtonDefinition>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->BodyText, ScriptLocalization::Get("Dialogs/Friends_Connection_Error"));
}

TEST_F(FriendUtilsTest, TheProfileEditorOpensOnlyWhenTheServiceCanSetAProfile) {
  // A refusal has three effects, checked in turn: the error dialog, one error report and one
  // attempt to sign in.
  QVFriendUtils::ShowEditProfilePopup(false, true);
  EXPECT_NE(Shown<ModalGeneric1ButtonDefinition>(), nullptr);
  EXPECT_THAT(analytics, ElementsAre("CantEditFriendProfile|Tried to edit friend profile, but friend service is not "
                                     "ready.|FriendService"));
  EXPECT_EQ(friends->signIns, 1);
  PopupManager::CloseAll();

  friends->canSet = true;
  QVFriendUtils::ShowEditProfilePopup(false, true);
  // Fetched under the general dialog type and then recognised by its prefab name.
  const std::shared_ptr<ModalDialogDefinition> editor = Shown<ModalDialogDefinition>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->PrefabName, "ModalEditCamp");
  EXPECT_FALSE(editor->CloseWithExternalTap);
  // Both counts are running totals, so staying at one means that opening the editor neither signs
  // in nor reports an error.
  EXPECT_EQ(friends->signIns, 1);
  EXPECT_EQ(analytics.size(), 1u);
}

TEST_F(FriendUtilsTest, OnlyAReportableFriendGetsTheBlockOrReportDialog) {
  const auto plain = std::make_shared<QVUserModel>();
  const auto npc = std::make_shared<QVUserModel::Friend>();
  npc->ProfileType = QVUserModel::Friend::kNonPlayerProfileType;
  const auto blocked = std::make_shared<QVUserModel::Friend>();
  blocked->IsBlocked = true;
  const auto reportable = std::make_shared<QVUserModel::Friend>();
  reportable->Id = "u-3";
  // Asserted first, so that the refusals and the acceptance below can be put down to the user and
  // not to the switch.
  ASSERT_TRUE(AshvaleAppConfig::FRIEND_REPORTING_ENABLED());
  // The four refusals are no user, a user who is not a Friend, a non-player profile and a friend
  // already blocked. The element type is spelled out because the pointers differ in type and have
  // to convert to the base.
  for (const std::shared_ptr<QVUserModel>& user : std::vector<std::shared_ptr<QVUserModel>>{nullptr, plain, npc, blocked})
    EXPECT_FALSE(QVFriendUtils::ShowBlockOrReportUserPopup(user, [] {}));
  // Asks for the general type, so a dialog of another kind opened by one of the refused calls
  // would fail this check as well.
  EXPECT_EQ(Shown<ModalDialogDefinition>(), nullptr);

  int blocks = 0;
  EXPECT_TRUE(QVFriendUtils::ShowBlockOrReportUserPopup(reportable, [&] { ++blocks; }));
  const std::shared_ptr<ModalBlockOrReportDefinition> dialog = Shown<ModalBlockOrReportDefinition>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->PrefabName, "Modal_BlockOrReport");
  EXPECT_EQ(dialog->User, reportable);
  // The dialog carries the action the caller handed in, and running it by hand stands for the
  // player's choice to block.
  dialog->BlockAction();
  EXPECT_EQ(blocks, 1);
}

TEST_F(FriendUtilsTest, TheDefaultBlockActionMarksTheFriendAndReportsOrShowsTheError) {
  const auto fern = std::make_shared<QVUserModel::Friend>();
  fern->Id = "u-4";
  fern->NimbrelId = "nb-4";
  fern->Tag = "FERN4";
  // The call returns the action, and the second pair of brackets runs it at once. The service
  // double answers within that call, so the results can be checked on the next lines.
  QVFriendUtils::GetDefaultBlockAction(fern)();
  EXPECT_TRUE(fern->IsBlocked);
  EXPECT_THAT(friends->blocked, ElementsAre("u-4"));
  const std::vector<AnalyticsEvent> sent = AnalyticsRecorder::Events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "friends");
  EXPECT_EQ(sent[0].data.at("type"), "block_friend");
  EXPECT_EQ(sent[0].data.at("nimbrel_id"), "nb-4");
  // The friend's tag travels under the key add_friend_type, next to the NimbrelId; the Id goes to
  // the service only.
  EXPECT_EQ(sent[0].data.at("add_friend_type"), "FERN4");

  // A refusal shows the generic error; the friend stays marked.
  friends->blockSucceeds = false;
  const auto moss = std::make_shared<QVUserModel::Friend>();
  QVFriendUtils::GetDefaultBlockAction(moss)();
  // The mark does not wait for the service's answer and is not taken back when it refuses.
  EXPECT_TRUE(moss->IsBlocked);
  EXPECT_NE(Shown<ModalGeneric1ButtonDefinition>(), nullptr);
  // Still the one event of the first block: a refused block sends none.
  EXPECT_EQ(AnalyticsRecorder::Events().size(), 1u);
}

TEST_F(FriendUtilsTest, GiftsThatNameNoObjectDropNothing) {
  EXPECT_EQ(QVFriendUtils::DropGiftsInCamp(PlayedBoard(), {}), nullptr);
  // Names that match no object are passed over without an error, and when none is left the result
  // is null, as for an empty list.
  EXPECT_EQ(QVFriendUtils::DropGiftsInCamp(PlayedBoard(), {"No_Such_Object", "Unearthed Skeleton?"}), nullptr);
}

TEST_F(FriendUtilsTest, TheShareSheetGetsThePlainTextIntent) {
  // The list of started activities is static, so it is emptied before the share to make the count
  // of one meaningful.
  platform::AndroidActivity::ClearStartedActivities();
  QVNativeShare::Share("Join my camp: ASH42");
  const std::vector<platform::AndroidIntent> started = platform::AndroidActivity::StartedActivities();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].action, "android.intent.action.SEND");
  EXPECT_EQ(started[0].type, "text/plain");
  EXPECT_EQ(started[0].extras.at("android.intent.extra.TEXT"), "Join my camp: ASH42");
}

TEST_F(FriendUtilsTest, TheHashtagButtonHidesItselfAndOpensTheSearchPageFromTheSettings) {
  std::vector<std::string> uiEvents;
  UiAnalytics::SetSender([&](const std::string& screen, const std::string& button) { uiEvents.push_back(screen + "/" + button); });
  platform::GameObject* container = engine.CreateGameObject("TwitterContainer");
  Twitter_Button* button = container->AddComponent<Twitter_Button>();
  // The container is the very object the button sits on, so hiding the container hides the button
  // too.
  button->ButtonContainerObj = platform::Handle<platform::GameObject>(container);
  // The hiding is looked for after one frame, which gives the new component its chance to run.
  engine.Advance(0.016);
  EXPECT_FALSE(container->activeSelf());

  platform::Application::ClearOpenedUrls();
  // The handler is called directly, so it runs although its object is no longer active.
  button->Event_Pressed();
  const std::shared_ptr<ModalGeneric2ButtonDefinition> dialog = Shown<ModalGeneric2ButtonDefinition>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->HeaderText, "Twitter");
  EXPECT_EQ(dialog->BodyText, ScriptLocalization::Get("Script/Twitter_Dialog_Body"));
  // The sender above joins screen and button with a slash, so this is one press of Twitter on the
  // HUD.
  EXPECT_THAT(uiEvents, ElementsAre("HUD/Twitter"));
  // Checked before the call, since an empty callback cannot be run.
  ASSERT_TRUE(dialog->ConfirmCallback);
  dialog->ConfirmCallback();
  // The list was cleared before the press, so press and confirmation together open exactly one
  // page.
  EXPECT_THAT(platform::Application::OpenedUrls(), ElementsAre("https://social.example.invalid/hashtag/Ashvale"));
  // The sender holds a reference to the local uiEvents; left in place, it would write to a
  // destroyed vector when a later test sends an event.
  UiAnalytics::SetSender(nullptr);
}

}  // namespace
}  // namespace ashvale
