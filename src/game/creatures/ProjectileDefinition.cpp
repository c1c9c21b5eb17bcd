/*
 * Turns rows of the projectile sheet into definitions held in one process-wide map by id, and
 * plays the sounds they refer to. Loading fills the map and TryGetDef hands out shared read-only
 * definitions. Delays are stored as read, and the speed boost is applied each time they are asked
 * for, so a change of boost needs no reload.
 */
#include "game/creatures/ProjectileDefinition.h"

#include <algorithm>
#include <memory>

#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "game/creatures/BeingDefinition.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Column positions in the sheet, counted from 0; moving a column there means changing its number
// here. The enum is unscoped so that its names convert to the integer index the row calls take.
enum Column : std::int32_t {
  Projectile_ID = 0,
  Prefab = 1,
  Move_Speed = 2,
  Reload_Seconds = 3,
  Seconds_to_Fire = 4,
  Seconds_to_Fire_Deviation = 5,
  Bullets_per_Shot = 6,
  Multishot_Delay = 7,
  Damage_per_Hit = 8,
  Hit_Effect_Prefab = 9,
  SFX_Chamber = 10,
  SFX_Loop = 11,
  SFX_Shoot = 12,
  SFX_Hit = 13,
};

std::string Text(const ExcelRowData& row, Column column) {
  const ExcelCellData* cell = row.HasColumn(column) ? row.Item(column) : nullptr;
  return cell != nullptr ? cell->Data : std::string();
}
// A missing column and an empty cell both read as 0.
float Float(const ExcelRowData& row, Column column) {
  const ExcelCellData* cell = row.HasColumn(column) ? row.Item(column) : nullptr;
  return cell != nullptr && cell->HasValue() ? cell->Float() : 0.0f;
}
std::optional<AudioClipBundleRef> Sound(const ExcelRowData& row, Column column) {
  // An empty cell becomes none, which PlayAt and LoopOn take as silence.
  if (!row.HasValue(column)) return std::nullopt;
  return AudioClipBundleRef(Text(row, column));
}

// A delay shortened by the season pass's speed boost: d - d x (b - 1), never below 0.
float Boosted(float seconds) {
  const float boost = BeingDefinition::SpeedBoostFactor();
  if (boost == 1.0f) return seconds;
  // With a boost of 1.25, 2 s becomes 2 - 2 x 0.25 = 1.5 s. From a boost of 2 upwards the delay is
  // 0, and the max stops it from going negative.
  return std::max(seconds - seconds * (boost - 1.0f), 0.0f);
}

}  // namespace

std::map<std::string, std::shared_ptr<const ProjectileDefinition>, std::less<>>& ProjectileDefinition::Definitions() {
  // Built on first use, so it is ready even for a caller that runs during static initialisation.
  // The transparent std::less<> lets TryGetDef search with a string_view without building a
  // string.
  static std::map<std::string, std::shared_ptr<const ProjectileDefinition>, std::less<>> definitions;
  return definitions;
}

MatchDataLoadResult ProjectileDefinition::LoadProjectileDefinitions() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) return MatchDataLoadResult::Missing("The data sheet " + std::string(k_DataResourceFileName) + " is missing");
  return LoadProjectileDefinitions(sheet.get());
}

// Adds to what is already loaded: a row with a known id replaces that definition, and ids not in
// the sheet stay. Whoever holds the old shared pointer keeps the old definition.
MatchDataLoadResult ProjectileDefinition::LoadProjectileDefinitions(const ExcelTextDataObject* sheet) {
  if (sheet == nullptr) return MatchDataLoadResult::Missing("No projectile sheet to load");
  MatchDataLoadResult result;
  for (const ExcelRowData& row : sheet->Rows) {
    if (!row.HasValue(Column::Projectile_ID)) {
      ++result.rowsSkipped;
      continue;
    }
    auto definition = std::make_shared<ProjectileDefinition>();
    definition->LoadDefinition(row);
    // Reading the ID here is sound because std::move is only a cast; the pointer is emptied inside
    // the assignment, after the key has been used.
    Definitions()[definition->ID] = std::move(definition);
    ++result.rowsLoaded;
  }
  return result;
}

std::shared_ptr<const ProjectileDefinition> ProjectileDefinition::TryGetDef(std::string_view id) {
  if (id.empty()) return nullptr;
  const auto found = Definitions().find(id);
  return found != Definitions().end() ? found->second : nullptr;
}

void ProjectileDefinition::LoadDefinition(const ExcelRowData& row) {
  ID = Text(row, Projectile_ID);
  PrefabName = Text(row, Column::Prefab);
  MoveSpeed = Float(row, Move_Speed);
  _secondsToReload = Float(row, Reload_Seconds);
  const float fire = Float(row, Seconds_to_Fire);
  const float deviation = Float(row, Seconds_to_Fire_Deviation);
  // The deviation goes both ways: 2 s with a deviation of 0.5 gives 1.5 to 2.5 s.
  _secondsToFireRange = RangeF(fire - deviation, fire + deviation);
  const ExcelCellData* bullets = row.HasColumn(Bullets_per_Shot) ? row.Item(Bullets_per_Shot) : nullptr;
  // An empty cell gives 0, not the member's default of 1; HasMultishot is false for both.
  BulletsPerShot = bullets != nullptr && bullets->HasValue() ? bullets->Int32() : 0;
  // Needs BulletsPerShot from the line above. A delay entered for a single shot is dropped and
  // stored as 0.
  MultishotDelay = BulletsPerShot > 1 && row.HasValue(Multishot_Delay) ? Float(row, Multishot_Delay) : 0.0f;
  DamagePerHit = Float(row, Damage_per_Hit);
  HitParticleEffectPrefabName = Text(row, Hit_Effect_Prefab);
  _sfxChamberRef = Sound(row, SFX_Chamber);
  _sfxInChamberLoopRef = Sound(row, SFX_Loop);
  _sfxShootRef = Sound(row, SFX_Shoot);
  _sfxHitTargetRef = Sound(row, SFX_Hit);
}

float ProjectileDefinition::SecondsToReload() const {
  return Boosted(_secondsToReload);
}

RangeF ProjectileDefinition::SecondsToFireRange() const {
  if (BeingDefinition::SpeedBoostFactor() == 1.0f) return _secondsToFireRange;
  // Each end is shortened by itself, so the spread shrinks too: at a boost of 1.5 the range 1.5 to
  // 2.5 becomes 0.75 to 1.25.
  return RangeF(Boosted(_secondsToFireRange.Min), Boosted(_secondsToFireRange.Max));
}

void ProjectileDefinition::PlayAt(const std::optional<AudioClipBundleRef>& sound, platform::GameObject* source,
                                  float x, float y) {
  if (!sound) return;
  const platform::Vector3 at{x, y, 0.0f};
  // A reference names either a bundle or a single clip, and this flag decides which of its two ids
  // is used.
  if (sound->IsBundle)
    AudioManager::PlayAt(sound->SoundBundleId, SoundBundleMode::Random, source, at, 0);
  else
    AudioManager::PlayAt(sound->SoundClipId, source, at);
}

void ProjectileDefinition::LoopOn(const std::optional<AudioClipBundleRef>& sound, platform::GameObject& source) {
  if (!sound) return;
  if (sound->IsBundle)
    AudioManager::LoopAt(sound->SoundBundleId, SoundBundleMode::Random, &source);
  else
    AudioManager::LoopAt(sound->SoundClipId, &source);
}

}  // namespace ashvale
