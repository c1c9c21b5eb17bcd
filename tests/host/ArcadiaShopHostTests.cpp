// The realm's shop in the shipped game, from a fresh data folder beside every service scripts/run
// starts: the player unlocks the realm in the camp (its first hatch, then a visit), then with
// --level Level_Arcadia the content's touch script taps the realm's orbs up to arcane level 4 and
// opens arcane fog C, which opens the shop. Its HUD button, with its arrow, opens the shop on the
// treasure tab; an arcane chest's odds show each default relic at 100 %, and its buy button buys the
// chest for gems, charged once; the closed shop's basket orb and then the chest are tapped open, and
// the relics are saved with the level: the next start finds them, and the shop open at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ArcadiaPlayer.h"
#include "ContentCopy.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "app/QVServices.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaOddsDisclosurePopup.h"
#include "features/arcadia/ArcadiaShopButton.h"
#include "features/arcadia/ArcadiaShopUnlockSystem.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/Component_UGUI_ModalShopV2.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using host_test::Argument;

// The live board objects of a template.
std::vector<ashvale::DrawnObject*> OnBoard(platform::Engine& engine, const std::string& prefab) {
  std::vector<ashvale::DrawnObject*> found;
  for (ashvale::DrawnObject* object : engine.FindObjectsOfType<ashvale::DrawnObject>())
    if (object->Definition() && object->Definition()->PrefabName == prefab && !object->Dead()) found.push_back(object);
  return found;
}

// A finger's tap on a board object where the screen shows it: at its centre, else at a point of its
// cell a finger reaches (on the screen, under no interface), as the script's touches are checked.
// False when no such point is found, and nothing is tapped.
bool TapObject(platform::Engine& engine, const ashvale::DrawnObject& object) {
  const platform::Camera* camera = ashvale::CameraManager::Camera();
  if (!camera) return false;
  const platform::Vector3 centre = camera->WorldToScreenPoint({object.X(), object.Y(), 0.0f});
  const platform::Vector3 corner = camera->WorldToScreenPoint({object.X() + 0.5f, object.Y() + 0.5f, 0.0f});
  const float reach = std::max(std::abs(corner.x - centre.x), std::abs(corner.y - centre.y)) * 0.8f;
  for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f},
                              {-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}}) {
    const platform::Vector2 point{centre.x + dx * reach, centre.y + dy * reach};
    if (platform::UIDump::ReachOfPoint(engine, point).status != platform::UIDump::Reach::Status::Reached) continue;
    engine.input().PressAt(4, point);
    engine.input().Release(4);
    return true;
  }
  return false;
}

class ArcadiaShopHost : public ::testing::Test {
 protected:
  ~ArcadiaShopHost() override { fs::remove_all(m_dir); }

  ashvale::host::HostOptions Options(const std::string& arguments, int frames, const std::string& script) const {
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Arcadia";
    if (!script.empty()) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    return options;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-arcadia-shop");
  const fs::path m_data = m_dir / "data";
};

TEST_F(ArcadiaShopHost, FogCOpensTheShopWhoseChestIsBoughtOnceAndOpensIntoRelicsSavedWithTheLevel) {
  if (ashvale::QVServices::isReady()) {
    // An earlier test of this process booted the services: this start runs alone in a fresh process.
    fs::create_directories(m_dir);
    const std::string command = "'" + fs::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=ArcadiaShopHost.* > '" + (m_dir / "alone.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "alone.log");
    return;
  }
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const std::string arguments = services.GameArguments();
  ASSERT_TRUE(host_test::UnlockArcadiaInTheCamp(m_data, arguments, m_dir / "camp.log"))
      << testing_support::ReadFileText(m_dir / "camp.log.visit");

  testing_support::LogCapture log;
  // The script closes the realm's introduction tip and the season's intro that greet its first
  // entry, taps the orbs and touches arcane fog C where it is drawn.
  ashvale::host::HostOptions options = Options(arguments, 600, "arcadia_shop.touch");
  bool buttonWithArrow = false;
  std::string buttonNow;
  std::string openedTab;
  std::string oddsDump;
  bool orbTapped = false, chestTapped = false;
  int relicsAfterOpening = 0;
  platform::Vector3 chestAt{};
  int restingFrames = 0, chestTaps = 0;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    ashvale::Game* game = ashvale::Game::Instance();
    if (!engine || !game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    if (const auto* button = engine->FindObjectOfType<ashvale::ArcadiaShopButton>()) {
      const platform::GameObject* root = button->_root.Get();
      const platform::GameObject* arrow = button->_arrow.Get();
      if (root && root->activeInHierarchy() && arrow && arrow->activeInHierarchy()) buttonWithArrow = true;
      buttonNow = root && root->activeInHierarchy() ? (arrow && arrow->activeInHierarchy() ? "arrow" : "shown") : "hidden";
    }
    if (ashvale::Component_UGUI_ModalShopV2::IsOpen()) {
      if (const auto* tab = ashvale::Component_UGUI_ModalShopV2::OpenTab(); tab && openedTab.empty())
        openedTab = tab->gameObject().Name();
      return;
    }
    if (const auto* odds = engine->FindObjectOfType<ashvale::ArcadiaOddsDisclosurePopup>();
        odds && odds->gameObject().activeInHierarchy() && oddsDump.empty())
      oddsDump = platform::UIDump::Text(*engine);
    if (openedTab.empty() || engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
    // The shop has closed: its basket orb, then the chest it held, are tapped as a finger would.
    if (!orbTapped) {
      for (ashvale::LootOrb* orb : engine->FindObjectsOfType<ashvale::LootOrb>())
        if (orb->OrbSource() == ashvale::LootOrbSourceID::Shop && orb->Object() && !orb->Object()->Dead()) {
          orbTapped = TapObject(*engine, *orb->Object());
          return;
        }
      return;
    }
    // The chest is tapped once it rests on its cell (a gliding object takes no tap), again when a
    // tap found nothing.
    const std::vector<ashvale::DrawnObject*> chests = OnBoard(*engine, "Arcane_Chest_1");
    if (!chests.empty()) {
      const platform::Vector3 at = chests.front()->DrawnObjectPosition();
      restingFrames = at.x == chestAt.x && at.y == chestAt.y ? restingFrames + 1 : 0;
      chestAt = at;
      if (restingFrames >= 10 && chestTaps < 3) {
        chestTapped = TapObject(*engine, *chests.front()) || chestTapped;
        ++chestTaps;
        restingFrames = -20;
      }
      return;
    }
    if (chestTapped) relicsAfterOpening = static_cast<int>(OnBoard(*engine, "Moon_Dragon_Relic_1").size());
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  if (const char* keep = std::getenv("ARCADIA_SHOP_LOG")) {
    std::ofstream out(keep);
    for (const auto& entry : log.Entries()) out << entry.message << "\n";
    out << oddsDump;
  }

  // Fog C opened the shop; its button showed with the arrow and opened the treasure tab.
  EXPECT_EQ(log.Count("Arcadia: the shop is open"), 1);
  EXPECT_TRUE(buttonWithArrow) << "the shop's button showed with its first-time arrow";
  EXPECT_EQ(openedTab, "Tab_Treasure");
  EXPECT_EQ(buttonNow, "shown") << "back on the board the button shows, its arrow gone";
  // The odds: a level 1 chest gives 7 commons, the one default relic at 100 %.
  EXPECT_NE(oddsDump.find("Modal_Arcadia_Shop_Chest_Disclosure(Clone)"), std::string::npos) << oddsDump;
  EXPECT_NE(oddsDump.find("\"x7 "), std::string::npos) << oddsDump;
  EXPECT_NE(oddsDump.find("\"100%\""), std::string::npos) << oddsDump;
  // Charged once (the wallet's line and one spend of the realm's shop), handed out in the basket's orb.
  EXPECT_TRUE(log.Contains("Session: wallet in Level_Arcadia: Emblems 95, Stone 30, Premium 170"));
  EXPECT_EQ(log.Count("Analytics: econ_spend {\"currency\":\"gem\",\"type\":\"arcadia\""), 1);
  EXPECT_TRUE(log.Contains("\"source\":\"shop\",\"item_list\":\"{\\\"Arcane_Chest_1\\\":1}\""));
  EXPECT_TRUE(orbTapped);
  EXPECT_TRUE(chestTapped);
  // The chest opened into the pool's relics: with no relic fog revealed, seven of the common default.
  EXPECT_TRUE(log.Contains("Arcadia: the arcane chest Arcane_Chest_1 opened into 7 relics"));
  EXPECT_EQ(relicsAfterOpening, 7);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // The next start in the realm finds the relics saved with the level, and the shop open at once.
  host_test::StoreTermsAccepted(m_data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --level Level_Arcadia --frames 100 --dt 0.1 --seed 5" + arguments + " --data-dir '" +
                              m_data.string() + "' > '" + (m_dir / "again.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "again.log");
  const std::string again = testing_support::ReadFileText(m_dir / "again.log");
  EXPECT_EQ(host_test::Count(again, "Arcadia: the shop is open"), 1u) << again;
  EXPECT_EQ(host_test::Count(again, "[Error]"), 0u) << again;
  // The level's row holds the seven relics.
  const fs::path rowsFile = m_dir / "rows.txt";
  const std::string rows = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --data-dir '" + m_data.string() + "' rows > '" +
                           rowsFile.string() + "' 2>&1";
  ASSERT_EQ(std::system(rows.c_str()), 0);
  std::istringstream lines(testing_support::ReadFileText(rowsFile));
  std::string level;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Level_Arcadia\t", 0) == 0) level = line;
  EXPECT_EQ(host_test::Count(level, "\"Moon_Dragon_Relic_1\""), 7u) << level;
  EXPECT_EQ(host_test::Count(level, "\"Arcane_Chest_1\""), 0u) << "the opened chest is gone";
}

}  // namespace
