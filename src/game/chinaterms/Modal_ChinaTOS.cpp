/*
 * Shows the terms dialog and carries out its three ways on: accepting, declining with a quit, and
 * deleting the account. Acceptance is one integer preference, which Accepted reads and the OK and
 * exit buttons write. Deletion is a small state machine whose current state lives in the
 * StateSwitch on the delete overlay; m_deleting guards the part that must not be interrupted or
 * started twice. The cloud step comes first and local data goes only if it succeeds. Work that has
 * to outlast the dialog, such as scene changes and quitting, runs in a DetachedRoutine.
 */
#include "game/chinaterms/Modal_ChinaTOS.h"

#include <exception>
#include <map>
#include <string>
#include <utility>

#include "app/AVConsts.h"
#include "platform/engine/Application.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Preferences.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/PopupAdditionMode.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using Screen = QvAnalyticsChinaTosEvents::FunnelEventScreenType;
using Action = QvAnalyticsChinaTosEvents::FunnelEventActionType;

// These waits are used with WaitForSecondsRealtime, so they run on real time and not on the game's
// scaled time.
constexpr double kSceneChangeWaitSeconds = 0.02;
constexpr double kCloudStepWaitSeconds = 0.03;

// Runs one routine on an object of its own that survives scene loads, then removes the object.
class DetachedRoutine final : public platform::Component {
 public:
  // The component asks for no ticks: it acts only in Start and through its routines.
  explicit DetachedRoutine(std::function<platform::Routine()> make)
      : platform::Component(platform::Ticks::None), m_make(std::move(make)) {}

  // The routine may run on after the dialog that asked for it has gone, so make must not capture
  // the dialog. The callers here capture only the engine.
  static void Run(platform::Engine& engine, std::function<platform::Routine()> make) {
    platform::GameObject* object = engine.CreateGameObject("ChinaTOSTask");
    engine.DontDestroyOnLoad(object);
    object->AddComponent<DetachedRoutine>(std::move(make));
  }

 protected:
  void Start() override { StartRoutine(RunThenRemove()); }

 private:
  platform::Routine RunThenRemove() {
    // The inner routine is started once, while the condition is being built, by the lambda's
    // initialised capture; after that the condition only polls whether it is still running.
    co_await platform::WaitUntil{[routine = StartRoutine(m_make())]() { return !routine.IsRunning(); }};
    // Must come last, since it removes the object that this very routine runs on.
    engine().Destroy(&gameObject());
  }

  // A member, so the function object lives as long as the component. If make is itself a coroutine
  // lambda, its captures live in that object and are needed until the routine ends.
  std::function<platform::Routine()> m_make;
};

// Popups and HUD are closed before the terminate scene loads and again right after the load call,
// which catches whatever was opened during the first wait. The second wait leaves a moment between
// the scene change and the quit.
platform::Routine QuitRoutine(platform::Engine& engine) {
  const auto closeAll = [] {
    PopupManager::CloseAll();
    UIPanelManager::HideHUD();
  };
  closeAll();
  co_await platform::WaitForSecondsRealtime{kSceneChangeWaitSeconds};
  platform::EngineLog::Log(std::string("ChinaTOS: loading ") + Modal_ChinaTOS::kTerminateScene);
  engine.LoadScene(Modal_ChinaTOS::kTerminateScene);
  closeAll();
  co_await platform::WaitForSecondsRealtime{kSceneChangeWaitSeconds};
  engine.Quit();
}

platform::Routine LoadGameLoaderRoutine(platform::Engine& engine) {
  co_await platform::WaitForSecondsRealtime{kSceneChangeWaitSeconds};
  platform::EngineLog::Log(std::string("ChinaTOS: loading ") + Modal_ChinaTOS::kGameLoaderScene);
  engine.LoadScene(Modal_ChinaTOS::kGameLoaderScene);
}

platform::GameObject& Child(platform::GameObject& parent, const char* name, float x, float y, float width,
                            float height) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({width, height});
  return *child;
}

// Returns the object and not the button component, because RegisterTemplate keeps the delete
// button as an object that Start shows or hides.
template <auto Handler>
platform::GameObject& Button(platform::GameObject& parent, Modal_ChinaTOS* dialog, const char* name, float x,
                             float y) {
  platform::GameObject& child = Child(parent, name, x, y, 220.0f, 80.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<Handler>(dialog));
  return child;
}

// An overlay over the whole dialog that takes the taps, hidden until its button shows it.
platform::GameObject& Overlay(platform::GameObject& root, const char* name) {
  platform::GameObject& overlay = Child(root, name, 0.0f, 0.0f, 600.0f, 900.0f);
  overlay.AddComponent<platform::Image>();
  overlay.SetActive(false);
  return overlay;
}

}  // namespace

// Both links are read once, at construction. An empty one makes its button open nothing, though
// the tap is still reported.
Modal_ChinaTOS::Modal_ChinaTOS(Widgets widgets)
    : tosUrl(AVConsts::TERMS_OF_SERVICE_LINK()), ppUrl(AVConsts::PRIVACY_POLICY_LINK()), m_widgets(std::move(widgets)) {}

void Modal_ChinaTOS::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 900.0f});
    platform::GameObject& panel = Child(root, "Panel", 0.0f, 0.0f, 600.0f, 900.0f);
    panel.AddComponent<platform::Image>();
    Widgets widgets;
    // The overlays come last among the children, so they lie over the dialog's own buttons.
    widgets.confirmExitPopup = &Overlay(root, "ConfirmExitPopup");
    widgets.confirmDeletePopup = &Overlay(root, "ConfirmDeletePopup");
    // The dialog is added with empty widgets because the buttons need its pointer for their
    // handlers, while the widgets are complete only once those buttons and pages exist. They are
    // moved in as the builder's last step.
    auto* dialog = root.AddComponent<Modal_ChinaTOS>(Widgets{});
    Child(panel, "Title", 0.0f, 380.0f, 500.0f, 60.0f).AddComponent<platform::TextLabel>()->SetText("用户协议与隐私政策");
    Button<&Modal_ChinaTOS::OnButtonTOS>(panel, dialog, "TOSButton", -130.0f, 100.0f);
    Button<&Modal_ChinaTOS::OnButtonPP>(panel, dialog, "PPButton", 130.0f, 100.0f);
    Button<&Modal_ChinaTOS::OnButtonOK>(panel, dialog, "OKButton", 130.0f, -250.0f);
    Button<&Modal_ChinaTOS::OnButtonExit>(panel, dialog, "ExitButton", -130.0f, -250.0f);
    widgets.deleteButton = &Button<&Modal_ChinaTOS::OnButtonDeleteData>(panel, dialog, "DeleteButton", 0.0f, -370.0f);

    platform::GameObject& exit = *widgets.confirmExitPopup.Get();
    Button<&Modal_ChinaTOS::OnButtonExitExit>(exit, dialog, "ExitButton", -130.0f, -200.0f);
    Button<&Modal_ChinaTOS::OnButtonExitCancel>(exit, dialog, "CancelButton", 130.0f, -200.0f);

    platform::GameObject& remove = *widgets.confirmDeletePopup.Get();
    StateSwitch* states = remove.AddComponent<StateSwitch>();
    std::map<std::string, platform::GameObject*> pages;
    // Each state gets a hidden page of its own under the delete overlay, and the StateSwitch maps
    // the state's name to that page. A new state has to be added to this list before page() is
    // asked for it, because at() throws for an unknown key.
    for (const char* state : {kConfirm1, kDelay, kConfirm2, kDeleting, kSorry}) {
      platform::GameObject& page = Child(remove, state, 0.0f, 0.0f, 600.0f, 900.0f);
      page.SetActive(false);
      pages[state] = &page;
      states->States.push_back(StateSwitch::StateContainer{state, {&page}});
    }
    const auto page = [&pages](const char* state) -> platform::GameObject& { return *pages.at(state); };
    // The buttons on each page define the moves the player can make: kDelay offers only cancel,
    // and kDeleting has no button, so a running deletion cannot be left from its page.
    Button<&Modal_ChinaTOS::OnButtonDeleteConfirm>(page(kConfirm1), dialog, "ConfirmButton", -130.0f, -200.0f);
    Button<&Modal_ChinaTOS::OnButtonDeleteCancel>(page(kConfirm1), dialog, "CancelButton", 130.0f, -200.0f);
    Button<&Modal_ChinaTOS::OnButtonDeleteCancel>(page(kDelay), dialog, "CancelButton", 130.0f, -200.0f);
    Button<&Modal_ChinaTOS::OnButtonDeleteConfirm2>(page(kConfirm2), dialog, "ConfirmButton", -130.0f, -200.0f);
    Button<&Modal_ChinaTOS::OnButtonDeleteCancel>(page(kConfirm2), dialog, "CancelButton", 130.0f, -200.0f);
    Button<&Modal_ChinaTOS::OnButtonSorryOK>(page(kSorry), dialog, "OKButton", 0.0f, -200.0f);
    widgets.deleteStateSwitch = states;
    dialog->m_widgets = std::move(widgets);
  });
}

// A missing key reads as 0, so a new install, a declined dialog and wiped preferences all count as
// not accepted.
bool Modal_ChinaTOS::Accepted(platform::Engine& engine) { return engine.preferences().GetInt(ACCEPTED_TOS_KEY, 0) == 1; }

void Modal_ChinaTOS::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (auto own = std::dynamic_pointer_cast<Modal_ChinaTOSDefinition>(definition)) {
    _isAppStarting = own->isAppStarting;
    // Shown again (it is kept while hidden): back at its first page, unless a deletion runs.
    if (!m_deleting) {
      // The steps are replaced only between deletions: Delete reads this member again after its
      // waits and must finish with the set it started with.
      deletion = own->deletion;
      Show(m_widgets.confirmExitPopup, false);
      Show(m_widgets.confirmDeletePopup, false);
    }
  }
}

// Account deletion is offered only when the dialog is opened from the running game. This relies on
// InitFromDefinition having set _isAppStarting beforehand.
void Modal_ChinaTOS::Start() {
  if (platform::GameObject* button = m_widgets.deleteButton.Get()) button->SetActive(!_isAppStarting);
  SendFunnelEvent(Screen::pp_tos, Action::visible);
}

// Gives an empty string when the switch is gone. That matches no state, so neither the delay nor
// the final confirmation goes any further.
std::string Modal_ChinaTOS::DeletionState() const {
  const StateSwitch* states = m_widgets.deleteStateSwitch.Get();
  return states ? states->State() : std::string();
}

// Handlers call this without checking where the dialog was opened; at app start the event is
// dropped here, as is the deletion request in SendRequestEvent.
void Modal_ChinaTOS::SendFunnelEvent(Screen screen, Action action) const {
  if (!_isAppStarting) QvAnalyticsChinaTosEvents::SendFunnelEvent(screen, action);
}

void Modal_ChinaTOS::SendRequestEvent(const std::string& userId) const {
  if (!_isAppStarting) QvAnalyticsChinaTosEvents::SendRequestEvent(userId);
}

void Modal_ChinaTOS::SetState(const char* state) {
  if (StateSwitch* states = m_widgets.deleteStateSwitch.Get()) states->SetState(state);
}

void Modal_ChinaTOS::Show(const platform::Handle<platform::GameObject>& overlay, bool shown) {
  if (platform::GameObject* object = overlay.Get()) object->SetActive(shown);
}

void Modal_ChinaTOS::OnButtonTOS() {
  if (!tosUrl.empty()) platform::Application::OpenURL(tosUrl);
  SendFunnelEvent(Screen::pp_tos, Action::click_tos_link);
}

void Modal_ChinaTOS::OnButtonPP() {
  if (!ppUrl.empty()) platform::Application::OpenURL(ppUrl);
  SendFunnelEvent(Screen::pp_tos, Action::click_pp_link);
}

// The acceptance is written before anything else happens. A failed write is only logged and the
// player goes on; the value is still set in the preferences in memory. In the running game the
// dialog just hides, while at app start it goes on to load the game loader scene.
void Modal_ChinaTOS::OnButtonOK() {
  platform::Preferences& preferences = engine().preferences();
  preferences.SetInt(ACCEPTED_TOS_KEY, 1);
  if (!preferences.Save()) platform::EngineLog::LogError("ChinaTOS: the acceptance could not be written");
  platform::EngineLog::Log("ChinaTOS: the player accepted the terms");
  if (!_isAppStarting) {
    SendFunnelEvent(Screen::pp_tos, Action::accept_pp_tos);
    Hide();
    return;
  }
  gameObject().SetActive(false);
  platform::Engine& e = engine();
  // The lambda captures the engine itself through the reference, not this dialog or the local
  // variable, so it stays valid after the function returns. The routine runs on its own object
  // because the dialog has just been made inactive.
  DetachedRoutine::Run(e, [&e] { return LoadGameLoaderRoutine(e); });
}

void Modal_ChinaTOS::OnButtonExit() {
  Show(m_widgets.confirmExitPopup, true);
  SendFunnelEvent(Screen::pp_tos, Action::decline_pp_tos);
}

void Modal_ChinaTOS::OnButtonExitCancel() { Show(m_widgets.confirmExitPopup, false); }

void Modal_ChinaTOS::OnButtonExitExit() {
  platform::Preferences& preferences = engine().preferences();
  // Removing the key makes Accepted return false, so an earlier acceptance does not survive a
  // later refusal.
  preferences.DeleteKey(ACCEPTED_TOS_KEY);
  if (!preferences.Save()) platform::EngineLog::LogError("ChinaTOS: the declined terms could not be written");
  platform::EngineLog::Log("ChinaTOS: the player declined the terms; quitting");
  SendFunnelEvent(Screen::pp_tos, Action::confirm_restart);
  Quit();
}

void Modal_ChinaTOS::OnButtonDeleteData() {
  SendFunnelEvent(Screen::pp_tos, Action::click_account_deletion);
  Show(m_widgets.confirmDeletePopup, true);
  // Every opening starts at the first page. Cancelling only hides the overlay and leaves the
  // switch where it was, so without this the overlay could reopen on a later page.
  SetState(kConfirm1);
  SendFunnelEvent(Screen::account_deletion, Action::visible);
}

void Modal_ChinaTOS::OnButtonDeleteCancel() {
  // Once the deletion runs, cancel is ignored: hiding the overlay would not stop the routine.
  if (m_deleting) return;
  SendFunnelEvent(Screen::account_deletion, Action::cancel_delete);
  Show(m_widgets.confirmDeletePopup, false);
  SendFunnelEvent(Screen::pp_tos, Action::visible);
}

void Modal_ChinaTOS::OnButtonDeleteConfirm() {
  SetState(kDelay);
  SendFunnelEvent(Screen::account_deletion, Action::confirm_delete);
  StartRoutine(DelayThenConfirm2());
}

platform::Routine Modal_ChinaTOS::DelayThenConfirm2() {
  co_await platform::WaitForSecondsRealtime{kConfirmDelaySeconds};
  // Cancelled meanwhile: the overlay is gone and the state stays.
  if (DeletionState() == kDelay) SetState(kConfirm2);
}

void Modal_ChinaTOS::OnButtonDeleteConfirm2() {
  // The final confirmation is offered only in Confirm2, and one deletion runs at a time.
  if (m_deleting || DeletionState() != kConfirm2) return;
  // Set before the routine starts, so a second tap is refused even while Delete is still in its
  // opening wait. InitFromDefinition and the cancel button check the same flag.
  m_deleting = true;
  SetState(kDeleting);
  StartRoutine(Delete());
}

// With an active cloud save the outcome is the result of clearCloud; without one, being online is
// enough. Any std::exception in the cloud step counts as failure. Until the outcome is known no
// local data is touched, so a failed attempt leaves the player's saves in place and can be
// repeated.
platform::Routine Modal_ChinaTOS::Delete() {
  platform::EngineLog::Log("Attempting to delete cloud data...");
  co_await platform::WaitForSecondsRealtime{kCloudStepWaitSeconds};
  bool outcome = false;
  try {
    if (deletion.cloudActive && deletion.cloudActive()) {
      // An empty clearCloud throws std::bad_function_call here, which the handler below turns into
      // a failed outcome.
      platform::Task<bool> cleared = deletion.clearCloud();
      // Polls from the routine instead of blocking the thread, so the dialog keeps running. Result
      // is read only after completion, and an exception it throws is caught below.
      co_await platform::WaitUntil{[cleared] { return cleared.IsCompleted(); }};
      outcome = cleared.Result();
      // Runs only after the remote collection was cleared. If it throws, the whole attempt counts
      // as failed and the local data stays.
      if (outcome && deletion.hardDeleteCloud) deletion.hardDeleteCloud();
    } else {
      outcome = deletion.online && deletion.online();
    }
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("ChinaTOS: the cloud step failed: ") + error.what());
    outcome = false;
  }
  if (!outcome) {
    platform::EngineLog::Log("Cloud data deletion failed!");
    // Released on failure so that the first page's cancel and confirm buttons work again. The
    // notice is stacked over the dialog, and the same offline text serves every kind of failure.
    m_deleting = false;
    SetState(kConfirm1);
    auto notice = ModalDialog1ButtonDefinition_UGUI::Create();
    notice->SetTexts(ScriptLocalization::Get("Script/Tech_Offline_Error_Title"),
                     ScriptLocalization::Get("Script/Tech_Offline_Error_Body"));
    notice->SetConfirmLabel(ScriptLocalization::Get("Script/UI_Confirm_OK"));
    PopupManager::Show(notice, PopupAdditionMode::STACK);
    co_return;
  }
  DeleteLocalData();
  SetState(kSorry);
  // Held until the local data is gone and the last page shows, so showing the dialog again in the
  // meantime cannot swap the steps or hide the overlay.
  m_deleting = false;
}

// Wipes the device in a fixed order: pending uploads and sync data first, then the preferences,
// the preference store, the save files and the analytics data, and last the deletion request.
void Modal_ChinaTOS::DeleteLocalData() {
  // Read before the local data goes: the request names the account being deleted.
  const std::string userId = deletion.userId ? deletion.userId() : std::string();
  // Calling an empty std::function would throw, so a step that was not supplied is passed over and
  // the rest still run.
  const auto run = [](const std::function<void()>& step) {
    if (step) step();
  };
  // Emptied before the upload starts, so old files are not sent again, and once more after the
  // sync data is cleared, to drop whatever was queued in between.
  run(deletion.clearPendingCloud);
  run(deletion.uploadPending);
  run(deletion.clearSync);
  run(deletion.clearPendingCloud);
  platform::EngineLog::Log("Deleting all local data...");
  platform::Preferences& preferences = engine().preferences();
  // This also removes the acceptance key, so Accepted returns false afterwards.
  preferences.DeleteAll();
  if (!preferences.Save()) platform::EngineLog::LogError("ChinaTOS: the emptied preferences could not be written");
  run(deletion.clearPreferenceStore);
  run(deletion.resetLocalSaves);
  run(deletion.destroyAnalytics);
  // Sent after destroyAnalytics, which would otherwise discard this event along with the buffered
  // ones.
  SendRequestEvent(userId);
}

void Modal_ChinaTOS::OnButtonSorryOK() {
  SendFunnelEvent(Screen::account_deletion, Action::confirm_restart);
  Quit();
}

// QuitRoutine closes all popups and changes the scene, either of which can take this dialog away.
// On the dialog itself the routine could stop before reaching the quit, so it runs detached.
void Modal_ChinaTOS::Quit() {
  platform::Engine& e = engine();
  DetachedRoutine::Run(e, [&e] { return QuitRoutine(e); });
}

}  // namespace ashvale
