// The event bar of the level HUD: its reward slots (with the special slot at a competition's unlock
// threshold), the points it shows, and the count-up that announces each reward reached and waits
// while its dialog is open.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <optional>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_NGUI_EventBar.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "features/liveevents/ui/Modal_EventRewardDialog.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenRecorder.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Bar = Component_NGUI_EventBar;
using Item = Bar::ItemType;

// Whole epoch seconds from the definition's own synced clock, so the times Record derives from it
// sit at known distances from the present.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// The content's sample event, live now, with these tiers (threshold, reward) and custom changes.
Json Record(const std::vector<std::pair<int, std::string>>& tiers, const Json& custom = Json::object()) {
  // Each call parses the file afresh, so the edits below never carry over into another test's
  // record.
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = "evt_bar";
  // The teaser began two hours ago, the event one hour ago, and it ends a day ahead, so it stays
  // live however long a test runs.
  record["TeaserStartDateTimestamp"] = Now() - 7200;
  record["StartDateTimestamp"] = Now() - 3600;
  record["EndDateTimestamp"] = Now() + 86400;
  // The sample's own tiers are dropped first; otherwise the slots would mix them with the
  // thresholds a test asks for.
  record["RewardData"]["Tiers"] = Json::array();
  for (const auto& [threshold, reward] : tiers)
    record["RewardData"]["Tiers"].push_back(Json{{"Tier", threshold}, {"RewardObjectID", reward}});
  // Custom keys replace or extend the sample's parameters one top-level key at a time: a nested
  // object such as "competition" is set whole, and keys not named here keep the sample's values.
  for (const auto& [key, value] : custom.items()) record["CustomParameters"][key] = value;
  return record;
}

// Turns cumulative thresholds into tiers, each with its distance from the threshold before it:
// {100, 250} gives pointsInTier 100 and 150. Thresholds are expected in ascending order, since
// nothing here sorts them.
QVEventDefinition::RewardTierList Tiers(const std::vector<int>& thresholds) {
  QVEventDefinition::RewardTierList tiers;
  int previous = 0;
  for (std::size_t i = 0; i < thresholds.size(); ++i) {
    QVEventRewardTier tier;
    tier.level = static_cast<int>(i);
    tier.scoreThreshold = thresholds[i];
    tier.pointsInTier = thresholds[i] - previous;
    previous = thresholds[i];
    tiers.push_back(tier);
  }
  return tiers;
}

TEST(EventBarSlots, TheSpecialSlotEndsAtTheThresholdStrictlyBetweenTwoTiers) {
  struct Case {
    const char* name;
    std::int64_t threshold;
    std::vector<std::vector<int>> slots;  // min, max, special, shown span
  };
  // The special slot does not shorten the normal one after it. With 150 between 100 and 250, the
  // special slot runs 100 to 150 (span 50), while the last slot still runs 100 to 250 (span 150),
  // so the two overlap. A threshold equal to a tier or outside the tiers adds no slot, and -1
  // stands for no threshold.
  const Case cases[] = {
      {"between the tiers", 150, {{0, 100, 0, 100}, {100, 150, 1, 50}, {100, 250, 0, 150}}},
      {"at a tier", 100, {{0, 100, 0, 100}, {100, 250, 0, 150}}},
      {"below the first tier", 50, {{0, 100, 0, 100}, {100, 250, 0, 150}}},
      {"above the last tier", 300, {{0, 100, 0, 100}, {100, 250, 0, 150}}},
      {"none", -1, {{0, 100, 0, 100}, {100, 250, 0, 150}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bar::RewardSlotData> slots;
    const bool special = Bar::BuildSlots(Tiers({100, 250}), {{"A", 1}, {"B", 2}}, c.threshold, slots);
    // The return value must agree with the list: true exactly when a third slot was added to the
    // two tiers.
    EXPECT_EQ(special, c.slots.size() == 3);
    // Stops here on a wrong size, because the loop indexes both lists by the same i.
    ASSERT_EQ(slots.size(), c.slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(slots[i].minScore, c.slots[i][0]) << i;
      EXPECT_EQ(slots[i].maxScore, c.slots[i][1]) << i;
      EXPECT_EQ(slots[i].isSpecial, c.slots[i][2] == 1) << i;
      EXPECT_EQ(slots[i].maxScoreShow, c.slots[i][3]) << i;
      // Counts follow the reward list: the slot ending at 100 carries one "A", the slot ending at
      // 250 two "B". The special slot has no entry in that list and counts 1.
      EXPECT_EQ(slots[i].rewardCount, slots[i].isSpecial ? 1 : (slots[i].maxScore == 100 ? 1 : 2)) << i;
    }
  }
}

class EventBar : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    // Templates have to be registered before Start, which creates the bar by its template name.
    PlainDialogTemplates::Register(engine);
    LiveEventScreens::RegisterTemplates(engine);
    hud = engine.CreateGameObject("HUD");
    hud->AddComponent<platform::UIRoot>();
  }

  // The event in place with its save record at these points, and the level's bar built for it.
  void Start(const Json& record, int points) {
    // Order matters: the definition is finalized and made current first, because the save record
    // is looked up for the current event. The points go in before the bar is created, so the bar
    // starts from them instead of counting up to them.
    const auto definition =
        std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    events.Manager().SetCurrentEventForTests(definition);
    ASSERT_NE(Save(), nullptr);
    Save()->m_eventProgress = points;
    engine.InstantiateTemplate(Bar::kTemplateName, &hud->transform());
    bar = Bar::TryGetInstance();
    ASSERT_NE(bar, nullptr);
    QVEventManager::RefreshEventUI();
  }
  // Looked up on each call, so a test writes to the record of whichever event is current.
  static SaveData_Event* Save() { return QVEventManager::GetEventSaveDataForCurrentEvent(); }
  std::string Label() const { return bar->progressLabel.Get()->text(); }
  float Fill() const { return bar->uiSlider.Get()->value(); }
  void Frames(int count) {
    // A fixed step of 1/60 second, so 60 frames are one second of engine time.
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  // Steps frames until a dialog shows (at most a second); its body.
  std::string NextRewardDialogBody() {
    // Checks before each step and stops at the first frame with a dialog, so the count-up moves no
    // further than needed.
    for (int i = 0; i < 60 && !testing_support::ShownDialog(); ++i) Frames(1);
    return RewardDialogBody();
  }
  // The reward dialog on screen after a frame, and its body; "" without one.
  std::string RewardDialogBody() {
    auto* dialog = testing_support::SettledDialog();
    if (!dialog) return "";
    // "?" marks a dialog whose definition is not the one-button kind, which keeps it distinct from
    // "" for no dialog at all.
    auto definition = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(PopupManager::CurrentDefinition());
    return definition ? definition->BodyText : "?";
  }
  void CloseDialog() {
    IModalDialog* dialog = testing_support::ShownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Hide();
    // Half a second of frames lets the closing run its course before the test looks for the next
    // dialog.
    Frames(30);
  }
  // The looks of the active indicators in the variant now in use, in slot order. Inactive ones are
  // skipped, so the length of the result also checks how many slots are shown.
  std::vector<Item> Graphics() const {
    std::vector<Item> looks;
    for (const auto& handle : bar->currentEvent()->progressIndicators)
      if (handle.Get()->gameObject().activeSelf()) looks.push_back(*handle.Get()->Graphic());
    return looks;
  }

  // The manager of the test, whose bar refresh shows the points on the level's bar.
  OwnEventManager events{[] {
    // Only the bar refresh is set. It is what carries the points to the bar when Start calls
    // RefreshEventUI.
    QVEventManager::Services services;
    services.refreshEventBar = &LiveEventScreens::ShowPoints;
    return services;
  }()};
  // Declared after the manager and before the scene: the scene is built on the engine and
  // destroyed before it, and the manager outlives both.
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  platform::GameObject* hud = nullptr;
  // Null until Start has found the instance; the fixture does not own it.
  Bar* bar = nullptr;
};

TEST_F(EventBar, ACompetitionThresholdShowsTheWishingWellVariantWithItsSpecialSlot) {
  Start(Record({{100, "Chest_Red_1"}, {250, "Dreamflower_3"}}, {{"competition", {{"pt", 3}, {"rwu", 150}, {"rwl", 0}}}}),
        120);
  EXPECT_TRUE(bar->hasDenReward());
  EXPECT_EQ(bar->currentEvent(), &bar->wishingWellEvents);
  EXPECT_TRUE(bar->wishingWellEvents.main.Get()->activeSelf());
  EXPECT_FALSE(bar->events.main.Get()->activeSelf());
  // Points count from the start of the slot: 120 - 100 = 20 of the special slot's 150 - 100 = 50.
  EXPECT_EQ(Label(), "20/50");
  // At 120 points only the tier at 100 is reached, so only the first indicator is the filled one.
  EXPECT_EQ(Graphics(), (std::vector<Item>{Item::COMMON_FILLED, Item::WISHING_WELL, Item::STAR}));
  EXPECT_TRUE(bar->nextRewardWishing.Get()->gameObject().activeSelf()) << "the special slot shows the currency";
  // A rebuild keeps the variant.
  bar->RecreateRewardData();
  EXPECT_TRUE(bar->hasDenReward());
}

TEST_F(EventBar, ACountUpOverTwoSlotsAnnouncesEachRewardAndWaitsForItsDialog) {
  Start(Record({{50, "Chest_Red_1"}, {150, "Dreamflower_3"}, {400, "Magic_Coin_2_Root"}}), 40);
  EXPECT_EQ(Label(), "40/50");
  EXPECT_EQ(bar->lastRewardedIndex(), -1);
  // Written straight to the record without a refresh, so the bar still shows 40 and
  // AnimateIncrease has 120 points to count.
  Save()->m_eventProgress = 160;
  // Drops tweens recorded while the bar was built, so the entries below come from AnimateIncrease.
  platform::TweenRecorder::Clear();
  bar->AnimateIncrease();
  // (160 - 40) / 50 = 2 spans of the current slot: 0.3 x 2 + 0.3 seconds.
  const auto& started = platform::TweenRecorder::Entries();
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.back().kind, "Value");
  // The division is a whole-number one: 120 / 50 is 2.4, counted as 2 spans.
  EXPECT_NEAR(started.back().duration, 0.9f, 1e-5f);
  const std::string first = NextRewardDialogBody();
  EXPECT_NE(first.find("Chest_Red_1"), std::string::npos) << first;
  const std::string paused = Label();
  // 90 frames are 1.5 seconds, longer than the whole 0.9 second tween, so a count-up that did not
  // wait would have moved the label by now.
  Frames(90);
  EXPECT_EQ(Label(), paused) << "the count-up waits while the dialog is open";
  EXPECT_EQ(RewardDialogBody(), first) << "only one dialog at a time";
  CloseDialog();
  const std::string second = NextRewardDialogBody();
  EXPECT_NE(second.find("Dreamflower_3"), std::string::npos) << second;
  CloseDialog();
  Frames(60);
  EXPECT_EQ(RewardDialogBody(), "");
  // The last slot runs from 150 to 400: 160 - 150 = 10 of 250.
  EXPECT_EQ(Label(), "10/250");
  EXPECT_EQ(bar->lastTweenedScore(), 160);
  // Indices start at 0, so 1 is the tier at 150, the second reward announced; -1 before the
  // count-up meant none.
  EXPECT_EQ(bar->lastRewardedIndex(), 1);
  EXPECT_EQ(bar->tweenId(), -1) << "the count-up has ended";
}

TEST_F(EventBar, AScoreBeyondTheLastTierLeavesTheLastSlotFullAndTheLabelCapped) {
  Start(Record({{50, "Chest_Red_1"}, {150, "Dreamflower_3"}}), 900);
  // The last slot spans 50 to 150. Uncapped, 900 points would read 850/100.
  EXPECT_EQ(Label(), "100/100");
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  EXPECT_EQ(Graphics(), (std::vector<Item>{Item::COMMON_FILLED, Item::STAR_FILLED}));
  // The bar already stands at the saved score, so no tween may start.
  bar->AnimateIncrease();
  EXPECT_EQ(bar->tweenId(), -1) << "nothing left to count";
}

TEST_F(EventBar, ASlotOfNoSpanDrawsFullOnceReached) {
  // Two tiers at 50 make the second slot run from 50 to 50. Its fill would be 0 divided by 0, so
  // the reached slot has to be given as full.
  Start(Record({{50, "Chest_Red_1"}, {50, "Dreamflower_3"}}), 50);
  EXPECT_EQ(Label(), "0/0");
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(EventBar, TheRewardDialogNamesOneObjectInTheSingularAndMoreInThePlural) {
  auto fruit = std::make_shared<MatchObjectDefinition>();
  fruit->PrefabName = "Test_Fruit";
  fruit->m_locKey_Name = "Fruit";
  fruit->m_locKey_NamePlural = "Fruits";
  // The registry is shared beyond this test, which is why the entry is removed again at the end.
  MatchObjectDefinition::Definitions.Set("Test_Fruit", fruit);
  // Zero points reach no tier, so the dialogs below come only from the direct ShowRewardReceived
  // calls.
  Start(Record({{50, "Chest_Red_1"}}), 0);
  // With the camp's portal switch on, the engine-UI reward dialog; off, the older one-button form.
  const QVExperimentConfig kept = QVExperimentState::Data();
  ASSERT_TRUE(QVEventManager::IsEventPortalUXRevampEnabled());
  bar->ShowRewardReceived(0, "Test_Fruit", 2);
  const auto* reward = testing_support::SettledDialog<Modal_EventRewardDialog>();
  ASSERT_NE(reward, nullptr) << testing_support::ShownDialogName();
  const auto definition = testing_support::DefinitionOf<Modal_EventRewardDefinition>(reward);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->RewardCount, 2);
  CloseDialog();
  QVExperimentConfig off = kept;
  off.BasicCampExperimentData->EventPortalUXRevampEnabled_AVRG14326 = false;
  QVExperimentState::ReplaceData(off);
  // The count picks the name: 1 takes m_locKey_Name, 2 takes m_locKey_NamePlural.
  bar->ShowRewardReceived(0, "Test_Fruit", 1);
  EXPECT_EQ(RewardDialogBody(), "You earned 1 Fruit!");
  CloseDialog();
  bar->ShowRewardReceived(0, "Test_Fruit", 2);
  EXPECT_EQ(RewardDialogBody(), "You earned 2 Fruits!");
  CloseDialog();
  QVExperimentState::ReplaceData(kept);
  MatchObjectDefinition::Definitions.Remove("Test_Fruit");
}

}  // namespace
}  // namespace ashvale::liveevents_test
