// The flows many features share around the wallet: the player lacks gems, the chalice refill dialogs
// and the purchase behind them, and the currencies' translated names. Dialogs go through the popup
// queue; what the game knows (where the player is, the gem shops, the save) comes through the
// wallet's services.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "assets/audio/AudioManager.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* k_cannotSpendGemsChildTitle = "Script/Dialog_CannotSpendGemsChild_Title";
constexpr const char* k_cannotSpendGemsChildBody = "Script/Dialog_CannotSpendGemsChild_Body";
constexpr const char* k_notEnoughGemsTitle = "Script/Dialog_NotEnoughGems_Title";
constexpr const char* k_notEnoughGemsBody = "Script/Dialog_NotEnoughGems_Body";
constexpr const char* k_buttonHail = "Script/Button_Hail";
constexpr const char* k_refillChalicesTitle = "Script/Dialog_RefillChalices_Title";
constexpr const char* k_refillChalicesBody = "Script/Dialog_RefillChalices_Body";
constexpr const char* k_notEnoughChalicesTitle = "Script/Dialog_NotEnoughChalices_Title";
constexpr const char* k_notEnoughChalicesBodyA = "Script/Dialog_NotEnoughChalices_BodyA";
constexpr const char* k_notEnoughChalicesBodyB = "Script/Dialog_NotEnoughChalices_BodyB";
constexpr const char* k_shortcutToCampHeader = "Script/Dialog_NoEnergy_ShortcutToCamp_Header";
constexpr const char* k_shortcutToCampBody = "Script/Dialog_NoEnergy_ShortcutToCamp_Body";
constexpr const char* k_buttonPlayCamp = "Script/Button_PlayCamp";

// The confirm-purchase dialog that refills the chalices at today's price.
void ShowRefillConfirmation(std::string header, std::string body, std::function<void()> onCancel) {
  // The price goes to the preset as 32 bits while the cost is held in 64, so it is clamped before
  // the cast: -5 would show as 0 and 3000000000 as 2147483647. This figure is for display; the
  // charge works out its own cost once the player confirms.
  const std::int64_t cost = std::clamp<std::int64_t>(Currencies::CostToRefillEnergy(), 0, INT32_MAX);
  // Nothing is spent here: confirming runs Event_EnergyRefillPurchaseRequested, which charges and
  // fills. A null onCancel is passed on unchanged.
  PopupManager::Show(
      ModalDialogDefinition::Presets::PurchaseConfirmation(
          std::move(header), std::move(body), CurrencyID::Premium, static_cast<std::int32_t>(cost), true, nullptr,
          false, [] { Currencies::Event_EnergyRefillPurchaseRequested(); }, std::move(onCancel), nullptr),
      PopupAdditionMode::STACK);
}

// The chalice purchase effect over the HUD's chalice icon: the level HUD's in a level or the camp,
// the world map HUD's elsewhere; nothing when the icon or its widget is missing.
void ChalicePurchaseEffect() {
  platform::GameObject* icon = nullptr;
  // The level HUD decides the choice by existing: if its icon is gone, the world map icon is not
  // tried and the effect is dropped.
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) {
    icon = hud->Obj_ChaliceIcon.Get();
  } else if (const auto& worldMapIcon = Currencies::Services().worldMapChaliceIcon) {
    icon = worldMapIcon();
  }
  if (!icon) return;
  // The icon's sprite is the widget the effect is drawn over.
  platform::Component* widget = icon->GetComponent<platform::SpriteRenderer>();
  if (!widget) return;
  GlobalsSceneUtils::CreateParticlesOverUI(Currencies::k_chalicePurchaseParticles, *widget, &icon->transform());
}

}  // namespace

// Stops at the first outcome that fits: the service's own handler, a notice for a player who
// cannot make purchases, the gem shop at once, or a dialog that leads to the shop.
void Currencies::ShowNotEnoughPremiumCurrency(bool openUberShopAfterComplete) {
  // Stored before any branch because NotEnoughPremiumCurrency_ModalClosedCallback takes no
  // argument and may run much later, when the dialog closes. Each call overwrites the value of the
  // call before.
  Current()._openUberShopAfterComplete = openUberShopAfterComplete;
  const WalletServices& services = Services();
  if (services.showNotEnoughPremiumCurrency) {
    services.showNotEnoughPremiumCurrency(openUberShopAfterComplete);
    return;
  }
  if (!services.CanMakePurchase()) {
    // No callback is attached, so closing this notice leads to no shop.
    PopupManager::Show(
        ModalGeneric1ButtonDefinition::Presets::Simple1Button(ScriptLocalization::Get(k_cannotSpendGemsChildTitle),
                                                              ScriptLocalization::Get(k_cannotSpendGemsChildBody)),
        PopupAdditionMode::STACK);
    return;
  }
  // When either answer is yes the explanation is skipped and the callback runs directly, as though
  // the dialog had just been closed.
  if (WalletServices::Ask(services.shopV2Enabled) || WalletServices::Ask(services.inADragonHouseArea)) {
    NotEnoughPremiumCurrency_ModalClosedCallback();
    return;
  }
  PopupManager::Show(
      ModalGeneric1ButtonDefinition::Presets::Simple1Button(
          ScriptLocalization::Get(k_notEnoughGemsTitle), ScriptLocalization::Get(k_notEnoughGemsBody),
          ScriptLocalization::Get(k_buttonHail), true, [] { NotEnoughPremiumCurrency_ModalClosedCallback(); }, nullptr),
      PopupAdditionMode::STACK);
}

// The order sets the priority when several answers are yes: Arcadia, then the dragon house, then
// ShopV2. A place counts only when its opener is set as well, so a dragon house without an opener
// falls through to ShopV2 if that is enabled and has one, and otherwise to the premium shop
// dialog.
void Currencies::NotEnoughPremiumCurrency_ModalClosedCallback() {
  const WalletServices& services = Services();
  if (WalletServices::Ask(services.inArcadiaLevel) && services.openArcadiaGemShop) {
    services.openArcadiaGemShop(true);
  } else if (WalletServices::Ask(services.inADragonHouseArea) && services.openDragonHouseGemShop) {
    services.openDragonHouseGemShop();
  } else if (WalletServices::Ask(services.shopV2Enabled) && services.openShopV2Gems) {
    services.openShopV2Gems();
  } else {
    PopupManager::Show(ModalDialogDefinition::Create(k_premiumShopDialog), PopupAdditionMode::STACK);
  }
  if (Current()._openUberShopAfterComplete) UberShop::CloseShop();
}

// Does nothing when the chalices are full, so no gems are asked for a refill that adds none. The
// null cancel handler means that declining here brings no camp offer, unlike in
// ShowNotEnoughEnergyDialog.
void Currencies::ShowRefillEnergyDialog() {
  if (IsFull(CurrencyID::Energy)) return;
  ShowRefillConfirmation(ScriptLocalization::Get(k_refillChalicesTitle), ScriptLocalization::Get(k_refillChalicesBody),
                         nullptr);
}

// The needed amount is unused: the offer is a complete refill, whatever the shortage. The full
// check comes before the sound so that a full wallet stays silent.
void Currencies::ShowNotEnoughEnergyDialog(std::int64_t /*energyNeeded*/) {
  if (IsFull(CurrencyID::Energy)) return;
  AudioManager::Play(SoundClipId::SFX_ShowNeedChalices);
  ShowRefillConfirmation(
      ScriptLocalization::Get(k_notEnoughChalicesTitle),
      ScriptLocalization::Get(k_notEnoughChalicesBodyA) + "\n" + ScriptLocalization::Get(k_notEnoughChalicesBodyB),
      [] { Event_BuyEnergyCancelledAfterNotEnoughEnergyDialog(); });
}

// Runs when the purchase is confirmed. The price is worked out again here, so a change in cost or
// gems while the dialog was open counts; if the gems no longer suffice, it returns without a
// message.
void Currencies::Event_EnergyRefillPurchaseRequested() {
  const Amount cost = CostToRefillEnergy();
  if (!CanAfford(CurrencyID::Premium, cost)) return;
  // The gems first: a refused charge hands out no chalices.
  const ChargeResult charged = Charge(CurrencyID::Premium, cost, EnumEconSpendType::BUY_ENERGY, nullptr);
  if (!charged.charged) {
    platform::EngineLog::LogError("Currencies: the chalice refill could not charge " + std::to_string(cost) +
                                  " gems; no chalices were given");
    return;
  }
  Fill(CurrencyID::Energy, EnumEconEarnType::BUY_ENERGY, nullptr);
  AudioManager::Play(SoundClipId::SFX_RefillEnergy);
  ChalicePurchaseEffect();
  // Both hooks are optional. The save comes after the charge and the fill so that it covers both;
  // saved between them, it could hold the spent gems without the chalices.
  const WalletServices& services = Services();
  if (services.saveEssentials) services.saveEssentials();
  if (services.trackSpendGemsRefillChalices) services.trackSpendGemsRefillChalices(cost);
}

// Offers a way to the camp to a player who declined the refill. Both answers must be yes: in the
// world, and with a camp unlocked to go to.
void Currencies::Event_BuyEnergyCancelledAfterNotEnoughEnergyDialog() {
  const WalletServices& services = Services();
  if (!WalletServices::Ask(services.inWorld) || !WalletServices::Ask(services.unlockedAnyCamps)) return;
  const auto& findDefinition = services.objectDefinition;
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get(k_shortcutToCampHeader), ScriptLocalization::Get(k_shortcutToCampBody),
                         ScriptLocalization::Get(k_buttonPlayCamp), true,
                         findDefinition ? findDefinition(k_goToCampFocalObject) : nullptr, false, nullptr,
                         [] { Event_BuyEnergyCancelledAfterNotEnoughEnergyDialog_PressedPlayCamp(); }),
                     PopupAdditionMode::STACK);
}

void Currencies::Event_BuyEnergyCancelledAfterNotEnoughEnergyDialog_PressedPlayCamp() {
  const auto& request = Services().requestLoadHome;
  if (request) request();
}

// Answers the translated name, although the method's name speaks of a key: Emblems with plural set
// looks up Script/Currency_Coins_Plural. Dust and DragonMission_Energy have one term for both
// numbers. A currency without a case here gives an empty string, so callers must be ready for
// that.
std::string Currencies::GetCurrencyLocKey(CurrencyID currencyType, bool plural) {
  const char* term = nullptr;
  switch (currencyType) {
    case CurrencyID::Emblems:
      term = plural ? "Script/Currency_Coins_Plural" : "Script/Currency_Coins_Singular";
      break;
    case CurrencyID::Stone:
      term = plural ? "Script/Currency_Stone_Plural" : "Script/Currency_Stone_Singular";
      break;
    case CurrencyID::Premium:
      term = plural ? "Script/Currency_Premium_Plural" : "Script/Currency_Premium_Singular";
      break;
    case CurrencyID::Energy:
      term = plural ? "Script/Currency_Energy_Plural" : "Script/Currency_Energy_Singular";
      break;
    case CurrencyID::Dust:
      term = "Script/Currency_Dust_Plural";
      break;
    case CurrencyID::DragonMission_Energy:
      term = "Script/DragonMissions_Energy";
      break;
    case CurrencyID::TreasureTower_Token:
      term = plural ? "Script/TreasureTower_Token_Plural" : "Script/TreasureTower_Token_Singular";
      break;
    default:
      break;
  }
  return term ? ScriptLocalization::Get(term) : std::string();
}

}  // namespace ashvale
