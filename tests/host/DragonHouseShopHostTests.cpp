// The dragon house menu's gacha tab through the host's own start-up, in the house: once the house's
// HUD shows, the wallet gets the dust a few bunnies would have given (what the test stands in for).
// The dust shows the dust-bunny tip; the player reads it, and the inventory button it leaves opens
// the menu on the gacha tab. The player buys the small tier's box: the log shows the charge and the
// box waiting in the basket; closing the menu places the box on the house board, its creation rolls
// its contents, and the quit saves the box with its loot and the wallet with the dust paid. The menu
// opened again on its inventory tab reports the inventory and the house board's items.
//
// Each of the menu's dust purchases (gacha, daily deal, shop) in a separate process killed right
// after the charge leaves the saved player data as it was (the dust and an empty basket); killed
// after the save, both are there.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "SavedFiles.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/dragon_house/DragonHouseHud.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

constexpr const char* kHud = "InLevel_UI/DragonHouseHUD(Clone)";
constexpr const char* kMenu = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDragonHouseMenu(Clone)";
constexpr const char* kBuy =
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalDragonHouseMenu(Clone)/Contents/Content_Gacha/Content/"
    "DragonHouseMenu_GachaItem_Small(Clone)/BuyButton";
// The dragon house's part of the saved player data and its basket; the wallet's dust.
constexpr const char* k_housePart = "68";
constexpr const char* k_basket = "2";
constexpr const char* k_dust = "67";
constexpr const char* k_tutorial = "10";
constexpr const char* k_seenShopItems = "5";

class DragonHouseShopHost : public ::testing::Test {
 protected:
  ~DragonHouseShopHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    m_content = host_test::CopyContent(m_dir);
    ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
  }

  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }

  // One start of the program in the house as a separate process; 0.1 s a frame. killPoint names the
  // test kill point to end at. Frame counts leave room for a slow load on a busy machine.
  int Start(const std::string& name, int frames, const std::string& extra, const std::string& killPoint = {}) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = (killPoint.empty() ? std::string() : "ASHVALE_KILL_POINT=" + killPoint + " ") +
                                std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --level Level_MonsterHouse_1 --data-dir '" +
                                (m_dir / "data").string() + "' --content '" + m_content.string() + "' --packaged '" +
                                (m_dir / "packaged").string() + "'" + extra + " > '" +
                                (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // Whether the run ended at a kill point (the shell reports a killed command as 128 + 9).
  static bool Killed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
  }

  // Writes the file as the save database stores it (the record's JSON form).
  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(m_dir / "data", fileId, text);
  }

  // The saved dust and how many of the item the saved basket holds.
  std::pair<long long, int> SavedDustAndItems(const std::string& item) {
    const nlohmann::json player = SavedFile("_playerData");
    if (!player.is_object()) return {-1, -1};
    int count = 0;
    if (player.contains(k_housePart) && player[k_housePart].contains(k_basket))
      count = player[k_housePart][k_basket].value(item, 0);
    return {player.value(k_dust, -1LL), count};
  }

  // The gacha boxes the house's saved board holds, in saved order.
  std::vector<nlohmann::json> SavedBoxes() {
    std::vector<nlohmann::json> boxes;
    const nlohmann::json house = SavedFile("Level_MonsterHouse_1");
    if (house.is_object() && house.contains("2"))
      for (const auto& [guid, object] : house["2"].items())
        if (object.value("1", "") == "Gacha_Small") boxes.push_back(object);
    return boxes;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dh-shop");
  std::filesystem::path m_content;
};

TEST_F(DragonHouseShopHost, SeededState_AGachaBoxBoughtInTheMenuIsChargedOnceAndOpensOntoTheHouseBoard) {
  const std::filesystem::path script = m_dir / "house.touch";
  const std::string tip = "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";
  const std::string inventory = std::string(kHud) + "/InventoryHUD/DragonHouseInventoryButton";
  // The camp-connection tip of the house's first mood points, then the dust tip of the credit below.
  std::ofstream(script) << "1.00 await " << tip << "\n"
                        << "2.00 tap 0 " << tip << "\n"
                        << "3.00 await " << tip << "\n"
                        << "4.00 tap 0 " << tip << "\n"
                        << "4.10 await " << inventory << "\n"
                        << "5.00 tap 0 " << inventory << "\n"
                        << "5.10 await " << kBuy << "\n"
                        << "6.00 tap 0 " << kBuy << "\n"
                        << "9.00 tap 0 " << kMenu << "/CloseButton\n"
                        // The menu again, on its inventory tab, and closed there.
                        << "9.10 await " << inventory << "\n"
                        << "10.00 tap 0 " << inventory << "\n"
                        << "10.10 await " << kMenu << "/Tabs/Tab_Inventory\n"
                        << "11.00 tap 0 " << kMenu << "/Tabs/Tab_Inventory\n"
                        << "12.00 tap 0 " << kMenu << "/CloseButton\n";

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
  bool credited = false;
  long long dustAfterCredit = -1;
  int boxesBefore = -1;
  options.beforeFrame = [&](int) {
    if (credited || !platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    const ashvale::DragonHouse_Component_Basket_HUD* basket = ashvale::DragonHouse_Component_Basket_HUD::Instance();
    if (!basket || !basket->BasketContainer.Get() || !basket->BasketContainer.Get()->activeInHierarchy()) return;
    // What the dust bunnies of a few days would have given.
    (void)ashvale::Currencies::Credit(ashvale::CurrencyID::Dust, 50);
    dustAfterCredit = ashvale::Currencies::Current().CurrencyAmounts[ashvale::CurrencyID::Dust];
    boxesBefore = SavedBoxes().size();
    credited = true;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_TRUE(credited) << "the house's HUD showed its basket";

  EXPECT_FALSE(log.Contains("Host: touch script: no UI object")) << "every tapped object showed";
  EXPECT_TRUE(log.Contains("Dragon house: the inventory button opens the menu"));
  EXPECT_TRUE(log.Contains("Dragon house: the menu opens on Gacha"));
  EXPECT_TRUE(log.Contains("Dragon house: the gacha tab charged 20 Dust for Gacha_Small; it waits in the basket"));
  EXPECT_TRUE(log.Contains("Dragon house: the menu closes; the basket is placed (result 0)"));
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  // The inventory tab opened reports the inventory and what the house board holds; the menu closed
  // on it reports the close.
  EXPECT_TRUE(log.Contains("Analytics: dh_inventory {\"type\":\"open\",\"item_id\":null,\"room_id\":null,"));
  EXPECT_TRUE(log.Contains("Analytics: dh_item_list {\"payload\":\"{"));
  for (const std::string& line : log.Messages(platform::LogType::Log))
    if (line.rfind("Analytics: dh_item_list ", 0) == 0)
      EXPECT_NE(line.find(R"(\"Gacha_Small\":1)"), std::string::npos) << "the placed box on the house board: " << line;
  EXPECT_TRUE(log.Contains("Analytics: dh_inventory {\"type\":\"close\""));

  // The quit saved the box on the house board with the loot its creation rolled, the wallet with
  // the dust paid once and the basket emptied.
  const std::vector<nlohmann::json> boxes = SavedBoxes();
  ASSERT_EQ(static_cast<int>(boxes.size()), boxesBefore + 1);
  const nlohmann::json& box = boxes.back();
  ASSERT_TRUE(box.contains("11") && box["11"].contains("0")) << box.dump();
  EXPECT_GE(box["11"]["0"].size(), 1u) << box.dump();
  const nlohmann::json player = SavedFile("_playerData");
  ASSERT_TRUE(player.is_object() && player.contains(k_housePart)) << player.dump();
  EXPECT_EQ(player.value(k_dust, -1LL), dustAfterCredit - 20);
  const nlohmann::json& record = player[k_housePart];
  EXPECT_TRUE(!record.contains(k_basket) || record[k_basket].empty()) << record.dump();
}

}  // namespace

// Each of the menu's dust purchases, killed right after the charge and again right after the save:
// the first leaves the saved dust and the empty basket as they were, the second saves the dust paid
// and the item together. The gacha's Small tier costs 20, the first daily deal (Stone_2, revealed
// before) 10, the shop's stone 8.
TEST_F(DragonHouseShopHost, SeededState_APurchaseKilledAfterTheChargeSavesNeitherTheDustNorTheItem) {
  {
    host_test::KvStoreServer store(m_content);
    ASSERT_EQ(Start("first", 300, store.Argument()), 0) << Log("first");
  }
  const nlohmann::ordered_json first =
      nlohmann::ordered_json::parse(host_test::SavedFileText(m_dir / "data", m_dir, "_playerData"), nullptr, false);
  ASSERT_TRUE(first.is_object()) << "the first start saved the player data";

  const std::string contents = std::string(kMenu) + "/Contents/";
  const struct {
    const char* flow;
    const char* tab;
    std::string buy;
    const char* item;
    long long cost;
    const char* logged;
  } flows[] = {
      {"dh_gacha", "Tab_Gacha", kBuy, "Gacha_Small", 20, "Dragon house: the gacha tab charged 20 Dust for Gacha_Small"},
      {"dh_dailydeals", "Tab_DailyDeals", contents + "Content_DailyDeals/Content/DragonHouseMenu_DailyDealItem(Clone)/BuyButton",
       "Stone_2", 10, "Dragon house: the daily deal dh_deal_stone sold Stone_2 for 10 Dust"},
      {"dh_shop", "Tab_Shop", contents + "Content_Shop/Content/DragonHouseMenu_ShopItem(Clone)/BuyButton", "Stone_2", 8,
       "Dragon house: the shop sold Stone_2 for 8 Dust"},
  };
  for (const auto& f : flows) {
    SCOPED_TRACE(f.flow);
    // A player past the house's gacha tutorial (the inventory button shows) with 50 dust, an empty
    // basket and the first deal revealed, the rest of the player data as the first start saved it.
    nlohmann::ordered_json player = first;
    player[k_dust] = 50;
    player[k_housePart][k_basket] = nlohmann::ordered_json::object();
    player[k_housePart][k_tutorial] = nlohmann::ordered_json{{"0", true}, {"1", true}};
    player[k_housePart][k_seenShopItems] = nlohmann::ordered_json{{"0", "dh_deal_stone"}};
    ASSERT_TRUE(Seed("_playerData", player.dump()));
    ASSERT_EQ(SavedDustAndItems(f.item), (std::pair<long long, int>{50, 0}));

    const std::filesystem::path script = m_dir / (std::string(f.flow) + ".touch");
    const std::string inventory = std::string(kHud) + "/InventoryHUD/DragonHouseInventoryButton";
    const std::string tab = std::string(kMenu) + "/Tabs/" + f.tab;
    // The camp-connection tip of the house's first mood points shows at each entry until it is read.
    const std::string tip = "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";
    std::ofstream(script) << "1.00 await " << tip << "\n"
                          << "2.00 tap 0 " << tip << "\n"
                          << "2.10 await " << inventory << "\n"
                          << "3.00 tap 0 " << inventory << "\n"
                          << "3.10 await " << tab << "\n"
                          << "4.00 tap 0 " << tab << "\n"
                          << "4.10 await " << f.buy << "\n"
                          << "5.00 tap 0 " << f.buy << "\n";
    const std::string extra = " --script '" + script.string() + "'";
    const std::string charged = std::string(f.flow) + "_charged";
    const std::string saved = std::string(f.flow) + "_saved";
    {
      host_test::KvStoreServer store(m_content);
      const int status = Start(charged, 1500, store.Argument() + extra, std::string(f.flow) + ".charged");
      ASSERT_TRUE(Killed(status)) << status << Log(charged);
    }
    EXPECT_EQ(SavedDustAndItems(f.item), (std::pair<long long, int>{50, 0})) << "neither the charge nor the item";
    {
      host_test::KvStoreServer store(m_content);
      const int status = Start(saved, 1500, store.Argument() + extra, std::string(f.flow) + ".saved");
      ASSERT_TRUE(Killed(status)) << status << Log(saved);
    }
    EXPECT_EQ(SavedDustAndItems(f.item), (std::pair<long long, int>{50 - f.cost, 1})) << "the charge and the item";
    EXPECT_EQ(Count(Log(saved), f.logged), 1u) << Log(saved);
  }
}
