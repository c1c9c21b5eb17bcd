// A new player's first live-event dialog, in a run as scripts/run makes it (the loopback services
// beside the program, the shipped content, a fresh data folder): it comes up on the world map before
// any level was entered. The camp's live-event beacon has levels and the event's tiers name their
// rewards per beacon level, so it is the beacon form of the dialog: each reward of its row for the
// player's beacon level shows the board object of its tier, made off any board from the game's own
// object definitions.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TermsAccepted.h"
#include "DefaultRun.h"
#include "board/DrawnObject.h"
#include "features/liveevents/ui/Modal_LiveEvent_Beacon.h"
#include "game/Game.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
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

// The names of the objects the dump shows under each "RewardImage" line of the dialog's row for the
// current beacon level (a made object's "(Clone)" left off), one list per reward in order.
std::vector<std::vector<std::string>> ObjectsUnderTheRewardIcons(const std::string& dump) {
  std::vector<std::vector<std::string>> icons;
  std::istringstream lines(dump);
  std::size_t rowIndent = std::string::npos;
  std::size_t iconIndent = std::string::npos;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    std::string name = line.substr(indent, line.find(' ', indent) - indent);
    if (name.ends_with("(Clone)")) name.resize(name.size() - std::string_view("(Clone)").size());
    if (rowIndent == std::string::npos) {
      if (name == "CurrentLevelRewards") rowIndent = indent;
      continue;
    }
    if (indent <= rowIndent) break;
    if (iconIndent != std::string::npos && indent > iconIndent) {
      icons.back().push_back(name);
      continue;
    }
    iconIndent = std::string::npos;
    if (name == "RewardImage") {
      iconIndent = indent;
      icons.emplace_back();
    }
  }
  return icons;
}

TEST(EventDialogIconsHost, ANewPlayersFirstEventDialogShowsEachTiersRewardObject) {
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
  const std::vector<std::string> rewards = TierRewardsOfTheContent();
  const std::size_t tiers = rewards.size();
  std::string dump;
  std::vector<std::string> shownRewards;
  bool levelEnteredBefore = false;
  int framesShown = 0;
  options.beforeFrame = [&](int) {
    if (!dump.empty()) return;
    if (const ashvale::Game* game = ashvale::Game::Instance(); game && game->CurrentLevel()) levelEnteredBefore = true;
    auto* dialog = testing_support::ShownDialog<ashvale::Modal_LiveEvent_Beacon>();
    if (!dialog) return;
    // The row is laid out a reward at a time: read once every tier has its reward, a frame later
    // (once the icons have set themselves up).
    const std::vector<ashvale::Modal_LiveEvent_Beacon_Reward*> row = dialog->Row(dialog->currentLevelRewardsContainer);
    if (row.size() < tiers || ++framesShown != 2) return;
    dump = platform::UIDump::Text(*platform::Engine::Current());
    for (const ashvale::Modal_LiveEvent_Beacon_Reward* shown : row) {
      const ashvale::Component_UGUI_DrawnObjectIcon* icon = shown->rewardImage.Get();
      const ashvale::DrawnObject* object = icon ? icon->DrawnObjectInstance() : nullptr;
      shownRewards.push_back(object ? object->PrefabName() : "<none>");
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(services.Stop());

  ASSERT_FALSE(dump.empty()) << "the event dialog came up";
  EXPECT_FALSE(levelEnteredBefore) << "on the world map, before any level";
  EXPECT_EQ(shownRewards, rewards);
  const std::vector<std::vector<std::string>> icons = ObjectsUnderTheRewardIcons(dump);
  ASSERT_EQ(icons.size(), rewards.size()) << dump;
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    SCOPED_TRACE(rewards[i]);
    EXPECT_NE(std::find(icons[i].begin(), icons[i].end(), rewards[i]), icons[i].end())
        << "the reward shows its tier's object: " << ::testing::PrintToString(icons[i]) << "\n"
        << dump;
  }
  EXPECT_EQ(log.Count("cannot be shown"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
