// The engine-UI language chooser through the popup queue and the event system, tapped frame by
// frame: it lists the 13 languages with the current one highlighted, a tap only moves the
// selection, Cancel applies nothing and Save applies the selection. Opened with a current code
// outside the list it highlights nothing, and Save then changes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/LanguageSelector.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {
namespace {

using platform::LocalizationRuntime;

// The tests set the saved language by name, such as "Chinese (PRC)", and check the current one by
// code, such as zh-CN; this table pairs the two. It names three languages while the chooser is
// expected to offer 13.
constexpr const char* kTable = R"json({
  "languages": [{"name": "English", "code": "en"}, {"name": "Spanish", "code": "es"},
                {"name": "Chinese (PRC)", "code": "zh-CN"}],
  "terms": {"Script/Hello": {"en": "Hello", "zh-CN": "你好"}}})json";

class LanguageChooserTest : public testing::Test {
 protected:
  // Declared ahead of the engine and the scene, so it is built before them and destroyed after
  // them.
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    ASSERT_TRUE(TermTable::LoadFromJson(kTable, "test"));
    // The saved name has to be in place before the manager is initialized, because that is the
    // step that turns it into the current language; the tests then start from zh-CN.
    LocalizationRuntime::SetSavedLanguage(engine, "Chinese (PRC)");
    LanguageManager::Initialize(engine);
    scene = std::make_unique<testing_support::DialogScene>(engine);
    engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
    Component_UGUI_ModalLanguageSelector::RegisterTemplates(engine);
  }
  void TearDown() override {
    // The scene was built on the engine, so it goes while the engine still exists.
    scene.reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  // Opens the chooser as the settings dialog does and waits until it shows.
  Component_UGUI_ModalLanguageSelector* Open() {
    auto definition = ModalDialogDefinition::Create(Component_UGUI_ModalLanguageSelector::kPrefabName);
    definition->SetExternalTapClose(false);
    PopupManager::Show(definition, PopupAdditionMode::STACK);
    // Gives the popup queue at most 60 frames, one second of engine time, to show the dialog. If
    // it never appears the result is null, so callers assert on it before use.
    for (int i = 0; i < 60 && !testing_support::ShownDialog<Component_UGUI_ModalLanguageSelector>(); ++i) Frames(1);
    return testing_support::ShownDialog<Component_UGUI_ModalLanguageSelector>();
  }
  // A finger down on the object's centre in one frame, up in the next, then a few frames.
  void Tap(platform::GameObject& object) {
    // A failed assertion here leaves only this helper; the calling test carries on and fails at
    // its later checks.
    const auto rect = platform::UIDump::ScreenRectOf(object);
    ASSERT_TRUE(rect.has_value());
    // Half the size is added to the corner: x 100 with width 40 gives 120.
    const platform::Vector2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
    engine.input().PressAt(0, centre);
    Frames(1);
    engine.input().Release(0);
    Frames(3);
  }
  void TapChild(Component_UGUI_ModalLanguageSelector& dialog, const char* name) {
    platform::Transform* child = dialog.transform().Find(name);
    ASSERT_NE(child, nullptr) << name;
    Tap(child->gameObject());
  }
  static LanguageSelectorItem_UGUI* Item(Component_UGUI_ModalLanguageSelector& dialog, const std::string& name) {
    // Matches the text the item shows, in the language's own spelling: "Español" is found,
    // "Spanish" is not. Handles whose item is gone are skipped.
    for (const auto& handle : dialog.GridChildren())
      if (LanguageSelectorItem_UGUI* item = handle.Get(); item && item->LabelText() == name) return item;
    return nullptr;
  }
  // The names of the highlighted items.
  static std::vector<std::string> Highlighted(Component_UGUI_ModalLanguageSelector& dialog) {
    std::vector<std::string> names;
    for (const auto& handle : dialog.GridChildren())
      if (LanguageSelectorItem_UGUI* item = handle.Get()) {
        // An item counts only if it has this child and the child's own active flag is set. Names
        // come back in grid order, so comparing with a one-name list also proves that no second
        // item is lit.
        const platform::Transform* highlight = item->transform().Find("SelectionHighlight");
        if (highlight && highlight->gameObject().activeSelf()) names.push_back(item->LabelText());
      }
    return names;
  }
  void WaitClosed() {
    // Closing may take several frames, so up to 120 are run, two seconds of engine time; a dialog
    // still showing after that fails the check below.
    for (int i = 0; i < 120 && PopupManager::AnyDialogShowing(); ++i) Frames(1);
    EXPECT_FALSE(PopupManager::AnyDialogShowing());
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
};

TEST_F(LanguageChooserTest, ATapOnlySelectsCancelAppliesNothingAndSaveAppliesTheSelection) {
  // Made before the first opening, so that the check at the end covers errors from both openings.
  testing_support::LogCapture log;
  Component_UGUI_ModalLanguageSelector* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->GridChildren().size(), 13u);
  EXPECT_EQ(dialog->GridChildren().front().Get()->LabelText(), "English");
  EXPECT_EQ(dialog->GridChildren().back().Get()->LanguageCode, "ko");
  EXPECT_EQ(Highlighted(*dialog), std::vector<std::string>{"中文"});

  LanguageSelectorItem_UGUI* spanish = Item(*dialog, "Español");
  ASSERT_NE(spanish, nullptr);
  Tap(spanish->gameObject());
  EXPECT_EQ(dialog->CurrentSelection(), spanish);
  EXPECT_EQ(Highlighted(*dialog), std::vector<std::string>{"Español"});
  EXPECT_EQ(LanguageManager::CurrentLangaugeCode(), "zh-CN") << "nothing is applied before Save";

  // Leaves with Spanish still selected. Both the current code and the saved name must stay
  // Chinese, since either could change without the other.
  TapChild(*dialog, "CloseBox");
  WaitClosed();
  EXPECT_EQ(LanguageManager::CurrentLangaugeCode(), "zh-CN");
  EXPECT_EQ(LocalizationRuntime::SavedLanguage(engine), "Chinese (PRC)");

  // Opened again, the selection starts at the current language; Save applies the tapped one.
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GridChildren().size(), 13u) << "no item is added twice";
  // The Spanish tap from the cancelled visit must not linger in the highlight.
  EXPECT_EQ(Highlighted(*dialog), std::vector<std::string>{"中文"});
  Tap(Item(*dialog, "Español")->gameObject());
  TapChild(*dialog, "SaveButton");
  WaitClosed();
  // One choice appears in three forms: the item reads "Español", the current code becomes es and
  // the saved name becomes "Spanish".
  EXPECT_EQ(LanguageManager::CurrentLangaugeCode(), "es");
  EXPECT_EQ(LocalizationRuntime::SavedLanguage(engine), "Spanish");
  // The message after the check is evaluated only when the check fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(LanguageChooserTest, WithACodeOutsideTheListNothingIsHighlightedAndSaveChangesNothing) {
  // Replaces the Chinese set up by the fixture, and must come before Open because the selection is
  // taken from the current language as the dialog opens.
  LocalizationRuntime::SetCurrentLanguage("Klingon", "tlh");
  Component_UGUI_ModalLanguageSelector* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Highlighted(*dialog).empty());
  EXPECT_EQ(dialog->CurrentSelection(), nullptr);
  // With no selection to apply, Save must still close the dialog and leave the code alone.
  TapChild(*dialog, "SaveButton");
  WaitClosed();
  EXPECT_EQ(LanguageManager::CurrentLangaugeCode(), "tlh");
}

}  // namespace
}  // namespace ashvale
