#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "features/liveevents/QVLiveEventResponse.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

class Modal_FinalEventMissionReward_Item;

// One offer of the several-offers dialog: its pack number, price and discount, its event-level and
// camp rewards, and its buy button (enabled while the offer is not bought; the dialog stays open).
class Component_EventOffer_Item final : public platform::Component {
 public:
  Component_EventOffer_Item() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::UILabel> PackLabel;
  platform::Handle<platform::UILabel> PriceLabel;
  platform::Handle<platform::UILabel> DiscountLabel;
  platform::Handle<platform::UIButton> BuyButton;
  std::vector<platform::Handle<Modal_FinalEventMissionReward_Item>> EventRewards;
  std::vector<platform::Handle<Modal_FinalEventMissionReward_Item>> CampRewards;

  void SetItem(const QVEventOffer& offer, int index);
  void Purchase();

 private:
  std::optional<QVEventOffer> _offer;
};

// The single offer ("ModalEventOffer"): its rewards, price and discount, and a buy button that hides
// the dialog and starts the purchase.
class Component_NGUI_ModalSingleEventOffer final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalEventOffer";
  platform::Handle<platform::UILabel> TimeLeft;
  platform::Handle<platform::UIGrid> RewardContainer;
  platform::Handle<platform::UILabel> PriceLabel;
  platform::Handle<platform::UILabel> DiscountLabel;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Purchase();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<QVEventOffer> _offer;
  platform::RoutineHandle _timer;
};

// The several offers ("ModalEventDoubleOffer"): one offer item per offer.
class Component_NGUI_ModalDoubleEventOffer final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalEventDoubleOffer";
  platform::Handle<platform::UILabel> TimeLeft;
  platform::Handle<platform::UIGrid> OfferContainer;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::RoutineHandle _timer;
};

// The sticky-rewards dialog of the older competition events: deprecated, it only says so.
class Component_NGUI_ModalStickyRewards final : public platform::Component {
 public:
  Component_NGUI_ModalStickyRewards() : platform::Component(platform::Ticks::None) {}

 protected:
  void Awake() override;
};

// The templates of both offer dialogs.
void RegisterEventOfferDialogTemplates(platform::Engine& engine);

}  // namespace ashvale
