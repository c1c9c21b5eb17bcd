// The world map HUD's chalice video through the host's own start-up: a new player boots to the map
// one chalice short of the cap, and the scripted partner has a video ready; the video button shows,
// the player asks for the video and confirms, the partner completes it on its own thread, and the
// chalices are credited once, on the main thread, and saved at once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/HostAnalyticsCapture.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "economy/Currencies.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "game/Game.h"
#include "game/widgets/Component_NGUI_ModalEarnChalice.h"
#include "host/Host.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace {

using ashvale::Currencies;
using ashvale::CurrencyID;
using ashvale::WorldMap_UIEventHandler;

int FunnelSteps(const ashvale::host_tests::HostAnalyticsCapture& sentAnalytics, const std::string& step) {
  int count = 0;
  for (const auto& event : sentAnalytics.Events()) {
    if (event.name != "rewarded_funnel") continue;
    const auto* type = event.data.Find("rewarded_type");
    const auto* at = event.data.Find("step");
    if (type && *type == "chalice" && at && *at == step) ++count;
  }
  return count;
}

std::string TopDialog() {
  return testing_support::ShownDialogName();
}

TEST(WorldMapHudHost, AWatchedChaliceVideoIsCreditedOnceAndSavedAtOnce) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-worldmap-hud-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = 700;

  enum class Step { Boot, Offered, Offering, Asked, Watching, Done } step = Step::Boot;
  std::int64_t cap = 0, before = 0, after = -1, saved = -1;
  bool buttonShown = false, buttonHiddenAfter = false;
  int visibleFunnels = -1, creditFrames = 0;
  std::string earnDialog, rewardDialog;
  ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
  options.beforeFrame = [&](int) {
    // The scripted partner answers in real time, on its own thread: each frame is given some.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance();
    if (!hud || !ashvale::WorldMapManager::ReadyForTouches()) return;
    switch (step) {
      case Step::Boot: {
        // The partner's first video is ready (prepared when the map loaded).
        if (!ashvale::QVServices::GetAdsService().CanShowRewardedVideo()) return;
        sentAnalytics.Clear();
        cap = Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy);
        Currencies::SetCurrencyAmount(CurrencyID::Energy, cap - 1, false);
        before = cap - 1;
        hud->UpdateRewardedVideoButton();
        hud->UpdateRewardedVideoButton();  // already shown: no second "visible"
        buttonShown = hud->rewardedVideoButton->activeSelf();
        visibleFunnels = FunnelSteps(sentAnalytics, "visible");
        step = Step::Offered;
        return;
      }
      case Step::Offered:
        hud->WatchRewardedVideoButtonClicked();
        step = Step::Offering;
        return;
      case Step::Offering:
        // The queue brings the dialog up at its next step.
        earnDialog = TopDialog();
        if (auto* dialog = testing_support::ShownDialog<ashvale::Component_NGUI_ModalEarnChalice>()) dialog->Confirm();
        step = Step::Asked;
        return;
      case Step::Asked:
      case Step::Watching: {
        const std::int64_t now = Currencies::GetCurrencyAmount(CurrencyID::Energy);
        if (now != before) ++creditFrames;
        before = now;
        if (step == Step::Asked && now != cap - 1) {
          after = now;
          rewardDialog = TopDialog();
          buttonHiddenAfter = !hud->rewardedVideoButton->activeSelf();
          const auto record = ashvale::QVSaveLoad::Load<ashvale::SaveData_PlayerData>(ashvale::SaveData_PlayerData::ID);
          saved = record ? record->m_energy : -1;
          step = Step::Watching;
          return;
        }
        if (step == Step::Watching && FunnelSteps(sentAnalytics, "success") > 0) step = Step::Done;
        return;
      }
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(ashvale::host::RunHost(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_NE(step, Step::Boot) << "the map came up with its HUD";
  EXPECT_TRUE(buttonShown);
  EXPECT_EQ(visibleFunnels, 1);
  EXPECT_EQ(earnDialog, "ModalEarnChaliceWithVideo");
  ASSERT_GE(after, 0) << "the video was credited";
  EXPECT_GT(after, cap - 1);
  EXPECT_EQ(creditFrames, 1) << "credited once";
  EXPECT_EQ(saved, after) << "the essential files were saved in the frame of the credit";
  EXPECT_EQ(rewardDialog, "ModalGotChaliceWithVideo");
  EXPECT_TRUE(buttonHiddenAfter) << "the chalices reached the cap";
  EXPECT_EQ(FunnelSteps(sentAnalytics, "confirm"), 1);
  EXPECT_EQ(FunnelSteps(sentAnalytics, "success"), 1);
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
