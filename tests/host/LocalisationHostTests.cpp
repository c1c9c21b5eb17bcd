// Localised texts through the host's own start-up: a new player boots to the world map and the
// content's touch script enters the first level. The localisation module of the load runs the
// language set-up, which chooses the saved language (the first scene stores "Chinese (PRC)"); no
// term is looked up before it, and no text on screen, on the map or in the level, is a term key in
// place of its translation.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "TermsAccepted.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/GameStateID.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::Game;
using ashvale::GameStateID;

// The first term key ("Script/..." or "Dialogs/...") in a text, or empty.
std::string FirstTermKey(const std::string& text) {
  for (const char* category : {"Script/", "Dialogs/"})
    if (const auto at = text.find(category); at != std::string::npos)
      return text.substr(at, text.find_first_of(" \"\n", at) - at);
  return {};
}

TEST(LocalisationHost, ARunIntoTheFirstLevelLooksNoTermUpEarlyAndShowsNoTermKey) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-localisation-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_enter_first.touch";
  options.frames = 600;
  std::string mapDump;
  std::string keyShown;
  std::size_t levelLabels = 0;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    if (mapDump.empty() && ashvale::WorldMapManager::TryGetInstance() && ashvale::WorldMapManager::ReadyForTouches())
      mapDump = platform::UIDump::Text(*engine);
    // Every text shown, in the UI trees and on the board.
    std::size_t labels = 0;
    for (const platform::TextLabel* label : engine->FindObjectsOfType<platform::TextLabel>()) {
      ++labels;
      if (keyShown.empty()) keyShown = FirstTermKey(label->text());
    }
    for (const platform::UILabel* label : engine->FindObjectsOfType<platform::UILabel>()) {
      ++labels;
      if (keyShown.empty()) keyShown = FirstTermKey(label->text());
    }
    if (Game::GameState() == GameStateID::InLevel) levelLabels = labels;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  EXPECT_TRUE(log.Contains("Level Level_Start_1: state Playing (play starts)"));
  EXPECT_EQ(log.Count("Step: LocalisationLoadModule Optional: False  Result: "), 1);
  EXPECT_EQ(log.Count("LanguageManager: chose_saved: language Chinese (PRC) (zh-CN), terms looked up in zh-CN"), 1);
  EXPECT_EQ(log.Count("Tried to get localized term"), 0);
  EXPECT_EQ(log.Count("[LocalizationManager]"), 0) << "the language report is sent once, after the selection";
  ASSERT_FALSE(mapDump.empty());
  EXPECT_EQ(FirstTermKey(mapDump), "") << mapDump;
  EXPECT_GT(levelLabels, 0u) << "the level shows texts";
  EXPECT_EQ(keyShown, "");
}

}  // namespace
