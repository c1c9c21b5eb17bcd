/*
 * Fills the visit's HUD from the visited user and handles its buttons. LoadCamp stores the user,
 * UpdateHUD copies the figures into the widgets, and UpdateInviteWidgets picks the invitation
 * widget by asking the friend service. The stored user is the state that the button handlers
 * share: once OnClick_QuitCamp drops it, inviting and reporting have no one to act on.
 */
#include "features/friendcamp/FriendCamp_UIEventHandler.h"

#include <string>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/QVUserModel.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/MusicManager.h"
#include "features/social/QVFriendUtils.h"
#include "game/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace ashvale {
namespace {

// Null when no friend service is registered; callers treat that as no invitation sent.
ISocialModuleFriendService* FriendService() {
  if (!ServiceLocator::Instance().HasService<ISocialModuleFriendService>()) return nullptr;
  return &QVServices::GetFriendService();
}

// Friendship is read from the object's dynamic type, not from a flag; a null user is no friend.
bool IsFriend(const std::shared_ptr<QVUserModel>& user) {
  return dynamic_cast<const QVUserModel::Friend*>(user.get()) != nullptr;
}

// The handle is resolved at each use, so a label that is unset or gone is skipped.
void SetText(const platform::Handle<platform::UILabel>& label, const std::string& text) {
  if (platform::UILabel* widget = label.Get()) widget->SetText(text);
}

void Show(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* widget = object.Get()) widget->SetActive(shown);
}

}  // namespace

void FriendCamp_UIEventHandler::LoadCamp(std::shared_ptr<QVUserModel> user, std::shared_ptr<QVFriendCamp> campData) {
  (void)campData;
  _friendUserModel = std::move(user);
  UpdateHUD();
}

void FriendCamp_UIEventHandler::UpdateHUD() {
  const QVUserModel* user = _friendUserModel.get();
  if (!user) return;
  SetText(nameLabel, user->CampName);
  SetText(scoreLabel, std::to_string(user->Score));
  SetText(starsLabel, std::to_string(user->StarCount));
  SetText(dragonPowerLabel, std::to_string(user->DragonPower));
  // The null second argument fits a visited player for whom only a picture address is passed on.
  if (Component_NGUI_CampProfilePic* photo = photoImage.Get()) photo->Init(user->ProfilePicUrl, nullptr);
  UpdateInviteWidgets();
}

// A friend sees neither widget, a stranger the button, and a stranger already invited the note in
// its place. Without a service the button shows.
void FriendCamp_UIEventHandler::UpdateInviteWidgets() {
  const bool nonFriend = !IsFriend(_friendUserModel);
  ISocialModuleFriendService* service = FriendService();
  const bool sent = nonFriend && service && _friendUserModel && service->HasInviteBeenSent(_friendUserModel);
  Show(inviteButton, nonFriend && !sent);
  Show(inviteSent, nonFriend && sent);
}

void FriendCamp_UIEventHandler::OnClick_QuitCamp() {
  // Dropped first, so a click that comes before the scene changes finds no user.
  _friendUserModel.reset();
  if (Game* game = Game::Instance()) game->Request_LoadHome();
  MusicManager::StopTrack();
}

void FriendCamp_UIEventHandler::OnClick_InviteFriendFromCamp() {
  // Switched before the service answers, which also keeps a second click away; on an error the
  // widgets are set again from what the service reports.
  Show(inviteButton, false);
  Show(inviteSent, true);
  ISocialModuleFriendService* service = FriendService();
  if (!service || !_friendUserModel) return;
  // The success callback holds the user itself, so the event names the invited player even after
  // the visit ended. The HUD is held by a handle, since it may be destroyed before the answer
  // comes.
  const std::shared_ptr<QVUserModel> user = _friendUserModel;
  const platform::Handle<FriendCamp_UIEventHandler> self(this);
  service->InviteFriend(
      user, kFriendSource,
      [user](const std::shared_ptr<QVFriendRequestModel>&) {
        QVAnalyticsHelper::SendFriendsEvent("add_friend", user->NimbrelId, user->Tag);
        AudioManager::Play(SoundClipId::SFX_Friend_AddFriend);
      },
      [self] {
        QVFriendUtils::ShowGenericError();
        if (FriendCamp_UIEventHandler* hud = self.Get()) hud->UpdateInviteWidgets();
      });
}

void FriendCamp_UIEventHandler::OnClick_ReportProfanity() {
  if (!AshvaleAppConfig::FRIEND_REPORTING_ENABLED() || !_friendUserModel) return;
  // A stranger gives null here and can be reported; only a friend with the non-player profile type
  // is turned away.
  const auto* npc = dynamic_cast<const QVUserModel::Friend*>(_friendUserModel.get());
  if (npc && npc->ProfileType == QVUserModel::Friend::kNonPlayerProfileType) return;
  (void)QVFriendUtils::ShowBlockOrReportUserPopup(_friendUserModel,
                                                  QVFriendUtils::GetDefaultBlockAction(_friendUserModel));
}

}  // namespace ashvale
