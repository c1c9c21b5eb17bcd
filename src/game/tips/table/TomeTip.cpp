/*
 * Runs a tutorial tip from its gate through its pages to completion. Show checks whether the tip
 * may appear, rewinds it and stacks a popup definition that shares ownership of it; Advance and
 * GoBackOnePage then move the current page, and Advance on the last page completes the tip.
 * Contact with the game goes largely through the owner's hooks and events, so a tip without an
 * owner still pages but records nothing. The initiator is one static handle shared by all tips,
 * overwritten by each Show that passes the gate.
 */
#include "game/tips/table/TomeTip.h"

#include <utility>

#include "assets/audio/AudioManager.h"
#include "core/DebugSwitches.h"
#include "game/tips/table/TomeTipHooks.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

TomeTipStep::TomeTipStep(std::string speaker, std::string focalObject, HelpArrowTypeID arrow, std::string headerKey,
                         std::string bodyKey, std::int32_t pageNumber)
    : m_locKey_header(std::move(headerKey)),
      m_locKey_body(std::move(bodyKey)),
      SpeakerPrefab(std::move(speaker)),
      FocalObjectPrefab(std::move(focalObject)),
      ArrowID(arrow),
      PageNumber(pageNumber) {}

std::string TomeTipStep::Header() const {
  return m_locKey_header.empty() ? std::string() : ScriptLocalization::Get(m_locKey_header);
}

std::string TomeTipStep::Text() const {
  return m_locKey_body.empty() ? std::string() : ScriptLocalization::Get(m_locKey_body);
}

// Members initialise in declaration order, so LocKeyHeader copies headerKey before m_first moves
// it away, and m_first exists before m_current shares it.
TomeTip::TomeTip(ITomeTipOwner* owner, std::string id, TomeTipSettings settings, std::string speaker,
                 std::string focalObject, HelpArrowTypeID arrow, std::string headerKey, std::string bodyKey)
    : ID(std::move(id)),
      ShowInWorldMapAfterLevel(std::move(settings.ShowInWorldMapAfterLevel)),
      LocKeyHeader(headerKey),
      LockInput(settings.LockInput),
      DeleteOnDone(settings.DeleteOnDone),
      ForceEvenIfTutorialIsOff(settings.ForceEvenIfTutorialIsOff),
      LayoutPrefab(std::move(settings.LayoutPrefab)),
      CinematicsID(std::move(settings.CinematicsID)),
      m_owner(owner),
      _autoWin(settings.AutoWin),
      _onlyOnce(settings.OnlyOnce),
      m_first(std::make_shared<TomeTipStep>(std::move(speaker), std::move(focalObject), arrow, std::move(headerKey),
                                            std::move(bodyKey), 1)),
      m_current(m_first) {}

const TomeTipHooks& TomeTip::Hooks() const {
  static const TomeTipHooks s_none;
  return m_owner ? m_owner->TipHooks() : s_none;
}

void TomeTip::AddStep(std::string speaker, std::string focalObject, HelpArrowTypeID arrow, std::string headerKey,
                      std::string bodyKey) {
  // A single-page tip leaves _steps empty. The first added page also brings in m_first, which
  // keeps page n at index n - 1: two calls give three entries, numbered 1, 2 and 3.
  if (_steps.empty()) _steps.push_back(m_first);
  _steps.push_back(std::make_shared<TomeTipStep>(std::move(speaker), std::move(focalObject), arrow,
                                                 std::move(headerKey), std::move(bodyKey), _numSteps + 1));
  ++_numSteps;
}

// On a three-page tip, 2 gives _steps[1], while 0 or 4 gives the first page. A single-page tip
// always ends at the fallback, as its _steps is empty.
const TomeTipStep& TomeTip::Page(std::int32_t pageNumber) const {
  if (pageNumber >= 1 && pageNumber <= static_cast<std::int32_t>(_steps.size()))
    return *_steps[static_cast<std::size_t>(pageNumber - 1)];
  return *m_first;
}

// Unlike Page, an out-of-range number changes nothing.
void TomeTip::MakeCurrent(std::int32_t pageNumber) {
  if (pageNumber >= 1 && pageNumber <= static_cast<std::int32_t>(_steps.size()))
    m_current = _steps[static_cast<std::size_t>(pageNumber - 1)];
}

// Returns true only once the popup has been handed over; a refusal leaves the page and the
// initiator untouched. A manual request gets past the tutorial switch but not past the once-only
// check, which needs an owner to supply the completed ids.
bool TomeTip::Show(platform::Component* initiator, bool tipRequestedManuallyByPlayer) {
  if (!Hooks().TutorialOn() && !tipRequestedManuallyByPlayer && !ForceEvenIfTutorialIsOff) return false;
  if (_onlyOnce && !DEBUG::Tips_AllowRepeats && m_owner) {
    for (const std::string& id : m_owner->CompletedTips())
      if (id == ID) return false;
  }
  // A tip never waits behind another: the caller may ask again later.
  if (PopupManager::IsInQueue<TomeTipDefinition>()) return false;
  // Requires the tip to be held by a shared_ptr already; otherwise shared_from_this throws.
  std::shared_ptr<TomeTip> self = shared_from_this();
  DialogComplete = false;
  if (HasMultiplePages()) m_current = _steps.front();
  s_tomeTipInitiator = initiator;
  const TomeTipHooks& hooks = Hooks();
  std::shared_ptr<TomeTipDefinition> definition;
  if (hooks.isDenChestTutorial && hooks.isDenChestTutorial(ID))
    definition = std::make_shared<TomeTipDefinition>(self, false);
  else
    definition = std::make_shared<TomeTipDefinition>(self, k_tomeTipDefaultPrefab);
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  AudioManager::Play(SoundClipId::SFX_OpenTomeTip);
  SendTutorialEvent();
  if (m_owner) m_owner->RaiseTipShown(*this);
  return true;
}

void TomeTip::Advance() {
  const TomeTipHooks& hooks = Hooks();
  if (OnLastPage()) {
    // Set before any callback runs, so whoever is told below already sees the tip as complete.
    DialogComplete = true;
    EverViewed = true;
    const bool hasLevel = hooks.hasCurrentLevel && hooks.hasCurrentLevel();
    if (hasLevel && hooks.levelTomeTipFinishedShowing) hooks.levelTomeTipFinishedShowing();
    if (m_owner) m_owner->RecordCompleted(ID);
    if (platform::Component* component = s_tomeTipInitiator.Get()) {
      // The handle holds a plain component, so the interface is looked up at run time; an
      // initiator without it is simply not told.
      if (auto* initiator = dynamic_cast<ITomeTipInitiator*>(component)) {
        initiator->UpdateQuestionMarkAndEffectsState();
        // The object may have gone with the update.
        if (s_tomeTipInitiator.Get() != nullptr) initiator->CompletedTheTip();
      }
    }
    if (m_owner) m_owner->RaiseTipCompleted(*this);
    // The level is queried again because the calls above may have changed it. Winning comes after
    // the completion has been recorded and announced.
    if (_autoWin && hooks.hasCurrentLevel && hooks.hasCurrentLevel() && hooks.completeCurrentLevel)
      hooks.completeCurrentLevel();
  } else {
    MakeCurrent(m_current->PageNumber + 1);
    if (!m_current->m_locKey_header.empty()) LocKeyHeader = m_current->m_locKey_header;
    if (m_owner) m_owner->RaiseTipPageShown(*this, m_current->PageNumber);
  }
  // Sent after the page change, so it carries the new page: moving on from page 1 reports 2.
  // Completion reports the last page's number once more.
  SendTutorialEvent();
  AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
}

void TomeTip::GoBackOnePage() {
  // On the first page nothing happens at all: no sound, no event.
  if (m_current->PageNumber <= 1) return;
  MakeCurrent(m_current->PageNumber - 1);
  if (!m_current->m_locKey_header.empty()) LocKeyHeader = m_current->m_locKey_header;
  if (m_owner) m_owner->RaiseTipPageShown(*this, m_current->PageNumber);
  AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
  SendTutorialEvent();
}

void TomeTip::AdvanceUntilEnd() {
  // Jumping to the last page makes Advance take its completion branch, so the skipped pages are
  // never announced. A single-page tip is on its last page already.
  if (HasMultiplePages()) m_current = _steps.back();
  Advance();
}

void TomeTip::TomeTipFinishedShowing() {
  const TomeTipHooks& hooks = Hooks();
  if (hooks.inAwayLevel && hooks.inAwayLevel() && hooks.CurrentLevelId() == "Level_Grasslands_1" &&
      ID == "Tip_DoubleTap" && hooks.showDoubleTapArrowOnFlower)
    hooks.showDoubleTapArrowOnFlower();
  // Hooks are optional, hence the test before the call.
  if (hooks.inLevelTomeTipFinishedShowing) hooks.inLevelTomeTipFinishedShowing(ID);
  hooks.RaiseSystemEvent(SystemEventType::TomeTipFinishedShowing, BoxedValue::Box(shared_from_this()));
}

void TomeTip::SendTutorialEvent() const {
  const TomeTipHooks& hooks = Hooks();
  if (!hooks.sendTutorialEvent) return;
  // Without the inLevelOrHome hook the event is labelled as coming from the world map.
  const bool inLevel = hooks.inLevelOrHome && hooks.inLevelOrHome();
  hooks.sendTutorialEvent(inLevel ? hooks.CurrentLevelId() : std::string("World Map"), ID,
                          m_current->PageNumber);
}

namespace {

std::string TemplateOf(const TomeTip& tip, std::string fallback) {
  return tip.LayoutPrefab.empty() ? std::move(fallback) : tip.LayoutPrefab;
}

}  // namespace

// The base is initialised before Data, so *tip is read while the pointer is still held; only
// afterwards is it moved into Data.
TomeTipDefinition::TomeTipDefinition(std::shared_ptr<TomeTip> tip, std::string defaultPrefab)
    : ModalDialogDefinition(TemplateOf(*tip, std::move(defaultPrefab))), Data(std::move(tip)) {
  CloseWithExternalTap = false;
  ObscureScreen = false;
}

TomeTipDefinition::TomeTipDefinition(std::shared_ptr<TomeTip> tip, bool isFullScreen)
    : TomeTipDefinition(std::move(tip), std::string(k_tomeTipDefaultPrefab)) {
  IsFullScreen = isFullScreen;
}

}  // namespace ashvale
