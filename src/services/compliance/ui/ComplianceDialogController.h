#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/IComplianceService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class ComplianceService;
class IComplianceControllerAware;
class Logger;

// A required argument was null; the message names the parameter.
class ArgumentNullException : public std::invalid_argument {
 public:
  explicit ArgumentNullException(const std::string& paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), m_paramName(paramName) {}
  const std::string& ParamName() const { return m_paramName; }

 private:
  std::string m_paramName;
};

// The component on the root of the compliance canvas. It shows one compliance dialog at a time,
// keeps the queue of dialogs still to show, shows the loading spinner while the service waits for
// its server, and reports each answer of the player as one of its events. Dialogs never call the
// service: they call the controller, which raises the event the service listens to.
class ComplianceDialogController final : public platform::Component {
 public:
  enum class DialogType {
    None = 0,
    Notice = 1,
    CCPAConsent = 2,
    CCPAConsentConfirmation = 3,
    GDPRConsent = 4,
    PrivacySettings = 5,
    ShowMyData = 6,
    Confirmation = 7,
    Success = 8,
    DeleteMyData = 9,
    DeleteMyDataConfirmation = 10,
    DeletedData = 11,
    Error = 12,
  };
  static constexpr int kDialogTypeCount = 13;

  // The keys of the options a dialog is shown with; each dialog reads its own.
  enum class DialogOptions {
    ShowWithAllowDeny = 0,
    ExistingPlayerFirstTimeAfterBrellix = 1,
    SkipCcpaConsent = 2,
    SkipGdprConsent = 3,
    ConfirmationEmail = 4,
    ShowEnterEmailError = 5,
    GdprConsentStatus = 6,
    CcpaConsentStatus = 7,
    ConnectionError = 8,
    IsLegalAmendedSinceClientAccepts = 9,
  };
  using OptionValue = std::variant<bool, std::string, ConsentStatus>;
  using Options = std::map<DialogOptions, OptionValue>;
  // The options of a showing: none, or a map (a missing key or a value of another kind reads as the
  // key's default).
  using OptionalOptions = std::optional<Options>;

  static bool ReadBool(const OptionalOptions& options, DialogOptions key, bool fallback = false);
  static ConsentStatus ReadStatus(const OptionalOptions& options, DialogOptions key,
                                  ConsentStatus fallback = ConsentStatus::NoResponse);
  static std::optional<std::string> ReadString(const OptionalOptions& options, DialogOptions key);
  static const char* NameOf(DialogType type);

  using Action = std::function<void()>;
  using Callback = std::function<void(ComplianceDialogController&)>;

  // One queued entry: a type with its options and on-load action, or a type with a callback.
  class QueueStack {
   public:
    QueueStack(DialogType type, OptionalOptions options, Action onLoad)
        : _type(type), _options(std::move(options)), _onLoad(std::move(onLoad)) {}
    QueueStack(DialogType type, Callback callback) : _type(type), _callback(std::move(callback)) {}
    DialogType Type() const { return _type; }
    void Show(ComplianceDialogController& controller) const;

   private:
    DialogType _type;
    OptionalOptions _options;
    Action _onLoad;
    Callback _callback;
  };

  // The ordered dialogs still to show; the front entry is the next.
  class DialogQueue {
   public:
    explicit DialogQueue(ComplianceDialogController& controller) : _dialogController(controller) {}
    DialogQueue& Add(DialogType type, OptionalOptions options = std::nullopt, Action onLoad = nullptr);
    DialogQueue& Add(DialogType type, Callback callback);
    DialogQueue& Promote(DialogType type, OptionalOptions options = std::nullopt, Action onLoad = nullptr);
    DialogQueue& Promote(DialogType type, Callback callback);
    // Takes the front entry out and shows it; its type, or None for an empty queue.
    DialogType DequeueAndShow();
    std::size_t Count() const { return _stack.size(); }

   private:
    ComplianceDialogController& _dialogController;
    std::vector<QueueStack> _stack;
  };

  // The canvas's objects, set by its template before the controller wakes.
  struct Fields {
    // Indexed by DialogType; the None slot stays empty.
    platform::Handle<platform::GameObject> dialogs[kDialogTypeCount];
    platform::Handle<platform::GameObject> loadingIndicator;
    // The object shown while a dialog or the spinner is: the canvas's content.
    platform::Handle<platform::GameObject> root;
    std::string QVLogo;
    platform::Handle<platform::Image> NoticeDialogLogo;
    platform::Handle<platform::Image> PrivacySettingsLogo;
  };

  explicit ComplianceDialogController(Fields fields);
  ~ComplianceDialogController() override;

  void ShowDialog(DialogType type, OptionalOptions options = std::nullopt, Action onLoad = nullptr);
  // closeAction: the player closed the dialog with its close button (not by an answer).
  void HideDialog(bool closeAction);
  DialogQueue& BuildQueue();
  // Shows the next queued dialog; a queue found empty raises OnQueueCompleted.
  DialogType Dequeue();
  void PutCurrentIntoQueue();
  void PromoteCurrentIntoQueue();
  void ShowLoading();
  void HideLoading();
  // Throws ArgumentNullException for null.
  void SetClientService(ComplianceService* clientService);
  ComplianceService* ClientService() const { return _clientService; }
  DialogType CurrentDialogType() const { return _currentDialogType; }
  // The panel of a type; null for None or a panel the template lacks.
  platform::GameObject* DialogObject(DialogType type) const;

  // Results: each raises its event, then hides the dialog as answered.
  void HideDialogWithTermsOfServiceResult(bool accepted);
  void HideDialogWithConsentResult(bool allowed);
  void HideDialogWithConsentResultWithImmediateSync(bool changed, ConsentStatus status);
  void HideDialogWithCCPAResultWithImmediateSync(bool changed, ConsentStatus status);
  void HideDialogWithShowMyDataResult(const std::string& email);
  void HideDialogWithConfirmationResult(const std::string& email, const std::string& code);
  void HideDialogWithNewCodeRequest(const std::string& email);
  void HideDialogWithEnterCodeRequest(const std::optional<std::string>& email);
  void HideDialogWithShowMyDataRequest();
  void HideDialogWithDeleteMyDataRequestResult(bool confirmed);
  void HideDialogWithDeleteMyDataResult(bool confirmed);
  void HideDialogWithDeletedDataResult();

  // Requests to open a legal document, from the dialog of the type; nothing is hidden.
  void HandleTermsOfServiceOpenRequest(DialogType type);
  void HandlePrivacyPolicyOpenRequest(DialogType type);
  void HandleQuorPrivacyPolicyOpenRequest(DialogType type);
  void HandleLegalAdsOpenRequest(DialogType type);

  // The events, each with its add and remove.
#define ASHVALE_COMPLIANCE_EVENT(Name, ...)                                  \
 public:                                                                     \
  void Add##Name(const EventHandlerList<__VA_ARGS__>::Handler& handler) {    \
    m_##Name.Add(handler);                                                   \
  }                                                                          \
  void Remove##Name(const EventHandlerList<__VA_ARGS__>::Handler& handler) { \
    m_##Name.Remove(handler);                                                \
  }                                                                          \
                                                                             \
 private:                                                                    \
  EventHandlerList<__VA_ARGS__> m_##Name;

  ASHVALE_COMPLIANCE_EVENT(OnTermOfServiceResult, bool)
  ASHVALE_COMPLIANCE_EVENT(OnConsentResult, bool)
  ASHVALE_COMPLIANCE_EVENT(OnConsentResultWithImmediateSync, bool, ConsentStatus)
  ASHVALE_COMPLIANCE_EVENT(OnCCPAResultWithImmediateSync, bool, ConsentStatus)
  ASHVALE_COMPLIANCE_EVENT(OnShowMyData, std::string)
  ASHVALE_COMPLIANCE_EVENT(OnConfirmation, std::string, std::string)
  ASHVALE_COMPLIANCE_EVENT(OnRequestNewCode, std::string)
  ASHVALE_COMPLIANCE_EVENT(OnRequestCode, std::optional<std::string>)
  ASHVALE_COMPLIANCE_EVENT(OnShowMyDataRequest)
  ASHVALE_COMPLIANCE_EVENT(OnDeleteDataRequest, bool)
  ASHVALE_COMPLIANCE_EVENT(OnDeleteDataConfirmedRequest, bool)
  ASHVALE_COMPLIANCE_EVENT(OnDeletedDataResult)
  ASHVALE_COMPLIANCE_EVENT(OnTermsOfServiceOpenRequest, DialogType)
  ASHVALE_COMPLIANCE_EVENT(OnPrivacyPolicyOpenRequest, DialogType)
  ASHVALE_COMPLIANCE_EVENT(OnQuorPrivacyPolicyOpenRequest, DialogType)
  ASHVALE_COMPLIANCE_EVENT(OnLegalAdsOpenRequest, DialogType)
  ASHVALE_COMPLIANCE_EVENT(OnQueueCompleted)
  ASHVALE_COMPLIANCE_EVENT(OnShow, DialogType)
  ASHVALE_COMPLIANCE_EVENT(OnHide, DialogType, bool)
#undef ASHVALE_COMPLIANCE_EVENT

 protected:
  void Awake() override;

 private:
  IComplianceControllerAware* AwareOf(platform::GameObject* dialog) const;
  void SetRootActive(bool active) const;
  bool LoadingShowing() const;
  void LogResult(const char* event, const std::string& arguments = {}) const;

  Fields m_fields;
  Logger* _logger = nullptr;
  platform::Handle<platform::GameObject> _currentDialog;
  DialogType _currentDialogType = DialogType::None;
  OptionalOptions _currentDialogOptions;
  Action _currentDialogOnLoad;
  std::optional<DialogQueue> _queue;
  ComplianceService* _clientService = nullptr;
};

}  // namespace ashvale
