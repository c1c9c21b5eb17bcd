// A merge counted into the current missions of seven beacons (one per beacon type, three tasks
// each) and the "BeaconMission" file saved through the save facade and the SQLite sync manager,
// against a plain loop doing the same target matching and counting over the same missions and
// writing the same record's JSON with one prepared statement inside a transaction.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "app/AshvaleAppConfig.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "game/GameActionHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sqlite/SqliteDatabase.h"
#include "save/sync/QVSyncManager.h"

namespace {

using namespace ashvale;

// Has no members of its own: it only gives the sync manager's factory a component on a live game
// object to take as its host.
struct Host : platform::Component {};

// These are the keys of the seeded missions, while kTemplates supplies the prefab names of the
// beacons. No code pairs the two arrays by index, but the plain loop skips a mission whose type no
// beacon prefab converts to, so a type added here needs a prefab name there.
constexpr FeatureBeaconType kTypes[] = {
    FeatureBeaconType::GrindingEvent, FeatureBeaconType::Season,    FeatureBeaconType::CampEvent,
    FeatureBeaconType::DragonHouse,   FeatureBeaconType::DragonMissions, FeatureBeaconType::CloudIsle,
    FeatureBeaconType::Arcadia};
constexpr const char* kTemplates[] = {"Grinding_Event_Beacon", "RoyalPass_Beacon",   "Camp_Event_Beacon",
                                      "DragonHome_Beacon",     "DragonMissions_Beacon", "CloudIsle_Beacon",
                                      "Arcadia_Beacon"};

BeaconMissionTask Task(GameActionTypeID action, const char* target) {
  BeaconMissionTask task;
  task.Type = BeaconTaskType::Action;
  task.Action = static_cast<std::int32_t>(action);
  task.Target = target;
  // One merge adds 1 to a task in the plain loop, so an amount of a billion stays out of reach and
  // the missions remain unfinished throughout the run.
  task.Amount = 1'000'000'000;
  return task;
}

// Seven missions, each with a task the merge counts, one of another action and one of a category.
std::shared_ptr<SaveData_BeaconMissionProgress> Seeded() {
  // Each call builds a separate record, so counts made by one benchmark never show up in the
  // other.
  auto record = std::make_shared<SaveData_BeaconMissionProgress>();
  for (FeatureBeaconType type : kTypes) {
    BeaconMission mission;
    // With a merge of Dreamflower_1, the first task matches on action and target, the second drops
    // out on its action, and the third has the right action and so gets as far as the target
    // check. Progress below holds one zero per task, so its length has to follow this list.
    mission.Tasks = std::vector<BeaconMissionTask>{Task(GameActionTypeID::Match, "Dreamflower_1"),
                                                   Task(GameActionTypeID::HarvestFrom, "Dreamflower_1"),
                                                   Task(GameActionTypeID::Match, "Dragons")};
    mission.All = true;
    mission.RewardPrefab = "Chest_Red_1";
    (*record->Missions)[type] = mission;
    (*record->Progress)[type] = {0, 0, 0};
  }
  return record;
}

std::vector<FeatureBeaconExperiment> Beacons() {
  std::vector<FeatureBeaconExperiment> beacons;
  for (const char* name : kTemplates) {
    FeatureBeaconExperiment beacon;
    beacon.Prefab = name;
    beacon.Levels = std::vector<FeatureBeaconLevelExperiment>{{0, 3, "Chest_Red_1", 3}};
    beacons.push_back(beacon);
  }
  return beacons;
}

// The process id keeps simultaneous runs apart. The two benchmarks use separate subfolders,
// "facade" and "raw", so they do not write to the same database file.
std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ashvale-bench-beacons-" + std::to_string(::getpid()));
  return folder;
}

std::shared_ptr<MatchObjectDefinition> Flower() {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = "Dreamflower_1";
  definition->Categories = std::vector<CategoryID>{CategoryID::Fruit};
  return definition;
}

// Each iteration registers one merge, which reaches the manager through the static action event.
// The manager's save callback starts a facade save, and engine frames run until that task
// completes, so the timing covers those frames too.
void BM_ManagerCountsAndSaves(benchmark::State& state) {
  std::filesystem::create_directories(Folder() / "facade");
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = Folder() / "facade", .contentDir = {}});
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  IQVSyncManager* manager =
      QVSyncManager::CreateLegacyInstance((Folder() / "facade" / "av_db.db").string(), "av_db", host, true);
  manager->LoadGameState([](bool) {});

  // Empty until the first save. It is declared before the manager because the save callback writes
  // to it by reference, and locals are destroyed in reverse order.
  std::optional<platform::Task<bool>> last;
  BeaconMissionServices services;
  services.campDragonPower = [] { return 100; };
  services.load = [] { return Seeded(); };
  services.save = [&last](std::shared_ptr<SaveData_BeaconMissionProgress> record) {
    last.emplace(QVSaveLoad::TrySave(std::move(record), false));
  };
  const std::vector<FeatureBeaconExperiment> beacons = Beacons();
  // The lambda returns by value, so each call copies the beacon list, whereas the plain loop reads
  // its own vector in place.
  services.beaconsData = [&beacons] { return beacons; };
  BeaconMissionManager missions(std::move(services));
  missions.Init();
  DrawnObject* flower = engine.CreateGameObject("Dreamflower_1")->AddComponent<DrawnObject>();
  flower->SetDefinition(Flower());
  for (auto _ : state) {
    GameActionHandler::RegisterAction(GameActionTypeID::Match, flower, 1);
    while (last && !last->IsCompleted()) engine.RunFrames(1, 0.016);
    if (manager->ErrorCode()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  // The event is static and outlives this function, while the manager listening to it is a local.
  // Both resets run before the locals go, so neither the event nor the sync manager's instance is
  // carried into the next call; the library may call a benchmark function several times.
  GameActionHandler::OnAction.RemoveAllListeners();
  QVSyncManager::ResetInstance();
}
BENCHMARK(BM_ManagerCountsAndSaves)->Unit(benchmark::kMicrosecond);

bool Exec(sqlite3* handle, const char* sql) {
  return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_PlainLoopAndRawWrite(benchmark::State& state) {
  std::filesystem::create_directories(Folder() / "raw");
  SqliteTable table("storage", "file", SqliteFieldType::String);
  table.AddField("data", SqliteFieldType::String, false);
  SqliteDatabase database(SqliteSchema(SqliteDatabaseInfo::FromPath((Folder() / "raw" / "av_db.db").string()), table));
  sqlite3* handle = database.Connection()->NativeHandle();
  const auto record = Seeded();
  const auto definition = Flower();
  const std::vector<FeatureBeaconExperiment> beacons = Beacons();
  const char* sql = "INSERT OR REPLACE INTO storage (file, data) VALUES (?1, ?2);";
  for (auto _ : state) {
    bool counted = false;
    for (auto& [type, mission] : *record->Missions) {
      for (auto& task : *mission.Tasks) {
        // The action comparison is cheap and comes first, so the target rule runs just for Match
        // tasks.
        if (task.Action != static_cast<std::int32_t>(GameActionTypeID::Match) ||
            !BeaconMissionRules::IsTargetRelevant(task, *definition))
          continue;
        bool known = false;
        // Once a beacon matches, the short circuit stops further conversions: a mission matched by
        // the third beacon costs three, not seven.
        for (const auto& beacon : beacons) known = known || FeatureBeaconTypeFromPrefab(beacon.Prefab) == type;
        if (!known) continue;
        task.Progress += 1;
        counted = true;
      }
    }
    if (!counted) continue;
    // Progress carries over between iterations, so the record is exported afresh each time with
    // its new counts.
    const std::string text = record->Export().WriteToJson();
    sqlite3_stmt* statement = nullptr;
    // If BEGIN fails, nothing is prepared and the statement stays null, which sqlite3_finalize
    // accepts as a no-op.
    bool ok = Exec(handle, "BEGIN IMMEDIATE;") && sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_bind_text(statement, 1, "BeaconMission", -1, SQLITE_STATIC);
      // SQLITE_STATIC makes SQLite read the buffer without copying it, so text has to stay alive
      // and unchanged until the step is done.
      sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      ok = sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    if (!ok || !Exec(handle, "COMMIT;")) {
      state.SkipWithError("raw transaction failed");
      break;
    }
  }
}
BENCHMARK(BM_PlainLoopAndRawWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int result =
      bench_support::RunWithRatios(argc, argv, {{"BM_ManagerCountsAndSaves", "BM_PlainLoopAndRawWrite"}});
  // The error_code overload does not throw on a file system error, so a failed cleanup leaves the
  // benchmark's exit code as it was.
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  return result;
}
