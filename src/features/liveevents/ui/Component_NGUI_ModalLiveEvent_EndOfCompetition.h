#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/CampObjectClaimedDefinition.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

class Event_EndOfCompetitionPopupDefinition;

// The thank-you of an ended den event: the event's name and teaser, and the competition rewards the
// server reported, granted (with the claim flag, in one save set) as soon as it is filled; the
// notification is consumed on the server even when there are no rewards.
class Component_NGUI_ModalLiveEvent_EndOfCompetition final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_EndOfEvent";

  platform::Handle<platform::UILabel> _textEventName;
  platform::Handle<platform::UILabel> _textBigSubtitle;
  platform::Handle<platform::UILabel> _textSmallSubtitle;
  platform::Handle<platform::UITexture> _imageTeaser;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // The rewards granted, score rewards first.
  static std::vector<std::string> ClaimRewardsFromServer(const Event_EndOfCompetitionPopupDefinition& definition);

  void OnCloseClicked();
};

}  // namespace ashvale
