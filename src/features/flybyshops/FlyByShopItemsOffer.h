#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/flybyshops/FlyByShopPositions.h"
#include "features/flybyshops/FlyByShopSetOffer.h"
#include "save/records/SaveData_FlyByShops.h"

namespace ashvale {

class MatchObjectDefinition;
class SaveData_FlyByShop_ItemsOffer;

// One object of the items offer.
struct FlyByShopItemsOffer_Item {
  std::shared_ptr<const MatchObjectDefinition> OfferItem;
  bool Purchased = false;
  bool IsFree = false;
};

// What the items and IAP offers share beyond the base: the view state kept in memory, the orb and
// where it was last destroyed, the activation time, and the camp-only location test.
class FlyByShopOrbOffer : public FlyByShopBaseOffer {
 public:
  explicit FlyByShopOrbOffer(FlyByShopOfferHost& manager, FlyByShopFeature feature)
      : FlyByShopBaseOffer(manager), m_feature(feature) {}

  // Runs the base step, then re-creates the orb of an active offer where the old one was destroyed.
  void OnLevelLoaded() override;
  void OnBeginSceneTransition() override;
  void Update(float deltaTime, bool canActivate);
  // Creates the orb (in the home camp only); with useDestroyedPosition it starts where the last one was
  // destroyed.
  void CreateVisual(bool useDestroyedPosition);
  void VisualDestroyed(const FlyByWorldPosition& position);
  virtual void OnVisualOffScreen();

  FlyByShopOfferState ViewState = FlyByShopOfferState::Cooldown;
  bool IsCurrentLocationValid() const;
  bool HasVisual() const { return m_hasVisual; }
  FlyByShopFeature Feature() const { return m_feature; }
  // A funnel step of the offer's own analytics event.
  virtual void SendStep(const std::string& step) = 0;
  std::int64_t ActivatedAt() const { return _activatedAt; }

 protected:
  virtual float* Cooldown() = 0;
  virtual bool HasSaveData() const = 0;
  virtual void StartGeneration() = 0;
  virtual const std::string* Prefab() const = 0;
  virtual void OnVisualMissing() {}
  void RemoveVisual();
  float RetryCooldown() const;

  FlyByWorldPosition _visualDestroyedAt;
  std::int64_t _activatedAt = 0;

 private:
  FlyByShopFeature m_feature;
  bool m_hasVisual = false;
};

// Up to three single objects for gems, one of them possibly free. Bought objects wait in the saved
// purchase bubble and are dropped onto the board in one orb when the dialog closes.
class FlyByShopItemsOffer final : public FlyByShopOrbOffer {
 public:
  static constexpr std::int32_t NUM_ITEMS_IN_OFFER = 3;

  explicit FlyByShopItemsOffer(FlyByShopOfferHost& manager);

  void Init(std::shared_ptr<SaveData_FlyByShop_ItemsOffer> saveData, std::shared_ptr<FlyByShopFeatureConfig> featureConfig);
  // Buys the item at the index; true when it was bought.
  bool Purchase(std::int32_t index);
  // Drops the bubble's objects onto the board in one orb and saves.
  void BubbleRewards();
  void SendFunnelEvent(const std::string& step, const std::string& itemId = {}, const std::string& price = {});
  void OnVisualOffScreen() override;
  void SendStep(const std::string& step) override { SendFunnelEvent(step); }

  // The gem price of the item at the index (0 outside the offer).
  std::int32_t Price(std::size_t index) const;

  const std::shared_ptr<SaveData_FlyByShop_ItemsOffer>& SaveData() const { return m_saveData; }
  std::vector<FlyByShopItemsOffer_Item> Offers;

 protected:
  float* Cooldown() override;
  bool HasSaveData() const override { return m_saveData != nullptr; }
  void StartGeneration() override;
  const std::string* Prefab() const override;
  void OnVisualMissing() override;

 private:
  void OnGenerated(bool found);

  std::shared_ptr<SaveData_FlyByShop_ItemsOffer> m_saveData;
  std::vector<std::string> _scratchKeys;
};

}  // namespace ashvale
