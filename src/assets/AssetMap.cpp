/*
 * Chooses one asset map and answers lookups from it. Load either settles at once on the cached or
 * built-in map, or attaches a routine that asks the server for a version number, downloads that
 * map if it is newer than both local ones, and otherwise falls back to them. Both paths end in
 * FinalizeAssetMap, which publishes the map, its lookup table and the Loaded state together.
 * Because the remote path is suspended while it waits, it compares the generation it started with
 * after each wait and gives up if Unload has run meanwhile.
 */
#include "assets/AssetMap.h"

#include <cctype>
#include <charconv>

#include "assets/AssetBundleNames.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetBundleWebRequest.h"
#include "core/ContextSlot.h"
#include "core/SceneAttachment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NetworkReachabilityName.h"
#include "platform/web/WebRequest.h"

namespace ashvale {
namespace {

std::string AppVersion() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->application().version : std::string();
}

// One GET of the url on the frame clock's time-out (0: none), refused past maxBytes. Empty error on
// success.
struct Exchange {
  std::unique_ptr<platform::WebRequest> request;
  std::string error;
  std::string body;
};

// Runs one exchange and leaves its result in out, which the caller shares because a routine hands
// back no value here. After it ends, either error is set or body holds the answer, which may
// itself be empty.
platform::Routine Fetch(std::string url, double timeoutSeconds, std::size_t maxBytes, std::shared_ptr<Exchange> out) {
  if (!IsAllowedDownloadUrl(url)) {
    out->error = "Refused to download over an insecure connection (https or loopback only)";
    co_return;
  }
  out->request = platform::WebRequest::Get(url);
  out->request->SetMaxDownloadBytes(maxBytes);
  out->request->SendWebRequest();
  const double start = AssetBundleRealtime();
  bool timedOut = false;
  // The lambda refers to locals of this routine, which stay alive in its frame while it is
  // suspended. Completion is tested before the clock, so an answer arriving in the same poll as
  // the time-out still counts.
  co_await platform::WaitUntil{[&] {
    if (out->request->isDone()) return true;
    timedOut = timeoutSeconds > 0.0 && AssetBundleRealtime() - start >= timeoutSeconds;
    return timedOut;
  }};
  if (timedOut && !out->request->isDone()) {
    out->error = "Request timeout";
  } else if (out->request->isNetworkError() || out->request->isHttpError()) {
    out->error = out->request->error().empty() ? "Request failed" : out->request->error();
  } else {
    out->body = out->request->downloadText();
  }
  out->request.reset();  // disposes of the request (aborting it after a time-out)
}

}  // namespace

// Accepts only a text that is a number from end to end: " +42\n" gives 42, while "12a", an empty
// text and 9223372036854775808 (one above the largest 64-bit value) give none.
std::optional<std::int64_t> ParseDecimalInt64(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative values, which bytes from 0x80 up have
  // where char is signed.
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // std::from_chars takes a leading minus but no plus, so one plus is dropped here; a second one
  // is refused below.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Each round takes one lead byte and then the continuation bytes (10xxxxxx) after it, so the cut
// never falls inside a well-formed character. For the bytes C3 A9 21 and a count of 1, pos stops
// at 2. A text shorter than count comes back whole.
std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return std::string(text.substr(0, pos));
}

const char* AssetMap::StateName(State state) {
  switch (state) {
    case State::NotLoaded:
      return "NotLoaded";
    case State::Loading:
      return "Loading";
    case State::Loaded:
      return "Loaded";
  }
  return "NotLoaded";
}

const char* AssetMap::SourceLetter(AssetSourceId source) {
  switch (source) {
    case AssetSourceId::L:
      return "L";
    case AssetSourceId::R:
      return "R";
    case AssetSourceId::C:
      return "C";
    case AssetSourceId::O:
      return "O";
  }
  return "L";
}

AssetMap::Kept::~Kept() {
  if (routine) SceneAttachment::KillRoutine(routine);
}

// Looked up on every call, so each use gets the state of the context current at that moment.
AssetMap::Kept& AssetMap::Held() { return ContextSlot<Kept>::Current(); }

// Creates the fallback on first use, so the reference is valid even if SetLogger was never called
// or was given null.
AssetBundleLoggerWrapper& AssetMap::Logger() {
  if (!Held().logger) Held().logger = AssetBundleLoggerWrapper::CreateFallback();
  return *Held().logger;
}

void AssetMap::SetLogger(std::shared_ptr<AssetBundleLoggerWrapper> logger) {
  Held().logger = std::move(logger);
}

void AssetMap::Load() {
  // Only an unloaded map may start loading; a second call reports the error and leaves the running
  // load or the loaded map as it is.
  if (Held().loadState != State::NotLoaded) {
    Logger().LogError(std::string("Trying to load asset map again! If this was intentional, use Reload() instead. "
                                  "Current state: ") +
                      StateName(Held().loadState));
    return;
  }
  Held().loadState = State::Loading;
  platform::Engine* engine = platform::Engine::Current();
  const auto reachability =
      engine ? engine->application().internetReachability : platform::NetworkReachability::NotReachable;
  Logger().RecordKey("network", platform::NetworkReachabilityName(reachability));
  if (AssetBundleUtility::IsAssetBundleDownloadEnabled()) {
    // The generation is passed by value at the start, so the routine can later tell whether an
    // Unload has come in between.
    Held().routine = SceneAttachment::AttachRoutine(LoadRemoteAssetMap(s_generation));
  } else {
    // This path does not wait: if either map reads, the state is Loaded by the time Load returns.
    LoadLocalAssetMap(ReadCachedAssetMap(), GetAssetMapFromResources());
  }
}

// Raises the generation and kills the routine, so a remote load under way cannot publish its map
// over a later one. The logger is kept for the next load.
void AssetMap::Unload() {
  ++s_generation;
  if (Held().routine) SceneAttachment::KillRoutine(Held().routine);
  Held().routine = {};
  Held().loadState = State::NotLoaded;
  Held().assetMap.reset();
  Held().assetDictionary.clear();
}

void AssetMap::Reload() {
  Unload();
  Load();
}

std::int64_t AssetMap::GetVersion() {
  return Held().assetMap ? Held().assetMap->version : 0;
}

// A map of version 42 from source R reads "R_42"; before the first load the text is "L_0".
std::string AssetMap::VersionText() {
  return std::string(SourceLetter(VersionSource)) + "_" + std::to_string(GetVersion());
}

// On a miss the caller's bundle is left untouched, so the return value must be tested first.
bool AssetMap::TryGetBundleInfoForAsset(std::string_view assetName, AssetMapBundleRef& bundle) {
  const auto it = Held().assetDictionary.find(assetName);
  if (it == Held().assetDictionary.end()) return false;
  bundle = it->second;
  return true;
}

AssetMapBundleRef AssetMap::TryGetBundleInfo(std::string_view bundleName) {
  return Held().assetMap ? Held().assetMap->TryGetBundleInfo(bundleName) : nullptr;
}

// The names come out in sorted order, since the dictionary is a std::map.
std::vector<std::string> AssetMap::GetAssetList() {
  std::vector<std::string> names;
  for (const auto& [name, bundle] : Held().assetDictionary) names.push_back(name);
  return names;
}

std::vector<std::string> AssetMap::GetAllAssetBundleNames() {
  std::vector<std::string> names;
  if (Held().assetMap) {
    for (const auto& bundle : Held().assetMap->bundles) names.push_back(bundle->name);
  }
  return names;
}

// A missing engine, an empty file name, an absent asset and an empty text all take the same
// reported path; a text that does not parse is only warned about. In each case the caller gets
// null and must be ready for it.
std::shared_ptr<const AssetMapObject> AssetMap::GetAssetMapFromResources() {
  const std::string name = AssetBundleUtility::GetAssetMapFilenameWithoutExtension();
  platform::Engine* engine = platform::Engine::Current();
  std::optional<platform::TextAsset> asset;
  if (engine && !name.empty()) asset = engine->resources().LoadText(name);
  if (!asset || asset->text.empty()) {
    Logger().LogException("AssetMapException", "Failed to load asset map from resources: file not found: " + name,
                          nullptr, true);
    return nullptr;
  }
  auto parsed = AssetMapObject::Parse(asset->text);
  if (!parsed) {
    Logger().LogWarning("Built-in asset map " + name + " does not read: " + parsed.error);
    return nullptr;
  }
  return parsed.map;
}

std::shared_ptr<const AssetMapObject> AssetMap::ReadCachedAssetMap() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  const std::string text = engine->preferences().GetString(AssetBundleUtility::GetAssetMapPersistenceKey());
  // An empty text counts as having no cached copy and is not logged, unlike a text that fails to
  // parse.
  if (text.empty()) return nullptr;
  auto parsed = AssetMapObject::Parse(text);
  if (!parsed) {
    Logger().LogWarning("Cached asset map does not read: " + parsed.error);
    return nullptr;
  }
  return parsed.map;
}

void AssetMap::ClearCache() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  engine->preferences().DeleteKey(AssetBundleUtility::GetAssetMapPersistenceKey());
  engine->preferences().SaveSoon();
}

void AssetMap::LoadLocalAssetMap(std::shared_ptr<const AssetMapObject> cached,
                                 std::shared_ptr<const AssetMapObject> local) {
  // A tie goes to the cached map: cached 12 against built-in 12 picks C, and cached 11 against
  // built-in 12 picks L. With only one of the two present, that one is used whatever its version.
  if (cached && (!local || cached->version >= local->version)) {
    FinalizeAssetMap(std::move(cached), AssetSourceId::C);
  } else if (local) {
    FinalizeAssetMap(std::move(local), AssetSourceId::L);
  }
  // Neither: the missing built-in map was reported; the map stays loading.
}

// The map must not be null, as its version is read at once. The lookup table is built from the
// stored map, so the two always belong together, and Loaded is set only after both are in place.
void AssetMap::FinalizeAssetMap(std::shared_ptr<const AssetMapObject> map, AssetSourceId source) {
  Logger().RecordKey("asset_map_version", std::string(SourceLetter(source)) + "_" + std::to_string(map->version));
  VersionSource = source;
  Held().assetMap = std::move(map);
  Held().assetDictionary = Held().assetMap->CreateAssetLookupTable();
  Held().loadState = State::Loaded;
  // Drops the handle of the finished load, so a later Unload does not try to kill it.
  Held().routine = {};
}

// Settles the version first, from the override or the server, and only then decides whether a
// download is worthwhile. An override is downloaded even when it is older than the local maps: 9
// is fetched although 12 is cached.
platform::Routine AssetMap::LoadRemoteAssetMap(std::uint64_t generation) {
  std::int64_t remoteVersion = -1;
  bool overridden = false;
  const std::string overrideText = AssetBundleUtility::AssetVersionOverride();
  if (!overrideText.empty()) {
    if (const auto version = ParseDecimalInt64(overrideText)) {
      remoteVersion = *version;
      overridden = true;
    } else {
      // Not a number: taken as no override, so the load still completes.
      Logger().LogWarning("Ignoring the asset version override \"" + FirstCharacters(overrideText, 32) +
                          "\": not a decimal number");
    }
  }
  if (!overridden) {
    // Starts at -1 so that a failed query fails the remoteVersion > 0 test below and the local
    // maps are used.
    auto fetched = std::make_shared<std::int64_t>(-1);
    co_await GetAssetMapVersionFromRemote(fetched);
    remoteVersion = *fetched;
  }
  // An Unload or Reload may have run during the wait; going on would overwrite the state of the
  // newer load.
  if (generation != s_generation) co_return;
  Logger().RecordKey("remote_assetmap_version", std::to_string(remoteVersion));

  auto cached = ReadCachedAssetMap();
  auto local = GetAssetMapFromResources();
  // The server's number must be above every local map present: 15 against cached 12 and built-in
  // 14 downloads, 14 against built-in 14 does not.
  const bool newer = remoteVersion > 0 && (!cached || cached->version < remoteVersion) &&
                     (!local || local->version < remoteVersion);
  if (overridden || newer) {
    auto remote = std::make_shared<RemoteMap>();
    co_await GetAssetMapFromRemote(remoteVersion, remote);
    if (generation != s_generation) co_return;
    if (remote->ok) {
      platform::Engine* engine = platform::Engine::Current();
      if (engine) {
        // The text is stored as received, and only after it has parsed, so the next
        // ReadCachedAssetMap reads the same map. It replaces the earlier cached copy even when it
        // came from an override.
        engine->preferences().SetString(AssetBundleUtility::GetAssetMapPersistenceKey(), remote->json);
        engine->preferences().SaveSoon();
      }
      FinalizeAssetMap(remote->map, overridden ? AssetSourceId::O : AssetSourceId::R);
    } else {
      // Both maps are read anew, so a ClearCache made during the download counts in this choice.
      LoadLocalAssetMap(ReadCachedAssetMap(), GetAssetMapFromResources());
    }
    co_return;
  }
  Logger().LogWarning("Choose local assetmap over remote: remote=" + std::to_string(remoteVersion) +
                      ", cached=" + (cached ? std::to_string(cached->version) : std::string()) +
                      ", local=" + (local ? std::to_string(local->version) : std::string()));
  LoadLocalAssetMap(std::move(cached), std::move(local));
}

// Tries up to three times, one frame apart, counting a failed exchange and an answer that is not a
// number alike. Success writes the number and returns; after the third failure the version is -1
// and one exception is logged with the details of every try.
platform::Routine AssetMap::GetAssetMapVersionFromRemote(std::shared_ptr<std::int64_t> version) {
  const std::string branch = AssetBundleUtility::BuildBranch();
  // With app version 1.2 the path ends in "/version/1.2"; with a branch named dev it ends in
  // "/version/dev/1.2".
  const std::string url = branch.empty() ? AssetBundleUtility::EndPointUrl() + "/version/" + AppVersion()
                                         : AssetBundleUtility::EndPointUrl() + "/version/" + branch + "/" + AppVersion();
  int triesLeft = 3;
  ErrorKeys errors;
  while (true) {
    // Each try gets a new Exchange, so no error or body from an earlier try is carried over.
    auto exchange = std::make_shared<Exchange>();
    co_await Fetch(url, AssetBundleUtility::Timeouts().versionPointerSeconds, kMaxVersionAnswerBytes, exchange);
    if (!exchange->error.empty()) {
      Logger().LogWarning("Failed to fetch assetmap version: " + exchange->error + " - URL: " + url);
      --triesLeft;
      // The count of tries left makes the key unique: failures are filed under suffixes 2, 1 and
      // 0, and none overwrites another.
      errors["assetmap_error_" + std::to_string(triesLeft)] = exchange->error + " - URL: " + url;
    } else if (const auto parsed = exchange->body.empty() ? std::nullopt : ParseDecimalInt64(exchange->body)) {
      *version = *parsed;
      co_return;
    } else {
      const std::string detail = exchange->body + " url: " + url;
      const ErrorKeys keys{{"assetmap_invalid", detail}};
      Logger().SendErrorEvent("InvalidAssetMapVersion", "Server returned invalid assetmap version", &keys);
      --triesLeft;
      errors["assetmap_invalid_" + std::to_string(triesLeft)] = "Server returned invalid assetmap version: " + detail;
    }
    if (triesLeft <= 0) break;
    co_await platform::NextFrame{};
  }
  Logger().LogException("AssetMapFail", "Failed to fetch assetmap version", &errors, true);
  *version = -1;
}

// Makes a single try, so the first failure ends the loop. The result's ok flag stays false on
// failure, and the caller then falls back to the local maps.
platform::Routine AssetMap::GetAssetMapFromRemote(std::int64_t version, std::shared_ptr<RemoteMap> result) {
  const std::string url = AssetBundleUtility::EndPointUrl() + "/" + std::to_string(version) + "/" +
                          AssetBundleUtility::GetAssetMapFilename();
  int triesLeft = 1;
  ErrorKeys errors;
  while (true) {
    auto exchange = std::make_shared<Exchange>();
    co_await Fetch(url, AssetBundleUtility::Timeouts().mapDocumentSeconds, kMaxAssetMapBytes, exchange);
    if (!exchange->error.empty()) {
      Logger().LogWarning("Failed to download remote assetmap: " + exchange->error);
      --triesLeft;
      errors["assetmap_error_" + std::to_string(triesLeft)] = exchange->error;
    } else {
      auto parsed = AssetMapObject::Parse(exchange->body);
      if (parsed) {
        result->ok = true;
        // The body is moved only after parsing has succeeded; the failure branch below still needs
        // it for its report.
        result->json = std::move(exchange->body);
        result->map = std::move(parsed.map);
        co_return;
      }
      Logger().LogWarning("Remote asset map does not read: " + parsed.error);
      // Only the first 128 characters go into the event, as the body may be as long as
      // kMaxAssetMapBytes.
      const ErrorKeys keys{{"assetmap_json", FirstCharacters(exchange->body, 128)}};
      Logger().SendErrorEvent("InvalidAssetMap", "Invalid remote assetmap json", &keys);
      --triesLeft;
      errors["assetmap_json_" + std::to_string(triesLeft)] = "Invalid remote assetmap json";
    }
    if (triesLeft <= 0) break;
    co_await platform::NextFrame{};
  }
  Logger().LogException("AssetMapException", "Failed to download remote assetmap", &errors, true);
}

}  // namespace ashvale
