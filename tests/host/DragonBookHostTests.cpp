// The dragon book through the host's own start-up: in the camp the HUD's book button shows once the
// camp's dragon power reaches 5 (a created dragon shows it), counts the kinds that could merge from
// the book, and opens the older screen while no experiment says otherwise, or the newer one once the
// player is in the content's A/B test (the loopback A/B server offering it), whose variant turns the
// newer book on; tapped from the content's touch script, the newer screen shows its tabs and cards as
// scroll view elements bound to their data.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "board/Board.h"
#include "host/HostAnalyticsCapture.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "features/dragonbook/DragonBookTabView.h"
#include "features/dragonbook/DragonBookView.h"
#include "features/dragonbook/HUD_Button_DragonBook.h"
#include "features/dragonbook/ModalDragonBook_UGUI.h"
#include "features/dragonbook/ModalDragonBook_UGUI_Elements.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/GameData.h"
#include "game/Level.h"
#include "game/creatures/MonsterManager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/scroll/QVGridLayoutGroup.h"

namespace {

using ashvale::Game;

template <class T>
T* OpenDialog() {
  return testing_support::ShownDialog<T>();
}

class DragonBookHost : public ::testing::Test {
 protected:
  DragonBookHost() {
    options.dt = 0.1;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
  }
  ~DragonBookHost() override {
    m_abTest.Stop();
    std::filesystem::remove_all(m_dir);
  }

  // The game registers into the content's A/B test, as scripts/run has it.
  void OfferTheContentsABTest() {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    m_abTest.SetOffer(offer);
    ASSERT_TRUE(m_abTest.Start("127.0.0.1", 0, &problem)) << problem;
    options.abTestServer = m_abTest.BaseUrl();
  }

  std::vector<std::string> OtherErrors() const {
    std::vector<std::string> errors;
    for (const std::string& line : log.Errors())
      if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
    return errors;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-book-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  loopback::ABTestModule m_abTest;
};

// A player in no A/B test: the button shows at a camp power of 5 and opens the older screen.
TEST_F(DragonBookHost, TheCampButtonShowsAtDragonPowerFiveAndOpensTheOlderBookWithoutTheExperiment) {
  options.frames = 400;
  enum class Step { Boot, Created, OlderAsked, Older } step = Step::Boot;
  int powerAtBoot = -1;
  bool shownAtBoot = false;
  bool switchOn = true;
  std::string pip;
  std::size_t olderTabs = 0;
  bool newerShown = false;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level || level->ID() != "Level_Home" || level->State() != ashvale::LevelStateID::Playing) return;
    ashvale::HUD_Button_DragonBook* button = ashvale::HUD_Button_DragonBook::Button();
    ASSERT_NE(button, nullptr) << "the camp's HUD has the book button";
    platform::GameObject* shown = button->widgets().Obj_DragonBookButton.Get();
    ASSERT_NE(shown, nullptr);
    if (step == Step::Boot) {
      powerAtBoot = ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower;
      shownAtBoot = shown->activeSelf();
      ashvale::Board* board = level->GetBoard();
      ASSERT_NE(board, nullptr);
      // Three alike dragons: power enough, and one kind the book could merge.
      for (int i = 0; i < 3; ++i) {
        ashvale::DrawnObject* dragon = ashvale::DrawnObject::Create(*ashvale::GameBoardContext::CurrentBoard(),
                                                                    "Dragon_Crimson_1", ashvale::ItemSource::Untracked);
        ASSERT_NE(dragon, nullptr);
        dragon->SetRootPosition(platform::Vector2{board->CenterX() + static_cast<float>(i) - 1.0f, board->CenterY()});
        dragon->MainInitialization();
      }
      step = Step::Created;
      return;
    }
    if (step == Step::Created && shown->activeSelf()) {
      ASSERT_GE(ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower, 5);
      if (const platform::TextLabel* label = button->widgets().Label_DragonBook_PipCount.Get()) pip = label->text();
      switchOn = ashvale::ScalableDragonsExperimentData::s_UseNewDragonbook();
      button->OnClick_DragonBookButton();
      step = Step::OlderAsked;
      return;
    }
    // The queue brings the screen up at its next step.
    if (step == Step::OlderAsked) {
      auto* older = OpenDialog<ashvale::DragonBookView>();
      ASSERT_NE(older, nullptr) << "without the experiment the older screen opens";
      olderTabs = older->GetTabs().size();
      newerShown = OpenDialog<ashvale::ModalDragonBook_UGUI>() != nullptr;
      older->OnClose();
      step = Step::Older;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_EQ(step, Step::Older);
  EXPECT_EQ(shownAtBoot, powerAtBoot >= 5) << "shown after loading exactly at a camp power of 5 or more";
  EXPECT_EQ(pip, "2") << "two kinds of three alike: the dragons made here and the camp's eggs";
  EXPECT_FALSE(switchOn) << "no experiment record: the older book";
  EXPECT_EQ(olderTabs, ashvale::GameData::breeds.size());
  EXPECT_FALSE(newerShown);
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// A new player registered into the content's A/B test: the variant turns the newer book on, and the
// camp's button opens it.
TEST_F(DragonBookHost, TheCampButtonOpensTheNewerBookForAPlayerInTheContentsABTest) {
  options.frames = 400;
  ASSERT_NO_FATAL_FAILURE(OfferTheContentsABTest());
  bool asked = false;
  bool switchOn = false;
  std::size_t newerTabs = 0;
  bool olderShown = true;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level || level->ID() != "Level_Home" || level->State() != ashvale::LevelStateID::Playing) return;
    ashvale::HUD_Button_DragonBook* button = ashvale::HUD_Button_DragonBook::Button();
    ASSERT_NE(button, nullptr);
    const platform::GameObject* shown = button->widgets().Obj_DragonBookButton.Get();
    if (!asked) {
      if (!shown || !shown->activeSelf()) return;
      switchOn = ashvale::ScalableDragonsExperimentData::s_UseNewDragonbook();
      button->OnClick_DragonBookButton();
      asked = true;
      return;
    }
    if (newerTabs != 0) return;
    if (auto* newer = OpenDialog<ashvale::ModalDragonBook_UGUI>()) {
      newerTabs = static_cast<std::size_t>(newer->widgets().tabQVScrollView.Get()->ElementDataCount());
      olderShown = OpenDialog<ashvale::DragonBookView>() != nullptr;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_TRUE(asked) << "the camp's button showed";
  EXPECT_TRUE(switchOn) << "the A/B test's variant turns the newer book on";
  EXPECT_EQ(newerTabs, ashvale::GameData::breeds.size()) << "the tap opened the newer book";
  EXPECT_FALSE(olderShown) << "the older screen stays closed";
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

int Occurrences(const std::string& text, std::string_view fragment) {
  int count = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
  return count;
}

TEST_F(DragonBookHost, ATapOnTheCampButtonOpensTheNewerBookWithATabPerBreedAndTheCardsOfTheFirst) {
  // The strip holds a tab item per breed and has elements for the three that reach past its end,
  // each bound to its data.
  options.frames = 200;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dragon_book.touch";
  ASSERT_NO_FATAL_FAILURE(OfferTheContentsABTest());
  ashvale::host_tests::HostAnalyticsCapture analytics;
  std::string dump;
  int framesOpen = 0;
  std::vector<std::string> tabBreeds, shownBreeds;
  bool tabsAreBound = true;
  std::size_t cards = 0;
  int firstLineCards = -1;
  options.beforeFrame = [&](int) {
    auto* book = OpenDialog<ashvale::ModalDragonBook_UGUI>();
    // A frame after opening, once its canvas has laid it out.
    if (!book || ++framesOpen != 2) return;
    dump = platform::UIDump::Text(*platform::Engine::Current());
    const ashvale::QVScrollView* strip = book->widgets().tabQVScrollView.Get();
    for (const auto& item : *strip->Data())
      if (auto* data = dynamic_cast<ashvale::ModalDragonBook_UGUI_TabData*>(item.get()))
        tabBreeds.push_back(data->breedId);
    for (ashvale::QVScrollViewElement* element : strip->GetVisibleElements()) {
      auto* tab = dynamic_cast<ashvale::ModalDragonBook_UGUI_Tab*>(element);
      auto* data = tab ? dynamic_cast<ashvale::ModalDragonBook_UGUI_TabData*>(tab->Data().get()) : nullptr;
      tabsAreBound = tabsAreBound && data && tab->TabData() == data &&
                     tab->VisibilityState() == ashvale::QVScrollViewElement::ViewportVisibility::FullyInViewport;
      if (data) shownBreeds.push_back(data->breedId);
    }
    ashvale::QVScrollView* items = book->widgets().itemQVScrollView.Get();
    for (ashvale::QVScrollViewElement* element : items->GetVisibleElements())
      if (dynamic_cast<ashvale::ModalDragonBook_UGUI_ItemData*>(element->Data().get())) ++cards;
    if (const ashvale::QVGridLayoutGroup* grid = items->GridLayout())
      firstLineCards = grid->GetNumberOfElementsAtStart(ashvale::QVGridLayoutGroup::Axis::Vertical);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_TRUE(log.Contains("Touch script: started (1 steps)"));
  ASSERT_FALSE(dump.empty()) << "the tap on the HUD button opened the newer book";
  // One tab per breed, each an element bound to its tab data; the camp's dragon's breed first.
  std::vector<std::string> breeds;
  for (const auto& breed : ashvale::GameData::breeds) breeds.push_back(breed.id);
  ASSERT_FALSE(tabBreeds.empty());
  EXPECT_EQ(tabBreeds.front(), "Dragon_Crimson") << "discovered breeds come first";
  for (std::size_t i = 0; i < shownBreeds.size() && i < tabBreeds.size(); ++i) EXPECT_EQ(shownBreeds[i], tabBreeds[i]);
  std::sort(breeds.begin(), breeds.end());
  std::sort(tabBreeds.begin(), tabBreeds.end());
  EXPECT_EQ(tabBreeds, breeds);
  EXPECT_TRUE(tabsAreBound);
  ASSERT_EQ(shownBreeds.size(), 3u);
  EXPECT_EQ(shownBreeds.front(), "Dragon_Crimson");
  EXPECT_EQ(Occurrences(dump, "          ModalDragonBook_UGUI_Tab(Clone) RectTransform rect="), 3);
  EXPECT_NE(dump.find("      tabQVScrollView Image alpha=0.00 rect=40,1536,1000x192\n"
                      "        Content HorizontalLayoutGroup rect=40,1536,1220x192\n"
                      "          ModalDragonBook_UGUI_Tab(Clone) RectTransform rect=40,1548,400x180\n"),
            std::string::npos)
      << dump;
  // The camp's dragon and its three eggs are the first breed's four cards, three to the grid's line.
  EXPECT_EQ(cards, 4u);
  EXPECT_EQ(firstLineCards, 3);
  EXPECT_NE(dump.find("      itemQVScrollView RectTransform rect=40,288,1000x1210\n"
                      "        Content RectTransform rect=40,758,1000x740\n"
                      "          ModalDragonBook_UGUI_Item(Clone) RectTransform rect=40,1138,300x360\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("        dragonPowerLabel TextLabel \"5\""), std::string::npos) << dump;
  // The opening reports the book: the camp's breed with its level:count pairs, no breed without
  // a positive count.
  std::vector<ashvale::AnalyticsEvent> books;
  for (const ashvale::AnalyticsEvent& event : analytics.Events())
    if (event.name == "dragon_book") books.push_back(event);
  ASSERT_EQ(books.size(), 1u);
  ASSERT_TRUE(books[0].data.Contains("Dragon_Crimson")) << books[0].data.ToJson();
  const std::string crimson = books[0].data.at("Dragon_Crimson");
  EXPECT_NE(crimson.find(':'), std::string::npos) << crimson;
  EXPECT_EQ(crimson.find(":0"), std::string::npos) << "positive counts only: " << crimson;
  for (const auto& breed : ashvale::GameData::breeds)
    if (breed.id != "Dragon_Crimson") {
      const std::string key = breed.id.substr(breed.id.rfind('/') + 1);
      if (books[0].data.Contains(key)) EXPECT_NE(books[0].data.at(key), "") << key;
    }
  EXPECT_TRUE(books[0].data.Contains("d_power")) << "with the common fields";
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The breeds of the tabs the strip shows, in order, each an element bound to its tab data.
std::vector<std::string> ShownTabs(const ashvale::QVScrollView& strip) {
  std::vector<std::string> breeds;
  for (ashvale::QVScrollViewElement* element : strip.GetVisibleElements()) {
    auto* tab = dynamic_cast<ashvale::ModalDragonBook_UGUI_Tab*>(element);
    auto* data = tab ? dynamic_cast<ashvale::ModalDragonBook_UGUI_TabData*>(tab->Data().get()) : nullptr;
    breeds.push_back(data && tab->TabData() == data ? data->breedId : "<unbound>");
  }
  return breeds;
}

TEST_F(DragonBookHost, TheNewerBooksTabStripDraggedThroughTheEngineInputBindsTheTabsItShowsAndRecyclesTheRest) {
  options.frames = 300;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dragon_book.touch";
  ASSERT_NO_FATAL_FAILURE(OfferTheContentsABTest());
  int framesOpen = 0;
  std::vector<std::string> before, after;
  std::size_t pooledBefore = 0, pooledAfter = 0, made = 0, shownAfter = 0;
  platform::Vector2 press;
  options.beforeFrame = [&](int) {
    auto* book = OpenDialog<ashvale::ModalDragonBook_UGUI>();
    if (!book) return;
    ashvale::QVScrollView* strip = book->widgets().tabQVScrollView.Get();
    platform::Engine* engine = platform::Engine::Current();
    platform::Input& input = engine->input();
    ++framesOpen;
    if (framesOpen == 3) {
      before = ShownTabs(*strip);
      pooledBefore = strip->PooledCount();
      // A finger on the strip's right part, then moved 900 pixels left over ten frames.
      const std::optional<platform::Rect> rect = platform::UIDump::ScreenRectOf(strip->gameObject());
      ASSERT_TRUE(rect);
      press = {rect->x + rect->width - 60.0f, rect->y + rect->height * 0.5f};
      input.PressAt(1, press);
    } else if (framesOpen > 3 && framesOpen <= 13) {
      input.MoveTo(1, {press.x - 90.0f * static_cast<float>(framesOpen - 3), press.y});
    } else if (framesOpen == 14) {
      input.Release(1);
    } else if (framesOpen == 120) {
      after = ShownTabs(*strip);
      pooledAfter = strip->PooledCount();
      shownAfter = strip->GetVisibleElements().size();
      made = engine->FindObjectsOfType<ashvale::ModalDragonBook_UGUI_Tab>(platform::IncludeInactive::Yes).size();
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_GE(framesOpen, 120) << "the tap opened the newer book";
  // Three 400-wide tabs fill the 1000-wide strip; the fourth has no element yet.
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before.front(), "Dragon_Crimson");
  EXPECT_EQ(pooledBefore, 0u);
  // Dragged to its end, the strip shows the last tabs, bound to their data, and the first tab's
  // element went back to the pool: every tab element made is shown or pooled.
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(std::count(after.begin(), after.end(), "<unbound>"), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), before.front()), 0) << ::testing::PrintToString(after);
  EXPECT_GE(pooledAfter, 1u);
  EXPECT_EQ(made, shownAfter + pooledAfter);
  std::vector<std::string> breeds;
  for (const auto& breed : ashvale::GameData::breeds) breeds.push_back(breed.id);
  EXPECT_NE(std::find(breeds.begin(), breeds.end(), after.back()), breeds.end());
  EXPECT_EQ(std::count(before.begin(), before.end(), after.back()), 0) << "the fourth tab came into view";
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
