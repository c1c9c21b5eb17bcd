// A remote save found at the first link, against the loopback game server and store: the save-found
// dialog is queued and nothing is touched until the player chooses; each of the three choices, a
// choice that comes back after the link was cancelled, a remote save of a newer app without the
// versioning experiment, and a relink that finds a different remote copy and installs nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "CloudMismatchFixture.h"
#include "backend/cloud/CloudSaveMismatchPopupDefinition.h"
#include "save/records/SaveData_Experiment.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale {
namespace {

using namespace cloud_link_test;  // NOLINT(google-build-using-namespace)
using Action = QVCloudSaveMismatch::Action;

TEST_F(CloudMismatchTest, ARemoteSaveQueuesTheSaveFoundDialogAndTouchesNothingUntilTheChoice) {
  LinkWithARemoteSaveThere();
  // Found() is asserted non-null before its fields are read, because a failed EXPECT would carry
  // on into a null pointer. The deactivate details are printed to show why no dialog came.
  const CloudSaveMismatchPopupDefinition* found = Found();
  ASSERT_NE(found, nullptr) << FunnelDetails("deactivate");
  EXPECT_EQ(found->PrefabName, "ModalCloudSaveFound");
  EXPECT_FALSE(found->CloseWithExternalTap);
  EXPECT_TRUE(found->IsCompatible);
  ASSERT_TRUE(found->Mismatch);
  // Rows are compared as exact JSON text, so a change of spacing or key order fails here even if
  // the data means the same.
  EXPECT_EQ(found->Mismatch->remoteData.at("_playerData"), R"({"0":1})");
  EXPECT_EQ(found->Mismatch->localMetadata.stars, 42);
  EXPECT_EQ(FunnelDetails("cloud_success"), "<none>");
  EXPECT_TRUE(manager->IsActivating()) << "the link waits for the choice";
  EXPECT_FALSE(manager->IsActive());
  // The link is still waiting, so the loop runs two more seconds to let a late write or ownership
  // call show up before the counts are compared.
  RunFor(2.0);
  EXPECT_EQ(Writes().size(), writesBefore) << "nothing written over the remote save";
  EXPECT_EQ(StoreCalls("ST_OwnCollection"), ownsBefore) << "ownership is not taken";
  EXPECT_EQ(LocalRows(), localBefore) << "the local save is kept";
}

struct ChoiceCase {
  Action action;
  // Expected both of the running manager and of the stored state. It also decides whether the test
  // waits for Linked().
  bool active;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChoiceCase. Without it a failing case is printed as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << "action " << static_cast<int>(c.action);
}

class CloudChoiceTest : public CloudMismatchTest, public ::testing::WithParamInterface<ChoiceCase> {};

INSTANTIATE_TEST_SUITE_P(Choices, CloudChoiceTest,
                         ::testing::Values(ChoiceCase{Action::LoadFromRemote, true},
                                           ChoiceCase{Action::KeepLocalAndDisconnect, false},
                                           ChoiceCase{Action::OverrideRemoteWithLocal, true}));

TEST_P(CloudChoiceTest, EachChoiceEndsTheLinkItsWay) {
  const ChoiceCase c = GetParam();
  LinkWithARemoteSaveThere();
  ASSERT_NE(Found(), nullptr) << FunnelDetails("deactivate");
  // Taken as a copy, so the value handed to the manager does not depend on the dialog's definition
  // staying in the queue.
  const QVCloudSaveMismatch mismatch = *Found()->Mismatch;
  const std::size_t writes = Writes().size();
  // Empty means the callback never ran, which differs from an answer of false. The load case
  // relies on that difference.
  std::optional<std::pair<bool, std::string>> answer;
  manager->ResolveMismatch(mismatch, c.action, [&](bool success, std::optional<std::string> error) {
    answer = {success, error.value_or("")};
  });
  // Idle alone is not enough to stop on. A load succeeds without calling back, so IsActive() ends
  // its wait; keeping the local save never becomes active, so the answer ends that one.
  ASSERT_TRUE(RunUntil([&] { return !manager->HasWorkUnderWay() && (manager->IsActive() || answer); }, 60.0));
  if (c.action == Action::OverrideRemoteWithLocal) EXPECT_TRUE(WaitForOverride(writes));
  // Passes at once when the link should end. Otherwise a timeout is not asserted here, and the
  // checks below report it.
  RunUntil([&] { return !c.active || Linked(); }, 60.0);
  RunFor(1.0);
  EXPECT_EQ(manager->IsActive(), c.active) << FunnelDetails("deactivate");
  const std::optional<SaveData_Cloud> state = StoredCloudState();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->IsActive, c.active);
  // An active link must no longer be marked as a pending first link; an inactive state passes with
  // either value.
  EXPECT_FALSE(state->IsActive && state->FirstLinkPending);
  switch (c.action) {
    case Action::LoadFromRemote:
      EXPECT_FALSE(answer) << "a successful load answers nothing";
      EXPECT_EQ(FunnelDetails("retrieve_success"), "<none>");
      EXPECT_EQ(reloads, 1);
      EXPECT_EQ(LocalRows(), RemoteFiles()) << "the remote save is the local one now";
      EXPECT_EQ(StoreCalls("ST_OwnCollection"), ownsBefore + 1);
      break;
    case Action::KeepLocalAndDisconnect:
      ASSERT_TRUE(answer);
      EXPECT_TRUE(answer->first);
      // rfind with position 0 is a prefix test: it returns 0 only if the details begin with
      // "keep_local", and any suffix is allowed.
      EXPECT_EQ(FunnelDetails("deactivate").rfind("keep_local", 0), 0u) << FunnelDetails("deactivate");
      EXPECT_EQ(LocalRows(), localBefore);
      // Compared with writesBefore rather than the later count, so the stretch before the choice
      // is covered too.
      EXPECT_EQ(Writes().size(), writesBefore);
      EXPECT_FALSE(login.deleteDataOnLogout);
      break;
    case Action::OverrideRemoteWithLocal: {
      ASSERT_TRUE(answer);
      EXPECT_TRUE(answer->first) << answer->second;
      EXPECT_EQ(LocalRows(), localBefore);
      const auto now = Remote();
      ASSERT_TRUE(now.contains("_playerData"));
      // The remote row held {"0":1} when the dialog was queued; 99 can only come from this
      // device's save.
      EXPECT_EQ(now.at("_playerData").Value, R"({"0":99})") << "the local save overwrote the remote one";
      EXPECT_EQ(now.at("Level_Home").Value, R"({"0":"second device camp"})");
      break;
    }
  }
}

TEST_F(CloudMismatchTest, AChoiceThatComesBackAfterTheLinkWasCancelledChangesNothing) {
  LinkWithARemoteSaveThere();
  ASSERT_NE(Found(), nullptr);
  const QVCloudSaveMismatch mismatch = *Found()->Mismatch;
  // The player chooses to load the remote save, and signs out while the choice is on its way.
  bool answered = false;
  manager->ResolveMismatch(mismatch, Action::LoadFromRemote, [&](bool, std::optional<std::string>) { answered = true; });
  // Called with no run of the loop since ResolveMismatch, so the cancel lands while the choice is
  // still under way.
  manager->Deactivate("logout");
  // Waits for a later reason to replace "logout". If none comes within the limit, the prefix check
  // below fails.
  RunUntil([] { return !FunnelDetails("deactivate").starts_with("logout"); }, 10.0);
  RunFor(1.0);
  // The choice finds the link gone: the back end's step fails, or it comes back to no activation.
  const std::string reason = FunnelDetails("deactivate");
  EXPECT_TRUE(reason.starts_with("mismatch_cancel") || reason.starts_with("resolve_mismatch_error")) << reason;
  (void)answered;
  EXPECT_EQ(LocalRows(), localBefore) << "nothing installed";
  EXPECT_FALSE(manager->IsActive());
  EXPECT_EQ(reloads, 0);
  // Without a back end at all, the choice answers "not_ready".
  std::optional<std::string> error;
  // The answer is checked without running the loop, so "not_ready" must be given before
  // ResolveMismatch returns.
  manager->ResolveMismatch(mismatch, Action::LoadFromRemote, [&](bool, std::optional<std::string> e) { error = e; });
  EXPECT_EQ(error, std::optional<std::string>("not_ready"));
  EXPECT_EQ(LocalRows(), localBefore);
}

TEST_F(CloudMismatchTest, AFailedDownloadEndsTheLinkAndLeavesTheLocalSave) {
  // Set before the link helper is called, so the scripted store failure is in place when the link
  // reads the collection.
  beforeSecondDevice = [this] {
    store.ScriptCall("ST_GetCollection", loopback::StorageModule::Script{12000011, std::nullopt, {}, 4});
  };
  LinkWithARemoteSaveThere();
  EXPECT_EQ(Found(), nullptr);
  const std::string reason = FunnelDetails("deactivate");
  // The failure may surface in either step, so both prefixes are accepted.
  EXPECT_TRUE(reason.starts_with("catalog_fail") || reason.starts_with("download_fail")) << reason;
  EXPECT_EQ(LocalRows(), localBefore);
  EXPECT_FALSE(manager->IsActive());
  const std::optional<SaveData_Cloud> state = StoredCloudState();
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->IsActive);
  EXPECT_EQ(reloads, 0);
}

TEST_F(CloudMismatchTest, ASaveOfANewerAppWithoutTheVersioningExperimentEndsTheLink) {
  LinkWithARemoteSaveThere("9.0.0");
  EXPECT_EQ(Found(), nullptr);
  EXPECT_EQ(FunnelDetails("cloud_fail"), "version_req_fail");
  EXPECT_EQ(LocalRows(), localBefore);
  EXPECT_FALSE(manager->IsActive());
}

// With the experiment present the dialog is still queued, but "9.0.0" is not in "1.0.0,8.0.0", so
// it is flagged incompatible.
TEST_F(CloudMismatchTest, ASaveOfANewerAppNotListedAsCompatibleIsShownIncompatible) {
  SaveData_Experiment rule;
  rule.Variables["AllowedVersions"] = "1.0.0,8.0.0";
  // Other ids get null, as if those experiments did not exist.
  experiment = [&rule](const std::string& id) -> const SaveData_Experiment* {
    return id == "av_cloud_save_versioning" ? &rule : nullptr;
  };
  LinkWithARemoteSaveThere("9.0.0");
  ASSERT_NE(Found(), nullptr) << FunnelDetails("deactivate");
  EXPECT_FALSE(Found()->IsCompatible);
}

TEST_F(CloudMismatchTest, ARelinkFacingADifferentRemoteCopyInstallsNothing) {
  // This device links and uploads its save.
  StoreRow("_playerData", R"({"0":5})");
  login.playerId = "player-B";
  Launch();
  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  RunFor(0.5);
  // Stopped before the copy, so the kept directory is a settled snapshot holding the row {"0":5}
  // and the link state.
  Stop();
  const std::filesystem::path kept = save.dir.string() + "-kept";
  std::filesystem::copy(save.dir, kept, std::filesystem::copy_options::recursive);
  // Another installation links the same account and writes its own save over the remote copy.
  std::filesystem::remove_all(save.dir);
  std::filesystem::create_directories(save.dir);
  // The emptied directory has no link state, so this launch is a first link and finds the remote
  // save.
  StoreRow("_playerData", R"({"0":6})");
  Launch();
  ASSERT_TRUE(RunUntil([this] { return Found() != nullptr; }, 60.0)) << FunnelDetails("deactivate");
  const std::size_t writes = Writes().size();
  manager->ResolveMismatch(*Found()->Mismatch, Action::OverrideRemoteWithLocal, nullptr);
  ASSERT_TRUE(WaitForOverride(writes)) << FunnelDetails("deactivate");
  // Confirms that the remote copy holds 6 while the kept save holds 5. If they were equal, the
  // final check could not tell an install from none.
  ASSERT_EQ(Remote().at("_playerData").Value, R"({"0":6})");
  Stop();
  // This device starts again: its save is linked, so it relinks.
  std::filesystem::remove_all(save.dir);
  std::filesystem::copy(kept, save.dir, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(kept);
  // The new start's dialogs go on an empty queue.
  testing_support::OwnSlot<PopupQueue> relinkQueue;
  Launch();
  ASSERT_TRUE(RunUntil([this] { return manager->IsConnected() && !manager->HasWorkUnderWay(); }, 60.0))
      << FunnelDetails("deactivate");
  RunFor(1.0);
  // Local stays 5 against a remote 6; an install would have left 6 here.
  EXPECT_EQ(StoredRows().at("_playerData"), R"({"0":5})") << "a relink never installs";
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(Found(), nullptr);
}

}  // namespace
}  // namespace ashvale
