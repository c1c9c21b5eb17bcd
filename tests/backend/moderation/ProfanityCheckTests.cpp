#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/moderation/ProfanityCheck.h"
#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// The tests' own list: plain fragments, one with a hyphen, one with a digit (which can never match:
// the reduction turns every digit into a letter) and one of two letters.
const ProfanityWordList& TestWords() {
  static const ProfanityWordList words = ProfanityWordList::Parse("grum\nspik\r\nass\n  troll-y \n\nb4d\nzq\n");
  return words;
}

TEST(ProfanityWordListTest, ReadsOneFragmentALineAsWritten) {
  const ProfanityWordList& words = TestWords();
  EXPECT_EQ(words.words, (std::unordered_set<std::string>{"grum", "spik", "ass", "troll-y", "b4d", "zq"}));
}

TEST(ProfanityCheckTest, TheReductionLowerCasesReplacesLookAlikesAndKeepsOnlyLettersSpacesAndHyphens) {
  struct Case {
    std::string input;
    std::string reduced;
  };
  const std::vector<Case> cases{
      {"@!", "ai"},
      {"Sp1k3", "spike"},
      {"\"Sp1k3s\"", "spikes"},
      {"0123456789", "oizeasgtbg"},
      {"Cassie the Great", "cassie the great"},
      {"Troll-Y_2!", "troll-yzi"},
      {"\u9F99\u5B9D\u5B9D", ""},
      // Lower-casing comes first: the Kelvin sign becomes an ASCII letter and stays; an accented
      // letter stays outside ASCII and goes.
      {"\u212Aeen \u00C9mile", "keen mile"},
      {"\u201CEmber\u201D", "ember"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ProfanityCheck::GetReducedInput(c.input), c.reduced);
  }
}

TEST(ProfanityCheckTest, DecidesByFragmentsOfTheReducedTextWithTheWhitelistOnlyForTheWholeText) {
  struct Case {
    std::string input;
    bool profane;
  };
  const std::vector<Case> cases{
      // Under three characters after the reduction: never profane, even a listed fragment.
      {"zq", false},
      {"\"zq\"", false},
      {"@!", false},
      {"\u9F99\u5B9D\u5B9D", false},
      {"", false},
      // A fragment anywhere, of any length from two.
      {"Grumble", true},
      {"xzqx", true},
      {"old grump", true},
      {"6rum", true},
      // Whitelisted as a whole (the reduced text), never as a part.
      {"Sp1k3", false},
      {"\"Spike\"", false},
      {"Sp1k3s", true},
      {"Cassie", false},
      {"Cassie the Great", true},
      {"skywise", false},
      // A listed fragment with a digit never matches; a hyphen survives and matches.
      {"b4d", false},
      {"bad", false},
      {"Troll-Y", true},
      // No fragment spans a space.
      {"gr um", false},
      {"Ember", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ProfanityCheck::IsProfane(c.input, TestWords()), c.profane);
    // Quotation marks the rename dialog adds change nothing.
    EXPECT_EQ(ProfanityCheck::IsProfane("\"" + c.input + "\"", TestWords()), c.profane);
  }
}

class ProfanityDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Dialog_ProfaneName_Header": {"en": "Not allowed"},
        "Script/Dialog_ProfaneName_Body": {"en": "Please pick another name."},
        "Script/Button_Okay": {"en": "Okay"}}})",
                                        "profanity terms"));
    platform::LocalizationRuntime::MarkInitialized();
    // A dialog already waiting: one shown with STACK goes in front of it.
    PopupManager::Show(ModalDialogDefinition::Create("Waiting"), PopupAdditionMode::ENQUEUE);
  }
  void TearDown() override { PopupManager::CloseAll(); }

  // The one-button dialog at the front of the queue, none when another is there.
  std::shared_ptr<ModalGeneric1ButtonDefinition> Front() const {
    const auto& queue = PopupManager::Queue();
    return queue.empty() ? nullptr : std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(queue.front());
  }

  platform::Engine engine;
  testing_support::DialogScene scene{engine};
};

TEST_F(ProfanityDialogTest, TheDialogShowsTheTextAsTypedOverTheCurrentDialog) {
  ProfanityCheck::ShowNameNotAllowedModal("\"Gr\u00FCm 6rum\"");
  const std::shared_ptr<ModalGeneric1ButtonDefinition> shown = Front();
  ASSERT_NE(shown, nullptr) << "in front of the waiting dialog";
  EXPECT_EQ(PopupManager::Queue().size(), 2u);
  EXPECT_EQ(shown->HeaderText, "Not allowed");
  EXPECT_EQ(shown->BodyText, "\"Gr\u00FCm 6rum\"\n\nPlease pick another name.");
  EXPECT_EQ(shown->ConfirmButtonLabel, "Okay");
  EXPECT_FALSE(shown->CloseCallback);
}

TEST_F(ProfanityDialogTest, TheCallbackFormObscuresTheScreenAndCallsBackOnClose) {
  int closed = 0;
  ProfanityCheck::ShowNameNotAllowedModal("\"Grum\"", [&closed] { ++closed; });
  const std::shared_ptr<ModalGeneric1ButtonDefinition> shown = Front();
  ASSERT_NE(shown, nullptr) << "in front of the waiting dialog";
  EXPECT_EQ(PopupManager::Queue().size(), 2u);
  EXPECT_TRUE(shown->ObscureScreen);
  EXPECT_FALSE(shown->ConfirmCallback);
  ASSERT_TRUE(shown->CloseCallback);
  shown->CloseCallback();
  EXPECT_EQ(closed, 1);
}

TEST(ProfanityShippedListTest, TheListIsReadOnceFromTheContentAndAMissingOneIsReportedAndLetsNamesPass) {
  {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    platform::Engine engine(options);
    ProfanityCheck::ForgetWords();
    EXPECT_FALSE(ProfanityCheck::Words().words.empty()) << "the shipped list";
    for (const std::string& word : ProfanityCheck::Words().words) {
      SCOPED_TRACE(word);
      EXPECT_EQ(ProfanityCheck::GetReducedInput(word), word) << "shipped entries are already reduced";
      EXPECT_GE(word.size(), 3u);
    }
    // Replacing the resource changes nothing once read.
    engine.resources().AddText(ProfanityCheck::kWordListResource, "ember\n");
    EXPECT_FALSE(ProfanityCheck::IsProfane("Ember"));
  }
  {
    platform::Engine engine;
    testing_support::LogCapture log;
    ProfanityCheck::ForgetWords();
    EXPECT_FALSE(ProfanityCheck::IsProfane("Ember"));
    EXPECT_TRUE(ProfanityCheck::Words().words.empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Data/ProfanityWords"), std::string::npos) << log.Errors()[0];
  }
  ProfanityCheck::ForgetWords();
}

}  // namespace
}  // namespace ashvale
