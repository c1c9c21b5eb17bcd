/*
 * Shows the terms notice with a body chosen by two flags and reports its acceptance to the
 * controller. Awake fills the texts with both flags still false, which gives the new player's
 * body; RequestShow then reads the flags and fills the texts again before the panel appears.
 */
#include "services/compliance/ui/NoticeDialog.h"

#include "platform/engine/Engine.h"
#include "services/compliance/Phrase.h"

namespace ashvale {

using Options = ComplianceDialogController::DialogOptions;

void NoticeDialog::Awake() {
  ShowLogo(logo.Get());
  Retranslate();
  Connect<&NoticeDialog::OnAccept>(acceptButton.Get(), this);
}

bool NoticeDialog::RequestShow(const ComplianceDialogController::OptionalOptions& options) {
  _isExistingQuorUserAfterBrellix =
      ComplianceDialogController::ReadBool(options, Options::ExistingPlayerFirstTimeAfterBrellix);
  _isLegalAmendedSinceClientAccepts =
      ComplianceDialogController::ReadBool(options, Options::IsLegalAmendedSinceClientAccepts);
  // Must follow both reads, since the body is built from the stored flags.
  Retranslate();
  gameObject().SetActive(true);
  return true;
}

std::string NoticeDialog::BodyText(bool existingPlayer, bool legalAmended, const std::string& productName) {
  // Checked first, so an existing player gets this body even when the legal texts were amended
  // too.
  if (existingPlayer) return PhraseOf(Phrase::Notice_BodyForExistingPlayers, {productName, kCompanyName});
  if (legalAmended)
    return PhraseOf(Phrase::Notice_BodyForLegalUpdate) + " " +
           PhraseOf(Phrase::Notice_BodyForNewPlayers, {kCompanyName});
  return PhraseOf(Phrase::Notice_BodyForNewPlayers, {kCompanyName});
}

void NoticeDialog::Retranslate() {
  ApplyCustomFont({noticeTitle.Get(), noticeBody.Get()});
  SetText(noticeTitle.Get(), PhraseOf(Phrase::Notice_Title));
  SetText(noticeBody.Get(), BodyText(_isExistingQuorUserAfterBrellix, _isLegalAmendedSinceClientAccepts,
                                     engine().application().productName));
  SetCaption(acceptButton.Get(), PhraseOf(Phrase::Notice_Accept));
}

// True is the only answer sent; the dialog has no button for refusing.
void NoticeDialog::OnAccept() {
  if (ComplianceDialogController* controller = Controller()) controller->HideDialogWithTermsOfServiceResult(true);
}

}  // namespace ashvale
