#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/tips/table/TomeTipHooks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/widgets/HelpArrowTypeID.h"

namespace ashvale {

// One page of a tip: its terms, speaker, focal object and help arrow; its number is fixed at creation.
class TomeTipStep {
 public:
  TomeTipStep(std::string speaker, std::string focalObject, HelpArrowTypeID arrow, std::string headerKey,
              std::string bodyKey, std::int32_t pageNumber);

  std::string m_locKey_header;
  std::string m_locKey_body;
  std::string SpeakerPrefab;
  std::string FocalObjectPrefab;
  HelpArrowTypeID ArrowID = HelpArrowTypeID::NONE;
  std::int32_t PageNumber = 1;

  // The translated header and body; empty for an empty key.
  std::string Header() const;
  std::string Text() const;
  bool HasSpeaker() const { return !SpeakerPrefab.empty(); }
  bool HasFocalObject() const { return !FocalObjectPrefab.empty(); }
};

// The board object a tip was opened from: told when its tip completes.
class ITomeTipInitiator {
 public:
  virtual ~ITomeTipInitiator() = default;
  virtual void UpdateQuestionMarkAndEffectsState() = 0;
  virtual void CompletedTheTip() = 0;
};

// What a tip row says besides its first page.
struct TomeTipSettings {
  std::string ShowInWorldMapAfterLevel;
  std::string CinematicsID;
  std::string LayoutPrefab;
  bool AutoWin = false;
  bool OnlyOnce = false;
  bool LockInput = false;
  bool DeleteOnDone = false;
  bool ForceEvenIfTutorialIsOff = false;
};

// A tutorial tip of one or more pages. The dialogs page it with Advance and GoBackOnePage; the last
// confirmation completes it (recorded, the level told, the initiating tome object told, an auto-win
// completes the level). Made shared (the dialogs hold it); owned by the manager's table for the life of the process.
// It reads the hooks, and raises the events, of the manager that made it (its owner); once that
// manager is gone (OwnerGone) it answers as without hooks and tells no one. Main thread only.
class TomeTip : public std::enable_shared_from_this<TomeTip> {
 public:
  TomeTip(ITomeTipOwner* owner, std::string id, TomeTipSettings settings, std::string speaker, std::string focalObject,
          HelpArrowTypeID arrow, std::string headerKey, std::string bodyKey);
  // A tip of no manager: no hooks, and it tells no one.
  TomeTip(std::string id, TomeTipSettings settings, std::string speaker, std::string focalObject, HelpArrowTypeID arrow,
          std::string headerKey, std::string bodyKey)
      : TomeTip(nullptr, std::move(id), std::move(settings), std::move(speaker), std::move(focalObject), arrow,
                std::move(headerKey), std::move(bodyKey)) {}

  const std::string ID;
  const std::string ShowInWorldMapAfterLevel;
  std::string LocKeyHeader;
  const bool LockInput;
  const bool DeleteOnDone;
  const bool ForceEvenIfTutorialIsOff;
  const std::string LayoutPrefab;
  std::string CinematicsID;
  bool EverViewed = false;
  bool DialogComplete = false;

  void AddStep(std::string speaker, std::string focalObject, HelpArrowTypeID arrow, std::string headerKey,
               std::string bodyKey);

  // The gate and the hand-over to the popup queue; the initiator may be none.
  bool Show(platform::Component* initiator, bool tipRequestedManuallyByPlayer);
  void Advance();
  void GoBackOnePage();
  void AdvanceUntilEnd();
  // After the tip's dialog has hidden itself on completion.
  void TomeTipFinishedShowing();
  void ClearProgress() { EverViewed = false; }

  const TomeTipStep& CurrentStep() const { return *m_current; }
  bool HasMultiplePages() const { return !_steps.empty(); }
  std::int32_t NumPages() const { return HasMultiplePages() ? static_cast<std::int32_t>(_steps.size()) : 1; }
  bool OnLastPage() const { return m_current->PageNumber == NumPages(); }
  bool AutoWin() const { return _autoWin; }
  bool OnlyOnce() const { return _onlyOnce; }
  // The page of that number, or the first.
  const TomeTipStep& Page(std::int32_t pageNumber) const;

  // The tome object from which the most recent Show came (one for all tips).
  static platform::Component* Initiator() { return s_tomeTipInitiator.Get(); }

 private:
  friend class TomeTipManager;
  // The manager that made the tip is being destroyed.
  void OwnerGone() { m_owner = nullptr; }
  void MakeCurrent(std::int32_t pageNumber);
  void SendTutorialEvent() const;
  // The owner's hooks; empty ones without an owner.
  const TomeTipHooks& Hooks() const;

  ITomeTipOwner* m_owner;
  std::int32_t _numSteps = 1;
  const bool _autoWin;
  const bool _onlyOnce;
  std::shared_ptr<TomeTipStep> m_first;
  std::vector<std::shared_ptr<TomeTipStep>> _steps;
  std::shared_ptr<TomeTipStep> m_current;

  static inline platform::Handle<platform::Component> s_tomeTipInitiator;
};

// The popup-queue definition of a tip: its template is the tip's layout, else the given default;
// closing by an outside tap and darkening are off.
class TomeTipDefinition : public ModalDialogDefinition {
 public:
  TomeTipDefinition(std::shared_ptr<TomeTip> tip, std::string defaultPrefab);
  // The den-chest form: the default template, full screen as given.
  TomeTipDefinition(std::shared_ptr<TomeTip> tip, bool isFullScreen);

  const std::shared_ptr<TomeTip> Data;
};

}  // namespace ashvale
