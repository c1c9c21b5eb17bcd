// The dragon shrine as a new player reaches it in the shipped game beside every service scripts/run
// starts, in starts of their own on one data folder, every touch the script's own. The first start
// (content/Scripts/camp_dragon_shrine_dragons.touch) buys two grown dragons in the tabbed shop's eggs
// tab and the small gem pack, closes the live event's dialog and taps the basket's orb where it
// lands, whose dragons bring the camp from 5 to 85 dragon power: the shrine's HUD button shows, the
// shrine says "unlocked" once and its promo comes up, whose confirm drops the first wish spark once
// the unlock celebrations the same dragons bring (the dens, the beacons) have left the camera at rest
// and the missions' tip between them is read; the player reads the shrine's first tip and taps the
// spark, which bursts, sends its trail to the HUD button (which punches as it lands) and gives the
// wishes of the first reward, saved with the shrine's record, with the shrine's second tip. The second
// start opens the shrine's screen from the HUD button and buys the chest
// (content/Scripts/camp_dragon_shrine_chest.touch): the gems are charged once, the chest lands and
// the shrine starts a new track, which the third start shows.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "ChildStart.h"
#include "DragonShrineReached.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "board/Component_ParticleEffects.h"
#include "economy/Currencies.h"
#include "features/daily/DragonShrineFeature.h"
#include "features/dragon_shrine_ui/DragonShrineHUD.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using Json = nlohmann::json;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t Count(const std::string& text, const std::string& part) { return host_test::CountLines(text, part); }

constexpr const char* kHudButton = "InLevel_UI/DragonShrineHUD(Clone)/ButtonContainer";

class DragonShrinePlayHost : public ::testing::Test {
 protected:
  ~DragonShrinePlayHost() override {
    if (!::testing::Test::HasFailure()) fs::remove_all(m_dir);
  }

  struct Run {
    std::string log;
    std::string promo;      // the UI while the shrine's promo is up
    std::string screen;     // the UI while the shrine's screen is up
    std::string endDump;    // the UI as the run ended
    bool hudShown = false;  // the shrine's HUD button was up in the camp
    bool burstSeen = false;  // a spark's burst played on the board
    int hudPunches = 0;      // the HUD button's punches as the run ended
    long long gems = -1;    // the wallet's gems as the run ended
    std::vector<std::string> errors;
    int exit = -1;
  };

  // One start in a child process of its own (a start leaves the process's singletons behind),
  // reporting back through a file.
  Run Start(const host_test::ShippedServices& services, const std::string& script, int frames) {
    const fs::path report = m_dir / "run.json";
    const Json seen = host_test::InAChildProcess(report, [&] {
      Json saw;
      const Run run = Play(services, script, frames);
      saw = {{"log", run.log},         {"promo", run.promo},     {"screen", run.screen},
             {"end", run.endDump},     {"hud", run.hudShown},    {"gems", run.gems},
             {"errors", run.errors},   {"exit", run.exit},       {"burst", run.burstSeen},
             {"punches", run.hudPunches}};
      return saw;
    });
    Run run;
    if (seen.is_null()) return run;
    run.log = seen["log"];
    run.promo = seen["promo"];
    run.screen = seen["screen"];
    run.endDump = seen["end"];
    run.hudShown = seen["hud"];
    run.gems = seen["gems"];
    run.errors = seen["errors"].get<std::vector<std::string>>();
    run.exit = seen["exit"];
    run.burstSeen = seen["burst"];
    run.hudPunches = seen["punches"];
    return run;
  }

  static Run Play(const host_test::ShippedServices& services, const std::string& script, int frames) {
    Run run;
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    // scripts/run's step, which the scripts' cells and times are written for.
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = DataDir();
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    host_test::PointAtServices(options, services.GameArguments());
    if (!script.empty()) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    int playing = 0;
    // What the player sees, looked at as the run goes; the script makes every touch.
    options.beforeFrame = [&](int frame) {
      // The services and the partner answer in real time: each frame is given some.
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 10));
      if (!host_test::CampPlaying()) return;
      platform::Engine& engine = *platform::Engine::Current();
      for (const ashvale::Component_ParticleAutoKill* effect : engine.FindObjectsOfType<ashvale::Component_ParticleAutoKill>())
        run.burstSeen = run.burstSeen || effect->gameObject().Name().find(ashvale::DragonShrineFeature::kSparkBurstTemplate) !=
                                             std::string::npos;
      for (const ashvale::DragonShrineHUD* hud : engine.FindObjectsOfType<ashvale::DragonShrineHUD>())
        run.hudPunches = hud->Punches();
      if (++playing % 10 == 0 || frame == *options.frames - 2) {
        const std::string dump = platform::UIDump::Text(engine);
        run.hudShown = run.hudShown || platform::UIDump::ReachOf(engine, kHudButton).status ==
                                            platform::UIDump::Reach::Status::Reached;
        if (run.promo.empty() && Has(dump, "DragonShrine_PromoPopup(Clone)")) run.promo = dump;
        if (run.screen.empty() && Has(dump, "ModalDragonShrine(Clone)")) run.screen = dump;
        if (frame == *options.frames - 2) run.endDump = dump;
      }
    };
    run.exit = host_test::RunHostTermsAccepted(options);
    run.gems = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    run.errors = log.Errors();
    for (const auto& entry : log.Entries()) run.log += entry.message + "\n";
    return run;
  }

  // The shrine record of the saved player data (member 79), null when there is none.
  Json ShrineRecord() const {
    const Json player = host_test::SavedFile(m_data, m_dir, "_playerData");
    return player.is_object() && player.contains("79") ? player["79"] : Json();
  }

  static const fs::path& Dir() {
    static const fs::path dir = testing_support::UniqueTempPath("ashvale-dragon-shrine-play");
    return dir;
  }
  static fs::path DataDir() { return Dir() / "data"; }

  const fs::path m_dir = Dir();
  const fs::path m_data = DataDir();
};

TEST_F(DragonShrinePlayHost, TheShopsDragonsUnlockTheShrineWhoseSparkGivesWishesAndWhoseChestIsBought) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();

  const Run reach = Start(services, "camp_dragon_shrine_dragons.touch", 1200);
  ASSERT_EQ(reach.exit, 0);
  std::ofstream(m_dir / "reach.log") << reach.log;
  for (const auto& line : reach.errors) ADD_FAILURE() << "unexpected error line: " << line;
  EXPECT_EQ(Count(reach.log, "Host: touch script: no UI object"), 0u) << reach.log;
  EXPECT_EQ(Count(reach.log, "Host: touch script played to its end"), 1u) << reach.log;
  EXPECT_GE(Count(reach.log, "Dragon Shrine: the HUD button waits for 75 camp dragon power"), 1u);
  EXPECT_EQ(Count(reach.log, "Dragon Shrine: the HUD button shows"), 1u) << reach.log;
  EXPECT_EQ(Count(reach.log, "Analytics: dragon_shrine_funnel {\"type\":\"unlocked\""), 1u) << reach.log;
  EXPECT_TRUE(reach.hudShown);
  EXPECT_NE(reach.promo.find("DragonShrine_PromoPopup(Clone)"), std::string::npos);
  // The script's tap opened the basket's orb, whose dragons came before the shrine's unlock.
  EXPECT_EQ(Count(reach.log, "Analytics: bubble {\"type\":\"bubble_tap\",\"source\":\"shop\""), 1u) << reach.log;
  EXPECT_LT(reach.log.find("\"type\":\"bubble_tap\""), reach.log.find("Dragon Shrine: the HUD button shows"));
  // And its tap collected the promo's spark (not the spark's own collection once left lying).
  EXPECT_EQ(Count(reach.log, host_test::shrine_reach::kSparkTapped), 1u) << reach.log;
  EXPECT_EQ(Count(reach.log, "Analytics: dragon_shrine_wish"), 1u) << reach.log;
  // The tapped spark bursts where it was and sends its trail to the HUD button, which punches as it
  // lands.
  EXPECT_TRUE(reach.burstSeen);
  EXPECT_EQ(Count(reach.log, "Dragon Shrine: a spark's trail reached the HUD button"), 1u) << reach.log;
  EXPECT_LT(reach.log.find("Analytics: dragon_shrine_wish"), reach.log.find("Dragon Shrine: a spark's trail reached"));
  EXPECT_GE(reach.hudPunches, 1);
  // The shrine's tips, read in the order they come: the first once the promo's spark has dropped,
  // before the spark is tapped; the second with the spark's wishes.
  EXPECT_EQ(Count(reach.log, "UI: tip shown Shrine_FTUE (1 page)"), 1u) << reach.log;
  EXPECT_EQ(Count(reach.log, "UI: tip completed Shrine_FTUE (1 page)"), 1u) << reach.log;
  EXPECT_EQ(Count(reach.log, "UI: tip shown Shrine_FTUE_Part_2 (1 page)"), 1u) << reach.log;
  EXPECT_EQ(Count(reach.log, "UI: tip completed Shrine_FTUE_Part_2 (1 page)"), 1u) << reach.log;
  EXPECT_LT(reach.log.find("UI: tip shown Shrine_FTUE (1 page)"), reach.log.find("Analytics: dragon_shrine_wish"));
  EXPECT_LT(reach.log.find("UI: tip completed Shrine_FTUE (1 page)"), reach.log.find("Analytics: dragon_shrine_wish"));
  EXPECT_LT(reach.log.find("Analytics: dragon_shrine_wish"), reach.log.find("UI: tip shown Shrine_FTUE_Part_2 (1 page)"));
  const Json reached = ShrineRecord();
  ASSERT_TRUE(reached.is_object()) << host_test::SavedFileText(m_data, m_dir, "_playerData");
  EXPECT_EQ(reached.value("7", false), true) << reached.dump();
  EXPECT_EQ(reached.value("0", 0), 6) << "a tapped spark of strength 3: " << reached.dump();
  const long long gems = reach.gems;
  EXPECT_EQ(gems, 200 - 60 - 60 + 80) << "the new player's gems, the two dragons' and the pack's";

  // The next start: the HUD button opens the shrine's screen and the chest is bought.
  const Run chest = Start(services, "camp_dragon_shrine_chest.touch", 600);
  ASSERT_EQ(chest.exit, 0);
  std::ofstream(m_dir / "chest.log") << chest.log;
  for (const auto& line : chest.errors) ADD_FAILURE() << "unexpected error line: " << line;
  EXPECT_EQ(Count(chest.log, "Host: touch script: no UI object"), 0u) << chest.log;
  EXPECT_EQ(Count(chest.log, "Host: touch script played to its end"), 1u) << chest.log;
  EXPECT_EQ(Count(chest.log, "DragonShrine_PromoPopup"), 0u) << "the promo shows once";
  EXPECT_EQ(Count(chest.log, "UI: tip shown Shrine_FTUE"), 0u) << "the shrine's tips were read";
  EXPECT_NE(chest.screen.find("ModalDragonShrine(Clone)"), std::string::npos);
  // One reward unlocked (the first at 5 wishes): the shrine's level 1, and the pay button asks 150.
  EXPECT_NE(chest.screen.find("Shrine_LevelText TextLabel \"1\""), std::string::npos) << chest.screen;
  EXPECT_NE(chest.screen.find("Button_GemsCostText TextLabel \"150\""), std::string::npos) << chest.screen;
  EXPECT_EQ(Count(chest.log, "Analytics: dragon_shrine_funnel {\"type\":\"purchase\""), 1u) << chest.log;
  EXPECT_EQ(chest.gems, gems - 150) << "the chest's price, charged once";
  EXPECT_EQ(host_test::ReadStore(m_data).gems, gems - 150) << "and saved";
  EXPECT_EQ(Count(host_test::StoredFile(m_data / "files" / "av_db.db", "Level_Home"), "\"DragonShrine_Chest_1\""), 1u)
      << "the chest stands in the saved camp";
  const Json bought = ShrineRecord();
  ASSERT_TRUE(bought.is_object());
  EXPECT_EQ(bought.value("5", 0), 1) << "one chest bought: " << bought.dump();
  EXPECT_EQ(bought.value("0", -1), 0) << "a new track starts without wishes: " << bought.dump();

  // The start after: the shrine is on with the new track, its button in the camp, and nothing is
  // charged or bought again.
  const Run after = Start(services, "", 250);
  ASSERT_EQ(after.exit, 0);
  for (const auto& line : after.errors) ADD_FAILURE() << "unexpected error line: " << line;
  EXPECT_EQ(Count(after.log, "Dragon Shrine is on at tier 0 with 0 wishes"), 1u) << after.log;
  EXPECT_TRUE(after.hudShown);
  EXPECT_EQ(Count(after.log, "DragonShrine_PromoPopup"), 0u);
  EXPECT_EQ(after.gems, gems - 150);
  const Json next = ShrineRecord();
  EXPECT_EQ(next.value("5", 0), 1) << next.dump();
  EXPECT_EQ(next.value("0", -1), 0) << next.dump();
  EXPECT_EQ(next.value("2", Json()).dump(), bought.value("2", Json()).dump()) << "the new track's rewards are kept";
}

}  // namespace
