// ashvale-save: looks into a local save database and runs the sync manager on it.
//
//   ashvale-save (--db FILE | --data-dir DIR) rows          every row, "<file>\t<data>", by file id
//   ashvale-save (--db FILE | --data-dir DIR) load          the game's start-up load (an empty database
//                                                           starts a new player), then the rows
//   ashvale-save (--db FILE | --data-dir DIR) clear FILE... clears the files through the sync manager with
//                                                           file protection on, then the rows
//
// With --data-dir the database is where the game would open it in that data folder. Exit code 0 on
// success, 1 when the database cannot be read or the sync manager stops with an error (its code and
// message on stderr), 2 for wrong arguments.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/PersistencyService.h"
#include "save/PlayerPrefsAdapter.h"
#include "save/sync/QVSaveStorage.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace {

using namespace ashvale;

struct ToolHost : platform::Component {};

int PrintRows(const std::string& dbPath) {
  const auto table = QVSaveStorage::GetStorageTable(dbPath);
  if (!table) {
    std::cerr << "ashvale-save: cannot read the save database " << dbPath << "\n";
    return 1;
  }
  for (const auto& [file, data] : *table) std::cout << file << "\t" << data << "\n";
  return 0;
}

// Runs the sync manager on the database for one operation and a few frames; the error it stopped
// with, if any.
std::optional<std::string> RunManager(platform::Engine& engine, const SqliteDatabaseInfo& info,
                                      const std::string& command, const std::vector<std::string>& files) {
  AshvaleAppConfig::InitApplicationSettings();
  auto* host = engine.CreateGameObject("Game")->AddComponent<ToolHost>();
  std::optional<std::string> failure;
  IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance(info.dbPath, info.dbName, host, true);
  manager->SubscribeSyncError([&failure](const std::string& code, const std::string& message) {
    if (!failure) failure = code + ": " + message;
  });
  std::optional<bool> done;
  if (command == "load") {
    manager->LoadGameState([&done](bool ok) { done = ok; });
  } else {
    auto transaction = std::make_shared<QVSyncAction>(SyncType::Synchronous);
    for (const std::string& file : files) transaction->Add(std::make_shared<SyncAction_ClearFile>(file));
    manager->ApplyActionToGameState(transaction, [&done](bool ok) { done = ok; });
  }
  engine.RunFrames(3, 1.0 / 60.0);
  if (!failure && done != true) failure = "the " + command + " did not succeed";
  QVSyncManager::ResetInstance();
  return failure;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"ashvale-save: the rows of a local save database"};
  std::string dbFile;
  std::string dataDir;
  std::string command;
  std::vector<std::string> files;
  bool verbose = false;
  auto* dbOption = cli.add_option("--db", dbFile, "The save database file");
  auto* dirOption = cli.add_option("--data-dir", dataDir, "The data folder whose save database is used");
  dbOption->excludes(dirOption);
  cli.add_flag("--verbose", verbose, "Echo the log to stderr");
  cli.add_option("command", command, "rows, load or clear")
      ->required()
      ->check(CLI::IsMember({"rows", "load", "clear"}));
  cli.add_option("files", files, "The file ids to clear");
  CLI11_PARSE(cli, argc, argv);
  if (dbFile.empty() && dataDir.empty()) {
    std::cerr << "ashvale-save: give --db or --data-dir\n";
    return 2;
  }
  if (command == "clear" && files.empty()) {
    std::cerr << "ashvale-save: clear needs the file ids to clear\n";
    return 2;
  }
  platform::EngineLog::SetConsoleEcho(verbose);

  platform::EngineOptions options;
  if (!dataDir.empty()) {
    // As the game does at start: the data folder is made when missing.
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
      std::cerr << "ashvale-save: cannot create the data folder " << dataDir << ": " << error.message() << "\n";
      return 1;
    }
    options.dataDir = dataDir;
  }
  platform::Engine engine(options);
  SqliteDatabaseInfo info = SqliteDatabaseInfo::FromPath(dbFile);
  if (!dataDir.empty()) {
    PersistencyService preferences(
        std::vector<std::shared_ptr<IDataStoreAdapter>>{std::make_shared<PlayerPrefsAdapter>(OnlyUseStrings::No, "")});
    preferences.Awake();
    info = QVSaveStorage::DatabaseInfo(preferences);
    if (info.dbPath.empty()) {
      std::cerr << "ashvale-save: the save database's folder cannot be found\n";
      return 1;
    }
  }
  if (command == "rows") return PrintRows(info.dbPath);
  if (const std::optional<std::string> failure = RunManager(engine, info, command, files)) {
    std::cerr << "ashvale-save: error " << *failure << "\n";
    return 1;
  }
  return PrintRows(info.dbPath);
}
