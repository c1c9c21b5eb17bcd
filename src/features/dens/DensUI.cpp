/*
 * Runs the dens overlay: a root that slides in and out, main panels and popups built from
 * templates when first needed, and one sub panel for the emblem editor. The object is made once,
 * subscribes to den service, friend and competition events, and then asks the service to load; the
 * overlay stays hidden until a successful answer finds the feature enabled, unlocked and the camp
 * profile set. Button handlers track a click and switch panels, while service events clear or
 * refresh the views. Opening and closing only start a clip, and the clip's own events switch
 * objects on or off afterwards, so the state flags are set before a clip plays. Calls to the
 * backend and the device go through a replaceable set of functions, each of which may be empty.
 */
#include "features/dens/DensUI.h"

#include <chrono>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "backend/QVNakamaFriendService.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"
#include "core/QVTaskExtensions.h"
#include "features/dens/AnimEvent.h"
#include "features/dens/DensHUDButton.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "features/social/ModerationDialogDefinitions.h"
#include "features/social/PictovellReportManager.h"
#include "game/GameRoot.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/FullscreenController.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using PanelType = DensUI::DensPanelType;
using PopupType = DensUI::DensPopupType;
using Group = QVNakamaGroupApi::Group;

// The set is filled from DefaultServices on first use and then lives for the whole run, shared by
// every DensUI instance rather than owned by one.
DensUI::Services& ServicesSlot() {
  static DensUI::Services services = DensUI::DefaultServices();
  return services;
}

const DensUI::Services& Svc() { return ServicesSlot(); }

std::size_t Index(PanelType type) { return static_cast<std::size_t>(type); }
std::size_t Index(PopupType type) { return static_cast<std::size_t>(type); }

bool InDen() { return QVNakamaGroupService::MyGroup() != nullptr; }

// An empty canAccessDensUI does not mean "no access": the check then falls back to the same
// utility call that the default service uses.
bool CanAccess() {
  const auto& can = Svc().canAccessDensUI;
  return can ? can() : QVDenUtils::CanAccessDensUI();
}

// The flag follows the fullscreen callbacks, which are registered only at the end of a successful
// load. Asking the controller as well covers a fullscreen that was already up by then.
bool FullscreenUp(bool flag) { return flag || FullscreenController::IsFullscreenEnabled(); }

void Click(const std::string& element) { QVDenAnalyticsHelper::TrackDenUIClick(element); }

void Active(const platform::Handle<platform::GameObject>& object, bool on) { UIUtils::SafeSetActive(object.Get(), on); }

// The dens UI is made at sign-in, which may come before the texts are loaded: until then a text is
// empty (and set again when its view is next shown).
std::string Text(const char* term) {
  return platform::LocalizationRuntime::IsInitialized() ? ScriptLocalization::Get(term) : std::string();
}

}  // namespace

// The names must match the prefab names, since CreatePanel looks them up as they stand. They can't
// be derived from PanelName: Chest is "Dens-Panel-DenChest" here but plain "Chest" there.
const char* DensUI::PanelTemplate(DensPanelType type) {
  switch (type) {
    case PanelType::Search: return "Dens-Panel-Search";
    case PanelType::Create: return "Dens-Panel-Create";
    case PanelType::Members: return "Dens-Panel-Members";
    case PanelType::Chat: return "Dens-Panel-Chat";
    case PanelType::EmblemEditor: return "Dens-Panel-EmblemEditor";
    case PanelType::Events: return "Dens-Panel-Events";
    case PanelType::Chest: return "Dens-Panel-DenChest";
    case PanelType::Undefined: break;
  }
  return "";
}

// These strings end up in the click tracking of the sub panel's close button, so renaming one
// changes the tracked element, for example "Close:Create".
const char* DensUI::PanelName(DensPanelType type) {
  switch (type) {
    case PanelType::Search: return "Search";
    case PanelType::Create: return "Create";
    case PanelType::Members: return "Members";
    case PanelType::Chat: return "Chat";
    case PanelType::EmblemEditor: return "EmblemEditor";
    case PanelType::Events: return "Events";
    case PanelType::Chest: return "Chest";
    case PanelType::Undefined: break;
  }
  return "Undefined";
}

// Used both for the prefab lookup and for the warning when no popup can be made. As with the
// panels, the names don't follow the enum throughout: ChestInfo maps to
// "Dens-Popup-DenChestHowTo".
const char* DensUI::PopupTemplate(DensPopupType type) {
  switch (type) {
    case PopupType::ConfirmGeneric: return "Dens-Popup-ConfirmGeneric";
    case PopupType::ConfirmPromote: return "Dens-Popup-ConfirmPromote";
    case PopupType::ConfirmKick: return "Dens-Popup-ConfirmKick";
    case PopupType::ConfirmLeave: return "Dens-Popup-ConfirmLeave";
    case PopupType::DenInfo: return "Dens-Popup-DenInfo";
    case PopupType::EditMotd: return "Dens-Popup-EditMotd";
    case PopupType::Error: return "Dens-Popup-Error";
    case PopupType::MemberInfo: return "Dens-Popup-MemberInfo";
    case PopupType::OnCreate: return "Dens-Popup-OnCreate";
    case PopupType::OnJoin: return "Dens-Popup-OnJoin";
    case PopupType::ChestInfo: return "Dens-Popup-DenChestHowTo";
    case PopupType::ChestConfirmLeave: return "Dens-Popup-ConfirmLeave-DenChest";
    case PopupType::Undefined: break;
  }
  return "";
}

// Each entry looks up its backend when it is called, not when the set is built, so the set can be
// made before sign-in.
DensUI::Services DensUI::DefaultServices() {
  Services s;
  s.initializeGroupService = [] {
    const std::shared_ptr<QVNakamaSessionApi>& session = QVServices::nakamaSession();
    // Nothing is queued when the session is absent or not signed in. The next try comes when
    // Initialize runs again, for example from OnLoadedFriendProfile while the UI is not yet
    // initialized.
    if (!session || !session->isAuthenticated()) {
      QVDenUtils::LogWarning("The den service waits for the game-server sign-in");
      return;
    }
    // The task's result is not looked at here; the outcome reaches the UI through
    // Event_LoadedService, which is why Subscribe has to run before the request.
    QVTaskExtensions::DoNotAwait(QVNakamaGroupService::InitializeAsync(session));
  };
  s.retrieveMyGroup = [] { QVTaskExtensions::DoNotAwait(QVNakamaGroupService::RetrieveMyGroupAsync()); };
  s.refreshMembers = [](const std::string& groupId) {
    QVTaskExtensions::DoNotAwait(QVNakamaGroupService::RetrieveMembersAsync(groupId, true));
  };
  // The service is looked for first, so the friend service is asked for its profile only when it
  // is registered; otherwise the answer is simply false.
  s.hasCampProfile = [] {
    return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() &&
           QVServices::GetFriendService().HasCampProfileBeenSet();
  };
  s.canAccessDensUI = [] { return QVDenUtils::CanAccessDensUI(); };
  s.coreServicesReadyWhileLoadingMap = [] {
    return QVServices::isReady() && GameRoot::GameState() == GameStateID::LoadingWorldMap;
  };
  s.requestDenChestEndNotices = [] {
    if (ServiceLocator::Instance().HasService<ISocialModuleFriendService>())
      QVServices::GetFriendService().GetRequestsList(1004, nullptr, nullptr);
  };
  s.stackDialog = [](std::shared_ptr<ModalDialogDefinition> definition) {
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
  };
  // Seconds since the clock's epoch as a double, so parts of a second are kept. TryFetchingMembers
  // uses only the difference between two readings.
  s.nowSeconds = [] {
    return std::chrono::duration<double>(DateTimeUtils::DeviceUtcNow().time_since_epoch()).count();
  };
  s.notchOffset = [] { return UIUtils::NotchOffset(); };
  return s;
}

// Replaces the whole set, not single entries. An entry left empty is skipped by its caller or
// replaced by a fixed answer, so start from DefaultServices to change just one.
void DensUI::SetServices(Services services) { ServicesSlot() = std::move(services); }

// --- Creation and state

void DensUI::CreateInstanceIfNotExists() {
  platform::Engine* engine = platform::Engine::Current();
  // A living instance ends the call here, so it can be repeated freely. The instance registers
  // itself in Awake, which is why the result of Instantiate is not kept.
  if (!engine || !AshvaleAppConfig::DEN_FEATURE_ENABLED() || s_instance.Get()) return;
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(kTemplateName);
  if (!prefab) return;
  try {
    // Loaded before the prefab is instantiated, so a throw leaves no half-working overlay behind
    // and s_instance stays empty.
    DensEmblemDefinition::Load();
  } catch (const std::exception& error) {
    // Without the emblem data no den can be drawn: the dens stay shut this run.
    platform::EngineLog::LogError(std::string("[DensUI] ") + error.what());
    return;
  }
  prefab->Instantiate(nullptr);
}

// Gives null both when there is no dens UI and when its container is absent, so callers must check
// the result.
platform::Transform* DensUI::TometipRoot() {
  DensUI* ui = s_instance.Get();
  platform::GameObject* container = ui ? ui->tometipContainerRootTransform.Get() : nullptr;
  return container ? &container->transform() : nullptr;
}

// Asks for activity in the hierarchy, so content that is switched on itself still counts as
// inactive while a parent is off.
bool DensUI::IsActive() const {
  const platform::GameObject* content = _rootContent.Get();
  return content && content->activeInHierarchy();
}

DensViewPanel* DensUI::View(DensPanelType type) const { return _views[Index(type)].Get(); }

DensViewPopup* DensUI::Popup(DensPopupType type) const { return _popups[Index(type)].Get(); }

void DensUI::Awake() {
  // Set first because the HUD button callbacks below find the UI through s_instance. They hold no
  // pointer to this object, so they turn into no-ops once it is gone.
  s_instance = this;
  // One dens UI for the whole run: it outlives the scenes, so the den service is asked once.
  engine().DontDestroyOnLoad(&gameObject());
  DensHUDButton::Owner owner;
  // The answer has three states: no value while there is no active overlay, otherwise true or
  // false for an open or closed root.
  owner.rootOpenWhileShown = []() -> std::optional<bool> {
    const DensUI* ui = s_instance.Get();
    if (!ui || !ui->IsActive()) return std::nullopt;
    return ui->IsVisible();
  };
  owner.togglePanel = [] {
    if (DensUI* ui = s_instance.Get()) ui->Event_Button_TogglePanel();
  };
  DensHUDButton::SetOwner(std::move(owner));
  // Done in Awake so that the handlers are in place before Start asks the service to load; an
  // answer that came earlier would be missed.
  Subscribe();
  // Asked for only when this UI is made while the world map is loading and the core services are
  // ready; at other times Awake makes no such request.
  if (Svc().coreServicesReadyWhileLoadingMap && Svc().coreServicesReadyWhileLoadingMap() &&
      Svc().requestDenChestEndNotices)
    Svc().requestDenChestEndNotices();
}

void DensUI::Start() {
  // Hidden until OnLoadedService decides that the player may see the dens. This must come before
  // Initialize, which can run that handler at once and show the content again.
  Active(_rootContent, false);
  Initialize();
}

void DensUI::OnEnable() { SetBackKeyCallback(); }

void DensUI::OnDisable() { SetBackKeyCallback(); }

// Runs on enable and on disable and simply overwrites the callback, so repeats don't pile up. The
// callback holds a handle instead of this, and closes the panel only while it is open.
void DensUI::SetBackKeyCallback() {
  if (auto* back = gameObject().GetComponent<CloseWithBackButton>()) {
    const platform::Handle<DensUI> self(this);
    back->HideCallback = [self] {
      if (DensUI* ui = self.Get(); ui && ui->IsVisible()) ui->CloseMainPanel();
    };
  }
}

void DensUI::OnDestroy() {
  Unsubscribe();
  // Cleared only if it still points here, so destroying an old instance doesn't cut off a newer
  // one.
  if (s_instance.Get() == this) s_instance = nullptr;
}

// The handlers are bound to the raw object, so each Add here needs its Remove in Unsubscribe
// before the object goes away. The flag keeps a second call from registering everything twice.
void DensUI::Subscribe() {
  if (_subscribed) return;
  _subscribed = true;
  using GS = QVNakamaGroupService;
  _groups.Event_LoadedService.Add(GS::GroupEvent::Handler::Bind<&DensUI::OnLoadedService>(this));
  _groups.Event_ReceivedSearchResults.Add(GS::GroupSearchEvent::Handler::Bind<&DensUI::OnReceivedSearchResults>(this));
  _groups.Event_RetrievedMembers.Add(GS::GroupListMembersEvent::Handler::Bind<&DensUI::OnRetrievedMembers>(this));
  _groups.Event_CreatedGroup.Add(GS::GroupEvent::Handler::Bind<&DensUI::OnCreatedGroup>(this));
  _groups.Event_UpdatedGroupProfile.Add(GS::GroupEvent::Handler::Bind<&DensUI::OnUpdatedGroupProfile>(this));
  _groups.Event_JoinedGroup.Add(GS::GroupEvent::Handler::Bind<&DensUI::OnJoinedGroup>(this));
  _groups.Event_LeftGroup.Add(GS::GroupIdEvent::Handler::Bind<&DensUI::OnLeftGroup>(this));
  _groups.Event_DeletedGroup.Add(GS::GroupIdEvent::Handler::Bind<&DensUI::OnDeletedGroup>(this));
  // Promotion, demotion and a kick share one handler because the reaction is the same for the
  // three: check the code and reload the member list.
  _groups.Event_UserPromoted.Add(GS::GroupMemberIdEvent::Handler::Bind<&DensUI::OnMemberChanged>(this));
  _groups.Event_UserDemoted.Add(GS::GroupMemberIdEvent::Handler::Bind<&DensUI::OnMemberChanged>(this));
  _groups.Event_UserKicked.Add(GS::GroupMemberIdEvent::Handler::Bind<&DensUI::OnMemberChanged>(this));
  QVNakamaFriendService::AddLoadedFriendProfile(
      QVNakamaFriendService::LoadedProfileDelegate::Bind<&DensUI::OnLoadedFriendProfile>(this));
  QVNakamaCompetition::Event_UpdatedCompetition().Add(
      QVNakamaCompetition::CompetitionUpdateDelegate::Handler::Bind<&DensUI::OnUpdatedCompetition>(this));
  QVNakamaCompetition::Event_EndCompetition().Add(
      QVNakamaCompetition::CompetitionEndDelegate::Handler::Bind<&DensUI::OnEndCompetition>(this));
  const platform::Handle<DensUI> self(this);
  // Both receivers get the same two callbacks, so a clip on either animation can switch the main
  // view or the sub panel. The handles let a late clip event pass harmlessly after the UI is
  // destroyed.
  for (AnimEvent* receiver : {_animRootEvent.Get(), _animPanelEvent.Get()}) {
    if (!receiver) continue;
    receiver->ShowMainPanel = [self](bool show) {
      if (DensUI* ui = self.Get()) ui->OnAnimShowMainPanel(show);
    };
    receiver->ShowSubPanel = [self](bool show) {
      if (DensUI* ui = self.Get()) ui->OnAnimShowSubPanel(show);
    };
  }
  if (AnimEvent* root = _animRootEvent.Get()) {
    // Nothing waits for the end of the opening clip; only closing has work left to do at its end.
    root->DoneOpening = [] {};
    root->DoneClosing = [self] {
      if (DensUI* ui = self.Get()) ui->OnAnimDoneClosing();
    };
  }
}

// Mirrors Subscribe and also drops the unlock and fullscreen listeners, which OnLoadedService adds
// later under flags of their own. Remove gets newly bound handlers, so method and object must be
// the same as in the matching Add.
void DensUI::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  using GS = QVNakamaGroupService;
  _groups.Event_LoadedService.Remove(GS::GroupEvent::Handler::Bind<&DensUI::OnLoadedService>(this));
  _groups.Event_ReceivedSearchResults.Remove(
      GS::GroupSearchEvent::Handler::Bind<&DensUI::OnReceivedSearchResults>(this));
  _groups.Event_RetrievedMembers.Remove(GS::GroupListMembersEvent::Handler::Bind<&DensUI::OnRetrievedMembers>(this));
  _groups.Event_CreatedGroup.Remove(GS::GroupEvent::Handler::Bind<&DensUI::OnCreatedGroup>(this));
  _groups.Event_UpdatedGroupProfile.Remove(GS::GroupEvent::Handler::Bind<&DensUI::OnUpdatedGroupProfile>(this));
  _groups.Event_JoinedGroup.Remove(GS::GroupEvent::Handler::Bind<&DensUI::OnJoinedGroup>(this));
  _groups.Event_LeftGroup.Remove(GS::GroupIdEvent::Handler::Bind<&DensUI::OnLeftGroup>(this));
  _groups.Event_DeletedGroup.Remove(GS::GroupIdEvent::Handler::Bind<&DensUI::OnDeletedGroup>(this));
  _groups.Event_UserPromoted.Remove(GS::GroupMemberIdEvent::Handler::Bind<&DensUI::OnMemberChanged>(this));
  _groups.Event_UserDemoted.Remove(GS::GroupMemberIdEvent::Handler::Bind<&DensUI::OnMemberChanged>(this));
  _groups.Event_UserKicked.Remove(GS::GroupMemberIdEvent::Handler::Bind<&DensUI::OnMemberChanged>(this));
  QVNakamaFriendService::RemoveLoadedFriendProfile(
      QVNakamaFriendService::LoadedProfileDelegate::Bind<&DensUI::OnLoadedFriendProfile>(this));
  QVNakamaCompetition::Event_UpdatedCompetition().Remove(
      QVNakamaCompetition::CompetitionUpdateDelegate::Handler::Bind<&DensUI::OnUpdatedCompetition>(this));
  QVNakamaCompetition::Event_EndCompetition().Remove(
      QVNakamaCompetition::CompetitionEndDelegate::Handler::Bind<&DensUI::OnEndCompetition>(this));
  if (_isListeningForUnlock) {
    _isListeningForUnlock = false;
    QVDenUtils::OnDensUnlockProgress().Remove(QVDenUtils::UnlockProgressEvent::Handler::Bind<&DensUI::OnUnlockProgress>(this));
  }
  if (_isListeningForFullscreen) {
    _isListeningForFullscreen = false;
    FullscreenController::StopListeningForFullscreen(FullscreenController::Handler::Bind<&DensUI::ForceCloseByPopup>(this),
                                                     FullscreenController::Handler::Bind<&DensUI::ReopenIfWaiting>(this));
  }
  for (AnimEvent* receiver : {_animRootEvent.Get(), _animPanelEvent.Get()})
    if (receiver) receiver->Clear();
}

// Can run several times: from Start, after a reload from the save, on unlocking, and on a friend
// profile while the UI is not yet initialized.
void DensUI::Initialize() {
  // The den service loads once a game: a dens UI made after that (each HUD makes one) reads the
  // loaded answer itself, since asking the service again tells every listener anew and the live
  // event reloads on each such answer.
  if (QVNakamaGroupService::InitState() == QVNakamaGroupService::InitializationState::Initialized) {
    // The handler is called directly, as if the service had just answered. The group is null when
    // the player is in no den, which still counts as a success.
    OnLoadedService(RpcResponseCode::Success, QVNakamaGroupService::MyGroup());
    return;
  }
  StartDenService();
}

void DensUI::StartDenService() {
  if (Svc().initializeGroupService) Svc().initializeGroupService();
}

// Resets the state directly instead of going through AnimRootOpen, so no closing clip plays and no
// clip end is waited for. Views already made are kept, and so are the flags of the unlock and
// fullscreen listeners, which stops OnLoadedService from adding them again.
void DensUI::ReloadFromSave() {
  Active(_rootContent, false);
  DensHUDButton::Hide();
  _isInitialized = false;
  _isRootOpen = false;
  _isSubOpen = false;
  _currentPanel = PanelType::Undefined;
  _currentSubPanel = PanelType::Undefined;
  // The service has to drop its old state before Initialize looks at InitState to choose between
  // the loaded answer and a new request.
  QVNakamaGroupService::ReloadFromSave();
  Initialize();
}

// --- Root

void DensUI::ToggleMainPanel() {
  if (!_isInitialized) return;
  if (_isRootOpen) {
    AnimRootOpen(false);
  } else {
    OpenMainPanel();
  }
}

void DensUI::Event_Button_TogglePanel() {
  // The tap is tracked before the initialization check, so it counts even when the panel can't
  // open yet.
  Click("Main");
  ToggleMainPanel();
}

// The first moderation notice that applies takes the place of the panel: a warning to the player,
// then a ban, then a warning to the den. The call ends after stacking the dialog, so another call
// is needed to open the panel.
void DensUI::OpenMainPanel() {
  if (!_isInitialized) return;
  PictovellReportManager& moderation = PictovellReportManager::Instance();
  const auto stack = [](std::shared_ptr<ModalDialogDefinition> definition) {
    if (Svc().stackDialog) Svc().stackDialog(std::move(definition));
  };
  if (moderation.ShouldWarnPlayer()) {
    // The same dialog serves player and den warnings, and its state takes either kind of data. It
    // keeps its default value when the manager has no details to give.
    ModalReportReceivedDefinition::State state;
    if (std::optional<Pictovell::UserStateData> user = moderation.GetUserState()) state = std::move(*user);
    stack(std::make_shared<ModalReportReceivedDefinition>(std::move(state), std::string()));
    return;
  }
  if (moderation.IsBanned()) {
    stack(std::make_shared<ModalBanReceivedDefinition>(moderation.GetUserState().value_or(Pictovell::UserStateData{})));
    return;
  }
  if (moderation.ShouldWarnDen()) {
    ModalReportReceivedDefinition::State state;
    if (std::optional<Pictovell::GroupStateData> den = moderation.GetDenState()) state = std::move(*den);
    // A den warning carries the den's id along with its state, unlike the warning to the player
    // above. The den can be null here, hence the check before reading the id.
    const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
    stack(std::make_shared<ModalReportReceivedDefinition>(std::move(state), den ? den->Id : std::string()));
    return;
  }
  AnimRootOpen(true);
}

void DensUI::CloseMainPanel() { AnimRootOpen(false); }

// Each pair holds the clip for screens without a notch at index 0 and with one at index 1; the
// parameter type accepts only arrays of exactly two. Stop and Rewind make a clip that is already
// partway start from its beginning.
void DensUI::PlayRootClip(const char* const (&clips)[2]) {
  platform::Animation* animation = _rootAnimation.Get();
  if (!animation) return;
  const char* clip = clips[HasNotch() ? 1 : 0];
  animation->Stop();
  animation->Rewind(clip);
  animation->Play(clip);
}

// Carries out both directions. The steps before the state check run even when the root is already
// in the wanted state: opening again refreshes the current panel, and closing again still closes
// popups.
void DensUI::AnimRootOpen(bool show) {
  if (show) {
    // Opening is refused under a fullscreen before any state changes, so _isRootOpen stays false
    // and a later call can try again.
    if (FullscreenUp(_isFullscreen)) return;
    Active(_rootContent, true);
    DensHUDButton::Show();
    // Den membership may have changed while the root was closed, so the tabs and data of the
    // remembered panel are brought up to date. With a sub panel open this is skipped and the views
    // are left as they were.
    if (_currentPanel != PanelType::Undefined && !_isSubOpen) ShowMainPanel(_currentPanel);
  } else {
    CloseActivePopup();
  }
  if (_isRootOpen == show) return;
  _isRootOpen = show;
  PlayRootClip(show ? ANIM_ROOT_OPEN : ANIM_ROOT_CLOSE);
  if (show) {
    // Undoes OnAnimDoneClosing, which switches the panel area off after a close.
    if (platform::RectTransform* root = _animRootPanel.Get()) root->gameObject().SetActive(true);
    if (_currentPanel == PanelType::Undefined) ShowDefaultPanel();
    // Hidden without animation on purpose: the animated form would go through PlayRootClip and
    // stop the opening clip that has just started.
    HideMainTabButton(false);
  } else {
    RefreshMainTabEmblem();
  }
}

void DensUI::OnAnimDoneClosing() {
  // The root may have been opened again before the closing clip reported its end. Going on would
  // then switch off a panel that is in use.
  if (_isRootOpen) return;
  // The closed root takes no taps: its panel area goes with the clip's end.
  if (platform::RectTransform* root = _animRootPanel.Get()) root->gameObject().SetActive(false);
  if (FullscreenUp(_isFullscreen)) {
    HideMainTabButton(false);
  } else {
    ShowMainTabButton(true);
  }
}

void DensUI::OnAnimShowMainPanel(bool show) {
  // A clip event can arrive when no panel is chosen, for example after ReloadFromSave has reset
  // the current one; there is no view to switch then.
  if (_currentPanel == PanelType::Undefined) return;
  DensViewPanel* view = View(_currentPanel);
  if (!view) return;
  if (_currentPanel == PanelType::Members) view->CloseContextMenu();
  view->gameObject().SetActive(show);
}

void DensUI::OnAnimShowSubPanel(bool show) {
  // The hiding clip's end also takes away the editor it slid out, whose type is no longer current.
  if (show && _currentSubPanel != PanelType::EmblemEditor) return;
  if (DensViewPanel* view = View(PanelType::EmblemEditor)) view->gameObject().SetActive(show);
}

// Does nothing while a fullscreen is up. The button comes back later through ReopenIfWaiting, once
// the UI is initialized and access is allowed.
void DensUI::ShowMainTabButton(bool animate) {
  if (FullscreenUp(_isFullscreen)) return;
  Active(_rootContent, true);
  DensHUDButton::Show();
  if (animate) PlayRootClip(ANIM_BUTTON_SHOW);
  RefreshMainTabEmblem();
}

void DensUI::HideMainTabButton(bool animate) {
  if (animate) {
    PlayRootClip(ANIM_BUTTON_HIDE);
  } else {
    DensHUDButton::Hide();
  }
}

void DensUI::RefreshMainTabEmblem() { DensHUDButton::Refresh(_isRootOpen); }

void DensUI::ForceCloseByPopup() {
  // Set before the initialization check, so the state is right even if loading finishes while the
  // fullscreen is still up. With the root open, the button is dealt with at the end of the closing
  // clip, where OnAnimDoneClosing sees this flag.
  _isFullscreen = true;
  if (!_isInitialized) return;
  if (_isRootOpen) {
    AnimRootOpen(false);
  } else if (CanAccess()) {
    HideMainTabButton(false);
  }
}

void DensUI::ReopenIfWaiting() {
  // Cleared first because ShowMainTabButton refuses while the flag is set. Only the button
  // returns; a panel that was open before the fullscreen stays closed.
  _isFullscreen = false;
  if (_isInitialized && CanAccess()) ShowMainTabButton(false);
}

// --- Panels

DensViewPanel* DensUI::CreatePanel(DensPanelType type) {
  if (type == PanelType::Undefined) return nullptr;
  // Each view is made once and kept in its slot by enum value. If the making fails the slot stays
  // empty, so the next request tries again.
  if (DensViewPanel* existing = View(type)) return existing;
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(PanelTemplate(type));
  platform::GameObject* object = prefab ? prefab->Instantiate(&gameObject().transform()) : nullptr;
  DensViewPanel* view = object ? object->GetComponent<DensViewPanel>() : nullptr;
  if (!view) {
    QVDenUtils::LogWarning(std::string("No dens panel from the template ") + PanelTemplate(type));
    return nullptr;
  }
  _views[Index(type)] = view;
  // A new panel needs the canvas camera before it is used. This happens once per view, since an
  // existing one is returned above.
  view->InitCanvasAndLayers(canvasCamera.Get());
  return view;
}

// Same scheme as CreatePanel with slots of its own, but a popup gets no camera setup here.
DensViewPopup* DensUI::CreatePopup(DensPopupType type) {
  if (type == PopupType::Undefined) return nullptr;
  if (DensViewPopup* existing = Popup(type)) return existing;
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(PopupTemplate(type));
  platform::GameObject* object = prefab ? prefab->Instantiate(&gameObject().transform()) : nullptr;
  DensViewPopup* popup = object ? object->GetComponent<DensViewPopup>() : nullptr;
  if (!popup) {
    QVDenUtils::LogWarning(std::string("No dens popup from the template ") + PopupTemplate(type));
    return nullptr;
  }
  _popups[Index(type)] = popup;
  return popup;
}

// Shows one main panel and brings the tabs in line with it and with den membership. Choosing the
// current panel again only refreshes it, while a change also records the new panel and closes the
// sub panel.
void DensUI::ShowMainPanel(DensPanelType panelType) {
  if (!CanAccess()) return;
  CloseActivePopup();
  CreatePanel(panelType);
  const bool inDen = InDen();
  const auto tab = [](const Tab& t, bool selected, bool visible) {
    Active(t.on, selected);
    Active(t.off, !selected);
    Active(t.parent, visible);
  };
  Active(_tabSearch.on, !inDen && panelType == PanelType::Search);
  Active(_tabSearch.off, !inDen && panelType != PanelType::Search);
  Active(_tabSearch.parent, !inDen);
  // Create and edit share one panel and one tab parent, and membership picks the pair of graphics.
  // In a den with Members chosen, the edit "off" graphic is set but the parent is hidden; with
  // Create chosen, the edit "on" graphic is set and the parent shows.
  Active(_tabCreate.on, !inDen && panelType == PanelType::Create);
  Active(_tabCreate.off, !inDen && panelType != PanelType::Create);
  Active(_tabEdit.on, inDen && panelType == PanelType::Create);
  Active(_tabEdit.off, inDen && panelType != PanelType::Create);
  Active(_tabCreate.parent, panelType == PanelType::Create || !inDen);
  // The den tabs show inside a den, and also when their own panel is requested from outside one.
  // With no den and Events requested, Events is visible and selected while Members, Chat and Chest
  // are hidden.
  tab(_tabMembers, panelType == PanelType::Members, panelType == PanelType::Members || inDen);
  tab(_tabChat, panelType == PanelType::Chat, panelType == PanelType::Chat || inDen);
  tab(_tabEvents, panelType == PanelType::Events, panelType == PanelType::Events || inDen);
  tab(_tabChest, panelType == PanelType::Chest, panelType == PanelType::Chest || inDen);
  for (std::size_t i = 0; i < kPanelCount; ++i) {
    const auto type = static_cast<PanelType>(i);
    // The editor belongs to the sub panel, whose clips decide when it goes; switching it off here
    // would make it vanish before it has slid out.
    if (type == PanelType::EmblemEditor) continue;
    if (DensViewPanel* view = View(type)) view->gameObject().SetActive(type == panelType);
  }

  // This branch returns before the ShowSubPanel call at the end, so an open sub panel survives a
  // refresh of its main panel.
  if (panelType == _currentPanel) {
    switch (panelType) {
      case PanelType::Chest:
        Click("Chest");
        TryFetchingMembers();
        break;
      case PanelType::Events:
        if (DensViewPanel* view = View(PanelType::Events)) view->Refresh();
        break;
      case PanelType::Members:
        TryFetchingMembers();
        break;
      default:
        break;
    }
    return;
  }

  // Recorded before the switch so that the fallback to Search inside the Members case sees a
  // different panel and takes the full path. The recursion stops there, since Search has no
  // further fallback.
  _currentPanel = panelType;
  switch (panelType) {
    case PanelType::Create:
      if (DensViewPanel* view = View(PanelType::Create)) view->Show();
      break;
    case PanelType::Members: {
      const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
      if (!den) {
        QVDenUtils::LogWarning("Tried to show members panel, but we aren't in a group!");
        ShowMainPanel(PanelType::Search);
        return;
      }
      RefreshTabMemberCount();
      if (DensViewPanel* view = View(PanelType::Members)) view->RefreshGroup(den);
      TryFetchingMembers();
      break;
    }
    case PanelType::Chat:
      // Chat starts with the member list that is already cached and requests no new one; a list
      // that arrives later comes through OnRetrievedMembers.
      if (DensViewPanel* view = View(PanelType::Chat))
        if (const std::shared_ptr<const MemberList> members = QVNakamaGroupService::MyGroupMembers())
          view->RefreshMembers(*members);
      break;
    case PanelType::Events:
      if (DensViewPanel* view = View(PanelType::Events)) view->Refresh();
      break;
    case PanelType::Chest:
      // The click is tracked here rather than in the tab's handler, so opening the chest as the
      // default panel counts as well.
      Click("Chest");
      TryFetchingMembers();
      break;
    default:
      break;
  }
  ShowSubPanel(PanelType::Undefined);
}

void DensUI::ShowDefaultPanel() { ShowMainPanel(InDen() ? PanelType::Chest : PanelType::Search); }

void DensUI::ShowSubPanel(DensPanelType subPanelType) {
  // Undefined stands for "no sub panel", so passing it closes the current one. Asking for the sub
  // panel that is already current changes nothing.
  if (!CanAccess() || subPanelType == _currentSubPanel) return;
  CreatePanel(subPanelType);
  // On closing, the editor is left active so that it stays visible while it slides out;
  // OnAnimShowSubPanel switches it off afterwards.
  if (subPanelType != PanelType::Undefined)
    if (DensViewPanel* editor = View(PanelType::EmblemEditor))
      editor->gameObject().SetActive(subPanelType == PanelType::EmblemEditor);
  _currentSubPanel = subPanelType;
  AnimSubPanel(subPanelType != PanelType::Undefined);
}

void DensUI::AnimSubPanel(bool show) {
  if (_isSubOpen == show) return;
  // Changed even when there is no animation component, so the flag tells what was asked for and
  // not how far a clip has got.
  _isSubOpen = show;
  platform::Animation* animation = _subPanelAnimation.Get();
  if (!animation) return;
  const char* clip = show ? ANIM_SUB_SHOW : ANIM_SUB_HIDE;
  const char* opposite = show ? ANIM_SUB_HIDE : ANIM_SUB_SHOW;
  animation->Rewind(clip);
  const float part = animation->NormalizedTime(opposite);
  // A reversal in mid-slide is blended to avoid a jump. If the show clip is at 0.4 when closing
  // starts, the hide clip is blended in over kSubBlendSeconds; at 0 or 1, or with the opposite
  // clip stopped, it just plays.
  if (animation->IsPlaying(opposite) && part > 0.0f && part < 1.0f) {
    animation->Blend(clip, 1.0f, kSubBlendSeconds);
  } else {
    animation->Play(clip);
  }
}

void DensUI::ShowEmblemEditor(const DensEmblemConfig& emblemConfig,
                              std::function<void(const DensEmblemConfig&)> onSave) {
  ShowSubPanel(PanelType::EmblemEditor);
  // Looked up again because the template may have failed to load. If the editor is already the
  // current sub panel, ShowSubPanel returns early and the editor still gets the new config and
  // callback.
  if (DensViewPanel* editor = View(PanelType::EmblemEditor)) editor->ShowEmblemEditor(emblemConfig, std::move(onSave));
}

void DensUI::Event_Button_Tab_Search() {
  Click("Search");
  ShowMainPanel(PanelType::Search);
}

void DensUI::Event_Button_Tab_Create() {
  Click("Create");
  ShowMainPanel(PanelType::Create);
}

void DensUI::Event_Button_Tab_Events() {
  Click("Events");
  ShowMainPanel(PanelType::Events);
}

void DensUI::Event_Button_Tab_Members() {
  // Without a den there are no members to show, so the tap leads to the search and is not tracked
  // as a Members click. The Chat tab does the same.
  if (!InDen()) {
    ShowMainPanel(PanelType::Search);
    return;
  }
  Click("Members");
  ShowMainPanel(PanelType::Members);
}

void DensUI::Event_Button_Tab_Chat() {
  if (!InDen()) {
    ShowMainPanel(PanelType::Search);
    return;
  }
  Click("Chat");
  ShowMainPanel(PanelType::Chat);
}

void DensUI::Event_Button_Tab_Chest() { ShowMainPanel(PanelType::Chest); }

void DensUI::Event_Button_CloseSubPanel() {
  // Tracks the main panel underneath, not the sub panel being closed.
  Click(std::string("Close:") + PanelName(_currentPanel));
  ShowSubPanel(PanelType::Undefined);
}

void DensUI::RefreshTabMemberCount() {
  const std::shared_ptr<const MemberList> members = QVNakamaGroupService::MyGroupMembers();
  // With no cached list the labels keep their earlier text instead of dropping to a count of zero.
  if (!members) return;
  const std::string caption = Text("Script/Den_Nav_Members");
  const std::string counted = std::to_string(members->size()) + "/" + std::to_string(QVDenUtils::MEMBER_LIMIT);
  // A tab has separate graphics for its selected and unselected state, each with its own labels,
  // so both sets are written. Twelve members give "12/" followed by MEMBER_LIMIT.
  for (const auto* label : {&_tabMembersLabel, &_tabMembersLabelInactive})
    if (platform::TextLabel* present = label->Get()) present->SetText(caption);
  for (const auto* label : {&_tabMembersCountLabel, &_tabMembersCountLabelInactive})
    if (platform::TextLabel* present = label->Get()) present->SetText(counted);
}

// Limits how often the den is requested. Within the cooldown the members panel is redrawn from the
// cache, provided that it is visible and that both the den and its list are there.
void DensUI::TryFetchingMembers() {
  const double now = Svc().nowSeconds ? Svc().nowSeconds() : 0.0;
  // An empty time means no fetch yet, so the first call goes through. The limit is inclusive:
  // after a fetch at 100 s, a call at exactly 100 + REFETCH_COOLDOWN still uses the cache.
  if (_lastFetchedTime && now - *_lastFetchedTime <= REFETCH_COOLDOWN) {
    DensViewPanel* members = View(PanelType::Members);
    const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
    const std::shared_ptr<const MemberList> cached = QVNakamaGroupService::MyGroupMembers();
    if (members && members->gameObject().activeInHierarchy() && den && cached) {
      members->RefreshMembers(*cached);
      members->ShowMembers(den->Id, *cached);
    }
    return;
  }
  // Stored before the request goes out, so calls made while the answer is on its way are held back
  // too. A request that fails uses up the cooldown as well.
  _lastFetchedTime = now;
  if (Svc().retrieveMyGroup) Svc().retrieveMyGroup();
}

// --- Popups

void DensUI::ShowPopup(DensPopupType popupType) {
  // Only one popup is meant to be up at a time, so an open one is closed before the next is made
  // or shown.
  CloseActivePopup();
  DensViewPopup* popup = CreatePopup(popupType);
  if (!popup) return;
  // The popups listed here need no data and are shown at once. The others are filled and shown by
  // the caller, through calls such as ShowMember or ShowMessage, so ShowPopup alone is not enough
  // for them.
  switch (popupType) {
    case PopupType::ConfirmLeave:
    case PopupType::EditMotd:
    case PopupType::OnCreate:
    case PopupType::OnJoin:
    case PopupType::ChestConfirmLeave:
      popup->Show();
      break;
    default:
      break;
  }
}

// The loop doesn't stop at the first hit, so several open popups are closed in this order. The
// list covers each type that has a template; a new type must be added here or it will stay open.
void DensUI::CloseActivePopup() {
  static constexpr PopupType kOrder[] = {PopupType::MemberInfo,   PopupType::DenInfo,        PopupType::EditMotd,
                                         PopupType::Error,        PopupType::ConfirmLeave,   PopupType::ConfirmPromote,
                                         PopupType::ConfirmKick,  PopupType::OnJoin,         PopupType::OnCreate,
                                         PopupType::ConfirmGeneric, PopupType::ChestInfo,    PopupType::ChestConfirmLeave};
  for (PopupType type : kOrder)
    if (DensViewPopup* popup = Popup(type); popup && popup->gameObject().activeInHierarchy()) popup->Close();
}

void DensUI::ShowLeaveGroupPopup() {
  // The utility decides whether leaving needs the den chest variant of the question; both variants
  // are shown directly by ShowPopup.
  ShowPopup(QVDenUtils::ShouldShowLeaveBlockPopup() ? PopupType::ChestConfirmLeave : PopupType::ConfirmLeave);
}

void DensUI::ShowConfirmPromotePopup(const Member& member) {
  ShowPopup(PopupType::ConfirmPromote);
  // The popup is fetched from its slot again because ShowPopup returns nothing, and the slot is
  // empty if the template could not be used.
  if (DensViewPopup* popup = Popup(PopupType::ConfirmPromote)) popup->ShowMember(member);
}

void DensUI::ShowConfirmKickPopup(const Member& member) {
  ShowPopup(PopupType::ConfirmKick);
  if (DensViewPopup* popup = Popup(PopupType::ConfirmKick)) popup->ShowMember(member);
}

void DensUI::ShowGenericConfirmPopup(const std::string& title, const std::string& message, std::function<void()> onOkay) {
  ShowPopup(PopupType::ConfirmGeneric);
  if (DensViewPopup* popup = Popup(PopupType::ConfirmGeneric)) popup->ShowMessage(title, message, std::move(onOkay));
}

void DensUI::ShowErrorPopup(const std::string& title, const std::string& message) {
  ShowPopup(PopupType::Error);
  if (DensViewPopup* popup = Popup(PopupType::Error)) popup->ShowMessage(title, message, nullptr);
}

void DensUI::ShowDenInfoPopup(const std::vector<Group>& groupList, std::size_t index) {
  ShowPopup(PopupType::DenInfo);
  if (DensViewPopup* popup = Popup(PopupType::DenInfo)) popup->ShowDenList(groupList, index);
}

void DensUI::ShowMemberInfoPopup(const MemberList& members, std::size_t index) {
  ShowPopup(PopupType::MemberInfo);
  if (DensViewPopup* popup = Popup(PopupType::MemberInfo)) popup->ShowMemberList(members, index);
}

void DensUI::ShowChestInfoPopup() {
  ShowPopup(PopupType::ChestInfo);
  if (DensViewPopup* popup = Popup(PopupType::ChestInfo)) popup->Show();
}

void DensUI::ShowGenericError() {
  ShowErrorPopup(Text("Script/CloudSave_Upload_UploadFail_Header"),
                 Text("Script/Friend_Generic_Error"));
}

// --- Service events

void DensUI::OnLoadedService(RpcResponseCode code, std::shared_ptr<const Group> myGroup) {
  QVDenUtils::LogWarning("OnLoadedService: code=" + std::string(RpcResponseCodeName(code)) +
                         ", group=" + (myGroup ? myGroup->Id : std::string()));
  // A failed load changes nothing on screen and leaves _isInitialized as it was, so the button
  // stays away until a later Initialize succeeds.
  if (code != RpcResponseCode::Success) return;
  if (!AshvaleAppConfig::DEN_FEATURE_ENABLED()) {
    Active(_rootContent, false);
    return;
  }
  if (!QVDenUtils::IsDensFeatureUnlocked()) {
    Active(_rootContent, false);
    // This handler can run more than once while the dens are locked; the flag keeps the unlock
    // listener from being added each time.
    if (!_isListeningForUnlock) {
      _isListeningForUnlock = true;
      QVDenUtils::OnDensUnlockProgress().Add(QVDenUtils::UnlockProgressEvent::Handler::Bind<&DensUI::OnUnlockProgress>(this));
    }
    return;
  }
  // Last condition before the dens open up. If the profile is not there yet the content is hidden,
  // and OnLoadedFriendProfile runs Initialize again when a profile arrives.
  if (Svc().hasCampProfile && Svc().hasCampProfile()) {
    _isInitialized = true;
    ShowMainTabButton(true);
    // Registered once per subscription even if the service loads again, and removed in Unsubscribe
    // under the same flag.
    if (!_isListeningForFullscreen) {
      _isListeningForFullscreen = true;
      FullscreenController::ListenForFullscreen(FullscreenController::Handler::Bind<&DensUI::ForceCloseByPopup>(this),
                                                FullscreenController::Handler::Bind<&DensUI::ReopenIfWaiting>(this));
    }
    return;
  }
  QVDenUtils::LogWarning("Feature is unlocked but friends is not initialized yet?");
  Active(_rootContent, false);
}

void DensUI::OnUnlockProgress(float, bool didUnlock) {
  // Partial progress is of no interest here; only the final unlock leads on to another Initialize.
  if (!didUnlock) return;
  if (_isListeningForUnlock) {
    // The listener removes itself before Initialize, so if the dens still count as locked,
    // OnLoadedService can add it afresh.
    _isListeningForUnlock = false;
    QVDenUtils::OnDensUnlockProgress().Remove(QVDenUtils::UnlockProgressEvent::Handler::Bind<&DensUI::OnUnlockProgress>(this));
  }
  Initialize();
}

void DensUI::OnRetrievedMembers(RpcResponseCode code, const std::string& groupId,
                                const std::optional<QVNakamaGroupApi::RetrieveMembersResult>& result) {
  // The code is checked before the group, so a failed request shows the error popup whichever den
  // it was for. A successful answer for another den is dropped just below.
  if (code != RpcResponseCode::Success) {
    ShowGenericError();
    return;
  }
  if (!QVDenUtils::IsMyGroup(groupId)) return;
  RefreshTabMemberCount();
  // A success without a result is treated as an empty list, so the views below are still
  // refreshed.
  const MemberList members = result ? result->Members : MemberList{};
  DensViewPanel* membersView = View(PanelType::Members);
  if (membersView && membersView->gameObject().activeInHierarchy()) membersView->RefreshMembers(members);
  // Only the current panel gets the new list; others pick up their data when they are next shown.
  // The events view takes no list and just refreshes itself.
  switch (_currentPanel) {
    case PanelType::Members:
      if (membersView) membersView->ShowMembers(groupId, members);
      break;
    case PanelType::Chat:
      if (DensViewPanel* view = View(PanelType::Chat)) view->RefreshMembers(members);
      break;
    case PanelType::Events:
      if (DensViewPanel* view = View(PanelType::Events)) view->Refresh();
      break;
    case PanelType::Chest:
      if (DensViewPanel* view = View(PanelType::Chest)) view->RefreshMembers(members);
      break;
    default:
      break;
  }
}

// The changed member's id is not used: instead of patching one entry, the whole list is requested
// again, and only for the player's own den.
void DensUI::OnMemberChanged(RpcResponseCode code, const std::string& groupId, const std::string&) {
  if (code != RpcResponseCode::Success) {
    ShowGenericError();
    return;
  }
  if (QVDenUtils::IsMyGroup(groupId) && Svc().refreshMembers) Svc().refreshMembers(groupId);
}

// Views that were not made yet have nothing to clear and are skipped. The chat is disconnected
// before its messages are wiped, so the old den's connection is closed by the time the list is
// empty.
void DensUI::ClearDenViews(bool search, bool chest) {
  if (DensViewPanel* view = View(PanelType::Members)) view->LeaveGroup();
  if (DensViewPanel* view = View(PanelType::Chat)) {
    view->DisconnectFromChat();
    view->ClearAllMessages();
  }
  if (search)
    if (DensViewPanel* view = View(PanelType::Search)) view->LeaveGroup();
  if (chest)
    if (DensViewPanel* view = View(PanelType::Chest)) view->LeaveGroup();
}

// Shared tail of a successful create or join. The old den's data goes first, then the new group is
// put into the views.
void DensUI::OnCreatedOrJoined(RpcResponseCode code, std::shared_ptr<const Group> group, DensPopupType popup) {
  ClearDenViews(false, false);
  RefreshMainTabEmblem();
  if (DensViewPanel* view = View(PanelType::Members)) view->RefreshGroup(group);
  ShowMainPanel(PanelType::Members);
  // Must come after ShowMainPanel, which closes any active popup and would take the welcome popup
  // away at once.
  ShowPopup(popup);
  if (group && Svc().refreshMembers) Svc().refreshMembers(group->Id);
  (void)code;
}

void DensUI::OnCreatedGroup(RpcResponseCode code, std::shared_ptr<const Group> group) {
  if (code != RpcResponseCode::Success) {
    ShowErrorPopup(Text("Script/CloudSave_Upload_UploadFail_Header"),
                   Text(code == RpcResponseCode::DenNameNotUnique ? "Script/Den_Error_Profile_NameNotUnique"
                                                                                    : "Script/Friend_Generic_Error"));
    return;
  }
  OnCreatedOrJoined(code, std::move(group), PopupType::OnCreate);
}

void DensUI::OnJoinedGroup(RpcResponseCode code, std::shared_ptr<const Group> group) {
  if (code != RpcResponseCode::Success) {
    ShowGenericError();
    return;
  }
  OnCreatedOrJoined(code, std::move(group), PopupType::OnJoin);
}

void DensUI::OnLeftGroup(RpcResponseCode code, const std::string&) {
  if (code != RpcResponseCode::Success) {
    ShowGenericError();
    return;
  }
  // Leaving also resets the search and chest views, which the deletion of a den, a create and a
  // join leave alone.
  ClearDenViews(true, true);
  RefreshMainTabEmblem();
  ShowMainPanel(PanelType::Search);
}

void DensUI::OnDeletedGroup(RpcResponseCode code, const std::string&) {
  if (code != RpcResponseCode::Success) {
    ShowGenericError();
    return;
  }
  ClearDenViews(false, false);
  RefreshMainTabEmblem();
  ShowMainPanel(PanelType::Search);
}

void DensUI::OnUpdatedGroupProfile(RpcResponseCode code, std::shared_ptr<const Group> group) {
  if (code != RpcResponseCode::Success) {
    ShowGenericError();
    return;
  }
  // Profile updates of other dens are ignored, and so is a success that carries no group.
  if (!group || !QVDenUtils::IsMyGroup(group->Id)) return;
  RefreshMainTabEmblem();
  if (DensViewPanel* view = View(PanelType::Members)) view->RefreshGroup(group);
  if (Svc().refreshMembers) Svc().refreshMembers(group->Id);
}

void DensUI::OnReceivedSearchResults(RpcResponseCode code, const QVNakamaGroupApi::SearchGroupsResult&) {
  // The search panel handles its own results.
  if (code != RpcResponseCode::Success) ShowGenericError();
}

// The profile itself is not used; its arrival is the signal. Until the UI is initialized it
// triggers another attempt, and after that a member fetch, which the cooldown keeps from running
// for each profile.
void DensUI::OnLoadedFriendProfile(const std::shared_ptr<QVUserModel::Player>&) {
  if (_isInitialized) {
    TryFetchingMembers();
  } else {
    Initialize();
  }
}

void DensUI::OnUpdatedCompetition(RpcResponseCode status, const std::string& tournamentId,
                                  const QVNakamaCompetition::BoardPtr& leaderboard, QVEventType eventType) {
  // Den chest competitions are not passed to the events panel. Updates that arrive before that
  // panel exists are not stored here, but ShowMainPanel calls Refresh on it whenever it is chosen.
  if (eventType == QVEventType::DenChest) return;
  if (DensViewPanel* view = View(PanelType::Events)) view->OnUpdatedCompetition(status, tournamentId, leaderboard);
}

void DensUI::OnEndCompetition(const QVNakamaCompetitionApi::CompetitionEndNotificationMetadata& data, QVEventType eventType) {
  if (eventType == QVEventType::DenChest) return;
  if (DensViewPanel* view = View(PanelType::Events)) view->OnEndCompetition(data);
}

void DensUI::OnAppPauseChanged(bool paused) {
  if (DensViewPanel* view = View(PanelType::Chat)) view->OnAppPauseChanged(paused);
}

// Switches the whole object and leaves the open state and the current panel untouched. Does
// nothing when no dens UI exists.
void DensUI::SetOverlayShown(bool shown) {
  if (DensUI* ui = s_instance.Get()) ui->gameObject().SetActive(shown);
}

bool DensUI::HasNotch() {
  // Measured once per context and then kept, so a notch service replaced afterwards has no effect
  // there. An offset of 0 or no service gives false and the first clip of each pair; any positive
  // offset gives true and the second.
  std::optional<bool>& hasNotch = ContextSlot<NotchCache>::Current().hasNotch;
  if (!hasNotch) hasNotch = Svc().notchOffset && Svc().notchOffset() > 0;
  return *hasNotch;
}

// Every frame, after the rest: the panels made from their own templates follow the animated root.
void DensUI::Update() {
  const platform::RectTransform* root = _animRootPanel.Get();
  const platform::RectTransform* main = _animMainPanel.Get();
  // An absent transform counts as position 0, so the panels are still updated every frame. Views
  // are moved even while inactive, which puts them in the right place when they are switched on.
  const float rootX = root ? root->anchoredPosition().x : 0.0f;
  const float mainX = main ? main->anchoredPosition().x : 0.0f;
  for (const auto& view : _views)
    if (DensViewPanel* present = view.Get()) present->UpdatePanelPosition(rootX, mainX);
  // The error popup holds a panel of its own that is not in _views, so it is moved separately. The
  // cast gives null when the popup was not made yet or is of another class.
  if (const auto* error = dynamic_cast<DensViewError*>(Popup(PopupType::Error)))
    if (DensViewPanel* panel = error->Panel()) panel->UpdatePanelPosition(rootX, mainX);
}

}  // namespace ashvale
