/*
 * Turns board actions into calls on subscribed listeners. The board library reports through a sink
 * that ConnectBoard points at RegisterAction, which walks a copy of the listener list and guards
 * each call by itself. ToString supplies the action's name for the error log.
 */
#include "game/GameActionHandler.h"

#include <exception>
#include <vector>

#include "board/BoardActionSink.h"
#include "core/QVError.h"
#include "net/Logger.h"

namespace ashvale {

std::string ToString(GameActionTypeID id) {
  switch (id) {
// The macro builds both the case label and the returned text from one token, so the two cannot
// drift apart. A new enum member needs a line in this list, or it comes out as a number.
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
  // Reached by values without a case, such as a board number of 40, which gives "40".
  return std::to_string(static_cast<std::int32_t>(id));
}

void GameActionHandler::RegisterAction(GameActionTypeID id, DrawnObject* target, std::int32_t actionCount) {
  // Leaves before the list is copied when nobody listens.
  if (OnAction.GetListenerCount() == 0) return;
  // The listener list as it stands now: a listener added or removed meanwhile counts from the next
  // action.
  const std::vector<ActionDelegate> listeners = OnAction.Listeners();
  for (const ActionDelegate& listener : listeners) {
    // The try sits inside the loop, so a throw ends one listener's call and not the delivery.
    try {
      listener(id, target, actionCount);
    } catch (const std::exception& error) {
      Log().Error("A listener of the game action {0} (count {1}) failed", ToString(id), actionCount, error);
    } catch (...) {
      // Something thrown that is not a std::exception has no what(), so its text is taken from the
      // current exception.
      Log().Error("A listener of the game action {0} (count {1}) failed: {2}", ToString(id), actionCount,
                  ExceptionText(std::current_exception()));
    }
  }
}

Logger& GameActionHandler::Log() {
  static Logger& s_log = Logger::Factory::Create<GameActionHandler>();
  return s_log;
}

void GameActionHandler::ConnectBoard() {
  // The board's action numbers are the game's.
  BoardActionSink::Install([](BoardActionID action, DrawnObject* target, int count) {
    // The cast checks no range: a number without an enum member still reaches the listeners.
    RegisterAction(static_cast<GameActionTypeID>(action), target, count);
  });
}

void GameActionHandler::DisconnectBoard() {
  // Only the board's link is cut; OnAction keeps its subscribers.
  BoardActionSink::Install(nullptr);
}

}  // namespace ashvale
