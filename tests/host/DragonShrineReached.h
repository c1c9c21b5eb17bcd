#pragma once

// A new camp played to its dragon shrine's first reward, as a player reaches it beside the services
// scripts/run starts: one start in a child process of its own plays
// content/Scripts/camp_dragon_shrine_dragons.touch, whose own touches buy two grown dragons from the
// tabbed shop's eggs tab and the small gem pack, tap the basket's orb where it lands (its dragons
// unlock the shrine, whose promo drops the first wish spark), read the tips the camp puts up on the
// way and tap the spark, whose wishes unlock the shrine's first chest. The start after it can buy the
// chest with content/Scripts/camp_dragon_shrine_chest.touch.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "ChildStart.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "game/Game.h"
#include "host/Host.h"
#include "support/LogCapture.h"

namespace host_test {
namespace shrine_reach {

// What the log says once the player's tap has collected the promo's spark.
constexpr const char* kSparkTapped = "Dragon Shrine: collected the promo's first spark, tapped";

// The start itself, in this process: its exit status, whether the spark was tapped, and its log.
inline nlohmann::json Play(const std::filesystem::path& data, const std::string& serviceArguments) {
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  // scripts/run's step, which the script's cells and times are written for.
  options.dt = 0.1;
  options.frames = 1200;
  options.seed = 5;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  PointAtServices(options, serviceArguments);
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dragon_shrine_dragons.touch";
  options.beforeFrame = [](int) {
    // The services and the partner answer in real time: each frame is given some.
    std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 10));
  };
  const int exit = RunHostTermsAccepted(options);
  std::string text;
  for (const auto& entry : log.Entries()) text += entry.message + "\n";
  return nlohmann::json{{"exit", exit}, {"wish", log.Contains(kSparkTapped)}, {"log", text}};
}

}  // namespace shrine_reach

// Plays the start in a child process: whether the shrine's first reward was reached (the start ended
// cleanly after the tapped spark's wishes); its log goes to `logFile`.
inline bool ReachTheDragonShrine(const std::filesystem::path& data, const ShippedServices& services,
                                 const std::filesystem::path& logFile) {
  const nlohmann::json seen = InAChildProcess(logFile.string() + ".json", [&] {
    return shrine_reach::Play(data, services.GameArguments());
  });
  if (!seen.is_object()) return false;
  std::ofstream(logFile) << seen.value("log", "");
  return seen.value("exit", -1) == 0 && seen.value("wish", false);
}

}  // namespace host_test
