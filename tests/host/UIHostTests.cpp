// The UI in play through the host's own start-up: a new player on the world map taps the HUD's
// settings button from the content's touch script and the settings dialog opens, while the map under
// the button takes no press; and where a touch script's tap on a UI path lands, and what it logs for a
// path that names nothing, an object off the screen and one under another object.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TouchScript.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace {

class WorldMapSettingsHost : public ::testing::Test {
 protected:
  WorldMapSettingsHost() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_settings.touch";
  }
  ~WorldMapSettingsHost() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-ui-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(WorldMapSettingsHost, ATapOnTheSettingsButtonOpensTheSettingsDialogTheMapUnderItGetsNoTapAndBackClosesIt) {
  options.frames = 400;
  bool mapPressed = false;
  bool cameraTookThePress = false;
  bool buttonHeldTheTouch = false;
  std::string hudDump;
  std::string dialogDump;
  std::string endDump;
  int dialogFrames = 0;
  bool closedAgain = false;
  ashvale::GameStateID lastState = ashvale::GameStateID::LoadingWorldMap;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    const ashvale::WorldMapManager* map = ashvale::WorldMapManager::TryGetInstance();
    if (!engine || !map || !ashvale::WorldMapManager::ReadyForTouches()) return;
    lastState = ashvale::Game::GameState();
    if (hudDump.empty()) hudDump = platform::UIDump::Text(*engine);
    // What the last frame left: whether the map or its camera took a press.
    if (map->TapPressHeld()) mapPressed = true;
    if (const ashvale::CameraManager* camera = ashvale::CameraManager::Instance();
        camera &&
        (camera->State() == ashvale::CameraStateID::PreDragBuffer || camera->State() == ashvale::CameraStateID::Drag))
      cameraTookThePress = true;
    if (const platform::EventSystem* events = platform::EventSystem::Current(*engine)) {
      const platform::GameObject* pressed = events->PressedObject(0, platform::UIKind::Toolkit);
      if (pressed && pressed->Name() == "SettingsButton") buttonHeldTheTouch = true;
    }
    // The dialog once its fade-in is over, and whether it went again.
    if (ashvale::ModalDialogCounter::AreAnyPopupsShowing()) {
      if (++dialogFrames == 20) dialogDump = platform::UIDump::Text(*engine);
    } else if (dialogFrames > 0) {
      closedAgain = true;
    }
    endDump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  // The HUD before the tap: its settings button in the upper left corner.
  EXPECT_NE(hudDump.find("WorldMapHUD UIRoot\n  SettingsButton UISprite+UIButton+BoxCollider sprite=HUD_Settings "
                         "alpha=1.00 interactable rect=53,1547,320x320\n"),
            std::string::npos)
      << hudDump;
  EXPECT_TRUE(log.Contains("Touch script: started (2 steps)"));
  EXPECT_TRUE(buttonHeldTheTouch) << "the touch began on the button";
  EXPECT_FALSE(mapPressed) << "the map took the button's press";
  EXPECT_FALSE(cameraTookThePress);
  EXPECT_FALSE(log.Contains("LevelInfoPanel: showing"));
  // The dialog came up through the popup queue under the toolkit's dialog root, over the
  // darkening overlay, which takes the touches outside it from a panel below every other.
  EXPECT_NE(dialogDump.find("  NGUI_Modal UIPanel depth=100 alpha=1.00\n"
                            "    Darkenator UIPanel+UISprite+BoxCollider depth=-1 sprite=Darkenator alpha=0.60 "
                            "rect=0,0,1080x1920\n"
                            "    ModalSettings-China(Clone) UIPanel depth=100 alpha=1.00\n"
                            "      Backdrop UISprite+BoxCollider sprite=Dialog_Backdrop alpha=0.60 rect=0,0,1080x1920\n"
                            "      Window UISprite sprite=Dialog_Frame alpha=1.00 rect="),
            std::string::npos)
      << dialogDump;
  // Its rows, the first of them the sound switch.
  EXPECT_NE(dialogDump.find("      m_ContentPanel UIPanel depth=101 alpha=1.00\n"
                            "        SoundRow UISprite sprite=Settings_Row alpha=1.00 rect="),
            std::string::npos)
      << dialogDump;
  // The back button closed it, and the overlay went with it; the game is still on the map.
  EXPECT_TRUE(closedAgain);
  EXPECT_EQ(endDump.find("ModalSettings-China"), std::string::npos) << endDump;
  EXPECT_EQ(endDump.find("Darkenator"), std::string::npos) << endDump;
  EXPECT_EQ(lastState, ashvale::GameStateID::WorldMap);
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

// The first challenge level played as a player does: the intro's button, the stage's tip, the
// countdown, five minutes of play (the shop's tip and tutorial on the way), the buy-time dialog the popup queue brings up when the time runs out, and the back button.
class ChallengeDialogsHost : public WorldMapSettingsHost {};

TEST_F(ChallengeDialogsHost, TimeRunningOutBringsUpTheBuyTimeDialogWhichTheBackButtonClosesLosingTheLevel) {
  options.level = "Level_Challenge_1";
  options.dt = 0.25;
  options.frames = 1400;  // 350 s: the five minutes, the tips and the shop read on the way
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "challenge_buy_time.touch";
  // The services of scripts/run: their A/B test gives the tabbed shop the shop tutorial opens.
  host_test::ShippedServices services(m_dir);
  ASSERT_TRUE(services.Started()) << services.Output();
  host_test::PointAtServices(options, services.GameArguments());
  std::vector<std::string> shown;  // the templates the queue put on screen, in order
  std::string buyTimeDump;
  options.beforeFrame = [&](int) {
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    if (!definition || !dialog || !dialog->IsShowing()) return;
    // The tips read on the way (the stage's, the shop's) are checked in the log; the road ends at
    // the offer (the services' live event greets the player once the level has reset).
    if (definition->PrefabName == "TomeTipContainer" || !buyTimeDump.empty()) return;
    if (shown.empty() || shown.back() != definition->PrefabName) shown.push_back(definition->PrefabName);
    if (definition->PrefabName == "ModalBuyTime" && buyTimeDump.empty())
      buyTimeDump = platform::UIDump::Text(*platform::Engine::Current());
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_EQ(shown, (std::vector<std::string>{"ModalChallengeIntro", "ModalChallengeCountdown",
                                              "ModalChallengeLevelsShopTutorial", "ModalShopV2", "ModalBuyTime"}));
  EXPECT_TRUE(log.Contains("UI: tip completed Tip_Challenge_Stage1"));
  EXPECT_TRUE(log.Contains("UI: tip completed Tip_Challenge_Levels_Shop"));
  // The engine-UI offer, over the older toolkit's darkened screen.
  EXPECT_NE(buyTimeDump.find("  UGUI_Modal RectTransform rect=0,0,1080x1920\n"
                             "    ModalBuyTime(Clone) RectTransform"),
            std::string::npos)
      << buyTimeDump;
  EXPECT_NE(buyTimeDump.find("    Darkenator UIPanel+UISprite+BoxCollider depth=-1 sprite=Darkenator alpha=0.60"),
            std::string::npos)
      << buyTimeDump;
  EXPECT_TRUE(log.Contains("Showing time up banner"));
  EXPECT_TRUE(log.Contains("Challenge: time is up and no time was bought; the level resets"));
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST(HostTouchScript, AUIPathNamesWhereATapLandsAndAPathThatNamesNothingIsLogged) {
  testing_support::LogCapture log;
  platform::Engine engine;
  platform::GameObject* canvas = engine.CreateGameObject("Dialog");
  canvas->AddComponent<platform::RectTransform>();
  canvas->AddComponent<platform::Canvas>();
  platform::GameObject* ok = engine.CreateGameObject("OK", &canvas->transform());
  auto* rect = ok->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({100, -200});
  ok->AddComponent<platform::Image>();

  const std::optional<platform::Vector2> centre = ashvale::host::ScreenPointOfUIPath(engine, "Dialog/OK");
  ASSERT_TRUE(centre);
  EXPECT_EQ(*centre, (platform::Vector2{640, 760}));
  EXPECT_TRUE(log.Messages(platform::LogType::Warning).empty());

  ok->SetActive(false);
  EXPECT_FALSE(ashvale::host::ScreenPointOfUIPath(engine, "Dialog/OK"));
  EXPECT_FALSE(ashvale::host::ScreenPointOfUIPath(engine, "Dialog/Nope"));
  EXPECT_EQ(log.Messages(platform::LogType::Warning),
            (std::vector<std::string>{"Host: touch script: no UI object Dialog/OK",
                                      "Host: touch script: no UI object Dialog/Nope"}));
}

// A dialog with an OK button on the screen, a button off its right edge and a button under an image
// of a canvas drawn over the dialog; every button counts its clicks.
class HostTouchScriptReach : public ::testing::Test {
 protected:
  HostTouchScriptReach() {
    engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
    platform::GameObject* dialog = Canvas("Dialog", 0);
    Button("OK", *dialog, {100, -200});
    Button("Far", *dialog, {700, 0});
    Button("Under", *dialog, {-300, 0});
    cover = Child("Cover", *Canvas("Overlay", 5), {-300, 0});
    cover->AddComponent<platform::Image>();
    engine.RunFrames(1, 1.0 / 60.0);
  }

  platform::GameObject* Canvas(const std::string& name, int order) {
    platform::GameObject* canvas = engine.CreateGameObject(name);
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>()->SetSortingOrder(order);
    canvas->AddComponent<platform::GraphicRaycaster>();
    return canvas;
  }
  platform::GameObject* Child(const std::string& name, platform::GameObject& parent, platform::Vector2 at) {
    platform::GameObject* object = engine.CreateGameObject(name, &parent.transform());
    object->AddComponent<platform::RectTransform>()->SetAnchoredPosition(at);
    return object;
  }
  void Button(const std::string& name, platform::GameObject& parent, platform::Vector2 at) {
    platform::GameObject* button = Child(name, parent, at);
    button->AddComponent<platform::Image>();
    button->AddComponent<platform::Button>()->onClick().AddListener([this, name] { ++clicks[name]; });
  }

  testing_support::LogCapture log;
  platform::Engine engine;
  platform::GameObject* cover = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(HostTouchScriptReach, ATapLandsOnlyWhereAFingerCouldPressTheObjectAndARefusalSaysWhy) {
  const struct {
    const char* path;
    std::optional<platform::Vector2> point;
    const char* warning;
  } cases[] = {
      {"Dialog/OK", platform::Vector2{640, 760}, nullptr},
      {"Dialog/Far", std::nullopt, "Host: touch script: Dialog/Far is off the screen at 1240,960"},
      {"Dialog/Under", std::nullopt, "Host: touch script: Dialog/Under is under Overlay/Cover at 240,960"},
      {"Dialog/Nope", std::nullopt, "Host: touch script: no UI object Dialog/Nope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    log.Clear();
    EXPECT_EQ(ashvale::host::ScreenPointOfUIPath(engine, c.path), c.point);
    const std::vector<std::string> warnings = log.Messages(platform::LogType::Warning);
    EXPECT_EQ(warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
  }
}

// The script goes on past refused taps as a finger would, and an await on a covered button holds
// until the cover is gone, saying once what it waits for.
TEST_F(HostTouchScriptReach, AScriptSkipsTapsNoFingerCanMakeAndAwaitsACoveredButtonUntilItIsUncovered) {
  const auto parsed = platform::ParseTouchScript(
      "0 tap 0 Dialog/Far\n0 tap 1 Dialog/Under\n0.1 tap 0 Dialog/OK\n0.2 await Dialog/Under\n0.3 tap 0 "
      "Dialog/Under\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  platform::TouchScriptPlayer player(
      *parsed.script, [](int, int) { return std::nullopt; }, [] { return true; });
  player.SetUIPathToScreen([this](std::string_view path) { return ashvale::host::ScreenPointOfUIPath(engine, path); });
  std::string waitLogged;
  player.SetUIPathShown([this, &waitLogged](std::string_view path) {
    return ashvale::host::UIPathReadyForTap(engine, path, waitLogged);
  });
  const auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      player.Feed(engine.input(), 0.1);
      engine.Advance(0.1);
    }
  };
  frames(10);
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"OK", 1}}));
  EXPECT_FALSE(player.Done());
  EXPECT_EQ(log.Count("Host: touch script: waiting for Dialog/Under: it is under Overlay/Cover at 240,960"), 1);
  cover->SetActive(false);
  frames(4);
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"OK", 1}, {"Under", 1}}));
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(log.Messages(platform::LogType::Warning),
            (std::vector<std::string>{"Host: touch script: Dialog/Far is off the screen at 1240,960",
                                      "Host: touch script: Dialog/Under is under Overlay/Cover at 240,960"}));
}

}  // namespace
