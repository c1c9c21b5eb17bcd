/*
 * Answers where bundles come from and under which names, combining settings from the game context
 * with the detected platform. Values that are costly or should stay stable are read on first use
 * and kept in the state that Held() returns, and later calls reuse them. The platform feeds the
 * download address, the asset-map names and the packaged paths, so it should be settled before
 * those are asked for. InstallPackagedContent replaces the packaged sources and drops what was
 * kept from the earlier ones.
 */
#include "assets/AssetBundleUtility.h"

#include <algorithm>

#include "app/Context.h"
#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundle.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleNames.h"
#include "assets/AssetMap.h"
#include "assets/PrefabDB.h"
#include "core/ContextSlot.h"
#include "platform/engine/Engine.h"

namespace ashvale {

AssetBundleUtility::Kept& AssetBundleUtility::Held() { return ContextSlot<Kept>::Current(); }
namespace {

// Accepts the value as a std::string or as a C string; a null C string and a missing key both give
// empty text.
std::string ContextText(const char* key) {
  const Context& context = Context::GetInstance();
  if (const auto* text = context.GetDataAs<std::string>(AssetBundleUtility::kContext, key)) return *text;
  if (const auto* chars = context.GetDataAs<const char*>(AssetBundleUtility::kContext, key))
    return *chars ? *chars : "";
  return {};
}

bool HasContextKey(const char* key) {
  return Context::GetInstance().ContainsData(AssetBundleUtility::kContext, key);
}

bool ContextBool(const char* key, bool fallback) {
  if (const auto* value = Context::GetInstance().GetDataAs<bool>(AssetBundleUtility::kContext, key)) return *value;
  return fallback;
}

std::int32_t ContextInt(const char* key, std::int32_t fallback) {
  if (const auto* value = Context::GetInstance().GetDataAs<std::int32_t>(AssetBundleUtility::kContext, key))
    return *value;
  return fallback;
}

// Running one step past the end flushes a last line that has no line break. Empty lines and lines
// starting with # are dropped: "core\r\n# note\nui" gives "core" and "ui".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size() || text[i] == '\n' || text[i] == '\r';
    if (!end) {
      line += text[i];
      continue;
    }
    if (!line.empty() && line.front() != '#') lines.push_back(line);
    line.clear();
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
  }
  return lines;
}

}  // namespace

// Joins base and platform folder with a single slash, so a base ending in "content//" gives
// "content/Android". The default is used only when the key is absent, not when its text is empty.
// The joined text is kept, so a platform set afterwards does not change it.
std::string AssetBundleUtility::EndPointUrl() {
  if (Held().endpointUrl.empty()) {
    std::string base = HasContextKey("endpointurl") ? ContextText("endpointurl") : kDefaultEndPointBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();  // the platform folder adds its own slash
    Held().endpointUrl = base + "/" + GetPlatformName();
  }
  return Held().endpointUrl;
}

// Empty text doubles as "not read yet", so the context is asked again on each call until it
// supplies a value.
std::string AssetBundleUtility::BuildBranch() {
  if (Held().buildBranch.empty()) Held().buildBranch = ContextText("buildbranch");
  return Held().buildBranch;
}

std::string AssetBundleUtility::AssetVersionOverride() {
  if (Held().assetVersionOverride.empty()) Held().assetVersionOverride = ContextText("assetVersionOverride");
  return Held().assetVersionOverride;
}

bool AssetBundleUtility::DownloadEnabledByProject() {
  return ContextBool("downloadEnabledByProject", true);
}

bool AssetBundleUtility::UseBundleQueue() {
  return ContextBool("useBundleQueue", false);
}

std::int32_t AssetBundleUtility::MaxConcurrentDownloads() {
  return ContextInt("maxConcurrentDownloads", 3);
}

std::int32_t AssetBundleUtility::MaxBundleRetries() {
  return ContextInt("maxBundleRetries", 5);
}

bool AssetBundleUtility::EnableNimbrelAnalytics() {
  return ContextBool("enableNimbrelAnalytics", true);
}

// The forced switch wins over everything else, and having no engine counts as having no network.
bool AssetBundleUtility::IsAssetBundleDownloadEnabled() {
  if (Held().forceDisableDownloads) return false;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || engine->application().internetReachability == platform::NetworkReachability::NotReachable)
    return false;
  return DownloadEnabledByProject();
}

void AssetBundleUtility::ForceDisableDownloads(bool disable) {
  Held().forceDisableDownloads = disable;
}

// These texts are also the folder names in the download address and the packaged path, so changing
// one moves where bundles are looked for.
const char* AssetBundleUtility::PlatformText(AssetBundlePlatform platform) {
  switch (platform) {
    case AssetBundlePlatform::Undefined:
      return "Undefined";
    case AssetBundlePlatform::iOS:
      return "iOS";
    case AssetBundlePlatform::Android:
      return "Android";
    case AssetBundlePlatform::Amazon:
      return "Amazon";
    case AssetBundlePlatform::OSX:
      return "OSX";
    case AssetBundlePlatform::Windows:
      return "Windows";
  }
  return "Undefined";
}

// Detects only iOS and Android from the engine's platform name; the other platforms must be set
// through SetAssetBundlePlatform. A failed detection is not kept, so the next call tries again and
// logs again.
AssetBundlePlatform AssetBundleUtility::GetAssetBundlePlatform() {
  if (Held().currentPlatform == AssetBundlePlatform::Undefined) {
    platform::Engine* engine = platform::Engine::Current();
    const std::string name = engine ? engine->application().platform : std::string();
    if (name == "iPhone" || name == "IPhonePlayer") {
      Held().currentPlatform = AssetBundlePlatform::iOS;
    } else if (name == "Android") {
      Held().currentPlatform = AssetBundlePlatform::Android;
    } else {
      Logger().LogError("Unsupported asset bundle platform: " + name);
      return AssetBundlePlatform::Undefined;
    }
    Logger().LogWarning(std::string("Auto-detected asset bundle platform: ") + PlatformText(Held().currentPlatform));
  }
  return Held().currentPlatform;
}

std::string AssetBundleUtility::GetPlatformName() {
  const AssetBundlePlatform current = GetAssetBundlePlatform();
  if (current == AssetBundlePlatform::Undefined) {
    Logger().LogError(std::string("Unsupported asset bundle platform: ") + PlatformText(current));
    return {};
  }
  return PlatformText(current);
}

// The letter must match the "suffix" of the packing list: with "a", Android looks for the
// "assetmap_a.json" that the packer wrote.
std::string AssetBundleUtility::GetPlatformSuffix() {
  switch (GetAssetBundlePlatform()) {
    case AssetBundlePlatform::iOS:
      return "i";
    case AssetBundlePlatform::Android:
      return "a";
    case AssetBundlePlatform::Amazon:
      return "z";
    case AssetBundlePlatform::OSX:
      return "x";
    case AssetBundlePlatform::Windows:
      return "w";
    case AssetBundlePlatform::Undefined:
      break;
  }
  Logger().LogError("Unsupported asset bundle platform: Undefined");
  return {};
}

std::string AssetBundleUtility::GetAssetMapFilename() {
  return "assetmap_" + GetPlatformSuffix() + ".json";
}

std::string AssetBundleUtility::GetAssetMapFilenameWithoutExtension() {
  return "assetmap_" + GetPlatformSuffix();
}

std::string AssetBundleUtility::GetAssetMapPersistenceKey() {
  return "AV_ASSETMAP_JSON_" + GetPlatformSuffix();
}

// Setting a platform twice is logged as an error, yet the new value still takes effect.
void AssetBundleUtility::SetAssetBundlePlatform(AssetBundlePlatform platform) {
  if (Held().currentPlatform != AssetBundlePlatform::Undefined) {
    Logger().LogError(std::string("Setting asset bundle platform to ") + PlatformText(platform) +
                      ", but it was already defined as " + PlatformText(Held().currentPlatform));
  }
  Held().currentPlatform = platform;
  Logger().LogWarning(std::string("Set asset bundle platform: ") + PlatformText(platform));
}

// The log line itself runs the detection again, so on a recognised platform the value is already
// filled in when this returns.
void AssetBundleUtility::ResetAssetBundlePlatform() {
  Held().currentPlatform = AssetBundlePlatform::Undefined;
  Logger().LogWarning(std::string("Set asset bundle platform: ") + PlatformText(GetAssetBundlePlatform()));
}

// The packaged copy counts only if its version and crc equal those of the given entry and the
// baked list names it. If the entry has moved on to another version, the answer is false even
// though an older copy is packaged.
bool AssetBundleUtility::IsAssetBundleBaked(const AssetMapBundle* bundle) {
  if (!bundle || bundle->name.empty()) return false;
  // The outer optional records that the lookup was made and the inner pointer whether a map was
  // found, so a missing map is not searched for again.
  if (!Held().bakedAssetMap) Held().bakedAssetMap = AssetMap::GetAssetMapFromResources();
  if (!*Held().bakedAssetMap) return false;
  const auto baked = (*Held().bakedAssetMap)->TryGetBundleInfo(bundle->name);
  if (!baked || baked->version != bundle->version || baked->crc != bundle->crc) return false;
  const auto& names = GetBakedAssetBundleNames();
  return std::find(names.begin(), names.end(), bundle->name) != names.end();
}

// A list resource that exists but is empty gives no names; the PrefabDB names are used only when
// there is no resource or no engine. The returned reference points into the kept state, so do not
// hold it across InstallPackagedContent.
const std::vector<std::string>& AssetBundleUtility::GetBakedAssetBundleNames() {
  if (!Held().bakedAssetBundleNames) {
    platform::Engine* engine = platform::Engine::Current();
    std::optional<platform::TextAsset> list;
    if (engine) list = engine->resources().LoadText(kBakedBundlesResource);
    Held().bakedAssetBundleNames = list ? SplitLines(list->text) : PrefabDB::CoreAssetBundleNames();
  }
  return *Held().bakedAssetBundleNames;
}

// A baked bundle is reported as not cached, whatever the cache holds.
bool AssetBundleUtility::IsAssetBundleCached(std::string_view bundleName) {
  const auto entry = AssetMap::TryGetBundleInfo(bundleName);
  if (!entry || IsAssetBundleBaked(entry.get())) return false;
  return AssetBundleCache::IsVersionCached(bundleName, entry->version);
}

// A name refused by IsSafeBundleName gives an empty path, so callers must check for that before
// opening a file.
std::filesystem::path AssetBundleUtility::GetPathToStreamingAssetsBundle(std::string_view bundleName) {
  if (!IsSafeBundleName(bundleName)) return {};
  return PackagedFilesFolder() / GetPlatformName() / std::string(bundleName);
}

std::uint64_t AssetBundleUtility::GetTotalBytes(const std::vector<AssetMapBundleRef>& bundles) {
  std::uint64_t total = 0;
  for (const auto& bundle : bundles) total += bundle ? bundle->bytes : 0;
  return total;
}

// Unknown names add nothing, a repeated name is added each time, and dependencies are not
// included.
std::uint64_t AssetBundleUtility::GetTotalBytes(const std::vector<std::string>& bundleNames) {
  std::uint64_t total = 0;
  for (const auto& name : bundleNames) {
    if (const auto bundle = AssetMap::TryGetBundleInfo(name)) total += bundle->bytes;
  }
  return total;
}

std::filesystem::path AssetBundleUtility::PackagedFilesFolder() {
  if (!Held().packagedFilesFolder.empty()) return Held().packagedFilesFolder;
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->resources().root() / "StreamingAssets" : std::filesystem::path("StreamingAssets");
}

// The asset map is required but the baked list is optional. The folder is remembered before any
// check, so it stays in use even when this returns false.
bool AssetBundleUtility::InstallPackagedContent(const std::filesystem::path& folder) {
  Held().packagedFilesFolder = folder;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  const auto install = [&](const std::string& key, const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(file, bytes, error)) return false;
    engine->resources().AddText(key, std::string(bytes.begin(), bytes.end()));
    return true;
  };
  const std::string mapName = GetAssetMapFilenameWithoutExtension();
  if (mapName.empty() || !install(mapName, folder / GetAssetMapFilename())) return false;
  (void)install(kBakedBundlesResource, folder / (std::string(kBakedBundlesResource) + ".txt"));
  // Without these resets IsAssetBundleBaked would go on comparing against the map and names read
  // before the install.
  Held().bakedAssetMap.reset();
  Held().bakedAssetBundleNames.reset();
  return true;
}

// Loaded bundles are let go before their cached files are cleared. A failure to clear the cache is
// only logged, and the asset-map copy is still removed.
void AssetBundleUtility::ClearCache(bool unloadAllLoadedAssets) {
  if (ServiceLocator::Instance().HasService<IAssetBundleService>()) {
    ServiceLocator::Instance().GetService<IAssetBundleService>().UnloadAllAssetBundles(
        unloadAllLoadedAssets ? UnloadAssets::Yes : UnloadAssets::No);
  }
  if (!AssetBundleCache::ClearCache()) Logger().LogWarning("Could not clear the asset bundle cache");
  AssetMap::ClearCache();
}

const AssetBundleTimeouts& AssetBundleUtility::Timeouts() {
  return Held().timeouts;
}

void AssetBundleUtility::SetTimeouts(const AssetBundleTimeouts& timeouts) {
  Held().timeouts = timeouts;
}

void AssetBundleUtility::SetLogger(std::shared_ptr<AssetBundleLoggerWrapper> logger) {
  Held().logger = std::move(logger);
}

// Creates a fallback on demand, so logging works before a service has called SetLogger and after a
// null logger was set.
AssetBundleLoggerWrapper& AssetBundleUtility::Logger() {
  if (!Held().logger) Held().logger = AssetBundleLoggerWrapper::CreateFallback();
  return *Held().logger;
}

}  // namespace ashvale
