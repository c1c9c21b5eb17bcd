#pragma once

#include <map>
#include <memory>

#include "economy/EconTypes.h"
#include "features/royal_pass/ui/RoyalPassUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// What the gold pass gives this season (the coin and stone totals, the boosts, the season's texts)
// with the price of the "royal_pass" pack and the buy button; the activated mark instead of the
// button once the pass is owned. Hides itself when the season ends. While it exists it hears the
// store's result: a bought pass refreshes the season button and opens the celebration.
class Component_UGUI_ModalSeasonPurchase final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonPurchase";
  static constexpr const char* kPackId = "royal_pass";

  Component_UGUI_ModalSeasonPurchase() : UGUI_ModalDialog(platform::Ticks::Update) {}

  RoyalPassUI UI;
  platform::Handle<platform::TextLabel> LabelRewardsHeader, LabelRewardsBody, LabelBoostCompass, LabelBoostHarvest,
      LabelBoostWake, LabelBoostMove, LabelBoostAttack, LabelBoostResource;
  platform::Handle<platform::GameObject> ContainerRewardCoins;
  platform::Handle<platform::TextLabel> LabelRewardCoins;
  platform::Handle<platform::GameObject> ContainerRewardStones;
  platform::Handle<platform::TextLabel> LabelRewardStones;
  platform::Handle<platform::TextLabel> LabelHeader, LabelFooter, SeasonPrice;
  platform::Handle<platform::GameObject> ButtonBuy, Activated;
  platform::Handle<platform::GameObject> ContainerSeasonPurchaseImage, ContainerSeasonCreatureImage;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // Hides at once when the season had ended at its set-up.
  void Show() override;
  void Setup();
  void SetupWithSeasonBeacon();
  void OnBuyClicked();
  void OnCloseClicked();
  void OnPurchaseGoldPassSuccess();
  void OnPurchaseGoldPassFail(const std::string& message);

  const std::map<SeasonQuestRewardType, int>& RewardAmounts() const { return rewardAmounts; }

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  std::map<SeasonQuestRewardType, int> rewardAmounts;
  float _nextUpdate = 0.0f;
  bool _endedAtSetup = false;
  int _successListener = 0, _failListener = 0;
};

// The celebration after the gold pass was bought: the season's activation art; a tap anywhere after
// its delay (real time) closes it and opens the royal pass screen.
class Component_UGUI_ModalGoldPassActivated final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalGoldPassActivated";

  Component_UGUI_ModalGoldPassActivated() = default;

  RoyalPassUI UI;
  platform::Handle<platform::GameObject> DragonImageContainer;
  float TapActivateDelay = 1.0f;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnTappedAnywhere();

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);

 private:
  double _popupStartTime = 0.0;
};

}  // namespace ashvale
