// The realm's call to action: the count of rewards waiting there, kept in the preference
// "arcadia_cta_state" and announced on each change, the badge that shows it, and the HUD tooltip's
// ten seconds after a new notification.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ArcadiaFixture.h"
#include "features/arcadia/ArcadiaCallToActionSystem.h"
#include "features/arcadia/Component_ArcadiaCTAHUDTooltip.h"
#include "features/arcadia/Component_ArcadiaCallToActionTooltip.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "support/OwnSlot.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale::arcadia_test {
namespace {

using Json = nlohmann::json;
using Time = ArcadiaCallToActionState::Time;

// Runs the call to action against a map of preferences, a clock moved by hand and the test's own
// queue. A notification changes the count and its time and saves both as JSON in the map, while
// the announcement waits on the bus until Deliver takes it to the listener, the badge and the HUD
// tooltip. Restart rebuilds the systems but leaves map and clock alone, so what comes back was
// read from the saved text. The realm is set up as switched on and unlocked before a test calls
// Start.
class ArcadiaCallToActionTest : public ArcadiaFixture {
 protected:
  void SetUp() override {
    ArcadiaFixture::SetUp();
    ReflectionUtils::Register<ArcadiaCallToActionSystem, GameSystem>();
    ArcadiaCallToActionSystem::Services& services = *ownCallToAction;
    services.eventBus = [this] { return &bus; };
    // The key is looked up with count first, since operator[] would insert it and the
    // fresh-install test expects a mere read to leave no entry.
    services.getString = [this](const std::string& key) { return preferences.count(key) ? preferences[key] : ""; };
    services.setString = [this](const std::string& key, const std::string& value) { preferences[key] = value; };
    services.persist = [this] { ++persisted; };
    // Read anew at each call, so Advance moves the system's time too.
    services.utcNow = [this] { return clock; };
    bus.Subscribe(SystemEventType::OnArcadiaCallToActionNotificationCountChanged,
                  Bus::SystemEventListener::Bind<&ArcadiaCallToActionTest::HeardCount>(this));
    ArcadiaExperimentData realm;
    realm.IsFeatureEnabled = true;
    experiments.ArcadiaExperimentData = realm;
    SaveData_Arcadia record;
    record.IsFeatureUnlocked = true;
    record.FeatureUnlockDateUtc = 1'000;
    stored = record;
  }
  // Fetched from the handler at each use, because Restart destroys the system and an earlier
  // reference would dangle.
  ArcadiaCallToActionSystem& Cta() { return *QuorHandler::GetSystem<ArcadiaCallToActionSystem>(); }
  Json Saved() { return Json::parse(preferences.at(ArcadiaCallToActionSystem::CALL_TO_ACTION_STATE_KEY)); }
  void Restart() {
    QuorHandler::Destroy();
    Start();
  }
  void Advance(int seconds) { clock += std::chrono::seconds(seconds); }

  testing_support::OwnSlot<FullscreenController> fullscreen;
  std::map<std::string, std::string> preferences;
  int persisted = 0;
  // A fixed start lets the tests compare saved times as exact text.
  Time clock = std::chrono::sys_days(std::chrono::year(2026) / 12 / 31) + std::chrono::hours(21);
  std::vector<std::int32_t> counts;
  // What the call to action asks, the test's.
  testing_support::OwnSlot<ArcadiaCallToActionSystem::Services> ownCallToAction;

 private:
  void HeardCount(Bus::SystemEvent event) {
    // A payload of another type adds nothing, which the exact comparisons of counts would then
    // reveal.
    if (const std::int32_t* count = event.Data.As<std::int32_t>()) counts.push_back(*count);
  }
};

TEST_F(ArcadiaCallToActionTest, RewardsSentFromTheCampAreCountedSavedAndAnnouncedButNotInTheRealm) {
  Start();
  EXPECT_FALSE(Cta().HasState()) << "a fresh install has no state";
  EXPECT_EQ(Cta().NotificationCount(), 0);
  EXPECT_EQ(preferences.count(ArcadiaCallToActionSystem::CALL_TO_ACTION_STATE_KEY), 0u);

  ArcadiaCallToActionSystem::OnArcadiaRewardClaimed(3);
  Deliver();
  EXPECT_EQ(Cta().NotificationCount(), 3);
  EXPECT_EQ(counts, (std::vector<std::int32_t>{3}));
  const Json saved = Saved();
  EXPECT_EQ(saved["notificationCount"], 3);
  EXPECT_EQ(saved["lastNotificationTimeUtc"], "2026-12-31T21:00:00.000Z");
  // A tooltip not yet shown is saved as the first instant of year 1, earlier than any
  // notification.
  EXPECT_EQ(saved["lastHUDTooltipShownTimeUtc"], "0001-01-01T00:00:00.000Z");
  EXPECT_GE(persisted, 1);

  inRealm = true;
  // The whole saved text is kept, so a reward claimed in the realm may not even change a time.
  const std::string before = preferences.at(ArcadiaCallToActionSystem::CALL_TO_ACTION_STATE_KEY);
  ArcadiaCallToActionSystem::OnArcadiaRewardClaimed(3);
  Deliver();
  EXPECT_EQ(Cta().NotificationCount(), 3) << "in the realm the reward lies in front of the player";
  EXPECT_EQ(counts.size(), 1u);
  EXPECT_EQ(preferences.at(ArcadiaCallToActionSystem::CALL_TO_ACTION_STATE_KEY), before);
}

TEST_F(ArcadiaCallToActionTest, LoadingTheRealmZeroesTheCountAndKeepsTheTimes) {
  Start();
  ArcadiaCallToActionSystem::OnArcadiaRewardClaimed(2);
  // Read before any delivery: the call itself sets the time, and the queue carries just the
  // announcement. The minute added next would expose a reset that wrote the current time.
  const Time notified = Cta().LastNotificationTimeUtc();
  Advance(60);
  bus.RaiseEvent(SystemEventType::LevelLoaded, BoxedValue::Box(std::string("Level_Home")));
  Deliver();
  EXPECT_EQ(Cta().NotificationCount(), 2) << "another level leaves it";
  bus.RaiseEvent(SystemEventType::LevelLoaded, BoxedValue::Box(std::string("Level_Arcadia")));
  Deliver();
  // Handling the loaded level announces the new count in turn, and the second delivery makes sure
  // that it arrives as well.
  Deliver();
  EXPECT_EQ(Cta().NotificationCount(), 0);
  EXPECT_EQ(Cta().LastNotificationTimeUtc(), notified);
  // Two entries in all, so loading the other level announced nothing.
  EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 0}));
  EXPECT_EQ(Saved()["notificationCount"], 0);
}

TEST_F(ArcadiaCallToActionTest, TheStateSurvivesARestartAndUnreadableTextIsReplacedAndSaved) {
  Start();
  ArcadiaCallToActionSystem::OnArcadiaRewardClaimed(2);
  // No delivery comes before the restart, so saving must not depend on one.
  Restart();
  EXPECT_EQ(Cta().NotificationCount(), 2);
  EXPECT_EQ(Cta().LastNotificationTimeUtc(), clock);

  // Broken JSON, an array where an object belongs, a count that is a text and a time that does not
  // parse: each must lead to a fresh state instead of a half-read one.
  for (const char* text : {"{not json", "[1,2]", R"({"notificationCount":"two"})",
                           R"({"lastNotificationTimeUtc":"yesterday"})"}) {
    SCOPED_TRACE(text);
    preferences[ArcadiaCallToActionSystem::CALL_TO_ACTION_STATE_KEY] = text;
    Restart();
    // Unlike a fresh install, where no text is saved and HasState stays false, an unreadable text
    // ends in a state.
    EXPECT_TRUE(Cta().HasState());
    EXPECT_EQ(Cta().NotificationCount(), 0);
    EXPECT_EQ(Saved()["notificationCount"], 0) << "the fresh state is saved at once";
  }
}

TEST_F(ArcadiaCallToActionTest, TheBadgeShowsTheCountWhileItIsAboveZero) {
  Start();
  platform::GameObject* object = engine.CreateGameObject("Badge");
  auto* badge = object->AddComponent<Component_ArcadiaCallToActionTooltip>();
  badge->_notificationCountText = engine.CreateGameObject("Count", &object->transform())->AddComponent<platform::TextLabel>();
  std::vector<bool> heard;
  // Subscribed before Init, so the first false heard is the one from Init with a count of 0.
  badge->SubscribeEvents([&heard](bool visible) { heard.push_back(visible); });
  badge->Init();
  EXPECT_FALSE(badge->IsVisible());
  Cta().IncreaseNotificationCount(2);
  Deliver();
  EXPECT_TRUE(badge->IsVisible());
  EXPECT_EQ(badge->_notificationCountText.Get()->text(), "2");
  Cta().ResetNotificationCount();
  Deliver();
  EXPECT_FALSE(badge->IsVisible());
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
  badge->UnsubsribeEvents();
}

// Adds the HUD tooltip, whose showing time runs on engine frames while the notification times come
// from the test's clock.
class ArcadiaHudTooltipTest : public ArcadiaCallToActionTest {
 protected:
  // The template has to be registered before it can be instantiated. The tests call this after
  // Start, when the call to action exists.
  Component_ArcadiaCTAHUDTooltip* MakeTooltip() {
    RegisterArcadiaCTAHUDTooltipTemplate(engine);
    hud = engine.InstantiateTemplate(Component_ArcadiaCTAHUDTooltip::k_template);
    return hud->GetComponent<Component_ArcadiaCTAHUDTooltip>();
  }
  // Whole seconds of frames.
  void Play(int seconds) {
    // Play(4) runs 40 frames of 0.1 s and then moves the clock by the same 4 s, which keeps the
    // two times in step.
    engine.RunFrames(seconds * 10, 0.1);
    Advance(seconds);
  }
  platform::GameObject* hud = nullptr;
};

// The ten seconds are spent as 4 before the dialog, none during the 20 under it, then 5 and 1
// after it.
TEST_F(ArcadiaHudTooltipTest, ANewNotificationShowsForTenSecondsPausedByAFullScreenDialog) {
  Start();
  Component_ArcadiaCTAHUDTooltip* tooltip = MakeTooltip();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_FALSE(tooltip->IsShowing()) << "nothing waits";
  Cta().IncreaseNotificationCount(3);
  Deliver();
  EXPECT_TRUE(tooltip->IsShowing());
  EXPECT_EQ(tooltip->_notificationCountText.Get()->text(), "3");
  EXPECT_EQ(Cta().LastHUDTooltipShownTimeUtc(), clock) << "announced once";
  Play(4);
  EXPECT_TRUE(tooltip->IsShowing());

  platform::GameObject* dialog = engine.CreateGameObject("FullScreenDialog");
  dialog->AddComponent<RequireFullScreen>();
  // Hidden as soon as the component is added, with no frame or delivery between.
  EXPECT_FALSE(tooltip->IsShowing());
  Play(20);
  EXPECT_FLOAT_EQ(tooltip->ShowingTimeLeft(), 6.0f) << "the time left waits under the dialog";
  engine.Destroy(dialog);
  // A frame of zero length lets the engine finish the destruction without using any of the 6
  // seconds left.
  engine.RunFrames(1, 0.0);
  EXPECT_TRUE(tooltip->IsShowing()) << "the remaining 6 seconds follow";
  Play(5);
  EXPECT_TRUE(tooltip->IsShowing());
  Play(1);
  EXPECT_FALSE(tooltip->IsShowing());
  EXPECT_FLOAT_EQ(tooltip->ShowingTimeLeft(), 0.0f);
}

TEST_F(ArcadiaHudTooltipTest, AnAnnouncedCountStaysOffTheHudAfterARestartWhileTheBadgeShowsIt) {
  Start();
  Cta().IncreaseNotificationCount(2);
  // The showing is now a second later than the notification, so nothing counts as new after the
  // restart. The badge goes by the count of 2 alone and still shows.
  Advance(1);
  Cta().OnHudTooltipShown();
  Restart();
  Component_ArcadiaCTAHUDTooltip* tooltip = MakeTooltip();
  EXPECT_FALSE(tooltip->HasNewNotification());
  EXPECT_FALSE(tooltip->IsShowing());
  platform::GameObject* object = engine.CreateGameObject("Badge");
  auto* badge = object->AddComponent<Component_ArcadiaCallToActionTooltip>();
  badge->Init();
  EXPECT_TRUE(badge->IsVisible());
}

TEST_F(ArcadiaHudTooltipTest, TheEntryDialogEndsTheShowingForGoodAndADisabledRealmNeverShowsIt) {
  Start();
  Component_ArcadiaCTAHUDTooltip* tooltip = MakeTooltip();
  Cta().IncreaseNotificationCount(1);
  Deliver();
  ASSERT_TRUE(tooltip->IsShowing());
  Play(2);
  bus.RaiseEvent(SystemEventType::OnArcadiaEntryPopupOpened);
  Deliver();
  EXPECT_FALSE(tooltip->IsShowing());
  // Closing a full-screen dialog resumes a showing that has time left. Eight seconds were left at
  // the entry dialog, so this would bring the tooltip back had they not been dropped.
  platform::GameObject* dialog = engine.CreateGameObject("FullScreenDialog");
  dialog->AddComponent<RequireFullScreen>();
  engine.Destroy(dialog);
  engine.RunFrames(1, 0.0);
  EXPECT_FALSE(tooltip->IsShowing()) << "no time is left to resume";

  experiments.ArcadiaExperimentData->IsFeatureEnabled = false;
  // The notification must be later than the last showing; otherwise the tooltip could stay hidden
  // for being old news and not because the realm is off.
  Advance(1);
  Cta().IncreaseNotificationCount(1);
  Deliver();
  EXPECT_FALSE(tooltip->IsShowing()) << "the realm switched off";
}

}  // namespace
}  // namespace ashvale::arcadia_test
