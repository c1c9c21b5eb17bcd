#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_BeaconMission.h"

namespace ashvale {

// The variant of the upgrade dialog with two progress options beside the Holdout variant's mission,
// rows and level area: the mission completed at once for a falling gem price, and a daily skip that
// discards the mission after a three-hour wait, hurried by gems or a rewarded video; after a skip
// went through the skip is locked for twelve hours. The skip lives in the beacon missions, so it
// survives closing the dialog and restarting.
class ModalBeaconUpgradeVariant_ProgressOptions final : public AModalBeaconUpgradeVariantBase {
 public:
  enum class State { Uninitialised = 0, WaitingForSkipToProcess = 1, Active = 2 };
  using DiscardSource = BeaconMissionGrants::DiscardSource;

  platform::Handle<platform::GameObject> PayToCompleteButtonContainer;
  platform::Handle<platform::Button> PayToCompleteButton;
  platform::Handle<platform::TextLabel> PayToCompleteButtonText;
  platform::Handle<platform::TextLabel> ConfirmModalTitle;
  platform::Handle<platform::GameObject> ConfirmModalSkipImage;
  platform::Handle<platform::GameObject> ConfirmModalCompleteImage;
  platform::Handle<platform::Button> ConfirmModalSkipButton;
  platform::Handle<platform::TextLabel> ConfirmModalInnerText;
  platform::Handle<platform::GameObject> ActiveQuestContainer;
  platform::Handle<platform::GameObject> WaitingForActiveQuestContainer;
  platform::Handle<platform::TextLabel> WaitingForActiveQuestTitle;
  platform::Handle<platform::TextLabel> WaitingForActiveQuestTimer;
  platform::Handle<platform::TextLabel> WaitingForActiveQuestTimer_BackIn;
  platform::Handle<platform::TextLabel> WaitingForActiveQuestLower;
  platform::Handle<platform::GameObject> WaitingForActiveQuestW2EContainer;
  platform::Handle<platform::GameObject> WaitingForActiveQuestPurchaseContainer;
  platform::Handle<platform::TextLabel> WaitingForActiveQuestPurchaseButtonText;
  platform::Handle<platform::GameObject> SkipButton;

  void Protected_Initialise() override;
  bool IsActive() override;
  void UpdateState(float) override {}
  const char* VariantName() const override { return "ModalBeaconUpgradeVariant_ProgressOptions"; }

  void OnRequestUseDailySkip();
  void OnCompleteForGems();
  void OnComplete();
  void OnSkipHurryUpForGems();
  void OnW2EPressed();
  void OnUpgrade();
  void OnInfo();
  void HideConfirmModal();
  void OnConfirmPressed();

  State CurrentState() const { return _state; }
  void CheckState();
  void ProcessDiscard(DiscardSource source);

 private:
  void TryChangeState(State state);
  void UpdateMission();
  void AfterDiscard();
  void UseDiscardConfirmed();
  void PayCompleteConfirmed();
  void ShowConfirmModal(bool paying, std::int32_t price, std::function<void()> confirm);
  // The current mission read afresh from the beacon missions; none without missions to choose from.
  const BeaconMission* ReadMission();
  platform::Routine CheckCompletion();
  platform::Routine Countdown();
  platform::Routine CheckVideoOffer();

  std::optional<BeaconMission> _currentMission;
  bool _newMission = false;
  State _state = State::Uninitialised;
  std::function<void()> m_confirm;
};

// The variant's part of the "ModalDialog_BeaconUpgrade" template, under the dialog's root; its task
// rows hand in objects of the board given.
void ProgressOptionsVariant(platform::GameObject& parent, const PlayedBoard& board);

}  // namespace ashvale
