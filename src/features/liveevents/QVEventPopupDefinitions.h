#pragma once

#include <memory>
#include <utility>

#include "app/QVNakamaCompetitionApi.h"
#include "save/records/SaveData_Event.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The end-of-event dialogs' definitions: the template and the saved record they are about. Until
// their own screens exist they open as generic popups of the same template names.
class EventUpsellPopupDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_Upsell";
  explicit EventUpsellPopupDefinition(SaveData_Event eventSave)
      : ModalDialogDefinition(kTemplate), EventSave(std::move(eventSave)) {}
  SaveData_Event EventSave;
};

class Event_DoubleItemsPopupDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_DoubleItems";
  explicit Event_DoubleItemsPopupDefinition(SaveData_Event eventSave)
      : ModalDialogDefinition(kTemplate), EventSave(std::move(eventSave)) {}
  SaveData_Event EventSave;
  std::int32_t SpinCount = 0;
};

class Event_EndOfCompetitionPopupDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_EndOfEvent";
  Event_EndOfCompetitionPopupDefinition(
      SaveData_Event eventSave, std::shared_ptr<const QVNakamaCompetitionApi::CompetitionEndNotificationModel> results)
      : ModalDialogDefinition(kTemplate), EventSave(std::move(eventSave)), Results(std::move(results)) {}
  SaveData_Event EventSave;
  std::shared_ptr<const QVNakamaCompetitionApi::CompetitionEndNotificationModel> Results;
};

}  // namespace ashvale
