#pragma once

#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;

// The offer dialog of a progression duplicate case and the object inside it.
class ModalProgressionDupeOffreDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "Modal_ProgressionDupe";
  ModalProgressionDupeOffreDefinition(DrawnObject& dupeCase, std::string item);
  platform::Handle<DrawnObject> Case;
  std::string Item;
};

// Progression duplicates: a merge may drop a glass case holding a copy of its new object, on a
// countdown of the timer service named by the case (its template name and GUID). The case is bought
// for gems in its dialog (or for a video); a bought case cracks, and a tap shatters it and releases
// the object. A case whose countdown ends unbought crumbles. Main thread only.
class QVProgressionDupeController {
 public:
  static constexpr const char* k_caseTemplatePrefix = "ProgressionDupe_Case";
  static constexpr const char* k_chargedKillPoint = "progression_dupe_charged";
  static constexpr const char* k_savedKillPoint = "progression_dupe_saved";

  static QVProgressionDupeController& Instance();

  // In an event level, a home area or the dragon house.
  static bool AreDupesAllowed();
  // The new object's definition has a chance for the current area and the chance succeeds.
  static bool ShouldDupe(const DrawnObject& newObject);
  // The case of the new object's size at its centre, swooping to a free cell, when it should dupe and
  // the board has room.
  void CreateCase(DrawnObject& newObject);

  // "ProgressionDupe_Case_[Purchased_]WxH" of the definition's size.
  static std::string CaseTemplate(const MatchObjectDefinition& item, bool purchased);
  // The case's template name followed by its GUID.
  static std::string GetDupeId(const DrawnObject& dupeCase);
  // The first template of the case's loot; none without one.
  static std::optional<std::string> GetLoot(DrawnObject& dupeCase);
  // Seconds of a new countdown: the camp's duration in a home area, the event's elsewhere.
  static int CountdownSeconds();

  void OnProgressionDupeCaseCreation(DrawnObject& dupeCase);
  void OnProgressionDupeCasePurchasedCreation(DrawnObject& dupeCase);
  void CustomCall_ProgressionDupeDialogOpen(DrawnObject& dupeCase);
  void CustomCall_ProgressionDupePurchasedTap(DrawnObject& dupeCase);

  // The bought case replaces the open one: the bought record, the item in its loot, the countdown
  // removed, saved in one set with the charge that preceded it.
  DrawnObject* CompletePurchase(DrawnObject& dupeCase, const std::string& item);
  // Whether CompletePurchase can make the bought case: the item and its bought case template are
  // defined for the case's site. Asked before a charge so that nothing is paid for a case never made.
  bool CanCompletePurchase(const DrawnObject& dupeCase, const std::string& item) const;
  // The case crumbles ("expire", the earth impact) and its countdown stops.
  void DestroyDupeCase(DrawnObject& dupeCase, const std::string& id);
  void StopTimer(const std::string& id);

  // "progression_dupe_funnel" with the item, the seconds left, the level and the amount.
  static void SendFunnelEvent(const std::string& step, const std::string& item, double cooldown, int amount);

 private:
  void AddListener(DrawnObject& dupeCase, const std::string& id);
  void AttachProgressMeterTimer(DrawnObject& dupeCase, const std::string& id);
  void CreateDupeIcon(DrawnObject& dupeCase);
  static platform::Routine AwardDupe(platform::Handle<DrawnObject> dupeCase);
};

}  // namespace ashvale
