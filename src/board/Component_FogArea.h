#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "board/BaseFogArea.h"
#include "board/BoardServices.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_GameObjBaseAnimTween;

// The fog area of ordinary (dragon power), premium land (three tiers), mood-point and cloud-dungeon
// fog. Its indicator shows the goal text with the count, an info icon while the goal is open, and an
// exclamation icon, a pulse and the tap-to-unlock text once it is complete, with an in-world progress
// meter while shown and open. A cloud-dungeon area has no goal (keyed): it shows no text or meter and
// opens when its key is placed. The template's indicator parts are switched on and off here.
class Component_FogArea : public BaseFogArea {
 public:
  static constexpr const char* k_progressMeterTemplate = "NGUI_InWorld_ProgressMeter_Fog";
  static constexpr float k_progressMeterOffset = -1.1f;
  static constexpr const char* k_premiumUnlockNowTerm = "Script/PremiumFog_UnlockNow";
  static constexpr const char* k_tipEvilFog = "Tip_EvilFog";

  bool Init(FogGroupID group, FogMap& map) override;
  void DisableFogAreaVisibility() override;
  void EnableFogAreaVisibility() override;
  void GoalComplete() override;
  void Tapped() override;
  void UpdateVisualState() override;
  void Unfog() override;
  void DEBUG_UnfogInstantly() override;
  std::string GetFogClearParticlePrefabName() const override;

  // " " and the goal's count text.
  std::string GetIndicatorTextAppend() const;
  // The premium tier (1, 2, 3) of a premium area; 0 otherwise.
  int PremiumTier() const;
  // The store type of a premium tier ("premium_land", "premium_land_2", "premium_land_3").
  static std::string_view PremiumStoreType(int tier);

  // Template field: the indicator's pulse, switched on while the goal is complete.
  platform::Handle<Component_GameObjBaseAnimTween> TweenPulser;

  // The indicator's parts as they are switched.
  bool InfoIconShown() const { return m_infoIcon; }
  bool ExclamationIconShown() const { return m_exclamationIcon; }
  bool Pulsing() const { return m_pulsing; }
  bool GoalTextShown() const { return m_goalTextShown; }
  bool TapToUnlockShown() const { return m_tapToUnlockShown; }
  bool SpriteRendererOn() const { return m_spriteRendererOn; }
  const std::string& GoalText() const { return m_goalText; }
  // The meter's value, or none while the area has no meter.
  std::optional<float> ProgressMeterValue() const;

 private:
  void UpdateIcons();
  void RemoveProgressMeter();
  float Progress() const;
  void SetRootVisible(bool visible);

  bool m_infoIcon = false;
  bool m_exclamationIcon = false;
  bool m_pulsing = false;
  bool m_goalTextShown = false;
  bool m_tapToUnlockShown = false;
  bool m_spriteRendererOn = true;
  std::string m_goalText;
  std::unique_ptr<IProgressMeter> m_progressMeter;
};

}  // namespace ashvale
