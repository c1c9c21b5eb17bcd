// The facade against the loopback services as separate processes: a game process killed in the
// middle of a write, a server that stops while a call waits and comes back on its state folder, and
// a server that answers two calls in the other order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FacadeFixture.h"
#include "RecordValues.h"
#include "save/remote/NkMd5.h"
#include "save/remote/NkNakamaQueue.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using ashvale::NkError;
using ashvale::NkOwner;
using ashvale::NkStorageUtility;
using facade_test::FacadeProcess;
using facade_test::kKey;
using facade_test::RecordSet;
using facade_test::RecordValue;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 20;
constexpr std::size_t kRecordSize = 100 * 1024;

// `ashvale-services` on a state folder, read until it says where its game server listens.
class Services {
 public:
  Services(const std::filesystem::path& state, int port = 0) {
    m_process = std::make_unique<testing_support::ChildProcess>(
        std::vector<std::string>{ASHVALE_SERVICES_EXECUTABLE, "--state-dir", state.string(), "--server-key", kKey,
                                 "--game-server-port", std::to_string(port)});
    m_process->ReadLinesUntil(Clock::now() + std::chrono::seconds(20), [this](const std::string& line) {
      const std::string prefix = "game-server http://127.0.0.1:";
      if (line.starts_with(prefix)) m_port = std::stoi(line.substr(prefix.size()));
      return m_port != 0;
    });
  }
  int Port() const { return m_port; }
  testing_support::ChildProcess& Process() { return *m_process; }

 private:
  std::unique_ptr<testing_support::ChildProcess> m_process;
  int m_port = 0;
};

// Device sign-ins in the services' request log.
int SignIns(const std::filesystem::path& state) {
  std::istringstream lines(testing_support::ReadFileText(state / "game-server-requests.log"));
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    count += line.find(" /v2/account/authenticate/device ") != std::string::npos ? 1 : 0;
  return count;
}

// The sign-in count once the services have handled what a killed writer had already sent: a
// request in flight at the kill can be logged a moment later, and must not count for the next start.
int SettledSignIns(const std::filesystem::path& state) {
  int count = SignIns(state);
  for (int quiet = 0, waited = 0; quiet < 3 && waited < 50; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int now = SignIns(state);
    quiet = now == count ? quiet + 1 : 0;
    count = now;
  }
  return count;
}

std::string CachedToken(const std::filesystem::path& data) {
  const std::filesystem::path file = data / "credentials.json";
  if (!std::filesystem::exists(file)) return {};
  const nlohmann::json stored = nlohmann::json::parse(testing_support::ReadFileText(file), nullptr, false);
  if (!stored.is_object() || !stored.contains(ashvale::NkStorageSession::PrefKeyName)) return {};
  return stored[ashvale::NkStorageSession::PrefKeyName].value("v", "");
}

class StorageFacadeProcesses : public ::testing::Test {
 protected:
  ~StorageFacadeProcesses() override { std::filesystem::remove_all(m_dir); }

  // One game process writing one generation of the records; the lines it printed, up to `until`
  // (or its end).
  std::unique_ptr<testing_support::ChildProcess> StartWriter(int port, int generation) {
    return std::make_unique<testing_support::ChildProcess>(std::vector<std::string>{
        ASHVALE_STORAGE_CHILD, std::to_string(port), kKey, m_data.string(), facade_test::kDevice, facade_test::kSuid,
        "write", std::to_string(kRecords), std::to_string(kRecordSize), std::to_string(generation)});
  }
  static bool ReadUntil(testing_support::ChildProcess& child, const std::string& wanted, std::string& output) {
    bool seen = false;
    child.ReadLinesUntil(Clock::now() + std::chrono::seconds(30), [&](const std::string& line) {
      output += line + "\n";
      seen = line == wanted;
      return seen;
    });
    return seen;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-storage-processes");
  const std::filesystem::path m_state = m_dir / "services";
  const std::filesystem::path m_data = m_dir / "game";
};

TEST_F(StorageFacadeProcesses, AWriteKilledAtAnyPointLeavesEveryRecordWholeAndTheNextProcessStoresThemAll) {
  Services services(m_state);
  ASSERT_NE(services.Port(), 0);
  {
    auto first = StartWriter(services.Port(), 1);
    std::string output;
    ASSERT_TRUE(ReadUntil(*first, "done", output)) << output;
    EXPECT_NE(output.find("written 20"), std::string::npos) << output;
  }

  int stored = 1;
  for (const unsigned seed : {11u, 23u, 37u, 41u, 59u, 67u}) {
    const int generation = stored + 1;
    std::mt19937 random(seed);
    // Killed while signing in, or at a point of the write's upload or answer.
    const bool duringSignIn = random() % 3 == 0;
    const auto delay = std::chrono::milliseconds(random() % (duringSignIn ? 40 : 600));
    SCOPED_TRACE("seed " + std::to_string(seed) + (duringSignIn ? ", signing in" : ", writing") + ", +" +
                 std::to_string(delay.count()) + " ms");
    // A kill while signing in is shown on a fresh data folder, which has no token yet.
    if (duringSignIn) std::filesystem::remove(m_data / "credentials.json");
    {
      auto writer = StartWriter(services.Port(), generation);
      std::string output;
      ASSERT_TRUE(ReadUntil(*writer, duringSignIn ? "starting" : "posting", output)) << output;
      std::this_thread::sleep_for(delay);
      writer->Kill();
    }

    // The next start of the game on the same data folder.
    const bool tokenCached = !CachedToken(m_data).empty();
    const int signInsBefore = SettledSignIns(m_state);
    FacadeProcess next(m_data);
    ASSERT_EQ(next.SignIn(services.Port()), NkError::ErrorOk);
    const auto before = next.Await(next.facade.GetStorageSet(std::nullopt));
    ASSERT_TRUE(before.Error.Success()) << before.Error.Name;
    EXPECT_EQ(SignIns(m_state) - signInsBefore, tokenCached ? 0 : 1);
    ASSERT_EQ(before.Values.size(), static_cast<std::size_t>(kRecords));
    int fresh = 0;
    for (const auto& [key, value] : before.Values) {
      const bool isOld = value.Value == RecordValue(key, stored, kRecordSize);
      const bool isFresh = value.Value == RecordValue(key, generation, kRecordSize);
      fresh += isFresh ? 1 : 0;
      EXPECT_TRUE(isOld || isFresh) << key << " holds " << value.Value.size() << " characters of neither write";
      EXPECT_EQ(value.Hash, NkStorageUtility::HashLocalValue(value.Value)) << key;
    }
    // Where the kill landed: before the write reached the server (none new) or after (all new).
    std::printf("killed %s +%lld ms: token cached %d, %d of %d records new\n", duringSignIn ? "signing in" : "writing",
                static_cast<long long>(delay.count()), tokenCached ? 1 : 0, fresh, kRecords);

    // Written again, every record is stored, with the hash the game computes for it.
    const auto records = RecordSet(kRecords, generation, kRecordSize);
    const auto written = next.Await(next.facade.PostSetToStorage(records));
    ASSERT_TRUE(written.Error.Success()) << written.Error.Name;
    ASSERT_EQ(written.Written.size(), records.size());
    for (const auto& [key, value] : records) EXPECT_EQ(written.Written.at(key), NkStorageUtility::HashLocalValue(value));
    const auto after = next.Await(next.facade.GetStorageSet(std::nullopt));
    for (const auto& [key, value] : records) EXPECT_EQ(after.Values.at(key).Value, value) << key;
    stored = generation;
  }
}

TEST_F(StorageFacadeProcesses, AServerStoppedWithACallWaitingEndsItAndTheReconnectAfterItsRestartRestoresTheOwnership) {
  auto services = std::make_unique<Services>(m_state);
  const int port = services->Port();
  ASSERT_NE(port, 0);
  FacadeProcess game(m_data);
  ASSERT_EQ(game.SignIn(port), NkError::ErrorOk);
  ASSERT_EQ(game.Await(game.facade.StatusWrite()), NkError::ErrorOk);
  ASSERT_EQ(NkOwner::GetState(), NkOwner::State::Ownership);
  // The shortest back-off: no random part, 3 s for the first attempt.
  ASSERT_TRUE(game.service->SetReconnects(0, 1, 5).Success());
  int disconnects = 0;
  std::vector<ashvale::NkStorageConnectionStatus> statuses;
  // The engine's real-time clock, which the back-off waits on, at the disconnect and at each status.
  double disconnectedAt = 0.0, statusAt = 0.0;
  game.facade.SetNotifyDisconnect([&] {
    ++disconnects;
    disconnectedAt = game.engine->clock().realtimeSinceStartup();
  });
  ASSERT_TRUE(game.facade
                  .SetConnectStatusNotification([&](const ashvale::NkStorageConnectionStatus& status) {
                    statuses.push_back(status);
                    statusAt = game.engine->clock().realtimeSinceStartup();
                  })
                  .Success());
  for (int i = 0; i < 20; ++i) game.Frame();
  const std::string lineBefore = NkOwner::LineState();
  EXPECT_NE(lineBefore.find("GetCollectionInfo"), std::string::npos) << lineBefore;

  // The server stops answering with the call on its way, then goes away.
  ASSERT_TRUE(services->Process().Stop());
  auto waiting = game.facade.GetStorageStatus();
  const auto until = Clock::now() + std::chrono::milliseconds(400);
  while (Clock::now() < until) game.Frame();
  EXPECT_FALSE(waiting.IsCompleted());
  services->Process().Kill();
  services.reset();
  const auto ended = game.Await(waiting);
  EXPECT_FALSE(ended.Error.Success());
  EXPECT_NE(ended.Error, NkError::ErrorNoSaves);
  ASSERT_TRUE(game.StepUntil([&] { return disconnects == 1; }));
  EXPECT_EQ(ashvale::NkNakamaQueue::Instance()->Reconnects(), 1);
  EXPECT_EQ(NkOwner::LineState(), lineBefore);  // a failed call changes nothing

  // Back on the same port and state folder: the reconnect signs in again and the status the socket
  // pushes puts the ownership state back from the server's record.
  services = std::make_unique<Services>(m_state, port);
  ASSERT_EQ(services->Port(), port);
  const std::size_t statusesBefore = statuses.size();
  ASSERT_TRUE(game.StepUntil([&] { return statuses.size() > statusesBefore; }, std::chrono::seconds(20)));
  // Not before the back-off's 3 s from the disconnect (less one frame: the wait may start in the next).
  EXPECT_GE(statusAt - disconnectedAt, 3.0 - 0.017);
  EXPECT_EQ(statuses.back().NimbrelUserId, facade_test::kSuid);
  EXPECT_EQ(statuses.back().KeyCount, 1);
  EXPECT_EQ(NkOwner::GetState(), NkOwner::State::Ownership);
  EXPECT_NE(NkOwner::LineState().find("ConnectMessage"), std::string::npos) << NkOwner::LineState();
  EXPECT_EQ(game.Await(game.facade.GetStorageStatus()).Count, 1);
}

// In this process: the game server and its store with a delay scripted on the first of two calls.
class StorageFacadeOrder : public facade_test::FacadeFixture {};

TEST_F(StorageFacadeOrder, AnswersThatArriveInTheOtherOrderGoToTheirOwnCallersAndTheLastArrivedWins) {
  ASSERT_EQ(game->SignIn(server.Port()), NkError::ErrorOk);
  ASSERT_EQ(game->Await(game->facade.StatusWrite()), NkError::ErrorOk);

  // Two writes of one key: the first one's answer is held back.
  server.InjectFault("rpc/ST_WriteCollection", loopback::GameServerModule::Delay(std::chrono::milliseconds(600)));
  std::vector<std::string> arrived;
  auto first = game->facade.PostSetToStorage({{"PlayerData", "first"}});
  for (int i = 0; i < 3; ++i) game->Frame();
  auto second = game->facade.PostSetToStorage({{"PlayerData", "second"}});
  (void)first.ContinueWith([&](const auto&) { arrived.push_back("first"); });
  (void)second.ContinueWith([&](const auto&) { arrived.push_back("second"); });
  ASSERT_TRUE(game->StepUntil([&] { return arrived.size() == 2; }));
  EXPECT_EQ(arrived, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(first.Result().Written.at("PlayerData"), ashvale::NkMd5("first"));
  EXPECT_EQ(second.Result().Written.at("PlayerData"), ashvale::NkMd5("second"));
  // The hash the client keeps is the one of the answer that came last.
  EXPECT_EQ(game->service->GetSession()->UploadHashes.at("PlayerData"), ashvale::NkMd5("first"));

  // Two status reads: the first answer (this installation owns it) is held back, the second (another
  // one owns it) comes first; the state follows the answers as they arrive.
  const auto status = [](int count, const std::string& owner) {
    return R"({"call": {"errorCode": 12000000}, "content": {"record_count": )" + std::to_string(count) +
           R"(, "nimbrel_user_id": ")" + owner + R"(", "updated": 1700000000000}})";
  };
  store.ScriptCall("ST_GetCollectionInfo",
                   loopback::StorageModule::Script{std::nullopt, status(3, facade_test::kSuid),
                                                   std::chrono::milliseconds(600), 1});
  store.ScriptCall("ST_GetCollectionInfo",
                   loopback::StorageModule::Script{std::nullopt, status(2, "suid-other"), {}, 1});
  std::vector<NkOwner::State> states;
  const int listener =
      NkOwner::AddChangeListener([&](const void*, const NkOwner::StateArgs& args) { states.push_back(args.Current); });
  auto mine = game->facade.GetStorageStatus();
  for (int i = 0; i < 3; ++i) game->Frame();
  auto theirs = game->facade.GetStorageStatus();
  ASSERT_TRUE(game->StepUntil([&] { return mine.IsCompleted() && theirs.IsCompleted(); }));
  NkOwner::RemoveChangeListener(listener);
  EXPECT_EQ(mine.Result().Count, 3);
  EXPECT_EQ(mine.Result().UserId, facade_test::kSuid);
  EXPECT_EQ(theirs.Result().Count, 2);
  EXPECT_EQ(theirs.Result().UserId, "suid-other");
  EXPECT_EQ(states, (std::vector<NkOwner::State>{NkOwner::State::WithoutOwnership, NkOwner::State::Ownership}));
}

}  // namespace
