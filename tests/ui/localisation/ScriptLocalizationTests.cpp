// The term accessors over a small term table: the generated accessors and their keys, the empty
// text for a term the table lacks, the not-ready error, Has, no caching, and the right-to-left fix.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/TermTable.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using platform::LocalizationRuntime;

// A term table in "en" and "zh-CN" with one text per key; the lookup language is "zh-CN".
std::string TableJson(const std::map<std::string, std::string>& texts) {
  // Keys and texts are pasted in unescaped. A caller can therefore pass JSON escapes such as \n
  // within a text, but a bare quote or backslash would break the table.
  std::string json = R"({"languages": ["en", "zh-CN"], "terms": {)";
  bool first = true;
  for (const auto& [key, text] : texts) {
    // The comma goes before each pair but the first, since JSON allows none after the last.
    if (!first) json += ",";
    first = false;
    // The English text is the same text with "en " in front, so a read shows which language
    // answered: "second" under zh-CN is "en second" under en.
    json += "\"" + key + "\": {\"en\": \"en " + text + "\", \"zh-CN\": \"" + text + "\"}";
  }
  return json + "}}";
}

class ScriptLocalizationTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;
  // Loads the table and marks the runtime ready in the language, as the language set-up does.
  static void Ready(const std::map<std::string, std::string>& texts, std::string_view code = "zh-CN") {
    // A failed ASSERT here leaves Ready alone, not the test that called it; the test then runs on
    // against an unready runtime.
    ASSERT_TRUE(TermTable::LoadFromJson(TableJson(texts), "test"));
    // The table stays in zh-CN whatever the code is; the code goes to the runtime alone. A test
    // can thus change the text direction without changing which text is looked up.
    ASSERT_TRUE(TermTable::SetLanguage("zh-CN"));
    LocalizationRuntime::SetCurrentLanguage("Test", code);
    LocalizationRuntime::MarkInitialized();
  }
};

TEST_F(ScriptLocalizationTest, EveryGeneratedAccessorReadsItsOwnKeyOncePerCategory) {
  std::map<std::string, std::string> texts;
  // Each text contains its own key, so an accessor wired to another term's key returns a text that
  // does not match.
  for (const auto& property : ScriptLocalization::Properties()) texts[property.Key] = std::string("T ") + property.Key;
  Ready(texts);

  std::map<std::string, int> perCategory;
  std::set<std::string> names;
  std::set<std::string> keys;
  for (const auto& property : ScriptLocalization::Properties()) {
    SCOPED_TRACE(property.Key);
    ++perCategory[property.Category];
    // The name is qualified by its category, because the same accessor name may stand in both
    // Dialogs and Script. insert().second is false for a duplicate.
    EXPECT_TRUE(names.insert(std::string(property.Category) + "::" + property.Name).second);
    EXPECT_TRUE(keys.insert(property.Key).second);
    // The prefix is taken one character longer than the category to include the slash: 7 + 1
    // characters for "Dialogs/".
    EXPECT_EQ(std::string_view(property.Key).substr(0, std::string_view(property.Category).size() + 1),
              std::string(property.Category) + "/");
    EXPECT_EQ(property.Read(), std::string("T ") + property.Key);
  }
  // Comparing whole maps also fails on an unexpected third category. Adding or dropping a
  // generated accessor means changing these totals.
  EXPECT_EQ(perCategory, (std::map<std::string, int>{{"Dialogs", 186}, {"Script", 544}}));
}

TEST_F(ScriptLocalizationTest, AccessorNamesFollowTheirTermsExceptTheRenamedOnes) {
  struct Case {
    // A plain pointer to the static accessor, so the compiler checks that the name exists and the
    // test can call it from the table.
    std::string (*read)();
    const char* category;
    const char* name;
    const char* key;
  };
  // A space in a term becomes an underscore in the accessor's name, which gives the doubled one in
  // Daily_Quest__Giver. A name over 50 characters is cut to its first 50 and given a number:
  // "Notification_Grinding_Beacon_Mission_DiscardAvaila" has exactly 50, then comes "_1".
  const Case cases[] = {
      {&ScriptLocalization::Dialogs::Daily_Quest__Giver_UI_TradeHeader, "Dialogs", "Daily_Quest__Giver_UI_TradeHeader",
       "Dialogs/Daily_Quest _Giver_UI_TradeHeader"},
      {&ScriptLocalization::Dialogs::Notification_Grinding_Beacon_Mission_DiscardAvaila_1, "Dialogs",
       "Notification_Grinding_Beacon_Mission_DiscardAvaila_1",
       "Dialogs/Notification_Grinding_Beacon_Mission_DiscardAvailable_Body"},
      {&ScriptLocalization::Dialogs::Notification_Grinding_Beacon_Mission_SkipTimerRead_3, "Dialogs",
       "Notification_Grinding_Beacon_Mission_SkipTimerRead_3",
       "Dialogs/Notification_Grinding_Beacon_Mission_SkipTimerReady_Body"},
      {&ScriptLocalization::Script::Daily_Quest__Giver_UI_TimeLeft, "Script", "Daily_Quest__Giver_UI_TimeLeft",
       "Script/Daily_Quest _Giver_UI_TimeLeft"},
      {&ScriptLocalization::Script::Daily_Quest__Giver_UI_YourHelp, "Script", "Daily_Quest__Giver_UI_YourHelp",
       "Script/Daily_Quest _Giver_UI_YourHelp"},
      {&ScriptLocalization::Script::Time_Limit, "Script", "Time_Limit", "Script/Time Limit"},
      // Exactly 50 characters: not cut.
      {&ScriptLocalization::Dialogs::TreasureTower_Dialogue_FloorsAwaySuperTreasureRoom, "Dialogs",
       "TreasureTower_Dialogue_FloorsAwaySuperTreasureRoom", "Dialogs/TreasureTower_Dialogue_FloorsAwaySuperTreasureRoom"},
      {&ScriptLocalization::Script::Button_Okay, "Script", "Button_Okay", "Script/Button_Okay"},
  };
  std::map<std::string, std::string> texts;
  for (const Case& c : cases) texts[c.key] = std::string("text of ") + c.name;
  Ready(texts);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.read(), std::string("text of ") + c.name);
    // Counting the matches catches a key absent from Properties(), for which the two checks inside
    // the loop would never run.
    int found = 0;
    for (const auto& property : ScriptLocalization::Properties())
      if (std::string_view(property.Key) == c.key) {
        ++found;
        EXPECT_STREQ(property.Category, c.category);
        EXPECT_STREQ(property.Name, c.name);
      }
    EXPECT_EQ(found, 1);
  }
  // The key with an underscore for the space is another key, which no table holds.
  EXPECT_EQ(ScriptLocalization::Get("Script/Time_Limit"), "");
}

TEST_F(ScriptLocalizationTest, ATermTheTableLacksReadsAsTheEmptyTextWithoutALogLine) {
  Ready({{"Script/Button_Okay", "OK"}});
  // The capture starts after Ready, so what loading the table may log does not count.
  testing_support::LogCapture log;
  // The cast gives the braced list one element type; a bare nullptr beside string literals would
  // not compile here.
  for (const char* key : {"Script/No_Such_Term", "Nowhere/Button_Okay", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(key ? key : "null");
    EXPECT_EQ(ScriptLocalization::Get(key), "");
  }
  EXPECT_EQ(ScriptLocalization::Script::Button_Cancel(), "");
  // A term that is present still reads, so the empty texts above come from the missing keys and
  // not from an unready runtime.
  EXPECT_EQ(ScriptLocalization::Get("Script/Button_Okay"), "OK");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ScriptLocalizationTest, BeforeTheRuntimeIsReadyEveryLookupLogsTheErrorAndReadsEmpty) {
  // The table is filled by hand because Ready would also mark the runtime initialised. The term is
  // there, so the missing mark alone explains the empty reads.
  ASSERT_TRUE(TermTable::LoadFromJson(TableJson({{"Script/Button_Okay", "OK"}}), "test"));
  ASSERT_TRUE(TermTable::SetLanguage("zh-CN"));
  testing_support::LogCapture log;
  EXPECT_EQ(ScriptLocalization::Get("Script/Button_Okay"), "");
  EXPECT_EQ(ScriptLocalization::Script::Button_Okay(), "");
  // One error for Get and one for the accessor: the message is repeated per lookup, not logged
  // once.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>(2, ScriptLocalization::kNotReadyError)));
  // Has does not depend on the ready mark.
  EXPECT_TRUE(ScriptLocalization::Has("Script/Button_Okay"));

  LocalizationRuntime::MarkInitialized();
  log.Clear();
  EXPECT_EQ(ScriptLocalization::Script::Button_Okay(), "OK");
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ScriptLocalizationTest, HasAnswersWhetherTheTableHoldsTheKey) {
  Ready({{"Script/Button_Okay", "OK"}, {"Script/Time Limit", "limit"}});
  struct Case {
    const char* key;
    bool has;
  };
  // The match is exact: an underscore does not stand for the space, and letter case counts.
  for (const Case& c : {Case{"Script/Button_Okay", true}, Case{"Script/Time Limit", true},
                        Case{"Script/Time_Limit", false}, Case{"Script/button_okay", false}, Case{"", false},
                        Case{nullptr, false}}) {
    SCOPED_TRACE(c.key ? c.key : "null");
    EXPECT_EQ(ScriptLocalization::Has(c.key), c.has);
  }
}

TEST_F(ScriptLocalizationTest, EveryReadAsksTheTableAgain) {
  Ready({{"Script/Button_Okay", "first"}});
  EXPECT_EQ(ScriptLocalization::Script::Button_Okay(), "first");
  // The table is replaced without calling Ready again; the runtime keeps its mark, and the next
  // read must show the new text.
  ASSERT_TRUE(TermTable::LoadFromJson(TableJson({{"Script/Button_Okay", "second"}}), "test"));
  EXPECT_EQ(ScriptLocalization::Script::Button_Okay(), "second");
  ASSERT_TRUE(TermTable::SetLanguage("en"));
  EXPECT_EQ(ScriptLocalization::Script::Button_Okay(), "en second");
}

TEST_F(ScriptLocalizationTest, TextsAreFixedForRightToLeftOnlyUnderTheTwentyCodes) {
  struct Case {
    const char* code;
    bool rightToLeft;
  };
  // A code must match as a whole and in its case: "ar-US" gains nothing from starting with "ar",
  // and "AR" is not "ar".
  const Case cases[] = {{"ar", true},    {"ar-AE", true}, {"ar-YE", true}, {"he", true},  {"ur", true},
                        {"ji", true},    {"ar-US", false}, {"fa", false},  {"zh-CN", false}, {"en", false},
                        {"AR", false},   {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A fresh instance for each case, on top of the fixture's own, destroyed at the end of the
    // iteration.
    testing_support::OwnTerms caseTerms;
    // The doubled backslashes leave the escapes for the JSON reader, which turns them into an
    // accented letter and a line break.
    Ready({{"Script/Line", "ab 12\\u00e9\\nxy"}}, c.code);
    EXPECT_EQ(LocalizationRuntime::IsRightToLeft(), c.rightToLeft);
    // Each line's code points in reverse, digits too; the lines keep their order.
    EXPECT_EQ(ScriptLocalization::Get("Script/Line"), c.rightToLeft ? "\u00e921 ba\nyx" : "ab 12\u00e9\nxy");
  }
}

}  // namespace
}  // namespace ashvale
