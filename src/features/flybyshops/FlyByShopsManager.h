#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/flybyshops/FlyByShopIAPOffer.h"
#include "features/flybyshops/FlyByShopItemsOffer.h"
#include "features/flybyshops/FlyByShopOfferHost.h"
#include "features/flybyshops/FlyByShopSetOffer.h"
#include "features/flybyshops/FlyByShopsData.h"
#include "features/flybyshops/FlyByShopsServices.h"
#include "features/flybyshops/IAPOfferGenerator.h"
#include "features/flybyshops/ItemsOfferGenerator.h"
#include "features/flybyshops/SetOfferGenerator.h"

namespace ashvale {

class FlyByShopsIAPOfferExperimentData;
class FlyByShopsSetAndItemsOfferExperimentData;
class Logger;
class MatchObjectDefinition;
class PremiumCurrencyPackDefinition;
class SaveData_FlyByShops;
class SaveData_PurchaseBubble;
class SaveData_PlayerData;

// Owns the fly-by shops: their sheets, the player's fly-by record, the experiment switches, the
// three generators and the four offers (camp and event set offers, items offer, IAP offer), driven
// once a frame; the items and IAP offers are never active or generating together. Main thread only.
class FlyByShopsManager final : public FlyByShopOfferHost {
 public:
  static constexpr const char* kFlyByShopsTag = "flybyshops";
  static constexpr float kInitRetrySeconds = 10.0f;

  explicit FlyByShopsManager(FlyByShopsServices services);
  ~FlyByShopsManager() override;

  void Init();
  void Update(float deltaTime);

  bool IsAnyFlyByShopEnabled() const;
  bool IsCampSetOfferEnabled() const;
  bool IsEventSetOfferEnabled() const;
  bool IsItemsOfferEnabled() const;
  bool IsIAPOfferEnabled() const;
  // Purchases allowed, the store ready and idle, and IAP tags in the saved IAP experiment record.
  bool CanShowIAP() const override;
  bool IsEligibleFlyByItemDefinition(const MatchObjectDefinition* definition) const;
  bool IsEligibleCompleteSetItem(const MatchObjectDefinition* definition) const;
  // The experiment's factor of a cost (0: none).
  float GemCostFactor(std::int32_t kind) const;

  // The gem-pack catalogue's packs: those tagged "flybyshops" are kept for the IAP offer.
  void TryRegisterPremiumCurrencyPackDefinition(const std::shared_ptr<PremiumCurrencyPackDefinition>& pack);
  bool TryGetPremiumCurrencyPackDefinition(const std::string& id, std::shared_ptr<PremiumCurrencyPackDefinition>& pack) const;
  std::vector<std::string> GetValidIAPOfferTags() const;
  std::string GetLastIapOffer() const;
  // A real-money purchase of a fly-by pack completed: the IAP offer's "success" step with the pack.
  void MysticOfferPurchaseSuccess(const std::shared_ptr<PremiumCurrencyPackDefinition>& pack);

  void Save() override;
  void OnSave(SaveData_PlayerData& data);
  void OnLoad(const SaveData_PlayerData& data);
  // A level has loaded (each offer's level-start wait begins).
  void OnLevelLoaded();
  // New experiment assignments: adopt the config's records and their config ids.
  void OnVireqGameWideExperimentsLoaded();

  bool IsInitialized() const { return _isInitialized; }
  const std::optional<FlyByShopMiscData>& TuningMisc() const override { return m_data.TuningMisc; }
  const FlyByShopsData& Data() const { return m_data; }
  const std::shared_ptr<SaveData_FlyByShops>& SaveData() const { return m_saveData; }
  FlyByShopSetOffer* CampSetOffer() const { return m_campSetOffer.get(); }
  FlyByShopSetOffer* EventSetOffer() const { return m_eventSetOffer.get(); }
  FlyByShopItemsOffer* ItemsOffer() const { return m_itemsOffer.get(); }
  FlyByShopIAPOffer* IAPOffer() const { return m_iapOffer.get(); }
  SetOfferGenerator& SetOfferGenerator() { return m_setOfferGenerator; }
  ItemsOfferGenerator& ItemsOfferGenerator() { return m_itemsOfferGenerator; }
  IAPOfferGenerator& IAPOfferGenerator() { return m_iapOfferGenerator; }
  const FlyByShopsSetAndItemsOfferExperimentData* SetAndItemsOfferExperimentData() const;
  const FlyByShopsIAPOfferExperimentData* IAPOfferExperimentData() const;
  const FlyByShopsServices& Services() const override { return m_services; }
  bool GenerateIAPOffer(FlyByShopIAPOffer& offer) override { return m_iapOfferGenerator.GenerateOffer(offer); }
  void GenerateItemsOffer(FlyByShopItemsOffer& offer, Done done) override {
    m_itemsOfferGenerator.GenerateOffer(offer, std::move(done));
  }
  void GenerateSetOffer(FlyByShopSetOffer& offer, Done done) override {
    m_setOfferGenerator.GenerateOffer(offer, std::move(done));
  }
  static Logger& _log();

 private:
  bool AdoptKvData();
  void InitSaveData();
  void InitExperimentData();
  void ApplyConfigsFromVireq();
  void InitItemOffers();
  void LoadItems();
  void UpdateFlyByEligibleItems();
  // One slice of each generation in flight; an exception answers it false and is reported.
  void PumpGenerators();

  FlyByShopsServices m_services;
  FlyByShopsData m_data;
  ashvale::SetOfferGenerator m_setOfferGenerator;
  ashvale::ItemsOfferGenerator m_itemsOfferGenerator;
  ashvale::IAPOfferGenerator m_iapOfferGenerator;
  std::shared_ptr<SaveData_FlyByShops> m_saveData;
  std::unique_ptr<FlyByShopSetOffer> m_campSetOffer;
  std::unique_ptr<FlyByShopSetOffer> m_eventSetOffer;
  std::unique_ptr<FlyByShopItemsOffer> m_itemsOffer;
  std::unique_ptr<FlyByShopIAPOffer> m_iapOffer;
  // The experiment config's records as last adopted (the switches read these first).
  std::shared_ptr<FlyByShopsSetAndItemsOfferExperimentData> m_configSetAndItems;
  std::shared_ptr<FlyByShopsIAPOfferExperimentData> m_configIAP;
  bool _isInitialized = false;
  bool _didLoadItems = false;
  float m_nextInitAttempt = 0.0f;
  bool m_loggedMissingData = false;
};

}  // namespace ashvale
