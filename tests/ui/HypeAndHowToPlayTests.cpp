// The hype dialog's built-in texts and its opening count, and the how-to-play pages' width and
// titles, through the popup queue.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TermsForTests.h"
#include "ui/Component_UGUI_ModalHowToPlayPages.h"
#include "ui/HypeConstants.h"
#include "ui/Modal_Hype.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {
namespace {

// Stands in for the stored preferences as an in-memory map registered under IPersistencyService.
// The hype dialog writes its opening count here, and the tests read ints and lastFlush directly.
class IntPreferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  int GetInt(std::string_view key, int d) const override {
    // The map compares std::string keys, so the view is copied into one first. A missing key
    // returns the caller's default and adds no entry.
    const auto it = ints.find(std::string(key));
    return it == ints.end() ? d : it->second;
  }
  void SetInt(std::string_view key, int value, PreferenceFlush flush) override {
    ints[std::string(key)] = value;
    lastFlush = flush;
  }
  std::map<std::string, int> ints;
  // Empty until the first SetInt, so comparing it with a flush mode also proves that a write
  // happened.
  std::optional<PreferenceFlush> lastFlush;
};

TEST(HypeConstantsTest, EachCodeHasItsTitleAndDescriptionAndOthersNone) {
  EXPECT_EQ(HypeConstants::GetTitle("en"), "You’ve been chosen!");
  // The escape takes exactly four hex digits, so the exclamation mark stays a separate character.
  // An ordinary space there would fail the comparison.
  EXPECT_EQ(HypeConstants::GetTitle("fr"), "Vous faites partie des heureux élus\u00a0!") << "a no-break space";
  EXPECT_EQ(HypeConstants::GetTitle("zh-CN"), "您已被选中！");
  EXPECT_EQ(HypeConstants::GetTitle("tr"), "Seçildin!");
  for (const char* code : {"en", "fr", "de", "es", "ja", "ko", "pt-BR", "ru", "it", "zh-CN", "nl", "tr"}) {
    SCOPED_TRACE(code);
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(HypeConstants::GetDesc(code).rfind(HypeConstants::GetTitle(code), 0), 0u) << "the title comes first";
    EXPECT_GT(HypeConstants::GetDesc(code).size(), HypeConstants::GetTitle(code).size());
  }
  // None of these falls back to a neighbour: zh-TW does not borrow the zh-CN text, and EN shows
  // that the match is case-sensitive.
  for (const char* code : {"zh-TW", "", "EN"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(HypeConstants::GetTitle(code), "");
    EXPECT_EQ(HypeConstants::GetDesc(code), "");
  }
}

class PopupDialogTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    // The term reads as its own key, which is why the confirm label is later compared with
    // "Script/Button_OkayExclaim". A failed assertion here skips the test body.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys({"Script/Button_OkayExclaim"}));
    platform::LocalizationRuntime::MarkInitialized();
    scene = std::make_unique<testing_support::DialogScene>(engine);
    preferences = std::make_shared<IntPreferences>();
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    Modal_Hype::RegisterTemplates(engine);
    // The 3 is the page count behind the three titles expected later.
    Component_UGUI_ModalHowToPlayPages::RegisterTemplate(engine, "HowToPlayTest", 3);
  }
  void TearDown() override {
    // The scene goes first, while the services it was set up with are still registered.
    scene.reset();
    ServiceLocator::Instance().Destroy();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  template <class D>
  D* Open(const char* name) {
    // Show only hands the definition to the popup queue; the frame after it lets the dialog
    // appear. Callers must check the result for null.
    PopupManager::Show(ModalDialogDefinition::Create(name), PopupAdditionMode::STACK);
    Frames(1);
    return testing_support::ShownDialog<D>();
  }

  // Declared before the scene, which is built on it and must be destroyed first.
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
  std::shared_ptr<IntPreferences> preferences;
};

TEST_F(PopupDialogTest, EachHypeOpeningCountsOnceAtOnceAndAnUnknownCodeShowsEmptyTexts) {
  platform::LocalizationRuntime::SetCurrentLanguage("German", "de");
  Modal_Hype* hype = Open<Modal_Hype>(Modal_Hype::kPrefabName);
  ASSERT_NE(hype, nullptr);
  EXPECT_EQ(hype->titleLabel.Get()->text(), "Du wurdest auserwählt!");
  EXPECT_EQ(hype->confirmLabel.Get()->text(), "Script/Button_OkayExclaim");
  EXPECT_EQ(preferences->ints.at("hypePopupShown"), 1);
  EXPECT_EQ(preferences->lastFlush, PreferenceFlush::Now);
  hype->Hide();  // closed at once
  // Half a second for the closed dialog to go. A late second count in that time would make the
  // next check read 3 instead of 2.
  Frames(30);

  platform::LocalizationRuntime::SetCurrentLanguage("Chinese (Taiwan)", "zh-TW");
  hype = Open<Modal_Hype>(Modal_Hype::kPrefabName);
  ASSERT_NE(hype, nullptr);
  EXPECT_EQ(preferences->ints.at("hypePopupShown"), 2);
  EXPECT_EQ(hype->titleLabel.Get()->text(), "");
  EXPECT_EQ(hype->descLabel.Get()->text(), "");
  EXPECT_EQ(hype->confirmLabel.Get()->text(), "Script/Button_OkayExclaim");
}

TEST_F(PopupDialogTest, HowToPlayPagesWidenPastSixteenByNineAndTheirTitlesShowAfterATenthOfASecond) {
  // Set before opening, because the cell width is read after a single frame: 2340/1080 is 2.1667,
  // divided by 1.7777778 gives 1.21875, so an 800-wide cell becomes 975.
  engine.application().screenWidth = 2340;
  engine.application().screenHeight = 1080;
  auto* pages = Open<Component_UGUI_ModalHowToPlayPages>("HowToPlayTest");
  ASSERT_NE(pages, nullptr);
  EXPECT_NEAR(pages->gridLayoutGroup.Get()->cellSize.x / 800.0f, 2340.0 / 1080.0 / 1.7777778, 1e-4);
  EXPECT_NEAR(pages->gridLayoutGroup.Get()->cellSize.x / 800.0f, 1.2188, 1e-4);
  ASSERT_EQ(pages->titleTexts.size(), 3u);
  // Changed on one title while all are still transparent, so the later check can see that size
  // reach all three.
  pages->titleTexts[1].Get()->SetFontSize(30.0f);
  for (const auto& title : pages->titleTexts) EXPECT_EQ(title.Get()->color().a, 0.0f);
  // With the frame spent in Open this makes 5/60 s, about 0.083 s and still under the tenth; the
  // next four frames bring it to 0.15 s.
  Frames(4);  // 1/15 s
  for (const auto& title : pages->titleTexts) EXPECT_EQ(title.Get()->color().a, 0.0f);
  Frames(4);
  EXPECT_EQ(pages->titleTexts[0].Get()->color(), pages->titleCurrentColor);
  EXPECT_EQ(pages->titleTexts[2].Get()->color(), pages->titleNormalColor);
  for (const auto& title : pages->titleTexts) EXPECT_EQ(title.Get()->fontSizeMax(), 30.0f);
  // Pages count from 0, so this is the last one. Colours and current page change within the call,
  // with no frame stepped.
  pages->BT_TitleClicked(2);
  EXPECT_EQ(pages->titleTexts[2].Get()->color(), pages->titleCurrentColor);
  EXPECT_EQ(pages->titleTexts[0].Get()->color(), pages->titleNormalColor);
  EXPECT_EQ(pages->snappyScrollView.Get()->CurrentPage(), 2);
}

}  // namespace
}  // namespace ashvale
