// The den chest as a den member plays it: the shipped game against every service scripts/run starts,
// whose A/B test runs a den chest event now and whose game server holds the den the player leads and
// the camp name the player gave (left by an earlier run). The start registers the den for the chest's
// tournament; in the camp the player hatches the eggs into a dragon, which floats its points and
// writes them as the player's record of the chest's tournament.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/DenChestEventManager.h"
#include "features/denchest/DenChestPointSystem.h"
#include "game/effects/FloatingText.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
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
    std::istringstream words(m_services.GameArguments());
    for (std::string flag, value; words >> flag >> value;) services[flag] = value;
    options.gameServer = services.at("--game-server");
    options.abTestServer = services.at("--ab-test-server");
    options.eventServer = services.at("--event-server");
    options.timeEndpoint = services.at("--time-endpoint");
    options.kvStoreServer = services.at("--kv-store-server");
    return options;
  }

  std::string Requests() const { return testing_support::ReadFileText(m_data / "services" / "game-server-requests.log"); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-chest-host");
  const fs::path m_data = m_dir / "data";
  EarlierRun m_earlier{m_data};
  host_test::ShippedServices m_services{m_data};
};

TEST_F(DenChestHost, TheDensChestIsRegisteredAndADragonHatchedInTheCampFloatsItsPointsAndWritesThem) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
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

}  // namespace
