/*
 * Runs the terms dialog both at app start, without a definition, and in game through the popup
 * queue, and follows accepting, declining and deleting the player's data. The deletion's work is
 * replaced by lambdas that write their names into one shared list, so tests can compare the order
 * of the steps and choose whether the cloud clears, refuses or throws. Deletion goes from the
 * first confirmation through a timed delay to the final one, then to deleting, and ends at Sorry
 * or falls back to the first confirmation. Scene changes and the cloud's answer need frames to
 * take effect, so the tests step the engine before checking them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/chinaterms/Modal_ChinaTOS.h"
#include "game/chinaterms/Modal_ChinaTOSDefinition.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Preferences.h"
#include "support/AnalyticsRecorder.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

constexpr double kFrame = 1.0 / 60.0;

// The terms dialog in an engine with the popup queue, its scenes registered, and a deletion whose
// steps are recorded in order.
class ChinaTermsDialogTest : public ::testing::Test {
 protected:
  ChinaTermsDialogTest() {
    Modal_ChinaTOS::RegisterTemplate(engine);
    PlainDialogTemplates::Register(engine);
    // The scenes are empty because the tests look only at which one is active.
    for (const char* name : {Modal_ChinaTOS::kGameLoaderScene, Modal_ChinaTOS::kTerminateScene})
      engine.RegisterScene(name, [](platform::Engine&) {});
    AnalyticsRecorder::Clear();
  }
  ~ChinaTermsDialogTest() override { ServiceLocator::Instance().Destroy(); }

  // The in-game dialog through the popup queue, opened from the settings.
  Modal_ChinaTOS& OpenInGame() {
    // False marks a dialog that is not part of the app start. The deletion has to be on the
    // definition before it is shown, since the dialog gets its steps from there.
    auto definition = std::make_shared<Modal_ChinaTOSDefinition>(false);
    definition->deletion = RecordedDeletion();
    PopupManager::Show(definition, PopupAdditionMode::STACK);
    Frames(2);
    platform::GameObject* object = engine.Find(std::string(Modal_ChinaTOS::kTemplateName) + "(Clone)");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<Modal_ChinaTOS>();
  }
  // The dialog of the first scene: made from the template, without a definition.
  Modal_ChinaTOS& OpenAtAppStart() {
    // This goes around the popup queue, so there is no definition to read; the dialog then reports
    // that the app is starting.
    platform::GameObject* object = engine.InstantiateTemplate(Modal_ChinaTOS::kTemplateName);
    Frames(1);
    return *object->GetComponent<Modal_ChinaTOS>();
  }

  // The lambdas read the fixture's flags when they are called, so a test can set these before or
  // after opening the dialog. `cloudActive` and `online` are plain questions and record no step,
  // which keeps them out of the expected order.
  ChinaTOSDeletion RecordedDeletion() {
    ChinaTOSDeletion d;
    d.cloudActive = [this] { return cloudActive; };
    // The step is recorded before the outcome is decided, so a throwing cloud still leaves
    // "clearCloud" in the list. The exception leaves the call itself, with no task returned.
    // Otherwise the task stays pending until the test sets `cloudAnswer`.
    d.clearCloud = [this]() -> platform::Task<bool> {
      steps.push_back("clearCloud");
      if (cloudThrows) throw std::runtime_error("no route to the game server");
      return cloudAnswer.GetTask();
    };
    d.hardDeleteCloud = [this] { steps.push_back("hardDelete"); };
    d.clearPendingCloud = [this] { steps.push_back("clearPending"); };
    d.uploadPending = [this] { steps.push_back("uploadPending"); };
    d.clearSync = [this] { steps.push_back("clearSync"); };
    d.clearPreferenceStore = [this] { steps.push_back("clearPreferenceStore"); };
    d.resetLocalSaves = [this] { steps.push_back("resetLocalSaves"); };
    d.destroyAnalytics = [this] { steps.push_back("destroyAnalytics"); };
    d.userId = [this] {
      steps.push_back("userId");
      return std::string("player-7");
    };
    d.online = [this] { return online; };
    return d;
  }

  void Frames(int count) { engine.RunFrames(count, kFrame); }
  // The cast drops a part of a frame, so a wait can come out slightly short. The tests therefore
  // keep 0.2 seconds away from the two-second limit, at 1.8 and 2.2.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame)); }

  // Joins an event's fields in their stored order, giving for example "screen=pp_tos
  // type=visible"; a null value is written as "null".
  std::vector<std::string> EventTexts(const std::string& name) const {
    std::vector<std::string> texts;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
      if (event.name != name) continue;
      std::string text;
      for (const auto& [key, value] : event.data.Entries()) text += (text.empty() ? "" : " ") + key + "=" + value.value_or("null");
      texts.push_back(text);
    }
    return texts;
  }

  // Up to the final confirmation: the delete button, the first confirmation and the two seconds.
  void ReachTheFinalConfirmation(Modal_ChinaTOS& dialog) {
    dialog.OnButtonDeleteData();
    EXPECT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kConfirm1);
    dialog.OnButtonDeleteConfirm();
    Seconds(2.2);
    ASSERT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kConfirm2);
  }

  void Decline(bool appStart) {
    // The acceptance is stored first, so that its absence at the end proves a removal.
    engine.preferences().SetInt(Modal_ChinaTOS::ACCEPTED_TOS_KEY, 1);
    Modal_ChinaTOS& dialog = appStart ? OpenAtAppStart() : OpenInGame();
    dialog.OnButtonExit();
    EXPECT_TRUE(dialog.widgets().confirmExitPopup.Get()->activeSelf());
    dialog.OnButtonExitCancel();
    EXPECT_FALSE(dialog.widgets().confirmExitPopup.Get()->activeSelf());
    EXPECT_TRUE(Modal_ChinaTOS::Accepted(engine)) << "cancelling keeps the acceptance";
    // Exit is pressed a second time because cancelling closed the popup. This is why the in-game
    // funnel holds "decline_pp_tos" twice.
    dialog.OnButtonExit();
    dialog.OnButtonExitExit();
    EXPECT_FALSE(engine.preferences().HasKey(Modal_ChinaTOS::ACCEPTED_TOS_KEY));
    EXPECT_FALSE(engine.IsQuitRequested()) << "the quit waits for the terminate scene";
    Frames(6);
    EXPECT_EQ(engine.activeSceneName(), Modal_ChinaTOS::kTerminateScene);
    EXPECT_TRUE(engine.IsQuitRequested());
  }

  // `cloudSteps` are the steps expected ahead of the local ones, and stay empty when there is no
  // cloud save.
  struct DeletionCase {
    bool cloudActive;
    std::vector<std::string> cloudSteps;
  };
  void DeleteSuccessfully(const DeletionCase& c) {
    cloudActive = c.cloudActive;
    engine.preferences().SetInt(Modal_ChinaTOS::ACCEPTED_TOS_KEY, 1);
    // An entry that has nothing to do with the terms shows that the whole preference store is
    // emptied, not just the acceptance.
    engine.preferences().SetString("player_name", "Ada");
    Modal_ChinaTOS& dialog = OpenInGame();
    ReachTheFinalConfirmation(dialog);
    dialog.OnButtonDeleteConfirm2();
    Frames(4);
    // With a cloud save the dialog must stay in the deleting state until the answer arrives.
    // Without one nobody waits for `cloudAnswer`, so it is left unset.
    if (c.cloudActive) {
      EXPECT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kDeleting) << "waiting for the cloud";
      cloudAnswer.SetResult(true);
    }
    Frames(3);
    EXPECT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kSorry);
    std::vector<std::string> expected = c.cloudSteps;
    // The player's id is read before any local store is cleared, and the request event checked
    // below carries it. Pending cloud data is cleared on both sides of the upload, so
    // "clearPending" belongs here twice. With a cloud save the full list has 2 + 8 = 10 steps.
    for (const char* step : {"userId", "clearPending", "uploadPending", "clearSync", "clearPending",
                             "clearPreferenceStore", "resetLocalSaves", "destroyAnalytics"})
      expected.push_back(step);
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(engine.preferences().Entries().empty()) << "every platform preference is gone";
    EXPECT_EQ(EventTexts("china_dmd_request"), std::vector<std::string>{"uid=player-7"});
    dialog.OnButtonSorryOK();
    Frames(6);
    EXPECT_TRUE(engine.IsQuitRequested());
    EXPECT_EQ(EventTexts("china_dmd_funnel").back(), "screen=account_deletion type=confirm_restart");
  }

  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  // The defaults describe a player without a cloud save but with a connection, for whom deletion
  // succeeds without a cloud answer.
  bool cloudActive = false;
  bool cloudThrows = false;
  bool online = true;
  platform::TaskCompletionSource<bool> cloudAnswer;
  std::vector<std::string> steps;
};

// At app start: no analytics, no delete button, and accepting stores the acceptance and loads the
// game loader scene a moment later.
TEST_F(ChinaTermsDialogTest, AtAppStartAcceptingStoresTheAcceptanceAndLoadsTheGameLoader) {
  Modal_ChinaTOS& dialog = OpenAtAppStart();
  EXPECT_TRUE(dialog.isAppStarting());
  EXPECT_FALSE(dialog.widgets().deleteButton.Get()->activeSelf());
  EXPECT_FALSE(Modal_ChinaTOS::Accepted(engine));
  dialog.OnButtonTOS();
  dialog.OnButtonOK();
  EXPECT_TRUE(Modal_ChinaTOS::Accepted(engine));
  EXPECT_EQ(engine.preferences().GetInt(Modal_ChinaTOS::ACCEPTED_TOS_KEY), 1);
  EXPECT_NE(engine.activeSceneName(), Modal_ChinaTOS::kGameLoaderScene) << "the scene changes after the wait";
  Frames(4);
  EXPECT_EQ(engine.activeSceneName(), Modal_ChinaTOS::kGameLoaderScene);
  // The terms button was pressed as well, so this also shows that it reports nothing at app start.
  EXPECT_TRUE(AnalyticsRecorder::Events().empty());
}

// Declining removes the acceptance, passes through the terminate scene and quits.
TEST_F(ChinaTermsDialogTest, DecliningAtAppStartRemovesTheAcceptanceAndQuitsThroughTheTerminateScene) {
  Decline(true);
  EXPECT_TRUE(AnalyticsRecorder::Events().empty());
}

TEST_F(ChinaTermsDialogTest, DecliningInGameRemovesTheAcceptanceAndQuitsWithItsFunnel) {
  Decline(false);
  EXPECT_EQ(EventTexts("china_dmd_funnel"),
            (std::vector<std::string>{"screen=pp_tos type=visible", "screen=pp_tos type=decline_pp_tos",
                                      "screen=pp_tos type=decline_pp_tos", "screen=pp_tos type=confirm_restart"}));
}

// In game the delete button shows, accepting closes the dialog, and the final confirmation is not
// offered within two seconds of the second step.
TEST_F(ChinaTermsDialogTest, InGameTheFinalConfirmationWaitsTwoSecondsAndCancelGoesBack) {
  Modal_ChinaTOS& dialog = OpenInGame();
  EXPECT_FALSE(dialog.isAppStarting());
  EXPECT_TRUE(dialog.widgets().deleteButton.Get()->activeSelf());
  dialog.OnButtonDeleteData();
  dialog.OnButtonDeleteConfirm();
  Seconds(1.8);
  EXPECT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kDelay);
  // A press during the delay is ignored: the state stays the same and the funnel below has no
  // entry for it.
  dialog.OnButtonDeleteConfirm2();
  EXPECT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kDelay) << "no final confirmation yet";
  // 1.8 + 0.4 = 2.2 seconds since the first confirmation, just past the limit.
  Seconds(0.4);
  EXPECT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kConfirm2);
  dialog.OnButtonDeleteCancel();
  EXPECT_FALSE(dialog.widgets().confirmDeletePopup.Get()->activeSelf());
  EXPECT_TRUE(steps.empty());
  dialog.OnButtonOK();
  Frames(2);
  EXPECT_TRUE(Modal_ChinaTOS::Accepted(engine));
  EXPECT_FALSE(PopupManager::IsShowing(Modal_ChinaTOS::kTemplateName));
  // Cancelling returns to the terms, which count as visible a second time before they are
  // accepted.
  EXPECT_EQ(EventTexts("china_dmd_funnel"),
            (std::vector<std::string>{"screen=pp_tos type=visible", "screen=pp_tos type=click_account_deletion",
                                      "screen=account_deletion type=visible", "screen=account_deletion type=confirm_delete",
                                      "screen=account_deletion type=cancel_delete", "screen=pp_tos type=visible",
                                      "screen=pp_tos type=accept_pp_tos"}));
}

// A deletion whose cloud step fails deletes nothing local and shows the offline error.
TEST_F(ChinaTermsDialogTest, AFailedCloudStepDeletesNothingAndShowsTheOfflineError) {
  struct Case {
    const char* name;
    bool cloudActive;
    bool online;
    bool cloudThrows;
    bool cloudAnswer;
  };
  // In the first row the missing connection alone makes the deletion fail, and the cloud is never
  // asked. The last field matters only in the second row, where a task waits for its answer.
  const Case cases[] = {
      {"no cloud save and offline", false, false, false, false},
      {"cloud save refuses the clear", true, true, false, false},
      {"cloud save throws", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloudActive = c.cloudActive;
    online = c.online;
    cloudThrows = c.cloudThrows;
    // A fresh source for each case keeps an answer given in one round from completing the task of
    // a later one.
    cloudAnswer = {};
    steps.clear();
    engine.preferences().SetInt(Modal_ChinaTOS::ACCEPTED_TOS_KEY, 1);
    LogCapture log;
    Modal_ChinaTOS& dialog = OpenInGame();
    ReachTheFinalConfirmation(dialog);
    dialog.OnButtonDeleteConfirm2();
    EXPECT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kDeleting);
    Frames(4);
    // Only a cloud that was asked and did not throw has a task waiting.
    if (c.cloudActive && !c.cloudThrows) cloudAnswer.SetResult(c.cloudAnswer);
    Frames(3);
    EXPECT_EQ(dialog.DeletionState(), Modal_ChinaTOS::kConfirm1);
    EXPECT_TRUE(log.Contains("Cloud data deletion failed!"));
    // The list may be empty, as in the offline case. Any other step fails the check, including
    // "hardDelete", which must not follow a refused or failed clear.
    for (const std::string& step : steps) EXPECT_EQ(step, "clearCloud") << "nothing local is touched";
    EXPECT_TRUE(Modal_ChinaTOS::Accepted(engine));
    auto shown = std::dynamic_pointer_cast<ModalDialog1ButtonDefinition_UGUI>(PopupManager::CurrentDefinition());
    ASSERT_NE(shown, nullptr) << "the offline error is stacked over the terms";
    EXPECT_TRUE(EventTexts("china_dmd_request").empty());
    // Both the error and the terms under it are still open; they have to go before the next case
    // opens its own dialog.
    PopupManager::CloseAll();
    Frames(3);
  }
}

// A deletion that clears the cloud save (or, without one, has a connection) deletes every local
// store in order, reports the request with the player's id and ends at Sorry; its OK quits.
TEST_F(ChinaTermsDialogTest, ADeletionThatClearsTheCloudSaveClearsEverythingLocalInOrderAndQuitsFromSorry) {
  // "hardDelete" comes only after the cloud has answered true to the clear.
  DeleteSuccessfully({true, {"clearCloud", "hardDelete"}});
}

TEST_F(ChinaTermsDialogTest, ADeletionWithoutCloudSaveButOnlineClearsEverythingLocalWithoutTheCloud) {
  DeleteSuccessfully({false, {}});
}

}  // namespace
}  // namespace ashvale
