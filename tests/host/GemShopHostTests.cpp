// The gem shop's ways in through the host's own start-up. In the camp, the touch script taps the
// HUD's gem button: the store is ready, so the gem shop opens and stays, its packs priced from the
// China price list, and no purchase is started by the tap alone. On the world map the gem shortcut is hidden
// with 29 stars earned in levels and shown with 30 (the stars are the save's, written by an earlier
// run of the program and edited in its database). A touch on the camp's premium land opens its
// dialog, locked.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CampPlaying.h"
#include "DialogCloser.h"
#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/Component_FogArea.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_LevelStats.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHome = "Level_Home";

using host_test::CampPlaying;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(GemShopHost, TheHudGemButtonOpensTheGemShopPricedFromThePriceListAndStartsNoPurchase) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-gem-shop");
  std::string before, after, later;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 300;
    options.seed = 7;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_gem_button.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      if (!CampPlaying()) return;
      ++playing;
      // Before the tap, a little after it, and a second later.
      if (playing == 10) before = platform::UIDump::Text(*platform::Engine::Current());
      if (playing == 30) after = platform::UIDump::Text(*platform::Engine::Current());
      if (playing == 60) later = platform::UIDump::Text(*platform::Engine::Current());
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_FALSE(log.Contains("Host: touch script: no UI object")) << "the tap found the gem button";
    EXPECT_TRUE(log.Contains("UI: dialog shown Modal_Premium_Shop"));
    EXPECT_FALSE(log.Contains("UI: dialog shown ModalDialogGeneric1Button"));
    EXPECT_FALSE(Has(testing_support::ReadFileText(dir / "data" / "partner-calls.log"), "doBilling"))
        << "no purchase was asked of the partner";
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  std::filesystem::remove_all(dir);

  ASSERT_FALSE(later.empty());
  EXPECT_TRUE(Has(before, "Bar_Premium")) << before;
  EXPECT_FALSE(Has(before, "Modal_Premium_Shop")) << before;
  for (const std::string* view : {&after, &later}) {
    EXPECT_TRUE(Has(*view, "Modal_Premium_Shop(Clone)")) << "the gem shop stays open\n" << *view;
    EXPECT_TRUE(Has(*view, "Pack_gems_medium")) << *view;
    EXPECT_TRUE(Has(*view, "\"128.00元\"")) << "the medium pack's price\n" << *view;
  }
}

// The camp's premium land (fog D, whose goal is far from met) is touched where its area is drawn:
// the premium land dialog opens locked, its purchase button off.
TEST(GemShopHost, ATouchOnTheCampsPremiumLandOpensItsLockedDialog) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-premium-land");
  std::string dump;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.seed = 7;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    int playing = 0;
    // The land stays put: the first touch on it shows the once-only tip of objects that stay put,
    // which the player reads before touching the land again; the dump is taken once its dialog shows.
    host_test::DialogCloser tip("UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton");
    int touches = 0;
    int sinceTouch = 0;
    options.frames = 400;
    options.beforeFrame = [&](int) {
      if (!CampPlaying()) return;
      ++playing;
      platform::Engine& engine = *platform::Engine::Current();
      platform::Input& input = engine.input();
      if (tip.Holding(engine)) return;
      ++sinceTouch;
      if (sinceTouch == 1 && touches > 0) input.Release(0);
      // After the tip the first touch lets go of the land and the next one opens it.
      const bool shown = touches > 0 && sinceTouch % 20 == 0 &&
                         platform::UIDump::Text(engine).find("ModalPremiumLand(Clone)") != std::string::npos;
      if (shown && dump.empty()) dump = platform::UIDump::Text(engine);
      if (dump.empty() && playing >= 20 && touches < 4 && sinceTouch > 20 && (touches == 0 || tip.Closed() > 0)) {
        const ashvale::Level* level = ashvale::Game::Instance()->CurrentLevel();
        const ashvale::FogMap* fog = level && level->GetBoard() ? level->GetBoard()->GetFogMap() : nullptr;
        ASSERT_NE(fog, nullptr);
        auto* area = dynamic_cast<ashvale::Component_FogArea*>(fog->GetPremiumFogArea());
        ASSERT_NE(area, nullptr) << "the camp has its premium land";
        ASSERT_NE(area->AreaObject(), nullptr);
        const platform::Vector2 at = area->AreaObject()->DrawnObjectPosition().XY();
        const platform::Camera* camera = platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const platform::Vector3 screen = camera->WorldToScreenPoint({at.x, at.y, 0.0f});
        input.PressAt(0, {screen.x, screen.y});
        ++touches;
        sinceTouch = 0;
      }
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("UI: dialog shown ModalPremiumLand"));
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  std::filesystem::remove_all(dir);

  ASSERT_FALSE(dump.empty());
  EXPECT_TRUE(Has(dump, "ModalPremiumLand(Clone)")) << dump;
  // The locked description with the land's 33 spaces, the discount, and no purchase.
  EXPECT_TRUE(Has(dump, "完成这片土地的目标，为营地开启33个新空间。")) << dump;
  EXPECT_TRUE(Has(dump, "\"-58%\"")) << dump;
  EXPECT_TRUE(Has(dump, "PurchaseButton UISprite+UIButton alpha=1.00 not-interactable")) << dump;
}

// The world map of a player whose save holds that many stars of the first level.
class GemShortcutHost : public ::testing::Test {
 protected:
  ~GemShortcutHost() override { std::filesystem::remove_all(m_dir); }

  // A first run of the program makes the save; its database then gets the first level's stats.
  void PrepareSave(int levelStars) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 60 --dt 0.1 --data-dir '" +
                                (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" +
                                (m_dir / "first.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ashvale::SaveData_LevelStats stats;
    stats.m_timesWon = 1;
    stats.m_maxStarsAchieved = levelStars;
    ASSERT_TRUE(Seed(ashvale::QVSaveLoad::GetLevelStatsFileName("Level_Start_1"), stats.Export().WriteToJson()));
  }

  bool Seed(const std::string& fileId, const std::string& text) {
    const std::filesystem::path db = m_dir / "data" / "files" / "av_db.db";
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(handle);
      return false;
    }
    sqlite3_stmt* statement = nullptr;
    bool written = sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO storage (file, data) VALUES (?, ?);", -1,
                                      &statement, nullptr) == SQLITE_OK &&
                   sqlite3_bind_text(statement, 1, fileId.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                   sqlite3_bind_text(statement, 2, text.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                   sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return written;
  }

  // The UI dump of the world map a second after it takes touches.
  std::string MapDump() {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 400;
    options.seed = 7;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    int ready = 0;
    std::string dump;
    options.beforeFrame = [&](int) {
      if (!ashvale::WorldMapManager::TryGetInstance() || !ashvale::WorldMapManager::ReadyForTouches()) return;
      if (++ready == 20) dump = platform::UIDump::Text(*platform::Engine::Current());
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("GameLoader: opening the world map"));
    // The content levels' music table names a track the audio does not have.
    for (const auto& line : log.Errors())
      if (!Has(line, "Unknown music track index")) ADD_FAILURE() << "unexpected error line: " << line;
    return dump;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-gem-shortcut");
};

TEST_F(GemShortcutHost, IsHiddenWith29LevelStars) {
  PrepareSave(29);
  const std::string dump = MapDump();
  ASSERT_FALSE(dump.empty());
  EXPECT_FALSE(Has(dump, "PremiumShortcut")) << dump;
}

TEST_F(GemShortcutHost, IsShownWith30LevelStars) {
  PrepareSave(30);
  const std::string dump = MapDump();
  ASSERT_FALSE(dump.empty());
  EXPECT_TRUE(Has(dump, "WorldMap/PremiumShortcut UIPanel")) << dump;
  EXPECT_TRUE(Has(dump, "\n  MainIcon UISprite")) << dump;
}

}  // namespace
