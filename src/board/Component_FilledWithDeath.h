#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "board/data/SaveData_DeathComponent.h"
#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Material;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

class DeadLevel;

// Whether dead land pays its level's revival score when healed.
enum class RevivalScore { None, Give };

// The dead land on a cell (or the dead look of an object on dead land): how much healing it still
// needs. Healing lowers the target HP; the HP follows it down each frame and, once it reaches 0 and
// no meter is shown, the land returns to life: the renderers get their colours back, the revival
// points are paid, healing beyond 0 leaves as life particles, the component destroys itself and
// tells its revival listeners once. While dead it tints the root's sprites by the level shown,
// flashes back to life on a heal and shows a heal meter from the in-level interface's bar pool.
class Component_FilledWithDeath : public platform::Component {
 public:
  using RevivedCallback = platform::Delegate<void()>;

  static constexpr std::int32_t k_minHealMeterWidth = 100;
  static constexpr std::int32_t k_maxLifeParticlesBeforeDynamic = 40;
  static constexpr float k_secondsForHPChange = 0.75f;
  static constexpr float k_meterTimeoutAfterHeal = 0.75f;
  static constexpr float k_meterTimeoutAfterTouch = 2.0f;
  static constexpr float k_flashStepSeconds = 0.25f;
  static constexpr float k_meterVerticalOffset = 0.3f;
  static constexpr float k_immunePopupRise = 0.4f;
  static constexpr std::int32_t k_immuneDeadLevel = 10;
  // The item level of the hit effect of an infinite heal.
  static constexpr std::int32_t k_infiniteHealItemLevel = 8;

  // The scale of in-world interface objects (interface units to world units).
  static constexpr platform::Vector3 k_inWorldInterfaceScale{1.0f / 240.0f, 1.0f / 240.0f, 1.0f};
  static constexpr const char* k_immuneLabelTemplate = "NGUI_InWorld_ImmuneLand";
  static constexpr const char* k_immunePopupTemplate = "NGUI_InWorld_ImmuneLand_Popup";
  static constexpr const char* k_hitEffect = "ParticleRoot_LifeParticleHit";
  static constexpr const char* k_restoredEffect = "ParticleRoot_TileRestored";
  static constexpr const char* k_healingLabelTerm = "Script/HealingLandLabel";
  // The life particles, weakest first, and the one carrying any strength.
  static constexpr const char* k_lifeParticleTemplates[] = {"Life_Particle_1_Root", "Life_Particle_2_Root",
                                                            "Life_Particle_3_Root", "Life_Particle_4_Root",
                                                            "Life_Particle_5_Root"};
  static constexpr const char* k_dynamicLifeParticleTemplate = "Life_Particle_Dynamic_Root";

  Component_FilledWithDeath();
  ~Component_FilledWithDeath() override;

  // The table of dead levels, process-wide, filled once while the Land tileset loads (one level per
  // row of the land sheet). AddDeadLevel registers a level with its HP, tint and revival score; a
  // level registered twice is refused with an error line (none answered) and changes nothing.
  static const ashvale::DeadLevel* AddDeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation,
                                                float deadBrightness, std::int32_t revivalScore);
  // The level of that number, or none.
  static const ashvale::DeadLevel* GetDeadLevel(std::int32_t level);
  // The levels in registration order (the sheet's rows, lowest level first).
  static const std::vector<const ashvale::DeadLevel*>& LowToHighDeadLevels();

  // Revival listeners: each callback is kept once and called once, when the land lives again.
  void AddRevivedListener(const RevivedCallback& callback);
  void RemoveRevivedListener(const RevivedCallback& callback);

  // HP and full HP from the level's table entry (1 when the table lacks the level); revival points
  // from its revival score when asked, else 0; multiplier 1.
  void InitDeadLevel(std::int32_t level, platform::GameObject& root, RevivalScore score);
  // The full form; a level missing from the table leaves the component untouched.
  void InitDeadLevel(std::int32_t level, platform::GameObject& root, float startingHP, float fullHP,
                     std::int32_t revivalPoints, float revivalPointsMultiplier);
  // The full form with the saved target HP as the starting HP, and the saved full HP and revival data.
  void InitFromSave(const SaveData_DeathComponent& record, platform::GameObject& root);
  // Shows the level without simulating it: no healing, flash or revival, ever.
  void FakeDeath(std::int32_t level, platform::GameObject& root);

  SaveData_DeathComponent GetSaveDataObject() const;
  // The truncated target HP is not 0.
  bool DeadEnoughToSave() const;

  // A life particle of that strength and item level hit the land: the target drops by the strength
  // (what goes below 0 is kept as overheal), the HP runs down to it over 0.75 s.
  void HitByLifeParticle(float strength, std::int32_t itemLevel);
  // Target 0; the HP runs down over 0.75 s.
  void HitByInfiniteHeal();
  // Target and HP 0 at once; the revival pays with this multiplier.
  void InstantHeal(float pointsMultiplier);
  // The HP reached its target: the meter hides 0.75 s later.
  void TargetHPReached();

  // The player touched the land: immune land shows its popup, other land its meter for 2 s.
  void TryShowMeterFromPlayerTouch();
  void TryShowMeter();
  void TryDestroyMeter();
  // Restarts the flash: the land shows alive and darkens back 0.25 s per level.
  void Flash();
  // Collects the root's sprite renderers again (after its walls and tufts changed) and tints them.
  void UpdateRendererSetAndAlignVisuals();
  void SetOriginalDeadLevelValue(std::int32_t level) { m_startingDeadLevel = level; }
  // Returns the land to life at once.
  void RemoveAllDeathComponents();

  // The level shown now, or none.
  const ashvale::DeadLevel* DeadLevel() const { return m_deadLevel; }
  // The number of the level shown now (0 without one).
  std::int32_t Level() const { return m_deadLevelNumber; }
  std::int32_t StartingDeadLevel() const { return m_startingDeadLevel; }
  float HP() const { return m_HP; }
  float HPTarget() const { return m_HP_Target; }
  float MaxHP() const { return m_maxHP; }
  float HPOverheal() const { return m_HPOverheal; }
  float HPDeltaPerSec() const { return m_HP_DeltaPerSec; }
  std::int32_t RevivalPoints() const { return m_revivalPoints; }
  float RevivalPointsMultiplier() const { return m_revivalPointsMultiplier; }
  float Hue() const { return m_hue; }
  bool IsImmune() const { return m_startingDeadLevel == k_immuneDeadLevel; }
  bool NeedsMoreHealing() const { return m_HP_Target > 0.0f; }
  // A heal meter or the immune label is shown.
  bool isShowingInfoPopup() const;
  // The heal meter's bar (from the in-level interface's pool) and the immune label, while shown.
  platform::GameObject* MeterBar() const { return m_meterBar.Get(); }
  platform::GameObject* ImmuneLabel() const { return m_immuneLabel.Get(); }
  // Seconds until the meter hides, while that time-out runs.
  std::optional<float> MeterTimeLeft() const;
  // The renderers tinted, as last collected.
  std::size_t RendererCount() const { return m_spriteRenderers.size(); }
  // The land has returned to life.
  bool Destroyed() const { return m_destroyed; }

  // The colour a renderer of that default colour takes at a level (its default colour without one).
  static platform::Color TintFor(const platform::Color& defaultColor, const ashvale::DeadLevel* level, float hue);

 protected:
  void Update() override;
  // Land removed while its meter shows gives the bar back to the pool.
  void OnDestroy() override;

 private:
  void ApplyDeadLevel(std::int32_t level, platform::GameObject& root, float startingHP, float fullHP,
                      std::int32_t revivalPoints, float revivalPointsMultiplier);
  void MoveHP(float deltaTime);
  void RunMeterTimeout(float deltaTime);
  void UpdateMeter();
  void UpdateFlash(float deltaTime);
  void StartMeterTimeout(float seconds);
  void StopMeterTimeout() { m_meterTimerActive = false; }
  void CollectRenderers();
  void AlignVisuals();
  void ColourAllRenderers(const ashvale::DeadLevel* level);
  void PlayHitEffect(std::int32_t itemLevel);
  void ReturnToLife();
  void ReleaseOverhealAsLifeParticles();
  platform::Vector3 Position() const;
  platform::GameObject* ShowImmuneTemplate(const char* templateName, float rise);

  std::vector<RevivedCallback> m_revivedListeners;
  const ashvale::DeadLevel* m_deadLevel = nullptr;
  std::int32_t m_deadLevelNumber = 0;
  std::int32_t m_startingDeadLevel = 0;
  std::shared_ptr<platform::Material> m_originalSharedMaterial;
  std::vector<platform::Handle<platform::SpriteRenderer>> m_spriteRenderers;
  float m_maxHP = 0.0f;
  float m_HP = 0.0f;
  float m_HPOverheal = 0.0f;
  float m_HP_Target = 0.0f;
  float m_HP_DeltaPerSec = 0.0f;
  std::int32_t m_revivalPoints = 0;
  float m_revivalPointsMultiplier = 1.0f;
  float m_hue = 0.0f;
  Timer m_meterTimeoutTimer{k_meterTimeoutAfterHeal};
  bool m_meterTimerActive = false;
  platform::Handle<platform::GameObject> m_meterBar;
  platform::Handle<platform::GameObject> m_immuneLabel;
  std::map<const platform::SpriteRenderer*, platform::Color> m_defaultColors;
  platform::Handle<platform::GameObject> m_root;
  std::int32_t m_currentFlashDeadLevel = 0;
  Timer m_flashFrameTimer{k_flashStepSeconds};
  bool m_renderersCollected = false;
  bool m_warnedMissingLevel = false;
  bool m_initialised = false;
  bool m_destroyed = false;
};

}  // namespace ashvale
