#include "services/EngineCustomEventSender.h"

#include "platform/engine/Engine.h"
#include "services/Track.h"

namespace ashvale {

namespace {

bool InEditor() {
  platform::Engine* engine = platform::Engine::Current();
  return engine && engine->application().isEditor;
}

}  // namespace

void EngineCustomEventSender::Tessaroc_LevelWon_FirstTime(const std::string& levelID) {
  m_event.Set("level_id", levelID);
  SendCurrentEventData("LevelFirstWin");
}

void EngineCustomEventSender::Tessaroc_SpendGems(const std::string& spendOnID, std::int32_t spendAmount) {
  if (spendAmount < 1) return;
  m_event.Set("category", spendOnID);
  m_event.Set("gems", spendAmount);
  SendCurrentEventData("Spend_Gems");
}

void EngineCustomEventSender::Tessaroc_ItemBoughtForGems(const std::string& itemID) {
  m_event.Set("item_bought", itemID);
  SendCurrentEventData("Premium_Item_Purchase");
}

void EngineCustomEventSender::Tessaroc_Rating_PreDialog(const std::string& response) {
  m_event.Set("response", response);
  SendCurrentEventData("Rating_PreResponse");
}

void EngineCustomEventSender::Tessaroc_RatingDialog(const std::string& response) {
  m_event.Set("response", response);
  SendCurrentEventData("Rating_Response");
}

void EngineCustomEventSender::Tessaroc_UnirateError(const std::string& error) {
  m_event.Set("error_type", error);
  SendCurrentEventData("Rating_Error");
}

void EngineCustomEventSender::Tessaroc_LoadLevel(const std::string& levelID, bool success) {
  if (TooManyRequestsReached) return;
  m_event.Set("level_id", levelID);
  m_event.Set("result", std::string(success ? "success" : "error"));
  SendCurrentEventData("Level_Load");
}

void EngineCustomEventSender::Tessaroc_GemPurchase(std::int32_t purchaseNumberOfAllTime,
                                                   std::int32_t numGemsPurchasedThisTime) {
  m_event.Set("purchase_number", purchaseNumberOfAllTime);
  m_event.Set("gems_bought", numGemsPurchasedThisTime);
  SendCurrentEventData("Num_Purchases");
}

void EngineCustomEventSender::SendCurrentEventData(const std::string& eventName) {
  if (!Track::Disabled() && !InEditor()) {
    platform::EngineAnalytics::Parameters parameters;
    for (const auto& [key, value] : m_event) parameters.emplace_back(key, value);
    if (platform::EngineAnalytics::CustomEvent(eventName, parameters) ==
        platform::EngineAnalytics::Result::TooManyRequests)
      TooManyRequestsReached = true;
  }
  m_event.Clear();
}

void EngineCustomEventSender::Reset() {
  m_event.Clear();
  TooManyRequestsReached = false;
}

}  // namespace ashvale
