// Merge chains: the chain count of a merge and the chain reactions it sets off, the chain texts by
// length, the points sounds of a live merge-combo event, and the outputs that keep a chain open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MergeTestSupport.h"
#include "board/ChainMatchInfo.h"

namespace ashvale::board_test {
namespace {

// Drives merge chains through the static ChainMatchInfo calls, then through real merges on a 6 by
// 6 board. A chain is registered under the GUID of its originator; its objects carry that key in
// MatchChainOriginatorGuid. The registry keeps the chain while a listed output may still merge,
// and closing it records a text or sound in merge->calls. Looped cases share that log and the
// board, so each round clears the log first and destroys its objects last.
TEST(ChainMatchInfoTermsTest, RowsFollowTheChainLengthUpToEight) {
  EXPECT_EQ(ChainMatchInfo::k_chainStrings[0][0], "Misc/Combo_0A");
  EXPECT_EQ(ChainMatchInfo::k_chainStrings[8][2], "Misc/Combo_8C");
  EXPECT_EQ(ChainMatchInfo::ChainTextTerm(2, 1), "Misc/Combo_2B");
  EXPECT_EQ(ChainMatchInfo::ChainTextTerm(12, 0), "Misc/Combo_8A");
  EXPECT_TRUE(ChainMatchInfo::VerifyGUID(5, false));
  EXPECT_FALSE(ChainMatchInfo::VerifyGUID(0, false));
}

class ChainMatchInfoTest : public MergeFixture {
 protected:
  void SetUp() override {
    MergeFixture::SetUp();
    BuildFullBoard(6, 6);
    // Three Plant_1 merge into a Plant_2, and three Plant_2 into a Plant_3. Rock stays outside the
    // chain, which makes it the output that cannot merge.
    DefineChain({"Plant_1", "Plant_2", "Plant_3"});
    DefineObject("Rock");
  }

  // A leader of the chain of `originator` (0: it starts its own) finishing `merges` finales.
  ChainMatchInfo* Chain(DrawnObject& leader, int merges) {
    for (int i = 0; i < merges; ++i) ChainMatchInfo::MasterCreatedAMatch(leader, leader.PrefabName());
    // Zero means no originator, so such a leader's own GUID becomes the key.
    const std::uint64_t key = leader.MatchChainOriginatorGuid ? leader.MatchChainOriginatorGuid : leader.GUID();
    auto* info = ChainMatchInfo::ChainMatchInfos().Find(key);
    // The pointer is borrowed from the registry's entry, so it must not be used after the chain
    // has ended.
    return info ? info->get() : nullptr;
  }
};

TEST_F(ChainMatchInfoTest, AChainEndsWhenNoOutputMayMergeAndItsLengthPicksTheText) {
  struct Case {
    int merges;
    std::string textPrefix;  // empty: no text
  };
  // A single merge is no chain and gets no text. For 12 merges the text row stops at 8, yet the
  // recorded call still ends in " 12". The prefixes leave out the final letter, so any variant of
  // the row passes.
  const Case cases[] = {
      {1, ""}, {2, "ChainText Misc/Combo_2"}, {5, "ChainText Misc/Combo_5"}, {12, "ChainText Misc/Combo_8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.merges);
    merge->calls.clear();
    DrawnObject* leader = Put("Plant_1", 0, 0);
    ChainMatchInfo* info = Chain(*leader, c.merges);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ChainCount, c.merges);
    EXPECT_EQ(info->OriginatorPrefabName, "Plant_1");

    DrawnObject* output = Put("Plant_2", 3, 3);
    // No real merge made this output, so the key is set by hand; it is what ties the output to the
    // leader's chain.
    output->MatchChainOriginatorGuid = leader->GUID();
    ChainMatchInfo::MatchOutputCreated(*output);
    ChainMatchInfo::MatchOutputCreated(*output);
    EXPECT_EQ(info->ActivePotentialMatchers().size(), 1u) << "each output once";
    // The leader's retirement alone must not close the chain, because the output is still listed.
    ChainMatchInfo::MatchLeaderRetired(*leader);
    EXPECT_EQ(ChainMatchInfo::ChainMatchInfos().Count(), 1);

    // This was the last listed output, so its failure clears its key, removes the chain and
    // triggers the text.
    ChainMatchInfo::ObjectFailedToChain(*output);
    EXPECT_EQ(output->MatchChainOriginatorGuid, 0u);
    EXPECT_EQ(ChainMatchInfo::ChainMatchInfos().Count(), 0);
    if (c.textPrefix.empty()) {
      EXPECT_TRUE(merge->calls.empty());
    } else {
      ASSERT_EQ(merge->calls.size(), 1u);
      EXPECT_TRUE(merge->calls[0].starts_with(c.textPrefix)) << merge->calls[0];
      EXPECT_TRUE(merge->calls[0].ends_with(" " + std::to_string(c.merges)));
      EXPECT_FLOAT_EQ(merge->chainTextAt.x, leader->X());
      EXPECT_FLOAT_EQ(merge->chainTextAt.z, -2.0f);
    }
    // The next round puts new objects on the same two cells, so both must be gone by then.
    leader->DestroyDrawnObject(DeathReasonID::None);
    output->DestroyDrawnObject(DeathReasonID::None);
    Frames(1);
  }
}

TEST_F(ChainMatchInfoTest, ALiveMergeComboEventPlaysAPointsSoundByLength) {
  struct Case {
    int merges;
    bool live;
    std::string sound;
  };
  // With the event live, 2, 3 and 4 merges select the short, medium and long sound, and 1 merge
  // selects none. The last row repeats 4 merges without the event to show that length alone plays
  // nothing.
  const Case cases[] = {{1, true, ""},
                        {2, true, "Sound SFX_PointsEarned_Short_2"},
                        {3, true, "Sound SFX_PointsEarned_Medium"},
                        {4, true, "Sound SFX_PointsEarned_Long_2"},
                        {4, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.merges) + (c.live ? " live" : " no event"));
    merge->calls.clear();
    merge->mergeComboLive = c.live;
    DrawnObject* leader = Put("Plant_1", 0, 0);
    ChainMatchInfo* info = Chain(*leader, c.merges);
    ASSERT_NE(info, nullptr);
    // No output was listed, so nothing holds the chain open and this check ends it at once.
    ChainMatchInfo::CheckForChainEnd(*info);
    int sounds = 0;
    // The log can also hold the chain text, so only entries starting with "Sound" are counted.
    for (const auto& call : merge->calls) sounds += call.starts_with("Sound") ? 1 : 0;
    EXPECT_EQ(sounds, c.sound.empty() ? 0 : 1);
    if (!c.sound.empty()) EXPECT_EQ(merge->Count(c.sound), 1);
    leader->DestroyDrawnObject(DeathReasonID::None);
    Frames(1);
  }
}

TEST_F(ChainMatchInfoTest, OutputsThatCannotMergeAndDyingInputsEndTheChain) {
  DrawnObject* leader = Put("Plant_1", 0, 0);
  ChainMatchInfo* info = Chain(*leader, 2);
  ASSERT_NE(info, nullptr);
  DrawnObject* rock = Put("Rock", 4, 4);
  rock->MatchChainOriginatorGuid = leader->GUID();
  ChainMatchInfo::MatchOutputCreated(*rock);
  EXPECT_TRUE(info->ActivePotentialMatchers().empty()) << "a non-matchable output is not listed";

  DrawnObject* input = Put("Plant_2", 2, 2);
  input->MatchChainOriginatorGuid = leader->GUID();
  ChainMatchInfo::MatchOutputCreated(*input);
  // The rock's ping asks whether the chain is over; the listed Plant_2 is what keeps it
  // registered.
  ChainMatchInfo::PingFromNonMatchableMatchOutput(*rock);
  EXPECT_EQ(ChainMatchInfo::ChainMatchInfos().Count(), 1) << "an output may still merge";

  // A merge input of the chain destroyed as a partner closes it.
  input->DestroyDrawnObject(DeathReasonID::SlaveMatched);
  EXPECT_EQ(ChainMatchInfo::ChainMatchInfos().Count(), 0);
  ASSERT_EQ(merge->calls.size(), 1u);
  EXPECT_TRUE(merge->calls[0].starts_with("ChainText Misc/Combo_2"));

  // Objects without an originator, or of a chain already gone, change nothing.
  DrawnObject* stray = Put("Plant_2", 5, 5);
  ChainMatchInfo::ObjectFailedToChain(*stray);
  // No chain is registered under 999, so both calls below find nothing and leave the key as it is.
  stray->MatchChainOriginatorGuid = 999;
  ChainMatchInfo::MatchLeaderRetired(*stray);
  ChainMatchInfo::PingFromDyingMatchSlaveInput(*stray);
  EXPECT_EQ(stray->MatchChainOriginatorGuid, 999u);
}

TEST_F(ChainMatchInfoTest, AChainReactionOnTheBoardCountsTwoMergesAndFloatsOneText) {
  // The master output of the first merge lands on the leader's cell, next to two Plant_2.
  definitions.at("Plant_2")->CreationScore = 10;
  // Points come from the object a merge creates, so Plant_2 and Plant_3 both need a score for the
  // depth bonus to show in the total.
  definitions.at("Plant_3")->CreationScore = 10;
  DrawnObject* leader = Put("Plant_1", 2, 2);
  Put("Plant_1", 3, 2);
  Put("Plant_1", 3, 3);
  Put("Plant_2", 1, 2);
  // The two Plant_2 touch cell (2, 2) but not each other, so they can only merge once the first
  // output lands between them.
  Put("Plant_2", 2, 1);
  leader->CheckForMatchPartners();
  // The Plant_1 at (3, 3) does not share a side with the leader; it is reached through the one at
  // (3, 2).
  ASSERT_EQ(leader->MatchPartners().size(), 2u);
  ASSERT_TRUE(leader->TryActivateMatch());
  ASSERT_TRUE(FramesUntil([&] { return Live("Plant_3").size() == 1; }));
  // The new Plant_3 still has to run its own chain test, and only after that fails can the chain
  // close and float its text.
  Frames(120);
  EXPECT_TRUE(Live("Plant_2").empty());
  EXPECT_EQ(merge->mergeCount, 2);
  EXPECT_EQ(merge->comboCount, 1);
  const DrawnObject* top = Live("Plant_3").front();
  EXPECT_TRUE(top->CreatedByMatch);
  EXPECT_EQ(top->ChainReactionDepth, 0) << "its own chain test found nothing";
  // Merge points: the score, plus 0.8 of it for each step of depth beyond the first.
  EXPECT_EQ(game->points, 10 + (10 + 8));
  ASSERT_EQ(merge->calls.size(), 1u);
  EXPECT_TRUE(merge->calls[0].starts_with("ChainText Misc/Combo_2")) << merge->calls[0];
  EXPECT_EQ(ChainMatchInfo::ChainMatchInfos().Count(), 0);
}

TEST_F(ChainMatchInfoTest, ChanceDropsNeverStartAChainReaction) {
  DrawnObject* drop = Put("Plant_1", 2, 2);
  Put("Plant_1", 3, 2);
  Put("Plant_1", 2, 3);
  drop->MatchChainOriginatorGuid = 42;
  drop->CreatedByMatch = true;
  drop->ChainReactionDepth = 1;
  Frames(3);
  // Shows that the test for chain reactions did run, so the idle state below is a refusal and not
  // a matter of too few frames.
  EXPECT_TRUE(drop->CheckedForChainReactions());
  EXPECT_EQ(drop->State(), MatchStateID::Idle);
  EXPECT_EQ(drop->ChainReactionDepth, 0);
  EXPECT_EQ(merge->mergeCount, 0);

  DrawnObject* leftover = Put("Plant_1", 0, 5);
  Put("Plant_1", 1, 5);
  Put("Plant_1", 0, 4);
  leftover->MatchChainOriginatorGuid = 42;
  // This flag is the difference from the drop above: again three alike objects side by side and
  // the same unregistered key, but now they merge.
  leftover->IsLeftoverFromMatch = true;
  ASSERT_TRUE(FramesUntil([&] { return Live("Plant_2").size() == 1; }));
  EXPECT_EQ(merge->mergeCount, 1) << "a leftover next to two alike objects merges at once";
}

}  // namespace
}  // namespace ashvale::board_test
