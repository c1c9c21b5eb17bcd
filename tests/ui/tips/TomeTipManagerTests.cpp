// The tip table read by column position, the gate in its order, paging and completion, the saved
// list and the Dragon Missions path, with the popup queue's definitions as the visible result.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DebugSwitches.h"
#include "core/ExcelTextDataObject.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_Settings.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnPopupQueue.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// A row as cells by column index; cells past the vector's end are empty.
using Row = std::vector<std::string>;

// Writes the rows in the sheet's text form and has ExcelTextDataObject read it back.
// Sheet({{"a"}}, 2) gives "Num Columns: 2", "Col0", "Col1", "ROW:1", "d:a" and "e:1". Cells at or
// past the column count are dropped, so a TipRow written with 12 columns loses its body in column
// 12.
std::shared_ptr<ExcelTextDataObject> Sheet(const std::vector<Row>& rows, int columns = 15) {
  std::string text = "Num Columns: " + std::to_string(columns) + "\n";
  for (int c = 0; c < columns; ++c) text += "Col" + std::to_string(c) + "\n";
  int number = 0;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(++number) + "\n";
    for (int c = 0; c < columns; ++c) {
      const std::string cell = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "";
      // A cell that is an empty string and one the row does not have come out the same.
      text += cell.empty() ? "e:1\n" : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{"_Data_Dialogs", text};
  const platform::TextAsset* texts[] = {&asset};
  EXPECT_TRUE(sheet->LoadFromTextAssets("_Data_Dialogs", texts));
  return sheet;
}

// A tip row: id, body, and optional flags by column.
Row TipRow(const std::string& id, const std::string& body, std::vector<std::pair<int, std::string>> cells = {}) {
  // Fifteen empty cells, so a column from 0 to 14 can be set by index. The indexing is unchecked,
  // so callers must stay in that range.
  Row row(15);
  row[1] = id;
  row[12] = body;
  for (auto& [column, value] : cells) row[static_cast<std::size_t>(column)] = std::move(value);
  return row;
}
// The empty id makes the row a further page of the tip above it. With an empty body as well it
// adds nothing to the table.
Row PageRow(const std::string& body, const std::string& header = "") {
  return TipRow("", body, {{11, header}});
}

// Gives each test a tip manager, an engine and a dialog scene, and stands in for the game through
// the manager's hooks. The hooks hold the fixture's address and read its fields when called, so a
// test can change tutorialOn or hasLevel between two calls and see the effect at once.
class TomeTipTest : public ::testing::Test {
 protected:
  TomeTipTest() {
    // The switch is static and outlives a test, so a value set by an earlier one must not carry
    // over.
    DEBUG::Tips_AllowRepeats = false;
    // Made in the constructor's body because it needs the finished engine.
    scene = std::make_unique<testing_support::DialogScene>(engine);
  }
  // Takes the scene down while events and finished still exist. Left to member order it would go
  // after them, and the hooks write to both.
  ~TomeTipTest() override { scene.reset(); }

  // The hooks of the test's tip manager, reading and recording the fixture's fields.
  TomeTipHooks TipHooks() {
    TomeTipHooks tipHooks;
    tipHooks.tutorialOn = [this] { return tutorialOn; };
    // The level id stays the same even when hasLevel is false, so a "World Map" in an event cannot
    // come from here.
    tipHooks.currentLevelId = [] { return std::string("Level_Start_1"); };
    tipHooks.raiseSystemEvent = [this](SystemEventType type, BoxedValue value) {
      if (type != SystemEventType::TomeTipFinishedShowing) return;
      // A value of another type or a null tip is recorded as "?", which shows up as a mismatch in
      // the test's expected list.
      const auto* tip = value.As<std::shared_ptr<TomeTip>>();
      finished.push_back(tip && *tip ? (*tip)->ID : "?");
    };
    tipHooks.hasCurrentLevel = [this] { return hasLevel; };
    tipHooks.levelTomeTipFinishedShowing = [this] { ++levelTold; };
    tipHooks.completeCurrentLevel = [this] { ++levelWon; };
    // The same field answers hasCurrentLevel, so setting hasLevel to false is enough to put a test
    // on the world map.
    tipHooks.inLevelOrHome = [this] { return hasLevel; };
    tipHooks.sendTutorialEvent = [this](const std::string& level, const std::string& item, std::int32_t step) {
      // One string for each event, such as "Level_Start_1/Tip_Three/1" for page 1 of Tip_Three.
      events.push_back(level + "/" + item + "/" + std::to_string(step));
    };
    return tipHooks;
  }

  // Fills whichever manager is in use at the call, so inside the scope of another OwnSlot the rows
  // go to that one. The sheet of an earlier call is released.
  TomeTipLoadResult Load(const std::vector<Row>& rows, int columns = 15) {
    sheet = Sheet(rows, columns);
    return TomeTipManager::LoadTips(*sheet);
  }
  static std::vector<std::string> QueuedTemplates() {
    std::vector<std::string> names;
    for (const auto& definition : PopupManager::Queue()) names.push_back(definition->PrefabName);
    return names;
  }
  // For ids that must be in the table, since the result is dereferenced. Tests for an absent id
  // call GetTip themselves.
  static TomeTip& Tip(const std::string& id) {
    const auto tip = TomeTipManager::GetTip(id);
    EXPECT_NE(tip, nullptr) << id;
    return *tip;
  }

  LogCapture log;
  // In use for the whole test, except within the scope of a later OwnSlot.
  testing_support::OwnSlot<TomeTipManager> tips{TipHooks()};
  platform::Engine engine{platform::EngineOptions{{}, ASHVALE_CONTENT_DIR, {}, 0}};
  std::unique_ptr<testing_support::DialogScene> scene;
  std::shared_ptr<ExcelTextDataObject> sheet;
  bool tutorialOn = true;
  bool hasLevel = true;
  int levelTold = 0;
  int levelWon = 0;
  std::vector<std::string> events;
  std::vector<std::string> finished;
};

TEST_F(TomeTipTest, TheSheetBuildsTipsAndTheirPagesByColumnPosition) {
  const TomeTipLoadResult result = Load({
      TipRow("Tip_Three", "Body/One", {{0, "Level_Start_1"}, {4, "Dragon_Red"}, {10, "ScrollLock"}, {11, "Head/One"}}),
      PageRow("Body/Two", "Head/Two"),
      TipRow("", "Body/Three", {{9, "Stone_1"}, {10, "NoSuchArrow"}}),
      TipRow("Tip_Lone", "Body/Lone",
             {{2, "x"}, {5, "TRUE"}, {6, "t"}, {7, "1"}, {8, "yes"}, {13, "Moves"}, {14, "Lay"}}),
      TipRow("Tip_NoBody", ""),
      PageRow(""),
      TipRow("Tip_Cinematic", "CINEMATIC_ONLY"),
  });
  // A tip's first page counts with the tip, so Tip_Three adds one tip and two pages. Tip_Lone and
  // Tip_Cinematic are the other two tips. The two rows without a body count as neither and are no
  // errors.
  EXPECT_EQ(result.tips, 3);
  EXPECT_EQ(result.pages, 2);
  EXPECT_TRUE(result.errors.empty());

  TomeTip& three = Tip("Tip_Three");
  EXPECT_EQ(three.NumPages(), 3);
  EXPECT_TRUE(three.HasMultiplePages());
  EXPECT_EQ(three.ShowInWorldMapAfterLevel, "Level_Start_1");
  // The tip carries its first page's header, although page 2 has its own.
  EXPECT_EQ(three.LocKeyHeader, "Head/One");
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(three.Page(page).PageNumber, page);
  EXPECT_EQ(three.Page(1).SpeakerPrefab, "Dragon_Red");
  EXPECT_EQ(three.Page(1).ArrowID, HelpArrowTypeID::ScrollLock);
  EXPECT_EQ(three.Page(2).m_locKey_body, "Body/Two");
  EXPECT_EQ(three.Page(3).FocalObjectPrefab, "Stone_1");
  EXPECT_EQ(three.Page(3).ArrowID, HelpArrowTypeID::NONE) << "a name that is no arrow";

  TomeTip& lone = Tip("Tip_Lone");
  EXPECT_EQ(lone.NumPages(), 1);
  EXPECT_FALSE(lone.HasMultiplePages());
  EXPECT_TRUE(lone.OnLastPage());
  // Columns 2, 5, 6, 7 and 8 hold OnlyOnce, AutoWin, LockInput, ForceEvenIfTutorialIsOff and
  // DeleteOnDone in that order. "x", "TRUE", "t" and "1" all read as true.
  EXPECT_TRUE(lone.OnlyOnce());
  EXPECT_TRUE(lone.AutoWin());
  EXPECT_TRUE(lone.LockInput);
  EXPECT_TRUE(lone.ForceEvenIfTutorialIsOff);
  EXPECT_FALSE(lone.DeleteOnDone) << "\"yes\" is not a true cell";
  EXPECT_EQ(lone.CinematicsID, "Moves");
  EXPECT_EQ(lone.LayoutPrefab, "Lay");

  EXPECT_EQ(TomeTipManager::GetTip("Tip_NoBody"), nullptr) << "a row without a body is skipped";
  // CINEMATIC_ONLY fills the body cell, so the row still makes a tip, but the page's text is left
  // empty.
  EXPECT_EQ(Tip("Tip_Cinematic").CurrentStep().m_locKey_body, "");
  // The unknown arrow name in the third row falls back to NONE without an error in the log.
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(TomeTipTest, ShortRowsLoadWithTheirMissingCellsLoggedOrAreSkippedWithoutABody) {
  struct Case {
    int columns;
    int tips;
    int undefinedColumnLines;
  };
  // With 14 columns only the layout cell (14) is missing and one line is logged; with 13 the
  // cinematics cell (13) is missing too, which makes two. With 12 the body (12) is gone: the row
  // is dropped with no such line, so neither the look for the body nor the cells after it log one.
  for (const Case c : {Case{15, 1, 0}, Case{14, 1, 1}, Case{13, 1, 2}, Case{12, 0, 0}}) {
    SCOPED_TRACE(c.columns);
    // Each case loads into an empty table (with the default hooks).
    testing_support::OwnSlot<TomeTipManager> fresh;
    // Captures this case alone, so the count does not add up over the loop.
    LogCapture rowLog;
    const TomeTipLoadResult result = Load({TipRow("Tip_Short", "Body/Short")}, c.columns);
    EXPECT_EQ(result.tips, c.tips);
    EXPECT_EQ(rowLog.Count("Tried to access cell data for undefined column"), c.undefinedColumnLines);
    if (c.tips) EXPECT_EQ(Tip("Tip_Short").LayoutPrefab, "");
  }
}

// The table and the completed tips are the manager's: another game context's manager neither sees
// nor changes them.
TEST_F(TomeTipTest, EachManagerKeepsItsOwnTableAndCompletedTips) {
  Load({TipRow("Tip_Here", "B")});
  TomeTipManager::SaveCompletedState("Tip_Here");
  {
    testing_support::OwnSlot<TomeTipManager> other;
    EXPECT_EQ(TomeTipManager::GetTip("Tip_Here"), nullptr);
    EXPECT_FALSE(TomeTipManager::EverShown("Tip_Here"));
    // This releases the sheet Tip_Here was read from, yet the tip is still found after the scope:
    // a table does not need its sheet once loaded.
    Load({TipRow("Tip_There", "B")});
    TomeTipManager::SaveCompletedState("Tip_There");
  }
  EXPECT_NE(TomeTipManager::GetTip("Tip_Here"), nullptr);
  EXPECT_EQ(TomeTipManager::GetTip("Tip_There"), nullptr);
  EXPECT_EQ(TomeTipManager::TipsShownBefore(), std::vector<std::string>{"Tip_Here"});
}

TEST_F(TomeTipTest, ATipAnswersToTheManagerThatMadeItAndToNoneOnceThatOneIsGone) {
  std::vector<std::string> heard;
  const QuorAction<const TomeTip&> completed([&heard](const TomeTip& tip) { heard.push_back("completed " + tip.ID); });
  // The manager outlives this test's locals and the listener writes to heard, so it has to be
  // removed before the test ends.
  TomeTipManager::Current().TipCompleted.AddListener(completed);
  std::shared_ptr<TomeTip> made;
  {
    TomeTipHooks otherHooks;
    otherHooks.tutorialOn = [] { return false; };
    testing_support::OwnSlot<TomeTipManager> other(std::move(otherHooks));
    Load({TipRow("Tip_Other", "B")});
    // The shared pointer keeps the tip alive after its manager and that manager's table are gone.
    made = TomeTipManager::GetTip("Tip_Other");
    ASSERT_NE(made, nullptr);
  }
  // The fixture's manager is in use again; the tip's own manager (tutorial off) is gone.
  ASSERT_TRUE(made->Show(nullptr, false)) << "without its manager's hooks the tutorial counts as on";
  // The tip has one page, so a single step completes it.
  made->Advance();
  EXPECT_TRUE(heard.empty()) << "the manager in use hears nothing of another manager's tip";
  EXPECT_TRUE(TomeTipManager::TipsShownBefore().empty()) << "nor records it as completed";
  EXPECT_TRUE(events.empty()) << "nor does it send the tip's analytics";

  // A tip is refused while another is queued, so this showing gets a queue of its own.
  testing_support::OwnPopupQueue nextTip;
  Load({TipRow("Tip_Here", "B")});
  ASSERT_TRUE(Tip("Tip_Here").Show(nullptr, false));
  Tip("Tip_Here").Advance();
  TomeTipManager::Current().TipCompleted.RemoveListener(completed);
  // A tip of the manager in use does reach the listener, which shows that the silence above was
  // not a dead listener.
  EXPECT_EQ(heard, std::vector<std::string>{"completed Tip_Here"});
  EXPECT_EQ(TomeTipManager::TipsShownBefore(), std::vector<std::string>{"Tip_Here"});
}

TEST_F(TomeTipTest, ADuplicateIdOrALeadingPageIsReportedAndSkippedAndTheRestLoads) {
  const TomeTipLoadResult result = Load({
      PageRow("Body/Orphan"),
      TipRow("Tip_A", "Body/A1"),
      PageRow("Body/A2"),
      TipRow("Tip_A", "Body/Again"),
      PageRow("Body/AgainPage"),
      TipRow("Tip_B", "Body/B"),
  });
  // Rows 1, 4 and 5 are refused: the page with no tip above it, the repeated id and that repeat's
  // page. This leaves Tip_A with one further page, and Tip_B.
  EXPECT_EQ(result.tips, 2);
  EXPECT_EQ(result.pages, 1);
  // Stops the test on a mismatch, because the entries are read by index below.
  ASSERT_EQ(result.errors.size(), 3u) << ::testing::PrintToString(result.errors);
  EXPECT_NE(result.errors[0].find("row 1"), std::string::npos) << result.errors[0];
  EXPECT_NE(result.errors[1].find("Tip_A is defined twice"), std::string::npos) << result.errors[1];
  EXPECT_EQ(Tip("Tip_A").NumPages(), 2) << "the second Tip_A's page does not extend the first";
  EXPECT_EQ(Tip("Tip_A").Page(1).m_locKey_body, "Body/A1");
  EXPECT_NE(TomeTipManager::GetTip("Tip_B"), nullptr);
  EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(TomeTipTest, TheGateRefusesInItsOrderAndAShownTipGoesToTheFrontOfTheQueue) {
  Load({TipRow("Tip_Plain", "B"), TipRow("Tip_Forced", "B", {{7, "x"}}), TipRow("Tip_Once", "B", {{2, "x"}}),
        TipRow("Tip_Laid", "B", {{14, "CustomTomeTipContainer_UGUI"}})});
  struct Case {
    const char* name;
    bool tutorials;
    const char* id;
    bool manual;
    bool shownBefore;
    bool allowRepeats;
    bool tipQueued;
    bool shows;
  };
  // A forced tip or a request by the player gets past switched-off tutorials, and allowed repeats
  // get past once only. Nothing gets past a queued tip: the last case is both forced and asked for
  // by the player and is still refused.
  const Case cases[] = {
      {"tutorials on", true, "Tip_Plain", false, false, false, false, true},
      {"tutorials off", false, "Tip_Plain", false, false, false, false, false},
      {"tutorials off, forced", false, "Tip_Forced", false, false, false, false, true},
      {"tutorials off, asked by the player", false, "Tip_Plain", true, false, false, false, true},
      {"once only, shown before", true, "Tip_Once", false, true, false, false, false},
      {"once only, not shown before", true, "Tip_Once", false, false, false, false, true},
      {"once only, repeats allowed", true, "Tip_Once", false, true, true, false, true},
      {"not once only, shown before", true, "Tip_Plain", false, true, false, false, true},
      {"another tip queued", true, "Tip_Plain", false, false, false, true, false},
      {"another tip queued, forced", true, "Tip_Forced", true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case queues into an empty queue of its own.
    testing_support::OwnSlot<PopupQueue> caseQueue;
    // The call returns the manager's own list, so clearing it here forgets what earlier cases
    // completed.
    TomeTipManager::TipsShownBefore().clear();
    tutorialOn = c.tutorials;
    DEBUG::Tips_AllowRepeats = c.allowRepeats;
    if (c.shownBefore) TomeTipManager::SaveCompletedState(c.id);
    // Asked for as the player, so the tutorial setting cannot keep this tip out of the queue.
    if (c.tipQueued) ASSERT_TRUE(Tip("Tip_Laid").Show(nullptr, true));
    // Is 1 where a tip was queued beforehand and 0 otherwise, so the check below measures only
    // what this call adds.
    const std::size_t before = PopupManager::QueuedCount();
    // Queuing the blocking tip sent an event of its own, which must not count for the case.
    events.clear();
    const bool shown = c.manual ? Tip(c.id).Show(nullptr, true) : TomeTipManager::ShowDialog(c.id);
    EXPECT_EQ(shown, c.shows);
    EXPECT_EQ(PopupManager::QueuedCount(), before + (c.shows ? 1 : 0));
    EXPECT_EQ(events.size(), c.shows ? 1u : 0u) << "the analytics event of page 1";
    if (c.shows) {
      // The cases that show have an empty layout cell, which gives the default container.
      EXPECT_EQ(PopupManager::Queue().front()->PrefabName, "TomeTipContainer");
      EXPECT_TRUE(TomeTipManager::AnyTutorialShowing());
    }
  }
  DEBUG::Tips_AllowRepeats = false;
  // A tip that names its layout is shown in it (the cases' queues went with them).
  ASSERT_TRUE(TomeTipManager::ShowGameTip("Tip_Laid"));
  // The flags below are read through the result, so a definition of another type must stop the
  // test here.
  const auto definition = std::dynamic_pointer_cast<TomeTipDefinition>(PopupManager::Queue().front());
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->PrefabName, "CustomTomeTipContainer_UGUI");
  EXPECT_FALSE(definition->CloseWithExternalTap);
  EXPECT_FALSE(definition->ObscureScreen);
  EXPECT_TRUE(definition->IsFullScreen);
}

TEST_F(TomeTipTest, PagingAndCompletionRecordTheTipOnceTellTheLevelAndWinWhenAutoWin) {
  Load({TipRow("Tip_Three", "B1", {{5, "x"}, {11, "H1"}}), PageRow("B2", "H2"), PageRow("B3"), TipRow("Tip_One", "B")});
  TomeTip& tip = Tip("Tip_Three");
  ASSERT_TRUE(tip.Show(nullptr, false));
  tip.GoBackOnePage();
  EXPECT_EQ(tip.CurrentStep().PageNumber, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Level_Start_1/Tip_Three/1"})) << "back from page 1 sends nothing";
  tip.Advance();
  // The tip's header follows the page being shown.
  EXPECT_EQ(tip.LocKeyHeader, "H2");
  tip.Advance();
  EXPECT_EQ(tip.LocKeyHeader, "H2") << "page 3 has no header: the last one stays";
  tip.GoBackOnePage();
  tip.Advance();
  EXPECT_FALSE(tip.DialogComplete);
  EXPECT_EQ(levelTold, 0);
  // On the last page a step completes the tip instead of turning a page.
  tip.Advance();
  EXPECT_TRUE(tip.DialogComplete);
  EXPECT_TRUE(tip.EverViewed);
  EXPECT_EQ(levelTold, 1);
  EXPECT_EQ(levelWon, 1) << "an auto-win tip completes the level";
  // Showing sends 1, the two steps 2 and 3, going back 2, the next step 3, and completing sends
  // the last page's number again. A finished three-page tip thus ends with 3 twice.
  EXPECT_EQ(events, (std::vector<std::string>{"Level_Start_1/Tip_Three/1", "Level_Start_1/Tip_Three/2",
                                              "Level_Start_1/Tip_Three/3", "Level_Start_1/Tip_Three/2",
                                              "Level_Start_1/Tip_Three/3", "Level_Start_1/Tip_Three/3"}));
  // Completing the tip did not raise the system event; this call does, which is why finished holds
  // exactly one entry.
  tip.TomeTipFinishedShowing();
  EXPECT_EQ(finished, std::vector<std::string>{"Tip_Three"}) << "the system event carries the tip";

  // Shown again, it starts at page 1; completed again, its id is recorded once.
  testing_support::OwnPopupQueue secondShowing;
  ASSERT_TRUE(tip.Show(nullptr, false));
  EXPECT_FALSE(tip.DialogComplete);
  EXPECT_EQ(tip.CurrentStep().PageNumber, 1);
  // Drops the page 1 event of the second showing.
  events.clear();
  tip.AdvanceUntilEnd();
  EXPECT_TRUE(tip.DialogComplete);
  // The jump from page 1 sends nothing for page 2, only the completion's event with the last
  // page's number.
  EXPECT_EQ(events, std::vector<std::string>{"Level_Start_1/Tip_Three/3"});
  // The level is told at each completion, while the list of shown tips takes the id only once.
  EXPECT_EQ(levelTold, 2);
  EXPECT_EQ(TomeTipManager::TipsShownBefore(), std::vector<std::string>{"Tip_Three"});

  // On the world map nothing is told or won, and the event names the map.
  hasLevel = false;
  testing_support::OwnPopupQueue mapShowing;
  events.clear();
  ASSERT_TRUE(Tip("Tip_One").Show(nullptr, false));
  Tip("Tip_One").Advance();
  EXPECT_EQ(levelTold, 2);
  // Both wins come from the two completions of Tip_Three; Tip_One is not an auto-win tip.
  EXPECT_EQ(levelWon, 2);
  // A tip with one page sends that page twice, once when shown and once when completed.
  EXPECT_EQ(events, (std::vector<std::string>{"World Map/Tip_One/1", "World Map/Tip_One/1"}));
  EXPECT_EQ(TomeTipManager::TipsShownBefore(), (std::vector<std::string>{"Tip_Three", "Tip_One"}));
}

TEST_F(TomeTipTest, ListenersHearATipShownEachPageTurnAndItsCompletionButNoRefusedTip) {
  Load({TipRow("Tip_Three", "B1"), PageRow("B2"), PageRow("B3"), TipRow("Tip_One", "B")});
  std::vector<std::string> heard;
  const QuorAction<const TomeTip&> shown(
      [&heard](const TomeTip& tip) { heard.push_back("shown " + tip.ID + " " + std::to_string(tip.NumPages())); });
  const QuorAction<const TomeTip&, std::int32_t> page([&heard](const TomeTip& tip, std::int32_t number) {
    heard.push_back(tip.ID + " page " + std::to_string(number));
  });
  const QuorAction<const TomeTip&> completed([&heard](const TomeTip& tip) { heard.push_back("completed " + tip.ID); });
  TomeTipManager::Current().TipShown.AddListener(shown);
  TomeTipManager::Current().TipPageShown.AddListener(page);
  TomeTipManager::Current().TipCompleted.AddListener(completed);

  TomeTip& tip = Tip("Tip_Three");
  ASSERT_TRUE(tip.Show(nullptr, false));
  EXPECT_FALSE(Tip("Tip_One").Show(nullptr, false)) << "refused while a tip is queued";
  tip.GoBackOnePage();  // already on page 1
  tip.Advance();
  tip.GoBackOnePage();
  tip.Advance();
  tip.Advance();
  tip.Advance();
  testing_support::OwnPopupQueue secondTip;
  ASSERT_TRUE(Tip("Tip_One").Show(nullptr, false));
  Tip("Tip_One").Advance();

  // The listeners write to heard, which goes before the fixture's manager does, so they must not
  // stay registered.
  TomeTipManager::Current().TipShown.RemoveListener(shown);
  TomeTipManager::Current().TipPageShown.RemoveListener(page);
  TomeTipManager::Current().TipCompleted.RemoveListener(completed);
  // Showing a tip reports "shown" but not page 1; page 1 is reported only when turned back to. The
  // refused Tip_One, the step back from page 1 and the completing step add no page entry.
  EXPECT_EQ(heard, (std::vector<std::string>{"shown Tip_Three 3", "Tip_Three page 2", "Tip_Three page 1",
                                             "Tip_Three page 2", "Tip_Three page 3", "completed Tip_Three",
                                             "shown Tip_One 1", "completed Tip_One"}));
}

TEST_F(TomeTipTest, TheSavedListIsAdoptedAndUnknownIdsAreNeitherShownNorRecorded) {
  Load({TipRow("Tip_A", "B"), TipRow("Tip_B", "B")});
  SaveData_Tutorial saved;
  saved.m_tipsShownBefore = std::vector<std::string>{"Tip_B", "Tip_Gone"};
  TomeTipManager::InitFromSaveData(saved);
  // Adopting the list also marks the tips it names in the table, which is loaded beforehand here.
  EXPECT_TRUE(Tip("Tip_B").EverViewed);
  EXPECT_FALSE(Tip("Tip_A").EverViewed);
  EXPECT_TRUE(TomeTipManager::EverShown("Tip_B"));
  EXPECT_FALSE(TomeTipManager::EverShown("Tip_Gone")) << "in the list but not in the table";

  EXPECT_FALSE(TomeTipManager::ShowDialog("Tip_Unknown"));
  EXPECT_TRUE(log.Contains("TomeTipManager: no tip Tip_Unknown in _Data_Dialogs"));
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
  TomeTipManager::ResetTip("Tip_Gone");
  // The saved id that has no tip is kept, so saving again does not lose it.
  EXPECT_EQ(TomeTipManager::GetSaveDataObject().m_tipsShownBefore, (std::vector<std::string>{"Tip_B", "Tip_Gone"}))
      << "the unknown id is not recorded; resetting an unknown id changes nothing";

  TomeTipManager::ResetTip("Tip_B");
  // Resetting a tip clears both its mark in the table and its entry in the list; the other entries
  // stay.
  EXPECT_FALSE(Tip("Tip_B").EverViewed);
  EXPECT_EQ(TomeTipManager::TipsShownBefore(), std::vector<std::string>{"Tip_Gone"});
  // Marked by hand and not in the list, so the reset below has to go through the table as well to
  // clear it.
  Tip("Tip_A").EverViewed = true;
  TomeTipManager::ResetAllProgress();
  EXPECT_TRUE(TomeTipManager::TipsShownBefore().empty());
  EXPECT_FALSE(Tip("Tip_A").EverViewed);
}

TEST_F(TomeTipTest, TheDragonMissionsPathShowsWithoutTheGateAndKeepsThePageItLeft) {
  // The tip is once only, already recorded, and the tutorial is off, so the ordinary gate would
  // refuse it on two counts.
  Load({TipRow("Tip_DragonMissions_Unlocked", "B1", {{2, "x"}}), PageRow("B2")});
  tutorialOn = false;
  TomeTipManager::SaveCompletedState("Tip_DragonMissions_Unlocked");
  TomeTip& tip = Tip("Tip_DragonMissions_Unlocked");
  TomeTipManager::ShowDragonMissionsTomeTip(GameTipTypeID::Tip_DragonMissions_Unlocked);
  // This path uses another container than the default of the ordinary one, and not full screen.
  ASSERT_EQ(QueuedTemplates(), std::vector<std::string>{"TomeTipContainer_UGUI"});
  EXPECT_FALSE(PopupManager::Queue().front()->IsFullScreen);
  EXPECT_TRUE(events.empty()) << "no analytics on this path";
  tip.Advance();
  testing_support::OwnPopupQueue secondShowing;
  TomeTipManager::ShowDragonMissionsTomeTip(GameTipTypeID::Tip_DragonMissions_Unlocked);
  // Show would have put the tip back on page 1.
  EXPECT_EQ(tip.CurrentStep().PageNumber, 2) << "a second showing starts where the first left";

  // A valid tip type, but not one of the Dragon Missions tips: it is logged and the queue keeps
  // just the second showing.
  TomeTipManager::ShowDragonMissionsTomeTip(GameTipTypeID::Tip_DragonBook);
  EXPECT_TRUE(log.Contains("Tried to show undefined Dragon Missions tome tip: Tip_DragonBook"));
  EXPECT_EQ(PopupManager::QueuedCount(), 1u);
}

TEST_F(TomeTipTest, ThePlaceholderIsBuiltOnceForcedAndInTheCustomLayout) {
  // With tutorials off, only a tip that is forced or asked for by the player gets through.
  tutorialOn = false;
  ASSERT_TRUE(TomeTipManager::ShowPlaceholderTip());
  EXPECT_EQ(QueuedTemplates(), std::vector<std::string>{"CustomTomeTipContainer_UGUI"});
  // No sheet was loaded, so the placeholder itself put this tip in the table.
  TomeTip& tip = Tip("Custom_Tome_Tip_Placeholder");
  EXPECT_EQ(tip.CurrentStep().SpeakerPrefab, "Tutorial_Zudu_UGUI");
  EXPECT_EQ(tip.CurrentStep().m_locKey_body, "Shout/Hi53");
  EXPECT_TRUE(tip.LockInput);
  EXPECT_FALSE(TomeTipManager::ShowPlaceholderTip()) << "a tip is queued";
  // The refused second call did not add another entry.
  EXPECT_EQ(TomeTipManager::Tips().Count(), 1);
  EXPECT_EQ(ToString(GameTipTypeID::Arcadia_Harvest), "Arcadia_Harvest");
  // Fixes the number behind the name: a value added ahead of it that shifts the count would fail
  // here.
  EXPECT_EQ(static_cast<int>(GameTipTypeID::Arcadia_Harvest), 68);
}

}  // namespace
}  // namespace ashvale
