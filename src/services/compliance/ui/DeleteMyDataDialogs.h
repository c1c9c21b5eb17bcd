/*
 * Declares the three dialogs of the data deletion flow, each a ComplianceDialog with its own
 * DialogType, by which the controller can tell them apart. They hold handles to their labels and
 * buttons but no state of their own, so an answer exists only in the call a button handler makes
 * to the controller. The two questions have yes, cancel and close, while the last dialog has a
 * single OK.
 */
#pragma once

#include "platform/engine/Object.h"
#include "services/compliance/ui/ComplianceDialog.h"

namespace ashvale {

// The first question of the delete-my-data flow.
class DeleteMyDataDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> deleteMyDataTitle;
  platform::Handle<platform::TextLabel> deleteMyDataBody;
  // A second text block of this first dialog, filled from DeleteMyData_ConfirmationBody; it is not
  // the body of the confirmation dialog, which has a member of the same name.
  platform::Handle<platform::TextLabel> deleteMyDataConfirmationBody;
  platform::Handle<platform::Button> yesButton;
  platform::Handle<platform::Button> cancelButton;
  platform::Handle<platform::Button> closeButton;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::DeleteMyData;
  }

  void OnYes();
  void OnCancel();
  void OnClose();

 protected:
  void Awake() override;
};

// The second, last question before the player's data is deleted.
class DeleteMyDataConfirmationDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> deleteMyDataConfirmationTitle;
  platform::Handle<platform::TextLabel> deleteMyDataConfirmationBody;
  // The second text block here, the counterpart of deleteMyDataConfirmationBody in the first
  // dialog.
  platform::Handle<platform::TextLabel> deleteMyDataConfirmationConfirmationBody;
  platform::Handle<platform::Button> yesButton;
  platform::Handle<platform::Button> cancelButton;
  platform::Handle<platform::Button> closeButton;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::DeleteMyDataConfirmation;
  }

  void OnYes();
  void OnCancel();
  void OnClose();

 protected:
  void Awake() override;
};

// The farewell once the data is deleted.
class DeletedDataDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> deletedDataTitle;
  platform::Handle<platform::TextLabel> deletedDataBody;
  platform::Handle<platform::Button> okButton;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::DeletedData;
  }

  // The only way out that this dialog offers by a button of its own.
  void OnOk();

 protected:
  void Awake() override;
};

}  // namespace ashvale
