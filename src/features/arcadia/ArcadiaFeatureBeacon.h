#pragma once

#include <string>

#include "features/beacons/FeatureBeacon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

class ArcadiaSaveDataManager;
class Component_ArcadiaCallToActionTooltip;

// The realm's camp beacon. Locked it shows the dragon power towards the unlock threshold; once the
// camp's dragon power reaches it, the unlock is saved and celebrated once (on the next visit when
// it was reached while the beacon was not on screen). Its tap opens the realm's entry dialog. The
// tap arrow stands until the player first enters the realm from the beacon's dialog, and hides
// while the waiting-rewards badge shows.
class ArcadiaFeatureBeacon final : public FeatureBeacon {
 public:
  static constexpr const char* k_templateName = "Arcadia_Beacon";
  static constexpr const char* k_funnelBeacon = "arcadia_beacon";

  platform::Handle<platform::GameObject> _tapArrow;
  platform::Handle<Component_ArcadiaCallToActionTooltip> _callToActionTooltip;

  void SetData(const FeatureBeaconExperiment& data) override;
  bool IsFeatureUnlocked() override;
  std::string UnlockString() override;
  void OnTap() override;
  void OnUnlock() override;
  void OnUnlockAnimationCompleted() override;

  void SetTapArrowActive(bool active);
  void OnCallToActinoToolTipVisibilityChanged(bool visible);
  bool TapArrowShown() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  ArcadiaSaveDataManager* SaveManager();
  bool RecordUnlocked();

  ArcadiaSaveDataManager* _saveDataManager = nullptr;
};

// "Arcadia_Beacon": the drawn object, a hit box, the locked and unlocked looks, the tap arrow and
// the waiting-rewards badge.
void RegisterArcadiaBeaconTemplate(platform::Engine& engine);

}  // namespace ashvale
