#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/flybyshops/FlyByShopsData.h"
#include "features/flybyshops/FlyByShopOfferHost.h"
#include "features/flybyshops/FlyByShopPositions.h"

namespace ashvale {

class MatchObjectDefinition;
class SaveData_FlyByShop_SetOffer;

enum class FlyBySetOfferLocation : std::int32_t { Camp = 0, Event = 1 };

// What every fly-by offer shares: its feature config (shared with the manager) and the level-start
// wait.
class FlyByShopBaseOffer {
 public:
  explicit FlyByShopBaseOffer(FlyByShopOfferHost& manager) : m_manager(manager) {}
  virtual ~FlyByShopBaseOffer() = default;

  // A level has loaded: no new offer before LevelCooldownInSeconds of real time.
  virtual void OnLevelLoaded();
  virtual void OnBeginSceneTransition() {}

  std::int32_t DragonPowerUnlockRequirement() const;
  bool IsDragonPowerUnlocked() const;
  const FlyByShopConfig* Config() const { return FeatureConfig && FeatureConfig->Config ? FeatureConfig->Config.get() : nullptr; }

  std::shared_ptr<FlyByShopFeatureConfig> FeatureConfig;

 protected:
  FlyByShopOfferHost& _manager() const { return m_manager; }

  float _canUpdateAfter = 0.0f;
  bool _didFirstLevelLoad = false;

 private:
  FlyByShopOfferHost& m_manager;
};

// The set offer of one location: one more piece of a kind already on the board, hovering over its
// group. Its state lives in its save record, so an active offer survives a restart.
class FlyByShopSetOffer final : public FlyByShopBaseOffer {
 public:
  explicit FlyByShopSetOffer(FlyByShopOfferHost& manager);

  void Init(std::shared_ptr<SaveData_FlyByShop_SetOffer> saveData, FlyBySetOfferLocation location,
            std::shared_ptr<FlyByShopFeatureConfig> featureConfig);
  void Update(float deltaTime);
  void SetupOffer(const std::shared_ptr<const MatchObjectDefinition>& definition, std::optional<FlyByGridCell> cell);
  // Buys the offered object; true when it was granted.
  bool Purchase();
  void SendFunnelEvent(const std::string& step);
  void OnVisualOffscreen();

  // The gem price for the location (0 while the free first offer is unused is not applied here).
  std::int32_t Price() const;
  bool IsFree() const;
  bool IsCurrentLocationValid() const;
  // How many objects of the offered kind stand validly on the board, counted up to the limit; none
  // when the board has no list of that kind.
  std::optional<std::int32_t> OwnedOnBoard(std::int32_t limit) const;

  FlyBySetOfferLocation Location() const { return _location; }
  const std::shared_ptr<SaveData_FlyByShop_SetOffer>& SaveData() const { return m_saveData; }
  const std::shared_ptr<const MatchObjectDefinition>& MatchObjectDefinition() const { return m_definition; }
  bool HasVisual() const { return m_hasParachute; }

 private:
  void CheckForNewEvent();
  void ResetData();
  void OnFirstUpdate();
  void StartGeneration();
  void OnGenerated(bool found);
  void CreateParachute(bool flyIn);
  void RemoveParachute();
  void EnterCooldownState(bool expired, bool save = true);
  void Resolve();

  std::shared_ptr<SaveData_FlyByShop_SetOffer> m_saveData;
  std::shared_ptr<const ashvale::MatchObjectDefinition> m_definition;
  FlyBySetOfferLocation _location = FlyBySetOfferLocation::Camp;
  bool m_hasParachute = false;
  std::vector<std::string> _scratchKeys;
};

}  // namespace ashvale
