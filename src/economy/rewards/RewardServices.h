#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AshvaleAppConfig.h"
#include "core/ExcelTextDataObject.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class IAdsService;
class ModalDialogDefinition;
class W2EManager;

// The experiment's switches and configuration choices for one watch-to-earn place (ids into the
// sheets; empty for the sheet's own choice).
struct W2EFeatureExperimentData {
  bool Enabled = false;
  std::string RateConfigId;
  std::string GemDiscountConfigId;
  std::string TimeDiscountConfigId;
};

// The watch-to-earn experiment record: the master switch and one record per place.
struct W2EExperimentData {
  bool Enabled = false;
  std::optional<W2EFeatureExperimentData> DuplicateItems;
  std::optional<W2EFeatureExperimentData> QuestSkip;
  std::optional<W2EFeatureExperimentData> ChestRoom;
  std::optional<W2EFeatureExperimentData> RenewableCurrencyRefill;
  std::optional<W2EFeatureExperimentData> LiveEventBeaconMission;
};

// What the watch-to-earn rewards and the renewable currencies ask of the game: the synchronised
// clock, the static sheets, the deferred event bus, the ads service, the player file's save, the
// experiments, where the player is, the purchase switch, the gem shop, the popup queue and the
// analytics. The game installs them at start-up; until then the clock is QVDate's, no sheet exists,
// no event is delivered, there is no ad, nothing is saved or experimented, purchases are allowed
// and the popup queue and analytics are the real ones. Main thread only.
struct RewardServices {
  std::function<std::int64_t()> now;
  // The game root's watch-to-earn manager (the screen pieces ask it); none without a game root.
  std::function<W2EManager*()> w2eManager;
  std::function<std::shared_ptr<const ExcelTextDataObject>(std::string_view name)> fetchSheet;
  std::function<SystemEventManager<SystemEventType>*()> eventBus;
  std::function<IAdsService*()> ads;
  // Saves the player file now.
  std::function<void()> savePlayerData;
  // The watch-to-earn experiment record; none while there is no experiment configuration.
  std::function<std::optional<W2EExperimentData>()> w2eExperimentData;
  // The experiment variables that may override the renewable currencies' values.
  std::function<const AshvaleAppConfig::ExperimentOverrides*()> experiments;
  // A current level exists, has level data, and that data is a camp or dragon house.
  std::function<bool()> inAHomeArea;
  std::function<bool()> canMakePurchase;
  // The not-enough-gems flow; unset: the wallet's own.
  std::function<void(bool openShopAfterComplete)> showNotEnoughPremiumCurrency;
  std::function<void(std::shared_ptr<ModalDialogDefinition>, PopupAdditionMode)> showPopup;
  // "rewarded_funnel" of the place's stat key, the step and the gem amount (-1 for none).
  std::function<void(const std::string& type, const std::string& step, std::int32_t gemAmount)> sendRewardedFunnelEvent;

  // The services with nothing installed (a manager given none).
  static const RewardServices& None();

  std::int64_t Now() const;
  W2EManager* W2E() const { return w2eManager ? w2eManager() : nullptr; }
  std::shared_ptr<const ExcelTextDataObject> FetchSheet(std::string_view name) const {
    return fetchSheet ? fetchSheet(name) : nullptr;
  }
  SystemEventManager<SystemEventType>* EventBus() const { return eventBus ? eventBus() : nullptr; }
  IAdsService* Ads() const;
  void SavePlayerData() const {
    if (savePlayerData) savePlayerData();
  }
  std::optional<W2EExperimentData> W2EExperiment() const {
    return w2eExperimentData ? w2eExperimentData() : std::nullopt;
  }
  const AshvaleAppConfig::ExperimentOverrides* Experiments() const { return experiments ? experiments() : nullptr; }
  bool InAHomeArea() const { return inAHomeArea && inAHomeArea(); }
  bool CanMakePurchase() const { return !canMakePurchase || canMakePurchase(); }
  void ShowNotEnoughPremiumCurrency(bool openShopAfterComplete) const;
  void ShowPopup(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) const;
  void SendRewardedFunnelEvent(const std::string& type, const std::string& step, std::int32_t gemAmount) const;
};

}  // namespace ashvale
