#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace ashvale {

class Component_UGUI_ModalDialog1ButtonPlain;
class DragonMissionsManager;
class ModalDragonMissions_ActiveMissionCard;
class SaveData_DragonMissionInstance;
class StateSwitch;
class UGUI_CurrencyWidget;

// The overlay of the missions map: the running missions' cards with their claim and skip, a button
// to a world worth playing, the way back to the camp, the information and the gem counter, and the
// first-time tips of the map. Every decision is the missions manager's.
class DragonMissionsWorldMapHUD final : public platform::Component {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = DragonMissionsWorldMapHUD;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<DragonMissionsWorldMapHUD>(); }
  static constexpr const char* kHudSortingLayer = "HUD";
  static constexpr const char* kScreenSortingLayer = "Screen UI";

  DragonMissionsWorldMapHUD() : platform::Component(platform::Ticks::None) {}

  // Set on the scene.
  platform::Handle<platform::CanvasGroup> CanvasGroup;
  bool RemainOnFullScreen = false;
  platform::Handle<StateSwitch> ActiveMissionsStateSwitch;
  platform::Handle<UGUI_CurrencyWidget> PremiumCurrencyWidget;
  std::vector<platform::Handle<ModalDragonMissions_ActiveMissionCard>> ActiveMissions;
  platform::Handle<platform::Canvas> ActiveMissionsCanvas;
  platform::Handle<Component_UGUI_ModalDialog1ButtonPlain> ModalGeneric1Button;

  void Render();
  void RenderActiveMissions();
  void RenderFTUE();

  void OnClaimMission(SaveData_DragonMissionInstance* instance);
  void OnSkipMission(SaveData_DragonMissionInstance* instance);
  // The world whose hub Find a mission opens: from the last world to the first, the first unlocked
  // one with a mission not mastered yet; else the last world. Empty without worlds.
  static std::string FindAMissionWorld(const DragonMissionsManager& manager);
  // What a paid timer skip does to the gem widget the screen shows: it counts down to the gems left
  // and plays its particles; nothing once the widget is gone.
  static std::function<void(std::int64_t gemsLeft)> SkipCountDownOn(UGUI_CurrencyWidget& widget);

  void BT_FindAMission();
  void BT_Back();
  void BT_GemWidgetTapped();
  void BT_Info();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static DragonMissionsManager* Manager();
  void Subscribe();
  void Unsubscribe();
  void OnFullscreenEnabled();
  void OnFullscreenDisabled();
  void OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent event);
  // A missions dialog over the map went (a prep, which may have started its mission, or a mission's
  // complete screen, whose claim ended it): the cards and the first-time tips show the missions as
  // they now are.
  void OnMissionDialogClosed(SystemEventManager<SystemEventType>::SystemEvent event);

  SystemEventManager<SystemEventType>* m_events = nullptr;
  bool m_listeningForFullscreen = false;
};

}  // namespace ashvale
