/*
 * Fills a list of suggested players and one separate search row, and lets a single view state
 * decide which widgets are visible. Refresh asks the friend service for suggestions, Init turns
 * the answer into rows, and Layout places them and picks the state through StateAfterSuggestions.
 * A search goes its own way: it fills the row Init prepared and switches to InvitedFriend while
 * the suggestion rows stay hidden in memory. Service answers and tweens may finish after the tab
 * or a row is gone, so their callbacks hold handles and test them before use.
 */
#include "features/friends/Component_NGUI_FindFriendsTab.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/FriendScreenParts.h"
#include "features/friends/FriendTexts.h"
#include "features/social/QVFriendUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using friend_screen::FriendService;
using friend_screen::Show;

using Tab = Component_NGUI_FindFriendsTab;
using Row = Component_NGUI_FriendScrollItem;
using ViewState = Tab::ScrollViewState;

void Play(SoundClipId id) {
  if (Tab::PlaySound)
    Tab::PlaySound(id);
  else
    AudioManager::Play(id);
}

// Hides the shared helper of the same name to fix x at 0, because this tab stacks its parts
// vertically.
platform::GameObject* Child(platform::GameObject& parent, const char* name, float y = 0.0f) {
  return friend_screen::Child(parent, name, 0.0f, y);
}

platform::UILabel* LabelIn(platform::GameObject& parent, const char* name, float y) {
  auto* label = Child(parent, name, y)->AddComponent<platform::UILabel>();
  label->SetDepth(60);
  label->SetDimensions(300, 40);
  return label;
}

// Accepts a null user, in which case the event goes out with both identifiers empty.
void SendAddFriendEvent(const std::shared_ptr<QVUserModel>& user) {
  QVAnalyticsHelper::SendFriendsEvent("add_friend", user ? user->NimbrelId : "", user ? user->Tag : "");
}

}  // namespace

void Tab::RegisterTemplates(platform::Engine& engine) {
  // Runs even when the tab's own template is already known; NewRow returns null as long as the row
  // template is missing.
  Row::RegisterTemplates(engine);
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(55);
    auto* tab = root.AddComponent<Tab>();
    // The builder stores the template's name, not a row, so each row is instantiated on demand in
    // NewRow.
    tab->RowTemplate = Row::kPrefabName;
    platform::GameObject* input = Child(root, "FriendTagInput", 400.0f);
    auto* field = input->AddComponent<platform::UIInput>();
    field->label = LabelIn(*input, "Label", 0.0f);
    field->onChange().AddListener(platform::SerialEvent<>::Listener::Bind<&Tab::OnSearchFieldChanged>(tab));
    tab->FriendTagInput = field;
    tab->MyTagLabel = LabelIn(root, "MyTagLabel", 460.0f);
    tab->RefreshLabel = LabelIn(root, "RefreshLabel", 330.0f);
    tab->ScrollView = Child(root, "ScrollView");
    tab->SuggestedFriendsLabel = Child(root, "SuggestedFriendsLabel", 300.0f);
    tab->SearchResultsLabel = Child(root, "SearchResultsLabel", 300.0f);
    tab->FriendNotFoundLabel = Child(root, "FriendNotFoundLabel");
    tab->ComebackSoonContainer = Child(root, "ComebackSoonContainer");
    tab->Spinner = Child(root, "Spinner");
    tab->ErrorMessage = Child(root, "ErrorMessage");
  });
}

// Example: " ab c1\n" becomes "ABC1". Trim deals with the ends, the two erase calls with spaces
// and line feeds left inside.
std::string Tab::NormalisedTag(const std::string& text) {
  std::string tag = FriendTexts::Trim(text);
  std::erase(tag, ' ');
  std::erase(tag, '\n');
  // The parameter is unsigned char because std::toupper is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return tag;
}

void Tab::Awake() {
  SetScrollViewState(ViewState::None);
  // The limit applies to the raw field text, before NormalisedTag removes anything from it.
  if (platform::UIInput* input = FriendTagInput.Get()) input->SetCharacterLimit(kTagLimit);
}

// Each activation fetches the suggestions again and starts both timers; OnDisable stops them, so a
// hidden tab does no periodic work.
void Tab::OnEnable() {
  Refresh();
  _displayTimer = StartRoutine(DisplayTimer());
  _depletedTimer = StartRoutine(DepletedTimer());
}

void Tab::OnDisable() {
  if (_displayTimer) StopRoutine(_displayTimer);
  if (_depletedTimer) StopRoutine(_depletedTimer);
  // Emptied handles keep a later OnDisable from stopping routines that have already ended.
  _displayTimer = {};
  _depletedTimer = {};
}

// Ticks once a second: an expired suggestion cache leads to a new fetch, otherwise only the
// countdown text is rewritten.
platform::Routine Tab::DisplayTimer() {
  while (true) {
    ISocialModuleFriendService* service = FriendService();
    if (service && service->IsSuggestionsCacheExpired())
      Refresh();
    else
      UpdateCountdown();
    co_await platform::WaitForSeconds{1.0f};
  }
}

platform::Routine Tab::DepletedTimer() {
  while (true) {
    const std::vector<Row*> rows = SuggestionRows();
    const bool anyShown = std::any_of(rows.begin(), rows.end(), [](Row* r) { return r->gameObject().activeSelf(); });
    // An empty row list leaves the state alone here, since that is also the situation while a
    // fetch is running or after it failed.
    if (!rows.empty() && !anyShown) SetScrollViewState(ViewState::ComeBackSoon);
    co_await platform::WaitForSeconds{60.0f};
  }
}

// Skips handles whose row has been destroyed. The raw pointers are meant for immediate use, so
// don't keep them across anything that may destroy rows.
std::vector<Row*> Tab::SuggestionRows() const {
  std::vector<Row*> rows;
  for (const auto& handle : _friendScrollItems)
    if (Row* row = handle.Get()) rows.push_back(row);
  return rows;
}

// The one place that writes _state and matches the widgets to it. Suggestion rows are only
// deactivated, so leaving a search result can bring them back without a new fetch.
void Tab::SetScrollViewState(ViewState state) {
  _state = state;
  const bool normal = state == ViewState::Normal;
  for (Row* row : SuggestionRows()) row->gameObject().SetActive(normal);
  if (Row* search = SearchRow()) search->gameObject().SetActive(state == ViewState::InvitedFriend);
  Show(SuggestedFriendsLabel, normal);
  if (platform::UILabel* refresh = RefreshLabel.Get())
    refresh->gameObject().SetActive(normal || state == ViewState::ComeBackSoon);
  Show(SearchResultsLabel, !normal);
  Show(Spinner, state == ViewState::Spinner);
  Show(FriendNotFoundLabel, state == ViewState::FriendNotFound);
  Show(ComebackSoonContainer, state == ViewState::ComeBackSoon);
  Show(ErrorMessage, state == ViewState::Error);
}

// Without a service the placeholder in the localised text is filled with an empty string.
void Tab::UpdateCountdown() {
  ISocialModuleFriendService* service = FriendService();
  if (platform::UILabel* label = RefreshLabel.Get())
    label->SetText(FriendTexts::Format(ScriptLocalization::Get("Script/Friend_List_Refresh"),
                                       {service ? service->GetFormattedFindFriendsCooldown() : std::string()}));
}

// A row that is sliding out has already left the list, so it isn't destroyed here but by its own
// tween's completion.
void Tab::DestroySuggestionRows() {
  for (Row* row : SuggestionRows()) engine().Destroy(&row->gameObject());
  _friendScrollItems.clear();
}

// Old rows go before the request starts, so a failed answer leaves the error view with no outdated
// suggestions behind it.
void Tab::Refresh() {
  DestroySuggestionRows();
  SetScrollViewState(ViewState::Spinner);
  ISocialModuleFriendService* service = FriendService();
  if (!service) {
    SetScrollViewState(ViewState::Error);
    return;
  }
  const auto me = service->GetMyUserModel();
  if (platform::UILabel* tag = MyTagLabel.Get()) tag->SetText(me ? me->Tag : std::string());
  // The answer may come after the tab is destroyed; the handle then yields null and the answer is
  // dropped.
  platform::Handle<Tab> self(this);
  service->GetFindFriendsList(
      kSuggestionCount,
      [self](const std::vector<std::shared_ptr<QVUserModel>>& users) {
        if (Tab* tab = self.Get()) tab->Init(users);
      },
      [self] {
        if (Tab* tab = self.Get()) tab->SetScrollViewState(ViewState::Error);
      });
}

// Returns null when no row template is registered, so callers must check the result. The scale is
// set to 1 again after parenting.
Row* Tab::NewRow() {
  if (RowTemplate.empty() || !engine().HasTemplate(RowTemplate)) return nullptr;
  platform::GameObject* parent = ScrollView.Get();
  platform::GameObject* object = engine().InstantiateTemplate(RowTemplate, parent ? &parent->transform() : nullptr);
  object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  return object->GetComponent<Row>();
}

void Tab::Init(const std::vector<std::shared_ptr<QVUserModel>>& users) {
  // Checked before anything is changed: without a row template the present list and rows stay as
  // they are.
  if (RowTemplate.empty() || !engine().HasTemplate(RowTemplate)) return;
  _potentialFriends = users;
  DestroySuggestionRows();
  ISocialModuleFriendService* service = FriendService();
  platform::Handle<Tab> self(this);
  for (const auto& user : users) {
    // Null entries and players without a camp name get no row, though they remain in
    // _potentialFriends.
    if (!user || user->CampName.empty()) continue;
    Row* row = NewRow();
    if (!row) continue;
    // The add callback needs its own row to slide it out later, and that row may be gone by the
    // time of the press.
    platform::Handle<Row> rowHandle(row);
    row->Init(
        user, service && service->HasInviteBeenSent(user),
        [self](const std::shared_ptr<QVUserModel>& u) {
          if (Tab* t = self.Get()) t->OnVisitClicked(u);
        },
        [self, rowHandle](const std::shared_ptr<QVUserModel>& u) {
          Tab* t = self.Get();
          Row* r = rowHandle.Get();
          if (t && r) t->OnAddClicked(u, *r);
        },
        [self](const std::shared_ptr<QVUserModel>& u) {
          if (Tab* t = self.Get()) t->OnReportClicked(u);
        });
    _friendScrollItems.emplace_back(row);
  }
  // The search row is replaced as well, so no callbacks from an earlier result stay attached to
  // it.
  if (Row* old = SearchRow()) engine().Destroy(&old->gameObject());
  InvitedFriendScrollItem = {};
  if (Row* search = NewRow()) {
    search->transform().SetLocalPosition({0.0f, kSearchRowY, 0.0f});
    // Starts inactive and is stored before Layout runs, because the state change at the end of
    // Layout sets this row's visibility too.
    search->gameObject().SetActive(false);
    InvitedFriendScrollItem = search;
  }
  Layout(false);
  UpdateCountdown();
}

void Tab::StateAfterSuggestions() {
  SetScrollViewState(_potentialFriends.empty() ? ViewState::ComeBackSoon : ViewState::Normal);
}

// Places the live rows from top to bottom by index: row 0 at 160, row 1 at 8, row 2 at -144. It
// also changes the view state at the end, so calling it replaces whatever view was showing.
void Tab::Layout(bool animated) {
  platform::GameObject* parent = ScrollView.Get();
  int k = 0;
  for (Row* row : SuggestionRows()) {
    // Keeping the local position lets an animated move start from where the row stands in the
    // list.
    if (parent) row->transform().SetParent(&parent->transform(), platform::Transform::Keep::LocalPosition);
    row->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    const platform::Vector3 to{0.0f, kFirstRowY - kRowStep * static_cast<float>(k++), 0.0f};
    if (animated)
      platform::Tweening::LocalMoveTo(row->gameObject(), to, kMoveSeconds)->SetEase(platform::Ease::InOutQuad);
    else
      row->transform().SetLocalPosition(to);
  }
  StateAfterSuggestions();
}

// Nothing changes on screen for an empty tag or a missing service; the spinner appears only once a
// lookup is really being sent.
void Tab::OnSearchClicked() {
  platform::UIInput* input = FriendTagInput.Get();
  const std::string tag = NormalisedTag(input ? input->value() : std::string());
  if (tag.empty()) return;
  ISocialModuleFriendService* service = FriendService();
  if (!service) return;
  SetScrollViewState(ViewState::Spinner);
  platform::Handle<Tab> self(this);
  service->GetUserByTag(
      tag,
      [self](const std::shared_ptr<QVUserModel>& user) {
        Tab* tab = self.Get();
        // Fetched again when the answer arrives instead of being captured, since time has passed
        // since the request.
        ISocialModuleFriendService* s = FriendService();
        if (!tab) return;
        Row* row = tab->SearchRow();
        // An unknown player, a missing service and a missing search row all end in the same
        // not-found view, as does a failed request below.
        if (!user || !s || !row) {
          tab->SetScrollViewState(ViewState::FriendNotFound);
          return;
        }
        const auto me = s->GetMyUserModel();
        // The player's own tag gives a row without callbacks, so adding, visiting or reporting
        // oneself isn't wired up.
        if (me && user->Tag == me->Tag) {
          row->Init(user);
        } else {
          row->Init(
              user, s->HasInviteBeenSent(user),
              [self](const std::shared_ptr<QVUserModel>& u) {
                if (Tab* t = self.Get()) t->OnVisitClicked(u);
              },
              [self](const std::shared_ptr<QVUserModel>& u) {
                if (Tab* t = self.Get()) t->OnFriendAdded(u);
              },
              [self](const std::shared_ptr<QVUserModel>& u) {
                if (Tab* t = self.Get()) t->OnReportClicked(u);
              });
        }
        // Shown only after Init has filled the row, so the previous result never flashes up.
        tab->SetScrollViewState(ViewState::InvitedFriend);
        Play(SoundClipId::SFX_Friend_SearchTriggered);
      },
      [self] {
        if (Tab* tab = self.Get()) tab->SetScrollViewState(ViewState::FriendNotFound);
      });
}

void Tab::OnSearchFieldChanged() { Play(SoundClipId::SFX_Friend_TextEntryCharacter); }

// Returns to the suggestions already loaded and sends no request.
void Tab::OnClearClicked() {
  StateAfterSuggestions();
  if (platform::UIInput* input = FriendTagInput.Get()) input->SetValue("");
  Play(SoundClipId::SFX_Friend_Search_X);
}

// Sends the request for a suggested player; the row leaves the list only when the service reports
// success. Sound and analytics follow even if the tab has been destroyed meanwhile.
void Tab::OnAddClicked(const std::shared_ptr<QVUserModel>& user, Row& row) {
  ISocialModuleFriendService* service = FriendService();
  if (!service) return;
  platform::Handle<Tab> self(this);
  platform::Handle<Row> rowHandle(&row);
  service->InviteFriend(
      user, "INGAME",
      [self, rowHandle, user](const std::shared_ptr<QVFriendRequestModel>&) {
        Play(SoundClipId::SFX_Friend_AddFriend);
        Tab* tab = self.Get();
        if (tab) {
          // Has to come before StateAfterSuggestions: SlideOut takes the row off the list, so when
          // the last suggestion is added, the switch to ComeBackSoon doesn't deactivate the row in
          // mid-slide.
          if (Row* r = rowHandle.Get()) tab->SlideOut(*r);
          auto& list = tab->_potentialFriends;
          // Compares by Id, not by pointer, because a refresh during the request may have replaced
          // the model objects. A player no longer in the list is simply not found.
          const auto it = std::find_if(list.begin(), list.end(), [&](const auto& u) { return u && user && u->Id == user->Id; });
          if (it != list.end()) list.erase(it);
          tab->StateAfterSuggestions();
        }
        SendAddFriendEvent(user);
      },
      [] { QVFriendUtils::ShowGenericError(); });
}

// The search row's counterpart of OnAddClicked: the row stays where it is and the suggestions are
// left untouched.
void Tab::OnFriendAdded(const std::shared_ptr<QVUserModel>& user) {
  ISocialModuleFriendService* service = FriendService();
  if (!service) return;
  service->InviteFriend(
      user, "INGAME",
      [user](const std::shared_ptr<QVFriendRequestModel>&) {
        Play(SoundClipId::SFX_Friend_AddFriend);
        SendAddFriendEvent(user);
      },
      [] { QVFriendUtils::ShowGenericError(); });
}

// Moves the row out sideways at its present height, destroys it when the tween ends and then
// closes the gap. With three rows, removing the second brings the third from -144 up to 8.
void Tab::SlideOut(Row& row) {
  std::erase_if(_friendScrollItems, [&](const auto& handle) { return handle.Get() == &row; });
  platform::Vector3 to = row.transform().localPosition();
  to.x = kSlideOutX;
  platform::Handle<Tab> self(this);
  // Held apart from the tab's handle, so the row is still destroyed if the tab goes first.
  platform::Handle<platform::GameObject> object(&row.gameObject());
  auto tween = platform::Tweening::LocalMoveTo(row.gameObject(), to, kMoveSeconds);
  tween->SetEase(platform::Ease::InOutQuad);
  tween->SetOnComplete([self, object] {
    if (platform::GameObject* o = object.Get()) platform::Engine::Current()->Destroy(o);
    if (Tab* tab = self.Get()) tab->Layout(true);
  });
}

void Tab::OnVisitClicked(const std::shared_ptr<QVUserModel>& user) {
  // Ignores further presses while a visit is pending; the failure callback lifts the block again.
  if (_campVisitPending) return;
  if (!QVFriendUtils::IsConnectionActive()) {
    SetScrollViewState(ViewState::Error);
    return;
  }
  ISocialModuleFriendService* service = FriendService();
  if (!service) return;
  // Set after the connection and service checks, so a press they turn away doesn't block the next
  // one.
  _campVisitPending = true;
  platform::Handle<Tab> self(this);
  service->VisitCamp(user, [] {}, [self] {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                           ScriptLocalization::Get("Dialogs/Friend_NoCamp_Error_Title"),
                           ScriptLocalization::Get("Dialogs/Friend_NoCamp_Error"),
                           ScriptLocalization::Get("Script/Button_Okay"), true, nullptr, nullptr),
                       PopupAdditionMode::STACK);
    if (Tab* tab = self.Get()) tab->_campVisitPending = false;
  });
}

void Tab::OnReportClicked(const std::shared_ptr<QVUserModel>& user) {
  QVFriendUtils::ShowBlockOrReportUserPopup(user, QVFriendUtils::GetDefaultBlockAction(user));
}

}  // namespace ashvale
