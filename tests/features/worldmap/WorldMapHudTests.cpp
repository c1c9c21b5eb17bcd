// The world map HUD's buttons and start on the content's map: the live-event button by the event's
// state and the clock's trust, the rate button by the player's answers (and gone once the rate dialog
// is answered), the cloud button while cloud
// operations run, the start's placing of the cloud indicator and the rate button, the daily-pass
// spot, the teaser or promo half a second later, the CRM offer button, the HUD shown anew on request,
// the victory-chest button opening the room on the map, the event data fetched again on resume, and
// the scene's named points for cinematics.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "support/AnalyticsRecorder.h"
#include "WorldMapTestSupport.h"
#include "app/AshvaleAppConfig.h"
#include "backend/cloud/CloudSaveDialogs.h"
#include "core/TermTable.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "game/Level.h"
#include "game/LiveEventHooks.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/Component_NGUI_DailyPassHudButton.h"
#include "game/shop/DailyPassHooks.h"
#include "net/Component_NGUI_ModalRateApp.h"
#include "net/UiAnalytics.h"
#include "platform/support/RatingPackage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "ui/Component_NGUI_CRMOfferButton.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale::worldmap_test {
namespace {

using Popup = std::pair<std::string, PopupAdditionMode>;

// Each test begins with the plain dialog templates registered, the analytics recorder empty and
// the entry-popup flag off. A test picks the event with InstallEvent, acts on the HUD it gets from
// Hud or ReopenMap, and then compares what was recorded in uiEvents, popups and FunnelSteps.
class WorldMapHud : public WorldMapFixture {
 protected:
  // The rating package's record of the test's own: no answer yet.
  platform::RatingPackage::Own rating;
  // The base fixture is set up first here and torn down last in TearDown, so this class's own
  // steps run while the base's objects exist.
  void SetUp() override {
    WorldMapFixture::SetUp();
    PlainDialogTemplates::Register(engine);
    AnalyticsRecorder::Clear();
    // Events are kept as screen and button joined by a slash, so one sent with an empty screen
    // name shows up as "/Cloud". The sender holds this fixture's pointer and must not outlive it.
    UiAnalytics::SetSender(
        [this](const std::string& screen, const std::string& button) { uiEvents.emplace_back(screen + "/" + button); });
    // This flag is a static of Game and so outlives a single test; it is cleared both before and
    // after each one.
    Game::TriggeredEventEntryPopup = false;
  }
  // Popups are closed and the sender is removed while the fixture still exists. A UI event sent
  // after that through the old sender would write into a destroyed vector.
  void TearDown() override {
    PopupManager::CloseAll();
    UiAnalytics::SetSender(nullptr);
    AnalyticsRecorder::Clear();
    Game::TriggeredEventEntryPopup = false;
    WorldMapFixture::TearDown();
  }

  // Live events answering with the event and the flags, recording the popups they are asked for.
  void InstallEvent(std::optional<LiveEventInfo> event, bool clientNeedsUpdate = false, bool teaserDue = false,
                    bool promoDue = false) {
    // Hooks not set below keep their defaults. The whole set is replaced at the end, so each call
    // discards what an earlier one installed.
    LiveEventHooks hooks = LiveEventHooks::Defaults();
    // The event and the flags are captured by value, because the hooks are called long after this
    // function's parameters are gone.
    hooks.currentEvent = [event] { return event; };
    hooks.clientNeedsUpdate = [clientNeedsUpdate] { return clientNeedsUpdate; };
    hooks.shouldShowEventTeaser = [teaserDue] { return teaserDue; };
    hooks.shouldShowEventPromo = [promoDue] { return promoDue; };
    hooks.showEventTeaserPopup = [this](PopupAdditionMode mode) { popups.emplace_back("teaser", mode); };
    hooks.showLiveEventPopup = [this](PopupAdditionMode mode) { popups.emplace_back("live", mode); };
    game->Context().Features().liveEvents = hooks;
  }

  // The steps come out in the order they were recorded, each as name and step, such as
  // "Bloom:click". Analytics events with other names are passed over, so they can't upset a
  // comparison.
  static std::vector<std::string> FunnelSteps() {
    std::vector<std::string> steps;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "event_funnel") steps.push_back(event.data.at("event_name") + ":" + event.data.at("step"));
    return steps;
  }

  // The case tables use an empty name to mean that no dialog is expected.
  static std::string TopDialog() { return testing_support::SettledDialogName(); }

  // The check is an EXPECT because the ASSERT macros return without a value and can't be used in a
  // function that returns a reference.
  WorldMap_UIEventHandler& Hud() {
    OpenMap();
    WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance();
    EXPECT_NE(hud, nullptr);
    return *hud;
  }

  // The map loaded again, with a new HUD that has started.
  WorldMap_UIEventHandler* ReopenMap() {
    // The handle turns null once the old HUD is destroyed. That is how the loop tells the new HUD
    // from the old one, which may still be the instance for some frames after the request.
    const platform::Handle<WorldMap_UIEventHandler> old(WorldMap_UIEventHandler::TryGetInstance());
    game->Request_LoadWorldMap(false);
    // The wait is limited to 60 frames, so a map that never opens fails the test instead of
    // hanging it. The HUD is returned on the first frame where the old one is gone, a new one
    // exists and the map takes touches.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance();
      if (!old.Get() && hud && WorldMapManager::ReadyForTouches()) return hud;
    }
    // The failure is recorded here, and the null result lets the caller's own assertion end the
    // test.
    ADD_FAILURE() << "the world map did not open again";
    return nullptr;
  }

  // Filled by the sender from SetUp in the order of sending; tests that loop over cases clear it
  // before each case's action.
  std::vector<std::string> uiEvents;
  // Each entry pairs the hook that was called, "teaser" or "live", with the mode it was given, so
  // a wrong kind and a wrong mode both fail the comparison.
  std::vector<Popup> popups;
};

TEST_F(WorldMapHud, TheEventButtonFollowsTheEventsStateAndTheClocksTrust) {
  // The title term takes the event's name, so the header expected below for Bloom is "The Bloom
  // event". The two bodies differ, which lets the test tell the over notice from the offline one.
  ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages":["en"],"terms":{"Script/Event_Title":{"en":"The {0} event"},
      "Script/Event_Event_Over_Popup_Desc":{"en":"It is over"},"Script/Event_Offline_Popup_Desc":{"en":"Offline"}}})",
                                      "test"));
  WorldMap_UIEventHandler& hud = Hud();
  // There is no timer service here, so the server time is never trusted: a camp event (or one
  // without a level) is handled by its state all the same, an event of a level of its own is not.
  const auto camp = [](LiveEventState state) {
    return LiveEventInfo{"e1", "Bloom", Level::k_homeLevelId, state, "", ""};
  };
  // One click on the event button and all it should leave behind: the funnel steps, the popups
  // asked for, the dialog on top, whether the UI event was sent, and the value of the entry-popup
  // flag.
  struct Case {
    const char* name;
    std::optional<LiveEventInfo> event;
    bool clientNeedsUpdate;
    std::vector<std::string> funnel;
    std::vector<Popup> popups;
    std::string dialog;
    bool ui;
    bool entryPopup;
  };
  // A pending event still counts as a click and sends the UI event, though it opens nothing. The
  // level's event stops earlier: its funnel holds just "Harvest:offline", with no click step and
  // no UI event. The entry-popup flag goes up only in the rows where the live popup is asked for.
  const Case cases[] = {
      {"no event", std::nullopt, false, {}, {}, "", false, false},
      {"countdown",
       camp(LiveEventState::Countdown),
       false,
       {"Bloom:click", "Bloom:pre_event"},
       {{"teaser", PopupAdditionMode::STACK}},
       "",
       true,
       false},
      {"live",
       camp(LiveEventState::Live),
       false,
       {"Bloom:click"},
       {{"live", PopupAdditionMode::STACK}},
       "",
       true,
       true},
      {"live, the client too old",
       camp(LiveEventState::Live),
       true,
       {"Bloom:click", "Bloom:client_needs_update"},
       {{"teaser", PopupAdditionMode::STACK}},
       "",
       true,
       false},
      {"finished",
       camp(LiveEventState::Finished),
       false,
       {"Bloom:click", "Bloom:over"},
       {},
       ModalGeneric1ButtonDefinition::kPrefabName,
       true,
       false},
      {"pending", camp(LiveEventState::Pending), false, {"Bloom:click"}, {}, "", true, false},
      {"without a level",
       LiveEventInfo{"e2", "Gust", "", LiveEventState::Live, "", ""},
       false,
       {"Gust:click"},
       {{"live", PopupAdditionMode::STACK}},
       "",
       true,
       true},
      {"a level's event, offline",
       LiveEventInfo{"e3", "Harvest", "Level_Event_Harvest_1", LiveEventState::Live, "", ""},
       false,
       {"Harvest:offline"},
       {},
       ModalGeneric1ButtonDefinition::kPrefabName,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case's dialog is closed and given two frames to go before the records are cleared,
    // so nothing it sends on its way out is counted for this case.
    PopupManager::CloseAll();
    Frames(2);
    AnalyticsRecorder::Clear();
    uiEvents.clear();
    popups.clear();
    Game::TriggeredEventEntryPopup = false;
    InstallEvent(c.event, c.clientNeedsUpdate);
    hud.EventButtonClicked();
    EXPECT_EQ(FunnelSteps(), c.funnel);
    EXPECT_EQ(popups, c.popups);
    EXPECT_EQ(TopDialog(), c.dialog);
    // The event is dereferenced inside this branch. The case without an event expects no dialog,
    // so it never gets here with an empty optional.
    if (!c.dialog.empty()) {
      auto* notice = testing_support::ShownDialog<Component_NGUI_ModalDialog1ButtonPlain>();
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(notice)->HeaderText, "The " + c.event->EventName + " event");
      // Two cases expect a dialog, the finished event and the one that is offline, so the state
      // alone is enough to choose the body.
      EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(notice)->BodyText, c.event->State == LiveEventState::Finished ? "It is over" : "Offline");
    }
    EXPECT_EQ(uiEvents, c.ui ? std::vector<std::string>{"world_map/event_info"} : std::vector<std::string>{});
    EXPECT_EQ(Game::TriggeredEventEntryPopup, c.entryPopup);
  }
  InstallEvent(camp(LiveEventState::Live));
  // Clearing the recorder here leaves the cancellation as the one funnel step to compare; its name
  // comes from the event installed just above.
  AnalyticsRecorder::Clear();
  hud.EventConfirmationCancelled();
  EXPECT_EQ(FunnelSteps(), std::vector<std::string>{"Bloom:confirm_cancel"});
}

TEST_F(WorldMapHud, TheRateButtonShowsWhileAReminderIsDue) {
  WorldMap_UIEventHandler& hud = Hud();
  using Answer = platform::RatingAnswer;
  struct Case {
    const char* name;
    std::vector<Answer> answers;
    bool shown;
  };
  // A reminder shows the button only while no final answer has been given. Rating wins over a
  // reminder whether it came before or after, and a reminder after declining doesn't bring the
  // button back.
  const Case cases[] = {
      {"never asked", {}, false},
      {"remind me later", {Answer::RemindLater}, true},
      {"rated after a reminder", {Answer::RemindLater, Answer::RateNow}, false},
      {"reminded after rating", {Answer::RateNow, Answer::RemindLater}, false},
      {"reminded after declining", {Answer::Decline, Answer::RemindLater}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Its scope is one pass of the loop, so answers given in one case don't carry over into the
    // next.
    const platform::RatingPackage::Own caseRating;  // no answer before the case's
    for (Answer answer : c.answers) {
      if (answer == Answer::RateNow) platform::RatingPackage::RateNow();
      if (answer == Answer::Decline) platform::RatingPackage::Decline();
      if (answer == Answer::RemindLater) platform::RatingPackage::RemindLater();
    }
    // The answers change only the rating record; the button is brought into line with it by this
    // call.
    hud.UpdateUI();
    EXPECT_EQ(hud.RateButtonObj->activeSelf(), c.shown);
    // Hiding is tried in every case, so it must also do no harm to a button that is already
    // hidden.
    hud.HideRateButton();
    EXPECT_FALSE(hud.RateButtonObj->activeSelf());
  }
  // Answering the rate dialog on the map takes the button away.
  const platform::RatingPackage::Own reminded;  // only the reminder below
  platform::RatingPackage::RemindLater();
  hud.UpdateUI();
  ASSERT_TRUE(hud.RateButtonObj->activeSelf());
  // The dialog's component is created directly, without the popup manager, and gets a frame to
  // start before its button is pressed.
  auto* dialog = engine.CreateGameObject("Modal_RateApp")->AddComponent<Component_NGUI_ModalRateApp>();
  Frames(1);
  // UpdateUI isn't called between this press and the check, so the dialog's answer has to reach
  // the HUD and hide the button by itself.
  dialog->Event_Button_No();
  EXPECT_FALSE(hud.RateButtonObj->activeSelf());
}

TEST_F(WorldMapHud, TheCloudButtonOpensItsSettingsOnlyWhileNoCloudOperationRuns) {
  WorldMap_UIEventHandler& hud = Hud();
  // The settings dialog is cloud save's, registered where the game makes its manager.
  CloudSaveDialogs::RegisterTemplates(engine, [] { return std::shared_ptr<QVCloudSaveManager>(); });
  struct Case {
    bool active, busy, opens;
  };
  // All four combinations are covered: either flag alone is enough to block the button, so the
  // dialog opens only when both are false.
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << ", busy " << c.busy);
    PopupManager::CloseAll();
    Frames(2);
    uiEvents.clear();
    WorldMapServices services;
    services.cloudSaveIsActive = [&c] { return c.active; };
    services.cloudSaveIsBusy = [&c] { return c.busy; };
    *mapServices = services;
    hud.CloudButtonClicked();
    EXPECT_EQ(TopDialog(), c.opens ? WorldMap_UIEventHandler::k_cloudSettingsDialog : "");
    // A blocked press must leave no UI event either, so the event stands for settings opened and
    // not merely for a tap.
    EXPECT_EQ(uiEvents, c.opens ? std::vector<std::string>{"/Cloud"} : std::vector<std::string>{});
  }
  PopupManager::CloseAll();
  Frames(2);
  uiEvents.clear();
  // The services of the last case, active and busy, are still installed at this point. The
  // settings button opens its dialog all the same, so it isn't held back by cloud operations as
  // the cloud button is.
  hud.SettingsButtonClicked();
  EXPECT_EQ(TopDialog(), WorldMap_UIEventHandler::k_settingsDialog);
  EXPECT_EQ(uiEvents, std::vector<std::string>{"/Settings"});
  auto* settings = testing_support::ShownDialog<NGUI_ModalDialog>();
  ASSERT_NE(settings, nullptr);
  // A tap outside must not close the settings dialog.
  EXPECT_FALSE(settings->Definition()->CloseWithExternalTap);
}

TEST_F(WorldMapHud, TheStartPlacesItsButtonsAndOffersTheTeaserOrPromoHalfASecondLater) {
  const LiveEventInfo campEvent{"e1", "Bloom", Level::k_homeLevelId, LiveEventState::Live, "", ""};
  const LiveEventInfo levelEvent{"e2", "Harvest", "Level_Event_Harvest_1", LiveEventState::Live, "", ""};
  struct Case {
    const char* name;
    bool teaserDue, promoDue;
    LiveEventInfo event;
    std::vector<Popup> popups;
    bool entryPopup;
    bool dailyGems;
  };
  // When both are due the teaser wins, and it leaves the entry-popup flag alone. A promo raises
  // the flag in both of its rows, but its popup depends on the event: the camp event asks for the
  // teaser popup, the level's event for the live one.
  const Case cases[] = {
      {"nothing due", false, false, campEvent, {}, false, false},
      {"the teaser", true, true, levelEvent, {{"teaser", PopupAdditionMode::STACK}}, false, true},
      {"the promo of a camp event", false, true, campEvent, {{"teaser", PopupAdditionMode::STACK}}, true, false},
      {"the promo of a level's event", false, true, levelEvent, {{"live", PopupAdditionMode::STACK}}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popups.clear();
    Game::TriggeredEventEntryPopup = false;
    // Hooks and services go in before the map is reopened, because the new HUD consults them as it
    // starts.
    InstallEvent(c.event, false, c.teaserDue, c.promoDue);
    WorldMapServices services;
    services.shouldShowHudSpot = [&c](const std::string& spot) { return c.dailyGems && spot == "DailyGems"; };
    *mapServices = services;
    WorldMap_UIEventHandler* started = ReopenMap();  // the map anew, and with it the HUD's start
    ASSERT_NE(started, nullptr);
    WorldMap_UIEventHandler& hud = *started;
    // ReopenMap returns as soon as the map takes touches, before the delay has run out, so a popup
    // recorded by now would have come too early.
    EXPECT_TRUE(popups.empty()) << "not at once";
    EXPECT_EQ(hud.DailyPassHudButton->activeSelf(), c.dailyGems);
    platform::GameObject* indicator = hud.CloudStateIndicator.Get();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->transform().parent(), hud.RateButtonObj->transform().parent());
    using Anchors = platform::UIWidget::EdgeAnchors;
    EXPECT_EQ(indicator->GetComponent<platform::UIWidget>()->anchors(), (Anchors{450.0f, 550.0f, 0.0f, 150.0f}));
    EXPECT_EQ(hud.RateButtonObj->GetComponent<platform::UIWidget>()->anchors(),
              (Anchors{829.0f, 975.0f, 0.0f, 150.0f}));
    // This passes the half-second delay with a tenth of a second to spare.
    Seconds(0.6);
    EXPECT_EQ(popups, c.popups);
    EXPECT_EQ(Game::TriggeredEventEntryPopup, c.entryPopup);
  }
}

// The map's daily gems button, shown while a pass has gems to collect, collects them on a tap and
// sends its UI event; it stands clear of the event button's place.
TEST_F(WorldMapHud, TheDailyGemsButtonCollectsTheDaysGemsOnATap) {
  int collected = 0;
  // The hook writes to a counter local to this test, so the installed hooks are reset at the end,
  // before the counter goes out of scope.
  DailyPassHooks::Installed().collect = [&collected] { ++collected; };
  WorldMapServices services;
  services.shouldShowHudSpot = [](const std::string& spot) { return spot == "DailyGems"; };
  *mapServices = services;
  // The spot is granted first and the map reopened after it, since the HUD decides on the button
  // when it starts.
  WorldMap_UIEventHandler* hud = ReopenMap();
  ASSERT_NE(hud, nullptr);
  platform::GameObject* holder = hud->DailyPassHudButton.Get();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->activeSelf());
  // The holder is what gets shown or hidden; the button that takes the tap is a child of it, found
  // by name.
  platform::Transform* tap = holder->transform().Find(Component_NGUI_DailyPassHudButton::kButtonName);
  ASSERT_NE(tap, nullptr);
  auto* button = tap->gameObject().GetComponent<platform::UIButton>();
  ASSERT_NE(button, nullptr);
  // Invoking the click directly skips any hit test, so this alone would pass with the button
  // buried under another one. The rectangles compared below cover that.
  button->onClick().Invoke();
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(uiEvents, std::vector<std::string>{"/DailyGem"});
  const platform::Transform* event = hud->gameObject().transform().Find("EventButton");
  ASSERT_NE(event, nullptr);
  const platform::Rect mine = tap->gameObject().GetComponent<platform::UIWidget>()->ScreenRect();
  const platform::Rect theirs = event->gameObject().GetComponent<platform::UIWidget>()->ScreenRect();
  // An empty rectangle could pass the separation check without meaning anything, so both areas
  // must be above zero first.
  ASSERT_GT(mine.width * mine.height, 0.0f);
  ASSERT_GT(theirs.width * theirs.height, 0.0f);
  // Two rectangles are apart when one ends before the other begins on at least one axis. Touching
  // edges count as apart: a button from x 0 to 100 is clear of one that starts at 100.
  const bool apart = mine.x + mine.width <= theirs.x || theirs.x + theirs.width <= mine.x ||
                     mine.y + mine.height <= theirs.y || theirs.y + theirs.height <= mine.y;
  EXPECT_TRUE(apart) << "the button lies over the event button";
  DailyPassHooks::Installed() = {};
}

// Only the id is filled in, as it is the one field these tests compare.
AVCRMOffer OfferWithId(const char* id) {
  AVCRMOffer offer;
  offer.Id = id;
  return offer;
}

TEST_F(WorldMapHud, TheOfferButtonShowsOneOfferAtATime) {
  WorldMap_UIEventHandler& hud = Hud();
  Component_NGUI_CRMOfferButton* button = hud.crmOfferButton.Get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsActive());
  hud.ShowCRMOfferButton(OfferWithId("spring_bundle"));
  // An offer made while another is shown is dropped, not queued: after hiding, the button stays
  // inactive until the same offer is made again below.
  hud.ShowCRMOfferButton(OfferWithId("gem_sale"));
  EXPECT_TRUE(button->IsActive());
  EXPECT_EQ(button->Offer().Id, "spring_bundle") << "a shown button keeps its offer";
  hud.HideCRMOfferButton();
  EXPECT_FALSE(button->IsActive());
  hud.ShowCRMOfferButton(OfferWithId("gem_sale"));
  EXPECT_EQ(button->Offer().Id, "gem_sale");
}

TEST_F(WorldMapHud, TheGameShowsTheHudAnewAndTheMapOpensTheChestRoomButton) {
  WorldMap_UIEventHandler& hud = Hud();
  // The label is spoiled and a reminder recorded behind the HUD's back, so both checks below pass
  // only if the update really redraws the stars and the rate button.
  hud.Label_StarCount->SetText("stale");
  platform::RatingPackage::RemindLater();
  // The request goes through the game's feature hooks and not to the HUD object, which tests that
  // the map has connected the two.
  game->Context().Features().worldMap.UpdateHud();
  EXPECT_EQ(hud.Label_StarCount->text(), std::to_string(LevelDataManager::TotalStarsEarned()));
  EXPECT_TRUE(hud.RateButtonObj->activeSelf());

  Component_NGUI_VictoryChestsEntryButton* chests = Component_NGUI_VictoryChestsEntryButton::Button();
  ASSERT_NE(chests, nullptr) << "the map's HUD has the victory-chest button";
  // A shared root shows that the button found through the static accessor belongs to this HUD and
  // isn't one standing elsewhere.
  EXPECT_EQ(&chests->transform().root(), &hud.transform().root());
  // The end-of-level menu shows it without opening the room; the map opens it again.
  Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(true);
  EXPECT_FALSE(Component_NGUI_VictoryChestsEntryButton::IsButtonActive());
  // The call the map makes after loading is repeated by hand, and it must make the button active
  // again.
  WorldMapManager::Instance()->OnWorldFinishedLoading();
  // The expectation that follows holds only with retention chests switched on, so the setting is
  // asserted as a precondition.
  ASSERT_TRUE(AshvaleAppConfig::RETENTION_CHESTS_ENABLED());
  EXPECT_TRUE(Component_NGUI_VictoryChestsEntryButton::IsButtonActive());
}

TEST_F(WorldMapHud, AResumedApplicationFetchesTheEventDataAgain) {
  // Called for its effect of opening the map; the HUD itself isn't needed here.
  Hud();
  int fetches = 0;
  LiveEventHooks hooks = LiveEventHooks::Defaults();
  hooks.waitAndFetchEventData = [&fetches] { ++fetches; };
  // The counting hook goes in after the map has opened, so fetches made during the start aren't
  // counted.
  game->Context().Features().liveEvents = hooks;
  engine.SetApplicationPaused(true);
  Frames(1);
  // Pausing alone must not fetch. The count moves to exactly one after the application resumes.
  EXPECT_EQ(fetches, 0);
  engine.SetApplicationPaused(false);
  Frames(1);
  EXPECT_EQ(fetches, 1);
}

TEST(WorldMapSceneTargets, NamedPointsForCinematicsAreReadWithTheScene) {
  // The scene's closing brace is left off so that each case can add its targets before the loop
  // closes the object. With nothing added, the result is still a complete scene.
  const std::string head = R"({"bounds": {"center": [21, 21], "size": [46, 8]}, "pawn": [6, 21], "locations": [])";
  struct Case {
    const char* name;
    const char* targets;  // appended to the scene; empty: none
    bool ok;
    std::size_t count;
  };
  // Each refused case also expects a count of zero, so a failed parse must not leave targets
  // behind. The number 1e9 is valid JSON, which means that case is refused for the size of the
  // position and not for its syntax.
  const Case cases[] = {
      {"none", "", true, 0},
      {"two", R"(, "cinematicTargets": [{"name": "A", "position": [1, 2]}, {"name": "B", "position": [3, 4]}])", true,
       2},
      {"not a list", R"(, "cinematicTargets": {"name": "A"})", false, 0},
      {"no name", R"(, "cinematicTargets": [{"position": [1, 2]}])", false, 0},
      {"an empty name", R"(, "cinematicTargets": [{"name": "", "position": [1, 2]}])", false, 0},
      {"no position", R"(, "cinematicTargets": [{"name": "A"}])", false, 0},
      {"a position out of range", R"(, "cinematicTargets": [{"name": "A", "position": [1e9, 2]}])", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case keeps targets read earlier from being counted again.
    WorldMapSceneData data;
    const WorldMapSceneData::Result result = data.Parse(head + c.targets + "}");
    EXPECT_EQ(result.Ok(), c.ok) << result.message;
    // The size is asserted, not just expected, because the entry at index 1 is read below.
    ASSERT_EQ(data.cinematicTargets.size(), c.count);
    if (c.count == 2) {
      // Looking at the second entry checks that the list keeps its order and that [3, 4] is read
      // as x 3 and y 4.
      EXPECT_EQ(data.cinematicTargets[1].name, "B");
      EXPECT_EQ(data.cinematicTargets[1].position, (platform::Vector2{3.0f, 4.0f}));
    }
  }
}

}  // namespace
}  // namespace ashvale::worldmap_test
