#pragma once

#include "services/compliance/ui/ComplianceDialogController.h"

namespace ashvale {

// What every compliance dialog panel's component offers its controller.
class IComplianceControllerAware {
 public:
  virtual ~IComplianceControllerAware() = default;

  virtual void SetComplianceDialogController(ComplianceDialogController* controller) = 0;
  virtual ComplianceDialogController* GetComplianceDialogController() const = 0;
  // Prepares the texts and state from the options and shows the panel; false: the dialog declined
  // (it may have asked the controller for another dialog instead).
  virtual bool RequestShow(const ComplianceDialogController::OptionalOptions& options) = 0;
  // Hides the panel; false: the dialog refuses to close.
  virtual bool RequestHide() = 0;
  virtual ComplianceDialogController::DialogType GetDialogType() const = 0;
};

}  // namespace ashvale
