// The templates of the season's dialogs: the reward-claimed dialogs, the gold pass's purchase and
// celebration. Laid out for a portrait screen of 1080 units' width.

#include <string>

#include "features/royal_pass/ui/Component_UGUI_ModalSeasonPurchase.h"
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonQuest.h"
#include "features/royal_pass/ui/ModalRoyalPassRewardClaimed.h"
#include "features/royal_pass/ui/RoyalPassTooltips.h"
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

// Returns the object it was given, so a piece can be built, switched off and bound in one
// expression.
platform::GameObject& Hidden(platform::GameObject& object) {
  object.SetActive(false);
  return object;
}

// A full-screen, see-through area on top of the dialog that takes a tap anywhere on it.
template <auto OnTap, class D>
void TapAnywhere(platform::GameObject& root, D* dialog) {
  // The zero position and size hold only until Stretch on the next line fits the area to the root,
  // so the root itself has to fill the screen for the area to do so.
  platform::GameObject& area = EngineButton(root, "TapArea", 0.0f, 0.0f, 0.0f, 0.0f, Bound<OnTap>(dialog));
  area.GetComponent<platform::RectTransform>()->Stretch();
  area.GetComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
}

// The content that pops in, with the title, the rarity and the reward's icon.
template <class D>
platform::GameObject& Content(platform::GameObject& root, D* dialog) {
  // Gives the root its RectTransform, so a template that calls this adds none of its own.
  root.AddComponent<platform::RectTransform>()->Stretch();
  // EnterAnimation scales this object alone. Whatever is to pop in goes under it; the tap area and
  // the garden target hang from the root and keep their size.
  platform::GameObject& all = EngineChild(root, "ContainerAll", 0.0f, 0.0f, 800.0f, 1000.0f);
  dialog->ContainerAll = &all;
  dialog->LabelTitle = EngineLabel(all, "LabelTitle", 0.0f, 400.0f);
  dialog->LabelRarity = EngineLabel(all, "LabelRarity", 0.0f, 340.0f);
  dialog->IconReward = EngineChild(all, "IconReward", 0.0f, 100.0f, 300.0f, 300.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
  return all;
}

// A reward drawn with its borders, badge, amount and picture.
RoyalPassQuestRewardItem* MakeRewardItem(platform::GameObject& parent, float y) {
  // The reward's pieces are children of this object, so a tooltip places the whole of it by y
  // alone: 40 in the item tooltip, 60 in the boost tooltip.
  platform::GameObject& object = EngineChild(parent, "RewardItem", 0.0f, y, 160.0f, 160.0f);
  auto* item = object.AddComponent<RoyalPassQuestRewardItem>();
  item->ImageFreeBorder = &EngineChild(object, "ImageFreeBorder", 0.0f, 0.0f, 160.0f, 160.0f);
  item->ImageGoldBorder = &EngineChild(object, "ImageGoldBorder", 0.0f, 0.0f, 160.0f, 160.0f);
  item->ArcadiaBadge = &Hidden(EngineChild(object, "ArcadiaBadge", 60.0f, 60.0f, 40.0f, 40.0f));
  // Hidden together with the toggler and labels inside it, so switching this one object on brings
  // the whole amount into view.
  platform::GameObject& amount = Hidden(EngineChild(object, "ContainerAmount", 0.0f, -60.0f, 200.0f, 50.0f));
  item->ContainerAmount = &amount;
  platform::GameObject& togglerObject = EngineChild(amount, "RewardAmountToggler", 0.0f, 0.0f, 200.0f, 50.0f);
  auto* toggler = togglerObject.AddComponent<RoyalPassRewardIconToggler>();
  // The four value labels share one spot, at 30 and 0, and would print over each other if more
  // than one were showing text.
  toggler->LabelSpeedValue = EngineLabel(togglerObject, "LabelSpeedValue", 30.0f, 0.0f);
  toggler->LabelEnergyValue = EngineLabel(togglerObject, "LabelEnergyValue", 30.0f, 0.0f);
  toggler->LabelStorageValue = EngineLabel(togglerObject, "LabelStorageValue", 30.0f, 0.0f);
  toggler->LabelAmount = EngineLabel(togglerObject, "LabelAmount", 30.0f, 0.0f);
  item->RewardAmountToggler = toggler;
  item->ImageRewardIcon = EngineChild(object, "RewardIcon", 0.0f, 0.0f, 140.0f, 140.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
  return item;
}

// Builds the same tooltip under whichever name it is given, so the two registered names cannot
// drift apart in layout.
void RegisterItemRewardTooltip(platform::Engine& engine, const RoyalPassUI& ui, const char* name) {
  // A name already registered is left alone: registering again changes nothing, and the services
  // of the first call stay in use.
  if (engine.HasTemplate(name)) return;
  // The services are captured by copy, so the builder does not depend on the caller's object still
  // being there when it runs.
  engine.RegisterTemplate(name, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 600.0f});
    auto* tooltip = root.AddComponent<Component_UGUI_ItemRewardTooltip>();
    tooltip->UI = ui;
    tooltip->LabelTitle = EngineLabel(root, "LabelTitle", 0.0f, 240.0f);
    tooltip->LabelLevel = EngineLabel(root, "LabelLevel", 0.0f, 190.0f);
    tooltip->RewardItem = MakeRewardItem(root, 40.0f);
    tooltip->LabelDescription = EngineLabel(root, "LabelDescription", 0.0f, -120.0f);
    tooltip->ContainerRequiresGoldPass = &Hidden(EngineChild(root, "ContainerRequiresGoldPass", 0.0f, -200.0f, 500.0f, 60.0f));
    EngineLabel(*tooltip->ContainerRequiresGoldPass.Get(), "Label", 0.0f, 0.0f);
    tooltip->GoldPassObjects.push_back(&Hidden(EngineChild(root, "GoldFrame", 0.0f, 0.0f, 700.0f, 600.0f)));
    EngineButton(root, "CloseButton", 320.0f, 270.0f, 80.0f, 80.0f, Bound<&Component_UGUI_ItemRewardTooltip::OnCloseClicked>(tooltip));
    // The tooltip templates end with an inactive root, the dialogs' do not; a tooltip thus stays
    // out of sight until something activates it.
    root.SetActive(false);
  });
}

}  // namespace

void Component_UGUI_ModalSeasonQuest::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 700.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonQuest>();
    dialog->UI = ui;
    dialog->LabelName = EngineLabel(root, "LabelName", 0.0f, 280.0f);
    auto* icon = RoyalPassQuestIconToggler::Build(root, "QuestIcon", 0.0f, 120.0f, 140.0f, -80.0f);
    dialog->QuestIcon = icon;
    dialog->LabelBody = EngineLabel(root, "LabelBody", 0.0f, -60.0f);
    dialog->ButtonOkay = &EngineButton(root, "ButtonOkay", 0.0f, -250.0f, 300.0f, 100.0f,
                                       Bound<&Component_UGUI_ModalSeasonQuest::OnCloseClicked>(dialog));
    // Lies on the very rectangle of ButtonOkay, 300 by 100 at -250, and both are active as built.
    // They overlap unless one is switched off, so moving or resizing one means doing the same to
    // the other.
    platform::GameObject& finish = EngineButton(root, "ButtonFinishNow", 0.0f, -250.0f, 300.0f, 100.0f,
                                                Bound<&Component_UGUI_ModalSeasonQuest::OnFinishNowClicked>(dialog));
    dialog->ButtonFinishNow = &finish;
    dialog->LabelFinishNowCost = EngineLabel(finish, "LabelFinishNowCost", 0.0f, 0.0f);
    EngineButton(root, "CloseButton", 360.0f, 310.0f, 80.0f, 80.0f, Bound<&Component_UGUI_ModalSeasonQuest::OnCloseClicked>(dialog));
  });
}

void Component_UGUI_ModalSeasonIntro::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1200.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonIntro>();
    dialog->UI = ui;
    dialog->ContainerTeaserImage = &EngineChild(root, "ContainerTeaserImage", 0.0f, 150.0f, 800.0f, 700.0f);
    EngineButton(root, "ButtonGo", 0.0f, -450.0f, 360.0f, 120.0f, Bound<&Component_UGUI_ModalSeasonIntro::OnGoClicked>(dialog));
    EngineButton(root, "CloseButton", 400.0f, 560.0f, 90.0f, 90.0f, Bound<&Component_UGUI_ModalSeasonIntro::OnCloseClicked>(dialog));
  });
}

void Component_UGUI_ItemRewardTooltip::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  RegisterItemRewardTooltip(engine, ui, kTemplateName);
  // The second name gets a full template of its own with the same component class, and each name
  // is checked for separately.
  RegisterItemRewardTooltip(engine, ui, kDenEventTemplateName);
}

void Component_UGUI_BoostRewardTooltip::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 600.0f});
    auto* tooltip = root.AddComponent<Component_UGUI_BoostRewardTooltip>();
    tooltip->UI = ui;
    tooltip->LabelTitle = EngineLabel(root, "LabelTitle", 0.0f, 240.0f);
    tooltip->RewardItem = MakeRewardItem(root, 60.0f);
    tooltip->LabelDescription = EngineLabel(root, "LabelDescription", 0.0f, -100.0f);
    tooltip->LabelAmountFrom = EngineLabel(root, "LabelAmountFrom", -150.0f, -170.0f);
    tooltip->LabelAmountTo = EngineLabel(root, "LabelAmountTo", 150.0f, -170.0f);
    // Sits 40 units lower than in the item tooltip. With a height of 60 it spans -270 to -210 and
    // so clears the row of amounts at -170.
    tooltip->ContainerRequiresGoldPass = &Hidden(EngineChild(root, "ContainerRequiresGoldPass", 0.0f, -240.0f, 500.0f, 60.0f));
    tooltip->GoldPassObjects.push_back(&Hidden(EngineChild(root, "GoldFrame", 0.0f, 0.0f, 700.0f, 600.0f)));
    EngineButton(root, "CloseButton", 320.0f, 270.0f, 80.0f, 80.0f, Bound<&Component_UGUI_BoostRewardTooltip::OnCloseClicked>(tooltip));
    root.SetActive(false);
  });
}

void Component_UGUI_BoostInfoTooltip::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 500.0f});
    auto* tooltip = root.AddComponent<Component_UGUI_BoostInfoTooltip>();
    tooltip->UI = ui;
    tooltip->LabelBoostName = EngineLabel(root, "LabelBoostName", 0.0f, 200.0f);
    tooltip->LabelDescription = EngineLabel(root, "LabelDescription", 0.0f, 140.0f);
    platform::GameObject& togglerObject = EngineChild(root, "BoostToggler", -250.0f, 40.0f, 120.0f, 80.0f);
    auto* toggler = togglerObject.AddComponent<Component_UGUI_SeasonBoostToggler>();
    // The three icons share one place, as do the three value labels below them, so the icons start
    // hidden and showing more than one would stack them.
    toggler->ContentSpeed = &Hidden(EngineChild(togglerObject, "ContentSpeed", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentEnergy = &Hidden(EngineChild(togglerObject, "ContentEnergy", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentStorage = &Hidden(EngineChild(togglerObject, "ContentStorage", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->LabelSpeedValue = EngineLabel(togglerObject, "LabelSpeedValue", 0.0f, -50.0f);
    toggler->LabelEnergyValue = EngineLabel(togglerObject, "LabelEnergyValue", 0.0f, -50.0f);
    toggler->LabelStorageValue = EngineLabel(togglerObject, "LabelStorageValue", 0.0f, -50.0f);
    tooltip->BoostToggler = toggler;
    // Puts each bar on the same rectangle, 440 wide around x 60, which runs from -160 to 280. The
    // percent marks below are laid out against this span, so the two have to change together.
    const auto bar = [&](const char* name) {
      return &*EngineChild(root, name, 60.0f, 40.0f, 440.0f, 30.0f).AddComponent<platform::Image>();
    };
    tooltip->ProgressBarSpeed = bar("ProgressBarSpeed");
    tooltip->ProgressBarEnergy = bar("ProgressBarEnergy");
    tooltip->ProgressBarStorage = bar("ProgressBarStorage");
    // Five marks along the scale.
    for (int i = 0; i < 5; ++i) {
      const std::string name = "LabelBoostPercent" + std::to_string(i);
      // Steps of 110 from -160 put the marks at -160, -50, 60, 170 and 280, so the first and last
      // stand at the ends of the bar. Another number of marks needs another step: 440 divided by
      // one less than the count.
      tooltip->LabelBoostPercent.push_back(EngineLabel(root, name.c_str(), -160.0f + 110.0f * static_cast<float>(i), -20.0f));
    }
    platform::GameObject& active = Hidden(EngineChild(root, "ContentGoldPassActive", 0.0f, -150.0f, 500.0f, 80.0f));
    EngineLabel(active, "Label", 0.0f, 0.0f);
    tooltip->ContentGoldPassActive.push_back(&active);
    // This button and the active notice are both centred at -150 and both start hidden, so neither
    // state shows until the tooltip's code picks one.
    platform::GameObject& inactive = Hidden(EngineButton(root, "ButtonGoldPass", 0.0f, -150.0f, 400.0f, 100.0f,
                                                          Bound<&Component_UGUI_BoostInfoTooltip::OnClickGoldPass>(tooltip)));
    tooltip->ContentGoldPassInactive.push_back(&inactive);
    root.SetActive(false);
  });
}

void ModalRoyalPassRewardClaimed::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    // Has to come before Content, which writes into the dialog's handles.
    auto* dialog = root.AddComponent<ModalRoyalPassRewardClaimed>();
    dialog->UI = ui;
    platform::GameObject& all = Content(root, dialog);
    dialog->LabelDescription = EngineLabel(all, "LabelDescription", 0.0f, -120.0f);
    // The count's pulse scales this object to 1.2, so the number, the reward icon and the gold
    // pass badge inside it grow together.
    platform::GameObject& amount = EngineChild(all, "ContainerAmount", 0.0f, -220.0f, 500.0f, 80.0f);
    dialog->ContainerAmount = &amount;
    dialog->LabelAmount = EngineLabel(amount, "LabelAmount", 40.0f, 0.0f);
    platform::GameObject& togglerObject = EngineChild(amount, "RewardToggler", -200.0f, 0.0f, 80.0f, 80.0f);
    // Only icons are bound on this toggler; the number is written by the dialog's Update into
    // LabelAmount. The six icons share one spot and start hidden, and InitFromDefinition calls
    // Show with the reward's type.
    auto* toggler = togglerObject.AddComponent<RoyalPassRewardIconToggler>();
    toggler->ContentSpeed = &Hidden(EngineChild(togglerObject, "ContentSpeed", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentEnergy = &Hidden(EngineChild(togglerObject, "ContentEnergy", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentStorage = &Hidden(EngineChild(togglerObject, "ContentStorage", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentGems = &Hidden(EngineChild(togglerObject, "ContentGems", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentCoins = &Hidden(EngineChild(togglerObject, "ContentCoins", 0.0f, 0.0f, 80.0f, 80.0f));
    toggler->ContentStone = &Hidden(EngineChild(togglerObject, "ContentStone", 0.0f, 0.0f, 80.0f, 80.0f));
    dialog->RewardToggler = toggler;
    // InitFromDefinition turns this on for coins and stone when the gold pass is held and off
    // otherwise, so hidden is only its state before the first filling.
    dialog->GoldPassBoostContainer.push_back(&Hidden(EngineChild(amount, "GoldPassBoost", 220.0f, 0.0f, 80.0f, 80.0f)));
    // A plain child without a handler: the tap area over it takes the tap. It stays hidden through
    // the pop-in, and for a resource throughout, as the count then starts without a tap.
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
    // Has no handler of its own; a tap here reaches OnTapped through the tap area, like a tap
    // anywhere else. InitFromDefinition sets its label to the camp or the realm text.
    platform::GameObject& button = EngineChild(all, "MoveToCampButton", 0.0f, -380.0f, 300.0f, 100.0f);
    dialog->MoveToCampButtonLabel = EngineLabel(button, "Label", 0.0f, 0.0f);
    // Marks where the icon flies. Only its position is read, so the 10 by 10 size has no effect,
    // and as a child of the root it is not moved by the scaling of the content.
    dialog->IconGarden = &EngineChild(root, "IconGarden", 0.0f, -900.0f, 10.0f, 10.0f);
    TapAnywhere<&Component_UGUI_ModalSeasonCampObjectClaimed::OnTapped>(root, dialog);
  });
}

void Component_UGUI_ModalSeasonPortraitClaimed::RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui) {
  // The class declares its own kTemplateName, which hides the inherited one. With the camp
  // object's name this check could find that template and leave the portrait's unregistered.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonPortraitClaimed>();
    dialog->UI = ui;
    (void)Content(root, dialog);
    // Needed here too, since the tap runs the inherited flight; without a target
    // MoveRewardToGarden would just hide the dialog. The description, count, badge and button
    // label stay unbound, as the portrait's InitFromDefinition writes none of them.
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
    // The six boost labels form a grid of three columns, 300 apart, and two rows, at 120 and 20.
    dialog->LabelBoostHarvest = boost("LabelBoostHarvest", -300.0f, 120.0f);
    dialog->LabelBoostWake = boost("LabelBoostWake", 0.0f, 120.0f);
    dialog->LabelBoostMove = boost("LabelBoostMove", 300.0f, 120.0f);
    dialog->LabelBoostAttack = boost("LabelBoostAttack", -300.0f, 20.0f);
    dialog->LabelBoostCompass = boost("LabelBoostCompass", 0.0f, 20.0f);
    dialog->LabelBoostResource = boost("LabelBoostResource", 300.0f, 20.0f);
    platform::GameObject& coins = EngineChild(main, "ContainerRewardCoins", -200.0f, -120.0f, 300.0f, 80.0f);
    // Coins and stones each have a container of their own, so either can be hidden with its number
    // inside it.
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
    // Takes the buy button's exact place, 400 by 140 at -500, and starts hidden, so the two can be
    // swapped without any other change of layout. The price is a child of the button and
    // disappears with it.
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
    // Covers the screen because the root was stretched above. The template builds no close button,
    // so this area is its only control.
    TapAnywhere<&Component_UGUI_ModalGoldPassActivated::OnTappedAnywhere>(root, dialog);
  });
}

}  // namespace ashvale
