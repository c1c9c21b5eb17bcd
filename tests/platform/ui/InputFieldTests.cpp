// The engine UI's text input: typed characters pass the limit and the validator one by one (NUL
// refuses one), the label follows, and the keyboard's Done ends the edit with the final text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/InputField.h"

namespace {

// Each test builds its own scene, in which one field drives a label and a placeholder that are
// children of its object. Text enters either as typing, which runs the validator, or from code,
// which does not. The two listeners record what the field reports, so a test can check the order
// and number of notifications as well as the final text.
struct InputScene {
  platform::Engine engine;
  platform::InputField* field = nullptr;
  platform::TextLabel* shown = nullptr;
  platform::TextLabel* hint = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;

  InputScene() {
    platform::GameObject* root = engine.CreateGameObject("Input");
    field = root->AddComponent<platform::InputField>();
    shown = engine.CreateGameObject("Text", &root->transform())->AddComponent<platform::TextLabel>();
    hint = engine.CreateGameObject("Placeholder", &root->transform())->AddComponent<platform::TextLabel>();
    field->SetTextComponent(shown);
    field->SetPlaceholder(&hint->gameObject());
    // Both listeners hold this scene's address, so the scene must stay where it was constructed; a
    // copy's field would still append to the first one's lists.
    field->onValueChanged().AddListener([this](const std::string& text) { changes.push_back(text); });
    field->onEndEdit().AddListener([this](const std::string& text) { ends.push_back(text); });
  }
};

TEST(InputField, TypedCharactersPassTheValidatorAndTheLimitOneByOne) {
  InputScene scene;
  scene.field->SetCharacterLimit(4);
  // Digits refused; the rest upper-cased, as a validator may change what goes in.
  scene.field->SetValidator([](const std::u32string&, std::size_t, char32_t c) -> char32_t {
    if (c >= U'0' && c <= U'9') return 0;
    return c >= U'a' && c <= U'z' ? c - 32 : c;
  });
  // The digits are refused without using up the limit, é lies outside a to z and passes unchanged,
  // C is the fourth character and d no longer fits.
  scene.field->TypeFromKeyboard("a1bé2cd");
  EXPECT_EQ(scene.field->text(), "ABéC");
  EXPECT_EQ(scene.changes, (std::vector<std::string>{"A", "AB", "ABé", "ABéC"}));
  EXPECT_EQ(scene.ends, (std::vector<std::string>{"ABéC"}));
  EXPECT_EQ(scene.field->keyboardStatus(), platform::InputField::KeyboardStatus::Done);
  EXPECT_EQ(scene.shown->text(), "ABéC");
  EXPECT_FALSE(scene.hint->gameObject().activeSelf());
}

TEST(InputField, TheValidatorSeesTheTextSoFarAndTheIndex) {
  InputScene scene;
  std::vector<std::size_t> indices;
  // Set before typing, so the first typed character gets index 2.
  scene.field->SetText("xy");
  scene.field->SetValidator([&](const std::u32string& text, std::size_t index, char32_t c) -> char32_t {
    indices.push_back(index);
    EXPECT_EQ(text.size(), index);
    return c;
  });
  scene.field->TypeFromKeyboard("za");
  EXPECT_EQ(indices, (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(scene.field->text(), "xyza");
}

TEST(InputField, CodeSetsTheTextCutToTheLimitWithoutTheValidator) {
  InputScene scene;
  // Refuses everything, so any text that appears below has bypassed it.
  scene.field->SetValidator([](const std::u32string&, std::size_t, char32_t) -> char32_t { return 0; });
  scene.field->SetCharacterLimit(3);
  // The limit counts characters, not bytes: three bytes would end after é.
  scene.field->SetText("héllo");
  EXPECT_EQ(scene.field->text(), "hél");
  // The field empties and the placeholder returns, yet no second change is recorded.
  scene.field->SetTextWithoutNotify("");
  EXPECT_EQ(scene.changes, (std::vector<std::string>{"hél"}));
  EXPECT_TRUE(scene.hint->gameObject().activeSelf());
  EXPECT_EQ(platform::InputField::ToUtf8(platform::InputField::ToUtf32("a\xF0\x9F\x98\x80z")), "a\xF0\x9F\x98\x80z");
}

}  // namespace
