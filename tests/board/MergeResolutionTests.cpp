// Merge resolution: the tally, merges of 3 to 10 inputs played out through the frame loop, the
// finale's failure paths, chance drops sharing one loot orb, and merges on a built-in level with
// their game actions, leftovers, bonus outputs and chain reactions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MapTestSupport.h"
#include "MergeTestSupport.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/Component_ObjectLabel.h"
#include "board/LootOrb.h"
#include "core/LoadedXmlData.h"
#include "economy/LootTable.h"
#include "platform/engine/ParticleSystem.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {
namespace {

// ---------------------------------------------------------------------------------------------
// The tally

TEST(MergeTallyTest, InputsGiveOutputsBonusesAndLeftoversByTheTable) {
  // The columns fit together: the merge itself takes three inputs, an extra triple three more and
  // a bonus output two more, so outputs = 1 + triples + bonus. For 10 inputs that is 3 + 3 + 2 x 2
  // = 10 used and 1 + 1 + 2 = 4 outputs. For 12 it is 3 + 6 + 2 = 11 used, with one left over.
  struct Row {
    int inputs, extraTriples, bonus, leftovers, outputs, used;
  };
  const Row table[] = {
      {3, 0, 0, 0, 1, 3},   {4, 0, 0, 1, 1, 3},   {5, 0, 1, 0, 2, 5},   {6, 1, 0, 0, 2, 6},   {7, 1, 0, 1, 2, 6},
      {8, 1, 1, 0, 3, 8},   {9, 2, 0, 0, 3, 9},   {10, 1, 2, 0, 4, 10}, {11, 2, 1, 0, 4, 11}, {12, 2, 1, 1, 4, 11},
      {13, 2, 2, 0, 5, 13}, {14, 3, 1, 0, 5, 14}, {15, 2, 3, 0, 6, 15},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.inputs);
    const DrawnObject::MergeTally tally = DrawnObject::TallyMergeOutputs(row.inputs);
    EXPECT_EQ(tally.extraTriples, row.extraTriples);
    EXPECT_EQ(tally.bonusOutputs, row.bonus);
    EXPECT_EQ(tally.remainders, row.leftovers);
    EXPECT_EQ(tally.Outputs(), row.outputs);
    EXPECT_EQ(row.inputs - tally.remainders, row.used);
  }
}

// ---------------------------------------------------------------------------------------------
// Merges of n inputs on a test board

class MergeBoardTest : public MergeFixture {
 protected:
  void SetUp() override {
    MergeFixture::SetUp();
    // Twelve columns leave room for the longest row used here, ten inputs side by side on y = 1.
    BuildFullBoard(12, 4);
    DefineChain({"Plant_1", "Plant_2", "Plant_3"});
    DefineChain({"Dragon_1", "Dragon_2"});
    // The merge-five preference concerns dragons, so Dragon_1 needs this category for the refusal
    // of 3 and 4 inputs to show.
    definitions.at("Dragon_1")->Categories = std::vector<CategoryID>{CategoryID::Dragons};
    RecordActions();
  }

  // n objects in a row on y = 1 from x = 0; the leftmost is the leader. Its search and merge start.
  DrawnObject* Row(const std::string& prefab, int n) {
    DrawnObject* leader = Put(prefab, 0, 1);
    for (int x = 1; x < n; ++x) Put(prefab, x, 1);
    // The search must wait until the whole row stands, because the leader is put down first and
    // would find no neighbours yet.
    leader->CheckForMatchPartners();
    return leader;
  }

  // This is also true on a quiet board before any merge, so it is a useful wait condition only
  // after TryActivateMatch has succeeded.
  bool Settled() {
    // Objects made this frame are not in the registries yet: ask the scene.
    for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->State() != MatchStateID::Idle || !object->IsInitialized()) return false;
    return true;
  }

  // Create actions are left out, so that the expected lists hold merge actions alone and do not
  // depend on how many objects were made.
  std::vector<RecordedAction> MergeActions() const {
    std::vector<RecordedAction> out;
    for (const auto& a : actions)
      if (a.action != BoardActionID::Create) out.push_back(a);
    return out;
  }
};

struct MergeCase {
  int inputs;
  bool mergeFiveRule;  // dragons in the camp with the merge-five preference
};

// GoogleTest finds this function by the parameter's type and prints its text for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* out) {
  *out << c.inputs << (c.mergeFiveRule ? " dragons, merge five" : " plants");
}

class MergeOfNTest : public MergeBoardTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(MergeOfNTest, OutputsLeftoversBonusesAndActionsFollowTheTally) {
  const MergeCase c = GetParam();
  std::string input = "Plant_1";
  std::string output = "Plant_2";
  if (c.mergeFiveRule) {
    input = "Dragon_1";
    output = "Dragon_2";
    // The hooks answer that the player is at home and prefers merging five, which together bring
    // the stricter rule into force for the dragon cases.
    MatchGameContext context;
    context.inAHomeArea = [] { return true; };
    context.preferDragonMerge5 = [] { return true; };
    context.campAllowChainReactions = [] { return true; };
    InstallGameContext(std::move(context));
  }
  DrawnObject* leader = Row(input, c.inputs);
  // Under the merge-five rule 3 and 4 dragons are refused, while the same numbers of plants merge.
  const bool merges = !(c.mergeFiveRule && c.inputs < 5);
  ASSERT_EQ(leader->TryActivateMatch(), merges);
  if (!merges) {
    // A refused merge must leave no trace: the claimed partners are released, no input is consumed
    // and no merge action is reported.
    EXPECT_TRUE(leader->MatchPartners().empty());
    EXPECT_EQ(Live(input).size(), static_cast<std::size_t>(c.inputs));
    EXPECT_TRUE(MergeActions().empty());
    return;
  }

  ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
  const DrawnObject::MergeTally tally = DrawnObject::TallyMergeOutputs(c.inputs);
  EXPECT_EQ(Live(output).size(), static_cast<std::size_t>(tally.Outputs()));
  const auto leftovers = Live(input);
  EXPECT_EQ(leftovers.size(), static_cast<std::size_t>(tally.remainders));
  // A leftover must be marked both by its flag and by its source, so that it can be told from an
  // untouched input of the same template.
  for (const DrawnObject* leftover : leftovers) {
    EXPECT_TRUE(leftover->IsLeftoverFromMatch);
    EXPECT_EQ(leftover->Source(), ItemSource::Custom(ItemSource::CustomSourceMergeExcess));
  }
  EXPECT_EQ(merge->bonusLabelled.size(), static_cast<std::size_t>(tally.bonusOutputs));
  EXPECT_EQ(merge->mergeCount, 1);

  std::vector<RecordedAction> expected;
  // Match5Groups comes first and counts fives in the full group, leftovers included, while the
  // last action counts them in the inputs used. With 7 inputs the first reports 7 / 5 = 1; one
  // input is left over, and the 6 used give Match5Plus with 6 / 5 = 1. With 4 inputs 3 are used,
  // so there is no group action and the last one is Match3.
  if (c.inputs >= 5) expected.push_back({BoardActionID::Match5Groups, input, c.inputs / 5});
  expected.push_back({BoardActionID::Match, input, 1});
  const int used = c.inputs - tally.remainders;
  expected.push_back(used >= 5 ? RecordedAction{BoardActionID::Match5Plus, input, used / 5}
                               : RecordedAction{BoardActionID::Match3, input, 1});
  const auto got = MergeActions();
  // The sizes are asserted first because the loop below indexes both lists.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].action, expected[i].action) << i;
    EXPECT_EQ(got[i].target, expected[i].target) << i;
    EXPECT_EQ(got[i].count, expected[i].count) << i;
  }
}

std::vector<MergeCase> MergeCases() {
  std::vector<MergeCase> cases;
  // Eight group sizes, each with plants and with dragons, give sixteen cases. The dragon cases
  // with 3 and 4 inputs are the two that take the early return.
  for (int n = 3; n <= 10; ++n) {
    cases.push_back({n, false});
    cases.push_back({n, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ThreeToTen, MergeOfNTest, testing::ValuesIn(MergeCases()));

// The merge burst grows with the item level: the start size by a fifth per level above 1, and
// level squared minus one extra particles.
TEST_F(MergeBoardTest, MergeParticlesGrowWithTheItemLevel) {
  engine.RegisterTemplate("ParticleRoot_MatchLow", [](platform::GameObject& go) {
    auto* system = go.AddComponent<platform::ParticleSystem>();
    // With play on awake off the system emits nothing by itself, so the count read below is just
    // the extra particles. The start size of 2 is the base that the growth is applied to.
    system->SetPlayOnAwake(false);
    system->SetStartSize(2.0f);
  });
  struct Case {
    int level;
    float size;
    std::int64_t extra;
  };
  // Level 2 gives 2 x 1.2 = 2.4 and 4 - 1 = 3 extra particles; level 4 gives 2 x 1.6 = 3.2 and 16
  // - 1 = 15. Level 1 leaves the template as it is.
  const Case cases[] = {{1, 2.0f, 0}, {2, 2.4f, 3}, {4, 3.2f, 15}};
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    definitions.at("Plant_3")->ItemLevel = c.level;
    DrawnObject* object = Put("Plant_3", x++, 0);
    // Bursts of earlier cases may still be in the scene, so the new one is found as the system
    // that is missing from this snapshot.
    const auto before = engine.FindObjectsOfType<platform::ParticleSystem>();
    DrawnObject::CreateMatchParticlesFor(*object);
    platform::ParticleSystem* burst = nullptr;
    for (platform::ParticleSystem* system : engine.FindObjectsOfType<platform::ParticleSystem>())
      if (std::find(before.begin(), before.end(), system) == before.end()) burst = system;
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->startSize(), c.size);
    EXPECT_EQ(burst->particleCount(), c.extra);
  }
}

TEST_F(MergeBoardTest, AScorePuzzleLevelMakesOneOutputOfAnyGroup) {
  // The usual tally for four inputs is one output and one leftover. In a score puzzle the whole
  // group goes into the single output, so the fourth input is consumed too.
  game->scorePuzzle = true;
  DrawnObject* leader = Row("Plant_1", 4);
  ASSERT_TRUE(leader->TryActivateMatch());
  ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
  EXPECT_EQ(Live("Plant_2").size(), 1u);
  EXPECT_TRUE(Live("Plant_1").empty()) << "no leftover";
  EXPECT_EQ(MergeActions().back().action, BoardActionID::Match3) << "all four inputs used, fewer than five";
}

TEST_F(MergeBoardTest, PartnersGlideAFifthOfTheGapPerSixtiethAndTheFinaleWaitsForTheFarthest) {
  DrawnObject* leader = Row("Plant_1", 4);
  std::vector<DrawnObject*> partners;
  for (const auto& handle : leader->MatchPartners()) partners.push_back(handle.Get());
  ASSERT_EQ(partners.size(), 3u);
  ASSERT_TRUE(leader->TryActivateMatch());
  EXPECT_EQ(partners.back()->MatchTarget(), leader);
  EXPECT_TRUE(leader->IsMatchLeader());

  // Frames each partner needs: it moves while its gap is above the step plus 0.01 and arrives on the
  // frame it is not; the leader, updated first, sees all arrived one frame later.
  const float k = static_cast<float>(1.0 / 60.0) * 60.0f * 0.2f;
  int slowest = 0;
  for (DrawnObject* partner : partners) {
    platform::Vector2 at = partner->Position2D();
    const platform::Vector2 to = leader->Position2D();
    // The count starts at 1 for the arrival frame itself. A step leaves four fifths of the gap,
    // and the partner arrives once that rest is at most 0.01, so from a gap of 0.0125. A gap of 1
    // unit takes 20 steps and arrives on frame 21.
    int frames = 1;
    for (;;) {
      const platform::Vector2 gap = to - at;
      const platform::Vector2 step = gap * k;
      if (std::sqrt(gap.x * gap.x + gap.y * gap.y) <= std::sqrt(step.x * step.x + step.y * step.y) + 0.01f) break;
      at = at + step;
      ++frames;
    }
    slowest = std::max(slowest, frames);
  }
  std::vector<std::pair<DrawnObject*, DeathReasonID>> destroyed;
  // The reason is read inside the listener, while the object is still there. The stored pointers
  // are later compared but not followed.
  DrawnObject::OnObjectDestroy.AddListener(
      [&destroyed](DrawnObject& object) { destroyed.emplace_back(&object, object.DeathReason()); });
  // Checking just before and just after one single frame pins the finale exactly: an output one
  // frame early fails the first checks, one frame late the last.
  Frames(slowest);
  EXPECT_TRUE(destroyed.empty()) << "the finale waits for the farthest partner";
  EXPECT_EQ(Live("Plant_2").size(), 0u);
  Frames(1);
  EXPECT_EQ(Live("Plant_2").size(), 1u);
  // The partners go from the end of the list, then the leader.
  ASSERT_EQ(destroyed.size(), 4u);
  EXPECT_EQ(destroyed[0], std::make_pair(partners[2], DeathReasonID::SlaveMatched));
  EXPECT_EQ(destroyed[2], std::make_pair(partners[0], DeathReasonID::SlaveMatched));
  EXPECT_EQ(destroyed[3], std::make_pair(leader, DeathReasonID::MasterMatched));
}

TEST_F(MergeBoardTest, AnEmptyOutputListEndsTheMergeWithoutOutput) {
  DefineObject("Hollow_1");
  // A loot table without default rolls nothing.
  LootTable::LootTables["No_Such_Table"] = std::make_shared<LootTable>();
  LoadRecipes({{{"Match_Input_Item", "Hollow_1"}, {"Default_Output", "No_Such_Table"}}});
  DrawnObject* leader = Row("Hollow_1", 3);
  DeathReasonID leaderReason = DeathReasonID::None;
  DrawnObject::OnObjectDestroy.AddListener([&](DrawnObject& object) {
    // The leader is gone by the time the test can look, so its reason has to be caught during
    // destruction. A merge that ends well would give MasterMatched here.
    if (&object == leader) leaderReason = object.DeathReason();
  });
  ASSERT_TRUE(leader->TryActivateMatch());
  ASSERT_TRUE(FramesUntil([&] { return Live("Hollow_1").empty(); }));
  EXPECT_EQ(leaderReason, DeathReasonID::Error);
  LootTable::LootTables.erase("No_Such_Table");
}

TEST_F(MergeBoardTest, AnOutputWithoutDefinitionIsRetriedForAWhileThenGoesIntoAnOrb) {
  DefineObject("Haunt_1");
  // An engine template counts as a known prefab, so the name is not read as a loot table. There is
  // still no definition for it, so the merge gets an output name from which it cannot make an
  // object.
  engine.RegisterTemplate("Ghost_Root", [](platform::GameObject&) {});
  LoadRecipes({{{"Match_Input_Item", "Haunt_1"}, {"Default_Output", "Ghost_Root"}}});
  DrawnObject* leader = Row("Haunt_1", 3);
  // The handle turns false when the leader is destroyed, which the raw pointer could not show.
  const platform::Handle<DrawnObject> leaderHandle(leader);
  ASSERT_TRUE(leader->TryActivateMatch());
  Frames(40);
  EXPECT_EQ(leader->State(), MatchStateID::Matching) << "retried while the output stays unknown";
  ASSERT_TRUE(FramesUntil([&] { return !leaderHandle; }, 120));
  const auto errors = log.Errors();
  log.Clear();
  // The output is tried over many frames, but one error in total is reported, not one per attempt.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Ghost_Root"), std::string::npos);
  bool held = false;
  for (const LootOrb* orb : engine.FindObjectsOfType<LootOrb>())
    for (const auto& item : orb->Items()) held = held || item.PrefabName == "Ghost_Root";
  EXPECT_TRUE(held) << "the output reaches the player in a loot orb";
}

TEST_F(MergeBoardTest, APartnerDestroyedDuringTheGlideNoLongerHoldsTheFinale) {
  DrawnObject* leader = Row("Plant_1", 3);
  DrawnObject* far = leader->MatchPartners().back().Get();
  ASSERT_TRUE(leader->TryActivateMatch());
  // Three inputs started the merge and two are left to finish it. The requirement of three is met
  // at the start, so the output is still made.
  far->DestroyDrawnObject(DeathReasonID::None);
  ASSERT_TRUE(FramesUntil([&] { return Live("Plant_2").size() == 1; }, 120));
}

TEST_F(MergeBoardTest, PartnersOfALeaderThatVanishedGoBackToIdle) {
  DrawnObject* leader = Row("Plant_1", 3);
  DrawnObject* partner = leader->MatchPartners().front().Get();
  ASSERT_TRUE(leader->TryActivateMatch());
  leader->DestroyDrawnObject(DeathReasonID::None);
  // The release is not immediate: a partner needs a frame of its own to notice that its target is
  // gone.
  Frames(2);
  EXPECT_EQ(partner->State(), MatchStateID::Idle);
  log.Clear();  // releasing a Matching partner is reported
}

TEST_F(MergeBoardTest, TheMergeStartsOnlyWithEnoughPartnersLeft) {
  DrawnObject* leader = Row("Plant_1", 3);
  DrawnObject* partner = leader->MatchPartners().back().Get();
  // The partner is lost after the search but before the start, so the leader must count again
  // instead of relying on the group it found.
  partner->DestroyDrawnObject(DeathReasonID::None);
  EXPECT_FALSE(leader->TryActivateMatch()) << "one partner left";
  EXPECT_TRUE(leader->MatchPartners().empty());
  EXPECT_EQ(Live("Plant_1").size(), 2u);
  for (const DrawnObject* object : Live("Plant_1")) EXPECT_EQ(object->State(), MatchStateID::Idle);
  EXPECT_EQ(merge->mergeCount, 0);
}

TEST_F(MergeBoardTest, InAWishingWellEventLevelBonusOutputsShowNoLabel) {
  merge->wishingWell = true;
  // Five plants give one normal and one bonus output. The event changes the label alone, so both
  // objects still appear.
  ASSERT_TRUE(Row("Plant_1", 5)->TryActivateMatch());
  ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
  EXPECT_EQ(Live("Plant_2").size(), 2u);
  EXPECT_TRUE(merge->bonusLabelled.empty());
}

TEST_F(MergeBoardTest, ThePowerMadeBeyondTheInputsFloatsOverTheNewObject) {
  definitions.at("Dragon_1")->DragonPower = 10;
  definitions.at("Dragon_2")->DragonPower = 40;
  definitions.at("Plant_1")->MoodPoints = 5;
  definitions.at("Plant_2")->MoodPoints = 12;
  ASSERT_TRUE(Row("Dragon_1", 3)->TryActivateMatch());
  ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
  EXPECT_EQ(merge->Count("Delta FloatingTextPro_DragonPower_Up 10"), 1) << "40 - 3 x 10";

  // Mood points the same way; a delta of 0 or less shows nothing.
  for (DrawnObject* object : Live("Dragon_2")) object->DestroyDrawnObject(DeathReasonID::None);
  Frames(1);
  ASSERT_TRUE(Row("Plant_1", 3)->TryActivateMatch());
  ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
  EXPECT_EQ(merge->Count("Delta FloatingTextPro_MoodPoints_Up 12"), 0) << "12 - 3 x 5 is below 0";
  // The stronger check of the two: the single call is the dragons' text, so the plants, at 12 - 15
  // = -3, added no text with any number.
  EXPECT_EQ(merge->calls.size(), 1u);
}

// Terms read as their texts in brackets, so a label localised twice shows.
class BracketTerms final : public BoardServices {
 public:
  std::string LocalisedTerm(std::string_view term) const override { return "[" + std::string(term) + "]"; }
};

TEST_F(MergeBoardTest, WondersAndTierTwoNestsAreCelebrated) {
  merge->canCelebrate = true;
  {
    // The context is copied and only its services are replaced, so the board keeps the rest of its
    // surroundings.
    auto context = std::make_shared<BoardContext>(board->Context());
    context->services = std::make_shared<BracketTerms>();
    board->SetContext(std::move(context));
  }
  struct Case {
    const char* name;
    CategoryID category;
    int itemLevel;
    const char* zoom;  // none: no celebration
    bool labelled;
  };
  const Case cases[] = {
      {"wonder", CategoryID::Wonders, 1, "Zoom 3.500000", false},
      {"tier-2 nest", CategoryID::Nests, 6, "Zoom 2.000000", true},
      {"lower nest", CategoryID::Nests, 5, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    merge->calls.clear();
    auto output = definitions.at("Plant_2");
    // The definition is changed in place between cases, so one template plays the wonder and both
    // nests, and each case has to set the category as well as the level.
    output->Categories = std::vector<CategoryID>{c.category};
    output->ItemLevel = c.itemLevel;
    output->m_locKey_Name = "Names/Plant_2";
    ASSERT_TRUE(Row("Plant_1", 3)->TryActivateMatch());
    ASSERT_TRUE(FramesUntil([&] { return Live("Plant_2").size() == 1; }));
    DrawnObject* made = Live("Plant_2").front();
    EXPECT_EQ(merge->Count(c.zoom ? c.zoom : ""), c.zoom ? 1 : 0);
    if (!c.zoom) EXPECT_TRUE(merge->calls.empty());
    EXPECT_EQ(made->ObjectLabel() != nullptr, c.labelled);
    // One pair of brackets shows that the term was localised exactly once. A raw key would have
    // none, and a second pass would add another pair.
    if (c.labelled && made->ObjectLabel()) EXPECT_EQ(made->ObjectLabel()->Text(), "[Names/Plant_2]") << "the name's term";
    Frames(600);  // the banner and texts of the celebration run out
    // The output must go before the next case: its row uses the same cells, and the wait for
    // exactly one Plant_2 would otherwise be met too soon.
    made->DestroyDrawnObject(DeathReasonID::None);
    Frames(1);
  }
}

TEST_F(MergeBoardTest, OnMergeStartIsRaisedForEveryInputLeaderFirst) {
  std::vector<DrawnObject*> started;
  DrawnObject::OnMergeStart.AddListener([&started](DrawnObject& object) { started.push_back(&object); });
  DrawnObject* leader = Row("Plant_1", 3);
  ASSERT_TRUE(leader->TryActivateMatch());
  // No frame has run since TryActivateMatch, so the event is raised within that call, before any
  // partner glides.
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], leader);
}

// ---------------------------------------------------------------------------------------------
// Chance drops and loot orbs

class MergeDropsTest : public MergeFixture {
 protected:
  void SetUp() override {
    MergeFixture::SetUp();
    DefineChain({"Plant_1", "Plant_2"});
    DefineObject("Stone_1");
  }

  std::vector<LootOrb*> Orbs() { return engine.FindObjectsOfType<LootOrb>(); }
};

TEST_F(MergeDropsTest, OnAFullBoardTheDropsOfOneOutputListShareOneOrb) {
  // Nine cells and nine stones leave no free cell, which forces the drops into an orb.
  BuildFullBoard(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) Put("Stone_1", x, y);
  DrawnObject* leader = Put("Stone_1", 0, 0) ? Live("Stone_1").front() : nullptr;
  ASSERT_NE(leader, nullptr);
  log.Clear();

  // The first two arguments are the chain's originator and the depth of the merge that made the
  // drops. The result carries the same 77 and a depth one higher, 1 + 1 = 2. What comes back is
  // the orb's own board object, not one of the plants inside.
  DrawnObject* first =
      leader->Update_Matching_HandleChanceDrops(77, 1, {"Plant_2", "Plant_2", "Plant_2"}, At(1, 1).Center());
  ASSERT_NE(first, nullptr);
  auto orbs = Orbs();
  ASSERT_EQ(orbs.size(), 1u);
  EXPECT_EQ(orbs[0]->Items().size(), 3u);
  EXPECT_EQ(first, orbs[0]->Object());
  EXPECT_EQ(first->ChainReactionDepth, 2);
  EXPECT_EQ(first->MatchChainOriginatorGuid, 77u);

  // Each output list draws its own orb.
  leader->Update_Matching_HandleChanceDrops(77, 1, {"Plant_2", "Plant_2"}, At(1, 1).Center());
  // The first orb is still on the board, but it is not topped up: the sharing ends with the call.
  EXPECT_EQ(Orbs().size(), 2u);
}

TEST_F(MergeDropsTest, AMergeOnAFullBoardPacksItsChanceDropsIntoOneOrb) {
  // Every merge drops the default output and three gems; the merge frees three cells, and the
  // master output takes one of them, which leaves the board too full for the gems.
  DefineObject("Flower_1");
  DefineObject("Gem_1");
  LoadRecipes({{{"Match_Input_Item", "Flower_1"},
                {"Default_Output", "Plant_2"},
                {"Also_Drop_Default_Even_if_Chance_Drops", "x"},
                {"Chance_of_a_Chance_Drop", "1"},
                {"Chance_Item_1", "Gem_1"},
                {"Weight_1", "1"},
                {"Drop_Count_1", "3"}}});
  // Six cells hold three stones and three flowers. The merge frees three cells and Plant_2 takes
  // one, so two are left for three gems.
  BuildFullBoard(3, 2);
  for (int x = 0; x < 3; ++x) Put("Stone_1", x, 1);
  DrawnObject* leader = Put("Flower_1", 0, 0);
  Put("Flower_1", 1, 0);
  Put("Flower_1", 2, 0);
  leader->CheckForMatchPartners();
  ASSERT_TRUE(leader->TryActivateMatch());
  ASSERT_TRUE(FramesUntil([&] { return Live("Plant_2").size() == 1; }));
  Frames(60);

  const auto orbs = Orbs();
  ASSERT_EQ(orbs.size(), 1u);
  ASSERT_EQ(orbs[0]->Items().size(), 3u);
  for (const auto& item : orbs[0]->Items()) {
    EXPECT_EQ(item.PrefabName, "Gem_1");
    EXPECT_EQ(item.Source, ItemSource::Custom(ItemSource::CustomSourceChanceDrop));
  }
  // Two cells are free, but no gem is set down singly: the drops of the merge go into the orb
  // together or not at all.
  EXPECT_TRUE(Live("Gem_1").empty());
}

TEST_F(MergeDropsTest, ANameThatIsNoDefinitionBecomesAnOrbHoldingTheName) {
  // The board has plenty of room here, so the orb comes from the missing definition and not from a
  // lack of cells.
  BuildFullBoard(5, 5);
  DrawnObject* made = DrawnObject::CreateAtPointAndSwoopToFreeCell(*board, 
      "Unknown_Thing", At(2, 2).Center(), nullptr, ItemSource::Custom(ItemSource::CustomSourceChanceDrop), {},
      DrawnObject::ShakeCamera::No, -0.5f);
  auto orbs = Orbs();
  ASSERT_EQ(orbs.size(), 1u);
  ASSERT_EQ(orbs[0]->Items().size(), 1u);
  EXPECT_EQ(orbs[0]->Items()[0].PrefabName, "Unknown_Thing");
  EXPECT_EQ(made, orbs[0]->Object());
  EXPECT_EQ(DrawnObject::CreateAtPointAndSwoopToFreeCell(*board, "", At(2, 2).Center(), nullptr, ItemSource::Untracked, {},
                                                         DrawnObject::ShakeCamera::No, -0.5f),
            nullptr);
}

TEST_F(MergeDropsTest, WithRoomTheObjectIsCreatedAtThePointAndSwoopsToAFreeCell) {
  BuildFullBoard(5, 5);
  DrawnObject* made = DrawnObject::CreateAtPointAndSwoopToFreeCell(*board, 
      "Plant_2", At(2, 2).Center(), nullptr, ItemSource::Untracked, {}, DrawnObject::ShakeCamera::No, -0.5f);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->PrefabName(), "Plant_2");
  EXPECT_TRUE(Orbs().empty());
  // Creation returns before the object has settled. It first exists at the given point, and the
  // wait ends when it has both a cell and the Idle state.
  ASSERT_TRUE(FramesUntil([&] { return made->Idle() && made->GetMetaCell().has_value(); }));
}

// ---------------------------------------------------------------------------------------------
// A built-in level through the frame loop

class ContentMergeTest : public MergeFixture {
 protected:
  void SetUp() override {
    MergeFixture::SetUp();
    // The caches are emptied before the content root is set, so tilesets and prefabs are read from
    // the real content and not left from another test.
    TilesetManager::Instance().ClearCache();
    PrefabDB::ClearCache();
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    DeadLevel::ClearDeadLevels();
    for (const char* name : {"Land_Grass", "Land_Meadow", "Land_Cliff", "Land_Test"})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<Cell>(); });
    // Recipes come before definitions here too, so that the loaded definitions can carry them.
    ASSERT_TRUE(MatchRecipe::LoadRecipes().Ok());
    ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());
    // Outputs are made by template name, so each definition needs an engine template, here one
    // with nothing but the DrawnObject component.
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions)
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    // The level counts as not loaded while the board is being built and is switched back once its
    // objects stand.
    game->loadComplete = false;
    MapLoadResult map = MapData::Load("Level_Start_1", {}, EventTypeID::NONE);
    ASSERT_TRUE(map.Ok()) << map.message;
    board->LoadNewBoard(std::make_shared<TestLevel>("Level_Start_1"), map.map);
    game->loadComplete = true;
    // Clearing the log and recording from here on keeps the loading of the level out of what the
    // tests check.
    log.Clear();
    RecordActions();
    Frames(1);
    // The pointers serve purely as identities, to tell the map's own plants from those of the
    // test. The set must be filled before a test puts down its first object.
    for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>()) mapObjects.insert(object);
  }

  void TearDown() override {
    // Definitions, tilesets and prefabs live in static stores, so this fixture's content is
    // removed here before the base fixture takes down the engine side.
    MatchObjectDefinition::ClearAllDefinitions();
    TilesetManager::Instance().ClearCache();
    PrefabDB::ClearCache();
    MergeFixture::TearDown();
  }

  // An initialised object of a content definition on the free cell.
  DrawnObject* PutContent(const std::string& prefab, int x, int y) {
    Cell& cell = At(x, y);
    EXPECT_FALSE(cell.Occupied()) << x << "," << y;
    EXPECT_FALSE(cell.Dead()) << x << "," << y;
    auto definition = MatchObjectDefinition::Definitions[prefab];
    EXPECT_NE(definition, nullptr) << prefab;
    DrawnObject* object = Create(definition, cell.Center());
    object->OccupyMetaCell(MetaCell(*board, x, y, *definition));
    object->MainInitialization();
    return object;
  }

  // The live objects of a template made by the test or its merges (the map's own are left out).
  std::vector<DrawnObject*> LiveContent(const std::string& prefab) {
    std::vector<DrawnObject*> out;
    // Dying objects can still be in the scene for a moment, so they are filtered out; otherwise a
    // consumed input would count as a leftover.
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (!object->IsDying() && object->PrefabName() == prefab && !mapObjects.contains(object)) out.push_back(object);
    return out;
  }

  std::set<const DrawnObject*> mapObjects;
  // The map sources of the test's own; none installed at first.
  testing_support::OwnSlot<XmlTextSources> xmlSources;

  std::vector<BoardActionID> MergeActionKinds() const {
    std::vector<BoardActionID> kinds;
    for (const auto& a : actions)
      if (a.action != BoardActionID::Create) kinds.push_back(a.action);
    return kinds;
  }

  // Frames of a swoop from the point to the target at 12.5% of the gap per sixtieth, up to and
  // including the frame on which it completes.
  static int SwoopFrames(platform::Vector2 at, platform::Vector2 to, float ratio) {
    const float k = static_cast<float>(1.0 / 60.0) * 60.0f * ratio;
    int frames = 1;
    for (;;) {
      const platform::Vector2 gap = to - at;
      const platform::Vector2 step = gap * k;
      if (std::sqrt(gap.x * gap.x + gap.y * gap.y) <= std::sqrt(step.x * step.x + step.y * step.y) + 0.01f)
        return frames;
      at = at + step;
      ++frames;
    }
  }
};

class ContentMergeOfNTest : public ContentMergeTest, public testing::WithParamInterface<int> {};

// The L: the dropped plant lands on (0, 4) above (0, 3); (1, 3) lies to the right of (0, 3); more
// inputs continue the row at (2, 3) and (3, 3). None of them touches the map's own plants.
TEST_P(ContentMergeOfNTest, APlantDroppedIntoAnLMergesThroughTheFrameLoop) {
  const int inputs = GetParam();
  std::vector<DrawnObject*> partners;
  for (int i = 0; i + 1 < inputs; ++i) partners.push_back(PutContent("Dreamflower_1", i, 3));
  // The leader starts at (7, 3), away from the partners, which reach x = 3 at most. It therefore
  // has to travel, and the group forms around the target instead of the start.
  DrawnObject* leader = PutContent("Dreamflower_1", 7, 3);
  Frames(1);

  // The drop: the target is set, the partners around it are claimed, and the object swoops there.
  const MetaCell target(*board, 0, 4, 1, 1);
  // The target must be set before the search, which then looks around (0, 4). Around (7, 3) there
  // would be no partner to claim.
  leader->SetTargetMetaCell(target);
  leader->CheckForMatchPartners();
  ASSERT_EQ(leader->MatchPartners().size(), static_cast<std::size_t>(inputs - 1));
  leader->TrySwitchToSwooping();

  // The swoop ends on frame S (the merge starts there and the partners take their first step); the
  // farthest partner arrives M frames later, which the leader sees on the next frame.
  const int swoop = SwoopFrames(leader->Position2D(), target.Center(), 0.125f);
  int glide = 0;
  for (const DrawnObject* partner : partners)
    glide = std::max(glide, SwoopFrames(partner->Position2D(), target.Center(), 0.2f) - 1);
  Frames(swoop);
  ASSERT_EQ(leader->State(), MatchStateID::Matching);
  Frames(glide);
  EXPECT_TRUE(LiveContent("Dreamflower_2").empty()) << "not before the last partner arrived";
  Frames(1);
  const auto outputs = LiveContent("Dreamflower_2");
  EXPECT_EQ(outputs.size(), static_cast<std::size_t>(DrawnObject::TallyMergeOutputs(inputs).Outputs()));

  // The extra frames let the outputs settle and give an unwanted chain reaction time to show. The
  // output pointers above are still used afterwards, which relies on none of them merging again.
  Frames(120);
  const auto leftovers = LiveContent("Dreamflower_1");
  if (inputs == 3 || inputs == 5) EXPECT_TRUE(leftovers.empty()) << "no input left";
  if (inputs == 4) {
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(leftovers[0]->Source(), ItemSource::Custom(ItemSource::CustomSourceMergeExcess));
  }
  if (inputs == 5) {
    ASSERT_EQ(outputs.size(), 2u);
    ASSERT_EQ(merge->bonusLabelled.size(), 1u);
    const DrawnObject* bonus = merge->bonusLabelled[0].Get();
    EXPECT_TRUE(bonus == outputs[0] || bonus == outputs[1]);
    // The label must go to the additional output. The master output is the one that takes the
    // leader's place in the chain and carries the other flag.
    EXPECT_FALSE(bonus->WasTheMasterMatchOutput) << "the second output is the bonus";
  }
  const DrawnObject* master = nullptr;
  for (const DrawnObject* output : outputs)
    if (output->WasTheMasterMatchOutput) master = output;
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->CreatedByMatch);
  EXPECT_TRUE(master->Source().Merged);
  EXPECT_EQ(master->ChainReactionDepth, 0) << "no chain reaction: the depth returns to 0";

  std::vector<BoardActionID> expected;
  if (inputs >= 5) expected.push_back(BoardActionID::Match5Groups);
  expected.push_back(BoardActionID::Match);
  expected.push_back(inputs >= 5 ? BoardActionID::Match5Plus : BoardActionID::Match3);
  // Three or four plants give Match and Match3; five give Match5Groups, Match and Match5Plus. The
  // order is part of the check.
  EXPECT_EQ(MergeActionKinds(), expected);
  EXPECT_EQ(merge->mergeCount, 1);
  EXPECT_EQ(merge->comboCount, 0);
  EXPECT_EQ(ChainMatchInfo::ChainMatchInfos().Count(), 0) << "the chain ended";
  // A chain of a single merge shows no text and leaves no chain record behind.
  EXPECT_EQ(merge->Count("ChainText"), 0);
}

INSTANTIATE_TEST_SUITE_P(ThreeFourFive, ContentMergeOfNTest, testing::Values(3, 4, 5));

TEST_F(ContentMergeTest, PlantsTouchingOnlyAtACornerDoNotMerge) {
  PutContent("Dreamflower_1", 5, 2);
  PutContent("Dreamflower_1", 6, 3);
  DrawnObject* leader = PutContent("Dreamflower_1", 7, 2);
  // The leader at (7, 2) meets (6, 3) at a corner, and (5, 2) is two columns away. The search
  // follows shared edges, so it claims nobody and the merge cannot start.
  leader->CheckForMatchPartners();
  EXPECT_FALSE(leader->TryActivateMatch());
  Frames(60);
  EXPECT_EQ(LiveContent("Dreamflower_1").size(), 3u);
  EXPECT_TRUE(MergeActionKinds().empty());
}

TEST_F(ContentMergeTest, AMasterOutputLandingNextToTwoAlikeObjectsMergesAgain) {
  PutContent("Dreamflower_1", 0, 3);
  PutContent("Dreamflower_1", 1, 3);
  PutContent("Dreamflower_2", 0, 5);
  PutContent("Dreamflower_2", 0, 6);
  // The leader's cell (0, 4) joins both groups: below it are the two inputs, above it two
  // Dreamflower_2. The first merge leaves its output there, next to (0, 5), which completes a
  // second group of three.
  DrawnObject* leader = PutContent("Dreamflower_1", 0, 4);
  leader->CheckForMatchPartners();
  ASSERT_EQ(leader->MatchPartners().size(), 2u) << "the Dreamflower_2 neighbours are not alike";
  ASSERT_TRUE(leader->TryActivateMatch());
  ASSERT_TRUE(FramesUntil([&] { return LiveContent("Dreamflower_3").size() == 1; }));
  // The third flower appears before the chain is closed. These frames let it find no further
  // partners, after which the chain's text is shown.
  Frames(120);

  EXPECT_TRUE(LiveContent("Dreamflower_2").empty());
  EXPECT_TRUE(LiveContent("Dreamflower_1").empty());
  // Both merges count as merges, but only the second one was set off by another, so the combo
  // count is 1.
  EXPECT_EQ(merge->mergeCount, 2);
  EXPECT_EQ(merge->comboCount, 1);
  // MatchCombo is reported before the Match of the merge it belongs to, and the first merge has
  // none.
  const std::vector<BoardActionID> expected = {BoardActionID::Match, BoardActionID::Match3, BoardActionID::MatchCombo,
                                               BoardActionID::Match, BoardActionID::Match3};
  EXPECT_EQ(MergeActionKinds(), expected);
  const auto combo = std::find_if(actions.begin(), actions.end(),
                                  [](const RecordedAction& a) { return a.action == BoardActionID::MatchCombo; });
  ASSERT_NE(combo, actions.end());
  EXPECT_EQ(combo->count, 1) << "the depth of the chain-reaction merge";
  EXPECT_EQ(combo->target, "Dreamflower_2");
  // The chain of two merges ends with one of the "Misc/Combo_2" texts.
  ASSERT_EQ(merge->calls.size(), 1u);
  EXPECT_TRUE(merge->calls[0].starts_with("ChainText Misc/Combo_2")) << merge->calls[0];
  // The text ends with the number of merges, 2, while the combo action above carries the depth,
  // which starts at 0 and so is 1 for the second merge.
  EXPECT_TRUE(merge->calls[0].ends_with(" 2"));
}

}  // namespace
}  // namespace ashvale::board_test
