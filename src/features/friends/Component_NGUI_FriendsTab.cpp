/*
 * Builds and runs the friend list tab, and passes gifts, camp visits and blocks on to the friend
 * service. Refresh chains two service calls, merges their answers into _friends and makes one row
 * per entry, whose handles go into _friendScrollItems; Layout then decides which rows show and
 * where. One edit-mode flag picks the visible rows and controls. Answers can arrive after the tab
 * is gone, so callbacks hold a platform::Handle and look the tab up again. While the tab is
 * enabled, a routine updates the gift labels and row buttons once a second.
 */
#include "features/friends/Component_NGUI_FriendsTab.h"

#include <algorithm>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "backend/QVGiftManager.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/FriendScreenParts.h"
#include "features/friends/FriendTexts.h"
#include "features/social/ModalBlockUnBlockDefinition.h"
#include "features/social/QVFriendUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using friend_screen::FriendService;
using friend_screen::Show;
using friend_screen::Text;

using Tab = Component_NGUI_FriendsTab;
using Row = Component_NGUI_FriendScrollItem;

void Play(SoundClipId id) {
  if (Tab::PlaySound)
    Tab::PlaySound(id);
  else
    AudioManager::Play(id);
}

void ShowOneButton(const char* header, const char* body) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get(header), ScriptLocalization::Get(body),
                         ScriptLocalization::Get("Script/Button_Okay"), true, nullptr, nullptr),
                     PopupAdditionMode::STACK);
}

platform::GameObject* Child(platform::GameObject& parent, const char* name, float y = 0.0f) {
  return friend_screen::Child(parent, name, 0.0f, y);
}

platform::UILabel* LabelIn(platform::GameObject& parent, const char* name, float y) {
  auto* label = Child(parent, name, y)->AddComponent<platform::UILabel>();
  label->SetDepth(60);
  label->SetDimensions(300, 40);
  return label;
}

}  // namespace

void Tab::RegisterTemplates(platform::Engine& engine) {
  // Registered ahead of the early return, so the row template is present even when the tab's own
  // template already exists.
  Row::RegisterTemplates(engine);
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(55);
    auto* tab = root.AddComponent<Tab>();
    tab->RowTemplate = Row::kPrefabName;
    tab->ScrollViewParent = Child(root, "ScrollViewParent");
    tab->FriendCountLabel = LabelIn(root, "FriendCountLabel", 380.0f);
    // Both gift labels hang under this container, so SetEditModeFaces hides them along with it.
    platform::GameObject* gifts = Child(root, "GiftContainer", -380.0f);
    tab->GiftContainer = gifts;
    tab->GiftsLeftLabel = LabelIn(*gifts, "GiftsLeftLabel", 0.0f);
    tab->GiftsCooldownLabel = LabelIn(*gifts, "GiftsCooldownLabel", -40.0f);
    tab->EditLabel = Child(root, "EditLabel", 380.0f);
    tab->LowerPanel = Child(root, "LowerPanel", -440.0f);
    tab->SaveButton = Child(root, "SaveButton", -440.0f);
    tab->Spinner = Child(root, "Spinner");
    tab->ErrorMessage = Child(root, "ErrorMessage");
  });
}

void Tab::Awake() {
  SetEditModeFaces();
  Text(GiftsLeftLabel, "");
  Text(GiftsCooldownLabel, "");
  Layout();
}

void Tab::OnEnable() { _giftCounter = StartRoutine(GiftCounter()); }

void Tab::OnDisable() {
  if (_giftCounter) StopRoutine(_giftCounter);
  _giftCounter = {};
}

platform::Routine Tab::GiftCounter() {
  while (true) {
    // Updates before the wait, so a newly enabled tab doesn't show old gift numbers for a second.
    UpdateGiftCounter();
    co_await platform::WaitForSeconds{1.0f};
  }
}

void Tab::UpdateGiftCounter() {
  ISocialModuleFriendService* service = FriendService();
  // Without a service the labels and buttons keep their last state.
  if (!service) return;
  Text(GiftsLeftLabel, std::to_string(service->GetNumberOfGiftsLeftToSend()));
  Text(GiftsCooldownLabel, service->IsGiftingInCooldown() ? service->GetFormattedGiftCooldown() : std::string());
  for (Row* row : Rows()) row->UpdateGiftButtonState();
}

std::vector<Row*> Tab::Rows() const {
  std::vector<Row*> rows;
  // Handles whose row is gone are left out, so a position in the result need not match one in
  // _friends. Layout needs that match and walks the handles themselves.
  for (const auto& handle : _friendScrollItems)
    if (Row* row = handle.Get()) rows.push_back(row);
  return rows;
}

// Loads the built-in friends, then the friend list, and rebuilds the rows once both have arrived.
// Until then the old rows stay on screen with the spinner. A failure in either step ends in
// ErrorFace, which removes them.
void Tab::Refresh() {
  Show(ErrorMessage, false);
  Show(Spinner, true);
  ISocialModuleFriendService* service = FriendService();
  if (!service) {
    ErrorFace();
    return;
  }
  platform::Handle<Tab> self(this);
  service->GetNPCs(
      [self](const std::vector<std::shared_ptr<QVUserModel::Friend>>& npcs) {
        Tab* tab = self.Get();
        ISocialModuleFriendService* friends = FriendService();
        if (!tab || !friends) return;
        // Holds the first answer until the second callback can merge the two.
        tab->_npcs = npcs;
        friends->GetFriendLists(
            [self](const std::vector<std::shared_ptr<QVUserModel::Friend>>& list) {
              Tab* t = self.Get();
              ISocialModuleFriendService* s = FriendService();
              if (!t || !s) return;
              t->_friends.clear();
              for (const auto& npc : t->_npcs) t->_friends.push_back(npc);
              for (const auto& f : list) t->_friends.push_back(f);
              // Highest dragon power first. The sort is stable and the built-in friends were added
              // first, so they win ties: a built-in friend with 50 and friends with 80 and 50 come
              // out as 80, built-in 50, friend 50.
              std::stable_sort(t->_friends.begin(), t->_friends.end(),
                               [](const auto& a, const auto& b) { return a->DragonPower > b->DragonPower; });
              // Inserted after the sort, so the player's own entry leads the list whatever its
              // dragon power.
              if (auto me = s->GetMyUserModel()) t->_friends.insert(t->_friends.begin(), me);
              Show(t->Spinner, false);
              // The old handles must be cleared before the loop, because new ones are appended and
              // Layout matches handle i with _friends[i].
              t->DestroyRows();
              if (t->RowTemplate.empty() || !t->engine().HasTemplate(t->RowTemplate)) return;
              platform::GameObject* parent = t->ScrollViewParent.Get();
              for (const auto& user : t->_friends) {
                platform::GameObject* object =
                    t->engine().InstantiateTemplate(t->RowTemplate, parent ? &parent->transform() : nullptr);
                object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
                // One name per row, so each row's buttons have their own path.
                object->SetName(t->RowTemplate + "_" + std::to_string(t->_friendScrollItems.size()));
                Row* row = object->GetComponent<Row>();
                if (!row) continue;
                row->Init(
                    user,
                    [self](const std::shared_ptr<QVUserModel>& u, Row& r) {
                      if (Tab* x = self.Get()) x->OnGiftClicked(u, r);
                    },
                    [self](const std::shared_ptr<QVUserModel>& u) {
                      if (Tab* x = self.Get()) x->OnVisitClicked(u);
                    },
                    [self](const std::shared_ptr<QVUserModel>& u, bool block) {
                      if (Tab* x = self.Get()) x->OnBlockFriendClicked(u, block);
                    },
                    [self](const std::shared_ptr<QVUserModel>& u) {
                      if (Tab* x = self.Get()) x->OnReportFriendClicked(u);
                    });
                t->_friendScrollItems.emplace_back(row);
              }
              t->Layout();
            },
            [self] {
              if (Tab* t = self.Get()) t->ErrorFace();
            });
      },
      [self] {
        if (Tab* tab = self.Get()) tab->ErrorFace();
      });
}

// Leaves _friends as it was. With no handles left, Layout has nothing to place until a later
// Refresh succeeds.
void Tab::ErrorFace() {
  DestroyRows();
  Show(ErrorMessage, true);
  Show(Spinner, false);
}

void Tab::DestroyRows() {
  for (Row* row : Rows()) engine().Destroy(&row->gameObject());
  _friendScrollItems.clear();
}

// Stacks the entries that appear in the current mode and hides the rest. The slot number grows
// only for visible rows, so a hidden row leaves no gap: the third visible one sits at 245 - 2 *
// 152 = -59.
void Tab::Layout() {
  int shown = 0;
  // Both bounds are needed: after ErrorFace there are no handles although _friends can still hold
  // entries.
  for (std::size_t i = 0; i < _friendScrollItems.size() && i < _friends.size(); ++i) {
    Row* row = _friendScrollItems[i].Get();
    if (!row) continue;
    const bool appears = _friends[i]->ShouldAppear(_inEditMode);
    row->gameObject().SetActive(appears);
    if (!appears) continue;
    row->transform().SetLocalPosition({0.0f, kFirstRowY - kRowStep * static_cast<float>(shown), 0.0f});
    row->SetShowHideUIActive(_inEditMode);
    ++shown;
  }
  int count = 0;
  // Counts entries, not rows, so a friend hidden in this mode still counts. Blocked friends and
  // entries that aren't a Friend are left out: two unblocked friends and one blocked give 2.
  for (const auto& user : _friends) {
    const auto* friendModel = dynamic_cast<const QVUserModel::Friend*>(user.get());
    if (friendModel && !friendModel->IsBlocked) ++count;
  }
  Text(FriendCountLabel, FriendTexts::Format(ScriptLocalization::Get("Script/Friend_Count"), {std::to_string(count)}));
}

void Tab::SetEditModeFaces() {
  Show(GiftContainer, !_inEditMode);
  Show(LowerPanel, !_inEditMode);
  Show(EditLabel, _inEditMode);
  Show(SaveButton, _inEditMode);
}

void Tab::OnEditClicked() {
  // The flag flips first because the sound, Layout and SetEditModeFaces all read the new value.
  // Entering edit mode only rearranges the rows at hand; leaving it loads the lists anew.
  _inEditMode = !_inEditMode;
  Play(_inEditMode ? SoundClipId::SFX_Friend_List_EditOn : SoundClipId::SFX_Friend_List_EditOff);
  if (_inEditMode)
    Layout();
  else
    Refresh();
  SetEditModeFaces();
}

void Tab::TurnEditModeOff() {
  // OnEditClicked is a toggle, so without this check the call could switch edit mode on.
  if (_inEditMode) OnEditClicked();
}

void Tab::OnSaveClicked() {
  // Leaves edit mode through the same toggle, so this expects the mode to be on.
  OnEditClicked();
  Play(SoundClipId::SFX_Friend_ListEditSave);
  Refresh();
}

std::string Tab::GiftErrorName(std::int32_t code) {
  // A code outside the enum falls past the switch and comes back as digits: -2 gives
  // "RecipientInboxFull", -7 gives "-7".
  switch (static_cast<GiftErrorCode>(code)) {
    case GiftErrorCode::Success: return "Success";
    case GiftErrorCode::ServerError: return "ServerError";
    case GiftErrorCode::RecipientInboxFull: return "RecipientInboxFull";
    case GiftErrorCode::RecipientLimitReached: return "RecipientLimitReached";
    case GiftErrorCode::RecipientAlreadySent: return "RecipientAlreadySent";
  }
  return std::to_string(code);
}

void Tab::OnGiftClicked(const std::shared_ptr<QVUserModel>& user, Row& row) {
  // One gift may be in flight for the whole tab, whichever row was clicked. The checks below
  // return before the flag is set, so a refused click doesn't hold up the next one.
  if (_isSendingGift) return;
  ISocialModuleFriendService* service = FriendService();
  if (!service) return;
  if (service->GetNumberOfGiftsLeftToSend() < 1) {
    platform::EngineLog::LogError("No gifts left to send!");
    QVFriendUtils::ShowGenericError();
    return;
  }
  if (service->HasUserBeenSentGift(user)) {
    platform::EngineLog::LogError("Already sent a gift to this user!");
    QVFriendUtils::ShowGenericError();
    return;
  }
  // Set before the service call, so an answer delivered inside that call can still clear it.
  _isSendingGift = true;
  const QVGiftModel gift(user ? user->Id : std::string(), QVGiftManager::GetRandomGift().rewardId, std::string());
  platform::Handle<Tab> self(this);
  platform::Handle<Row> rowHandle(&row);
  service->SendGiftToUser(
      user, gift,
      [self, rowHandle, user] {
        // Sent before the tab is looked up, so the event is recorded even if the tab closed while
        // the gift was on its way.
        QVAnalyticsHelper::SendFriendsEvent("send_gift", user ? user->NimbrelId : "", user ? user->Tag : "");
        Tab* tab = self.Get();
        if (!tab) return;
        // Brings the count and every gift button up to date now instead of at the routine's next
        // step.
        tab->UpdateGiftCounter();
        if (Row* r = rowHandle.Get()) r->ShowGiftSentFX();
        tab->_isSendingGift = false;
      },
      [self](std::int32_t code) {
        // Released before the code is examined, so the early return for a full inbox can't leave
        // gifting locked.
        if (Tab* tab = self.Get()) tab->_isSendingGift = false;
        if (code == static_cast<std::int32_t>(GiftErrorCode::RecipientInboxFull)) {
          ShowOneButton("Dialogs/Friend_Cant_Send_Gift_Title", "Dialogs/Friend_Cant_Send_Gift_Desc");
          return;
        }
        platform::EngineLog::LogError("Failed to send gift, result=" + GiftErrorName(code));
        QVFriendUtils::ShowGenericError();
      });
  // Goes with the request, not its result: the sound doesn't wait for the service's success
  // callback.
  Play(SoundClipId::SFX_Friend_SendGift);
}

void Tab::OnVisitClicked(const std::shared_ptr<QVUserModel>& user) {
  if (_campVisitPending) return;
  if (!QVFriendUtils::IsConnectionActive()) {
    QVFriendUtils::ShowGenericError();
    return;
  }
  ISocialModuleFriendService* service = FriendService();
  if (!service) return;
  // Stops further visit clicks while one is pending. The returns above leave it unset, so a click
  // made without a connection can be repeated.
  _campVisitPending = true;
  platform::Handle<Tab> self(this);
  service->VisitCamp(user, [] {}, [self] {
    ShowOneButton("Dialogs/Friend_NoCamp_Error_Title", "Dialogs/Friend_NoCamp_Error");
    if (Tab* tab = self.Get()) tab->_campVisitPending = false;
  });
}

void Tab::OnBlockFriendClicked(const std::shared_ptr<QVUserModel>& user, bool block) {
  // Kept as a function because it either runs at once or is handed to the popup. It captures the
  // user and the choice by value and not the tab, so it doesn't depend on the tab still existing.
  std::function<void()> action = [user, block] {
    // For a null user or a model that isn't a Friend the cast gives null, and no flag is changed.
    if (auto* friendModel = dynamic_cast<QVUserModel::Friend*>(user.get())) friendModel->IsBlocked = block;
    ISocialModuleFriendService* service = FriendService();
    if (!service) {
      QVFriendUtils::ShowGenericError();
      return;
    }
    auto success = [user, block] {
      QVAnalyticsHelper::SendFriendsEvent(block ? "block_friend" : "unblock_friend", user ? user->NimbrelId : "",
                                          user ? user->Tag : "");
    };
    auto error = [] { QVFriendUtils::ShowGenericError(); };
    if (block)
      service->BlockPlayer(user, success, error);
    else
      service->UnblockPlayer(user, success, error);
  };
  // With reporting switched off there is no popup, and the click itself carries out the block or
  // unblock.
  if (!AshvaleAppConfig::FRIEND_REPORTING_ENABLED()) {
    action();
    return;
  }
  PopupManager::Show(std::make_shared<ModalBlockUnBlockDefinition>(block, user, std::move(action)),
                     PopupAdditionMode::STACK);
}

void Tab::OnReportFriendClicked(const std::shared_ptr<QVUserModel>& user) {
  QVFriendUtils::ShowBlockOrReportUserPopup(user, QVFriendUtils::GetDefaultBlockAction(user));
}

}  // namespace ashvale
