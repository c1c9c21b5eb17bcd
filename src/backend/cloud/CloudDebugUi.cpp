/*
 * Runs a panel for development builds that shows the cloud save manager's state and logs in with a
 * typed id. Open reuses or creates the panel from a template built in code and gives it a source
 * for the manager. SetTextState asks that source afresh and fills the labels, while the login
 * clicks store the id, start a custom login and, on success, a factory reset. Widgets are reached
 * through handles that are checked for null at each use.
 */
#include "backend/cloud/CloudDebugUi.h"

#include <ctime>

#include "app/IPersistencyService.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/remote/NkOwner.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void Set(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* found = label.Get()) found->SetText(std::move(text));
}

void Show(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* found = object.Get()) found->SetActive(shown);
}

// A term without a translation is shown as the term itself, so the dialog still has text.
std::string Localized(const std::string& term) {
  return ScriptLocalization::Has(term) ? ScriptLocalization::Get(term) : term;
}

// Hours and minutes in the device's local time zone, such as "09:05"; five characters and the
// terminator fit the buffer of eight.
std::string ShortTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  char text[8];
  std::strftime(text, sizeof(text), "%H:%M", &parts);
  return text;
}

platform::Handle<platform::UILabel> Label(platform::Engine& engine, platform::GameObject& root, const char* name) {
  return engine.CreateGameObject(name, &root.transform())->AddComponent<platform::UILabel>();
}

platform::Handle<platform::UIInput> Input(platform::Engine& engine, platform::GameObject& parent, const char* name) {
  platform::GameObject* object = engine.CreateGameObject(name, &parent.transform());
  auto* input = object->AddComponent<platform::UIInput>();
  input->label = engine.CreateGameObject("Label", &object->transform())->AddComponent<platform::UILabel>();
  return input;
}

}  // namespace

// The builder keeps the engine by reference, so the engine has to outlive the registered template.
void CloudDebugUi::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kResourceName, [&engine](platform::GameObject& root) {
    auto* panel = root.AddComponent<CloudDebugUi>();
    panel->_textCloudName = Label(engine, root, "CloudName");
    panel->_textActive = Label(engine, root, "Active");
    panel->_textSyncing = Label(engine, root, "Syncing");
    panel->_textPendingFiles = Label(engine, root, "PendingFiles");
    panel->_textFailedFiles = Label(engine, root, "FailedFiles");
    panel->_textCloudPriority = Label(engine, root, "CloudPriority");
    panel->_textLastSync = Label(engine, root, "LastSync");
    panel->_textConnected = Label(engine, root, "Connected");
    panel->_textFacebookLogin = Label(engine, root, "FacebookLogin");
    panel->_textAppleLogin = Label(engine, root, "AppleLogin");
    panel->_textAuthType = Label(engine, root, "AuthType");
    panel->_textDebug = Label(engine, root, "Debug");
    panel->_textConf = Label(engine, root, "Conf");
    panel->_textCloudID = Input(engine, root, "CloudID");
    panel->_loginButton = engine.CreateGameObject("LoginButton", &root.transform());
    panel->_deactivateButton = engine.CreateGameObject("DeactivateButton", &root.transform());
    platform::GameObject* login = engine.CreateGameObject("LoginPanel", &root.transform());
    panel->_loginCloudId = Input(engine, *login, "LoginCloudId");
    panel->_loginPanel = login;
    // The login fields stay hidden until OnClick_Login shows them.
    login->SetActive(false);
  });
}

// Returns null outside development builds, or when no panel could be found or made. Calling it
// again on an existing panel replaces its manager source.
CloudDebugUi* CloudDebugUi::Open(platform::Engine& engine, ManagerSource manager) {
  if (!platform::EngineLog::IsDevelopmentBuild()) return nullptr;
  CloudDebugUi* panel = nullptr;
  if (platform::GameObject* existing = engine.Find(kResourceName)) panel = existing->GetComponent<CloudDebugUi>();
  if (!panel) {
    if (!engine.HasTemplate(kResourceName)) RegisterTemplate(engine);
    platform::GameObject* object = engine.InstantiateTemplate(kResourceName);
    if (!object) return nullptr;
    // Find above searches for this name, so without it a later Open would not recognise the panel
    // and would make another.
    object->SetName(kResourceName);
    panel = object->GetComponent<CloudDebugUi>();
  }
  if (!panel) return nullptr;
  panel->Manager = std::move(manager);
  // Needed for a reused panel, since a submitted login leaves it inactive.
  panel->gameObject().SetActive(true);
  return panel;
}

// Repeats the build check for a panel that came into being without Open. In a development build
// the panel is kept across scene loads.
void CloudDebugUi::Awake() {
  if (!platform::EngineLog::IsDevelopmentBuild()) {
    gameObject().SetActive(false);
    engine().Destroy(&gameObject());
    return;
  }
  engine().DontDestroyOnLoad(&gameObject());
}

// Without a source or a manager it returns at once, and the labels keep their last texts.
void CloudDebugUi::SetTextState() {
  QVCloudSaveManager* manager = Manager ? Manager() : nullptr;
  if (!manager) return;
  // While a connect or activation runs, only these two labels change; the others and the buttons
  // keep what the last full pass gave them.
  if (manager->IsConnecting() || manager->IsActivating()) {
    Set(_textConnected, "In Progress...");
    Set(_textActive, "In Progress...");
    return;
  }
  using AuthType = QVCloudSaveManager::AuthType;
  QVCloudSaveManager::Authentication& auth = manager->Auth();
  // The type is asked for only once a storage is built. Until then the name reads "None", the
  // debug text "--" and the last sync "unknown".
  const std::optional<std::string> storageType = manager->DidBuildStorage() ? manager->ActiveStorageType() : std::nullopt;
  Set(_textCloudName, storageType.value_or("None"));
  Set(_textFacebookLogin, std::string(TrueFalse(auth.IsLoggedIn(AuthType::Facebook))) + " (bound=" +
                              TrueFalse(auth.IsBound(AuthType::Facebook)) + ")");
  Set(_textAppleLogin, std::string(TrueFalse(auth.IsLoggedIn(AuthType::Apple))) + " (bound=" +
                           TrueFalse(auth.IsBound(AuthType::Apple)) + ")");
  Set(_textAuthType, NkAuthTypeName(manager->CachedAuthType()));
  // Each full pass overwrites this field with the custom login's id, or empties it when there is
  // none.
  if (platform::UIInput* field = _textCloudID.Get()) field->SetValue(auth.GetUniqueId(AuthType::Custom).value_or(""));
  Set(_textConnected, TrueFalse(manager->IsReady()));
  Set(_textActive, TrueFalse(manager->IsActive()));
  Set(_textSyncing, TrueFalse(manager->IsSyncing()));
  Set(_textConf, manager->StorageConfig() ? manager->StorageCluster().Name : std::string("(no config)"));
  Set(_textPendingFiles, std::to_string(manager->GetPendingCount()));
  Set(_textFailedFiles, std::to_string(manager->GetFailedCount()));
  // Despite its name, this label tells whether the last sync failed.
  Set(_textCloudPriority, TrueFalse(manager->didLastSyncFail()));
  // The owner state is shown only for a storage whose type name contains "Nakama", matched with
  // case.
  const bool nakama = storageType && storageType->find("Nakama") != std::string::npos;
  Set(_textDebug, nakama ? std::string("state=") + NkOwner::Name(NkOwner::GetState()) : std::string("--"));
  const std::optional<SyncInfo>& last = manager->GetLastSuccessfulSync();
  if (storageType && last) {
    // A failed sync at 14:07 reads "[fail] 14:07"; otherwise the text is the time after a single
    // space.
    Set(_textLastSync, std::string(last->Failed ? "[fail]" : "") + " " + ShortTime(last->Time));
  } else {
    Set(_textLastSync, "unknown");
  }
  // Exactly one of the two buttons is wanted at a time: an inactive but busy manager still gets
  // the deactivate button, so no login can be started from here meanwhile.
  const bool idle = !manager->IsActive() && !manager->IsBusy();
  Show(_loginButton, idle);
  Show(_deactivateButton, !idle);
}

void CloudDebugUi::DestroyUi() { engine().Destroy(&gameObject()); }

void CloudDebugUi::OnClick_Login() { Show(_loginPanel, true); }

void CloudDebugUi::OnClick_LoginCancel() { Show(_loginPanel, false); }

// Closes the login fields first, so a refused id closes them too and the user has to open them
// again. Nothing is stored until the id has passed both checks and a manager is there.
void CloudDebugUi::OnClick_LoginLogin() {
  Show(_loginPanel, false);
  // A missing input field counts as an empty id and ends in the error below.
  const std::string id = _loginCloudId.Get() ? _loginCloudId.Get()->value() : std::string();
  if (id.empty()) {
    platform::EngineLog::LogError("Cloud ID must not be empty!");
    return;
  }
  if (id.size() < kMinCloudIdLength) {
    platform::EngineLog::LogError("Cloud ID must be at least 6 characters!");
    return;
  }
  QVCloudSaveManager* manager = Manager ? Manager() : nullptr;
  if (!manager || !platform::EngineLog::IsDevelopmentBuild()) return;
  // The China login reads the id from the same preference store.
  if (IPersistencyService* preferences = manager->Preferences())
    preferences->SetString(kForceCloudIdPreference, id, PreferenceFlush::Now);
  // The login may finish after the manager is gone. A weak pointer does not keep it alive, and the
  // success callback then does nothing.
  const std::weak_ptr<QVCloudSaveManager> weak = manager->weak_from_this();
  // The id is not an argument here, so the preference has to be written and flushed before this
  // call.
  manager->Auth().Login(
      QVCloudSaveManager::AuthType::Custom,
      [weak] {
        if (const auto m = weak.lock()) m->TryFactoryReset();
      },
      [] {
        QVAnalyticsHelper::SendCloudSaveEvent("apple_fail", "cloud_settings", std::nullopt);
        PopupManager::Show(ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button(
                               Localized("Script/Cloud_Modal_ConnectFB_Fail_Header"),
                               Localized("Dialogs/Cloud_Modal_ConnectApple_Fail_Body")),
                           PopupAdditionMode::REPLACE);
      });
  // Hides the panel whatever the login's outcome; Open shows it again. Neither callback captures
  // the panel, so it may be destroyed before they run.
  gameObject().SetActive(false);
}

}  // namespace ashvale
