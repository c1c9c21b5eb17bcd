/*
 * Exercises sync transactions from single steps up to the manager. Steps are gathered in a
 * QVSyncAction, which is run either directly on a file map, through a snapshot, or through the
 * fake manager that adds protection and callbacks. The parameterized guard cases load a stored
 * state, apply one step to one file and compare the outcome with an exact list of reports. The
 * remaining tests cover the protection setting, typed access to files, the commands built from
 * steps, and work done before a manager exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "save/sync/ProgressLossGuard.h"
#include "save/sync/QVMutableSnapshot.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/ServerActions.h"
#include "save/sync/SyncAction.h"
#include "save/sync/SyncTestSupport.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using sync_test::FakeSyncManager;
using sync_test::ReportLog;
using sync_test::SyncFixture;
using testing_support::LogCapture;

// In this file the data rule looks at key "0", the nested list; the number under "1" does not
// count as data. Expected states are compared as text, so key order and spacing here matter.
constexpr const char* kDragons = R"({"0":{"0":{"0":"Dragon_Grass_1"}},"1":3})";
// For the board the deciding key is "2"; the number under "0" alone is not data.
constexpr const char* kBoard = R"({"0":1,"2":{"0":{"0":"Tree_2"}}})";

std::string FileJson(const IQVSyncManager& manager, const std::string& id) {
  return manager.GetGameState(id)->WriteToJson();
}

// Puts stored files into the snapshot as the load at start does (an Offline transaction).
void Load(FakeSyncManager& manager, const std::vector<std::pair<std::string, std::string>>& files) {
  // Offline transactions skip a refused step instead of failing as a whole, and none of the files
  // exists yet in the fresh managers used here.
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Offline);
  for (const auto& [id, json] : files)
    transaction->Add(std::make_shared<SyncAction_ReplaceFile>(id, QVSyncObject(json)));
  // A fatal assertion in a helper leaves only the helper, so the calling test would go on with its
  // state not loaded.
  ASSERT_TRUE(manager.ApplyActionToGameState(transaction, nullptr));
}

TEST(SyncCoreTest, ATransactionRunsOnceAndNeverEmpty) {
  LogCapture log;
  SyncFileMap files;
  // A transaction with no steps is refused with a log line instead of counting as a success.
  QVSyncAction empty(SyncType::Asynchronous);
  EXPECT_FALSE(empty.Execute(files, nullptr));
  EXPECT_TRUE(log.Contains("sync_exception=EMPTY_ACTION, message=Tried to execute an empty sync action!"));

  QVSyncAction once(SyncType::Asynchronous,
                    std::make_shared<SyncAction_ReplaceFile>("_playerData", QVSyncObject(R"({"8":5})")));
  ASSERT_TRUE(once.Execute(files, nullptr));
  // The file is changed between the two runs so that a second execution shows: if the step ran
  // again, "8" would go back from 9 to 5.
  files["_playerData"] = std::make_shared<QVSyncObject>(R"({"8":9})");
  EXPECT_FALSE(once.Execute(files, nullptr));
  EXPECT_TRUE(log.Contains("sync_exception=ALREADY_CONSUMED"));
  EXPECT_EQ(files.at("_playerData")->WriteToJson(), R"({"8":9})") << "the second run changes nothing";

  // Adding after consumption is logged, yet the step still joins the payload: one from the
  // constructor and this one make the two counted below.
  once.Add(std::make_shared<SyncAction_ClearFile>("_playerData"));
  EXPECT_TRUE(log.Contains("Tried to modify a sync action that was already consumed!"));
  EXPECT_EQ(once.Payload().size(), 2u);

  // A null step counts as a step, so this transaction fails as a null patch and not as an empty
  // one.
  QVSyncAction withNull(SyncType::Asynchronous, nullptr);
  EXPECT_FALSE(withNull.Execute(files, nullptr));
  EXPECT_TRUE(log.Contains("sync_exception=NULL_PATCH"));
}

TEST(SyncCoreTest, StepsApplyByKindAndUnknownKindsFail) {
  LogCapture log;
  SyncFileMap files;
  // One transaction mixes the step kinds over three files. _settings is replaced and then patched,
  // _quests is created by an unsafe patch and then cleared, and _eggs is created by a patch and
  // then emptied by one.
  QVSyncObject callerObject(R"({"0":{"1":2},"3":4})");
  const auto replace = std::make_shared<SyncAction_ReplaceFile>("_settings", callerObject);
  callerObject.SetValue(3, 99);  // later changes of the caller's object reach neither the step nor the snapshot
  QVSyncAction transaction(SyncType::Asynchronous, replace);
  transaction.Add(std::make_shared<SyncAction_PatchFile>("_settings", QVSyncObject(R"({"0":{"5":6}})")));
  transaction.Add(std::make_shared<SyncAction_UnsafePatchFile>("_quests", QVSyncObject(R"({"1":1})")));
  transaction.Add(std::make_shared<SyncAction_PatchFile>("_eggs", QVSyncObject(R"({"1":1})")));
  // An empty patch is not a no-op: it wipes the {"1":1} that the step before it wrote.
  transaction.Add(std::make_shared<SyncAction_PatchFile>("_eggs", QVSyncObject()));
  transaction.Add(std::make_shared<SyncAction_ClearFile>("_quests"));
  ASSERT_TRUE(transaction.Execute(files, nullptr));
  // Reads the replace step after the later patch has run. If the patch had merged into the step's
  // own object, "5":6 would show up here too.
  EXPECT_EQ(replace->Patch().at("_settings")->WriteToJson(), R"({"0":{"1":2},"3":4})")
      << "a patch gives the file a new object; the step keeps the one it was applied with";
  // The patch merges inside nested objects: {"1":2} and {"5":6} under "0" become {"1":2,"5":6},
  // and "3", which the patch does not name, stays.
  EXPECT_EQ(files.at("_settings")->WriteToJson(), R"({"0":{"1":2,"5":6},"3":4})");
  EXPECT_EQ(files.at("_eggs")->WriteToJson(), "{}") << "an empty patch empties the file, which stays";
  EXPECT_EQ(files.at("_quests")->WriteToJson(), "{}");

  // ApplyAction is called directly, since the kind is normally given by the step. A sequence is a
  // known kind but cannot be applied to files.
  EXPECT_FALSE(QVSyncAction::ApplyAction(SyncCommandType::sequence, replace->Patch(), files, nullptr));
  EXPECT_TRUE(log.Contains("Unhandled action type: sequence"));
  // A value with no name in the log is printed as its number, so the failure can still be traced.
  EXPECT_FALSE(QVSyncAction::ApplyAction(static_cast<SyncCommandType>(42), replace->Patch(), files, nullptr));
  EXPECT_TRUE(log.Contains("Unhandled action type: 42"));
}

TEST(SyncCoreTest, SnapshotHandsOutEmptyObjectsForAbsentFilesWithoutAddingThem) {
  QVMutableSnapshot snapshot;
  // Reading an absent file must not create it, or a mere look would make the snapshot non-empty.
  EXPECT_TRUE(snapshot.GetFile("Level_Home")->IsEmpty());
  EXPECT_FALSE(snapshot.HasFile("Level_Home"));
  EXPECT_TRUE(snapshot.IsEmpty());
  QVSyncAction transaction(SyncType::Offline,
                           std::make_shared<SyncAction_ReplaceFile>("b", QVSyncObject(R"({"1":1})")));
  // "b" is added before "a" on purpose: the names come back sorted, not in order of arrival.
  transaction.Add(std::make_shared<SyncAction_ReplaceFile>("a", QVSyncObject(R"({"1":2})")));
  ASSERT_TRUE(snapshot.ConsumeAction(transaction, nullptr));
  EXPECT_EQ(snapshot.fileNames(), (std::vector<std::string>{"a", "b"}));
  // This compares pointers, not contents: two reads of a file that is present give the same
  // object.
  EXPECT_EQ(snapshot.GetFile("a"), snapshot.GetFile("a")) << "the live object";
}

// The guard's idea of a file worth protecting, given as a table. Dragons need a non-empty object
// under "0" and the board one under "2". For _playerData a single field is enough, even with the
// value 0.
TEST(SyncCoreTest, OneDataRuleForEveryFile) {
  struct Case {
    const char* fileId;
    const char* json;
    bool hasData;
  };
  // An empty object may also be stored as the text "{}", and that counts as empty as well. Without
  // those rows, a file holding {"0":"{}"} could pass as one with dragons.
  const Case cases[] = {
      {"_ownedMonsters", kDragons, true},
      {"_ownedMonsters", "{}", false},
      {"_ownedMonsters", R"({"0":{}})", false},
      {"_ownedMonsters", R"({"0":"{}"})", false},
      {"_ownedMonsters", R"({"1":3})", false},
      {"Level_Home", kBoard, true},
      {"Level_Home", "{}", false},
      {"Level_Home", R"({"2":{}})", false},
      {"Level_Home", R"({"0":1,"2":"{}"})", false},
      {"_playerData", R"({"8":0})", true},
      {"_playerData", "{}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fileId) + " " + c.json);
    EXPECT_EQ(ProgressLossGuard::SyncObjectHasData(c.fileId, QVSyncObject(c.json)), c.hasData);
  }
}

// What a step does to a protected file the snapshot holds, and what is reported on the way.
struct GuardCase {
  // Becomes part of the test's name through the generator at the end of the suite, so it must be
  // unique and hold only letters, digits and underscores.
  const char* name;
  const char* fileId;
  // Stored form of the file before the step; none: the file is absent.
  const char* stored;
  // Selects the step class that the test builds. Only a replace is also checked when it is
  // created; the others are checked when they are applied.
  enum class Kind { Replace, Patch, UnsafePatch, Clear } kind;
  // Null is read as "{}"; a clear step takes no data at all.
  const char* stepData;
  // Decides what a refusal means: an Offline transaction passes over the refused step and
  // succeeds, the other types fail as a whole.
  SyncType syncType;
  bool protection;
  // The expected result of applying the transaction, and also whether it ends up consumed: a
  // refused one stays unconsumed.
  bool accepted;
  const char* fileAfter;
  // The complete reports in order, so an additional, missing or reordered line fails the case.
  std::vector<std::string> reports;
};

class ProgressLossGuardTest : public ::testing::TestWithParam<GuardCase> {};

// Each case runs a transaction of two steps: the step under test, then a plain replacement of
// _playerData. The second one shows whether execution went on after a refusal.
TEST_P(ProgressLossGuardTest, RefusesWritesThatWipeAProtectedFile) {
  const GuardCase& c = GetParam();
  SyncFixture fixture;
  FakeSyncManager& manager = fixture.CreateManager();
  // _playerData starts at 1 and the second step writes 2, so a value of 1 afterwards proves that
  // step did not run.
  std::vector<std::pair<std::string, std::string>> stored = {{"_playerData", R"({"8":1})"}};
  if (c.stored) stored.emplace_back(c.fileId, c.stored);
  Load(manager, stored);
  // Set after the load, so the stored state goes in under the manager's default and the case's own
  // value governs only the step under test.
  manager.SetEnableFileProtection(c.protection);

  // Must exist before the step is built, because a replace step already reports ploss_create in
  // its constructor. It starts after the load, so nothing from loading enters the list.
  ReportLog reports;
  QVSyncAction::Step step;
  const QVSyncObject data(c.stepData ? c.stepData : "{}");
  switch (c.kind) {
    case GuardCase::Kind::Replace:
      step = std::make_shared<SyncAction_ReplaceFile>(c.fileId, data);
      break;
    case GuardCase::Kind::Patch:
      step = std::make_shared<SyncAction_PatchFile>(c.fileId, data);
      break;
    case GuardCase::Kind::UnsafePatch:
      step = std::make_shared<SyncAction_UnsafePatchFile>(c.fileId, data);
      break;
    case GuardCase::Kind::Clear:
      step = std::make_shared<SyncAction_ClearFile>(c.fileId);
      break;
  }
  auto transaction = std::make_shared<QVSyncAction>(c.syncType, step);
  transaction->Add(std::make_shared<SyncAction_ReplaceFile>("_playerData", QVSyncObject(R"({"8":2})")));
  // Empty until the callback runs, which tells a callback that never came from one that answered
  // false.
  std::optional<bool> flushed;
  // With a refusal the callback has already answered false by the time the call returns, which is
  // why flushed can be checked without stepping the engine.
  EXPECT_EQ(manager.ApplyActionToGameState(transaction, [&](bool ok) { flushed = ok; }), c.accepted);
  EXPECT_EQ(FileJson(manager, c.fileId), c.fileAfter);
  EXPECT_EQ(transaction->IsConsumed(), c.accepted);
  if (!c.accepted) {
    EXPECT_EQ(flushed, false) << "a refused save answers a failure";
    EXPECT_EQ(FileJson(manager, "_playerData"), R"({"8":1})") << "steps after the refused one do not run";
    EXPECT_EQ(manager.PendingTransactionCount(), 0u);
  }
  EXPECT_EQ(reports.lines, c.reports);
}

// A refused replace is reported twice for the file, when the step is created and when it is
// applied. Three lines for the failed transaction follow, seven in all.
const std::vector<std::string> kRefusedReplace = {
    "exception ProgressLossException filename=_ownedMonsters",
    "save ploss_create",
    "exception ProgressLossException filename=_ownedMonsters",
    "save ploss_apply",
    "exception QVSyncException sync_exception=ACTION_FAILED",
    "exception QVSyncException sync_error=ACTION_FAILED sync_reason=Failed to consume a sync action: Asynchronous",
    "save ACTION_FAILED",
};

// The five lines of a refusal found only when the step is applied: two for the file and three for
// the transaction. The mode is the sync type's name as it appears in the reason text.
std::vector<std::string> RefusedAtApply(const std::string& fileId, const std::string& mode) {
  return {"exception ProgressLossException filename=" + fileId, "save ploss_apply",
          "exception QVSyncException sync_exception=ACTION_FAILED",
          "exception QVSyncException sync_error=ACTION_FAILED sync_reason=Failed to consume a sync action: " + mode,
          "save ACTION_FAILED"};
}

using Kind = GuardCase::Kind;

// The cases vary one condition at a time: the step kind, the sync type, the switch, and whether
// either side holds data. A write is refused only if the file has data before it and none after
// it. A patch of {"1":4} passes because it leaves the dragon under "0", and clearing {"2":{}}
// passes because there is nothing to lose.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressLossGuardTest,
    ::testing::Values(
        GuardCase{"replace_dragons_by_empty_list", "_ownedMonsters", kDragons, Kind::Replace, R"({"0":{}})",
                  SyncType::Asynchronous, true, false, kDragons, kRefusedReplace},
        GuardCase{"offline_skips_the_refused_step",
                  "_ownedMonsters",
                  kDragons,
                  Kind::Replace,
                  R"({"0":{}})",
                  SyncType::Offline,
                  true,
                  true,
                  kDragons,
                  {"exception ProgressLossException filename=_ownedMonsters", "save ploss_create",
                   "exception ProgressLossException filename=_ownedMonsters", "save ploss_apply"}},
        GuardCase{"protection_off",
                  "Level_Home",
                  kBoard,
                  Kind::Replace,
                  R"({"0":1})",
                  SyncType::Asynchronous,
                  false,
                  true,
                  R"({"0":1})",
                  {}},
        GuardCase{
            "board_with_empty_objects", "Level_Home", kBoard, Kind::Replace, R"({"0":1,"2":{}})", SyncType::Synchronous,
            true, false, kBoard,
            [] {
              auto lines = RefusedAtApply("Level_Home", "Synchronous");
              // A replace is also checked at creation, so its two lines go in front of the five
              // from RefusedAtApply.
              lines.insert(lines.begin(), {"exception ProgressLossException filename=Level_Home", "save ploss_create"});
              return lines;
            }()},
        GuardCase{"clear_of_the_board", "Level_Home", kBoard, Kind::Clear, nullptr, SyncType::Asynchronous, true, false,
                  kBoard, RefusedAtApply("Level_Home", "Asynchronous")},
        GuardCase{"empty_patch_of_the_dragons", "_ownedMonsters", kDragons, Kind::Patch, "{}", SyncType::Asynchronous,
                  true, false, kDragons, RefusedAtApply("_ownedMonsters", "Asynchronous")},
        GuardCase{"unsafe_patch_emptying_the_dragons", "_ownedMonsters", kDragons, Kind::UnsafePatch, R"({"0":{}})",
                  SyncType::Asynchronous, true, false, kDragons, RefusedAtApply("_ownedMonsters", "Asynchronous")},
        GuardCase{"patch_keeping_dragons",
                  "_ownedMonsters",
                  kDragons,
                  Kind::Patch,
                  R"({"1":4})",
                  SyncType::Asynchronous,
                  true,
                  true,
                  R"({"0":{"0":{"0":"Dragon_Grass_1"}},"1":4})",
                  {}},
        GuardCase{"absent_file_may_start_empty",
                  "Level_Home",
                  nullptr,
                  Kind::Replace,
                  "{}",
                  SyncType::Asynchronous,
                  true,
                  true,
                  "{}",
                  {}},
        GuardCase{"clear_of_an_empty_board",
                  "Level_Home",
                  R"({"2":{}})",
                  Kind::Clear,
                  nullptr,
                  SyncType::Asynchronous,
                  true,
                  true,
                  "{}",
                  {}},
        GuardCase{"dragons_replaced_by_dragons",
                  "_ownedMonsters",
                  kDragons,
                  Kind::Replace,
                  R"({"0":{"0":{"0":"Dragon_Fire_2"}}})",
                  SyncType::Asynchronous,
                  true,
                  true,
                  R"({"0":{"0":{"0":"Dragon_Fire_2"}}})",
                  {}}),
    [](const ::testing::TestParamInfo<GuardCase>& p) { return std::string(p.param.name); });

// The setting is consulted when the switch is written, not just when it is read, so the order of
// the steps below is the point of the test.
TEST(ProgressLossSettingTest, ProtectionWrittenWhileTheSettingIsOffStaysOff) {
  SyncFixture fixture;
  FakeSyncManager& manager = fixture.CreateManager();
  EXPECT_TRUE(manager.IsFileProtected("Level_Home"));
  EXPECT_FALSE(manager.IsFileProtected("_playerData"));
  fixture.engine.preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey, R"({"PLOSSDetectionEnabled":false})");
  // The stored settings take effect only when they are initialized again, so each change of the
  // preference is followed by this call.
  AshvaleAppConfig::InitApplicationSettings();
  EXPECT_FALSE(manager.EnableFileProtection());
  EXPECT_FALSE(manager.IsFileProtected("Level_Home"));
  // This write comes while the setting is off and is kept as off.
  manager.SetEnableFileProtection(true);
  fixture.engine.preferences().DeleteKey(AshvaleAppConfig::SettingsCacheDbKey);
  AshvaleAppConfig::InitApplicationSettings();
  // The setting is back at its default, which allows protection, yet the switch still reads false.
  // Had the earlier write been stored as true, it would show here.
  EXPECT_FALSE(manager.EnableFileProtection());
  manager.SetEnableFileProtection(true);
  EXPECT_TRUE(manager.EnableFileProtection());
}

// Adds nothing to its base; it exists to be a type other than the one the snapshot stores.
class PlayerFile : public QVSyncObject {};

TEST(QVSyncManagerTest, GetGameStateOfAnotherTypeIsACopy) {
  SyncFixture fixture;
  FakeSyncManager& manager = fixture.CreateManager();
  Load(manager, {{"_playerData", R"({"8":1})"}});
  // Asking for the stored type gives the live object itself, as the equal pointers show.
  EXPECT_EQ(manager.GetGameState<QVSyncObject>("_playerData"), manager.GetGameState("_playerData"));
  const std::shared_ptr<PlayerFile> copy = manager.GetGameState<PlayerFile>("_playerData");
  // The change goes to the copy, so the manager's file must still read 1.
  copy->SetValue(8, 2);
  EXPECT_EQ(FileJson(manager, "_playerData"), R"({"8":1})");
}

TEST(ServerActionsTest, CommandsCarryTheStepsFilesAndSequencesNumberTheirItems) {
  LogCapture log;
  const SyncAction_ReplaceFile step("_settings", QVSyncObject(R"({"1":true})"));
  // The step supplies both the command kind and the files. The cast also checks that a replace
  // step becomes a save command.
  const auto save = std::dynamic_pointer_cast<SaveServerAction>(
      ServerActions::CreateServerAction(step.ServerActionType(), step.Patch()));
  ASSERT_TRUE(save);
  EXPECT_EQ(save->Data, (std::vector<QVKeyValuePair>{{"_settings", R"({"1":true})"}}));
  // A sequence is made of commands, not files, so this factory answers null and logs it;
  // CreateSequenceServerAction is the way to build one.
  EXPECT_EQ(ServerActions::CreateServerAction(SyncCommandType::sequence, step.Patch()), nullptr);
  EXPECT_TRUE(log.Contains("[QVSyncManager] Unhandled server action type: sequence"));
  // The same command is passed three times. Items are keyed by position as text from "0", so the
  // third is at "2" and repeats do not collapse into one.
  const auto sequence = ServerActions::CreateSequenceServerAction({save, save, save});
  EXPECT_EQ(sequence->ActionID(), SyncCommandType::sequence);
  ASSERT_EQ(sequence->Items.size(), 3u);
  EXPECT_EQ(sequence->Items.at("2"), save);
}

TEST(QVSyncManagerTest, InstanceBeforeCreationIsNoneAndReplaceStepsStillWork) {
  testing_support::OwnSlot<QVSyncManager> syncManager;
  EXPECT_EQ(QVSyncManager::Instance(), nullptr);
  // A replace step looks for progress loss while it is being built, so its constructor has to cope
  // with there being no manager, even for a protected file.
  const SyncAction_ReplaceFile step("Level_Home", QVSyncObject());
  EXPECT_TRUE(step.Patch().at("Level_Home")->IsEmpty());
}

}  // namespace
}  // namespace ashvale
