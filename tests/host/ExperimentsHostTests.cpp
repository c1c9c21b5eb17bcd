// The experiment configuration reached through the host's own start-up: a run whose preferences
// hold a cached A/B configuration with the watch-to-earn experiment turns the watch-to-earn places
// on through the game's reward services, and the camp's chest room offers a video on the chest
// being unlocked; without it the places stay off and the room offers none.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/QVServices.h"
#include "economy/rewards/W2EManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/chests/Component_UGUI_ModalVictoryChestRoom.h"
#include "game/chests/VictoryChestManager.h"
#include "game/experiments/VireqManager.h"
#include "host/Host.h"
#include "platform/engine/Preferences.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::W2EFeature;

class ExperimentsHost : public ::testing::Test {
 protected:
  ExperimentsHost() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.frames = 500;
  }
  ~ExperimentsHost() override { std::filesystem::remove_all(m_dir); }

  // The preference file as the device keeps it: the text under its key, listed with the texts.
  void StoreABCache(const std::string& text) {
    std::filesystem::create_directories(m_dir);
    platform::Preferences stored(m_dir / "preferences.json");
    stored.SetString("QVExperimentConfigCache:QUOR_AB", text);
    stored.SetString("database_string_Keys", "QVExperimentConfigCache:QUOR_AB");
    ASSERT_TRUE(stored.Save());
  }

  // Runs the host and reads the places once the game has loaded.
  struct Seen {
    bool loaded = false;
    bool ready = false;
    bool refill = false;
    bool chestRoom = false;
  };
  Seen Run() {
    Seen seen;
    options.beforeFrame = [&seen](int) {
      ashvale::Game* game = ashvale::Game::Instance();
      if (seen.loaded || !game || !ashvale::Game::IsLoaded()) return;
      seen.loaded = true;
      seen.ready = game->VireqManager() && game->VireqManager()->IsVireqReady();
      seen.refill = game->W2E().IsFeatureEnabled(W2EFeature::RefillRenewableCurrency);
      seen.chestRoom = game->W2E().IsFeatureEnabled(W2EFeature::ChestRoom);
    };
    EXPECT_EQ(ashvale::host::RunHost(options), 0);
    return seen;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-experiments-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(ExperimentsHost, ACachedABConfigurationTurnsWatchToEarnOn) {
  StoreABCache(
      R"({"av_w2e":{"Enabled":true,"RenewableCurrencyRefill":{"Enabled":true},"ChestRoom":{"Enabled":true}}})");
  const Seen seen = Run();
  ASSERT_TRUE(seen.loaded);
  EXPECT_TRUE(seen.ready) << "the load step started the client";
  EXPECT_TRUE(seen.refill);
  EXPECT_TRUE(seen.chestRoom);
  EXPECT_FALSE(
      log.Contains("the offer/optimisation service client (experiments and remote config) is not in this build"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ExperimentsHost, WithoutTheExperimentThePlacesStayOff) {
  const Seen seen = Run();
  ASSERT_TRUE(seen.loaded);
  EXPECT_TRUE(seen.ready);
  EXPECT_FALSE(seen.refill);
  EXPECT_FALSE(seen.chestRoom);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

struct RoomSeen {
  bool opened = false;
  bool videoOffered = false;
  std::string offerText;
};

// In the camp: a chest is put in the room, the HUD button opens the room, the chest is started and,
// a frame later, what the chest's item shows is read. The ad network has a video to show.
RoomSeen ChestRoomAfterStartingAChest(ashvale::host::HostOptions& options) {
  RoomSeen seen;
  bool pressed = false;
  int startedAt = -1;
  options.level = "Level_Home";
  options.dt = 0.1;
  options.frames = 700;
  options.beforeFrame = [&seen, &pressed, &startedAt](int frame) {
    ashvale::Game* game = ashvale::Game::Instance();
    ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level || level->ID() != "Level_Home" || level->State() != ashvale::LevelStateID::Playing) return;
    auto* room = dynamic_cast<ashvale::Component_UGUI_ModalVictoryChestRoom*>(ashvale::PopupManager::CurrentDialog());
    if (!pressed) {
      // The partner's first video is ready: it answers in real time, on its own thread.
      if (!ashvale::QVServices::GetAdsService().CanShowRewardedVideo()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return;
      }
      ashvale::VictoryChestManager::AddNewChestToInventory("Chest_Victory_T1");
      auto* button = ashvale::Component_NGUI_VictoryChestsEntryButton::Button();
      ASSERT_NE(button, nullptr);
      button->Event_Pressed();
      pressed = true;
      return;
    }
    // The room comes up through the popup queue on a later frame.
    if (startedAt < 0) {
      if (!room) return;
      room->chestItems[0].Get()->ChestPressed();
      startedAt = frame;
      return;
    }
    if (frame != startedAt + 2 || !room) return;
    seen.opened = true;
    const ashvale::VictoryChestItemWidgets& widgets = room->chestItems[0].Get()->Widgets();
    seen.videoOffered = widgets.w2eContainer.Get() && widgets.w2eContainer.Get()->activeSelf();
    if (widgets.w2eLabel.Get()) seen.offerText = widgets.w2eLabel.Get()->text();
  };
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  return seen;
}

TEST_F(ExperimentsHost, TheChestRoomOffersAVideoOnlyUnderTheCachedExperiment) {
  StoreABCache(R"({"av_w2e":{"Enabled":true,"ChestRoom":{"Enabled":true}}})");
  const RoomSeen seen = ChestRoomAfterStartingAChest(options);
  ASSERT_TRUE(seen.opened);
  EXPECT_TRUE(seen.videoOffered);
  EXPECT_EQ(seen.offerText.rfind("-", 0), 0u) << seen.offerText;
}

TEST_F(ExperimentsHost, WithoutTheExperimentTheChestRoomOffersNoVideo) {
  const RoomSeen seen = ChestRoomAfterStartingAChest(options);
  ASSERT_TRUE(seen.opened);
  EXPECT_FALSE(seen.videoOffered);
}

// A cached configuration that does not read is reported and removed; the game starts with the places
// off and keeps the rest of its preferences.
TEST_F(ExperimentsHost, AHostileCacheIsRemovedAndTheGameStarts) {
  StoreABCache(R"({"av_w2e":"on")");
  const Seen seen = Run();
  ASSERT_TRUE(seen.loaded);
  EXPECT_FALSE(seen.refill);
  EXPECT_TRUE(log.Contains("[Persisted Cache] The cache of QUOR_AB does not read and was removed"));
  platform::Preferences stored(m_dir / "preferences.json");
  EXPECT_FALSE(stored.HasKey("QVExperimentConfigCache:QUOR_AB"));
  EXPECT_TRUE(stored.HasKey("userService_UserId"));
}

}  // namespace
