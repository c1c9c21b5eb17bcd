// Entries of the readers of stored or downloaded bytes that the game meets at start-up: the save
// database's rows and the typed loads of them, the player record, the engine's preferences file and
// the store on it, the touch script, the typed sheet loaders, the bundle cache with each asset's
// reader, the cached asset map and the migration of older binary files.
#include "StoredBytesEntries.h"

#include <sqlite3.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/Context.h"
#include "assets/AssetBundle.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetMap.h"
#include "board/data/ChainSetDefinition.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/ExcelTextDataObject.h"
#include "core/LoadedXmlData.h"
#include "economy/LootTable.h"
#include "game/CinematicsData.h"
#include "game/EggNestChestMap.h"
#include "game/GoalManager.h"
#include "game/LevelDataManager.h"
#include "game/LevelRecordReaders.h"
#include "game/LevelSaveFile.h"
#include "game/creatures/DragonBreedLoader.h"
#include "game/creatures/EnemyScenarioDefinition.h"
#include "game/creatures/ProjectileDefinition.h"
#include "game/creatures/SleepingTimeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Texture.h"
#include "platform/engine/TouchScript.h"
#include "save/PlayerPrefsAdapter.h"
#include "save/QVSyncObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_InnerMetrics.h"
#include "save/records/SaveData_LevelStats.h"
#include "save/records/SaveData_ObjectDefState.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Settings.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale::fuzz {
namespace {

namespace fs = std::filesystem;

// A save (a writer of stored text) that lets an exception out is a finding: the game's quit path
// and its pauses save through these, and nothing may escape from them.
template <class F>
void MustNotThrow(const char* what, F&& write) {
  try {
    write();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s threw: %s\n", what, error.what());
    std::abort();
  }
}

// A scratch folder of this process, emptied for each input (in memory where the machine has it, so
// the database's syncs cost nothing).
fs::path Scratch(std::string_view name) {
  static const fs::path root = [] {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
    return base / ("ashvale-fuzz-" + std::to_string(::getpid()));
  }();
  const fs::path dir = root / std::string(name);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The text up to the first line feed, and the rest after it.
std::pair<std::string_view, std::string_view> SplitFirstLine(std::string_view text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return {text, {}};
  return {text.substr(0, end), text.substr(end + 1)};
}

// --- The save database's rows at start-up ---

// A component the sync manager runs its routine on.
struct RoutineHost : platform::Component {};

platform::Component& SyncHost() {
  static platform::Component* host = [] {
    AshvaleAppConfig::InitApplicationSettings();
    LevelRecordReaders::Register();
    return platform::Engine::Get().CreateGameObject("FuzzSyncHost")->AddComponent<RoutineHost>();
  }();
  return *host;
}

// The rows ("<file id>\t<text>", one a line) as the storage table of a new database file.
bool WriteRows(const fs::path& dbFile, std::string_view text, std::vector<std::string>& ids) {
  sqlite3* handle = nullptr;
  if (sqlite3_open(dbFile.c_str(), &handle) != SQLITE_OK) {
    sqlite3_close(handle);
    return false;
  }
  bool ok = sqlite3_exec(handle, "CREATE TABLE storage (file TEXT PRIMARY KEY, data TEXT NOT NULL);", nullptr, nullptr,
                         nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO storage (file, data) VALUES (?, ?);", -1, &insert,
                                nullptr) == SQLITE_OK;
  while (ok && !text.empty()) {
    auto [line, rest] = SplitFirstLine(text);
    text = rest;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, tab);
    const std::string_view data = line.substr(tab + 1);
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert) == SQLITE_DONE) ids.emplace_back(id);
  }
  sqlite3_finalize(insert);
  sqlite3_close(handle);
  return ok;
}

template <class T>
void LoadTyped(const std::string& fileId) {
  const QVSaveLoad::LoadResult<T> loaded = QVSaveLoad::TryLoad<T>(fileId);
  if (loaded.record) (void)loaded.record->Export().WriteToJson();
}

int SavedRows(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    platform::Component& host = SyncHost();
    const fs::path dir = Scratch("saved_rows");
    const fs::path db = dir / "av_db.db";
    std::vector<std::string> ids;
    if (!WriteRows(db, Text(data, size), ids)) return;
    QVSyncManager::CreateLegacyInstance(std::make_unique<QVSyncManagerSQLite>(db.string(), "av_db"), &host, true);
    struct Reset {
      ~Reset() { QVSyncManager::ResetInstance(); }
    } reset;
    bool loaded = false;
    QVSyncManager::Peek()->LoadGameState([&loaded](bool ok) { loaded = ok; });
    if (!loaded) return;
    // What the load steps read, each through its own typed load: none of them may throw.
    LoadTyped<SaveData_PlayerData>(SaveData_PlayerData::ID);
    LoadTyped<SaveData_Settings>(SaveData_Settings::ID);
    LoadTyped<SaveData_Tutorial>(SaveData_Tutorial::ID);
    LoadTyped<SaveData_ObjectDefState>("_ObjectDefState");
    LoadTyped<SaveData_InnerMetrics>("_InnerMetrics");
    LoadTyped<SaveData_OwnedMonsters>(std::string(SaveData_OwnedMonsters::ID));
    LoadTyped<SaveData_HomeStats>(std::string(SaveData_HomeStats::ID));
    LoadTyped<SaveData_BringHome>(QVSaveLoad::kBringHomeFile);
    for (const std::string& id : ids) {
      if (id.empty() || id.front() == '_' || QVSaveLoad_Generated::RecordTypeOf(id)) continue;
      if (id.ends_with(QVSaveLoad::kStatsSuffix)) {
        LoadTyped<SaveData_LevelStats>(id);
        continue;
      }
      (void)QVSaveLoad::LoadLevelVersion(id);
      const LevelSaveFile::ReadResult level = LevelSaveFile::Read(id);
      if (level.record) (void)level.record->Export().WriteToJson();
    }
  });
}

// --- The player record from its text ---

int PlayerRecord(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const QVSyncObject sync(Text(data, size));
    SaveData_PlayerData record;
    record.Import(sync);
    MustNotThrow("the player record's text", [&] { (void)record.Export().WriteToJson(); });
    // Its texts reach the preferences (the den-chest ids among them) as they were stored: the
    // preferences' save must keep every one of them, whatever their bytes.
    static const fs::path file = Scratch("player_record") / "preferences.json";
    platform::Preferences preferences(file);
    preferences.DeleteAll();
    for (const std::string& key : sync.GetKeys()) {
      const QVSyncValue value = sync.GetValue<QVSyncValue>(key);
      if (value.IsText()) preferences.SetString(key, value.Text());
    }
    MustNotThrow("the preferences' save", [&] {
      if (!preferences.Save()) {
        std::fprintf(stderr, "the preferences' save failed\n");
        std::abort();
      }
    });
  });
}

// --- The engine's preferences file and the store on it ---

int PreferencesFile(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    // The file's text, then (after the first line feed) a value the game stores as it came.
    const auto [fileText, stored] = SplitFirstLine(Text(data, size));
    const fs::path dir = Scratch("preferences_file");
    WriteFile(dir / "preferences.json", fileText);
    platform::EngineOptions options;
    options.dataDir = dir;
    {
      platform::Engine engine(options);
      PlayerPrefsAdapter store(OnlyUseStrings::No, "");
      for (const std::string& key : store.GetKeys()) {
        (void)store.HasKey(key);
        (void)store.Get(key, std::nullopt);
      }
      (void)engine.preferences().Entries();
      store.SetString("fuzz_stored", stored, PreferenceFlush::Later);
      store.SetInt("fuzz_count", static_cast<int>(size), PreferenceFlush::Later);
      MustNotThrow("the store's persist", [&] { store.PersistData(); });
      MustNotThrow("the preferences' save", [&] { (void)engine.preferences().Save(); });
    }  // the engine's end saves once more
    // What was saved reads back.
    const platform::Preferences again(dir / "preferences.json");
    if (!again.HasKey("fuzz_count")) {
      std::fprintf(stderr, "a saved preferences file did not read back\n");
      std::abort();
    }
  });
}

// --- The touch script ---

int TouchScriptText(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] { (void)platform::ParseTouchScript(Text(data, size)); });
}

// --- The typed sheet loaders ---

int TypedSheets(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    const platform::TextAsset asset{"_Data_Fuzz", std::string(Text(data, size))};
    const platform::TextAsset* const assets[] = {&asset};
    ExcelTextDataObject sheet;
    if (!sheet.LoadFromTextAssets("_Data_Fuzz", assets)) return;
    // Each loader reads the same sheet as its own; each one's failure is its own.
    const auto each = [](auto&& load) {
      try {
        load();
      } catch (const std::exception&) {
      }
    };
    each([&] { (void)LevelDataManager::LoadSheet(&sheet, ""); });
    each([&] { (void)GoalManager::LoadSheet(sheet); });
    GoalManager::ClearAllGoals();
    LevelDataManager::Clear();
    each([&] { (void)LootTable::LoadLootTables(&sheet); });
    LootTable::ClearRegistry();
    each([&] { (void)ProjectileDefinition::LoadProjectileDefinitions(&sheet); });
    ProjectileDefinition::Clear();
    each([&] { (void)EnemyScenarioDefinition::LoadEnemyScenarioDefs(&sheet); });
    EnemyScenarioDefinition::Clear();
    each([&] { SleepingTimeData::LoadData(sheet); });
    SleepingTimeData::Clear();
    each([&] { (void)CinematicsData::LoadData(sheet); });
    each([&] { (void)EggNestChestMap::Load(sheet); });
    each([&] { (void)DragonBreedLoader::Load(sheet); });
    each([&] { (void)ChainSetDefinition::LoadAllChainSetDefinitions(&sheet, &sheet); });
    each([&] { (void)MatchRecipe::LoadRecipes(&sheet, ""); });
    MatchRecipe::CleanUp();
    MatchObjectDefinition::ClearAllDefinitions();
  });
}

// --- The bundle cache and each asset's reader ---

void ReadAsset(const BundleAsset& asset) {
  switch (asset.type) {
    case BundleAssetType::Image: {
      const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(asset.data.data()),
                                                asset.data.size());
      (void)platform::ReadImageHeader(bytes);
      platform::Texture2D texture(1, 1, platform::TextureFormat::ARGB32, false);
      (void)texture.LoadImage(bytes);
      break;
    }
    case BundleAssetType::Template:
      (void)platform::Engine::Get().HasTemplate(asset.data);
      break;
    default: {
      // A text: a sheet, a level map or tileset, or a document.
      const platform::TextAsset text{asset.name, asset.data};
      const platform::TextAsset* const texts[] = {&text};
      ExcelTextDataObject sheet;
      (void)sheet.LoadFromTextAssets(asset.name, texts);
      XmlDataItem root;
      (void)LoadedXmlData::BuildLoadedXmlData(asset.data, root);
      break;
    }
  }
}

int BundleCacheFile(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    (void)Scratch("bundle_cache");
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    if (!AssetBundleCache::Store("fuzz_bundle", 1, bytes, error)) return;
    // The cached file read back with its right CRC, every asset through its reader.
    const std::uint32_t crc = static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
    const AssetBundleCache::ReadResult read = AssetBundleCache::Read("fuzz_bundle", 1, crc == 0 ? 1 : crc);
    if (read.bundle) {
      for (const std::string& name : read.bundle->GetAllAssetNames()) {
        if (const auto asset = read.bundle->LoadAsset(name, BundleAssetType::Any)) ReadAsset(*asset);
      }
    }
    // And with a CRC that does not match: refused and deleted.
    if (AssetBundleCache::Store("fuzz_bundle", 2, bytes, error))
      (void)AssetBundleCache::Read("fuzz_bundle", 2, crc + 1);
    (void)AssetBundleCache::ClearCache();
  });
}

// --- The cached asset map ---

int CachedAssetMap(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    // Never downloads here: the cached map against the built-in one.
    static const bool offline = [] {
      Context& context = Context::GetInstance();
      context.CreateContext(AssetBundleUtility::kContext, ForceOverride::No);
      (void)context.PutData(AssetBundleUtility::kContext, "downloadEnabledByProject", false, IfExists::Update);
      return true;
    }();
    (void)offline;
    platform::Preferences& preferences = platform::Engine::Get().preferences();
    preferences.SetString(AssetBundleUtility::GetAssetMapPersistenceKey(), std::string(Text(data, size)));
    AssetMap::Unload();
    AssetMap::Load();
    for (const std::string& bundle : AssetMap::GetAllAssetBundleNames()) (void)AssetMap::TryGetBundleInfo(bundle);
    for (const std::string& asset : AssetMap::GetAssetList()) {
      AssetMapBundleRef bundle;
      (void)AssetMap::TryGetBundleInfoForAsset(asset, bundle);
    }
    AssetMap::Unload();
    preferences.DeleteKey(AssetBundleUtility::GetAssetMapPersistenceKey());
  });
}

// --- The migration's dispatch of older binary files ---

int BinaryMigration(const std::uint8_t* data, std::size_t size) {
  return Guarded([&] {
    (void)SyncHost();  // the level records' readers are registered
    if (size == 0) return;
    // The first byte picks the file: every file of the table, a level, its statistics and its
    // carried items.
    static const std::vector<std::string> files = [] {
      std::vector<std::string> ids;
      for (const auto& [id, type] : QVSaveLoad_Generated::fileIdTypeLookup) ids.emplace_back(id);
      ids.emplace_back("Level_3");
      ids.emplace_back("Level_3_stats");
      ids.emplace_back(std::string(QVSaveLoad::BRING_TO_LEVEL) + "Level_3");
      ids.emplace_back("Level_Home_homeStats");
      return ids;
    }();
    const std::string& fileId = files[data[0] % files.size()];
    const QVSaveLoad::BinaryFiles binary{{fileId, QVSaveLoad::Bytes(data + 1, data + size)}};
    for (const auto& [id, object] : QVSaveLoad::DeserializeBinarySaveDataIntoSyncObjects(binary))
      MustNotThrow("a migrated file's text", [&] { (void)object.WriteToJson(); });
  });
}

}  // namespace

const std::array<FuzzEntry, 8>& StoredBytesEntries() {
  static constexpr std::array<FuzzEntry, 8> entries{{
      {"saved_rows", &SavedRows},
      {"player_record", &PlayerRecord},
      {"preferences_file", &PreferencesFile},
      {"touch_script", &TouchScriptText},
      {"typed_sheets", &TypedSheets},
      {"bundle_cache", &BundleCacheFile},
      {"cached_asset_map", &CachedAssetMap},
      {"binary_migration", &BinaryMigration},
  }};
  return entries;
}

}  // namespace ashvale::fuzz
