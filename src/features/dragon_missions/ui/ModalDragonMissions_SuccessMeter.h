#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/audio/SoundIds.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateSwitch;
struct DragonMission;
struct DragonMissionMasteryLevelConfig;

// The gauge of how close a mission's dragons and boosters come to its success tiers: one pip per
// tier, the main bar for the committed points, the booster bar for the committed and pending points,
// a needle, the supercharged look and the hint why the mission cannot start yet. The mission screens
// instantiate its template and feed it.
class ModalDragonMissions_SuccessMeter final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "ModalDragonMissions_SuccessMeter";
  static constexpr const char* k_superchargedTextTemplate = "DragonMissions_SuperchargedText";
  static constexpr const char* k_superchargedTerm = "Dialogs/DragonMissions_MissionDetails_Supercharged";
  static constexpr float k_tweenSeconds = 0.35f;

  ModalDragonMissions_SuccessMeter() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine);

  // --- Template references and tuning
  std::vector<platform::Handle<platform::GameObject>> PipContainers, ActivePips, SuperchargedPips;
  platform::Handle<platform::Image> ProgressBar, ProgressBarBooster;
  platform::Handle<StateSwitch> SuperchargeStateSwitch, FailureReasonCTA;
  platform::Handle<platform::GameObject> TapArrow, PointerContainer, SuperchargeTextAnchor;
  std::string SuperchargedTextTemplate = k_superchargedTextTemplate;
  platform::Color ProgressBarNotEnoughPowerColor{0.85f, 0.2f, 0.2f, 1.0f};
  // The fill at which pip k sits (entry 0: no pip earned); one entry more than there are pips.
  std::vector<float> RenderedProgressAmounts;
  float MinProgress = 0.02f;
  float MinPointerAngle = -140.0f;
  float MaxPointerAngle = 140.0f;
  float HardMinPointerAngle = -110.0f;
  float HardMaxPointerAngle = 110.0f;

  // Nothing without a mission.
  void Init(const DragonMission* mission, const DragonMissionMasteryLevelConfig* masteryConfig);
  void Refresh(bool isSupercharged, bool enoughDragons, bool enoughPower);
  void SetProgress(std::int32_t assigned, std::int32_t withSelected, bool tween, bool playSFX);
  void PlaySuperchargedTextEffect();
  void RenderTapArrow(bool on);
  void CancelTweens();
  std::int32_t ProgressRendered() const { return _progressRendered; }

  // The fill for k earned tiers and p points.
  float CalculateFillAmount(std::int32_t earnedTiers, std::int32_t points) const;
  // The needle's angle for a fill, in degrees (the needle turns by its negative).
  float PointerAngle(float fill) const;
  // The sound of a progress that shows that many pips.
  static SoundClipId SoundForPips(std::int32_t shownPips);

  const std::vector<std::int32_t>& SuccessTiers() const { return _successTiers; }

 private:
  void RenderSupercharge(bool isSupercharged);
  void RenderFailureReason(bool enoughDragons, bool enoughPower);
  void RenderPointer(float fill);

  std::vector<std::int32_t> _successTiers;
  std::int32_t _progressRendered = 0;
  platform::Color _progressBarDefaultColor = platform::Color::White();
  std::optional<int> _tweenProgressBar, _tweenProgressBarBooster;
};

}  // namespace ashvale
