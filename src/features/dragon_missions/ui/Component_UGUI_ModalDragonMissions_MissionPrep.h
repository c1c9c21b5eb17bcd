#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "features/dragon_missions/ui/DragonMissionPrepModel.h"
#include "game/PopupFactory.h"
#include "game/tips/table/GameTipTypeID.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextLabel.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_ModalConfirmPurchase;
class Component_UGUI_ModalDragonMissionsInfo;
class DragonMissionsBoosterSlotView;
class DragonMissionsDragonSlotView;
class DragonMissionsEnvironmentBackground;
class DragonMissionsManager;
class ModalDragonMissions_MissionCard;
class ModalDragonMissions_MissionCardData;
class ModalDragonMissions_SuccessMeter;
class QVScrollView;
class StateSwitch;
class UGUI_CurrencyWidget;

// The screen on which the player prepares one mission: its dragon slots (own or hired dragons), its
// booster slots, the success meter and the mission card with the start button. The choices live in
// the prep model; this component binds the template to it and renders what it holds. Made under the
// missions' panel root by the popup factory and destroyed by Hide.
class Component_UGUI_ModalDragonMissions_MissionPrep final : public platform::Component,
                                                             public IDragonMissionPrepScreen {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  using State = DragonMissionPrepModel::State;
  static constexpr const char* k_templateName = PopupFactory::kDragonMissionPrepPrefab;
  // The shown dialog's object name (a UI path cannot name the template's, which holds a "/").
  static constexpr const char* k_objectName = "ModalDragonMissionPrep";
  static constexpr int k_dragonSlotViews = 5;
  static constexpr int k_topRowSlots = 3;
  static constexpr int k_boosterSlotViews = 3;
  static constexpr float k_listFadeSeconds = 0.5f;
  static constexpr float k_scrollSeconds = 0.5f;

  struct SlotViewSpacingOverride {
    int SlotCount = -1;
    float TopRowSpacing = 0.0f;
    float BottomRowSpacing = 0.0f;
  };

  // True while a prep dialog is enabled: the missions' screen name is then "dm_mission".
  static inline bool IsVisible = false;

  Component_UGUI_ModalDragonMissions_MissionPrep() = default;

  // The dialog with its slot, card, booster and meter templates.
  static void RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui);

  // --- Template references (each may be absent)
  platform::Handle<DragonMissionsEnvironmentBackground> EnvironmentBackground;
  platform::Handle<platform::CanvasGroup> DragonMissionHUD;
  platform::Handle<UGUI_CurrencyWidget> PremiumCurrencyWidget;
  platform::Handle<StateSwitch> DetailsPaneStateSwitch;
  platform::Handle<platform::CanvasGroup> DragonListCG;
  platform::Handle<QVScrollView> DragonListScrollView, BoosterListScrollView, DragonForHireScrollView;
  std::string DragonCardPrefab, BoosterViewPrefab, DragonForHireCardPrefab;
  platform::Handle<ModalDragonMissions_MissionCard> MissionInfoCard;
  std::vector<platform::Handle<DragonMissionsDragonSlotView>> DragonSlots;
  platform::Handle<platform::GameObject> DragonSlotsBottomRow;
  std::vector<platform::Handle<DragonMissionsBoosterSlotView>> BoosterSlots;
  platform::Handle<ModalDragonMissions_SuccessMeter> SuccessMeter;
  platform::Handle<StateSwitch> AutofillButtonStateSwitch, DragonSelectStateSwitch, AddDragonButtonStateSwitch,
      AddBoosterButtonStateSwitch, DragonForHireButtonStateSwitch, HireADragonCTAStateSwitch_Empty;
  std::vector<SlotViewSpacingOverride> SlotViewSpacingOverrides;
  platform::Handle<platform::HorizontalLayoutGroup> TopRow, BottomRow;
  platform::Handle<platform::GameObject> ModalScrim;
  platform::Handle<Component_UGUI_ModalDragonMissionsInfo> ModalDragonMissionsInfo;
  // The dialog's own purchase confirmation, shown over it (the dialog queue's root lies below the
  // missions' root).
  platform::Handle<Component_UGUI_ModalConfirmPurchase> ModalConfirmPurchase;
  platform::Handle<platform::GameObject> DragonTapArrow, AddDragonButtonTapArrow, StartMissionTapArrow;
  std::vector<platform::Handle<platform::GameObject>> DragonForHireTabsContainer;
  platform::Handle<platform::GameObject> YourDragonsHeader;
  platform::Handle<platform::TextLabel> DragonForHireButtonLabel;

  void Show(const std::string& missionId, std::function<void()> closeCallback) override;
  void Hide();

  // --- Taps
  void OnDragonSlotTapped(DragonMissionsDragonSlotView& slot);
  void OnDragonCardTapped(const SaveData_DrawnObject& dragon);
  void OnDragonForHireCardTapped(const DragonForHire& dragon);
  void OnBoosterSlotTapped(DragonMissionsBoosterSlotView& slot);
  void OnBoosterCardTapped(const DragonMissionBooster& booster);
  void BT_OnAutofillClicked();
  void BT_OnAddDragonClicked();
  void BT_OnAddBoosterClicked();
  void BT_ToggleDragonForHireSelect();
  void BT_OnTapOutsideDragonBoosterSelectClicked();
  void BT_GemHudTap();
  void BT_InfoHudTap();
  void BT_Back();
  void StartMission();
  void StartMissionDisabled() {}

  void Render(bool fade, bool playSound);
  void Refresh(bool playSound);
  // The first-time walk's arrows and tips of its current step.
  void RenderFTUEState();

  DragonMissionPrepModel* PrepModel() { return m_model.get(); }
  const std::string& MissionId() const { return m_missionId; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static DragonMissionsManager* Manager();
  // Renders what the model's last operation asks for.
  void Apply();
  void InitializeSlots();
  void RenderSlots();
  void RenderMissionInfo();
  void RenderDragonSelect(bool fade, bool rebuild);
  void RenderDragonForHireList();
  void RenderBoosterSelect();
  void RenderAddDragonButton();
  void RefreshSuccessMeter(bool playSound);
  void Subscribe();
  void Unsubscribe();
  void OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent event);
  // Shows a missions tip and hides the slots' dragons beneath it.
  void ShowTomeTip(GameTipTypeID tip);

  std::unique_ptr<DragonMissionPrepModel> m_model;
  std::shared_ptr<ModalDragonMissions_MissionCardData> m_cardData;
  std::string m_missionId;
  std::function<void()> _closeCallback;
  std::optional<State> m_renderedState;
  std::optional<int> m_renderedDragonSlot;
  bool _hidden = false;
  SystemEventManager<SystemEventType>* m_events = nullptr;
};

}  // namespace ashvale
