// The camp played by the program itself, as separate processes on one data folder: the first start
// builds the camp fresh from its map, the content's touch script merges three flowers, and after
// more than 300 s of frame time the level saves itself; the second start builds the camp from that
// save, with the same board and objects.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "game/SaveData_Level.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_LevelStats.h"
#include "ContentCopy.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;


// The objects of a saved camp without the places of its dragons, which walk about between saves.
nlohmann::json ObjectsWithoutDragonPlaces(nlohmann::json objects) {
  for (auto& [guid, object] : objects.items())
    if (object.contains("15")) object.erase("2");
  return objects;
}

// The saved camp's objects of that kind.
std::vector<nlohmann::json> SavedOfKind(const nlohmann::json& camp, const std::string& kind) {
  std::vector<nlohmann::json> found;
  for (const auto& [guid, object] : camp["2"].items())
    if (object.value("1", "") == kind) found.push_back(object);
  return found;
}

// The owned dragons of that kind in the owned-dragons file, in its order.
std::vector<nlohmann::json> OwnedOfKind(const nlohmann::json& owned, const std::string& kind) {
  std::vector<nlohmann::json> found;
  if (!owned.is_object() || !owned.contains("0")) return found;
  for (const auto& [guid, object] : owned["0"].items())
    if (object.value("1", "") == kind) found.push_back(object);
  return found;
}

// The objects of a saved camp of that kind.
std::size_t ObjectsOfKind(const nlohmann::json& camp, const std::string& kind) {
  std::size_t count = 0;
  for (const auto& [guid, object] : camp["2"].items()) count += object.value("1", "") == kind ? 1 : 0;
  return count;
}

class LevelPlay : public ::testing::Test {
 protected:
  ~LevelPlay() override { std::filesystem::remove_all(m_dir); }

  // One start of the program in the camp; its log goes to <name>.log. 0.1 s a frame.
  int Start(const std::string& name, int frames, const std::string& extra = {}) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --level Level_Home --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' " + extra + " > '" +
                                (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // A file of the save database (through ashvale-save), parsed; null when it is not there.
  nlohmann::json SavedFile(const std::string& id) {
    const std::string text = FileText(id);
    return text.empty() ? nlohmann::json{} : nlohmann::json::parse(text);
  }
  // The camp's save file.
  nlohmann::json CampFile() { return SavedFile("Level_Home"); }

  // The JSON text of a file in the save database, as stored; empty when it is not there.
  std::string FileText(const std::string& fileId) { return host_test::SavedFileText(m_dir / "data", m_dir, fileId); }

  // Replaces the stored text of a file in the save database (as a damaged or edited save would).
  bool WriteFileText(const std::string& fileId, const std::string& text) {
    const std::filesystem::path db = m_dir / "data" / "files" / "av_db.db";
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(handle);
      return false;
    }
    sqlite3_stmt* statement = nullptr;
    bool written = sqlite3_prepare_v2(handle, "UPDATE storage SET data = ? WHERE file = ?;", -1, &statement, nullptr) ==
                   SQLITE_OK;
    written = written && sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_bind_text(statement, 2, fileId.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(handle) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return written;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-level");
};

TEST_F(LevelPlay, TheCampIsPlayedAutoSavedAndBuiltAgainFromItsSaveInANewProcess) {
  // About 3 s of start-up, then more than 300 s in the camp.
  ASSERT_EQ(Start("first", 3150, "--script '" + std::string(ASHVALE_CONTENT_DIR) + "/Scripts/camp_merge.touch'"), 0)
      << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "Level Level_Home: built fresh from its map"), 1u) << first;
  EXPECT_EQ(Count(first, "Level Level_Home: state Playing (play starts)"), 1u);
  EXPECT_EQ(Count(first, "Level Level_Home: Dreamflower_1 merged"), 1u) << first;
  EXPECT_EQ(Count(first, "Level: auto-save of Level_Home"), 1u) << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;

  const nlohmann::json saved = CampFile();
  ASSERT_TRUE(saved.is_object()) << "the camp's file is in the save database";
  const std::string objects = saved["2"].dump();
  EXPECT_EQ(Count(objects, "\"Dreamflower_1\""), 0u) << "the three flowers merged";
  EXPECT_EQ(Count(objects, "\"Dreamflower_2\""), 2u) << "the camp's own and the merge's";

  // The second start builds the camp from that save and, 300 s later, saves it again: the same
  // board and the same objects (the play time goes on).
  ASSERT_EQ(Start("second", 3150), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "Level Level_Home: built from its save (" + std::to_string(saved["2"].size()) + " objects)"),
            1u)
      << second;
  EXPECT_EQ(Count(second, "merged"), 0u);
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
  const nlohmann::json again = CampFile();
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["1"], saved["1"]) << "the board";
  // The second camp entry lands the daily quest's ship; the rest is as saved.
  nlohmann::json kept = again["2"];
  std::size_t ships = 0;
  for (auto it = kept.begin(); it != kept.end();) {
    if (it->value("1", "") == "Vavu_Ship") {
      ++ships;
      it = kept.erase(it);
    } else {
      ++it;
    }
  }
  EXPECT_EQ(ships, 1u) << again["2"].dump();
  EXPECT_EQ(ObjectsWithoutDragonPlaces(kept), ObjectsWithoutDragonPlaces(saved["2"])) << "the objects";
  EXPECT_GT(again["5"]["0"].get<double>(), saved["5"]["0"].get<double>()) << "the play time counts on";
}

TEST_F(LevelPlay, TheCampsFilesRoundTripThroughTheirRecordsByteForByte) {
  // The content's merge, then a tap on the chest at 10,4.
  std::filesystem::create_directories(m_dir);
  const std::filesystem::path script = m_dir / "merge_and_tap.touch";
  std::ofstream(script) << testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) /
                                                         "Scripts/camp_merge.touch")
                        << "2.00 press 0 10 4\n2.10 release 0\n";
  ASSERT_EQ(Start("first", 3150, "--script '" + script.string() + "'"), 0) << Log("first");
  const std::string log = Log("first");
  EXPECT_EQ(Count(log, "Level Level_Home: Dreamflower_1 merged"), 1u) << log;
  EXPECT_EQ(Count(log, "[Error]"), 0u) << log;

  const std::string camp = FileText("Level_Home");
  ASSERT_FALSE(camp.empty());
  EXPECT_NE(camp.find("\"35\":true"), std::string::npos) << "the chest was tapped: " << camp;
  const ashvale::SaveData_Level level{ashvale::QVSyncObject(camp)};
  EXPECT_TRUE(ashvale::SyncData_Level::HasData(ashvale::QVSyncObject(camp)));
  EXPECT_EQ(level.Export().WriteToJson(), camp);

  // The statistics file is saved with the level.
  const std::string stats = FileText("Level_Home_stats");
  ASSERT_FALSE(stats.empty()) << "the level's statistics file is in the save database";
  EXPECT_EQ(ashvale::SaveData_LevelStats(ashvale::QVSyncObject(stats)).Export().WriteToJson(), stats);

  // The camp statistics go with the camp, taken from the running camp: its dragon's power, its land
  // and its best dragon.
  const std::string home = FileText("_homeStats");
  ASSERT_FALSE(home.empty()) << "the camp statistics are in the save database";
  const ashvale::SaveData_HomeStats homeStats{ashvale::QVSyncObject(home)};
  EXPECT_GT(homeStats.m_dragonPower, 0) << home;
  EXPECT_GT(homeStats.m_healedLand, 0) << home;
  EXPECT_EQ(homeStats.m_bestDragon1, "Dragon_Crimson_1") << home;
  EXPECT_EQ(homeStats.Export().WriteToJson(), home);
}

// A tap in the camp changes the wallet: the content's stone chest opens into a stone storage, which
// raises the stone cap by its size (500 over the base of 400). The timed save keeps the cap with the
// player data and the storage with the camp; the next start takes the cap back from the player data
// and does not count the storage it rebuilds from the camp's save a second time.
// The camp's crimson dragon works on its own: it harvests the camp's flowers frame by frame and
// carries what they give to free cells. Its record keeps its home, its actions left and its name
// (none before the first win); a restart restores it with the actions it had, without a second
// hatchling bonus, and the player's earned harvester slots stay as they were.
TEST_F(LevelPlay, TheCampsDragonHarvestsAndARestartKeepsItsActionsAndTheCaps) {
  ASSERT_EQ(Start("first", 3150), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_GE(Count(first, "] harvested Dreamflower_6 into "), 1u) << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;
  // A dragon with a home level is kept in the owned-dragons file, not in the camp's.
  const nlohmann::json camp = SavedFile("_ownedMonsters");
  ASSERT_TRUE(camp.is_object());
  const std::vector<nlohmann::json> dragons = OwnedOfKind(camp, "Dragon_Crimson_1");
  ASSERT_EQ(dragons.size(), 1u) << camp.dump();
  const nlohmann::json& creature = dragons[0]["15"];
  EXPECT_EQ(creature["0"], "Level_Home") << "its home";
  EXPECT_EQ(creature["1"], "Level_Home") << "where it is";
  EXPECT_EQ(creature["4"], "") << "nameless before the first win";
  const int actions = creature["3"].get<int>();
  // Six of its kind, five for hatching in a camp of that power, one used by each harvest.
  EXPECT_LT(actions, 6 + 5);
  const nlohmann::json player = SavedFile("_playerData");
  ASSERT_TRUE(player.is_object());
  const nlohmann::json slots = player["13"];

  ASSERT_EQ(Start("second", 100), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "] restored with " + std::to_string(actions) + " actions left"), 1u) << second;
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
  ASSERT_EQ(Start("third", 3150), 0) << Log("third");
  const nlohmann::json again = SavedFile("_ownedMonsters");
  ASSERT_TRUE(again.is_object());
  const std::vector<nlohmann::json> kept = OwnedOfKind(again, "Dragon_Crimson_1");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_LE(kept[0]["15"]["3"].get<int>(), actions) << "no second hatchling bonus";
  EXPECT_EQ(kept[0]["0"], dragons[0]["0"]) << "the same dragon";
  EXPECT_EQ(SavedFile("_playerData")["13"], slots) << "the earned harvester slots";
}

TEST_F(LevelPlay, AStoneCapRaisedByATapInTheCampSurvivesARestart) {
  ASSERT_EQ(Start("first", 3150, "--script '" + std::string(ASHVALE_CONTENT_DIR) + "/Scripts/camp_stone_chest.touch'"),
            0)
      << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "Level: auto-save of Level_Home"), 1u) << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;
  const nlohmann::json camp = CampFile();
  ASSERT_TRUE(camp.is_object());
  EXPECT_EQ(ObjectsOfKind(camp, "Stone_6"), 1u) << "the chest's storage";
  EXPECT_EQ(ObjectsOfKind(camp, "Stone_Chest_1"), 0u) << "the chest went with its one tap";
  const nlohmann::json player = SavedFile("_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["5"], 900) << "the stone cap";
  // The start-up's save of the essential files wrote the settings and the discovery states too.
  EXPECT_TRUE(SavedFile("_Settings").is_object());
  EXPECT_TRUE(SavedFile("_ObjectDefState").is_object());

  ASSERT_EQ(Start("second", 3150), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "PlayerGameDataLoadModule: loaded the saved player data"), 1u) << second;
  EXPECT_EQ(Count(second, "Level Level_Home: built from its save"), 1u) << second;
  EXPECT_EQ(Count(second, "Level: auto-save of Level_Home"), 1u) << second;
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
  const nlohmann::json again = SavedFile("_playerData");
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["5"], 900) << "the cap is neither lost nor counted twice";
  EXPECT_EQ(again["9"], player["9"]) << "the stone amount";
  EXPECT_EQ(again["8"], player["8"]) << "the emblems";
  EXPECT_EQ(ObjectsOfKind(CampFile(), "Stone_6"), 1u);
}

TEST_F(LevelPlay, AScriptedPinchGoesThroughTheInputAndTheCameraAndTheCampSavesTheZoom) {
  // Two fingers in the middle of the camp, spread apart three times: the view zooms in down to its
  // narrowest size, 1, which the camp's auto-save keeps with the camera's position.
  std::filesystem::create_directories(m_dir);
  const std::filesystem::path script = m_dir / "pinch.touch";
  {
    std::ofstream out(script);
    for (int stroke = 0; stroke < 3; ++stroke) {
      const double t = 0.5 + stroke * 1.5;
      out << t << " press 0 5 5\n" << t << " press 1 6 6\n";
      const int apart[4][4] = {{4, 4, 7, 7}, {3, 3, 8, 8}, {2, 2, 9, 8}, {1, 1, 9, 9}};
      for (int step = 0; step < 4; ++step) {
        const int* cells = apart[step];
        out << t + 0.1 * (step + 1) << " move 0 " << cells[0] << " " << cells[1] << "\n";
        out << t + 0.1 * (step + 1) << " move 1 " << cells[2] << " " << cells[3] << "\n";
      }
      out << t + 0.8 << " release 0\n" << t + 0.8 << " release 1\n";
    }
  }
  ASSERT_EQ(Start("pinch", 3150, "--script '" + script.string() + "'"), 0) << Log("pinch");
  const std::string log = Log("pinch");
  EXPECT_EQ(Count(log, "Touch script: started"), 1u) << log;
  EXPECT_EQ(Count(log, "is not on the board"), 0u) << log;
  EXPECT_EQ(Count(log, "Level: auto-save of Level_Home"), 1u) << log;
  EXPECT_EQ(Count(log, "[Error]"), 0u) << log;

  const nlohmann::json camp = CampFile();
  ASSERT_TRUE(camp.is_object());
  ASSERT_TRUE(camp.contains("3")) << "the camp's file holds the camera";
  EXPECT_DOUBLE_EQ(camp["3"]["1"].get<double>(), 1.0) << camp["3"].dump();
  EXPECT_EQ(Count(camp["2"].dump(), "\"Dreamflower_1\""), 3u) << "two fingers select and drag nothing";
}

// The program stopped by SIGTERM in the middle of an away level takes the quit path: the level is
// saved (counting one exit without an end) before the process ends, and the next start builds the
// level from that save.
TEST_F(LevelPlay, AnAwayLevelInterruptedBySigtermIsSavedAndResumedByTheNextStart) {
  std::filesystem::create_directories(m_dir);
  host_test::StoreTermsAccepted(m_dir / "data");
  const std::string program = std::string("'") + ASHVALE_EXECUTABLE + "' --level Level_Start_1 --data-dir '" +
                              (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "'";
  const std::string firstLog = (m_dir / "first.log").string();
  // Unpaced frames of 1 ms: the timed save is 300000 frames away when the signal comes.
  const std::string interrupted = program + " --dt 0.001 > '" + firstLog + "' 2>&1 & pid=$!; " +
                                  "for i in $(seq 1 600); do grep -q 'state Playing (play starts)' '" + firstLog +
                                  "' && break; sleep 0.05; done; sleep 0.2; kill -TERM $pid; wait $pid";
  ASSERT_EQ(std::system(interrupted.c_str()), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "Level Level_Start_1: built fresh from its map"), 1u) << first;
  EXPECT_EQ(Count(first, "Host: stop requested by a signal"), 1u) << first;
  EXPECT_EQ(Count(first, "Shutting Down..."), 1u) << first;
  EXPECT_EQ(Count(first, "Game: saving the level Level_Start_1"), 1u) << first;
  EXPECT_EQ(Count(first, "Level: auto-save of Level_Start_1"), 0u) << "the quit path saved it, not the timer";
  // The level's music track is not in the content; nothing else is an error.
  EXPECT_EQ(Count(first, "[Error]"), Count(first, "Unknown music track index")) << first;

  const nlohmann::json saved = SavedFile("Level_Start_1");
  ASSERT_TRUE(saved.is_object()) << "the level's file is in the save database";
  EXPECT_GT(saved["5"]["0"].get<double>(), 0.0) << "with the time played";
  const std::string stats = FileText("Level_Start_1_stats");
  ASSERT_FALSE(stats.empty());
  // Leaving a level without its end counts one exit, as backgrounding does.
  EXPECT_EQ(ashvale::SaveData_LevelStats(ashvale::QVSyncObject(stats)).m_timesExitedWithoutEnd, 1);

  const std::string second = program + " --frames 300 --dt 0.1 > '" + (m_dir / "second.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(second.c_str()), 0) << Log("second");
  const std::string again = Log("second");
  EXPECT_EQ(Count(again, "Level Level_Start_1: built from its save (" + std::to_string(saved["2"].size()) + " objects)"),
            1u)
      << again;
  EXPECT_EQ(Count(again, "Level Level_Start_1: state Playing (play starts)"), 1u) << again;
  EXPECT_EQ(Count(again, "[Error]"), Count(again, "Unknown music track index")) << again;
}

}  // namespace

// The camp's dragon lives in the owned-dragons file. That file is edited between two starts into four
// entries in an order their keys do not sort to: two more dragons of the same kind (new GUIDs and
// names) around the hatched one, and one entry whose GUID is no number. The next start restores the
// three good dragons into the camp, reports the broken entry once, and its quit save writes the three
// back in their order; the camp's own file holds no dragon.
TEST_F(LevelPlay, OwnedDragonsSurviveARestartInTheirOrderAndABrokenEntryLosesOnlyItself) {
  ASSERT_EQ(Start("first", 3150), 0) << Log("first");
  const nlohmann::ordered_json owned = nlohmann::ordered_json::parse(FileText("_ownedMonsters"));
  ASSERT_EQ(owned["0"].size(), 1u) << owned.dump();
  const nlohmann::ordered_json hatched = owned["0"].begin().value();
  ASSERT_EQ(hatched.value("1", ""), "Dragon_Crimson_1");
  EXPECT_TRUE(SavedOfKind(CampFile(), "Dragon_Crimson_1").empty()) << "not in the camp's file";

  const auto copy = [&hatched](const std::string& guid, const std::string& name) {
    nlohmann::ordered_json dragon = hatched;
    dragon["0"] = guid;
    dragon["15"]["4"] = name;
    return dragon;
  };
  nlohmann::ordered_json broken = hatched;
  broken["0"] = "not-a-guid";
  nlohmann::ordered_json edited = owned;
  edited["0"] = nlohmann::ordered_json::object();
  edited["0"]["9000002"] = copy("9000002", "Jade");
  edited["0"][hatched["0"].get<std::string>()] = hatched;
  edited["0"]["7"] = broken;
  edited["0"]["9000001"] = copy("9000001", "Ruby");
  ASSERT_TRUE(WriteFileText("_ownedMonsters", edited.dump()));

  ASSERT_EQ(Start("second", 100), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "Found invalid monster in owned monsters list!"), 1u) << second;
  EXPECT_EQ(Count(second, "[Error]"), 1u) << second;
  EXPECT_EQ(Count(second, "] restored with "), 3u) << second;

  const nlohmann::ordered_json after = nlohmann::ordered_json::parse(FileText("_ownedMonsters"));
  std::vector<std::string> order;
  for (const auto& [key, dragon] : after["0"].items()) {
    order.push_back(dragon.value("0", ""));
    EXPECT_EQ(dragon["15"]["0"], "Level_Home") << key;
    EXPECT_EQ(dragon["15"]["1"], "Level_Home") << key;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"9000002", hatched["0"].get<std::string>(), "9000001"}));
  EXPECT_EQ(after["0"].begin().value()["15"]["4"], "Jade");
  EXPECT_TRUE(SavedOfKind(CampFile(), "Dragon_Crimson_1").empty()) << "not in the camp's file";
}
