#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "save/records/SaveData_Event.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The end-of-event dialogs' definitions: the template and the saved record they are about.
class EventUpsellPopupDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_Upsell";
  explicit EventUpsellPopupDefinition(SaveData_Event eventSave)
      : ModalDialogDefinition(kTemplate), EventSave(std::move(eventSave)) {}
  SaveData_Event EventSave;
  // Bought: the dialog's definition outlives the dialog while another is stacked over it.
  bool ItemAwarded = false;
};

class Event_DoubleItemsPopupDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalDialog_LiveEvent_DoubleItems";
  // The spins already paid (and their doubling) come from the record, so a reopened doubler goes on.
  explicit Event_DoubleItemsPopupDefinition(SaveData_Event eventSave)
      : ModalDialogDefinition(kTemplate),
        EventSave(std::move(eventSave)),
        SpinCount(EventSave.m_doubleSpinCount),
        DoublingVector(EventSave.m_doublingVector) {}
  SaveData_Event EventSave;
  std::int32_t SpinCount = 0;
  // One entry per reached tier once spun: doubled or not.
  std::vector<bool> DoublingVector;
  bool Collected = false;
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
