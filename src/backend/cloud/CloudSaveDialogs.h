#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/cloud/BaseCloudStorage.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_UITransition;
class QVCloudSaveManager;

// Where a dialog finds the game's cloud-save manager (none: the dialog's choices do nothing).
using CloudSaveManagerLookup = std::function<std::shared_ptr<QVCloudSaveManager>()>;

// The player's side of linking the save: the settings dialog that connects, the save found at a
// first link with its two retrieval confirmations, the choice whether the local game overwrites the
// remote one, the connected message with its one-time gem gift, and the ownership-lost notice.
// Every way out of the remote-save dialogs ends in exactly one of the manager's three resolutions.
class CloudSaveDialogs {
 public:
  // The templates of the four dialogs, each dialog given the manager.
  static void RegisterTemplates(platform::Engine& engine, CloudSaveManagerLookup manager);
  // Opens the app's store page (none in this build: nothing happens).
  static inline std::function<void()> OpenStorePage;
};

// The texts both remote-save views show: the remote save's date, each save's stars and dragon power,
// and the two headers, the save ahead on both counts marked as the one with the most progress.
class CloudSaveComparisonLabels {
 public:
  platform::Handle<platform::UILabel> m_label_dateTime;
  platform::Handle<platform::UILabel> m_label_starProgress_cloud;
  platform::Handle<platform::UILabel> m_label_starProgress_local;
  platform::Handle<platform::UILabel> m_label_dragonPowerProgress_cloud;
  platform::Handle<platform::UILabel> m_label_dragonPowerProgress_local;
  platform::Handle<platform::UILabel> m_label_save_cloudHeader;
  platform::Handle<platform::UILabel> m_label_save_localHeader;

 protected:
  // Without a mismatch the date is empty and the local side shows the current game (when a manager
  // is there to ask).
  void FillComparison(const std::optional<QVCloudSaveMismatch>& mismatchData, const CloudSaveManagerLookup& manager);
};

// "ModalCloudSaveFound". The retrieval's state outlives the dialog: its two confirmations come
// after the dialog has closed.
class Modal_CloudSaveFound final : public NGUI_ModalDialog, public CloudSaveComparisonLabels {
 public:
  static constexpr const char* k_VERSION_REPLACE_TOKEN = "{VER}";
  static constexpr const char* kScreen = "cloud_save_found";

  struct Retrieval {
    CloudSaveManagerLookup manager;
    std::optional<QVCloudSaveMismatch> mismatchData;
    bool _downloadConfirmStep1ActionTaken = false;
    bool _downloadConfirmStep2ActionTaken = false;
  };

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void Event_ButtonPress_RetrieveCloudSave();
  void Event_ButtonPress_KeepLocalSave();
  void Event_ButtonPress_CloseX();
  void Event_ButtonPress_CheckForUpdates();

  CloudSaveManagerLookup Manager;
  platform::Handle<platform::GameObject> m_subheader_normal;
  platform::Handle<platform::GameObject> m_subheader_incompatible;
  platform::Handle<platform::UILabel> m_subheader_incompatible_label;
  platform::Handle<platform::GameObject> m_cloudSaveArea_normal;
  platform::Handle<platform::GameObject> m_cloudSaveArea_incompatible;

 private:
  void FillTexts();
  static void ShowFirstConfirmation(std::shared_ptr<Retrieval> retrieval);
  static void ShowSecondConfirmation(std::shared_ptr<Retrieval> retrieval);
  static void LoadRemote(Retrieval& retrieval);
  static void KeepLocal(Retrieval& retrieval);
  // The close handler without the hide (the back button hides by itself).
  void CloseChoice();

  std::shared_ptr<Retrieval> m_retrieval = std::make_shared<Retrieval>();
  bool isCompatible = false;
};

// "ModalCloudLocalChoice". Its confirmation, too, answers after the dialog has closed.
class Modal_CloudSaveUploadChoice final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kScreen = "cloud_upload_choice";

  struct Choice {
    CloudSaveManagerLookup manager;
    std::optional<QVCloudSaveMismatch> _mismatchData;
    bool _uploadConfirmActionTaken = false;
  };

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void Event_ButtonPress_Upload();
  void Event_ButtonPress_KeepLocal();
  void Event_ButtonPress_CloseX();

  CloudSaveManagerLookup Manager;

 private:
  static void KeepLocal(Choice& choice);
  void CloseChoice();
  static void ShowConnectionError();
  static void UploadConfirmed(Choice& choice);

  std::shared_ptr<Choice> m_choice = std::make_shared<Choice>();
};

// A panel of its own (not a queued dialog) comparing the two saves when the remote one was made by
// another app version, with both versions; its object's fade shows and hides it. Keeping the local
// game goes on to the upload choice.
class Modal_CloudSaveVersionIncompatible final : public platform::Component, public CloudSaveComparisonLabels {
 public:
  Modal_CloudSaveVersionIncompatible() : platform::Component(platform::Ticks::None) {}

  void Show(QVCloudSaveMismatch mismatch);
  void Hide();
  void Event_ButtonPress_KeepLocalSave();
  void Event_ButtonPress_CloseX();
  const std::optional<QVCloudSaveMismatch>& MismatchData() const { return mismatchData; }

  CloudSaveManagerLookup Manager;
  platform::Handle<platform::UILabel> m_label_remoteAppVersion;
  platform::Handle<platform::UILabel> m_label_localAppVersion;

 private:
  // The fade of the own object, made on first use.
  Component_NGUI_UITransition* Transition();

  std::optional<QVCloudSaveMismatch> mismatchData;
  platform::Handle<Component_NGUI_UITransition> m_transition;
};

// "ModalCloudSettings-China".
class Modal_CloudSaveSettings final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalCloudSettings-China";
  static constexpr const char* kScreen = "cloud_settings";
  static constexpr const char* kConnectedBody = "您已成功连接，已启用云保存！ 您的游戏现在将跨设备同步。";

  // The connected message; the first time also the gem gift, credited when its dialog closes.
  // `then` (may be empty) runs once the gift is through.
  static void ShowCloudConnectedPopupAndAwardBonus(QVCloudSaveManager& manager, std::function<void()> then);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void Event_ButtonPress_Connect();
  void Event_ButtonPress_ConnectApple();
  void Event_ButtonPress_DisconnectApple();
  // Asks for tracking consent first where the device asks and the player has not refused.
  void Event_ButtonPress_ConnectFacebook();
  // Hides the dialog, plays the toggle and sends the connect event.
  void ContinueFacebookConnect();
  void Event_ButtonPress_DisconnectFacebook();
  void Event_ButtonPress_Okay();
  void Event_ButtonPress_CloseX();
  bool CloudSaveActive() const;

  CloudSaveManagerLookup Manager;
  platform::Handle<platform::GameObject> Container_Connected_CloudSave;
  platform::Handle<platform::GameObject> Container_NotConnected_CloudSave;
  platform::Handle<platform::GameObject> Container_Connected_Facebook;
  platform::Handle<platform::GameObject> Container_NotConnected_Facebook;
  platform::Handle<platform::GameObject> Container_Connected_FacebookNoText;
  platform::Handle<platform::GameObject> Container_Connected_Apple;
  platform::Handle<platform::GameObject> Container_NotConnected_Apple;
  platform::Handle<platform::GameObject> Container_NotConnected_Android;
  platform::Handle<platform::GameObject> Container_FirstTimeGemBonus;
  platform::Handle<platform::TextLabel> Label_SubHeader;

 private:
  bool _isWaitingForConsent = false;
};

// "ModalCloudSaveChanged".
class Modal_OwnershipLost final : public UGUI_ModalDialog {
 public:
  void Close() { Hide(); }
};

}  // namespace ashvale
