// The no-purchase mode dialogs through the popup queue, tapped frame by frame as a parent would: the
// entry dialog shows the current setting and opens the code dialog in its place; the code dialog
// spells its code in number words (drawn with the seeded game generator), and the right digits,
// typed with or without spaces, switch the mode, tell it, save and refresh the gem button's lock.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "support/DialogScene.h"
#include "support/TermsForTests.h"
#include "ui/childmode/Modal_NoPurchaseModeEntry.h"
#include "ui/childmode/Modal_NoPurchaseModeToggle.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {
namespace {

using platform::LocalizationRuntime;

constexpr const char* kTable = R"json({
  "languages": [{"name": "English", "code": "en"}],
  "terms": {
    "Script/Number_0": {"en": "zero"}, "Script/Number_1": {"en": "one"}, "Script/Number_2": {"en": "two"},
    "Script/Number_3": {"en": "three"}, "Script/Number_4": {"en": "four"}, "Script/Number_5": {"en": "five"},
    "Script/Number_6": {"en": "six"}, "Script/Number_7": {"en": "seven"}, "Script/Number_8": {"en": "eight"},
    "Script/Number_9": {"en": "nine"},
    "Script/NoPurchaseMode_CurrentSetting": {"en": "Purchases are {0}"},
    "Script/Settings_Closed": {"en": "closed"}, "Script/Settings_Active": {"en": "open"},
    "Script/Settings_ActivatePurchases": {"en": "Open purchases"},
    "Script/Settings_ClosePurchases": {"en": "Close purchases"},
    "Script/NoPurchaseMode_Enable": {"en": "Close purchases?"},
    "Script/NoPurchaseMode_Disable": {"en": "Open purchases?"},
    "Script/Dialog_NoPurchaseMode_Directions_Enable": {"en": "Type the code to close purchases."},
    "Script/Dialog_NoPurchaseMode_Directions_Disable": {"en": "Type the code to open purchases."},
    "Script/NoPurchaseMode_IncorrectCode": {"en": "That code is not right. Try the new one."},
    "Script/Dialog_EnableNoPurchaseMode_Title": {"en": "Purchases closed"},
    "Script/Dialog_EnableNoPurchaseMode_Body": {"en": "Nothing can be bought now."},
    "Script/Dialog_DisableNoPurchaseMode_Title": {"en": "Purchases open"},
    "Script/Dialog_DisableNoPurchaseMode_Body": {"en": "Purchases can be made again."}}})json";

class NoPurchaseModeDialogTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    ASSERT_TRUE(TermTable::LoadFromJson(kTable, "test"));
    LocalizationRuntime::SetSavedLanguage(engine, "English");
    LanguageManager::Initialize(engine);
    scene = std::make_unique<testing_support::DialogScene>(engine);
    engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
    Globals::SeedRandom(5);
    auto services = std::make_shared<NoPurchaseModeServices>();
    services->noPurchaseModeOn = [this] { return flag; };
    services->setNoPurchaseModeOn = [this](bool on) { flag = on; };
    services->canMakePurchase = [this] { return !childMode && !flag; };
    services->refreshPurchaseLock = [this] { ++lockRefreshes; };
    services->saveEssentials = [this] { saves.push_back(flag); };
    services->randomInt = [](std::int32_t min, std::int32_t max) { return Globals::RandomInt(min, max); };
    Modal_NoPurchaseModeEntry::RegisterTemplate(engine, services);
    Modal_NoPurchaseModeToggle::RegisterTemplate(engine, services);
    NGUI_GenericPopupDialog::RegisterTemplate(engine, ModalGeneric1ButtonDefinition::kPrefabName);
  }
  void TearDown() override {
    scene.reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  template <class T>
  T* WaitFor() {
    for (int i = 0; i < 60 && !testing_support::ShownDialog<T>(); ++i) Frames(1);
    return testing_support::ShownDialog<T>();
  }
  void Tap(const platform::Component& dialog, const char* path) {
    platform::Transform* child = dialog.transform().Find(path);
    ASSERT_NE(child, nullptr) << path;
    const auto rect = platform::UIDump::ScreenRectOf(child->gameObject());
    ASSERT_TRUE(rect.has_value()) << path;
    engine.input().PressAt(0, {rect->x + rect->width / 2, rect->y + rect->height / 2});
    Frames(1);
    engine.input().Release(0);
    Frames(3);
  }
  static std::string LabelText(const platform::Component& dialog, const char* path) {
    const platform::Transform* child = dialog.transform().Find(path);
    const platform::UILabel* label = child ? child->gameObject().GetComponent<platform::UILabel>() : nullptr;
    return label ? label->text() : std::string("<no label " + std::string(path) + ">");
  }
  // The digits of the code the dialog shows, read back from its number words.
  static std::string ShownCode(const Modal_NoPurchaseModeToggle& dialog) {
    static const std::map<std::string, char> digits = {{"zero", '0'},  {"one", '1'},  {"two", '2'}, {"three", '3'},
                                                       {"four", '4'},  {"five", '5'}, {"six", '6'}, {"seven", '7'},
                                                       {"eight", '8'}, {"nine", '9'}};
    std::istringstream words(LabelText(dialog, "Window/Label_Code"));
    std::string code;
    for (std::string word; words >> word;) {
      const auto digit = digits.find(word);
      if (digit == digits.end()) return "<not a number word: " + word + ">";
      code += digit->second;
    }
    return code;
  }
  void Type(Modal_NoPurchaseModeToggle& dialog, const std::string& text) {
    platform::Transform* field = dialog.transform().Find("Window/CodeInput");
    ASSERT_NE(field, nullptr);
    field->gameObject().GetComponent<platform::UIInput>()->SetValue(text);
  }
  // The settings' way in: the entry dialog, then its toggle button.
  Modal_NoPurchaseModeToggle* OpenToggle() {
    PopupManager::Show(ModalDialogDefinition::Create(Modal_NoPurchaseModeEntry::kPrefabName), PopupAdditionMode::STACK);
    Modal_NoPurchaseModeEntry* entry = WaitFor<Modal_NoPurchaseModeEntry>();
    if (!entry) return nullptr;
    Tap(*entry, "Window/ToggleButton");
    return WaitFor<Modal_NoPurchaseModeToggle>();
  }
  // The one-button notice shown after a switch: its header, "" without one.
  std::string NoticeHeader() {
    for (int i = 0; i < 60 && testing_support::ShownDialogName() != ModalGeneric1ButtonDefinition::kPrefabName; ++i)
      Frames(1);
    const auto definition =
        std::dynamic_pointer_cast<const ModalGeneric1ButtonDefinition>(PopupManager::CurrentDefinition());
    return definition ? definition->HeaderText : std::string();
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
  bool flag = false;
  bool childMode = false;
  int lockRefreshes = 0;
  std::vector<bool> saves;
};

TEST_F(NoPurchaseModeDialogTest, TheEntryShowsTheSettingAndItsButtonOpensTheCodeDialogInItsPlace) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "closed" : "open");
    flag = on;
    PopupManager::Show(ModalDialogDefinition::Create(Modal_NoPurchaseModeEntry::kPrefabName), PopupAdditionMode::STACK);
    Modal_NoPurchaseModeEntry* entry = WaitFor<Modal_NoPurchaseModeEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(LabelText(*entry, "Window/Label_CurrentSetting"),
              on ? "Purchases are - closed -" : "Purchases are - open -");
    EXPECT_EQ(LabelText(*entry, "Window/ToggleButton/Label"), on ? "Open purchases" : "Close purchases");
    Tap(*entry, "Window/ToggleButton");
    Modal_NoPurchaseModeToggle* toggle = WaitFor<Modal_NoPurchaseModeToggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(PopupManager::CurrentDefinition()->CloseWithExternalTap);
    EXPECT_EQ(LabelText(*toggle, "Window/Label_Header"), on ? "Open purchases?" : "Close purchases?");
    // Closed, it leaves nothing behind: the entry dialog it replaced does not come back.
    Tap(*toggle, "Window/CloseButton");
    for (int i = 0; i < 120 && PopupManager::AnyDialogShowing(); ++i) Frames(1);
    EXPECT_FALSE(PopupManager::AnyDialogShowing());
  }
  EXPECT_TRUE(saves.empty());
}

// What is typed against the shown code: the digits with or without spaces switch the mode; the
// number words, a wrong code, or the old code after a wrong one do not, and each miss draws a new
// code, clears the field and says so.
TEST_F(NoPurchaseModeDialogTest, TheShownDigitsSwitchTheModeAndAMissDrawsANewCode) {
  struct Case {
    const char* name;
    bool childMode;
    bool flagBefore;
  };
  const Case cases[] = {{"closing", false, false},
                        {"opening", false, true},
                        {"child mode, flag off", true, false},
                        {"child mode, flag on", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    childMode = c.childMode;
    flag = c.flagBefore;
    lockRefreshes = 0;
    saves.clear();
    Modal_NoPurchaseModeToggle* toggle = OpenToggle();
    ASSERT_NE(toggle, nullptr);
    // In child mode purchases are never allowed: the dialog offers to open them.
    const bool closing = !c.childMode && !c.flagBefore;
    EXPECT_EQ(LabelText(*toggle, "Window/Label_Header"), closing ? "Close purchases?" : "Open purchases?");

    // The number words are refused, and so is the old code after a miss.
    std::string code = ShownCode(*toggle);
    ASSERT_EQ(code.size(), 4u) << code;
    Type(*toggle, LabelText(*toggle, "Window/Label_Code"));
    Tap(*toggle, "Window/SubmitButton");
    EXPECT_EQ(LabelText(*toggle, "Window/Label_Body"), "That code is not right. Try the new one.");
    EXPECT_EQ(toggle->transform().Find("Window/CodeInput")->gameObject().GetComponent<platform::UIInput>()->value(),
              "");
    const std::string old = code;
    code = ShownCode(*toggle);
    ASSERT_EQ(code.size(), 4u) << code;
    if (code != old) {
      Type(*toggle, old);
      Tap(*toggle, "Window/SubmitButton");
      EXPECT_NE(ShownCode(*toggle), "") << "still asking";
      code = ShownCode(*toggle);
    }
    EXPECT_EQ(flag, c.flagBefore) << "no miss switches anything";
    EXPECT_TRUE(saves.empty());

    // The right digits, spaced apart.
    Type(*toggle, std::string(1, code[0]) + " " + code[1] + "  " + code.substr(2, 1) + " " + code[3] + " ");
    Tap(*toggle, "Window/SubmitButton");
    EXPECT_EQ(flag, closing);
    EXPECT_EQ(saves, std::vector<bool>{closing}) << "saved once, after the switch";
    EXPECT_EQ(lockRefreshes, 1);
    EXPECT_EQ(NoticeHeader(), closing ? "Purchases closed" : "Purchases open");
    // The notice took the code dialog's place: once it closes, nothing is left.
    if (IModalDialog* notice = testing_support::ShownDialog()) notice->Hide();
    for (int i = 0; i < 120 && PopupManager::AnyDialogShowing(); ++i) Frames(1);
    EXPECT_FALSE(PopupManager::AnyDialogShowing());
  }
}

}  // namespace
}  // namespace ashvale
