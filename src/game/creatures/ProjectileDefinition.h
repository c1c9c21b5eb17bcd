#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/audio/AudioClipRef.h"
#include "board/data/MatchRecipe.h"
#include "core/RangeF.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class ExcelRowData;
class ExcelTextDataObject;

// One kind of projectile, read from a row of "_Data_Projectiles": the template that flies, its top
// speed, the launcher's reload and fire delays, the burst size and spacing, the damage per hit, the
// hit effect and four sounds. Kept for the life of the process by id. The season pass's speed boost
// shortens the reload and fire delays (never below 0) while it is in force.
class ProjectileDefinition {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Projectiles";

  std::string ID;
  std::string PrefabName;
  float MoveSpeed = 0.0f;
  std::int32_t BulletsPerShot = 1;
  float MultishotDelay = 0.0f;
  float DamagePerHit = 0.0f;
  std::string HitParticleEffectPrefabName;

  // Every definition by id.
  static std::map<std::string, std::shared_ptr<const ProjectileDefinition>, std::less<>>& Definitions();
  // Reads the sheet through the named asset lookup; a missing sheet is a failure value.
  [[nodiscard]] static MatchDataLoadResult LoadProjectileDefinitions();
  [[nodiscard]] static MatchDataLoadResult LoadProjectileDefinitions(const ExcelTextDataObject* sheet);
  // None for an empty or undefined id.
  static std::shared_ptr<const ProjectileDefinition> TryGetDef(std::string_view id);
  static void Clear() { Definitions().clear(); }

  void LoadDefinition(const ExcelRowData& row);

  float SecondsToReload() const;
  RangeF SecondsToFireRange() const;
  bool HasMultishot() const { return BulletsPerShot > 1; }
  float RawSecondsToReload() const { return _secondsToReload; }
  const RangeF& RawSecondsToFireRange() const { return _secondsToFireRange; }
  void SetSecondsToReload(float seconds) { _secondsToReload = seconds; }
  void SetSecondsToFireRange(const RangeF& range) { _secondsToFireRange = range; }

  // The four sounds; none when the cell was empty.
  const std::optional<AudioClipBundleRef>& SFX_Bundle_Chamber() const { return _sfxChamberRef; }
  const std::optional<AudioClipBundleRef>& SFX_Bundle_InChamberLoop() const { return _sfxInChamberLoopRef; }
  const std::optional<AudioClipBundleRef>& SFX_Bundle_Shoot() const { return _sfxShootRef; }
  const std::optional<AudioClipBundleRef>& SFX_Bundle_HitTarget() const { return _sfxHitTargetRef; }

  // Plays a sound reference at a point (a bundle in random mode); starts a loop on an object.
  static void PlayAt(const std::optional<AudioClipBundleRef>& sound, platform::GameObject* source,
                     float x, float y);
  static void LoopOn(const std::optional<AudioClipBundleRef>& sound, platform::GameObject& source);

 private:
  float _secondsToReload = 0.0f;
  RangeF _secondsToFireRange;
  std::optional<AudioClipBundleRef> _sfxChamberRef;
  std::optional<AudioClipBundleRef> _sfxInChamberLoopRef;
  std::optional<AudioClipBundleRef> _sfxShootRef;
  std::optional<AudioClipBundleRef> _sfxHitTargetRef;
};

}  // namespace ashvale
