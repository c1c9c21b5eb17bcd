#pragma once

// The wallet of the wallet tests with the reward managers' services recorded: a clock the test steps,
// the deferred event bus, an ads service whose fill and completion the test decides, the player-file
// saves, the experiment record, where the player is, the popups shown and the funnel events sent.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../WalletTestSupport.h"
#include "app/IAdsService.h"
#include "core/ExcelTextDataObject.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "economy/rewards/RewardServices.h"
#include "economy/rewards/W2EManager.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale::rewards_test {

// Fills when told to; a filled request completes only when the test says so.
class FakeAds final : public IAdsService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool CanShowRewardedVideo() const override { return fill; }
  void ShowRewardedVideo(const std::string& tag, BoxedValue data, RewardedVideoCallback callback) override {
    ++requests;
    if (!fill) return;
    pending.push_back({tag, std::move(data), std::move(callback)});
  }
  // Completes every pending video, as the ads service does on the main thread.
  void CompleteAll() {
    auto due = std::move(pending);
    pending.clear();
    for (auto& video : due) video.callback(video.tag, video.data);
  }

  struct Video {
    std::string tag;
    BoxedValue data;
    RewardedVideoCallback callback;
  };
  bool fill = true;
  int requests = 0;
  std::vector<Video> pending;
};

// A sheet of text cells; an empty text is an empty cell.
inline ExcelTextDataObject Sheet(std::initializer_list<std::vector<std::string>> rows) {
  ExcelTextDataObject sheet;
  for (const auto& row : rows) {
    std::vector<ExcelCellData> cells;
    for (const auto& text : row) cells.emplace_back(text);
    sheet.Rows.emplace_back(std::move(cells));
  }
  return sheet;
}

struct FunnelEvent {
  std::string type;
  std::string step;
  std::int32_t gems = 0;
};

class RewardsFixture : public wallet_test::WalletFixture {
 protected:
  static constexpr std::int64_t kStart = 1'700'000'000;

  void SetUp() override {
    WalletFixture::SetUp();
    WalletServices wallet = Currencies::Services();
    wallet.isRenewableCurrency = [this](CurrencyID c) { return renewables.IsRenewableCurrency(c); };
    wallet.renewableHardCap = [this](CurrencyID c) { return renewables.GetCurrencyHardMax(c); };
    wallet.renewableSoftMax = [this](CurrencyID c) { return renewables.GetCurrencySoftMax(c); };
    wallet.raiseSystemEvent = [this](SystemEventType type, BoxedValue data) { bus.RaiseEvent(type, std::move(data)); };
    Wallet().SetServices(std::move(wallet));

    RewardServices services;
    services.now = [this] { return now; };
    services.w2eManager = [this] { return &w2e; };
    services.eventBus = [this] { return &bus; };
    services.ads = [this]() -> IAdsService* { return &ads; };
    services.savePlayerData = [this] { ++saves; };
    services.w2eExperimentData = [this] { return experiment; };
    services.inAHomeArea = [this] { return inCamp; };
    services.canMakePurchase = [this] { return purchasesAllowed; };
    services.showNotEnoughPremiumCurrency = [this](bool) { ++notEnoughGems; };
    services.showPopup = [this](std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
      popups.push_back(std::move(definition));
      popupModes.push_back(mode);
    };
    services.sendRewardedFunnelEvent = [this](const std::string& type, const std::string& step, std::int32_t gems) {
      funnel.push_back({type, step, gems});
    };
    services.fetchSheet = [this](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      const auto it = sheets.find(std::string(name));
      return it == sheets.end() ? nullptr : it->second;
    };
    *rewardServices = std::move(services);
  }

  void TearDown() override {
    *rewardServices = RewardServices{};
    WalletFixture::TearDown();
  }

  // Two deferred passes deliver what was raised.
  void DeliverEvents() {
    bus.ProcessSystemEvents();
    bus.ProcessSystemEvents();
  }

  // Every place on, with the sheet's configurations.
  static W2EExperimentData AllOn() {
    W2EFeatureExperimentData on;
    on.Enabled = true;
    W2EExperimentData data;
    data.Enabled = true;
    data.DuplicateItems = on;
    data.QuestSkip = on;
    data.ChestRoom = on;
    data.RenewableCurrencyRefill = on;
    data.LiveEventBeaconMission = on;
    return data;
  }

  std::int64_t now = kStart;
  SystemEventManager<SystemEventType> bus;
  FakeAds ads;
  int saves = 0;
  std::optional<W2EExperimentData> experiment = AllOn();
  bool inCamp = true;
  int notEnoughGems = 0;
  std::vector<std::shared_ptr<ModalDialogDefinition>> popups;
  std::vector<PopupAdditionMode> popupModes;
  std::vector<FunnelEvent> funnel;
  std::map<std::string, std::shared_ptr<const ExcelTextDataObject>> sheets;
  // The services the managers are given, filled by the set-up.
  std::shared_ptr<RewardServices> rewardServices = std::make_shared<RewardServices>();
  W2EManager w2e{rewardServices};
  RenewableCurrencyManager renewables{&w2e, rewardServices};
};

}  // namespace ashvale::rewards_test
