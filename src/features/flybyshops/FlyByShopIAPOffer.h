#pragma once

#include <memory>
#include <string>

#include "features/flybyshops/FlyByShopItemsOffer.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;
class SaveData_FlyByShops;

// One gem pack of the catalogue for real money, through the store. Its cooldown and the pack offered
// last live in the manager's fly-by record.
class FlyByShopIAPOffer final : public FlyByShopOrbOffer {
 public:
  using Pack = std::shared_ptr<PremiumCurrencyPackDefinition>;

  explicit FlyByShopIAPOffer(FlyByShopOfferHost& manager);

  void Init(std::shared_ptr<SaveData_FlyByShops> saveData, std::shared_ptr<FlyByShopFeatureConfig> featureConfig);
  void SetupOffer(const Pack& pack) { PremiumCurrencyPackDefinition = pack; }
  // Starts the store's purchase of the pack (a subscription asks for confirmation first) and ends the
  // offer; nothing while the store cannot sell.
  void Purchase();
  void SendFunnelEvent(const std::string& step, const Pack& pack = nullptr);
  void OnVisualOffScreen() override;
  bool DailyPassRunning() const;
  void SendStep(const std::string& step) override { SendFunnelEvent(step); }

  const std::shared_ptr<SaveData_FlyByShops>& SaveData() const { return m_saveData; }
  Pack PremiumCurrencyPackDefinition;

 protected:
  float* Cooldown() override;
  bool HasSaveData() const override { return m_saveData != nullptr; }
  void StartGeneration() override;
  const std::string* Prefab() const override;

 private:
  std::shared_ptr<SaveData_FlyByShops> m_saveData;
};

}  // namespace ashvale
