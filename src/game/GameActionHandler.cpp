#include "game/GameActionHandler.h"

#include "board/BoardActionSink.h"

namespace ashvale {

std::string ToString(GameActionTypeID id) {
  switch (id) {
#define ASHVALE_GAME_ACTION(name) \
  case GameActionTypeID::name:    \
    return #name;
    ASHVALE_GAME_ACTION(None)
    ASHVALE_GAME_ACTION(Create)
    ASHVALE_GAME_ACTION(Match)
    ASHVALE_GAME_ACTION(Match5Plus)
    ASHVALE_GAME_ACTION(Activate)
    ASHVALE_GAME_ACTION(DieFromTimeout)
    ASHVALE_GAME_ACTION(HealLandCell)
    ASHVALE_GAME_ACTION(HarvestFrom)
    ASHVALE_GAME_ACTION(DropDragonOn)
    ASHVALE_GAME_ACTION(HealDeadLandWithMatch)
    ASHVALE_GAME_ACTION(MatchOnDeadLand)
    ASHVALE_GAME_ACTION(KillZomblins)
    ASHVALE_GAME_ACTION(DestroyFromNoHP)
    ASHVALE_GAME_ACTION(HaveHealedLand)
    ASHVALE_GAME_ACTION(HealAllLand)
    ASHVALE_GAME_ACTION(Have)
    ASHVALE_GAME_ACTION(Score)
    ASHVALE_GAME_ACTION(DragonPower)
    ASHVALE_GAME_ACTION(PremiumLand)
    ASHVALE_GAME_ACTION(CloudDungeon)
    ASHVALE_GAME_ACTION(PremiumLand2)
    ASHVALE_GAME_ACTION(PremiumLand3)
    ASHVALE_GAME_ACTION(Match5Groups)
    ASHVALE_GAME_ACTION(MatchCombo)
    ASHVALE_GAME_ACTION(Build)
    ASHVALE_GAME_ACTION(Select)
    ASHVALE_GAME_ACTION(DupeJarOpened)
    ASHVALE_GAME_ACTION(FogUnloked)
    ASHVALE_GAME_ACTION(Debug)
    ASHVALE_GAME_ACTION(ActivateWishingWell)
    ASHVALE_GAME_ACTION(Match3)
    ASHVALE_GAME_ACTION(MoodPoints)
    ASHVALE_GAME_ACTION(ArcanePower)
    ASHVALE_GAME_ACTION(RelicDiscovery)
#undef ASHVALE_GAME_ACTION
  }
  return std::to_string(static_cast<std::int32_t>(id));
}

void GameActionHandler::RegisterAction(GameActionTypeID id, DrawnObject* target, std::int32_t actionCount) {
  if (OnAction.GetListenerCount() == 0) return;
  OnAction.Invoke(id, target, actionCount);
}

void GameActionHandler::ConnectBoard() {
  // The board's action numbers are the game's.
  BoardActionSink::Install([](BoardActionID action, DrawnObject* target, int count) {
    RegisterAction(static_cast<GameActionTypeID>(action), target, count);
  });
}

void GameActionHandler::DisconnectBoard() {
  BoardActionSink::Install(nullptr);
}

}  // namespace ashvale
