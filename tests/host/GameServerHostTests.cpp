#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "app/QVNakamaSessionApi.h"
#include "host/Host.h"
#include <set>
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/DeviceIdStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HideFlags.h"
#include "save/NkStorageService.h"
#include "save/NkStorageUtility.h"
#include "save/remote/NkNakamaQueue.h"
#include "save/remote/NkNotificationQueue.h"
#include "save/remote/NkReq.h"
#include "save/remote/NkResp.h"
#include "services/IdLinkEvent.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;
using loopback::RequestRecord;

// The game's own server key, so the loopback server takes the game's sign-in.
std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

std::string StoredPreference(const std::filesystem::path& data, const std::string& key,
                             const char* file = "preferences.json") {
  const nlohmann::json stored = nlohmann::json::parse(testing_support::ReadFileText(data / file));
  return stored.contains(key) ? stored[key].value("v", "") : "";
}

// The sign-in secrets are kept in the credentials file.
std::string StoredCredential(const std::filesystem::path& data, const std::string& key) {
  return StoredPreference(data, key, "credentials.json");
}

class GameServerHost : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start("127.0.0.1", 0)); }
  ~GameServerHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program against the test's server, as its own process, in real time: the
  // sign-in starts with the services, after the first scene's 3 s, and has the rest of the 6 s.
  int RunProgram(const std::filesystem::path& logFile) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 360 --data-dir '" +
                                m_data.string() + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --game-server http://127.0.0.1:" + std::to_string(server.Port()) + " > '" +
                                logFile.string() + "' 2>&1";
    return std::system(command.c_str());
  }

  int Count(const std::string& path) { return server.Record().Count(path); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-game-server");
  const std::filesystem::path m_data = m_dir / "data";
  GameServerModule server{GameServerModule::Options{ServerKeyOfTheContent(), {}, 7200}};
};

TEST_F(GameServerHost, TheFirstStartSignsTheDeviceInAndTheSecondRestoresItsTokenWithNoSecretInAnyLine) {
  std::filesystem::create_directories(m_dir);

  ASSERT_EQ(RunProgram(m_dir / "first.log"), 0);
  // The install's own id, made at its first start.
  const std::string deviceId = host_test::StoredDeviceId(m_data);
  ASSERT_TRUE(platform::DeviceIdStore::IsWellFormed(deviceId)) << deviceId;
  const std::string userId = server.UserIdOfDevice(deviceId);
  ASSERT_FALSE(userId.empty()) << testing_support::ReadFileText(m_dir / "first.log");
  EXPECT_EQ(Count("/v2/account/authenticate/device"), 1);
  EXPECT_EQ(Count("/v2/account"), 1);
  EXPECT_EQ(server.Record().Count("/v2/rpc/set_nimbrel_id", "set_nimbrel_id"), 1);
  EXPECT_FALSE(server.NimbrelIdOf(userId).empty());
  // The token is kept for the next start, and the account's id is linked once.
  const std::string token = StoredCredential(m_data, ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN);
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(StoredCredential(m_data, ashvale::IdLinkEvent::KEY_NAKAMA), userId);

  ASSERT_EQ(RunProgram(m_dir / "second.log"), 0);
  // The second start signs in with the stored token: no device authentication, the same user.
  EXPECT_EQ(Count("/v2/account/authenticate/device"), 1);
  ASSERT_EQ(Count("/v2/account"), 2);
  std::vector<loopback::RecordedRequest> fetches;
  for (const auto& entry : server.Record().Entries()) {
    if (entry.path == "/v2/account") fetches.push_back(entry);
  }
  EXPECT_EQ(fetches.back().status, 200);
  EXPECT_EQ(fetches.back().userId, userId);
  EXPECT_EQ(fetches.back().tokenHash, loopback::SecretHash(token));
  EXPECT_EQ(StoredCredential(m_data, ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN), token);

  // Neither the token (nor any of its three parts) nor the device id is in a log or record line.
  std::vector<std::string> secrets{deviceId, token};
  for (std::size_t start = 0, dot; start <= token.size(); start = dot + 1) {
    dot = token.find('.', start);
    if (dot == std::string::npos) dot = token.size();
    secrets.push_back(token.substr(start, dot - start));
  }
  for (const char* log : {"first.log", "second.log"}) {
    const std::string text = testing_support::ReadFileText(m_dir / log);
    EXPECT_NE(text.find("[Nakama] Connect to server: 127.0.0.1"), std::string::npos) << log;
    EXPECT_EQ(text.find("[Error]"), std::string::npos) << log << "\n" << text;
    for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << log;
  }
  for (const auto& entry : server.Record().Entries()) {
    const std::string line = RequestRecord::Line(entry);
    for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

// The friend service's start is the game's first sign-in: the device, its account, the in-house id,
// the friend profile's windows and the child lock, once each; the friend tag and the user id are
// stored. A profile the server gives a tag reaches the stored tag on the next start.
TEST_F(GameServerHost, TheFriendServiceSignsInAtStartAndStoresTheFriendTagAndTheUserId) {
  std::filesystem::create_directories(m_dir);
  ASSERT_EQ(RunProgram(m_dir / "first.log"), 0);
  const std::string userId = server.UserIdOfDevice(host_test::StoredDeviceId(m_data));
  ASSERT_FALSE(userId.empty()) << testing_support::ReadFileText(m_dir / "first.log");
  std::vector<std::string> calls;
  for (const auto& entry : server.Record().Entries()) calls.push_back(entry.rpcId.empty() ? entry.path : entry.rpcId);
  EXPECT_EQ(Count("/v2/account/authenticate/device"), 1);
  for (const char* call : {"/v2/account", "set_nimbrel_id", "get_metadata", "is_child"})
    EXPECT_EQ(std::count(calls.begin(), calls.end(), call), 1) << call << ": " << testing::PrintToString(calls);
  EXPECT_EQ(StoredPreference(m_data, "__NAKAMA_USERID"), userId);
  const nlohmann::json stored = nlohmann::json::parse(testing_support::ReadFileText(m_data / "preferences.json"));
  ASSERT_TRUE(stored.contains("FRIEND_TAG"));
  EXPECT_EQ(StoredPreference(m_data, "FRIEND_TAG"), "");
  const std::string first = testing_support::ReadFileText(m_dir / "first.log");
  EXPECT_EQ(first.find("[Error]"), std::string::npos) << first;

  server.SetUserProfile(userId, "Ember Camp", R"({"tag":"EMB77","dragon_power":9})");
  ASSERT_EQ(RunProgram(m_dir / "second.log"), 0);
  EXPECT_EQ(Count("/v2/account/authenticate/device"), 1);
  EXPECT_EQ(server.Record().Count("/v2/rpc/get_metadata", "get_metadata"), 2);
  EXPECT_EQ(StoredPreference(m_data, "FRIEND_TAG"), "EMB77");
  EXPECT_EQ(StoredPreference(m_data, "__NAKAMA_USERID"), userId);
}

// The loopback services started as scripts/run starts them (state in <data>/services, the key from
// the game's settings), then one run of the game against them: the run's user has a collection
// store on that server, empty until cloud save writes to it.
TEST(GameServerServices, AfterARunTheServicesAnswerTheRunsUserThatItsCollectionIsEmpty) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-services");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data / "services");
  testing_support::ChildProcess services(
      {ASHVALE_SERVICES_EXECUTABLE, "--state-dir", (data / "services").string(), "--settings",
       (std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json").string()});
  std::string url;
  services.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(20), [&](const std::string& line) {
    if (line.starts_with("game-server ")) url = line.substr(12);
    return !url.empty();
  });
  ASSERT_TRUE(url.starts_with("http://127.0.0.1:")) << url;

  host_test::StoreTermsAccepted(data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 360 --data-dir '" + data.string() +
                              "' --content '" + ASHVALE_CONTENT_DIR + "' --game-server " + url + " > '" +
                              (dir / "run.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(dir / "run.log");
  const std::string token = StoredCredential(data, ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN);
  ASSERT_FALSE(token.empty()) << testing_support::ReadFileText(dir / "run.log");

  // The run's session asks for its collection's summary, as the storage client sends it.
  const platform::ApplicationInfo app;
  const ashvale::NkSessionHeader header =
      ashvale::NkReqCall("4.7.33", app.identifier, app.version, app.platform, "host-test");
  httplib::Client client(url);
  client.set_bearer_token_auth(token);
  const auto result = client.Post("/v2/rpc/ST_GetCollectionInfo",
                                  nlohmann::json(ashvale::NkReqSimple(&header).ToJson()).dump(), "application/json");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200) << result->body;
  const auto answer =
      ashvale::NkRespGetInfo::FromJson(nlohmann::json::parse(result->body).at("payload").get<std::string>());
  ASSERT_TRUE(answer && answer->Call);
  EXPECT_EQ(answer->Call->ErrorCode, 12000069);
  EXPECT_EQ(answer->Call->ClientTxId, header->ClientTxId);

  EXPECT_EQ(WEXITSTATUS(services.Signal(SIGTERM)), 0);
  EXPECT_TRUE(std::filesystem::exists(data / "services" / "storage.sqlite"));
  std::filesystem::remove_all(dir);
}

// A game-server URL the host cannot use ends the run before anything starts, with the reason.
TEST(GameServerOption, AnUnusableUrlEndsTheRunWithTheReason) {
  struct Case {
    const char* url;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"http://game.example.org:7350", "plain http is allowed only to this machine"},
      {"127.0.0.1:7350", "must start with http:// or https://"},
      {"http://127.0.0.1:7350/v2", "no user, path or anything else"},
      {"https://player:secret@game.example.org", "no user, path or anything else"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-game-server-url");
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.frames = 5;
    options.dt = 1.0 / 60.0;
    options.dataDir = dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.gameServer = c.url;
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find("the --game-server URL cannot be used"), std::string::npos);
    EXPECT_NE(log.Errors().front().find(c.reason), std::string::npos) << log.Errors().front();
    EXPECT_FALSE(log.Contains("stopped after"));
    EXPECT_FALSE(log.Contains("secret"));
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

namespace {

// A played game in the host against the loopback server: the storage client's transaction queue
// is made once, hidden, and outlives every scene change, the storage facade finds the one storage
// service the start-up registered, and nothing is sent to the collection store while nobody asks.
TEST_F(GameServerHost, TheStorageQueueIsMadeOnceSurvivesThePlayedScenesAndSendsNothingUnasked) {
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.frames = 900;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.autoPlay = true;
  options.seed = 7;
  options.gameServer = "http://127.0.0.1:" + std::to_string(server.Port());
  std::set<std::string> scenes;
  std::set<const platform::GameObject*> queues;
  int framesWithQueue = 0, framesAfterIt = 0, hiddenFrames = 0;
  std::set<const ashvale::INkStorageService*> storageServices;
  int framesWithStorage = 0, framesWithService = 0;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    scenes.insert(engine->activeSceneName());
    if (ashvale::INkStorageService* service = ashvale::NkStorageUtility::ApiInstance()) {
      storageServices.insert(service);
      ++framesWithService;
      framesWithStorage += dynamic_cast<ashvale::NkStorageService*>(service) && service->GetSession() ? 1 : 0;
    }
    int here = 0;
    for (platform::GameObject* root : engine->RootObjects()) {
      if (root->Name() != ashvale::NkNakamaQueue::kObjectName) continue;
      ++here;
      queues.insert(root);
      if (platform::GetHideFlags(*root) == platform::HideFlags::HideInHierarchy) ++hiddenFrames;
    }
    if (!queues.empty()) {
      ++framesAfterIt;
      framesWithQueue += here == 1 ? 1 : 0;
    }
  };
  testing_support::LogCapture log;
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_GE(scenes.size(), 3u);
  EXPECT_EQ(queues.size(), 1u);
  EXPECT_GT(framesAfterIt, 0);
  EXPECT_EQ(framesWithQueue, framesAfterIt);
  EXPECT_EQ(hiddenFrames, framesAfterIt);
  EXPECT_EQ(storageServices.size(), 1u);
  EXPECT_GT(framesWithService, 0);
  EXPECT_EQ(framesWithStorage, framesWithService);
  for (const auto& entry : server.Record().Entries()) EXPECT_FALSE(entry.rpcId.starts_with("ST_")) << entry.rpcId;
}

}  // namespace

namespace {

// The storage client's notification queue in a run of the host: one hidden object, drained in every
// frame, whose paused flag follows the app losing and regaining the focus and going to the
// background and back, as the touch script plays them.
TEST(StorageNotificationsHost, TheHiddenQueueDrainsEveryFrameAndItsPausedFlagFollowsPauseAndFocus) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-storage-notifications");
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.frames = 900;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_background.touch";
  std::set<const platform::GameObject*> objects;
  int framesWithQueue = 0, drainedFrames = 0, hiddenFrames = 0;
  int queuedIn = -1, ranIn = -1;
  std::vector<bool> pausedChanges;
  options.beforeFrame = [&](int frame) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    for (platform::GameObject* root : engine->RootObjects()) {
      if (root->Name() != ashvale::NkNotificationQueue::kObjectName) continue;
      objects.insert(root);
      auto* queue = root->GetComponent<ashvale::NkNotificationQueue>();
      if (!queue) continue;
      ++framesWithQueue;
      if (platform::GetHideFlags(*root) == platform::HideFlags::HideInHierarchy) ++hiddenFrames;
      // What was queued before the last frame ran in it.
      if (queuedIn >= 0 && ranIn == frame - 1) ++drainedFrames;
      queuedIn = frame;
      queue->Enqueue([&ranIn, frame] { ranIn = frame; });
      if (pausedChanges.empty() ? queue->Paused() : pausedChanges.back() != queue->Paused())
        pausedChanges.push_back(queue->Paused());
    }
  };
  testing_support::LogCapture log;
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(log.Contains("Touch script: started"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  EXPECT_EQ(objects.size(), 1u);
  ASSERT_GT(framesWithQueue, 300);
  EXPECT_EQ(hiddenFrames, framesWithQueue);
  EXPECT_EQ(drainedFrames, framesWithQueue - 1);
  EXPECT_EQ(pausedChanges, (std::vector<bool>{true, false, true, false}));
  std::filesystem::remove_all(dir);
}

}  // namespace
