#include "features/friends/FriendScreens.h"

#include "features/friends/Component_NGUI_EditCampProfile.h"
#include "features/friends/Component_NGUI_FindFriendsTab.h"
#include "features/friends/Component_NGUI_FriendHub.h"
#include "features/friends/Component_NGUI_FriendsTab.h"
#include "features/friends/FriendGiftGrant.h"
#include "features/social/ModerationDialogs.h"
#include "features/social/QVFriendUtils.h"
#include "game/GameCustomCallServices.h"

namespace ashvale {

void FriendScreens::Install(platform::Engine& engine, PlayedBoard board, ModerationDialogs::DenGroups denGroups,
                            ProfanityFilterSource filter) {
  Component_NGUI_EditCampProfile::RegisterTemplates(engine, board, filter);
  Component_NGUI_FriendsTab::RegisterTemplates(engine);
  Component_NGUI_FindFriendsTab::RegisterTemplates(engine);
  // The camp HUD's hub button, the hub and its inbox tab and social dragon.
  Component_NGUI_FriendHubButton::RegisterTemplates(engine, board);
  FriendGiftGrant::GiftBoard = board;
  // The report, warning, ban and block dialogs, and the report manager's start with the services.
  ModerationDialogs::Install(engine, denGroups);
  GameCustomCallServices::SetShowEditProfilePopup([] { QVFriendUtils::ShowEditProfilePopup(false, true); });
}

}  // namespace ashvale
