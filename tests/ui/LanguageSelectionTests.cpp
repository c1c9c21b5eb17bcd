// The older toolkit's language drop-down, opened through the popup queue: it fills its list with the
// languages the older toolkit knows and selects the current one; a later pick switches the older
// toolkit's language and leaves the game's alone. Without known languages the list keeps what the
// template gave it, and a second opening does not list a language twice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIPopupList.h"
#include "support/DialogScene.h"
#include "support/TermsForTests.h"
#include "ui/LanguageSelection.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using platform::ToolkitLocalization;

class LanguageSelectionTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    platform::LocalizationRuntime::SetCurrentLanguage("English", "en");
    scene = std::make_unique<testing_support::DialogScene>(engine);
    LanguageSelection::RegisterTemplates(engine);
  }
  void TearDown() override {
    scene.reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  LanguageSelection* Open() {
    PopupManager::Show(ModalDialogDefinition::Create(LanguageSelection::kPrefabName), PopupAdditionMode::STACK);
    for (int i = 0; i < 60 && !testing_support::ShownDialog<LanguageSelection>(); ++i) Frames(1);
    Frames(1);  // it starts in the frame after it was made
    return testing_support::ShownDialog<LanguageSelection>();
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
};

TEST_F(LanguageSelectionTest, ListsTheKnownLanguagesAndAPickSwitchesOnlyTheToolkitsLanguage) {
  ToolkitLocalization::SetKnownLanguages({"English", "Deutsch", "Français"});
  ToolkitLocalization::SetLanguage("Deutsch");

  LanguageSelection* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  platform::UIPopupList* list = dialog->List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->items(), (std::vector<std::string>{"English", "Deutsch", "Français"}));
  EXPECT_EQ(list->value(), "Deutsch");
  // Selecting the current language while opening switches nothing.
  EXPECT_EQ(ToolkitLocalization::Language(), "Deutsch");

  EXPECT_TRUE(dialog->HasStarted());
  EXPECT_EQ(list->onChange().GetListenerCount(), 1);
  list->Pick(2);
  EXPECT_EQ(ToolkitLocalization::Language(), "Français");
  list->Pick(7);  // outside the entries: nothing
  EXPECT_EQ(ToolkitLocalization::Language(), "Français");
  EXPECT_EQ(platform::LocalizationRuntime::CurrentLanguage(), "English");
}

TEST_F(LanguageSelectionTest, WithoutKnownLanguagesTheListIsLeftAsItWas) {
  LanguageSelection* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->List(), nullptr);
  EXPECT_TRUE(dialog->List()->items().empty());
  EXPECT_TRUE(ToolkitLocalization::Language().empty());
}

TEST_F(LanguageSelectionTest, OpeningAgainListsEachLanguageOnce) {
  ToolkitLocalization::SetKnownLanguages({"English", "Deutsch"});
  LanguageSelection* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->InitFromDefinition(ModalDialogDefinition::Create(LanguageSelection::kPrefabName));
  EXPECT_EQ(dialog->List()->items(), (std::vector<std::string>{"English", "Deutsch"}));
}

}  // namespace
}  // namespace ashvale
