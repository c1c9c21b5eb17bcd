#pragma once

#include <cstdint>
#include <string>

#include "core/ContextSlot.h"
#include "core/UberDictionary.h"
#include "platform/engine/EngineAnalytics.h"

namespace ashvale {

// Builds the engine analytics' custom events: one parameter map, filled by one operation, handed to
// the engine while the player's data switch is on, and emptied after every send. The map and the
// too-many-requests mark are those of the game context in use, else the process ones. Main thread
// only.
class EngineCustomEventSender {
 public:
  static void Tessaroc_LevelWon_FirstTime(const std::string& levelID);
  // Nothing at all below one gem.
  static void Tessaroc_SpendGems(const std::string& spendOnID, std::int32_t spendAmount);
  static void Tessaroc_ItemBoughtForGems(const std::string& itemID);
  static void Tessaroc_Rating_PreDialog(const std::string& response);
  static void Tessaroc_RatingDialog(const std::string& response);
  static void Tessaroc_UnirateError(const std::string& error);
  // Nothing at all once the engine answered that too many requests were made, until the next
  // return from pause.
  static void Tessaroc_LoadLevel(const std::string& levelID, bool success);
  static void Tessaroc_GemPurchase(std::int32_t purchaseNumberOfAllTime, std::int32_t numGemsPurchasedThisTime);

  // Hands the filled map to the engine under the name (unless the switch is off or the game runs in
  // the editor), then empties it.
  static void SendCurrentEventData(const std::string& eventName);
  // The application returned from a pause: level loads are sent again.
  static void Application_UnSuspended() { Current().tooManyRequestsReached = false; }

  static bool IsTooManyRequestsReached() { return Current().tooManyRequestsReached; }
  static int PendingParameterCount() { return Current().event.Count(); }

  // What the sender keeps between calls; a new state has an empty map and may send level loads.
  struct State {
    UberDictionary<std::string, platform::EngineAnalytics::Value> event;
    bool tooManyRequestsReached = false;
  };

 private:
  static State& Current();
};

}  // namespace ashvale
