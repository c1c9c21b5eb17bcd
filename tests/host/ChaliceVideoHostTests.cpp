// The world map's chalice video played through the scripted partner, beside the loopback services
// as scripts/run starts them. A new player's first start plays by itself into the levels that charge
// chalices and stops back on the world map below the chalice cap; it plays offline, as the
// services' live event would draw the auto-play into the event level, which charges nothing. The
// next start, with the services, prepares the
// partner's rewarded videos; once one is ready the HUD offers it, the touch script takes the offer,
// and the partner plays the video on its own thread: the chalices it earns are credited once, on the
// main thread, and saved with the player file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChaliceFirstStart.h"
#include "HostAnalyticsCapture.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "StoreHost.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using host_test::Argument;
using host_test::kChaliceCap;
using host_test::OtherErrors;
using host_test::UseChaliceServices;

TEST(ChaliceVideoHost, AVideoTakenOnTheWorldMapPlaysThroughThePartnerAndItsChalicesAreCreditedAndSaved) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-chalice-video");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  host_test::ShippedServices shipped(data);
  ASSERT_TRUE(shipped.Started()) << shipped.Output();
  const std::string arguments = shipped.GameArguments();

  ashvale::host::HostOptions options;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.chinaBackend = Argument(arguments, "--china-backend");
  options.echoLog = false;
  options.seed = 7;

  // The first start plays on its own until it is back on the world map below the cap.
  ASSERT_GE(host_test::PlayFirstLevelsOffline(options, dir), 0)
      << "the first start came back to the map below the cap";

  // The next start, on the world map, takes the video. The partner's call log goes on from the first
  // start's.
  const std::size_t firstCalls = testing_support::ReadFileText(data / "partner-calls.log").size();
  std::vector<long long> chalices;  // the wallet's chalices each time they changed on the map
  std::vector<ashvale::AnalyticsEvent> events;
  {
    ashvale::host_tests::HostAnalyticsCapture analytics;
    testing_support::LogCapture log;
    options.dt = 0.05;
    options.frames = 900;
    options.autoPlay = false;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_chalice_video.touch";
    UseChaliceServices(arguments, options);
    // The services' live event greets a player whose first start played offline with its portal,
    // which the player closes with the back button once it has come up.
    bool portalClosed = false;
    int portalShown = 0;  // frames the portal has been up
    options.beforeFrame = [&](int) {
      // The services and the partner answer in real time: each frame is given some.
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
      if (!ashvale::WorldMapManager::ReadyForTouches()) return;
      platform::Engine& engine = *platform::Engine::Current();
      constexpr const char* kPortal = "UIPanelManager/UI Canvas/UGUI_Modal/ModalEventPortal_UGUI(Clone)";
      if (!portalClosed && platform::UIDump::FindObject(engine, kPortal) && ++portalShown == 10) {
        engine.input().ReleaseKey(platform::Input::Key::Escape);
        portalClosed = true;
      }
      const long long held = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Energy);
      if (chalices.empty() || chalices.back() != held) chalices.push_back(held);
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_FALSE(log.Contains("touch script: no UI object")) << "every tap found its button";
    std::string screens;  // what the player was shown and what the script waited for, for a failure
    for (const platform::LogType type : {platform::LogType::Log, platform::LogType::Warning})
      for (const std::string& line : log.Messages(type))
        if (line.find("UI: ") != std::string::npos || line.find("ouch script") != std::string::npos)
          screens += line + "\n";
    EXPECT_TRUE(log.Contains("UI: dialog shown ModalEarnChaliceWithVideo")) << screens;
    for (const auto& line : OtherErrors(log)) ADD_FAILURE() << "unexpected error line: " << line;
    events = analytics.Events();
  }

  // The partner was asked once whether videos are on, given one ready listener, and showed one video.
  const std::string calls = testing_support::ReadFileText(data / "partner-calls.log").substr(firstCalls);
  EXPECT_EQ(host_test::CountLines(calls, "Advertising.areRewardedVideoAdsEnabled"), 1u) << calls;
  EXPECT_EQ(host_test::CountLines(calls, "Advertising.setRewardedVideoAdStatusListener"), 1u) << calls;
  EXPECT_EQ(host_test::CountLines(calls, "RewardedVideoAd.show("), 1u) << calls;

  // The video's chalice, credited once and reported as a rewarded earn, then saved.
  int rewardedEarns = 0;
  std::vector<std::string> funnel;
  for (const ashvale::AnalyticsEvent& event : events) {
    const auto type = event.data.Find("type");
    if (event.name == "econ_earn" && type && *type == std::optional<std::string>("rewarded")) ++rewardedEarns;
    const auto step = event.data.Find("step");
    const auto kind = event.data.Find("rewarded_type");
    if (event.name == "rewarded_funnel" && kind && *kind == std::optional<std::string>("chalice") && step && *step)
      funnel.push_back(**step);
  }
  EXPECT_EQ(rewardedEarns, 1);
  EXPECT_EQ(funnel, (std::vector<std::string>{"visible", "confirm", "success"}));
  ASSERT_FALSE(chalices.empty());
  EXPECT_LT(chalices.front(), kChaliceCap);
  const nlohmann::json player = host_test::SavedFile(data, dir, "_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player.value("11", -1LL), chalices.back()) << "the chalices are saved";
  EXPECT_GE(chalices.back(), chalices.front() + 1) << ::testing::PrintToString(chalices);
  std::filesystem::remove_all(dir);
}

}  // namespace
