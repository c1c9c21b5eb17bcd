// The world map HUD's start and buttons through the host's own start-up: with a camp event whose
// promo is due, the map's HUD offers its teaser half a second after it starts and marks the entry
// popup; the live-event button opens the event; the victory-chest button is there and opens the
// room; a reload from save shows the stars anew at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/LiveEventHooks.h"
#include "host/Host.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::WorldMap_UIEventHandler;

TEST(WorldMapHudButtonsHost, TheCampEventsPromoComesHalfASecondAfterTheMapAndItsButtonOpensTheEvent) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-worldmap-hud-buttons");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = 200;

  std::vector<std::string> popups;
  ashvale::LiveEventHooks hooks = ashvale::LiveEventHooks::Defaults();
  hooks.currentEvent = [] {
    return std::optional<ashvale::LiveEventInfo>(ashvale::LiveEventInfo{
        "bloom_1", "Bloom", ashvale::Level::k_homeLevelId, ashvale::LiveEventState::Live, "", ""});
  };
  hooks.shouldShowEventPromo = [] { return true; };
  hooks.showEventTeaserPopup = [&popups](ashvale::PopupAdditionMode) { popups.push_back("teaser"); };
  hooks.showLiveEventPopup = [&popups](ashvale::PopupAdditionMode) { popups.push_back("live"); };

  enum class Step { Boot, Waiting, Reloaded } step = Step::Boot;
  int hudFrame = -1, teaserFrame = -1;
  bool chestButtonOnMap = false, chestRoomOpens = false, entryPopupMarked = false;
  std::vector<std::string> afterButton;
  std::string starsAfterReload, starsExpected;
  bool faked = false;
  options.beforeFrame = [&](int frame) {
    // The game root's context gets the live events' own hooks as the root is built; this camp event
    // stands in for them.
    if (!faked) {
      ashvale::Game* game = ashvale::Game::Instance();
      if (!game) return;
      game->Context().Features().liveEvents = hooks;
      faked = true;
    }
    WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance();
    if (!hud) return;
    switch (step) {
      case Step::Boot:
        hudFrame = frame;
        step = Step::Waiting;
        return;
      case Step::Waiting: {
        if (popups.empty() || !ashvale::WorldMapManager::ReadyForTouches()) return;
        teaserFrame = frame;
        entryPopupMarked = ashvale::Game::TriggeredEventEntryPopup;
        const auto* chests = ashvale::Component_NGUI_VictoryChestsEntryButton::Button();
        chestButtonOnMap = chests && &chests->transform().root() == &hud->transform().root();
        chestRoomOpens = ashvale::Component_NGUI_VictoryChestsEntryButton::IsButtonActive();
        popups.clear();
        hud->EventButtonClicked();
        afterButton = popups;
        hud->Label_StarCount->SetText("stale");
        ashvale::Game::Instance()->ReloadFromSave();
        if (WorldMap_UIEventHandler* live = WorldMap_UIEventHandler::TryGetInstance()) {
          starsAfterReload = live->Label_StarCount->text();
          starsExpected = std::to_string(ashvale::LevelDataManager::TotalStarsEarned());
        }
        step = Step::Reloaded;
        return;
      }
      case Step::Reloaded:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(hudFrame, 0) << "the map came up with its HUD";
  ASSERT_GE(teaserFrame, 0) << "the promo of a camp event is its teaser";
  EXPECT_GE((teaserFrame - hudFrame) * 0.05, 0.45) << "half a second after the HUD's start";
  EXPECT_LE((teaserFrame - hudFrame) * 0.05, 1.0);
  EXPECT_TRUE(entryPopupMarked);
  EXPECT_TRUE(chestButtonOnMap);
  EXPECT_TRUE(chestRoomOpens) << "on the map the chest button opens the room";
  EXPECT_EQ(afterButton, std::vector<std::string>{"live"});
  EXPECT_EQ(starsAfterReload, starsExpected);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
