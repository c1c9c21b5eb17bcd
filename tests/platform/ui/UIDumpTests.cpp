// The UI as text: an engine-UI dialog and a toolkit dialog over a toolkit HUD against a golden dump
// (tests/fixtures/UI/dialogs_over_hud.txt; ASHVALE_UPDATE_GOLDEN=1 writes it anew), the "/" paths
// that name the dump's objects for scripted taps, and whether a finger reaches them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "UITestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"

namespace ui_test {
namespace {

using platform::UIWidget;

const std::filesystem::path kGolden = std::filesystem::path(ASHVALE_FIXTURES_DIR) / "UI" / "dialogs_over_hud.txt";

// The HUD of the toolkit: a bar along the top of the screen with the coins and a settings button,
// and a faded chalice icon below it.
void BuildHud(UIScene& scene) {
  platform::GameObject* root = scene.ToolkitRoot("HUD Root");
  platform::GameObject* hud = scene.Panel("HUD", root, 0);
  auto* bar = scene.Widget<platform::UISprite>("TopBar", *hud, 0, 0, 10, 10);
  bar->SetSpriteName("HUD_Bar");
  bar->SetAnchor(UIWidget::Edge::Left, nullptr, 0.0f, 0.0f);
  bar->SetAnchor(UIWidget::Edge::Right, nullptr, 1.0f, 0.0f);
  bar->SetAnchor(UIWidget::Edge::Bottom, nullptr, 1.0f, -80.0f);
  bar->SetAnchor(UIWidget::Edge::Top, nullptr, 1.0f, 0.0f);
  auto* coins = scene.Widget<platform::UILabel>("Coins", bar->gameObject(), -100, 0, 120, 40, 1);
  coins->SetText("[ffd700]1,250[-]");
  auto* settings = scene.Widget<platform::UISprite>("Settings", bar->gameObject(), 160, 0, 60, 60, 2);
  settings->SetSpriteName("HUD_Settings");
  platform::UIToolkit::AddWidgetCollider(settings->gameObject());
  settings->gameObject().AddComponent<platform::UIButton>();
  auto* chalice = scene.Widget<platform::UISprite>("Chalice", *hud, -150, 220, 64, 64, 1);
  chalice->SetSpriteName("HUD_Chalice");
  chalice->SetAlpha(0.5f);
}

// An engine-UI dialog: a scrim, a window with a rich-text title, a column with a toggle and a
// slider, a claim button and a button that cannot be pressed; over it a hint that lets taps through.
void BuildEngineDialog(UIScene& scene) {
  platform::GameObject* canvas = scene.Canvas("DialogCanvas", 10);
  canvas->AddComponent<platform::CanvasGroup>()->SetAlpha(0.9f);
  platform::RectTransform* scrim = scene.Rect("Scrim", *canvas, {0, 0}, {1, 1}, {}, {});
  scrim->gameObject().AddComponent<platform::Image>()->SetColor({0, 0, 0, 0.6f});
  platform::RectTransform* window = scene.Centred("Window", *canvas, {0, 100}, {800, 600});
  window->gameObject().AddComponent<platform::Image>()->SetSprite("Dialog_Frame");
  platform::RectTransform* title = scene.Rect("Title", window->gameObject(), {0, 1}, {1, 1}, {0, -50}, {-40, 80});
  title->gameObject().AddComponent<platform::TextLabel>("<b>Daily \"reward\"</b>")->SetRaycastTarget(false);
  platform::RectTransform* rows = scene.Centred("Rows", window->gameObject(), {0, 20}, {600, 200});
  auto* column = rows->gameObject().AddComponent<platform::VerticalLayoutGroup>();
  column->spacing = 20;
  column->childControlHeight = true;
  column->childForceExpandHeight = false;
  platform::RectTransform* music = scene.Centred("Music", rows->gameObject(), {}, {600, 0});
  music->gameObject().AddComponent<platform::LayoutElement>()->preferredHeight = 60;
  music->gameObject().AddComponent<platform::Image>()->SetSprite("Toggle_Back");
  auto* toggle = music->gameObject().AddComponent<platform::Toggle>();
  auto* check = scene.Centred("Check", music->gameObject(), {-270, 0}, {40, 40})->gameObject().AddComponent<platform::Image>();
  check->SetSprite("Toggle_Check");
  toggle->SetGraphic(check);
  platform::RectTransform* volume = scene.Centred("Volume", rows->gameObject(), {}, {600, 0});
  volume->gameObject().AddComponent<platform::LayoutElement>()->preferredHeight = 40;
  volume->gameObject().AddComponent<platform::Image>()->SetSprite("Slider_Back");
  volume->gameObject().AddComponent<platform::Slider>()->SetValue(0.25f);
  platform::RectTransform* claim = scene.Centred("Claim", window->gameObject(), {-150, -220}, {240, 90});
  claim->gameObject().AddComponent<platform::Image>()->SetSprite("Button_Green");
  claim->gameObject().AddComponent<platform::Button>();
  scene.Rect("Label", claim->gameObject(), {0, 0}, {1, 1}, {}, {})->gameObject().AddComponent<platform::TextLabel>("Claim");
  platform::RectTransform* later = scene.Centred("Later", window->gameObject(), {150, -220}, {240, 90});
  later->gameObject().AddComponent<platform::Image>()->SetSprite("Button_Grey");
  later->gameObject().AddComponent<platform::Button>()->SetInteractable(false);

  platform::GameObject* hint = scene.Canvas("HintCanvas", 20);
  auto* group = hint->AddComponent<platform::CanvasGroup>();
  group->SetBlocksRaycasts(false);
  group->SetAlpha(0.5f);
  scene.Centred("Arrow", *hint, {-150, -120}, {80, 120})->gameObject().AddComponent<platform::RawImage>();
}

// A toolkit dialog under no root: a backdrop that takes every tap, a message in toolkit markup and
// a button.
void BuildToolkitDialog(UIScene& scene) {
  platform::GameObject* dialog = scene.Panel("ModalToolkit", nullptr, 20);
  auto* backdrop = scene.Widget<platform::UISprite>("Backdrop", *dialog, 0, 0, 10, 10);
  backdrop->SetSpriteName("Dialog_Backdrop");
  backdrop->SetAnchor(nullptr, 0, 0, 0, 0);
  platform::UIToolkit::AddWidgetCollider(backdrop->gameObject());
  auto* message = scene.Widget<platform::UILabel>("Message", *dialog, 0, 60, 300, 80, 2);
  message->SetText("Sure?\n[b]Really[/b]");
  auto* yes = scene.Widget<platform::UISprite>("Yes", *dialog, 0, -80, 160, 60, 3);
  yes->SetSpriteName("Button_Yes");
  platform::UIToolkit::AddWidgetCollider(yes->gameObject());
  yes->gameObject().AddComponent<platform::UIButton>();
  // Hidden parts are not in the dump.
  scene.Widget<platform::UILabel>("Hidden", *dialog, 0, 0, 10, 10)->gameObject().SetActive(false);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UIDump, AnEngineDialogAndAToolkitDialogOverTheHudMatchTheGoldenDump) {
  UIScene scene;
  BuildHud(scene);
  BuildEngineDialog(scene);
  BuildToolkitDialog(scene);
  scene.Frames();  // the canvases lay themselves out
  const std::string dump = platform::UIDump::Text(scene.engine);
  if (const char* update = std::getenv("ASHVALE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::filesystem::create_directories(kGolden.parent_path());
    std::ofstream(kGolden, std::ios::binary) << dump;
  }
  EXPECT_EQ(dump, ReadFile(kGolden)) << "the dump now reads:\n" << dump;
}

TEST(UIDump, PathsNameActiveUIObjectsAndATapLandsOnTheirRectanglesCentre) {
  UIScene scene;
  BuildHud(scene);
  BuildEngineDialog(scene);
  BuildToolkitDialog(scene);
  scene.engine.CreateGameObject("Main Camera");
  scene.Frames();
  const float toolkitPixel = 1920.0f / 720.0f;
  const struct {
    const char* path;
    bool found;
    platform::Vector2 centre;
  } cases[] = {
      {"DialogCanvas/Window/Claim", true, {540 - 150, 960 + 100 - 220}},
      {"DialogCanvas", true, {540, 960}},
      // The toolkit button's collider: 160 px right of the bar's centre, the bar's centre 40 px
      // below the top of the 720-pixel view.
      {"HUD Root/HUD/TopBar/Settings", true, {540 + 160 * toolkitPixel, 1920 - 40 * toolkitPixel}},
      {"ModalToolkit/Yes", true, {540, 960 - 80 * toolkitPixel}},
      {"ModalToolkit/Hidden", false, {}},
      {"DialogCanvas/Window/Nope", false, {}},
      {"Window/Claim", false, {}},
      {"Main Camera", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<platform::Vector2> centre = platform::UIDump::ScreenCenterOf(scene.engine, c.path);
    ASSERT_EQ(centre.has_value(), c.found);
    if (!centre) continue;
    EXPECT_NEAR(centre->x, c.centre.x, 0.05f);
    EXPECT_NEAR(centre->y, c.centre.y, 0.05f);
  }
}

// A finger reaches an object whose centre is on the screen and is topmost there, or under it only
// its own children or, for a part that takes no touches, the object it belongs to.
TEST(UIDump, AnObjectIsReachedWhereItsCentreIsOnTheScreenAndNothingElseLiesOverIt) {
  UIScene scene;
  BuildHud(scene);
  BuildEngineDialog(scene);
  BuildToolkitDialog(scene);
  platform::GameObject* window = platform::UIDump::FindObject(scene.engine, "DialogCanvas/Window");
  ASSERT_TRUE(window);
  scene.Centred("Beyond", *window, {700, 0}, {200, 90})->gameObject().AddComponent<platform::Button>();
  scene.Frames();
  using Status = platform::UIDump::Reach::Status;
  const struct {
    const char* path;
    Status status;
    const char* coveredBy;
  } cases[] = {
      {"DialogCanvas/Window/Claim", Status::Reached, ""},  // its label child is hit, which is its own
      {"DialogCanvas/Window/Claim/Label", Status::Reached, ""},
      {"DialogCanvas/Window/Title", Status::Reached, ""},  // takes no touches: the window under it is hit
      {"DialogCanvas/Window/Beyond", Status::OffScreen, ""},
      // The engine-UI dialog's scrim lies over everything of the toolkit.
      {"HUD Root/HUD/TopBar/Settings", Status::Covered, "DialogCanvas/Scrim"},
      {"ModalToolkit/Yes", Status::Covered, "DialogCanvas/Scrim"},
      // A toggle, hit on its own background (its check mark lies to the left).
      {"DialogCanvas/Window/Rows/Music", Status::Reached, ""},
      {"DialogCanvas/Window/Nope", Status::NoObject, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const platform::UIDump::Reach reach = platform::UIDump::ReachOf(scene.engine, c.path);
    EXPECT_EQ(reach.status, c.status);
    EXPECT_EQ(reach.coveredBy, c.coveredBy);
  }
  // With the engine-UI dialog gone the toolkit dialog's backdrop covers the HUD, and its button is
  // topmost.
  platform::UIDump::FindObject(scene.engine, "DialogCanvas")->SetActive(false);
  EXPECT_EQ(platform::UIDump::ReachOf(scene.engine, "HUD Root/HUD/TopBar/Settings").coveredBy, "ModalToolkit/Backdrop");
  EXPECT_EQ(platform::UIDump::ReachOf(scene.engine, "ModalToolkit/Yes").status, Status::Reached);
}

// Rows of one list share a name: "[N]" names the N-th of them, so a script can tap a row that is not
// the first; a name that itself ends in "[N]" is still found.
TEST(UIDumpPathTest, ANumberAfterTheNamePicksThatRowOfTheSameName) {
  UIScene scene;
  platform::GameObject* canvas = scene.Canvas("ListCanvas", 5);
  platform::RectTransform* list = scene.Centred("List", *canvas, {0, 0}, {400, 600});
  platform::GameObject* rows[3] = {};
  for (int i = 0; i < 3; ++i)
    rows[i] = &scene.Centred("Row(Clone)", list->gameObject(), {0, 200.0f - 200.0f * i}, {300, 150})->gameObject();
  platform::GameObject* tagged = &scene.Centred("Slot[7]", list->gameObject(), {0, -280}, {300, 20})->gameObject();
  scene.Frames();
  const struct {
    const char* path;
    platform::GameObject* found;
  } cases[] = {
      {"ListCanvas/List/Row(Clone)", rows[0]},
      {"ListCanvas/List/Row(Clone)[1]", rows[0]},
      {"ListCanvas/List/Row(Clone)[2]", rows[1]},
      {"ListCanvas/List/Row(Clone)[3]", rows[2]},
      {"ListCanvas/List/Row(Clone)[4]", nullptr},
      {"ListCanvas/List/Row(Clone)[0]", nullptr},
      {"ListCanvas/List/Slot[7]", tagged},
      {"ListCanvas/List[1]/Row(Clone)[2]", rows[1]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::UIDump::FindObject(scene.engine, c.path), c.found);
  }
  // A row further down is tapped at its own centre, not the first row's.
  EXPECT_NE(platform::UIDump::ScreenCenterOf(scene.engine, "ListCanvas/List/Row(Clone)[3]")->y,
            platform::UIDump::ScreenCenterOf(scene.engine, "ListCanvas/List/Row(Clone)")->y);
}

}  // namespace
}  // namespace ui_test
