/*
 * Shows a timed bundle in either of two UI toolkits through one shared template. The concrete
 * dialogs run their base set-up and then Fill, which copies the bundle out of the definition and
 * writes names, icons and price. Update then refreshes the countdown from the timer stored under
 * the bundle's ID, and Purchase hands the bundle to the shared offer code. The optional bundle
 * copy is the state they share: while it is empty there is no countdown, and the purchase receives
 * a null bundle. The template builders at the end create the widgets and store them in the handles
 * that the shared code reads.
 */
#include "game/offers/Modal_TimedBundle.h"

#include <exception>
#include <utility>

#include "app/ServiceLocator.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "core/ITimerService.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/ChallengeDialogPieces.h"
#include "game/offers/TimedBundleOffers.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using template_pieces::ToolkitChild;

// The space before "_Giver" is part of the key handed to the lookup.
constexpr const char* kTimeLeftTerm = "Script/Daily_Quest _Giver_UI_TimeLeft";

// A text whose placeholders do not fit the arguments is logged and shown unformatted, so one bad
// translation does not stop the dialog from opening.
std::string FormatTerm(std::string_view term, std::initializer_list<FormatArg> args) {
  const std::string text = ScriptLocalization::Get(term);
  try {
    return TextFormat::Format(text, args);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError("The text of " + std::string(term) + " cannot be formatted: " + error.what());
    return text;
  }
}

// Handles may be empty: the two templates fill different sets of widgets, and the shared code
// writes to them without asking which exist.
template <class Label>
void SetText(const platform::Handle<Label>& label, const std::string& text) {
  if (Label* widget = label.Get()) widget->SetText(text);
}

// For a handle to a component this switches the object that carries it.
template <class Icon>
void SetActive(const platform::Handle<Icon>& icon, bool active) {
  if (Icon* widget = icon.Get()) widget->gameObject().SetActive(active);
}

// A handle to a game object matches both overloads equally well, and the language then prefers
// this one, which is not a template.
void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

}  // namespace

// Both captions start with an empty time. In the generic layout timerLabel keeps this text as a
// heading, since Update writes the time to the separate timer label; in the custom layout the time
// is formatted into the caption itself.
template <class Base, class Label, class Icon, class Definition>
void TimedBundleDialog<Base, Label, Icon, Definition>::Awake() {
  Base::Awake();
  SetText(timerLabel, FormatTerm(kTimeLeftTerm, {std::string()}));
  SetText(timerLabelCustom, FormatTerm(kTimeLeftTerm, {std::string()}));
}

template <class Base, class Label, class Icon, class Definition>
void TimedBundleDialog<Base, Label, Icon, Definition>::Fill(const std::shared_ptr<ModalDialogDefinition>& definition,
                                                            const char* logTag) {
  // A null definition and one made for the other toolkit both end as a null pointer here, and are
  // treated like a missing bundle.
  const auto* own = dynamic_cast<const Definition*>(definition.get());
  _bundleData = own ? std::optional<BundleData>(own->bundleData) : std::nullopt;
  if (!_bundleData || _bundleData->BundleItems.empty()) {
    platform::EngineLog::LogWarning(std::string(logTag) + " Tried to show popup without bundle data!");
    // An empty bundle is dropped too, so that Update and Purchase need to test just the optional.
    _bundleData.reset();
    // The queue shows the dialog after this set-up: it hides itself on its first frame.
    _hidePending = true;
    return;
  }
  _isGenericOffer = true;
  SetActive(GenericOfferContainer, true);
  SetActive(CustomOfferContainer, false);
  SetText(Discount, FormatTerm("Script/Discount_Off", {std::string("85%")}));

  const std::vector<std::pair<std::string, int>> counts =
      TimedBundleOffers::GetItemsAndQuantityFromBundleData(*_bundleData);
  // Names and icons are paired with the counted objects by index, and the shorter list ends the
  // loop: with four slots, a fifth distinct object is not listed.
  for (std::size_t i = 0; i < counts.size() && i < names.size(); ++i) {
    const auto& [prefab, count] = counts[i];
    std::shared_ptr<MatchObjectDefinition> object;
    // An object without a definition is shown under its prefab id. A count of 3 gives "Name x3", a
    // count of 1 just "Name".
    std::string name = MatchObjectDefinition::Definitions.TryGetValue(prefab, object) && object ? object->Name() : prefab;
    if (count > 1) name += " x" + std::to_string(count);
    SetText(names[i], name);
    if (i < drawnObjectIcons.size())
      if (Icon* icon = drawnObjectIcons[i].Get()) ShowIcon(*icon, prefab);
  }

  // Gem prices are plain numbers with a currency icon beside them. Store prices come as localised
  // text that brings its own currency, so the icons are switched off. Both button labels get the
  // price, whichever container is visible.
  if (_bundleData->Config.PurchaseType == BundlePurchaseType::GEM) {
    SetActive(m_drawnCurrencyIcon, true);
    SetActive(m_drawnCurrencyIcon_Custom, true);
    const std::string price = std::to_string(TimedBundleOffers::GetPremiumCostForTimedBundle(*_bundleData));
    SetText(buttonLabel, price);
    SetText(buttonLabelCustom, price);
    if (Icon* icon = m_drawnCurrencyIcon.Get()) ShowIcon(*icon, Currencies::GetIconPrefab(CurrencyID::Premium));
  } else {
    SetActive(m_drawnCurrencyIcon, false);
    SetActive(m_drawnCurrencyIcon_Custom, false);
    const TimedBundleOffers::Pack pack = TimedBundleOffers::GetCurrencyDefinition(*_bundleData);
    // Without a matching store pack the button shows no price.
    const std::string price = pack ? pack->LocalizedCost : std::string();
    SetText(buttonLabel, price);
    SetText(buttonLabelCustom, price);
  }
  // Fills in the time at once, so the dialog does not open with an empty countdown.
  Update();
}

template <class Base, class Label, class Icon, class Definition>
void TimedBundleDialog<Base, Label, Icon, Definition>::Update() {
  // Fill runs before the queue shows the dialog, so a hide asked for there has to wait until the
  // dialog is showing. Clearing the flag first makes it happen once.
  if (_hidePending && this->IsShowing()) {
    _hidePending = false;
    this->Hide();
  }
  if (!_bundleData) return;
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<ITimerService>()) return;
  const std::optional<TimerData> countdown = locator.GetService<ITimerService>().GetTimer(_bundleData->ID);
  // Without a timer the label keeps the last text written to it.
  if (!countdown) return;
  const std::string left = TimedBundleOffers::FormatTimeSpanWithUnits(
      std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(countdown->RemainingTime)));
  if (_isGenericOffer) {
    SetText(timer, left);
  } else {
    SetText(timerLabelCustom, FormatTerm(kTimeLeftTerm, {left}));
  }
}

// Hides the dialog once the store has taken over or the bundle is bought. After any other outcome
// it stays open and the player can try again.
template <class Base, class Label, class Icon, class Definition>
void TimedBundleDialog<Base, Label, Icon, Definition>::Purchase(const char* logTag) {
  using Outcome = TimedBundleOffers::PurchaseOutcome;
  const Outcome outcome = TimedBundleOffers::Purchase(this->GameHooks(), _bundleData ? &*_bundleData : nullptr, logTag);
  if (outcome == Outcome::StoreStarted || outcome == Outcome::Bought) this->Hide();
}

// The template's members are defined in this source file, not in the header, so both forms in use
// are instantiated here. A further combination of base, label, icon and definition needs its own
// line, or its members stay undefined at link time.
template class TimedBundleDialog<NGUI_ModalDialog, platform::UILabel, Component_NGUI_DrawnObjectIcon,
                                 ModalTimedBundleDefinition>;
template class TimedBundleDialog<UGUI_ModalDialog, platform::TextLabel, Component_UGUI_DrawnObjectIcon,
                                 ModalTimedBundleDefinition_UGUI>;

void Modal_TimedBundle::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The base set-up goes first, so Fill works on a dialog that is already initialised.
  NGUI_ModalDialog::InitFromDefinition(definition);
  Fill(definition, "[Modal_TimedBundle]");
}

void Modal_TimedBundle::OnPurchase() { Purchase("[Modal_TimedBundle]"); }

// Draws the offered items as well as the gem icon on the price button. Particles are removed and
// the sort order is folded into depth, so the picture keeps its place among the panel's widgets.
void Modal_TimedBundle::ShowIcon(Component_NGUI_DrawnObjectIcon& icon, const std::string& prefab) {
  DrawnObject::IconOptionsDescription options;
  options.renderQueueModifier = RenderQueueModifierID::FRONT;
  options.removeParticleSystems = true;
  options.changeSortingLayer = true;
  options.sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ;
  icon.DrawObject(prefab, false, options);
}

void Modal_TimedBundle_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  Fill(definition, "[Modal_TimedBundle_UGUI]");
}

void Modal_TimedBundle_UGUI::OnPurchase() { Purchase("[Modal_TimedBundle_UGUI]"); }

// Unlike the older toolkit's form, this one leaves the object's particles and tweens running.
void Modal_TimedBundle_UGUI::ShowIcon(Component_UGUI_DrawnObjectIcon& icon, const std::string& prefab) {
  icon.CreateLayeredObject(prefab, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                           Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

// Registers a builder per toolkit under the prefab name its definition carries. The two checks let
// this be called again on the same engine without registering a template twice.
void TimedBundleDialogs::RegisterTemplates(platform::Engine& engine) {
  using challenge_dialog_pieces::kDialogDepth;
  using challenge_dialog_pieces::ToolkitButton;
  using challenge_dialog_pieces::ToolkitLabel;
  if (!engine.HasTemplate(ModalTimedBundleDefinition::kPrefabName)) {
    engine.RegisterTemplate(ModalTimedBundleDefinition::kPrefabName, [](platform::GameObject& root) {
      root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
      auto* dialog = root.AddComponent<Modal_TimedBundle>();
      platform::GameObject& generic = ToolkitChild(root, "GenericOfferContainer", 0.0f, 0.0f);
      dialog->GenericOfferContainer = &generic;
      using namespace toolkit_dialog;
      // The offered objects side by side across the dialog.
      constexpr float kSlotPitch = 72.0f;
      for (int i = 0; i < TimedBundleDialogs::k_itemSlots; ++i) {
        // Centres the row on zero: with four slots and a pitch of 72, the offsets of -1.5, -0.5,
        // 0.5 and 1.5 give x = -108, -36, 36 and 108.
        const float x = kSlotPitch * (static_cast<float>(i) - (TimedBundleDialogs::k_itemSlots - 1) * 0.5f);
        const std::string slot = "Item" + std::to_string(i);
        // The icon and the name of a slot must be appended in the same pass, because Fill
        // addresses both lists with one index.
        dialog->drawnObjectIcons.emplace_back(Component_NGUI_DrawnObjectIcon::AddWithFrame(
            ToolkitChild(generic, (slot + "Icon").c_str(), x, kPictureY), 60.0f, kDialogDepth + 1));
        platform::UILabel* name = ToolkitLabel(generic, (slot + "Name").c_str(), x, kPictureY - 45.0f);
        // 72 - 4 = 68 leaves a gap of 4 between neighbouring names.
        name->SetWidth(static_cast<int>(kSlotPitch) - 4);
        dialog->names.emplace_back(name);
      }
      dialog->timerLabel = ToolkitLabel(generic, "TimerLabel", -70.0f, -40.0f);
      dialog->timerLabel.Get()->SetWidth(130);
      dialog->timer = ToolkitLabel(generic, "Timer", 70.0f, -40.0f);
      dialog->timer.Get()->SetWidth(130);
      dialog->Discount = ToolkitLabel(root, "Discount", -100.0f, kCloseBoxY);
      dialog->Discount.Get()->SetWidth(90);
      platform::GameObject& custom = ToolkitChild(root, "CustomOfferContainer", 0.0f, 0.0f);
      dialog->CustomOfferContainer = &custom;
      dialog->timerLabelCustom = ToolkitLabel(custom, "TimerLabelCustom", 0.0f, -40.0f);
      ToolkitButton(root, "PurchaseButton", 0.0f, kButtonY, Bound<&Modal_TimedBundle::OnPurchase>(dialog));
      // The button is looked up by the name given in the call above and used at once, so the two
      // strings have to change together.
      platform::GameObject& button = root.transform().Find("PurchaseButton")->gameObject();
      dialog->buttonLabel = ToolkitLabel(button, "ButtonLabel", 14.0f, 0.0f);
      dialog->buttonLabel.Get()->SetWidth(80);
      dialog->m_drawnCurrencyIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
          ToolkitChild(button, "CurrencyIcon", -40.0f, 0.0f), 26.0f, kDialogDepth + 3);
      // Sits where the normal button label does, at 14 to the right on the button's height, but
      // belongs to the custom container and so is hidden along with it.
      dialog->buttonLabelCustom = ToolkitLabel(custom, "ButtonLabelCustom", 14.0f, kButtonY);
      dialog->buttonLabelCustom.Get()->SetWidth(80);
      // Hide is a member of the base dialog, hence the cast: the bound object is passed as the
      // type that owns the method.
      ToolkitButton(root, "CloseButton", kCloseBoxX, kCloseBoxY,
                    Bound<&NGUI_ModalDialog::Hide>(static_cast<NGUI_ModalDialog*>(dialog)), kCloseBoxSize,
                    kCloseBoxSize);
    });
  }
  if (!engine.HasTemplate(ModalTimedBundleDefinition_UGUI::kPrefabName)) {
    engine.RegisterTemplate(ModalTimedBundleDefinition_UGUI::kPrefabName, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 800.0f});
      auto* dialog = root.AddComponent<Modal_TimedBundle_UGUI>();
      auto label = [](platform::GameObject& parent, const char* name, float x, float y) {
        return EngineChild(parent, name, x, y, 300.0f, 60.0f).AddComponent<platform::TextLabel>();
      };
      platform::GameObject& generic = EngineChild(root, "GenericOfferContainer", 0.0f, 0.0f, 900.0f, 800.0f);
      dialog->GenericOfferContainer = &generic;
      for (int i = 0; i < TimedBundleDialogs::k_itemSlots; ++i) {
        // Four slots at a pitch of 200 stand at x = -300, -100, 100 and 300; icons 160 wide leave
        // 40 between them.
        const float x = -300.0f + 200.0f * static_cast<float>(i);
        const std::string slot = "Item" + std::to_string(i);
        dialog->drawnObjectIcons.emplace_back(
            EngineChild(generic, (slot + "Icon").c_str(), x, 120.0f, 160.0f, 160.0f).AddComponent<Component_UGUI_DrawnObjectIcon>());
        dialog->names.emplace_back(label(generic, (slot + "Name").c_str(), x, 20.0f));
      }
      dialog->timerLabel = label(generic, "TimerLabel", -120.0f, -80.0f);
      dialog->timer = label(generic, "Timer", 120.0f, -80.0f);
      dialog->Discount = label(root, "Discount", 300.0f, 340.0f);
      platform::GameObject& custom = EngineChild(root, "CustomOfferContainer", 0.0f, 0.0f, 900.0f, 800.0f);
      dialog->CustomOfferContainer = &custom;
      dialog->timerLabelCustom = label(custom, "TimerLabelCustom", 0.0f, -80.0f);
      // The button is centred at (0, -260) and its own label lies 30 to the right of that, so this
      // label covers the same spot when the custom container is shown.
      dialog->buttonLabelCustom = label(custom, "ButtonLabelCustom", 30.0f, -260.0f);
      platform::GameObject& buy = EngineChild(root, "PurchaseButton", 0.0f, -260.0f, 300.0f, 100.0f);
      buy.AddComponent<platform::Image>();
      buy.AddComponent<platform::Button>()->onClick().AddListener(Bound<&Modal_TimedBundle_UGUI::OnPurchase>(dialog));
      dialog->buttonLabel = label(buy, "ButtonLabel", 30.0f, 0.0f);
      dialog->m_drawnCurrencyIcon =
          EngineChild(buy, "CurrencyIcon", -100.0f, 0.0f, 60.0f, 60.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
      platform::GameObject& close = EngineChild(root, "CloseButton", 400.0f, 360.0f, 80.0f, 80.0f);
      close.AddComponent<platform::Image>();
      close.AddComponent<platform::Button>()->onClick().AddListener(
          Bound<&UGUI_ModalDialog::Hide>(static_cast<UGUI_ModalDialog*>(dialog)));
    });
  }
}

}  // namespace ashvale
