// A new player's first view of the world map, on the screens of the phones the game is laid out for:
// from a fresh folder with the services of scripts/run (the sample live event running, so the map
// HUD shows the event's button), the player closes the event's entry dialog, and once the map has
// come to rest the camp and the next level to play are both on the screen, no control of the HUD
// (the CRM offer's button among them) lies over a place shown, and a drag of the map brings each
// place to a spot clear of the HUD, also of the buttons that show on later visits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "game/CameraManager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UISpace.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/Component_NGUI_CRMOfferButton.h"
#include "ui/dialogs/PopupManager.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
  const char* name;
  int width;
  int height;
  std::optional<platform::Rect> safeArea;
};

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name;
}

// Portrait phones: the game has no landscape layout.
const Screen kScreens[] = {
    {"Phone1080x1920", 1080, 1920, std::nullopt},
    {"Phone1080x2340", 1080, 2340, std::nullopt},
    // A cut-out over the top 120 pixels.
    {"Notch1080x2340", 1080, 2340, platform::Rect{0.0f, 0.0f, 1080.0f, 2220.0f}},
    {"Phone1440x2560", 1440, 2560, std::nullopt},
    {"Tall1440x2960", 1440, 2960, std::nullopt},
    {"Small750x1334", 750, 1334, std::nullopt},
};

constexpr const char* kEventEntryDialog = "ModalEventEntry_Beacon";
constexpr const char* kCampLevel = "Level_Home";
// Frames of 0.1 s the map is left to rest after the event's dialog closed.
constexpr int kRestFrames = 10;

struct Place {
  std::string level;
  platform::Vector2 point;
  // The screen height of the place once a drag has moved the map: a drag keeps the camera at the
  // map's fixed height, so the place can only slide sideways along this row.
  float draggedY = 0.0f;
};

struct Control {
  std::string path;
  platform::Rect rect;
};

// What the screen shows once, after the event's entry dialog: the places of the map at their screen
// points through the camera and the controls that take a tap.
struct FirstView {
  bool taken = false;
  platform::Rect screen;
  std::string nextLevel;
  std::vector<Place> places;
  std::vector<Control> controls;
  // The HUD's buttons that wait hidden until the player's progress brings them (the chalice video,
  // the daily pass, the level loot): they stand over the map on later visits.
  std::vector<Control> waiting;

  const Place* PlaceOf(const std::string& level) const {
    for (const Place& place : places)
      if (place.level == level) return &place;
    return nullptr;
  }
  // On the screen and that far inside its edges.
  bool Shows(const Place& place, float margin) const {
    return place.point.x >= screen.x + margin && place.point.x <= screen.x + screen.width - margin &&
           place.point.y >= screen.y + margin && place.point.y <= screen.y + screen.height - margin;
  }
  // The controls whose rectangle, widened by the margin, holds the place's point.
  std::vector<std::string> ControlsOver(const Place& place, float margin) const {
    std::vector<std::string> over;
    for (const Control& control : controls)
      if (place.point.x >= control.rect.x - margin && place.point.x <= control.rect.x + control.rect.width + margin &&
          place.point.y >= control.rect.y - margin && place.point.y <= control.rect.y + control.rect.height + margin)
        over.push_back(control.path);
    return over;
  }
  // A point of the place's dragged row, that far inside the screen's sides, clear of every control,
  // the waiting ones included.
  bool RowHasClearPoint(const Place& place, float margin) const {
    const auto clear = [margin](const std::vector<Control>& list, platform::Vector2 at) {
      return std::none_of(list.begin(), list.end(), [&](const Control& control) {
        return at.x >= control.rect.x - margin && at.x <= control.rect.x + control.rect.width + margin &&
               at.y >= control.rect.y - margin && at.y <= control.rect.y + control.rect.height + margin;
      });
    };
    for (float x = screen.x + margin; x <= screen.x + screen.width - margin; x += 1.0f)
      if (clear(controls, {x, place.draggedY}) && clear(waiting, {x, place.draggedY})) return true;
    return false;
  }
  bool HasControl(const std::string& name) const {
    return std::any_of(controls.begin(), controls.end(), [&name](const Control& control) {
      return control.path.size() >= name.size() &&
             control.path.compare(control.path.size() - name.size(), name.size(), name) == 0;
    });
  }
  std::string Describe() const {
    std::ostringstream text;
    text << "screen " << screen.width << "x" << screen.height << ", next level " << nextLevel << "\n places:";
    for (const Place& place : places)
      text << "\n  " << place.level << " at " << place.point.x << "," << place.point.y << " (after a drag at height "
           << place.draggedY << ")";
    text << "\n controls:";
    for (const Control& control : controls)
      text << "\n  " << control.path << " " << control.rect.x << "," << control.rect.y << " " << control.rect.width
           << "x" << control.rect.height;
    text << "\n waiting:";
    for (const Control& control : waiting)
      text << "\n  " << control.path << " " << control.rect.x << "," << control.rect.y << " " << control.rect.width
           << "x" << control.rect.height;
    return text.str();
  }
};

std::string PathOf(const platform::GameObject& object) {
  std::string path = object.Name();
  for (const platform::Transform* parent = object.transform().parent(); parent; parent = parent->parent())
    path = parent->gameObject().Name() + "/" + path;
  return path;
}

FirstView Take(platform::Engine& engine) {
  FirstView view;
  view.taken = true;
  view.screen = platform::UISpace::ScreenArea(engine);
  const ashvale::WorldMapManager* map = ashvale::WorldMapManager::TryGetInstance();
  if (const ashvale::WorldMapLocation* next = map->GetHighestUnlockedLevel()) view.nextLevel = next->ActiveLevelID();
  const ashvale::CameraManager* camera = ashvale::CameraManager::Instance();
  const float dragLift = camera ? camera->Y() - camera->HorizontalLockYPos() : 0.0f;
  for (const platform::Handle<ashvale::WorldMapLocation>& handle : map->worldMapLocations) {
    const ashvale::WorldMapLocation* location = handle.Get();
    if (!location || !location->gameObject().activeInHierarchy()) continue;
    const platform::Vector3 at = location->transform().position();
    const auto point = ashvale::WorldMapManager::ScreenPointOfMapPoint(at.x, at.y);
    const auto dragged = ashvale::WorldMapManager::ScreenPointOfMapPoint(at.x, at.y + dragLift);
    if (point && dragged) view.places.push_back({location->ActiveLevelID(), *point, dragged->y});
  }
  platform::UIDump::Walk(engine, [&view](const platform::UIDumpEntry& entry) {
    if (entry.control == platform::UIDumpEntry::Control::Interactable && entry.rect)
      view.controls.push_back({PathOf(entry.visit.object), *entry.rect});
  });
  // The CRM offer's button shows whenever an offer runs, over the same map: its place counts while
  // it waits hidden.
  const ashvale::WorldMap_UIEventHandler* hud = ashvale::WorldMap_UIEventHandler::TryGetInstance();
  if (ashvale::Component_NGUI_CRMOfferButton* offer = hud ? hud->crmOfferButton.Get() : nullptr) {
    platform::GameObject& button = offer->gameObject();
    if (!button.activeInHierarchy())
      if (const auto rect = platform::UIDump::ScreenRectOf(button)) view.controls.push_back({PathOf(button), *rect});
  }
  if (hud) {
    platform::Transform* loot = hud->transform().Find("LevelLootWorldButton");
    for (platform::GameObject* button : {hud->rewardedVideoButton.Get(), hud->DailyPassHudButton.Get(),
                                         loot ? &loot->gameObject() : nullptr}) {
      if (!button || button->activeInHierarchy()) continue;
      if (const auto rect = platform::UIDump::ScreenRectOf(*button)) view.waiting.push_back({PathOf(*button), *rect});
    }
  }
  return view;
}

std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
  return info.param.name;
}

class WorldMapFirstViewHost : public ::testing::TestWithParam<Screen> {
 protected:
  ~WorldMapFirstViewHost() override {
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) fs::remove_all(m_dir);
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-worldmap-first-view");
};

TEST_P(WorldMapFirstViewHost, ANewPlayerSeesTheCampAndTheNextLevelClearOfTheHud) {
  const Screen& screen = GetParam();
  const fs::path data = m_dir / "data";
  fs::create_directories(data);
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();

  // The player closes the live event's entry dialog, which the map offers a new player at once.
  const fs::path script = m_dir / "close_event_entry.touch";
  {
    const std::string close =
        "UIPanelManager/UI Canvas/UGUI_Modal/" + std::string(kEventEntryDialog) + "(Clone)/CloseButton";
    std::ofstream(script) << "0.00 await " << close << "\n0.50 tap 0 " << close << "\n";
  }
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 260;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.seed = 7;
  options.touchScript = script;
  options.screenSize = ashvale::host::HostOptions::ScreenSize{screen.width, screen.height};
  options.safeArea = screen.safeArea;
  host_test::PointAtServices(options, services.GameArguments());

  bool sawEventEntry = false;
  int restedFrames = 0;
  FirstView view;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (view.taken || !engine || !ashvale::WorldMapManager::ReadyForTouches()) return;
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    if (definition && dialog && dialog->IsShowing()) {
      sawEventEntry = sawEventEntry || definition->PrefabName == kEventEntryDialog;
      restedFrames = 0;
      return;
    }
    const ashvale::CameraManager* camera = ashvale::CameraManager::Instance();
    if (!sawEventEntry || !camera || camera->State() != ashvale::CameraStateID::Idle) {
      restedFrames = 0;
      return;
    }
    if (++restedFrames >= kRestFrames) view = Take(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_TRUE(sawEventEntry) << "the live event offers its entry dialog on the map";
  ASSERT_TRUE(view.taken) << "the map came to rest after the event's dialog";
  SCOPED_TRACE(view.Describe());

  // A quarter of a map unit (the map's camera shows six units on the screen's height).
  const float margin = view.screen.height / 24.0f;
  EXPECT_TRUE(view.HasControl("EventButton")) << "the live event's HUD button is shown";
  EXPECT_TRUE(view.HasControl("CRMOfferButton")) << "the CRM offer's button has its place on the HUD";
  EXPECT_EQ(view.nextLevel, ashvale::WorldMapManager::kFirstLevelId) << "a new player's next level";
  for (const std::string& level : {std::string(kCampLevel), view.nextLevel}) {
    const Place* place = view.PlaceOf(level);
    ASSERT_NE(place, nullptr) << level << " is a place on the map";
    EXPECT_TRUE(view.Shows(*place, margin)) << level << " is on the screen";
  }
  for (const Place& place : view.places) {
    // A drag brings every place the player has opened to a spot no control covers.
    EXPECT_TRUE(view.RowHasClearPoint(place, margin)) << place.level << " stays under the HUD however the map is dragged";
    if (!view.Shows(place, 0.0f)) continue;
    const std::vector<std::string> over = view.ControlsOver(place, margin);
    EXPECT_TRUE(over.empty()) << place.level << " lies under " << ::testing::PrintToString(over);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WorldMapFirstViewHost, ::testing::ValuesIn(kScreens), ScreenName);

}  // namespace
