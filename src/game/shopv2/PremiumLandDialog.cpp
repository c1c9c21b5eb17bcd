/*
 * Runs the dialog that sells one premium land, chosen by the id in its definition.
 * InitFromDefinition stores that id, and both the look and the currency pack are found from it.
 * The purchase press looks the pack up again by the same id instead of keeping the one found at
 * opening. An unknown id sets a flag that the next Update turns into Hide. RegisterTemplate builds
 * the object tree and fills the handles that InitFromDefinition writes to.
 */
#include "game/shopv2/PremiumLandDialog.h"

#include <optional>
#include <string>

#include "assets/audio/AudioManager.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// The panel's depth, and the base for its widgets: sprites take +1 and labels +2, so a button's
// text lies over its sprite.
constexpr int kDialogDepth = 50;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.Component_NGUI_PremiumLand");
  return logger;
}

// What the dialog shows of each land: the preview sprite, the discount and the number in the text.
struct LandLook {
  // Goes unchanged to SetSpriteName, so the spelling counts, spaces and underscores included.
  const char* preview;
  // A whole percentage without sign; 58 is shown as "-58%".
  int discount;
  int number;
};

// The pack may be null and matters only for premium_land_2: with UnityID "premium_land_2c" the
// discount is 79, with another pack or none it is 58. An id not listed gives nullopt, which
// InitFromDefinition takes as an unknown land.
std::optional<LandLook> LookOf(const std::string& landId, const PremiumCurrencyPackDefinition* pack) {
  if (landId == "premium_land") return LandLook{"Premium Land 1", 58, 33};
  if (landId == "premium_land_2")
    return LandLook{"Premium Land 2", pack && pack->UnityID == "premium_land_2c" ? 79 : 58, 17};
  if (landId == "premium_land_3") return LandLook{"Premium_Land_3", 58, 33};
  return std::nullopt;
}

// Stacked, because Event_PurchaseButtonPressed hides the land dialog straight after this call.
void ShowNoPurchaseMode() {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Title"),
                         ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Body")),
                     PopupAdditionMode::STACK);
}

using template_pieces::Bound;
using template_pieces::ToolkitChild;

// In the older toolkit's units (ToolkitDialogLayout.h).
platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y,
                         int width = toolkit_dialog::kLabelWidth) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDialogDepth + 2);
  label->SetDimensions(width, toolkit_dialog::kLabelHeight);
  return label;
}

// The sprite gets its size before the collider is added, since AddWidgetCollider receives only the
// object and no measurements of its own.
platform::GameObject& Button(platform::GameObject& parent, const char* name, float x, float y,
                             platform::SerialEvent<>::Listener onClick, int width = toolkit_dialog::kButtonWidth,
                             int height = toolkit_dialog::kButtonHeight) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
  return child;
}

}  // namespace

// Knows the same ids as LookOf; a new land needs an entry in both, or it is either rejected at
// opening or shown without a pack. Returns null for other ids.
std::shared_ptr<const PremiumCurrencyPackDefinition> Component_NGUI_PremiumLand::PackOf(const std::string& landId) {
  if (landId == "premium_land") return PremiumCurrencyPackDefinition::GetPremiumLandDefinition();
  if (landId == "premium_land_2") return PremiumCurrencyPackDefinition::GetPremiumLand2Definition();
  if (landId == "premium_land_3") return PremiumCurrencyPackDefinition::GetPremiumLand3Definition();
  return nullptr;
}

void Component_NGUI_PremiumLand::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto* land = dynamic_cast<const PremiumLandPopupDefinition*>(definition.get());
  // A null definition or one of another type stops here, after the base class has been initialised
  // but with premiumLandId unchanged.
  if (!land) return;
  premiumLandId = land->Id;
  const auto pack = PackOf(premiumLandId);
  const std::optional<LandLook> look = LookOf(premiumLandId, pack.get());
  if (!look) {
    Log().Error(k_unknownLand + premiumLandId);
    // Nothing to show: the dialog leaves the queue instead of standing there empty.
    m_hideNextFrame = true;
    return;
  }
  // A known land can still lack a pack; the dialog then opens with the placeholder text as its
  // price.
  UIUtils::SafeSetText(PriceText, pack ? pack->LocalizedCost : std::string(PremiumCurrencyPackDefinition::k_unknownText));
  if (platform::UISprite* preview = LandPreview.Get()) preview->SetSpriteName(look->preview);
  gameObject().SetActive(true);
  // IsComplete decides both whether the button can be pressed and which description is shown, so
  // the two agree.
  if (platform::UIButton* button = PurchaseButton.Get()) button->SetIsEnabled(land->IsComplete);
  const std::string description = ScriptLocalization::Get(
      land->IsComplete ? "Script/PremiumLand_Description" : "Script/PremiumLand_Description_Locked");
  // The land's number fills the placeholder in the localised text, 17 for premium_land_2.
  UIUtils::SafeSetText(PremiumLandDescription, TextFormat::Format(description, {look->number}));
  UIUtils::SafeSetText(DiscountPercentageLabel, "-" + std::to_string(look->discount) + "%");
  AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
}

void Component_NGUI_PremiumLand::Update() {
  if (!m_hideNextFrame) return;
  // Cleared before hiding, so one request leads to one Hide call.
  m_hideNextFrame = false;
  Hide();
}

// The dialog closes whichever branch runs: after the no-purchase notice, after the store call
// whatever its result, and also when no pack is found.
void Component_NGUI_PremiumLand::Event_PurchaseButtonPressed() {
  if (!Currencies::CanMakePurchase()) {
    ShowNoPurchaseMode();
  } else if (const auto pack = PackOf(premiumLandId)) {
    (void)Billing::TryMakePurchase(pack);
  }
  Hide();
}

void Component_NGUI_PremiumLand::Event_HidePressed() {
  AudioManager::Play(SoundClipId::SFX_UI_DialogClosed);
  Hide();
}

void Component_NGUI_PremiumLand::RegisterTemplate(platform::Engine& engine) {
  // A repeated call keeps the first registration.
  if (engine.HasTemplate(PremiumLandPopupDefinition::k_prefabName)) return;
  engine.RegisterTemplate(PremiumLandPopupDefinition::k_prefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    // Added before the buttons, because their listeners are bound to this component.
    auto* dialog = root.AddComponent<Component_NGUI_PremiumLand>();
    platform::GameObject& purchase = Button(root, "PurchaseButton", 0.0f, toolkit_dialog::kButtonY,
                                            Bound<&Component_NGUI_PremiumLand::Event_PurchaseButtonPressed>(dialog));
    dialog->PurchaseButton = purchase.GetComponent<platform::UIButton>();
    // A child of the button, so it moves with it, and 10 units narrower to leave a margin.
    dialog->PriceText = Label(purchase, "PriceText", 0.0f, 0.0f, toolkit_dialog::kButtonWidth - 10);
    dialog->premiumLandIcon = &ToolkitChild(root, "PremiumLandIcon", -110.0f, toolkit_dialog::kHeaderY);
    auto* preview = ToolkitChild(root, "LandPreview", 0.0f, 55.0f).AddComponent<platform::UISprite>();
    preview->SetDepth(kDialogDepth + 1);
    preview->SetDimensions(240, 144);
    dialog->LandPreview = preview;
    dialog->PremiumLandDescription = Label(root, "PremiumLandDescription", 0.0f, -50.0f);
    dialog->DiscountPercentageLabel = Label(root, "DiscountPercentageLabel", 60.0f, toolkit_dialog::kHeaderY, 100);
    Button(root, "CloseButton", toolkit_dialog::kCloseBoxX, toolkit_dialog::kCloseBoxY,
           Bound<&Component_NGUI_PremiumLand::Event_HidePressed>(dialog), toolkit_dialog::kCloseBoxSize,
           toolkit_dialog::kCloseBoxSize);
  });
}

}  // namespace ashvale
