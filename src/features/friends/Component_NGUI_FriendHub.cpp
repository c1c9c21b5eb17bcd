/*
 * Builds and runs the friend hub dialog and the HUD button that opens it. The button waits for the
 * level, decides once whether it may appear, and on a press checks for a ban, a warning and a
 * missing camp profile before it shows the hub. The hub picks its online or offline view each time
 * it is initialised and uses _tabIndex and SwitchTo to show one tab at a time. Invites are
 * reported after a delay by a routine, with two flags that tell whether the report is still
 * waiting or already sent.
 */
#include "features/friends/Component_NGUI_FriendHub.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/IPersistencyService.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "backend/QVNativeShare.h"
#include "features/friends/Component_NGUI_FindFriendsTab.h"
#include "features/friends/Component_NGUI_FriendsTab.h"
#include "features/friends/Component_NGUI_InboxTab.h"
#include "features/friends/Component_NGUI_SocialDragonProgress.h"
#include "features/friends/FriendScreenParts.h"
#include "features/friends/FriendTexts.h"
#include "features/social/ModerationDialogDefinitions.h"
#include "features/social/PictovellReportManager.h"
#include "features/social/QVFriendUtils.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/LevelHudScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using friend_screen::FriendService;
using friend_screen::Child;

using Hub = Component_NGUI_FriendHub;
using HubButton = Component_NGUI_FriendHubButton;
// Stops the build if the button's prefab name and the name the HUD scene uses ever differ. The
// string_view makes it compare the characters, not the pointers.
static_assert(std::string_view(HubButton::kPrefabName) == LevelHudScene::k_friendHubButtonTemplate);
// Base depth of the dialog; buttons default to 5 above it and labels to 6, so text is drawn over
// its button.
constexpr int kDepth = 50;

template <class T>
void ShowComponent(const platform::Handle<T>& component, bool shown) {
  if (T* c = component.Get()) c->gameObject().SetActive(shown);
}

// A missing component counts as not shown, so the tab handlers don't take their early return for
// it.
template <class T>
bool ComponentShown(const platform::Handle<T>& component) {
  const T* c = component.Get();
  return c && c->gameObject().activeSelf();
}

void Play(SoundClipId id) {
  if (Hub::PlaySound)
    Hub::PlaySound(id);
  else
    AudioManager::Play(id);
}

// The handler is a template argument bound to the target directly. The target has to live as long
// as the button, which holds here because the button sits below the target's own object.
template <auto Method, class T>
platform::GameObject* ButtonIn(platform::GameObject& parent, const char* name, T* target, float x, float y,
                               const char* sprite, int depth = kDepth + 5) {
  platform::GameObject* object = Child(parent, name, x, y);
  auto* image = object->AddComponent<platform::UISprite>();
  image->SetDepth(depth);
  image->SetDimensions(160, 70);
  image->SetSpriteName(sprite);
  platform::UIToolkit::AddWidgetCollider(*object);
  object->AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<Method>(target));
  return object;
}

platform::UILabel* LabelIn(platform::GameObject& parent, const char* name, const char* term, float y) {
  auto* label = Child(parent, name, 0.0f, y)->AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 6);
  label->SetDimensions(400, 40);
  label->SetText(ScriptLocalization::Get(term));
  return label;
}

// Gives null if the prefab can't be instantiated. The tab is left inactive until SwitchTo shows
// it.
template <class T>
T* TabFrom(platform::Engine& engine, const char* prefab, platform::GameObject& parent) {
  platform::GameObject* object = engine.InstantiateTemplate(prefab, &parent.transform());
  if (!object) return nullptr;
  object->SetActive(false);
  return object->GetComponent<T>();
}

// If no user state is known, the dialog opens with a default-constructed one.
void ShowBanDialog() {
  PopupManager::Show(std::make_shared<ModalBanReceivedDefinition>(
                         PictovellReportManager::Instance().GetUserState().value_or(Pictovell::UserStateData())),
                     PopupAdditionMode::STACK);
}

}  // namespace

// --- The hub dialog

void Hub::RegisterTemplates(platform::Engine& engine) {
  // The tabs' templates come first because the hub's builder instantiates them by name.
  Component_NGUI_FriendsTab::RegisterTemplates(engine);
  Component_NGUI_InboxTab::RegisterTemplates(engine);
  Component_NGUI_FindFriendsTab::RegisterTemplates(engine);
  if (engine.HasTemplate(kPrefabName)) return;
  // The engine is captured by reference and used each time a hub is built, so it has to outlive
  // the template.
  engine.RegisterTemplate(kPrefabName, [&engine](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* hub = root.AddComponent<Hub>();
    auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, kDepth);
    window->gameObject().SetName("Window");
    window->SetSpriteName("Dialog_Frame");
    window->SetDimensions(680, 1000);
    ButtonIn<&Hub::OnCloseClicked>(root, "CloseButton", hub, 300.0f, 470.0f, "Button_Close");

    platform::GameObject* offline = Child(root, "OfflineMode");
    LabelIn(*offline, "OfflineLabel", "Dialogs/Friends_Connection_Error", 0.0f);
    offline->SetActive(false);
    hub->OfflineMode = offline;

    // The tab buttons and all three tabs hang below this object, so hiding it hides them together.
    platform::GameObject* online = Child(root, "OnlineMode");
    hub->OnlineMode = online;
    platform::GameObject* friendsButton =
        ButtonIn<&Hub::OnFriendsTabClicked>(*online, "FriendsTabButton", hub, -220.0f, 420.0f, "Tab_Friends");
    platform::GameObject* inboxButton =
        ButtonIn<&Hub::OnInboxTabClicked>(*online, "InboxTabButton", hub, 0.0f, 420.0f, "Tab_Inbox");
    platform::GameObject* findButton =
        ButtonIn<&Hub::OnFindFriendsTabClicked>(*online, "FindFriendsTabButton", hub, 220.0f, 420.0f, "Tab_Find");
    hub->FriendTabSelected = Child(*friendsButton, "FriendTabSelected");
    hub->InboxTabSelected = Child(*inboxButton, "InboxTabSelected");
    hub->FindFriendsSelected = Child(*findButton, "FindFriendsSelected");
    friend_screen::Show(hub->FriendTabSelected, false);
    friend_screen::Show(hub->InboxTabSelected, false);
    friend_screen::Show(hub->FindFriendsSelected, false);

    hub->FriendsTab = TabFrom<Component_NGUI_FriendsTab>(engine, Component_NGUI_FriendsTab::kPrefabName, *online);
    hub->InboxTab = TabFrom<Component_NGUI_InboxTab>(engine, Component_NGUI_InboxTab::kPrefabName, *online);
    hub->FindFriendsTab =
        TabFrom<Component_NGUI_FindFriendsTab>(engine, Component_NGUI_FindFriendsTab::kPrefabName, *online);
    // The count of pending entries on the inbox tab's button.
    if (platform::GameObject* pipObject = engine.InstantiateTemplate(Component_NGUI_FriendRequestCountPip::kPrefabName,
                                                                     &inboxButton->transform())) {
      pipObject->transform().SetLocalPosition({60.0f, 30.0f, 0.0f});
      // The pip joins the inbox tab's list, so it is handed over only if that tab could be
      // created.
      if (Component_NGUI_InboxTab* inbox = hub->InboxTab.Get())
        inbox->Pips.emplace_back(pipObject->GetComponent<Component_NGUI_FriendRequestCountPip>());
    }

    platform::GameObject* lower = Child(root, "LowerPanelContainer", 0.0f, -440.0f);
    hub->LowerPanelContainer = lower;
    ButtonIn<&Hub::OnSendInviteClicked>(*lower, "InviteButton", hub, 200.0f, 0.0f, "SimpleButtonGreen");
    ButtonIn<&Hub::OnFacebookInfoClicked>(*lower, "InfoButton", hub, 300.0f, 60.0f, "Button_Info");
    hub->SocialDragonProgress = Component_NGUI_SocialDragonProgress::Build(*lower);
    if (Component_NGUI_SocialDragonProgress* progress = hub->SocialDragonProgress.Get())
      progress->transform().SetLocalPosition({-100.0f, 0.0f, 0.0f});
    // Belongs to the friends tab alone; SwitchTo shows it for index 0.
    lower->SetActive(false);
  });
}

// Needs an active connection, a friend service and that service's readiness to set a camp profile.
// Failing any of them leads to the offline view.
bool Hub::IsOnline() const {
  ISocialModuleFriendService* service = FriendService();
  return QVFriendUtils::IsConnectionActive() && service && service->CanSetCampProfile();
}

void Hub::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  if (IsOnline()) {
    friend_screen::Show(OfflineMode, false);
    friend_screen::Show(OnlineMode, true);
    // Coming from another tab goes through the full switch. At index 0 the friends tab is
    // refreshed directly, because OnFriendsTabClicked returns early when that tab is already
    // showing.
    if (_tabIndex != 0) {
      OnFriendsTabClicked();
    } else if (Component_NGUI_FriendsTab* friends = FriendsTab.Get()) {
      friends->Refresh();
    }
    // Suggestions load in the background.
    if (Component_NGUI_FindFriendsTab* find = FindFriendsTab.Get()) find->Refresh();
    return;
  }
  friend_screen::Show(OnlineMode, false);
  friend_screen::Show(OfflineMode, true);
  ISocialModuleFriendService* service = FriendService();
  // Tries to sign in only if that is what's lacking. No callback is passed, so the view is chosen
  // anew the next time the dialog is initialised.
  if (service && !service->CanSetCampProfile()) service->Authenticate(nullptr);
}

void Hub::Start() {
  if (IsOnline())
    if (Component_NGUI_SocialDragonProgress* progress = SocialDragonProgress.Get()) progress->UpdateUI();
}

void Hub::OnDisable() {
  // An invite whose 5 seconds had not passed is neither counted nor reported.
  if (_inviteRoutine) StopRoutine(_inviteRoutine);
  _inviteRoutine = {};
  // Frees the button for another invite if the report was never sent. Once it has been sent, the
  // flag stays set until the service's answer clears it.
  if (!_inviteReported) _invitePending = false;
}

// Shows the tab with this index together with its marker and hides the others: index 1 leaves only
// the inbox and InboxTabSelected active, and the lower panel is hidden.
void Hub::SwitchTo(std::int32_t index) {
  ShowComponent(FriendsTab, index == 0);
  ShowComponent(InboxTab, index == 1);
  ShowComponent(FindFriendsTab, index == 2);
  friend_screen::Show(LowerPanelContainer, index == 0);
  friend_screen::Show(FriendTabSelected, index == 0);
  friend_screen::Show(InboxTabSelected, index == 1);
  friend_screen::Show(FindFriendsSelected, index == 2);
  _tabIndex = index;
  if (PlayPageFlip)
    PlayPageFlip();
  else
    AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
}

void Hub::OnFriendsTabClicked() {
  // Both conditions are needed: the index may already be 0 while the tab itself is still inactive,
  // and then the switch must go ahead.
  if (_tabIndex == 0 && ComponentShown(FriendsTab)) return;
  Component_NGUI_FriendsTab* friends = FriendsTab.Get();
  // Edit mode ends before the tab becomes visible, and the refresh follows once it is active.
  if (friends) friends->TurnEditModeOff();
  SwitchTo(0);
  if (friends) friends->Refresh();
}

void Hub::OnInboxTabClicked() {
  if (_tabIndex == 1 && ComponentShown(InboxTab)) return;
  SwitchTo(1);
  if (Component_NGUI_InboxTab* inbox = InboxTab.Get()) {
    platform::Handle<Hub> self(this);
    // Set again on every switch to the inbox. The handle keeps a gift collected after the hub is
    // gone from reaching a destroyed dialog.
    inbox->SetGiftCollectedCallback([self](DrawnObject* orb) {
      if (Hub* hub = self.Get()) hub->OnInboxTabGiftCollected(orb);
    });
  }
}

// No Refresh call is needed here, since activating this tab runs its OnEnable, which loads the
// suggestions.
void Hub::OnFindFriendsTabClicked() {
  if (_tabIndex == 2 && ComponentShown(FindFriendsTab)) return;
  SwitchTo(2);
}

// Shares the invite text at once and leaves counting it to ReportInvite. Without a service or user
// model the text is still shared, with an empty tag.
void Hub::OnSendInviteClicked() {
  // One report at a time: a second press before the first is answered shares nothing more.
  if (_invitePending) return;
  ISocialModuleFriendService* service = FriendService();
  const std::shared_ptr<QVUserModel::Player> me = service ? service->GetMyUserModel() : nullptr;
  Play(SoundClipId::SFX_Friend_TapInvite);
  _invitePending = true;
  // Reset for the new invite, so that closing the dialog during the wait is recognised as not yet
  // reported.
  _inviteReported = false;
  QVNativeShare::Share(FriendTexts::Format(ScriptLocalization::Get("Script/Friend_Email_Body"),
                                           {me ? me->Tag : std::string(), AshvaleAppConfig::FRIENDS_INVITE_URL()}));
  _inviteRoutine = StartRoutine(ReportInvite());
}

// Waits, then reports the invite to analytics and the friend service. Closing the hub during the
// wait stops the routine, and neither report is made.
platform::Routine Hub::ReportInvite() {
  co_await platform::WaitForSeconds{kInviteReportSeconds};
  // The wait is over, so OnDisable must find nothing left to stop; from here on _inviteReported
  // tells it to leave the pending flag alone.
  _inviteRoutine = {};
  _inviteReported = true;
  QVAnalyticsHelper::SendFriendInviteEvent("native_message", {});
  platform::Handle<Hub> self(this);
  if (ISocialModuleFriendService* service = FriendService()) {
    service->SocialInviteSent([self](bool ok) {
      Hub* hub = self.Get();
      if (!hub) return;
      // Cleared whether or not the service accepted the report, so a failure doesn't block later
      // invites. Only a success updates the progress display again.
      hub->_invitePending = false;
      hub->_inviteReported = false;
      if (ok) hub->UpdateSocialInvitesUI();
    });
  } else {
    // With no service there's no answer to wait for, so the flag is cleared right here.
    _invitePending = false;
  }
  UpdateSocialInvitesUI();
}

void Hub::UpdateSocialInvitesUI() {
  if (Component_NGUI_SocialDragonProgress* progress = SocialDragonProgress.Get()) progress->UpdateUI();
}

void Hub::OnFacebookInfoClicked() {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Dialogs/Facebook_Info_Title"),
                         ScriptLocalization::Get("Dialogs/Facebook_Info_Desc"),
                         ScriptLocalization::Get("Script/Button_Okay")),
                     PopupAdditionMode::STACK);
}

void Hub::OnFacebookClicked() { Play(SoundClipId::SFX_Friend_TapInvite); }

void Hub::OnCloseClicked() {
  Hide();
  // Reopening at index 0 only refreshes the friends tab, so edit mode has to be ended on closing.
  if (Component_NGUI_FriendsTab* friends = FriendsTab.Get()) friends->TurnEditModeOff();
  NGUI_ModalDialog::PlayDialogClosedSound();
}

// Closes the hub first, so the camera isn't following the gift behind an open dialog. A null gift
// or a missing camera manager still closes it.
void Hub::OnInboxTabGiftCollected(DrawnObject* giftObject) {
  OnCloseClicked();
  if (CameraManager::Instance() && giftObject) CameraManager::SetFollowTarget(giftObject, true, false);
}

// --- The HUD button

void HubButton::RegisterTemplates(platform::Engine& engine, PlayedBoard board) {
  // The button opens the hub by its prefab name, so both are registered together.
  Hub::RegisterTemplates(engine);
  if (engine.HasTemplate(kPrefabName)) return;
  // The board is captured by value, so every button made later gets its own copy for the friend
  // mode check in Update.
  engine.RegisterTemplate(kPrefabName, [board](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(20);
    auto* item = root.AddComponent<HubButton>();
    item->_board = board;
    // In the HUD's left column of the safe area, below the exit, win-goal and event buttons and above
    // the shop's.
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    platform::GameObject* button = Child(root, "FriendHubButton", 0.0f, 0.0f);
    auto* sprite = button->AddComponent<platform::UISprite>();
    sprite->SetDepth(21);
    sprite->SetCornerAnchors(&safeArea, 0.0f, 20.0f, 110.0f, 1.0f, -575.0f, -485.0f);
    sprite->SetSpriteName("HUD_Friends");
    platform::UIToolkit::AddWidgetCollider(*button);
    button->AddComponent<platform::UIButton>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&HubButton::OnFriendButtonClicked>(item));
    item->FriendHubButton = button;
    platform::GameObject* pip = Child(*button, "FriendNoGiftCooldownPipContainer", 40.0f, 40.0f);
    auto* pipSprite = pip->AddComponent<platform::UISprite>();
    pipSprite->SetDepth(22);
    pipSprite->SetDimensions(36, 36);
    pipSprite->SetSpriteName("Pip_Red");
    pip->SetActive(false);
    item->FriendNoGiftCooldownPipContainer = pip;
    platform::GameObject* banned = Child(*button, "FriendsHubBannedIcon", -40.0f, 40.0f);
    auto* bannedSprite = banned->AddComponent<platform::UISprite>();
    bannedSprite->SetDepth(22);
    bannedSprite->SetDimensions(40, 40);
    bannedSprite->SetSpriteName("Icon_Banned");
    platform::UIToolkit::AddWidgetCollider(*banned);
    banned->AddComponent<platform::UIButton>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&HubButton::OnBanIconClicked>(item));
    banned->SetActive(false);
    item->FriendsHubBannedIcon = banned;
    // The first-time help arrow.
    platform::GameObject* arrow = Child(*button, "HelpArrow_Friends", 0.0f, 90.0f);
    arrow->SetActive(false);
    // Ties the arrow to the Friends id, by which Update and the click handler switch it on and off
    // without a pointer to it.
    button->AddComponent<BouncingArrow>(HelpArrowTypeID::Friends, arrow);
  });
}

// Hides the button until Update has decided whether it may appear. Without a persistency service
// _db is null and the tip counts as not yet shown.
void HubButton::Awake() {
  _db = ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  _tipShown = _db && _db->GetBool(FriendTipShownKey, false);
  // Due at once, so the first gift check happens in the same Update that finds the level loaded.
  _nextUpdateTime = engine().clock().time();
  _didLoadLevel = false;
  friend_screen::Show(FriendHubButton, false);
  // Signs the service in if needed and loads the pending requests early.
  if (ISocialModuleFriendService* service = FriendService())
    service->GetRequestsList(0, [](const std::vector<std::shared_ptr<QVBaseRequestModel>>&) {}, nullptr);
}

// Works in two phases: until a level is loaded it only polls for that, then it makes a single
// decision about the button and goes on to the timed gift check.
void HubButton::Update() {
  if (!_didLoadLevel) {
    // LevelLoaded and InHomeCamp, when set, replace the questions to the game itself.
    const bool loaded = LevelLoaded ? LevelLoaded() : (Game::Instance() && Game::Instance()->CurrentLevel());
    if (!loaded) return;
    _didLoadLevel = true;
    ISocialModuleFriendService* service = FriendService();
    const bool home = InHomeCamp ? InHomeCamp() : Game::InHomeCampArea();
    if (!home || !service || !service->IsSocialModuleEnabled() || !QVFriendUtils::IsFriendModeRequirementMet(_board)) {
      // Deactivates the whole object, which also ends these updates. As _didLoadLevel is already
      // set, the decision isn't made a second time for this instance.
      gameObject().SetActive(false);
      return;
    }
    friend_screen::Show(FriendHubButton, true);
    if (_tipShown)
      BouncingArrow::Disable(HelpArrowTypeID::Friends);
    else
      BouncingArrow::Enable(HelpArrowTypeID::Friends);
  }
  if (engine().clock().time() < _nextUpdateTime) return;
  // Steps from the previous due time, not from the present, so the rhythm doesn't drift. After a
  // long load the check repeats in successive frames until it has caught up.
  _nextUpdateTime += UpdateInterval;
  ISocialModuleFriendService* service = FriendService();
  // Without a service this is false and the pip stays hidden; with one, it shows when no gift is
  // left to send.
  const bool outOfGifts = service && service->GetNumberOfGiftsLeftToSend() < 1;
  platform::GameObject* pip = FriendNoGiftCooldownPipContainer.Get();
  // Touches the object only when the visibility really changes.
  if (pip && pip->activeSelf() != outOfGifts) pip->SetActive(outOfGifts);
}

// The order of the checks matters: a banned or warned player gets a dialog and leaves early, so
// the first-time tip isn't used up by a press that never reaches the hub.
void HubButton::OnFriendButtonClicked() {
  QVAnalyticsHelper::SendUIEvent_Revised("Friends");
  PictovellReportManager& reports = PictovellReportManager::Instance();
  if (reports.IsBanned()) {
    ShowBanDialog();
    return;
  }
  if (reports.ShouldWarnPlayer()) {
    ModalReportReceivedDefinition::State state;
    // Moves from a local copy of the state; if none is known, the dialog gets a default one.
    if (std::optional<Pictovell::UserStateData> user = reports.GetUserState()) state = std::move(*user);
    PopupManager::Show(std::make_shared<ModalReportReceivedDefinition>(std::move(state), std::string()),
                       PopupAdditionMode::STACK);
    return;
  }
  if (!_tipShown) {
    _tipShown = true;
    // Written immediately, so the arrow doesn't come back if the game ends soon afterwards.
    if (_db) _db->SetBool(FriendTipShownKey, true, PreferenceFlush::Now);
  }
  BouncingArrow::Disable(HelpArrowTypeID::Friends);
  ISocialModuleFriendService* service = FriendService();
  // A missing service is treated like a missing profile: the profile popup opens instead of the
  // hub.
  if (!service || !service->HasCampProfileBeenSet()) {
    QVFriendUtils::ShowEditProfilePopup(true, false);
    return;
  }
  std::shared_ptr<ModalDialogDefinition> hub = ModalDialogDefinition::Create(Hub::kPrefabName);
  hub->SetPersist(true);
  hub->SetExternalTapClose(false);
  PopupManager::Show(hub, PopupAdditionMode::STACK);
}

void HubButton::OnBanIconClicked() {
  // The ban is checked again on the press, since it may have ended while the icon was still
  // visible.
  if (PictovellReportManager::Instance().IsBanned()) ShowBanDialog();
}

}  // namespace ashvale
