/*
 * Declares the two outcome dialogs, which share one shape: handles to a title, a body and an OK
 * button, wired up in Awake, with RequestShow making the dialog visible and OnOk asking the
 * controller to hide it. Only the error dialog keeps state of its own between calls.
 */
#pragma once

#include "platform/engine/Object.h"
#include "services/compliance/ui/ComplianceDialog.h"

namespace ashvale {

// The player's data was sent to the address.
class SuccessDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> successTitle;
  platform::Handle<platform::TextLabel> successBody;
  platform::Handle<platform::Button> okButton;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::Success;
  }

  void OnOk();

 protected:
  void Awake() override;
};

// A request failed: the connection-error texts, or the general ones.
class ErrorDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> errorTitle;
  platform::Handle<platform::TextLabel> errorBody;
  platform::Handle<platform::Button> okButton;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::Error;
  }

  void OnOk();

 protected:
  void Awake() override;

 private:
  void Retranslate();

  // Set anew by each RequestShow; while false, as before the first request, Retranslate picks the
  // general error texts.
  bool _connectionError = false;
};

}  // namespace ashvale
