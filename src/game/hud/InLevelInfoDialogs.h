#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/CurrencyID.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Currencies;

// A currency's information dialog: the amount against its cap (a cap of 0 reads as an empty bar),
// the gold-pass objects while the gold pass is on and, where the dialog has one, the line on how to
// get more dust, refreshed once a second.
class Component_UGUI_ModalCurrencyInfo : public UGUI_ModalDialog {
 public:
  explicit Component_UGUI_ModalCurrencyInfo(CurrencyID currency) : _currencyType(currency) {}

  CurrencyID _currencyType;
  platform::Handle<platform::TextLabel> _labelCurrentAmount;
  platform::Handle<platform::Slider> _sliderCurrencyBar;
  std::vector<platform::Handle<platform::GameObject>> _goldPassObjects;
  platform::Handle<platform::TextLabel> _labelHowTo;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void UpdateHowToText();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine UpdateTimer();
};

// The dust dialog: the dust's information, and a button to the dragon house's shop.
class Component_UGUI_ModalDust final : public Component_UGUI_ModalCurrencyInfo {
 public:
  // Opens the dragon-house menu on its shop tab. Unset: nothing opens.
  static inline std::function<void()> OpenDragonHouseShop;

  Component_UGUI_ModalDust() : Component_UGUI_ModalCurrencyInfo(CurrencyID::Dust) {}
  void Onclick_OpenShop();
};

// The chalice dialog: the count, the time to the next chalice (or the full text) and the refill
// button, pressable while the chalices are below their cap.
class Component_UGUI_ModalEnergyInfo final : public UGUI_ModalDialog {
 public:
  Component_UGUI_ModalEnergyInfo() : UGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::TextLabel> EnergyCount;
  platform::Handle<platform::TextLabel> EnergyCountdown;
  platform::Handle<platform::TextLabel> GoldenPassBuffPercentage;
  platform::Handle<platform::Button> ButtonRefill;
  std::vector<platform::Handle<platform::GameObject>> GoldPassObjects;
  // The wallet whose next chalice the countdown shows (the one bound when the dialog was built).
  Currencies* Wallet = nullptr;

  // The wallet the dialogs built from now on count down from (bound by the game root).
  static void UseWallet(std::function<Currencies*()> wallet) { s_wallet = std::move(wallet); }
  static Currencies* BoundWallet() { return s_wallet ? s_wallet() : nullptr; }

  void Event_OkayClicked();
  void Event_RefillClicked();

 protected:
  void Start() override;
  void Update() override;

 private:
  static inline std::function<Currencies*()> s_wallet;
};

// The templates of the five currency dialogs ("ModalCoins_UGUI", "ModalStone_UGUI",
// "ModalEnergy_UGUI", "ModalDust_UGUI" and a stand-in "ModalMoodPoint").
void RegisterCurrencyInfoDialogTemplates(platform::Engine& engine);

}  // namespace ashvale
