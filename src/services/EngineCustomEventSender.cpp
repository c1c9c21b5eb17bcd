/*
 * Sends gameplay, gem and rating events to the engine's analytics. Each method puts its fields
 * into one shared pending event and then calls SendCurrentEventData, which sends and empties it.
 * Filling and sending must therefore stay paired, with no early return between them, or fields
 * would leak into the next event.
 */
#include "services/EngineCustomEventSender.h"

#include "platform/engine/Engine.h"
#include "services/Track.h"

namespace ashvale {

EngineCustomEventSender::State& EngineCustomEventSender::Current() { return ContextSlot<State>::Current(); }

namespace {

// Without an engine this is false, so that case alone does not hold an event back.
bool InEditor() {
  platform::Engine* engine = platform::Engine::Current();
  return engine && engine->application().isEditor;
}

}  // namespace

void EngineCustomEventSender::Tessaroc_LevelWon_FirstTime(const std::string& levelID) {
  Current().event.Set("level_id", levelID);
  SendCurrentEventData("LevelFirstWin");
}

void EngineCustomEventSender::Tessaroc_SpendGems(const std::string& spendOnID, std::int32_t spendAmount) {
  // Tested before the first Set, so a spend of 0 or less leaves the pending event untouched.
  if (spendAmount < 1) return;
  Current().event.Set("category", spendOnID);
  Current().event.Set("gems", spendAmount);
  SendCurrentEventData("Spend_Gems");
}

void EngineCustomEventSender::Tessaroc_ItemBoughtForGems(const std::string& itemID) {
  Current().event.Set("item_bought", itemID);
  SendCurrentEventData("Premium_Item_Purchase");
}

void EngineCustomEventSender::Tessaroc_Rating_PreDialog(const std::string& response) {
  Current().event.Set("response", response);
  SendCurrentEventData("Rating_PreResponse");
}

void EngineCustomEventSender::Tessaroc_RatingDialog(const std::string& response) {
  Current().event.Set("response", response);
  SendCurrentEventData("Rating_Response");
}

void EngineCustomEventSender::Tessaroc_UnirateError(const std::string& error) {
  Current().event.Set("error_type", error);
  SendCurrentEventData("Rating_Error");
}

void EngineCustomEventSender::Tessaroc_LoadLevel(const std::string& levelID, bool success) {
  // Only level loads stop once the engine has reported too many requests; the other events are
  // still tried.
  if (Current().tooManyRequestsReached) return;
  Current().event.Set("level_id", levelID);
  Current().event.Set("result", std::string(success ? "success" : "error"));
  SendCurrentEventData("Level_Load");
}

void EngineCustomEventSender::Tessaroc_GemPurchase(std::int32_t purchaseNumberOfAllTime,
                                                   std::int32_t numGemsPurchasedThisTime) {
  Current().event.Set("purchase_number", purchaseNumberOfAllTime);
  Current().event.Set("gems_bought", numGemsPurchasedThisTime);
  SendCurrentEventData("Num_Purchases");
}

// A refused event is not kept or retried; TooManyRequests only sets the flag that
// Tessaroc_LoadLevel reads.
void EngineCustomEventSender::SendCurrentEventData(const std::string& eventName) {
  if (!Track::Disabled() && !InEditor()) {
    platform::EngineAnalytics::Parameters parameters;
    for (const auto& [key, value] : Current().event) parameters.emplace_back(key, value);
    if (platform::EngineAnalytics::CustomEvent(eventName, parameters) ==
        platform::EngineAnalytics::Result::TooManyRequests)
      Current().tooManyRequestsReached = true;
  }
  // Runs even when tracking is disabled or in the editor. Otherwise the "result" of a level load
  // would travel with the next "LevelFirstWin".
  Current().event.Clear();
}

}  // namespace ashvale
