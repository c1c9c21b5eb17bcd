// The merge and use batches: when a batch is due (more than 10 s and more than 5 actions, the
// clock running while idle), what a level change, a flush and the size cap send, the batch text
// ("size:count:depth" per template), and the same batches through the helper's frame tick.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/QVAnalyticsHelperState.h"
#include "support/AnalyticsProbeDouble.h"
#include "support/AnalyticsRecorder.h"
#include "services/AnalyticsMergeEventConsolidator.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Stands for the size an event has before any template is added. The expected sizes below are
// counted up from it.
constexpr std::int32_t kBase = 500;

// Collects what one merge consolidator sends. The callback captures this, so an instance must stay
// where it was created and not be copied or moved.
struct MergeBatches {
  std::vector<AnalyticsEventData> sent;
  QvAAnalyticsMergeEventConsolidator merges{"level", "merge_v2", [] { return kBase; },
                                            [this](AnalyticsEventData& event) { sent.push_back(event); }};
  // Parses into ordered JSON so that templates keep the order they were written in. It throws for
  // an index that was not sent and for text that is not valid JSON.
  nlohmann::ordered_json Batch(std::size_t i) const {
    return nlohmann::ordered_json::parse(sent.at(i).at("merge_v2"));
  }
};

TEST(MergeBatches, SixMergesGoOutOnTheFirstTickPastTenSecondsAndFiveWaitHoweverLong) {
  MergeBatches b;
  for (int i = 0; i < 6; ++i) b.merges.AddEvent("Level_A", "Flower_1", 3, 0);
  // Both limits must be passed together. Six merges are enough by count, but 9.9 s is not; the
  // next 0.2 s brings the clock to about 10.1 and the batch goes out.
  b.merges.UpdateState(9.9f);
  EXPECT_TRUE(b.sent.empty()) << "ten seconds have not passed";
  b.merges.UpdateState(0.2f);
  ASSERT_EQ(b.sent.size(), 1u);
  EXPECT_EQ(b.sent[0].at("level"), "Level_A");
  EXPECT_EQ(b.sent[0].at("merge_v2"), R"({"Flower_1":"3:6:0"})");
  EXPECT_EQ(b.merges.CachedSize(), kBase) << "a sent batch starts again from the base size";

  // Five merges stay pending however long the player waits.
  for (int i = 0; i < 5; ++i) b.merges.AddEvent("Level_A", "Flower_1", 3, 0);
  for (int frame = 0; frame < 1000; ++frame) b.merges.UpdateState(1.0f);
  EXPECT_EQ(b.sent.size(), 1u);
  // The clock ran meanwhile, so the sixth goes out at once, itself included.
  b.merges.AddEvent("Level_A", "Flower_1", 3, 0);
  ASSERT_EQ(b.sent.size(), 2u);
  EXPECT_EQ(b.Batch(1)["Flower_1"], "3:6:0");
}

TEST(MergeBatches, ExactlyTenSecondsOrExactlyFiveMergesAreNotYetDue) {
  MergeBatches b;
  for (int i = 0; i < 5; ++i) b.merges.AddEvent("L", "T", 3, 0);
  b.merges.UpdateState(10.0f);
  EXPECT_TRUE(b.sent.empty()) << "five merges are not more than five";
  // Clears the five merges and the clock. Without the clock reset the next tick would reach 20 s
  // and send a second batch.
  b.merges.SendEvent();
  for (int i = 0; i < 6; ++i) b.merges.AddEvent("L", "T", 3, 0);
  b.merges.UpdateState(10.0f);
  EXPECT_EQ(b.sent.size(), 1u) << "only the flush went out: ten seconds are not more than ten";
}

TEST(MergeBatches, AMergeInAnotherLevelSendsThePendingBatchUnderTheOldLevelFirst) {
  MergeBatches b;
  b.merges.AddEvent("Level_A", "Flower_1", 3, 0);
  b.merges.AddEvent("Level_A", "Stone_2", 5, 1);
  // The pending batch is sent before this merge is stored, since a batch carries a single level
  // name. Stored first, the merge would be counted under Level_A.
  b.merges.AddEvent("Level_B", "Flower_1", 3, 0);
  ASSERT_EQ(b.sent.size(), 1u);
  EXPECT_EQ(b.sent[0].at("level"), "Level_A");
  EXPECT_EQ(b.sent[0].at("merge_v2"), R"({"Flower_1":"3:1:0","Stone_2":"5:1:1"})");
  EXPECT_EQ(b.merges.CurrentLevel(), "Level_B");
  b.merges.SendEvent();
  ASSERT_EQ(b.sent.size(), 2u);
  EXPECT_EQ(b.sent[1].at("level"), "Level_B");
  EXPECT_EQ(b.sent[1].at("merge_v2"), R"({"Flower_1":"3:1:0"})") << "the new merge started a fresh batch";
}

TEST(MergeBatches, TwoFlushesInARowSendAtMostOneEventAndAFlushResetsTheClock) {
  MergeBatches b;
  b.merges.SendEvent();
  EXPECT_TRUE(b.sent.empty()) << "nothing pending, nothing sent";
  // The clock runs with nothing pending. The merge added next still waits, as one merge is not
  // more than five.
  b.merges.UpdateState(30.0f);
  b.merges.AddEvent("L", "T", 3, 0);
  b.merges.SendEvent();
  b.merges.SendEvent();
  EXPECT_EQ(b.sent.size(), 1u);
  EXPECT_EQ(b.merges.CurrentTime(), 0.0f);
  EXPECT_EQ(b.merges.Count(), 0.0f);
}

// Pieces are grouped by size first and by depth within a size, both in the order first seen. So
// 5:1:0, the fourth merge, is written before the size 3 pieces that came earlier.
TEST(MergeBatches, OneTemplateInTwoSizesAndTwoDepthsKeepsItsPiecesInTheOrderFirstSeen) {
  MergeBatches b;
  b.merges.AddEvent("L", "Egg_1", 5, 1);
  b.merges.AddEvent("L", "Egg_1", 3, 0);
  b.merges.AddEvent("L", "Egg_1", 3, 0);
  b.merges.AddEvent("L", "Egg_1", 5, 0);
  b.merges.AddEvent("L", "Egg_1", 3, 2);
  b.merges.SendEvent();
  ASSERT_EQ(b.sent.size(), 1u);
  EXPECT_EQ(b.Batch(0)["Egg_1"], "5:1:1,5:1:0,3:2:0,3:1:2");
}

TEST(MergeBatches, TheSizeEstimateGrowsByTheTemplateOnceAndByTenBytesPerNewSize) {
  MergeBatches b;
  b.merges.AddEvent("L", "Abc", 3, 0);
  // A new template costs 2 bytes for each character of its name and 10 for its first size: 500 + 6
  // + 10 = 516. A second size adds another 10, giving 526.
  EXPECT_EQ(b.merges.CachedSize(), kBase + 2 * 3 + 10);
  b.merges.AddEvent("L", "Abc", 3, 1);
  EXPECT_EQ(b.merges.CachedSize(), kBase + 2 * 3 + 10) << "a new depth of a known size adds nothing";
  b.merges.AddEvent("L", "Abc", 5, 0);
  EXPECT_EQ(b.merges.CachedSize(), kBase + 2 * 3 + 20);
  // The upper bound for one merge is 2 bytes for each character of the text shown, 10 characters
  // here. It is 20 where the merge above really added 16, so a check against it leans towards
  // splitting early.
  EXPECT_EQ(QvAAnalyticsMergeEventConsolidator::GetMaxAddedSize("Abc", 3, 12), 2 * 10) << "Abc:3:3:12";
  // The minus sign counts as a character, so this text is 10 long as well.
  EXPECT_EQ(QvAAnalyticsMergeEventConsolidator::GetMaxAddedSize("Abc", -1, 0), 2 * 10) << "Abc:3:-1:0";
  EXPECT_EQ(QVAnalyticsUseEventConsolidator::GetMaxAddedSize("Abc"), 2 * 5) << "Abc:1";
}

// UpdateState is never called, so the clock stays at zero and the size cap is the one thing that
// can split these merges before the final flush.
TEST(MergeBatches, ManyTemplatesAreSplitSoNoBatchPassesTheCapAndNoMergeIsLost) {
  MergeBatches b;
  // Names are 101 to 104 characters long, so a merge adds 212 to 218 bytes and 2,000 of them come
  // to more than 430,000.
  const std::string prefix(100, 'x');
  constexpr int kMerges = 2000;
  for (int i = 0; i < kMerges; ++i) b.merges.AddEvent("L", prefix + std::to_string(i), 3, 0);
  b.merges.SendEvent();
  ASSERT_GT(b.sent.size(), 1u) << "one batch of 2,000 long names would pass the cap";
  int merges = 0;
  for (std::size_t i = 0; i < b.sent.size(); ++i) {
    SCOPED_TRACE(i);
    // The batch's own estimate: the base, 2 bytes a character of each name and 10 for its piece.
    std::int32_t estimate = kBase;
    const nlohmann::ordered_json batch = b.Batch(i);
    for (const auto& [name, pieces] : batch.items()) {
      // Each name is used once, so a higher count would mean that two merges were mixed up.
      EXPECT_EQ(pieces, "3:1:0") << name;
      estimate += 2 * static_cast<std::int32_t>(name.size()) + 10;
      ++merges;
    }
    EXPECT_LE(estimate, kAnalyticsBatchMaxBytes);
    // The last batch is whatever remained and may be small. For the others the slack of 460 bytes
    // is more than one merge can add here, so a batch that ends further below the cap was split
    // too early.
    if (i + 1 < b.sent.size())
      EXPECT_GT(estimate, kAnalyticsBatchMaxBytes - 2 * 230) << "a batch is split only when the next merge would not fit";
  }
  EXPECT_EQ(merges, kMerges);
}

TEST(MergeBatches, ATemplateNameWithQuotesAndBackslashesGivesABatchThatParses) {
  MergeBatches b;
  const std::string name = R"(Odd"Name\With\"Marks)";
  b.merges.AddEvent("L", name, 3, 0);
  b.merges.AddEvent("L", "Plain", 3, 0);
  b.merges.SendEvent();
  ASSERT_EQ(b.sent.size(), 1u);
  // With exceptions turned off a bad text gives a discarded value, so the assertion below can
  // print the text that failed to parse.
  const nlohmann::ordered_json batch = nlohmann::ordered_json::parse(b.sent[0].at("merge_v2"), nullptr, false);
  ASSERT_FALSE(batch.is_discarded()) << b.sent[0].at("merge_v2");
  ASSERT_TRUE(batch.contains(name)) << batch.dump();
  EXPECT_EQ(batch[name], "3:1:0");
  EXPECT_EQ(batch["Plain"], "3:1:0");
}

// The batch text is the compact JSON object the JSON library writes for the same names and pieces,
// byte for byte, whatever a name holds: escapes, control characters, UTF-8, invalid UTF-8 (replaced).
TEST(MergeBatches, TheBatchTextIsTheCompactJsonOfItsNamesWhateverTheyHold) {
  // Among these, "bad\xC3(" has a lead byte without its continuation, and "cut\xE2\x82" ends
  // inside a three-byte character. The empty name is a valid key and has to appear too.
  const std::vector<std::string> names{"Plain_1",       R"(q"u\o"te)", "tab\there", "line\nbreak\r",
                                       "bell\x07",      "del\x7F",     "\u9F99_egg", "bad\xC3(",
                                       "cut\xE2\x82",   "",            "/slash/",    "sp ace"};
  MergeBatches b;
  nlohmann::ordered_json expected = nlohmann::ordered_json::object();
  for (const std::string& name : names) {
    b.merges.AddEvent("L", name, 3, 0);
    expected[name] = "3:1:0";
  }
  // One template with more kinds of merge than a few, in the order first seen.
  const std::vector<std::pair<std::int32_t, std::int32_t>> kinds{{3, 0}, {4, 1}, {3, 2}, {5, 0}, {4, 0}, {3, 0}, {6, 3}};
  for (const auto& [size, depth] : kinds) b.merges.AddEvent("L", "Many", size, depth);
  // (3, 0) occurs twice, so its piece counts 2 while the others count 1. The (3, 2) merge joins
  // the size 3 group although a size 4 merge came before it.
  expected["Many"] = "3:2:0,3:1:2,4:1:1,4:1:0,5:1:0,6:1:3";
  // More than five merges are pending, but no time has passed, so this flush sends all of them as
  // one batch.
  b.merges.SendEvent();
  ASSERT_EQ(b.sent.size(), 1u);
  EXPECT_EQ(b.sent[0].at("merge_v2"),
            expected.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

TEST(UseBatches, UsesCountPerTemplateAndFollowTheSameLevelRule) {
  std::vector<AnalyticsEventData> sent;
  QVAnalyticsUseEventConsolidator uses("level", "use_v2", [] { return kBase; },
                                       [&sent](AnalyticsEventData& event) { sent.push_back(event); });
  for (int i = 0; i < 3; ++i) uses.AddEvent("Level_A", "Chest_1");
  uses.AddEvent("Level_A", "Nest_2");
  // A use has no size or depth, so a template costs only its name: 500 + 14 + 12 = 526. The second
  // and third use of Chest_1 add nothing.
  EXPECT_EQ(uses.CachedSize(), kBase + 2 * 7 + 2 * 6);
  uses.AddEvent("Level_B", "Nest_2");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("level"), "Level_A");
  EXPECT_EQ(sent[0].at("use_v2"), R"({"Chest_1":"3","Nest_2":"1"})");
}

// Through the helper: the game root's tick and the flushes, with the common fields added.
class ConsolidatedEventsTest : public testing::Test {
 protected:
  // The probe is set before the flush, since a batch sent through the helper reads the common
  // fields from it. The recorder is cleared last so that flushed events don't count in the test.
  void SetUp() override {
    QVAnalyticsHelper::SetGameProbe(&probe);
    // Whatever an earlier test left pending goes out before this one listens.
    QVAnalyticsHelper::TrySendCurrentMergeEventCollection();
    QVAnalyticsHelper::TrySendCurrentUseEventCollection();
    AnalyticsRecorder::Clear();
  }
  // Flushes while the probe is still set, then takes the pointer back before the probe is
  // destroyed. Pending merges would otherwise reach the next test, where sending them would also
  // measure the common fields early.
  void TearDown() override {
    QVAnalyticsHelper::TrySendCurrentMergeEventCollection();
    QVAnalyticsHelper::TrySendCurrentUseEventCollection();
    QVAnalyticsHelper::SetGameProbe(nullptr);
    AnalyticsRecorder::Clear();
  }
  static std::vector<AnalyticsEvent> Named(const std::string& name) {
    std::vector<AnalyticsEvent> found;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == name) found.push_back(event);
    return found;
  }
  // Sets just the prefab name, which becomes the template name in the batch text.
  static AnalyticsItemDefinition Item(std::string prefab) {
    AnalyticsItemDefinition item;
    item.prefabName = std::move(prefab);
    return item;
  }
  AnalyticsProbeDouble probe;
  // The analytics events' own state (funnel, session id, probe), fresh for each test.
  testing_support::OwnSlot<QVAnalyticsHelperState> analyticsState;
};

TEST_F(ConsolidatedEventsTest, SixMergesAndAFrameTickPastTenSecondsSendOneMergeBatchWithTheCommonFields) {
  for (int i = 0; i < 6; ++i) QVAnalyticsHelper::SendMergeEvent("Level_Start_1", Item("Flower_1"), 3, 0, false);
  // 99 ticks of 0.1 s come to about 9.9 s, and the 0.2 s tick makes it about 10.1. Staying 0.1 s
  // away from the limit on both sides keeps float rounding from deciding the result.
  for (int frame = 0; frame < 99; ++frame) QVAnalyticsHelper::UpdateConsolidatedEvents(0.1f);
  EXPECT_TRUE(Named("merge_v2").empty()) << "not yet ten seconds";
  QVAnalyticsHelper::UpdateConsolidatedEvents(0.2f);
  const std::vector<AnalyticsEvent> batches = Named("merge_v2");
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].data.at("level"), "Level_Start_1");
  EXPECT_EQ(batches[0].data.at("merge_v2"), R"({"Flower_1":"3:6:0"})");
  EXPECT_TRUE(batches[0].data.Contains("d_power")) << "the common fields follow the batch";
  EXPECT_TRUE(Named("use_v2").empty());
}

TEST_F(ConsolidatedEventsTest, ForceSendAndTheFlushesSendThePendingBatchesAtOnce) {
  QVAnalyticsHelper::SendMergeEvent("L", Item("Flower_1"), 3, 0, false);
  QVAnalyticsHelper::SendUseEvent("L", Item("Chest_1"), false);
  EXPECT_TRUE(AnalyticsRecorder::Events().empty()) << "without force send nothing goes out";
  // The last argument forces the send, and the forcing merge is part of the batch: 3:1:0 was
  // pending and 5:1:1 is its own piece.
  QVAnalyticsHelper::SendMergeEvent("L", Item("Flower_1"), 5, 1, true);
  ASSERT_EQ(Named("merge_v2").size(), 1u);
  EXPECT_EQ(Named("merge_v2")[0].data.at("merge_v2"), R"({"Flower_1":"3:1:0,5:1:1"})");
  QVAnalyticsHelper::TrySendCurrentUseEventCollection();
  // The first flush emptied the batch, so this one has nothing to send and the count stays at one.
  QVAnalyticsHelper::TrySendCurrentUseEventCollection();
  ASSERT_EQ(Named("use_v2").size(), 1u);
  EXPECT_EQ(Named("use_v2")[0].data.at("use_v2"), R"({"Chest_1":"1"})");
}

TEST_F(ConsolidatedEventsTest, TheBaseSizeIsFiveHundredUntilTheCommonFieldsAreMeasured) {
  // Holds because the helper state is new and the flushes in SetUp had nothing to send; a batch
  // sent there would have added the common fields and measured them.
  ASSERT_FALSE(QVAnalyticsHelper::CommonEventSizeInMemory().has_value());
  EXPECT_EQ(QVAnalyticsHelper::ConsolidatedEventBaseSize(), 500);
  AnalyticsEventData data;
  // Adding the fields measures them as a side effect, without any event being sent. From then on
  // the base is the measured size plus 500 instead of 500 alone.
  QVAnalyticsHelper::addCommonFields(data);
  ASSERT_TRUE(QVAnalyticsHelper::CommonEventSizeInMemory().has_value());
  EXPECT_GT(*QVAnalyticsHelper::CommonEventSizeInMemory(), 0);
  EXPECT_EQ(QVAnalyticsHelper::ConsolidatedEventBaseSize(), *QVAnalyticsHelper::CommonEventSizeInMemory() + 500);
}

}  // namespace
}  // namespace ashvale
