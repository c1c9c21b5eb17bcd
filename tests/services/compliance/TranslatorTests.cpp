/*
 * Checks how the compliance texts are chosen, switched and filled in. The current translator is
 * reached through static calls, so a switch changes what Instance gives to every caller. Each test
 * therefore runs inside an OwnTranslator, which starts in English and gives the earlier translator
 * back when it ends. The tests cover the choice by device language, the lifetime of a translator
 * across switches, the filling of placeholders, and the match of each table with the English one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "services/compliance/ComplianceTables.h"
#include "services/compliance/Phrase.h"
#include "services/compliance/OwnTranslator.h"
#include "services/compliance/Translator.h"

namespace ashvale::compliance_test {
namespace {

class TranslatorTest : public testing::Test {
 protected:
  // No test names this member: its lifetime alone keeps a test's switches from reaching the next
  // one.
  OwnTranslator ownTranslator;
};

TEST_F(TranslatorTest, TheDeviceLanguagePicksItsTableOrEnglish) {
  struct Case {
    platform::SystemLanguage device;
    SupportedLanguage table;
    bool customFont;
  };
  // Portuguese and plain Chinese have no table and fall back to English, while ChineseTraditional
  // has its own. Russian must stay last, because the check after the loop expects its table to be
  // the current one.
  const std::vector<Case> cases = {
      {platform::SystemLanguage::French, SupportedLanguage::FR, false},
      {platform::SystemLanguage::Portuguese, SupportedLanguage::EN, false},
      {platform::SystemLanguage::ChineseTraditional, SupportedLanguage::CH_TW, true},
      {platform::SystemLanguage::Chinese, SupportedLanguage::EN, false},
      {platform::SystemLanguage::Russian, SupportedLanguage::RU, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(platform::SystemLanguageName(c.device)));
    Translator::SwitchTranslationViaSystemLanguage(c.device);
    EXPECT_EQ(Translator::Instance().Language(), c.table);
    EXPECT_EQ(Translator::Instance().NeedsCustomFont(), c.customFont);
    EXPECT_EQ(Translator::Instance().Phrases().size(), 65u);
  }
  // A name the engine does not know keeps the current table.
  Translator::SwitchTranslationViaSystemLanguageString("Klingon");
  // An unsupported language falls back to English, but an unknown name does not: with that
  // fallback this would be EN, not the RU left by the last case.
  EXPECT_EQ(Translator::Instance().Language(), SupportedLanguage::RU);
}

TEST_F(TranslatorTest, SwitchingToTheCurrentLanguageKeepsTheTranslatorAndItsFont) {
  platform::Engine engine;
  engine.resources().AddText("ComplianceCustomFontAsset", "font");
  Translator::SwitchTranslation(SupportedLanguage::JP);
  Translator* first = &Translator::Instance();
  ASSERT_TRUE(first->GetCustomFontAsset().has_value());
  EXPECT_EQ(first->GetCustomFontAsset()->resourceKey, "ComplianceCustomFontAsset");
  Translator::SwitchTranslation(SupportedLanguage::JP);
  // The address must not change, so a reference taken earlier stays usable when the same language
  // is chosen again.
  EXPECT_EQ(&Translator::Instance(), first);
  // The preferred resource wins on the next translator's first request.
  engine.resources().AddText("ComplianceAssets/ComplianceCustomFontAsset_Spec", "font");
  // Both resources exist from here on, so the result shows which one is preferred and not merely
  // which one is available.
  Translator::SwitchTranslation(SupportedLanguage::KR);
  EXPECT_EQ(Translator::Instance().GetCustomFontAsset()->resourceKey,
            "ComplianceAssets/ComplianceCustomFontAsset_Spec");
}

// A test's own choice starts with English and its switches stay with it: the translator chosen
// before is the current one again after it.
TEST_F(TranslatorTest, AnOwnChoiceStartsInEnglishAndGivesTheTranslatorBeforeBack) {
  Translator::SwitchTranslation(SupportedLanguage::FR);
  const Translator* before = &Translator::Instance();
  {
    OwnTranslator inner;
    EXPECT_EQ(Translator::Instance().Language(), SupportedLanguage::EN);
    Translator::SwitchTranslation(SupportedLanguage::RU);
    EXPECT_EQ(Translator::Instance().Language(), SupportedLanguage::RU);
  }
  // Compares addresses, since the same French translator must come back and not a new one for the
  // same language.
  EXPECT_EQ(&Translator::Instance(), before);
  EXPECT_EQ(Translator::Instance().Language(), SupportedLanguage::FR);
}

TEST_F(TranslatorTest, PhrasesAreFilledAndMissingKeysShowTheirNameAndArguments) {
  const Translator& translator = Translator::Instance();
  EXPECT_EQ(translator.Language(), SupportedLanguage::EN);
  const std::string filled = translator.GetPhrase(Phrase::Notice_BodyForNewPlayers, {"Brellix"});
  EXPECT_EQ(filled,
            "<color=#91959D>By tapping ACCEPT you agree to Brellix's <color=#1078FC><b><link=\"tosLink\">Terms of "
            "Service</link></b></color> and acknowledge Brellix's <color=#1078FC><b><link=\"privacyPolicyLink\">"
            "Privacy Policy</link></b></color> applies.</color>");
  // Without arguments the text comes back with its marks unfilled. With one argument each {0} is
  // replaced, which is why the name stands twice in the text above.
  EXPECT_NE(translator.GetPhrase(Phrase::Notice_BodyForNewPlayers).find("{0}'s"), std::string::npos);
  // rfind from position 0 can match only at the very start, so a result of 0 means that the phrase
  // begins with this text; the rest of it is left open.
  EXPECT_EQ(translator.GetPhrase(Phrase::Notice_BodyForExistingPlayers, {"Ashvale", "Brellix"})
                .rfind("<color=#91959D>Ashvale is now part of the Brellix family", 0),
            0u);
  EXPECT_EQ(translator.GetPhrase(Phrase::CCPA_Back), "Back");
  EXPECT_EQ(translator.GetPhrase(Phrase::CCPA_EnableLimitedDataSharing_Title), "");
  EXPECT_EQ(translator.GetPhrase("X"), "{X}");
  // An empty argument list counts as no arguments, so no ARGS part is added.
  EXPECT_EQ(translator.GetPhrase("X", {}), "{X}");
  EXPECT_EQ(translator.GetPhrase("X", {"A", "B"}), "{X with ARGS: [ A, B ]}");
}

TEST_F(TranslatorTest, EveryTableHasTheEnglishKeysAndTheSamePlaceholders) {
  for (const std::int32_t code : SupportedLanguagePrototype::ToIntArray()) {
    auto table = SupportedLanguagePrototype::CreateTranslator(static_cast<SupportedLanguage>(code));
    ASSERT_NE(table, nullptr) << code;
    EXPECT_EQ(static_cast<std::int32_t>(table->Language()), code);
    // Goes through the English keys only, so a key that a table has beyond them does not fail the
    // test.
    for (const auto& [key, english] : ComplianceTables::EnglishPhrases()) {
      ASSERT_TRUE(table->Phrases().contains(key)) << code << " " << key;
      // Only the presence of a mark is compared, not how often it occurs: a text with {0} once
      // matches an English one that has it twice.
      const std::string text = table->Phrases().at(key);
      for (const char* mark : {"{0}", "{1}", "link=\"tosLink\"", "link=\"privacyPolicyLink\"", "link=\"legalAds\""})
        EXPECT_EQ(text.find(mark) != std::string::npos, english.find(mark) != std::string::npos) << key << mark;
    }
  }
  // A code outside the supported ones gives null and not the English table, so callers have to
  // check the result.
  EXPECT_EQ(SupportedLanguagePrototype::CreateTranslator(static_cast<SupportedLanguage>(6)), nullptr);
}

}  // namespace
}  // namespace ashvale::compliance_test
