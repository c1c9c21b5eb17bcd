/*
 * Runs the storage facade in the test's own process against a loopback game server and store, and
 * checks three things after each call: the error returned, the calls the server recorded and the
 * ownership state. A table of operations reduced to one shape lets the tests loop over them with
 * the same token, callback counter and scripted answer. The usual path is to sign in, write and
 * own the collection, script one store answer, step frames until the task ends, then read the
 * state. Ownership is read through static calls, so tests that need a known state put it back
 * first. The server's record is cleared just before the calls that are to be counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "RecordValues.h"
#include "platform/async/CancellationToken.h"
#include "save/remote/NkMd5.h"
#include "support/ChildProcess.h"

namespace {

using ashvale::NkError;
using ashvale::NkOwner;
using ashvale::NkStorageUtility;
using facade_test::FacadeFixture;
using facade_test::FacadeProcess;
using facade_test::kSuid;
using loopback::StorageModule;
using State = NkOwner::State;

// Every record operation, reduced to its error, with a counter of its callback's runs.
struct Op {
  // Compared as text with the op names in the case tables below; the loops skip an entry that does
  // not match, so the spelling must agree exactly.
  const char* name;
  // Not unique: the two catalogue reads and the set read share ST_GetCollection, so an id alone
  // does not pick one operation.
  const char* rpcId;
  std::function<platform::Task<NkError>(NkStorageUtility&, platform::CancellationToken, int*)> call;
};

// The two helpers are copied into the stored functions by the [=] captures, so the table stays
// usable after this function returns.
std::vector<Op> RecordOps() {
  // The operations return different result types; the continuation keeps just their Error, which
  // gives them all the type Task<NkError>.
  const auto error = [](const auto& task) { return task.ContinueWith([](auto t) { return t.Result().Error; }); };
  // Takes its argument as const auto& and ignores it, so one counter fits the callback type of
  // each operation. It holds a bare pointer: the caller's int must outlive any callback still to
  // run.
  const auto counted = [](int* runs) { return [runs](const auto&) { ++*runs; }; };
  return {
      {"PostSetToStorage", "ST_WriteCollection",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.PostSetToStorage({{"k", "v"}}, counted(runs), nullptr, c));
       }},
      {"GetStorageStatus", "ST_GetCollectionInfo",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.GetStorageStatus(counted(runs), nullptr, c));
       }},
      {"GetStorageCatalog", "ST_GetCollection",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.GetStorageCatalog(std::vector<std::string>{}, counted(runs), nullptr, c));
       }},
      {"GetStorageCatalogEx", "ST_GetCollection",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.GetStorageCatalogEx(std::vector<std::string>{}, counted(runs), nullptr, c));
       }},
      {"GetOwners", "ST_MyOwners",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.GetOwners(counted(runs), nullptr, c));
       }},
      {"GetStorageSet", "ST_GetCollection",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.GetStorageSet(std::nullopt, counted(runs), nullptr, c));
       }},
      {"GetUserStore", "ST_GetUserStore",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.GetUserStore("token", 2, counted(runs), nullptr, c));
       }},
      {"HardDelete", "ST_DelCollection",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.HardDelete(counted(runs), nullptr, c));
       }},
      {"SetOwnership", "ST_OwnCollection",
       [=](NkStorageUtility& f, platform::CancellationToken c, int* runs) {
         return error(f.SetOwnership(counted(runs), nullptr, c));
       }},
  };
}

// Adds to the fixture the usual starting point of a test and a builder for scripted answers.
class StorageFacade : public FacadeFixture {
 protected:
  // Signed in, the collection written and owned by this installation.
  void Owned() {
    // The ASSERT macros return from the function they stand in, so this helper has to return void.
    // Sign-in comes first because the write needs a session.
    ASSERT_EQ(game->SignIn(server.Port()), NkError::ErrorOk);
    ASSERT_EQ(game->Await(game->facade.StatusWrite()), NkError::ErrorOk);
    ASSERT_EQ(NkOwner::GetState(), State::Ownership);
  }
  // Puts content into the envelope of a successful answer. The text is inserted as it is, so it
  // must already be JSON: Answer("{}") gives {"call": {"errorCode": 12000000}, "content": {}}.
  static std::string Answer(const std::string& content) {
    return R"({"call": {"errorCode": 12000000}, "content": )" + content + "}";
  }
};

// Each case spoils or changes one field of a good configuration. The setters recorded by the
// service then show how far Initialize got before it returned.
TEST_F(StorageFacade, InitializeChecksTheFieldsInOrderAndKeepsWhatTheStepsBeforeTheFailingOneSet) {
  struct Case {
    const char* name;
    std::function<void(ashvale::NkConf&)> change;
    NkError result;
    std::string logLine;  // empty: none
    // Names of the service's setters in the order they ran; an empty list means the check failed
    // before anything was applied.
    std::vector<std::string> setters;
  };
  const std::vector<std::string> all{"SetServerInfo", "SetApplicationInfo", "SetDeviceId"};
  // The port edges differ: 65536 and -1 are refused with a log line before any setter runs, while
  // 0 passes that check and fails after SetServerInfo with no log line. 65535 is the highest port
  // accepted.
  const std::vector<Case> cases{
      {"port 65535", [](auto& c) { c.ServerPort = 65535; }, NkError::ErrorOk, "", all},
      {"port 65536", [](auto& c) { c.ServerPort = 65536; }, NkError::ErrorIllegalParameter,
       "Illegal  Nakama port number: 65536", {}},
      {"port -1", [](auto& c) { c.ServerPort = -1; }, NkError::ErrorIllegalParameter,
       "Illegal  Nakama port number: -1", {}},
      {"port 0", [](auto& c) { c.ServerPort = 0; }, NkError::ErrorIllegalParameter, "", {"SetServerInfo"}},
      {"blank server", [](auto& c) { c.ServerName = " \t"; }, NkError::ErrorIllegalParameter,
       "Empty Nakama server name", {}},
      {"no key", [](auto& c) { c.ServerKey.reset(); }, NkError::ErrorIllegalParameter, "Empty Nakama server key", {}},
      {"no api version", [](auto& c) { c.ApiVersion = ""; }, NkError::ErrorIllegalParameter, "Empty API version",
       {"SetServerInfo"}},
      {"no app id", [](auto& c) { c.AppId.reset(); }, NkError::ErrorIllegalParameter, "Empty appId",
       {"SetServerInfo"}},
      {"no app version", [](auto& c) { c.AppVersion = " "; }, NkError::ErrorIllegalParameter, "Empty app version",
       {"SetServerInfo"}},
      {"no platform", [](auto& c) { c.Platform = ""; }, NkError::ErrorIllegalParameter, "Empty plaform",
       {"SetServerInfo"}},
      {"no suid", [](auto& c) { c.NimbrelUserId = "\n"; }, NkError::ErrorIllegalParameter, "Empty SUID",
       {"SetServerInfo"}},
      {"no device", [](auto& c) { c.DeviceId.reset(); }, NkError::ErrorIllegalParameter, "Empty Device Id",
       {"SetServerInfo", "SetApplicationInfo"}},
      {"a log callback", [](auto& c) { c.LogCb = [](const std::string&) {}; }, NkError::ErrorOk, "",
       {"SetServerInfo", "SetApplicationInfo", "SetDeviceId", "SetDiagnosticLog"}},
  };
  // Gives the first refused case an earlier configuration to fall back on, under a host name that
  // no case uses.
  ashvale::NkConf accepted = facade_test::GoodConf(server.Port());
  accepted.ServerName = "accepted.example";
  ASSERT_EQ(game->facade.Initialize(accepted), NkError::ErrorOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The service appends to both lists, so without clearing them a case would also see the
    // entries of the cases before it.
    game->service->logLines.clear();
    game->service->setters.clear();
    ashvale::NkConf conf = facade_test::GoodConf(server.Port());
    // A host name of its own shows which case a kept value came from. It is set before the change
    // is applied, because the blank-server case overwrites it.
    conf.ServerName = std::string("case.") + c.name;
    c.change(conf);
    EXPECT_EQ(game->facade.Initialize(conf), c.result);
    EXPECT_EQ(game->service->logLines,
              c.logLine.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logLine});
    EXPECT_EQ(game->service->setters, c.setters);
    // The steps before the failing check stay applied; the kept configuration is the last accepted.
    if (c.setters == std::vector<std::string>{"SetServerInfo"} && !c.logLine.empty())
      EXPECT_EQ(game->service->GetSession()->NakamaHost, *conf.ServerName);
    // A refused configuration does not replace the kept one: after "port 65536" is refused,
    // Setup() still names "case.port 65535", the case accepted just before it.
    ASSERT_TRUE(game->facade.Setup());
    EXPECT_EQ(*game->facade.Setup()->ServerName, c.result.Success() ? *conf.ServerName : *accepted.ServerName);
    if (c.result.Success()) accepted = conf;
  }

  // The fixture's process, which has a service registered, goes away before one without a service
  // is started.
  game.reset();
  FacadeProcess bare(m_dir / "bare", /*registerService=*/false);
  EXPECT_EQ(bare.facade.Initialize(facade_test::GoodConf(server.Port())), NkError::ErrorNoServiceInstance);
  // The configuration was good, yet it is not kept when there is no service to apply it to.
  EXPECT_FALSE(bare.facade.Setup());
}

// Two ways to stop a call before it is sent: no registered service, then a token that is already
// cancelled.
TEST_F(StorageFacade, WithoutAServiceOrWhenCancelledNothingIsSentAndNoCallbackRuns) {
  // ApiInstance() is static, so the fixture's own service has to be gone before the check for a
  // null instance. The inner scope below likewise ends the bare process before a new one is made.
  game.reset();
  {
    FacadeProcess bare(m_dir / "bare", /*registerService=*/false);
    EXPECT_EQ(NkStorageUtility::ApiInstance(), nullptr);
    for (const Op& op : RecordOps()) {
      int runs = 0;
      // The empty braces pass a default token, which is not cancelled, so the missing service is
      // the reason for the error.
      EXPECT_EQ(bare.Await(op.call(bare.facade, {}, &runs)), NkError::ErrorNoServiceInstance) << op.name;
      EXPECT_EQ(runs, 0) << op.name;
    }
    EXPECT_EQ(bare.Await(bare.facade.Connect("Bootstrap")), NkError::ErrorNoServiceInstance);
    // Linking reports the missing session, not the missing service, so it has an error of its own
    // here.
    EXPECT_EQ(bare.Await(NkStorageUtility::LinkConnect("t", ashvale::NkAuthType::Custom, nullptr, {})),
              NkError::ErrorAuthNullSession);
    EXPECT_EQ(bare.Await(bare.facade.StatusWrite()), NkError::ErrorNoServiceInstance);
    EXPECT_EQ(bare.Await(bare.facade.DeleteValues(std::nullopt)), NkError::ErrorNoServiceInstance);
    EXPECT_EQ(NkStorageUtility::SessionSuid().first, NkError::ErrorNoServiceInstance);
    EXPECT_EQ(NkStorageUtility::SetSuid("x"), NkError::ErrorNoServiceInstance);
    EXPECT_EQ(bare.facade.WhoAmI(), "Not set up: null service instance");
    NkStorageUtility::WipeLocalCredentials();  // nothing to do
  }

  game = std::make_unique<FacadeProcess>(m_dir / "game");
  ASSERT_EQ(game->SignIn(server.Port()), NkError::ErrorOk);
  // Sign-in makes requests too; clearing the record here leaves the count at the end to the
  // cancelled calls alone.
  server.Record().Clear();
  platform::CancellationTokenSource cancelled;
  cancelled.Cancel();
  for (const Op& op : RecordOps()) {
    int runs = 0;
    EXPECT_EQ(game->Await(op.call(game->facade, cancelled.Token(), &runs)), NkError::ErrorCancelRequested) << op.name;
    // Callbacks may run in a later frame than the result, so a few frames pass before the counter
    // is trusted to be zero.
    for (int i = 0; i < 3; ++i) game->Frame();
    EXPECT_EQ(runs, 0) << op.name;
  }
  // The result of a cancelled lookup still has defined fields: the disposition equals the 2 passed
  // in, and the destination and both stamps are 0.
  const auto store = game->Await(game->facade.GetUserStore("t", 2, nullptr, nullptr, cancelled.Token()));
  EXPECT_EQ(store.Error, NkError::ErrorCancelRequested);
  EXPECT_EQ(std::vector<std::uint32_t>({store.Destination, store.Disposition, store.GamesparksStamp, store.NakamaStamp}),
            std::vector<std::uint32_t>({0, 2, 0, 0}));
  EXPECT_EQ(game->Await(game->facade.DeleteValues(std::nullopt, nullptr, cancelled.Token())),
            NkError::ErrorCancelRequested);
  EXPECT_EQ(StoreCalls(), 0);
}

// Each case scripts one error code for one operation and then compares both the error and the
// ownership state. The same code, 12000069, moves the state to NoRecord for a read but leaves it
// at Ownership for a write.
TEST_F(StorageFacade, AnsweredCodesMoveTheOwnershipStateOnlyAsEachOperationSays) {
  Owned();
  struct Case {
    const char* op;
    const char* rpcId;
    std::int32_t code;
    NkError error;
    // State expected after the answer, starting from Ownership.
    State after;
  };
  const std::vector<Case> cases{
      {"GetStorageStatus", "ST_GetCollectionInfo", 12000069, NkError::ErrorNoSaves, State::NoRecord},
      {"SetOwnership", "ST_OwnCollection", 12000084, NkError::ErrorNoDataRecordToOwn, State::NoRecord},
      {"GetStorageCatalog", "ST_GetCollection", 12000069, NkError::ErrorNoSaves, State::NoRecord},
      {"GetStorageCatalogEx", "ST_GetCollection", 12000069, NkError::ErrorNoSaves, State::NoRecord},
      {"GetStorageSet", "ST_GetCollection", 12000069, NkError::ErrorNoSaves, State::NoRecord},
      {"GetOwners", "ST_MyOwners", 12000069, NkError::ErrorNoSaves, State::NoRecord},
      // A write, the user-store lookup and a hard delete have no no-saves update.
      {"PostSetToStorage", "ST_WriteCollection", 12000069, NkError::ErrorNoSaves, State::Ownership},
      {"GetUserStore", "ST_GetUserStore", 12000069, NkError::ErrorNoSaves, State::Ownership},
      {"HardDelete", "ST_DelCollection", 12000069, NkError::ErrorNoSaves, State::Ownership},
      // Any other failure changes nothing.
      {"GetStorageStatus", "ST_GetCollectionInfo", 12000068, NkError::ErrorGetInfoQuery, State::Ownership},
      {"SetOwnership", "ST_OwnCollection", 12000015, NkError::ErrorOwnQuery, State::Ownership},
      {"HardDelete", "ST_DelCollection", 12000011, NkError::ErrorOpenDb, State::Ownership},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.code));
    // An earlier case may have left NoRecord, so ownership is taken again; otherwise an expected
    // Ownership could not be told from a state that was never reset.
    ASSERT_TRUE(game->Await(game->facade.SetOwnership()).Error.Success());
    ASSERT_EQ(NkOwner::GetState(), State::Ownership);
    // The script serves a single call. The next round begins with an unscripted SetOwnership,
    // which must reach the real store.
    store.ScriptCall(c.rpcId, StorageModule::Script{c.code, std::nullopt, {}, 1});
    for (const Op& op : RecordOps()) {
      // Chosen by name, since choosing by rpc id would run three operations for ST_GetCollection
      // and only the first would get the scripted answer.
      if (std::string(op.name) != c.op) continue;
      int runs = 0;
      EXPECT_EQ(game->Await(op.call(game->facade, {}, &runs)), c.error);
    }
    EXPECT_EQ(NkOwner::GetState(), c.after) << NkOwner::LineState();
  }

  // The no-saves answers give empty values.
  store.ScriptCall("ST_GetCollectionInfo", StorageModule::Script{12000069, std::nullopt, {}, 1});
  const auto status = game->Await(game->facade.GetStorageStatus());
  EXPECT_EQ(status.Count, 0);
  EXPECT_EQ(status.UserId, "");
  // A hard delete that succeeds leaves no record, and the server agrees.
  ASSERT_TRUE(game->Await(game->facade.SetOwnership()).Error.Success());
  // Ownership was taken again just above because the scripted no-saves answer had already set
  // NoRecord, which would hide the effect of the delete.
  EXPECT_TRUE(game->Await(game->facade.HardDelete()).Error.Success());
  EXPECT_EQ(NkOwner::GetState(), State::NoRecord);
  // This answer is not scripted, so it shows that the store itself no longer has the collection.
  EXPECT_EQ(game->Await(game->facade.GetStorageStatus()).Error, NkError::ErrorNoSaves);
}

// StatusWrite chains three calls: write, own, read the status. Their recorded order shows both the
// full chain and where a failure cuts it.
TEST_F(StorageFacade, StatusWriteWritesTheInitialisationRecordTakesOwnershipAndStopsAtTheFirstFailingStep) {
  ASSERT_EQ(game->SignIn(server.Port()), NkError::ErrorOk);
  // The socket's first status: an empty collection.
  EXPECT_TRUE(game->StepUntil([] { return NkOwner::GetState() == State::NoRecord; }));
  // The wait above lets the socket's first status arrive before the record is cleared, so what is
  // recorded next comes from StatusWrite.
  server.Record().Clear();
  ASSERT_EQ(game->Await(game->facade.StatusWrite()), NkError::ErrorOk);
  EXPECT_EQ(StoreCallOrder(),
            (std::vector<std::string>{"ST_WriteCollection", "ST_OwnCollection", "ST_GetCollectionInfo"}));
  EXPECT_EQ(NkOwner::GetState(), State::Ownership);
  const auto set = game->Await(game->facade.GetStorageSet(std::nullopt));
  ASSERT_EQ(set.Values.size(), 1u);
  const auto& [key, stored] = *set.Values.begin();
  EXPECT_EQ(key, "InitializationRecord");
  // Plain nlohmann::json sorts members by name and would list api_version first; the ordered type
  // keeps the order of the text, which the comparison below checks.
  const nlohmann::ordered_json record = nlohmann::ordered_json::parse(stored.Value);
  std::vector<std::string> members;
  for (const auto& [name, value] : record.at("initialization_record").items()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{"stamp", "api_version", "app_id", "app_version", "platform"}));
  EXPECT_EQ(record["initialization_record"]["api_version"], "4.7.33");
  // The platform comes from the engine's application object.
  EXPECT_EQ(record["initialization_record"]["platform"], game->engine->application().platform);
  EXPECT_NE(stored.Value.find("\n  "), std::string::npos);  // indented
  EXPECT_EQ(stored.Hash, NkStorageUtility::HashLocalValue(stored.Value));

  struct Case {
    const char* rpcId;
    std::int32_t code;
    std::vector<std::string> calls;
    std::string logLine;
  };
  // Each case fails one step later than the one before, so the expected call list grows from one
  // entry to three.
  const std::vector<Case> cases{
      {"ST_WriteCollection", 12000008, {"ST_WriteCollection"},
       "Error writing initial record " + NkError::ErrorCannotPrepareRecords.ToString()},
      {"ST_OwnCollection", 12000015, {"ST_WriteCollection", "ST_OwnCollection"},
       "Error writing ownership log " + NkError::ErrorOwnQuery.ToString()},
      {"ST_GetCollectionInfo", 12000068, {"ST_WriteCollection", "ST_OwnCollection", "ST_GetCollectionInfo"},
       "Error returning status " + NkError::ErrorGetInfoQuery.ToString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpcId);
    server.Record().Clear();
    game->service->logLines.clear();
    store.ScriptCall(c.rpcId, StorageModule::Script{c.code, std::nullopt, {}, 1});
    // The error keeps the code the server answered in Id, so the number can be compared directly.
    EXPECT_EQ(game->Await(game->facade.StatusWrite()).Id, c.code);
    EXPECT_EQ(StoreCallOrder(), c.calls);
    ASSERT_FALSE(game->service->logLines.empty());
    // Only the last line is compared, as other lines may be logged before it; the assertion above
    // keeps back() off an empty list.
    EXPECT_EQ(game->service->logLines.back(), c.logLine);
  }
}

// Follows a loss of ownership from the side that loses it: first the notification, then a write
// that is not acknowledged, then a read that still works.
TEST_F(StorageFacade, TheSecondInstallationTakesOwnershipAndTheFirstLearnsItThenHasItsWriteRefused) {
  Owned();
  std::vector<std::string> subjects;
  std::vector<std::string> writeFailOwners;
  ASSERT_TRUE(game->facade
                  .SetActiveDeviceNotification([&](const std::string& subject, const ashvale::NkStorageMessage&,
                                                   std::chrono::system_clock::time_point) { subjects.push_back(subject); })
                  .Success());
  ASSERT_TRUE(game->facade
                  .SetWriteFailNotification(
                      [&](const ashvale::NkStorageMessage& message) { writeFailOwners.push_back(message.Message); })
                  .Success());
  // Generation 1 of the record, kept so that the last read can show that generation 2 never
  // replaced it.
  const std::string before = facade_test::RecordValue("PlayerData", 1, 64);
  ASSERT_EQ(game->Await(game->facade.PostSetToStorage({{"PlayerData", before}})).Written.size(), 1u);

  // The same player on another device: the same game-server user, its own in-house id.
  const std::string other = "suid-facade-B";
  // Runs as a child process because the ownership state is static and two installations in one
  // process would share it. It uses the same device id, for the same server user, but its own data
  // folder and in-house id.
  testing_support::ChildProcess second({ASHVALE_STORAGE_CHILD, std::to_string(server.Port()), facade_test::kKey,
                                        (m_dir / "second").string(), facade_test::kDevice, other, "own"});
  std::string output;
  // Reading ends at "done" or after 30 seconds; the collected lines are printed when a later check
  // fails.
  second.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(30), [&](const std::string& line) {
    output += line + "\n";
    return line == "done";
  });
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_NE(output.find("owned Ownership"), std::string::npos) << output;

  // The notice is pushed by the server, so frames have to be stepped until it arrives; no call is
  // made here to ask for it.
  ASSERT_TRUE(game->StepUntil([&] { return !subjects.empty(); })) << output;
  EXPECT_EQ(subjects, std::vector<std::string>{"NimbrelUserIdSwitch"});
  EXPECT_EQ(NkOwner::GetState(), State::WithoutOwnership);

  // The next write is answered with nothing acknowledged, and the refusal names the owner.
  const auto refused =
      game->Await(game->facade.PostSetToStorage({{"PlayerData", facade_test::RecordValue("PlayerData", 2, 64)}}));
  // A refused write is not an error: Error is a success and Written is empty. A caller must look
  // at Written to learn whether its records were stored.
  EXPECT_TRUE(refused.Error.Success());
  EXPECT_TRUE(refused.Written.empty());
  // The refusal reaches the game as a separate message, possibly some frames after the write's
  // result.
  ASSERT_TRUE(game->StepUntil([&] { return !writeFailOwners.empty(); }));
  EXPECT_EQ(writeFailOwners, std::vector<std::string>{other});
  EXPECT_EQ(NkOwner::GetState(), State::WithoutOwnership);
  // Reading does not need ownership and does not bring it back. The value is still the first one,
  // so the refused write left the store unchanged.
  const auto set = game->Await(game->facade.GetStorageSet(std::vector<std::string>{"PlayerData"}));
  EXPECT_EQ(set.Values.at("PlayerData").Value, before);
  EXPECT_EQ(NkOwner::GetState(), State::WithoutOwnership);
}

// Answers that cannot be read in full must be dropped as a whole. Several name suid-other as
// owner, so an answer applied in part would show up as a changed state.
TEST_F(StorageFacade, ABrokenOrHostileAnswerGivesAnErrorAndLeavesTheOwnershipStateAlone) {
  Owned();
  // The line also names the context of the last update, so comparing it catches an update that set
  // the same state again, which GetState() would miss.
  const std::string line = NkOwner::LineState();
  struct Case {
    const char* name;
    const char* rpcId;
    std::string payload;
    // Null runs the case on each operation with the same rpc id; a name limits it to that one,
    // which keeps the 50 MB answer to a single run.
    const char* onlyOp = nullptr;
  };
  const std::vector<Case> cases{
      {"not JSON", "ST_GetCollectionInfo", "{\"call\": {\"errorCode\": 12000000}, \"content\": {"},
      {"a count of the wrong type", "ST_GetCollectionInfo",
       Answer(R"({"record_count": "many", "nimbrel_user_id": "suid-other"})")},
      {"an owner of the wrong type", "ST_GetCollectionInfo", Answer(R"({"nimbrel_user_id": 7})")},
      {"records as a list", "ST_GetCollection", Answer(R"({"nimbrel_user_id": "suid-other", "records": [1, 2]})")},
      {"an error code as text", "ST_OwnCollection", R"({"call": {"errorCode": "12000084"}})"},
      {"a 50 MB record", "ST_GetCollection",
       Answer(R"({"nimbrel_user_id": "suid-other", "records": {"PlayerData": {"value": ")" +
              std::string(50u * 1024 * 1024, 'A') + R"("}}})"),
       "GetStorageSet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Op& op : RecordOps()) {
      if (std::string(op.rpcId) != c.rpcId || (c.onlyOp && std::string(op.name) != c.onlyOp)) continue;
      // A script covers one call, so it is set again for each operation. "Records as a list", for
      // example, runs three times, once for each reader of ST_GetCollection.
      store.ScriptCall(c.rpcId, StorageModule::Script{std::nullopt, c.payload, {}, 1});
      int runs = 0;
      const NkError error = game->Await(op.call(game->facade, {}, &runs));
      // The kind of error is left open; the test requires only that the call does not succeed.
      EXPECT_FALSE(error.Success()) << op.name;
      EXPECT_EQ(NkOwner::LineState(), line) << op.name;
    }
  }
  // The state still follows a sound answer.
  EXPECT_EQ(game->Await(game->facade.GetStorageStatus()).Count, 1);
}

// Events are noted from three places, the ownership listener, the callback and the task's
// continuation, and their order in one list is then checked.
TEST_F(StorageFacade, CallbacksGetTheirOwnValuesAfterTheResultAndTheOwnershipIsUpdatedBeforeIt) {
  Owned();
  // After Owned() the state is already Ownership, so it is reset to give the answer something to
  // change. The listener is added afterwards and does not see the reset.
  NkOwner::ResetStatus();
  std::vector<std::string> events;
  const int listener = NkOwner::AddChangeListener(
      [&](const void*, const NkOwner::StateArgs& args) { events.push_back(std::string("owner ") + args.Context); });
  std::optional<NkStorageUtility::StatusResult> fromCallback;
  auto task = game->facade.GetStorageStatus([&](const NkStorageUtility::StatusResult& result) {
    events.push_back("callback");
    fromCallback = result;
  });
  (void)task.ContinueWith([&](const auto& done) {
    // The state is read inside the continuation, which shows that ownership was already updated
    // when the result was delivered.
    events.push_back(std::string("result ") + NkOwner::Name(NkOwner::GetState()) + " " +
                     std::to_string(done.Result().Count));
  });
  // Three events are expected: one from the listener, one from the callback and one from the
  // continuation.
  ASSERT_TRUE(game->StepUntil([&] { return fromCallback.has_value() && events.size() == 3; }));
  // The listener refers to the local list, so it must be removed before that list goes out of
  // scope.
  NkOwner::RemoveChangeListener(listener);
  // The state moved once, before the result; the callback may run before or after the result.
  std::vector<std::string> withoutCallback = events;
  // The callback's place is not fixed, so it is taken out of a copy; the full list is still used
  // below to count that it ran once.
  std::erase(withoutCallback, "callback");
  EXPECT_EQ(withoutCallback, (std::vector<std::string>{"owner GetCollectionInfo", "result Ownership 1"}));
  EXPECT_EQ(std::count(events.begin(), events.end(), "callback"), 1);
  EXPECT_EQ(fromCallback->Count, 1);
  EXPECT_EQ(fromCallback->UserId, kSuid);
  // An equal start time shows that the callback and the task describe the same call.
  EXPECT_EQ(fromCallback->Start, task.Result().Start);

  // A write's callback has the acknowledged hashes too, in a map of its own.
  std::optional<NkStorageUtility::WriteResult> written;
  const auto result = game->Await(game->facade.PostSetToStorage(
      {{"a", "1"}, {"b", "2"}}, [&](const NkStorageUtility::WriteResult& r) { written = r; }));
  ASSERT_TRUE(game->StepUntil([&] { return written.has_value(); }));
  EXPECT_EQ(written->Written, result.Written);
  // The expected hashes are computed in two ways, since NkMd5 and HashLocalValue agree on text
  // without surrounding white space.
  EXPECT_EQ(result.Written,
            (NkStorageUtility::Hashes{{"a", ashvale::NkMd5("1")}, {"b", NkStorageUtility::HashLocalValue("2")}}));
}

// Deleting here keeps the keys and replaces their values with "{}". The stored keys are looked up
// first, which is why an unknown key is not created.
TEST_F(StorageFacade, DeleteValuesOverwritesTheStoredKeysWithAnEmptyObjectInOneWrite) {
  Owned();
  ASSERT_TRUE(game->Await(game->facade.PostSetToStorage({{"a", "1"}, {"b", "2"}, {"c", "3"}})).Error.Success());
  const auto writes = [&] { return StoreCalls("ST_WriteCollection"); };
  // Reads the whole set from the store on each call, so the checks see what was stored and not a
  // local copy.
  const auto values = [&] {
    std::map<std::string, std::string> out;
    for (const auto& [key, stored] : game->Await(game->facade.GetStorageSet(std::nullopt)).Values)
      out[key] = stored.Value;
    return out;
  };

  int before = writes();
  EXPECT_EQ(game->Await(game->facade.DeleteValues(std::vector<std::string>{"b", "missing"})), NkError::ErrorOk);
  // One write covers the request although it names two keys: "b" is overwritten and "missing" is
  // left out.
  EXPECT_EQ(writes(), before + 1);
  EXPECT_EQ(values().at("b"), "{}");
  EXPECT_EQ(values().at("a"), "1");
  EXPECT_FALSE(values().contains("missing"));

  // None of the keys stored: still one write, with no records.
  before = writes();
  EXPECT_EQ(game->Await(game->facade.DeleteValues(std::vector<std::string>{"nothing"})), NkError::ErrorOk);
  EXPECT_EQ(writes(), before + 1);
  // No read has followed the write, so the newest entry is that write and its payload can be
  // inspected.
  const auto last = server.Record().Entries().back();
  ASSERT_EQ(last.rpcId, "ST_WriteCollection");
  EXPECT_TRUE(nlohmann::json::parse(last.rpcPayload).at("content").at("records").empty());

  // No list: every stored key.
  EXPECT_EQ(game->Await(game->facade.DeleteValues(std::nullopt)), NkError::ErrorOk);
  // This covers the initialisation record too: without a list it is overwritten like the others.
  for (const auto& [key, value] : values()) EXPECT_EQ(value, "{}") << key;

  // A failed catalogue is the result, and nothing is written.
  before = writes();
  // DeleteValues begins by reading the catalogue, so this script makes its first step fail.
  store.ScriptCall("ST_GetCollection", StorageModule::Script{12000010, std::nullopt, {}, 1});
  EXPECT_EQ(game->Await(game->facade.DeleteValues(std::nullopt)), NkError::ErrorGetQuery);
  EXPECT_EQ(writes(), before);
}

TEST_F(StorageFacade, TheExtendedCatalogueTrimsItsFieldsAndSkipsRecordsWithoutKeyOrRecord) {
  Owned();
  store.ScriptCall("ST_GetCollection",
                   StorageModule::Script{std::nullopt,
                                         Answer(R"({"nimbrel_user_id": "suid-facade-A", "updated": 5, "records": {
      "PlayerData": {"hash": " abc ", "writing_nimbrel_user_id": "\tsuid-x ", "app_version": " ", "updated": 1700000000123},
      " ": {"hash": "h"},
      "Gone": null}})"),
                                         {},
                                         1});
  // Three records go in and one comes out: the blank key and the null record are skipped. In the
  // remaining one " abc " becomes "abc", and the app version, a single space, becomes empty.
  const auto catalog = game->Await(game->facade.GetStorageCatalogEx(std::vector<std::string>{}));
  ASSERT_TRUE(catalog.Error.Success());
  EXPECT_EQ(catalog.UserId, kSuid);
  ASSERT_EQ(catalog.Catalog.size(), 1u);
  const auto& entry = catalog.Catalog.at("PlayerData");
  EXPECT_EQ(entry.Md5, "abc");
  EXPECT_EQ(entry.Owner, "suid-x");
  EXPECT_EQ(entry.AppVersion, "");
  // Key stays empty because the record has no such field; its name is the key of the map.
  EXPECT_EQ(entry.Key, "");
  // The server's updated value counts milliseconds since the epoch and must come back without
  // rounding.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(entry.Touched.time_since_epoch()).count(),
            1700000000123);

  // The catalogue carries the collection's user id even from a failed answer.
  store.ScriptCall("ST_GetCollection",
                   StorageModule::Script{std::nullopt,
                                         R"({"call": {"errorCode": 12000010}, "content": {"nimbrel_user_id": "u9"}})",
                                         {},
                                         1});
  const auto failed = game->Await(game->facade.GetStorageCatalog(std::vector<std::string>{}));
  EXPECT_EQ(failed.Error, NkError::ErrorGetQuery);
  // A caller can therefore read UserId after an error, while the catalogue itself stays empty.
  EXPECT_EQ(failed.UserId, "u9");
  EXPECT_TRUE(failed.Catalog.empty());
}

// Walks one process through its identities in order: before sign-in, signed in, in-house id
// blanked and restored, then wiped.
TEST_F(StorageFacade, IdentitiesUtilitiesAndTheWipeOfLocalCredentials) {
  EXPECT_EQ(game->facade.WhoAmI(),
            "Whoami:\n         Device ID = [DeviceId not yet defined]\n   NimbrelUserId = [RequestHeader not yet "
            "defined]\n Authenticating Id = [RequestHeader not yet defined]");
  // Before sign-in there is no identity to change or to read, and the two calls report this with
  // different errors.
  EXPECT_EQ(NkStorageUtility::SetSuid("x"), NkError::ErrorNoCall);
  EXPECT_EQ(NkStorageUtility::SessionSuid().first, NkError::ErrorUnknown);
  ASSERT_EQ(game->SignIn(server.Port()), NkError::ErrorOk);
  EXPECT_EQ(game->facade.WhoAmI(), std::string("Whoami:\n         Device ID = ") + facade_test::kDevice +
                                       "\n   NimbrelUserId = " + kSuid + "\n Authenticating Id = " +
                                       facade_test::kDevice);
  EXPECT_EQ(NkStorageUtility::SessionSuid(), std::make_pair(NkError::PlainCopyOf(NkError::ErrorOk), std::string(kSuid)));
  // A blank id is accepted and clears the identity, so the call succeeds but the next read fails
  // and the ownership state becomes AppOwnerNotSet.
  EXPECT_EQ(NkStorageUtility::SetSuid(" "), NkError::ErrorOk);
  EXPECT_EQ(NkStorageUtility::SessionSuid().first, NkError::ErrorUnknown);
  EXPECT_EQ(NkOwner::GetState(), State::AppOwnerNotSet);
  ASSERT_EQ(NkStorageUtility::SetSuid(kSuid), NkError::ErrorOk);

  // White space at both ends is removed before hashing, so "  value\n" and "value" give the same
  // hash.
  EXPECT_EQ(NkStorageUtility::HashLocalValue("  value\n"), NkStorageUtility::HashLocalValue("value"));
  EXPECT_EQ(NkStorageUtility::HashLocalValue("value"), ashvale::NkMd5("value"));
  // Text that does not parse, the empty string included, gives a fixed message and no exception.
  EXPECT_EQ(NkStorageUtility::FmtJson("{not json"), "Message Cannot Parse");
  EXPECT_EQ(NkStorageUtility::FmtJson(""), "Message Cannot Parse");
  EXPECT_EQ(NkStorageUtility::FmtJson(R"({"a":[1,{"b":null}]})"), "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ]\n}");

  game->facade.SetLogging("sink.example", 9999);
  // The preference keys are matched letter for letter, so a different spelling would not find the
  // stored value.
  EXPECT_EQ(game->engine->preferences().GetString("quor.nakama.issuelogsinkkey", ""), "sink.example");
  EXPECT_EQ(game->engine->preferences().GetInt("quor.nakama.issulelogsinkport", 0), 9999);

  // The wipe ends the sign-in: no cached token, no identity, no reconnect, the state reset.
  ashvale::NkStorageSession* session = game->service->GetSession();
  // Taken before the wipe, so that the reconnect flag can be read afterwards on the same
  // connection.
  const auto connection = session->ConnectionInstance;
  ASSERT_TRUE(connection);
  // The token has to be there first, or the check for an empty one after the wipe would prove
  // nothing.
  ASSERT_FALSE(game->engine->credentials().GetString(ashvale::NkStorageSession::PrefKeyName, "").empty());
  NkStorageUtility::WipeLocalCredentials();
  EXPECT_FALSE(connection->RetrySocketConnect);
  EXPECT_EQ(game->engine->credentials().GetString(ashvale::NkStorageSession::PrefKeyName, ""), "");
  EXPECT_EQ(session->AuthenticationType, ashvale::NkAuthType::None);
  EXPECT_EQ(session->AuthenticatingId, "");
  EXPECT_TRUE(session->Invalid);
  EXPECT_EQ(NkOwner::GetState(), State::NeverSet);
  server.Record().Clear();
  // With the authentication type gone, the call fails before a request is made, which the empty
  // server record confirms.
  EXPECT_EQ(game->Await(game->facade.GetStorageStatus()).Error, NkError::ErrorNoAuthType);
  EXPECT_TRUE(server.Record().Entries().empty());
}

}  // namespace
