#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "core/RunInMainThread.h"
#include "game/AppLoader.h"
#include "game/chinaterms/Modal_ChinaTOS.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2DSimulation.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// The first scene alone: the loader scene it switches to is an empty stand-in here.
class AppLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(m_dataDir);
    platform::Physics2DSimulation::SetAutoSimulation(platform::AutoSimulation::On);
    QVTaskExtensions::DefaultExceptionHandler = nullptr;
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.dataDir = m_dataDir;
    m_engine = std::make_unique<platform::Engine>(options);
    m_engine->RegisterScene(AppLoader::kGameLoaderScene, [](platform::Engine&) {});
    // These tests are about the scene switch of a player who accepted the terms.
    m_engine->preferences().SetInt(Modal_ChinaTOS::ACCEPTED_TOS_KEY, 1);
  }
  void TearDown() override {
    m_engine.reset();
    m_errorBackend.reset();
    QVTaskExtensions::DefaultExceptionHandler = nullptr;
    std::filesystem::remove_all(m_dataDir);
  }

  // Opens a first scene holding the debug object (when asked) and the loader; steps its first frame.
  AppLoader* OpenFirstScene(double dt, bool withDebugObject = false) {
    m_engine->RegisterScene("Scene__AppLoader", [this, withDebugObject](platform::Engine& e) {
      std::vector<platform::Handle<platform::GameObject>> debugObjects;
      if (withDebugObject) {
        m_debugObject = e.CreateGameObject("DebugPanel");
        debugObjects.push_back(m_debugObject);
        debugObjects.push_back(nullptr);  // an empty entry is skipped
      }
      m_loader = e.CreateGameObject("AppLoader")->AddComponent<AppLoader>(debugObjects);
      if (m_readyAtCreation) m_loader->OnCrashlyticsInitialized(true);
    });
    m_engine->LoadScene("Scene__AppLoader");
    m_engine->Advance(dt);
    return m_loader;
  }

  // Steps frames until the loader asks for the loader scene; the frame number it asked in.
  int FramesUntilSwitch(double dt) {
    int frame = 1;
    while (!m_loader->SceneSwitchRequested() && frame < 2000) {
      m_engine->Advance(dt);
      ++frame;
    }
    return frame;
  }

  // One folder per test process, as test cases may run side by side.
  std::filesystem::path m_dataDir =
      std::filesystem::temp_directory_path() / ("ashvale-app-loader-" + std::to_string(std::random_device()()));
  std::unique_ptr<platform::Engine> m_engine;
  // Takes away the backend the first scene installs.
  std::optional<testing_support::OwnErrorBackend> m_errorBackend{std::in_place};
  AppLoader* m_loader = nullptr;
  platform::GameObject* m_debugObject = nullptr;
  bool m_readyAtCreation = false;
};

TEST_F(AppLoaderTest, CreationPreparesTheProcessWideFacilitiesWithoutErrors) {
  LogCapture log;
  OpenFirstScene(1.0 / 60.0, true);

  EXPECT_EQ(platform::Physics2DSimulation::GetAutoSimulation(), platform::AutoSimulation::Off);
  EXPECT_EQ(platform::LocalizationRuntime::SavedLanguage(*m_engine), "Chinese (PRC)");
  // The dispatcher lives on a copy of the object made for it, and outlives the first scene.
  ASSERT_NE(RunInMainThread::Instance(), nullptr);
  EXPECT_EQ(RunInMainThread::Instance()->gameObject().Name(), "RunInMainThread(Clone)");
  EXPECT_TRUE(RunInMainThread::Instance()->gameObject().SurvivesSceneLoad());
  EXPECT_NE(m_engine->Find("RunInMainThread"), nullptr);
  // Debug objects are off before the first frame's update.
  EXPECT_FALSE(m_debugObject->activeSelf());
  EXPECT_EQ(m_loader->WaitFrames(), 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // Fire-and-forget failures go to error reporting as "QVAsyncException".
  ASSERT_TRUE(QVTaskExtensions::DefaultExceptionHandler);
  QVTaskExtensions::DefaultExceptionHandler(std::make_exception_ptr(std::runtime_error("lost task")));
  EXPECT_TRUE(log.Contains("lost task"));
}

// A player who has not accepted the terms gets the terms dialog in place of the switch; nothing
// loads until OK, which stores the acceptance and loads the loader scene.
TEST_F(AppLoaderTest, BeforeTheTermsAreAcceptedTheDialogTakesThePlaceOfTheSwitch) {
  m_engine->preferences().DeleteKey(Modal_ChinaTOS::ACCEPTED_TOS_KEY);
  Modal_ChinaTOS::RegisterTemplate(*m_engine);
  m_readyAtCreation = true;
  OpenFirstScene(0.1);
  for (int frame = 0; frame < 20; ++frame) m_engine->Advance(0.1);
  EXPECT_TRUE(m_loader->TermsShown());
  EXPECT_FALSE(m_engine->IsSceneLoadPending());
  EXPECT_NE(m_engine->activeSceneName(), AppLoader::kGameLoaderScene);
  platform::GameObject* dialog = m_engine->Find(std::string(Modal_ChinaTOS::kTemplateName) + "(Clone)");
  ASSERT_NE(dialog, nullptr);
  dialog->GetComponent<Modal_ChinaTOS>()->OnButtonOK();
  EXPECT_TRUE(Modal_ChinaTOS::Accepted(*m_engine));
  for (int frame = 0; frame < 3; ++frame) m_engine->Advance(0.1);
  EXPECT_EQ(m_engine->activeSceneName(), AppLoader::kGameLoaderScene);
}

TEST_F(AppLoaderTest, TheLanguagePreferenceIsOverwrittenAtEveryStart) {
  m_engine->preferences().SetString(platform::LocalizationRuntime::kSavedLanguagePreference, "English");
  OpenFirstScene(1.0 / 60.0);
  EXPECT_EQ(platform::LocalizationRuntime::SavedLanguage(*m_engine), "Chinese (PRC)");
}

TEST_F(AppLoaderTest, WithoutAReadySignalItSwitchesAtTheFirstFrameWhoseTimeReachesThreeSeconds) {
  for (const double dt : {1.0 / 60.0, 0.0166667, 0.1, 0.25, 0.5, 0.7, 1.0, 2.0, 5.0}) {
    SCOPED_TRACE(dt);
    TearDown();
    SetUp();
    // The frame the accumulated frame times first reach 3 s, summed the way the loader sums them,
    // but never before frame 2.
    float elapsed = 0.0f;
    int expected = 0;
    do {
      ++expected;
      elapsed += static_cast<float>(dt);
    } while (expected < 2 || elapsed < AppLoader::_crashlyticsInitTimeout);
    OpenFirstScene(dt);
    EXPECT_EQ(FramesUntilSwitch(dt), expected);
    EXPECT_TRUE(m_loader->TimedOut());
    EXPECT_TRUE(ErrorReporting::didInitTimeout());
    EXPECT_TRUE(m_engine->IsSceneLoadPending());
    m_engine->Advance(dt);
    EXPECT_EQ(m_engine->activeSceneName(), AppLoader::kGameLoaderScene);
  }
}

TEST_F(AppLoaderTest, AReadyCrashReporterSwitchesWithoutTimeOutButNeverBeforeTheSecondFrame) {
  struct Case {
    int readyAfterFrame;  // 0: as soon as the loader is created
    int expected;
  };
  for (const Case c : {Case{0, 2}, Case{1, 2}, Case{5, 6}}) {
    SCOPED_TRACE(c.readyAfterFrame);
    TearDown();
    SetUp();
    m_readyAtCreation = c.readyAfterFrame == 0;
    OpenFirstScene(1.0 / 60.0);
    int frame = 1;
    while (!m_loader->SceneSwitchRequested() && frame < 100) {
      if (frame == c.readyAfterFrame) m_loader->OnCrashlyticsInitialized(false);  // ready or not, it has finished
      m_engine->Advance(1.0 / 60.0);
      ++frame;
    }
    EXPECT_EQ(frame, c.expected);
    EXPECT_TRUE(m_loader->IsCrashlyticsInit());
    EXPECT_FALSE(m_loader->TimedOut());
  }
}

}  // namespace
}  // namespace ashvale
