// The den event dialog and its info screen: the unlock tier among the player's tiers (a table of
// thresholds), the den reward discs and score labels, the score bar (a span of 0 reads full), the
// track fill, and the dialog on a fixture event as the player sees it: the extra disc, every den disc
// highlighted below the threshold, the button without a den, the permission text and its funnel step
// once per opening, the notch width and the info screen.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_UGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/Component_UGUI_ModalLiveEvent_DenEvent.h"
#include "features/liveevents/ui/DenEventTrack.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Dialog = Component_UGUI_ModalLiveEvent_DenEvent;
using Tiers = QVEventDefinition::RewardTierList;

// Takes the time from QVEventDefinition itself, so the record times below are set against the same
// clock that the event uses.
std::int64_t Now() {
  return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
}

// Builds tiers from rising thresholds, with the points of each tier as the distance from the one
// before: 100, 200, 400 gives 100, 100 and 200. The level equals the index, which lets the test
// see a later renumbering.
Tiers TiersAt(const std::vector<std::int32_t>& thresholds) {
  Tiers tiers;
  for (std::size_t i = 0; i < thresholds.size(); ++i) {
    QVEventRewardTier tier;
    tier.level = static_cast<std::int32_t>(i);
    tier.scoreThreshold = thresholds[i];
    tier.rewardId = "Reward_" + std::to_string(i);
    tier.pointsInTier = thresholds[i] - (i == 0 ? 0 : thresholds[i - 1]);
    tiers.push_back(tier);
  }
  return tiers;
}

TEST(DenEventTrack, TheUnlockTierComesOnlyStrictlyBetweenTwoTiers) {
  // One unlock threshold with the reward ids and levels expected after it is merged into the tiers
  // 100, 200 and 400.
  struct Row {
    std::int32_t unlock;
    std::vector<std::string> rewards;
    std::vector<std::int32_t> levels;
  };
  const std::vector<std::string> plain{"Reward_0", "Reward_1", "Reward_2"};
  // 150 and 350 fall inside a gap and add a tier. 200 and 100 equal a tier, 50 lies before the
  // first, 401 past the last, and 0 and -5 set no threshold, so these leave the list unchanged.
  for (const Row& row : {Row{150, {"Reward_0", "UNLOCK", "Reward_1", "Reward_2"}, {0, 1, 2, 3}},
                         Row{350, {"Reward_0", "Reward_1", "UNLOCK", "Reward_2"}, {0, 1, 2, 3}},
                         Row{200, plain, {0, 1, 2}}, Row{100, plain, {0, 1, 2}}, Row{50, plain, {0, 1, 2}},
                         Row{401, plain, {0, 1, 2}}, Row{0, plain, {0, 1, 2}}, Row{-5, plain, {0, 1, 2}}}) {
    SCOPED_TRACE(row.unlock);
    const Tiers list = DenEventTrack::WithUnlockTier(TiersAt({100, 200, 400}), row.unlock);
    std::vector<std::string> rewards;
    std::vector<std::int32_t> levels;
    for (const auto& tier : list) {
      rewards.push_back(tier.rewardId.value_or(""));
      // The levels are renumbered behind the added tier: with 150, "Reward_1" moves from level 1
      // to level 2.
      levels.push_back(tier.level);
    }
    EXPECT_EQ(rewards, row.rewards);
    EXPECT_EQ(levels, row.levels);
  }
  // The split tier's points: up to the threshold, and from it.
  const Tiers split = DenEventTrack::WithUnlockTier(TiersAt({100, 200, 400}), 150);
  EXPECT_EQ(split[1].scoreThreshold, 150);
  // The old tier of 100 points is shared out: 150 - 100 = 50 before the unlock and 200 - 150 = 50
  // after it, so the sum stays the same.
  EXPECT_EQ(split[1].pointsInTier, 50);
  EXPECT_EQ(split[2].scoreThreshold, 200);
  EXPECT_EQ(split[2].pointsInTier, 50);
}

TEST(DenEventTrack, DenDiscsScoreLabelsAndTheScoreBar) {
  const std::vector<DenScoreReward> rewards{{1000, "A"}, {5000, "B"}, {12000, "C"}};
  // passed says whether the player has reached the unlock threshold; score is the den's total.
  struct Row {
    std::int64_t score;
    bool passed;
    std::vector<bool> earned, highlighted;
    std::vector<std::string> labels;
  };
  // A reward is earned when its score is reached and the threshold is passed; 6,000 without the
  // threshold earns nothing. Highlighting depends on the threshold alone. Labels follow the score
  // alone: rewards reached and the first one not reached show their number, later ones "?".
  for (const Row& row : {Row{0, false, {false, false, false}, {true, true, true}, {"1,000", "?", "?"}},
                         Row{6000, false, {false, false, false}, {true, true, true}, {"1,000", "5,000", "12,000"}},
                         Row{1000, true, {true, false, false}, {false, false, false}, {"1,000", "5,000", "?"}},
                         Row{12000, true, {true, true, true}, {false, false, false}, {"1,000", "5,000", "12,000"}}}) {
    SCOPED_TRACE(row.score);
    const auto discs = DenEventTrack::DenRewardDiscs(rewards, row.score, row.passed);
    std::vector<bool> earned, highlighted;
    std::vector<std::string> labels;
    for (const auto& disc : discs) {
      earned.push_back(disc.Earned);
      highlighted.push_back(disc.Highlighted);
      labels.push_back(disc.ScoreLabel);
    }
    EXPECT_EQ(earned, row.earned);
    EXPECT_EQ(highlighted, row.highlighted);
    EXPECT_EQ(labels, row.labels);
  }
  // One marker per reward plus one at the end, which the bar approaches once the last reward is
  // earned.
  const std::vector<float> markers{100.0f, 200.0f, 300.0f, 400.0f};
  // Nothing earned: from 0 toward the first reward's marker.
  EXPECT_FLOAT_EQ(DenEventTrack::ScoreBarHeight(markers, rewards, -1, 0, 1.4f), 0.0f);
  // 500 of 1,000 is half the way to the first marker at 100, hence 50.
  EXPECT_FLOAT_EQ(DenEventTrack::ScoreBarHeight(markers, rewards, -1, 500, 1.4f), 50.0f);
  // Between the first and second rewards.
  EXPECT_FLOAT_EQ(DenEventTrack::ScoreBarHeight(markers, rewards, 0, 3000, 1.4f), 150.0f);
  // Past the last: toward 1.4 times its score.
  EXPECT_NEAR(DenEventTrack::ScoreBarHeight(markers, rewards, 2, 12000, 1.4f), 300.0f, 0.01f);
  // A span of 0 reads full instead of dividing by nothing.
  const std::vector<DenScoreReward> flat{{0, "A"}};
  // The only reward has score 0, and 1.4 times 0 is 0 as well, so there is no distance to divide
  // by and the bar goes to the end marker.
  EXPECT_FLOAT_EQ(DenEventTrack::ScoreBarHeight({10.0f, 90.0f}, flat, 0, 0, 1.4f), 90.0f);
  const std::vector<DenScoreReward> twin{{500, "A"}, {500, "B"}};
  // Two rewards with the same score leave a span of 0 between them, so the bar stands at the
  // second marker, 50, even though the score of 400 is below both.
  EXPECT_FLOAT_EQ(DenEventTrack::ScoreBarHeight({10.0f, 50.0f, 90.0f}, twin, 0, 400, 1.4f), 50.0f);

  // The track: pads, a segment per tier, a span of 0 as nothing gained, clamped at both ends.
  EXPECT_FLOAT_EQ(DenEventTrack::TrackFill(1000.0f, 0.0f, 0.0f, 110.0f, 4, 2, 50, 100), 625.0f);
  // Without pads, 1,000 over four tiers is 250 each. Two full tiers give 500; the check above adds
  // half a segment for 50 of 100 points and gets 625.
  EXPECT_FLOAT_EQ(DenEventTrack::TrackFill(1000.0f, 0.0f, 0.0f, 110.0f, 4, 2, 0, 0), 500.0f);
  // With nothing gained and a negative first pad the fill would start left of the track, so the
  // lower limit of 110 applies.
  EXPECT_FLOAT_EQ(DenEventTrack::TrackFill(1000.0f, -206.2f, 24.4f, 110.0f, 4, 0, 0, 100), 110.0f);
  // All four segments are full, so the fill ends at the track's width less the end pad: 1,000 -
  // 24.4 = 975.6.
  EXPECT_FLOAT_EQ(DenEventTrack::TrackFill(1000.0f, 0.0f, 24.4f, 110.0f, 4, 3, 100, 100), 975.6f);
}

// Carries the feature flags into OnLoad: an empty record in SetUp, null again in TearDown.
struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// The content's sample event as a den competition with the unlock threshold and three den rewards.
Json DenRecord(std::int32_t unlock) {
  // Builds on the content's event, so its tiers and its name stay those of the sample. The tests
  // count on both.
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = "evt_den";
  record["TeaserStartDateTimestamp"] = Now() - 7200;
  record["StartDateTimestamp"] = Now() - 3600;
  record["EndDateTimestamp"] = Now() + 86400;
  // Leaves dragon power out of these tests; the threshold they vary is unlock.
  record["CustomParameters"]["dragonPowerThreshold"] = 0;
  // Each entry in rws becomes one den reward disc, so three of the dialog's four discs are in use.
  record["CustomParameters"]["competition"] =
      Json{{"pt", 3},
           {"rwu", unlock},
           {"rwl", 0},
           {"rws", Json::array({Json{{"s", 1000}, {"r", "Chest_Red_1"}},
                                Json{{"s", 5000}, {"r", "Dreamflower_3"}},
                                Json{{"s", 20000}, {"r", "Magic_Coin_3_Root"}}})}};
  return record;
}

class DenEventDialog : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  // Texts, flags and dialog templates have to be ready before a test opens the event. The manager
  // is made last, from services that report a fixed dragon power.
  void SetUp() override {
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    PlainDialogTemplates::Register(engine);
    LiveEventScreens::RegisterTemplates(engine);
    QVEventManager::Services services;
    services.campDragonPower = [] { return 1000; };
    services.totalDragonPower = [] { return 1000; };
    eventManager.emplace(services);
    // The permission level is static, so it is set afresh here; otherwise the test that lowers it
    // to 0 would affect the ones after it.
    QVEventManager::SetUserPermissionLevel(QVEventManager::kRpcSuccess);
    // Funnel counts all recorded events, so each test has to begin with an empty recorder.
    AnalyticsRecorder::Clear();
  }
  void TearDown() override {
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }

  // Installs the event, writes the points into its save data and opens it through the manager,
  // which picks the dialog for the event. The save data is found through the current event, so it
  // comes after SetCurrentEventForTests. Gives null when the dialog shown is not this one.
  Dialog* Open(const Json& record, std::int32_t points) {
    const auto definition = std::make_shared<QVEventDefinition>(
        std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);
    if (SaveData_Event* save = QVEventManager::GetEventSaveDataForCurrentEvent()) save->m_eventProgress = points;
    QVEventManager::ShowLiveEventPopup(PopupAdditionMode::STACK);
    return testing_support::SettledDialog<Dialog>();
  }
  static std::vector<std::string> Rewards(const Dialog& dialog) {
    std::vector<std::string> rewards;
    for (const auto& tier : dialog.ProgressRewardTiers()) rewards.push_back(tier.rewardId.value_or(""));
    return rewards;
  }
  // Counts a step over the whole test and not per opening, so a second opening adds to the number
  // of the first.
  static int Funnel(const std::string& step) {
    int count = 0;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "event_funnel" && event.data.at("step") == step) ++count;
    return count;
  }

  // Filled in SetUp once the services exist. It is declared before the engine and the scene and so
  // is destroyed after them.
  std::optional<OwnEventManager> eventManager;
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
};

TEST_F(DenEventDialog, TheUnlockThresholdAddsADiscAndBelowItEveryDenDiscIsHighlighted) {
  // The sample's tiers: 50, 150, 200, 280, 1800, 3500; den rewards unlock at 250.
  Dialog* dialog = Open(DenRecord(250), 220);
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  // 250 lies between 200 and 280, so the unlock disc comes fourth. The rewards at 280 and above
  // follow it.
  EXPECT_EQ(Rewards(*dialog),
            (std::vector<std::string>{"Magic_Coin_1_Root", "Dreamflower_3", "Magic_Coin_2_Root", "UNLOCK",
                                      "Chest_Red_1", "Magic_Coin_3_Root", "Magic_Coin_4_Root"}));
  // The sample's six tiers and the added unlock tier.
  ASSERT_EQ(dialog->TierDiscs().size(), 7u);
  EXPECT_EQ(dialog->ProgressRewardTiers()[4].level, 4) << "the tiers after it one level on";
  // Below the threshold every den disc is highlighted and none completed; labels "?" after the first.
  ASSERT_EQ(dialog->_denRewardDiscs.size(), 4u);
  // The fourth disc has no reward and is checked on its own below.
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Component_UGUI_LiveEvent_RewardDisc* disc = dialog->_denRewardDiscs[i].Get();
    EXPECT_TRUE(disc->gameObject().activeSelf());
    // A disc without a tick image counts as not completed; Get() is tested first so that a missing
    // image is not followed.
    EXPECT_FALSE(disc->tickImage.Get() && disc->tickImage.Get()->activeSelf());
    EXPECT_TRUE(!disc->highlight.empty() && disc->highlight[0].Get()->activeSelf());
  }
  EXPECT_FALSE(dialog->_denRewardDiscs[3].Get()->gameObject().activeSelf()) << "a disc beyond the rewards is hidden";
  EXPECT_EQ(dialog->_denRewardScores[0].Get()->text(), "1,000");
  // The player has no den and so no den score, which leaves just the first reward's number on
  // show.
  EXPECT_EQ(dialog->_denRewardScores[1].Get()->text(), "?");
  EXPECT_EQ(dialog->_denRewardScores[2].Get()->text(), "?");
  // Without a den: no emblem, the button reads Okay and only closes (a den competition lets no
  // player outside a den play).
  EXPECT_EQ(dialog->_textOkayButton.Get()->text(), "Okay");
  ASSERT_NE(dialog->_emblemContainer.Get()->Emblem(), nullptr);
  EXPECT_EQ(dialog->_emblemContainer.Get()->Emblem()->gameObject().Name(), "Dens-NoEmblem(Clone)");
  EXPECT_TRUE(dialog->_textPermissionDenied.Get()->gameObject().activeSelf());
  // A single toggle ends with the panel closed and the closing clip played, so the panel was open
  // when the dialog appeared.
  dialog->OnClick_ToggleDenRewardsPanel();
  EXPECT_FALSE(dialog->IsDenRewardsPanelOpen());
  EXPECT_EQ(dialog->_denRewardsPanelAnim.Get()->lastPlayed(), "denrewards-close");
  dialog->OnAffirmativeButtonClick();
  // Half a second of frames lets the dialog finish closing before the check that none is shown.
  engine.RunFrames(30, 1.0 / 60.0);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
  // The permission level is the successful one from SetUp, so it is the lack of a den that keeps
  // the event from being playable.
  EXPECT_FALSE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable());
}

TEST_F(DenEventDialog, AThresholdOnATierAddsNoDiscAndPastItTheDenDiscsAreNotHighlighted) {
  // 200 is already the threshold of a sample tier, so the six tiers stay six. The 500 points are
  // past it, which ends the highlighting.
  Dialog* dialog = Open(DenRecord(200), 500);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->TierDiscs().size(), 6u);
  Component_UGUI_LiveEvent_RewardDisc* disc = dialog->_denRewardDiscs[0].Get();
  EXPECT_FALSE(!disc->highlight.empty() && disc->highlight[0].Get()->activeSelf());
}

TEST_F(DenEventDialog, WithoutPermissionTheTextShowsAndTheFunnelStepIsSentOncePerOpening) {
  // Replaces the level from SetUp and must come before Open, since the text and the funnel step
  // depend on it.
  QVEventManager::SetUserPermissionLevel(0);
  // An inset of 80 at the left edge, set before opening. The container gives up that width on both
  // sides, hence the -160 below.
  engine.application().safeArea = platform::Rect{80.0f, 0.0f, 920.0f, 1920.0f};
  Dialog* dialog = Open(DenRecord(600), 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->_buttonOkay.Get()->activeSelf());
  EXPECT_TRUE(dialog->_textPermissionDenied.Get()->gameObject().activeSelf());
  EXPECT_NE(dialog->_textPermissionDenied.Get()->text().find("cannot play"), std::string::npos);
  EXPECT_EQ(dialog->_textPermissionDenied.Get()->text().find("[ff0000]"), std::string::npos) << "engine-UI colour tags";
  EXPECT_FLOAT_EQ(dialog->_mainContainer.Get()->sizeDelta().x, -160.0f);
  // 130 frames are a little over two seconds, enough for the per-second check to run again while
  // the dialog is open.
  engine.RunFrames(130, 1.0 / 60.0);
  EXPECT_EQ(Funnel("permission_denied"), 1) << "not again on the per-second checks";
  // The first dialog must be closed and gone before the second Open, so that the step counted next
  // belongs to a new opening.
  dialog->OnCancelButtonClick();
  engine.RunFrames(30, 1.0 / 60.0);
  ASSERT_NE(Open(DenRecord(600), 0), nullptr);
  EXPECT_EQ(Funnel("permission_denied"), 2);
}

TEST_F(DenEventDialog, TheDensScoreIsTheSumOfItsOwnRecordsOnTheCompetitionsBoard) {
  testing_support::OwnSlot<QVNakamaGroupService> groupService;
  testing_support::OwnSlot<QVNakamaCompetition> competition;
  // The player's den, and the competition's board with two of its records and one of another den.
  auto den = std::make_shared<QVNakamaGroupApi::Group>();
  den->Id = "den-7";
  den->Name = "Ember Watch";
  // Joins the den whose id the records must carry; "den-7" is what decides which scores are added
  // up.
  QVNakamaGroupService::ConnectToGroup(den);
  QVNakamaCompetition::Hooks hooks;
  // Looks up the current event when it is called, so it can be set before Open has loaded one;
  // until then it reports none.
  hooks.currentEvent = []() -> std::optional<QVNakamaCompetition::CurrentEvent> {
    const auto& event = QVEventManager::GetCurrentEvent();
    if (!event) return std::nullopt;
    QVNakamaCompetition::CurrentEvent current;
    current.id = QVEventManager::GetEventID(event.get());
    current.competition = event->GetCompetitionConfig();
    return current;
  };
  QVNakamaCompetition::SetHooks(hooks);
  // The board's id begins with "evt_den", the ID that DenRecord gives the event.
  auto board = std::make_shared<QVNakamaCompetition::Board>("evt_den-pvpg-300");
  // The den is named inside the metadata, a small JSON text such as {"gid":"den-7"}. The owner
  // differs for each record, so it cannot serve to group them.
  const auto add = [&board](const char* owner, std::int64_t score, const char* denId) {
    auto record = std::make_shared<LeaderboardRecord>();
    record->OwnerId = owner;
    record->Score = score;
    record->Metadata = std::string(R"({"gid":")") + denId + R"("})";
    board->UpdateRecord(record);
  };
  add("p1", 700, "den-7");
  add("p2", 500, "den-7");
  // If this record were counted, the total would be 10,200 and the second reward at 5,000 would be
  // ticked as well.
  add("p3", 9000, "den-other");
  // The board goes into the cache before the dialog opens, so the den's score is there when the
  // discs are drawn.
  QVNakamaCompetition::UpdateCachedLeaderboard(board->Id, board, QVEventType::Grinding);

  // 500 points pass the threshold of 200; below it no den reward would count as earned, whatever
  // the score.
  Dialog* dialog = Open(DenRecord(200), 500);
  ASSERT_NE(dialog, nullptr);
  // 1,200 points: the first den reward (1,000) is earned, the second (5,000) not.
  Component_UGUI_LiveEvent_RewardDisc* first = dialog->_denRewardDiscs[0].Get();
  Component_UGUI_LiveEvent_RewardDisc* second = dialog->_denRewardDiscs[1].Get();
  EXPECT_TRUE(first->tickImage.Get() && first->tickImage.Get()->activeSelf());
  EXPECT_FALSE(second->tickImage.Get() && second->tickImage.Get()->activeSelf());
  std::int64_t total = 0;
  EXPECT_TRUE(QVNakamaCompetition::TryGetMyGroupScore(total));
  // 700 + 500 from the two records of "den-7".
  EXPECT_EQ(total, 1200);
}

TEST_F(DenEventDialog, TheInfoButtonStacksTheInfoScreenWithTheEventName) {
  Dialog* dialog = Open(DenRecord(600), 0);
  ASSERT_NE(dialog, nullptr);
  dialog->OnInfoButtonClick();
  // Asks for the info screen's type, so the result is null if the event dialog is still the one on
  // top.
  auto* info = testing_support::SettledDialog<Component_UGUI_ModalLiveEvent_DenEventInfo>();
  ASSERT_NE(info, nullptr) << testing_support::ShownDialogName();
  // The name comes from the sample event, as DenRecord replaces the ID but not the name.
  EXPECT_EQ(info->_textEventName.Get()->text(), "Harvest Festival");
  EXPECT_EQ(Funnel("confirm_info"), 1);
}

}  // namespace
}  // namespace ashvale::liveevents_test
