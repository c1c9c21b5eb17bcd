// The screen picture drawn from the UI dump: every object's rectangle lands where the dump puts it
// (the screen's lower left at the picture's bottom), outlined in the look of its state, with its
// text and picture name inside; the engine UI lies over the older toolkit and a picture covers what
// is under it.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/snapshot/ScreenSnapshot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"

namespace {

using ashvale::host::RasterCanvas;
using ashvale::host::Rgba;
using ashvale::host::ScreenSnapshot;
using Style = ashvale::host::SnapshotStyle;

// A HUD canvas with a button near the bottom left (a label on it), a locked button, a picture drawn
// transparent and a plain frame; a toolkit sprite under an engine-UI cover of the same rectangle.
class SnapshotScene : public ::testing::Test {
 protected:
  SnapshotScene() {
    platform::GameObject* hud = engine.CreateGameObject("HUD");
    hud->AddComponent<platform::RectTransform>();
    hud->AddComponent<platform::Canvas>();
    hud->AddComponent<platform::GraphicRaycaster>();
    platform::GameObject* play = Child("Play", *hud, {-300, -800}, {300, 120});
    play->AddComponent<platform::Image>()->SetSprite("Button_Play");
    play->AddComponent<platform::Button>();
    platform::GameObject* label = engine.CreateGameObject("Label", &play->transform());
    auto* labelRect = label->AddComponent<platform::RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({});
    label->AddComponent<platform::TextLabel>("PLAY");
    platform::GameObject* locked = Child("Locked", *hud, {200, -800}, {300, 120});
    locked->AddComponent<platform::Image>()->SetSprite("Button_Locked");
    locked->AddComponent<platform::Button>()->SetInteractable(false);
    Child("Ghost", *hud, {0, 300}, {200, 200})->AddComponent<platform::Image>()->SetColor({1, 1, 1, 0});
    Child("Frame", *hud, {0, 0}, {400, 300});

    platform::GameObject* cover = engine.CreateGameObject("CoverCanvas");
    cover->AddComponent<platform::RectTransform>();
    cover->AddComponent<platform::Canvas>()->SetSortingOrder(5);
    Child("Cover", *cover, {0, 700}, {480, 240})->AddComponent<platform::Image>()->SetSprite("Cover");
    platform::GameObject* root = engine.CreateGameObject("Toolkit Root");
    root->AddComponent<platform::UIRoot>();
    platform::GameObject* panel = engine.CreateGameObject("Panel", &root->transform());
    panel->AddComponent<platform::UIPanel>();
    engine.RunFrames(1, 1.0 / 60.0);
    // The toolkit sprite takes the cover's screen rectangle: 480 x 240 screen pixels around its centre.
    const platform::Rect rect =
        *platform::UIDump::ScreenRectOf(*platform::UIDump::FindObject(engine, "CoverCanvas/Cover"));
    const float toolkitPixel = 1920.0f / 720.0f;
    platform::GameObject* under = engine.CreateGameObject("Under", &panel->transform());
    under->transform().SetLocalPosition(
        {(rect.x + rect.width / 2 - 540) / toolkitPixel, (rect.y + rect.height / 2 - 960) / toolkitPixel, 0});
    auto* sprite = under->AddComponent<platform::UISprite>();
    sprite->SetSpriteName("Under");
    sprite->SetDimensions(static_cast<int>(std::lround(480 / toolkitPixel)),
                          static_cast<int>(std::lround(240 / toolkitPixel)));
    engine.RunFrames(1, 1.0 / 60.0);
  }

  platform::GameObject* Child(const std::string& name, platform::GameObject& parent, platform::Vector2 at,
                              platform::Vector2 size) {
    platform::GameObject* object = engine.CreateGameObject(name, &parent.transform());
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta(size);
    return object;
  }

  // The object's rectangle in picture pixels: left, top, right, bottom (exclusive).
  struct Box {
    int left, top, right, bottom;
  };
  Box BoxOf(const std::string& path) {
    const platform::GameObject* object = platform::UIDump::FindObject(engine, path);
    EXPECT_TRUE(object) << path;
    const std::optional<platform::Rect> rect =
        object ? platform::UIDump::ScreenRectOf(*const_cast<platform::GameObject*>(object)) : std::nullopt;
    if (!rect) return {};
    return {static_cast<int>(std::lround(rect->x)), 1920 - static_cast<int>(std::lround(rect->y + rect->height)),
            static_cast<int>(std::lround(rect->x + rect->width)), 1920 - static_cast<int>(std::lround(rect->y))};
  }
  static int Count(const RasterCanvas& picture, const Box& box, Rgba colour) {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) count += picture.Pixel(x, y) == colour ? 1 : 0;
    return count;
  }

  platform::Engine engine;
};

TEST_F(SnapshotScene, EachObjectIsOutlinedInTheLookOfItsStateWhereTheDumpPutsIt) {
  const RasterCanvas picture = ScreenSnapshot::Draw(engine);
  ASSERT_EQ(picture.width(), 1080);
  ASSERT_EQ(picture.height(), 1920);
  const struct {
    const char* path;
    Rgba outline;
  } cases[] = {
      {"HUD/Play", Style::kInteractable},
      {"HUD/Locked", Style::kNotInteractable},
      {"HUD/Ghost", Style::kHidden},
      {"HUD/Frame", Style::kEngineUI},
      // The toolkit sprite under the cover shows the cover's outline: the engine UI is on top.
      {"Toolkit Root/Panel/Under", Style::kEngineUI},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Box box = BoxOf(c.path);
    // Each outline starts at the rectangle's top left corner (a dash, for a dashed one) and nothing
    // is drawn just outside it.
    EXPECT_EQ(picture.Pixel(box.left, box.top), c.outline);
    EXPECT_EQ(picture.Pixel(box.right - 1, box.bottom - 1), c.outline);
    EXPECT_EQ(picture.Pixel(box.left - 2, box.top - 2), Style::kBackground);
  }
}

TEST_F(SnapshotScene, ALabelsTextAndAPicturesNameAreDrawnInsideTheirRectangles) {
  const RasterCanvas picture = ScreenSnapshot::Draw(engine);
  const Box play = BoxOf("HUD/Play");
  const Box inside{play.left + 3, play.top + 3, play.right - 3, play.bottom - 3};
  EXPECT_GT(Count(picture, inside, Style::kText), 0) << "the label's text";
  EXPECT_GT(Count(picture, inside, Style::kInteractable), 0) << "the sprite's name";
  const Box frame = BoxOf("HUD/Frame");
  EXPECT_EQ(Count(picture, {frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2}, Style::kEngineUI), 0)
      << "a plain object shows no name";
  const Box ghost = BoxOf("HUD/Ghost");
  const Box ghostInside{ghost.left + 2, ghost.top + 2, ghost.right - 2, ghost.bottom - 2};
  EXPECT_EQ(Count(picture, ghostInside, Style::kBackground),
            (ghostInside.right - ghostInside.left) * (ghostInside.bottom - ghostInside.top))
      << "a transparent picture shades nothing";
}

TEST_F(SnapshotScene, APictureShadesWhatLiesUnderItAndTheTextDrawnOverItStaysBright) {
  const RasterCanvas picture = ScreenSnapshot::Draw(engine);
  const Box cover = BoxOf("CoverCanvas/Cover");
  const Rgba shaded = picture.Pixel((cover.left + cover.right) / 2, (cover.top + cover.bottom) / 2);
  EXPECT_LT(shaded.r, Style::kBackground.r);
  EXPECT_LT(shaded.b, Style::kBackground.b);
  // The toolkit sprite's name under the cover is shaded too: no pixel keeps the toolkit's colour.
  EXPECT_EQ(Count(picture, {cover.left + 3, cover.top + 3, cover.right - 3, cover.bottom - 3}, Style::kToolkit), 0);
  EXPECT_GT(Count(picture, {cover.left + 3, cover.top + 3, cover.right - 3, cover.bottom - 3}, Style::kEngineUI), 0);
}

// Texts on toolkit objects without a rectangle of their own (a currency bar's amount beside its
// button, a text straight under the toolkit's root): the amount is drawn over the button, what
// belongs to nothing with a rectangle around its own place.
TEST(SnapshotLooseTexts, ATextWithoutARectangleIsDrawnOverWhatItBelongsToElseAtItsPlace) {
  platform::Engine engine;
  platform::GameObject* root = engine.CreateGameObject("Toolkit Root");
  root->AddComponent<platform::UIRoot>();
  platform::GameObject* panel = engine.CreateGameObject("Panel", &root->transform());
  panel->AddComponent<platform::UIPanel>();
  platform::GameObject* bar = engine.CreateGameObject("Bar_Premium", &panel->transform());
  engine.CreateGameObject("ValueLabel", &bar->transform())->AddComponent<platform::TextLabel>("200");
  auto* button = platform::UIToolkit::AddWidget<platform::UISprite>(*bar, 15);
  button->gameObject().SetName("Button");
  button->gameObject().transform().SetLocalPosition({120.0f, 300.0f, 0.0f});
  button->SetDimensions(90, 30);
  engine.CreateGameObject("Stray", &root->transform())->AddComponent<platform::TextLabel>("5m");
  engine.RunFrames(1, 1.0 / 60.0);

  const std::vector<ashvale::host::SnapshotItem> items = ScreenSnapshot::UIItems(engine);
  const auto find = [&](const std::string& name) -> const ashvale::host::SnapshotItem* {
    for (const auto& item : items)
      if (item.object && item.object->Name() == name) return &item;
    return nullptr;
  };
  const auto* amount = find("ValueLabel");
  const auto* buttonItem = find("Button");
  const auto* stray = find("Stray");
  ASSERT_TRUE(amount && buttonItem && stray);
  EXPECT_FALSE(amount->ownBox);
  EXPECT_EQ(amount->text, "200");
  EXPECT_EQ(std::tie(amount->x, amount->y, amount->width, amount->height),
            std::tie(buttonItem->x, buttonItem->y, buttonItem->width, buttonItem->height));
  EXPECT_GT(amount - items.data(), buttonItem - items.data()) << "drawn over the button";
  // The stray text lies around the root's centre, the screen's.
  EXPECT_FALSE(stray->ownBox);
  EXPECT_NEAR(stray->x + stray->width / 2, 540, 2);
  EXPECT_NEAR(stray->y + stray->height / 2, 960, 2);

  const RasterCanvas picture = ScreenSnapshot::Draw(engine);
  int text = 0;
  for (int y = buttonItem->y; y < buttonItem->y + buttonItem->height; ++y)
    for (int x = buttonItem->x; x < buttonItem->x + buttonItem->width; ++x) text += picture.Pixel(x, y) == Style::kText;
  EXPECT_GT(text, 0) << "the amount is written in the button";
}

}  // namespace
