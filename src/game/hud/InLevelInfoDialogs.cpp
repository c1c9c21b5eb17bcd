/*
 * Fills and builds the information dialogs that the HUD's currency buttons open. The coin, stone
 * and dust dialogs share one class, which writes amount, cap and bar once at initialisation; only
 * the dust dialog has a line that a routine keeps refreshing. The energy dialog is separate and
 * rereads its count, countdown and refill button on every update. Registration ties it together:
 * each template creates the component, then the labels and buttons, and stores them in the handles
 * that the methods read.
 */
#include "game/hud/InLevelInfoDialogs.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/TextFormat.h"
#include "core/TimeFormatUtils.h"
#include "core/Timer.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/hud/HUD_CurrencyButtons.h"
#include "game/hud/HudText.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/HUD_UpdatePoints.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

bool GoldPassActive() {
  return Currencies::Services().GoldPassActive();
}

// Switches the objects off as well as on, so it also corrects objects the template left active.
// The pass is read once per call; a change while the dialog is open shows only after another call.
void ShowWhileGoldPass(const std::vector<platform::Handle<platform::GameObject>>& objects) {
  const bool on = GoldPassActive();
  for (const auto& object : objects)
    if (platform::GameObject* o = object.Get()) o->SetActive(on);
}

platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 400.0f, 60.0f).AddComponent<platform::TextLabel>();
}

// The returned button is kept only where a dialog changes it later, as with the refill button; for
// the others the click listener is enough.
platform::Button* EngineButton(platform::GameObject& parent, const char* name, float x, float y,
                               platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 220.0f, 80.0f);
  child.AddComponent<platform::Image>();
  auto* button = child.AddComponent<platform::Button>();
  button->onClick().AddListener(onClick);
  return button;
}

platform::Slider* EngineSlider(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 400.0f, 40.0f);
  return child.AddComponent<platform::Slider>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Currency information

void Component_UGUI_ModalCurrencyInfo::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  ShowWhileGoldPass(_goldPassObjects);
  // Amount and cap are read here only, so the label and the bar keep these values until the dialog
  // is initialised again.
  const std::int64_t amount = Currencies::GetCurrencyAmount(_currencyType);
  // The cap includes the current boost. With 150 of 600 the bar below gets 0.25; both numbers
  // become doubles before the division, since whole-number division would give 0 for any amount
  // below the cap.
  const std::int64_t cap = Currencies::GetCurrencyCapWithBoost(_currencyType);
  if (platform::TextLabel* label = _labelCurrentAmount.Get())
    label->SetText(HUD_UpdatePoints::FormatGrouped(amount) + " / " + HUD_UpdatePoints::FormatGrouped(cap));
  // A cap of 0 (or below) has nothing to fill.
  if (platform::Slider* slider = _sliderCurrencyBar.Get())
    slider->SetValue(cap > 0 ? static_cast<float>(static_cast<double>(amount) / static_cast<double>(cap)) : 0.0f);
}

void Component_UGUI_ModalCurrencyInfo::OnEnable() {
  UGUI_ModalDialog::OnEnable();
  // The coin and stone dialogs bind no such label, so no timer runs for them.
  if (_labelHowTo.Get()) StartRoutine(UpdateTimer());
}

void Component_UGUI_ModalCurrencyInfo::OnDisable() {
  // The routine has no end of its own, and each enabling starts a new one; stopping here keeps it
  // to one loop at a time.
  StopAllRoutines();
  UGUI_ModalDialog::OnDisable();
}

platform::Routine Component_UGUI_ModalCurrencyInfo::UpdateTimer() {
  while (true) {
    // The text is set before the first wait, so the line is filled at once and not a second late.
    UpdateHowToText();
    co_await platform::WaitForSeconds{1.0f};
  }
}

void Component_UGUI_ModalCurrencyInfo::UpdateHowToText() {
  platform::TextLabel* label = _labelHowTo.Get();
  if (!label) return;
  // A bunny that is already visible makes the countdown pointless, so one or more of them switch
  // the line to the fixed text.
  if (DragonHouseManager::GetHouseBunniesSave().GetVisibleBunniesCount() > 0) {
    label->SetText(HudText("Dialogs/DragonDust_HowToGet_Bunny"));
    return;
  }
  // Asked for anew on each call and not counted down here, so a late refresh cannot make the shown
  // time drift.
  const std::int64_t seconds = DragonHouseManager::GetSecondsUntilNextDustBunnySpawn();
  label->SetText(TextFormat::Format(HudText("Dialogs/DragonDust_HowToGet"),
                                    TimeFormatUtils::Get2DigitsTimeFromSeconds(static_cast<float>(seconds))));
}

void Component_UGUI_ModalDust::Onclick_OpenShop() {
  // Closing comes first, so that it cannot take the newly opened shop with it. The hook is static
  // and does not depend on this dialog still being there. When it is unset, the popups close and
  // nothing follows.
  PopupManager::CloseAll();
  if (OpenDragonHouseShop) OpenDragonHouseShop();
}

// ---------------------------------------------------------------------------------------------
// Chalices

void Component_UGUI_ModalEnergyInfo::Start() {
  const bool goldPass = GoldPassActive();
  for (const auto& object : GoldPassObjects)
    if (platform::GameObject* o = object.Get()) o->SetActive(goldPass);
  platform::TextLabel* buff = GoldenPassBuffPercentage.Get();
  // Without the pass the label keeps its text; in the template it is a child of the gold-pass
  // object, which is hidden then.
  if (goldPass && buff) {
    // The boost is a factor, so 1.25 reads as +25%. Rounding comes before the cast because the
    // cast cuts off decimals: a factor stored as 1.1499999 would otherwise read +14% and not +15%.
    const double percent = std::nearbyint(
        (static_cast<double>(Currencies::Services().Boost(SeasonQuestRewardType::EnergyBoost)) - 1.0) * 100.0);
    buff->SetText("+" + std::to_string(static_cast<long long>(percent)) + "%");
  }
}

void Component_UGUI_ModalEnergyInfo::Update() {
  // Read once per update, so the countdown text and the refill button agree within it.
  const bool full = Currencies::IsFull(CurrencyID::Energy);
  if (platform::TextLabel* count = EnergyCount.Get())
    count->SetText(std::to_string(Currencies::GetCurrencyAmount(CurrencyID::Energy)));
  if (platform::TextLabel* countdown = EnergyCountdown.Get()) {
    // Full is tested first and wins over a timer that may still be set. When the energy is not
    // full and there is no wallet or no next time, the label keeps its last text.
    if (full) {
      countdown->SetText(HudText("Script/Dialog_Energy_Full"));
    } else if (Wallet && Wallet->NextEnergyTime) {
      countdown->SetText(Wallet->NextEnergyTime->GetDisplayStringOfCountdown(LeadingZeros::No, 2));
    }
  }
  // Set on every update, so the button becomes pressable again as soon as the energy drops below
  // full.
  if (platform::Button* refill = ButtonRefill.Get()) refill->SetInteractable(!full);
}

void Component_UGUI_ModalEnergyInfo::Event_OkayClicked() {
  UiAnalytics::SendUIEvent("EnergyInfo", "Okay");
  Hide();
}

void Component_UGUI_ModalEnergyInfo::Event_RefillClicked() {
  UiAnalytics::SendUIEvent("EnergyInfo", "Refill");
  // This dialog is hidden before the refill dialog is requested, so the two are not left open
  // together.
  Hide();
  Currencies::ShowRefillEnergyDialog();
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

// Builds what the coin, stone and dust dialogs have in common. It is a template so that the caller
// gets its own dialog type back and can bind further parts, as the dust dialog does.
template <class D>
D* CurrencyInfoBody(platform::GameObject& root, D* dialog) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 500.0f});
  dialog->_labelCurrentAmount = EngineLabel(root, "LabelCurrentAmount", 0.0f, 60.0f);
  dialog->_sliderCurrencyBar = EngineSlider(root, "SliderCurrencyBar", 0.0f, 0.0f);
  platform::GameObject& goldPass = EngineChild(root, "GoldPassObjects", 0.0f, 140.0f, 200.0f, 60.0f);
  dialog->_goldPassObjects.emplace_back(&goldPass);
  // The cast matches the pointer to the class that the bound method is named from.
  EngineButton(root, "CloseBox", 260.0f, 210.0f,
               Bound<&UGUI_ModalDialog::Hide>(static_cast<UGUI_ModalDialog*>(dialog)));
  return dialog;
}

}  // namespace

// A name that already has a template keeps it, so another call adds only what is missing and a
// template registered earlier takes precedence.
void RegisterCurrencyInfoDialogTemplates(platform::Engine& engine) {
  const std::pair<const char*, CurrencyID> plain[] = {{Component_NGUI_Button_Coins::kDialog, CurrencyID::Emblems},
                                                      {Component_NGUI_Button_Stones::kDialog, CurrencyID::Stone}};
  for (const auto& [name, currency] : plain) {
    if (engine.HasTemplate(name)) continue;
    // The currency is captured by value, since the loop's variables are gone by the time the
    // template is run.
    engine.RegisterTemplate(name, [currency](platform::GameObject& root) {
      CurrencyInfoBody(root, root.AddComponent<Component_UGUI_ModalCurrencyInfo>(currency));
    });
  }
  if (!engine.HasTemplate(Component_NGUI_Button_Dust::kDialog)) {
    engine.RegisterTemplate(Component_NGUI_Button_Dust::kDialog, [](platform::GameObject& root) {
      auto* dialog = CurrencyInfoBody(root, root.AddComponent<Component_UGUI_ModalDust>());
      // Binding this label is what gives the dust dialog its refreshed line; OnEnable and
      // UpdateHowToText both check for it.
      dialog->_labelHowTo = EngineLabel(root, "LabelHowTo", 0.0f, -80.0f);
      EngineButton(root, "ButtonOpenShop", 0.0f, -180.0f, Bound<&Component_UGUI_ModalDust::Onclick_OpenShop>(dialog));
    });
  }
  if (!engine.HasTemplate(Component_NGUI_Button_Energy::kDialog)) {
    engine.RegisterTemplate(Component_NGUI_Button_Energy::kDialog, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 500.0f});
      auto* dialog = root.AddComponent<Component_UGUI_ModalEnergyInfo>();
      // May be null when no wallet is bound; Update then still shows the count and the full text,
      // but no countdown.
      dialog->Wallet = Component_UGUI_ModalEnergyInfo::BoundWallet();
      dialog->EnergyCount = EngineLabel(root, "EnergyCount", 0.0f, 100.0f);
      dialog->EnergyCountdown = EngineLabel(root, "EnergyCountdown", 0.0f, 30.0f);
      platform::GameObject& goldPass = EngineChild(root, "GoldPassObjects", 0.0f, 160.0f, 200.0f, 60.0f);
      dialog->GoldPassObjects.emplace_back(&goldPass);
      // Placed under the gold-pass object and not the root, so it is shown and hidden with it.
      dialog->GoldenPassBuffPercentage = EngineLabel(goldPass, "GoldenPassBuffPercentage", 0.0f, 0.0f);
      // Kept in a handle because Update switches whether it can be pressed.
      dialog->ButtonRefill = EngineButton(root, "ButtonRefill", -130.0f, -180.0f,
                                          Bound<&Component_UGUI_ModalEnergyInfo::Event_RefillClicked>(dialog));
      EngineButton(root, "ButtonOkay", 130.0f, -180.0f,
                   Bound<&Component_UGUI_ModalEnergyInfo::Event_OkayClicked>(dialog));
    });
  }
  // The mood points' dialog belongs to the dragon house's screens; until they are in, it stands as
  // a generic dialog.
  if (!engine.HasTemplate(Component_NGUI_Button_MoodPoints::kDialog))
    NGUI_GenericPopupDialog::RegisterTemplate(engine, Component_NGUI_Button_MoodPoints::kDialog);
}

}  // namespace ashvale
