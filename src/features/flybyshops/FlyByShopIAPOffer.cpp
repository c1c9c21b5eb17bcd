/*
 * Runs the life of the real-money gem pack offer: generating it, showing it, starting its purchase
 * and reporting its steps. A successful generation stores the cooldown and the pack's id in the
 * save record and makes the offer active; anything else puts it into cooldown for a retry. Outside
 * services are optional callbacks, tested before each call. Init has to supply the save record
 * before generation or the cooldown is used.
 */
#include "features/flybyshops/FlyByShopIAPOffer.h"

#include <exception>
#include <sstream>
#include <utility>

#include "features/flybyshops/FlyByShopsServices.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "save/records/SaveData_FlyByShops.h"

namespace ashvale {

FlyByShopIAPOffer::FlyByShopIAPOffer(FlyByShopOfferHost& manager) : FlyByShopOrbOffer(manager, FlyByShopFeature::IAPOffer) {}

void FlyByShopIAPOffer::Init(std::shared_ptr<SaveData_FlyByShops> saveData, std::shared_ptr<FlyByShopFeatureConfig> featureConfig) {
  m_saveData = std::move(saveData);
  FeatureConfig = std::move(featureConfig);
}

// Points into the save record, so a write through it changes the saved value directly. The record
// is not tested here; HasSaveData tells whether it is set.
float* FlyByShopIAPOffer::Cooldown() { return &m_saveData->IAPOfferCooldownRemaining; }

const std::string* FlyByShopIAPOffer::Prefab() const {
  const auto& misc = _manager().TuningMisc();
  return misc ? &misc->IAPOfferPrefab : nullptr;
}

void FlyByShopIAPOffer::StartGeneration() {
  const FlyByShopsServices& services = _manager().Services();
  try {
    // The pack is tested after GenerateIAPOffer, which receives this offer and can set the pack
    // through SetupOffer.
    if (_manager().GenerateIAPOffer(*this) && PremiumCurrencyPackDefinition && IsCurrentLocationValid()) {
      m_saveData->IAPOfferCooldownRemaining = static_cast<float>(Config() ? Config()->CooldownInSeconds : 0);
      m_saveData->IAPLastOfferId = PremiumCurrencyPackDefinition->SaveID;
      CreateVisual(false);
      _activatedAt = services.nowSynced ? services.nowSynced() : 0;
      ViewState = FlyByShopOfferState::Active;
      if (services.engineLog) services.engineLog("FlyByShops: the IAP offer is active: " + PremiumCurrencyPackDefinition->SaveID);
    } else {
      m_saveData->IAPOfferCooldownRemaining = RetryCooldown();
      ViewState = FlyByShopOfferState::Cooldown;
    }
    _manager().Save();
  } catch (const std::exception& exception) {
    // The exception ends here, and the offer falls back to cooldown even if it had already been
    // marked active.
    m_saveData->IAPOfferCooldownRemaining = RetryCooldown();
    ViewState = FlyByShopOfferState::Cooldown;
    if (services.recordException) services.recordException("FlyByShopsException", exception.what(), {});
  }
}

void FlyByShopIAPOffer::OnVisualOffScreen() {
  // Sent before the base call and the reset, because the event reads the current pack and state.
  SendFunnelEvent("expire");
  FlyByShopOrbOffer::OnVisualOffScreen();
  PremiumCurrencyPackDefinition.reset();
}

bool FlyByShopIAPOffer::DailyPassRunning() const {
  const FlyByShopsServices& services = _manager().Services();
  return services.dailyPassRunning && services.dailyPassRunning();
}

void FlyByShopIAPOffer::Purchase() {
  if (!_manager().CanShowIAP() || !PremiumCurrencyPackDefinition) return;
  const FlyByShopsServices& services = _manager().Services();
  if (PremiumCurrencyPackDefinition->IsSubscription()) {
    if (services.confirmSubscription) services.confirmSubscription(PremiumCurrencyPackDefinition);
  } else if (services.tryMakePurchase) {
    services.tryMakePurchase(PremiumCurrencyPackDefinition);
  }
  // The store grants the pack; the offer ends whatever the outcome.
  ViewState = FlyByShopOfferState::Cooldown;
  RemoveVisual();
}

void FlyByShopIAPOffer::SendFunnelEvent(const std::string& step, const Pack& pack) {
  const FlyByShopsServices& services = _manager().Services();
  if (!services.funnel || !m_saveData) return;
  std::map<std::string, std::string> fields;
  fields["type"] = "mystic_offer";
  fields["step"] = step;
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  fields["level"] = level ? *level : "null";
  // A pack passed in takes precedence over the offer's own; with neither, the pack fields are left
  // out.
  const Pack& shown = pack ? pack : PremiumCurrencyPackDefinition;
  if (shown) {
    fields["offer_id"] = shown->UnityID;
    std::ostringstream cost;
    cost << shown->Cost;
    fields["price"] = cost.str();
    if (step == "success") fields["item_id"] = shown->SaveID;
  }
  if (ViewState == FlyByShopOfferState::Cooldown && m_saveData->IAPOfferCooldownRemaining >= 0.0f) {
    // The cast drops the fraction: 59.9 is sent as "59".
    fields["cooldown_timer"] = std::to_string(static_cast<std::int64_t>(m_saveData->IAPOfferCooldownRemaining));
  } else if (ViewState == FlyByShopOfferState::Active) {
    // With a duration of 300, activation at 1000 and the clock at 1120, 180 seconds are left. A
    // negative result is not sent.
    const std::int64_t left = (Config() ? Config()->OfferDurationInSeconds : 0) + _activatedAt -
                              (services.nowSynced ? services.nowSynced() : 0);
    if (left >= 0) fields["time_left"] = std::to_string(left);
  }
  services.funnel(fields);
}

}  // namespace ashvale
