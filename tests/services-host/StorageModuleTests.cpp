/*
 * Runs the collection store inside a game server on a free local port and calls its ST_ functions
 * over HTTP, building requests and reading answers with the game client's own types. The fixture
 * starts both, signs a device in and keeps its token; a call then carries that token, which
 * decides the user, and a session header, which names the installation. Most checks compare the
 * error code in the answer, since a refusal by the store still comes with HTTP status 200. State
 * lives in a temporary folder that outlasts a stop and a start. The last test also listens on
 * realtime sockets for what the store pushes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "StorageModule.h"
#include "platform/nakama/NakamaClient.h"
#include "platform/nakama/NakamaSocket.h"
#include "save/remote/NkJson.h"
#include "save/remote/NkMd5.h"
#include "save/remote/NkReq.h"
#include "save/remote/NkResp.h"
#include "support/TempDir.h"

namespace {

using ashvale::NkReqCall;
using ashvale::NkReqGet;
using ashvale::NkReqSimple;
using ashvale::NkReqUserStore;
using ashvale::NkReqWrite;
using ashvale::NkRespGet;
using ashvale::NkRespGetInfo;
using ashvale::NkRespMyOwners;
using ashvale::NkRespSimple;
using ashvale::NkRespUserStore;
using ashvale::NkRespWrite;
using ashvale::NkSessionHeader;
using loopback::GameServerModule;
using loopback::StorageModule;

// The server's options, the sign-in and the socket client share this key; it has to be the same in
// all three for the server to accept them.
constexpr const char* kKey = "storage-test-key";

// A game server with the collection store attached, kept in a state folder so that it can be
// started again on it; calls go over HTTP as the game's client sends them.
class StorageStore : public ::testing::Test {
 protected:
  // The folder has to exist before Start, because both state files are kept directly in it. The
  // token of this sign-in is the one Rpc uses unless a test passes another.
  void SetUp() override {
    std::filesystem::create_directories(m_dir);
    Start();
    token = SignIn("storage-device-01");
  }
  // Server and store are closed before the folder goes, so no file in it is still in use when it
  // is removed.
  ~StorageStore() override {
    Stop();
    std::filesystem::remove_all(m_dir);
  }

  // Builds both objects anew on the files in the folder, so a second call after Stop goes on from
  // the kept state. The store is attached before the server listens, so its functions are there
  // for the first request. Port 0 lets the system choose a free port, which is why callers ask
  // server->Port() each time, also after a restart.
  void Start() {
    server = std::make_unique<GameServerModule>(GameServerModule::Options{kKey, m_dir / "game-server.json", 7200});
    storage = std::make_unique<StorageModule>(StorageModule::Options{m_dir / "storage.sqlite"});
    ASSERT_EQ(storage->StateProblem(), "");
    storage->Attach(*server);
    ASSERT_TRUE(server->Start("127.0.0.1", 0));
  }
  // The server stops and goes first, because the store is attached to it and must outlive its last
  // request. The check lets this run twice, or after a Start that failed early. The files stay,
  // which the restart test relies on.
  void Stop() {
    if (server) server->Stop();
    server.reset();
    storage.reset();
  }

  // The key goes as the user name of basic authentication, with an empty password. An unknown
  // device gets a new account; a known one gets its old account with a token of its own. Without
  // an answer the check fails and the token is empty, and the test goes on.
  std::string SignIn(const std::string& deviceId) {
    httplib::Client client("127.0.0.1", server->Port());
    client.set_basic_auth(kKey, "");
    const auto result = client.Post("/v2/account/authenticate/device?create=true",
                                    nlohmann::json{{"id", deviceId}}.dump(), "application/json");
    EXPECT_TRUE(result && result->status == 200);
    return result ? nlohmann::json::parse(result->body).value("token", "") : "";
  }

  // The answer payload of one function call, as the client receives it.
  std::string Rpc(const std::string& id, const std::string& payload, const std::string& as = {}) {
    httplib::Client client("127.0.0.1", server->Port());
    // An empty "as" means the fixture's own sign-in.
    client.set_bearer_token_auth(as.empty() ? token : as);
    // The payload is itself text, so it is wrapped once more as a JSON string: {} travels as "{}"
    // in quotes. The answer's payload is unwrapped the same way below.
    const auto result = client.Post("/v2/rpc/" + id, nlohmann::json(payload).dump(), "application/json");
    // Failures below the level of the store come back as text in parentheses, so that a test can
    // compare them like any other answer.
    if (!result) return "(no answer)";
    if (result->status != 200) return "(status " + std::to_string(result->status) + ")";
    const nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
    // A body that is no object with a payload is handed back raw, which lets a test see an
    // injected answer such as "<html>".
    return body.is_object() && body.contains("payload") ? body["payload"].get<std::string>() : result->body;
  }

  // Gives -1 for an answer without a call part, a value that no test expects, so such an answer
  // fails the comparison.
  static std::int32_t CodeOf(const std::string& answer) {
    const auto read = NkRespSimple::FromJson(answer);
    return read && read->Call ? read->Call->ErrorCode : -1;
  }

  // The header sets only the installation named in the request. The call still goes out with the
  // fixture's token, so writes under two headers reach the same user's collection. The answer is
  // dereferenced unchecked: use Rpc where something other than a write answer may come back.
  NkRespWrite Write(const NkSessionHeader& as, std::vector<NkReqWrite::Kv> records) {
    return *NkRespWrite::FromJson(Rpc("ST_WriteCollection", NkReqWrite(&as, false, std::move(records)).ToJson()));
  }
  // No keys asks for the whole collection and no user for the caller's own. It sends the fixture's
  // header and token, and like Write it needs an answer that can be read.
  NkRespGet Get(std::optional<std::vector<std::string>> keys, bool metaOnly, std::optional<std::string> user = {}) {
    return *NkRespGet::FromJson(
        Rpc("ST_GetCollection", NkReqGet(&header, std::move(keys), metaOnly, true, false, std::move(user)).ToJson()));
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-storage");
  // Held by pointer so that Stop can destroy them and Start can make new ones within one test.
  std::unique_ptr<GameServerModule> server;
  std::unique_ptr<StorageModule> storage;
  std::string token;
  // The installation "suid-A", which the tests use as first owner. Its ClientTxId is compared with
  // the one in the answers.
  NkSessionHeader header = NkReqCall("4.7.33", "com.ashvale.game", "1.2.0", "Linux", "suid-A");
};

TEST_F(StorageStore, WritesReadsAndMetadataReadsGoThroughTheRecords) {
  const NkRespWrite written = Write(
      header, {NkReqWrite::Kv("PlayerData", "H4sIAAAA", false, false), NkReqWrite::Kv("Settings", "{}", true, false)});
  ASSERT_TRUE(written.Call);
  EXPECT_EQ(written.Call->ErrorCode, 12000000);
  // The answer repeats the transaction id of the request.
  EXPECT_EQ(written.Call->ClientTxId, header->ClientTxId);
  ASSERT_TRUE(written.Content && written.Content->Records);
  EXPECT_EQ(written.Content->Records->size(), 2u);
  // Each stored key is acknowledged with the MD5 of its value.
  EXPECT_EQ(written.Content->Records->at("PlayerData"), ashvale::NkMd5("H4sIAAAA"));
  // The MD5 of the two characters {}, written out so that the check does not rest on NkMd5 alone.
  EXPECT_EQ(written.Content->Records->at("Settings"), "99914b932bd37a50b983c5e7c90ae93b");

  const NkRespGet all = Get(std::nullopt, false);
  ASSERT_TRUE(all.Call && all.Content && all.Content->Records);
  EXPECT_EQ(all.Call->ErrorCode, 12000000);
  ASSERT_EQ(all.Content->Records->size(), 2u);
  const auto& player = *all.Content->Records->at("PlayerData");
  EXPECT_EQ(player.Value, "H4sIAAAA");
  EXPECT_EQ(player.Hash, ashvale::NkMd5("H4sIAAAA"));
  EXPECT_EQ(player.WritingNimbrelUserId, "suid-A");
  EXPECT_EQ(player.AppVersion, "1.2.0");
  // The length of "H4sIAAAA", as stored and not decoded.
  EXPECT_EQ(player.Size, 8);
  EXPECT_GT(player.Updated, 0);
  EXPECT_TRUE(all.Content->Records->at("Settings")->PublicField);
  EXPECT_EQ(Get(std::vector<std::string>{}, false).Content->Records->size(), 2u);  // an empty list means all

  // A key that is not stored is left out of the answer and is no error. A metadata read drops the
  // value but keeps its hash, so a client can compare without fetching.
  const NkRespGet meta = Get(std::vector<std::string>{"Settings", "Missing"}, true);
  ASSERT_TRUE(meta.Content && meta.Content->Records);
  ASSERT_EQ(meta.Content->Records->size(), 1u);
  EXPECT_FALSE(meta.Content->Records->at("Settings")->Value);
  EXPECT_EQ(meta.Content->Records->at("Settings")->Hash, "99914b932bd37a50b983c5e7c90ae93b");

  // Taking ownership makes the caller the owner; the summary and the events show it.
  EXPECT_EQ(CodeOf(Rpc("ST_OwnCollection", NkReqSimple(&header).ToJson())), 12000000);
  const auto info = NkRespGetInfo::FromJson(Rpc("ST_GetCollectionInfo", NkReqSimple(&header).ToJson()));
  ASSERT_TRUE(info && info->Content);
  EXPECT_EQ(info->Call->ErrorCode, 12000000);
  EXPECT_EQ(info->Content->KeyCount, 2);
  EXPECT_EQ(info->Content->NimbrelUserId, "suid-A");
  EXPECT_EQ(info->Content->OwnedCount, 1);
  // The three Get calls above: all records, the empty list and the metadata. Another read added
  // before this line changes the figure.
  EXPECT_EQ(info->Content->ReadCount, 3);
  const auto owners = NkRespMyOwners::FromJson(Rpc("ST_MyOwners", NkReqSimple(&header).ToJson()));
  ASSERT_TRUE(owners && owners->Content && owners->Content->Events);
  ASSERT_EQ(owners->Content->Events->size(), 1u);
  EXPECT_EQ((*owners->Content->Events)[0]->Suid, "suid-A");
  // One taking of ownership so far makes one event with a count of one.
  EXPECT_EQ((*owners->Content->Events)[0]->Count, 1);
  const auto store = NkRespUserStore::FromJson(Rpc("ST_GetUserStore", NkReqUserStore(&header, "login", 3).ToJson()));
  ASSERT_TRUE(store && store->Content);
  EXPECT_EQ(store->Content->Destination, 1u);

  // Deleting empties it.
  EXPECT_EQ(CodeOf(Rpc("ST_DelCollection", NkReqSimple(&header).ToJson())), 12000000);
  // After the deletion the summary gives the same code as for a collection that never held
  // anything.
  EXPECT_EQ(CodeOf(Rpc("ST_GetCollectionInfo", NkReqSimple(&header).ToJson())), 12000069);
}

TEST_F(StorageStore, AnEmptyCollectionAnswersNoSavesAndCannotBeOwned) {
  struct Case {
    const char* id;
    std::string request;
    std::int32_t code;
  };
  // Asking about an empty collection gives 12000069 and owning it 12000084, while deleting it,
  // fetching the user store and writing no records succeed. The cases run in this order on one
  // collection, so none of them may leave a record behind for the next.
  const std::vector<Case> cases = {
      {"ST_GetCollectionInfo", NkReqSimple(&header).ToJson(), 12000069},
      {"ST_GetCollection", NkReqGet(&header, std::nullopt, false, true, false, std::nullopt).ToJson(), 12000069},
      {"ST_MyOwners", NkReqSimple(&header).ToJson(), 12000069},
      {"ST_OwnCollection", NkReqSimple(&header).ToJson(), 12000084},
      {"ST_DelCollection", NkReqSimple(&header).ToJson(), 12000000},
      {"ST_GetUserStore", NkReqUserStore(&header, "t", 3).ToJson(), 12000000},
      {"ST_WriteCollection", NkReqWrite(&header, false, {}).ToJson(), 12000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(CodeOf(Rpc(c.id, c.request)), c.code);
  }
  // A write of no records leaves it empty.
  EXPECT_EQ(CodeOf(Rpc("ST_GetCollectionInfo", NkReqSimple(&header).ToJson())), 12000069);
}

TEST_F(StorageStore, AWriteFromAnotherInstallationThanTheOwnerStoresNothing) {
  // Nobody owns the collection yet, so this write is stored; the owner check matters only from the
  // next call on.
  Write(header, {NkReqWrite::Kv("PlayerData", "mine", false, false)});
  ASSERT_EQ(CodeOf(Rpc("ST_OwnCollection", NkReqSimple(&header).ToJson())), 12000000);

  // The same user and token with another installation: only the last argument differs from the
  // fixture's header.
  const NkSessionHeader other = NkReqCall("4.7.33", "com.ashvale.game", "1.2.0", "Linux", "suid-B");
  const NkRespWrite refused = Write(other, {NkReqWrite::Kv("PlayerData", "theirs", false, false)});
  // The refusal does not show in the code, which is that of success. A client learns of it from
  // the missing acknowledgement, so both have to be checked here.
  EXPECT_EQ(refused.Call->ErrorCode, 12000000);
  EXPECT_TRUE(refused.Content->Records->empty());  // no key acknowledged
  EXPECT_EQ(Get(std::nullopt, false).Content->Records->at("PlayerData")->Value, "mine");

  // Once it takes ownership, its writes are stored; the summary remembers the last owner.
  ASSERT_EQ(CodeOf(Rpc("ST_OwnCollection", NkReqSimple(&other).ToJson())), 12000000);
  EXPECT_EQ(Write(other, {NkReqWrite::Kv("PlayerData", "theirs", false, false)}).Content->Records->size(), 1u);
  const auto info = NkRespGetInfo::FromJson(Rpc("ST_GetCollectionInfo", NkReqSimple(&other).ToJson()));
  EXPECT_EQ(info->Content->NimbrelUserId, "suid-B");
  EXPECT_EQ(info->Content->LastOwner, "suid-A");
  // One for each of the two takings, by suid-A and then by suid-B.
  EXPECT_EQ(info->Content->OwnedCount, 2);
}

TEST_F(StorageStore, AnotherUsersCollectionShowsOnlyItsPublicRecords) {
  Write(header, {NkReqWrite::Kv("Secret", "s", false, false), NkReqWrite::Kv("Shown", "p", true, false)});
  const std::string otherToken = SignIn("storage-device-02");
  // The first device's user, whose collection the second sign-in asks for by id.
  const std::string myUser = server->UserIdOfDevice("storage-device-01");
  // The header still names suid-A, the writer of both records. The private one stays hidden all
  // the same, because the token belongs to another user.
  const auto read = NkRespGet::FromJson(
      Rpc("ST_GetCollection", NkReqGet(&header, std::nullopt, false, true, false, myUser).ToJson(), otherToken));
  ASSERT_TRUE(read && read->Content && read->Content->Records);
  EXPECT_EQ(read->Content->Records->size(), 1u);
  EXPECT_TRUE(read->Content->Records->count("Shown"));
  // The other user's own collection is empty.
  EXPECT_EQ(CodeOf(Rpc("ST_GetCollectionInfo", NkReqSimple(&header).ToJson(), otherToken)), 12000069);
}

TEST_F(StorageStore, RequestsThatAreNotRecordsAnswerTheirCodes) {
  const std::string call = NkReqSimple(&header).ToJson();
  // Cuts the inner object out of {"call":{...}}: the eight characters in front and the closing
  // brace go, nine in all. From a text of 30 characters the 21 from position 8 remain. This needs
  // ToJson to write the call first and without blanks; the cases below join their own content to
  // it.
  const std::string callBody = call.substr(std::string(R"({"call":)").size(), call.size() - 9);
  NkSessionHeader blankApp = header;
  // A single space has to count as blank, just as an empty text would.
  blankApp->AppId = " ";
  struct Case {
    const char* name;
    const char* id;
    std::string payload;
    std::int32_t code;
  };
  // The code tells how far the request got: 12000002 when the payload is no JSON object, 12000014
  // when the call or the content is absent, 12000012 for a blank field in the call, 12000013 for
  // content of the wrong form.
  const std::vector<Case> cases = {
      {"not JSON", "ST_GetCollectionInfo", "not json", 12000002},
      {"no payload", "ST_GetCollectionInfo", "", 12000002},
      {"a list", "ST_GetCollectionInfo", "[]", 12000002},
      {"no call", "ST_GetCollectionInfo", "{}", 12000014},
      {"call null", "ST_MyOwners", NkReqSimple(nullptr).ToJson(), 12000014},
      {"a blank field in the call", "ST_GetCollectionInfo", NkReqSimple(&blankApp).ToJson(), 12000012},
      {"no content", "ST_WriteCollection", call, 12000014},
      {"records not a list", "ST_WriteCollection", R"({"call":)" + callBody + R"(,"content":{"records":{}}})",
       12000013},
      {"a blank key", "ST_WriteCollection",
       R"({"call":)" + callBody + R"(,"content":{"records":[{"key":" ","value":"v"}]}})", 12000013},
      {"no value", "ST_WriteCollection", R"({"call":)" + callBody + R"(,"content":{"records":[{"key":"k"}]}})",
       12000013},
      {"a key that is a number", "ST_GetCollection", R"({"call":)" + callBody + R"(,"content":{"keys":[1]}})",
       12000013},
      {"a negative token type", "ST_GetUserStore",
       R"({"call":)" + callBody + R"(,"content":{"token":"t","token_type":-1}})", 12000013},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodeOf(Rpc(c.id, c.payload)), c.code);
  }
  EXPECT_EQ(CodeOf(Rpc("ST_GetCollectionInfo", NkReqSimple(&header).ToJson())), 12000069);  // nothing was stored
}

TEST_F(StorageStore, TestsScriptCodesBodiesAndDelays) {
  // Scripts for one function are used up in the order they were added. This one answers its code
  // for two calls, the next gives a raw body once, after 50 ms.
  storage->ScriptCall("ST_GetCollectionInfo", StorageModule::Script{12000006, std::nullopt, {}, 2});
  storage->ScriptCall("ST_GetCollectionInfo",
                      StorageModule::Script{std::nullopt, "not json", std::chrono::milliseconds(50)});
  const std::string request = NkReqSimple(&header).ToJson();
  for (int i = 0; i < 2; ++i) {
    const auto scripted = NkRespGetInfo::FromJson(Rpc("ST_GetCollectionInfo", request));
    ASSERT_TRUE(scripted && scripted->Call);
    EXPECT_EQ(scripted->Call->ErrorCode, 12000006);
    // A scripted code still comes in a regular answer that repeats the request's transaction id.
    EXPECT_EQ(scripted->Call->ClientTxId, header->ClientTxId);
  }
  EXPECT_EQ(Rpc("ST_GetCollectionInfo", request), "not json");
  EXPECT_THROW(NkRespGetInfo::FromJson("not json"), ashvale::NkJsonError);
  EXPECT_EQ(CodeOf(Rpc("ST_GetCollectionInfo", request)), 12000069);  // the scripts are used up

  // The game server's own faults reach these functions too: a body that is not JSON, a refusal.
  server->InjectFault("rpc/ST_GetCollection", GameServerModule::Answer("<html>", 200));
  EXPECT_EQ(Rpc("ST_GetCollection", request), "<html>");
  server->InjectFault("rpc/ST_GetCollection", GameServerModule::Refuse(503, 14));
  EXPECT_EQ(Rpc("ST_GetCollection", request), "(status 503)");
}

TEST_F(StorageStore, KeysAreDataAndTheCollectionOutlivesARestart) {
  // Keys that would do harm as a path, as SQL or as unescaped JSON, along with non-ASCII text and
  // a reserved device name of Windows.
  const std::vector<std::string> keys = {
      "../../etc/passwd", "'; DROP TABLE records; --", "a\"b\\c", "Ünïcødé ✓", "/abs/path", "CON"};
  std::vector<NkReqWrite::Kv> records;
  // Each value contains its key, so records that were mixed up would show.
  for (const std::string& key : keys) records.emplace_back(key, "value of " + key, false, false);
  ASSERT_EQ(Write(header, records).Content->Records->size(), keys.size());
  // Taken so that the restart has an owner to keep as well as the records.
  ASSERT_EQ(CodeOf(Rpc("ST_OwnCollection", NkReqSimple(&header).ToJson())), 12000000);

  // New server and store objects on the same files: whatever is read below must come from disk.
  Stop();
  Start();
  token = SignIn("storage-device-01");  // the same account, from the kept state
  const NkRespGet read = Get(std::nullopt, false);
  ASSERT_TRUE(read.Content && read.Content->Records);
  ASSERT_EQ(read.Content->Records->size(), keys.size());
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(read.Content->Records->count(key));
    EXPECT_EQ(read.Content->Records->at(key)->Value, "value of " + key);
  }
  EXPECT_EQ(read.Content->NimbrelUserId, "suid-A");
  // The state folder holds the two state files (and SQLite's own), no file named after a key.
  for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.starts_with("storage.sqlite") || name.starts_with("game-server")) << name;
  }
}

TEST_F(StorageStore, TheRequestRecordKeepsTheLoginTokenAndValuesOnlyAsHashes) {
  Write(header, {NkReqWrite::Kv("PlayerData", "the-save-value", false, false)});
  Rpc("ST_GetUserStore", NkReqUserStore(&header, "facebook-login-token", 2).ToJson());
  bool sawStore = false;
  // Goes through every recorded request, so neither text may show up under another function
  // either.
  for (const auto& entry : server->Record().Entries()) {
    const std::string line = loopback::RequestRecord::Line(entry);
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("facebook-login-token")));
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("the-save-value")));
    if (entry.rpcId == "ST_GetUserStore") {
      sawStore = true;
      // The hash stays in the line, so equal tokens can still be recognised without being
      // readable.
      EXPECT_THAT(line, testing::HasSubstr(loopback::SecretHash("facebook-login-token")));
    }
    if (entry.rpcId == "ST_WriteCollection") {
      EXPECT_THAT(line, testing::HasSubstr("md5:" + ashvale::NkMd5("the-save-value")));
    }
  }
  // Without this the test would pass even if the user store call had never been recorded.
  EXPECT_TRUE(sawStore);
}

}  // namespace

namespace {

// A realtime socket of one sign-in, noting the storage notifications it is pushed.
class PushedTo {
 public:
  // The client is built before the socket that takes it, which follows the order of the members
  // below.
  PushedTo(const GameServerModule& server, const std::string& token)
      : m_client(kKey, "http", "127.0.0.1", server.Port()),
        m_socket(m_client, platform::nakama::SocketEventThread::Socket) {
    // Set before connecting, because the store pushes its status as soon as the socket is up. The
    // handler runs on the socket's thread while the test reads the list on its own, hence the
    // lock.
    m_socket.SetReceivedNotification([this](const platform::nakama::Notification& n) {
      std::lock_guard lock(m_mutex);
      // The notification's content is an envelope whose "content" is again JSON in text form, so
      // it is parsed twice.
      const nlohmann::json envelope = nlohmann::json::parse(n.Content);
      m_seen.push_back({n.Subject, nlohmann::json::parse(envelope.at("content").get<std::string>())});
    });
    platform::nakama::Session session;
    session.AuthToken = token;
    auto connect = m_socket.ConnectAsync(session, false);
    EXPECT_TRUE(WaitFor([&] { return connect.IsCompleted(); }));
    EXPECT_TRUE(connect.IsCompletedSuccessfully());
  }

  struct Seen {
    std::string subject;
    nlohmann::json payload;
  };
  // Returns copies made under the lock, so the caller can look at them while more arrive. The list
  // may be empty: wait for a count before taking its front.
  std::vector<Seen> Of(const std::string& subject) {
    std::lock_guard lock(m_mutex);
    std::vector<Seen> out;
    for (const Seen& seen : m_seen) {
      if (seen.subject == subject) out.push_back(seen);
    }
    return out;
  }
  // Looks up to 500 times, 5 ms apart, so about 2.5 seconds, then once more. It holds no lock
  // itself, since conditions that call Of take it.
  bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
  }
  // Satisfied by more than the count too; a test that needs an exact number has to compare the
  // size afterwards.
  bool WaitForCount(const std::string& subject, std::size_t count) {
    return WaitFor([&] { return Of(subject).size() >= count; });
  }

 private:
  platform::nakama::Client m_client;
  platform::nakama::Socket m_socket;
  std::mutex m_mutex;
  std::vector<Seen> m_seen;
};

TEST_F(StorageStore, TheStorePushesTheStatusOnConnectAnOwnerSwitchToOtherSignInsAndARefusedWriteToItsWriter) {
  // Written and owned before the sockets connect, so that the status they get has a record and an
  // owner to report.
  Write(header, {NkReqWrite::Kv("PlayerData", "mine", false, false)});
  ASSERT_EQ(CodeOf(Rpc("ST_OwnCollection", NkReqSimple(&header).ToJson())), 12000000);

  // Two more sign-ins of the same device: the same user, each with its own socket.
  const std::string tokenB = SignIn("storage-device-01");
  PushedTo a(*server, token);
  PushedTo b(*server, tokenB);
  ASSERT_TRUE(a.WaitForCount("ConnectionStatusInfo", 1));
  ASSERT_TRUE(b.WaitForCount("ConnectionStatusInfo", 1));
  const nlohmann::json status = b.Of("ConnectionStatusInfo").front().payload;
  EXPECT_EQ(status.at("record_count"), 1);
  EXPECT_EQ(status.at("nimbrel_user_id"), "suid-A");
  EXPECT_EQ(status.at("client_log"), "");
  // Each push gets its own batch id as long as no test has fixed one.
  EXPECT_NE(status.at("batch_id"), a.Of("ConnectionStatusInfo").front().payload.at("batch_id"));

  // B's installation writes while A owns the collection: only B's socket hears of it, with A's id.
  const NkSessionHeader other = NkReqCall("4.7.33", "com.ashvale.game", "1.2.0", "Linux", "suid-B");
  // Both the header and the token are B's here: the header makes the write a refused one, the
  // token decides which socket is told.
  const std::string refused =
      Rpc("ST_WriteCollection",
          NkReqWrite(&other, false, {NkReqWrite::Kv("PlayerData", "theirs", false, false)}).ToJson(), tokenB);
  EXPECT_EQ(CodeOf(refused), 12000000);
  ASSERT_TRUE(b.WaitForCount("WriteDispositionFail", 1));
  EXPECT_EQ(b.Of("WriteDispositionFail").front().payload.at("message"), "suid-A");

  // B takes ownership: A's socket is told the new owner, B's own is not.
  storage->SetBatchId("batch-repeat");
  ASSERT_EQ(CodeOf(Rpc("ST_OwnCollection", NkReqSimple(&other).ToJson(), tokenB)), 12000000);
  ASSERT_TRUE(a.WaitForCount("NimbrelUserIdSwitch", 1));
  const nlohmann::json switched = a.Of("NimbrelUserIdSwitch").front().payload;
  EXPECT_EQ(switched.at("nimbrelUserId"), "suid-B");
  EXPECT_EQ(switched.at("batch_id"), "batch-repeat");
  // Taking it again changes no owner and pushes nothing more; A's refused write is told to A only.
  ASSERT_EQ(CodeOf(Rpc("ST_OwnCollection", NkReqSimple(&other).ToJson(), tokenB)), 12000000);
  // A lost ownership above, so its own write is now the refused one. Waiting for that notice also
  // gives a repeated switch notice time to arrive before the count is checked.
  Rpc("ST_WriteCollection", NkReqWrite(&header, false, {NkReqWrite::Kv("PlayerData", "x", false, false)}).ToJson());
  ASSERT_TRUE(a.WaitForCount("WriteDispositionFail", 1));
  EXPECT_EQ(a.Of("WriteDispositionFail").front().payload.at("batch_id"), "batch-repeat");
  EXPECT_EQ(a.Of("NimbrelUserIdSwitch").size(), 1u);
  EXPECT_TRUE(b.Of("NimbrelUserIdSwitch").empty());
  // Still only the refusal from B's first write; A's did not reach this socket.
  EXPECT_EQ(b.Of("WriteDispositionFail").size(), 1u);
}

}  // namespace
