/*
 * Fills the item information popup, holds the purchase its buy button may run, and forwards
 * flying-icon requests to the game's doober. Setup replaces the whole purchase callback, and
 * BT_Buy uses it up, so each Setup allows one purchase at most. The flying icon copes with a
 * missing doober or target by reporting the landing straight away.
 */
#include "game/shopv2/ShopV2ItemInfoView.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "economy/Currencies.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/QVDoober.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void ShopV2_ItemInfoView::Setup(const ShopV2_ItemInfoParams& params, const std::optional<std::string>& overrideDescText) {
  // Cleared before the null check, so that a Setup without an object cannot leave the previous
  // item's purchase behind the button.
  _buyCallback = nullptr;
  const MatchObjectDefinition* object = params.MatchObjectDefinition.get();
  if (!object) return;
  if (Component_UGUI_DrawnObjectIcon* icon = Icon.Get()) {
    icon->gameObject().SetActive(true);
    icon->CreateLayeredObject(object->PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                              Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  }
  _buyCallback = params.BuyButtonCallback;

  // The heading is the category, or else the chain name. If both are empty the object's own name
  // moves up to the title and the name line is blanked, so it is not shown twice.
  std::string heading = object->DisplayCategory();
  if (heading.empty()) heading = object->ChainName();
  if (heading.empty()) {
    UIUtils::SafeSetText(Title.Get(), object->Name());
    UIUtils::SafeSetText(Name.Get(), "");
  } else {
    UIUtils::SafeSetText(Title.Get(), heading);
    UIUtils::SafeSetText(Name.Get(), object->Name());
  }
  UIUtils::SafeSetText(Rarity.Get(), object->Rarity ? ScriptLocalization::Get(object->Rarity->m_locKey_Name) : std::string());
  UIUtils::SafeSetText(Description.Get(), overrideDescText ? *overrideDescText : object->DescriptionShort_Base());

  const CurrencyID currency = params.CostCurrency;
  const bool hasCurrency = currency != static_cast<CurrencyID>(0);
  // A premium price stays white whatever the balance; other currencies must be affordable.
  // Currency value 0 takes the unaffordable colour.
  const bool white = hasCurrency && (currency == CurrencyID::Premium || Currencies::CanAfford(currency, params.CostAmount));
  for (const auto& handle : CostText)
    if (platform::TextLabel* label = handle.Get()) {
      label->SetText(std::to_string(params.CostAmount));
      label->SetColor(white ? platform::Color::White() : Currencies::Color_CurrencyTextUnaffordable_ShopV2);
    }
  UIUtils::SafeSetState(CostSwitch, CurrencyIDName(currency));
}

void ShopV2_ItemInfoView::ToggleContainer(bool active) {
  // Without a container of its own the popup toggles its whole game object.
  UIUtils::SafeSetActive(Container.Get() ? Container : platform::Handle<platform::GameObject>(&gameObject()), active);
}

void ShopV2_ItemInfoView::BT_Buy() {
  ToggleContainer(false);
  // Once: the callback is taken before it runs.
  std::function<void()> buy = std::move(_buyCallback);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly for
  // HasBuyCallback and a second press. Doing this before the call also keeps a callback that the
  // purchase itself may set up.
  _buyCallback = nullptr;
  if (buy) buy();
}

// --- ShopV2_PurchaseDoober

void ShopV2_PurchaseDoober::ResetFlight() {
  if (QVDoober* doober = Doober.Get()) doober->Reset();
}

void ShopV2_PurchaseDoober::RenderObject(const std::string& prefabName) {
  if (QVDoober* doober = Doober.Get()) doober->Render(prefabName);
}

// A null target is passed on as null, which makes a following FlyFor land at once.
void ShopV2_PurchaseDoober::SetFlightTarget(platform::GameObject* target) {
  if (QVDoober* doober = Doober.Get()) doober->SetTarget(target ? target->GetComponent<platform::RectTransform>() : nullptr);
}

// With no doober or no target, landed runs inside this call, before it returns, and seconds is
// ignored. Callers must therefore have their state ready before calling.
void ShopV2_PurchaseDoober::FlyFor(float seconds, std::function<void()> landed) {
  QVDoober* doober = Doober.Get();
  if (!doober) {
    if (landed) landed();
    return;
  }
  // Without a target the doober does not fly; the item still lands.
  if (!doober->Target.Get()) {
    if (landed) landed();
    return;
  }
  (void)doober->Fly(seconds, std::move(landed));
}

}  // namespace ashvale
