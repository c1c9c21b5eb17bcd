#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class UILabel;
}

namespace ashvale {

// Widgets of the earlier competition events that remain in layouts: each only reports, when made,
// that the feature is gone.
class CompetitionEventButton final : public platform::Component {
 public:
  CompetitionEventButton() : platform::Component(platform::Ticks::None) {}
  static constexpr const char* kRetiredLine = "Competition events are deprecated!";

  platform::Handle<platform::UILabel> label, livesLeftLabel;
  platform::Handle<platform::GameObject> rays, timerBackground;

 protected:
  void Awake() override;
};

enum class QVBoosterType : std::int32_t { None = 0, ShovelSelected = 1, BombSelected = 2, SwapperSelected = 3 };

class QVBoosterButton_View final : public platform::Component {
 public:
  QVBoosterButton_View() : platform::Component(platform::Ticks::None) {}

  QVBoosterType boosterType = QVBoosterType::None;
  platform::Handle<platform::GameObject> selectedState, purchaseButton, rays;
  platform::Handle<platform::UILabel> quantityLabel;

 protected:
  void Awake() override;
};

class QVScorePuzzleBannerView final : public platform::Component {
 public:
  QVScorePuzzleBannerView() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> currentScore, bestScore;
  platform::Handle<platform::GameObject> newRecord;

 protected:
  void Awake() override;
};

// The lives counter: the player's lives, every frame.
class Currency_Lives final : public platform::Component {
 public:
  Currency_Lives() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::UILabel> label;

 protected:
  void Update() override;
};

// The older toolkit's booster shop: one booster or a bundle of five of the chosen kind for gems.
// Nothing in the game opens it.
class Component_NGUI_Modal_BoosterShop final : public platform::Component {
 public:
  static constexpr std::int32_t kBundleQuantity = 5;
  // What a purchase costs without a chosen kind: shovels for 5 gems.
  static constexpr std::int32_t kNoTypeCost = 5;

  Component_NGUI_Modal_BoosterShop() : platform::Component(platform::Ticks::None) {}

  // Per kind (shovel, bomb, swapper): its single offer, bundle offer, description and header.
  struct KindParts {
    platform::Handle<platform::GameObject> singleOffer, bundleOffer, description, header;
  };
  KindParts shovel, bomb, swapper;
  platform::Handle<platform::UILabel> singleCostLabel, bundleCostLabel;

  void Show(QVBoosterType type);
  void OnPurchaseSingleClicked();
  void OnPurchaseBundleClicked();
  void ClosePopup();

  QVBoosterType Type() const { return _type; }
  std::int32_t SingleCost() const;
  std::int32_t BundleCost() const;

 private:
  void Buy(std::int32_t quantity, std::int32_t cost);

  QVBoosterType _type = QVBoosterType::None;
};

}  // namespace ashvale
