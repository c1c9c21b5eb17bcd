/*
 * Builds the dialog templates in code: Register gives the engine one build function per template
 * name, and that function fills the root object it is handed. There are two families of pieces,
 * the older toolkit's (UILabel, UISprite under a UIPanel) and the engine UI's (TextLabel, Image,
 * RectTransform). Small helpers make one child each, EngineOneButton, ToolkitMessage and
 * ToolkitPurchase assemble what several dialogs share, and the lambdas in Register add the rest.
 * The dialog component goes onto the root before its buttons are made, because their listeners are
 * bound to it and its fields take the finished pieces.
 */
#include "game/dialogs/PlainDialogTemplates.h"

#include <functional>
#include <string>
#include <utility>

#include "game/dialogs/Component_NGUI_ModalConfirmPurchase.h"
#include "game/dialogs/Component_NGUI_ModalConfirmStarterPackPurchase.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/Component_NGUI_ModalDialogOfflineBlocker.h"
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"
#include "game/dialogs/Component_UGUI_ModalDialog1ButtonPlain.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_NGUI_LootInfoButton.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/ModalConfirmStarterPackDefinition.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalDialog2ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/ToolkitDialogLayout.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using template_pieces::ToolkitChild;

// The base from which the toolkit widgets' depths are counted: the starter pack's backdrop at 49,
// button sprites and icons at 51, labels at 52. This keeps a label in front of its button and the
// backdrop behind everything.
constexpr int kDialogDepth = 50;
constexpr float kIconSize = 200.0f;

// The older toolkit's dialogs are laid out in its units (ToolkitDialogLayout.h).
namespace toolkit {
using namespace toolkit_dialog;
// Larger y is higher, so the short body sits 50 units below the tall one (20 to -30) and the
// bottom text another 40 below that.
constexpr float kBodyTallY = 20.0f;
constexpr float kBodyShortY = -30.0f;
constexpr float kBodyBottomY = -70.0f;
}  // namespace toolkit

// --- The older toolkit's pieces: children of the dialog at a place in its panel.

platform::UILabel* ToolkitLabel(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* label = child.AddComponent<platform::UILabel>();
  label->SetDepth(kDialogDepth + 2);
  // A default size; callers that need another one set it afterwards, as ToolkitButton does for its
  // label and ToolkitMessage for the body's height.
  label->SetDimensions(toolkit::kLabelWidth, toolkit::kLabelHeight);
  return label;
}

// A button of a sprite, its collider and its label.
platform::UIButton* ToolkitButton(platform::GameObject& parent, const char* name, float x, float y,
                                  platform::SerialEvent<>::Listener onClick, platform::UILabel** label = nullptr) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(toolkit::kButtonWidth, toolkit::kButtonHeight);
  platform::UIToolkit::AddWidgetCollider(child);
  auto* button = child.AddComponent<platform::UIButton>();
  button->onClick().AddListener(onClick);
  platform::UILabel* text = ToolkitLabel(child, "Label", 0.0f, 0.0f);
  // The label is a child centred on the button and is 10 units narrower and 12 lower than it,
  // which leaves a margin of 5 at each side and 6 above and below.
  text->SetDimensions(toolkit::kButtonWidth - 10, toolkit::kButtonHeight - 12);
  // The label is handed out only on request: dialogs that write on the button pass a pointer, the
  // close box passes none.
  if (label) *label = text;
  return button;
}

// The close box in the dialog's upper right corner.
platform::UIButton* ToolkitCloseBox(platform::GameObject& parent, platform::SerialEvent<>::Listener onClick) {
  // Made as an ordinary button and then cut down to a square. The label has to be shrunk as well,
  // or it would keep the width of a full button and stick out of the box.
  platform::UIButton* close = ToolkitButton(parent, PlainDialogTemplates::kCloseBox, toolkit::kCloseBoxX,
                                            toolkit::kCloseBoxY, std::move(onClick));
  platform::GameObject& box = close->gameObject();
  box.GetComponent<platform::UISprite>()->SetDimensions(toolkit::kCloseBoxSize, toolkit::kCloseBoxSize);
  // The search depends on the name ToolkitButton gives its label, so the two strings have to
  // change together.
  if (platform::Transform* label = box.transform().Find("Label"))
    label->gameObject().GetComponent<platform::UILabel>()->SetDimensions(toolkit::kCloseBoxSize - 8,
                                                                         toolkit::kCloseBoxSize - 12);
  return close;
}

Component_NGUI_DrawnObjectIcon* ToolkitIcon(platform::GameObject& parent, const char* name, float x, float y,
                                            float size) {
  // Icons share the depth of the button sprites, one below the labels.
  return Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(parent, name, x, y), size, kDialogDepth + 1);
}

platform::GameObject& ToolkitDialogRoot(platform::GameObject& root) {
  root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
  return root;
}

// --- The engine UI's pieces.

platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 400.0f, 60.0f).AddComponent<platform::TextLabel>();
}

// Returns the button's label rather than the button, since that is what the dialogs keep in their
// fields; callers with no use for it, as for the close box, drop the result.
platform::TextLabel* EngineButton(platform::GameObject& parent, const char* name, float x, float y,
                                  platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 220.0f, 80.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(onClick);
  return EngineLabel(child, "Label", 0.0f, 0.0f);
}

// Shared by the one-button and two-button dialogs of the engine UI. D has to be
// Component_UGUI_ModalDialog1ButtonPlain or derive from it, because both listeners are bound to
// that class through the static_cast. The dialog is returned so that the caller can add further
// pieces.
template <class D>
D* EngineOneButton(platform::GameObject& root) {
  auto* rect = root.AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({600.0f, 700.0f});
  auto* dialog = root.AddComponent<D>();
  dialog->HeaderText = EngineLabel(root, "Header", 0.0f, 280.0f);
  dialog->BodyTallText = EngineLabel(root, "BodyTall", 0.0f, 60.0f);
  dialog->BodyShortText = EngineLabel(root, "BodyShort", 0.0f, -80.0f);
  // The rays have the same centre and size as the focal view and are made first, which leaves the
  // view as the later sibling.
  dialog->SpinningRays = &EngineChild(root, "SpinningRays", 0.0f, 100.0f, kIconSize, kIconSize);
  platform::GameObject& view = EngineChild(root, PlainDialogTemplates::kFocalObject, 0.0f, 100.0f, kIconSize, kIconSize);
  dialog->FocalObjectView = view.AddComponent<Component_UGUI_DrawnObjectIcon>();
  // The confirm button is at x 130 in the one-button dialog as well. The two-button template puts
  // its cancel button at -130: with a width of 220 the buttons span 20 to 240 and -240 to -20,
  // which leaves a gap of 40 between them.
  dialog->ConfirmButtonText =
      EngineButton(root, PlainDialogTemplates::kConfirmButton, 130.0f, -260.0f,
                   Bound<&Component_UGUI_ModalDialog1ButtonPlain::BT_ConfirmButtonPressed>(
                       static_cast<Component_UGUI_ModalDialog1ButtonPlain*>(dialog)));
  EngineButton(root, PlainDialogTemplates::kCloseBox, 260.0f, 310.0f,
               Bound<&Component_UGUI_ModalDialog1ButtonPlain::BT_CloseBoxPressed>(
                   static_cast<Component_UGUI_ModalDialog1ButtonPlain*>(dialog)));
  return dialog;
}

// The header, body, rays, focal picture and close box of a toolkit one- or two-button dialog; its
// buttons are added by the caller.
template <class D>
D* ToolkitMessage(platform::GameObject& root) {
  ToolkitDialogRoot(root);
  auto* dialog = root.AddComponent<D>();
  dialog->Header = ToolkitLabel(root, "Header", 0.0f, toolkit::kHeaderY);
  dialog->Body = ToolkitLabel(root, "Body", 0.0f, toolkit::kBodyY);
  // Replaces the default label height. This works only after the assignment above, as Get reads
  // the label back from the field.
  dialog->Body.Get()->SetHeight(60);
  dialog->SpinningRays = &ToolkitChild(root, "SpinningRays", 0.0f, toolkit::kPictureY);
  dialog->DrawnFocalObject =
      ToolkitIcon(root, PlainDialogTemplates::kFocalObject, 0.0f, toolkit::kPictureY, toolkit::kIconSize);
  auto* base = static_cast<Component_NGUI_ModalDialog1ButtonPlain*>(dialog);
  platform::UIButton* close =
      ToolkitCloseBox(root, Bound<&Component_NGUI_ModalDialog1ButtonPlain::Event_CloseBoxPressed>(base));
  // The field takes the box's game object, not its button component.
  dialog->CloseButton = &close->gameObject();
  return dialog;
}

// The header, bodies, rays, focal object, confirm button with its cost and close box of a toolkit
// purchase confirmation.
template <class D>
D* ToolkitPurchase(platform::GameObject& root) {
  ToolkitDialogRoot(root);
  auto* dialog = root.AddComponent<D>();
  dialog->m_header = ToolkitLabel(root, "Header", 0.0f, toolkit::kHeaderY);
  dialog->m_body_tall = ToolkitLabel(root, "BodyTall", 0.0f, toolkit::kBodyTallY);
  dialog->m_body_short = ToolkitLabel(root, "BodyShort", 0.0f, toolkit::kBodyShortY);
  dialog->m_spinningRays = &ToolkitChild(root, "SpinningRays", 0.0f, toolkit::kPictureY);
  dialog->m_drawnFocalObject =
      ToolkitIcon(root, PlainDialogTemplates::kFocalObject, 0.0f, toolkit::kPictureY, toolkit::kIconSize);
  // The confirm button carries the price itself, so its own label becomes the cost label.
  // ToolkitButton writes it through a plain pointer, which is why it passes through this local
  // before it reaches the field.
  platform::UILabel* cost = nullptr;
  dialog->m_confirmButton = ToolkitButton(root, PlainDialogTemplates::kConfirmButton, 0.0f, toolkit::kButtonY,
                                          Bound<&D::ConfirmButtonPressed>(dialog), &cost);
  dialog->m_costLabel = cost;
  ToolkitCloseBox(root, Bound<&D::CloseBoxPressed>(dialog));
  return dialog;
}

// The first registration of a name holds: a template put in earlier under the same name wins over
// the one built here, and calling Register again changes nothing.
void RegisterOnce(platform::Engine& engine, const char* name, std::function<void(platform::GameObject&)> build) {
  if (!engine.HasTemplate(name)) engine.RegisterTemplate(name, std::move(build));
}

}  // namespace

void PlainDialogTemplates::Register(platform::Engine& engine) {
  // Both names get the same layout, focal view included.
  for (const char* name : {ModalDialog1ButtonDefinition_UGUI::kPrefabName,
                           ModalDialog1ButtonDefinition_UGUI::kFocalObjectPrefabName}) {
    RegisterOnce(engine, name, [](platform::GameObject& root) {
      EngineOneButton<Component_UGUI_ModalDialog1ButtonPlain>(root);
    });
  }
  RegisterOnce(engine, ModalDialog2ButtonDefinition_UGUI::kPrefabName, [](platform::GameObject& root) {
    auto* dialog = EngineOneButton<Component_UGUI_ModalDialog2ButtonPlain>(root);
    // Only the cancel button is added here. Confirm and close box come from EngineOneButton with
    // the inherited handlers, while this handler belongs to the two-button class.
    dialog->CancelButtonText = EngineButton(
        root, kRedButton, -130.0f, -260.0f, Bound<&Component_UGUI_ModalDialog2ButtonPlain::BT_RedButtonPressed>(dialog));
  });

  for (const char* name : {ModalGeneric1ButtonDefinition::kPrefabName, ModalGeneric1ButtonDefinition::kFocalObjectPrefabName,
                           ModalGeneric1ButtonDefinition::kScrollablePrefabName}) {
    // The names are plain character pointers, and comparing two of those would compare addresses;
    // the std::string makes it a comparison of the text.
    const bool scrollable = std::string(name) == ModalGeneric1ButtonDefinition::kScrollablePrefabName;
    // The flag is captured by value because the build function is stored and can run after this
    // loop and its variables are gone.
    RegisterOnce(engine, name, [scrollable](platform::GameObject& root) {
      auto* dialog = ToolkitMessage<Component_NGUI_ModalDialog1ButtonPlain>(root);
      platform::UILabel* label = nullptr;
      ToolkitButton(root, kConfirmButton, 0.0f, toolkit::kButtonY,
                    Bound<&Component_NGUI_ModalDialog1ButtonPlain::MainButtonPressed>(dialog), &label);
      dialog->Button = label;
      // Only the scrollable template gets a scroll view, placed where the body is; in the other
      // two the field is left as the dialog component set it.
      if (scrollable) {
        auto* scroll = ToolkitChild(root, "ScrollView", 0.0f, toolkit::kBodyY).AddComponent<platform::UIScrollView>();
        scroll->clipSize = {280.0f, 120.0f};
        dialog->ScrollView = scroll;
      }
    });
  }
  RegisterOnce(engine, ModalGeneric2ButtonDefinition::kPrefabName, [](platform::GameObject& root) {
    auto* dialog = ToolkitMessage<Component_NGUI_ModalDialog2ButtonPlain>(root);
    // The inherited button label is the red decline button's; ButtonActionLabel the green one's.
    platform::UILabel* red = nullptr;
    // The two buttons stand at equal distances from the centre, red on the left and green on the
    // right.
    ToolkitButton(root, kRedButton, -toolkit::kButtonApart, toolkit::kButtonY,
                  Bound<&Component_NGUI_ModalDialog2ButtonPlain::RedButtonPressed>(dialog), &red);
    dialog->Button = red;
    platform::UILabel* green = nullptr;
    // The green button uses the main handler inherited from the one-button dialog, hence the cast
    // to the base class; only the red one has a handler of the two-button class.
    ToolkitButton(root, kConfirmButton, toolkit::kButtonApart, toolkit::kButtonY,
                  Bound<&Component_NGUI_ModalDialog1ButtonPlain::MainButtonPressed>(
                      static_cast<Component_NGUI_ModalDialog1ButtonPlain*>(dialog)),
                  &green);
    dialog->ButtonActionLabel = green;
    dialog->BodyBottom = ToolkitLabel(root, "BodyBottom", 0.0f, toolkit::kBodyBottomY);
  });

  RegisterOnce(engine, Component_UGUI_ModalConfirmPurchase::kPrefabName, [](platform::GameObject& root) {
    // Size and places of the texts, rays and focal view are the same numbers as in EngineOneButton
    // but are written out again here, so a change of the shared layout has to be made in both. The
    // confirm button differs: it is centred at x 0.
    auto* rect = root.AddComponent<platform::RectTransform>();
    rect->SetSizeDelta({600.0f, 700.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalConfirmPurchase>();
    dialog->HeaderText = EngineLabel(root, "Header", 0.0f, 280.0f);
    dialog->BodyTallText = EngineLabel(root, "BodyTall", 0.0f, 60.0f);
    dialog->BodyShortText = EngineLabel(root, "BodyShort", 0.0f, -80.0f);
    dialog->SpinningRays = &EngineChild(root, "SpinningRays", 0.0f, 100.0f, kIconSize, kIconSize);
    platform::GameObject& view = EngineChild(root, PlainDialogTemplates::kFocalObject, 0.0f, 100.0f, kIconSize, kIconSize);
    dialog->FocalObjectView = view.AddComponent<Component_UGUI_DrawnObjectIcon>();
    // The confirm button's label shows the cost.
    platform::TextLabel* cost = EngineButton(root, PlainDialogTemplates::kConfirmButton, 0.0f, -260.0f,
                                             Bound<&Component_UGUI_ModalConfirmPurchase::BT_ConfirmButtonPressed>(dialog));
    dialog->CostText = cost;
    // An empty holder of no size. As a child of the cost label it moves with it, 80 units to the
    // right of its centre.
    platform::GameObject& icons = EngineChild(cost->gameObject(), "CostCurrencySwitch", 80.0f, 0.0f, 0.0f, 0.0f);
    auto* currencies = icons.AddComponent<StateSwitch>();
    // Each currency gets one icon and one state that pairs its name with that icon. The icons
    // share one spot and start inactive, so they don't lie on top of each other before a state is
    // chosen. Whoever sets the switch has to use exactly these names.
    for (const char* currency : {"Emblems", "Stone", "Premium"}) {
      platform::GameObject& icon = EngineChild(icons, currency, 0.0f, 0.0f, 50.0f, 50.0f);
      icon.SetActive(false);
      currencies->States.push_back(StateSwitch::StateContainer{currency, {&icon}});
    }
    dialog->CostCurrencySwitch = currencies;
    EngineButton(root, PlainDialogTemplates::kCloseBox, 260.0f, 310.0f,
                 Bound<&Component_UGUI_ModalConfirmPurchase::BT_CloseBoxPressed>(dialog));
  });

  RegisterOnce(engine, ModalConfirmPurchaseDefinition::kPrefabName, [](platform::GameObject& root) {
    auto* dialog = ToolkitPurchase<Component_NGUI_ModalConfirmPurchase>(root);
    // The currency icon is parented to the confirm button, 40 units left of its centre, so it
    // stays with the button if that moves.
    if (platform::UIButton* confirm = dialog->m_confirmButton.Get())
      dialog->m_drawnCurrencyIcon = ToolkitIcon(confirm->gameObject(), kCurrencyIcon, -40.0f, 0.0f, 26.0f);
    platform::GameObject& lootInfo = ToolkitChild(root, "LootInfoButton", 100.0f, toolkit::kPictureY + 30.0f);
    dialog->m_lootInfoButton = Component_NGUI_LootInfoButton::AddTo(lootInfo, LootInfoType::GENERIC, kDialogDepth + 2);
  });

  RegisterOnce(engine, ModalConfirmStarterPackDefinition::kPrefabName, [](platform::GameObject& root) {
    auto* dialog = ToolkitPurchase<Component_NGUI_ModalConfirmStarterPackPurchase>(root);
    platform::GameObject& backdrop = ToolkitChild(root, "ScreenBackdrop", 0.0f, 0.0f);
    auto* backdropSprite = backdrop.AddComponent<platform::UISprite>();
    // One below the base depth, so the backdrop lies behind the dialog's other widgets although it
    // is made last.
    backdropSprite->SetDepth(kDialogDepth - 1);
    dialog->m_screenBackdrop = backdropSprite;
  });

  RegisterOnce(engine, Component_NGUI_ModalDialogOfflineBlocker::kPrefabName, [](platform::GameObject& root) {
    // This dialog gets no close box: the confirm button is the only one built for it.
    ToolkitDialogRoot(root);
    auto* dialog = root.AddComponent<Component_NGUI_ModalDialogOfflineBlocker>();
    dialog->Title = ToolkitLabel(root, "Title", 0.0f, toolkit::kHeaderY);
    dialog->Description = ToolkitLabel(root, "Description", 0.0f, toolkit::kBodyTallY);
    // The description takes the tall body's place and is given 80 units of height instead of the
    // default.
    dialog->Description.Get()->SetHeight(80);
    platform::UILabel* label = nullptr;
    ToolkitButton(root, kConfirmButton, 0.0f, toolkit::kButtonY,
                  Bound<&Component_NGUI_ModalDialogOfflineBlocker::Confirm>(
                      static_cast<Component_NGUI_ModalDialogOfflineBlocker*>(dialog)),
                  &label);
    dialog->ButtonLabel = label;
  });
}

}  // namespace ashvale
