// The asset steps of the load pipeline against a loopback content network that has the map but none
// of the core bundles: the core-bundle fallback stages stepped frame by frame on the engine clock,
// the offline dialog that holds the next try, the cache wipe that offline starts skip, and the flush
// number and app-version checks that throw cached content away.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/PromiseGameModuleLoader.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundleService.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetMap.h"
#include "assets/AssetTestContent.h"
#include "assets/PrefabDB.h"
#include "core/TermTable.h"
#include "game/AssetBundleLoadModule.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TermsForTests.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

constexpr const char* kCoreFail = "Failed to load core asset bundles";

std::vector<assets_test::TestBundle> CoreBundles() {
  std::vector<assets_test::TestBundle> bundles;
  for (const std::string& name : PrefabDB::CoreAssetBundleNames())
    bundles.push_back(assets_test::MakeBundle(name, {{"Asset_" + name, "text of " + name}}));
  return bundles;
}

// One start of the app with the asset map loaded, a registered bundle service, the offline dialog's
// template and a game-data load holding only the core-bundle module.
class CoreBundleStagesTest : public testing::Test {
 protected:
  // The asset-bundle utility's and the downloaders' state of the test's own.
  assets_test::OwnAssetBundleState assetState;
  testing_support::OwnTerms ownTerms;

  std::unique_ptr<testing_support::DialogScene> dialogs;
  void SetUp() override {
    platform::EngineOptions options;
    options.dataDir = m_dataDir;
    m_engine = std::make_unique<platform::Engine>(options);
    PlainDialogTemplates::Register(*m_engine);
    dialogs = std::make_unique<testing_support::DialogScene>(*m_engine);
    // The offline dialog's terms, read after the language set-up.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Tech_Offline_Error_Title", "Script/Tech_Offline_Error_Body", "Script/UI_Confirm_OK"}));
    platform::LocalizationRuntime::MarkInitialized();
    Context& context = Context::GetInstance();
    context.CreateContext(AssetBundleUtility::kContext, ForceOverride::Yes);
    (void)context.PutData(AssetBundleUtility::kContext, "endpointurl", m_server.Endpoint(), IfExists::Update);
    m_engine->resources().AddText("assetmap_a", assets_test::MapJson(1, m_bundles));
    m_engine->resources().AddText("include_bundles", "# none\n");
    ServiceBatch batch;
    batch.Add<IAssetBundleService>(std::make_shared<AssetBundleService>());
    ServiceLocator::Instance().LoadServices(batch);
    // A cached bundle of another map version: gone once the cache is cleared.
    std::filesystem::create_directories(m_oldCached.parent_path());
    std::ofstream(m_oldCached) << "old";
  }
  void TearDown() override {
    m_loader.reset();
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
    dialogs.reset();
    m_engine.reset();
    std::filesystem::remove_all(m_dataDir);
  }

  void StartLoad() {
    AssetMap::Load();
    ASSERT_TRUE(Step([] { return AssetMap::IsLoaded(); }, 400));
    m_loader =
        PromiseGameModuleLoader::Start({}, [this](PromiseGameModuleLoader& loader, const LoadGameDataParameters& p) {
          auto module = std::make_shared<AssetBundleLoadModule>(p);
          m_module = module.get();
          loader.AddPreLoadModule(module);
        });
  }

  // One frame: the engine, then the load, as the game root ticks it. Transfers in flight get a few
  // real milliseconds first so that their answers arrive in step with the frame clock.
  void Frame() {
    if (platform::WebWorker::Get().InFlightCount() > 0)
      web_test::PollUntil([] { return platform::WebWorker::Get().InFlightCount() == 0; }, std::chrono::milliseconds(5));
    m_engine->Advance(kDelta);
    if (m_loader && m_loader->IsRunning()) m_loader->Tick(kDelta);
    const int fails = m_log.Count(kCoreFail);
    while (static_cast<int>(m_failTimes.size()) < fails) m_failTimes.push_back(Now());
  }
  bool Step(const std::function<bool()>& until, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (until()) return true;
      Frame();
    }
    return until();
  }
  double Now() const { return m_engine->clock().time(); }
  int Fails() const { return static_cast<int>(m_failTimes.size()); }
  int Reports(const char* text) const { return m_log.Count(std::string("[AssetBundleService] ") + text); }
  // The failed tries logged before the nth report of the stage text (1 = the first).
  int FailsBefore(const char* stageText, int nth = 1) const {
    int fails = 0;
    int seen = 0;
    for (const auto& entry : m_log.Entries()) {
      if (entry.message.find(kCoreFail) != std::string::npos) ++fails;
      if (entry.message.find(std::string("[AssetBundleService] ") + stageText) != std::string::npos && ++seen == nth)
        return fails;
    }
    return -1;
  }
  Component_NGUI_ModalDialog1ButtonPlain* OpenDialog() const { return testing_support::SettledDialog<Component_NGUI_ModalDialog1ButtonPlain>(); }

  static constexpr double kDelta = 0.05;
  const std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-core-bundles");
  const std::filesystem::path m_oldCached = m_dataDir / "AssetBundles" / "old_b" / "1.bundle";
  const std::vector<assets_test::TestBundle> m_bundles = CoreBundles();
  assets_test::ContentServer m_server;
  LogCapture m_log;
  std::unique_ptr<platform::Engine> m_engine;
  std::unique_ptr<PromiseGameModuleLoader> m_loader;
  AssetBundleLoadModule* m_module = nullptr;
  std::vector<double> m_failTimes;
};

TEST_F(CoreBundleStagesTest, FailingCoreBundlesGoThroughTheStagesThenWaitForThePlayerAndLoadOnceServed) {
  // The network has map 7 but none of its bundles.
  m_server.Put("Android/version/1.0.0", "7");
  m_server.Put("Android/7/assetmap_a.json", assets_test::MapJson(7, m_bundles));
  StartLoad();
  ASSERT_EQ(AssetMap::VersionText(), "R_7");

  {
    SCOPED_TRACE("stage 0: three tries a second apart, then downloads off and the map reloaded");
    ASSERT_TRUE(Step([&] { return Reports(AssetBundleLoadModule::kStageZeroFailText) == 1; }));
    EXPECT_EQ(FailsBefore(AssetBundleLoadModule::kStageZeroFailText), 3);
    EXPECT_GE(m_failTimes[1] - m_failTimes[0], AssetBundleLoadModule::kRetryWaitSeconds);
    EXPECT_GE(m_failTimes[2] - m_failTimes[1], AssetBundleLoadModule::kRetryWaitSeconds);
    EXPECT_FALSE(AssetBundleUtility::IsAssetBundleDownloadEnabled());
    ASSERT_TRUE(Step([&] { return m_module->NumRound() == 1; }));
    EXPECT_EQ(AssetMap::VersionText(), "C_7");  // downloads off: the cached copy of map 7
    EXPECT_TRUE(std::filesystem::exists(m_oldCached));
  }
  {
    SCOPED_TRACE("stage 1: three more tries, then the cache cleared and the built-in map read");
    const int downloads = m_server.TotalHits();
    ASSERT_TRUE(Step([&] { return Reports(AssetBundleLoadModule::kStageOneFailText) == 1; }));
    EXPECT_EQ(FailsBefore(AssetBundleLoadModule::kStageOneFailText), 6);
    EXPECT_EQ(m_server.TotalHits(), downloads);  // downloads stay off
    ASSERT_TRUE(Step([&] { return m_module->NumRound() == 2; }));
    EXPECT_FALSE(std::filesystem::exists(m_oldCached));
    EXPECT_EQ(AssetMap::VersionText(), "L_1");
    EXPECT_FALSE(AssetBundleUtility::IsAssetBundleDownloadEnabled());
  }
  {
    SCOPED_TRACE("stage 2: three more tries, a 5 s pause, downloads on again and the offline dialog");
    ASSERT_TRUE(Step([&] { return Reports(AssetBundleLoadModule::kStageTwoFailText) == 1; }));
    EXPECT_EQ(FailsBefore(AssetBundleLoadModule::kStageTwoFailText), 9);
    EXPECT_EQ(Fails(), 9);
    const double gaveUp = Now();
    ASSERT_TRUE(Step([&] { return OpenDialog() != nullptr; }));
    EXPECT_GE(Now() - gaveUp, AssetBundleLoadModule::kStartOverWaitSeconds);
    EXPECT_LT(Now() - gaveUp, AssetBundleLoadModule::kStartOverWaitSeconds + 2 * kDelta);
    EXPECT_TRUE(AssetBundleUtility::IsAssetBundleDownloadEnabled());
    EXPECT_TRUE(m_module->IsWaitingForPlayer());
    EXPECT_EQ(m_module->NumRound(), 0);
    Component_NGUI_ModalDialog1ButtonPlain* dialog = OpenDialog();
    EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(dialog)->HeaderText, "Script/Tech_Offline_Error_Title");
    EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(dialog)->BodyText, "Script/Tech_Offline_Error_Body");
    EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(dialog)->ConfirmButtonLabel, "Script/UI_Confirm_OK");
  }
  {
    SCOPED_TRACE("the next try waits for the player");
    const int hits = m_server.TotalHits();
    for (int i = 0; i < 600; ++i) Frame();  // 30 s
    EXPECT_EQ(Fails(), 9);
    EXPECT_EQ(m_server.TotalHits(), hits);
    EXPECT_TRUE(m_loader->IsRunning());
    ASSERT_NE(OpenDialog(), nullptr);
  }
  {
    SCOPED_TRACE("started over: the network now serves the bundles, and the next try loads them");
    // Under the map in use since the cache was cleared: the built-in map 1.
    for (const auto& bundle : m_bundles) m_server.Put("Android/1/" + bundle.entry.name, bundle.bytes);
    OpenDialog()->MainButtonPressed();
    const double confirmed = Now();
    ASSERT_TRUE(Step([&] { return !m_loader->IsRunning(); }));
    EXPECT_EQ(m_loader->State(), PromiseGameModuleLoader::RunState::Completed) << m_loader->FunnelText();
    EXPECT_EQ(Fails(), 9);
    EXPECT_GE(Now() - confirmed, AssetBundleLoadModule::kRetryWaitSeconds);
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_FALSE(m_module->IsWaitingForPlayer());
    for (const auto& bundle : m_bundles) EXPECT_EQ(m_server.Hits("Android/1/" + bundle.entry.name), 1);
    EXPECT_NE(QVServices::GetAssetBundleService().GetAsset("Asset_game_data_bundle_updated", BundleAssetType::Text),
              nullptr);
  }
  EXPECT_EQ(Reports(AssetBundleLoadModule::kStageZeroFailText), 1);
  EXPECT_EQ(m_log.Count("Not clearing the asset bundle cache"), 0);
}

TEST_F(CoreBundleStagesTest, OfflineTheStageOneFallbackKeepsTheCacheAndTheCycleStillEndsAtTheDialog) {
  m_engine->application().internetReachability = platform::NetworkReachability::NotReachable;
  StartLoad();
  EXPECT_EQ(AssetMap::VersionText(), "L_1");
  ASSERT_TRUE(Step([&] { return OpenDialog() != nullptr; }));
  EXPECT_EQ(Fails(), 9);
  EXPECT_EQ(Reports(AssetBundleLoadModule::kStageOneFailText), 1);
  EXPECT_EQ(m_log.Count("Not clearing the asset bundle cache: the content network cannot be reached"), 1);
  EXPECT_TRUE(std::filesystem::exists(m_oldCached));
  EXPECT_EQ(m_server.TotalHits(), 0);

  // Answered, the cycle starts over; a stage 0 entered from stage 2 has two tries before its fallback.
  OpenDialog()->MainButtonPressed();
  ASSERT_TRUE(Step([&] { return Reports(AssetBundleLoadModule::kStageZeroFailText) == 2; }));
  EXPECT_EQ(FailsBefore(AssetBundleLoadModule::kStageZeroFailText, 2), 11);
  EXPECT_TRUE(m_loader->IsRunning());
}

}  // namespace
}  // namespace ashvale
