/*
 * Runs the compliance dialogs one at a time: ShowDialog makes a panel current, the panel answers
 * through a HideDialogWith... method, and that raises an event and calls HideDialog, which shows
 * the next queued dialog. Awake has to run before the first showing, since it creates the logger
 * and gives the panels this controller. The current type, its options and its on-load action are
 * kept together so that a dialog can be queued again. The root object is shared by the dialogs and
 * the spinner, and hiding either one leaves it on while the other still needs it.
 */
#include "services/compliance/ui/ComplianceDialogController.h"

#include <utility>

#include "net/Logger.h"
#include "platform/engine/GameObject.h"
#include "services/compliance/ui/IComplianceControllerAware.h"

namespace ashvale {

bool ComplianceDialogController::ReadBool(const OptionalOptions& options, DialogOptions key, bool fallback) {
  if (!options) return fallback;
  const auto found = options->find(key);
  if (found == options->end()) return fallback;
  // get_if gives null when the stored value is of another kind, so a string under a bool key reads
  // as the fallback and does not throw.
  const bool* value = std::get_if<bool>(&found->second);
  return value ? *value : fallback;
}

ConsentStatus ComplianceDialogController::ReadStatus(const OptionalOptions& options, DialogOptions key,
                                                     ConsentStatus fallback) {
  if (!options) return fallback;
  const auto found = options->find(key);
  if (found == options->end()) return fallback;
  const ConsentStatus* value = std::get_if<ConsentStatus>(&found->second);
  return value ? *value : fallback;
}

// Has no fallback: missing options, a missing key and a value of another kind all give nullopt,
// while a stored empty string comes back as an empty string.
std::optional<std::string> ComplianceDialogController::ReadString(const OptionalOptions& options, DialogOptions key) {
  if (!options) return std::nullopt;
  const auto found = options->find(key);
  if (found == options->end()) return std::nullopt;
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

const char* ComplianceDialogController::NameOf(DialogType type) {
  switch (type) {
    case DialogType::None:
      return "None";
    case DialogType::Notice:
      return "Notice";
    case DialogType::CCPAConsent:
      return "CCPAConsent";
    case DialogType::CCPAConsentConfirmation:
      return "CCPAConsentConfirmation";
    case DialogType::GDPRConsent:
      return "GDPRConsent";
    case DialogType::PrivacySettings:
      return "PrivacySettings";
    case DialogType::ShowMyData:
      return "ShowMyData";
    case DialogType::Confirmation:
      return "Confirmation";
    case DialogType::Success:
      return "Success";
    case DialogType::DeleteMyData:
      return "DeleteMyData";
    case DialogType::DeleteMyDataConfirmation:
      return "DeleteMyDataConfirmation";
    case DialogType::DeletedData:
      return "DeletedData";
    case DialogType::Error:
      return "Error";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "None";
}

namespace {

std::string Flag(bool value) {
  return value ? "true" : "false";
}

std::string StatusText(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Accept:
      return "Accept";
    case ConsentStatus::Deny:
      return "Deny";
    case ConsentStatus::NoResponse:
      break;
  }
  return "NoResponse";
}

}  // namespace

// --- the queue ---

void ComplianceDialogController::QueueStack::Show(ComplianceDialogController& controller) const {
  // A callback replaces the normal showing: it gets the controller and decides itself what to
  // show, and the entry's type then serves only as the result of DequeueAndShow.
  if (_callback) {
    _callback(controller);
    return;
  }
  controller.ShowDialog(_type, _options, _onLoad);
}

ComplianceDialogController::DialogQueue& ComplianceDialogController::DialogQueue::Add(DialogType type,
                                                                                      OptionalOptions options,
                                                                                      Action onLoad) {
  _stack.emplace_back(type, std::move(options), std::move(onLoad));
  return *this;
}

ComplianceDialogController::DialogQueue& ComplianceDialogController::DialogQueue::Add(DialogType type,
                                                                                      Callback callback) {
  _stack.emplace_back(type, std::move(callback));
  return *this;
}

// Each call inserts at the very front, so promoting A and then B shows B first.
ComplianceDialogController::DialogQueue& ComplianceDialogController::DialogQueue::Promote(DialogType type,
                                                                                          OptionalOptions options,
                                                                                          Action onLoad) {
  _stack.insert(_stack.begin(), QueueStack(type, std::move(options), std::move(onLoad)));
  return *this;
}

ComplianceDialogController::DialogQueue& ComplianceDialogController::DialogQueue::Promote(DialogType type,
                                                                                          Callback callback) {
  _stack.insert(_stack.begin(), QueueStack(type, std::move(callback)));
  return *this;
}

ComplianceDialogController::DialogType ComplianceDialogController::DialogQueue::DequeueAndShow() {
  if (_stack.empty()) return DialogType::None;
  // Out of the list before it shows: the showing may queue again.
  const QueueStack entry = std::move(_stack.front());
  _stack.erase(_stack.begin());
  // The entry is a local object by now, so an Add or Promote made during the showing can
  // reallocate the list without harming it.
  entry.Show(_dialogController);
  return entry.Type();
}

// --- the controller ---

ComplianceDialogController::ComplianceDialogController(Fields fields)
    : platform::Component(platform::Ticks::None), m_fields(std::move(fields)) {}

ComplianceDialogController::~ComplianceDialogController() = default;

void ComplianceDialogController::Awake() {
  _logger = &Logger::Factory::Create<ComplianceDialogController>();
  // Starts at 1 because None has no panel. A missing panel is logged and skipped, so the later
  // ones still get their controller.
  for (int value = 1; value < kDialogTypeCount; ++value) {
    const auto type = static_cast<DialogType>(value);
    platform::GameObject* dialog = DialogObject(type);
    if (!dialog) {
      _logger->Fatal("Dialog Object is not defined for: {0}", NameOf(type));
      continue;
    }
    if (IComplianceControllerAware* aware = AwareOf(dialog)) aware->SetComplianceDialogController(this);
  }
  if (platform::Image* logo = m_fields.NoticeDialogLogo.Get()) logo->SetSprite(m_fields.QVLogo);
  if (platform::Image* logo = m_fields.PrivacySettingsLogo.Get()) logo->SetSprite(m_fields.QVLogo);
}

platform::GameObject* ComplianceDialogController::DialogObject(DialogType type) const {
  const int index = static_cast<int>(type);
  // Valid indexes are 1 to 12; None (0) and a cast value such as 13 give null instead of reading
  // outside the array.
  if (index <= 0 || index >= kDialogTypeCount) return nullptr;
  return m_fields.dialogs[index].Get();
}

// Takes the first component that implements the interface, found by dynamic_cast since the list
// holds plain components. Null is accepted, so HideDialog can pass an empty handle.
IComplianceControllerAware* ComplianceDialogController::AwareOf(platform::GameObject* dialog) const {
  if (!dialog) return nullptr;
  for (const auto& component : dialog->components())
    if (auto* aware = dynamic_cast<IComplianceControllerAware*>(component.get())) return aware;
  return nullptr;
}

void ComplianceDialogController::SetRootActive(bool active) const {
  if (platform::GameObject* root = m_fields.root.Get()) root->SetActive(active);
}

bool ComplianceDialogController::LoadingShowing() const {
  const platform::GameObject* spinner = m_fields.loadingIndicator.Get();
  return spinner && spinner->activeSelf();
}

void ComplianceDialogController::ShowDialog(DialogType type, OptionalOptions options, Action onLoad) {
  // Asking for the type already current does nothing: the new options and action are dropped, and
  // OnShow is not raised.
  if (type == _currentDialogType) return;
  // A dialog shown over the current one replaces it: no hide request, no OnHide, nothing dequeued.
  if (platform::GameObject* current = _currentDialog.Get()) current->SetActive(false);
  _currentDialog = {};
  _currentDialogType = DialogType::None;

  platform::GameObject* dialog = DialogObject(type);
  _currentDialog = dialog;
  _currentDialogType = type;
  // Copied, not moved, because both are used again below; the kept copies let PutCurrentIntoQueue
  // and PromoteCurrentIntoQueue repeat this showing.
  _currentDialogOptions = options;
  _currentDialogOnLoad = onLoad;
  if (!dialog) return;
  IComplianceControllerAware* aware = AwareOf(dialog);
  if (!aware) {
    _logger->Error("The dialog {0} has no controller-aware component", NameOf(type));
    return;
  }
  // A panel can refuse to show; the root is then not switched on, the on-load action does not run
  // and OnShow is not raised.
  if (!aware->RequestShow(options)) return;
  SetRootActive(true);
  // The on-load action runs before OnShow, so handlers of that event find its work done.
  if (onLoad) onLoad();
  m_OnShow.Invoke(aware->GetDialogType());
}

void ComplianceDialogController::HideDialog(bool closeAction) {
  // With nothing shown the queue does not move either; a freshly built queue is started with
  // Dequeue.
  if (_currentDialogType == DialogType::None) return;
  IComplianceControllerAware* aware = AwareOf(_currentDialog.Get());
  if (aware && !aware->RequestHide()) return;
  // Raised while the dialog is still recorded as current, so handlers can read CurrentDialogType.
  // The recorded type stands in when the panel has no aware component.
  m_OnHide.Invoke(aware ? aware->GetDialogType() : _currentDialogType, closeAction);
  if (!LoadingShowing()) SetRootActive(false);
  _currentDialog = {};
  _currentDialogType = DialogType::None;
  // Comes after the current type is cleared: ShowDialog ignores the current type, so a queued
  // Error following an Error would otherwise be dropped.
  Dequeue();
}

// Creates the queue on first use and returns that same one afterwards, so calls from different
// places add to one list.
ComplianceDialogController::DialogQueue& ComplianceDialogController::BuildQueue() {
  if (!_queue) _queue.emplace(*this);
  return *_queue;
}

ComplianceDialogController::DialogType ComplianceDialogController::Dequeue() {
  // Until BuildQueue has been called, hiding a dialog ends here without OnQueueCompleted.
  if (!_queue) return DialogType::None;
  const DialogType shown = _queue->DequeueAndShow();
  if (shown == DialogType::None) {
    // With two entries queued, the first Dequeue shows one, hiding it shows the other, and hiding
    // that finds the queue empty and raises this event.
    m_OnQueueCompleted.Invoke();
    return DialogType::None;
  }
  return shown;
}

// Call it while the dialog is still current, as HideDialog clears the type. The dialog itself
// stays on screen.
void ComplianceDialogController::PutCurrentIntoQueue() {
  BuildQueue().Add(_currentDialogType, _currentDialogOptions, _currentDialogOnLoad);
}

// Lets a dialog come back after an interruption: promote ShowMyData, show Error over it, and
// hiding Error dequeues ShowMyData with its former options.
void ComplianceDialogController::PromoteCurrentIntoQueue() {
  BuildQueue().Promote(_currentDialogType, _currentDialogOptions, _currentDialogOnLoad);
}

void ComplianceDialogController::LogResult(const char* event, const std::string& arguments) const {
  // Addresses and codes stay out of the log: only the event and its flags are written.
  if (!_logger) return;
  const std::string what = arguments.empty() ? std::string(event) : std::string(event) + " " + arguments;
  // Reads the current type, so it must run before HideDialog. An allowed GDPR consent gives
  // "GDPRConsent answered: OnConsentResult true".
  _logger->Debug("{0} answered: {1}", NameOf(_currentDialogType), what);
}

// Leaves the current dialog and the queue alone; only the root and the spinner are switched on.
void ComplianceDialogController::ShowLoading() {
  SetRootActive(true);
  if (platform::GameObject* spinner = m_fields.loadingIndicator.Get()) spinner->SetActive(true);
}

void ComplianceDialogController::HideLoading() {
  if (platform::GameObject* spinner = m_fields.loadingIndicator.Get()) spinner->SetActive(false);
  // A dialog still current needs the root, so it is switched off only when none is.
  if (_currentDialogType == DialogType::None) SetRootActive(false);
}

// Null throws before the assignment, so the former service stays set. The pointer is not owned and
// is not deleted here.
void ComplianceDialogController::SetClientService(ComplianceService* clientService) {
  if (!clientService) throw ArgumentNullException("clientService");
  _clientService = clientService;
}

void ComplianceDialogController::HideDialogWithTermsOfServiceResult(bool accepted) {
  LogResult("OnTermOfServiceResult", Flag(accepted));
  // The event goes out before the hide, here and in the other result methods: a dialog that a
  // handler queues is already in the list when HideDialog dequeues, and so can follow at once.
  m_OnTermOfServiceResult.Invoke(accepted);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithConsentResult(bool allowed) {
  LogResult("OnConsentResult", Flag(allowed));
  m_OnConsentResult.Invoke(allowed);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithConsentResultWithImmediateSync(bool changed, ConsentStatus status) {
  LogResult("OnConsentResultWithImmediateSync", Flag(changed) + " " + StatusText(status));
  m_OnConsentResultWithImmediateSync.Invoke(changed, status);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithCCPAResultWithImmediateSync(bool changed, ConsentStatus status) {
  LogResult("OnCCPAResultWithImmediateSync", Flag(changed) + " " + StatusText(status));
  m_OnCCPAResultWithImmediateSync.Invoke(changed, status);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithShowMyDataResult(const std::string& email) {
  // The address goes to the handlers only; the log line carries just the event name.
  LogResult("OnShowMyData");
  m_OnShowMyData.Invoke(email);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithConfirmationResult(const std::string& email, const std::string& code) {
  LogResult("OnConfirmation");
  m_OnConfirmation.Invoke(email, code);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithNewCodeRequest(const std::string& email) {
  LogResult("OnRequestNewCode");
  m_OnRequestNewCode.Invoke(email);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithEnterCodeRequest(const std::optional<std::string>& email) {
  // Only the presence of an address is logged; handlers receive the optional itself and must cope
  // with nullopt.
  LogResult("OnRequestCode", email ? "with an address" : "without an address");
  m_OnRequestCode.Invoke(email);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithShowMyDataRequest() {
  LogResult("OnShowMyDataRequest");
  m_OnShowMyDataRequest.Invoke();
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithDeleteMyDataRequestResult(bool confirmed) {
  LogResult("OnDeleteDataRequest", Flag(confirmed));
  // A refusal raises the event too, with false, so handlers must read the flag before they act.
  m_OnDeleteDataRequest.Invoke(confirmed);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithDeleteMyDataResult(bool confirmed) {
  LogResult("OnDeleteDataConfirmedRequest", Flag(confirmed));
  m_OnDeleteDataConfirmedRequest.Invoke(confirmed);
  HideDialog(false);
}

void ComplianceDialogController::HideDialogWithDeletedDataResult() {
  LogResult("OnDeletedDataResult");
  m_OnDeletedDataResult.Invoke();
  HideDialog(false);
}

// The type tells handlers which dialog asked. Neither the current dialog nor the queue changes, so
// the player can still answer afterwards.
void ComplianceDialogController::HandleTermsOfServiceOpenRequest(DialogType type) {
  m_OnTermsOfServiceOpenRequest.Invoke(type);
}

void ComplianceDialogController::HandlePrivacyPolicyOpenRequest(DialogType type) {
  m_OnPrivacyPolicyOpenRequest.Invoke(type);
}

void ComplianceDialogController::HandleQuorPrivacyPolicyOpenRequest(DialogType type) {
  m_OnQuorPrivacyPolicyOpenRequest.Invoke(type);
}

void ComplianceDialogController::HandleLegalAdsOpenRequest(DialogType type) {
  m_OnLegalAdsOpenRequest.Invoke(type);
}

}  // namespace ashvale
