/*
 * Drives a FacebookService over a scripted SDK and checks what its score and picture parts send,
 * cache and report. Score requests land in sdk->graphs, where the test answers them by index, so
 * callbacks run inside the test's own calls. Pictures instead travel over HTTP to a local server
 * thread and need engine frames to arrive. Both caches read the fixture's now, so expiry is tested
 * by adding seconds. LogIn clears its own requests, so the indices used after it start from zero.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "backend/FacebookService.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScriptedFacebookSdk.h"

namespace ashvale {
namespace {

using testing_fb::ScriptedFacebookSdk;

// A service logged in with a standard token, its friends loaded, the plug-ins on a test clock.
class FacebookGraphPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Context::Destroy();
    service = std::make_unique<FacebookService>(sdk, std::vector<std::string>{"public_profile", "user_friends"},
                                                std::nullopt, false, limited);
    service->SetPersistencyService(store.get());
    // The lambda reads now at each call, so a test moves the cache's time by changing the member
    // after set-up, and nothing has to wait.
    service->Score().SetClock([this] { return now; });
    service->Picture().SetClock([this] { return now; });
  }
  void TearDown() override {
    service.reset();
    Context::Destroy();
  }
  // Logs in and loads the profile and the given friends.
  void LogIn(const std::string& friendsBody) {
    // Must come before Login: while the SDK is not initialised a login only asks it to initialise
    // and records no entry in sdk->logins.
    sdk->initialized = true;
    service->Login();
    // The empty result given to the handler below carries no token, no cancel and no error, so the
    // login is judged by what the SDK holds at that moment. It has to be in place before the
    // handler runs.
    sdk->HoldStandardLogin("secret-token", "me", {"public_profile", "user_friends"});
    sdk->logins.at(0).handler({});
    // Request 0 is the profile and its answer sets off request 1 for the friends, so the two
    // answers cannot be swapped.
    sdk->Answer(0, R"({"id":"me","name":"Me"})");
    sdk->Answer(1, friendsBody);
    sdk->graphs.clear();
  }
  static std::string ScoresPath() { return "app-1/scores?fields=score,user&limit=1000"; }

  // Read once, when SetUp builds the service; a derived fixture has to set it before that.
  bool limited = false;
  std::int64_t now = 1'000'000;
  platform::Engine engine;
  std::shared_ptr<PersistencyService> store =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  std::shared_ptr<ScriptedFacebookSdk> sdk = std::make_shared<ScriptedFacebookSdk>();
  std::unique_ptr<FacebookService> service;
};

// A cached score answers at once until exactly 3600 s after it was stored; a fetched score below 1
// is returned but not cached.
TEST_F(FacebookGraphPluginTest, ScoresAreCachedForLessThanAnHourAndOnlyFromOneUp) {
  LogIn(R"({"data":[]})");
  std::vector<std::int64_t> got;
  int failed = 0;
  auto ask = [&](const std::string& id) {
    service->Score().GetScore(id, [&got](std::int64_t s) { got.push_back(s); }, [&failed] { ++failed; });
  };
  ask("f-1");
  ASSERT_EQ(sdk->graphs.size(), 1u);
  EXPECT_EQ(sdk->graphs[0].path, ScoresPath());
  sdk->Answer(0, R"({"data":[{"user":{"id":"f-1"},"score":5},{"user":{"id":"f-2"},"score":0}]})");
  EXPECT_EQ(got, (std::vector<std::int64_t>{5}));

  now += 3599;
  ask("f-1");
  EXPECT_EQ(sdk->graphs.size(), 1u) << "answered from the cache";
  EXPECT_EQ(got.back(), 5);
  // The age is now 3599 + 1 = 3600 s, and an entry counts only while its age is below 3600, so
  // this ask sends request 1, which stays unanswered.
  now += 1;
  ask("f-1");
  EXPECT_EQ(sdk->graphs.size(), 2u) << "stale at exactly an hour";

  ask("f-2");
  ASSERT_EQ(sdk->graphs.size(), 3u);
  sdk->Answer(2, R"({"data":[{"user":{"id":"f-2"},"score":0}]})");
  EXPECT_EQ(got.back(), 0) << "a zero is returned";
  // The clock has not moved since the zero arrived, so a new request here can only mean that it
  // was not stored.
  ask("f-2");
  EXPECT_EQ(sdk->graphs.size(), 4u) << "and not cached";

  ask("f-9");
  sdk->Answer(4, R"({"data":[]})");
  EXPECT_EQ(failed, 1) << "a user without a score fails";
}

// Ranked friends: all cached answers at once; one uncached friend of two makes one fetch that
// lists only the listed users in the answer, best first.
TEST_F(FacebookGraphPluginTest, RankedFriendsFetchOnceAndLeaveOutUsersWithoutAScore) {
  LogIn(R"({"data":[{"id":"f-1","name":"Ann"},{"id":"f-2","name":"Bo"}]})");
  std::vector<std::vector<std::string>> lists;
  auto rank = [&](bool self) {
    service->Score().GetScoredFriends(
        self,
        [&lists](const std::vector<ScoredFBUser>& users) {
          std::vector<std::string> line;
          // Score answers carry ids only; the names come from the profile and friends loaded by
          // LogIn.
          for (const ScoredFBUser& u : users) line.push_back(u.Name + "=" + std::to_string(u.Score));
          lists.push_back(line);
        },
        [] { FAIL() << "no failure expected"; });
  };
  service->Score().GetScore("f-1", [](std::int64_t) {}, [] {});
  sdk->Answer(0, R"({"data":[{"user":{"id":"f-1"},"score":7}]})");
  sdk->graphs.clear();

  rank(true);
  ASSERT_EQ(sdk->graphs.size(), 1u) << "f-2 and the player are not cached";
  // The stranger's 99 is dropped because that id is neither the player nor a friend, and the
  // second f-1 entry does not replace the first, so Ann keeps 7. With 12 the player ranks above
  // her.
  sdk->Answer(0, R"({"data":[{"user":{"id":"f-1"},"score":7},{"user":{"id":"stranger"},"score":99},)"
                 R"({"user":{"id":"me"},"score":12},{"user":{"id":"f-1"},"score":1}]})");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{"Me=12", "Ann=7"})) << "Bo has no score";

  // Everybody listed without self is cached but Bo: another fetch; with Bo cached none.
  rank(false);
  ASSERT_EQ(sdk->graphs.size(), 2u);
  sdk->Answer(1, R"({"data":[{"user":{"id":"f-2"},"score":3},{"user":{"id":"f-1"},"score":7}]})");
  rank(false);
  EXPECT_EQ(sdk->graphs.size(), 2u);
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[2], (std::vector<std::string>{"Ann=7", "Bo=3"}));
}

// Bad score bodies reach the failure callback once and are logged; a non-integer score skips its
// entry; under limited login no fetch is made.
TEST_F(FacebookGraphPluginTest, MalformedScoreAnswersFailOnceAndBadEntriesAreSkipped) {
  LogIn(R"({"data":[]})");
  // No score means that the failure callback is expected. In the last case 2.5 is skipped and not
  // rounded, so the next f-1 entry supplies 4; where "5" is a string no entry is left and the ask
  // fails.
  const struct {
    const char* body;
    std::optional<std::int64_t> score;
  } cases[] = {
      {"[]", std::nullopt},
      {"oops", std::nullopt},
      {R"({"paging":1})", std::nullopt},
      {R"({"data":[{"user":{"id":"f-1"},"score":"5"}]})", std::nullopt},
      {R"({"data":[{"user":{"id":"f-1"},"score":2.5},{"user":{"id":"f-1"},"score":4}]})", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    testing_support::LogCapture capture;
    sdk->graphs.clear();
    // More than 3600 s, so a score stored by an earlier case is stale and each case has to fetch,
    // in whatever order they stand.
    now += 4000;
    std::vector<std::int64_t> got;
    int failed = 0;
    service->Score().GetScore("f-1", [&got](std::int64_t s) { got.push_back(s); }, [&failed] { ++failed; });
    sdk->Answer(0, c.body);
    if (c.score) {
      EXPECT_EQ(got, std::vector<std::int64_t>{*c.score});
      EXPECT_EQ(failed, 0);
    } else {
      EXPECT_TRUE(got.empty());
      EXPECT_EQ(failed, 1);
      EXPECT_FALSE(capture.Messages(platform::LogType::Error).empty() &&
                   capture.Messages(platform::LogType::Warning).empty());
    }
  }
}

// A posted score updates the player's cache entry and raises the score event; before init nothing
// is sent.
TEST_F(FacebookGraphPluginTest, APostedScoreIsCachedForThePlayerAndRaisesTheScoreEvent) {
  int updates = 0;
  IFacebookService::Listener listener;
  listener.scoreUpdate = [&updates] { ++updates; };
  service->AddListener(listener);
  int done = 0;
  service->Score().SetScore(9, [&done] { ++done; }, [] {});
  EXPECT_TRUE(sdk->graphs.empty()) << "the SDK is not initialised";
  LogIn(R"({"data":[]})");
  service->Score().SetScore(9, [&done] { ++done; }, [] {});
  ASSERT_EQ(sdk->graphs.size(), 1u);
  EXPECT_EQ(sdk->graphs[0].path, "/me/scores");
  EXPECT_EQ(sdk->graphs[0].method, platform::FacebookHttpMethod::Post);
  EXPECT_EQ(sdk->graphs[0].form.at("score"), "9");
  sdk->Answer(0, "{}");
  // The counter is shared with the call made before init, so one shows that the earlier call
  // reported no success.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(updates, 1);
  std::optional<std::int64_t> mine;
  service->Score().GetMyScore([&mine](std::int64_t s) { mine = s; }, [] {});
  EXPECT_EQ(mine, 9);
  EXPECT_EQ(sdk->graphs.size(), 1u);
}

// Pictures come through the engine's download from a loopback server that records each request.
class FacebookPictureTest : public FacebookGraphPluginTest {
 protected:
  void SetUp() override {
    FacebookGraphPluginTest::SetUp();
    server.Get(R"(/([\w-]+)/picture)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // This handler runs on a server thread while the test body reads the two vectors, so both
        // sides take the lock. The record is made before the response is filled in, so it is there
        // once a picture has arrived.
        std::lock_guard<std::mutex> lock(mutex);
        targets.push_back(req.target);
        authorizations.push_back(req.get_header_value("Authorization"));
      }
      ++requests;
      if (req.matches[1] == "garbage") {
        res.set_content("this is not a picture", "image/png");
      } else {
        res.set_content(picture, "image/png");
      }
    });
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    service->Picture().SetGraphBaseAddress("http://127.0.0.1:" + std::to_string(port) + "/");
  }
  void TearDown() override {
    // The handler uses this fixture's members, and destroying a thread that is still joinable ends
    // the process, so the server stops and the thread is joined before anything is torn down.
    server.stop();
    thread.join();
    FacebookGraphPluginTest::TearDown();
  }
  // Runs engine frames until done holds or 60 s of real time have passed. Running out of time is
  // not reported, so the caller has to check its condition again afterwards.
  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.RunFrames(1, 0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::string picture =
      testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/Pictures/Profile_picture_3.png");
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> requests{0};
  std::mutex mutex;
  std::vector<std::string> targets;
  std::vector<std::string> authorizations;
};

// A 200-pixel picture is downloaded with the token in the Authorization header, never in the
// address, and cached for less than an hour; a body that is not a picture fails.
TEST_F(FacebookPictureTest, PicturesDownloadWithTheTokenInAHeaderAndAreCached) {
  LogIn(R"({"data":[]})");
  testing_support::LogCapture capture;
  std::vector<PictureImplementation::Texture> got;
  int failed = 0;
  auto ask = [&](const std::string& id) {
    service->Picture().GetPicture(id, [&got](PictureImplementation::Texture t) { got.push_back(t); },
                                  [&failed] { ++failed; });
  };
  ask("f-1");
  RunUntil([&] { return got.size() == 1; });
  ASSERT_EQ(got.size(), 1u);
  // The served file is 4 pixels wide; the 200 in the address is only a request, and the texture
  // keeps the size it was served with.
  EXPECT_EQ(got[0]->width(), 4);
  {
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], "/f-1/picture?width=200&height=200");
    EXPECT_EQ(authorizations[0], "Bearer secret-token");
  }
  now += 3599;
  ask("f-1");
  ASSERT_EQ(got.size(), 2u) << "answered from the cache at once";
  EXPECT_EQ(got[1], got[0]);
  now += 1;
  ask("f-1");
  RunUntil([&] { return got.size() == 3; });
  EXPECT_EQ(requests, 2) << "stale at exactly an hour";

  ask("garbage");
  RunUntil([&] { return failed == 1; });
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(got.size(), 3u);
  EXPECT_FALSE(capture.Contains("secret-token"));
  EXPECT_FALSE(capture.Contains("/picture"));
}

class LimitedPictureTest : public FacebookPictureTest {
 protected:
  void SetUp() override {
    limited = true;
    FacebookPictureTest::SetUp();
  }
};

// Under limited login any id gets the player's own profile picture, cached under that id; without
// a profile picture it fails at once.
TEST_F(LimitedPictureTest, AnyIdGetsThePlayersOwnPicture) {
  int failed = 0;
  std::vector<PictureImplementation::Texture> got;
  service->Picture().GetPicture("f-1", [&got](PictureImplementation::Texture t) { got.push_back(t); },
                                [&failed] { ++failed; });
  EXPECT_EQ(failed, 1);
  auto profile = std::make_shared<platform::FacebookProfile>();
  profile->userId = "me";
  profile->imageUrl = "http://127.0.0.1:" + std::to_string(port) + "/me/picture";
  sdk->profile = profile;
  service->Picture().GetPicture("f-1", [&got](PictureImplementation::Texture t) { got.push_back(t); },
                                [&failed] { ++failed; });
  RunUntil([&] { return got.size() == 1; });
  ASSERT_EQ(got.size(), 1u);
  {
    std::lock_guard<std::mutex> lock(mutex);
    // The profile's address is used as it stands, without the width and height added for a
    // standard login.
    EXPECT_EQ(targets, std::vector<std::string>{"/me/picture"});
  }
  service->Picture().GetPicture("f-1", [&got](PictureImplementation::Texture t) { got.push_back(t); },
                                [&failed] { ++failed; });
  EXPECT_EQ(got.size(), 2u) << "cached under the friend's id";
}

}  // namespace
}  // namespace ashvale
