// The rich-text label's links and the point a link lies under, and the engine UI's text input in
// the dump.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIDump.h"

namespace ui_test {
namespace {

// The link tests go from the markup to character ranges, then from screen points to links, and
// last to wrapped text, where a link's place depends on the line breaks. Ranges are read from a
// bare label, while the point tests need a canvas and a frame, since they work in screen
// coordinates. The input test checks the same label from the field's side: what was typed must
// reach the label and the dump unchanged, even when it looks like a tag.
TEST(TextLabelLinks, LinksCountTheShownCharactersAroundOtherTagsAndLineBreaks) {
  struct Case {
    const char* text;
    std::vector<platform::TextLayout::Link> links;
  };
  // Ranges are half open and count blanks but neither tags nor line breaks: in the second case the
  // blank is character 3, so "two" runs from 4 to 7, and in the third y is character 1, right
  // after x. An unclosed link runs to the end of the text, and a link tag inside noparse is plain
  // text.
  const Case cases[] = {
      {"no links <b>here</b>", {}},
      {"<b><link=\"a\">one</link></b> <link=b>two</link>", {{"a", 0, 3}, {"b", 4, 7}}},
      {"x\n<color=#fff><link='c'>yz</link></color>", {{"c", 1, 3}}},
      {"<link=\"open\">to the end", {{"open", 0, 10}}},
      {"<noparse><link=\"not\"></noparse>x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<platform::TextLayout::Link> links = platform::TextLayout::Links(platform::TextLabel(c.text));
    // Ends the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(links.size(), c.links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
      EXPECT_EQ(links[i].id, c.links[i].id);
      EXPECT_EQ(links[i].firstCharacter, c.links[i].firstCharacter);
      EXPECT_EQ(links[i].endCharacter, c.links[i].endCharacter);
    }
  }
  platform::TextLabel plain("<link=\"a\">one</link>");
  plain.SetRichText(false);
  EXPECT_TRUE(platform::TextLayout::Links(plain).empty()) << "without rich text the tags are text";
}

TEST(TextLabelLinks, ThePointFindsTheLinkOfTheCharacterUnderIt) {
  UIScene scene;
  platform::GameObject* canvas = scene.Canvas("Canvas");
  // A 400 x 100 label with its upper left corner at (340, 1010): characters 10 wide, lines 24 high.
  platform::RectTransform* rect = scene.Centred("Label", *canvas, {0.0f, 0.0f}, {400.0f, 100.0f});
  auto* label = rect->gameObject().AddComponent<platform::TextLabel>("ab <link=\"x\">cd</link>\n<link=\"y\">e</link>f");
  // The cell of 10 by 24 used for the points below follows from this size, so changing it moves
  // the expected places.
  label->SetFontSize(20.0f);
  scene.Frames(1);
  struct Case {
    float column;
    float line;
    int link;
  };
  // The link is its index in order of appearance, or -1 for none. On the first line c and d fill
  // columns 3 to 5, so 4.9 still hits and 5.5 is past the text. On the second, e is link 1 and f
  // has none. The last two points lie below the text and left of it.
  const Case cases[] = {{0.5f, 0.5f, -1}, {3.5f, 0.5f, 0},  {4.9f, 0.2f, 0},  {5.5f, 0.5f, -1},
                        {0.5f, 1.5f, 1},  {1.5f, 1.5f, -1}, {0.5f, 2.5f, -1}, {-0.5f, 0.5f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.line));
    const platform::Vector2 point{340.0f + c.column * 10.0f, 1010.0f - c.line * 24.0f};
    EXPECT_EQ(platform::TextLayout::FindIntersectingLink(*label, point), c.link);
  }
}

// Wrapped at the rectangle's width: a word that would run past the edge starts the next line, and
// its link is found there; the preferred height counts the wrapped lines.
TEST(TextLabelLinks, AWrappedLabelBreaksBeforeTheWordThatDoesNotFitAndFindsItsLinkThere) {
  UIScene scene;
  platform::GameObject* canvas = scene.Canvas("Canvas");
  // 100 wide: ten characters of 10 a line.
  platform::RectTransform* rect = scene.Centred("Label", *canvas, {0.0f, 0.0f}, {100.0f, 100.0f});
  // "one two " takes 80 of the 100, so "three" with its 50 moves down whole. The last word has 13
  // letters, more than an empty line holds, and is split after the tenth.
  auto* label = rect->gameObject().AddComponent<platform::TextLabel>("one two <link=\"x\">three</link> abcdefghijklm");
  label->SetFontSize(20.0f);
  // Still one line, although the text is 270 wide: wrapping starts only with the component added
  // next.
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 24.0f);
  rect->gameObject().AddComponent<platform::TextWordWrap>();
  scene.Frames(1);
  // "one two " / "three " / "abcdefghij" / "klm"
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 4.0f * 24.0f);
  const platform::Vector2 upperLeft{490.0f, 1010.0f};
  const auto at = [&](float column, float line) {
    return platform::TextLayout::FindIntersectingLink(*label,
                                                      {upperLeft.x + column * 10.0f, upperLeft.y - line * 24.0f});
  };
  EXPECT_EQ(at(0.5f, 1.5f), 0);
  EXPECT_EQ(at(4.5f, 1.5f), 0);
  // Column 8 of the first line is where "three" would begin if the text were not wrapped.
  EXPECT_EQ(at(8.5f, 0.5f), -1) << "the link is no longer on the first line";
  // The first character of the link, where a finger taps it: the middle of its place.
  const std::optional<platform::Vector2> linkStart = platform::TextLayout::ScreenPointOfCharacter(*label, 8);
  ASSERT_TRUE(linkStart.has_value());
  EXPECT_NEAR(linkStart->x, upperLeft.x + 5.0f, 0.01f);
  EXPECT_NEAR(linkStart->y, upperLeft.y - 12.0f - 24.0f, 0.01f);
  EXPECT_FALSE(platform::TextLayout::ScreenPointOfCharacter(*label, 27).has_value()) << "27 characters, blanks counted";
  // Four vertices for each of 24 characters: the 27 less three blanks, which draw nothing.
  EXPECT_EQ(label->mesh().currentVertCount(), 4 * 24);
}

TEST(InputFieldDump, AnInputFieldShowsItsTypedTextAndHidesItsPlaceholderOnceTyped) {
  UIScene scene;
  platform::GameObject* canvas = scene.Canvas("Canvas");
  platform::RectTransform* rect = scene.Centred("Email", *canvas, {0.0f, 0.0f}, {400.0f, 80.0f});
  auto* field = rect->gameObject().AddComponent<platform::InputField>();
  platform::RectTransform* hint = scene.Centred("Placeholder", rect->gameObject(), {0.0f, 0.0f}, {400.0f, 80.0f});
  field->SetPlaceholder(&hint->gameObject());
  platform::RectTransform* shown = scene.Centred("Text", rect->gameObject(), {0.0f, 0.0f}, {400.0f, 80.0f});
  field->SetTextComponent(shown->gameObject().AddComponent<platform::TextLabel>());
  std::vector<std::string> changes;
  field->onValueChanged().AddListener([&changes](std::string text) { changes.push_back(text); });
  scene.Frames(1);
  // The lookup finds active objects only, so this shows the placeholder while the field is empty,
  // and the null result further down means it was hidden.
  EXPECT_NE(platform::UIDump::FindObject(scene.engine, "Canvas/Email/Placeholder"), nullptr);

  field->SetText("a<b>@c.de");
  // Setting the same text again must not notify, which is why one change is expected.
  field->SetText("a<b>@c.de");
  scene.Frames(1);
  const std::string dump = platform::UIDump::Text(scene.engine);
  EXPECT_NE(dump.find("Email InputField \"a<b>@c.de\" interactable"), std::string::npos) << dump;
  EXPECT_EQ(platform::UIDump::FindObject(scene.engine, "Canvas/Email/Placeholder"), nullptr);
  EXPECT_EQ(changes, std::vector<std::string>{"a<b>@c.de"});
  EXPECT_EQ(shown->gameObject().GetComponent<platform::TextLabel>()->GetParsedText(), "a<b>@c.de")
      << "typed text is never markup";
}

}  // namespace
}  // namespace ui_test
