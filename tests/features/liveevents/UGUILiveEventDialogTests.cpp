// The live event dialog on the engine UI against the older toolkit's: one track layout, its
// parameters where the two differ (a table), and the engine-UI dialog as the player sees it: the
// dividers and fill, the time left, the 0.98 s check closing it once the event is over.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"
#include "features/liveevents/ui/Component_UGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/Component_UGUI_ModalLiveEvent.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "features/liveevents/ui/LiveEventTrackLayout.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/DialogScene.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;

// Checks the track arithmetic first as plain functions, then through a real dialog. The table
// feeds the same inputs to both layouts, so a changed constant shows up in one row. The dialog
// test goes the whole way: a JSON record becomes an event definition, the definition becomes the
// manager's current event, its save record gets the points, and the dialog opened through the
// popup manager reads them. The dialog must therefore be shown after Load. Time passes for it only
// as the test runs frames.
TEST(LiveEventTrackLayout, TheTwoToolkitsDifferOnlyInTheirParameters) {
  struct Row {
    const char* name;
    LiveEventTrackLayout layout;
    float full;                   // of a 626-wide track
    std::vector<float> dividers;  // of three segments
    std::vector<int> fills;       // tier 1 at 0, 20 and 100 of 100, and a span of 0
    float check;
  };
  // The width of one segment, 600 / 3. Dividers stand at 200 * (i + 1) in the older toolkit and 87
  // further left in the engine UI: 200 - 87 = 113. Fills are 200 * tier plus the gained share of a
  // segment, less 100 in the engine UI: 200 + 40 - 100 = 140.
  const float d = 200.0f;
  for (const Row& row : {Row{"older toolkit",
                             LiveEventTrackLayout::Toolkit(),
                             600.0f,
                             {200.0f, 400.0f, 600.0f},
                             {200, 240, 400, 200},
                             1.0f},
                         Row{"engine UI",
                             LiveEventTrackLayout::EngineUI(),
                             600.0f,
                             {113.0f, 313.0f, 513.0f},
                             {100, 140, 300, 100},
                             0.98f}}) {
    SCOPED_TRACE(row.name);
    EXPECT_FLOAT_EQ(row.layout.FullWidth(626.0f), row.full);
    std::vector<float> dividers;
    for (int i = 0; i < 3; ++i) dividers.push_back(row.layout.DividerX(d, i));
    // Compares floats exactly, which works because the expected positions are whole numbers.
    EXPECT_EQ(dividers, row.dividers);
    EXPECT_EQ(
        (std::vector<int>{row.layout.FillWidth(d, row.full, 1, 0, 100), row.layout.FillWidth(d, row.full, 1, 20, 100),
                          row.layout.FillWidth(d, row.full, 1, 100, 100), row.layout.FillWidth(d, row.full, 1, 5, 0)}),
        row.fills);
    EXPECT_FLOAT_EQ(row.layout.checkSeconds, row.check);
    // Tier 9 would start at 1800, or 1700 in the engine UI, and both are cut to 600.
    EXPECT_EQ(row.layout.FillWidth(d, row.full, 9, 0, 100), static_cast<int>(row.full)) << "capped at the track";
  }
  // Fractions: the engine UI keeps them, the older toolkit works in whole pixels.
  EXPECT_FLOAT_EQ(LiveEventTrackLayout::EngineUI().FullWidth(626.5f), 600.5f);
  EXPECT_FLOAT_EQ(LiveEventTrackLayout::Toolkit().FullWidth(626.5f), 600.0f);
  // The older toolkit's dialog fills as its layout does.
  for (const auto& [gained, span] : {std::pair{0, 100}, std::pair{37, 100}, std::pair{5, 0}})
    EXPECT_EQ(Component_NGUI_ModalLiveEvent::FillWidth(d, 600, 1, gained, span),
              LiveEventTrackLayout::Toolkit().FillWidth(d, 600.0f, 1, gained, span));
}

// OnLoad accepts this local type, so FeaturesUnlocked is the one member it needs from what is
// loaded.
struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// Takes the event code's synced clock, so the timestamps written into a record are measured on the
// same clock as the event's own.
std::int64_t Now() {
  return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
}

// Starts from a shipped event and overwrites what the test depends on. The event began an hour
// ago; a positive endFromNow leaves it running, a negative one has it already over, as Record(-10)
// does.
Json Record(std::int64_t endFromNow) {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = "evt_ugui";
  record["TeaserStartDateTimestamp"] = Now() - 7200;
  record["StartDateTimestamp"] = Now() - 3600;
  record["EndDateTimestamp"] = Now() + endFromNow;
  record["CustomParameters"]["dragonPowerThreshold"] = 0;
  // Tier values are running totals, not steps: 70 points are past 50 and 20 of the 100 points on
  // the way to 150.
  record["RewardData"]["Tiers"] = Json::array({Json{{"Tier", 50}, {"RewardObjectID", "Chest_Red_1"}},
                                               Json{{"Tier", 150}, {"RewardObjectID", "Dreamflower_3"}},
                                               Json{{"Tier", 400}, {"RewardObjectID", "Magic_Coin_2_Root"}}});
  return record;
}

// Members are destroyed in reverse order, so the dialog scene and the engine go before the event
// manager and a dialog torn down with them can still reach it. The manager is optional because its
// services are put together in SetUp.
class UGUILiveEventDialog : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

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
  }
  void TearDown() override {
    // The flag service is a singleton, so the record is taken away again and does not reach the
    // next test.
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }
  // The save record is looked up for the current event, so the points can be set only after
  // SetCurrentEventForTests. Without a save record the points are dropped silently, and the
  // dialog's numbers would then be off.
  void Load(const Json& record, std::int32_t points) {
    const auto definition = std::make_shared<QVEventDefinition>(
        std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);
    if (SaveData_Event* save = QVEventManager::GetEventSaveDataForCurrentEvent()) save->m_eventProgress = points;
  }

  std::optional<OwnEventManager> eventManager;
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
};

TEST_F(UGUILiveEventDialog, ShowsTheTrackAtTheCurrentTierAndClosesOnceTheEventIsOver) {
  Load(Record(600), 70);
  PopupManager::Show(ModalDialogDefinition::Create(Component_UGUI_ModalLiveEvent::kTemplate), PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Component_UGUI_ModalLiveEvent>();
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  EXPECT_FLOAT_EQ(dialog->ProgressFullWidth(), 600.0f);
  // Three tiers give two dividers, since the last segment ends with the track.
  ASSERT_EQ(dialog->ProgressDividers().size(), 2u);
  EXPECT_FLOAT_EQ(dialog->ProgressDividers()[0].Get()->GetComponent<platform::RectTransform>()->anchoredPosition().x,
                  113.0f);
  // Tier 1 with 20 of 100: floor(200 + 40 - 100).
  EXPECT_FLOAT_EQ(dialog->progressFillImage.Get()->sizeDelta().x, 140.0f);
  EXPECT_EQ(dialog->progressLabel.Get()->text(), "20/100");
  ASSERT_EQ(dialog->RewardDiscs().size(), 3u);
  EXPECT_EQ(dialog->RewardDiscs()[1].Get()->RewardId(), "Dreamflower_3");
  // Tests the beginning of the text alone, because the time after the colour tag depends on the
  // clock.
  EXPECT_EQ(dialog->timeLeftLabel.Get()->text().rfind("<color=#7adacd>", 0), 0u) << dialog->timeLeftLabel.Get()->text();
  EXPECT_EQ(dialog->buttonLabel.Get()->text(), "Play");
  // 70 frames are about 1.17 s, so at least one 0.98 s check has run with the event live and left
  // the dialog open.
  engine.RunFrames(70, 1.0 / 60.0);
  ASSERT_NE(testing_support::ShownDialog(), nullptr) << "still live";
  eventManager->Manager().SetCurrentEventForTests(std::make_shared<QVEventDefinition>(
      std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(Record(-10)))));
  // 62 frames are about 1.03 s, longer than one check period, so a check falls within them
  // wherever in its period the swap came.
  engine.RunFrames(62, 1.0 / 60.0);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
}

}  // namespace
}  // namespace ashvale::liveevents_test
