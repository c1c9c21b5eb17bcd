/*
 * Resolves a plain clip name to one of two stores and hands the clip to a callback. The
 * asset-bundle service is asked first whether it lists the name; if so, the clip is built from the
 * bundle entry's JSON, otherwise it is loaded from the built-in folder at once and only the answer
 * is posted for later.
 */
#include "assets/audio/AudioClipAssets.h"

#include <nlohmann/json.hpp>

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Resources.h"

namespace ashvale {

std::shared_ptr<platform::AudioClip> AudioClipAssets::ClipFromEntry(const std::string& name, std::string_view data) {
  // With exceptions off, malformed text yields a discarded value, which is no object and so ends
  // in the null return below.
  const auto entry = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
  if (!entry.is_object()) return nullptr;
  const auto length = entry.find("length");
  if (length == entry.end() || !length->is_number() || !(length->get<double>() >= 0.0)) return nullptr;
  return std::make_shared<platform::AudioClip>(name, length->get<float>());
}

void AudioClipAssets::GetAudioClipAsync(const std::string& assetName, ClipCallback onLoaded) {
  platform::Engine* engine = platform::Engine::Current();
  // Without an engine there is no queue to post to, so the callback is never called in this case.
  if (!engine || !onLoaded) return;
  // A separator would let the name reach outside the built-in folder: "a/b" is refused, "Theme"
  // becomes "Audio/Music/Theme".
  if (assetName.empty() || assetName.find_first_of("/\\") != std::string::npos) {
    platform::EngineLog::LogError("Asset name is not a plain name: '" + assetName + "'");
    engine->PostToMainThread([onLoaded] { onLoaded(nullptr); });
    return;
  }
  if (ServiceLocator::Instance().HasService<IAssetBundleService>()) {
    auto& service = ServiceLocator::Instance().GetService<IAssetBundleService>();
    if (service.IsAssetBundled(assetName)) {
      service.GetAssetAsync(
          assetName, nullptr,
          [onLoaded](const std::string& name, std::shared_ptr<const BundleAsset> asset) {
            onLoaded(asset ? ClipFromEntry(name, asset->data) : nullptr);
          },
          BundleAssetType::Any);
      return;
    }
  }
  std::shared_ptr<platform::AudioClip> clip =
      engine->resources().LoadAudioClip(std::string(kBuiltInFolder) + "/" + assetName);
  engine->PostToMainThread([onLoaded, clip = std::move(clip)] { onLoaded(clip); });
}

}  // namespace ashvale
