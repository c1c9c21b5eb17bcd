// The realm's entry dialog over its bundle manager and a bundle service of the test's own, stepped
// frame by frame: the enter button's three states, the batch's order and priority, the report of a
// bundle that fails, the 15 s time-out, and the main bundle's unloads.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ArcadiaFixture.h"
#include "core/ErrorReporting.h"
#include "features/arcadia/ArcadiaBundleManager.h"
#include "features/arcadia/ArcadiaEntryModalDefinition.h"
#include "features/arcadia/Modal_ArcadiaEntry.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "platform/engine/GameObject.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale::arcadia_test {
namespace {

constexpr const char* kChest = ArcadiaBundleManager::ARCADIA_CHEST_BUNDLE_NAME;
constexpr const char* kMain = ArcadiaBundleManager::ARCADIA_MAIN_BUNDLE_NAME;

// Requests to the bundle service are recorded and stay open until a test answers them through
// Complete(), so each test decides the order, the moment and the outcome of every answer. The sets
// `loaded` and `cached` are what the service reports back, and tests also write to them directly
// to set a starting state.
class ArcadiaEntryTest : public ArcadiaFixture {
 protected:
  struct Request {
    std::string bundle;
    BundlePriority priority;
    ArcadiaBundleManager::LoadDone done;
  };
  struct Report {
    std::string message;
    ErrorKeys keys;
  };

  void SetUp() override {
    ArcadiaFixture::SetUp();
    ReflectionUtils::Register<ArcadiaBundleManager, GameSystem>();
    ArcadiaBundleManager::Services& bundles = *ownBundles;
    bundles.isLoaded = [this](const std::string& bundle) { return loaded.count(bundle) > 0; };
    // Nothing is loaded here. The callback is kept with the request, so a batch stays open until
    // Complete() calls it.
    bundles.load = [this](const std::string& bundle, BundlePriority priority, ArcadiaBundleManager::LoadDone done) {
      requests.push_back({bundle, priority, std::move(done)});
    };
    // Erasing the name makes the next isLoaded question answer no, so an unload has its real
    // effect on a later opening of the dialog as well as being recorded.
    bundles.unload = [this](const std::string& bundle) {
      loaded.erase(bundle);
      unloads.push_back(bundle);
    };
    bundles.isCached = [this](const std::string& bundle) { return cached.count(bundle) > 0; };
    bundles.eventBus = [this] { return &bus; };
    // Starts from the services in place instead of an empty set, because the base SetUp has filled
    // in the level and camp power questions. Only bundlesReady is added before the set is written
    // back.
    ArcadiaUtils::Services utils = ArcadiaUtils::GetServices();
    utils.bundlesReady = [] { return QuorHandler::GetSystem<ArcadiaBundleManager>()->AreBundlesReady(); };
    *ownRealmUtils = utils;
    Modal_ArcadiaEntry::Services& screen = *ownScreen;
    screen.eventBus = [this] { return &bus; };
    screen.loadLevel = [this](const std::string& level) { levelsLoaded.push_back(level); };
    screen.openEggShop = [] {};
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    // The keys may be null. They are then stored as an empty ErrorKeys, and otherwise copied, so a
    // test can compare them after the call has returned.
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      reports.push_back({message, keys ? *keys : ErrorKeys{}});
    };
    // The backend is built from finished callbacks, which is why it sits in an optional and is
    // emplaced here rather than constructed with the fixture.
    errorBackend.emplace(backend);

    // An unlocked player; the realm is switched on once the systems have read the record, so the
    // start-up asks for nothing and each test starts without a batch.
    SaveData_Arcadia record;
    record.IsFeatureUnlocked = true;
    record.FeatureUnlockDateUtc = now;
    // Must come before Start(): the save manager reads a copy of this record as it starts, so a
    // later change to `stored` would not reach the record it already holds.
    stored = record;
    Start();
    Deliver();
    EXPECT_TRUE(requests.empty());
    ArcadiaExperimentData realm;
    realm.IsFeatureEnabled = true;
    // The configuration service hands out a pointer to `experiments`, so a value written after
    // Start() is there the next time a system asks, with no restart.
    experiments.ArcadiaExperimentData = realm;
    // Open() instantiates the dialog by this template's name, so the template has to be registered
    // before the first opening.
    RegisterArcadiaEntryTemplate(engine);
  }

  void TearDown() override {
    // The dialog goes first, while the game systems that the base TearDown destroys still exist. A
    // test that opened no dialog has nothing to destroy here.
    if (platform::GameObject* object = dialogObject.Get()) engine.DestroyImmediate(object);
    ArcadiaFixture::TearDown();
  }

  ArcadiaBundleManager& Bundles() { return *QuorHandler::GetSystem<ArcadiaBundleManager>(); }

  // The dialog as the beacon opens it, shown.
  Modal_ArcadiaEntry& Open() {
    // The dialog object is made once and reused, so a second call within a test is a reopening of
    // the same dialog. The definition and Show() are applied on each call, and references returned
    // earlier stay good.
    if (!dialogObject.Get()) {
      dialogObject = engine.InstantiateTemplate(ArcadiaEntryModalDefinition::kTemplate);
      dialog = dialogObject.Get()->GetComponent<Modal_ArcadiaEntry>();
    }
    dialog.Get()->InitFromDefinition(std::make_shared<ArcadiaEntryModalDefinition>(true, 12, 10, nullptr));
    dialog.Get()->Show();
    return *dialog.Get();
  }

  // Frames of 0.1 s, the event queue pumped after each.
  void Frames(int count) {
    // Ten frames make one second, so Frames(145) is 14.5 s. Each frame gets one pass of the queue,
    // against the two of Deliver(), which is why tests run a few frames after an answer before
    // they look at the button.
    for (int i = 0; i < count; ++i) {
      engine.RunFrames(1, 0.1);
      bus.ProcessSystemEvents();
    }
  }

  void Complete(std::size_t index, std::optional<std::string> error) {
    // An empty error means success, and the bundle is marked as loaded before the callback runs so
    // that the manager finds it there when it checks. With an error the set is left as it was.
    if (!error) loaded.insert(requests.at(index).bundle);
    // The answered request stays in the list, so indexes keep their meaning while a batch is open:
    // 0 is the chest and 1 the main bundle when both were asked for. Tests clear the list before a
    // later batch, which then counts from 0 again.
    requests.at(index).done(error);
  }

  std::vector<std::string> RequestedBundles() const {
    std::vector<std::string> names;
    for (const Request& request : requests) names.push_back(request.bundle);
    return names;
  }

  std::set<std::string> loaded;
  std::set<std::string> cached;
  std::vector<Request> requests;
  std::vector<std::string> unloads;
  std::vector<std::string> levelsLoaded;
  std::vector<Report> reports;
  // Empty until the first dialog is made; Open() and TearDown() both rely on Get() giving null in
  // that case.
  platform::Handle<platform::GameObject> dialogObject;
  platform::Handle<Modal_ArcadiaEntry> dialog;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
  // What the bundles and the entry dialog ask, the test's.
  testing_support::OwnSlot<ArcadiaBundleManager::Services> ownBundles;
  testing_support::OwnSlot<Modal_ArcadiaEntry::Services> ownScreen;
};

TEST_F(ArcadiaEntryTest, BothBundlesLoadedShowLoadedAtOnceWithoutABatch) {
  loaded = {kChest, kMain};
  Modal_ArcadiaEntry& entry = Open();
  EXPECT_EQ(entry.EnterButtonState(), "Loaded");
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(Bundles().BatchRunning());
  // 200 frames are 20 s, well past the 15 s after which a dialog that is still waiting would turn
  // to "Failed".
  Frames(200);
  EXPECT_EQ(entry.EnterButtonState(), "Loaded") << "no time-out runs";

  entry.OnEnterArcadiaClick();
  EXPECT_EQ(levelsLoaded, std::vector<std::string>{"Level_Arcadia"});
}

TEST_F(ArcadiaEntryTest, TheBatchAsksChestThenMainAtMediumAndAFailedChestMeansOneReportThenFailed) {
  Modal_ArcadiaEntry& entry = Open();
  EXPECT_EQ(entry.EnterButtonState(), "Loading");
  // The order matters beyond this check, because the answers below pick their bundle by index.
  ASSERT_EQ(RequestedBundles(), (std::vector<std::string>{kChest, kMain}));
  for (const Request& request : requests) EXPECT_EQ(request.priority, BundlePriority::Medium);
  EXPECT_TRUE(Bundles().IsDownloadingBundles());

  // A second opening while the batch runs starts no second batch.
  Open();
  EXPECT_EQ(requests.size(), 2u);

  // The main bundle is answered first although it was asked for second. One success must not end
  // the batch while the chest is still open.
  Complete(1, std::nullopt);
  Frames(3);
  EXPECT_EQ(entry.EnterButtonState(), "Loading") << "the batch waits for the chest bundle";
  Complete(0, std::string("connection reset"));
  // The batch ends inside the last answer's callback, before any frame has run. The button is
  // checked after the frames that follow, once the events have been pumped.
  EXPECT_FALSE(Bundles().BatchRunning());
  Frames(3);
  EXPECT_EQ(entry.EnterButtonState(), "Failed");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].message.find("ArcadiaBundlePreloadException"), std::string::npos) << reports[0].message;
  EXPECT_EQ(reports[0].keys, (ErrorKeys{{"bundle_name", kChest}, {"error", "connection reset"}}));
  EXPECT_TRUE(log.Contains("Error while pre-loading asset bundle: connection reset"));

  // The next opening starts a new batch for the bundle still missing.
  requests.clear();
  Open();
  // The main bundle has been in `loaded` since its successful answer, so the new batch leaves it
  // out and the chest is now request 0.
  EXPECT_EQ(RequestedBundles(), std::vector<std::string>{kChest});
  Complete(0, std::nullopt);
  Frames(3);
  EXPECT_EQ(entry.EnterButtonState(), "Loaded");
}

TEST_F(ArcadiaEntryTest, NoAnswerFailsAfterFifteenSecondsAndALateEndStillChangesTheState) {
  Modal_ArcadiaEntry& entry = Open();
  // 145 frames are 14.5 s, just short of the time-out. The ten frames after the next check bring
  // the total to 15.5 s, just past it.
  Frames(145);
  EXPECT_EQ(entry.EnterButtonState(), "Loading");
  Frames(10);
  EXPECT_EQ(entry.EnterButtonState(), "Failed");
  EXPECT_TRUE(reports.empty()) << "a time-out is no bundle error";

  // The time-out changes the button but does not withdraw the requests. Their callbacks are still
  // honoured, and with both bundles present the state goes from "Failed" to "Loaded".
  Complete(0, std::nullopt);
  Complete(1, std::nullopt);
  Frames(3);
  EXPECT_EQ(entry.EnterButtonState(), "Loaded");
}

TEST_F(ArcadiaEntryTest, TheMainBundleStaysWhenTheDialogReopensWithinTenSecondsAndGoesAfter) {
  loaded = {kChest, kMain};
  Modal_ArcadiaEntry& entry = Open();
  Frames(2);
  entry.Hide();
  // 50 frames are 5 s, half of the delay, so the unload must still be waiting when the dialog
  // reopens.
  Frames(50);
  EXPECT_TRUE(Bundles().UnloadPending());
  Open();
  // A further 15 s takes the clock to 20 s after the first closing. An unload that the reopening
  // had failed to stop would have happened by now.
  Frames(150);
  EXPECT_TRUE(unloads.empty()) << "reopened within 10 s";
  EXPECT_FALSE(Bundles().UnloadPending());

  entry.Hide();
  // 9.5 s after the second closing nothing may have gone; the ten frames after the check reach
  // 10.5 s and pass the delay. The count starts anew at this closing and takes nothing from the
  // first one.
  Frames(95);
  EXPECT_TRUE(unloads.empty());
  Frames(10);
  EXPECT_EQ(unloads, std::vector<std::string>{kMain}) << "10 s after closing; the chest bundle stays";
  EXPECT_EQ(loaded, std::set<std::string>{kChest});
}

TEST_F(ArcadiaEntryTest, ALevelLoadUnloadsTheMainBundleAtOnceUnlessItIsTheRealm) {
  struct Case {
    const char* name;
    BoxedValue level;
    bool unloaded;
  };
  // The middle case carries an empty value in place of a level id. It counts as a level other than
  // the realm, so the main bundle goes.
  const Case cases[] = {
      {"the camp", BoxedValue::Box(std::string("Level_Home")), true},
      {"no level id", BoxedValue(), true},
      {"the realm", BoxedValue::Box(std::string("Level_Arcadia")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, since the one before may have unloaded the main bundle.
    loaded = {kChest, kMain};
    unloads.clear();
    // The delayed unload is started directly on the manager, with no dialog. No frames run in this
    // test, so the delay cannot elapse, and an unload that is seen must come from the level event.
    Bundles().TryUnloadArcadiaMainAssetBundle(ArcadiaBundleManager::ARCADIA_ENTRY_CLOSE_UNLOAD_DELAY_SECONDS);
    bus.RaiseEvent(SystemEventType::LevelLoaded, c.level);
    Deliver();
    EXPECT_EQ(!unloads.empty(), c.unloaded);
    EXPECT_FALSE(Bundles().UnloadPending()) << "the pending unload is stopped either way";
    EXPECT_TRUE(loaded.count(kChest));
  }
}

// The bundle service counts a bundle loaded before its answer comes; a level of the camp loaded in
// between unloads the main bundle, and the answer, finding no bundle, is no failure to report.
TEST_F(ArcadiaEntryTest, TheMainBundleUnloadedByALevelLoadBeforeItsLoadAnsweredIsNoFailure) {
  Modal_ArcadiaEntry& entry = Open();
  ASSERT_EQ(RequestedBundles(), (std::vector<std::string>{kChest, kMain}));
  // Written straight into the set, not through Complete(), so the bundle counts as loaded while
  // its request is still unanswered.
  loaded.insert(kMain);
  bus.RaiseEvent(SystemEventType::LevelLoaded, BoxedValue::Box(std::string("Level_Grasslands_2")));
  Deliver();
  ASSERT_EQ(unloads, std::vector<std::string>{kMain});
  Complete(0, std::nullopt);
  // The answer does carry an error, yet it must not be reported: the manager has to remember that
  // it unloaded this bundle while the request was open.
  Complete(1, std::string("no bundle came back"));
  Frames(3);
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(log.Contains("Error while pre-loading asset bundle"));
  EXPECT_TRUE(log.Contains("Arcadia: the bundle " + std::string(kMain) + " was unloaded before its load answered"));
  EXPECT_FALSE(Bundles().BatchRunning());
  EXPECT_EQ(entry.EnterButtonState(), "Failed") << "the main bundle is not there";

  // A real failure of a later batch is still reported.
  requests.clear();
  Open();
  // The chest was loaded by its answer above, so the main bundle is the one still missing.
  ASSERT_EQ(RequestedBundles(), std::vector<std::string>{kMain});
  Complete(0, std::string("connection reset"));
  // The same bundle fails again, this time with no unload in between. The allowance made for the
  // first answer must not carry over and hide this error.
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ArcadiaEntryTest, BundlesCachedFromAnEarlierVisitLoadOnlyTheChestBundleAheadOfTime) {
  // Cached is not loaded: isLoaded still answers no for both bundles, so there is something left
  // to ask for.
  cached = {kChest, kMain};
  bus.RaiseEvent(SystemEventType::VireqUpdated);
  Deliver();
  ASSERT_EQ(RequestedBundles(), std::vector<std::string>{kChest});
  EXPECT_EQ(requests[0].priority, BundlePriority::Medium);
  EXPECT_FALSE(Bundles().BatchRunning()) << "no batch and no download-end event";
  Complete(0, std::nullopt);
  // The chest alone is not enough; the main bundle is cached but still not loaded.
  EXPECT_FALSE(Bundles().AreBundlesReady());

  // The dialog asks for the main one.
  requests.clear();
  Modal_ArcadiaEntry& entry = Open();
  EXPECT_EQ(RequestedBundles(), std::vector<std::string>{kMain});
  Complete(0, std::nullopt);
  Frames(3);
  EXPECT_EQ(entry.EnterButtonState(), "Loaded");
}

TEST_F(ArcadiaEntryTest, APlayerBelowTheDownloadThresholdAndLockedGetsNoDownload) {
  // Changes the live record in the running save manager, because SetUp started every test with an
  // unlocked player.
  Save().SaveData().IsFeatureUnlocked = false;
  ArcadiaExperimentData realm;
  realm.IsFeatureEnabled = true;
  realm.BeaconData.emplace();
  realm.BeaconData->BundleDownloadThreshold = 8;
  experiments.ArcadiaExperimentData = realm;
  // One below the threshold of 8. With the player locked as well, none of the three events raised
  // next may start a download.
  campPower = 7;
  for (SystemEventType type : {SystemEventType::VireqUpdated, SystemEventType::OnArcadiaSaveDataLoaded,
                               SystemEventType::DragonPowerIncreased})
    bus.RaiseEvent(type);
  Deliver();
  EXPECT_TRUE(requests.empty());
  // Reaching the threshold exactly is enough: 8 against 8 asks for both bundles, with the player
  // still locked and no dialog open.
  campPower = 8;
  bus.RaiseEvent(SystemEventType::DragonPowerIncreased);
  Deliver();
  EXPECT_EQ(RequestedBundles(), (std::vector<std::string>{kChest, kMain}));
}

TEST_F(ArcadiaEntryTest, ADefinitionOfAnotherTypeIsNamedAndKeepsTheDefaults) {
  // Built by hand because Open() passes a definition of the right type. The object is still stored
  // in `dialogObject`, so TearDown destroys it.
  platform::GameObject* object = engine.InstantiateTemplate(ArcadiaEntryModalDefinition::kTemplate);
  dialogObject = object;
  auto* entry = object->GetComponent<Modal_ArcadiaEntry>();
  entry->InitFromDefinition(ModalDialogDefinition::Create(ArcadiaEntryModalDefinition::kTemplate));
  EXPECT_EQ(entry->EntryDefinition(), nullptr);
  const std::vector<std::string> errors = log.Errors();
  // Exactly one line is expected, so both a silent refusal and a repeated message would fail.
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("Invalid modal definition type") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace ashvale::arcadia_test
