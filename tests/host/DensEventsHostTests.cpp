// The dens' events panel as scripts/run plays it: a fresh data folder, the shipped content and every
// service scripts/run starts, the game server holding the player's named camp and a den the player
// leads (left by an earlier run). The camp's first hatch unlocks the dens; at the next camp entry the
// touch script (content/Scripts/camp_dens_events.touch) opens the dens from the HUD's tab and taps
// the events tab: the panel answers the live event of the camp, which runs no den competition, with
// its no-event group and no leaderboard rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "ArcadiaPlayer.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDevice = "6e4a2c0b8d9f41e7a3b5c7d9e1f3a5b7";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

class DensEventsHost : public ::testing::Test {
 protected:
  ~DensEventsHost() override {
    ashvale::ProfanityFilterConnection::Current().ResetConfiguration();
    fs::remove_all(m_dir);
  }
  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dens-events");
  const fs::path m_data = m_dir / "data";
};

TEST_F(DensEventsHost, TheEventsTabShowsTheEventsPanelWithTheCampsEventAndNoDenCompetition) {
  fs::create_directories(m_data / "services");
  fs::permissions(m_data / "services", fs::perms::owner_all, fs::perm_options::replace);
  host_test::StoreDeviceId(m_data, kDevice);
  {
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), m_data / "services" / "game-server.json", 7200}};
    const std::string player = server.AddDeviceAccount(kDevice);
    server.SetUserProfile(player, "Stone Hollow", R"({"tag":"ST0N"})");
    (void)server.AddDen(player, "Stone Keep",
                        R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"","blk":null})");
  }
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  // The camp's first hatch, at the entry before, unlocked the dens.
  int hatched = -1;
  const std::string hatch = host_test::RunShippedGame(m_data, services.GameArguments(), "Level_Home", 400,
                                                      "camp_dens_unlock", m_dir / "hatch.log", &hatched);
  ASSERT_EQ(hatched, 0) << hatch;
  ashvale::host::HostOptions options;
  options.frames = 700;
  options.dt = 0.1;
  options.seed = 5;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_events.touch";
  host_test::PointAtServices(options, services.GameArguments());
  EXPECT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(services.ProfanityFilter(), nullptr));
  testing_support::LogCapture log;
  std::string panelDump;
  std::string noEvent;
  options.beforeFrame = [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !panelDump.empty()) return;
    const std::string dump = platform::UIDump::Text(*engine);
    if (dump.find("Dens-Panel-Events(Clone)") != std::string::npos && dump.find(" NoEvent ") != std::string::npos) {
      panelDump = dump;
      if (platform::LocalizationRuntime::IsInitialized())
        noEvent = ashvale::ScriptLocalization::Get("Script/Den_Events_NoEvent");
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string played;
  for (const auto& entry : log.Entries()) played += entry.message + "\n";
  ASSERT_FALSE(panelDump.empty()) << played;
  EXPECT_THAT(panelDump, ::testing::HasSubstr("\"" + noEvent + "\""));
  EXPECT_THAT(panelDump, ::testing::Not(::testing::HasSubstr(" ActiveEvent "))) << "the event group stays hidden";
  EXPECT_THAT(panelDump, ::testing::Not(::testing::HasSubstr(" Record_0 "))) << "no leaderboard rows";
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

}  // namespace
