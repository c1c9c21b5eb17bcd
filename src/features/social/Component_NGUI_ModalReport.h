#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/social/ModerationDialogDefinitions.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
class UIButton;
class UIInput;
class UILabel;
}  // namespace platform

namespace ashvale {

// One reason of the report dialog ("FriendReportReason"): its text, whether it is the one chosen
// (the child "Selected" shows), and its tap, which chooses it.
class Component_NGUI_FriendReportReason final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "FriendReportReason";
  Component_NGUI_FriendReportReason() : platform::Component(platform::Ticks::None) {}

  void Init(bool selectedByDefault, std::string reasonId, const std::string& term,
            std::function<void(const std::string&)> onClicked);
  void OnReasonClicked();
  void SetSelected(bool selected);
  bool IsSelected() const;
  const std::string& Reason() const { return _reason; }

  platform::Handle<platform::UILabel> reasonLabel;
  platform::Handle<platform::GameObject> selectedMark;

 private:
  std::function<void(const std::string&)> _onReportReasonClicked;
  std::string _reason;
};

// The report dialog ("Modal_Report") for a player, den or message: the reasons of its kind with the
// first chosen, the detail the player writes, and the report button, on only while the detail has
// more than spaces. Sending closes the dialog (and any block-or-report dialog still queued) before
// the service answers; its answer brings the confirmation or the failure notice.
class Component_NGUI_ModalReport final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = ModalReportDefinition::kPrefabName;
  static void RegisterTemplates(platform::Engine& engine);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnReportUserClicked();
  void OnExitClicked();
  void OnReasonDetailChanged(const std::string& detail);
  void OnReportReasonClicked(const std::string& reasonId);

  static void OnReportSuccess();
  static void OnReportFail(std::int32_t errorCode);

  const std::string& SelectedReason() const { return selectedReason; }

  std::string reportListItemTemplate = Component_NGUI_FriendReportReason::kPrefabName;
  platform::Handle<platform::GameObject> reportListParent;
  platform::Handle<platform::UILabel> reportLabel;
  platform::Handle<platform::UIInput> detailInput;
  platform::Handle<platform::UILabel> detailPlaceholderLabel;
  platform::Handle<platform::UIButton> reportButton;

 private:
  void UpdateReportButton();
  void BuildReasons();
  void OnInputChanged();

  std::string displayInfo;
  std::string reportedId;
  ReportType reportType = ReportType::User;
  std::string selectedReason;
  std::string reportReasonDetail;
};

}  // namespace ashvale
