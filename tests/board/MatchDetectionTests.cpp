// Match detection: the claim-based flood fill over the four edge neighbours of the cells an object
// covers, alike objects by definition or recipe input category, the thresholds, the off-grid search
// and the release of claims.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MergeTestSupport.h"
#include "board/MergePreferencesUtils.h"
#include "board/ObjectTween.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "economy/Currencies.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {
namespace {

using Coord = std::pair<int, int>;

// Fixture for a 7 by 7 board, so coordinates run from 0 to 6. Plant_1 merges along its chain up to
// Plant_3, which ends it and has no recipe, while Stone_1 stands alone as the object that is not
// alike. Tests change definitions and the game context on top of this.
class MatchDetectionTest : public MergeFixture {
 protected:
  void SetUp() override {
    MergeFixture::SetUp();
    BuildFullBoard(7, 7);
    DefineChain({"Plant_1", "Plant_2", "Plant_3"});
    DefineObject("Stone_1");
  }

  // Counts claims from the objects' own states rather than from the requester's list, so comparing
  // the two shows whether a claim was kept without a partner entry, or a partner listed without a
  // claim.
  static int Claimed(const std::vector<DrawnObject*>& objects) {
    int n = 0;
    for (const DrawnObject* object : objects) n += object->State() == MatchStateID::ReservedForMatch ? 1 : 0;
    return n;
  }

  // Two plants side by side at (x, y) and (x + 1, y), and a plant at the corner whose search runs
  // around the cell above the first of them.
  struct AimedPair {
    DrawnObject* a;
    DrawnObject* b;
    DrawnObject* requester;
  };
  // Only the target moves; the requester itself stays on (0, 0). With (4, 4) the target is (4, 5):
  // its lower neighbour is a, and b is reached from a's right edge, which gives two partners. The
  // pair must leave room on the board for x + 1 and y + 1, and must not touch (0, 0).
  AimedPair SearchAroundAPair(int x, int y) {
    AimedPair pair{Put("Plant_1", x, y), Put("Plant_1", x + 1, y), Put("Plant_1", 0, 0)};
    pair.requester->SetTargetMetaCell(MetaCell(*board, x, y + 1, 1, 1));
    pair.requester->CheckForMatchPartners();
    return pair;
  }

  // A 2 x 2 tree that merges into the next tree.
  void DefineTreeMerge() {
    // Both stages cover four cells, so a test can check edges that belong to different cells of
    // one object.
    DefineObject("Tree_1", 2, 2);
    DefineObject("Tree_2", 2, 2);
    LoadRecipes({{{"Match_Input_Item", "Tree_1"}, {"Default_Output", "Tree_2"}}});
  }

  // Makes the current area a home area and sets the camp's merge preferences. The lambdas capture
  // the flags by value because the context calls them after this function has returned.
  void InstallCamp(bool preferMerge5, bool overlap = false, bool chainReactions = true) {
    MatchGameContext context;
    context.inAHomeArea = [] { return true; };
    context.preferDragonMerge5 = [preferMerge5] { return preferMerge5; };
    context.campMergeRequiresOverlapToInitiate = [overlap] { return overlap; };
    context.campAllowChainReactions = [chainReactions] { return chainReactions; };
    InstallGameContext(std::move(context));
  }
};

// One layout of alike plants and the partner count it should give. The requester is not counted,
// so two partners stand for a merge of three objects.
struct ShapeCase {
  const char* name;
  Coord requester;
  std::vector<Coord> others;
  std::size_t partners;  // after the search (0: too few, every claim released)
};

// Each layout is searched from the requester's own cell. In "gap of one cell" the flood goes from
// (0, 6) to (1, 6) and stops at the empty (2, 6), so (3, 6) is out of reach. That leaves one
// partner, fewer than the two needed, and its claim is given back: the count is 0, not 1.
TEST_F(MatchDetectionTest, FloodFindsEdgeConnectedAlikeObjectsOnly) {
  const ShapeCase cases[] = {
      {"L shape", {1, 1}, {{2, 1}, {2, 2}}, 2},
      {"corner touch only", {1, 1}, {{2, 2}, {3, 3}}, 0},
      {"two alike", {1, 1}, {{1, 2}}, 0},
      {"row of five from one end", {0, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 4},
      {"row of five from the middle", {2, 0}, {{0, 0}, {1, 0}, {3, 0}, {4, 0}}, 4},
      {"chain through a bend", {0, 3}, {{1, 3}, {1, 4}, {1, 5}, {2, 5}}, 4},
      {"gap of one cell", {0, 6}, {{1, 6}, {3, 6}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnObject* requester = Put("Plant_1", c.requester.first, c.requester.second);
    std::vector<DrawnObject*> others;
    for (const auto& [x, y] : c.others) others.push_back(Put("Plant_1", x, y));

    requester->CheckForMatchPartners();
    EXPECT_EQ(requester->MatchPartners().size(), c.partners);
    EXPECT_EQ(requester->EnoughMatchPartners(), c.partners >= 2);
    // For the layouts with 0 partners this also proves that claims made along the way were undone,
    // since an object left reserved would be counted here.
    EXPECT_EQ(Claimed(others), static_cast<int>(c.partners));
    EXPECT_EQ(requester->State(), MatchStateID::Idle) << "the requester never claims itself";

    // Every layout uses the same board, so the claims are released and all its plants destroyed,
    // with a frame run afterwards, before the next one is placed. A leftover plant would join the
    // next flood.
    requester->ClearMatchPartners();
    EXPECT_EQ(Claimed(others), 0);
    requester->DestroyDrawnObject(DeathReasonID::None);
    for (DrawnObject* other : others) other->DestroyDrawnObject(DeathReasonID::None);
    Frames(1);
  }
}

// The partners come in the order of a depth-first walk that goes on from each alike object to its
// left, right, lower and upper neighbours in turn, however the alike, other and empty cells lie.
TEST_F(MatchDetectionTest, PartnersComeInTheOrderOfADepthFirstWalk) {
  struct Layout {
    const char* name;
    Coord requester;
    unsigned seed;  // 0: every cell alike
  };
  for (const Layout& layout : {Layout{"full board, from the middle", {3, 3}, 0}, Layout{"full board, from a corner", {0, 6}, 0},
                              Layout{"scattered, from the middle", {3, 3}, 11}, Layout{"scattered, from an edge", {0, 2}, 30},
                              Layout{"scattered, from a corner", {6, 0}, 47}}) {
    SCOPED_TRACE(layout.name);
    std::vector<DrawnObject*> placed;
    DrawnObject* requester = Put("Plant_1", layout.requester.first, layout.requester.second);
    unsigned state = layout.seed;
    for (int x = 0; x < 7; ++x) {
      for (int y = 0; y < 7; ++y) {
        // The requester's cell is already taken. It is skipped before the generator advances, so
        // it uses up no number of the sequence.
        if (Coord{x, y} == layout.requester) continue;
        // A linear congruential step: unsigned arithmetic wraps without undefined behaviour, and
        // the same seed yields the same layout on every run. The pick below uses the bits from 16
        // upward because the low bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        // Picks 0 and 1 place a plant, 2 a stone, and 3 leaves the cell empty.
        const unsigned pick = layout.seed == 0 ? 0 : (state >> 16) % 4;  // alike twice as often as either other
        if (pick <= 1) placed.push_back(Put("Plant_1", x, y));
        else if (pick == 2) placed.push_back(Put("Stone_1", x, y));
      }
    }
    // The walk, written plainly.
    std::vector<const DrawnObject*> expected;
    std::vector<const Cell*> visited;
    // The type is std::function because the lambda calls itself by name. A cell is marked as
    // visited before its occupant is looked at, so cells with other objects or none are also
    // handled once, and the recursion ends even on a board full of plants.
    const std::function<void(const Cell*)> visit = [&](const Cell* cell) {
      if (!cell || std::find(visited.begin(), visited.end(), cell) != visited.end()) return;
      visited.push_back(cell);
      const DrawnObject* occupant = cell->Occupant();
      // The requester's cell ends a branch when the walk comes back to it. Its neighbours are
      // already the starting points of the loop below, and it must not be listed as its own
      // partner.
      if (!occupant || occupant == requester || occupant->Definition() != requester->Definition()) return;
      expected.push_back(occupant);
      for (const Cell* next : {cell->Left(), cell->Right(), cell->Down(), cell->Up()}) visit(next);
    };
    const Cell& start = At(layout.requester.first, layout.requester.second);
    for (const Cell* next : {start.Left(), start.Right(), start.Down(), start.Up()}) visit(next);
    // The search drops its partners when there are fewer than two, so the expected list has to do
    // the same.
    if (expected.size() < 2) expected.clear();

    requester->CheckForMatchPartners();
    std::vector<const DrawnObject*> found;
    for (const auto& handle : requester->MatchPartners()) found.push_back(handle.Get());
    EXPECT_EQ(found, expected);
    // Without this check a layout with too few plants would compare two empty lists and pass
    // without testing any order.
    EXPECT_GE(expected.size(), 2u) << "the layout gives the search partners";

    requester->ClearMatchPartners();
    requester->DestroyDrawnObject(DeathReasonID::None);
    for (DrawnObject* object : placed) object->DestroyDrawnObject(DeathReasonID::None);
    Frames(1);
  }
}

// The rectangles decide the result. The requester covers x 0 to 1 and y 0 to 1, the right tree x 2
// to 3 and y 1 to 2, and the upper tree x 0 to 1 and y 2 to 3. The corner tree starts at (4, 3),
// diagonal to the right tree's cell (3, 2), so no edge leads to it.
TEST_F(MatchDetectionTest, BigObjectsTouchAlongAnyEdgeOfTheirRectangle) {
  DefineTreeMerge();
  DrawnObject* requester = Put("Tree_1", 0, 0);
  DrawnObject* right = Put("Tree_1", 2, 1);   // shares one cell of edge with the requester
  DrawnObject* corner = Put("Tree_1", 4, 3);  // touches the right one at a corner only
  DrawnObject* above = Put("Tree_1", 0, 2);
  requester->CheckForMatchPartners();
  ASSERT_EQ(requester->MatchPartners().size(), 2u);
  // Column by column, bottom to top: the upper left cell's top edge comes before the right column.
  EXPECT_EQ(requester->MatchPartners()[0].Get(), above);
  // The upper tree also borders the right one, at (1, 2) and (2, 2), so going on from the upper
  // tree or returning to the requester's right column both put the right tree second.
  EXPECT_EQ(requester->MatchPartners()[1].Get(), right);
  EXPECT_EQ(corner->State(), MatchStateID::Idle);
}

TEST_F(MatchDetectionTest, OtherDefinitionsBreakTheFloodButRecipeCategoriesJoinIt) {
  // Stone_1 between the plants: not alike, so the far plant is out of reach.
  DrawnObject* requester = Put("Plant_1", 0, 0);
  DrawnObject* near = Put("Plant_1", 0, 1);
  Put("Stone_1", 1, 0);
  DrawnObject* far = Put("Plant_1", 2, 0);
  requester->CheckForMatchPartners();
  // The plant at (0, 1) is alike and touches the requester, but on its own it is one partner too
  // few, so it must be idle again as well.
  EXPECT_TRUE(requester->MatchPartners().empty());
  EXPECT_EQ(near->State(), MatchStateID::Idle);
  EXPECT_EQ(far->State(), MatchStateID::Idle);

  // A recipe input category makes the stone alike for the plant; the category rule is the
  // requester's, also for objects reached through the stone.
  definitions.at("Plant_1")->MatchRecipe->m_inputCategory = CategoryID::Bushes;
  // Both halves are needed: the plant's recipe names the category and the stone carries it. The
  // stone's own recipe is left as it was.
  definitions.at("Stone_1")->Categories = std::vector<CategoryID>{CategoryID::Bushes};
  requester->CheckForMatchPartners();
  // Right comes before up: the stone first, the plant beyond it through the stone's own walk, then
  // the plant above.
  ASSERT_EQ(requester->MatchPartners().size(), 3u);
  // The walk runs from (0, 0) right to the stone at (1, 0), on to the far plant at (2, 0), and
  // only then up to (0, 1).
  EXPECT_EQ(requester->MatchPartners()[0]->PrefabName(), "Stone_1");
  EXPECT_EQ(requester->MatchPartners()[1].Get(), far);
  EXPECT_EQ(requester->MatchPartners()[2].Get(), near);
}

TEST_F(MatchDetectionTest, TheSearchRunsAroundTheTargetAndMovingOnReleasesEveryClaim) {
  const auto [a, b, requester] = SearchAroundAPair(4, 4);
  EXPECT_EQ(requester->MatchPartners().size(), 2u);
  EXPECT_EQ(a->State(), MatchStateID::ReservedForMatch);

  // Back home: nothing touches it there, and the earlier claims are all let go.
  requester->SetTargetMetaCell(MetaCell(*board, 0, 0, 1, 1));
  // A new search starts by judging the old claims again. From (0, 0) the cells (1, 0) and (0, 1)
  // are empty, so neither earlier partner is found and both must return to Idle.
  requester->CheckForMatchPartners();
  EXPECT_TRUE(requester->MatchPartners().empty());
  EXPECT_EQ(a->State(), MatchStateID::Idle);
  EXPECT_EQ(b->State(), MatchStateID::Idle);
}

// Moves one target past two pairs of plants, at y 3 and y 5, and checks that a partner found by
// two searches in a row keeps its highlight object and its animation, while a partner lost between
// them drops both.
TEST_F(MatchDetectionTest, ARetargetKeepsTheVisualsOfPartnersFoundAgainAndReleasesTheRest) {
  // The highlights are compared by pointer alone, so a template that sets nothing up is enough.
  engine.RegisterTemplate("Highlight_SelectedObject1x1", [](platform::GameObject&) {});
  DrawnObject* a = Put("Plant_1", 3, 3);
  DrawnObject* b = Put("Plant_1", 4, 3);
  DrawnObject* d = Put("Plant_1", 3, 5);
  DrawnObject* e = Put("Plant_1", 4, 5);
  DrawnObject* requester = Put("Plant_1", 0, 0);
  const std::vector<DrawnObject*> all = {a, b, d, e};

  // The lower neighbour of (3, 4) is a, which leads to b, and the upper neighbour is d, which
  // leads to e: four partners from two separate branches.
  requester->SetTargetMetaCell(MetaCell(*board, 3, 4, 1, 1));  // between both pairs
  requester->CheckForMatchPartners();
  ASSERT_EQ(requester->MatchPartners().size(), 4u);
  std::vector<platform::GameObject*> highlights;
  for (DrawnObject* partner : all) {
    ASSERT_NE(partner->Highlight(), nullptr);
    highlights.push_back(partner->Highlight());
  }
  Frames(1);

  // Next to both pairs again, from another cell: the same highlights stay on.
  requester->SetTargetMetaCell(MetaCell(*board, 4, 4, 1, 1));
  requester->CheckForMatchPartners();
  ASSERT_EQ(requester->MatchPartners().size(), 4u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    // The same pointer means that the highlight stayed on through the retarget and was not removed
    // and made again.
    EXPECT_EQ(all[i]->Highlight(), highlights[i]);
    EXPECT_EQ(all[i]->State(), MatchStateID::ReservedForMatch);
    EXPECT_TRUE(ObjectTween::IsPlaying(all[i]->gameObject(), "PotentialMatch_ObjectAnim"));
  }
  Frames(1);

  // Below the first pair only: it keeps its visuals, the other pair is let go.
  requester->SetTargetMetaCell(MetaCell(*board, 3, 2, 1, 1));
  requester->CheckForMatchPartners();
  ASSERT_EQ(requester->MatchPartners().size(), 2u);
  EXPECT_EQ(a->Highlight(), highlights[0]);
  EXPECT_EQ(b->Highlight(), highlights[1]);
  for (DrawnObject* released : {d, e}) {
    EXPECT_EQ(released->State(), MatchStateID::Idle);
    EXPECT_EQ(released->Highlight(), nullptr);
    EXPECT_FALSE(ObjectTween::IsPlaying(released->gameObject(), "PotentialMatch_ObjectAnim"));
  }
}

// A kept preview leans toward the merge point of the search that keeps it: a search aimed at the
// same point leaves it running, one aimed at another point plays it again toward that point.
TEST_F(MatchDetectionTest, AKeptPreviewLeansTowardTheMergePointOfTheLatestSearch) {
  engine.RegisterTemplate("Highlight_SelectedObject1x1", [](platform::GameObject&) {});
  const auto [a, b, requester] = SearchAroundAPair(3, 3);
  ASSERT_EQ(requester->MatchPartners().size(), 2u);
  // Compares the tween's travel with a step of 0.4 toward the centre of cell (x, y); dividing by
  // the length makes the distance to that cell irrelevant. For a at (3, 3) and a target at (3, 4)
  // the travel is (0, 0.4). A failing ASSERT in here leaves the lambda only, and the test itself
  // goes on.
  const auto expectLeansToward = [this](DrawnObject& partner, int x, int y) {
    const platform::GameObject* animTarget = partner.LocalPositionAnimTarget();
    ASSERT_NE(animTarget, nullptr);
    const ObjectTween::Tween* move = ObjectTween::Find(*animTarget, "PotentialMatch_ObjectAnim");
    ASSERT_NE(move, nullptr);
    const platform::Vector2 toward = MetaCell(*board, x, y, 1, 1).Center() - partner.Position2D();
    const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
    EXPECT_NEAR(move->to.x - move->from.x, toward.x * 0.4f / length, 1e-5f);
    EXPECT_NEAR(move->to.y - move->from.y, toward.y * 0.4f / length, 1e-5f);
  };
  // Slot and generation must both agree: a preview that was played again could sit in the same
  // slot, and the slot number alone would not show it.
  const auto sameEntry = [](const TweenBatchRef& x, const TweenBatchRef& y) {
    return x.slot == y.slot && x.generation == y.generation;
  };
  for (DrawnObject* partner : {a, b}) expectLeansToward(*partner, 3, 4);
  const TweenBatchRef firstA = a->PreviewLeanTween();
  const TweenBatchRef firstB = b->PreviewLeanTween();
  // Two references to no tween would compare equal, and the checks for an unchanged entry below
  // would then prove nothing.
  ASSERT_NE(firstA.slot, TweenBatchRef::kNone);

  Frames(1);
  // The target is still (3, 4), so the search finds the same partners with the same merge point,
  // and the running tweens must be left as they are.
  requester->CheckForMatchPartners();
  ASSERT_EQ(requester->MatchPartners().size(), 2u);
  EXPECT_TRUE(sameEntry(a->PreviewLeanTween(), firstA));
  EXPECT_TRUE(sameEntry(b->PreviewLeanTween(), firstB));
  for (DrawnObject* partner : {a, b}) expectLeansToward(*partner, 3, 4);

  Frames(1);
  // The merge point moves one cell to the right: b now lies straight below it and a diagonally.
  // Both directions change, so both previews need a new entry.
  requester->SetTargetMetaCell(MetaCell(*board, 4, 4, 1, 1));
  requester->CheckForMatchPartners();
  ASSERT_EQ(requester->MatchPartners().size(), 2u);
  EXPECT_FALSE(sameEntry(a->PreviewLeanTween(), firstA));
  EXPECT_FALSE(sameEntry(b->PreviewLeanTween(), firstB));
  for (DrawnObject* partner : {a, b}) expectLeansToward(*partner, 4, 4);
}

// A partner found again plays its preview anew when the preview has gone since the last search,
// whatever took it: the search remembers where a partner's tweens are, never what they were.
TEST_F(MatchDetectionTest, ARetargetPlaysAgainThePreviewsThatWereTakenAway) {
  engine.RegisterTemplate("Highlight_SelectedObject1x1", [](platform::GameObject&) {});
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the engine and the
    // partner are passed in.
    void (*takeAway)(platform::Engine&, DrawnObject&);
  };
  const Case cases[] = {
      {"every tween stopped", [](platform::Engine&, DrawnObject& partner) { ObjectTween::Stop(partner.gameObject()); }},
      {"the tweens destroyed",
       [](platform::Engine& running, DrawnObject& partner) {
         running.DestroyImmediate(partner.gameObject().GetComponent<ObjectTween>());
       }},
      {"the tweens destroyed at the frame's end",
       [](platform::Engine& running, DrawnObject& partner) {
         running.Destroy(partner.gameObject().GetComponent<ObjectTween>());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [a, b, requester] = SearchAroundAPair(3, 3);
    ASSERT_EQ(requester->MatchPartners().size(), 2u);
    ASSERT_TRUE(ObjectTween::IsPlaying(a->gameObject(), "PotentialMatch_ObjectAnim"));

    // Only a loses its tweens. b's preview is left alone, and the check at the end shows that it
    // still plays next to the restarted one.
    c.takeAway(engine, *a);
    // The deferred Destroy takes effect at the end of a frame, so the frame has to pass before the
    // preview can be expected to be gone. The ASSERT below confirms this before the new search, as
    // otherwise a surviving tween could pass for a restarted one.
    Frames(1);
    ASSERT_FALSE(ObjectTween::IsPlaying(a->gameObject(), "PotentialMatch_ObjectAnim"));
    requester->SetTargetMetaCell(MetaCell(*board, 4, 4, 1, 1));
    requester->CheckForMatchPartners();
    ASSERT_EQ(requester->MatchPartners().size(), 2u);
    EXPECT_TRUE(ObjectTween::IsPlaying(a->gameObject(), "PotentialMatch_ObjectAnim"));
    EXPECT_TRUE(ObjectTween::IsPlaying(b->gameObject(), "PotentialMatch_ObjectAnim"));

    requester->ClearMatchPartners();
    for (DrawnObject* object : {a, b, requester}) object->DestroyDrawnObject(DeathReasonID::None);
    Frames(1);
  }
}

// The flood meets the free plant on the right before the busy one above. The busy one refuses the
// claim, so a single partner remains and its claim is released: free1 ends up Idle each time, and
// the busy object keeps the state it had.
TEST_F(MatchDetectionTest, ObjectsThatAreBusyAreNeverClaimed) {
  const MatchStateID busy[] = {MatchStateID::Matching,        MatchStateID::FlyingToUI,
                               MatchStateID::Dying,           MatchStateID::BeingCarried,
                               MatchStateID::ReservedByEnemy, MatchStateID::SwoopingToCell,
                               MatchStateID::ReservedForMatch};
  DrawnObject* requester = Put("Plant_1", 1, 1);
  DrawnObject* free1 = Put("Plant_1", 2, 1);
  DrawnObject* other = Put("Plant_1", 1, 2);
  for (const MatchStateID state : busy) {
    SCOPED_TRACE(ToString(state));
    // The state is set directly, without the action that would normally lead to it.
    // ReservedForMatch is in the list too: here the claim did not come from this requester's
    // search, so it counts as taken.
    other->SetMatchState(state);
    requester->CheckForMatchPartners();
    EXPECT_TRUE(requester->MatchPartners().empty());
    EXPECT_EQ(free1->State(), MatchStateID::Idle);
    EXPECT_EQ(other->State(), state);
  }
  // A partner under off-grid re-check may be claimed again.
  other->SetStateForOffGridRematchTest();
  requester->CheckForMatchPartners();
  EXPECT_EQ(requester->MatchPartners().size(), 2u);
}

// A kind of object with a claim and a wake-up of its own: the search must go through them.
class OwnRulesObject : public DrawnObject {
 public:
  bool refuseClaims = false;
  int wakeUps = 0;
  bool TryClaimForMatch(const DrawnObject* requesterToIgnore) override {
    return !refuseClaims && DrawnObject::TryClaimForMatch(requesterToIgnore);
  }
  void WakeUp(StayAwake /*stayAwakeOnIdle*/) override { ++wakeUps; }
};

TEST_F(MatchDetectionTest, ADerivedKindClaimsAndWakesByItsOwnRules) {
  struct Case {
    const char* name;
    bool refuse;
    std::size_t partners;
  };
  // The derived object sits between the requester and the last plant: refusing, it cuts the chain.
  const Case cases[] = {{"claimed", false, 3}, {"refusing", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnObject* requester = Put("Plant_1", 0, 0);
    DrawnObject* near = Put("Plant_1", 0, 1);
    // Built step by step because the object needs the derived component. It gets its definition,
    // position and cells first, and MainInitialization runs last, when all of these are in place.
    auto* own = engine.CreateGameObject("Plant_1")->AddComponent<OwnRulesObject>();
    own->SetDefinition(definitions.at("Plant_1"));
    const MetaCell cells(*board, 1, 0, 1, 1);
    own->SetRootPosition(cells.Center());
    own->OccupyMetaCell(cells);
    own->MainInitialization();
    DrawnObject* far = Put("Plant_1", 2, 0);
    own->refuseClaims = c.refuse;
    // The steps above may have woken the object already. Starting from zero here leaves only the
    // wake-ups of the search and the release in the count.
    own->wakeUps = 0;

    requester->CheckForMatchPartners();
    // When claimed, the derived object at (1, 0) leads on to the plant at (2, 0), and with the one
    // at (0, 1) that makes three partners. When it refuses, only the plant at (0, 1) remains,
    // which is too few.
    EXPECT_EQ(requester->MatchPartners().size(), c.partners);
    EXPECT_EQ(own->State(), c.refuse ? MatchStateID::Idle : MatchStateID::ReservedForMatch);
    EXPECT_EQ(far->State(), c.refuse ? MatchStateID::Idle : MatchStateID::ReservedForMatch);
    EXPECT_EQ(own->wakeUps, c.refuse ? 0 : 1) << "a claim wakes it through its own wake-up";

    requester->ClearMatchPartners();
    EXPECT_EQ(own->State(), MatchStateID::Idle);
    EXPECT_EQ(own->wakeUps, c.refuse ? 0 : 2) << "and so does the release";
    // A braced list in a range-based for needs a single element type, hence the cast to the base
    // pointer.
    for (DrawnObject* object : {requester, near, static_cast<DrawnObject*>(own), far})
      object->DestroyDrawnObject(DeathReasonID::None);
    Frames(1);
  }
}

// An object's cells can change between searches, by a move or by a new definition with another
// size. The flood must take them as they are when it reaches the object.
TEST_F(MatchDetectionTest, TheFloodGoesOnFromTheCellsAnObjectStandsOnNow) {
  DefineTreeMerge();
  DrawnObject* plant = Put("Plant_1", 2, 3);
  DrawnObject* tree = Put("Tree_1", 4, 0);
  DrawnObject* requester = Put("Plant_1", 6, 6);
  // All four objects stay on the board for every case; only the requester and the mover are given
  // new places and definitions.
  DrawnObject* mover = Put("Plant_1", 6, 4);
  struct Place {
    const char* prefab;
    MetaCell cells;
  };
  struct Case {
    const char* name;
    Place requesterAt;
    std::vector<Place> moves;                  // the mover's, in turn
    std::vector<const DrawnObject*> partners;  // none: too few
  };
  // The mover touches the requester; the flood goes on from the cells the mover stands on after its
  // last move, not from those it stood on before.
  const Case cases[] = {
      {"moved next to the plant",
       {"Plant_1", MetaCell(*board, 2, 5, 1, 1)},
       {{"Plant_1", MetaCell(*board, 2, 4, 1, 1)}},
       {mover, plant}},
      {"moved away from the plant", {"Plant_1", MetaCell(*board, 0, 5, 1, 1)}, {{"Plant_1", MetaCell(*board, 0, 4, 1, 1)}}, {}},
      {"grown where it stood, up to the tree",
       {"Tree_1", MetaCell(*board, 0, 0, 2, 2)},
       {{"Plant_1", MetaCell(*board, 2, 0, 1, 1)}, {"Tree_1", MetaCell(*board, 2, 0, 2, 2)}},
       {mover, tree}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    requester->SetDefinition(definitions.at(c.requesterAt.prefab));
    requester->OccupyMetaCell(c.requesterAt.cells);
    // The last case needs two moves. The mover first takes (2, 0) as a plant, then becomes a 2 x 2
    // tree at the same root and covers x 2 to 3. Walking on from the old single cell would reach
    // only the empty (3, 0) and miss the tree that starts at x 4.
    for (const Place& move : c.moves) {
      mover->SetDefinition(definitions.at(move.prefab));
      mover->OccupyMetaCell(move.cells);
    }
    requester->CheckForMatchPartners();
    std::vector<const DrawnObject*> found;
    for (const auto& handle : requester->MatchPartners()) found.push_back(handle.Get());
    EXPECT_EQ(found, c.partners);
    // Gives the mover and its neighbours back before the next case moves them; an object still
    // reserved from this case would be a claimed one in the next.
    requester->ClearMatchPartners();
  }
}

// An object swooping to its cell is normally busy. The exception is a swoop directed by the player
// that has nearly arrived: at an offset of 0.1 the search claims it, at 0.5 it keeps swooping. The
// two cases only bracket the limit and do not fix its exact value.
TEST_F(MatchDetectionTest, APlayerDirectedSwoopCloseToItsEndIsFinishedAndClaimed) {
  struct Case {
    float offset;
    bool claimed;
  };
  const Case cases[] = {{0.1f, true}, {0.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    DrawnObject* requester = Put("Plant_1", 2, 3);
    Put("Plant_1", 2, 4);
    DrawnObject* swooping = Put("Plant_1", 3, 3);
    // Released off the board: the object swoops back to its cells, directed by the player.
    swooping->SetRootPosition(platform::Vector2{-100.0f, -100.0f});
    swooping->PlayerDroppedFromDrag();
    ASSERT_EQ(swooping->State(), MatchStateID::SwoopingToCell);
    // Places the object beside its end point by hand instead of running frames, so the distance at
    // the moment of the search is exact.
    swooping->SetRootPosition(swooping->TargetMetaCell()->Center() + platform::Vector2{c.offset, 0.0f});

    requester->CheckForMatchPartners();
    // Without the swooping object only the plant at (2, 4) is left, one too few, so the list is
    // empty and not of size 1.
    EXPECT_EQ(requester->MatchPartners().size(), c.claimed ? 2u : 0u);
    EXPECT_EQ(swooping->State(), c.claimed ? MatchStateID::ReservedForMatch : MatchStateID::SwoopingToCell);
    requester->ClearMatchPartners();
    for (DrawnObject* object : Live("Plant_1")) object->DestroyDrawnObject(DeathReasonID::None);
    Frames(1);
  }
}

TEST_F(MatchDetectionTest, ReleasingAPartnerInAnUnexpectedStateIsReportedAndItGoesIdle) {
  DrawnObject* requester = Put("Plant_1", 1, 1);
  DrawnObject* a = Put("Plant_1", 2, 1);
  Put("Plant_1", 1, 2);
  requester->CheckForMatchPartners();
  ASSERT_EQ(requester->MatchPartners().size(), 2u);
  // Takes the partner out of ReservedForMatch behind the requester's back. The release reports
  // that one object and still sets it to Idle; the other partner is in the expected state, so
  // there is exactly one error.
  a->SetMatchState(MatchStateID::Matching);
  requester->ClearMatchPartners();
  const auto errors = log.Errors();
  log.Clear();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Invalid match state observed during a merge of drawn objects"), std::string::npos);
  EXPECT_EQ(a->State(), MatchStateID::Idle);
}

// Three dragons give two partners. That is enough by the normal rule but not by the rule of five,
// which asks for four partners and applies only when the preference and the camp come together.
TEST_F(MatchDetectionTest, DragonsAndEggsNeedFiveWithThePreferenceInTheCampOnly) {
  DefineChain({"Dragon_1", "Dragon_2"});
  definitions.at("Dragon_1")->Categories = std::vector<CategoryID>{CategoryID::Dragons};
  DrawnObject* requester = Put("Dragon_1", 1, 1);
  Put("Dragon_1", 2, 1);
  Put("Dragon_1", 1, 2);

  struct Case {
    const char* name;
    bool camp;
    bool preference;
    bool enoughWithThree;
  };
  const Case cases[] = {
      {"camp, preference on", true, true, false},
      {"camp, preference off", true, false, true},
      {"normal level, preference on", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.camp) {
      InstallCamp(c.preference);
    } else {
      // This context has the preference but no home area, which separates the two conditions.
      MatchGameContext context;
      context.preferDragonMerge5 = [] { return true; };
      InstallGameContext(std::move(context));
    }
    requester->CheckForMatchPartners();
    EXPECT_EQ(requester->EnoughMatchPartners(), c.enoughWithThree);
    EXPECT_EQ(requester->MatchPartners().empty(), !c.enoughWithThree) << "too few partners keep no claim";
    requester->ClearMatchPartners();
  }

  // The two new dragons at (3, 1) and (1, 3) are reached through the first two, which makes four
  // partners and, with the requester, five objects.
  InstallCamp(true);
  Put("Dragon_1", 3, 1);
  Put("Dragon_1", 1, 3);
  requester->CheckForMatchPartners();
  EXPECT_EQ(requester->MatchPartners().size(), 4u);
  EXPECT_TRUE(requester->EnoughMatchPartners());
}

// Both groups consist of two essences and one egg, and the camp prefers merges of five. They
// differ only in the side on which the egg lies, so the visiting order alone decides whether three
// objects are enough.
TEST_F(MatchDetectionTest, TheFirstPartnerFoundDecidesTheFiveRule) {
  // An essence whose recipe takes eggs: an egg found first asks for five objects.
  DefineChain({"Essence_1", "Essence_2"});
  DefineObject("Egg_1")->Categories = std::vector<CategoryID>{CategoryID::Eggs};
  definitions.at("Essence_1")->MatchRecipe->m_inputCategory = CategoryID::Eggs;
  InstallCamp(true);

  // Left is visited before right.
  DrawnObject* requester = Put("Essence_1", 2, 2);
  Put("Egg_1", 1, 2);
  Put("Essence_1", 3, 2);
  // The egg at (1, 2) is the left neighbour and is found first, so five objects are needed and
  // three do not suffice.
  requester->CheckForMatchPartners();
  EXPECT_FALSE(requester->EnoughMatchPartners());

  DrawnObject* other = Put("Essence_1", 5, 5);
  Put("Essence_1", 4, 5);
  Put("Egg_1", 6, 5);
  // Here the left neighbour at (4, 5) is an essence. The egg comes second and no longer raises the
  // number needed.
  other->CheckForMatchPartners();
  ASSERT_EQ(other->MatchPartners().size(), 2u);
  EXPECT_EQ(other->MatchPartners()[0]->PrefabName(), "Essence_1");
  EXPECT_TRUE(other->EnoughMatchPartners());
}

// Each target has at least two alike objects within reach, so by the normal rule every case would
// find enough. The empty target and the one held by the stone fail because of the overlap rule
// alone.
TEST_F(MatchDetectionTest, MergeByOverlapAsksForADropOntoAlikeObjects) {
  InstallCamp(false, /*overlap=*/true);
  ASSERT_TRUE(DrawnObject::MergeRequiresOverlap(board->Context()));
  DrawnObject* requester = Put("Plant_1", 0, 0);
  DrawnObject* onTarget = Put("Plant_1", 3, 3);
  Put("Plant_1", 4, 3);
  Put("Plant_1", 1, 5);
  Put("Plant_1", 2, 5);
  Put("Stone_1", 1, 4);

  struct Case {
    const char* name;
    MetaCell target;
    int depth;
    bool finds;
  };
  // The target (3, 3) is held by a plant that itself counts as a partner, and with the one at (4,
  // 3) the two needed are there. The output of a merge, with a depth of 1, is exempt from the
  // overlap rule and may start from the empty cell (2, 3).
  const Case cases[] = {
      {"empty target next to alike objects", MetaCell(*board, 2, 3, 1, 1), 0, false},
      {"target held by another kind", MetaCell(*board, 1, 4, 1, 1), 0, false},
      {"target held by an alike object", MetaCell(*board, 3, 3, 1, 1), 0, true},
      {"merge output on an empty target", MetaCell(*board, 2, 3, 1, 1), 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A depth of 0 stands for a move by the player, a higher one for an object that came out of a
    // merge.
    requester->ChainReactionDepth = c.depth;
    requester->SetTargetMetaCell(c.target);
    requester->CheckForMatchPartners();
    EXPECT_EQ(requester->EnoughMatchPartners(), c.finds);
    requester->ClearMatchPartners();
  }
  EXPECT_EQ(onTarget->State(), MatchStateID::Idle);
}

// The preference and the place are both required. The last check switches the preference off with
// the same context still installed, so its current value is read on each query.
TEST_F(MatchDetectionTest, TheDragonHouseAsksForOverlapOnlyInsideIt) {
  merge->dragonHouseOverlap = true;
  EXPECT_FALSE(DrawnObject::MergeRequiresOverlap(board->Context())) << "outside the dragon house";
  MatchGameContext context;
  context.inADragonHouseArea = [] { return true; };
  InstallGameContext(std::move(context));
  EXPECT_TRUE(DrawnObject::MergeRequiresOverlap(board->Context()));
  merge->dragonHouseOverlap = false;
  EXPECT_FALSE(DrawnObject::MergeRequiresOverlap(board->Context()));
}

TEST_F(MatchDetectionTest, WithChainReactionsOffInTheCampAMergeOutputFindsNoPartners) {
  DrawnObject* output = Put("Plant_1", 1, 1);
  Put("Plant_1", 2, 1);
  Put("Plant_1", 1, 2);
  // Marks the plant as a merge output. With two alike neighbours it would otherwise find enough
  // partners.
  output->ChainReactionDepth = 1;
  InstallCamp(false, false, /*chainReactions=*/false);
  ASSERT_TRUE(MergePreferencesUtils::IsChainReactionNotAllowed(board->Context()));
  output->CheckForMatchPartners();
  EXPECT_TRUE(output->MatchPartners().empty());

  // The context and the neighbours stay the same, so the depth alone is what blocked the first
  // search.
  output->ChainReactionDepth = 0;
  output->CheckForMatchPartners();
  EXPECT_EQ(output->MatchPartners().size(), 2u) << "a move by the player still merges";
}

TEST_F(MatchDetectionTest, DisabledMatchingAndUnmatchableDefinitionsNeverSearch) {
  DrawnObject* requester = Put("Plant_3", 1, 1);  // the end of its chain: no recipe
  Put("Plant_3", 2, 1);
  Put("Plant_3", 1, 2);
  requester->CheckForMatchPartners();
  EXPECT_TRUE(requester->MatchPartners().empty());

  DrawnObject* plant = Put("Plant_1", 4, 4);
  Put("Plant_1", 5, 4);
  Put("Plant_1", 4, 5);
  // The plant at (4, 4) has two alike neighbours and a recipe, so an empty result comes from this
  // switch.
  DEBUG::DisableMatching = true;
  plant->CheckForMatchPartners();
  EXPECT_TRUE(plant->MatchPartners().empty());
}

TEST_F(MatchDetectionTest, AnObjectUnlockedWithGemsNeverMergesInTheCamp) {
  testing_support::OwnSlot<Currencies> wallet;
  auto behavior = std::make_shared<OnTapBehaviorDefinition>();
  behavior->OnTapGemCost = 5;
  definitions.at("Plant_1")->TapBehavior = behavior;
  InstallCamp(false);
  // The balance covers the tap cost of 5, so confirming the payment can go through and mark the
  // object as unlocked with gems.
  Currencies::Credit(CurrencyID::Premium, 10);
  DrawnObject* requester = Put("Plant_1", 1, 1);
  Put("Plant_1", 2, 1);
  DrawnObject* unlocked = Put("Plant_1", 1, 2);
  unlocked->TapPaymentConfirmed();
  ASSERT_TRUE(unlocked->WasUnlockedWithGems());

  requester->CheckForMatchPartners();
  // Leaving out the unlocked plant at (1, 2) leaves just the one at (2, 1), which is too few for a
  // merge.
  EXPECT_TRUE(requester->MatchPartners().empty()) << "it is never a partner";
  EXPECT_EQ(unlocked->State(), MatchStateID::Idle);
  // Now the unlocked plant has the alike neighbours (0, 2) and (1, 1). There would be enough
  // partners, so an empty list shows that it does not search at all.
  Put("Plant_1", 0, 2);
  unlocked->CheckForMatchPartners();
  EXPECT_TRUE(unlocked->MatchPartners().empty()) << "and never searches";
  definitions.at("Plant_1")->TapBehavior.reset();
}

TEST_F(MatchDetectionTest, TheSearchWithoutClaimsListsEveryCellReachedAndChangesNothing) {
  DrawnObject* requester = Put("Plant_1", 0, 0);
  DrawnObject* b = Put("Plant_1", 1, 0);
  DrawnObject* c = Put("Plant_1", 2, 0);
  DrawnObject::ObjectList found;
  // The walk goes right from (0, 0) to b, then to b's left neighbour, the requester, and after
  // that to b's right neighbour c. This variant claims nothing and fills the list passed to it,
  // which is why the states stay Idle.
  requester->CheckForMatchPartnersInCell(*requester->GetMetaCell(), found);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].Get(), b);
  EXPECT_EQ(found[1].Get(), requester) << "the requester itself is not left out";
  EXPECT_EQ(found[2].Get(), c);
  EXPECT_EQ(b->State(), MatchStateID::Idle);
  EXPECT_EQ(c->State(), MatchStateID::Idle);
}

TEST_F(MatchDetectionTest, CheckingAGivenMetaCellAddsToTheCurrentList) {
  DrawnObject* requester = Put("Plant_1", 0, 0);
  Put("Plant_1", 1, 0);
  Put("Plant_1", 5, 5);
  Put("Plant_1", 5, 4);
  // Live is expected to list the objects in the order they were placed, so index 1 is the plant at
  // (1, 0).
  DrawnObject* near = Live("Plant_1")[1];
  EXPECT_FALSE(requester->CheckForEnoughMatchPartnersWithRespectToCell(*requester->GetMetaCell()));
  EXPECT_EQ(near->State(), MatchStateID::Idle) << "too few: the claim is released";
  // From (4, 4) the right neighbour (5, 4) leads up to (5, 5), which makes two partners.
  EXPECT_TRUE(requester->CheckForEnoughMatchPartnersWithRespectToCell(MetaCell(*board, 4, 4, 1, 1)));
  EXPECT_EQ(requester->MatchPartners().size(), 2u);
  // The plant at (1, 0) was too few in the first call. Here it is added to the two partners
  // already held, and the total of three passes.
  EXPECT_TRUE(requester->CheckForEnoughMatchPartnersWithRespectToCell(*requester->GetMetaCell()));
  EXPECT_EQ(requester->MatchPartners().size(), 3u) << "added to the current list";
}

// A MetaCell meets the requirements only if each of its cells does: in the 2 x 1 area below, one
// occupied cell or one keyhole is enough to fail it. Decor and keyhole cells are both refused by
// AllowSticky::No.
TEST_F(MatchDetectionTest, MeetsRequirementsAndOverlapsLeftwardOn) {
  At(1, 1).IsDecor = true;
  const MetaCell decor(*board, 1, 1, 1, 1);
  EXPECT_TRUE(decor.MeetsRequirements(AllowOccupied::Yes, AllowDead::Yes, AllowSticky::Yes));
  EXPECT_FALSE(decor.MeetsRequirements(AllowOccupied::Yes, AllowDead::Yes, AllowSticky::No));
  At(1, 1).IsDecor = false;

  Put("Stone_1", 3, 3);
  const MetaCell occupied(*board, 3, 3, 2, 1);
  EXPECT_FALSE(occupied.MeetsRequirements(AllowOccupied::No, AllowDead::Yes, AllowSticky::Yes));
  EXPECT_TRUE(occupied.MeetsRequirements(AllowOccupied::Yes, AllowDead::No, AllowSticky::No));
  // The keyhole is put on the empty half of the area, so this failure has nothing to do with the
  // object on the other half.
  At(4, 3).IsKeyhole = true;
  EXPECT_FALSE(occupied.MeetsRequirements(AllowOccupied::Yes, AllowDead::No, AllowSticky::No));

  const MetaCell left(*board, 0, 0, 2, 1);
  EXPECT_TRUE(left.OverlapsLeftwardOn(nullptr));
  // Only the starting column counts in these checks: this area starts at x 0 like the left one,
  // and the answer is true although their rows lie three apart.
  const MetaCell sameColumn(*board, 0, 3, 2, 1);
  EXPECT_TRUE(left.OverlapsLeftwardOn(&sameColumn));
  const MetaCell right(*board, 2, 0, 1, 1);
  EXPECT_TRUE(left.OverlapsLeftwardOn(&right));
  // The area at x 2 starts to the right of the one at x 0, so the same pair gives false when asked
  // the other way round.
  EXPECT_FALSE(right.OverlapsLeftwardOn(&left));
}

// A board taller than the visit marks left by the floods before it: the marks grow while a flood
// runs, with cells still waiting to be visited.
class GrowingMarksMatchTest : public MergeFixture {
 protected:
  static constexpr int kHeight = 40;
  void SetUp() override {
    MergeFixture::SetUp();
    BuildFullBoard(3, kHeight);
    DefineChain({"Plant_1", "Plant_2"});
  }
};

TEST_F(GrowingMarksMatchTest, CellsWaitingWhileTheMarksGrowAreStillVisited) {
  // The bottom row is 35 of a board with rows 0 to 39, which leaves four rows above it for the
  // hook.
  const int bottom = kHeight - 5;
  DrawnObject* requester = Put("Plant_1", 0, bottom);
  // A first search along the bottom row marks the cells up to the row above it.
  std::vector<const DrawnObject*> expected = {Put("Plant_1", 1, bottom), Put("Plant_1", 2, bottom)};
  requester->CheckForMatchPartners();
  ASSERT_EQ(requester->MatchPartners().size(), 2u);
  requester->ClearMatchPartners();

  // Then a hook up the right column, one step left near its top: the marks grow row by row while
  // cells pushed before each growth wait for their visit.
  for (const Coord& at :
       {Coord{2, bottom + 1}, Coord{2, bottom + 2}, Coord{2, bottom + 3}, Coord{1, bottom + 3}, Coord{2, bottom + 4}})
    expected.push_back(Put("Plant_1", at.first, at.second));
  requester->CheckForMatchPartners();
  std::vector<const DrawnObject*> found;
  for (const auto& handle : requester->MatchPartners()) found.push_back(handle.Get());
  EXPECT_EQ(found, expected);
}

// ---------------------------------------------------------------------------------------------
// Off the grid

class OffGridMatchTest : public MatchDetectionTest {
 protected:
  void SetUp() override {
    MatchDetectionTest::SetUp();
    DefineObject("Critter_1", 1, 1, /*cellPlacement=*/false);
    DefineObject("Critter_2", 1, 1, false);
    LoadRecipes({{{"Match_Input_Item", "Critter_1"}, {"Default_Output", "Critter_2"}}});
  }

  // Places a critter at the centre of a cell without occupying it, so several can share one cell.
  DrawnObject* Loose(int x, int y) { return Spawn(definitions.at("Critter_1"), At(x, y).Center()); }
};

TEST_F(OffGridMatchTest, OnlyObjectsInTheSameOrEdgeAdjacentCellsAreFound) {
  DrawnObject* requester = Loose(1, 1);
  DrawnObject* sameCell = Loose(1, 1);
  requester->CheckForMatchPartners_OffGrid();
  EXPECT_TRUE(requester->MatchPartners().empty()) << "two objects of the definition: no search";
  EXPECT_EQ(sameCell->State(), MatchStateID::Idle);

  DrawnObject* diagonal = Loose(0, 2);
  DrawnObject* twoAway = Loose(3, 1);
  // Four critters exist by now, so the search does run. It finds only the one in the same cell:
  // (0, 2) touches (1, 1) at a corner, and the way to (3, 1) leads through the empty (2, 1).
  requester->CheckForMatchPartners_OffGrid();
  EXPECT_TRUE(requester->MatchPartners().empty()) << "a diagonal and a far object do not count";
  EXPECT_EQ(diagonal->State(), MatchStateID::Idle);

  // The object two cells away is reached through one in the cell between.
  DrawnObject* between = Loose(2, 1);
  requester->CheckForMatchPartners_OffGrid();
  ASSERT_EQ(requester->MatchPartners().size(), 3u);
  // The requester's own cell is searched first, then its right neighbour, and from there the next
  // cell to the right.
  EXPECT_EQ(requester->MatchPartners()[0].Get(), sameCell);
  EXPECT_EQ(requester->MatchPartners()[1].Get(), between);
  EXPECT_EQ(requester->MatchPartners()[2].Get(), twoAway);
  EXPECT_EQ(diagonal->State(), MatchStateID::Idle);
}

TEST_F(OffGridMatchTest, ARecheckKeepsPartnersFoundAgainAndReleasesTheRest) {
  DrawnObject* requester = Loose(1, 1);
  DrawnObject* a = Loose(2, 1);
  DrawnObject* b = Loose(3, 1);
  requester->CheckForMatchPartners_OffGrid();
  ASSERT_EQ(requester->MatchPartners().size(), 2u);

  // b leaves: the cell it left must not bring it back, and a alone is not enough.
  b->SetRootPosition(At(5, 5).Center());
  requester->CheckForMatchPartners_OffGrid();
  EXPECT_TRUE(requester->MatchPartners().empty());
  EXPECT_EQ(a->State(), MatchStateID::Idle);
  EXPECT_EQ(b->State(), MatchStateID::Idle);

  b->SetRootPosition(At(1, 2).Center());
  requester->CheckForMatchPartners_OffGrid();
  EXPECT_EQ(requester->MatchPartners().size(), 2u);
  // Repeats the search with nothing moved. Both partners are already ReservedForMatch, but by this
  // requester, so its own claims must not shut them out.
  requester->CheckForMatchPartners_OffGrid();
  EXPECT_EQ(requester->MatchPartners().size(), 2u);
  EXPECT_EQ(a->State(), MatchStateID::ReservedForMatch);
  EXPECT_EQ(b->State(), MatchStateID::ReservedForMatch);
}

// The mover lands on (1, 2), beside the plants' counterparts at (2, 2) and (3, 2). All three
// critters are used up by a single merge that leaves one Critter_2.
TEST_F(OffGridMatchTest, AnObjectThePlayerSwoopsNextToTwoAlikeOnesMergesWhenItArrives) {
  Loose(2, 2);
  Loose(3, 2);
  DrawnObject* mover = Loose(5, 5);
  Frames(2);
  const platform::Vector2 target = At(1, 2).Center();
  mover->SwoopOffGridTo(target.x, target.y, GreenArrow::No, UserDirected::Yes);
  // Flight and merge take an unspecified number of frames, so the test waits for the result and
  // not for a fixed time.
  ASSERT_TRUE(FramesUntil([&] { return Live("Critter_2").size() == 1; }));
  EXPECT_TRUE(Live("Critter_1").empty());
  EXPECT_EQ(merge->mergeCount, 1);

  // Without the player's direction an arrival merges nothing.
  Loose(0, 5);
  Loose(1, 5);
  DrawnObject* drifter = Loose(5, 0);
  Frames(2);
  const platform::Vector2 next = At(2, 5).Center();
  // The layout has the same shape as the first, three in a row at y 5, and the flag is the only
  // difference that matters.
  drifter->SwoopOffGridTo(next.x, next.y, GreenArrow::No, UserDirected::No);
  // No event marks a merge that does not happen, so a fixed run of frames passes before the three
  // critters and the unchanged merge count are checked.
  Frames(120);
  EXPECT_EQ(Live("Critter_1").size(), 3u);
  EXPECT_EQ(merge->mergeCount, 1);
}

}  // namespace
}  // namespace ashvale::board_test
