// The language choice over a small term table that names its languages: a choice by native name
// (placeholder, carriage return, unknown and current names), the start-up selection and its report,
// the name and key helpers; then the togglers that follow the language code, and the colour markup
// conversion of the text helper.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/TextLabel.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/localisation/Localization_TextObjectToggler.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/localisation/UITextHelper.h"

namespace ashvale {
namespace {

using platform::LocalizationRuntime;

// Four table languages (no Russian); every term is looked up in "zh-CN".
constexpr const char* kTable = R"json({
  "languages": [{"name": "English", "code": "en"}, {"name": "Spanish", "code": "es"},
                {"name": "Chinese (PRC)", "code": "zh-CN"}, {"name": "Portuguese (Brazil)", "code": "pt-BR"}],
  "terms": {"Script/Count": {"en": "{#} of {#}", "zh-CN": "{#} / {#}"},
            "Script/Hello": {"en": "Hello", "zh-CN": "你好"}}})json";

class LanguageTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TermTable::LoadFromJson(kTable, "test")); }
  // The set-up of the load with that saved language and that device language.
  void Initialize(const std::string& saved, const std::string& system) {
    LocalizationRuntime::SetSavedLanguage(engine, saved);
    engine.application().systemLanguage = system;
    LanguageManager::Initialize(engine);
  }
  std::string Saved() { return LocalizationRuntime::SavedLanguage(engine); }

  testing_support::OwnTerms ownTerms;
  platform::Engine engine;
};

TEST_F(LanguageTest, AChoiceByNativeNameSetsOnlyANewCodeTheTablesHave) {
  struct Case {
    const char* chosen;
    const char* code;   // afterwards
    const char* saved;  // afterwards
  };
  const Case cases[] = {
      {"Español\r", "es", "Spanish"},
      {"English", "en", "English"},
      {"Português", "pt-BR", "Portuguese (Brazil)"},
      {"...", "zh-CN", "Chinese (PRC)"},
      {"Klingon", "zh-CN", "Chinese (PRC)"},
      {"Español ", "zh-CN", "Chinese (PRC)"},
      // The current language: nothing is set again.
      {"中文", "zh-CN", "Chinese (PRC)"},
      // In the list, but no table language has its code.
      {"Русский", "zh-CN", "Chinese (PRC)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Initialize("Chinese (PRC)", "English");
    ASSERT_EQ(LanguageManager::CurrentLangaugeCode(), "zh-CN");
    LanguageManager::PlayerSelectedNewLanguage(c.chosen);
    EXPECT_EQ(LanguageManager::CurrentLangaugeCode(), c.code);
    EXPECT_EQ(Saved(), c.saved);
    EXPECT_EQ(LanguageManager::CurrentLanguageIsEnglish(), std::string(c.code) == "en");
    // Whatever the code, terms are looked up in "Chinese (PRC)".
    EXPECT_EQ(ScriptLocalization::Get("Script/Hello"), "你好");
  }
}

TEST_F(LanguageTest, TheStartUpSelectionPrefersTheSavedThenTheSystemLanguageThenEnglish) {
  struct Case {
    const char* saved;
    const char* system;
    const char* type;
    const char* code;
    const char* savedAfter;
    const char* supported;
  };
  const Case cases[] = {
      {"Chinese (PRC)", "English", "chose_saved", "zh-CN", "Chinese (PRC)", "Chinese (PRC)"},
      // A match without the region part counts.
      {"Spanish (Mexico)", "English", "chose_saved", "es", "Spanish", "Spanish"},
      // The device's language is not remembered.
      {"", "ChineseSimplified", "chose_system", "zh-CN", "", "Chinese (PRC)"},
      {"Klingon", "Portuguese", "chose_system", "pt-BR", "Klingon", "Portuguese (Brazil)"},
      {"Klingon", "Vulcan", "fallback", "en", "English", "English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.saved) + " / " + c.system);
    // A start-up of its own: the terms loaded again, no language chosen yet.
    testing_support::OwnTerms caseTerms;
    ASSERT_TRUE(TermTable::LoadFromJson(kTable, "test"));
    testing_support::LogCapture log;
    Initialize(c.saved, c.system);
    EXPECT_TRUE(LocalizationRuntime::IsInitialized());
    EXPECT_EQ(LanguageManager::CurrentLangaugeCode(), c.code);
    EXPECT_EQ(Saved(), c.savedAfter);
    EXPECT_EQ(ScriptLocalization::Get("Script/Hello"), "你好");
    const auto report = LocalizationRuntime::TakeStartupReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->type, c.type);
    EXPECT_EQ(report->savedLanguage, c.saved);
    EXPECT_EQ(report->systemLanguage, LocalizationRuntime::SystemLanguageName(c.system));
    EXPECT_EQ(report->supportedLanguage, c.supported);
    EXPECT_TRUE(log.Errors().empty());
  }
}

TEST_F(LanguageTest, TheStartUpReportIsGivenOnceAndOnlyAfterASelection) {
  testing_support::LogCapture log;
  EXPECT_FALSE(LocalizationRuntime::TakeStartupReport().has_value());
  EXPECT_TRUE(log.Contains("[LocalizationManager] Tried to send analytics before we were ready!"));
  Initialize("Chinese (PRC)", "English");
  EXPECT_TRUE(LocalizationRuntime::TakeStartupReport().has_value());
  EXPECT_FALSE(LocalizationRuntime::TakeStartupReport().has_value());
  EXPECT_TRUE(log.Contains("[LocalizationManager] Tried to send selected langauge analytics again!"));
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(LanguageTest, NamesOfCodesAndEnglishNamesOfKeys) {
  EXPECT_EQ(LanguageManager::LocalizedLanguageNameToCode.size(), 13u);
  EXPECT_EQ(LanguageManager::LocalizedLanguageNameToCode.front().Name, "English");
  EXPECT_EQ(LanguageManager::LocalizedLanguageNameToCode.back().Code, "ko");
  EXPECT_EQ(LanguageManager::GetLanguageNameFromLanguageCode("pt-BR"), "Português");
  for (const char* code : {"pt", "zh", "EN", ""}) EXPECT_EQ(LanguageManager::GetLanguageNameFromLanguageCode(code), "");
  Initialize("Chinese (PRC)", "English");
  EXPECT_EQ(LanguageManager::GetCurrentLanguageName(), "中文");
  // A code of the runtime outside the list reads as itself.
  LocalizationRuntime::SetCurrentLanguage("Klingon", "tlh");
  EXPECT_EQ(LanguageManager::GetCurrentLanguageName(), "tlh");
  EXPECT_EQ(LanguageManager::GetEnglish("Objects/Dragon_Crimson"), "Dragon_Crimson");
  EXPECT_EQ(LanguageManager::GetEnglish("A/B/C"), "C");
  EXPECT_EQ(LanguageManager::GetEnglish("NoCategory"), "NoCategory");
}

class TogglerTest : public LanguageTest {
 protected:
  void SetUp() override {
    LanguageTest::SetUp();
    Initialize("Chinese (PRC)", "English");
  }
  platform::TextLabel* Label(const char* name) {
    return engine.CreateGameObject(name)->AddComponent<platform::TextLabel>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
};

TEST_F(TogglerTest, APollingTogglerRewritesItsTermWithin21FramesOfACodeChange) {
  platform::TextLabel* label = Label("Label");
  platform::TextLabel* world = Label("World");
  auto* toggler = engine.CreateGameObject("Toggler")->AddComponent<Localization_TextObjectToggler>(
      Localization_TextObjectToggler::Labels{label, world}, Localization_TextObjectToggler::Poll::Yes);
  toggler->SetText_ByLocKey("Script/Count", "<", ">", "7");
  EXPECT_EQ(label->text(), "<7 / 7>");
  EXPECT_EQ(world->text(), "<7 / 7>");
  EXPECT_EQ(toggler->GetText(), "<7 / 7>");
  EXPECT_EQ(toggler->GetActiveTextGameObject(), &label->gameObject());

  // A final text stays until the code changes; then the term is written over it.
  toggler->SetText("final", "[", "]");
  EXPECT_EQ(label->text(), "[final]");
  LanguageManager::PlayerSelectedNewLanguage("English");
  Frames(20);
  EXPECT_EQ(label->text(), "[final]");
  Frames(1);
  EXPECT_EQ(label->text(), "[7 / 7]") << "the prepend and append of SetText stay, the replacement too";
  // No change, no rewrite, for the next periods.
  label->SetText("kept");
  Frames(42);
  EXPECT_EQ(label->text(), "kept");
}

TEST_F(TogglerTest, WithoutPollingOrLabelsATogglerStaysAsItIs) {
  platform::TextLabel* label = Label("Label");
  auto* still = engine.CreateGameObject("Still")->AddComponent<Localization_TextObjectToggler>(
      Localization_TextObjectToggler::Labels{label, {}});
  still->SetText_ByLocKey("Script/Hello");
  EXPECT_EQ(label->text(), "你好");
  label->SetText("stale");
  LanguageManager::PlayerSelectedNewLanguage("English");
  Frames(60);
  EXPECT_EQ(label->text(), "stale");
  // An empty key stores nothing else and writes nothing.
  still->SetText_ByLocKey("", "a", "b", "c");
  EXPECT_EQ(still->LocKey(), "");
  EXPECT_EQ(label->text(), "stale");

  platform::GameObject* bare = engine.CreateGameObject("Bare");
  bare->AddComponent<Localization_TextObjectToggler>(Localization_TextObjectToggler::Labels{},
                                                     Localization_TextObjectToggler::Poll::Yes);
  EXPECT_FALSE(bare->activeSelf());
}

TEST_F(TogglerTest, TheEnglishHiderShowsItsObjectInEveryLanguageButEnglish) {
  platform::GameObject* shown = engine.CreateGameObject("Shown");
  shown->AddComponent<Localization_ObjectHiderShower>(Localization_ObjectHiderShower::Poll::Yes);
  const Localization_ObjectHiderShower::Visibility englishOnly{true, false};
  platform::GameObject* hidden = engine.CreateGameObject("EnglishOnly");
  hidden->AddComponent<Localization_ObjectHiderShower>(Localization_ObjectHiderShower::Poll::Yes, englishOnly);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
  LanguageManager::PlayerSelectedNewLanguage("English");
  Frames(20);
  EXPECT_TRUE(shown->activeSelf());
  Frames(1);
  EXPECT_FALSE(shown->activeSelf());
  // A hidden object gets no frames, so it no longer polls: it stays hidden in English.
  EXPECT_FALSE(hidden->activeSelf());
  platform::GameObject* created = engine.CreateGameObject("CreatedInEnglish");
  created->AddComponent<Localization_ObjectHiderShower>(Localization_ObjectHiderShower::Poll::Yes, englishOnly);
  EXPECT_TRUE(created->activeSelf());
  // Back in Spanish the shown one does not come back by itself either; the visible one follows.
  LanguageManager::PlayerSelectedNewLanguage("Español");
  Frames(21);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(created->activeSelf());
}

TEST(UITextHelper, ColourMarkupBecomesColourTagsThatNeverNest) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain text", "plain text"},
      {"", ""},
      {"[ff0000]red[00ff00]green[-]red again",
       "<color=#ff0000>red</color><color=#00ff00>green</color><color=#ff0000>red again</color>"},
      {"[ff0000]red[-] plain", "<color=#ff0000>red</color> plain"},
      {"[-]closed first", "</color>closed first"},
      {"[-][-]x", "</color></color>x"},
      {"[aa]a[bb]b[-][-]c", "<color=#aa>a</color><color=#bb>b</color><color=#aa></color>c"},
      {"[aa]x[aa]y", "<color=#aa>x</color><color=#aa>y</color>"},
      // Every bracketed segment counts, the empty one too; a bracket across a line does not.
      {"[b]bold[/b]", "<color=#b>bold</color><color=#/b></color>"},
      {"[]x", "<color=#>x</color>"},
      {"[ff0000\n]x", "[ff0000\n]x"},
      {"[a[b]c", "<color=#a[b>c</color>"},
      {"unclosed [ff0000", "unclosed [ff0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(UITextHelper::ConvertColorCodesFromNguiToUgui(c.in), c.out);
  }
  std::string text = "a-b-c";
  EXPECT_EQ(UITextHelper::ReplaceOnce(text, "-", "+"), "a+b-c");
  EXPECT_EQ(UITextHelper::ReplaceOnce(text, "x", "+"), "a+b-c");
}

TEST_F(LanguageTest, TheTextHelperTranslatesForEitherUIGeneration) {
  ASSERT_TRUE(TermTable::LoadFromJson(
      R"({"languages": ["zh-CN"], "terms": {"Script/Tip": {"zh-CN": "[ffcc00]金币[-]"}}})", "test"));
  Initialize("Chinese (PRC)", "English");
  EXPECT_EQ(UITextHelper::GetLocalizationNGUI("Script/Tip"), "[ffcc00]金币[-]");
  EXPECT_EQ(UITextHelper::GetLocalizationUGUI("Script/Tip"), "<color=#ffcc00>金币</color>");
}

}  // namespace
}  // namespace ashvale
