// The four essential files whose records carry their own state: each load step reads its file, and
// from then on the essential save writes all eight essential files with what was loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LoadGameDataParameters.h"
#include "economy/Currencies.h"
#include "game/GameCurrencyFlowHooks.h"
#include "game/InnerMetrics.h"
#include "game/SaveFileLoadModules.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/records/SaveData_EggBank.h"
#include "save/records/SaveData_Purchase.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

struct Host : platform::Component {};

class SaveFileLoadModulesTest : public ::testing::Test {
 protected:
  SaveFileLoadModulesTest() {
    std::filesystem::create_directories(dir);
    // Every egg name counts as a template here (no object definitions are loaded).
    QVEggBankManager::SetTemplateCheck(nullptr);
    // The purchase counts are the shops' manager's (the test's own), as in the game.
    PurchaseHistoryManager::InstallStore();
    host = engine.CreateGameObject("Game")->AddComponent<Host>();
    engine.Advance(0.1);
  }
  ~SaveFileLoadModulesTest() override {
    syncManager.reset();
    InnerMetrics::Reset();
    QVEggBankManager::LoadEggsFromSaveData({});
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  std::filesystem::path Db() const { return dir / "av_db.db"; }
  IQVSyncManager& Start() {
    IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance(Db().string(), "av_db", host, true);
    bool loaded = false;
    manager->LoadGameState([&loaded](bool ok) { loaded = ok; });
    EXPECT_TRUE(loaded);
    return *manager;
  }
  void RunModules() {
    LoadGameDataParameters p;
    TutorialDataLoadModule tutorial(p);
    MetricsDataLoadModule metrics(p);
    EggBankLoadModule eggs(p);
    PurchaseHistoryLoadModule purchases(p);
    for (APromiseScriptLoadModule* module :
         std::vector<APromiseScriptLoadModule*>{&tutorial, &metrics, &eggs, &purchases}) {
      EXPECT_FALSE(module->Run().IsPending());
    }
  }
  void Flush(IQVSyncManager& manager) {
    platform::Task<bool> flush = manager.Flush();
    for (int i = 0; i < 50 && !flush.IsCompleted(); ++i) engine.Advance(0.1);
    ASSERT_TRUE(flush.IsCompleted() && flush.Result());
  }

  // Where the shops' manager (the test's own) puts its purchase counts.
  testing_support::OwnSlot<PurchaseHistoryStore> purchaseHistory;
  testing_support::OwnSlot<PurchaseHistoryManager> purchaseCounts;
  testing_support::OwnSlot<QVSaveLoad::State> saveLoad;
  const std::filesystem::path dir = testing_support::UniqueTempPath("save-file-modules");
  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  // The completed tips the save's tutorial file reads into.
  testing_support::OwnSlot<TomeTipManager> tips;
  platform::Engine engine{platform::EngineOptions{.dataDir = dir, .contentDir = {}}};
  Host* host = nullptr;
};

TEST_F(SaveFileLoadModulesTest, TheLoadedFilesAreWhatTheEssentialSaveWritesBack) {
  sync_test::RunSql(Db(), "CREATE TABLE IF NOT EXISTS storage (file TEXT PRIMARY KEY, data TEXT NOT NULL)");
  sync_test::RunSql(Db(), R"(INSERT INTO storage (file, data) VALUES
      ('_playerData', '{"3":"7"}'),
      ('Tutorial', '{"0":{"0":"Tip_Challenge_Levels_Shop"}}'),
      ('_InnerMetrics', '{"0":12,"1":3}'),
      ('EggBank', '{"0":{"0":"Egg_Red","1":"Egg_Blue"}}'),
      ('PurchaseHistory', '{"0":{"Shovel":2}}'))");
  IQVSyncManager& manager = Start();
  for (const char* id : {"Tutorial", "_InnerMetrics", "EggBank", "PurchaseHistory"})
    EXPECT_FALSE(QVSaveLoad::HasSaveAccessor(id)) << id << ": no getter before its file was loaded";
  RunModules();

  EXPECT_EQ(TomeTipManager::TipsShownBefore(), std::vector<std::string>{"Tip_Challenge_Levels_Shop"});
  EXPECT_EQ(InnerMetrics::GemsSpent(), 12);
  EXPECT_EQ(QVEggBankManager::EggNames(), (std::vector<std::string>{"Egg_Red", "Egg_Blue"}));
  EXPECT_EQ(PurchaseHistoryStore::Get().GetPurchaseCount("Shovel"), 2);

  // Play goes on: a gem charge reaches the metrics, a purchase the history.
  GameCurrencyFlowHooks::Install(GameRootLink());
  Currencies::Services().addGemsSpent(5);
  PurchaseHistoryStore::Get().SetPurchaseCount("Shovel", 3);

  const std::map<std::string, std::string> before = sync_test::ReadRows(Db());
  std::vector<std::string> written;
  const SaveSet essentials = QVSaveLoad::GetEssentialSaveObjects();
  for (const auto& [fileId, record] : essentials.Entries())
    if (record) written.push_back(fileId);
  EXPECT_EQ(written, (std::vector<std::string>{"EggBank", "_InnerMetrics", "PurchaseHistory", "Tutorial"}))
      << "the other four belong to their own load steps, not run here";
  (void)QVSaveLoad::SaveEssentials(false);
  Flush(manager);
  std::map<std::string, std::string> rows = sync_test::ReadRows(Db());
  EXPECT_EQ(rows["_playerData"], before.at("_playerData")) << "a file without a getter is left as it was";
  EXPECT_EQ(rows["Tutorial"], R"({"0":{"0":"Tip_Challenge_Levels_Shop"}})");
  EXPECT_EQ(rows["EggBank"], R"({"0":{"0":"Egg_Red","1":"Egg_Blue"}})");
  EXPECT_EQ(rows["PurchaseHistory"], R"({"0":{"Shovel":3}})");
  EXPECT_NE(rows["_InnerMetrics"].find(R"("0":17)"), std::string::npos) << rows["_InnerMetrics"];
}

// Counts under the empty name came from objects without a name and cannot be told apart: the load
// drops them with one line and keeps the others.
TEST_F(SaveFileLoadModulesTest, TheHistoryLoadDropsTheCountUnderTheEmptyNameWithOneLine) {
  sync_test::RunSql(Db(), "CREATE TABLE IF NOT EXISTS storage (file TEXT PRIMARY KEY, data TEXT NOT NULL)");
  sync_test::RunSql(Db(), R"(INSERT INTO storage (file, data) VALUES
      ('_playerData', '{"3":"7"}'),
      ('PurchaseHistory', '{"0":{"":3,"Stone Chest":2}}'))");
  Start();
  testing_support::LogCapture log;
  LoadGameDataParameters p;
  PurchaseHistoryLoadModule purchases(p);
  EXPECT_FALSE(purchases.Run().IsPending());
  EXPECT_EQ(PurchaseHistoryManager::GetPurchasedItemsNames(), std::vector<std::string>{"Stone Chest"});
  EXPECT_EQ(PurchaseHistoryManager::GetPurchaseCount("Stone Chest"), 2);
  EXPECT_EQ(log.Count("purchases under the empty name is dropped"), 1);
  EXPECT_EQ(log.Count("the count of 3 purchases under the empty name"), 1);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SaveFileLoadModulesTest, ANewPlayerStartsFromEmptyStatesAndTheReloadForgetsWhatTheFilesDoNotHold) {
  Start();
  TomeTipManager::TipsShownBefore() = {"Tip_Challenge_Levels_Shop"};
  QVEggBankManager::LoadEggsFromSaveData({"Egg_Red"});
  RunModules();
  EXPECT_TRUE(TomeTipManager::TipsShownBefore().empty());
  EXPECT_TRUE(QVEggBankManager::EggNames().empty());
  ASSERT_TRUE(InnerMetrics::IsLoaded());
  EXPECT_EQ(InnerMetrics::GemsSpent(), 0);
  ASSERT_NE(InnerMetrics::GetSaveDataObject()->AnalyticsEvents, nullptr) << "an empty event set";
}

}  // namespace
}  // namespace ashvale
