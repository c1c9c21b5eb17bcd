/*
 * Gives the den code its access to the game by filling in function hooks, so the dens ask for the
 * level state, the camp's power or the event bus without holding the game themselves. Install sets
 * the den utilities' services, the chat connection and the player data's den owner. StartAnalytics
 * comes later and adds the leave and delete reports to the group service's hooks.
 */
#include "game/GameDensHooks.h"

#include <memory>
#include <utility>

#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/EmojiConverter.h"
#include "backend/dens/chat/QVDensChat.h"
#include "core/QVTaskExtensions.h"
#include "platform/engine/EngineLog.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "game/GameBoardHooks.h"
#include "save/records/PlayerDataHooks.h"

namespace ashvale {

void GameDensHooks::Install(const GameRootLink& root) {
  // Works on a copy of the services already in place, so fields not set here keep their values;
  // the changes take effect together at SetServices.
  QVDenUtils::Services services = QVDenUtils::GetServices();
  services.inLevel = [] { return GameRoot::GameState() == GameStateID::InLevel; };
  services.campDragonPower = []() -> std::int32_t {
    // The context is read on each call, and without one the power counts as 0.
    const std::shared_ptr<const BoardContext> context = GameBoardHooks::Context();
    return context ? DrawnObject::GetCampDragonPower(*context) : 0;
  };
  services.deferredEvents = [root]() -> SystemEventManager<SystemEventType>* {
    GameRoot* game = root.Get();
    return game ? &game->SystemEventManager() : nullptr;
  };
  // The den texts refuse the chat's emoji; without the emoji table nothing is refused for it.
  services.containsEmoji = [](const std::u32string& text) {
    try {
      return EmojiConverter::ContainsEmoji(text);
    } catch (const std::exception& error) {
      platform::EngineLog::LogError(std::string("[Dens] ") + error.what());
      return false;
    }
  };
  QVDenUtils::SetServices(std::move(services));

  // The chat connects in the background once the player's den is known.
  QVNakamaGroupService::Hooks groupHooks = QVNakamaGroupService::GetHooks();
  groupHooks.connectToChat = [] { QVTaskExtensions::DoNotAwait(QVDensChat::ConnectToChat()); };
  QVNakamaGroupService::SetHooks(std::move(groupHooks));

  PlayerDataHooks::DenOwner owner;
  owner.densUnlocked = [] { return QVDenUtils::IsDensFeatureUnlocked(); };
  // The overload with an argument is the setter, the one without is the getter.
  owner.setDensUnlocked = [](bool unlocked) { QVDenUtils::IsDensFeatureUnlocked(unlocked); };
  // The player data persists the preferences once after all its den values.
  owner.storeClaimableDenChestLevel = [](std::int32_t level) { QVDenUtils::StoreClaimableDenChestLevel(level, false); };
  PlayerDataHooks::SetDenOwner(std::move(owner));
}

void GameDensHooks::StartAnalytics() {
  QVDenAnalyticsHelper::Subscribe(QVNakamaGroupService::Current());
  // Fetched again and not built blank, since a blank set would drop the connectToChat hook that
  // Install put there.
  QVNakamaGroupService::Hooks hooks = QVNakamaGroupService::GetHooks();
  hooks.trackDenLeave = [](RpcResponseCode code, const std::string& denId, const std::string& denName,
                           std::size_t members) { QVDenAnalyticsHelper::TrackDenLeave(code, denId, denName, members); };
  hooks.trackDenDelete = [](RpcResponseCode code, const std::string& denId, const std::string& denName) {
    QVDenAnalyticsHelper::TrackDenDelete(code, denId, denName);
  };
  QVNakamaGroupService::SetHooks(std::move(hooks));
}

}  // namespace ashvale
