// The null-safe UI setters over a small scene: texts on the two label kinds (markup kept or
// removed, player text shown literally), array setters that hide what gets nothing to show,
// missing widgets skipped, clamping, the two markup helpers, the notch inset and the template
// sprite lookup.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISpace.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/RectTransformExtensions.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using platform::Handle;

// Runs the static UI helpers against widgets made on the spot in a bare engine and reads the
// result back from the widgets. Most tests walk a table of inputs; where a widget is shared by the
// rows, a later row also proves that it overwrites what an earlier one left. Add makes a live
// widget on its own object, and Gone a handle whose widget was destroyed, which stands beside null
// as the second way of being missing. The last test covers the rect transform helpers and needs no
// fixture, just an engine of its own.
class UIUtilsTest : public testing::Test {
 protected:
  template <class T>
  T* Add(const char* name) {
    return engine.CreateGameObject(name)->AddComponent<T>();
  }
  // A handle whose object has been destroyed.
  template <class T>
  Handle<T> Gone(const char* name) {
    // The handle has to be taken while the widget still lives. The zero-length frame then carries
    // out the destruction, so the caller gets a handle that once pointed at something, unlike an
    // empty one.
    T* widget = Add<T>(name);
    Handle<T> handle(widget);
    engine.Destroy(&widget->gameObject());
    engine.Advance(0.0);
    return handle;
  }

  platform::Engine engine;
};

TEST_F(UIUtilsTest, RichLabelsLoseToolkitMarkupThatToolkitLabelsKeep) {
  struct Case {
    const char* text;
    const char* rich;
  };
  // The rich column is what remains once the bracketed parts are cut out; the toolkit label must
  // hold the text column unchanged. The empty row comes last, so it has to clear the "plain" set
  // before it.
  const Case cases[] = {
      {"[63020B]5[-]", "5"},
      {"[b]bold[/b] word", "bold word"},
      {"plain", "plain"},
      {"", ""},
  };
  auto* rich = Add<platform::TextLabel>("Rich");
  auto* toolkit = Add<platform::UILabel>("Toolkit");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UIUtils::SafeSetText(rich, c.text);
    UIUtils::SafeSetText(Handle<platform::UILabel>(toolkit), c.text);
    EXPECT_EQ(rich->text(), c.rich);
    EXPECT_EQ(toolkit->text(), c.text);
  }
}

TEST_F(UIUtilsTest, PlayerTextShowsItsAngleAndSquareBracketsAsTyped) {
  auto* rich = Add<platform::TextLabel>("Name");
  // The fourth text carries its own closing noparse tag, so wrapping the input in one noparse pair
  // would not be enough: the tag inside would end the protection early and the italic tags would
  // be read as markup.
  for (const char* typed : {"<b>Bob</b>", "[ff0000]Red[-]", "a < b > c", "<noparse>x</noparse><i>y</i>", "Plain"}) {
    SCOPED_TRACE(typed);
    UIUtils::SafeSetLiteralText(rich, typed);
    // Compares what the label displays after parsing, since the stored text may hold extra markup
    // that protects the brackets.
    EXPECT_EQ(rich->GetParsedText(), typed);
  }
  // The markup setter, by contrast, lets the same text be read as markup.
  UIUtils::SafeSetText(rich, "<b>Bob</b>");
  EXPECT_EQ(rich->GetParsedText(), "Bob");
  // A label without rich text shows the text as it is.
  rich->SetRichText(false);
  // With rich text off nothing would be parsed away, so the stored text must be the typed text
  // with no protection added.
  UIUtils::SafeSetLiteralText(rich, "<b>Bob</b>");
  EXPECT_EQ(rich->text(), "<b>Bob</b>");
}

TEST_F(UIUtilsTest, ArrayTextsShowOnlyANonEmptyVisibleTextAndSkipMissingLabels) {
  struct Case {
    const char* name;
    const char* text;
    bool visible;
    bool shown;
    const char* richText;  // what a shown rich label reads; a hidden one keeps "old"
    bool toolkitShown;     // toolkit labels keep the markup, so markup alone is a text to show
  };
  // Whether a label is shown is decided on the text after its own kind's markup rule.
  // "[ff0000][-]" becomes empty for a rich label, which is hidden, but stays eleven characters
  // long for a toolkit label, which is shown.
  const Case cases[] = {
      {"a text", "[ff0000]7[-]", true, true, "7", true},
      {"the empty text", "", true, false, "old", false},
      {"markup only", "[ff0000][-]", true, false, "old", true},
      {"not visible", "7", false, false, "old", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* first = Add<platform::TextLabel>("First");
    auto* second = Add<platform::TextLabel>("Second");
    first->SetText("old");
    second->SetText("old");
    // The empty and the destroyed handle stand between two live labels, so the second one is
    // reached just if the loop carries on past both.
    std::vector<Handle<platform::TextLabel>> labels{Handle<platform::TextLabel>(first), Handle<platform::TextLabel>(),
                                                    Gone<platform::TextLabel>("Gone"),
                                                    Handle<platform::TextLabel>(second)};
    UIUtils::SafeSetText(labels, c.text, c.visible);
    for (platform::TextLabel* label : {first, second}) {
      EXPECT_EQ(label->gameObject().activeSelf(), c.shown);
      EXPECT_EQ(label->text(), c.richText);
    }
    auto* toolkit = Add<platform::UILabel>("Toolkit");
    toolkit->SetText("old");
    UIUtils::SafeSetText(std::vector<Handle<platform::UILabel>>{Handle<platform::UILabel>(toolkit)}, c.text,
                         c.visible);
    EXPECT_EQ(toolkit->gameObject().activeSelf(), c.toolkitShown);
    // A hidden label is not written to, so it keeps "old" instead of being emptied.
    EXPECT_EQ(toolkit->text(), c.toolkitShown ? c.text : "old");
  }
}

TEST_F(UIUtilsTest, AnArrayOfImagesWithoutASpriteIsHiddenWhateverVisibleSays) {
  const auto sprite = std::make_shared<platform::Sprite>("Star", nullptr, platform::Rect{}, platform::Vector2{});
  for (const bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    auto* image = Add<platform::Image>("Image");
    image->SetSprite("Old");
    const std::vector<Handle<platform::Image>> images{Handle<platform::Image>(image), Gone<platform::Image>("Gone")};
    // A null sprite hides the image even when visible is true, and the sprite it had stays in
    // place.
    UIUtils::SafeSetSprite(images, nullptr, visible);
    EXPECT_FALSE(image->gameObject().activeSelf());
    EXPECT_EQ(image->sprite(), "Old");
    // The image is inactive from the call above, so with visible true this call must also switch
    // it on again. With visible false neither the sprite nor the active state changes.
    UIUtils::SafeSetSprite(images, sprite, visible);
    EXPECT_EQ(image->gameObject().activeSelf(), visible);
    EXPECT_EQ(image->sprite(), visible ? "Star" : "Old");
  }
}

TEST_F(UIUtilsTest, MissingWidgetsAreSkippedAndPresentOnesSet) {
  // Every setter with a null widget and with a destroyed one: nothing happens, nothing fails.
  UIUtils::SafeSetActive(static_cast<platform::GameObject*>(nullptr), true);
  UIUtils::SafeSetActive(Gone<platform::Image>("A"), true);
  UIUtils::SafeSetEnabled(Gone<platform::Image>("B"), false);
  // A bare nullptr does not say which overload is meant; the cast picks the one for this widget
  // type.
  UIUtils::SafeSetText(static_cast<platform::TextLabel*>(nullptr), "x");
  UIUtils::SafeSetSprite(Gone<platform::Image>("C"), nullptr);
  UIUtils::SafeSetColor(Gone<platform::Image>("D"), platform::Color::White());
  UIUtils::SafeSetSlider(static_cast<platform::Slider*>(nullptr), 0.5f);
  UIUtils::SafeSetAlpha(Gone<platform::CanvasGroup>("E"), 0.5f);
  UIUtils::SafeSetState(static_cast<StateSwitch*>(nullptr), "On");
  UIUtils::SafeSetSpriteFromGameObjectAsync("Star", static_cast<platform::Image*>(nullptr));

  auto* image = Add<platform::Image>("Image");
  // Given a transform, the call switches the object that owns it, which the next line reads
  // through the image.
  UIUtils::SafeSetActive(&image->transform(), false);
  EXPECT_FALSE(image->gameObject().activeSelf());
  UIUtils::SafeSetActive(std::vector<Handle<platform::Image>>{Handle<platform::Image>(image)}, true);
  EXPECT_TRUE(image->gameObject().activeSelf());
  UIUtils::SafeSetEnabled(image, false);
  EXPECT_FALSE(image->enabled());
  UIUtils::SafeSetRaycastTarget(image, false);
  EXPECT_FALSE(image->raycastTarget());
  UIUtils::SafeSetColor(std::vector<Handle<platform::Image>>{Handle<platform::Image>(image)},
                        platform::Color{1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(image->color(), (platform::Color{1.0f, 0.0f, 0.0f, 1.0f}));
  auto* group = Add<platform::CanvasGroup>("Group");
  UIUtils::SafeSetAlpha(group, 0.25f);
  UIUtils::SafeSetInteractable(group, false);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
  EXPECT_FALSE(group->interactable());
  auto* label = Add<platform::TextLabel>("Label");
  UIUtils::SafeSetOutlineColor(label, platform::Color{1.0f, 0.5f, 0.0f, 1.0f});
  // The channels become bytes by rounding: 0.5 * 255 = 127.5 gives 128, where cutting off would
  // give 127.
  EXPECT_EQ(label->outlineColor(), (std::array<std::uint8_t, 4>{255, 128, 0, 255}));
}

TEST_F(UIUtilsTest, TheSliderIsClampedToTheUnitRange) {
  auto* slider = Add<platform::Slider>("Slider");
  // The slider's own range reaches 10, so it would accept 1.7 by itself. Getting 1.0 shows that
  // the helper clamps to 0..1 before the slider sees the value.
  slider->SetRange(0.0f, 10.0f);
  for (const auto& [given, set] : std::vector<std::pair<float, float>>{{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}}) {
    SCOPED_TRACE(given);
    UIUtils::SafeSetSlider(slider, given);
    EXPECT_FLOAT_EQ(slider->value(), set);
  }
}

TEST_F(UIUtilsTest, BracketedSegmentsAreRemovedOrTurnedIntoColourTagsLineByLine) {
  struct Case {
    const char* text;
    const char* removed;
    const char* converted;
  };
  // A segment runs from the first opening bracket to the next closing one on the same line, so
  // "[a[b]" is one segment holding "a[b". A segment with a dash in it becomes the closing colour
  // tag, as "[a-b]" shows; any other is put behind "<color=#" unchecked, which is why "[/b]" gives
  // "<color=#/b>". A bracket without a partner on its line stays as text.
  const Case cases[] = {
      {"no markup", "no markup", "no markup"},
      {"[ff0000]red[-] rest", "red rest", "<color=#ff0000>red</color> rest"},
      {"[b]bold[/b]", "bold", "<color=#b>bold<color=#/b>"},
      {"count [3]", "count ", "count <color=#3>"},
      {"x[a[b]y", "xy", "x<color=#a[b>y"},
      {"split [ff\n0000] line", "split [ff\n0000] line", "split [ff\n0000] line"},
      {"[open only", "[open only", "[open only"},
      {"close only]", "close only]", "close only]"},
      {"[]", "", "<color=#>"},
      {"[a-b]x", "x", "</color>x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UIUtils::RemoveNGUIColorText(c.text), c.removed);
    EXPECT_EQ(UIUtils::ConvertNGUIColorText(c.text), c.converted);
  }
}

TEST_F(UIUtilsTest, TheNotchOffsetIsTheLargerSideInsetOfTheSafeArea) {
  engine.application().screenWidth = 1080;
  engine.application().screenHeight = 1920;
  struct Case {
    const char* name;
    std::optional<platform::Rect> safeArea;
    int offset;
  };
  // The right inset is the screen width less the safe area's x and width: 1080 - 0 - 980 = 100. In
  // the last row the left is 30 and the right 1080 - 30 - 990 = 60, so 60 wins. The left inset of
  // 80.6 is cut to 80, not rounded to 81.
  const Case cases[] = {
      {"no notch", std::nullopt, 0},
      {"safe area equal to the screen", platform::Rect{0, 0, 1080, 1920}, 0},
      {"a cut-out on the right", platform::Rect{0, 0, 980, 1920}, 100},
      {"a cut-out on the left", platform::Rect{80.6f, 0, 999.4f, 1920}, 80},
      {"both sides, the larger", platform::Rect{30, 0, 990, 1920}, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.application().safeArea = c.safeArea;
    EXPECT_EQ(UIUtils::NotchOffset(), c.offset);
  }
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// The anchors and pivot start with a different value on each axis, so a helper that touched the
// wrong axis would show.
TEST(RectTransformExtensionsTest, CentringSavingAndSizingKeepTheOtherAxisAndTheAnchors) {
  platform::Engine engine;
  auto* rect = engine.CreateGameObject("Rect")->AddComponent<platform::RectTransform>();
  rect->SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
  rect->SetPivot({0.0f, 1.0f});
  // Taken before the first change, so it holds the uneven values that the end of the test expects
  // back.
  const RectTransformAnchorState saved = RectTransformExtensions::SaveAnchorState(*rect);

  // Sets the x of both anchors and of the pivot to 0.5; their y values 0.2, 0.8 and 1.0 must
  // survive until the vertical call.
  RectTransformExtensions::CenterOnHorizontalAxis(*rect);
  EXPECT_EQ(rect->anchorMin(), (platform::Vector2{0.5f, 0.2f}));
  EXPECT_EQ(rect->anchorMax(), (platform::Vector2{0.5f, 0.8f}));
  EXPECT_EQ(rect->pivot(), (platform::Vector2{0.5f, 1.0f}));
  RectTransformExtensions::CenterOnVerticalAxis(*rect);
  EXPECT_EQ(rect->anchorMin(), (platform::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(rect->pivot(), (platform::Vector2{0.5f, 0.5f}));

  // Centred on both axes the anchors are one point: the size is the size asked for.
  RectTransformExtensions::SetSize(*rect, 200.0f, 50.0f);
  EXPECT_EQ(RectTransformExtensions::GetSize(*rect), (platform::Vector2{200.0f, 50.0f}));
  EXPECT_EQ(rect->anchorMax(), (platform::Vector2{0.5f, 0.5f}));
  rect->SetAnchoredPosition({30.0f, 40.0f});
  // The pivot is now in the middle, so the bottom edge lies half the height of 50 below the
  // anchored y: 40 - 25 = 15. The x stays that of the pivot, 30.
  EXPECT_EQ(RectTransformExtensions::GetBottom(*rect), (platform::Vector2{30.0f, 40.0f - 25.0f}));

  // Brings back both anchors and the pivot together, although size and position were changed since
  // the state was saved.
  RectTransformExtensions::RestoreAnchorState(*rect, saved);
  EXPECT_EQ(rect->anchorMin(), (platform::Vector2{0.1f, 0.2f}));
  EXPECT_EQ(rect->anchorMax(), (platform::Vector2{0.9f, 0.8f}));
  EXPECT_EQ(rect->pivot(), (platform::Vector2{0.0f, 1.0f}));
}

}  // namespace
}  // namespace ashvale
