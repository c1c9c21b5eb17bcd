#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "services/compliance/ui/ComplianceDialog.h"

namespace ashvale {

// The terms notice: accepting it is the player's answer to the terms of service.
class NoticeDialog final : public ComplianceDialog {
 public:
  platform::Handle<platform::TextLabel> noticeTitle;
  platform::Handle<platform::TextLabel> noticeBody;
  platform::Handle<platform::Button> acceptButton;
  platform::Handle<platform::Image> logo;

  bool RequestShow(const ComplianceDialogController::OptionalOptions& options) override;
  ComplianceDialogController::DialogType GetDialogType() const override {
    return ComplianceDialogController::DialogType::Notice;
  }
  // The body for the flags: an existing player's, else the legal update's before the new player's.
  static std::string BodyText(bool existingPlayer, bool legalAmended, const std::string& productName);

  void OnAccept();

 protected:
  void Awake() override;

 private:
  void Retranslate();

  bool _isExistingQuorUserAfterBrellix = false;
  bool _isLegalAmendedSinceClientAccepts = false;
};

}  // namespace ashvale
