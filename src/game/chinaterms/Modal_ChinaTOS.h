#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/chinaterms/ChinaTOSDeletion.h"
#include "game/chinaterms/Modal_ChinaTOSDefinition.h"
#include "game/chinaterms/QvAnalyticsChinaTosEvents.h"
#include "platform/async/Task.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/StateSwitch.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The China edition's terms of service and privacy policy. At app start the player accepts them
// before anything of the game starts (accepting loads the game loader scene) or declines and the
// app quits; in game the dialog also deletes the account: the cloud save first, and only once that
// succeeded every local save, preference and analytics file, then the app quits.
class Modal_ChinaTOS final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalChineseTOS";
  static constexpr const char* ACCEPTED_TOS_KEY = "AVCN_AcceptedTOS";
  static constexpr const char* kGameLoaderScene = "Scene__GameLoader";
  static constexpr const char* kTerminateScene = "Scene__Terminate";
  // The deletion states.
  static constexpr const char* kConfirm1 = "Confirm1";
  static constexpr const char* kDelay = "Delay";
  static constexpr const char* kConfirm2 = "Confirm2";
  static constexpr const char* kDeleting = "Deleting";
  static constexpr const char* kSorry = "Sorry";
  static constexpr double kConfirmDelaySeconds = 2.0;

  using Deletion = ChinaTOSDeletion;

  // Buttons and overlays of the layout.
  struct Widgets {
    platform::Handle<platform::GameObject> confirmExitPopup;
    platform::Handle<platform::GameObject> confirmDeletePopup;
    platform::Handle<platform::GameObject> deleteButton;
    platform::Handle<StateSwitch> deleteStateSwitch;
  };

  explicit Modal_ChinaTOS(Widgets widgets);

  static void RegisterTemplate(platform::Engine& engine);
  // Whether the player accepted the terms on this device.
  static bool Accepted(platform::Engine& engine);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void OnButtonTOS();
  void OnButtonPP();
  void OnButtonOK();
  void OnButtonExit();
  void OnButtonExitExit();
  void OnButtonExitCancel();
  void OnButtonDeleteData();
  void OnButtonDeleteConfirm();
  void OnButtonDeleteConfirm2();
  void OnButtonDeleteCancel();
  void OnButtonSorryOK();

  bool isAppStarting() const { return _isAppStarting; }
  const Widgets& widgets() const { return m_widgets; }
  std::string DeletionState() const;

  std::string tosUrl;
  std::string ppUrl;
  // From the definition; without one every step is missing and the deletion fails as offline.
  Deletion deletion;

 protected:
  void Start() override;

 private:
  void SendFunnelEvent(QvAnalyticsChinaTosEvents::FunnelEventScreenType screen,
                       QvAnalyticsChinaTosEvents::FunnelEventActionType action) const;
  void SendRequestEvent(const std::string& userId) const;
  void SetState(const char* state);
  static void Show(const platform::Handle<platform::GameObject>& overlay, bool shown);
  platform::Routine DelayThenConfirm2();
  platform::Routine Delete();
  // Closes the dialogs, hides the HUD, loads the terminate scene and quits, on an object of its own
  // that outlives the scene change.
  void Quit();
  void DeleteLocalData();

  Widgets m_widgets;
  bool _isAppStarting = true;
  bool m_deleting = false;
};

}  // namespace ashvale
