// The in-house HUD through the host's own start-up, in the house: purchases made elsewhere stand in
// for the test, which puts two cushions into the basket and two stones into the inventory once the
// house's HUD shows. The player then taps the basket button, which places both cushions on the
// house board, and walks the inventory browser from its chain set to the stone chain and taps the
// stone, which places one. The log tells each move; the quit saves the house board with the new
// objects and the house record with the emptied basket and the one stone left.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "SavedFiles.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "features/dragon_house/DragonHouseHud.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/creatures/DragonHouseManager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

int OnTheBoard(const char* prefab) {
  int count = 0;
  for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects()) {
    const ashvale::DrawnObject* object = handle.Get();
    if (object && object->IsInitialized() && !object->IsDying() && object->PrefabName() == prefab) ++count;
  }
  return count;
}

constexpr const char* kHud = "InLevel_UI/DragonHouseHUD(Clone)";
// The dragon house's part of the saved player data: its inventory and its basket.
constexpr const char* k_housePart = "68";
constexpr const char* k_inventory = "1";
constexpr const char* k_basket = "2";

class DragonHouseHudHost : public ::testing::Test {
 protected:
  ~DragonHouseHudHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    m_content = host_test::CopyContent(m_dir);
    ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
  }

  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }

  int SavedInTheHouse(const std::string& prefab) {
    const nlohmann::json house = SavedFile("Level_MonsterHouse_1");
    int count = 0;
    if (house.is_object() && house.contains("2"))
      for (const auto& [guid, object] : house["2"].items())
        if (object.value("1", "") == prefab) ++count;
    return count;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dh-hud");
  std::filesystem::path m_content;
};

TEST_F(DragonHouseHudHost, SeededState_TheBasketButtonAndTheInventoryBrowserPlaceTheirItemsOnTheHouseBoard) {
  const std::string hud = kHud;
  const std::string rows = hud + "/InventoryBrowser/ContainerRoot/ScrollViewRoot/";
  const std::filesystem::path script = m_dir / "house.touch";
  // Each step waits for what it taps: the later steps count from when it shows. The camp-connection
  // tip of the house's first mood points is read first.
  const std::string tip = "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";
  std::ofstream(script) << "0.50 await " << tip << "\n"
                        << "1.00 tap 0 " << tip << "\n"
                        << "1.10 await " << hud << "/BasketHUD/BasketContainer/BasketButton\n"
                        << "2.00 tap 0 " << hud << "/BasketHUD/BasketContainer/BasketButton\n"
                        << "3.00 tap 0 " << hud << "/BasketHUD/BasketContainer/InventoryBrowserButton\n"
                        << "3.10 await " << rows << "Row_Set_Stone/SelectButton\n"
                        << "4.00 tap 0 " << rows << "Row_Set_Stone/SelectButton\n"
                        << "4.10 await " << rows << "Row_Chain_Stone/SelectButton\n"
                        << "5.00 tap 0 " << rows << "Row_Chain_Stone/SelectButton\n"
                        << "5.10 await " << rows << "Row_Stone_2/SelectButton\n"
                        << "6.00 tap 0 " << rows << "Row_Stone_2/SelectButton\n";

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 1500;
  options.seed = 5;
  options.dataDir = m_dir / "data";
  options.contentDir = m_content;
  options.packagedDir = m_dir / "packaged";
  options.echoLog = false;
  options.level = "Level_MonsterHouse_1";
  options.touchScript = script;
  host_test::KvStoreServer kvStore(m_content);
  options.kvStoreServer = kvStore.Url();
  bool stocked = false;
  int stonesBefore = -1;
  int cushionsBefore = -1;
  options.beforeFrame = [&](int) {
    if (stocked || !platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    const ashvale::DragonHouse_Component_Basket_HUD* basket = ashvale::DragonHouse_Component_Basket_HUD::Instance();
    if (!basket || !basket->BasketContainer.Get() || !basket->BasketContainer.Get()->activeInHierarchy()) return;
    // What purchases outside the house would have left.
    ashvale::DragonHouseManager::SaveData().Basket.SetItemAmount("Cushion_1", 2);
    ashvale::DragonHouseManager::SaveData().InventoryData.SetItemAmount("Stone_2", 2);
    stonesBefore = OnTheBoard("Stone_2");
    cushionsBefore = OnTheBoard("Cushion_1");
    stocked = true;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_TRUE(stocked) << "the house's HUD showed its basket";

  EXPECT_TRUE(log.Contains("Dragon house: the basket button places 2 of 2 items (result 0)"));
  EXPECT_TRUE(log.Contains("Dragon house: the inventory browser opens"));
  EXPECT_TRUE(log.Contains("Dragon house: the inventory browser places Stone_2 (result 0)"));
  EXPECT_FALSE(log.Contains("Host: touch script: no UI object"));
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;

  EXPECT_EQ(SavedInTheHouse("Cushion_1"), cushionsBefore + 2) << "the basket's cushions stand on the house's board";
  EXPECT_EQ(SavedInTheHouse("Stone_2"), stonesBefore + 1) << "the browser's stone too";
  const nlohmann::json player = SavedFile("_playerData");
  ASSERT_TRUE(player.is_object() && player.contains(k_housePart)) << player.dump();
  const nlohmann::json& record = player[k_housePart];
  EXPECT_TRUE(!record.contains(k_basket) || record[k_basket].empty()) << record.dump();
  ASSERT_TRUE(record.contains(k_inventory)) << record.dump();
  EXPECT_EQ(record[k_inventory].value("Stone_2", 0), 1) << record.dump();
}

}  // namespace
