/*
 * Drives the storage service against a loopback game server and checks what its callers get back:
 * error codes, callbacks, kept hashes, retries and settings. A test forces an answer in one of two
 * ways: a script makes the store answer with a given code or text, and an injected fault makes the
 * server refuse or delay the request. Queued calls and queued callbacks move on only when a frame
 * drains their queue, so the tests step frames, or hold them back on purpose to show what does not
 * need one. The order of set-up matters: scripts and faults go in before the call they are meant
 * for, and settings of the service are made again after a new process starts.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "StorageFixture.h"
#include "platform/async/CancellationToken.h"
#include "save/remote/NkMd5.h"
#include "save/remote/NkNakamaQueue.h"
#include "save/remote/NkNotificationQueue.h"
#include "support/SilentGameServer.h"

namespace {

using ashvale::NkCompleted;
using ashvale::NkError;
using ashvale::NkRespGetInfo;
using ashvale::NkRespSimple;
using ashvale::NkRespUserStore;
using ashvale::NkRespWrite;
using ashvale::NkWriteCollection;
using loopback::StorageModule;
using storage_test::kSuid;
using storage_test::StorageFixture;

// Adds a table of the record calls to the fixture, so that a rule shared by them can be checked in
// one loop, and two short helpers for a read and a write without callbacks.
class StorageService : public StorageFixture {
 protected:
  // One record call of each kind, as a function of its callback counter.
  struct Op {
    const char* name;
    // The id the store's script is registered under, so it must match what the service really
    // calls; a wrong id would leave the script unused.
    const char* rpcId;
    // Yields only the error, because each call has its own response type and one function type has
    // to fit them all. The int is the callback's run counter.
    std::function<platform::Task<NkError>(ashvale::NkStorageService&, platform::CancellationToken, int*)> call;
  };
  // Each entry starts its call with usable arguments and reduces the response to its error in a
  // continuation. A record call added to the service needs an entry here, or the loops over this
  // table pass without having tried it.
  static std::vector<Op> Ops() {
    // The generic parameter lets one callback accept any response type. It holds the counter's
    // address, so the counter must live until the callback has run, which can be some frames after
    // the result. The entries copy this lambda because they outlive the function.
    const auto counted = [](int* runs) { return [runs](const auto&) { return ++*runs; }; };
    return {
        {"WriteCollection", "ST_WriteCollection",
         [counted](ashvale::NkStorageService& s, platform::CancellationToken c, int* runs) {
           NkWriteCollection records = s.BeginCollection();
           (void)s.AddCollectionFile(records, "PlayerData", "v", false, false);
           return s.WriteCollection(records, false, counted(runs), nullptr, c).ContinueWith([](auto t) {
             return t.Result().Error;
           });
         }},
        {"GetCollection", "ST_GetCollection",
         [counted](ashvale::NkStorageService& s, platform::CancellationToken c, int* runs) {
           return s.GetCollection({}, false, false, false, "", counted(runs), nullptr, c).ContinueWith([](auto t) {
             return t.Result().Error;
           });
         }},
        {"GetMyOwners", "ST_MyOwners",
         [counted](ashvale::NkStorageService& s, platform::CancellationToken c, int* runs) {
           return s.GetMyOwners(counted(runs), nullptr, c).ContinueWith([](auto t) { return t.Result().Error; });
         }},
        {"GetCollectionInfo", "ST_GetCollectionInfo",
         [counted](ashvale::NkStorageService& s, platform::CancellationToken c, int* runs) {
           return s.GetCollectionInfo(counted(runs), nullptr, c).ContinueWith([](auto t) { return t.Result().Error; });
         }},
        {"SetStorageOwnership", "ST_OwnCollection",
         [counted](ashvale::NkStorageService& s, platform::CancellationToken c, int* runs) {
           return s.SetStorageOwnership(counted(runs), nullptr, c).ContinueWith([](auto t) {
             return t.Result().Error;
           });
         }},
        {"HardDelete", "ST_DelCollection",
         [counted](ashvale::NkStorageService& s, platform::CancellationToken c, int* runs) {
           return s.HardDelete(counted(runs), nullptr, c).ContinueWith([](auto t) { return t.Result().Error; });
         }},
        {"GetUserStore", "ST_GetUserStore",
         [counted](ashvale::NkStorageService& s, platform::CancellationToken c, int* runs) {
           return s.GetUserStore("token", 3, counted(runs), nullptr, c).ContinueWith([](auto t) {
             return t.Result().Error;
           });
         }},
    };
  }

  // On a store without saves this answers ErrorNoSaves, so several tests take that error as the
  // sign that the call went to the store and back.
  NkRespGetInfo Info() { return Await(service->GetCollectionInfo(nullptr, nullptr, {})); }
  // The add is checked with EXPECT because ASSERT needs a function that returns nothing. A record
  // that is refused therefore fails the test, but the others are still written.
  NkRespWrite Write(const std::map<std::string, std::string>& records) {
    NkWriteCollection collection = service->BeginCollection();
    for (const auto& [key, value] : records)
      EXPECT_TRUE(service->AddCollectionFile(collection, key, value, false, false).Success());
    return Await(service->WriteCollection(collection, false, nullptr, nullptr, {}));
  }
};

// Tries all 100 codes from 12000000 to 12000099, one scripted answer per call, and compares each
// with the client's own error table.
TEST_F(StorageService, EveryScriptedCodeReachesTheCallerWithItsIdAndTextAndUnknownCodesAreNoEntry) {
  int entries = 0;
  for (std::int32_t code = 12000000; code <= 12000099; ++code) {
    store.ScriptCall("ST_GetCollectionInfo", StorageModule::Script{code, std::nullopt, {}, 1});
    const NkRespGetInfo answer = Info();
    const NkError expected = NkError::FromId(code);
    SCOPED_TRACE(code);
    // An id without an entry comes back as 12000047.
    EXPECT_EQ(answer.Error.Id, expected.Id);
    EXPECT_EQ(answer.Error.Name, expected.Name);
    // A code sent by the store is an ordinary answer, so it is not marked for reporting; only
    // exceptions on the client's side are.
    EXPECT_FALSE(answer.Error.Reportable);
    // Counts a code when the table gives back the same id. 12000099 has no entry, comes back as
    // 12000047 and adds 0, while 12000047 itself adds 1.
    entries += expected.Id == code ? 1 : 0;
  }
  // Of the 100 codes 85 have an entry. Adding or removing an error in this range changes the
  // number.
  EXPECT_EQ(entries, 85);
  // Every record call reads its code the same way.
  for (const Op& op : Ops()) {
    store.ScriptCall(op.rpcId, StorageModule::Script{12000069, std::nullopt, {}, 1});
    int runs = 0;
    EXPECT_EQ(Await(op.call(*service, {}, &runs)), NkError::ErrorNoSaves) << op.name;
  }
}

// Three groups: text with nothing usable in it gives ErrorUnknown, a readable call block gives its
// code, and text that cannot be parsed gives the call's own RPC error. A null call block and a
// missing one are told apart, and a code must be a JSON number: 12000000 is read, "12000000" in
// quotes is not.
TEST_F(StorageService, AnswerTextsGiveTheirErrors) {
  struct Case {
    std::string text;
    NkError error;
    bool reportable;
  };
  // A blank answer is already the session's ErrorUnknown (an RPC without payload), which the
  // service passes on.
  const std::vector<Case> cases{
      {"", NkError::ErrorUnknown, false},
      {"  \n ", NkError::ErrorUnknown, false},
      {"null", NkError::ErrorUnknown, false},
      {R"({"call": null})", NkError::ErrorNullCallBlock, false},
      {"{}", NkError::ErrorUnknown, false},
      {R"({"call": {"errorCode": 12000000}})", NkError::ErrorOk, false},
      {R"({"call": {"errorCode": 12000069}})", NkError::ErrorNoSaves, false},
      {R"({"call": {"errorCode": 12000099}})", NkError::ErrorNoEntry, false},
      {"not json", NkError::ErrorGetCollectionInfoRpc, true},
      {R"({"call": {"errorCode": "12000000"}})", NkError::ErrorGetCollectionInfoRpc, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    store.ScriptCall("ST_GetCollectionInfo", StorageModule::Script{std::nullopt, c.text, {}, 1});
    const NkRespGetInfo answer = Info();
    EXPECT_EQ(answer.Error, c.error) << answer.Error.Name;
    EXPECT_EQ(answer.Error.Reportable, c.reportable);
    // The exception text and the flag go together: there is a message exactly when the error is
    // reportable.
    EXPECT_EQ(answer.Error.ExceptionMessage.empty(), !c.reportable);
  }
  // A store answer that the client cannot use at all is passed on as the call's error.
  server.InjectFault("rpc/ST_GetCollectionInfo", loopback::GameServerModule::Refuse(500, 13));
  const NkRespGetInfo refused = Info();
  EXPECT_EQ(refused.Error, NkError::ErrorNakamaRpcApiException);
  EXPECT_FALSE(refused.Error.Reportable);
  EXPECT_EQ(refused.Error.NakamaGrpcCode, 0);  // a plain copy between layers
}

// Both conditions are answered on the client before anything is sent, yet the caller's callback
// must still run, or code that waits for it would hang.
TEST_F(StorageService, ACancelledCallOrOneWithoutAHeaderSendsNothingAndStillRunsItsCallback) {
  platform::CancellationTokenSource cancelled;
  cancelled.Cancel();
  for (const Op& op : Ops()) {
    SCOPED_TRACE(op.name);
    int runs = 0;
    EXPECT_EQ(Await(op.call(*service, cancelled.Token(), &runs)), NkError::ErrorCancelRequested);
    // The callback may come from a later drain than the result, so frames run until it has. The
    // counter belongs to this pass of the loop and must not go away first. The return value can be
    // ignored, since the next check fails if the wait ran out.
    StepUntil([&] { return runs > 0; });
    EXPECT_EQ(runs, 1);
  }
  EXPECT_EQ(StoreCalls(), 0);

  StartProcess(/*withAppInfo=*/false);
  for (const Op& op : Ops()) {
    SCOPED_TRACE(op.name);
    int runs = 0;
    EXPECT_EQ(Await(op.call(*service, {}, &runs)), NkError::ErrorApplicationInfo);
    StepUntil([&] { return runs > 0; });
    EXPECT_EQ(runs, 1);
  }
  EXPECT_EQ(StoreCalls(), 0);
  // The record outlasts a new process, so this covers the cancelled calls of the first loop as
  // well.
  EXPECT_TRUE(server.Record().Entries().empty());  // not even a sign-in
}

TEST_F(StorageService, OnlyAnAcknowledgedWriteKeepsItsNonBlankHashes) {
  // Four hashes, of which one is usable: " " is a blank key, "b" has an empty hash and "c" a null
  // one. Only "a" may reach the session. The text is a fragment of JSON; the script below puts the
  // outer braces around it.
  const std::string hashes = R"("content": {"field_hashes": {"a": "h1", " ": "h2", "b": "", "c": null}})";
  store.ScriptCall("ST_WriteCollection",
                   StorageModule::Script{std::nullopt, R"({"call": {"errorCode": 12000000}, )" + hashes + "}", {}, 1});
  const NkRespWrite written = Write({{"a", "x"}});
  EXPECT_TRUE(written.Success());
  EXPECT_EQ(written.Content->Records->size(), 4u);  // the caller gets the whole map
  EXPECT_EQ(service->Session().UploadHashes, (std::map<std::string, std::string>{{"a", "h1"}}));

  // A refused write is not what the server holds: its hashes are not kept.
  store.ScriptCall("ST_WriteCollection",
                   StorageModule::Script{std::nullopt,
                                         R"({"call": {"errorCode": 12000008}, "content": {"field_hashes": {"k": ")" +
                                             ashvale::NkMd5("v") + R"("}}})",
                                         {},
                                         1});
  EXPECT_EQ(Write({{"k", "v"}}).Error, NkError::ErrorCannotPrepareRecords);
  EXPECT_FALSE(service->Session().UploadHashes.contains("k"));
  // The refused answer carried the MD5 of "v", the very value added next. Had it been kept, the
  // filter would take the record for one already saved, and the retry would never be sent.
  ASSERT_TRUE(service->SetDuplicateFilter(true).Success());
  NkWriteCollection retry = service->BeginCollection();
  EXPECT_TRUE(service->AddCollectionFile(retry, "k", "v", false, false).Success());
}

TEST_F(StorageService, TheDuplicateFilterComparesTrimmedKeysAndValuesWithTheAcknowledgedHash) {
  ASSERT_TRUE(Write({{"k", "v"}}).Success());  // the store answers the value's MD5
  ASSERT_EQ(service->Session().UploadHashes.at("k"), ashvale::NkMd5("v"));
  struct Case {
    std::string key, value;
    NkError filtered;
  };
  // The stored hash is that of "v" under "k". " v\t" trims to "v" and "  k " to "k", so both count
  // as repeats; "w" has another hash and passes. A blank key or an empty value is refused before
  // hashes matter.
  const std::vector<Case> cases{{"k", " v\t", NkError::ErrorAddCollectionHash},
                                {"  k ", "v", NkError::ErrorAddCollectionHash},
                                {"k", "w", NkError::ErrorOk},
                                {" ", "v", NkError::ErrorIllegalParameter},
                                {"k", "", NkError::ErrorIllegalParameter}};
  for (const bool filterOn : {true, false}) {
    ASSERT_TRUE(service->SetDuplicateFilter(filterOn).Success());
    for (const Case& c : cases) {
      SCOPED_TRACE((filterOn ? "on: '" : "off: '") + c.key + "' '" + c.value + "'");
      NkWriteCollection collection = service->BeginCollection();
      const bool illegal = c.filtered == NkError::ErrorIllegalParameter;
      // Illegal input is refused with the filter on or off, a repeat only with it on. For "k" and
      // " v\t" that means ErrorAddCollectionHash when on and ErrorOk when off; for " " and "v" it
      // is ErrorIllegalParameter both times.
      const NkError expected = filterOn || illegal ? c.filtered : NkError::ErrorOk;
      EXPECT_EQ(service->AddCollectionFile(collection, c.key, c.value, true, false), expected);
      // A refused record must leave the collection as it was, here empty.
      EXPECT_EQ(collection.size(), expected.Success() ? 1u : 0u);
      if (expected.Success()) {
        const auto& kv = collection.at(c.key);  // kept under the key as given
        // Trimming serves the comparison only. With the filter off, " v\t" is kept with its blank
        // and tab.
        EXPECT_EQ(kv.Value, c.value);
        EXPECT_TRUE(kv.Compressed);
      }
    }
  }
}

TEST_F(StorageService, CallbacksRunOnTheMainThreadAfterTheResultOrAtOnceWithoutTheQueue) {
  std::vector<std::string> order;
  auto task = service->GetCollectionInfo(
      [&](const NkRespGetInfo& answer) {
        order.push_back("callback " + answer.Error.Name);
        return 1;
      },
      nullptr, {});
  (void)task.ContinueWith([&](const auto&) { order.push_back("result"); });
  // The result completes first; the callback runs from the queue's drain, on the main thread.
  ASSERT_TRUE(StepUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"result", "callback " + NkError::ErrorNoSaves.Name}));
  // The callback returned 1, but the result was complete before it ran, so its number cannot get
  // in and stays 0.
  EXPECT_EQ(task.Result().CallbackResult, 0);

  // A throwing queued callback is logged by the drain and does not stop it.
  bool later = false;
  // The return type is written out because a lambda that only throws would otherwise be deduced to
  // return void.
  auto throwing =
      service->GetCollectionInfo([](const NkRespGetInfo&) -> int { throw std::runtime_error("boom"); }, nullptr, {});
  ASSERT_TRUE(StepUntil([&] { return throwing.IsCompleted(); }));
  ashvale::NkNotificationQueue::Instance(nullptr)->Enqueue([&] { later = true; });
  Frame();
  EXPECT_TRUE(later);

  // Without the queue the callback runs at once: its number is kept, its exception reported.
  service->Session().NotifyQueue = nullptr;
  const NkRespGetInfo direct = Await(service->GetCollectionInfo([](const NkRespGetInfo&) { return 7; }, nullptr, {}));
  EXPECT_EQ(direct.CallbackResult, 7);
  const NkRespGetInfo failed = Await(service->GetCollectionInfo(
      [](const NkRespGetInfo&) -> int { throw std::runtime_error("callback broke"); }, nullptr, {}));
  // The exception takes the place of the store's own answer in the result. With the queue the same
  // exception is only logged, and the caller sees nothing of it.
  EXPECT_EQ(failed.Error, NkError::ErrorGetCollectionInfoCallback);
  EXPECT_TRUE(failed.Error.Reportable);
  EXPECT_EQ(failed.Error.ExceptionMessage, "callback broke");
}

TEST_F(StorageService, TheUserStoreLookupGoesPastTheQueueAndAnUnreadableAnswerKeepsTheDefault) {
  ASSERT_TRUE(Info().Error == NkError::ErrorNoSaves);  // signed in, the token is live
  // The call above has just sent an ST_GetCollectionInfo, which would spoil the count of 0
  // expected below.
  server.Record().Clear();
  // Without a frame: the lookup is sent at once, a queued call waits for the next drain.
  auto queued = service->GetCollectionInfo(nullptr, nullptr, {});
  auto direct = service->GetUserStore("fb-token", 2, nullptr, nullptr, {});
  // Stepping frames here would drain the queue and send the other call too, so the difference
  // between the two could not be seen.
  ASSERT_TRUE(
      WaitWithoutFrames([&] { return server.Record().Count("/v2/rpc/ST_GetUserStore", "ST_GetUserStore") == 1; }));
  EXPECT_EQ(server.Record().Count("/v2/rpc/ST_GetCollectionInfo", "ST_GetCollectionInfo"), 0);
  EXPECT_TRUE(Await(direct).Success());
  (void)Await(queued);

  store.ScriptCall("ST_GetUserStore", StorageModule::Script{std::nullopt, R"({"call": {"errorCode": "x"}})", {}, 1});
  const NkRespUserStore unreadable = Await(service->GetUserStore("t", 3, nullptr, nullptr, {}));
  // The same kind of bad code gives GetCollectionInfo a reportable RPC error. Here the content is
  // present and all zeros, so a caller has to look at the error before using the numbers.
  EXPECT_EQ(unreadable.Error, NkError::ErrorUnknown);
  EXPECT_FALSE(unreadable.Error.Reportable);
  ASSERT_TRUE(unreadable.Content);
  EXPECT_EQ(unreadable.Content->Destination, 0u);
  EXPECT_EQ(unreadable.Content->Disposition, 0u);
  EXPECT_EQ(unreadable.Content->NakamaStamp, 0u);
}

TEST_F(StorageService, TheCallHeaderIsStoredEvenWhenInvalidAndItsTransactionIdLastsUntilTheNext) {
  struct Case {
    std::string appVersion, platform;
    NkError error;
  };
  // The second row has both fields blank and names the app version, so that one is checked before
  // the platform. The rows also show that refused information replaces the header: the empty
  // platform is what the session then holds.
  for (const Case& c : std::vector<Case>{{"1.2.0", "", NkError::ErrorNullEmptyPlatform},
                                         {" ", "", NkError::ErrorNullEmptyAppVersion},
                                         {"1.2.0", "Linux", NkError::ErrorOk}}) {
    EXPECT_EQ(service->SetApplicationInfo("1", "app", c.appVersion, c.platform, kSuid), c.error);
    ASSERT_TRUE(service->Session().RequestHeader);
    EXPECT_EQ(service->Session().RequestHeader->Platform, c.platform);
  }
  const std::string first = service->Session().RequestHeader->ClientTxId;
  EXPECT_TRUE(first.starts_with(std::string(kSuid) + "-"));
  // The id is the suid, one hyphen and 36 more characters.
  EXPECT_EQ(first.size(), std::string(kSuid).size() + 1 + 36);
  (void)Info();
  (void)Info();
  ASSERT_TRUE(service->SetApplicationInfo("1", "app", "1.2.0", "Linux", kSuid).Success());
  const std::string second = service->Session().RequestHeader->ClientTxId;
  EXPECT_NE(first, second);
  (void)Info();
  std::vector<std::string> sent;
  for (const auto& entry : server.Record().Entries()) {
    // Skips the requests of the sign-in, which are in the same record.
    if (entry.rpcId == "ST_GetCollectionInfo")
      sent.push_back(nlohmann::json::parse(entry.rpcPayload).at("call").at("clientTxId").get<std::string>());
  }
  // Two calls under the first header and one under the second: the id belongs to the header, not
  // to the single call.
  EXPECT_EQ(sent, (std::vector<std::string>{first, first, second}));
}

TEST_F(StorageService, SettersRefuseWhatCannotWorkAndKeepTheEarlierSettings) {
  struct Server {
    std::string host;
    int port;
    std::string key;
    NkError result;
  };
  for (const Server& s : std::vector<Server>{{"example.org", 0, "k", NkError::ErrorIllegalParameter},
                                             {"", 7350, "k", NkError::ErrorIllegalParameter},
                                             {"example.org", 7350, " ", NkError::ErrorIllegalParameter},
                                             {"example.org", 70000, "k", NkError::ErrorOk}}) {
    // Puts a known server back before each row, so a refused row can be seen to have changed
    // nothing.
    ASSERT_TRUE(service->SetServerInfo("first.example", 1, "first", true).Success());
    EXPECT_EQ(service->SetServerInfo(s.host, s.port, s.key, false), s.result) << s.host << ":" << s.port;
    EXPECT_EQ(service->Session().NakamaHost, s.result.Success() ? s.host : "first.example");
  }
  const std::string clusters =
      R"([{"name": "live", "url": "live.example", "server_key": "lk", "https": true, "port": 443}])";
  EXPECT_EQ(service->LoadNamedCluster("staging", clusters), NkError::ErrorIllegalParameter);
  // Still the host of the last accepted row above: an unknown cluster name changes nothing.
  EXPECT_EQ(service->Session().NakamaHost, "example.org");
  EXPECT_TRUE(service->LoadNamedCluster("live", clusters).Success());
  EXPECT_EQ(service->Session().NakamaHost, "live.example");
  EXPECT_TRUE(service->Session().NakamaSecureFlag);

  EXPECT_EQ(service->MakeClient(), NkError::ErrorIClientExists);

  struct Reconnects {
    int shortest, longest, count;
    NkError result;
  };
  // The shortest wait must be below the longest, so 5 and 5 is refused just as 6 and 5 is, and
  // negative numbers are refused too. A nearly fixed wait therefore needs a pair such as 3600 and
  // 3601.
  for (const Reconnects& r : std::vector<Reconnects>{{5, 5, 3, NkError::ErrorIllegalParameter},
                                                     {6, 5, 3, NkError::ErrorIllegalParameter},
                                                     {-1, 5, 3, NkError::ErrorIllegalParameter},
                                                     {1, 5, -3, NkError::ErrorIllegalParameter},
                                                     {2, 9, 4, NkError::ErrorOk}}) {
    EXPECT_EQ(service->SetReconnects(r.shortest, r.longest, r.count), r.result) << r.shortest << " " << r.longest;
  }
  EXPECT_EQ(service->Session().MinReconnect, 2);
  EXPECT_EQ(service->Session().MaxReconnect, 9);
  EXPECT_EQ(service->Session().MaxReconnectCount, 4);

  // No call has signed in during this test, so there is no connection to switch retries on.
  EXPECT_EQ(service->SetRetryConnect(false), NkError::ErrorNoConnectionInstance);
  EXPECT_EQ(service->Version(), "4.7.33");
}

TEST_F(StorageService, TheTokenAccessorsReadTheSessionFirstAndTheCacheOtherwise) {
  EXPECT_EQ(service->GetNakamaJWT(), "");
  service->SetNakamaJWT("cached.jwt.text");
  EXPECT_EQ(service->GetNakamaJWT(), "cached.jwt.text");
  service->Session().Token = "live.jwt.text";
  EXPECT_EQ(service->GetNakamaJWT(), "live.jwt.text");
  service->SetNakamaJWT("");
  // A blank live token counts as none, so the accessor falls back to the cache, which is now
  // empty.
  service->Session().Token = " ";
  EXPECT_EQ(service->GetNakamaJWT(), "");
  // After an empty text the credentials hold no key at all, rather than a key with an empty value.
  EXPECT_FALSE(engine->credentials().HasKey(ashvale::NkStorageSession::PrefKeyName));
}

TEST_F(StorageService, AGlobalRetryConfigurationRetriesAFailingStoreAndACallerCanCancelIt) {
  // Two refusals of the server in a row, then its answer: three tries get through.
  server.InjectFault("rpc/ST_GetCollectionInfo", loopback::GameServerModule::Refuse(503, 14));
  // Each injected fault is used up by one request, so the two lines refuse the first two tries and
  // the third gets the store's answer.
  server.InjectFault("rpc/ST_GetCollectionInfo", loopback::GameServerModule::Refuse(503, 14));
  auto retry = std::make_shared<ashvale::NkRetryConfiguration>();
  retry->maxAttempts = 3;
  // A short delay, so the two waits between the tries hardly slow the test.
  retry->baseDelay = std::chrono::milliseconds(10);
  service->SetGlobalRetryConfiguration(retry);
  EXPECT_EQ(Info().Error, NkError::ErrorNoSaves);
  EXPECT_EQ(server.Record().Count("/v2/rpc/ST_GetCollectionInfo"), 3);

  // A refusal of the call itself is not tried again.
  server.Record().Clear();
  server.InjectFault("rpc/ST_GetCollectionInfo", loopback::GameServerModule::Refuse(400, 3));
  EXPECT_EQ(Info().Error, NkError::ErrorNakamaRpcApiException);
  // A retry would have made this 2.
  EXPECT_EQ(server.Record().Count("/v2/rpc/ST_GetCollectionInfo"), 1);

  // Cancelled while the server holds the answer back: the call ends as cancelled.
  server.InjectFault("rpc/ST_GetCollectionInfo", loopback::GameServerModule::Delay(std::chrono::milliseconds(2000)));
  platform::CancellationTokenSource source;
  auto held = service->GetCollectionInfo(nullptr, nullptr, source.Token());
  for (int i = 0; i < 5; ++i) Frame();
  // Shows that the call is really waiting on the server, so the cancellation meets a request under
  // way and not one already answered.
  EXPECT_FALSE(held.IsCompleted());
  source.Cancel();
  EXPECT_EQ(Await(held).Error, NkError::ErrorCancelRequested);
}

// A write over the socket to a game server that went quiet after the handshake fails once its
// time-out ends; the silence then drops the connection, which asks for a reconnect; and what the
// store held before is still there, the failed write free to go through later.
TEST_F(StorageService, AWriteOverTheSocketToASilentServerFailsAndKeepsWhatWasSaved) {
  ASSERT_TRUE(service->UseSocket(true).Success());
  ASSERT_TRUE(Write({{"PlayerData", "level 7"}}).Success());
  // The starting count for the check near the end that the failed write never got to this server.
  ASSERT_EQ(server.Record().Count("/ws", "ST_WriteCollection"), 1);
  const std::string token = engine->credentials().GetString(ashvale::NkStorageSession::PrefKeyName, "");
  // The quiet server cannot be relied on for a sign-in, so the rest of the test depends on a token
  // in the cache.
  ASSERT_FALSE(token.empty());

  // The next process signs in from its cached token and connects to the quiet server.
  testing_support::SilentGameServer silent(testing_support::SilentGameServer::Hearing::Deaf);
  StartProcess(true, silent.Port());
  ASSERT_TRUE(service->UseSocket(true).Success());
  ASSERT_TRUE(service->SetReconnects(3600, 3601, 300).Success());  // none starts during the test
  // Set ahead of the write, so that its failure and the drop of the connection come within
  // seconds.
  service->Session().RealtimeTimeouts = {std::chrono::seconds(1), std::chrono::seconds(3)};
  const NkRespWrite failed = Write({{"PlayerData", "level 8"}});
  // A time-out has its own error: a server that refuses gives ErrorNakamaRpcApiException instead.
  EXPECT_EQ(failed.Error, NkError::ErrorNakamaRpcException);
  EXPECT_EQ(silent.Accepted(), 1);
  // Without an acknowledgement no hash is kept, so the duplicate filter could not hold back a
  // later try with the same value.
  EXPECT_FALSE(service->Session().UploadHashes.contains("PlayerData"));
  ASSERT_TRUE(StepUntil([&] { return ashvale::NkNakamaQueue::Instance()->Reconnects() == 1; }));
  // The reconnect has been counted but is still in its long wait. If it had started, the session
  // might no longer be in the state the drop left.
  EXPECT_TRUE(service->Session().Invalid);
  EXPECT_FALSE(service->Session().ConnectionInstance);
  // Losing the connection must not cost the cached token, which the next process signs in with.
  // The comparison is inside EXPECT_TRUE, so a failure does not print the token.
  EXPECT_TRUE(engine->credentials().GetString(ashvale::NkStorageSession::PrefKeyName, "") == token);

  // Back on the game server: the collection is the one saved before, and the failed write goes through.
  StartProcess();
  // The new process has a new service, so the socket has to be switched on again.
  ASSERT_TRUE(service->UseSocket(true).Success());
  const ashvale::NkRespGet saved =
      Await(service->GetCollection({"PlayerData"}, false, false, false, "", nullptr, nullptr, {}));
  ASSERT_TRUE(saved.Success()) << saved.Error.Name;
  ASSERT_TRUE(saved.Content && saved.Content->Records && saved.Content->Records->contains("PlayerData"));
  const auto& record = saved.Content->Records->at("PlayerData");
  ASSERT_TRUE(record && record->Value);
  EXPECT_EQ(*record->Value, "level 7");
  // Still the one write from the first process: "level 8" was lost with the quiet server and
  // nothing sent it again by itself.
  EXPECT_EQ(server.Record().Count("/ws", "ST_WriteCollection"), 1);
  EXPECT_TRUE(Write({{"PlayerData", "level 8"}}).Success());
}

}  // namespace
