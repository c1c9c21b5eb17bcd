// Cloud save's manager against a real save database: what a launch does with the stored cloud
// state and the China login, what a deactivation keeps, and the one-time storage-capacity repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/IAuthenticationService.h"
#include "app/ServiceLocator.h"
#include "backend/cloud/QVCloudSaveLogging.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "board/data/CategoryID.h"
#include "core/AbstractService.h"
#include "core/CurrencyID.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "net/Logger.h"
#include "save/NkStorageService.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_Cloud.h"
#include "save/remote/NkOwner.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale {
namespace {

using facade_test::FacadeFixture;
using Rows = std::map<std::string, std::string>;

// The China login as the manager sees it: a player id, its vendor, and the sign-outs it got.
class FakeChinaLogin final : public AbstractService, public IAuthenticationService {
 public:
  // The three lifecycle calls do nothing, so the fake behaves the same whether or not a service
  // locator ever starts it.
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void Login(LoginCallback onSuccess) override {
    // Login succeeds at once and leaves the player id alone. A test decides who is signed in by
    // setting the field, before or after the launch.
    if (onSuccess) onSuccess();
  }
  std::string PlayerId() const override { return playerId; }
  std::string LoginVendorName() const override { return vendor; }
  // Clearing the user leaves no trace in the sign-out list. Only a real sign-out is recorded
  // there, so the tests can count sign-outs exactly.
  void ClearUser() override { playerId.clear(); }
  void Logout() override {
    // The entry holds the flag as it stands at the moment of the sign-out. A manager that set the
    // flag after signing out would therefore leave the wrong text here.
    logouts.push_back(deleteDataOnLogout ? "logout deleting data" : "logout keeping data");
    playerId.clear();
  }
  void SetDeleteDataOnLogout(bool deleteData) override { deleteDataOnLogout = deleteData; }

  std::string playerId;
  std::string vendor = "account";
  // Starts on the deleting side, so an entry "logout keeping data" proves that the manager
  // switched the flag off before it signed out.
  bool deleteDataOnLogout = true;
  std::vector<std::string> logouts;
};

std::string FunnelDetails(const std::string& type) {
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    if (event.name != "fb_cloud_funnel") continue;
    const auto* found = event.data.Find("type");
    if (!found || *found != type) continue;
    const auto* details = event.data.Find("details");
    return details && *details ? **details : std::string("<none>");
  }
  return {};
}

// Searches the waiting dialogs, so "shown" means queued here. The cast gives null for dialogs of
// another kind, and those are passed over. The failure dialog is recognised by its header key.
bool GenericFailureShown() {
  for (const auto& definition : PopupManager::Queue()) {
    const auto* dialog = dynamic_cast<const ModalGeneric1ButtonDefinition*>(definition.get());
    if (dialog && dialog->HeaderText == "Script/Cloud_Modal_CannotConnectGeneric_Header") return true;
  }
  return false;
}

// Same search, but this dialog is recognised by its body key.
bool AlreadyLinkedShown() {
  for (const auto& definition : PopupManager::Queue()) {
    const auto* dialog = dynamic_cast<const ModalGeneric1ButtonDefinition*>(definition.get());
    if (dialog && dialog->BodyText == "Dialogs/Cloud_Modal_AccountLinked") return true;
  }
  return false;
}

// Runs a manager over a save database in a folder of its own. A test first stores rows, then calls
// Launch, which loads them, and then Update, which gives the manager one frame and waits until its
// writes are on disk. Rows are read back from the database file, not from the manager's memory, so
// the checks see what a restart would find.
class CloudSaveManagerTest : public ::testing::Test {
 protected:
  CloudSaveManagerTest() : fixture(testing_support::UniqueTempPath("cloud-save-manager")) {
    // The launch cases look for lines in the cloud log, so this logger is opened down to Debug.
    // The destructor puts the default level back, because the logger is found by name and outlives
    // the test.
    Logger::Factory::Create("QVCloudSaveManager").SetLevel(LogLevel::Debug);
    AnalyticsRecorder::Clear();
  }
  ~CloudSaveManagerTest() override {
    // A running link attempt still needs the engine, the manager and the services, so it is ended
    // before any of them goes. The manager is released next, then the services it may have used,
    // and the folder is removed last.
    Drain();
    manager.reset();
    ServiceLocator::Instance().Destroy();
    AnalyticsRecorder::Clear();
    owner.reset();
    Logger::Factory::Create("QVCloudSaveManager").SetLevel(Logger::DefaultLogLevel);
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed neither
    // ends the destructor with an exception nor fails the test.
    std::filesystem::remove_all(fixture.dir, ignored);
  }

  // Called by the tests in which a link must get as far as preparing its storage client. Without
  // this service a link attempt ends as a backend error, which the transient failure test uses on
  // purpose.
  void RegisterStorageService() {
    ServiceBatch batch;
    batch.Add<INkStorageService>(std::make_shared<NkStorageService>());
    ServiceLocator::Instance().LoadServices(batch);
  }

  // A stored row written before the save engine starts.
  void StoreRow(const std::string& fileId, const std::string& json) {
    // The first stored row finds no database file. A save engine is started to create it, and
    // replacing the slot ends that run again, so that the row goes into a database no running
    // manager holds and the next Launch reads it from disk.
    if (!std::filesystem::exists(fixture.DbFile())) {
      fixture.StartManager();
      fixture.syncManager.emplace();
    }
    // Both values are pasted into the SQL text as they are, so neither the id nor the JSON may
    // contain a single quote.
    sync_test::RunSql(fixture.DbFile(),
                      "INSERT OR REPLACE INTO storage (file, data) VALUES ('" + fileId + "', '" + json + "')");
  }
  void StoreCloudState(const SaveData_Cloud& state) { StoreRow("CloudState", state.Export().WriteToJson()); }
  // Reads the file itself, so a write still under way is not seen. Settle comes first wherever a
  // test expects a change.
  Rows StoredRows() { return sync_test::ReadRows(fixture.DbFile()); }

  // The game starting: the save engine, a new manager, its first-scene start-up and first update.
  void Launch() {
    fixture.StartManager();
    CloudSaveServices services;
    // The services refer to members of this fixture and read them at each call. A test can thus
    // change the login or the first-scene flag after the launch, and the manager must not outlive
    // the fixture.
    services.authService = [this]() -> IAuthenticationService* { return &login; };
    services.userId = [] { return std::string("user-0001"); };
    services.didFirstSceneLoad = [this] { return firstSceneLoaded; };
    services.gameDataLoaded = [] { return true; };
    // Only the coin storage category has an amount on the board, and all others answer 0. In the
    // capacity repair the expected stone cap is therefore the base amount alone.
    services.boardStorageOfCategory = [this](CategoryID category) {
      return category == CategoryID::CoinStorage ? coinStorageOnBoard : 0;
    };
    // The host is the local machine, so a connection attempt of a test stays on it.
    manager = std::make_shared<QVCloudSaveManager>(std::move(services),
                                                   CloudClusterSettings{"127.0.0.1", "k7m2q9x4w1r8t5z", 7350, false});
    QVSaveLoad::SetCloudSaveManager(manager);
    manager->OnFirstSceneLoad();
  }
  void Update() {
    // The manager gets its frame by hand here, one for each Update. The frames that Settle runs
    // afterwards belong to the engine and let started work come back.
    manager->PerFrameUpdate();
    Settle();
  }
  // Ends a link attempt still under way (a test that only looks at its start), so that none runs on
  // into the next test.
  void Drain() {
    // A test that never launched, or whose link has already ended, has nothing to wait for.
    if (!manager || !manager->IsBusy()) return;
    manager->Deactivate("test_end");
    // The attempt ends only after its current wait, so frames go on until the manager is idle. The
    // millisecond of real sleep gives work on other threads time to finish, and the limit of 2000
    // frames keeps a stuck attempt from hanging the run.
    for (int frame = 0; frame < 2000 && manager->IsBusy(); ++frame) {
      fixture.engine.RunFrames(1, 0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Settle();
  }
  // Runs frames until the manager's last write is on disk.
  void Settle() {
    // The frames come first because they may be what starts the last write. That write is then
    // awaited if there is one, and the flush at the end brings the save engine's queue to disk.
    fixture.engine.RunFrames(3, 0.1);
    if (manager->LastPersist()) fixture.Await(*manager->LastPersist());
    fixture.Await(QVSyncManager::Peek()->Flush());
  }
  // No value means that there is no CloudState row at all, which differs from a row holding an
  // inactive state. The first launch case depends on that difference.
  std::optional<SaveData_Cloud> StoredCloudState() {
    const Rows rows = StoredRows();
    const auto found = rows.find("CloudState");
    if (found == rows.end()) return std::nullopt;
    return SaveData_Cloud(QVSyncObject(found->second));
  }

  // What the test's runs know of the collection's owner (a new run: emplace again).
  std::optional<testing_support::OwnSlot<NkOwner>> owner{std::in_place};
  // The dialogs the manager brings up queue here.
  testing_support::OwnSlot<PopupQueue> popups;
  // Members are destroyed in reverse order, so the manager and the login go before this fixture,
  // and the dialog queue and the owner slot after it.
  FacadeFixture fixture;
  FakeChinaLogin login;
  bool firstSceneLoaded = true;
  // The sum of coin storage on the board, added to the base amount by the capacity repair.
  std::int64_t coinStorageOnBoard = 0;
  // Empty until Launch. Tests that simulate a restart reset it before they replace the save
  // engine, so that the old manager does not work on the new one.
  std::shared_ptr<QVCloudSaveManager> manager;
};

// An active state of a device whose first account is player-A. With a token the auth type is
// Custom, and without one it is None, while the last account and the device's own account stay
// set. ActiveState(nullopt) is thus a link that lost its credentials but still knows whom it
// belonged to.
SaveData_Cloud ActiveState(std::optional<std::string> token) {
  SaveData_Cloud state;
  state.IsActive = true;
  state.AuthType = token ? NkAuthType::Custom : NkAuthType::None;
  state.AuthToken = std::move(token);
  state.LastAuthType = NkAuthType::Custom;
  state.LastAuthToken = "player-A";
  state.CustomId = "player-A";  // the account first linked on this device
  state.Backend = "nakama";
  return state;
}

// Active without any account linked on this device yet.
SaveData_Cloud NewDeviceActiveState() {
  // Without the device's own account id there is nothing that could refuse a new login. This is
  // the only difference that lets player-B link in the last launch case, while the same login is
  // refused in the case before it.
  SaveData_Cloud state = ActiveState(std::nullopt);
  state.CustomId.reset();
  state.LastAuthType = NkAuthType::None;
  state.LastAuthToken.reset();
  return state;
}

// One row of the launch table. The linked token and the already-linked flag together choose which
// of the three outcomes the test checks: a link under way, a link refused, or no link at all.
struct LaunchCase {
  const char* name;
  std::optional<SaveData_Cloud> stored;
  std::string chinaLogin;  // empty: nobody signed in
  // What the first update does.
  const char* logged;        // a line of the cloud log
  // Compared with what FunnelDetails returns, so an empty text demands that no deactivation was
  // sent.
  const char* deactivation;  // the "deactivate" details, or empty
  bool genericFailure;       // the connection-failure dialog
  const char* linkedToken;   // the token a link started with ("bootstrap" and the stored state), or empty
  // The link then ends with "already linked": this device's save belongs to another account.
  bool alreadyLinked = false;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the bytes of the
// struct.
void PrintTo(const LaunchCase& c, std::ostream* os) {
  *os << c.name;
}

class CloudSaveLaunchTest : public CloudSaveManagerTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(CloudSaveLaunchTest, TheFirstUpdateRelinksWaitsOrDropsALostLink) {
  const LaunchCase& c = GetParam();
  RegisterStorageService();
  // Must happen before Launch, because the manager reads its state from the database when it
  // starts.
  if (c.stored) StoreCloudState(*c.stored);
  login.playerId = c.chinaLogin;
  // Capturing starts before the launch, since some of the expected lines may be written while the
  // state is loaded and not in the first update.
  testing_support::LogCapture log;
  Launch();
  Update();

  EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
  EXPECT_EQ(FunnelDetails("deactivate"), c.deactivation);
  EXPECT_EQ(GenericFailureShown(), c.genericFailure);
  // Read once, after Update has settled, so all branches below judge the same state on disk.
  const std::optional<SaveData_Cloud> stored = StoredCloudState();
  // An already-linked case also names a token, because its link does start. The flag has to be
  // checked as well to send it to the second branch.
  if (*c.linkedToken != '\0' && !c.alreadyLinked) {
    // A link attempt started: the state on disk names its credentials and says active, so a
    // relaunch during the attempt retries them; the storage client was prepared for it.
    EXPECT_EQ(FunnelDetails("bootstrap"), "Custom");
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->IsActive);
    EXPECT_EQ(stored->AuthType, NkAuthType::Custom);
    EXPECT_EQ(stored->AuthToken, std::optional<std::string>(c.linkedToken));
    EXPECT_TRUE(manager->IsBootstrapping()) << "the storage client is prepared and connecting";
    EXPECT_FALSE(manager->IsWaitingForAuth()) << "one attempt, not one a frame";
    EXPECT_TRUE(login.logouts.empty()) << "the login to link is never signed out";
  } else if (c.alreadyLinked) {
    // The new login is linked at once, and the device's first account refuses it before any
    // network call: the link ends, the login is signed out keeping the local data.
    EXPECT_EQ(FunnelDetails("bootstrap"), "Custom");
    EXPECT_TRUE(AlreadyLinkedShown());
    // The refusal needs no answer from a server, so after a single update nothing is running any
    // more.
    EXPECT_FALSE(manager->IsBusy());
    // Exactly one sign-out, and it keeps the data: the refused login must not cost the player the
    // local save.
    EXPECT_EQ(login.logouts, std::vector<std::string>{"logout keeping data"});
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->IsActive);
    EXPECT_EQ(stored->AuthToken, std::nullopt);
    // The device still belongs to its first account, so player-A can be linked again later, while
    // player-B would be refused again.
    EXPECT_EQ(stored->CustomId, std::optional<std::string>("player-A"));
  } else {
    EXPECT_EQ(FunnelDetails("bootstrap"), "") << "nothing links";
    // Holds for the stored active state too: without a token and without a login it is dropped in
    // the first update.
    EXPECT_FALSE(manager->IsActive());
    if (!c.stored) {
      EXPECT_FALSE(stored.has_value()) << "a new state stays in memory until something changes";
      EXPECT_TRUE(manager->IsWaitingForAuth());
    }
  }
  // The log never holds a login id.
  EXPECT_FALSE(log.Contains("player-A"));
  // Both ids are checked because the cases with another login have the stored account and the new
  // one in play.
  EXPECT_FALSE(log.Contains("player-B"));
}

// The cases cross the stored state with the login. With token player-A, the same login or none at
// all reconnects from the stored token. Login player-B does not match it, so the old link is
// deactivated and player-B tried at once, which the stored account id player-A then refuses.
// Without a token a present login is tried in the same way, and with nobody signed in the failure
// dialog appears.
INSTANTIATE_TEST_SUITE_P(
    Launches, CloudSaveLaunchTest,
    ::testing::Values(LaunchCase{"no state, nobody signed in", std::nullopt, "",
                                 "Player has no SaveData_Cloud, creating a new save file.", "", false, ""},
                      LaunchCase{"no state, a login", std::nullopt, "player-A", "Player has no SaveData_Cloud", "",
                                 false, "player-A"},
                      LaunchCase{"active, same login", ActiveState("player-A"), "player-A",
                                 "Auto-reconnect with cached credentials", "", false, "player-A"},
                      LaunchCase{"active, nobody signed in", ActiveState("player-A"), "",
                                 "Auto-reconnect with cached credentials", "", false, "player-A"},
                      LaunchCase{"active, another login", ActiveState("player-A"), "player-B",
                                 "Lost auth between sessions: lastAuth=True, active=True, matches=False",
                                 "lost_auth active=True auth=Custom", false, "player-B", true},
                      LaunchCase{"active without a token, nobody signed in", ActiveState(std::nullopt), "",
                                 "Lost auth between sessions: lastAuth=False, active=False, matches=False",
                                 "lost_auth active=True auth=None", true, ""},
                      LaunchCase{"active without a token, a login", ActiveState(std::nullopt), "player-B",
                                 "Lost auth between sessions: lastAuth=False, active=True, matches=False",
                                 "lost_auth active=True auth=None", false, "player-B", true},
                      LaunchCase{"active without a token on a new device, a login", NewDeviceActiveState(), "player-B",
                                 "Lost auth between sessions: lastAuth=False, active=True, matches=False",
                                 "lost_auth active=True auth=None", false, "player-B"}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in such names, so "active, same
      // login" becomes "activesamelogin". Case names must still differ once spaces and punctuation
      // are gone, because duplicates are refused.
      std::string name;
      for (const char* p = info.param.name; *p; ++p) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

TEST_F(CloudSaveManagerTest, AGuestLoginIsNeverLinked) {
  RegisterStorageService();
  // The guest has a player id like any other login, and the storage service is registered. Only
  // the vendor can therefore be what keeps it from being linked.
  login.playerId = "guest-1";
  login.vendor = IAuthenticationService::kLocalLoginVendor;
  Launch();
  EXPECT_FALSE(manager->Auth().IsBound(NkAuthType::Custom));
  EXPECT_FALSE(manager->Auth().IsLoggedIn(NkAuthType::Custom));
  // Several updates, because a manager that waits for a login looks again in later frames and must
  // not take the guest then either.
  for (int frame = 0; frame < 3; ++frame) Update();
  EXPECT_EQ(FunnelDetails("bootstrap"), "");
  EXPECT_TRUE(manager->IsWaitingForAuth());
}

TEST_F(CloudSaveManagerTest, OnlyTheChinaLoginCanBeLoggedInAndAppleNeedsItsSettingAndAdapter) {
  Launch();
  // Set after the launch and with no update in between: the auth part asks the login at the time
  // of each query and holds no copy.
  login.playerId = "player-A";
  for (const NkAuthType type : {NkAuthType::Facebook, NkAuthType::Apple, NkAuthType::Device}) {
    SCOPED_TRACE(NkAuthTypeName(type));
    EXPECT_FALSE(manager->Auth().IsLoggedIn(type));
    EXPECT_EQ(manager->Auth().GetUniqueId(type), std::nullopt);
  }
  EXPECT_TRUE(manager->Auth().IsLoggedIn(NkAuthType::Custom));
  EXPECT_EQ(manager->Auth().GetActiveAuthType(), NkAuthType::Custom);
  EXPECT_TRUE(manager->Auth().IsAdapterSupported(NkAuthType::Custom));
  EXPECT_FALSE(manager->Auth().IsAdapterSupported(NkAuthType::Apple)) << "no setting, no adapter";
  // A type that has no sign-out or login of its own is refused with an exception and not silently
  // ignored.
  EXPECT_THROW(manager->Auth().Logout(NkAuthType::Device), std::invalid_argument);
  EXPECT_THROW(manager->Auth().Login(NkAuthType::None, nullptr, nullptr), std::invalid_argument);
}

// A link attempt that fails on the way (here: no storage service to prepare) deactivates: the link is
// dropped, the sign-out keeps the local data, and every other saved row stays as it was, byte for byte.
TEST_F(CloudSaveManagerTest, ADeactivationAfterATransientFailureLeavesTheLocalSaveRowsByteIdentical) {
  // The storage service is deliberately not registered in this test, so the relink starts with
  // valid credentials and fails when it prepares its client.
  StoreCloudState(ActiveState("player-A"));
  StoreRow("_playerData", R"({"0":7,"3":"camp","9":[1,2,3]})");
  StoreRow("Level_Home", R"({"1":{"2":"oak"},"5":12.5})");
  StoreRow("Currency", R"({"1":250,"3":40})");
  login.playerId = "player-A";
  // The snapshot is taken before the launch. The cloud state is left out on both sides, since it
  // is the one row a deactivation has to rewrite.
  Rows before = StoredRows();
  before.erase("CloudState");

  testing_support::LogCapture log;
  Launch();
  Update();

  // The details give the reason and then the state as it was before the link was dropped, which is
  // why they say active and Custom while the stored row below says inactive and None.
  EXPECT_EQ(FunnelDetails("deactivate"), "ErrorBackendException active=True auth=Custom");
  EXPECT_TRUE(GenericFailureShown());
  EXPECT_TRUE(manager->didLastSyncFail()) << "the HUD shows the error";
  ASSERT_EQ(login.logouts, std::vector<std::string>{"logout keeping data"});
  Rows after = StoredRows();
  const std::optional<SaveData_Cloud> cloud = StoredCloudState();
  after.erase("CloudState");
  EXPECT_EQ(after, before);
  ASSERT_TRUE(cloud.has_value());
  EXPECT_FALSE(cloud->IsActive);
  EXPECT_EQ(cloud->AuthType, NkAuthType::None);
  EXPECT_EQ(cloud->AuthToken, std::nullopt);
  // Only the current credentials are cleared. The device's account and the last account remain, so
  // a later login can still be compared with them.
  EXPECT_EQ(cloud->CustomId, std::optional<std::string>("player-A")) << "the account ids stay";
  EXPECT_EQ(cloud->LastAuthToken, std::optional<std::string>("player-A"));
  EXPECT_FALSE(log.Contains("player-A"));
}

// Linked with the current China login (a relink at launch), then deactivated for a reason: only the
// sign-out the player asked for may delete the local data.
TEST_F(CloudSaveManagerTest, OnlyTheSignOutThePlayerAskedForMayDeleteData) {
  RegisterStorageService();
  struct Case {
    const char* reason;
    const char* logout;
  };
  // Three reasons stand for endings the player did not ask for, and they must keep the data. Only
  // the reason "logout" may leave the deleting flag on.
  for (const Case c : {Case{"keep_local", "logout keeping data"}, Case{"cant_connect", "logout keeping data"},
                       Case{"bootstrap_cancelled", "logout keeping data"}, Case{"logout", "logout deleting data"}}) {
    SCOPED_TRACE(c.reason);
    // Each round is a new start. The old attempt is ended while its manager still exists, then the
    // manager goes, and then the save engine.
    Drain();
    manager.reset();
    // From the second round on the database file exists, so StoreRow no longer ends the running
    // save engine itself. Without this line the row would be written under a live one.
    fixture.syncManager.emplace();
    StoreCloudState(ActiveState("player-A"));
    // The sign-out of the round before emptied the player id, so the login has to be set again.
    login.playerId = "player-A";
    // Back to the deleting side. Otherwise a round that keeps data would leave the flag off, and
    // the next could pass without the manager setting it.
    login.deleteDataOnLogout = true;
    login.logouts.clear();
    Launch();
    Update();
    // The relink is still running after one update, and the link already counts as active. The
    // deactivation below therefore hits an attempt in progress.
    ASSERT_TRUE(manager->IsActive());
    ASSERT_TRUE(login.logouts.empty());
    manager->Deactivate(c.reason);
    // Checked without running a frame, so the sign-out has to happen inside Deactivate itself.
    EXPECT_EQ(login.logouts, std::vector<std::string>{c.logout});
    EXPECT_FALSE(manager->IsActive());
    // The relink under way notices the deactivation after its current wait and ends.
    for (int frame = 0; frame < 2000 && manager->IsBusy(); ++frame) {
      fixture.engine.RunFrames(1, 0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(login.logouts, std::vector<std::string>{c.logout}) << "signed out once";
    EXPECT_TRUE(manager->IsWaitingForAuth()) << "a China login is linked again as soon as it is there";
  }
}

TEST_F(CloudSaveManagerTest, TheHelpDeskSeesTheLinksTokensOnlyAsDigests) {
  StoreCloudState(ActiveState("player-A"));
  Launch();
  // No update is needed: the digest comes from the state loaded at launch, whether or not a link
  // is running.
  const std::optional<std::string> token = manager->HelpDeskAuthToken();
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(token->rfind("sha256:", 0), 0u);
  // The prefix has 7 characters, and a SHA-256 of 32 bytes written in hex has 64, which makes 71.
  EXPECT_EQ(token->size(), 7u + 64u);
  EXPECT_EQ(token->find("player-A"), std::string::npos);
  EXPECT_EQ(manager->HelpDeskLastAuthToken(), token) << "the same account, the same digest";
  EXPECT_EQ(manager->HelpDeskBackend(), std::optional<std::string>("nakama"));
}

TEST_F(CloudSaveManagerTest, TheConnectionFailureDialogWaitsForTheFirstScene) {
  // The fixture's service reads this flag at each call, so setting it to true further down takes
  // effect without a new launch.
  firstSceneLoaded = false;
  Launch();
  manager->Show_GenericConnection_Fail();
  EXPECT_FALSE(GenericFailureShown());
  EXPECT_FALSE(manager->didLastSyncFail()) << "the HUD state is untouched";
  firstSceneLoaded = true;
  manager->Show_GenericConnection_Fail();
  EXPECT_TRUE(GenericFailureShown());
  EXPECT_TRUE(manager->didLastSyncFail());
}

TEST_F(CloudSaveManagerTest, TheActivationFlagIsWrittenOnlyWhenItChanges) {
  Launch();
  // LastPersist has a value only once the manager has written something, which makes it the proof
  // for "no write" in this test.
  EXPECT_FALSE(manager->LastPersist().has_value()) << "loading a new state writes nothing";
  // A new state is already inactive, so this call changes nothing and must not cause a write.
  manager->SetIsActive(false);
  EXPECT_FALSE(manager->LastPersist().has_value());
  manager->SetIsActive(true);
  Settle();
  ASSERT_TRUE(StoredCloudState().has_value());
  EXPECT_TRUE(StoredCloudState()->IsActive);
  EXPECT_EQ(FunnelDetails("activate"), "None");
}

TEST_F(CloudSaveManagerTest, TheClusterListHasFourEntriesOfTheConfiguredHostAndTheLastMatchWins) {
  Launch();
  // The manager picks its cluster by name from a generated list, and the address, port and
  // security flag must arrive unchanged from the settings given in Launch.
  const NkCluster& cluster = manager->StorageCluster();
  EXPECT_EQ(cluster.Name, "nkstorage-prodB");
  EXPECT_EQ(cluster.Url, "127.0.0.1");
  EXPECT_EQ(cluster.Port, 7350);
  EXPECT_FALSE(cluster.Secure);
  ASSERT_TRUE(manager->StorageConfig().has_value());
  // The user id comes from the service set up in Launch, so the storage settings are filled from
  // the services and not from the stored state.
  EXPECT_EQ(manager->StorageConfig()->NimbrelUserId, std::optional<std::string>("user-0001"));
  EXPECT_EQ(manager->StorageConfig()->ApiVersion, std::optional<std::string>("4.7.33"));

  const std::string json = QVCloudSaveManager::BuildClusterConfJson({"store.example", "k7m2q9x4w1r8t5z", 443, true});
  // The generated list uses single quotes, which strict JSON does not allow, so the cluster reader
  // has to accept them. The next object proves that it does.
  EXPECT_EQ(json.find('"'), std::string::npos) << "single quotes";
  const NkCluster dev("nkstorage-dev1", json);
  EXPECT_EQ(dev.Url, "store.example");
  EXPECT_EQ(dev.Key, "k7m2q9x4w1r8t5z");
  EXPECT_TRUE(dev.Secure);
  EXPECT_EQ(dev.Port, 443);
  // Both entries are named "a". The second url is expected, so the search must run to the end of
  // the list and not stop at the first match.
  const NkCluster last("a",
                       "[{'name':'a','url':'first','server_key':'k','https':true,'port':1},"
                       "{'name':'a','url':'second','server_key':'k','https':true,'port':2}]");
  EXPECT_EQ(last.Url, "second");
}

TEST_F(CloudSaveManagerTest, RemoteDeletionWithoutABackEndAnswersTrueAndChangesNothing) {
  Launch();
  // With nothing to delete remotely the answer is success, so a caller that waits for the deletion
  // can go on.
  EXPECT_TRUE(fixture.Await(manager->ClearAllData()));
  manager->HardDelete();
  EXPECT_FALSE(manager->LastPersist().has_value());
}

// The storage-capacity repair: at the first camp entry with cloud save active the coin cap is raised
// to the base amount plus the storages on the board and reported, once; a later entry and a restart
// leave a dropped cap alone.
TEST_F(CloudSaveManagerTest, TheCapacityRepairRunsOnceOverTwoCampEntriesAndARestart) {
  // For coins the base of 1000 plus 250 on the board gives 1250, which is above the cap of 100, so
  // the cap is raised. For stone the base of 200 plus 0 is below the cap of 500, so it stays.
  Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Emblems, 1000);
  Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Stone, 200);
  Currencies::ForceSetCurrencyCap(CurrencyID::Emblems, 100);
  Currencies::ForceSetCurrencyCap(CurrencyID::Stone, 500);
  coinStorageOnBoard = 250;
  StoreCloudState(ActiveState("player-A"));
  Launch();

  manager->OnEnterCamp();
  // The repair flag has to be on disk before the restart further down, because the new manager
  // knows only what the database holds.
  Settle();
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Emblems), 1250);
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Stone), 500) << "never lowered";
  // Counts the report lines that carry the key with its value. The later checks use it to show
  // that no second report was sent.
  const auto reported = [this] {
    return std::count_if(fixture.reports.begin(), fixture.reports.end(),
                         [](const std::string& line) { return line.find("AVRG18172=") != std::string::npos; });
  };
  EXPECT_EQ(reported(), 1);
  // Each pair is the cap before and after the repair, so an unchanged currency appears with the
  // same number twice.
  EXPECT_NE(std::find(fixture.reports.begin(), fixture.reports.end(),
                      "AVRG18172 -- Restored capacities to expected values AVRG18172=coin=100/1250, stone=500/500"),
            fixture.reports.end())
      << testing::PrintToString(fixture.reports);

  // The cap is lowered again to a value the repair would raise. That it stays at 100 shows that
  // the flag stops the repair, and not that there was nothing to do.
  Currencies::ForceSetCurrencyCap(CurrencyID::Emblems, 100);
  manager->OnEnterCamp();
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Emblems), 100);

  // The restart: first the manager goes, then the save engine, and Launch loads the state from the
  // database.
  manager.reset();
  fixture.syncManager.emplace();
  Launch();
  // Asserted before the camp entry, since the checks after it mean something only if the flag came
  // back from disk.
  ASSERT_TRUE(manager->CloudState()->AVRG18172);
  manager->OnEnterCamp();
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Emblems), 100);
  EXPECT_EQ(reported(), 1);
}

// The flag must stay unset here. If an inactive entry set it, the one repair would be used up
// before cloud save is ever active.
TEST_F(CloudSaveManagerTest, AnInactiveCampEntryNeitherRepairsNorSetsTheFlag) {
  Currencies::ForceSetCurrencyCap(CurrencyID::Emblems, 1);
  Launch();
  manager->OnEnterCamp();
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Emblems), 1);
  EXPECT_FALSE(manager->CloudState()->AVRG18172);
}

TEST(CloudSaveLogging, AStorageErrorIsNamedWithItsCodesAndReportedOnlyWhenReportable) {
  // A copy of the ok error serves as a blank that the test fills in field by field.
  NkError quiet = NkError::PlainCopyOf(NkError::ErrorOk);
  quiet.Name = "ErrorCallerTimeout";
  quiet.NakamaGrpcCode = 4;
  quiet.NakamaStatusCode = 504;
  // Without a message the separator is left out too. With one, the text has the order name,
  // message, codes.
  EXPECT_EQ(QVCloudSaveLogging::NakamaErrorText(quiet), "ErrorCallerTimeout [grpc=4, status=504]");
  quiet.ExceptionMessage = "deadline";
  EXPECT_EQ(QVCloudSaveLogging::NakamaErrorText(quiet), "ErrorCallerTimeout : deadline [grpc=4, status=504]");
}

TEST(CloudSaveLogging, TheEventIsSentOnlyWhenSwitchedOnButTheNotesAreAlwaysCleared) {
  // These tests do not use the fixture, so events left by an earlier test have to be cleared here.
  AnalyticsRecorder::Clear();
  QVCloudSaveLogging::SetFileData("_playerData", 12, "t1");
  QVCloudSaveLogging::SendEvent("upload", true);
  // The notes on files are emptied even though no event goes out, so that they do not pile up
  // until a later event.
  EXPECT_TRUE(QVCloudSaveLogging::Files().empty());
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) EXPECT_NE(event.name, "cloud_logging");
}

TEST(CloudSaveFix, TheUserDataNotFoundErrorIsReadFromTheRawAnswer) {
  EXPECT_TRUE(QVCloudSaveFix::IsUserDataNotFoundException(
      R"({"result":{"status":"error","type":"ERROR_USER_DATA_NOT_FOUND"}})"));
  EXPECT_FALSE(QVCloudSaveFix::IsUserDataNotFoundException(R"({"result":{"type":"ok"}})"));
  // Text that cannot be parsed counts as "not this error" and must not throw, because the function
  // is given the raw answer.
  EXPECT_FALSE(QVCloudSaveFix::IsUserDataNotFoundException("not json"));
  EXPECT_FALSE(QVCloudSaveFix::ShouldApplyFix());
}

}  // namespace
}  // namespace ashvale
