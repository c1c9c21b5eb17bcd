// An editor note through its XML element and back; values that do not parse keep their old ones.

#include <gtest/gtest.h>

#include "board/Note.h"
#include "core/LoadedXmlData.h"
#include "core/XmlDataItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Writes a filled-in note to XML text, loads that text into a second note and compares the fields,
// then feeds the second note a damaged element. The values the copy took from the first load are
// the ones expected to survive the second.
TEST(NoteXml, ANoteComesBackFromItsElementAndBadValuesKeepTheOldOnes) {
  platform::Engine engine;
  Note* note = engine.CreateGameObject("Shrine")->AddComponent<Note>();
  note->text = "Check the <spawn> rate ]]> twice";
  note->expanded = false;
  note->height = 120.5f;
  note->iconPath = "Icons/Warn.png";
  note->scrollPos = {3.0f, -2.5f};
  note->wordWrap = true;
  note->tags = {"todo", "art"};
  const std::string xml = note->GetNode();

  XmlDataItem root;
  ASSERT_TRUE(LoadedXmlData::BuildLoadedXmlData(xml, root).Ok()) << xml;
  const XmlDataItem* element = root.GetFirstElementWithName("Note");
  ASSERT_NE(element, nullptr);
  Note* copy = engine.CreateGameObject("Copy")->AddComponent<Note>();
  // Seeded so that the empty icon checked below can only come from the load clearing it.
  copy->icon = "old icon";
  ASSERT_TRUE(copy->SetNodeFromXml(xml));
  EXPECT_EQ(copy->text, note->text);
  EXPECT_FALSE(copy->expanded);
  EXPECT_FLOAT_EQ(copy->height, 120.5f);
  EXPECT_EQ(copy->iconPath, "Icons/Warn.png");
  EXPECT_TRUE(copy->icon.empty()) << "a new icon path drops the loaded icon";
  EXPECT_FLOAT_EQ(copy->scrollPos.y, -2.5f);
  EXPECT_TRUE(copy->wordWrap);
  EXPECT_EQ(copy->tags, (std::vector<std::string>{"todo", "art"}));
  EXPECT_EQ(copy->tagsStr, "todo; art");
  EXPECT_EQ(*element->Attribute("id"), std::to_string(note->instanceID()));

  // Neither "tall" nor "maybe" parses, so 120.5 and true must survive, while an empty tags
  // attribute does count as a value and clears the two tags.
  XmlDataItem bad;
  ASSERT_TRUE(LoadedXmlData::BuildLoadedXmlData(R"(<Note height="tall" wordWrap="maybe" tags=""/>)", bad).Ok());
  copy->SetNode(*bad.GetFirstElementWithName("Note"));
  EXPECT_FLOAT_EQ(copy->height, 120.5f);
  EXPECT_TRUE(copy->wordWrap);
  EXPECT_TRUE(copy->tags.empty());
  EXPECT_EQ(copy->title(), "Copy");
  // The title is the owning object's name, with the prefab label put in front once the flag is
  // set.
  copy->isPrefab = true;
  EXPECT_EQ(copy->title(), std::string(Note::k_prefabLabel) + "Copy");
}

}  // namespace
}  // namespace ashvale
