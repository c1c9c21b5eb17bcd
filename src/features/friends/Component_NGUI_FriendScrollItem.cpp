/*
 * Builds the friend row's template and drives the row afterwards. The template holds every button
 * group at once, with each button already bound to a row method. An Init overload then stores the
 * models and callbacks for one use and leaves visible only the groups that use starts with. A
 * press may first check or update the row's own look, then hands the stored model to the owner's
 * callback, in most cases followed by a sound. Gift counts are asked of the friend service
 * whenever they are needed rather than kept in the row. Delayed steps run as routines that hold
 * handles.
 */
#include "features/friends/Component_NGUI_FriendScrollItem.h"

#include <cstdint>
#include <string>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "core/SceneAttachment.h"
#include "core/TextFormat.h"
#include "features/friends/FriendScreenParts.h"
#include "features/social/QVFriendUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIToolkit.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using friend_screen::FriendService;
using friend_screen::Show;
using friend_screen::Text;
using friend_screen::Child;

using Row = Component_NGUI_FriendScrollItem;
// Base draw depth of the row. The background sits at 60, pictures and button sprites at 61, labels
// at 62 and the floating gift text at 65, so text stays in front of the sprite it belongs to.
constexpr int kDepth = 60;

// A dead or unset handle counts as not shown. Only the object's own flag is read, so an object
// switched on inside a hidden group still counts as shown.
bool Shown(const platform::Handle<platform::GameObject>& object) {
  const platform::GameObject* o = object.Get();
  return o && o->activeSelf();
}

platform::UILabel* LabelIn(platform::GameObject& parent, const char* name, float x = 0.0f) {
  auto* label = Child(parent, name, x)->AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(200, 40);
  return label;
}

// The click handler is a template argument, so the listener is bound to the row pointer alone and
// the handler must be a row method that takes no arguments. The optional out pointer hands back
// the sprite for callers that later change the button's look.
template <auto Method>
platform::UIButton* ButtonIn(platform::GameObject& parent, const char* name, Row* row, float x,
                             platform::UISprite** spriteOut = nullptr) {
  platform::GameObject* object = Child(parent, name, x);
  auto* sprite = object->AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(90, 60);
  if (spriteOut) *spriteOut = sprite;
  platform::UIToolkit::AddWidgetCollider(*object);
  auto* button = object->AddComponent<platform::UIButton>();
  button->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<Method>(row));
  return button;
}

// Switches the container off, then on again one frame later. The handle is resolved a second time
// after the wait because the object may have been destroyed in between; in that case nothing
// happens.
platform::Routine ShowAgainNextFrame(platform::Handle<platform::GameObject> container) {
  if (platform::GameObject* c = container.Get()) c->SetActive(false);
  co_await platform::NextFrame{};
  if (platform::GameObject* c = container.Get()) c->SetActive(true);
}

// Takes a handle, not a pointer, so an object that is already gone when the wait ends is left
// alone instead of being destroyed twice.
platform::Routine DestroyAfter(platform::Handle<platform::GameObject> object, float seconds) {
  co_await platform::WaitForSeconds{seconds};
  if (platform::GameObject* o = object.Get()) platform::Engine::Current()->Destroy(o);
}

}  // namespace

void Row::RegisterTemplates(platform::Engine& engine) {
  // Keeps the first registration: a later call on an engine that already knows the name changes
  // nothing.
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    auto* row = root.AddComponent<Row>();
    auto* back = root.AddComponent<platform::UISprite>();
    back->SetDepth(kDepth);
    back->SetDimensions(400, 140);
    back->SetSpriteName("FriendRowTint");
    row->RowSprite = back;
    row->PlayerName = LabelIn(root, "PlayerName", -40.0f);
    platform::GameObject* picture = Child(root, "ProfilePic", -150.0f);
    auto* pic = picture->AddComponent<Component_NGUI_CampProfilePic>();
    auto* image = picture->AddComponent<platform::UITexture>();
    image->SetDepth(kDepth + 1);
    image->SetDimensions(100, 100);
    // The picture component finds its texture and frame through these two handles. SetUserInfo
    // also reads the frame to choose the name's colour, so the frame has to be set here.
    pic->_profileImageFriendsUi = image;
    pic->FbFrame = Child(*picture, "FbFrame");
    row->ProfilePic = pic;

    platform::GameObject* stats = Child(root, "PlayerStatsContainer", -40.0f, -40.0f);
    row->PlayerStatsContainer = stats;
    row->DragonPower = LabelIn(*stats, "DragonPower", -60.0f);
    row->StarCount = LabelIn(*stats, "StarCount", 60.0f);

    platform::GameObject* giftVisit = Child(root, "GiftVisitFriendContainer", 100.0f);
    row->GiftVisitFriendContainer = giftVisit;
    platform::GameObject* giftButton = Child(*giftVisit, "GiftButtonContainer", -50.0f);
    row->GiftButtonContainer = giftButton;
    row->GiftingButton = ButtonIn<&Row::OnSendGiftClicked>(*giftButton, "GiftingButton", row, 0.0f);
    platform::GameObject* icon = Child(*giftButton, "GiftingIcon");
    row->GiftingIcon = icon;
    row->GiftAvailableContainer = Child(*giftButton, "GiftAvailableContainer");
    row->GiftSentContainer = Child(*giftButton, "GiftSentContainer");
    row->GiftDisabledContainer = Child(*giftButton, "GiftDisabledContainer");
    row->TextEffectContainer = Child(*giftButton, "TextEffectContainer", 0.0f, 40.0f);
    ButtonIn<&Row::OnVisitClicked>(*giftVisit, "VisitButton", row, 50.0f);

    platform::GameObject* showHide = Child(root, "ShowHideFriendContainer", 100.0f);
    row->ShowHideFriendContainer = showHide;
    // One out pointer serves both buttons below. ButtonIn overwrites it on the second call, so the
    // show/hide sprite and its label must be stored before the block button is made.
    platform::UISprite* sprite = nullptr;
    row->ShowHideButton = ButtonIn<&Row::OnToggleShowHideClicked>(*showHide, "ShowHideButton", row, -70.0f, &sprite);
    row->ShowHideButtonSprite = sprite;
    row->ShowHideLabel = LabelIn(sprite->gameObject(), "ShowHideLabel");
    row->BlockButton = ButtonIn<&Row::OnToggleBlockFriendClicked>(*showHide, "BlockButton", row, 70.0f, &sprite);
    row->BlockButtonSprite = sprite;
    row->BlockLabel = LabelIn(sprite->gameObject(), "BlockLabel");
    // The report button sits in the row's top-right corner, clear of the visit and add buttons
    // (level with them it covered the visit button and took its presses).
    ButtonIn<&Row::OnReportClicked>(root, "ReportButton", row, 170.0f)->transform().SetLocalPosition({170.0f, 45.0f, 0.0f});

    platform::GameObject* add = Child(root, "AddFriendContainer", 100.0f);
    row->AddFriendContainer = add;
    // Kept as the game object rather than the button, because the whole object is switched off
    // when a request is sent. The added graphic sits at the same x of -70 and takes its place.
    row->AddButton = &ButtonIn<&Row::OnAddFriendClicked>(*add, "AddButton", row, -70.0f)->gameObject();
    row->FriendAddedGraphic = Child(*add, "FriendAddedGraphic", -70.0f);
    ButtonIn<&Row::OnVisitClicked>(*add, "VisitButton", row, 70.0f);

    platform::GameObject* inboxGift = Child(root, "InboxGiftContainer", 100.0f);
    row->InboxGiftContainer = inboxGift;
    ButtonIn<&Row::OnCollectGiftPressed>(*inboxGift, "CollectButton", row, -70.0f);
    ButtonIn<&Row::OnGiftDeclined>(*inboxGift, "DeclineButton", row, 70.0f);

    platform::GameObject* inboxFriend = Child(root, "InboxFriendContainer", 100.0f);
    row->InboxFriendContainer = inboxFriend;
    ButtonIn<&Row::OnAcceptFriendClicked>(*inboxFriend, "AcceptButton", row, -90.0f);
    ButtonIn<&Row::OnDeclineFriendClicked>(*inboxFriend, "DeclineButton", row, 0.0f);
    ButtonIn<&Row::OnBlockFriendClicked>(*inboxFriend, "BlockButton", row, 90.0f);

    platform::GameObject* own = Child(root, "PlayerProfileContainer", 100.0f);
    row->PlayerProfileContainer = own;
    ButtonIn<&Row::OnProfileClicked>(*own, "EditProfileButton", row, 0.0f);

    platform::GameObject* fx = Child(root, "GiftFX");
    // Stays off in the template: ShowGiftSentFX clones this object and switches on only the copy,
    // so the original can be reused for the next gift.
    fx->SetActive(false);
    row->GiftFX = fx;
  });
}

// A set hook replaces the audio manager entirely. The method is static, so click handlers can call
// it after an owner's callback without reading anything from the row.
void Row::Play(SoundClipId id) {
  if (PlaySound) {
    PlaySound(id);
    return;
  }
  AudioManager::Play(id);
}

// Decided by the model's dynamic type, not by comparing ids. A null user gives false, as it does
// in the friend checks below.
bool Row::IsOwnProfile() const { return dynamic_cast<const QVUserModel::Player*>(_user.get()) != nullptr; }

bool Row::IsFriendBlocked() const {
  const auto* friendModel = dynamic_cast<const QVUserModel::Friend*>(_user.get());
  return friendModel && friendModel->IsBlocked;
}

// Writes to the shared model, so other holders of the same user see the change. It does nothing
// when the user is not a friend model.
void Row::SetIsFriendBlocked(bool blocked) {
  if (auto* friendModel = dynamic_cast<QVUserModel::Friend*>(_user.get())) friendModel->IsBlocked = blocked;
}

bool Row::IsNpcFriend() const {
  const auto* friendModel = dynamic_cast<const QVUserModel::Friend*>(_user.get());
  return friendModel && friendModel->ProfileType == QVUserModel::Friend::kNonPlayerProfileType;
}

// Sets all seven groups on each call, so a group left on by an earlier state cannot linger. The
// flags are positional: with only the fifth one true, the row shows just the inbox gift buttons.
void Row::SetContainers(bool stats, bool giftVisit, bool showHide, bool addFriend, bool inboxGift, bool inboxFriend,
                        bool ownProfile) {
  Show(PlayerStatsContainer, stats);
  Show(GiftVisitFriendContainer, giftVisit);
  Show(ShowHideFriendContainer, showHide);
  Show(AddFriendContainer, addFriend);
  Show(InboxGiftContainer, inboxGift);
  Show(InboxFriendContainer, inboxFriend);
  Show(PlayerProfileContainer, ownProfile);
}

// Find-friends use. Someone who is already a friend gets no add group. For others, a request that
// was already sent shows the added graphic instead of the add button, the same state
// OnAddFriendClicked produces.
void Row::Init(const std::shared_ptr<QVUserModel>& user, bool requestSent, UserCallback onVisit, UserCallback onAdd,
               UserCallback onReport) {
  SetUserInfo(user);
  _onVisitClicked = std::move(onVisit);
  _onAddFriendClicked = std::move(onAdd);
  _onReportFriendClicked = std::move(onReport);
  const bool isFriend = dynamic_cast<const QVUserModel::Friend*>(user.get()) != nullptr;
  SetContainers(true, false, false, !isFriend, false, false, false);
  Show(FriendAddedGraphic, requestSent);
  Show(AddButton, !requestSent);
}

// Stores no callbacks and shows no button group, only the stats on the tinted background that
// marks the player.
void Row::Init(const std::shared_ptr<QVUserModel>& user) {
  SetUserInfo(user);
  SetContainers(true, false, false, false, false, false, false);
  if (platform::UISprite* sprite = RowSprite.Get()) sprite->SetSpriteName(kOwnRowSprite);
}

// Friends-list use. The row starts with neither the gift/visit nor the show/hide group;
// SetShowHideUIActive switches one of them on later. The button states are set up first so they
// are right once a group appears.
void Row::Init(const std::shared_ptr<QVUserModel>& user, UserRowCallback onSendGift, UserCallback onVisit,
               BlockCallback onBlock, UserCallback onReport) {
  SetUserInfo(user);
  _onSendGiftClicked = std::move(onSendGift);
  _onVisitClicked = std::move(onVisit);
  _onBlockFriendClicked = std::move(onBlock);
  _onReportFriendClicked = std::move(onReport);
  UpdateShowHideButtonState();
  UpdateBlockButtonState();
  UpdateGiftButtonState();
  // Hides only the gift half of the gift/visit group for a non-player friend, so the visit button
  // remains when that group is shown.
  Show(GiftButtonContainer, !IsNpcFriend());
  SetContainers(true, false, false, false, false, false, IsOwnProfile());
  if (IsOwnProfile())
    if (platform::UISprite* sprite = RowSprite.Get()) sprite->SetSpriteName(kOwnRowSprite);
}

// Inbox gift use. The sender shown comes from the request, while collect and decline pass on the
// gift; the request itself is kept for reporting. A null request is logged by SetUserInfo, and the
// row still gets its gift buttons.
void Row::Init(const std::shared_ptr<QVGiftRequestModel>& giftRequest, const std::shared_ptr<QVGiftModel>& gift,
               GiftRowCallback onCollect, GiftRowCallback onDecline, GiftRequestRowCallback onBlockOrReport) {
  SetUserInfo(giftRequest ? giftRequest->From : nullptr);
  _giftRequest = giftRequest;
  _gift = gift;
  _onCollectGiftClicked = std::move(onCollect);
  _onGiftDeclined = std::move(onDecline);
  _onBlockOrReportGiftRequestClicked = std::move(onBlockOrReport);
  SetContainers(false, false, false, false, true, false, false);
}

// Inbox request use. The user is only for display: accept, decline, block and report all hand back
// the request model.
void Row::Init(const std::shared_ptr<QVUserModel>& user, const std::shared_ptr<QVFriendRequestModel>& request,
               RequestRowCallback onAccept, RequestRowCallback onDecline, RequestRowCallback onBlock,
               RequestRowCallback onBlockOrReport) {
  SetUserInfo(user);
  _friendRequestModel = request;
  _onAcceptRequestClicked = std::move(onAccept);
  _onDeclineRequestClicked = std::move(onDecline);
  _onBlockRequestClicked = std::move(onBlock);
  _onBlockOrReportFriendRequestClicked = std::move(onBlockOrReport);
  SetContainers(false, false, false, false, false, true, false);
}

// A null user is stored as well, so the type checks then answer false, but the labels and the
// picture keep what they showed before.
void Row::SetUserInfo(const std::shared_ptr<QVUserModel>& user) {
  _user = user;
  if (!user) {
    platform::EngineLog::LogError("[Nakama] Scroll item set user info to null");
    return;
  }
  Text(PlayerName, user->Name);
  Text(DragonPower, TextFormat::Format("{0:n0}", {FormatArg(user->DragonPower)}));
  Text(StarCount, std::to_string(user->StarCount));
  Component_NGUI_CampProfilePic* picture = ProfilePic.Get();
  if (!picture) return;
  picture->Init(user->ProfilePicUrl, nullptr);
  // Must come before the check below: the name turns blue wherever the frame is on, and a
  // non-player friend's frame has to be off by then to keep the normal colour.
  if (IsNpcFriend()) Show(picture->FbFrame, false);
  if (Shown(picture->FbFrame))
    if (platform::UILabel* name = PlayerName.Get()) name->SetColor(platform::Color{0.0f, 0.0f, 1.0f, 1.0f});
}

// Swaps between the gift/visit and the show/hide group. The player's own row ignores the call and
// so keeps its edit-profile group. The gift button is not refreshed here; that takes
// UpdateGiftButtonState.
void Row::SetShowHideUIActive(bool isActive) {
  if (IsOwnProfile()) return;
  EnableGiftVisitContainer(!isActive);
  Show(ShowHideFriendContainer, isActive);
  UpdateShowHideButtonState();
  UpdateBlockButtonState();
}

// Hiding takes effect at once. Showing goes through ShowAgainNextFrame when the scene host exists,
// so a caller must not expect the container to be visible right after the call; without a host it
// is shown directly.
void Row::EnableGiftVisitContainer(bool enable) {
  if (!enable) {
    Show(GiftVisitFriendContainer, false);
    return;
  }
  // On the scene-wide host: the container is shown again a frame later even when the row is busy.
  if (SceneAttachment* host = SceneAttachment::GetInstance())
    host->StartRoutine(ShowAgainNextFrame(GiftVisitFriendContainer));
  else
    Show(GiftVisitFriendContainer, true);
}

void Row::UpdateShowHideButtonState() {
  if (platform::UISprite* sprite = ShowHideButtonSprite.Get()) sprite->SetSpriteName("SimpleButtonRed");
  Text(ShowHideLabel, ScriptLocalization::Get("Script/Friend_Hide"));
}

// The button names what a press would do, not the current state: a blocked friend gets the green
// button with the unblock text, anyone else the orange one with the block text.
void Row::UpdateBlockButtonState() {
  const bool blocked = IsFriendBlocked();
  if (platform::UISprite* sprite = BlockButtonSprite.Get())
    sprite->SetSpriteName(blocked ? "SimpleButtonGreen" : "SimpleButtonOrange");
  Text(BlockLabel, ScriptLocalization::Get(blocked ? "Dialogs/Friend_Unblock_Button" : "Dialogs/Friend_Block_Button"));
}

// Exactly one of the three gift faces is on. With 3 gifts left and none sent to this user it is
// the available one; with 0 left it is the disabled one; once a gift was sent it is the sent one,
// whatever the count. Without a service the disabled face shows. The button accepts presses only
// in the available case.
void Row::UpdateGiftButtonState() {
  ISocialModuleFriendService* service = FriendService();
  const bool sent = service && service->HasUserBeenSentGift(_user);
  const bool available = !sent && _user && service && service->GetNumberOfGiftsLeftToSend() > 0;
  Show(GiftSentContainer, sent);
  Show(GiftAvailableContainer, available);
  Show(GiftDisabledContainer, !sent && !available);
  if (platform::UIButton* button = GiftingButton.Get()) button->SetIsEnabled(available);
}

// Plays two separate parts, each skipped when its handle is empty: a clone of the effect placed
// over the sent mark, and a green text above the gift button. It changes no gift state;
// UpdateGiftButtonState does that.
void Row::ShowGiftSentFX() {
  if (const platform::GameObject* fx = GiftFX.Get()) {
    platform::GameObject* copy = engine().Instantiate(*fx, &transform());
    if (const platform::GameObject* at = GiftSentContainer.Get()) copy->transform().SetPosition(at->transform().position());
    copy->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    StartRoutine(DestroyAfter(copy, 2.0f));
  }
  if (platform::GameObject* container = TextEffectContainer.Get()) {
    platform::GameObject* text = Child(*container, "GiftSentText");
    auto* label = text->AddComponent<platform::UILabel>();
    label->SetDepth(kDepth + 5);
    label->SetColor(platform::Color{0.0f, 1.0f, 0.0f, 1.0f});
    label->SetText(ScriptLocalization::Get("Dialogs/Friend_Sent_Button"));
    // The floating text lives 2 seconds.
    StartRoutine(DestroyAfter(text, 2.0f));
  }
}

// Asks the service again because the count may have dropped since the button was last updated, for
// instance through a gift sent from another row. The sent mark stops a second gift to the same
// user.
void Row::OnSendGiftClicked() {
  ISocialModuleFriendService* service = FriendService();
  if (!service || service->GetNumberOfGiftsLeftToSend() <= 0 || Shown(GiftSentContainer)) return;
  if (_onSendGiftClicked) _onSendGiftClicked(_user, *this);
}

void Row::OnVisitClicked() {
  if (_onVisitClicked) _onVisitClicked(_user);
}

// Switches to the added look before the owner is told and without waiting for a result, so the add
// button cannot be pressed twice.
void Row::OnAddFriendClicked() {
  Show(FriendAddedGraphic, true);
  Show(AddButton, false);
  if (_onAddFriendClicked) _onAddFriendClicked(_user);
}

// A forced collect differs only in being silent; the owner's callback runs either way. This lets
// many rows be collected in code without a sound for each.
void Row::OnCollectGiftClicked(bool forceCollect) {
  if (_onCollectGiftClicked) _onCollectGiftClicked(_gift, *this);
  if (!forceCollect) Play(SoundClipId::SFX_Friend_CollectGift);
}

void Row::OnGiftDeclined() {
  if (_onGiftDeclined) _onGiftDeclined(_gift, *this);
  Play(SoundClipId::SFX_Friend_ShowHideFriend);
}

void Row::OnAcceptFriendClicked() {
  if (_onAcceptRequestClicked) _onAcceptRequestClicked(_friendRequestModel, *this);
  Play(SoundClipId::SFX_Friend_AcceptFriend);
}

void Row::OnDeclineFriendClicked() {
  if (_onDeclineRequestClicked) _onDeclineRequestClicked(_friendRequestModel, *this);
  Play(SoundClipId::SFX_Friend_ShowHideFriend);
}

void Row::OnBlockFriendClicked() {
  if (_onBlockRequestClicked) _onBlockRequestClicked(_friendRequestModel, *this);
  Play(SoundClipId::SFX_Friend_ShowHideFriend);
}

void Row::OnProfileClicked() { QVFriendUtils::ShowEditProfilePopup(true, false); }

// With reporting enabled the row only asks: the callback gets the wanted state, and the model and
// button stay as they are. With it disabled the model and button flip first, and the callback gets
// the new state. For an unblocked friend both paths pass true.
void Row::OnToggleBlockFriendClicked() {
  if (AshvaleAppConfig::FRIEND_REPORTING_ENABLED()) {
    if (_onBlockFriendClicked) _onBlockFriendClicked(_user, !IsFriendBlocked());
  } else {
    SetIsFriendBlocked(!IsFriendBlocked());
    UpdateBlockButtonState();
    if (_onBlockFriendClicked) _onBlockFriendClicked(_user, IsFriendBlocked());
  }
  Play(SoundClipId::SFX_Friend_ShowHideFriend);
}

// Does nothing, not even a sound, when reporting is disabled or the row is a non-player friend or
// the player.
void Row::OnReportClicked() {
  if (!AshvaleAppConfig::FRIEND_REPORTING_ENABLED() || IsNpcFriend() || IsOwnProfile()) return;
  // The use of the row is told by which callback was stored. The inbox overloads leave the user
  // callback unset, so their rows fall through to the friend request and then the gift request; a
  // model must be present for a branch to be taken.
  if (_onReportFriendClicked && _user) {
    _onReportFriendClicked(_user);
  } else if (_onBlockOrReportFriendRequestClicked && _friendRequestModel) {
    _onBlockOrReportFriendRequestClicked(_friendRequestModel, *this);
  } else if (_onBlockOrReportGiftRequestClicked && _giftRequest) {
    _onBlockOrReportGiftRequestClicked(_giftRequest, *this);
  }
  Play(SoundClipId::SFX_Friend_ShowHideFriend);
}

}  // namespace ashvale
