#include "features/friends/FriendScreens.h"

#include "backend/social/QVFriendUtils.h"
#include "features/friends/Component_NGUI_EditCampProfile.h"
#include "features/friends/Component_NGUI_FindFriendsTab.h"
#include "features/friends/Component_NGUI_FriendsTab.h"
#include "game/GameCustomCallServices.h"

namespace ashvale {

void FriendScreens::Install(platform::Engine& engine) {
  Component_NGUI_EditCampProfile::RegisterTemplates(engine);
  Component_NGUI_FriendsTab::RegisterTemplates(engine);
  Component_NGUI_FindFriendsTab::RegisterTemplates(engine);
  GameCustomCallServices::SetShowEditProfilePopup([] { QVFriendUtils::ShowEditProfilePopup(false, true); });
}

}  // namespace ashvale
