/*
 * Shows how far the camp's dragon power is from what a locked feature needs, in a dialog with a
 * meter and a button to the shop. CreateDefinition packs the texts and a callback for the needed
 * power; InitFromDefinition calls it once, fills the labels and hands the number to the meter.
 * From then on the dialog's Update drives the meter, which has no tick of its own. The template
 * registered at the end builds the object tree and fills the handles that these methods read.
 */
#include "features/beacons/DragonPowerUnlockWidgets.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "features/beacons/BeaconUpgradeRules.h"
#include "features/beacons/EventBeacons.h"
#include "features/beacons/FeatureBeacon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/UberShop.h"

namespace ashvale {
namespace {

// Base depth of the dialog: the window sits at it, the meter's back and the button one above, the
// fill and the labels two above.
constexpr int kDepth = 60;

// The search resumes behind the inserted text, so a replacement that holds the mark itself is not
// replaced again. With "Need {0}" and "5" the mark is found at 5 and the search goes on from 6.
// The mark must not be empty: an empty one is found at each position and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

std::string Localise(std::string_view term) {
  return GrindingEventBeacon::Services().localise(term);
}

std::int32_t CampPower() {
  return FeatureBeacon::Services().campDragonPower();
}

// Empty text counts as blank too, since all_of is true on an empty range. The characters are taken
// as unsigned because isspace is undefined for negative values, which UTF-8 bytes can give as
// plain char.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A handle without a widget is skipped, so a meter with no slider set can still be updated.
void SetSlider(const platform::Handle<platform::UISlider>& slider, float value) {
  if (platform::UISlider* widget = slider.Get()) widget->SetValue(value);
}

void SetLabel(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* widget = label.Get()) widget->SetText(std::move(text));
}

}  // namespace

DragonPowerToUnlockPopupDefinition::DragonPowerToUnlockPopupDefinition()
    : ModalDialogDefinition(Component_NGUI_DragonPowerToUnlock::sPrefabName) {}

// --- Meter

void Component_NGUI_DragonPowerUnlockMeter::SetData(std::int32_t maxPower) {
  _maxPower = maxPower;
  UpdateDisplay();
}

// Cheap enough to call each frame, as an unchanged power and maximum return early. The caches
// start empty, so the first call draws. With a maximum of 200, a power of 150 fills 0.75 and shows
// the fraction; 200 or more is clamped to 1 and shows the tap text.
void Component_NGUI_DragonPowerUnlockMeter::UpdateDisplay() {
  const std::int32_t power = CampPower();
  // A new maximum redraws too: the fill and text would otherwise keep the old one.
  if (_cachedValue == power && _cachedMax == _maxPower) return;
  _cachedValue = power;
  _cachedMax = _maxPower;
  // A feature without a threshold is open: full, never a division by zero.
  const float fill =
      _maxPower > 0 ? std::clamp(static_cast<float>(power) / static_cast<float>(_maxPower), 0.0f, 1.0f) : 1.0f;
  SetSlider(_uiSlider, fill);
  if (fill < 1.0f) {
    SetLabel(_uiLabel, ReplaceAll(Localise("Script/Den_DP_ToUnlock_Short"), "{0}",
                                  BeaconUpgradeRules::Fraction(power, _maxPower)));
  } else {
    SetLabel(_uiLabel, Localise("Script/TapToUnlock"));
  }
}

// The caches stay as they are, so the forced look holds until UpdateDisplay next sees a changed
// power or maximum.
void Component_NGUI_DragonPowerUnlockMeter::ForceShowTapToUnlockText() {
  SetSlider(_uiSlider, 1.0f);
  SetLabel(_uiLabel, Localise("Script/TapToUnlock"));
}

// --- Dialog

std::shared_ptr<DragonPowerToUnlockPopupDefinition> Component_NGUI_DragonPowerToUnlock::CreateDefinition(
    std::string titleKey, std::string messageKey, std::string additionalTextKey,
    std::function<std::int32_t()> getDragonPowerRequired) {
  auto definition = std::make_shared<DragonPowerToUnlockPopupDefinition>();
  definition->Title = std::move(titleKey);
  definition->Message = std::move(messageKey);
  definition->AdditionalText = std::move(additionalTextKey);
  // Stored and not called here: the needed power is read when the dialog is initialised, so it can
  // change in between.
  definition->GetDragonPowerRequired = std::move(getDragonPowerRequired);
  return definition;
}

void Component_NGUI_DragonPowerToUnlock::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto* unlock = dynamic_cast<const DragonPowerToUnlockPopupDefinition*>(definition.get());
  // A null definition or one of another type ends here, with the dialog hidden and its labels and
  // meter untouched.
  if (unlock == nullptr) {
    Hide();
    return;
  }
  // Without a callback the need is 0, which the meter shows as full.
  const std::int32_t required = unlock->GetDragonPowerRequired ? unlock->GetDragonPowerRequired() : 0;
  if (Component_NGUI_DragonPowerUnlockMeter* meter = _dragonPowerMeter.Get()) meter->SetData(required);
  SetLabel(_title, unlock->Title);
  std::string message = ReplaceAll(unlock->Message, "{0}", std::to_string(required));
  // Appended after the replacement, so a "{0}" in the additional text stays as written.
  if (!Blank(unlock->AdditionalText)) message += "\n\n" + unlock->AdditionalText;
  SetLabel(_message, std::move(message));
}

void Component_NGUI_DragonPowerToUnlock::OnBuyDragonsClicked() {
  Hide();
  UberShop::OpenShop("Egg");
}

void Component_NGUI_DragonPowerToUnlock::Update() {
  if (!IsShowing()) return;
  if (Component_NGUI_DragonPowerUnlockMeter* meter = _dragonPowerMeter.Get()) meter->UpdateDisplay();
}

// --- Bar

void DragonPowerProgressBar::SetProgress(std::string progressText, float progressFillAmount) {
  // Text and fill are set independently, and the fill amount is passed on without clamping.
  if (platform::TextLabel* text = ProgressText.Get()) text->SetText(std::move(progressText));
  if (platform::Image* image = ProgressImage.Get()) image->SetFillAmount(progressFillAmount);
}

// --- Template

void RegisterDragonPowerUnlockTemplates(platform::Engine& engine) {
  using template_pieces::ToolkitChild;
  // A second call keeps the template that is already there.
  if (engine.HasTemplate(Component_NGUI_DragonPowerToUnlock::sPrefabName)) return;
  engine.RegisterTemplate(Component_NGUI_DragonPowerToUnlock::sPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* dialog = root.AddComponent<Component_NGUI_DragonPowerToUnlock>();
    auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, kDepth);
    window->gameObject().SetName("Window");
    window->SetSpriteName("Dialog_Frame");
    window->SetDimensions(640, 520);
    const auto label = [](platform::GameObject& parent, const char* name, float y) {
      auto* text = ToolkitChild(parent, name, 0.0f, y).AddComponent<platform::UILabel>();
      text->SetDepth(kDepth + 2);
      return text;
    };
    dialog->_title = label(root, "Title", 200.0f);
    dialog->_message = label(root, "Message", 90.0f);

    platform::GameObject& meterObject = ToolkitChild(root, "DragonPowerMeter", 0.0f, -40.0f);
    auto* meter = meterObject.AddComponent<Component_NGUI_DragonPowerUnlockMeter>();
    auto* back = meterObject.AddComponent<platform::UISprite>();
    back->SetDepth(kDepth + 1);
    back->SetDimensions(400, 40);
    auto* slider = meterObject.AddComponent<platform::UISlider>();
    auto* fill = platform::UIToolkit::AddWidget<platform::UISprite>(meterObject, kDepth + 2);
    fill->gameObject().SetName("Fill");
    fill->SetDimensions(400, 40);
    // The slider draws its value through this sprite, so the fill has to be created first.
    slider->SetForegroundWidget(fill);
    meter->_uiSlider = slider;
    meter->_uiLabel = label(meterObject, "Label", 0.0f);
    dialog->_dragonPowerMeter = meter;

    platform::GameObject& buy = ToolkitChild(root, "BuyDragonsButton", 0.0f, -170.0f);
    auto* sprite = buy.AddComponent<platform::UISprite>();
    sprite->SetDepth(kDepth + 1);
    sprite->SetDimensions(260, 80);
    platform::UIToolkit::AddWidgetCollider(buy);
    auto* button = buy.AddComponent<platform::UIButton>();
    // The listener holds the plain dialog pointer; the button is a child of the dialog's own
    // object.
    button->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_NGUI_DragonPowerToUnlock::OnBuyDragonsClicked>(dialog));
    dialog->_buyDragons = button;
  });
}

}  // namespace ashvale
