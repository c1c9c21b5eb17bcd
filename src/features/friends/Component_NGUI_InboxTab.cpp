/*
 * Runs two polling components: a pip that shows how many requests are waiting, and an inbox that
 * lists them as rows and sends the player's answers. Each inbox poll ends in OnResponse, which
 * rebuilds the rows when their number no longer fits. A click handler sends the answer to the
 * service, and the row then slides out and the others close up. _processedGifts and
 * _answersInFlight hold request keys that the handlers check against repeated clicks. Tab and rows
 * may be gone when an answer arrives, so callbacks reach them through handles.
 */
#include "features/friends/Component_NGUI_InboxTab.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/FriendGiftGrant.h"
#include "features/friends/FriendScreenParts.h"
#include "features/friends/FriendTexts.h"
#include "features/social/QVFriendUtils.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using friend_screen::FriendService;
using friend_screen::Show;
using friend_screen::Child;

using Tab = Component_NGUI_InboxTab;
using Pip = Component_NGUI_FriendRequestCountPip;
using Row = Component_NGUI_FriendScrollItem;

void Play(SoundClipId id) {
  if (Tab::PlaySound)
    Tab::PlaySound(id);
  else
    AudioManager::Play(id);
}

platform::UILabel* LabelIn(platform::GameObject& parent, const char* name, float x, float y, int depth) {
  auto* label = Child(parent, name, x, y)->AddComponent<platform::UILabel>();
  label->SetDepth(depth);
  label->SetDimensions(200, 40);
  return label;
}

void SendFriendsEvent(const char* type, const std::shared_ptr<QVUserModel>& user) {
  QVAnalyticsHelper::SendFriendsEvent(type, user ? user->NimbrelId : "", user ? user->Tag : "");
}

}  // namespace

// --- The request-count pip

void Pip::RegisterTemplates(platform::Engine& engine) {
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    // The component sits on the root and only the container below it is switched on and off.
    // Hiding the pip therefore doesn't disable the component whose routine does the polling.
    auto* pip = root.AddComponent<Pip>();
    platform::GameObject* container = Child(root, "FriendMessagePipContainer");
    auto* sprite = container->AddComponent<platform::UISprite>();
    sprite->SetDepth(70);
    sprite->SetDimensions(40, 40);
    sprite->SetSpriteName("Pip_Red");
    pip->FriendMessagePipContainer = container;
    pip->FriendMessagePipValueLabel = LabelIn(*container, "FriendMessagePipValueLabel", 0.0f, 0.0f, 71);
    container->SetActive(false);
  });
}

void Pip::OnEnable() { _poll = StartRoutine(Poll()); }

void Pip::OnDisable() {
  if (_poll) StopRoutine(_poll);
  _poll = {};
}

platform::Routine Pip::Poll() {
  while (true) {
    UpdateUI();
    co_await platform::WaitForSeconds{kUpdateSeconds};
  }
}

void Pip::UpdateUI() {
  ISocialModuleFriendService* service = FriendService();
  // A missing service counts as zero requests, which hides the pip.
  const std::int32_t count = service ? service->GetRequestCount() : 0;
  Show(FriendMessagePipContainer, count > 0);
  if (platform::UILabel* label = FriendMessagePipValueLabel.Get()) label->SetText(std::to_string(count));
}

// --- The inbox tab

void Tab::RegisterTemplates(platform::Engine& engine) {
  // Both templates are registered before the early return, so they exist even if the inbox
  // template was there already.
  Row::RegisterTemplates(engine);
  Pip::RegisterTemplates(engine);
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(55);
    auto* tab = root.AddComponent<Tab>();
    tab->RowTemplate = Row::kPrefabName;
    tab->ScrollView = Child(root, "ScrollView");
    tab->Spinner = Child(root, "Spinner");
    tab->ErrorMessage = Child(root, "ErrorMessage");
    tab->NoNewMessagesContainer = Child(root, "NoNewMessagesContainer");
    platform::GameObject* collect = Child(root, "CollectAllButton", 120.0f, -400.0f);
    auto* sprite = collect->AddComponent<platform::UISprite>();
    sprite->SetDepth(61);
    sprite->SetDimensions(220, 70);
    sprite->SetSpriteName("SimpleButtonGreen");
    platform::UIToolkit::AddWidgetCollider(*collect);
    auto* button = collect->AddComponent<platform::UIButton>();
    // Bound while the template is being built, to the tab just added to this root, so each
    // instance's button calls its own tab.
    button->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&Tab::OnCollectAllClicked>(tab));
    tab->CollectAllButton = button;
    tab->GiftLeft = LabelIn(root, "GiftLeft", -160.0f, -400.0f, 61);
  });
}

void Tab::OnEnable() { _poll = StartRoutine(Poll()); }

void Tab::OnDisable() {
  if (_poll) StopRoutine(_poll);
  _poll = {};
}

platform::Routine Tab::Poll() {
  while (true) {
    // Asks before waiting, so opening the tab doesn't first sit through kPollSeconds.
    RequestList();
    co_await platform::WaitForSeconds{kPollSeconds};
  }
}

// Starts one fetch. The rows on screen stay as they are while it runs; only the spinner and the
// error message change.
void Tab::RequestList() {
  Show(ErrorMessage, false);
  Show(Spinner, true);
  ISocialModuleFriendService* service = FriendService();
  if (!service) {
    ErrorFace();
    return;
  }
  platform::Handle<Tab> self(this);
  service->GetRequestsList(
      0,
      [self](const std::vector<std::shared_ptr<QVBaseRequestModel>>& requests) {
        if (Tab* tab = self.Get()) tab->OnResponse(requests);
      },
      [self] {
        if (Tab* tab = self.Get()) tab->ErrorFace();
      });
}

void Tab::ErrorFace() {
  Show(ErrorMessage, true);
  Show(Spinner, false);
  // After a failure it isn't known whether the inbox is empty, so the empty-inbox note goes too.
  // Rows from an earlier answer stay.
  Show(NoNewMessagesContainer, false);
}

std::vector<Row*> Tab::Rows() const {
  std::vector<Row*> rows;
  // The list is an optional that OnResponse creates on the first answer; until then there are no
  // rows.
  if (!_inboxScrollItems) return rows;
  for (const auto& handle : *_inboxScrollItems)
    if (Row* row = handle.Get()) rows.push_back(row);
  return rows;
}

QVGiftModel Tab::GiftOf(const QVGiftRequestModel& request) {
  return QVGiftModel(request.From ? request.From->Name : std::string("??"), request.GiftID, request.RequestKey);
}

// Brings the rows in line with the fetched requests. An empty answer slides the rows out, an equal
// number leaves them alone, and a different number rebuilds the whole list.
void Tab::OnResponse(const std::vector<std::shared_ptr<QVBaseRequestModel>>& requests) {
  // The answer may come after these children were destroyed; then there is nothing left to update.
  if (!ErrorMessage.Get() || !Spinner.Get()) return;
  Show(ErrorMessage, false);
  Show(Spinner, false);
  if (!_inboxScrollItems) _inboxScrollItems.emplace();
  // Rows() returns a copy, so RemoveItem can erase from the list during the loop. Afterwards the
  // list is empty, and the size check below ends the call while the rows slide out.
  if (requests.empty())
    for (Row* row : Rows()) RemoveItem(*row);
  if (Rows().size() == requests.size()) return;

  // Rows that are still sliding out have already left the list, so the rebuild doesn't touch them;
  // their tween destroys them.
  for (Row* row : Rows()) engine().Destroy(&row->gameObject());
  _inboxScrollItems->clear();
  if (RowTemplate.empty() || !engine().HasTemplate(RowTemplate)) return;
  platform::Handle<Tab> self(this);
  platform::GameObject* parent = ScrollView.Get();
  for (const auto& request : requests) {
    if (!request) continue;
    platform::GameObject* object =
        engine().InstantiateTemplate(RowTemplate, parent ? &parent->transform() : nullptr);
    // One name per row, so each row's buttons have their own path.
    object->SetName("InboxRow_" + std::to_string(_rowSerial++));
    // Starts hidden. Update switches the row on once Layout has given it a position within the
    // visible band.
    object->SetActive(false);
    Row* row = object->GetComponent<Row>();
    if (!row) continue;
    _inboxScrollItems->emplace_back(row);
    // The runtime type of the request decides which Init overload and which set of answer
    // callbacks the row gets. The row has its own gift model, because OnCollectAllClicked may
    // overwrite the GiftId in it while the request must keep its own.
    if (auto gift = std::dynamic_pointer_cast<QVGiftRequestModel>(request)) {
      row->Init(
          gift, std::make_shared<QVGiftModel>(GiftOf(*gift)),
          [self](const std::shared_ptr<QVGiftModel>& g, Row& r) {
            if (Tab* t = self.Get()) t->OnAcceptGiftClicked(g, r);
          },
          [self](const std::shared_ptr<QVGiftModel>& g, Row& r) {
            if (Tab* t = self.Get()) t->OnGiftDeclined(g, r);
          },
          [self](const std::shared_ptr<QVGiftRequestModel>& g, Row& r) {
            if (Tab* t = self.Get()) t->OnGiftRequestBlockOrReportClicked(g, r);
          });
    } else if (auto friendRequest = std::dynamic_pointer_cast<QVFriendRequestModel>(request)) {
      row->Init(
          friendRequest->From, friendRequest,
          [self](const std::shared_ptr<QVFriendRequestModel>& q, Row& r) {
            if (Tab* t = self.Get()) t->OnFriendAccepted(q, r);
          },
          [self](const std::shared_ptr<QVFriendRequestModel>& q, Row& r) {
            if (Tab* t = self.Get()) t->OnFriendDeclined(q, r);
          },
          [self](const std::shared_ptr<QVFriendRequestModel>& q, Row& r) {
            if (Tab* t = self.Get()) t->OnFriendBlocked(q, r);
          },
          [self](const std::shared_ptr<QVFriendRequestModel>& q, Row& r) {
            if (Tab* t = self.Get()) t->OnFriendRequestBlockOrReportClicked(q, r);
          });
    }
  }
  // New rows go straight to their places; the animated form is for closing the gap after a
  // removal.
  Layout(false);
  UpdatePips();
}

void Tab::Update() {
  // Only the rows in the visible band are active.
  const platform::Camera* camera = UIPanelManager::GetUiCamera();
  for (Row* row : Rows()) {
    // Compares the row's world height with the camera's orthographic size: at size 5, a row at 4.9
    // or -4.9 is on and one at 5 is off. Without a camera all rows count as visible.
    const bool visible = !camera || std::fabs(row->transform().position().y) < camera->orthographicSize();
    // Calls SetActive only on a change, since this check runs for each row on every Update.
    if (row->gameObject().activeSelf() != visible) row->gameObject().SetActive(visible);
  }
}

// Stacks the listed rows and derives the empty note, the collect button and the gift count from
// the same pass. The row at index 2 goes to kFirstRowY - 2 * kRowStep.
void Tab::Layout(bool animated) {
  platform::GameObject* parent = ScrollView.Get();
  int i = 0;
  int gifts = 0;
  const std::vector<Row*> rows = Rows();
  for (Row* row : rows) {
    if (parent) row->transform().SetParent(&parent->transform(), platform::Transform::Keep::LocalPosition);
    row->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    const platform::Vector3 to{0.0f, kFirstRowY - kRowStep * static_cast<float>(i++), 0.0f};
    if (animated)
      platform::Tweening::LocalMoveTo(row->gameObject(), to, kMoveSeconds)->SetEase(platform::Ease::InOutQuad);
    else
      row->transform().SetLocalPosition(to);
    // Friend requests take a place in the stack but aren't counted. With three gifts and one
    // friend request the label reads "3/10" and the collect button is enabled.
    if (row->IsGift()) ++gifts;
  }
  Show(NoNewMessagesContainer, rows.empty());
  if (platform::UIButton* button = CollectAllButton.Get()) button->SetIsEnabled(gifts > 0);
  if (platform::UILabel* label = GiftLeft.Get()) label->SetText(FriendTexts::Format("{0}/10", {std::to_string(gifts)}));
}

// Takes a row out of the list and lets it slide away. A second call for the same row finds no
// handle and returns, which callers rely on when a row is removed both at once and again after the
// service's answer.
void Tab::RemoveItem(Row& row) {
  if (!_inboxScrollItems) return;
  const auto it = std::find_if(_inboxScrollItems->begin(), _inboxScrollItems->end(),
                               [&](const auto& handle) { return handle.Get() == &row; });
  if (it == _inboxScrollItems->end()) return;
  // Erased before the tween starts, so Rows, Layout and Update already ignore the row while it
  // moves.
  _inboxScrollItems->erase(it);
  platform::Vector3 to = row.transform().localPosition();
  // Only x changes, so the row leaves sideways at its current height.
  to.x = kSlideOutX;
  platform::Handle<Tab> self(this);
  platform::Handle<platform::GameObject> object(&row.gameObject());
  auto tween = platform::Tweening::LocalMoveTo(row.gameObject(), to, kMoveSeconds);
  tween->SetEase(platform::Ease::InOutQuad);
  // The object is destroyed through the current engine rather than the tab, so it goes even if the
  // tab went first. Only with the tab still there do the remaining rows move up.
  tween->SetOnComplete([self, object] {
    if (platform::GameObject* o = object.Get()) platform::Engine::Current()->Destroy(o);
    if (Tab* tab = self.Get()) tab->Layout(true);
  });
}

void Tab::UpdatePips() {
  for (const auto& handle : Pips)
    if (Pip* pip = handle.Get()) pip->UpdateUI();
}

// Common ending once the service has taken an answer. The row is null if a rebuild destroyed it in
// the meantime; the pips are updated all the same, without waiting for their own poll.
void Tab::AfterAnswer(Row* row) {
  if (row) RemoveItem(*row);
  UpdatePips();
}

void Tab::OnAcceptGiftClicked(const std::shared_ptr<QVGiftModel>& gift, Row& row) {
  if (!QVFriendUtils::IsConnectionActive()) {
    QVFriendUtils::ShowGenericError();
    return;
  }
  ISocialModuleFriendService* service = FriendService();
  if (!gift || !service) return;
  const std::string key = gift->GiftRequestKey;
  // insert reports false when the key is already there, so a second click on the same gift, or one
  // that a collect-all has claimed, stops here. The key stays after a success and is erased on an
  // error, which allows another try.
  if (!_processedGifts.insert(key).second) return;
  platform::Handle<Tab> self(this);
  platform::Handle<Row> rowHandle(&row);
  // Taken now because the row may be gone by the time the answer needs the user for the event.
  const std::shared_ptr<QVUserModel> user = row.User();
  service->RespondGiftRequest(
      key, kGiftAccept,
      [self, rowHandle, gift, user](const std::vector<std::string>& keys) {
        // The notification is deleted on the server: only now does the gift reach the camp.
        if (keys.empty()) return;
        SendFriendsEvent("accept_gift", user);
        // Must be read before Grant, which is told to write the mark. The very first gift is
        // replaced by the friend dragon; later ones grant the id that was sent.
        const bool first = !FriendGiftGrant::GiftEverCollected();
        DrawnObject* orb =
            FriendGiftGrant::Grant({first ? std::string(FriendGiftGrant::kFriendDragonId) : gift->GiftId}, first);
        // Looked up after the grant, so the player gets the gift even if the tab has closed. The
        // tab is needed only for the row and the callback.
        Tab* tab = self.Get();
        if (!tab) return;
        tab->AfterAnswer(rowHandle.Get());
        if (tab->_onGiftCollectedCallback) tab->_onGiftCollectedCallback(orb);
      },
      [self, key] {
        QVFriendUtils::ShowGenericError();
        if (Tab* tab = self.Get()) tab->_processedGifts.erase(key);
      });
}

void Tab::OnGiftDeclined(const std::shared_ptr<QVGiftModel>& gift, Row& row) {
  ISocialModuleFriendService* service = FriendService();
  if (!gift || !service) return;
  const std::string key = gift->GiftRequestKey;
  // A gift already accepted can't be declined, and a second decline waits until the first is
  // answered. The in-flight key is erased on success and on error.
  if (_processedGifts.contains(key) || !_answersInFlight.insert(key).second) return;
  platform::Handle<Tab> self(this);
  platform::Handle<Row> rowHandle(&row);
  const std::shared_ptr<QVUserModel> user = row.User();
  service->RespondGiftRequest(
      key, kGiftDecline,
      [self, rowHandle, user, key](const std::vector<std::string>&) {
        SendFriendsEvent("reject_gift", user);
        if (Tab* tab = self.Get()) {
          tab->_answersInFlight.erase(key);
          tab->AfterAnswer(rowHandle.Get());
        }
      },
      [self, key] {
        QVFriendUtils::ShowGenericError();
        if (Tab* tab = self.Get()) tab->_answersInFlight.erase(key);
      });
}

void Tab::OnGiftRequestBlockOrReportClicked(const std::shared_ptr<QVGiftRequestModel>& request, Row& row) {
  if (!request) return;
  platform::Handle<Tab> self(this);
  platform::Handle<Row> rowHandle(&row);
  // Runs if the popup's block action is chosen, and does nothing if the tab or the row has gone by
  // then.
  QVFriendUtils::ShowBlockOrReportUserPopup(request->From, [self, rowHandle, request] {
    Tab* tab = self.Get();
    Row* r = rowHandle.Get();
    if (!tab || !r) return;
    tab->OnGiftDeclined(std::make_shared<QVGiftModel>(GiftOf(*request)), *r);
    // Removes the row without waiting for the decline sent above. When that answer arrives,
    // AfterAnswer calls RemoveItem again, which no longer finds the row.
    tab->RemoveItem(*r);
    if (ISocialModuleFriendService* service = FriendService()) service->BlockPlayer(request->From, [] {}, [] {});
    if (auto* friendModel = dynamic_cast<QVUserModel::Friend*>(request->From.get())) friendModel->IsBlocked = true;
    tab->UpdatePips();
  });
}

// Shared path for accepting, declining and blocking a friend request; the callers differ in
// response, event name and the block flag. The event name is captured as a bare pointer and read
// when the answer comes, so it must outlive the call, as the string literals passed here do.
void Tab::RespondFriend(const std::shared_ptr<QVFriendRequestModel>& request, Row& row, std::int32_t response,
                        const char* eventType, bool block) {
  ISocialModuleFriendService* service = FriendService();
  if (!request || !service) return;
  const std::string key = request->RequestKey;
  // One answer per request at a time: accept followed quickly by decline sends only the accept.
  // Both callbacks erase the key, so a failed answer can be repeated.
  if (!_answersInFlight.insert(key).second) return;
  platform::Handle<Tab> self(this);
  platform::Handle<Row> rowHandle(&row);
  service->RespondFriendRequest(
      request, response,
      [self, rowHandle, request, eventType, block, key](const std::string&) {
        SendFriendsEvent(eventType, request->From);
        // The block follows only after the decline has succeeded. Its own callbacks are empty, so
        // its result changes nothing here.
        if (block)
          if (ISocialModuleFriendService* s = FriendService()) s->BlockPlayer(request->From, [] {}, [] {});
        if (Tab* tab = self.Get()) {
          tab->_answersInFlight.erase(key);
          tab->AfterAnswer(rowHandle.Get());
        }
      },
      [self, key] {
        QVFriendUtils::ShowGenericError();
        if (Tab* tab = self.Get()) tab->_answersInFlight.erase(key);
      });
}

void Tab::OnFriendAccepted(const std::shared_ptr<QVFriendRequestModel>& request, Row& row) {
  RespondFriend(request, row, kFriendAccept, "accept_invitation", false);
}

void Tab::OnFriendDeclined(const std::shared_ptr<QVFriendRequestModel>& request, Row& row) {
  RespondFriend(request, row, kFriendDecline, "reject_invitation", false);
}

void Tab::OnFriendBlocked(const std::shared_ptr<QVFriendRequestModel>& request, Row& row) {
  // The service gets a decline as the response; the flag adds the block, and the event name tells
  // the two apart.
  RespondFriend(request, row, kFriendDecline, "block_invitation", true);
}

void Tab::OnFriendRequestBlockOrReportClicked(const std::shared_ptr<QVFriendRequestModel>& request, Row& row) {
  if (!request) return;
  platform::Handle<Tab> self(this);
  platform::Handle<Row> rowHandle(&row);
  QVFriendUtils::ShowBlockOrReportUserPopup(request->From, [self, rowHandle, request] {
    Tab* tab = self.Get();
    Row* r = rowHandle.Get();
    // The row is required here because OnFriendBlocked takes it by reference.
    if (tab && r) tab->OnFriendBlocked(request, *r);
  });
}

void Tab::OnFriendReportClicked(const std::shared_ptr<QVUserModel>& user) {
  QVFriendUtils::ShowBlockOrReportUserPopup(user, QVFriendUtils::GetDefaultBlockAction(user));
}

// Accepts every gift in the list with one bulk request. Keys are claimed before sending, and the
// gifts are granted when the service answers.
void Tab::OnCollectAllClicked() {
  const std::vector<Row*> rows = Rows();
  if (rows.empty()) return;
  if (!QVFriendUtils::IsConnectionActive()) {
    QVFriendUtils::ShowGenericError();
    return;
  }
  ISocialModuleFriendService* service = FriendService();
  if (!service) return;
  // The first gift ever is the friend dragon, when the first row is a gift. The mark is written
  // with the dropped orb, so a refused answer leaves the dragon still to come.
  bool firstGift = false;
  std::string sentFirstGift;
  // Swaps the dragon's id into the first row's model so that the loop below collects it like any
  // other gift; sentFirstGift keeps the id it replaced.
  if (!FriendGiftGrant::GiftEverCollected() && rows.front()->IsGift()) {
    sentFirstGift = rows.front()->Gift()->GiftId;
    rows.front()->Gift()->GiftId = FriendGiftGrant::kFriendDragonId;
    firstGift = true;
  }
  std::vector<std::string> ids, keys;
  // Rows without a gift and gifts already claimed are skipped. Both lists grow together, so ids[i]
  // belongs to keys[i]: gift A, a friend request and gift B give two entries each. Claiming the
  // key here also stops a single accept of the same gift.
  for (Row* row : rows) {
    const std::shared_ptr<QVGiftModel>& gift = row->Gift();
    if (!gift || _processedGifts.contains(gift->GiftRequestKey)) continue;
    ids.push_back(gift->GiftId);
    keys.push_back(gift->GiftRequestKey);
    _processedGifts.insert(gift->GiftRequestKey);
  }
  if (keys.empty()) return;
  // The first row may have been skipped as already claimed. Then the list starts with another
  // gift, and the dragon must not be counted as part of this batch.
  firstGift = firstGift && !ids.empty() && ids.front() == FriendGiftGrant::kFriendDragonId;
  platform::Handle<Tab> self(this);
  service->RespondGiftRequestBulk(
      keys, kGiftAccept,
      [self, ids, keys, firstGift, sentFirstGift](const std::vector<std::string>&) {
        // A single gift collected meanwhile may have been the first: then this one is what was sent.
        std::vector<std::string> granted = ids;
        const bool marks = firstGift && !FriendGiftGrant::GiftEverCollected();
        // Example: ids holds the dragon and G2, and the first gift was sent as G1. If another gift
        // was collected before this answer, the batch grants G1 and G2 and writes no mark.
        if (firstGift && !marks) granted.front() = sentFirstGift;
        DrawnObject* orb = FriendGiftGrant::Grant(granted, marks);
        Tab* tab = self.Get();
        if (!tab) return;
        // Rows are matched by key and not by remembered handles, because a poll may have rebuilt
        // them since the click. RemoveItem can erase during the loop, as Rows() is a copy.
        for (Row* row : tab->Rows()) {
          const std::shared_ptr<QVGiftModel>& gift = row->Gift();
          if (!gift || std::find(keys.begin(), keys.end(), gift->GiftRequestKey) == keys.end()) continue;
          SendFriendsEvent("accept_gift", row->User());
          tab->RemoveItem(*row);
        }
        // Played once for the whole batch, after the rows have started to leave.
        Play(SoundClipId::SFX_Friend_CollectGift);
        if (tab->_onGiftCollectedCallback) tab->_onGiftCollectedCallback(orb);
        tab->UpdatePips();
      },
      [self, keys] {
        QVFriendUtils::ShowGenericError();
        // Gives the claimed keys back, so these gifts can be accepted again singly or together.
        if (Tab* tab = self.Get())
          for (const std::string& key : keys) tab->_processedGifts.erase(key);
      });
}

}  // namespace ashvale
