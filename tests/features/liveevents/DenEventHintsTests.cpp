// The den-event hints on a built board, frame by frame: which group of alike objects a goal marks
// (a group over 4 by the highest level, else the lowest group of three or four; dead objects do not
// count; a chain goal by chain key only), the mark limit, a merge and a new goal removing the marks,
// the goal's end, hints switched off, and the stored "DenHintsActive" choice with its buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../board/BoardTestSupport.h"
#include "board/MetaCell.h"
#include "board/data/Data_Combos.h"
#include "board/data/MatchRecipe.h"
#include "features/liveevents/hints/DenEventHintcontroller.h"
#include "features/liveevents/hints/DenHintSearch.h"
#include "features/liveevents/hints/HintManager.h"
#include "features/liveevents/hints/HintTogglePanel.h"
#include "game/GameActionHandler.h"
#include "platform/engine/Preferences.h"

namespace ashvale::board_test {
namespace {

using Goal = QVEventWishingWell::GoalConfig;

class DenEventHintsTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    BuildFullBoard(12, 8);
    DenEventHintcontroller::Services services;
    services.inPlayableEventLevel = [this] { return playable; };
    services.activeGoal = [this](const Goal*& goal, std::optional<LeaderboardRecordMetadata>& record) {
      if (!goalRunning) return false;
      goal = &goalConfig;
      record = goalRecord;
      return true;
    };
    services.goalExpired = [this](const std::optional<LeaderboardRecordMetadata>&) { return expired; };
    services.objectLists = [this] { return &registries.drawnObjectLists; };
    DenEventHintcontroller::SetServices(std::move(services));
    // The controller's template with a pause of one second (the shipped one's is its own).
    engine.RegisterTemplate(DenEventHintcontroller::kTemplateName, [](platform::GameObject& root) {
      auto* controller = root.AddComponent<DenEventHintcontroller>();
      controller->delay = 1.0f;
      controller->maximumActiveHints = 3;
      controller->hintEffect = "ParticleRoot_DenHint";
    });
    RegisterDenHintTemplates(engine);
    goalConfig.ActionParams.Category = CategoryID::Flowers;
  }
  void TearDown() override {
    DenEventHintcontroller::SetServices({});
    BoardFixture::TearDown();
  }

 public:
  // A matchable, draggable type of that level and category (or chain), with `count` objects on the
  // board, the first `dead` of them on dead land.
  void Group(const std::string& name, int level, int count, CategoryID category = CategoryID::Flowers,
             const std::string& chain = "", int dead = 0) {
    const auto definition = Define(name);
    definition->MatchRecipe =
        std::make_shared<MatchRecipe>(ExcelRowData(std::vector<ExcelCellData>(kDataCombosColumnCount)));
    definition->ItemLevel = level;
    definition->Categories = std::vector<CategoryID>{category};
    definition->m_locKey_Chain = chain;
    auto& lists = registries.drawnObjectLists;
    if (!lists.ContainsKey(definition)) lists.Add(definition, {});
    for (int i = 0; i < count; ++i) {
      DrawnObject* object = MakeObject(name);
      object->gameObject().SetName(name + "_" + std::to_string(i));
      const int x = nextCell % 12;
      const int y = nextCell / 12;
      ++nextCell;
      object->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
      if (i < dead) {
        At(x, y).MakeDead(2);  // the object now carries dead land
        EXPECT_TRUE(object->Dead());
      }
      lists.Find(definition)->emplace_back(object);
    }
  }

 protected:
  DenEventHintcontroller& Controller(int maximum = 3) {
    platform::GameObject* object = engine.InstantiateTemplate(DenEventHintcontroller::kTemplateName);
    auto* controller = object->GetComponent<DenEventHintcontroller>();
    controller->maximumActiveHints = maximum;
    return *controller;
  }

  // The marked group as "name xcount".
  static std::string Marked(const DenEventHintcontroller& controller) {
    const auto& targets = controller.Targets();
    if (targets.empty() || !targets.front().Get()) return "none";
    return targets.front().Get()->PrefabName() + " x" + std::to_string(targets.size());
  }

  BoardRegistries registries;
  Goal goalConfig;
  std::optional<LeaderboardRecordMetadata> goalRecord = LeaderboardRecordMetadata{};
  bool goalRunning = true;
  bool playable = true;
  bool expired = false;
  int nextCell = 0;
};

TEST_F(DenEventHintsTest, TheSearchChoosesTheGroupToMark) {
  struct Case {
    const char* name;
    std::function<void(DenEventHintsTest&)> board;
    std::string marked;
    std::size_t candidates;
  };
  const std::vector<Case> cases = {
      {"a group of 6 over groups of 3 and 4",
       [](DenEventHintsTest& t) {
         t.Group("Three", 2, 3);
         t.Group("Four", 1, 4);
         t.Group("Six", 5, 6);
       },
       "Six x6", 1},
      {"two groups over 4: the highest level, the last found of equals",
       [](DenEventHintsTest& t) {
         t.Group("FiveLow", 1, 5);
         t.Group("FiveHighA", 3, 5);
         t.Group("FiveHighB", 3, 6);
       },
       "FiveHighB x6", 3},
      {"groups of 3 and 4 only: the lowest level",
       [](DenEventHintsTest& t) {
         t.Group("Three", 2, 3);
         t.Group("Four", 1, 4);
       },
       "Four x4", 2},
      {"two groups of 3 at levels 2 and 1",
       [](DenEventHintsTest& t) {
         t.Group("LevelTwo", 2, 3);
         t.Group("LevelOne", 1, 3);
       },
       "LevelOne x3", 2},
      {"equal levels: the first found",
       [](DenEventHintsTest& t) {
         t.Group("First", 1, 3);
         t.Group("Second", 1, 4);
       },
       "First x3", 2},
      {"a dead one of 3 leaves 2: no candidate",
       [](DenEventHintsTest& t) { t.Group("Three", 1, 3, CategoryID::Flowers, "", 1); }, "none", 0},
      {"another category does not count", [](DenEventHintsTest& t) { t.Group("Rocks", 1, 6, CategoryID::Dragons); },
       "none", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on cells of its own; the lists hold only its objects.
    registries.drawnObjectLists.Clear();
    c.board(*this);
    const DenHintSearch::Result result = DenHintSearch::Find(registries.drawnObjectLists, CategoryID::Flowers, "");
    EXPECT_EQ(result.candidates.size(), c.candidates);
    const std::string marked =
        result.targets.empty() ? "none"
                               : result.targets.front()->PrefabName() + " x" + std::to_string(result.targets.size());
    EXPECT_EQ(marked, c.marked);
  }
}

TEST_F(DenEventHintsTest, AChainGoalCountsOnlyThatChainWhateverTheCategory) {
  Group("Lily", 1, 3, CategoryID::Dragons, "Chain_Lily");
  Group("Rose", 1, 5, CategoryID::Flowers, "Chain_Rose");
  const DenHintSearch::Result result =
      DenHintSearch::Find(registries.drawnObjectLists, CategoryID::Flowers, "Chain_Lily");
  ASSERT_EQ(result.targets.size(), 3u);
  EXPECT_EQ(result.targets.front()->PrefabName(), "Lily");

  // A wish's goal by chain carries the category ANY, and is hinted by its chain.
  goalConfig.ActionParams.Category = CategoryID::ANY;
  goalConfig.ActionParams.Chain = std::string("Chain_Lily");
  DenEventHintcontroller& controller = Controller();
  Frames(15, 0.1);
  EXPECT_EQ(Marked(controller), "Lily x3");
}

TEST_F(DenEventHintsTest, TheRoutineMarksAfterItsPauseUpToTheLimitAndAMergeOrANewGoalRemovesTheMarks) {
  Group("Three", 2, 3);
  Group("Six", 5, 6);
  DenEventHintcontroller& controller = Controller(3);
  Frames(3, 0.1);
  EXPECT_EQ(controller.goalCategory, CategoryID::Flowers) << "the goal is tracked every frame";
  EXPECT_EQ(controller.ActiveEffectCount(), 0u) << "the first search waits the pause";
  Frames(10, 0.1);
  EXPECT_EQ(Marked(controller), "Six x6");
  EXPECT_EQ(controller.ActiveEffectCount(), 3u) << "at most maximumActiveHints marks";
  EXPECT_TRUE(log.Contains("HINTS: Targets are Six_0 and we have 6 of them"));

  // No search while marks show.
  const int searches = log.Count("HINTS: Generating Hints");
  Frames(30, 0.1);
  EXPECT_EQ(log.Count("HINTS: Generating Hints"), searches);

  // A merge removes the marks; the next come after the pause.
  GameActionHandler::RegisterAction(GameActionTypeID::Match, nullptr, 1);
  EXPECT_EQ(controller.ActiveEffectCount(), 0u);
  Frames(12, 0.1);
  EXPECT_EQ(controller.ActiveEffectCount(), 3u);
  // Another action changes nothing.
  GameActionHandler::RegisterAction(GameActionTypeID::Create, nullptr, 1);
  EXPECT_EQ(controller.ActiveEffectCount(), 3u);

  // A goal of another chain removes them at once.
  goalConfig.ActionParams.Chain = std::string("Chain_Other");
  Frames(1, 0.1);
  EXPECT_EQ(controller.ActiveEffectCount(), 0u);
  EXPECT_EQ(controller.goalChain, "Chain_Other");
  Frames(30, 0.1);
  EXPECT_TRUE(log.Contains("HINTS: no valid hints"));
  EXPECT_EQ(controller.ActiveEffectCount(), 0u);
}

TEST_F(DenEventHintsTest, TheGoalsEndAnAnyGoalOrTheEventLevelLeftStopTheMarks) {
  Group("Four", 1, 4);
  DenEventHintcontroller& controller = Controller();
  Frames(15, 0.1);
  ASSERT_EQ(controller.ActiveEffectCount(), 3u);
  expired = true;
  Frames(1, 0.016);
  EXPECT_EQ(controller.ActiveEffectCount(), 0u) << "the goal's end removes the marks within the frame";
  Frames(30, 0.1);
  EXPECT_EQ(controller.ActiveEffectCount(), 0u);

  expired = false;
  playable = false;
  Frames(30, 0.1);
  EXPECT_EQ(controller.ActiveEffectCount(), 0u) << "outside the playable event level";

  playable = true;
  goalConfig.ActionParams.Category = CategoryID::ANY;
  const int searches = log.Count("HINTS: Generating Hints");
  Frames(30, 0.1);
  EXPECT_EQ(log.Count("HINTS: Generating Hints"), searches) << "an ANY goal gives no hints";
}

TEST_F(DenEventHintsTest, TheStoredChoiceSwitchesTheControllerAndItsButtons) {
  Group("Four", 1, 4);
  platform::Preferences& preferences = engine.preferences();
  preferences.DeleteKey(HintManager::kPreferenceKey);
  EXPECT_TRUE(HintManager::GetDenHintsActive(engine)) << "missing: on";
  EXPECT_EQ(preferences.GetInt(HintManager::kPreferenceKey, -1), 1) << "and stored as 1";
  preferences.DeleteKey(HintManager::kPreferenceKey);

  // Without a controller a toggle changes nothing.
  HintManager::ToggleDenHints(engine);
  EXPECT_FALSE(preferences.HasKey(HintManager::kPreferenceKey));

  HintManager::InitDenHints(engine);
  Frames(2, 0.016);
  DenEventHintcontroller* controller = HintManager::Controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->gameObject().activeSelf());
  EXPECT_EQ(preferences.GetInt(HintManager::kPreferenceKey, -1), 1);
  HintManager::InitDenHints(engine);
  Frames(1, 0.016);
  EXPECT_EQ(HintManager::Controller(), controller) << "one controller";
  Frames(15, 0.1);
  ASSERT_EQ(controller->ActiveEffectCount(), 3u);

  HintTogglePanel::RegisterTemplate(engine);
  auto* panel = engine.InstantiateTemplate(HintTogglePanel::kTemplateName)->GetComponent<HintTogglePanel>();
  Frames(1, 0.016);
  EXPECT_TRUE(panel->toggleActiveButton.Get()->activeSelf());
  EXPECT_FALSE(panel->toggleInactiveButton.Get()->activeSelf());

  // Off: hidden, marks removed, no search; the buttons follow.
  panel->ToggleDenHints();
  EXPECT_EQ(preferences.GetInt(HintManager::kPreferenceKey, -1), 0);
  EXPECT_FALSE(controller->gameObject().activeSelf());
  EXPECT_EQ(controller->ActiveEffectCount(), 0u);
  EXPECT_FALSE(panel->toggleActiveButton.Get()->activeSelf());
  EXPECT_TRUE(panel->toggleInactiveButton.Get()->activeSelf());
  const int searches = log.Count("HINTS: Generating Hints");
  Frames(30, 0.1);
  EXPECT_EQ(log.Count("HINTS: Generating Hints"), searches) << "hints off stop the routine";
  // The well's every-frame call keeps the stored choice.
  HintManager::SetDenHintsActive(HintManager::GetDenHintsActive(engine));
  EXPECT_FALSE(controller->gameObject().activeSelf());

  // On again: the routine starts afresh.
  panel->ToggleDenHints();
  EXPECT_EQ(preferences.GetInt(HintManager::kPreferenceKey, -1), 1);
  EXPECT_TRUE(controller->gameObject().activeSelf());
  Frames(15, 0.1);
  EXPECT_EQ(controller->ActiveEffectCount(), 3u);

  // A scene's end takes the controller; the next well makes a new one.
  engine.Destroy(&controller->gameObject());
  Frames(1, 0.016);
  EXPECT_EQ(HintManager::Controller(), nullptr);
  HintManager::SetDenHintsActive(true);  // nothing to switch
}

}  // namespace
}  // namespace ashvale::board_test
