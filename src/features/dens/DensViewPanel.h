#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/EventHandlerList.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/DensEmblemConfig.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Camera;
}

namespace ashvale {

// Base of the dens UI's panels (and of its error popup): its canvas renders through the dens UI's
// camera on the screen layer, and its two rectangles follow the animated root every frame. The
// operations the shell calls on a panel of one kind are virtual and do nothing here: each panel
// answers those of its kind.
class DensViewPanel : public platform::Component {
 public:
  using Group = QVNakamaGroupApi::Group;
  using Member = QVNakamaGroupApi::Member;
  using MemberList = QVNakamaGroupApi::MemberList;

  static constexpr const char* RootCanvasSortingLayerName = "Screen UI";
  static constexpr int RootCanvasSortingOrder = 5;
  static constexpr const char* LayerName = "Dens_UI";

  DensViewPanel() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::RectTransform> _rootPanel;
  platform::Handle<platform::RectTransform> _mainPanel;

  // The first canvas among the view's children renders in screen space through the camera, on the
  // screen sorting layer at order 5; the view and its children go to the dens layer.
  void InitCanvasAndLayers(platform::Camera* canvasCamera);
  // The root rectangle takes rootPosX, the main one mainPosX (rootPosX + mainPosX without a root
  // rectangle); each keeps its vertical place.
  void UpdatePanelPosition(float rootPosX, float mainPosX);

  // The create panel: it became current.
  virtual void Show() {}
  // The members, chat and chest panels, and the den header.
  virtual void RefreshGroup(std::shared_ptr<const Group> /*group*/) {}
  virtual void RefreshMembers(const MemberList& /*members*/) {}
  virtual void ShowMembers(const std::string& /*groupId*/, const MemberList& /*members*/) {}
  // The player left the den (members, search, chest).
  virtual void LeaveGroup() {}
  virtual void CloseContextMenu() {}
  // The chat panel.
  virtual void DisconnectFromChat() {}
  virtual void ClearAllMessages() {}
  virtual void OnAppPauseChanged(bool /*paused*/) {}
  // The events panel.
  virtual void Refresh() {}
  virtual void OnUpdatedCompetition(RpcResponseCode /*status*/, const std::string& /*tournamentId*/,
                                    const QVNakamaCompetition::BoardPtr& /*leaderboard*/) {}
  virtual void OnEndCompetition(const QVNakamaCompetitionApi::CompetitionEndNotificationMetadata& /*data*/) {}
  // The emblem editor.
  virtual void ShowEmblemEditor(const DensEmblemConfig& /*emblemConfig*/,
                                std::function<void(const DensEmblemConfig&)> /*onSave*/) {}
};

// The den chat panel's own events: it raises them when it is shown and when it closes.
struct DensViewChatEvents {
  static inline EventHandlerList<> OpenDensChat_Event;
  static inline EventHandlerList<> CloseDensChat_Event;
};

// Base of the dens UI's popups: Show opens it (for the popups opened without arguments), Close is the
// operation the shell calls to close it (for most, its cancel or close control with its click).
class DensViewPopup : public platform::Component {
 public:
  using Member = QVNakamaGroupApi::Member;
  using MemberList = QVNakamaGroupApi::MemberList;
  using Group = QVNakamaGroupApi::Group;

  DensViewPopup() : platform::Component(platform::Ticks::None) {}

  virtual void Show() { gameObject().SetActive(true); }
  virtual void Close() { gameObject().SetActive(false); }
  // The popups opened with arguments; each opens the popup.
  virtual void ShowMember(const Member& /*member*/) { Show(); }
  virtual void ShowDenList(const std::vector<Group>& /*groupList*/, std::size_t /*index*/) { Show(); }
  virtual void ShowMemberList(const MemberList& /*members*/, std::size_t /*index*/) { Show(); }
  virtual void ShowMessage(const std::string& /*title*/, const std::string& /*message*/, std::function<void()> /*onOkay*/) {
    Show();
  }
};

// The error popup: a title and a message; its close control hides it without a click.
class DensViewError final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-Error";

  platform::Handle<platform::TextLabel> _textTitle;
  platform::Handle<platform::TextLabel> _textMessage;
  // The panel base's rectangles, which follow the animated root as the panels' do.
  DensViewPanel* Panel() const { return _panel.Get(); }
  platform::Handle<DensViewPanel> _panel;

  void ShowMessage(const std::string& title, const std::string& message, std::function<void()> onOkay) override;
  void Close() override { Event_Close(); }
  void Event_Close();
};

// The generic confirmation: a title, a message and the action its OK runs.
class DensViewConfirm final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-ConfirmGeneric";

  platform::Handle<platform::TextLabel> _textTitle;
  platform::Handle<platform::TextLabel> _textMessage;
  std::function<void()> _onOkayCallback;

  void ShowMessage(const std::string& title, const std::string& message, std::function<void()> onOkay) override;
  void Close() override { Event_Button_Cancel(); }
  // Click "EditDenConfirm:OK"; runs the stored action once; the popup stays.
  void Event_Button_Confirm();
  // Click "EditDenConfirm:Cancel"; hides the popup, the action stays stored.
  void Event_Button_Cancel();
};

}  // namespace ashvale
