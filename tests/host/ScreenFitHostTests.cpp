// What the player is shown can be tapped, on the screens of the phones the game is laid out for. A
// new player plays the content's touch scripts (each with the level it needs, and a script it needs
// played first in a start of its own) and the auto-play, with and without the loopback services,
// on a 1080 x 1920, a 1440 x 2960 and a 750 x 1334 screen and on a 1080 x 2340 one with a notch over
// its top. Each time a dialog, a tip or its page or a screen comes up (the host's "UI: ..." lines),
// and every few seconds between, once the UI has come to rest, every interactive control of the
// dialog on top (of the whole screen when none is) must lie on the screen clear of the notch and be
// what a tap at its centre hits; and the run must have shown the controls it is there for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "TermsAccepted.h"
#include "ScreenFit.h"
#include "ShippedServices.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace {

namespace fs = std::filesystem;

// --- The check itself, on a scene of its own.

struct Scene {
  platform::Engine engine;  // the default 1080 x 1920 screen

  platform::GameObject* ToolkitRoot() {
    platform::GameObject* root = engine.CreateGameObject("HUD");
    root->AddComponent<platform::UIRoot>();
    return root;
  }
  // A toolkit button of that size at (x, y) of the parent, in toolkit units.
  platform::GameObject* ToolkitButton(platform::GameObject& parent, const char* name, float x, float y, int width,
                                      int height, int depth = 1) {
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(parent, depth);
    sprite->gameObject().SetName(name);
    sprite->SetDimensions(width, height);
    sprite->transform().SetLocalPosition({x, y, 0.0f});
    platform::UIToolkit::AddWidgetCollider(sprite->gameObject());
    sprite->gameObject().AddComponent<platform::UIButton>();
    return &sprite->gameObject();
  }
  platform::GameObject* Canvas() {
    platform::GameObject* canvas = engine.CreateGameObject("Dialog");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::GraphicRaycaster>();
    return canvas;
  }
  // An engine-UI button of that size at (x, y) from the parent's centre, in canvas units.
  platform::GameObject* EngineButton(platform::GameObject& parent, const char* name, float x, float y, float width,
                                     float height) {
    platform::GameObject* object = engine.CreateGameObject(name, &parent.transform());
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->SetAnchoredPosition({x, y});
    rect->SetSizeDelta({width, height});
    object->AddComponent<platform::Image>();
    object->AddComponent<platform::Button>();
    return object;
  }
  std::set<std::string> Misplaced() {
    std::set<std::string> found;
    for (const host_test::MisplacedControl& control : host_test::MisplacedControls(engine, nullptr))
      found.insert(control.path + ": " + control.problem);
    return found;
  }
};

TEST(ScreenFitCheck, ControlsOffTheScreenUnderANotchOrInAnotherControlsWayAreFoundAndNoOthers) {
  Scene scene;
  platform::GameObject* hud = scene.ToolkitRoot();
  scene.ToolkitButton(*hud, "Fits", 0.0f, 0.0f, 100, 60);
  scene.ToolkitButton(*hud, "BelowTheScreen", 0.0f, -380.0f, 100, 60);
  scene.ToolkitButton(*hud, "AtTheTop", 0.0f, 330.0f, 100, 40);
  // Half under a later button of the same depth, which the raycast puts on top.
  scene.ToolkitButton(*hud, "Overlapped", 100.0f, 100.0f, 100, 60);
  scene.ToolkitButton(*hud, "InTheWay", 130.0f, 100.0f, 100, 60);
  // Wholly under a window's card: the window is open over it.
  scene.ToolkitButton(*hud, "UnderTheWindow", -100.0f, -200.0f, 40, 40);
  scene.ToolkitButton(*hud, "WindowCard", -100.0f, -200.0f, 120, 120, 5);
  // In a scroll view's window and scrolled out of it.
  platform::GameObject* view = platform::UIToolkit::AddChild(*hud);
  view->SetName("List");
  view->AddComponent<platform::UIScrollView>()->clipSize = {200.0f, 100.0f};
  view->transform().SetLocalPosition({0.0f, 200.0f, 0.0f});
  scene.ToolkitButton(*view, "Shown", 0.0f, 0.0f, 80, 60);
  scene.ToolkitButton(*view, "ScrolledAway", 500.0f, 0.0f, 80, 60);
  // The engine UI on its canvas: one past the right edge.
  platform::GameObject* canvas = scene.Canvas();
  scene.EngineButton(*canvas, "OnTheCanvas", 0.0f, -600.0f, 200.0f, 80.0f);
  scene.EngineButton(*canvas, "PastTheRight", 500.0f, -800.0f, 200.0f, 80.0f);
  scene.engine.Advance(1.0 / 60.0);

  EXPECT_EQ(scene.Misplaced(), (std::set<std::string>{
                                   "HUD/BelowTheScreen: off the screen",
                                   "HUD/Overlapped: covered at its centre by HUD/InTheWay",
                                   "Dialog/PastTheRight: off the screen",
                               }));

  // A notch over the top 120 pixels: the top button reaches to 27 pixels below the screen's top.
  scene.engine.application().safeArea = platform::Rect{0.0f, 0.0f, 1080.0f, 1800.0f};
  EXPECT_EQ(scene.Misplaced().count("HUD/AtTheTop: outside the safe area"), 1u);
}

// --- The plays.

struct Screen {
  const char* name;
  int width;
  int height;
  std::optional<platform::Rect> safeArea;
};

const Screen kScreens[] = {
    {"Phone1080x1920", 1080, 1920, std::nullopt},
    {"Tall1440x2960", 1440, 2960, std::nullopt},
    {"Small750x1334", 750, 1334, std::nullopt},
    // A cut-out over the top 120 pixels.
    {"Notch1080x2340", 1080, 2340, platform::Rect{0.0f, 0.0f, 1080.0f, 2220.0f}},
};

// One way into the screens the content shows.
struct Play {
  const char* name;
  const char* script;  // of content/Scripts; none: the auto-play
  const char* level;   // entered at start; empty: the world map (or what the save reopens)
  double dt;
  int frames;
  // A script played first, in a start of its own on the same data folder, to get where this one
  // begins (empty: none).
  const char* before;
  // Controls the looks must have checked (a part of their "/" paths): the screens the play is for.
  std::vector<std::string> checks;
  // With the loopback services as scripts/run starts them (the content's A/B test with the tabbed
  // shop, the live event and the key-value experiments).
  bool services = false;
  // The device clock at start in Unix seconds (0: the system clock), as the new player's camp
  // scripts are played.
  double utcStart = 0.0;
};

// The device clock of the new player's camp plays (the services' live event runs then).
constexpr double kNewPlayerStart = 1'900'000'000.0;

const Play kPlays[] = {
    {"WorldMapSettings",
     "worldmap_settings.touch",
     "",
     1.0 / 30,
     300,
     "",
     {"ModalSettings-China(Clone)/DoneButton", "m_ContentPanel/BatteryRow/LanguageButton", "m_ContentPanel/IdsRow"}},
    {"WorldMapSoundOff",
     "worldmap_sound_off.touch",
     "",
     1.0 / 30,
     300,
     "",
     {"ModalSettings-China(Clone)/m_ContentPanel/SoundRow/SoundToggle"}},
    {"WorldMapBattery",
     "worldmap_battery.touch",
     "",
     1.0 / 30,
     500,
     "",
     {"ModalBattery(Clone)/OkayButton", "ModalBattery(Clone)/PerformanceToggle"}},
    {"WorldMapLevelCardLoot",
     "worldmap_level_card_loot.touch",
     "",
     1.0 / 30,
     500,
     "",
     {"WorldMapHUD/LevelInfoPanel/StandardUI/PointsButton", "ModalDialogGeneric1ButtonFocalObj(Clone)/CloseBox"}},
    {"WorldMapDrag", "worldmap_drag.touch", "", 1.0 / 30, 300, "", {"WorldMapHUD/SettingsButton"}},
    {"WorldMapEnterFirst",
     "worldmap_enter_first.touch",
     "",
     1.0 / 30,
     400,
     "",
     {"TomeTipContainer(Clone)/ContinueButton"}},
    {"WorldMapEnterCamp",
     "worldmap_enter_camp.touch",
     "",
     1.0 / 30,
     400,
     "",
     {"InLevel_UI/UberShopContainer/HUD_Button_UberShop"}},
    {"LevelExitToMap",
     "level_exit_to_map.touch",
     "",
     1.0 / 30,
     600,
     "",
     {"ModalDialog_LevelOptions(Clone)/ButtonWorld", "ModalDialog_LevelOptions(Clone)/CloseBox"},
     true},
    {"GrasslandsStartTip",
     "grasslands_start_tip.touch",
     "Level_Grasslands_2",
     1.0 / 30,
     400,
     "",
     {"TomeTipContainer(Clone)/ContinueButton", "TomeTipContainer(Clone)/PrevArrow"}},
    {"GrasslandsTome",
     "grasslands_tome.touch",
     "Level_Grasslands_2",
     1.0 / 30,
     400,
     "grasslands_start_tip.touch",
     {"TomeTipContainer(Clone)/ContinueButton"}},
    // The challenge plays with the services: their tabbed shop is the one the shop tutorial opens.
    {"ChallengeBuyTime",
     "challenge_buy_time.touch",
     "Level_Challenge_1",
     0.25,
     1400,
     "",
     {"ModalChallengeIntro(Clone)/StartButton", "ModalBuyTime(Clone)/CancelButton"},
     true},
    {"ChallengeExtraTime",
     "challenge_extra_time.touch",
     "Level_Challenge_1",
     0.25,
     1300,
     "",
     {"ModalBuyTime(Clone)/ConfirmButton"},
     true},
    {"CampDiscovery",
     "camp_discovery.touch",
     "Level_Home",
     0.1,
     400,
     "",
     {"HUD_Button_Discovery/DiscoveryButton", "ModalDiscovery(Clone)/CloseButton",
      "ModalDiscovery(Clone)/ScrollView/Grid/NGUI_ItemDiscovered_Scroll_Item(Clone)"}},
    {"CampDragonBook",
     "camp_dragon_book.touch",
     "Level_Home",
     0.1,
     400,
     "",
     {"HUD_Button_DragonBook(Clone)/Obj_DragonBookButton"}},
    {"CampGemButton",
     "camp_gem_button.touch",
     "Level_Home",
     0.1,
     400,
     "",
     {"Modal_Premium_Shop(Clone)/Grid/Pack_gems_medium/Button"}},
    {"CampGemChest",
     "camp_gem_chest.touch",
     "Level_Home",
     0.1,
     400,
     "",
     {"ModalDialogConfirmPurchase(Clone)/ConfirmButton", "ModalDialogConfirmPurchase(Clone)/CloseBox"}},
    {"CampItemShop",
     "camp_shop_window_tabs.touch",
     "Level_Home",
     0.1,
     500,
     "",
     {"ShopMenu_Grid/Item_shop_dreamflower/BuyButton", "EggMenu_Grid/Item_shop_egg_crimson/BuyButton",
      "UberShopWindow/Aspect4x3/TabButtons/Tab_Premium"}},
    {"CampShopWindow", "camp_shop_window.touch", "Level_Home", 0.1, 400, "", {"UberShopWindow/CloseButton"}},
    {"CampTimedShop",
     "camp_timed_shop.touch",
     "Level_Home",
     0.1,
     500,
     "",
     {"TimedShopMenu_Grid/Slot_Three/BuyButton", "ModalDialogConfirmPurchase(Clone)/ConfirmButton"}},
    {"CampTabbedShop",
     "camp_tabbed_shop.touch",
     "Level_Home",
     0.1,
     600,
     "",
     {"ModalShopV2(Clone)/Tabs/Tab_Treasure", "ModalShopV2(Clone)/Baskets/BasketButton",
      "ModalEventEntry_Beacon(Clone)/AffirmativeButton"},
     true},
    {"CampTabbedShopTour",
     "camp_tabbed_shop_tour.touch",
     "Level_Home",
     0.1,
     600,
     "",
     {"Content_Tab_Vavu/Content/ShopV2_VavuItem(Clone)/InfoButton", "ModalShopV2(Clone)/CloseButton"},
     true},
    {"AutoPlay",
     nullptr,
     "",
     0.1,
     3600,
     "",
     {"ModalDialogGeneric1Button(Clone)/ConfirmButton", "ObjectInfoBar/ShowHideButton_Container/ShowHideButton"}},
    {"AutoPlayWithServices",
     nullptr,
     "",
     0.1,
     3600,
     "",
     {"InLevel_UI/EventProgressBar", "HUD_EventOfferButton(Clone)/EventOffer/OfferButton",
      "HUD_EventMissionProgressBar(Clone)/MissionBar/ProgressBar"},
     true},
};

// A new player's camp with the services: the beacon form of the event dialog, the beacon's mission
// screen, the dragon house with its HUD, the camp-connection gauge, the dragon missions' first-time
// flow and the treasure tower's HUD button with its entry dialog.
const Play kNewPlayerCampPlays[] = {
    {"CampFirstBeaconMission",
     "camp_first_beacon_mission.touch",
     "Level_Home",
     0.1,
     700,
     "",
     {"ModalBeaconUpgradeVariant_Holdout/MainContainer/CompleteContainer/CompleteButton"},
     true,
     kNewPlayerStart},
    {"CampFirstCampConnection",
     "camp_first_camp_connection.touch",
     "Level_Home",
     0.1,
     2400,
     "",
     {"Canvas-DragonHouse_Beacon_Enter(Clone)/EnterButton", "MoodPointsHUD/Container/MoodPointsButton",
      "ModalDialog_CampConnectionRewards_UGUI(Clone)/ClaimButton"},
     true,
     kNewPlayerStart},
    {"CampFirstDragonMission",
     "camp_first_dragon_mission.touch",
     "Level_Home",
     0.1,
     2800,
     "",
     {"DragonMissionsWorldMapHUD/BT_Back", "ModalDragonMissionPrep/BT_Autofill", "ModalDragonMissionComplete/ClaimButton"},
     true,
     kNewPlayerStart},
    {"CampTreasureTowerEntry",
     "camp_treasure_tower_entry.touch",
     "Level_Home",
     0.1,
     450,
     "",
     {"TreasureTowerHudButton(Clone)/Content", "ModalTreasureTower_Entry(Clone)/ButtonStateSwitch/FreePlay/BT_FreePlay"},
     true,
     kNewPlayerStart},
};

// Follows a run: each "UI: ..." line of a dialog, a tip or a screen coming up, and every two seconds
// of play between, asks for a look once the UI has come to rest (nothing has moved or faded for
// 0.3 s, or 3 s have passed), and each look keeps the controls it checked and what it found wrong.
class ScreenWatch {
 public:
  explicit ScreenWatch(double dt)
      : m_settleFrames(std::max(2, static_cast<int>(0.3 / dt))),
        m_maxWaitFrames(std::max(10, static_cast<int>(3.0 / dt))),
        m_everyFrames(std::max(10, static_cast<int>(2.0 / dt))) {
    m_listener = platform::EngineLog::AddMessageListener(
        [this](const std::string& message, const std::string&, platform::LogType) { OnLog(message); });
  }
  ~ScreenWatch() { platform::EngineLog::RemoveMessageListener(m_listener); }
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  void BeforeFrame() {
    platform::Engine* engine = platform::Engine::Current();
    // Once play has begun every screen is looked at, also those shown outside a level (a feature's own map).
    if (!engine || (!m_readySeen && !PlayReady())) return;
    if (!m_readySeen) {
      m_readySeen = true;
      m_moment = "play begins";
    }
    if (++m_framesSinceLook >= m_everyFrames && m_moment.empty()) m_moment = "a look in passing";
    if (m_moment.empty()) return;
    const std::string now = Resting(*engine);
    m_stillFrames = now == m_lastResting ? m_stillFrames + 1 : 0;
    m_lastResting = now;
    if (m_stillFrames < m_settleFrames && ++m_waited < m_maxWaitFrames) return;
    Look(*engine);
  }

  int Looks() const { return m_looks; }
  const std::vector<std::string>& Found() const { return m_found; }
  const std::set<std::string>& Checked() const { return m_checked; }

 private:
  // Where the touch script starts: a level being played or the world map taking touches.
  static bool PlayReady() {
    const ashvale::Game* game = ashvale::Game::Instance();
    const bool playing =
        game && game->CurrentLevel() && game->CurrentLevel()->State() == ashvale::LevelStateID::Playing;
    return playing || ashvale::WorldMapManager::ReadyForTouches();
  }

  void OnLog(const std::string& message) {
    static const char* const kMoments[] = {"UI: dialog shown ", "UI: dialog closed ", "UI: tip shown ", "UI: screen In",
                                           "UI: tooltip shown "};
    bool moment = false;
    for (const char* prefix : kMoments) moment = moment || message.rfind(prefix, 0) == 0;
    moment = moment || (message.rfind("UI: tip ", 0) == 0 && message.find(" page ") != std::string::npos);
    if (!moment) return;
    // A later moment replaces one still waiting: what is shown then is what the player sees.
    m_moment = message;
    m_stillFrames = 0;
    m_waited = 0;
  }

  // What moves or fades: the controls' rectangles and every object's alpha.
  static std::string Resting(platform::Engine& engine) {
    std::string resting;
    for (const host_test::ShownControl& control : host_test::ShownControls(engine, nullptr))
      resting += host_test::RectText(control.rect) + ";";
    const auto alpha = [&resting](const platform::UIVisit& visit) {
      resting += std::to_string(static_cast<int>(visit.alpha * 100.0f)) + ",";
    };
    for (platform::Canvas* root : platform::UISpace::RootCanvases(engine)) platform::UISpace::WalkCanvas(*root, alpha);
    for (platform::GameObject* top : platform::UISpace::ToolkitTops(engine))
      platform::UISpace::WalkToolkit(*top, alpha);
    return resting;
  }

  void Look(platform::Engine& engine) {
    ++m_looks;
    // The dialog on top owns the screen; without one, everything shown is the screen's.
    const platform::GameObject* scope = nullptr;
    std::string what = "the screen";
    if (const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog(); dialog && dialog->IsShowing()) {
      if (const auto* component = dynamic_cast<const platform::Component*>(dialog)) {
        scope = &component->gameObject();
        what = host_test::UIPathOf(*scope);
      }
    }
    for (const host_test::ShownControl& control : host_test::ShownControls(engine, scope))
      m_checked.insert(host_test::UIPathOf(*control.object));
    for (const host_test::MisplacedControl& control : host_test::MisplacedControls(engine, scope)) {
      if (!m_keys.insert(control.path + " " + control.problem).second) continue;
      std::string text = control.Text() + " (" + what + ", after \"" + m_moment + "\")";
      m_found.push_back(std::move(text));
    }
    m_moment.clear();
    m_stillFrames = 0;
    m_waited = 0;
    m_framesSinceLook = 0;
    m_lastResting.clear();
  }

  const int m_settleFrames;
  const int m_maxWaitFrames;
  const int m_everyFrames;
  int m_listener = 0;
  bool m_readySeen = false;
  std::string m_moment;  // what the look waiting to be taken follows; empty: none waits
  std::string m_lastResting;
  int m_stillFrames = 0;
  int m_waited = 0;
  int m_framesSinceLook = 0;
  int m_looks = 0;
  std::set<std::string> m_keys;
  std::vector<std::string> m_found;
  std::set<std::string> m_checked;
};

void PrintTo(const Play& play, std::ostream* out) {
  *out << play.name;
}
void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name;
}

// The value after the option in a program's arguments (" --name value ...").
std::string ArgumentValue(const std::string& arguments, const std::string& name) {
  const std::size_t at = arguments.find(" " + name + " ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return arguments.substr(from, arguments.find(' ', from) - from);
}

template <class Lines>
std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

std::string ScreenArguments(const Screen& screen) {
  std::string arguments = " --screen-size " + std::to_string(screen.width) + " " + std::to_string(screen.height);
  if (const auto& safe = screen.safeArea)
    arguments += " --safe-area " + std::to_string(static_cast<int>(safe->x)) + " " +
                 std::to_string(static_cast<int>(safe->y)) + " " + std::to_string(static_cast<int>(safe->width)) + " " +
                 std::to_string(static_cast<int>(safe->height));
  return arguments;
}

class ScreenFitHost : public ::testing::TestWithParam<std::tuple<Play, Screen>> {
 protected:
  ~ScreenFitHost() override {
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) fs::remove_all(m_dir);
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-screen-fit");
};

TEST_P(ScreenFitHost, EveryControlShownLiesOnTheScreenAndTakesATapAtItsCentre) {
  const auto& [play, screen] = GetParam();
  const fs::path scripts = fs::path(ASHVALE_CONTENT_DIR) / "Scripts";
  const fs::path data = m_dir / "data";
  fs::create_directories(data);
  std::unique_ptr<host_test::ShippedServices> services;
  std::string serviceArguments;
  if (play.services) {
    services = std::make_unique<host_test::ShippedServices>(data);
    ASSERT_TRUE(services->Started()) << services->Output();
    serviceArguments = services->GameArguments();
  }
  if (*play.before) {
    // The start before is the program itself, as a player's earlier session is.
    const fs::path log = m_dir / "before.log";
    host_test::StoreTermsAccepted(data);
    const std::string command =
        std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(play.frames) + " --dt " +
        std::to_string(play.dt) + (*play.level ? " --level " + std::string(play.level) : std::string()) +
        " --script '" + (scripts / play.before).string() + "' --data-dir '" + data.string() + "' --content '" +
        ASHVALE_CONTENT_DIR + "'" + ScreenArguments(screen) + serviceArguments +
        (play.utcStart > 0.0 ? " --utc-start " + std::to_string(static_cast<std::int64_t>(play.utcStart)) : std::string()) +
        " > '" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(log);
  }

  ashvale::host::HostOptions options;
  options.dt = play.dt;
  options.frames = play.frames;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.seed = 7;
  options.level = play.level;
  if (play.script) options.touchScript = scripts / play.script;
  options.autoPlay = play.script == nullptr;
  options.screenSize = ashvale::host::HostOptions::ScreenSize{screen.width, screen.height};
  options.safeArea = screen.safeArea;
  if (play.utcStart > 0.0) options.utcStart = play.utcStart;
  if (services) {
    options.gameServer = ArgumentValue(serviceArguments, "--game-server");
    options.abTestServer = ArgumentValue(serviceArguments, "--ab-test-server");
    options.eventServer = ArgumentValue(serviceArguments, "--event-server");
    options.timeEndpoint = ArgumentValue(serviceArguments, "--time-endpoint");
    options.kvStoreServer = ArgumentValue(serviceArguments, "--kv-store-server");
  }
  ScreenWatch watch(play.dt);
  options.beforeFrame = [&watch](int) { watch.BeforeFrame(); };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_GT(watch.Looks(), 0);
  for (const std::string& wanted : play.checks) {
    const bool checked =
        std::any_of(watch.Checked().begin(), watch.Checked().end(),
                    [&wanted](const std::string& path) { return path.find(wanted) != std::string::npos; });
    EXPECT_TRUE(checked) << "no look met " << wanted << "; the looks checked:" << Joined(watch.Checked());
  }
  EXPECT_TRUE(watch.Found().empty()) << "controls the player cannot tap on " << screen.name << ":"
                                     << Joined(watch.Found());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Play, Screen>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(ContentPlays, ScreenFitHost,
                         ::testing::Combine(::testing::ValuesIn(kPlays), ::testing::ValuesIn(kScreens)), CaseName);
// Every new player's camp play on every screen but the beacon mission's on the tall screen, which
// shows the camp closer: the cell its script presses there no longer lies under the beacon's badge.
std::vector<std::tuple<Play, Screen>> NewPlayerCampCases() {
  std::vector<std::tuple<Play, Screen>> cases;
  for (const Play& play : kNewPlayerCampPlays)
    for (const Screen& screen : kScreens)
      if (std::string_view(play.name) != "CampFirstBeaconMission" || std::string_view(screen.name) != "Tall1440x2960")
        cases.emplace_back(play, screen);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(NewPlayerCampPlays, ScreenFitHost, ::testing::ValuesIn(NewPlayerCampCases()), CaseName);

}  // namespace
