#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RpcResponse.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "features/dens/DensViewPanel.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace platform {
class Camera;
class Transform;
}

namespace ashvale {

class AnimEvent;
class QVNakamaGroupService;

// The dens overlay: a root that slides in over the game when the player opens the dens (from the
// HUD's dens tab or the camp's den castle) and out when they close it, a row of tabs choosing one
// main panel, one sub panel (the emblem editor) over it and at most one popup. Panels and popups
// are made from their templates on first need and kept while the dens UI lives. It follows the den
// service, the friend profile and the competitions, and turns their events into screen changes
// and error popups. One at a time, reached through Instance.
class DensUI final : public platform::Component {
 public:
  using Group = QVNakamaGroupApi::Group;
  using Member = QVNakamaGroupApi::Member;
  using MemberList = QVNakamaGroupApi::MemberList;

  static constexpr const char* kTemplateName = "DensUI";
  static constexpr int REFETCH_COOLDOWN = 15;

  enum class DensPanelType : int { Undefined = 0, Search = 1, Create = 2, Members = 3, Chat = 4, EmblemEditor = 5, Events = 6, Chest = 7 };
  enum class DensPopupType : int {
    Undefined = 0,
    ConfirmGeneric = 1,
    ConfirmPromote = 2,
    ConfirmKick = 3,
    ConfirmLeave = 4,
    DenInfo = 5,
    EditMotd = 6,
    Error = 7,
    MemberInfo = 8,
    OnCreate = 9,
    OnJoin = 10,
    ChestInfo = 11,
    ChestConfirmLeave = 12,
  };
  static constexpr std::size_t kPanelCount = 8;
  static constexpr std::size_t kPopupCount = 13;

  static constexpr const char* ANIM_ROOT_OPEN[] = {"Dens-Root-Open", "Dens-Root-Open-Notch"};
  static constexpr const char* ANIM_ROOT_CLOSE[] = {"Dens-Root-Close", "Dens-Root-Close-Notch"};
  static constexpr const char* ANIM_BUTTON_SHOW[] = {"Dens-Button-Show", "Dens-Button-Show-Notch"};
  static constexpr const char* ANIM_BUTTON_HIDE[] = {"Dens-Button-Hide", "Dens-Button-Hide-Notch"};
  static constexpr const char* ANIM_SUB_SHOW = "Dens-Sub-Show";
  static constexpr const char* ANIM_SUB_HIDE = "Dens-Sub-Hide";
  static constexpr float kSubBlendSeconds = 0.2f;

  // The templates of the panels and popups, by type (empty for Undefined).
  static const char* PanelTemplate(DensPanelType type);
  static const char* PopupTemplate(DensPopupType type);
  static const char* PanelName(DensPanelType type);

  // What the shell asks of the game; the defaults are the game's own services. Tests replace them.
  struct Services {
    // Starts the den service with the game's server session, fire and forget.
    std::function<void()> initializeGroupService;
    // Requests the player's den and its members, fire and forget (answer: Event_RetrievedMembers).
    std::function<void()> retrieveMyGroup;
    // Requests a den's members again, fire and forget.
    std::function<void(const std::string& groupId)> refreshMembers;
    std::function<bool()> hasCampProfile;
    // The dens are on, unlocked and the camp profile set.
    std::function<bool()> canAccessDensUI;
    std::function<bool()> coreServicesReadyWhileLoadingMap;
    // Asks the friend service for its stored notices of code 1004.
    std::function<void()> requestDenChestEndNotices;
    // Stacks a game dialog on the dialog queue.
    std::function<void(std::shared_ptr<ModalDialogDefinition>)> stackDialog;
    // Seconds of UTC time.
    std::function<double()> nowSeconds;
    // The horizontal notch inset in pixels.
    std::function<int()> notchOffset;
  };
  static void SetServices(Services services);
  static Services DefaultServices();

  // groups: the den service the dens UI follows and leaves again when it goes.
  explicit DensUI(QVNakamaGroupService& groups) : platform::Component(platform::Ticks::Update), _groups(groups) {}

  static DensUI* Instance() { return s_instance.Get(); }
  // Makes the dens UI from its template when the dens are switched on and none exists yet.
  static void CreateInstanceIfNotExists();
  // The game's back key is left alone while the dens are open.
  static bool IsDensUIVisible() { return s_instance.Get() && s_instance.Get()->IsVisible(); }
  // The parent of the tips shown over the dens UI, while it exists.
  static platform::Transform* TometipRoot();

  // The scene pieces the template wires.
  platform::Handle<platform::GameObject> _rootContent;
  platform::Handle<platform::Animation> _rootAnimation;
  platform::Handle<platform::Animation> _subPanelAnimation;
  platform::Handle<platform::RectTransform> _animRootPanel;
  platform::Handle<platform::RectTransform> _animMainPanel;
  platform::Handle<AnimEvent> _animRootEvent;
  platform::Handle<AnimEvent> _animPanelEvent;
  struct Tab {
    platform::Handle<platform::GameObject> on;
    platform::Handle<platform::GameObject> off;
    platform::Handle<platform::GameObject> parent;
  };
  Tab _tabSearch, _tabCreate, _tabEdit, _tabMembers, _tabChat, _tabEvents, _tabChest;
  platform::Handle<platform::TextLabel> _tabMembersLabel, _tabMembersCountLabel, _tabMembersLabelInactive,
      _tabMembersCountLabelInactive;
  // The tips over the dens UI go under this object.
  platform::Handle<platform::GameObject> tometipContainerRootTransform;
  platform::Handle<platform::Camera> canvasCamera;

  bool IsActive() const;
  bool IsVisible() const { return _isRootOpen; }
  bool IsInitialized() const { return _isInitialized; }
  bool IsSubOpen() const { return _isSubOpen; }
  DensPanelType CurrentPanel() const { return _currentPanel; }
  DensPanelType CurrentSubPanel() const { return _currentSubPanel; }
  DensViewPanel* View(DensPanelType type) const;
  DensViewPopup* Popup(DensPopupType type) const;

  void Initialize();
  // The den service's start the dens UI makes, also while there is no dens UI yet.
  static void StartDenService();
  void ReloadFromSave();

  // Root.
  void ToggleMainPanel();
  void Event_Button_TogglePanel();
  void OpenMainPanel();
  void CloseMainPanel();
  void AnimRootOpen(bool show);
  void ShowMainTabButton(bool animate);
  void HideMainTabButton(bool animate);
  void RefreshMainTabEmblem();
  void ForceCloseByPopup();
  void ReopenIfWaiting();

  // Panels.
  void ShowMainPanel(DensPanelType panelType);
  void ShowMembersPanel() { ShowMainPanel(DensPanelType::Members); }
  void ShowSearchPanel() { ShowMainPanel(DensPanelType::Search); }
  void ShowDenEditor() { ShowMainPanel(DensPanelType::Create); }
  void ShowEventsPanel() { ShowMainPanel(DensPanelType::Events); }
  void ShowDefaultPanel();
  void ShowSubPanel(DensPanelType subPanelType);
  void ShowEmblemEditor(const DensEmblemConfig& emblemConfig, std::function<void(const DensEmblemConfig&)> onSave);
  void Event_Button_Tab_Search();
  void Event_Button_Tab_Create();
  void Event_Button_Tab_Events();
  void Event_Button_Tab_Members();
  void Event_Button_Tab_Chat();
  void Event_Button_Tab_Chest();
  void Event_Button_CloseSubPanel();
  void RefreshTabMemberCount();
  void TryFetchingMembers();

  // Popups.
  void ShowPopup(DensPopupType popupType);
  void CloseActivePopup();
  void ShowMotdEditor() { ShowPopup(DensPopupType::EditMotd); }
  void ShowLeaveGroupPopup();
  void ShowConfirmPromotePopup(const Member& member);
  void ShowConfirmKickPopup(const Member& member);
  void ShowGenericConfirmPopup(const std::string& title, const std::string& message, std::function<void()> onOkay);
  void ShowErrorPopup(const std::string& title, const std::string& message);
  void ShowDenInfoPopup(const std::vector<Group>& groupList, std::size_t index);
  void ShowMemberInfoPopup(const MemberList& members, std::size_t index);
  void ShowChestInfoPopup();

  // The app went to the background or came back.
  void OnAppPauseChanged(bool paused);
  // The dragon missions' map hides the whole dens UI while it shows.
  static void SetOverlayShown(bool shown);

  // The screen has a notch (the services' notch offset), asked once per game context: the answer
  // is kept in the context's NotchCache (ContextSlot).
  static bool HasNotch();
  struct NotchCache {
    std::optional<bool> hasNotch;
  };

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override { OnAppPauseChanged(paused); }

 private:
  static inline platform::Handle<DensUI> s_instance;

  void Subscribe();
  void Unsubscribe();
  void SetBackKeyCallback();
  void PlayRootClip(const char* const (&clips)[2]);
  void AnimSubPanel(bool show);
  DensViewPanel* CreatePanel(DensPanelType type);
  DensViewPopup* CreatePopup(DensPopupType type);
  void OnAnimShowMainPanel(bool show);
  void OnAnimShowSubPanel(bool show);
  void OnAnimDoneClosing();
  void ShowGenericError();
  void ClearDenViews(bool search, bool chest);

  // Service events.
  void OnLoadedService(RpcResponseCode code, std::shared_ptr<const Group> myGroup);
  void OnUnlockProgress(float progress, bool didUnlock);
  void OnRetrievedMembers(RpcResponseCode code, const std::string& groupId,
                          const std::optional<QVNakamaGroupApi::RetrieveMembersResult>& result);
  void OnMemberChanged(RpcResponseCode code, const std::string& groupId, const std::string& memberId);
  void OnCreatedGroup(RpcResponseCode code, std::shared_ptr<const Group> group);
  void OnJoinedGroup(RpcResponseCode code, std::shared_ptr<const Group> group);
  void OnLeftGroup(RpcResponseCode code, const std::string& groupId);
  void OnDeletedGroup(RpcResponseCode code, const std::string& groupId);
  void OnUpdatedGroupProfile(RpcResponseCode code, std::shared_ptr<const Group> group);
  void OnReceivedSearchResults(RpcResponseCode code, const QVNakamaGroupApi::SearchGroupsResult& results);
  void OnLoadedFriendProfile(const std::shared_ptr<QVUserModel::Player>& profile);
  void OnUpdatedCompetition(RpcResponseCode status, const std::string& tournamentId,
                            const QVNakamaCompetition::BoardPtr& leaderboard, QVEventType eventType);
  void OnEndCompetition(const QVNakamaCompetitionApi::CompetitionEndNotificationMetadata& data, QVEventType eventType);
  void OnCreatedOrJoined(RpcResponseCode code, std::shared_ptr<const Group> group, DensPopupType popup);

  std::array<platform::Handle<DensViewPanel>, kPanelCount> _views;
  std::array<platform::Handle<DensViewPopup>, kPopupCount> _popups;
  bool _isInitialized = false;
  bool _isRootOpen = false;
  bool _isSubOpen = false;
  bool _isFullscreen = false;
  bool _isListeningForFullscreen = false;
  bool _isListeningForUnlock = false;
  QVNakamaGroupService& _groups;
  bool _subscribed = false;
  DensPanelType _currentPanel = DensPanelType::Undefined;
  DensPanelType _currentSubPanel = DensPanelType::Undefined;
  std::optional<double> _lastFetchedTime;
};

}  // namespace ashvale
