#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/audio/SoundIds.h"
#include "board/data/SaveData_DrawnObject.h"
#include "features/dragon_missions/DragonMissionsData.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace ashvale {

class Logger;
class MatchObjectDefinition;

// The mission prep screen without its widgets: the dragon slots with their pending and committed
// dragons (own or hired), the booster slots, the open slot, the eligible dragons and the dragons for
// hire, the autofill suggestion, the booster counts and purchases, the success points and the
// buttons' states, the start, and the choices kept while the player visits the gem shop. The
// screen's component forwards its taps here and renders what this holds. Main thread only.
class DragonMissionPrepModel {
 public:
  // The services of the preparation screen the model serves.
  DragonMissionsUI UIServices;
  using Record = SaveData_DrawnObject;
  enum class State { MissionInfo = 0, DragonSelect = 1, BoosterSelect = 2, DragonForHire = 3 };
  enum class FTUEState {
    Intro = 0,
    TapSlot = 1,
    SelectDragon = 2,
    SuccessMeter = 3,
    AddDragon = 4,
    FillSlots = 5,
    StartMission = 6,
    FTUEComplete = 7
  };
  enum class SlotState { Empty = 0, Selected = 1, Assigned = 2 };
  static constexpr int k_maxEligibleDragons = 25;
  static constexpr float k_firstJiggleSeconds = 5.0f;

  // One dragon slot: the pending choice (own or hired) and the committed dragon (own or hired).
  struct DragonSlot {
    SlotState state = SlotState::Empty;
    DragonMissionDragonAttribute RequiredAttribute = DragonMissionDragonAttribute::Unset;
    std::optional<Record> SelectedDragon, AssignedDragon;
    std::optional<DragonForHire> SelectedHiredDragon, AssignedHiredDragon;
    bool IsAutoFill = false;
    bool IsFilled() const { return AssignedDragon.has_value() || AssignedHiredDragon.has_value(); }
  };
  // One booster slot: the pending and the committed booster ids (empty: none).
  struct BoosterSlot {
    SlotState state = SlotState::Empty;
    std::string SelectedBooster, AssignedBooster;
  };
  // The choices kept across a visit to the gem shop, for the one mission they were made for.
  struct MissionPrepState {
    std::string MissionId;
    std::vector<DragonSlot> DragonSlotStates;
    std::vector<BoosterSlot> BoosterSlotStates;
    bool DidAutofill = false;
  };
  // How the screen renders after an operation: the dragon list faded in, the meter's sound played.
  struct RenderRequest {
    bool fade = false;
    bool sound = false;
  };
  // The start button's state and the hire cost it shows.
  struct StartButton {
    std::string state;
    std::int32_t gemCost = 0;
  };

  // The template's numbers of dragon and booster slot views.
  DragonMissionPrepModel(DragonMissionsManager& manager, int dragonSlotViews, int boosterSlotViews);

  // --- Opening: false for a mission (or a current level) the manager does not know.
  bool Open(const std::string& missionId);
  const std::string& MissionId() const { return _missionId; }
  DragonMission* Mission() const { return _selectedMission; }
  const DragonMissionMasteryLevelConfig* MissionConfig() const { return _selectedMissionConfig; }
  // The configured slots (N) and the slots that have a view and take dragons here.
  int ConfiguredSlotCount() const;
  const std::vector<DragonSlot>& DragonSlots() const { return _slots; }
  const std::vector<BoosterSlot>& BoosterSlots() const { return _boosterSlots; }
  const std::vector<std::vector<Record>>& EligibleDragons() const { return _eligibleDragons; }
  static const std::vector<std::vector<DragonForHire>>& DragonsForHire() { return s_dragonsForHire; }
  bool CanHireADragon() const { return _canHire; }
  bool HasAvailableDragons() const { return _hasAvailableDragons; }

  // --- State
  State CurrentState() const { return _state; }
  FTUEState CurrentFTUEState() const { return _ftueState; }
  std::optional<int> OpenDragonSlot() const { return _selectedDragonSlot; }
  std::optional<int> OpenBoosterSlot() const { return _selectedBoosterSlot; }
  // The last operation's render, taken once (none: nothing to render).
  std::optional<RenderRequest> TakeRender();

  // --- Dragon slots (ignored while a tutorial tip shows)
  void OnDragonSlotTapped(int slot);
  void OnDragonCardTapped(const Record& dragon);
  void OnDragonForHireCardTapped(const DragonForHire& dragon);
  void BT_OnAddDragonClicked();
  void BT_ToggleDragonForHireSelect();
  void BT_OnTapOutsideDragonBoosterSelectClicked();
  // What the screen shows in the mission info state: the open slots are closed (not touched).
  void ShowMissionInfo();

  // --- Autofill
  void CalculateAutofilledDragons();
  void BT_OnAutofillClicked();
  std::string AutofillButtonState() const;
  const std::optional<std::vector<std::optional<Record>>>& AutofilledDragons() const { return _autofilledDragons; }

  // --- Boosters
  void OnBoosterSlotTapped(int slot);
  void OnBoosterCardTapped(const std::string& boosterId);
  void BT_OnAddBoosterClicked();
  void PurchaseBooster(const std::string& boosterId);
  void CompleteBoosterPurchase();
  void CancelBoosterPurchase();
  bool IsScrimShown() const { return _scrimShown; }
  std::string AddBoosterButtonState() const { return _addBoosterButtonState; }
  std::int32_t GetBoostersTempInventoryCount(const std::string& boosterId) const;
  void UpdateSelectedBoosters(const std::string& boosterId, std::int32_t delta);
  const std::map<std::string, std::int32_t>& SelectedBoosters() const { return _selectedBoosters; }
  // The frame's jiggle: the booster slot that plays it now, if any.
  std::optional<int> UpdateJiggle(float deltaSeconds);
  float JiggleTimer() const { return _boosterJiggleTimer; }
  // Called with the gems left after a booster was charged (the gem widget's count-down).
  std::function<void(std::int64_t gemsLeft)> onGemsCharged;
  // Called after a purchase confirmation's answer changed the model (the screen renders it).
  std::function<void()> onPurchaseAnswered;
  // The screen's own purchase confirmation; none: the prep services' (the dialog queue's).
  using ConfirmPurchase = std::function<void(const std::string& header, const std::string& body, std::int32_t cost,
                                             std::shared_ptr<const MatchObjectDefinition> focalObject,
                                             std::function<void()> onConfirm, std::function<void()> onCancel)>;
  ConfirmPurchase confirmPurchase;

  // --- Points, meter and start
  std::int32_t AssignedDragonPower() const;
  std::int32_t SelectedDragonPower() const;
  std::int32_t AssignedBoosterPoints() const;
  std::int32_t SelectedBoosterPoints() const;
  std::int32_t BasePoints() const { return AssignedDragonPower() + AssignedBoosterPoints(); }
  std::int32_t TotalPoints() const { return BasePoints() + SelectedDragonPower() + SelectedBoosterPoints(); }
  std::int32_t GetNumSuccessTiersEarned() const;
  bool CanStartMission() const;
  bool AreAllDragonSlotsFilled() const;
  std::int32_t GetDragonForHirePremiumCost() const;
  bool IsDragonAlreadySelected(const Record& dragon) const;
  bool HasAvailableDragons(int slot) const;
  StartButton StartButtonState() const;
  bool IsSupercharged() const;
  // True once per celebration: the total first reaches the supercharge (until Back or a start).
  bool TakeSuperchargeCelebration();
  // The start through the manager; true when the mission started (the screen then hides).
  bool StartMission();
  // Back: the "cancel" funnel, the kept choices forgotten, the hub of the mission's world opened.
  void BT_Back();
  // The gem counter: the choices kept, then the shop (or the notices that stand in its way).
  void BT_GemHudTap();

  // --- Kept choices
  void CreateMissionPrepState();
  void RestoreMissionPrepState();
  static const std::optional<MissionPrepState>& SavedMissionPrepState() { return s_missionPrepState; }
  static bool ReachedSupercharge() { return s_reachedSupercharge; }
  static void ClearSavedState();

  // --- The first-time walk: it runs only when the manager's prep step is active at the opening.
  // A step's analytics name ("dialog", "tap_altar", ...); empty for the start and the end.
  static std::string GetFtueStateStat(FTUEState state);
  // The walk is under way with the manager's first-time experience active: the autofill button keeps
  // the walk's look and does nothing.
  bool TutorialRunning() const;
  // One step on: "success" for the step left, "start" for the step entered.
  void AdvanceFTUEState();
  // A tip has closed: the intro and the success-meter steps move on.
  void OnTutorialTipClosed();
  // Called after every refresh of the screen: the fill step moves on once the mission can start.
  void OnRefreshed();
  // True once after the opening and after each step: the screen renders the step's arrows and tips.
  bool TakeFTUERender();

  // --- Analytics
  void SendDragonMissionFunnelEvent(const std::string& step);
  std::string DragonsSelectedText() const;

 private:
  static Logger& _log();
  void Request(bool fade, bool sound) { _render = RenderRequest{fade, sound}; }
  void InitializeEligibleDragons();
  void InitializeDragonForHire();
  void CloseDragonSlot(bool sendFunnel);
  void CloseBoosterSlot();
  void SetEmptyBoosterSlot(int slot);
  void SetSelectedDragon(int slot, const Record* dragon);
  void SetSelectedHiredDragon(int slot, const DragonForHire* dragon);
  void SetAssignedDragon(int slot, const Record& dragon, bool isAutoFill);
  void SetAssignedHiredDragon(int slot, const DragonForHire& dragon);
  void SetEmptyDragonSlot(int slot);
  void SendDragonFunnel(const std::string& type, const Record* own, const DragonForHire* hired, bool autoFill,
                        int position);
  std::int32_t BoosterPoints(const std::string& boosterId) const;
  std::int32_t PowerOf(const Record& dragon) const;
  static std::int32_t PowerOf(const DragonForHire& dragon);
  bool IsDragonAvailable(const Record& dragon) const;
  static int AttributeCount(const Record& dragon);
  bool MissionPrepStepActive() const;
  void UIEvent(const std::string& element) const;
  void Sound(SoundClipId sound) const;

  DragonMissionsManager& m_manager;
  int m_dragonSlotViews = 0;
  int m_boosterSlotViews = 0;
  std::string _missionId;
  DragonMission* _selectedMission = nullptr;
  const DragonMissionMasteryLevelConfig* _selectedMissionConfig = nullptr;
  State _state = State::MissionInfo;
  FTUEState _ftueState = FTUEState::Intro;
  bool _ftueRenderPending = false;
  std::vector<DragonSlot> _slots;
  std::vector<BoosterSlot> _boosterSlots;
  std::optional<int> _selectedDragonSlot, _selectedBoosterSlot;
  std::vector<std::vector<Record>> _eligibleDragons;
  bool _hasAvailableDragons = false;
  bool _canHire = false;
  std::optional<std::vector<std::optional<Record>>> _autofilledDragons;
  std::map<std::string, std::int32_t> _selectedBoosters;
  std::string _boosterBeingPurchased;
  std::string _addBoosterButtonState = "DisabledAddBooster";
  float _boosterJiggleTimer = k_firstJiggleSeconds;
  bool _scrimShown = false;
  std::optional<RenderRequest> _render;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

  static std::vector<std::vector<DragonForHire>> s_dragonsForHire;
  static bool s_reachedSupercharge;
  static std::optional<MissionPrepState> s_missionPrepState;
};

}  // namespace ashvale
