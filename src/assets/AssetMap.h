#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetBundleLogger.h"
#include "assets/AssetMapObject.h"
#include "platform/engine/Routine.h"

namespace ashvale {

// The one asset map of the process: which bundle holds each asset, and the map version under which
// the bundles live on the content network. Load chooses among the built-in map, a downloaded map
// and the cached copy of the last downloaded one; the remote path runs as a routine on the scene
// attachment. Main thread only.
class AssetMap {
 public:
  enum class State : std::int32_t { NotLoaded = 0, Loading = 1, Loaded = 2 };
  enum class AssetSourceId : std::int32_t { L = 0, R = 1, C = 2, O = 3 };

  // Caps on the downloads, counted as decoded: the version pointer is one decimal number; the map
  // lists every bundle with its assets. A longer answer fails the download while it arrives.
  static constexpr std::size_t kMaxVersionAnswerBytes = 64 * 1024;
  static constexpr std::size_t kMaxAssetMapBytes = 4 * 1024 * 1024;

  static void Load();
  static void Reload();
  static bool IsLoaded() { return Held().loadState == State::Loaded; }
  static State LoadState() { return Held().loadState; }
  static std::int64_t GetVersion();
  static AssetSourceId VersionSource;
  // "{source letter}_{version}", as the map records it under "asset_map_version".
  static std::string VersionText();

  static bool TryGetBundleInfoForAsset(std::string_view assetName, AssetMapBundleRef& bundle);
  static AssetMapBundleRef TryGetBundleInfo(std::string_view bundleName);
  static std::vector<std::string> GetAssetList();
  static std::vector<std::string> GetAllAssetBundleNames();
  static std::shared_ptr<const AssetMapObject> LoadedMap() { return Held().assetMap; }

  // The built-in map, read and parsed on each call, or none.
  static std::shared_ptr<const AssetMapObject> GetAssetMapFromResources();
  // Deletes the cached copy and saves the preferences at once.
  static void ClearCache();
  static void SetLogger(std::shared_ptr<AssetBundleLoggerWrapper> logger);

  static const char* StateName(State state);
  static const char* SourceLetter(AssetSourceId source);
  // Stops a running load and forgets the map (tests, and the start of Reload).
  static void Unload();

  // The loaded map, its asset lookup, its state, the logger and the running remote load: those of
  // the game context in use, else the process ones. New ones hold no map; letting go of them stops
  // their remote load.
  struct Kept {
    Kept() = default;
    ~Kept();
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

    std::shared_ptr<const AssetMapObject> assetMap;
    std::map<std::string, AssetMapBundleRef, std::less<>> assetDictionary;
    State loadState = State::NotLoaded;
    std::shared_ptr<AssetBundleLoggerWrapper> logger;
    platform::RoutineHandle routine;
  };

 private:
  static AssetBundleLoggerWrapper& Logger();
  static std::shared_ptr<const AssetMapObject> ReadCachedAssetMap();
  static void LoadLocalAssetMap(std::shared_ptr<const AssetMapObject> cached,
                                std::shared_ptr<const AssetMapObject> local);
  static void FinalizeAssetMap(std::shared_ptr<const AssetMapObject> map, AssetSourceId source);
  static platform::Routine LoadRemoteAssetMap(std::uint64_t generation);
  static platform::Routine GetAssetMapVersionFromRemote(std::shared_ptr<std::int64_t> version);
  struct RemoteMap {
    bool ok = false;
    std::string json;
    std::shared_ptr<const AssetMapObject> map;
  };
  static platform::Routine GetAssetMapFromRemote(std::int64_t version, std::shared_ptr<RemoteMap> result);

  static Kept& Held();

  // Counts the unloads of every map: a remote load started before one ends without effect.
  static inline std::uint64_t s_generation = 0;
};

inline AssetMap::AssetSourceId AssetMap::VersionSource = AssetMap::AssetSourceId::L;

// The decimal value of the text (optional sign, surrounding white space), or none.
std::optional<std::int64_t> ParseDecimalInt64(std::string_view text);
// The first count characters (UTF-8 code points) of the text.
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace ashvale
