// A new player's first live-event dialog, in a run as scripts/run makes it (the loopback services
// beside the program, the shipped content, a fresh data folder): it comes up on the world map before
// any level was entered, and each reward disc of its track shows the board object of its tier, made
// off any board from the game's own object definitions.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DefaultRun.h"
#include "board/DrawnObject.h"
#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"
#include "game/Game.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// The reward of each tier of the content's sample event, in tier order.
std::vector<std::string> TierRewardsOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents" / "Event_Harvest_1.json");
  const nlohmann::json record = nlohmann::json::parse(in);
  std::vector<std::string> rewards;
  for (const auto& tier : record.at("RewardData").at("Tiers")) rewards.push_back(tier.at("RewardObjectID"));
  return rewards;
}

// The names of the objects the dump shows under each "RewardIcon" line (a made object's "(Clone)"
// left off), one list per disc in order.
std::vector<std::vector<std::string>> ObjectsUnderTheRewardIcons(const std::string& dump) {
  std::vector<std::vector<std::string>> icons;
  std::istringstream lines(dump);
  std::size_t iconIndent = std::string::npos;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    std::string name = line.substr(indent, line.find(' ', indent) - indent);
    if (name.ends_with("(Clone)")) name.resize(name.size() - std::string_view("(Clone)").size());
    if (iconIndent != std::string::npos && indent > iconIndent) {
      icons.back().push_back(name);
      continue;
    }
    iconIndent = std::string::npos;
    if (name == "RewardIcon") {
      iconIndent = indent;
      icons.emplace_back();
    }
  }
  return icons;
}

TEST(EventDialogIconsHost, ANewPlayersFirstEventDialogShowsEachTiersRewardOnItsDisc) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-event-dialog-icons");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  host_test::DefaultRunServices services(data);
  ASSERT_TRUE(services.Problem().empty()) << services.Problem();

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 300;
  options.dt = 0.1;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  // The player looks at the dialog (the auto-play would close it).
  services.PointAt(options);
  std::string dump;
  std::vector<std::string> shownRewards;
  bool levelEnteredBefore = false;
  int framesShown = 0;
  options.beforeFrame = [&](int) {
    if (!dump.empty()) return;
    if (const ashvale::Game* game = ashvale::Game::Instance(); game && game->CurrentLevel()) levelEnteredBefore = true;
    auto* dialog = testing_support::ShownDialog<ashvale::Component_NGUI_ModalLiveEvent>();
    // A frame after it came up, once the icons have set themselves up.
    if (!dialog || ++framesShown != 2) return;
    dump = platform::UIDump::Text(*platform::Engine::Current());
    for (const auto& disc : dialog->RewardDiscs()) {
      const ashvale::Component_NGUI_LiveEvent_RewardDisc* shown = disc.Get();
      const ashvale::Component_NGUI_DrawnObjectIcon* icon = shown ? shown->rewardIcon.Get() : nullptr;
      shownRewards.push_back(icon && icon->HasDrawnObject() ? icon->PrefabNameOfDrawnObject() : "<none>");
    }
  };
  ASSERT_EQ(ashvale::host::RunHost(options), 0);
  EXPECT_TRUE(services.Stop());

  ASSERT_FALSE(dump.empty()) << "the event dialog came up";
  EXPECT_FALSE(levelEnteredBefore) << "on the world map, before any level";
  const std::vector<std::string> rewards = TierRewardsOfTheContent();
  EXPECT_EQ(shownRewards, rewards);
  const std::vector<std::vector<std::string>> icons = ObjectsUnderTheRewardIcons(dump);
  ASSERT_EQ(icons.size(), rewards.size()) << dump;
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    SCOPED_TRACE(rewards[i]);
    EXPECT_NE(std::find(icons[i].begin(), icons[i].end(), rewards[i]), icons[i].end())
        << "the disc shows its tier's object: " << ::testing::PrintToString(icons[i]) << "\n"
        << dump;
  }
  EXPECT_EQ(log.Count("cannot be shown"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
