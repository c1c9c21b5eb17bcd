#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/CurrencyID.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class MatchObjectDefinition;
class StateSwitch;

// One sale slot of a screen selling single board objects: the object's picture, name, details and
// rarity and a buy button showing the price, "Free" or sold out, its price coloured by what the
// wallet can pay (gem prices keep the template's colour).
class PurchasableMatchObjectView final : public platform::Component {
 public:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  // The event bus while it lives; none once its owner (the game root) is gone.
  using EventsSource = std::function<Events*()>;
  using Callback = std::function<void(std::int32_t index, const std::shared_ptr<const MatchObjectDefinition>& definition)>;

  PurchasableMatchObjectView() : platform::Component(platform::Ticks::None) {}
  ~PurchasableMatchObjectView() override;

  // Keeps everything, draws, and follows the wallet's changes through the events (when given).
  void Init(std::shared_ptr<const MatchObjectDefinition> definition, std::int32_t cost, CurrencyID currency, bool purchased,
            Callback onPurchaseClicked, Callback onInfoClicked, std::int32_t index, EventsSource events = {});
  void Render();
  // The owner's word that the purchase has happened: sold out.
  void OnPurchased();
  void OnPurchaseClicked();
  void OnInfoButtonClicked();
  // Stops following the wallet (the owner closes before the view is destroyed).
  void Unsubscribe();

  platform::Handle<StateSwitch> ButtonStateSwitch;
  platform::Handle<platform::TextLabel> ButtonLabel;
  platform::Handle<StateSwitch> ButtonIconSwitch;
  platform::Handle<Component_UGUI_DrawnObjectIcon> WorldIcon;
  platform::Handle<platform::TextLabel> ItemName;
  platform::Handle<platform::TextLabel> ItemDetails;
  platform::Handle<StateSwitch> RaritySwitch;

  bool Purchased() const { return _purchased; }

 protected:
  void OnDestroy() override;

 private:
  void RenderPurchaseButton();
  void OnCurrencyChanged(Events::SystemEvent event);

  std::int32_t _index = 0;
  std::shared_ptr<const MatchObjectDefinition> _matchObjectDefinition;
  std::int32_t _cost = 0;
  CurrencyID _costCurrency = CurrencyID::Premium;
  bool _purchased = false;
  Callback _onPurchaseClicked;
  Callback _onInfoClicked;
  EventsSource m_events;
  bool m_subscribed = false;
};

}  // namespace ashvale
