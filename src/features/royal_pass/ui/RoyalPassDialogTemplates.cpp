// The templates of the season's dialogs: the reward-claimed dialogs, the gold pass's purchase and
// celebration. Laid out for a portrait screen of 1080 units' width.

#include <string>

#include "features/royal_pass/ui/Component_UGUI_ModalSeasonPurchase.h"
#include "features/royal_pass/ui/ModalRoyalPassRewardClaimed.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineLabel;

platform::GameObject& Hidden(platform::GameObject& object) {
  object.SetActive(false);
  return object;
}

// A full-screen, see-through area on top of the dialog that takes a tap anywhere on it.
template <auto OnTap, class D>
void TapAnywhere(platform::GameObject& root, D* dialog) {
  platform::GameObject& area = EngineButton(root, "TapArea", 0.0f, 0.0f, 0.0f, 0.0f, Bound<OnTap>(dialog));
  area.GetComponent<platform::RectTransform>()->Stretch();
  area.GetComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
}

// The content that pops in, with the title, the rarity and the reward's icon.
template <class D>
platform::GameObject& Content(platform::GameObject& root, D* dialog) {
  root.AddComponent<platform::RectTransform>()->Stretch();
  platform::GameObject& all = EngineChild(root, "ContainerAll", 0.0f, 0.0f, 800.0f, 1000.0f);
  dialog->ContainerAll = &all;
  dialog->LabelTitle = EngineLabel(all, "LabelTitle", 0.0f, 400.0f);
  dialog->LabelRarity = EngineLabel(all, "LabelRarity", 0.0f, 340.0f);
  dialog->IconReward = EngineChild(all, "IconReward", 0.0f, 100.0f, 300.0f, 300.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
  return all;
}

}  // namespace

void ModalRoyalPassRewardClaimed::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    auto* dialog = root.AddComponent<ModalRoyalPassRewardClaimed>();
    dialog->UI = ui;
    platform::GameObject& all = Content(root, dialog);
    dialog->LabelDescription = EngineLabel(all, "LabelDescription", 0.0f, -120.0f);
    platform::GameObject& amount = EngineChild(all, "ContainerAmount", 0.0f, -220.0f, 500.0f, 80.0f);
    dialog->ContainerAmount = &amount;
    dialog->LabelAmount = EngineLabel(amount, "LabelAmount", 40.0f, 0.0f);
    platform::GameObject& togglerObject = EngineChild(amount, "RewardToggler", -200.0f, 0.0f, 80.0f, 80.0f);
    auto* toggler = togglerObject.AddComponent<RoyalPassRewardIconToggler>();
    toggler->ContentSpeed = &Hidden(EngineChild(togglerObject, "ContentSpeed", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentEnergy = &Hidden(EngineChild(togglerObject, "ContentEnergy", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentStorage = &Hidden(EngineChild(togglerObject, "ContentStorage", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentGems = &Hidden(EngineChild(togglerObject, "ContentGems", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentCoins = &Hidden(EngineChild(togglerObject, "ContentCoins", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentStone = &Hidden(EngineChild(togglerObject, "ContentStone", 0.0f, 0.0f, 80.0f, 80.0f));
    dialog->RewardToggler = toggler;
    dialog->GoldPassBoostContainer.push_back(&Hidden(EngineChild(amount, "GoldPassBoost", 220.0f, 0.0f, 80.0f, 80.0f)));
    platform::GameObject& button = Hidden(EngineChild(all, "ContainerButton", 0.0f, -380.0f, 300.0f, 100.0f));
    dialog->ContainerButton = &button;
    EngineLabel(button, "Label", 0.0f, 0.0f);
    TapAnywhere<&ModalRoyalPassRewardClaimed::OnTapped>(root, dialog);
  });
}

void Component_UGUI_ModalSeasonCampObjectClaimed::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonCampObjectClaimed>();
    dialog->UI = ui;
    platform::GameObject& all = Content(root, dialog);
    dialog->LabelDescription = EngineLabel(all, "LabelDescription", 0.0f, -120.0f);
    dialog->Count = EngineLabel(all, "Count", 0.0f, -200.0f);
    dialog->ArcadiaBadgeRoot = &Hidden(EngineChild(all, "ArcadiaBadgeRoot", 120.0f, 220.0f, 80.0f, 80.0f));
    platform::GameObject& button = EngineChild(all, "MoveToCampButton", 0.0f, -380.0f, 300.0f, 100.0f);
    dialog->MoveToCampButtonLabel = EngineLabel(button, "Label", 0.0f, 0.0f);
    dialog->IconGarden = &EngineChild(root, "IconGarden", 0.0f, -900.0f, 10.0f, 10.0f);
    TapAnywhere<&Component_UGUI_ModalSeasonCampObjectClaimed::OnTapped>(root, dialog);
  });
}

void Component_UGUI_ModalSeasonPortraitClaimed::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonPortraitClaimed>();
    dialog->UI = ui;
    (void)Content(root, dialog);
    dialog->IconGarden = &EngineChild(root, "IconGarden", 0.0f, -900.0f, 10.0f, 10.0f);
    TapAnywhere<&Component_UGUI_ModalSeasonPortraitClaimed::OnTapped>(root, dialog);
  });
}

void Component_UGUI_ModalSeasonPurchase::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonPurchase>();
    dialog->UI = ui;
    platform::GameObject& main = EngineChild(root, "Content", 0.0f, 0.0f, 1000.0f, 1700.0f);
    dialog->LabelHeader = EngineLabel(main, "LabelHeader", 0.0f, 780.0f);
    dialog->ContainerSeasonPurchaseImage = &EngineChild(main, "ContainerSeasonPurchaseImage", -250.0f, 560.0f, 400.0f, 300.0f);
    dialog->ContainerSeasonCreatureImage = &EngineChild(main, "ContainerSeasonCreatureImage", 250.0f, 560.0f, 400.0f, 300.0f);
    dialog->LabelRewardsHeader = EngineLabel(main, "LabelRewardsHeader", 0.0f, 360.0f);
    dialog->LabelRewardsBody = EngineLabel(main, "LabelRewardsBody", 0.0f, 280.0f);
    const auto boost = [&](const char* name, float x, float y) { return EngineLabel(main, name, x, y); };
    dialog->LabelBoostHarvest = boost("LabelBoostHarvest", -300.0f, 120.0f);
    dialog->LabelBoostWake = boost("LabelBoostWake", 0.0f, 120.0f);
    dialog->LabelBoostMove = boost("LabelBoostMove", 300.0f, 120.0f);
    dialog->LabelBoostAttack = boost("LabelBoostAttack", -300.0f, 20.0f);
    dialog->LabelBoostCompass = boost("LabelBoostCompass", 0.0f, 20.0f);
    dialog->LabelBoostResource = boost("LabelBoostResource", 300.0f, 20.0f);
    platform::GameObject& coins = EngineChild(main, "ContainerRewardCoins", -200.0f, -120.0f, 300.0f, 80.0f);
    dialog->ContainerRewardCoins = &coins;
    dialog->LabelRewardCoins = EngineLabel(coins, "LabelRewardCoins", 0.0f, 0.0f);
    platform::GameObject& stones = EngineChild(main, "ContainerRewardStones", 200.0f, -120.0f, 300.0f, 80.0f);
    dialog->ContainerRewardStones = &stones;
    dialog->LabelRewardStones = EngineLabel(stones, "LabelRewardStones", 0.0f, 0.0f);
    dialog->LabelFooter = EngineLabel(main, "LabelFooter", 0.0f, -260.0f);
    platform::GameObject& buy = EngineButton(main, "ButtonBuy", 0.0f, -500.0f, 400.0f, 140.0f,
                                             Bound<&Component_UGUI_ModalSeasonPurchase::OnBuyClicked>(dialog));
    dialog->ButtonBuy = &buy;
    dialog->SeasonPrice = EngineLabel(buy, "SeasonPrice", 0.0f, 0.0f);
    dialog->Activated = &Hidden(EngineChild(main, "Activated", 0.0f, -500.0f, 400.0f, 140.0f));
    EngineButton(main, "CloseButton", 440.0f, 800.0f, 100.0f, 100.0f,
                 Bound<&Component_UGUI_ModalSeasonPurchase::OnCloseClicked>(dialog));
  });
}

void Component_UGUI_ModalGoldPassActivated::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* dialog = root.AddComponent<Component_UGUI_ModalGoldPassActivated>();
    dialog->UI = ui;
    dialog->DragonImageContainer = &EngineChild(root, "DragonImageContainer", 0.0f, 200.0f, 600.0f, 600.0f);
    EngineLabel(root, "LabelActivated", 0.0f, -300.0f);
    TapAnywhere<&Component_UGUI_ModalGoldPassActivated::OnTappedAnywhere>(root, dialog);
  });
}

}  // namespace ashvale
