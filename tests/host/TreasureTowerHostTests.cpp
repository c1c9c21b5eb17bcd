// The treasure tower's start-up in the shipped game: a fresh data folder beside every service
// scripts/run starts, the load's tower step reading the key-value store's record, the five sheets and
// the loot tables, and the "TreasureTower" row it saves with its rotating theme; the same start with
// the store's record switched off; the camp's ways in, and a new player's first run played jar by jar
// and left with its rewards.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "LoggedAnalytics.h"
#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_TreasureTower.h"
#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "features/treasure_tower/ui/TreasureTowerBeacon.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class TreasureTowerHost : public ::testing::Test {
 protected:
  ~TreasureTowerHost() override { fs::remove_all(m_dir); }

  int Start(const fs::path& content, const std::string& services) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + content.string() +
                                "' --frames 200 --dt 0.1 --seed 5" + services + " --data-dir '" + m_data.string() +
                                "' > '" + (m_dir / "run.log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log() const { return testing_support::ReadFileText(m_dir / "run.log"); }

  // The stored row of a file, as the save tool prints it; empty when there is none.
  std::string Row(const std::string& file) const { return RowIn(m_data, file); }
  std::string RowIn(const fs::path& data, const std::string& file) const {
    const fs::path out = m_dir / "rows.txt";
    const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --data-dir '" + data.string() +
                                "' rows > '" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::istringstream lines(testing_support::ReadFileText(out));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(file + "\t", 0) == 0) return line.substr(file.size() + 1);
    return {};
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-tower");
  const fs::path m_data = m_dir / "data";
};

TEST_F(TreasureTowerHost, AFreshStartInitialisesTheTowerAndSavesItsRotatingTheme) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  ASSERT_EQ(Start(ASHVALE_CONTENT_DIR, services.GameArguments()), 0) << Log();
  const std::string log = Log();
  // The first theme in rotation order takes over from the placeholder of the first refresh.
  EXPECT_EQ(host_test::Count(log, "TreasureTower: Treasure Tower initialized with theme TT_Theme_Classic"), 1u) << log;
  EXPECT_EQ(host_test::Count(log, "Could not initialize!"), 0u) << log;
  EXPECT_EQ(host_test::Count(log, "No Rarity specified"), 0u) << log;
  EXPECT_EQ(host_test::Count(log, "Invalid MatchObjectDefinition"), 0u) << log;

  const std::string row = Row("TreasureTower");
  ASSERT_FALSE(row.empty()) << testing_support::ReadFileText(m_dir / "rows.txt");
  // The rotating event names the theme, started at the run's synchronised time.
  EXPECT_NE(row.find("TT_Theme_Classic"), std::string::npos) << row;
  EXPECT_EQ(row.find("TT_Theme_Frost"), std::string::npos) << row;
}

TEST_F(TreasureTowerHost, WithTheRecordSwitchedOffTheTowerStaysOffAndSavesNothing) {
  const fs::path content = host_test::CopyContent(m_dir);
  const fs::path kvstore = content / "config" / "kvstore.json";
  nlohmann::json entries = nlohmann::json::parse(testing_support::ReadFileText(kvstore));
  for (auto& entry : entries["entries"])
    if (entry["key"] == "av_treasure_tower") entry["data"]["active"] = false;
  host_test::WriteText(kvstore, entries.dump());
  fs::create_directories(m_data);
  host_test::KvStoreServer store(content);
  ASSERT_EQ(Start(ASHVALE_CONTENT_DIR, store.Argument()), 0) << Log();
  const std::string log = Log();
  EXPECT_EQ(host_test::Count(log, "Could not initialize! No Experiment Data, or it is not active"), 1u) << log;
  EXPECT_EQ(host_test::Count(log, "Treasure Tower initialized"), 0u) << log;
  EXPECT_TRUE(Row("TreasureTower").empty());
}

// The saved "TreasureTower" row's members, as the save tool prints the row (JSON by member number).
nlohmann::json RowJson(const std::string& row) {
  const nlohmann::json parsed = nlohmann::json::parse(row, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json() : parsed;
}

// A member that holds true (as a boolean or as 1).
bool Holds(const nlohmann::json& row, const char* member) {
  return row.contains(member) && (row[member] == true || row[member] == 1);
}

// The last wallet line of a run's log.
std::string LastWallet(const std::string& log) {
  std::string wallet;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.find("Session: wallet") != std::string::npos) wallet = line;
  return wallet;
}

// A new player's camp: the content's touch script hatches a dragon by merging the camp's eggs, whose
// power crosses the tower's threshold and unlocks it with its start tokens, then merges the flowers.
// A later start on the same folder keeps the unlock and the tokens, and credits nothing again.
TEST_F(TreasureTowerHost, ACampMergeCrossesTheThresholdAndTheStartTokensAreCreditedOnce) {
  constexpr std::int64_t kStart = 1'900'000'000;
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const auto play = [&](std::int64_t utc, const std::string& script, int frames) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --level Level_Home --frames " + std::to_string(frames) + " --dt 0.1 --seed 5 --utc-start " +
                                std::to_string(utc) + (script.empty() ? std::string() : " --script '" + script + "'") +
                                services.GameArguments() + " --data-dir '" + m_data.string() + "' > '" +
                                (m_dir / "run.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return Log();
  };
  const std::string script = (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_treasure_tower_unlock.touch").string();
  const std::string first = play(kStart, script, 600);
  EXPECT_EQ(host_test::Count(first, "Treasure Tower unlocked at dragon power 10"), 1u) << first;
  EXPECT_EQ(host_test::Count(first, "Level Level_Home: Dreamflower_1 merged"), 1u) << first;
  EXPECT_NE(LastWallet(first).find("TreasureTower_Token 5,"), std::string::npos) << LastWallet(first);
  // The run's clock starts years past the services', so the game server's session reads as expired
  // and the den service's list of the player's dens is refused; nothing else may fail.
  EXPECT_EQ(host_test::Count(first, "[Error]"), host_test::Count(first, "[Error] Failed to retrieve my groups")) << first;
  nlohmann::json row = RowJson(Row("TreasureTower"));
  ASSERT_TRUE(row.is_object()) << Row("TreasureTower");
  EXPECT_TRUE(Holds(row, "0")) << "unlocked: " << row.dump();
  EXPECT_TRUE(Holds(row, "9")) << "the start tokens credited: " << row.dump();
  // One merge of the five that surface the entry dialog: nothing surfaced yet.
  EXPECT_TRUE(!row.contains("7") || row["7"] == -1 || row["7"] == "-1") << row.dump();
  EXPECT_EQ(host_test::Count(first, "ModalTreasureTower_Entry"), 0u) << first;

  const std::string second = play(kStart + 3600, "", 150);
  EXPECT_EQ(host_test::Count(second, "Treasure Tower unlocked"), 0u) << second;
  EXPECT_NE(LastWallet(second).find("TreasureTower_Token 5,"), std::string::npos) << LastWallet(second);
  row = RowJson(Row("TreasureTower"));
  EXPECT_TRUE(Holds(row, "0")) << row.dump();
}

// The saved day's surfacing of the "TreasureTower" row (member 7), as a number or as decimal text;
// -1 when there is none.
std::int64_t SurfacedAt(const nlohmann::json& row) {
  if (!row.is_object() || !row.contains("7")) return -1;
  const nlohmann::json& at = row["7"];
  if (at.is_number_integer()) return at.get<std::int64_t>();
  return at.is_string() ? std::stoll(at.get<std::string>()) : -1;
}

// The entry dialog surfacing from camp merges, in the shipped camp, as a new player plays it: once the
// eggs' dragon has unlocked the tower, the visit's five merges (the three flowers, then two climbs of
// the flower chain by the chests, each a third-level merge running on into a fourth-level one) queue
// the entry dialog on top of the camp after the fifth. A second visit the same day pinches the view
// out and makes five merges on the west side (two climbs and a three) and is shown nothing; the same
// visit a day later, on a copy of the folder as the first visit left it, is shown the dialog again.
// The services' clock starts at each run's device clock, as scripts/run starts it for a run with
// --utc-start, so the game's synchronised day is the run's.
TEST_F(TreasureTowerHost, FiveCampMergesQueueTheEntryDialogOnceADay) {
  constexpr std::int64_t kDay = 86'400;
  constexpr std::int64_t kStart = 21'990 * kDay + 10 * 3600;  // 10:00 of the day
  const fs::path dayLater = m_dir / "day-later";
  const auto play = [&](const fs::path& data, const host_test::ShippedServices& services, std::int64_t utc,
                        const std::string& script, int frames, const std::string& name) {
    host_test::StoreTermsAccepted(data);
    const fs::path log = m_dir / (name + ".log");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --level Level_Home --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --utc-start " + std::to_string(utc) + " --script '" +
                                (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script).string() + "'" +
                                services.GameArguments() + " --data-dir '" + data.string() + "' > '" + log.string() +
                                "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
    return testing_support::ReadFileText(log);
  };
  const auto startServices = [](const fs::path& data, std::int64_t utc) {
    fs::create_directories(data);
    return std::make_unique<host_test::ShippedServices>(data, fs::path(), " --clock-start " + std::to_string(utc));
  };
  // The visit's merges, flower by flower, and nothing else failed: every tap landed, no merge of the
  // fifth-level flowers the climbs make, and the only error the den service's refused list (the game
  // server reads its session as expired at a device clock years past its own).
  const auto merged = [](const std::string& log, const std::map<std::string, std::size_t>& counts) {
    for (const auto& [prefab, count] : counts)
      EXPECT_EQ(host_test::Count(log, "Level Level_Home: " + prefab + " merged"), count) << prefab << "\n" << log;
    EXPECT_EQ(host_test::Count(log, "Level Level_Home: Dreamflower_5 merged"), 0u) << log;
    for (const char* skipped : {"touch script: no UI object", "[Warning] Host: touch script: "})
      EXPECT_EQ(host_test::Count(log, skipped), 0u) << "every tap landed: " << skipped << "\n" << log;
    EXPECT_EQ(host_test::Count(log, "[Error]"), host_test::Count(log, "[Error] Failed to retrieve my groups")) << log;
  };
  const char* kQueued = "TreasureTower: showing ModalTreasureTower_Entry (STACK)";
  const char* kShown = "UI: dialog shown ModalTreasureTower_Entry (STACK)";

  auto services = startServices(m_data, kStart);
  ASSERT_TRUE(services->Started()) << services->Output();
  const std::string first = play(m_data, *services, kStart, "camp_treasure_tower_merges.touch", 1000, "first");
  EXPECT_EQ(host_test::Count(first, "Treasure Tower unlocked at dragon power 10"), 1u) << first;
  EXPECT_NE(LastWallet(first).find("TreasureTower_Token 5,"), std::string::npos) << LastWallet(first);
  merged(first, {{"Dreamflower_1", 1u}, {"Dreamflower_3", 2u}, {"Dreamflower_4", 2u}});
  EXPECT_EQ(host_test::Count(first, kQueued), 1u) << first;
  EXPECT_EQ(host_test::Count(first, kShown), 1u) << first;
  // Shown after the fifth merge, not before it.
  EXPECT_GT(first.find(kShown), first.rfind("Level Level_Home: Dreamflower_4 merged")) << first;
  const std::int64_t surfaced = SurfacedAt(RowJson(Row("TreasureTower")));
  EXPECT_GE(surfaced, kStart) << "the day's surfacing saved: " << Row("TreasureTower");
  EXPECT_LT(surfaced, kStart + 3600) << Row("TreasureTower");
  services.reset();
  fs::copy(m_data, dayLater, fs::copy_options::recursive);

  // The same day: five merges, no dialog, the tokens credited once.
  services = startServices(m_data, kStart + 600);
  ASSERT_TRUE(services->Started()) << services->Output();
  const std::string second = play(m_data, *services, kStart + 600, "camp_flower_climbs_west.touch", 600, "second");
  merged(second, {{"Dreamflower_1", 0u}, {"Dreamflower_3", 2u}, {"Dreamflower_4", 3u}});
  EXPECT_EQ(host_test::Count(second, "ModalTreasureTower_Entry"), 0u) << second;
  EXPECT_EQ(host_test::Count(second, "Treasure Tower unlocked"), 0u) << second;
  EXPECT_NE(LastWallet(second).find("TreasureTower_Token 5,"), std::string::npos) << LastWallet(second);
  EXPECT_EQ(SurfacedAt(RowJson(Row("TreasureTower"))), surfaced) << Row("TreasureTower");
  services.reset();

  // A day later, from the folder as the first visit left it: the dialog again, its day saved.
  services = startServices(dayLater, kStart + kDay);
  ASSERT_TRUE(services->Started()) << services->Output();
  const std::string third = play(dayLater, *services, kStart + kDay, "camp_flower_climbs_west.touch", 600, "third");
  merged(third, {{"Dreamflower_1", 0u}, {"Dreamflower_3", 2u}, {"Dreamflower_4", 3u}});
  EXPECT_EQ(host_test::Count(third, kQueued), 1u) << third;
  EXPECT_EQ(host_test::Count(third, kShown), 1u) << third;
  EXPECT_GT(third.find(kShown), third.rfind("Level Level_Home: Dreamflower_4 merged")) << third;
  EXPECT_EQ(host_test::Count(third, "Treasure Tower unlocked"), 0u) << third;
  EXPECT_NE(LastWallet(third).find("TreasureTower_Token 5,"), std::string::npos) << LastWallet(third);
  EXPECT_GE(SurfacedAt(RowJson(RowIn(dayLater, "TreasureTower"))), kStart + kDay) << RowIn(dayLater, "TreasureTower");
}

// A run the game was closed in: the "TreasureTower" row of a fresh folder is given an open run whose
// two floors confirmed 3 tokens and 2 flowers. The next camp load grants it: the tokens in the
// wallet line, the flowers in an orb that lands in the camp, the run granted and closed. The start
// after that grants nothing again.
TEST_F(TreasureTowerHost, ARunLeftOpenIsGrantedAtTheNextCampLoadAndOnlyThen) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const auto play = [&](const std::string& name) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --level Level_Home --frames 150 --dt 0.1 --seed 5" + services.GameArguments() +
                                " --data-dir '" + m_data.string() + "' > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testing_support::ReadFileText(m_dir / (name + ".log"));
  };
  const std::string first = play("first");
  const std::string stored = host_test::SavedFileText(m_data, m_dir, ashvale::SaveData_TreasureTower::ID);
  ASSERT_FALSE(stored.empty()) << first;

  ashvale::SaveData_TreasureTower tower{ashvale::QVSyncObject(stored)};
  const auto reward = [](const char* name, std::int32_t amount) {
    ashvale::SaveData_TreasureTowerReward r;
    r.Prefab = name;
    r.Amount = amount;
    r.Rarity = ashvale::TreasureTowerRarity::Common;
    return r;
  };
  ashvale::SaveData_TreasureTowerRunInstance run;
  run.InstanceID = "host-run";
  run.ConfigID = "TT_Run_Classic";
  for (const auto& won : {reward("TreasureTower_Token_Currency", 3), reward("Dreamflower_1", 2)}) {
    ashvale::SaveData_TreasureTowerFloorInstance floor;
    floor.ConfigID = "TT_Floor_Default";
    floor.Rewards = {won};
    floor.ConfirmedRewards = {won};
    run.FloorInstances.push_back(floor);
  }
  ashvale::SaveData_TreasureTowerFloorInstance next;
  next.ConfigID = "TT_Floor_Default";
  next.Rewards = {reward("Dreamflower_1", 1)};
  run.FloorInstances.push_back(next);
  run.CompletedFloors = 2;
  tower.ActiveRunInstance = run;
  ASSERT_TRUE(host_test::SeedSavedFile(m_data, ashvale::SaveData_TreasureTower::ID, tower.Export().WriteToJson()));

  const std::string second = play("second");
  EXPECT_EQ(host_test::Count(second, "TreasureTower: A run left open is granted and closed"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "TreasureTower: the loot orb of 2 objects lands in the camp"), 1u) << second;
  EXPECT_NE(LastWallet(second).find("TreasureTower_Token 3,"), std::string::npos) << LastWallet(second);
  EXPECT_EQ(host_test::Count(second, "Trying to grant invalid"), 0u) << second;
  EXPECT_EQ(host_test::Count(second, "[Error]"), 0u) << second;
  nlohmann::json row = RowJson(Row("TreasureTower"));
  ASSERT_TRUE(row.is_object() && row.contains("2")) << Row("TreasureTower");
  EXPECT_TRUE(Holds(row["2"], "14")) << "granted: " << row["2"].dump();
  EXPECT_TRUE(Holds(row["2"], "8")) << "closed: " << row["2"].dump();
  EXPECT_FALSE(Holds(row["2"], "12")) << "the orb no longer waits: " << row["2"].dump();

  const std::string third = play("third");
  EXPECT_EQ(host_test::Count(third, "A run left open"), 0u) << third;
  EXPECT_EQ(host_test::Count(third, "loot orb of"), 0u) << third;
  EXPECT_NE(LastWallet(third).find("TreasureTower_Token 3,"), std::string::npos) << LastWallet(third);
}

// A new player's way into the tower: the content's touch script hatches the camp's second dragon,
// which unlocks the tower, then taps the tower's button in the camp HUD and the entry dialog's free
// play, and the tower loads. The save holds the free play used and the new run. The next start in the
// camp closes that run left open and grants nothing.
TEST_F(TreasureTowerHost, TheHudButtonAndTheEntryDialogsFreePlayStartARunAndTheNextCampLoadClosesIt) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const auto play = [&](const std::string& name, const std::string& script, int frames) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --level Level_Home --frames " + std::to_string(frames) + " --dt 0.1 --seed 5" +
                                (script.empty() ? std::string() : " --script '" + script + "'") + services.GameArguments() +
                                " --data-dir '" + m_data.string() + "' > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return testing_support::ReadFileText(m_dir / (name + ".log"));
  };
  const std::string script = (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_treasure_tower_entry.touch").string();
  const std::string first = play("first", script, 600);
  EXPECT_EQ(host_test::Count(first, "Treasure Tower unlocked at dragon power 10"), 1u) << first;
  EXPECT_EQ(host_test::Count(first, "TreasureTower: the HUD button opens the entry dialog"), 1u) << first;
  EXPECT_EQ(host_test::Count(first, "UI: dialog shown ModalTreasureTower_Entry"), 1u) << first;
  EXPECT_EQ(host_test::Count(first, "UI: screen InTreasureTower"), 1u) << first;
  EXPECT_EQ(host_test::Count(first, "Modal_DownloadRequired_UGUI"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "[Error]"), 0u) << first;
  EXPECT_NE(LastWallet(first).find("TreasureTower_Token 5,"), std::string::npos) << "a free play takes no token: " << LastWallet(first);
  nlohmann::json row = RowJson(Row("TreasureTower"));
  ASSERT_TRUE(row.is_object()) << Row("TreasureTower");
  ASSERT_TRUE(row.contains("6")) << row.dump();
  EXPECT_NE(row["6"], -1) << "the free play used: " << row.dump();
  ASSERT_TRUE(row.contains("2") && row["2"].is_object()) << "the new run: " << row.dump();
  EXPECT_TRUE(row["2"].contains("0")) << "its instance id: " << row["2"].dump();
  EXPECT_FALSE(Holds(row["2"], "8")) << "still open: " << row["2"].dump();

  const std::string second = play("second", "", 150);
  EXPECT_EQ(host_test::Count(second, "TreasureTower: A run left open is granted and closed"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "loot orb of"), 0u) << second;
  EXPECT_NE(LastWallet(second).find("TreasureTower_Token 5,"), std::string::npos) << LastWallet(second);
  row = RowJson(Row("TreasureTower"));
  ASSERT_TRUE(row.is_object() && row.contains("2")) << Row("TreasureTower");
  EXPECT_TRUE(Holds(row["2"], "8")) << "closed: " << row["2"].dump();
}

// The value of a "--name value" pair of the services' game arguments.
using host_test::Argument;

// A new player's first run, played as the content's touch script plays it: the camp's second dragon
// unlocks the tower, the camp HUD's button and the entry dialog's free play enter it, and on each of
// the first two floors the first-time note is closed and a jar tapped; on the third the HUD's back
// button leaves through the leave and collect dialogs. The UI dump shows each floor's jars, one per
// reward slot, and the earned list growing; back in the camp the run is granted, the second floor's
// tower tokens in the wallet and the first floor's coin in the orb that lands, and the tower's
// beacon, left out of the first camp below its dragon power, now stands in the camp.
TEST_F(TreasureTowerHost, ANewPlayerTapsAJarOnEachFloorAndLeavesWithTheRewardsThroughTheHudsBackButton) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  const std::string arguments = services.GameArguments();
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.seed = 5;
  options.dt = 0.1;
  options.frames = 1000;
  options.level = "Level_Home";
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_treasure_tower_jars.touch";
  const std::string hud = "UIPanelManager/UI Canvas/UGUI_HUD/TreasureTowerHUD(Clone)";
  // At each floor's wait for a tap: the jars' looks and the cards of the earned list, from the dump.
  struct Floor {
    std::vector<std::string> looks;
    int cards = 0;
  };
  std::vector<Floor> floors;
  bool waiting = false;
  bool visited = false;
  std::string beaconLook;
  options.beforeFrame = [&](int) {
    platform::Engine& engine = *platform::Engine::Current();
    const auto* scene = ashvale::TreasureTowerSceneManager::TryGetInstance();
    if (scene) visited = true;
    const bool nowWaiting = scene && scene->State() == ashvale::TreasureTowerViewState::WaitingForInput;
    if (nowWaiting && !waiting) {
      Floor floor;
      for (int i = 0; i < 4; ++i) {
        const std::string jar = hud + "/JarSetView/JarSlot_" + std::to_string(i) + "/Jar_" + std::to_string(i) + "/StateSwitch/";
        floor.looks.push_back(platform::UIDump::FindObject(engine, jar + "Default") ? "Default"
                              : platform::UIDump::FindObject(engine, jar + "Hidden") ? "Hidden"
                                                                                    : "other");
      }
      if (platform::GameObject* list = platform::UIDump::FindObject(
              engine, hud + "/RightTweenAnchor/EarnedRewardsParentRoot/EarnedRewardsRoot/EarnedRewardsScrollView/Content"))
        for (platform::Transform* card : list->transform().children()) floor.cards += card->gameObject().activeSelf() ? 1 : 0;
      floors.push_back(floor);
    }
    waiting = nowWaiting;
    if (visited && !scene)
      if (auto* beacon = engine.FindObjectOfType<ashvale::TreasureTowerBeacon>(); beacon && beacon->NotificationStates)
        beaconLook = beacon->NotificationStates.Get()->State();
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string all;
  for (const auto& entry : log.Entries()) all += entry.message + "\n";
  EXPECT_EQ(host_test::Count(all, "Treasure Tower unlocked at dragon power 10"), 1u) << all;
  EXPECT_EQ(host_test::Count(all, "Beacons: TreasureTower_Beacon is not placed (dragon power"), 1u) << all;
  EXPECT_EQ(host_test::Count(all, "UI: screen InTreasureTower"), 1u) << all;
  EXPECT_EQ(host_test::Count(all, "Host: touch script: no UI object"), 0u) << all;
  // Each floor's jars: one per reward slot of the run's first floors (three, three, then four).
  ASSERT_GE(floors.size(), 3u) << all;
  EXPECT_EQ(floors[0].looks, (std::vector<std::string>{"Default", "Default", "Default", "Hidden"}));
  EXPECT_EQ(floors[1].looks, (std::vector<std::string>{"Default", "Default", "Default", "Hidden"}));
  EXPECT_EQ(floors[2].looks, (std::vector<std::string>{"Default", "Default", "Default", "Default"}));
  // The earned list: nothing, the first floor's coin, then the second floor's tokens beside it.
  EXPECT_EQ(floors[0].cards, 0);
  EXPECT_EQ(floors[1].cards, 1);
  EXPECT_EQ(floors[2].cards, 2);
  EXPECT_EQ(host_test::Count(all, "UI: dialog shown ModalTreasureTower_ConfirmLeave"), 1u) << all;
  EXPECT_EQ(host_test::Count(all, "UI: dialog shown ModalTreasureTower_CollectRewards"), 1u) << all;
  // The run's funnel reaches the analytics with its steps and the tower's texts: a jar clicked on
  // a standard floor, and the enumerations never left as numbers.
  bool jarClicked = false;
  for (const ashvale::AnalyticsEvent& event : ashvale::host_tests::LoggedAnalytics(all, "treasure_tower_funnel")) {
    SCOPED_TRACE(event.data.ToJson());
    for (const char* key : {"step", "type", "source", "play_status", "floor_type", "currency_type", "visible_status"}) {
      const std::string value = event.data.at(key);
      EXPECT_TRUE(value.empty() || value.find_first_not_of("0123456789") != std::string::npos) << key << " " << value;
    }
    jarClicked = jarClicked || (event.data.at("step") == "click_jar" && event.data.at("floor_type") == "standard");
  }
  EXPECT_TRUE(jarClicked) << all.substr(0, 4000);
  // Back in the camp: the run granted and closed, its objects in the orb, the beacon standing.
  EXPECT_EQ(host_test::Count(all, "TreasureTower: the loot orb of 1 objects lands in the camp"), 1u) << all;
  EXPECT_EQ(host_test::Count(all, "Beacons: TreasureTower_Beacon is placed"), 1u) << all;
  EXPECT_EQ(beaconLook, "HasCurrency") << "the beacon in the camp, unlocked, with the start tokens to play";
  // The camp's music table names a track the audio does not have; nothing else may fail.
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) ADD_FAILURE() << "unexpected error line: " << line;
  nlohmann::json row = RowJson(Row("TreasureTower"));
  ASSERT_TRUE(row.is_object() && row.contains("2")) << Row("TreasureTower");
  EXPECT_TRUE(Holds(row["2"], "14")) << "granted: " << row["2"].dump();
  EXPECT_TRUE(Holds(row["2"], "8")) << "closed: " << row["2"].dump();
  // A free play takes no token; the second floor's two tokens are credited on top of the five to start.
  EXPECT_NE(LastWallet(all).find("TreasureTower_Token 7,"), std::string::npos) << LastWallet(all);
}

// A new player's first run climbed to its top as the content's touch script plays it: the camp
// HUD's button and the entry dialog's free play enter the tower, the intro shows the top floor and
// scrolls down to the first floor; on each of the six floors a jar is tapped (the treasure rooms'
// congratulations closed and the rooms left without their bonus draws); on the top floor the cage
// opens on the third tap and the prizes are claimed. Back in the camp the grand prize lands in the
// orb.
TEST_F(TreasureTowerHost, ANewPlayerClimbsEveryFloorOpensTheCageWithThreeTapsAndTakesTheGrandPrizeHome) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  const std::string arguments = services.GameArguments();
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  // A seed whose first run is the six-floor one with no zomblin on any floor (the tower draws its
  // runs from a stream of its own, so the seed alone decides).
  options.seed = 3;
  options.dt = 0.1;
  options.frames = 1400;
  options.level = "Level_Home";
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_treasure_tower_climb.touch";
  const std::string panel = "UIPanelManager/UI Canvas/UGUI_HUD/TreasureTowerHUD(Clone)/StateSwitch/TopFloorInteraction/"
                            "TreasureTowerTopFloorPopup(Clone)";
  // The view states the visit went through, each once in a row, and what the top floor's panel showed.
  std::vector<ashvale::TreasureTowerViewState> states;
  std::vector<std::string> floors;
  std::vector<std::string> tapsLeft;
  bool cageOpenAtClaim = true;
  options.beforeFrame = [&](int) {
    platform::Engine& engine = *platform::Engine::Current();
    const auto* scene = ashvale::TreasureTowerSceneManager::TryGetInstance();
    if (!scene) return;
    if (states.empty() || states.back() != scene->State()) states.push_back(scene->State());
    const std::string floor = scene->CurrentFloor() ? scene->CurrentFloor()->PrefabName : std::string();
    if (!floor.empty() && (floors.empty() || floors.back() != floor)) floors.push_back(floor);
    for (const char* left : {"3", "2", "1", "0"})
      if (platform::UIDump::FindObject(engine, panel + "/Content/TapsLeftStateSwitch/" + left) &&
          (tapsLeft.empty() || tapsLeft.back() != left))
        tapsLeft.push_back(left);
    if (scene->State() == ashvale::TreasureTowerViewState::WaitingForClaimTopFloorRewards)
      cageOpenAtClaim = platform::UIDump::FindObject(engine, panel + "/Content/CageContainer") != nullptr;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string all;
  for (const auto& entry : log.Entries()) all += entry.message + "\n";
  EXPECT_EQ(host_test::Count(all, "UI: screen InTreasureTower"), 1u) << all;
  EXPECT_EQ(host_test::Count(all, "Host: touch script: no UI object"), 0u) << all;
  EXPECT_EQ(host_test::Count(all, "is under"), 0u) << all;
  // The intro's floors from the top floor down, then a floor change through a transition floor to
  // each floor, a zoom into the treasure room and one to the top floor.
  const std::vector<std::string> climbed{"TT_TopFloor_Classic", "TT_IntroTopFloor_Classic", "TT_TransitionFloor_Classic",
                                         "TT_Floor_Classic",    "TT_TransitionFloor_Classic", "TT_Floor_Classic",
                                         "TT_TransitionFloor_Classic", "TT_Floor_Classic", "BaseTreasureTowerJackpotFloor",
                                         "TT_Floor_Classic",    "TT_TransitionFloor_Classic", "TT_Floor_Classic",
                                         "BaseTreasureTowerSuperJackpotFloor", "TT_TopFloor_Classic"};
  EXPECT_EQ(floors, climbed) << all;
  const auto count = [&states](ashvale::TreasureTowerViewState state) { return std::count(states.begin(), states.end(), state); };
  EXPECT_EQ(count(ashvale::TreasureTowerViewState::TransitionFloor), 6);
  EXPECT_EQ(count(ashvale::TreasureTowerViewState::AnimateTopFloorInteraction), 3);
  EXPECT_EQ(tapsLeft, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_FALSE(cageOpenAtClaim) << "the third tap opened the cage";
  EXPECT_EQ(host_test::Count(all, "UI: dialog shown ModalTreasureTower_CollectRewards"), 1u) << all;
  EXPECT_EQ(host_test::Count(all, "Beacons: TreasureTower_Beacon is placed"), 1u) << all;
  // Back in the camp the grand prize is among the orb's objects.
  std::string orb;
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);)
    if (line.find("TreasureTower: the loot orb of") != std::string::npos) orb = line;
  EXPECT_NE(orb.find("Gem_Chest_1"), std::string::npos) << all;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) ADD_FAILURE() << "unexpected error line: " << line;
  nlohmann::json row = RowJson(Row("TreasureTower"));
  ASSERT_TRUE(row.is_object() && row.contains("2")) << Row("TreasureTower");
  EXPECT_TRUE(Holds(row["2"], "14")) << "granted: " << row["2"].dump();
  EXPECT_TRUE(Holds(row["2"], "8")) << "closed: " << row["2"].dump();
}

// A new player's run whose third floor holds a zomblin (the run the seed deals), played by touch:
// the zomblin panel's pay button pays the gems to go on and the floor shows the three jars left, or
// the HUD's back button leaves through the panel and the run ends granting nothing.
struct ZomblinPlay {
  const char* script;
  bool pays;
};

void PlayZomblinRun(const ZomblinPlay& play, const fs::path& dataDir,
                    const std::function<std::string(const std::string&)>& savedRow) {
  {
    fs::create_directories(dataDir);
    host_test::ShippedServices services(dataDir);
    ASSERT_TRUE(services.Started()) << services.Output();
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    const std::string arguments = services.GameArguments();
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    options.dataDir = dataDir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    // The seed deals this player a run with a zomblin on its third floor.
    options.seed = 20;
    options.dt = 0.1;
    options.frames = 1400;
    options.level = "Level_Home";
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / play.script;
    const std::string hud = "UIPanelManager/UI Canvas/UGUI_HUD/TreasureTowerHUD(Clone)";
    const std::string panel = hud + "/StateSwitch/WaitingForZomblinResponse/TreasureTowerZomblinPopup(Clone)";
    std::vector<ashvale::TreasureTowerViewState> states;
    std::vector<std::vector<std::string>> floorsLooks;
    bool payShown = false;
    std::string noZomblins;
    bool waiting = false;
    options.beforeFrame = [&](int) {
      platform::Engine& engine = *platform::Engine::Current();
      const auto* scene = ashvale::TreasureTowerSceneManager::TryGetInstance();
      if (!scene) return;
      if (states.empty() || states.back() != scene->State()) states.push_back(scene->State());
      if (scene->State() == ashvale::TreasureTowerViewState::WaitingForZomblinResponse) {
        payShown = platform::UIDump::FindObject(engine, panel + "/PayToContinueButtonContainer/BT_PayToContinue") != nullptr;
        if (const platform::GameObject* label = platform::UIDump::FindObject(engine, panel + "/NoZomblinsLabel"))
          if (const auto* text = label->GetComponent<platform::TextLabel>()) noZomblins = text->text();
      }
      const bool nowWaiting = scene->State() == ashvale::TreasureTowerViewState::WaitingForInput;
      if (nowWaiting && !waiting) {
        std::vector<std::string> looks;
        for (int i = 0; i < 4; ++i) {
          const std::string jar = hud + "/JarSetView/JarSlot_" + std::to_string(i) + "/Jar_" + std::to_string(i) + "/StateSwitch/";
          looks.push_back(platform::UIDump::FindObject(engine, jar + "Default") ? "Default"
                          : platform::UIDump::FindObject(engine, jar + "Hidden") ? "Hidden"
                                                                                : "other");
        }
        floorsLooks.push_back(looks);
      }
      waiting = nowWaiting;
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    std::string all;
    for (const auto& entry : log.Entries()) all += entry.message + "\n";
    EXPECT_EQ(host_test::Count(all, "Host: touch script: no UI object"), 0u) << all;
    EXPECT_EQ(host_test::Count(all, "is under"), 0u) << all;
    EXPECT_EQ(std::count(states.begin(), states.end(), ashvale::TreasureTowerViewState::WaitingForZomblinResponse), 1) << all;
    EXPECT_TRUE(payShown) << "purchases are open: the pay button shows";
    // The floors kept free of zomblins, in the player's language.
    EXPECT_NE(noZomblins.find('3'), std::string::npos) << noZomblins;
    EXPECT_EQ(noZomblins.find("Dialogs/"), std::string::npos) << noZomblins;
    const std::string wallet = LastWallet(all);
    for (const std::string& line : log.Errors())
      if (line.find("Unknown music track index") == std::string::npos) ADD_FAILURE() << "unexpected error line: " << line;
    nlohmann::json row = RowJson(savedRow("TreasureTower"));
    ASSERT_TRUE(row.is_object() && row.contains("2")) << savedRow("TreasureTower");
    EXPECT_TRUE(Holds(row["2"], "8")) << "closed: " << row["2"].dump();
    if (play.pays) {
      // The three jars left after the zomblin's, then the treasure room's and the fifth floor's.
      ASSERT_EQ(floorsLooks.size(), 6u) << all;
      EXPECT_EQ(floorsLooks[3], (std::vector<std::string>{"Hidden", "Default", "Default", "Default"}));
      EXPECT_NE(wallet.find("Premium 190,"), std::string::npos) << "10 gems paid: " << wallet;
      EXPECT_EQ(host_test::Count(all, "UI: dialog shown ModalTreasureTower_CollectRewards"), 1u) << all;
      EXPECT_EQ(host_test::Count(all, "TreasureTower: the loot orb of"), 1u) << all;
    } else {
      EXPECT_EQ(floorsLooks.size(), 3u) << all;
      EXPECT_EQ(host_test::Count(all, "UI: dialog shown ModalTreasureTower_ConfirmLeave"), 1u) << all;
      EXPECT_EQ(host_test::Count(all, "UI: dialog shown ModalTreasureTower_CollectRewards"), 0u) << all;
      EXPECT_EQ(host_test::Count(all, "TreasureTower: the loot orb of"), 0u) << all;
      EXPECT_NE(wallet.find("Premium 200,"), std::string::npos) << wallet;
      EXPECT_NE(wallet.find("TreasureTower_Token 5,"), std::string::npos) << "the second floor's tokens not granted: " << wallet;
      EXPECT_EQ(host_test::Count(all, "UI: screen InTreasureTower"), 1u) << all;
    }
  }
}

TEST_F(TreasureTowerHost, AZomblinIsPaidOffToGoOnAndTheFloorShowsTheThreeJarsLeft) {
  PlayZomblinRun({"camp_treasure_tower_zomblin_pay.touch", true}, m_data, [this](const std::string& file) { return Row(file); });
}

TEST_F(TreasureTowerHost, TheBackButtonLeavesThroughTheZomblinPanelAndTheRunGrantsNothing) {
  PlayZomblinRun({"camp_treasure_tower_zomblin_leave.touch", false}, m_data, [this](const std::string& file) { return Row(file); });
}

}  // namespace
