#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/beacons/BeaconDialogDefinitions.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_BeaconMission.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class BeaconMissionManager;
class DrawnObject;
class MatchObjectDefinition;

// The dragon-power unlock dialog of a locked feature: "{0}" of the progress text becomes
// "power/needed", the description's "{0}" the highlighted power needed.
class Modal_UnlockDPFeature : public UGUI_ModalDialog {
 public:
  platform::Handle<platform::TextLabel> DescLabel;
  platform::Handle<platform::TextLabel> ProgressLabel;
  platform::Handle<platform::Image> ProgressSprite;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnGetDragonsClick();
};

// One task of the shown mission: the action, the target, the progress.
class Modal_BeaconUpgradeTask : public platform::Component {
 public:
  Modal_BeaconUpgradeTask() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::TextLabel> Type;
  platform::Handle<platform::TextLabel> TargetName;
  platform::Handle<platform::TextLabel> ProgressLabel;
  platform::Handle<platform::Image> ProgressSlider;
  platform::Handle<platform::GameObject> GiveBtnContainer;
  platform::Handle<platform::Button> GiveBtn;
  // The board whose objects the row counts and hands in (its template gives it).
  PlayedBoard Board;

  // The three task rows of a beacon dialog's template, "Task0" to "Task2" under parent from top
  // down, each with its labels, progress fill and give button, counting the given board.
  static std::vector<platform::Handle<Modal_BeaconUpgradeTask>> MakeRows(platform::GameObject& parent, float top,
                                                                       const PlayedBoard& board);

  // Which task of which beacon's mission the row shows (the give flight counts into that task).
  void Bind(FeatureBeaconType type, std::size_t taskIndex) {
    _type = type;
    _taskIndex = taskIndex;
  }
  void SetData(const BeaconMissionTask& task, const FeatureBeaconExperiment& data);
  const BeaconMissionTask& Task() const { return _task; }
  static std::string LocaliseAction(const BeaconMissionTask& task);
  // Reads the task afresh (the manager holds the live one) and redraws the row.
  void Refresh(const BeaconMissionTask& task);

  // The live objects of the task's target on the board that are not dead and not already flying to a
  // beacon; none when the target is not a single object type or none was ever listed.
  std::optional<std::vector<DrawnObject*>> AvailableInCamp() const;
  // The give button: 0.5 s later the missing number of available objects fly to the beacon, each
  // counted when it lands. The objects are reserved for the flight and the button stays disabled
  // until the last one has landed (a second tap could send the same objects again).
  void CollectAvailableItemsFromCamp();
  bool Giving() const;

 protected:
  // The wait between the give tap and the flight.
  virtual float GiveDelaySeconds() const { return 0.5f; }
  // After each redraw of the row and after each given object landed.
  virtual void OnRefreshed() {}
  virtual void OnGiven() {}
  // Whether a live object of the target may be handed in (a row can leave out more than the dead and
  // the flying, so that what it counts and what it takes are one list).
  virtual bool Usable(const DrawnObject& /*object*/) const { return true; }
  // The mission and UI events of a give, sent as the objects take off: the live-event beacon's
  // "progress", whatever beacon the row belongs to, and ("BeaconUI", "give").
  virtual void ReportGive(BeaconMissionManager& missions, const BeaconMission& mission);
  void UpdateGiveButton();
  const std::shared_ptr<const MatchObjectDefinition>& TargetDefinition() const { return _targetDefinition; }

 private:
  platform::Routine GiveAfterDelay();

  BeaconMissionTask _task;
  FeatureBeaconType _type = FeatureBeaconType::GrindingEvent;
  std::size_t _taskIndex = 0;
  platform::Vector3 _beaconLocation;
  std::shared_ptr<const MatchObjectDefinition> _targetDefinition;
  bool m_giveScheduled = false;
  std::vector<platform::Handle<DrawnObject>> m_flights;
};

// The content of the upgrade dialog; exactly one variant is active.
class AModalBeaconUpgradeVariantBase : public platform::Component {
 public:
  platform::Handle<platform::TextLabel> Title;
  platform::Handle<platform::GameObject> SkipContainer;
  platform::Handle<platform::TextLabel> SkipLabel;
  platform::Handle<platform::GameObject> CompleteContainer;
  platform::Handle<platform::GameObject> And;
  platform::Handle<platform::GameObject> Or;
  std::vector<platform::Handle<Modal_BeaconUpgradeTask>> Tasks;
  platform::Handle<platform::TextLabel> RewardName;
  platform::Handle<platform::GameObject> Counter;
  platform::Handle<platform::TextLabel> CounterValue;
  platform::Handle<platform::GameObject> UpgradeContainer;
  platform::Handle<platform::TextLabel> MissionProgressLabel;
  platform::Handle<platform::Image> MissionProgressSlider;
  platform::Handle<platform::TextLabel> DPProgressLabel;
  platform::Handle<platform::Image> DPProgressSlider;
  platform::Handle<platform::GameObject> UpgradeButton;
  platform::Handle<platform::GameObject> MaxLevelContainer;
  platform::Handle<platform::GameObject> NewMissionIcon;
  platform::Handle<platform::GameObject> ConfirmModal;
  platform::Handle<platform::TextLabel> ConfirmModalText;
  platform::Handle<platform::Button> ConfirmModalBackButton;
  platform::Handle<platform::Button> ConfirmModalConfirmButton;
  platform::Handle<platform::GameObject> MainContainer;
  platform::Handle<platform::GameObject> ClaimArrow;
  platform::Handle<platform::GameObject> UpgradeArrow;
  std::shared_ptr<BeaconUpgradeDefinition> Definition;
  std::function<void()> Hide;

  virtual void Protected_Initialise() = 0;
  virtual bool IsActive() = 0;
  virtual void UpdateState(float deltaTime) = 0;
  virtual const char* VariantName() const = 0;
  void Initialise(std::shared_ptr<BeaconUpgradeDefinition> definition, std::function<void()> hide);

 protected:
  AModalBeaconUpgradeVariantBase() : platform::Component(platform::Ticks::None) {}
  // The mission's joiners, its reward after the daily cap with the counter, and its rows; the
  // "receive" event when it is new. Answers what it shows, for the log.
  std::string RenderMission(const BeaconMission& mission, bool isNew);
  // The title by the daily cap and the level, and the level area (or the last level's).
  void RenderLevelArea();
};

// The variant whose skip is paid at once: the mission, its reward after the daily cap, the level
// progress, claim, skip and upgrade.
class ModalBeaconUpgradeVariant_Holdout final : public AModalBeaconUpgradeVariantBase {
 public:
  void Protected_Initialise() override;
  bool IsActive() override;
  void UpdateState(float) override {}
  const char* VariantName() const override { return "ModalBeaconUpgradeVariant_Holdout"; }

  void UpdateMission();
  void OnSkipFree();
  void SkipConfirmed();
  void OnComplete();
  void OnUpgrade();
  void OnInfo();
  void HideConfirmModal();

 private:
  platform::Routine CheckCompletion();
  std::function<void()> m_confirm;
  void OnConfirmPressed();
};

// The beacon upgrade dialog: chooses its one active variant and ticks it every frame.
class Modal_BeaconUpgrade final : public UGUI_ModalDialog {
 public:
  Modal_BeaconUpgrade() : UGUI_ModalDialog(platform::Ticks::Update) {}
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  AModalBeaconUpgradeVariantBase* Variant() const { return _variant.Get(); }

 protected:
  void Update() override;

 private:
  void SelectActiveVariant();
  std::shared_ptr<BeaconUpgradeDefinition> _definition;
  platform::Handle<AModalBeaconUpgradeVariantBase> _variant;
};

// The beacon levels now and next; its confirmation runs the opener's callback.
class Modal_BeaconRewardDescription final : public UGUI_ModalDialog {
 public:
  platform::Handle<platform::TextLabel> currentBeaconLevelValue;
  platform::Handle<platform::GameObject> arrow;
  platform::Handle<platform::TextLabel> nextBeaconLevelValue;
  platform::Handle<platform::GameObject> nextBeaconParent;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnConfirm();
};

// Asks before a mission is skipped for its gems; the skip runs as the definition's confirm callback.
class Modal_BeaconMissionSkipConfirm final : public UGUI_ModalDialog {
 public:
  platform::Handle<platform::TextLabel> SkipLabel;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnSkip();
};

}  // namespace ashvale
