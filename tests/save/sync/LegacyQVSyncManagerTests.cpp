/*
 * Steps the queueing sync manager through half-second frames against a fake storage that can
 * answer at once, later or never, or fail at a chosen command. Applied transactions change the
 * in-memory snapshot immediately and wait in a queue; a flush or the update routine then turns
 * them into commands, which the fake records with their time. The tests check how commands are
 * batched, what happens after an error, how a timed-out command is retried, and how queued
 * transactions are merged. The last group covers write holds, which delay flushes until the
 * outermost hold ends. Storage, reports and callbacks are compared with exact lists, so a change
 * of order shows up as a failure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/sync/LegacyQVSyncManager.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/SyncTestSupport.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using sync_test::FakeSyncManager;
using sync_test::ReportLog;
using sync_test::SyncFixture;
using testing_support::LogCapture;
using Answer = FakeSyncManager::Answer;
using ReturnCode = LegacyQVSyncManager::ReturnCode;

// Makes a transaction with two different files, so that it becomes two commands. For n = 1 it
// replaces "_file1" with {"0":1} and then clears "_file1_old".
std::shared_ptr<QVSyncAction> TwoSteps(SyncType type, int n) {
  const std::string id = "_file" + std::to_string(n);
  auto transaction = std::make_shared<QVSyncAction>(
      type, std::make_shared<SyncAction_ReplaceFile>(id, QVSyncObject("{\"0\":" + std::to_string(n) + "}")));
  transaction->Add(std::make_shared<SyncAction_ClearFile>(id + "_old"));
  return transaction;
}

// A transaction with a single replace, which becomes one command.
std::shared_ptr<QVSyncAction> OneSave(SyncType type, const std::string& id, const std::string& json) {
  return std::make_shared<QVSyncAction>(type, std::make_shared<SyncAction_ReplaceFile>(id, QVSyncObject(json)));
}

// The parameter is the way the fake storage answers; both ways must give the same commands and
// differ only in their timing.
class WriteBatchTest : public ::testing::TestWithParam<Answer> {};

TEST_P(WriteBatchTest, ThreeTransactionsOfOneFrameBecomeOneBatchOfSixCommands) {
  SyncFixture fixture;
  // GetParam is a static member of the gtest base, which is why a lambda without captures can call
  // it.
  FakeSyncManager& manager = fixture.CreateManager([](FakeSyncManager& m) { m.answer = GetParam(); });
  std::optional<bool> flushed;
  // Asynchronous applies only fill the queue and the snapshot; the checks before the loop show
  // that no command has been sent yet.
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(manager.ApplyActionToGameState(TwoSteps(SyncType::Asynchronous, n), nullptr));
  manager.Flush(SyncType::Asynchronous, [&](bool ok) { flushed = ok; });
  EXPECT_EQ(manager.GetGameState("_file1")->WriteToJson(), R"({"0":1})") << "the snapshot shows it at once";
  EXPECT_TRUE(manager.GetGameState("_file1_old")->IsEmpty());
  EXPECT_TRUE(manager.executed.empty());

  // The limit of 12 frames leaves room for six commands at one a frame, and ends the loop if the
  // flush is never answered.
  for (int frame = 0; frame < 12 && !flushed; ++frame) {
    // The answer to the last frame's command is released before the step, so that the step can
    // take it and send the next command. With answers at once there is nothing held.
    manager.AnswerHeld();
    fixture.Step();
  }
  ASSERT_EQ(manager.executed.size(), 6u);
  EXPECT_EQ(flushed, true);
  const std::vector<std::pair<SyncCommandType, QVKeyValuePair>> expected = {
      {SyncCommandType::save, {"_file0", R"({"0":0})"}}, {SyncCommandType::clear_file, {"_file0_old", "{}"}},
      {SyncCommandType::save, {"_file1", R"({"0":1})"}}, {SyncCommandType::clear_file, {"_file1_old", "{}"}},
      {SyncCommandType::save, {"_file2", R"({"0":2})"}}, {SyncCommandType::clear_file, {"_file2_old", "{}"}}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& command = manager.executed[i];
    EXPECT_EQ(command.kind, expected[i].first);
    EXPECT_EQ(command.data, std::vector<QVKeyValuePair>{expected[i].second});
    EXPECT_EQ(command.pendingWhenSent, 0u) << "one batch took all three transactions";
    // With later answers, command 0 goes out at 1.0 s and command 5 at 1.0 + 0.5 * 5 = 3.5 s.
    const double expectedTime = GetParam() == Answer::AtOnce ? 1.0 : 1.0 + 0.5 * static_cast<double>(i);
    EXPECT_DOUBLE_EQ(command.time, expectedTime) << "at once: one frame; later: one command a frame";
  }
  EXPECT_EQ(manager.PendingTransactionCount(), 0u);
  EXPECT_TRUE(manager.IsConnected());
}

// The name generator must return only letters, digits and underscores, as gtest requires of
// parameter names.
INSTANTIATE_TEST_SUITE_P(Answers, WriteBatchTest, ::testing::Values(Answer::AtOnce, Answer::Later),
                         [](const ::testing::TestParamInfo<Answer>& p) {
                           return std::string(p.param == Answer::AtOnce ? "at_once" : "later");
                         });

TEST(LegacyQVSyncManagerTest, SynchronousWritesEverythingQueuedBeforeItReturns) {
  SyncFixture fixture;
  FakeSyncManager& manager = fixture.CreateManager();
  ASSERT_TRUE(manager.ApplyActionToGameState(TwoSteps(SyncType::Asynchronous, 0), nullptr));
  std::optional<bool> flushed;
  ASSERT_TRUE(manager.ApplyActionToGameState(OneSave(SyncType::Synchronous, "_playerData", R"({"8":3})"),
                                             [&](bool ok) { flushed = ok; }));
  // No frame has been stepped so far, so the callback must have run inside the call.
  EXPECT_EQ(flushed, true);
  // Two commands come from the queued transaction and one from the synchronous save. The older
  // ones go first, so storage sees the writes in the order in which they were applied.
  ASSERT_EQ(manager.executed.size(), 3u);
  EXPECT_EQ(manager.executed[0].data[0].key, "_file0");
  EXPECT_EQ(manager.executed[2].data[0].key, "_playerData");
  fixture.Step(3);
  EXPECT_EQ(manager.executed.size(), 3u) << "nothing is left for the update routine";
}

TEST(LegacyQVSyncManagerTest, FlushWithNothingQueuedAnswersTrueAndANullAsynchronousRequestIsRefused) {
  LogCapture log;
  SyncFixture fixture;
  FakeSyncManager& manager = fixture.CreateManager();
  platform::Task<bool> empty = manager.Flush();
  ASSERT_TRUE(empty.IsCompleted());
  EXPECT_TRUE(empty.Result());

  // An offline change reaches the snapshot but is not queued for storage, so the flush after it
  // has nothing to write and completes at once.
  ASSERT_TRUE(manager.ApplyActionToGameState(OneSave(SyncType::Offline, "_settings", R"({"1":1})"), nullptr));
  EXPECT_EQ(manager.GetGameState("_settings")->WriteToJson(), R"({"1":1})");
  platform::Task<bool> afterOffline = manager.Flush();
  ASSERT_TRUE(afterOffline.IsCompleted());
  EXPECT_TRUE(afterOffline.Result());

  // Without a callback there is nobody to answer, so the request is turned down with a log line.
  // The manager stays usable, as the next request shows.
  manager.Flush(SyncType::Asynchronous, nullptr);
  EXPECT_TRUE(log.Contains("[QVSyncManager] You must provide a non-null callback when requesting a server flush!"));
  std::optional<bool> idle;
  manager.Flush(SyncType::Asynchronous, [&](bool ok) { idle = ok; });
  fixture.Step();
  EXPECT_EQ(idle, true);

  std::optional<bool> offline;
  // An offline flush is answered inside the call, with a logged question whether it was meant, and
  // sends no command.
  manager.Flush(SyncType::Offline, [&](bool ok) { offline = ok; });
  EXPECT_EQ(offline, true);
  EXPECT_TRUE(log.Contains("QVSyncManager updated with syncType=Offline -- was this intentional?"));
  EXPECT_TRUE(manager.executed.empty());
}

TEST(LegacyQVSyncManagerTest, AFailedCommandEndsTheBatchAndEveryLaterWriteIsRefused) {
  LogCapture log;
  SyncFixture fixture;
  // The index counts from 0: the save of "_file0" passes and the clear of "_file0_old" fails. That
  // leaves two executed commands, and the two of the second transaction are never sent.
  FakeSyncManager& manager = fixture.CreateManager([](FakeSyncManager& m) { m.failAt = 1; });
  ReportLog reports;
  reports.Watch(manager);
  ASSERT_TRUE(manager.ApplyActionToGameState(TwoSteps(SyncType::Asynchronous, 0), nullptr));
  ASSERT_TRUE(manager.ApplyActionToGameState(TwoSteps(SyncType::Asynchronous, 1), nullptr));
  std::optional<bool> first;
  std::optional<bool> second;
  manager.Flush(SyncType::Asynchronous, [&](bool ok) { first = ok; });
  manager.Flush(SyncType::Asynchronous, [&](bool ok) { second = ok; });

  fixture.Step();
  EXPECT_EQ(manager.executed.size(), 2u) << "commands after the failed one are not sent";
  // The queue is empty although the second transaction was not written: the batch had taken it
  // along, and a failure doesn't put it back.
  EXPECT_EQ(manager.PendingTransactionCount(), 0u);
  EXPECT_FALSE(manager.IsConnected());
  EXPECT_EQ(manager.ErrorCode(), "SAVE_FAILED");
  EXPECT_EQ(reports.lines, std::vector<std::string>{}) << "the routine shuts down at its next step";
  // The failure is noted in one frame and the shutdown runs in the next. Only then are both
  // waiting flushes answered and the error event sent.
  fixture.Step();
  EXPECT_EQ(first, false) << "the request the batch ran for";
  EXPECT_EQ(second, false) << "requests left waiting are answered at the shutdown";
  EXPECT_EQ(reports.lines,
            (std::vector<std::string>{
                "exception SYNC_SHUTDOWN sync_error_code=SAVE_FAILED sync_error_message=failed to save files! "
                "sync_status=Error",
                "save SAVE_FAILED", "SyncErrorEvent SAVE_FAILED: failed to save files!"}));
  EXPECT_TRUE(
      log.Contains("[QVSyncManager] exited with an error! This is a catastrophic failure: status=ERROR, "
                   "code=SAVE_FAILED, message=failed to save files!"));

  // The error state is final: nothing is applied or written any more.
  std::optional<bool> refused;
  EXPECT_FALSE(manager.ApplyActionToGameState(OneSave(SyncType::Synchronous, "_playerData", R"({"8":1})"),
                                              [&](bool ok) { refused = ok; }));
  EXPECT_EQ(refused, false);
  // The refusal comes before the change is applied, so the snapshot can't run ahead of storage
  // once the manager has failed.
  EXPECT_FALSE(manager.Snapshot().HasFile("_playerData"));
  platform::Task<bool> flush = manager.Flush();
  ASSERT_TRUE(flush.IsCompleted());
  EXPECT_FALSE(flush.Result());
  std::optional<bool> late;
  manager.Flush(SyncType::Asynchronous, [&](bool ok) { late = ok; });
  EXPECT_EQ(late, false);
  // Further frames send nothing: the count stays at the two commands from before the failure.
  fixture.Step(3);
  EXPECT_EQ(manager.executed.size(), 2u);
}

TEST(LegacyQVSyncManagerTest, ARefusedProtectedSaveIsReportedAndStopsTheManager) {
  SyncFixture fixture;
  FakeSyncManager& manager = fixture.CreateManager();
  // Seeded offline, so the snapshot holds something worth protecting while no command is sent. The
  // watch starts afterwards and records only the refusal.
  ASSERT_TRUE(manager.ApplyActionToGameState(
      OneSave(SyncType::Offline, "_ownedMonsters", R"({"0":{"0":{"0":"Dragon_Grass_1"}}})"), nullptr));
  ReportLog reports;
  reports.Watch(manager);

  // The new content has key 0 but nothing beneath it, so it would drop the one monster stored
  // there. An object need not be wholly empty to be refused.
  const bool saved = manager.ApplyActionToGameState(
      SyncType::Asynchronous, std::make_shared<SyncAction_ReplaceFile>("_ownedMonsters", QVSyncObject(R"({"0":{}})")));
  EXPECT_FALSE(saved) << "the caller learns that its save was refused";
  platform::Task<bool> flush = manager.Flush();
  ASSERT_TRUE(flush.IsCompleted());
  EXPECT_FALSE(flush.Result()) << "and a flush after it does not answer success";
  fixture.Step();
  // The guard reports twice, when the step is created and again when it is applied. The failed
  // action then sets the error state, and the routine's shutdown reports that state and sends the
  // event last.
  EXPECT_EQ(reports.lines,
            (std::vector<std::string>{
                "exception ProgressLossException filename=_ownedMonsters",
                "save ploss_create",
                "exception ProgressLossException filename=_ownedMonsters",
                "save ploss_apply",
                "exception QVSyncException sync_exception=ACTION_FAILED",
                "exception QVSyncException sync_error=ACTION_FAILED sync_reason=Failed to consume a sync action: "
                "Asynchronous",
                "save ACTION_FAILED",
                "exception SYNC_SHUTDOWN sync_error_code=ACTION_FAILED sync_error_message=Failed to consume a sync "
                "action: Asynchronous sync_status=Error",
                "save ACTION_FAILED",
                "SyncErrorEvent ACTION_FAILED: Failed to consume a sync action: Asynchronous",
            }));
  // The snapshot keeps the old content too, so later reads and saves don't carry on from the wiped
  // form.
  EXPECT_EQ(manager.GetGameState("_ownedMonsters")->WriteToJson(), R"({"0":{"0":{"0":"Dragon_Grass_1"}}})");
  EXPECT_TRUE(manager.executed.empty()) << "the wiped form never reaches storage";
}

TEST(LegacyQVSyncManagerTest, StartTwiceOpensStorageAgainButStartsOneRoutine) {
  LogCapture log;
  SyncFixture fixture;
  FakeSyncManager& manager = fixture.CreateManager();
  ReportLog reports;
  // CreateManager has already started this manager, so this is the second start. It opens storage
  // again, but the attempt to start another update routine is reported and dropped.
  manager.Start(fixture.host);
  EXPECT_EQ(manager.starts, 2);
  // These lines arrive although the log was never told to watch the manager, so exception and save
  // reports don't depend on Watch.
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"exception QVSyncException", "save qvsync_startup_failed"}));
  EXPECT_EQ(log.Count("[QVSyncManager] Failed to start update task!"), 2) << "the report and the error line";
  EXPECT_EQ(log.Count("[QVSyncManager] Starting update task..."), 1);

  // With two routines running the save could go out twice; the single command proves that one is
  // running.
  ASSERT_TRUE(manager.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "_settings", R"({"1":1})"), nullptr));
  fixture.Step();
  EXPECT_EQ(manager.executed.size(), 1u) << "one routine writes it once";
}

TEST(LegacyQVSyncManagerTest, StorageThatFailsToOpenStopsTheRoutineAtItsFirstStep) {
  SyncFixture fixture;
  // Built by hand, so that the failure is set and the reports are watching before Start. Being
  // declared after the fixture, it is destroyed first, while the host it was started with still
  // exists.
  FakeSyncManager manager;
  manager.startFails = true;
  ReportLog reports;
  reports.Watch(manager);
  manager.Start(fixture.host);
  // The whole list is there without a call to Step: the routine takes its first step inside Start,
  // finds the error left by the failed open, and shuts down.
  EXPECT_EQ(reports.lines,
            (std::vector<std::string>{
                "exception QVSyncException sync_error=DB_OPEN_FAILED sync_reason=Failed to open the database",
                "save DB_OPEN_FAILED",
                "exception SYNC_BREAK sync_status=Error",
                "exception SYNC_SHUTDOWN sync_error_code=DB_OPEN_FAILED sync_error_message=Failed to open the "
                "database sync_status=Error",
                "save DB_OPEN_FAILED",
                "SyncErrorEvent DB_OPEN_FAILED: Failed to open the database",
            }));
  EXPECT_FALSE(manager.IsConnected());
}

// The schedule of a command that gets no answer, stepped in half-second frames from its push at 1 s.
struct TimeoutCase {
  const char* name;
  // Whether the fake counts as connected as soon as a reconnect is asked for; if not, connectAt or
  // internalErrorAt decides how the wait ends.
  bool reconnectConnectsAtOnce;
  double connectAt;        // the test marks storage connected after the frame of this time (0: never)
  double internalErrorAt;  // an internal error while reconnecting, after the frame of this time (0: none)
  double until;            // last frame
  // The expected events in order, each with the time in seconds of the frame in which it happened.
  std::vector<std::pair<double, std::string>> timeline;
};

class TimeoutScheduleTest : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(TimeoutScheduleTest, WarnsTimesOutReconnectsAndRetriesFrameByFrame) {
  const TimeoutCase& c = GetParam();
  LogCapture log;
  SyncFixture fixture;
  std::vector<std::pair<double, std::string>> timeline;
  FakeSyncManager& manager = fixture.CreateManager([&](FakeSyncManager& m) {
    m.answer = Answer::Never;
    m.reconnectConnectsAtOnce = c.reconnectConnectsAtOnce;
  });
  const auto record = [&](const std::string& text) { timeline.emplace_back(fixture.Now(), text); };
  manager.onEvent = [&](const std::string& text) {
    record(text);
    // Only the first attempt goes unanswered. The switch is made at the reconnect, before the
    // command is sent again, so the retry can succeed.
    if (text == "reconnect") manager.answer = Answer::AtOnce;  // the retry gets its answer
  };
  manager.OnConnectionWarningEvent().Add([&](bool on) { record(on ? "warning on" : "warning off"); });
  manager.OnConnectionErrorEvent().Add([&](const std::string& code) { record(code); });
  manager.OnSyncErrorEvent().Add(
      [&](const std::string& code, const std::string&) { record("SyncErrorEvent " + code); });

  ASSERT_TRUE(
      manager.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "Level_Home", R"({"2":{"0":1}})"), nullptr));
  std::optional<bool> flushed;
  manager.Flush(SyncType::Asynchronous, [&](bool ok) { flushed = ok; });
  // Comparing times with == is sound here because multiples of 0.5 are exact in binary floating
  // point; a frame length such as 0.1 would make these checks miss. A case time of 0 matches no
  // frame, since the first one is at 1.0.
  while (fixture.Now() < c.until) {
    fixture.Step();
    // This is the first frame after the reconnect at 12.5, where the manager must show whether the
    // connection is back.
    if (fixture.Now() == 13.0) EXPECT_EQ(manager.IsConnected(), c.reconnectConnectsAtOnce);
    if (fixture.Now() == c.connectAt) manager.Connect();
    if (fixture.Now() == c.internalErrorAt) manager.FailInternally("DB_CNX_FAILED", "Failed to reconnect");
  }
  EXPECT_EQ(timeline, c.timeline);
  // The logged 8.5 is the time waited: the command went out at 1.0 and the warning comes at 9.5.
  EXPECT_TRUE(log.Contains(" !!! Server connection timeout warning !!! -- 8.5"));

  // After an internal error there is no retry, so the flush fails and the checks on a second
  // command don't apply.
  if (c.internalErrorAt > 0) {
    EXPECT_EQ(flushed, false);
    return;
  }
  EXPECT_EQ(flushed, true);
  ASSERT_EQ(manager.executed.size(), 2u);
  EXPECT_EQ(manager.executed[1].data, manager.executed[0].data) << "the same command again";
  // The first attempt's answer arrives after all: it is not taken for anything.
  manager.AnswerHeld(ReturnCode::ERROR, {"LATE", "late answer"});
  fixture.Step(2);
  EXPECT_TRUE(manager.IsConnected());
  EXPECT_EQ(manager.GetUpdateStatus(), LegacyQVSyncManager::UpdateStatus::Ok);
}

// The part all schedules share. Counted from the push at 1.0, the warning comes after 8.5 s; after
// 11.5 s it is taken back and a reconnect is asked for in the same frame.
const std::vector<std::pair<double, std::string>> kUntilTimeout = {
    {1.0, "execute save"}, {9.5, "warning on"}, {12.5, "warning off"}, {12.5, "reconnect"}};

// Appends a case's own events to the shared beginning, working on a copy so that the constant
// stays as it is.
std::vector<std::pair<double, std::string>> Then(std::vector<std::pair<double, std::string>> more) {
  auto all = kUntilTimeout;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// Times run from the reconnect at 12.5. Connected after the frame at 14.0, the command is sent
// again at 14.5. Without a connection, CNX_TIMEOUT comes 3.5 s later, at 16.0, and CNX_WAITING
// every 5.5 s from there, at 21.5 and 27.0; the wait goes on, so a connection at 28.0 still leads
// to a retry at 28.5. An internal error after the frame at 14.0 ends the wait instead, with
// CNX_GIVEUP at 15.0.
INSTANTIATE_TEST_SUITE_P(
    Schedules, TimeoutScheduleTest,
    ::testing::Values(
        TimeoutCase{"reconnected_at_once", true, 0, 0, 14.0, Then({{12.5, "execute save"}})},
        TimeoutCase{"reconnected_within_three_seconds", false, 14.0, 0, 16.0, Then({{14.5, "execute save"}})},
        TimeoutCase{
            "reconnected_after_giving_up_the_wait", false, 28.0, 0, 30.0,
            Then({{16.0, "CNX_TIMEOUT"}, {21.5, "CNX_WAITING"}, {27.0, "CNX_WAITING"}, {28.5, "execute save"}})},
        TimeoutCase{"internal_error_while_reconnecting", false, 0, 14.0, 17.0,
                    Then({{15.0, "CNX_GIVEUP"}, {15.0, "SyncErrorEvent DB_CNX_FAILED"}})}),
    [](const ::testing::TestParamInfo<TimeoutCase>& p) { return std::string(p.param.name); });

// Steps as "kind file", in order.
std::vector<std::string> StepsOf(const QVSyncAction& transaction) {
  std::vector<std::string> steps;
  // Takes the first key of the patch as the file name, so it needs steps whose patch has an entry.
  // For the steps built here that is the one file they change.
  for (const QVSyncAction::Step& step : transaction.Payload())
    steps.push_back(step->Name() + " " + step->Patch().begin()->first);
  return steps;
}

// Marks the transaction as consumed without a manager, since merging is meant for transactions
// already applied to the snapshot. The step list is taken by value, so moving from it leaves the
// test parameter intact.
std::shared_ptr<QVSyncAction> Applied(std::vector<QVSyncAction::Step> steps) {
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Asynchronous);
  for (auto& step : steps) transaction->Add(std::move(step));
  transaction->MarkAsConsumed();
  return transaction;
}

QVSyncAction::Step Replace(const std::string& id) {
  return std::make_shared<SyncAction_ReplaceFile>(id, QVSyncObject(R"({"0":1})"));
}
// Writes key 1 where Replace writes key 0, so the patch adds to a replaced file and does not
// overwrite it.
QVSyncAction::Step Patch(const std::string& id) {
  return std::make_shared<SyncAction_PatchFile>(id, QVSyncObject(R"({"1":2})"));
}
QVSyncAction::Step Clear(const std::string& id) { return std::make_shared<SyncAction_ClearFile>(id); }

// One row of the merge table: the outer list holds transactions in the order they were queued, the
// inner lists their steps, and merged the steps that should remain.
struct MergeCase {
  const char* name;
  std::vector<std::vector<QVSyncAction::Step>> transactions;
  std::vector<std::string> merged;
};

class MergeTransactionsTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTransactionsTest, KeepsTheStepsInOrderWithoutTheOnesALaterStepOverwrites) {
  std::vector<std::shared_ptr<QVSyncAction>> transactions;
  for (const auto& steps : GetParam().transactions) transactions.push_back(Applied(steps));
  const std::shared_ptr<QVSyncAction> merged = LegacyQVSyncManager::MergeTransactions(transactions);
  // The merged transaction must count as applied too, because its changes are already in the
  // snapshot.
  ASSERT_TRUE(merged->IsConsumed());
  EXPECT_EQ(StepsOf(*merged), GetParam().merged);
}

// A replace or a clear sets the whole file, so earlier steps on that file can go; a patch builds
// on what is there and removes nothing. In the clear case the steps are replace _a, clear _old,
// clear _a, replace _old: the third cancels the first and the fourth cancels the second. What is
// left keeps the order of the later steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeTransactionsTest,
    ::testing::Values(
        MergeCase{"a_later_replace_takes_the_file", {{Replace("_a")}, {Replace("_b")}, {Replace("_a")}},
                  {"replace _b", "replace _a"}},
        MergeCase{"a_patch_after_a_replace_is_kept", {{Replace("_a")}, {Patch("_a")}}, {"replace _a", "patch _a"}},
        MergeCase{"a_replace_after_a_patch_takes_the_file", {{Patch("_a")}, {Replace("_a")}}, {"replace _a"}},
        MergeCase{"a_clear_overwrites_and_is_overwritten",
                  {{Replace("_a"), Clear("_old")}, {Clear("_a")}, {Replace("_old")}},
                  {"clear_file _a", "replace _old"}},
        MergeCase{"other_files_stay", {{Replace("_a"), Patch("_b")}, {Replace("_c")}},
                  {"replace _a", "patch _b", "replace _c"}}),
    [](const ::testing::TestParamInfo<MergeCase>& p) { return std::string(p.param.name); });

// Within a hold the flushes wait; at its end one batch writes what they queued, as one transaction.
TEST(QVSyncManagerWriteHoldTest, FlushesWithinAHoldAreWrittenTogetherAtItsEndAsOneTransaction) {
  SyncFixture fixture;
  // Lets the fake take part in storage transactions, which the begin and commit counts below rely
  // on.
  FakeSyncManager& manager = fixture.CreateManager([](FakeSyncManager& m) { m.atomic = true; });
  std::optional<platform::Task<bool>> first;
  std::optional<platform::Task<bool>> second;
  {
    const QVSyncManager::WriteHold hold;
    {
      const QVSyncManager::WriteHold inner;
      ASSERT_TRUE(manager.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "_playerData", R"({"8":1})"), nullptr));
      // Inside a hold the flush sends nothing and hands back a task that stays open until the hold
      // lets go.
      first = QVSyncManager::FlushOrJoinHold(manager);
    }
    EXPECT_FALSE(first->IsCompleted()) << "an inner hold's end is not the end";
    ASSERT_TRUE(manager.ApplyActionToGameState(TwoSteps(SyncType::Asynchronous, 0), nullptr));
    ASSERT_TRUE(manager.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "_playerData", R"({"8":2})"), nullptr));
    second = QVSyncManager::FlushOrJoinHold(manager);
    EXPECT_EQ(manager.GetGameState("_playerData")->WriteToJson(), R"({"8":2})") << "the snapshot shows it at once";
    EXPECT_TRUE(manager.executed.empty());
  }
  // No frame is stepped here: the end of the outer hold writes the batch itself and completes both
  // tasks before the block is left.
  ASSERT_TRUE(first->IsCompleted() && second->IsCompleted());
  EXPECT_TRUE(first->Result());
  EXPECT_TRUE(second->Result());
  // Four commands were waiting: the player file with 1, the save and the clear of TwoSteps, and
  // the player file with 2. The merge drops the first, which leaves three, with the player file
  // last.
  ASSERT_EQ(manager.executed.size(), 3u) << "the first player file is overwritten within the batch";
  EXPECT_EQ(manager.executed[0].data, (std::vector<QVKeyValuePair>{{"_file0", R"({"0":0})"}}));
  EXPECT_EQ(manager.executed[2].data, (std::vector<QVKeyValuePair>{{"_playerData", R"({"8":2})"}}));
  EXPECT_EQ(manager.begins, 1);
  EXPECT_EQ(manager.commits, 1);

  // Without a hold a flush writes at once, each transaction on its own.
  ASSERT_TRUE(manager.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "_settings", R"({"1":1})"), nullptr));
  platform::Task<bool> now = QVSyncManager::FlushOrJoinHold(manager);
  ASSERT_TRUE(now.IsCompleted());
  EXPECT_TRUE(now.Result());
  EXPECT_EQ(manager.executed.size(), 4u);
  // The count is still 1, so this single write outside a hold opened no storage transaction
  // although the fake allows it.
  EXPECT_EQ(manager.begins, 1);
}

// A manager replaced while a hold is open first writes what the hold kept waiting.
TEST(QVSyncManagerWriteHoldTest, ReplacingTheManagerWritesWhatTheHoldKeptFirst) {
  SyncFixture fixture;
  std::vector<std::string> events;
  FakeSyncManager& old = fixture.CreateManager([&](FakeSyncManager& m) {
    m.onEvent = [&](const std::string& e) { events.push_back("old " + e); };
  });
  const QVSyncManager::WriteHold hold;
  ASSERT_TRUE(old.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "_playerData", R"({"8":1})"), nullptr));
  platform::Task<bool> held = QVSyncManager::FlushOrJoinHold(old);
  EXPECT_TRUE(events.empty());
  // Creating the new manager is what triggers the write. The held save belongs to the old
  // manager's queue and would be lost with it, so it has to go out first.
  FakeSyncManager& replacement = fixture.CreateManager();
  EXPECT_EQ(events, std::vector<std::string>{"old execute save"});
  ASSERT_TRUE(held.IsCompleted());
  EXPECT_TRUE(held.Result());
  // The hold now keeps the new manager's flushes waiting.
  ASSERT_TRUE(replacement.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "_settings", R"({"1":1})"), nullptr));
  // The hold is not tied to the manager that existed when it was opened; it applies to whichever
  // one is current.
  platform::Task<bool> next = QVSyncManager::FlushOrJoinHold(replacement);
  EXPECT_FALSE(next.IsCompleted());
}

// A save whose caller waits for it is written at once within a hold, with what the hold kept waiting;
// the held flush then finds nothing left and answers true.
TEST(QVSyncManagerWriteHoldTest, AWriteNowWithinAHoldWritesAtOnceWithWhatWasHeld) {
  SyncFixture fixture;
  FakeSyncManager& manager = fixture.CreateManager();
  // Open until the test ends, so the held task can be seen still waiting after the urgent write is
  // done.
  const QVSyncManager::WriteHold hold;
  ASSERT_TRUE(manager.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "_settings", R"({"1":1})"), nullptr));
  platform::Task<bool> held = QVSyncManager::FlushOrJoinHold(manager);
  std::optional<platform::Task<bool>> now;
  {
    // Overrides the hold for its own scope only. The flush inside it writes immediately, while the
    // outer hold stays open.
    const QVSyncManager::WriteNow writeNow;
    ASSERT_TRUE(manager.ApplyActionToGameState(OneSave(SyncType::Asynchronous, "_playerData", R"({"8":1})"), nullptr));
    now = QVSyncManager::FlushOrJoinHold(manager);
  }
  ASSERT_TRUE(now->IsCompleted());
  EXPECT_TRUE(now->Result());
  // Both saves went out: the held settings and the player file. Taking the earlier one along keeps
  // the order in which they were applied.
  EXPECT_EQ(manager.executed.size(), 2u);
  EXPECT_FALSE(held.IsCompleted()) << "answered at the hold's end";
}

}  // namespace
}  // namespace ashvale
