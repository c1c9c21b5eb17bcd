// The dragon house against the loopback key-value store, played by the program itself as separate
// processes on one data folder. A first start in the camp fetches the house's document and caches
// it; the player's basket then holds two cushions (seeded in the saved player data, as a purchase
// outside the house leaves them). The next start enters the house: the document is imported, the
// camp's dragon wanders in the first of the house's open rooms and the basket empties onto the
// house's board, which is saved with the cushions while the saved basket is empty.
//
// A document that does not read, on a data folder without the house's cached answer: the start
// imports what the store serves, logs why it does not read and leaves the house off; the saved
// house record (with a seeded basket) stays as it was.
//
// The house's daily deals on the program's clock: entering the house draws and saves four deals and
// logs them; an entry an hour later keeps them, one a day later draws them anew. A gacha box in the
// basket is flushed onto the house's board holding the loot its tier rolled.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "SavedFiles.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;
using host_test::WriteText;

// The dragon house's part of the saved player data, and its basket.
constexpr const char* k_housePart = "68";
constexpr const char* k_basket = "2";

// Error lines: none, the sample A/B variant's experiment keys included.
std::size_t UnexpectedErrors(const std::string& log) {
  return Count(log, "[Error]");
}

class DragonHouseHost : public ::testing::Test {
 protected:
  ~DragonHouseHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    m_content = host_test::CopyContent(m_dir);
    ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
  }

  // One start of the program on a level; 0.1 s a frame. The store's argument comes with `extra`.
  // Frame counts leave room for a slow load on a busy machine (the loads finish on worker threads).
  int Start(const std::string& name, const std::string& level, int frames, const std::string& extra) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --level " + level + " --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + m_content.string() + "' --packaged '" +
                                (m_dir / "packaged").string() + "'" + extra + " > '" +
                                (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }

  // Writes the file as the save database stores it (the record's JSON form).
  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(m_dir / "data", fileId, text);
  }

  // Two cushions in the saved basket, the rest of the player data as the last start saved it (in its
  // order: the timed shop's saved slots are read in the order they were written).
  void SeedTwoCushionsInTheBasket() {
    nlohmann::ordered_json player =
        nlohmann::ordered_json::parse(host_test::SavedFileText(m_dir / "data", m_dir, "_playerData"), nullptr, false);
    ASSERT_TRUE(player.is_object()) << "the first start saved the player data";
    player[k_housePart][k_basket] = nlohmann::ordered_json{{"Cushion_1", 2}};
    ASSERT_TRUE(Seed("_playerData", player.dump()));
  }

  // The saved basket holds these items instead (the same way as above).
  void SeedTheBasket(const nlohmann::ordered_json& items) {
    nlohmann::ordered_json player =
        nlohmann::ordered_json::parse(host_test::SavedFileText(m_dir / "data", m_dir, "_playerData"), nullptr, false);
    ASSERT_TRUE(player.is_object()) << "the first start saved the player data";
    player[k_housePart][k_basket] = items;
    ASSERT_TRUE(Seed("_playerData", player.dump()));
  }

  // Removes the house's entry from the key-value answers cached in the data folder's preferences.
  void ForgetTheCachedHouseDocument() {
    const std::filesystem::path file = m_dir / "data" / "preferences.json";
    nlohmann::json preferences = nlohmann::json::parse(testing_support::ReadFileText(file));
    ASSERT_EQ(preferences.erase("[vireq,av_dragonhouse_test2,Migrate_DH_Mayhem]"), 1u) << preferences.dump();
    WriteText(file, preferences.dump());
  }

  nlohmann::json SavedHouseRecord() {
    const nlohmann::json player = SavedFile("_playerData");
    return player.is_object() && player.contains(k_housePart) ? player[k_housePart] : nlohmann::json();
  }

  int CushionsSavedInTheHouse() {
    const nlohmann::json house = SavedFile("Level_MonsterHouse_1");
    int count = 0;
    if (house.is_object() && house.contains("2"))
      for (const auto& [guid, object] : house["2"].items())
        if (object.value("1", "") == "Cushion_1") ++count;
    return count;
  }

  // The first start, in the camp: the store's answers are fetched and cached, and the save made.
  void FirstStartInTheCamp() {
    host_test::KvStoreServer store(m_content);
    ASSERT_EQ(Start("camp", "Level_Home", 600, store.Argument()), 0) << Log("camp");
    const std::string camp = Log("camp");
    EXPECT_EQ(Count(camp, "Loaded KvStore av_dragonhouse_test2."), 1u) << camp;
    EXPECT_EQ(Count(camp, "KVStore remote experiments are cached."), 1u) << camp;
    EXPECT_EQ(UnexpectedErrors(camp), 0u) << camp;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dh-house");
  std::filesystem::path m_content;
};

TEST_F(DragonHouseHost, SeededState_EnteringTheHouseImportsItsDocumentSendsDragonsIntoItsRoomsAndEmptiesTheBasket) {
  FirstStartInTheCamp();
  SeedTwoCushionsInTheBasket();

  {
    host_test::KvStoreServer store(m_content);
    ASSERT_EQ(Start("house", "Level_MonsterHouse_1", 600, store.Argument()), 0) << Log("house");
  }
  const std::string house = Log("house");
  EXPECT_EQ(Count(house, "Cache found for KvStore av_dragonhouse_test2."), 1u) << house;
  EXPECT_EQ(Count(house, "DragonHomes remote data does not exist."), 0u) << house;
  // The camp's one dragon wanders in the first of the house's two open rooms; the second has none.
  EXPECT_EQ(Count(house, "Dragon house: "), 1u) << house;
  EXPECT_EQ(Count(house, " wanders in room 1"), 1u) << house;
  EXPECT_EQ(UnexpectedErrors(house), 0u) << house;

  EXPECT_EQ(CushionsSavedInTheHouse(), 2) << "the basket's cushions stand on the house's board";
  const nlohmann::json record = SavedHouseRecord();
  ASSERT_TRUE(record.is_object());
  EXPECT_TRUE(!record.contains(k_basket) || record[k_basket].empty()) << record.dump();
}

TEST_F(DragonHouseHost,
       ChangedContentSeededState_AnUnreadableDocumentLogsWhyLeavesTheHouseOffAndTheSavedRecordAsItWas) {
  FirstStartInTheCamp();
  SeedTwoCushionsInTheBasket();
  const nlohmann::json before = SavedHouseRecord();
  ASSERT_TRUE(before.is_object());
  // The store now serves a document that does not read, and this data folder forgets the house's
  // cached answer: a start takes what the store has when the house initialises, cached or fetched.
  WriteText(m_content / "Data/DragonHomes.json", R"({"data": {"Active": [1], "DailyDeals": 4}})");
  ForgetTheCachedHouseDocument();

  {
    host_test::KvStoreServer store(m_content);
    ASSERT_EQ(Start("served", "Level_Home", 600, store.Argument()), 0) << Log("served");
  }
  const std::string served = Log("served");
  EXPECT_EQ(Count(served, "Cache found for KvStore av_dragonhouse_test2."), 0u) << served;
  EXPECT_EQ(Count(served, "Failed to deserialize dragon house experiment data: "), 1u) << served;
  EXPECT_EQ(UnexpectedErrors(served), 1u) << "only the document's error: " << served;
  EXPECT_EQ(SavedHouseRecord(), before) << "the saved house record is unchanged";
}

// The saved daily deals: the four slots' entries (timed-shop id, template, sale limit, purchases)
// and the refresh time, as the house record keeps them.
struct SavedDeals {
  std::vector<std::string> ids;
  std::int64_t refreshTime = 0;
};

TEST_F(DragonHouseHost, EnteringTheHouseDrawsFourDailyDealsThatADayLaterAreDrawnAnew) {
  constexpr std::int64_t kStart = 1'900'000'000;
  const auto clock = [](std::int64_t at) { return " --utc-start " + std::to_string(at); };
  {
    host_test::KvStoreServer store(m_content);
    ASSERT_EQ(Start("camp", "Level_Home", 600, store.Argument() + clock(kStart)), 0) << Log("camp");
  }
  const auto saved = [this] {
    SavedDeals deals;
    const nlohmann::json record = SavedHouseRecord();
    if (!record.is_object() || !record.contains("3")) return deals;
    const nlohmann::json& part = record["3"];
    for (const char* slot : {"0", "1", "2", "3"})
      if (part.contains(slot)) deals.ids.push_back(part[slot].value("0", "") + ":" + part[slot].value("1", ""));
    if (part.contains("5")) deals.refreshTime = std::stoll(part["5"].get<std::string>());
    return deals;
  };
  const auto enter = [&](const std::string& name, std::int64_t at) {
    host_test::KvStoreServer store(m_content);
    EXPECT_EQ(Start(name, "Level_MonsterHouse_1", 300, store.Argument() + clock(at)), 0) << Log(name);
    const std::string log = Log(name);
    EXPECT_EQ(UnexpectedErrors(log), 0u) << log;
    return log;
  };

  // The first entry draws one deal per slot from the sample's "dh" candidates and saves them.
  const std::string first = enter("first", kStart + 100);
  EXPECT_EQ(Count(first, "Dragon house daily deals drawn: One=dh_deal_stone (Stone_2, 0/"), 1u) << first;
  EXPECT_EQ(Count(first, " Two=dh_deal_stone_big (Stone_3, 0/"), 1u) << first;
  EXPECT_EQ(Count(first, " Three=dh_deal_gacha (Gacha_Small, 0/1) Mystery=dh_deal_mystery (Stone_2, 0/1)"), 1u)
      << first;
  const SavedDeals drawn = saved();
  EXPECT_EQ(drawn.ids, (std::vector<std::string>{"dh_deal_stone:Stone_2", "dh_deal_stone_big:Stone_3",
                                                 "dh_deal_gacha:Gacha_Small", "dh_deal_mystery:Stone_2"}));
  EXPECT_GE(drawn.refreshTime, kStart + 100);
  EXPECT_LT(drawn.refreshTime, kStart + 100 + 120);

  // An hour later the same deals are shown.
  const std::string hour = enter("hour", kStart + 3700);
  EXPECT_EQ(Count(hour, "Dragon house daily deals drawn:"), 0u) << hour;
  EXPECT_EQ(Count(hour, "Dragon house daily deals kept: One=dh_deal_stone"), 1u) << hour;
  EXPECT_EQ(saved().refreshTime, drawn.refreshTime);

  // A day later they are drawn anew, and the new period starts then.
  const std::string day = enter("day", kStart + 86400 + 200);
  EXPECT_EQ(Count(day, "Dragon house daily deals drawn: One=dh_deal_stone"), 1u) << day;
  const SavedDeals redrawn = saved();
  EXPECT_EQ(redrawn.ids.size(), 4u);
  EXPECT_GE(redrawn.refreshTime, kStart + 86400 + 200);
}

TEST_F(DragonHouseHost, SeededState_AGachaBoxFromTheBasketOpensOntoTheHousesBoardWithItsTiersLoot) {
  FirstStartInTheCamp();
  SeedTheBasket(nlohmann::ordered_json{{"Gacha_Small", 1}});
  {
    host_test::KvStoreServer store(m_content);
    ASSERT_EQ(Start("house", "Level_MonsterHouse_1", 300, store.Argument()), 0) << Log("house");
  }
  const std::string house = Log("house");
  EXPECT_EQ(Count(house, "Dragon house gacha data is null"), 0u) << house;
  EXPECT_EQ(Count(house, "No gacha reward is created"), 0u) << house;
  EXPECT_EQ(UnexpectedErrors(house), 0u) << house;
  // The sample's gacha tier gives one or two stones: the saved box carries them as its loot.
  const nlohmann::json level = SavedFile("Level_MonsterHouse_1");
  ASSERT_TRUE(level.is_object() && level.contains("2")) << level.dump();
  int boxes = 0;
  for (const auto& [guid, object] : level["2"].items()) {
    if (object.value("1", "") != "Gacha_Small") continue;
    ++boxes;
    ASSERT_TRUE(object.contains("11") && object["11"].contains("0")) << object.dump();
    const nlohmann::json& loot = object["11"]["0"];
    EXPECT_GE(loot.size(), 1u) << object.dump();
    EXPECT_LE(loot.size(), 2u) << object.dump();
    for (const auto& name : loot) EXPECT_EQ(name, "Stone_2") << object.dump();
  }
  EXPECT_EQ(boxes, 1);
}

}  // namespace
