/*
 * Fills the gold pass offer from the season's configuration, sends the purchase through the UI
 * services and reacts to its result through the manager's two events. InitFromDefinition runs
 * Setup and then the beacon's header change before the base set-up; Show and a check once a second
 * close the dialog when the season is over. Buying does not close the dialog by itself: the
 * success event does, and it opens the celebration, from which a tap leads on to the royal pass
 * screen. The UI services are optional callbacks, so each is tested before it is called.
 */
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonPurchase.h"

#include <string>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "features/royal_pass/ui/Component_UGUI_SeasonPassHUD.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "features/royal_pass/ui/SeasonUIHelper.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using RT = SeasonQuestRewardType;
constexpr const char* kScreen = "SeasonPurchase";

std::string Localised(const RoyalPassUI& ui, const std::string& term) { return ui.localise ? ui.localise(term) : std::string(); }

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

std::string Percent(int value) { return "+" + std::to_string(value) + "%"; }

// The term's text with {0} (and {1}) filled.
std::string Filled(const RoyalPassUI& ui, const std::string& term, const std::string& first, const std::string& second = {}) {
  // {0} is filled first, so {1} is looked up in the text that already contains the first value.
  std::string text = SeasonUIHelper::Fill(Localised(ui, term), first);
  const std::size_t at = text.find("{1}");
  // Replaces the first {1}, 3 being the marker's length; a text without the marker is returned
  // unchanged.
  if (at != std::string::npos) text.replace(at, 3, second);
  return text;
}

void InstantiateUnder(platform::Engine& engine, const std::optional<std::string>& name,
                      const platform::Handle<platform::GameObject>& parent) {
  // A season without this art, or one whose template is not registered, leaves the container as it
  // is.
  if (!name || name->empty() || !engine.HasTemplate(*name)) return;
  if (platform::GameObject* p = parent.Get()) (void)engine.InstantiateTemplate(*name, &p->transform());
}

}  // namespace

// Both callbacks capture this, so their ids are kept for OnDestroy to remove them; otherwise an
// event after destruction would call into a dead object.
void Component_UGUI_ModalSeasonPurchase::Awake() {
  _successListener = RoyalPassManager::OnPurchaseGoldPassSuccess().Add([this] { OnPurchaseGoldPassSuccess(); });
  _failListener = RoyalPassManager::OnPurchaseGoldPassFail().Add([this](const std::string& m) { OnPurchaseGoldPassFail(m); });
}

void Component_UGUI_ModalSeasonPurchase::OnDestroy() {
  RoyalPassManager::OnPurchaseGoldPassSuccess().Remove(_successListener);
  RoyalPassManager::OnPurchaseGoldPassFail().Remove(_failListener);
}

// Recomputes the totals from all quests on each call, then writes texts, boosts, price, button
// state and art.
void Component_UGUI_ModalSeasonPurchase::Setup() {
  const int baseSpeed = RoyalPassConfigManager::GetBaseSpeedBoost();
  const int baseEnergy = RoyalPassConfigManager::GetBaseEnergyBoost();
  const int baseStorage = RoyalPassConfigManager::GetBaseStorageBoost();
  const SeasonPurchaseInfoData info = RoyalPassConfigManager::GetSeasonPurchaseInfo();
  const std::vector<SeasonQuestData> quests = RoyalPassConfigManager::GetQuests();

  int coins = 0, stones = 0, eggs = 0;
  rewardAmounts.clear();
  for (const SeasonQuestData& quest : quests) {
    const SeasonQuestRewardData free = RoyalPassConfigManager::GetFreeReward(quest);
    const SeasonQuestRewardData gold = RoyalPassConfigManager::GetRoyalReward(quest);
    // Both tracks count whether or not the pass is owned: a quest with 100 free and 250 gold coins
    // adds 350, and if it is the only one with coins the label reads "350+".
    for (const SeasonQuestRewardData* reward : {&free, &gold}) {
      if (reward->Type == RT::Coin) coins += reward->Amount;
      if (reward->Type == RT::Stone) stones += reward->Amount;
      rewardAmounts[reward->Type] += reward->Amount;
    }
    // Counts quests that give the egg, so a quest with it on both tracks adds one.
    if (free.Id == "Season_Egg" || gold.Id == "Season_Egg") ++eggs;
  }
  UIUtils::SafeSetActive(ContainerRewardCoins, coins > 0);
  if (coins > 0) SetText(LabelRewardCoins, std::to_string(coins) + "+");
  UIUtils::SafeSetActive(ContainerRewardStones, stones > 0);
  if (stones > 0) SetText(LabelRewardStones, std::to_string(stones) + "+");

  const std::string name = RoyalPassConfigManager::GetSeasonName().value_or(std::string());
  const std::string translated = name.empty() ? std::string() : Localised(UI, name);
  // A season name without a translation is shown untranslated.
  SetText(LabelHeader, Filled(UI, "Script/Season_Purchase_Seasontitle", translated.empty() ? name : translated));
  SetText(LabelFooter, Filled(UI, "Script/Season_Purchase_Desc_bottom", std::to_string(baseSpeed), std::to_string(baseEnergy)));
  const auto translate = [this](const std::string& term) { return Localised(UI, term); };
  SetText(LabelRewardsHeader, info.Header.GetFormattedText(translate));
  const std::string details = info.QuestPurchaseDetails.empty() ? std::string() : Localised(UI, info.QuestPurchaseDetails);
  // The egg count fills the middle part; the season's own purchase details close the text, with
  // the general term standing in when they are empty.
  SetText(LabelRewardsBody, info.Description.GetFormattedText(translate) + "\n" +
                                Filled(UI, "Script/Season_Purchase_Desc_3", std::to_string(eggs)) +
                                (details.empty() ? Localised(UI, "Script/Season_Purchase_Desc_5") : details));

  // Looks the type up with find, because operator[] would add an empty entry to the map that
  // RewardAmounts exposes.
  const auto sum = [this](RT type) {
    const auto found = rewardAmounts.find(type);
    return found == rewardAmounts.end() ? 0 : found->second;
  };
  // The boost shown is the sum of the rewards and the base: energy rewards of 10 and 5 with a base
  // of 20 read "+35%".
  SetText(LabelBoostCompass, Percent(sum(RT::EnergyBoost) + baseEnergy));
  for (const auto* label : {&LabelBoostHarvest, &LabelBoostWake, &LabelBoostMove, &LabelBoostAttack})
    SetText(*label, Percent(sum(RT::SpeedBoost) + baseSpeed));
  SetText(LabelBoostResource, Percent(sum(RT::StorageBoost) + baseStorage));
  SetText(SeasonPrice, UI.goldPassPrice ? UI.goldPassPrice() : std::string());

  const bool owned = RoyalPassManager::HasGoldPass();
  UIUtils::SafeSetActive(ButtonBuy, !owned);
  UIUtils::SafeSetActive(Activated, owned);
  InstantiateUnder(engine(), RoyalPassConfigManager::GetPurchaseTeaserImage(), ContainerSeasonPurchaseImage);
  InstantiateUnder(engine(), RoyalPassConfigManager::GetPurchaseDragonImage(), ContainerSeasonCreatureImage);
}

void Component_UGUI_ModalSeasonPurchase::SetupWithSeasonBeacon() {
  // At the beacon's top level the season title written by Setup stays.
  if (!SeasonBeaconManager::IsMaxLevelReached()) SetText(LabelHeader, Localised(UI, "Dialogs/SB_Mission_Subtitle"));
}

void Component_UGUI_ModalSeasonPurchase::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  Setup();
  // Has to follow Setup, which writes the same header label and would overwrite the beacon's text.
  if (SeasonBeaconManager::IsPlayerInTest()) SetupWithSeasonBeacon();
  UGUI_ModalDialog::InitFromDefinition(definition);
  _nextUpdate = static_cast<float>(engine().clock().time()) + 1.0f;
  // Remembered here because hiding has to wait until Show has run.
  _endedAtSetup = RoyalPassManager::IsSeasonEnded();
}

void Component_UGUI_ModalSeasonPurchase::Show() {
  UGUI_ModalDialog::Show();
  if (_endedAtSetup) Hide();
}

void Component_UGUI_ModalSeasonPurchase::Update() {
  const auto now = static_cast<float>(engine().clock().time());
  if (now < _nextUpdate) return;
  // Counted from the current frame, not from the missed deadline: after a set-up at 12.3 the first
  // check comes on the first frame at or after 13.3, and a long frame does not cause several
  // checks in a row.
  _nextUpdate = now + 1.0f;
  if (RoyalPassManager::IsSeasonEnded() && IsShowing()) Hide();
}

void Component_UGUI_ModalSeasonPurchase::OnBuyClicked() {
  // The season can end between two of the checks in Update, so it is tested again before any
  // purchase starts.
  if (RoyalPassManager::IsSeasonEnded()) {
    Hide();
    return;
  }
  // A tap during a running transaction is dropped before it is reported as a UI event.
  if (UI.transactionInProgress && UI.transactionInProgress()) return;
  if (UI.uiEvent) UI.uiEvent(kScreen, "Buy");
  if (UI.canMakePurchase && UI.canMakePurchase()) {
    // A missing readiness callback counts as a store that is not ready.
    if (!UI.storeReady || !UI.storeReady()) {
      if (UI.storeNotReady) UI.storeNotReady(PopupAdditionMode::REPLACE);
    } else if (UI.buyGoldPass) {
      UI.buyGoldPass();
    }
    return;
  }
  // Reached when purchases are not allowed, or when no callback can say that they are.
  auto dialog = ModalDialog1ButtonDefinition_UGUI::Create();
  dialog->SetTexts(Localised(UI, "Script/Dialog_PurchaseFail_NoPurchaseMode_Title"),
                   Localised(UI, "Script/Dialog_PurchaseFail_NoPurchaseMode_Body"));
  if (UI.showDialog) UI.showDialog(std::move(dialog), PopupAdditionMode::REPLACE);
}

void Component_UGUI_ModalSeasonPurchase::OnCloseClicked() {
  if (UI.uiEvent) UI.uiEvent(kScreen, "Close");
  Hide();
  // After the season's end the dialog just closes, without returning to the royal pass screen.
  if (!RoyalPassManager::IsSeasonEnded() && UI.showDialog)
    UI.showDialog(std::make_shared<ModalRoyalPassDefinition>(), PopupAdditionMode::STACK);
}

void Component_UGUI_ModalSeasonPurchase::OnPurchaseGoldPassSuccess() {
  Component_UGUI_SeasonPassHUD::Refresh();
  Hide();
  if (UI.showDialog)
    UI.showDialog(ModalDialogDefinition::Create(Component_UGUI_ModalGoldPassActivated::kTemplateName), PopupAdditionMode::STACK);
}

// A failed purchase changes nothing here, so the dialog stays open and the buy button can be
// tapped again.
void Component_UGUI_ModalSeasonPurchase::OnPurchaseGoldPassFail(const std::string&) {}

void Component_UGUI_ModalGoldPassActivated::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Start of the delay that OnTappedAnywhere measures on the same real-time clock.
  _popupStartTime = engine().clock().realtimeSinceStartup();
  if (UI.playSound) UI.playSound("SFX_Celebrate_FirstDragon_NameComplete");
  InstantiateUnder(engine(), RoyalPassConfigManager::GetActivateImage(), DragonImageContainer);
}

void Component_UGUI_ModalGoldPassActivated::OnTappedAnywhere() {
  // Keeps a tap left over from the purchase from skipping the celebration: with a delay of 1
  // second, a tap at exactly 1.0 is still ignored.
  if (engine().clock().realtimeSinceStartup() - _popupStartTime <= TapActivateDelay) return;
  Hide();
  if (UI.showDialog) UI.showDialog(std::make_shared<ModalRoyalPassDefinition>(), PopupAdditionMode::STACK);
}

}  // namespace ashvale
