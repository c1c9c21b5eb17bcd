#include "features/flybyshops/PurchasableMatchObjectView.h"

#include <string>
#include <string_view>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "economy/Currencies.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "net/Logger.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

Logger& ViewLog() {
  static Logger& logger = Logger::Factory::Create("PurchasableMatchObjectView");
  return logger;
}

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

// The rarity's member name, the state the rarity switch carries for it.
std::string_view RarityName(RarityID id) {
  switch (id) {
    case RarityID::NONE: return "NONE";
    case RarityID::Common: return "Common";
    case RarityID::Uncommon: return "Uncommon";
    case RarityID::Rare: return "Rare";
    case RarityID::Epic: return "Epic";
    case RarityID::Legendary: return "Legendary";
    case RarityID::Mythical: return "Mythical";
    case RarityID::Premium: return "Premium";
    case RarityID::Event: return "Event";
  }
  return "NONE";
}

}  // namespace

PurchasableMatchObjectView::~PurchasableMatchObjectView() { Unsubscribe(); }

void PurchasableMatchObjectView::Init(std::shared_ptr<const MatchObjectDefinition> definition, std::int32_t cost,
                                      CurrencyID currency, bool purchased, Callback onPurchaseClicked, Callback onInfoClicked,
                                      std::int32_t index, EventsSource events) {
  _matchObjectDefinition = std::move(definition);
  _cost = cost;
  _costCurrency = currency;
  _purchased = purchased;
  _onPurchaseClicked = std::move(onPurchaseClicked);
  _onInfoClicked = std::move(onInfoClicked);
  _index = index;
  Render();
  Unsubscribe();
  m_events = std::move(events);
  if (Events* bus = m_events ? m_events() : nullptr) {
    bus->Subscribe(SystemEventType::CurrencyChanged,
                   Events::SystemEventListener::Bind<&PurchasableMatchObjectView::OnCurrencyChanged>(this));
    m_subscribed = true;
  }
}

void PurchasableMatchObjectView::Unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  // At shutdown the bus may be gone before the view: nothing is left to leave then.
  if (Events* bus = m_events ? m_events() : nullptr)
    bus->Unsubscribe(SystemEventType::CurrencyChanged,
                     Events::SystemEventListener::Bind<&PurchasableMatchObjectView::OnCurrencyChanged>(this));
}

void PurchasableMatchObjectView::OnDestroy() { Unsubscribe(); }

void PurchasableMatchObjectView::Render() {
  RenderPurchaseButton();
  if (!_matchObjectDefinition) return;
  const MatchObjectDefinition& definition = *_matchObjectDefinition;
  if (StateSwitch* rarity = RaritySwitch.Get())
    rarity->SetState(std::string(RarityName(definition.Rarity ? definition.Rarity->Rareness : RarityID::NONE)));
  if (Component_UGUI_DrawnObjectIcon* icon = WorldIcon.Get())
    icon->CreateLayeredObject(definition.PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                              Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  SetText(ItemName, definition.NameShort());
  const std::string category = definition.DisplayCategory();
  SetText(ItemDetails, category.empty() ? definition.GetVisibleLevelText() : category);
}

void PurchasableMatchObjectView::RenderPurchaseButton() {
  if (StateSwitch* state = ButtonStateSwitch.Get()) state->SetState(_purchased ? "SoldOut" : _cost > 0 ? "ForSale" : "Free");
  SetText(ButtonLabel, std::to_string(_cost));
  if (_costCurrency != CurrencyID::Premium) {
    if (platform::TextLabel* label = ButtonLabel.Get())
      label->SetColor(Currencies::CanAfford(_costCurrency, _cost) ? Currencies::Color_CurrencyText_ShopV2
                                                                  : Currencies::Color_CurrencyTextUnaffordable_ShopV2);
  }
  if (StateSwitch* icon = ButtonIconSwitch.Get()) icon->SetState(CurrencyIDName(_costCurrency));
}

void PurchasableMatchObjectView::OnPurchased() {
  _purchased = true;
  RenderPurchaseButton();
}

void PurchasableMatchObjectView::OnPurchaseClicked() {
  // The slot is sold out only once its owner says the purchase happened.
  if (_purchased) return;
  if (_onPurchaseClicked) _onPurchaseClicked(_index, _matchObjectDefinition);
  Render();
}

void PurchasableMatchObjectView::OnInfoButtonClicked() {
  if (_onInfoClicked) _onInfoClicked(_index, _matchObjectDefinition);
}

void PurchasableMatchObjectView::OnCurrencyChanged(Events::SystemEvent event) {
  const CurrencyID* currency = event.Data.As<CurrencyID>();
  if (!currency) {
    ViewLog().Error("currency changed event with bad data");
    return;
  }
  if (*currency == _costCurrency) RenderPurchaseButton();
}

}  // namespace ashvale
