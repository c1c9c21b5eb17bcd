#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "game/PopupFactory.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_ModalDialog1ButtonPlain;
class DragonMissionsEnvironmentBackground;
class DragonMissionsManager;
class ModalDragonMissions_ActiveMissionCard;
class ModalDragonMissions_MissionCardData;
class QVScrollView;
class SaveData_DragonMissionInstance;
class StateSwitch;
struct DragonMissionWorld;

// The hub of one world of the missions' island map: the world's name and badges, a scrolling column
// of its missions' cards (mastered ones below the others once their celebration has played), and
// the running missions' small cards, shown with the full-queue notice. Choosing a mission opens its
// prep dialog (after the energy and queue checks); a claim or a skip goes through the manager.
// Made under the missions' panel root by the popup factory and destroyed by Hide.
class Component_UGUI_ModalDragonMissions final : public platform::Component, public IDragonMissionsHubScreen {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  static constexpr const char* k_templateName = PopupFactory::kDragonMissionsPrefab;
  // The shown hub's object name: a UI path cannot name the template's (it holds a "/").
  static constexpr const char* k_objectName = "ModalDragonMissions";
  static constexpr float k_tweenSeconds = 0.35f;
  static constexpr float k_fadeOutDelayExtraSeconds = 0.85f;
  // The frames the celebration waits for its card to be laid out in the list.
  static constexpr int k_celebrationWaitFrames = 30;

  Component_UGUI_ModalDragonMissions() : platform::Component(platform::Ticks::None) {}

  // The hub with its card and active-card templates, the environment background's.
  static void RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui);

  std::string PrefabName = k_templateName;
  platform::Handle<platform::CanvasGroup> CanvasGroup;
  platform::Handle<DragonMissionsEnvironmentBackground> EnvironmentBackground;
  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::TextLabel> WorldLabel, BadgeFraction;
  std::string MissionCardPrefab;
  platform::Handle<QVScrollView> MissionsScrollView;
  platform::Handle<platform::GameObject> MaxActiveMissionsPopupContainer;
  platform::Handle<platform::CanvasGroup> MaxActiveMissionsPopupContainerCG;
  platform::Handle<platform::TextLabel> MaxActiveMissionsPopupText;
  std::vector<platform::Handle<platform::GameObject>> ActiveMissionsContainers;
  std::vector<platform::Handle<ModalDragonMissions_ActiveMissionCard>> ActiveMissions;
  // The hub's own one-button dialog, for the refusal of a paid skip while gems cannot be spent.
  platform::Handle<Component_UGUI_ModalDialog1ButtonPlain> ModalGeneric1Button;
  float PopupRemainTimeSeconds = 3.0f;
  float ActiveMissionsContainerOffScreenX = -620.0f;
  float ActiveMissionsContainerOnScreenX = -90.0f;

  void Show(const std::string& worldId, std::function<void()> closeCallback) override;
  void Render();
  void Hide();
  void BT_OnCloseButtonClicked();
  void BT_OnMaxActiveMissionsPopupDismissed();

  void OnMissionSelected(const std::string& missionId);
  void TrySkipMission(const std::string& missionId);
  void TryClaimMission(const std::string& missionId);
  void OnClaimMissionFromActiveMissionCards(SaveData_DragonMissionInstance* instance);
  void onSkipMissionFromActiveMissionCards(SaveData_DragonMissionInstance* instance);
  void SetActiveMissionCards();

  const std::string& WorldID() const { return _worldId; }
  const std::vector<std::shared_ptr<ModalDragonMissions_MissionCardData>>& MissionCards() const {
    return _missionCards;
  }
  bool IsMissionPrepOpen() const { return _isMissionPrepOpen; }

 protected:
  void OnDestroy() override;

 private:
  static DragonMissionsManager* Manager();
  void Subscribe();
  void Unsubscribe();
  void OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent event);
  void RenderMissionsList(const DragonMissionWorld* world);
  void SortMasteredMissionCards();
  void RenderFTUEState();
  void RenderEnvironmentBackground();
  void TryPlayMasteryAchievedAnimation();
  platform::Routine PlayMasteryAchievedAnimation(std::shared_ptr<ModalDragonMissions_MissionCardData> card);
  void PlayMaxActiveMissionsPopupTween();
  void CancelPopupTweens();

  std::optional<int> _tweenPopupOpen;
  std::optional<int> _tweenfadeOutActiveMissions;
  const DragonMissionWorld* _selectedWorld = nullptr;
  std::vector<std::shared_ptr<ModalDragonMissions_MissionCardData>> _missionCards;
  std::string _worldId;
  std::function<void()> _closeCallback;
  bool _isMissionPrepOpen = false;
  bool _hidden = false;
  SystemEventManager<SystemEventType>* m_events = nullptr;
};

}  // namespace ashvale
