/*
 * Runs the loader scene frame by frame under a scripted game root and checks what the loader shows
 * and which scene it opens. The fixture holds back the services and two data-load modules behind
 * flags, so a test picks the frame in which a stage ends. Control passes from the services to the
 * data load, then to the hand-over and the level-or-world decision, whose result is read back from
 * the game state, the log and the recorded analytics. The loaded flag, the loader's sources and
 * the analytics listener are static, so SetUp and TearDown must set and reset them around each
 * test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/APromiseGameLoadModule.h"
#include "app/PromiseGameModuleLoader.h"
#include "core/Globals.h"
#include "core/QVDate.h"
#include "core/TermTable.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameLoader.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LocalisationLoadModule.h"
#include "support/AnalyticsRecorder.h"
#include "game/StartupScenes.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/shell/UILoadingScreen.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using Sources = ILevelOrWorldSources;

// The features behind the level-or-world decision, scripted; records what the decision asked for.
class FakeSources final : public ILevelOrWorldSources {
 public:
  bool IsDeeplinkReceived() override { return deeplink.has_value(); }
  // Dereferences the optional unchecked, so the decision has to ask IsDeeplinkReceived first. The
  // argument is ignored: the scripted id comes back whatever was passed in.
  std::string LoadDeeplink(const std::string&) override { return *deeplink; }
  // An id that was not added gives an empty optional, which the decision treats as a level missing
  // from the level table.
  std::optional<LevelFacts> FindLevel(const std::string& levelId) override {
    const auto it = levels.find(levelId);
    return it == levels.end() ? std::nullopt : std::optional<LevelFacts>(it->second);
  }
  EventFetchStatus LiveEventFetchStatus() override { return fetchStatus; }
  std::optional<CurrentEvent> CurrentLiveEvent() override { return event; }
  void SendEndLevelEventForLiveEventOver(const LevelFacts& level) override {
    // Recorded before the throw below, so a failing event still shows up in calls.
    calls.push_back("end-level " + level.LevelID);
    if (endLevelEventThrows) throw std::runtime_error("end-level event failed");
  }
  bool HasDragonHouseConfig() override { return dragonHouseConfig; }
  void ReportDragonHouseDataProblem() override { calls.push_back("dragon-house data problem"); }
  // Only the presence of the key counts; the mapped bool is not read.
  bool IsSaveFileMapVersionCurrent(const std::string& levelId) override { return !staleSaves.count(levelId); }
  void DeleteSaveFileAndBackup(const LevelFacts& level) override { calls.push_back("delete " + level.LevelID); }

  void AddLevel(const std::string& id, bool eventLevel = false, bool dragonHouse = false, bool homeArea = false) {
    // The flags go into LevelFacts by position, so their order must match that of the struct.
    // Adding an id twice replaces the first entry.
    levels[id] = LevelFacts{id, eventLevel, dragonHouse, homeArea, 3};
  }

  std::optional<std::string> deeplink;
  std::map<std::string, LevelFacts> levels;
  // The defaults describe a working game: events fetched, dragon house configured, nothing
  // throwing. A case therefore scripts only what departs from that.
  EventFetchStatus fetchStatus = EventFetchStatus::Success;
  std::optional<CurrentEvent> event;
  bool endLevelEventThrows = false;
  bool dragonHouseConfig = true;
  std::map<std::string, bool> staleSaves;
  // Holds the requests with a side effect, in the order made. Plain queries such as FindLevel
  // leave no trace, so tests can compare the whole vector.
  std::vector<std::string> calls;
};

// Marks the data as loaded when it runs (the finalisation's report), after waiting for `release`.
class ScriptedModule final : public APromiseGameLoadModule {
 public:
  ScriptedModule(ashvale::GameLoaderState state, std::function<bool()> release, std::function<void(bool)> onLoaded)
      : m_state(state), m_release(std::move(release)), m_onLoaded(std::move(onLoaded)) {}
  // The enum is written with its namespace because inside this class the bare name means this
  // method.
  ashvale::GameLoaderState GameLoaderState() const override { return m_state; }

 protected:
  platform::Promise ProtectedRun() override {
    // The continuation captures this, so the module has to stay alive until the wait is over.
    return GetTimerAndAddToList().WaitUntil(m_release).Then([this] {
      // The callback may be empty. The fixture gives one only to its last module, so the data does
      // not count as loaded while an earlier module still waits.
      if (m_onLoaded) m_onLoaded(true);
    });
  }

 private:
  ashvale::GameLoaderState m_state;
  std::function<bool()> m_release;
  std::function<void(bool)> m_onLoaded;
};

// The loader scene with a scripted game root: the services come up when the test says so, and the
// data load is the test's modules.
class LoaderSceneTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    // The flag is static: left true by another test, it would make the new loader take its data
    // for loaded at once.
    Game::m_gameDataLoaded = false;
    m_sources = std::make_shared<FakeSources>();
    GameLoader::SetLevelOrWorldSources(m_sources);
    // Flattens both versions of the load event into one comparable string and drops all other
    // events. An event "load" with type indicator_init and step 5 becomes "v1 indicator_init 5";
    // the same type in "load_v3" with step 40 becomes "v3 indicator_init 40".
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& e) {
      if (e.name == "load" || e.name == "load_v3")
        m_loadEvents.push_back(std::string(e.name == "load" ? "v1 " : "v3 ") + e.data.at("type") + " " +
                               e.data.at("step"));
    });
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    m_engine = std::make_unique<platform::Engine>(options);
    // A device in Simplified Chinese: the texts checked are Chinese.
    m_engine->application().systemLanguage = "ChineseSimplified";

    Game::Boot boot;
    // Returning false says that the services are not up yet. The callback is kept, and a test
    // finishes the services step by calling it.
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      m_onServicesReady = std::move(onReady);
      return false;
    };
    boot.startDataLoad = [this](const LoadGameDataParameters& p) {
      ++m_dataLoadStarts;
      return PromiseGameModuleLoader::Start(
          p, [this](PromiseGameModuleLoader& loader, const LoadGameDataParameters& params) {
            // The language set-up, before which no term is looked up.
            loader.AddPreLoadModule(std::make_shared<LocalisationLoadModule>(params));
            // Holds the load at CheckingForUpdates until m_releaseFirst is set. It gets no
            // completion callback because the next module makes the report.
            loader.AddPreLoadModule(std::make_shared<ScriptedModule>(
                GameLoaderState::CheckingForUpdates, [this] { return m_releaseFirst; }, nullptr));
            // Carries the root's own OnGameDataLoaded, so the game counts as loaded only after
            // this module's release.
            loader.AddPreLoadModule(std::make_shared<ScriptedModule>(
                GameLoaderState::Loading, [this] { return m_releaseSecond; }, params.OnGameDataLoaded));
          });
    };
    StartupScenes::Register(*m_engine, boot);
    m_engine->LoadScene(StartupScenes::kGameLoaderScene);
    // The scene's first frame has thus already run when a test body starts; tests that count
    // frames go on from the second.
    Frame();
    ASSERT_NE(GameLoader::Instance(), nullptr);
    ASSERT_NE(Game::Instance(), nullptr);
  }
  void TearDown() override {
    // The scene goes first, while the sources and the listener it may use are still in place. Only
    // then are the statics that refer to this fixture cleared.
    m_engine.reset();
    GameLoader::SetLevelOrWorldSources(nullptr);
    // The listener captures this, so an event sent after the fixture is gone would write into a
    // destroyed object.
    AnalyticsRecorder::Listen(nullptr);
    Game::m_gameDataLoaded = false;
    // The loader scene chose the language and the root took its report: gone for the next test.
    // The loader scene turned the scene saves on, which a process starts without.
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = true;
  }

  void Frame() { m_engine->Advance(m_dt); }
  GameLoader& Loader() { return *GameLoader::Instance(); }
  const platform::TextLabel& InfoLabel() { return *Loader().widgets().m_loadingInfoText; }
  const platform::TextLabel& FlavorLabel() { return *Loader().widgets().m_loadingFlavorText; }
  // Brings the services up and lets the data load finish in the next frames.
  void LoadEverything() {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(m_onServicesReady());
    m_releaseFirst = m_releaseSecond = true;
    // The limit of four frames makes a load that never finishes fail at the assertion below
    // instead of looping for ever.
    for (int i = 0; i < 4 && !Game::IsLoaded(); ++i) Frame();
    ASSERT_TRUE(Game::IsLoaded());
  }
  // The decision, taken at once for the remembered level.
  // Decides as the loader does once the data is loaded (its language set-up included).
  void Decide(const std::string& remembered) {
    // Decide skips the services and the data load, so the language has to be set up by hand before
    // the loader looks up a text.
    LanguageManager::Initialize(*m_engine);
    Game::Instance()->GamePreviouslyExitedOnLevelID = remembered;
    // Drops what the scene has sent so far, so that a test can compare the decision's own events
    // exactly.
    m_loadEvents.clear();
    Loader().LoadLevelOrWorld();
  }

  // An eighth of a second is exact in binary, so summed frames carry no rounding error and four of
  // them make exactly 0.5 s.
  double m_dt = 0.125;
  std::unique_ptr<platform::Engine> m_engine;
  // Shared with the loader, so fields changed after SetUp still reach the decision.
  std::shared_ptr<FakeSources> m_sources;
  QVServices::ConfigurationFunction m_onServicesReady;
  int m_dataLoadStarts = 0;
  bool m_releaseFirst = false;
  bool m_releaseSecond = false;
  std::vector<std::string> m_loadEvents;
};

TEST_F(LoaderSceneTest, TheSplashShowsAtOnceAndTheStateIsServicesBeforeTheFirstFrame) {
  // SetUp has run one frame, but startServices returned false, so the loader still stands at
  // Services with an empty bar.
  EXPECT_TRUE(Loader().widgets().m_progressBarContainer->activeSelf());
  EXPECT_EQ(Loader().widgets().m_loadProgressBar->value(), 0.0f);
  EXPECT_EQ(Loader().State(), GameLoaderState::Services);
  EXPECT_EQ(InfoLabel().text(), "正在启动服务");
  EXPECT_EQ(IGameLoaderScreen::Instance(), &Loader());
  // The root has to outlive the loader scene, as the move to a level or the world map replaces
  // that scene.
  EXPECT_TRUE(Game::Instance()->gameObject().SurvivesSceneLoad());
}

TEST_F(LoaderSceneTest, TheStatusLineChangesOnlyOnAChangeOfState) {
  // The scene has already written the line once for Services, so the first row adds no write.
  // CheckingForUpdates makes it 2 and its repeat leaves it at 2. The unknown state 9 writes an
  // empty text (5), and Uninitialized writes again (6) although the text is empty both times: the
  // state is compared, not the text.
  const struct {
    GameLoaderState state;
    const char* text;
    int writes;  // label writes so far
  } steps[] = {
      {GameLoaderState::Services, "正在启动服务", 1},
      {GameLoaderState::CheckingForUpdates, "正在检查更新", 2},
      {GameLoaderState::CheckingForUpdates, "正在检查更新", 2},
      {GameLoaderState::DownloadingUpdates, "正在下载更新", 3},
      {GameLoaderState::Loading, "正在加载", 4},
      {static_cast<GameLoaderState>(9), "", 5},
      {static_cast<GameLoaderState>(9), "", 5},
      {GameLoaderState::Uninitialized, "", 6},
      {GameLoaderState::Done, "准备就绪", 7},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.state));
    Loader().SetGameLoaderState(step.state);
    EXPECT_EQ(Loader().State(), step.state);
    EXPECT_EQ(InfoLabel().text(), step.text);
    EXPECT_EQ(InfoLabel().textWrites(), step.writes);
  }
}

TEST_F(LoaderSceneTest, TheGameRootStartsTheDataLoadOnceTheServicesAreUpAndStepsItEveryFrame) {
  LogCapture log;
  // As long as the callback is not called, frames alone must not start the load.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(m_dataLoadStarts, 0);
  EXPECT_FALSE(Game::Instance()->WaitForCoreBootCompleted());

  ASSERT_TRUE(m_onServicesReady());
  // The callback only marks the services as up; the root starts the load in its next frame.
  Frame();
  EXPECT_EQ(m_dataLoadStarts, 1);
  // The services step ends with game_services_init; the first frame after it starts the load.
  EXPECT_EQ(m_loadEvents, (std::vector<std::string>{"v1 game_services_init 3", "v3 game_services_init 30",
                                                    "v1 indicator_init 5", "v3 indicator_init 40"}));
  EXPECT_EQ(Loader().State(), GameLoaderState::CheckingForUpdates);  // the first module's state

  m_releaseFirst = true;
  // One frame is enough for the first module to end its wait and for the second to show its state.
  // The second is still held, so the data is not loaded yet.
  Frame();
  EXPECT_EQ(Loader().State(), GameLoaderState::Loading);
  EXPECT_FALSE(Game::IsLoaded());
  m_releaseSecond = true;
  Frame();
  EXPECT_TRUE(Game::IsLoaded());
  // Further frames after the load must not start it again, which the unchanged count shows.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(m_dataLoadStarts, 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(LoaderSceneTest, FlavourTextsTickEveryPointFourSecondsWithANewOneEveryThirteenTicks) {
  // The first tick came in the scene's first frame; with frames of 0.125 s a tick comes every 4th
  // frame (0.5 s >= 0.4 s > 0.375 s). Draws come from the shared generator.
  constexpr std::uint32_t kSeed = 4242;
  // Predicts the texts by making the loader's draws in advance. The seed is then set again and the
  // scene rebuilt, so the new loader repeats the same draws. This holds only while nothing else in
  // SetUp draws from the shared generator before the loader does.
  Globals::SeedRandom(kSeed);
  std::vector<std::string> expectedTexts;
  for (int i = 0; i < 3; ++i)
    expectedTexts.push_back(TermTable::Get(GameLoader::s_loadingTexts[static_cast<std::size_t>(
        Globals::RandomInt(0, static_cast<std::int32_t>(GameLoader::s_loadingTexts.size()) - 1))]));
  Globals::SeedRandom(kSeed);
  // Rebuilds the scene inside the test. The framework's own TearDown then cleans up the second
  // scene.
  TearDown();
  SetUp();

  ASSERT_EQ(FlavorLabel().textWrites(), 1);
  EXPECT_EQ(Loader().LoadingTextState(), 1);
  EXPECT_EQ(FlavorLabel().text(), expectedTexts[0]);
  EXPECT_EQ(Loader().widgets().m_loadingDotDotDotText->text(), "");
  int ticks = 1;
  // Frame 1 ran in SetUp, so counting starts at 2, and the next ticks fall in frames 5, 9, 13 and
  // so on.
  for (int frame = 2; ticks < 30; ++frame) {
    const int writesBefore = FlavorLabel().textWrites();
    Frame();
    // A tick is recognised by the label write, which also counts a tick that writes the same text
    // again.
    const bool ticked = FlavorLabel().textWrites() != writesBefore;
    ASSERT_EQ(ticked, (frame - 1) % 4 == 0) << "frame " << frame;
    if (!ticked) continue;
    // Here ticks is the number already done, from 1 to 29. Up to 12 the first text stands, 13 to
    // 25 give index 1 and 26 to 29 give index 2, so three predicted texts are enough.
    EXPECT_EQ(FlavorLabel().text(), expectedTexts[static_cast<std::size_t>(ticks / 13)]) << "tick " << ticks;
    ++ticks;
    // The loader's counter wraps: after the 13th tick it is back at 0, and the tick after that
    // draws a new text.
    EXPECT_EQ(Loader().LoadingTextState(), ticks % 13);
  }
}

TEST_F(LoaderSceneTest, AnOpenDialogHoldsTheHandOverAndTheFlavourTextsKeepTurning) {
  // An object that counts as a dialog on screen while it is active.
  platform::GameObject* dialog = m_engine->CreateGameObject("Dialog");
  // The dialog has to exist before the data is loaded, or the loader could hand over in a frame
  // without it.
  dialog->AddComponent<ModalDialogCounter>();
  LoadEverything();
  const int writes = FlavorLabel().textWrites();
  // Any twelve frames in a row hold exactly three ticks, one in every fourth, so the number of
  // frames LoadEverything took does not matter.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_FALSE(Loader().IsInTransition());
  EXPECT_FALSE(Loader().LoadTriggered());
  EXPECT_EQ(FlavorLabel().textWrites(), writes + 3);

  dialog->SetActive(false);
  // The dialog is looked at again in each frame, so the hand-over starts in the first one after it
  // closes.
  Frame();
  EXPECT_TRUE(Loader().IsInTransition());
  EXPECT_EQ(FlavorLabel().textWrites(), writes + 3);  // no more flavour ticks once it hands over
}

TEST_F(LoaderSceneTest, TheHandOverWaitsForTheLoadingScreenToFadeInPlusOneFrame) {
  struct Case {
    bool transition;
    bool fade;
    int framesToDecision;  // after the frame that finds the data loaded
  };
  // Fading: shown at t, faded at t + 0.5 s = 4 frames later, then one more frame.
  const int fadeFrames = static_cast<int>(UILoadingScreen::kFadeInSeconds / m_dt);
  // Without a transition the decision falls in the very frame that finds the data loaded. A
  // transition without a fade takes 2 more frames, and with the fade it is 0.5 / 0.125 = 4 frames
  // plus 1.
  for (const Case c : {Case{false, false, 0}, Case{true, false, 2}, Case{true, true, fadeFrames + 1}}) {
    SCOPED_TRACE(testing::Message() << c.transition << c.fade);
    // A loader decides once, so each case needs a new scene. The switches are set after SetUp
    // because they belong to the new loader.
    TearDown();
    SetUp();
    Loader().EnableTransition = c.transition;
    Loader().EnableTransitionFade = c.fade;
    ASSERT_TRUE(m_onServicesReady());
    m_releaseFirst = m_releaseSecond = true;
    while (!Game::IsLoaded()) Frame();
    Frame();  // the loader finds the data loaded
    EXPECT_TRUE(Loader().IsInTransition());
    if (c.transition) {
      EXPECT_EQ(UILoadingScreen::Instance()->LoadingText(), "正在加载");
    }
    // Checks before it steps, so the decision may come neither early nor late. With 0 frames the
    // loop is skipped and the decision must already have been taken.
    for (int i = 0; i < c.framesToDecision; ++i) {
      EXPECT_FALSE(Loader().LoadTriggered()) << "frame " << i;
      Frame();
    }
    EXPECT_TRUE(Loader().LoadTriggered());
    // The world map's scene change takes the loading screen over.
    EXPECT_TRUE(UILoadingScreen::Instance()->IsShowing());
    EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
  }
}

TEST_F(LoaderSceneTest, TheGameRootKeepsTheSessionTimesItIsGiven) {
  Game& game = *Game::Instance();
  const std::int64_t now = QVDate::CurrentUnixTimeInS_Synced();  // the same value all frame
  // Zero stands for no saved time and is replaced by the current time; another value is kept as
  // given.
  game.SetLastSavedTime(0);
  EXPECT_EQ(game.LastSavedTime(), now);
  game.SetLastSavedTime(1234);
  EXPECT_EQ(game.LastSavedTime(), 1234);

  // Whole days are rounded, not cut off: 129600 s is 1.5 days and gives 2, while 34560 s is 0.4
  // days and gives 0. A session time in the future gives 0 and not -5.
  const struct {
    std::int64_t ago;
    int days;
  } cases[] = {{0, 0}, {86400 * 3 / 2, 2}, {86400 * 2 / 5, 0}, {86400 * 10, 10}, {-86400 * 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ago);
    game.SetLastSessionTime(now - c.ago);
    EXPECT_EQ(game.LastSessionTime(), now - c.ago);
    EXPECT_EQ(game.DaysSinceLastSession(), c.days);
  }
}

// One row of the decision table. The test first builds a standard set of levels with a live event;
// arrange then changes it, and a null arrange leaves it as it is.
struct DecisionCase {
  const char* name;
  std::function<void(FakeSources&)> arrange;
  const char* remembered;
  std::optional<std::string> openedLevel;  // none: the world map
  // Compared whole, so an unexpected request fails the row as well as a missing one.
  std::vector<std::string> calls;
  bool forgetsRemembered = false;
  bool errorRecorded = false;
};

// Joins the fixture with the parameter, so each row gets its own loader scene and fake sources.
class LevelOrWorldDecisionTest : public LoaderSceneTest, public testing::WithParamInterface<DecisionCase> {};

TEST_P(LevelOrWorldDecisionTest, OpensTheRememberedLevelOnlyWhenItCanBeReopened) {
  const DecisionCase& c = GetParam();
  m_sources->AddLevel("Level_3");
  m_sources->AddLevel("Level_Home", false, false, true);
  // Added without a flag, yet its row expects the world map, so the refusal cannot come from the
  // level's facts.
  m_sources->AddLevel("Level_Random_7");
  m_sources->AddLevel("Level_Event_1", true);
  m_sources->AddLevel("Level_DragonHouse", false, true);
  m_sources->event = Sources::CurrentEvent{"Level_Event_1", Sources::EventState::Live};
  // Runs after the standard set-up, so a row can overwrite it and may use s.event without checking
  // that it holds a value.
  if (c.arrange) c.arrange(*m_sources);
  LogCapture log;
  Decide(c.remembered);

  // load_into_level and load_into_world share the value 12 (and so the name).
  EXPECT_EQ(m_loadEvents, (std::vector<std::string>{"v3 load_into_game 150", "v1 load_into_world 12"}));
  if (c.openedLevel) {
    EXPECT_EQ(Game::GameState(), GameStateID::LoadingLevel);
    EXPECT_TRUE(log.Contains("Game: loading the level " + *c.openedLevel));
  } else {
    EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
    EXPECT_TRUE(log.Contains("Game: loading the world map"));
  }
  EXPECT_EQ(m_sources->calls, c.calls);
  // Going to the world map does not by itself clear the remembered level. Only the rows with a
  // stale save expect it to be forgotten.
  EXPECT_EQ(Game::Instance()->GamePreviouslyExitedOnLevelID, c.forgetsRemembered ? "" : c.remembered);
  EXPECT_EQ(log.Errors().size(), c.errorRecorded ? 1u : 0u) << (log.Errors().empty() ? "" : log.Errors().front());

  // A loader decides once.
  m_sources->calls.clear();
  // A second call must ask the sources for nothing and load nothing, so the count of loading lines
  // stays at 1.
  Loader().LoadLevelOrWorld();
  EXPECT_TRUE(m_sources->calls.empty());
  EXPECT_EQ(log.Count("Game: loading"), 1);
}

using S = FakeSources;
// Close rows mark the borders between outcomes. Events not yet fetched send no end-level event,
// while a finished, missing or different event does. A stale home save is forgotten but not
// deleted. A deeplink takes the place of the remembered level: with Level_3 remembered and
// Level_Home linked, Level_Home opens and the remembered id stays Level_3.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelOrWorldDecisionTest,
    testing::Values(
        DecisionCase{"NothingRemembered", nullptr, "", std::nullopt, {}},
        DecisionCase{"CurrentSave", nullptr, "Level_3", "Level_3", {}},
        DecisionCase{"NotInTheLevelTable", nullptr, "Level_99", std::nullopt, {}},
        DecisionCase{"DenGroupEventLevel", nullptr, "Level_Random_7", std::nullopt, {}},
        DecisionCase{"StaleSaveIsDeletedAndForgotten",
                     [](S& s) { s.staleSaves["Level_3"] = true; },
                     "Level_3",
                     std::nullopt,
                     {"delete Level_3"},
                     true},
        DecisionCase{"StaleHomeSaveIsKeptButForgotten",
                     [](S& s) { s.staleSaves["Level_Home"] = true; },
                     "Level_Home",
                     std::nullopt,
                     {},
                     true},
        DecisionCase{"LiveEventLevel", nullptr, "Level_Event_1", "Level_Event_1", {}},
        DecisionCase{"EventNotFetched",
                     [](S& s) { s.fetchStatus = Sources::EventFetchStatus::InProgress; },
                     "Level_Event_1",
                     std::nullopt,
                     {}},
        DecisionCase{"EventFinished",
                     [](S& s) { s.event->State = Sources::EventState::Finished; },
                     "Level_Event_1",
                     std::nullopt,
                     {"end-level Level_Event_1"}},
        DecisionCase{"NoCurrentEvent",
                     [](S& s) { s.event.reset(); },
                     "Level_Event_1",
                     std::nullopt,
                     {"end-level Level_Event_1"}},
        DecisionCase{"EventOfAnotherLevel",
                     [](S& s) { s.event->LevelId = "Level_Event_2"; },
                     "Level_Event_1",
                     std::nullopt,
                     {"end-level Level_Event_1"}},
        DecisionCase{"EndLevelEventFailureIsRecorded",
                     [](S& s) {
                       // Countdown is not Live either, so the end-level event is sent. Its failure
                       // is recorded as one error and the world map opens all the same.
                       s.event->State = Sources::EventState::Countdown;
                       s.endLevelEventThrows = true;
                     },
                     "Level_Event_1",
                     std::nullopt,
                     {"end-level Level_Event_1"},
                     false,
                     true},
        DecisionCase{"StaleLiveEventSave",
                     [](S& s) { s.staleSaves["Level_Event_1"] = true; },
                     "Level_Event_1",
                     std::nullopt,
                     {"delete Level_Event_1"},
                     true},
        DecisionCase{"DragonHouseWithoutConfiguration",
                     [](S& s) { s.dragonHouseConfig = false; },
                     "Level_DragonHouse",
                     std::nullopt,
                     {"dragon-house data problem"}},
        DecisionCase{"DragonHouseWithConfiguration", nullptr, "Level_DragonHouse", "Level_DragonHouse", {}},
        DecisionCase{"DeeplinkToTheCamp", [](S& s) { s.deeplink = "Level_Home"; }, "Level_3", "Level_Home", {}},
        DecisionCase{"DeeplinkKeepsTheLevel", [](S& s) { s.deeplink = "Level_3"; }, "Level_3", "Level_3", {}}),
    [](const testing::TestParamInfo<DecisionCase>& param) { return std::string(param.param.name); });

TEST_F(LoaderSceneTest, WithoutTheFeaturesBehindItTheDecisionOpensTheWorldMap) {
  // Null puts the loader back on the game's own sources. No level table is loaded here, so even a
  // plain level is not found.
  GameLoader::SetLevelOrWorldSources(nullptr);
  LogCapture log;
  Decide("Level_3");
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
  EXPECT_TRUE(log.Contains("GameLoader: opening the world map (the level Level_3 is not in the level table)"));
}

TEST_F(LoaderSceneTest, TheGamesOwnSourcesReadTheLiveEventOfTheLoadersRoot) {
  GameLoader::SetLevelOrWorldSources(nullptr);
  LevelDataManager::Clear();
  ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
  const std::string level = "Level_Event_Harvest_1";
  // These checks rule out the other ways to the world map: the level is in the table and is an
  // event level, so only the event itself can decide.
  ASSERT_NE(LevelDataManager::Item(level), nullptr);
  ASSERT_TRUE(LevelDataManager::Item(level)->IsEventLevel());
  // The root's events: fetched, with another event level's event live.
  LiveEventHooks& events = Game::Instance()->Context().Features().liveEvents;
  // The hook hands the status over as an int, hence the cast from the enum.
  events.fetchStatus = [] { return static_cast<int>(Sources::EventFetchStatus::Success); };
  events.currentEvent = [] {
    return std::optional<LiveEventInfo>(
        LiveEventInfo{"evt_2", "Puzzle", "Level_Event_Puzzle_1", LiveEventState::Live, "", ""});
  };
  LogCapture log;
  Decide(level);
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
  // Several refusals end at the world map, so the state alone proves little; the logged reason
  // shows that the event was read.
  EXPECT_TRUE(log.Contains("GameLoader: opening the world map (the live event of " + level + " is over)"))
      << "the decision read the fetch status and the event of the loader's root";
  LevelDataManager::Clear();
}

}  // namespace
}  // namespace ashvale
