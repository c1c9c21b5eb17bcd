#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {
class Engine;
}  // namespace platform

namespace ashvale {

class BoardSite;
struct BoardContext;
class DrawnObject;
class MatchObjectDefinition;

// Stands in placeholders for objects whose art is not downloaded yet: a placeholder of the same
// footprint ("Temporary_Object_<W>x<H>", "Temporary_OffGrid_Root" or "Dragon_Temporary_Root")
// loads the original's asset bundle and is swapped for the real object when it arrives; a failed
// download is retried after the configured cooldown, for as long as the process runs.
class DrawnObjectPlaceholderManager {
 public:
  static constexpr std::string_view k_creaturePlaceholder = "Dragon_Temporary_Root";
  static constexpr std::string_view k_offGridPlaceholder = "Temporary_OffGrid_Root";
  static constexpr std::string_view k_cellPlaceholderFormat = "Temporary_Object_{0}x{1}";
  static constexpr float k_hidePlaceholderSpriteSeconds = 0.5f;

  DrawnObjectPlaceholderManager();

  // A placeholder made at the site, of that footprint standing in for the name (and its original definition, when
  // known), with its bundle download started; none when there is no placeholder definition or
  // template.
  DrawnObject* CreatePlaceholderObject(const BoardSite& site, std::string_view prefabName, std::int32_t width, std::int32_t height,
                                       std::shared_ptr<const MatchObjectDefinition> originalDefinition);
  // The placeholder definition for an original (creature, off-grid object, or cell object of that
  // footprint); none when that definition is missing.
  static std::shared_ptr<const MatchObjectDefinition> GetPlaceholderObjectDef(
      const BoardContext& context, std::int32_t width, std::int32_t height, const MatchObjectDefinition* originalDefinition);
  // Loads the bundle of a placeholder's original template; on success the placeholder is swapped,
  // on failure it is queued for a retry.
  void DownloadAssetBundleForPlaceholderObject(DrawnObject* object);
  void RetryAssetBundleDownload(DrawnObject& object);
  // Each frame: once the cooldown has passed, every queued placeholder tries again.
  void Update();
  // The missing-art dialog focused on the object's definition.
  static void ShowTemporaryObjectPopupFor(const DrawnObject& owner);
  // The device the engine runs on has any internet reachability.
  static bool IsConnectionActive(platform::Engine& engine);
  static float _retryCooldownInS(const BoardContext& context);
  // Unscaled game seconds of the next retry; -1 while none is due.
  float NextRetryTime() const { return _nextRetryTime; }
  std::size_t PendingRetryCount() const { return _pendingRetryObjects.size(); }
  static void LogAdhoc(std::string_view message);

 private:
  // Unscaled game seconds of the engine's clock.
  static float Now(const platform::Engine& engine);
  // The engine whose clock times the retries: a queued placeholder's, else the one running the scene;
  // none while neither exists (no retry can be due).
  const platform::Engine* RetryClockEngine() const;
  // The placeholder becomes its real object; the icon callback hears of the replacement.
  static void SwapPlaceholder(DrawnObject& placeholder);

  std::vector<platform::Handle<DrawnObject>> _pendingRetryObjects;
  std::vector<platform::Handle<DrawnObject>> _currentRetryList;
  float _nextRetryTime = -1.0f;
};

}  // namespace ashvale
