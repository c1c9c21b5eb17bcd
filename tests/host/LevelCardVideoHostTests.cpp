// The level card's chalice video, played through the scripted partner beside the loopback services
// as scripts/run starts them. A new player plays the first levels as scripts/run plays them: a plain
// start from the first grasslands level, in which the auto-play wins the levels that charge
// chalices (the A/B test's chalice experiment prices the challenge level at a full bar of them),
// then a start whose touch script leaves the level that start ended in for the world map, below the
// chalice cap. The next start taps the challenge level on the map: its card, a chalice or two short
// of the cost, offers a chalice for a video; the touch script takes the offer and the partner plays
// the video on its own thread: the chalice it earns is credited once, on the main thread, and saved
// with the player file.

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
#include "DialogCloser.h"
#include "HostAnalyticsCapture.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using host_test::Argument;
using host_test::kChaliceCap;
using host_test::OtherErrors;
using host_test::UseChaliceServices;

TEST(LevelCardVideoHost, TheChallengeCardOffersAVideoAChaliceShortAndItsChaliceIsCreditedAndSaved) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-card-video");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  host_test::ShippedServices shipped(data);
  ASSERT_TRUE(shipped.Started()) << shipped.Output();
  const std::string arguments = shipped.GameArguments();

  // The first levels played, each start a run of the program as scripts/run makes it.
  struct FirstStart {
    const char* name;
    const char* play;
  };
  for (const FirstStart& start :
       {FirstStart{"levels", " --auto-play --level Level_Grasslands_1"},
        FirstStart{"exit", " --script 'SCRIPTS/level_exit_to_map.touch'"}}) {
    std::string play = start.play;
    if (const std::size_t at = play.find("SCRIPTS"); at != std::string::npos)
      play.replace(at, 7, (std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts").string());
    const std::filesystem::path log = dir / (std::string(start.name) + ".log");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --frames 3600 --dt 0.1 --seed 7" + play + arguments + " --data-dir '" +
                                data.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << start.name << ": " << status;
  }
  ASSERT_NE(testing_support::ReadFileText(dir / "exit.log").find("Host: touch script played to its end"),
            std::string::npos)
      << "back on the map\n"
      << testing_support::ReadFileText(dir / "exit.log");
  const nlohmann::json first = host_test::SavedFile(data, dir, "_playerData");
  ASSERT_TRUE(first.is_object());
  const long long firstChalices = first.value("11", -1LL);
  ASSERT_GE(firstChalices, kChaliceCap - 2) << "the first levels charged a level or two's chalices";
  ASSERT_LT(firstChalices, kChaliceCap);

  ashvale::host::HostOptions options;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.chinaBackend = Argument(arguments, "--china-backend");
  options.echoLog = false;
  options.seed = 7;

  // The next start, with the services, taps the challenge level: its card offers the video, which
  // the script takes.
  options.dt = 0.05;
  options.autoPlay = false;
  UseChaliceServices(arguments, options);
  const std::size_t earlierCalls = testing_support::ReadFileText(data / "partner-calls.log").size();
  std::vector<long long> chalices;  // the wallet's chalices each time they changed on the map
  std::vector<ashvale::AnalyticsEvent> events;
  {
    ashvale::host_tests::HostAnalyticsCapture analytics;
    testing_support::LogCapture log;
    options.frames = 900;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_level_card_video.touch";
    // Where the services' live event greets the player with its entry dialog, the player closes it.
    host_test::DialogCloser greeting("UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)/CloseButton");
    options.beforeFrame = [&](int) {
      // The services and the partner answer in real time: each frame is given some.
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
      if (!ashvale::WorldMapManager::ReadyForTouches()) return;
      (void)greeting.Holding(*platform::Engine::Current());
      const long long held = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Energy);
      if (chalices.empty() || chalices.back() != held) chalices.push_back(held);
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    std::string screens;  // what the player was shown and what the script waited for, for a failure
    for (const platform::LogType type : {platform::LogType::Log, platform::LogType::Warning})
      for (const std::string& line : log.Messages(type))
        if (line.find("UI: ") != std::string::npos || line.find("ouch script") != std::string::npos)
          screens += line + "\n";
    EXPECT_FALSE(log.Contains("touch script: no UI object")) << screens;
    EXPECT_FALSE(log.Contains("touch script: waiting for")) << screens;
    EXPECT_TRUE(log.Contains("LevelInfoPanel: showing Level_Challenge_1")) << screens;
    EXPECT_TRUE(log.Contains("UI: dialog shown ModalEarnChaliceWithVideo")) << screens;
    for (const auto& line : OtherErrors(log)) ADD_FAILURE() << "unexpected error line: " << line;
    events = analytics.Events();
  }

  // The partner showed one video, on the card's offer.
  const std::string calls = testing_support::ReadFileText(data / "partner-calls.log").substr(earlierCalls);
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
  ASSERT_FALSE(funnel.empty());
  EXPECT_EQ(funnel.back(), "success") << ::testing::PrintToString(funnel);
  ASSERT_FALSE(chalices.empty());
  EXPECT_EQ(chalices.front(), firstChalices);
  EXPECT_EQ(chalices.back(), firstChalices + 1) << ::testing::PrintToString(chalices);
  const nlohmann::json player = host_test::SavedFile(data, dir, "_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player.value("11", -1LL), chalices.back()) << "the chalices are saved";
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
