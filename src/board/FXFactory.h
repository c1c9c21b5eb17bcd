#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/FXConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

class FXPoolObject;

// Plays effect sequences described by effect steps (FXConfig): each step a pooled effect, a message
// and floating text, now or after its delay, plus its trail copies; and holds the one effect
// configuration asset of the scene (the live event's), through which score results find their steps.
// The factory's scene object ("FXFactory") is made on the first delayed play and plays the due steps
// every frame; it goes with its scene, and pending steps with it. Main thread only.
class FXFactory final : public platform::Component {
 public:
  // What a step played at once made: the pooled effect and the floating text, each may be none.
  struct Played {
    FXPoolObject* effect = nullptr;
    FXPoolObject* floatingText = nullptr;
  };
  struct PendingFX {
    double playAtTime = 0.0;
    platform::Vector3 playAtPosition;
    FXConfig config;
    std::optional<EventScoreResult> scoreResult;
  };

  static constexpr const char* k_objectName = "FXFactory";
  static constexpr float k_flyToEventBarExtraTime = 0.5f;

  FXFactory() : Component(platform::Ticks::None) {}

  // Starts loading the named configuration asset; the callback gets whether it arrived (false when it
  // is missing or unreadable, or the call was refused: a load under way, or an asset loaded).
  static void LoadConfigAsync(const std::string& assetName, std::function<void(bool loaded)> callback);
  // Releases the loaded asset (refused while one loads).
  static void UnloadConfig();
  // The same checks; only forgets the asset.
  static void UnloadConfigEditor();
  static bool IsConfigLoaded();
  static const FXConfigAsset* LoadedConfig();
  // The loaded asset's steps for the result, in asset order; none when no asset is loaded.
  static std::optional<std::vector<FXConfig>> FindScoreResultFX(const EventScoreResult& result);

  // Plays every step: now, or after its delay, each with its trails at Delay + k x TrailsInterval
  // (trails carry no score result). What the last step played at once made; none when no step
  // played at once.
  static std::optional<Played> PlayFXSequence(const std::vector<FXConfig>& steps, const platform::Vector3& position,
                                              std::optional<EventScoreResult> scoreResult = std::nullopt);
  static Played PlayFXImmediately(const FXConfig& step, const platform::Vector3& position,
                                  std::optional<EventScoreResult> scoreResult = std::nullopt);
  static void PlayFXDelayed(const FXConfig& step, const platform::Vector3& position, float delay,
                            std::optional<EventScoreResult> scoreResult = std::nullopt);
  // The factory of the current scene, made when there is none (none without an engine).
  static FXFactory* CreateFactory();
  static FXFactory* Instance();

  // The text a step shows: "+" and the score for "POINTS", the localised text of a key with "/",
  // otherwise the message itself.
  static std::string MessageText(const FXConfig& step, const std::optional<EventScoreResult>& scoreResult);

  const std::vector<PendingFX>& Pending() const { return _pendingFx; }

 protected:
  void Update() override;

 private:
  std::vector<PendingFX> _pendingFx;
};

}  // namespace ashvale
