#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/FeatureBeaconType.h"
#include "game/experiments/BasicCampExperimentData.h"
#include "save/records/SaveData_BeaconMission.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The dragon-power unlock dialog of a locked feature: its template and the power that unlocks it.
class UnlockDPFeatureDefinition final : public ModalDialogDefinition {
 public:
  UnlockDPFeatureDefinition(std::string templateName, std::int32_t dp)
      : ModalDialogDefinition(std::move(templateName)), DP(dp) {}
  std::int32_t DP = 0;
};

// The beacon's mission screen. The template is the event-portal upgrade dialog while the camp
// experiment's portal switch is on (read once, here), else the older upgrade dialog.
class BeaconUpgradeDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPortalTemplate = "ModalDialog_EventPortalUpgrade";
  static constexpr const char* kTemplate = "ModalDialog_BeaconUpgrade";
  BeaconUpgradeDefinition(FeatureBeaconType type, FeatureBeaconExperiment data);
  FeatureBeaconType Type = FeatureBeaconType::None;
  FeatureBeaconExperiment Data;
};

// The reward description opened by the info buttons and before the first missions screen.
class BeaconRewardDescriptionDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_BeaconRewardDescription";
  BeaconRewardDescriptionDefinition() : ModalDialogDefinition(kTemplate) {}
};

// The confirmation of a mission skip, showing the mission's price in gems.
class BeaconMissionSkipConfirmDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_BeaconMissionSkipConfirm";
  explicit BeaconMissionSkipConfirmDefinition(BeaconMission mission)
      : ModalDialogDefinition(kTemplate), Mission(std::move(mission)) {}

  BeaconMission Mission;
};

}  // namespace ashvale
