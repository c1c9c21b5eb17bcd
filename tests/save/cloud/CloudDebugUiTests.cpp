// The cloud debug panel: its labels read from the manager once a frame, the custom-id login, and
// the development-build flag that alone lets the panel and a forced cloud id exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IAuthenticationService.h"
#include "app/ServiceLocator.h"
#include "backend/ChinaAuthenticationService.h"
#include "backend/cloud/CloudDebugUi.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "core/AbstractService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/PersistencyService.h"
#include "platform/android/ScriptedPartnerSdk.h"
#include "services/YuvaloYuvanetAuthAndroidService.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

// A login that succeeds at once and keeps no user. Its one observable is the number of ClearUser
// calls, which the tests take as the sign that a custom login has begun.
class CountingLogin final : public AbstractService, public IAuthenticationService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void Login(LoginCallback onSuccess) override {
    if (onSuccess) onSuccess();
  }
  std::string PlayerId() const override { return {}; }
  std::string LoginVendorName() const override { return {}; }
  void ClearUser() override { ++clears; }
  void Logout() override {}
  void SetDeleteDataOnLogout(bool) override {}
  int clears = 0;
};

// Builds a manager that is not started, with the login and preference store of the fixture behind
// it. The development flag is static and outlives the fixture, so it is set before a panel can
// open and reset in the destructor, or later tests would inherit it.
class CloudDebugUiTest : public ::testing::Test {
 protected:
  CloudDebugUiTest() {
    platform::EngineLog::SetDevelopmentBuild(true);
    CloudSaveServices services;
    services.authService = [this]() -> IAuthenticationService* { return &login; };
    services.preferences = [this]() -> IPersistencyService* { return store.get(); };
    manager = std::make_shared<QVCloudSaveManager>(std::move(services), CloudClusterSettings{"127.0.0.1", "key", 7350, false});
  }
  ~CloudDebugUiTest() override { platform::EngineLog::SetDevelopmentBuild(false); }

  // Opens the panel and steps the engine once, because the labels are filled during a frame and
  // not by Open. The result is null when the panel is refused.
  CloudDebugUi* OpenPanel() {
    CloudDebugUi* panel = CloudDebugUi::Open(engine, [this] { return manager.get(); });
    engine.Advance(0.1);
    return panel;
  }
  static std::string Text(const platform::Handle<platform::UILabel>& label) { return label.Get()->text(); }

  platform::Engine engine;
  std::shared_ptr<PersistencyService> store =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  CountingLogin login;
  // Declared last, so the fixture lets go of the manager before the login and store that its
  // service actions reach through this.
  std::shared_ptr<QVCloudSaveManager> manager;
};

// Describes the panel before a connection is made: each label must show a readable placeholder
// instead of staying blank. Login is offered and deactivation hidden, since nothing is active yet.
TEST_F(CloudDebugUiTest, WithNoBackEndTheLabelsSayNoneUnknownAndNoState) {
  CloudDebugUi* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(CloudDebugUi::Open(engine, [this] { return manager.get(); }), panel);  // one panel
  EXPECT_EQ(Text(panel->_textCloudName), "None");
  EXPECT_EQ(Text(panel->_textDebug), "--");
  EXPECT_EQ(Text(panel->_textLastSync), "unknown");
  EXPECT_EQ(Text(panel->_textConnected), "False");
  EXPECT_EQ(Text(panel->_textActive), "False");
  EXPECT_EQ(Text(panel->_textSyncing), "False");
  EXPECT_EQ(Text(panel->_textPendingFiles), "0");
  EXPECT_EQ(Text(panel->_textFailedFiles), "0");
  EXPECT_EQ(Text(panel->_textCloudPriority), "False");
  EXPECT_EQ(Text(panel->_textConf), "(no config)");
  EXPECT_EQ(Text(panel->_textFacebookLogin), "False (bound=False)");
  EXPECT_EQ(Text(panel->_textAuthType), "None");
  EXPECT_TRUE(panel->_loginButton.Get()->activeSelf());
  EXPECT_FALSE(panel->_deactivateButton.Get()->activeSelf());
}

// The limit is inclusive: five characters are refused, six are accepted. A refusal must leave no
// trace: no stored id, no login started and the panel still open.
TEST_F(CloudDebugUiTest, ACustomIdNeedsSixCharacters) {
  struct Case {
    const char* name;
    const char* id;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"empty", "", "Cloud ID must not be empty!"},
      {"five characters", "abcde", "Cloud ID must be at least 6 characters!"},
      {"six characters", "abcdef", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Store and counter are shared by the cases, so both are reset; a leftover id or count would
    // make a later case pass or fail for the wrong reason.
    store->Remove(CloudDebugUi::kForceCloudIdPreference);
    login.clears = 0;
    CloudDebugUi* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    panel->OnClick_Login();
    EXPECT_TRUE(panel->_loginPanel.Get()->activeSelf());
    panel->_loginCloudId.Get()->SetValue(c.id);
    // Started just before the submit, so that messages from opening the panel or its form do not
    // count.
    testing_support::LogCapture log;
    panel->OnClick_LoginLogin();
    engine.Advance(0.1);
    // The form closes on refusal too; the logged error is what tells the user why.
    EXPECT_FALSE(panel->_loginPanel.Get()->activeSelf());
    const bool accepted = !*c.error;
    EXPECT_EQ(log.Errors(), accepted ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    EXPECT_EQ(store->HasKey(CloudDebugUi::kForceCloudIdPreference), accepted);
    if (accepted) EXPECT_EQ(store->GetString(CloudDebugUi::kForceCloudIdPreference, ""), c.id);
    EXPECT_EQ(login.clears, accepted ? 1 : 0);              // the custom login started
    EXPECT_EQ(panel->gameObject().activeSelf(), !accepted);  // and the panel went away
  }
}

// Runs the same steps with the flag on and then off. The stored id is present in both passes, so
// the flag alone accounts for the different outcomes.
TEST_F(CloudDebugUiTest, OnlyADevelopmentBuildHasThePanelAndHonoursAForcedCloudId) {
  store->SetString(CloudDebugUi::kForceCloudIdPreference, "forced-77", PreferenceFlush::Now);
  for (const bool development : {true, false}) {
    SCOPED_TRACE(development ? "development build" : "release build");
    platform::EngineLog::SetDevelopmentBuild(development);
    CloudDebugUi* panel = CloudDebugUi::Open(engine, [this] { return manager.get(); });
    EXPECT_EQ(panel != nullptr, development);
    // Removed before the next step, so that the object checked below is the one built from the
    // template.
    if (panel) engine.Destroy(&panel->gameObject());

    // A panel built some other way in a release build removes itself as it wakes.
    if (!engine.HasTemplate(CloudDebugUi::kResourceName)) CloudDebugUi::RegisterTemplate(engine);
    // Bypasses Open and its check, leaving the panel's own check on waking. A handle is kept
    // instead of a raw pointer because it reads as null once the object has destroyed itself.
    const platform::Handle<platform::GameObject> built = engine.InstantiateTemplate(CloudDebugUi::kResourceName);
    // The object needs a step of the engine to wake and be removed; checking straight after
    // building would be too early.
    engine.Advance(0.1);
    EXPECT_EQ(built.Get() != nullptr, development);
    if (built.Get()) engine.Destroy(built.Get());
    engine.Advance(0.1);

    // The sign-in reads the id the panel stored, as the game's preference store files it in the
    // engine's preferences.
    engine.preferences().SetString(CloudDebugUi::kForceCloudIdPreference, "forced-77");
    const std::filesystem::path partnerDir = testing_support::UniqueTempPath("ashvale-cloud-debug-partner");
    std::filesystem::create_directories(partnerDir);
    {
      // The partner's account has an id of its own, which makes it plain whether the sign-in used
      // the forced id or the partner's.
      platform::PartnerScript script;
      script.playerId = "partner-1";
      platform::ScriptedPartnerSdk sdk(std::move(script), partnerDir);
      auto china = std::make_shared<ChinaAuthenticationService>();
      ServiceBatch batch;
      // Hides the fixture's counting login on purpose of scope: inside this block the name means
      // the partner login service that the sign-in uses.
      auto login = std::make_shared<YuvaloYuvanetAuthAndroidService>(ChinaRemoteService::Config{}, "");
      batch.Add<IYuvanetAuthService>(login).Add<IAuthenticationService>(china);
      ServiceLocator::Instance().LoadServices(batch);
      // No callback is passed, and the id is read on the next line, so the sign-in has to finish
      // within this call.
      china->Login(nullptr);
      EXPECT_EQ(china->PlayerId(), development ? "forced-77" : "partner-1");
      // Unloads the services while the scripted SDK still exists, and lets the second pass load
      // its own set.
      ServiceLocator::Instance().Destroy();
    }
    // Comes after the block, when the SDK that was given this directory has been destroyed.
    std::filesystem::remove_all(partnerDir);
  }
}

}  // namespace
}  // namespace ashvale
