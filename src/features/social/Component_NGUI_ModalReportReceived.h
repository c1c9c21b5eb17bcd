#pragma once

#include <memory>
#include <optional>
#include <string>

#include "features/social/ModerationDialogDefinitions.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class UILabel;
}  // namespace platform

namespace ashvale {

// The confirmation that a report went through ("Modal_ReportOkay").
class Component_NGUI_ModalReportOkay final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = ModalReportOkay::kPrefabName;
  void OnExitClicked();
};

// The warning notice ("Modal_ReportReceived") for the player or a den: opening it tells the report
// service that the warning was seen; its button opens the help desk.
class Component_NGUI_ModalReportReceived final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = ModalReportReceivedDefinition::kPrefabName;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnActionButtonClicked();
  void OnExitClicked();

  platform::Handle<platform::UILabel> reportReasonLabel;
};

// The ban notice ("Modal_BanReceived"): the reason and the time left, counted down each second by
// the server's clock ("∞" for a ban without end, "..." without a known end); it closes itself when
// the ban ends. Opening it tells the report service that the ban was seen.
class Component_NGUI_ModalBanReceived final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = ModalBanReceivedDefinition::kPrefabName;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnActionButtonClicked();
  void OnExitClicked();
  // The countdown text of the seconds left: "{0}d {1}h {2}m", "{0}h {1}m" or "{0}m {1}s".
  static std::string CountDownText(std::int64_t secondsLeft);

  platform::Handle<platform::UILabel> reportReasonLabel;
  platform::Handle<platform::UILabel> countDownLabel;
  std::optional<std::int64_t> expireTime;  // Unix seconds

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateCountDown();
  platform::Routine UpdateCountDownLater();
  platform::RoutineHandle _countDown;
};

}  // namespace ashvale
