// The den chest as a den member plays it: the shipped game against every service scripts/run starts,
// whose A/B test runs a den chest event now and whose game server holds the den the player leads and
// the camp name the player gave (left by an earlier run). The start registers the den for the chest's
// tournament; in the camp the player hatches the eggs into a dragon, which floats its points and
// writes them as the player's record of the chest's tournament. Points made while the server is down
// are kept and go out as one write at the next start; once the tournament has ended, the start after
// reads the stored end notice and the player's own points make the den's chest claimable.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "SavedFiles.h"
#include "TermsAccepted.h"
#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/DenChestEventManager.h"
#include "features/denchest/DenChestPointSystem.h"
#include "game/effects/FloatingText.h"
#include "core/QuorHandler.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDevice = "d3c8e1f0a6b94c2e8f7a5d4c3b2a1908";
constexpr const char* kTournament = "den_chest_1-pvpg-301";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& mark) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(mark) != std::string::npos) lines.push_back(line);
  return lines;
}

long long WrittenScore(const std::string& line) {
  const std::string mark = "\"score\":\"";
  const std::size_t at = line.find(mark);
  return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + mark.size());
}

// The game server as an earlier run left it: this install's account with its camp's name, leading a
// den of its own.
struct EarlierRun {
  explicit EarlierRun(const fs::path& data) {
    fs::create_directories(data / "services");
    fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
    host_test::StoreDeviceId(data, kDevice);
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200}};
    userId = server.AddDeviceAccount(kDevice);
    server.SetUserProfile(userId, "Ember Camp", "{}");
    denId = server.AddDen(userId, "Ember Watch", R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
  }
  std::string userId;
  std::string denId;
};

class DenChestHost : public ::testing::Test {
 protected:
  ~DenChestHost() override { fs::remove_all(m_dir); }

  ashvale::host::HostOptions Options() const {
    ashvale::host::HostOptions options;
    options.frames = 450;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_den_chest.touch";
    std::map<std::string, std::string> services;
    std::istringstream words(m_services->GameArguments());
    for (std::string flag, value; words >> flag >> value;) services[flag] = value;
    options.gameServer = services.at("--game-server");
    options.abTestServer = services.at("--ab-test-server");
    options.eventServer = services.at("--event-server");
    options.timeEndpoint = services.at("--time-endpoint");
    options.kvStoreServer = services.at("--kv-store-server");
    return options;
  }

  // One start of the program in the camp with every service, as its own process; its log.
  std::string RunProcess(const std::string& name, int frames) {
    const fs::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --level Level_Home --frames " +
                                std::to_string(frames) + " --dt 0.1 --seed 5" + m_services->GameArguments() + " > '" +
                                logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << "\n" << testing_support::ReadFileText(logFile);
    return testing_support::ReadFileText(logFile);
  }

  std::string Requests() const { return testing_support::ReadFileText(m_data / "services" / "game-server-requests.log"); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-chest-host");
  const fs::path m_data = m_dir / "data";
  EarlierRun m_earlier{m_data};
  std::unique_ptr<host_test::ShippedServices> m_services = std::make_unique<host_test::ShippedServices>(m_data);
};

TEST_F(DenChestHost, TheDensChestIsRegisteredAndADragonHatchedInTheCampFloatsItsPointsAndWritesThem) {
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options();
  std::set<const platform::GameObject*> known;
  std::vector<std::string> pointTexts;
  bool onGoing = false;
  std::string status;
  options.beforeFrame = [&](int) {
    // Real time for the server's answers until the chest's event runs for the player.
    if (!onGoing) {
      onGoing = ashvale::DenChestEventManager::IsDenChestEventOnGoing();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    status = ashvale::DenChestConfigStatusName(ashvale::DenChestConfigManager::GetStatus());
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    for (ashvale::FloatingText* text : engine->FindObjectsOfType<ashvale::FloatingText>()) {
      platform::GameObject* object = &text->gameObject();
      if (!known.insert(object).second) continue;
      if (object->Name().find(ashvale::DenChestPointSystem::COLLECT_TEMPLATE) == std::string::npos) continue;
      if (const auto* label = object->GetComponent<platform::TextLabel>()) pointTexts.push_back(label->text());
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  std::string chestLines;
  for (const auto& entry : log.Entries())
    if (entry.message.find("DEN CHEST") != std::string::npos || entry.message.find("Competition") != std::string::npos)
      chestLines += entry.message + "\n";
  EXPECT_TRUE(onGoing) << status << "\n" << chestLines;
  const std::string requests = Requests();
  const std::vector<std::string> registrations = LinesWith(requests, "rpc=den_chest_reg");
  ASSERT_FALSE(registrations.empty()) << requests;
  EXPECT_THAT(registrations.front(), ::testing::HasSubstr("\"gid\":\"" + m_earlier.denId + "\""));
  EXPECT_THAT(registrations.front(), ::testing::HasSubstr("\"eid\":\"den_chest_1\""));
  const std::vector<std::string> writes = LinesWith(requests, std::string("POST /v2/tournament/") + kTournament + " 200");
  ASSERT_EQ(writes.size(), 1u) << requests;
  const long long score = WrittenScore(writes.front());
  EXPECT_GT(score, 0) << writes.front();
  EXPECT_THAT(writes.front(), ::testing::HasSubstr("\\\"gid\\\":\\\"" + m_earlier.denId + "\\\""));
  EXPECT_LT(requests.find(registrations.front()), requests.find(writes.front()));
  EXPECT_THAT(pointTexts, ::testing::ElementsAre("+" + std::to_string(score)));
}

// The player's preference of that key as the running game holds it; empty without the store.
std::string Preference(const char* key) {
  if (!ashvale::ServiceLocator::Instance().HasService<ashvale::IPersistencyService>()) return {};
  return ashvale::QVServices::GetDB().GetString(key, "");
}

TEST_F(DenChestHost, PointsMadeWhileTheServerIsDownGoOutAsOneWriteAfterARestartAndTheEndNoticeMakesTheChestClaimable) {
  using Keys = ashvale::AVConsts::DenChestEventKeys;
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  // The first run: the chest's board is listed, then the server goes down before the hatch.
  ashvale::host::HostOptions options = Options();
  bool listed = false;
  std::set<const platform::GameObject*> known;
  std::vector<std::string> pointTexts;
  int transient = 0;
  options.beforeFrame = [&](int) {
    if (!listed) {
      listed = ashvale::Game::IsLoaded() && ashvale::DenChestEventManager::IsDenChestEventOnGoing() &&
               !Preference(Keys::TRANSIENT_POINTS_EVENT_ID).empty();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (listed) m_services.reset();
    }
    if (ashvale::ServiceLocator::Instance().HasService<ashvale::IPersistencyService>())
      transient = ashvale::QVServices::GetDB().GetInt(Keys::TRANSIENT_POINTS, 0);
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    for (ashvale::FloatingText* text : engine->FindObjectsOfType<ashvale::FloatingText>()) {
      platform::GameObject* object = &text->gameObject();
      if (!known.insert(object).second) continue;
      if (object->Name().find(ashvale::DenChestPointSystem::COLLECT_TEMPLATE) == std::string::npos) continue;
      if (const auto* label = object->GetComponent<platform::TextLabel>()) pointTexts.push_back(label->text());
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_TRUE(listed);
  ASSERT_EQ(pointTexts.size(), 1u);
  const int points = std::atoi(pointTexts.front().c_str() + 1);
  ASSERT_GT(points, 0) << pointTexts.front();
  EXPECT_EQ(transient, points) << "the refused write's points are kept";
  const std::string before = Requests();
  EXPECT_TRUE(LinesWith(before, std::string("POST /v2/tournament/") + kTournament + " 200").empty()) << before;

  // The second run, as its own process with the server back: the kept points go out as one write.
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  const std::string second = RunProcess("second", 3000);
  const std::string after = Requests().substr(std::min(before.size(), Requests().size()));
  const std::vector<std::string> writes = LinesWith(after, std::string("POST /v2/tournament/") + kTournament + " 200");
  ASSERT_EQ(writes.size(), 1u) << after;
  EXPECT_EQ(WrittenScore(writes.front()), points);

  // The chest's tournament ends while the game is closed; the next start reads the stored end
  // notice, whose own result makes the den's chest claimable, and the player file keeps it.
  m_services.reset();
  {
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), m_data / "services" / "game-server.json", 7200}};
    ASSERT_TRUE(server.EndTournament(kTournament));
  }
  m_services = std::make_unique<host_test::ShippedServices>(m_data);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();
  const std::size_t read = Requests().size();
  const std::string third = RunProcess("third", 1500);
  const std::string last = Requests().substr(std::min(read, Requests().size()));
  EXPECT_THAT(last, ::testing::HasSubstr("DELETE /v2/notification")) << "the evaluated notice is consumed\n" << last;
  const nlohmann::json player = host_test::SavedFile(m_data, m_dir, ashvale::SaveData_PlayerData::ID);
  const std::string level = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestData));
  const std::string board = std::to_string(static_cast<int>(ashvale::SyncData_Player::ClaimableDenChestLeaderBoardID));
  ASSERT_TRUE(player.is_object() && player.contains(level)) << player.dump() << "\n" << third;
  EXPECT_EQ(player.at(level).dump(), "1") << player.dump();
  EXPECT_EQ(player.at(board).get<std::string>(), kTournament);
}

}  // namespace
