/*
 * Builds the whole compliance UI in code and puts it into the scene. RegisterTemplates hands the
 * engine a builder for the canvas, and Create later instantiates a template, sets its scaling for
 * the orientation and returns the controller found on it. The builder makes one inactive panel per
 * dialog under an inactive root, wires the widgets into the dialog components, and collects the
 * panels in a Fields value that the controller takes over at the end. Templates have to be
 * registered before Create, which otherwise returns null.
 */
#include "services/compliance/ui/ComplianceCanvas.h"

#include <string>

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextLayout.h"
#include "services/compliance/ui/CCPAConsentDialogs.h"
#include "services/compliance/ui/ComplianceDialogController.h"
#include "services/compliance/ui/ConsentDialog.h"
#include "services/compliance/ui/DeleteMyDataDialogs.h"
#include "services/compliance/ui/LoadingIndicator.h"
#include "services/compliance/ui/NoticeDialog.h"
#include "services/compliance/ui/PersonalDataDialogs.h"
#include "services/compliance/ui/PrivacySettingsDialog.h"
#include "services/compliance/ui/ResultDialogs.h"
#include "services/compliance/ui/SwitchButton.h"
#include "services/compliance/ui/TextClickHandler.h"

namespace ashvale {
namespace {

using Type = ComplianceDialogController::DialogType;

// Shared by Panel and CloseButton, so the close button follows the right edge when the width
// changes. Texts and buttons have widths of their own and do not follow.
constexpr float kPanelWidth = 900.0f;
constexpr float kWideButton = 560.0f;

// Positions are offsets from the parent, with y growing upwards. Nested children add up: a button
// at y -50 in a footer at y -540 sits at -590 in the panel.
platform::GameObject& Child(platform::GameObject& parent, const char* name, float x, float y, float width,
                            float height) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({width, height});
  return *child;
}

// Every label made here wraps its words. Rich text is left as the component has it; callers that
// show plain text turn it off themselves.
platform::TextLabel* Label(platform::GameObject& parent, const char* name, float x, float y, float width, float height,
                           float fontSize = 36.0f) {
  auto* label = Child(parent, name, x, y, width, height).AddComponent<platform::TextLabel>();
  label->SetFontSize(fontSize);
  label->gameObject().AddComponent<platform::TextWordWrap>();
  return label;
}

// A body text whose links open the legal documents.
platform::TextLabel* LinkedBody(platform::GameObject& parent, const char* name, float y, float height) {
  // 820 units in a 900 unit panel leave a margin of 40 on each side.
  platform::TextLabel* body = Label(parent, name, 0.0f, y, 820.0f, height, 30.0f);
  body->gameObject().AddComponent<TextClickHandler>();
  return body;
}

// A body that grows downwards from its place below the panel's top edge as its text needs.
platform::TextLabel* FittedBody(platform::GameObject& parent, const char* name, float fromTop) {
  // The position and the height of 100 are only starting values: the anchoring below replaces the
  // first, and the fitter takes over the second.
  platform::TextLabel* body = LinkedBody(parent, name, 0.0f, 100.0f);
  auto* rect = body->rectTransform();
  // Anchors and pivot both sit at the top centre, so the top edge stays in place and added height
  // goes down. With fromTop 130 the text starts 130 units under the panel's top edge, whatever the
  // panel's height. A centred pivot would make the text grow upwards into the title as well.
  rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetAnchoredPosition({0.0f, -fromTop});
  body->gameObject().AddComponent<platform::ContentSizeFitter>()->verticalFit =
      platform::ContentSizeFitter::FitMode::PreferredSize;
  return body;
}

// The height is fixed at 100 and the caption is 20 narrower than the button, which leaves 10 units
// free on each side. Only the width varies between callers.
platform::Button* Button(platform::GameObject& parent, const char* name, float x, float y, float width = 360.0f) {
  platform::GameObject& object = Child(parent, name, x, y, width, 100.0f);
  object.AddComponent<platform::Image>()->SetSprite("GDPR_Button");
  auto* button = object.AddComponent<platform::Button>();
  // The caption takes no touches: a tap on it is the button's.
  auto* caption = Child(object, "Text", 0.0f, 0.0f, width - 20.0f, 80.0f).AddComponent<platform::TextLabel>();
  // The caption is plain text, so markup in it would be shown as written.
  caption->SetRichText(false);
  caption->SetRaycastTarget(false);
  caption->SetAlignment(platform::TextAlignment::Center);
  return button;
}

// Sits in the panel's upper right corner. For a height of 1000 the centre is at (390, 440); with a
// size of 80 the button ends 20 units inside the right and top edges. The height passed has to be
// the one given to Panel, or the button leaves the corner.
platform::Button* CloseButton(platform::GameObject& panel, float height) {
  platform::GameObject& object =
      Child(panel, "CloseButton", kPanelWidth / 2.0f - 60.0f, height / 2.0f - 60.0f, 80.0f, 80.0f);
  object.AddComponent<platform::Image>()->SetSprite("GDPR_Close");
  return object.AddComponent<platform::Button>();
}

platform::InputField* Input(platform::GameObject& parent, const char* name, float y) {
  platform::GameObject& object = Child(parent, name, 0.0f, y, 700.0f, 90.0f);
  object.AddComponent<platform::Image>()->SetSprite("GDPR_InputField");
  auto* field = object.AddComponent<platform::InputField>();
  platform::TextLabel* text = Label(object, "Text", 0.0f, 0.0f, 680.0f, 80.0f);
  // Touches pass through the text to the field's own image, so a tap on typed text still reaches
  // the input field.
  text->SetRaycastTarget(false);
  field->SetTextComponent(text);
  return field;
}

// A panel, inactive until its dialog shows: its component wakes the first time it does.
platform::GameObject& Panel(platform::GameObject& root, const char* name, float height) {
  platform::GameObject* panel = root.engine().CreateGameObject(name, &root.transform());
  // Switched off before any component is added, so a dialog cannot wake while its widget handles
  // are still empty; Awake connects the buttons through them. The panel's own flag also matters
  // once the root is switched on: without it all the dialogs would come up together.
  panel->SetActive(false);
  auto* rect = panel->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({kPanelWidth, height});
  panel->AddComponent<platform::Image>()->SetSprite("GDPR_Panel");
  return *panel;
}

// Starts hidden, so the dialog has to activate the object as well as set the text. The text is
// plain, so markup in a message is not interpreted.
platform::TextLabel* ErrorMessage(platform::GameObject& panel, float y) {
  platform::TextLabel* error = Label(panel, "ErrorMessage", 0.0f, y, 700.0f, 50.0f, 28.0f);
  error->SetRichText(false);
  error->gameObject().SetActive(false);
  return error;
}

// The order matters: the canvas parts come first, then the inactive root, the panels and the
// spinner under it, and last the controller, which needs all of them.
void BuildCanvas(platform::GameObject& canvasObject) {
  platform::Engine& engine = canvasObject.engine();
  // The layout below is drawn up in portrait units of 1080 by 1920. Create sets the scaler's
  // reference resolution afterwards, when the orientation is known.
  canvasObject.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
  auto* canvas = canvasObject.AddComponent<platform::Canvas>();
  canvas->SetSortingOrder(ComplianceCanvas::kSortingOrder);
  canvasObject.AddComponent<platform::CanvasScaler>();
  canvasObject.AddComponent<platform::GraphicRaycaster>();

  // Gathers what the controller needs while the panels are built. It holds pointers to objects
  // that live under the canvas.
  ComplianceDialogController::Fields fields;
  platform::GameObject* root = engine.CreateGameObject("Root", &canvasObject.transform());
  // Off before it has children, so nothing added below wakes during the build.
  root->SetActive(false);
  root->AddComponent<platform::RectTransform>()->Stretch();
  fields.root = root;
  // The dimmed screen behind the dialogs takes every touch outside them.
  Child(*root, "Overlay", 0.0f, 0.0f, 1080.0f, 1920.0f)
      .AddComponent<platform::Image>()
      ->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  // Only the sprite's name is passed on here. The two logo images below are made without a sprite,
  // and the controller gets pointers to them as well.
  fields.QVLogo = ComplianceCanvas::kLogoSprite;

  {
    // Each block below builds one dialog in the same way: panel, component, widgets, then the
    // panel's slot in fields.dialogs. The braces keep the repeated local names apart.
    platform::GameObject& panel = Panel(*root, "NoticeDialog", 900.0f);
    auto* dialog = panel.AddComponent<NoticeDialog>();
    auto* logo = Child(panel, "Logo", 0.0f, 340.0f, 240.0f, 120.0f).AddComponent<platform::Image>();
    dialog->logo = logo;
    fields.NoticeDialogLogo = logo;
    dialog->noticeTitle = Label(panel, "Title", 0.0f, 220.0f, 820.0f, 70.0f, 44.0f);
    dialog->noticeBody = LinkedBody(panel, "Body", 0.0f, 300.0f);
    dialog->acceptButton = Button(panel, "AcceptButton", 0.0f, -340.0f);
    // The slot is the enum value, not the order of the blocks, so blocks can be moved freely. A
    // new dialog type needs a block that fills its own slot.
    fields.dialogs[static_cast<int>(Type::Notice)] = &panel;
  }
  {
    platform::GameObject& panel = Panel(*root, "CCPAConsentDialog", 1000.0f);
    auto* dialog = panel.AddComponent<CCPAConsentDialog>();
    dialog->ccpaConsentTitle = Label(panel, "Title", 0.0f, 380.0f, 820.0f, 70.0f, 44.0f);
    // Fitted because the body has two wordings, chosen by the status. The text starts at y 370 and
    // the OK button's top edge is at -340, which leaves 710 units for it.
    dialog->ccpaConsentBody = FittedBody(panel, "Body", 130.0f);
    dialog->okButton = Button(panel, "OkButton", 0.0f, -390.0f, kWideButton);
    dialog->closeButton = CloseButton(panel, 1000.0f);
    fields.dialogs[static_cast<int>(Type::CCPAConsent)] = &panel;
  }
  {
    platform::GameObject& panel = Panel(*root, "CCPAConsentConfirmationDialog", 900.0f);
    auto* dialog = panel.AddComponent<CCPAConsentConfirmationDialog>();
    dialog->ccpaConsentTitle = Label(panel, "Title", 0.0f, 330.0f, 820.0f, 70.0f, 44.0f);
    dialog->ccpaConsentBody = FittedBody(panel, "Body", 130.0f);
    // Two buttons of 360 at -200 and 200 reach from -380 to -20 and from 20 to 380, so 40 units
    // stay free between them. The other two-button rows use the same offsets.
    dialog->cancelButton = Button(panel, "CancelButton", -200.0f, -340.0f);
    dialog->confirmButton = Button(panel, "ConfirmButton", 200.0f, -340.0f);
    fields.dialogs[static_cast<int>(Type::CCPAConsentConfirmation)] = &panel;
  }
  {
    platform::GameObject& panel = Panel(*root, "ConsentDialog", 1300.0f);
    auto* dialog = panel.AddComponent<ConsentDialog>();
    dialog->consentTitle = Label(panel, "Title", 0.0f, 570.0f, 820.0f, 70.0f, 44.0f);
    dialog->consentBody = FittedBody(panel, "Body", 130.0f);
    // The two footers share the same place in the panel, and neither is switched off here. The
    // dialog gets both objects, so that it can show the one that fits.
    platform::GameObject& allowDeny = Child(panel, "FooterAllowDeny", 0.0f, -540.0f, 820.0f, 120.0f);
    dialog->footerAllowDeny = &allowDeny;
    dialog->denyButton = Button(allowDeny, "DenyButton", -200.0f, 0.0f);
    dialog->acceptButton = Button(allowDeny, "AcceptButton", 200.0f, 0.0f);
    // Taller than the other footer because it holds two rows. It reaches from -650 to -430, so its
    // lower edge lies exactly on that of the 1300 high panel.
    platform::GameObject& ok = Child(panel, "FooterOk", 0.0f, -540.0f, 820.0f, 220.0f);
    dialog->footerOk = &ok;
    // The switch and its caption above the OK button.
    platform::GameObject& toggle = Child(ok, "ConsentChangeStatusButton", -200.0f, 60.0f, 100.0f, 52.0f);
    auto* switchImage = toggle.AddComponent<platform::Image>();
    // Fully transparent, yet still a graphic: it gives the toggle an area of 100 by 52 that can be
    // touched, while the visible parts are the children below.
    switchImage->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    auto* switchButton = toggle.AddComponent<platform::Button>();
    auto* switcher = toggle.AddComponent<SwitchButton>();
    platform::GameObject& off = Child(toggle, "BackgroundOff", 0.0f, 0.0f, 100.0f, 52.0f);
    off.AddComponent<platform::Image>()->SetSprite("GDPR_SwitchOff");
    platform::GameObject& on = Child(toggle, "BackgroundOn", 0.0f, 0.0f, 100.0f, 52.0f);
    on.AddComponent<platform::Image>()->SetSprite("GDPR_SwitchOn");
    // The switch is built in its off position: the "on" background is hidden and the handle stands
    // at kHandleOff. The two have to agree, or the switch would look half turned before its first
    // update.
    on.SetActive(false);
    platform::GameObject& knob = Child(toggle, "Handle", SwitchButton::kHandleOff, 0.0f, 48.0f, 48.0f);
    knob.AddComponent<platform::Image>()->SetSprite("GDPR_SwitchHandle");
    // The parts cover the toggle, so they let touches through to its own image and button.
    for (platform::GameObject* part : {&off, &on, &knob})
      part->GetComponent<platform::Image>()->SetRaycastTarget(false);
    switcher->backgroundOff = &off;
    switcher->backgroundOn = &on;
    switcher->handle = knob.GetComponent<platform::RectTransform>();
    dialog->consentChangeStatusButton = switchButton;
    platform::TextLabel* status = Label(ok, "ConsentStatusTitle", 60.0f, 60.0f, 300.0f, 52.0f);
    status->SetRichText(false);
    dialog->consentStatusTitle = status;
    dialog->okButton = Button(ok, "OkButton", 0.0f, -50.0f);
    fields.dialogs[static_cast<int>(Type::GDPRConsent)] = &panel;
  }
  {
    // Built at the height that fits both consent buttons; the close button further down uses the
    // same constant and so lands in this panel's corner.
    platform::GameObject& panel = Panel(*root, "PrivacySettingsDialog", PrivacySettingsDialog::kHeightBoth);
    auto* dialog = panel.AddComponent<PrivacySettingsDialog>();
    auto* logo = Child(panel, "Logo", -69.5f, 650.0f, 240.0f, 120.0f).AddComponent<platform::Image>();
    dialog->logo = logo;
    fields.PrivacySettingsLogo = logo;
    dialog->termsOfServiceButton = Button(panel, "TermsOfServiceButton", -69.5f, 544.0f, kWideButton);
    dialog->privacySettingsButton = Button(panel, "PrivacyPolicyButton", -69.5f, 436.0f, kWideButton);
    // The places of the two consent buttons come from the dialog's constants, so the layout here
    // and the dialog's own code share one source. The fixed buttons are 108 units apart, and the
    // step from 436 down to 112 is three times that, which leaves room for two rows between them.
    dialog->changeCCPAConsentButton = Button(panel, "CCPAButton", PrivacySettingsDialog::kUpperConsentPlace.x,
                                             PrivacySettingsDialog::kUpperConsentPlace.y, kWideButton);
    dialog->changeGDPRConsentStatusButton = Button(panel, "GDPRButton", PrivacySettingsDialog::kLowerConsentPlace.x,
                                                   PrivacySettingsDialog::kLowerConsentPlace.y, kWideButton);
    dialog->deleteMyDataButton = Button(panel, "DeleteMyDataButton", -69.5f, 112.0f, kWideButton);
    dialog->showMyDataButton = Button(panel, "ShowMyDataButton", -69.5f, 4.0f, kWideButton);
    dialog->closeButton = CloseButton(panel, PrivacySettingsDialog::kHeightBoth);
    fields.dialogs[static_cast<int>(Type::PrivacySettings)] = &panel;
  }
  {
    platform::GameObject& panel = Panel(*root, "ShowMyDataDialog", 900.0f);
    auto* dialog = panel.AddComponent<ShowMyDataDialog>();
    dialog->showMyDataTitle = Label(panel, "Title", 0.0f, 330.0f, 820.0f, 70.0f, 44.0f);
    dialog->showMyDataBody = Label(panel, "Body", 0.0f, 180.0f, 820.0f, 200.0f, 30.0f);
    dialog->emailTitle = Label(panel, "EmailTitle", 0.0f, 40.0f, 700.0f, 50.0f, 30.0f);
    dialog->emailInputField = Input(panel, "EmailInputField", -40.0f);
    // Lies just under the input field: the field ends at -85 and the message starts at -95. The
    // buttons begin at -280, so showing the message moves nothing.
    dialog->errorMessage = ErrorMessage(panel, -120.0f);
    dialog->enterCodeButton = Button(panel, "EnterCodeButton", -200.0f, -330.0f);
    dialog->submitButton = Button(panel, "SubmitButton", 200.0f, -330.0f);
    dialog->closeButton = CloseButton(panel, 900.0f);
    fields.dialogs[static_cast<int>(Type::ShowMyData)] = &panel;
  }
  {
    // The layout of the previous panel, with a code in place of the email address. This is the
    // Confirmation type, which is separate from the CCPA and deletion confirmations.
    platform::GameObject& panel = Panel(*root, "ConfirmationDialog", 900.0f);
    auto* dialog = panel.AddComponent<ConfirmationDialog>();
    dialog->confirmationTitle = Label(panel, "Title", 0.0f, 330.0f, 820.0f, 70.0f, 44.0f);
    dialog->confirmationBody = Label(panel, "Body", 0.0f, 180.0f, 820.0f, 200.0f, 30.0f);
    dialog->codeTitle = Label(panel, "CodeTitle", 0.0f, 40.0f, 700.0f, 50.0f, 30.0f);
    dialog->codeInputField = Input(panel, "CodeInputField", -40.0f);
    dialog->errorMessage = ErrorMessage(panel, -120.0f);
    dialog->requestNewCodeButton = Button(panel, "RequestNewCodeButton", -200.0f, -330.0f);
    dialog->submitButton = Button(panel, "SubmitButton", 200.0f, -330.0f);
    dialog->closeButton = CloseButton(panel, 900.0f);
    fields.dialogs[static_cast<int>(Type::Confirmation)] = &panel;
  }
  {
    // The short form, with title, text and one button in 700 units. The deleted-data and error
    // panels repeat these positions, so a change of style has to be made in all three.
    platform::GameObject& panel = Panel(*root, "SuccessDialog", 700.0f);
    auto* dialog = panel.AddComponent<SuccessDialog>();
    dialog->successTitle = Label(panel, "Title", 0.0f, 230.0f, 820.0f, 70.0f, 44.0f);
    dialog->successBody = Label(panel, "Body", 0.0f, 60.0f, 820.0f, 220.0f, 30.0f);
    dialog->okButton = Button(panel, "OkButton", 0.0f, -240.0f);
    fields.dialogs[static_cast<int>(Type::Success)] = &panel;
  }
  {
    platform::GameObject& panel = Panel(*root, "DeleteMyDataDialog", 900.0f);
    auto* dialog = panel.AddComponent<DeleteMyDataDialog>();
    dialog->deleteMyDataTitle = Label(panel, "Title", 0.0f, 330.0f, 820.0f, 70.0f, 44.0f);
    dialog->deleteMyDataBody = Label(panel, "Body", 0.0f, 160.0f, 820.0f, 240.0f, 30.0f);
    // A second text below the main one: the body ends at 40 and this starts at -20. Both have
    // fixed heights and do not grow with their text.
    dialog->deleteMyDataConfirmationBody = Label(panel, "ConfirmationBody", 0.0f, -80.0f, 820.0f, 120.0f, 30.0f);
    dialog->cancelButton = Button(panel, "CancelButton", -200.0f, -330.0f);
    dialog->yesButton = Button(panel, "YesButton", 200.0f, -330.0f);
    dialog->closeButton = CloseButton(panel, 900.0f);
    fields.dialogs[static_cast<int>(Type::DeleteMyData)] = &panel;
  }
  {
    platform::GameObject& panel = Panel(*root, "DeleteMyDataConfirmationDialog", 900.0f);
    auto* dialog = panel.AddComponent<DeleteMyDataConfirmationDialog>();
    dialog->deleteMyDataConfirmationTitle = Label(panel, "Title", 0.0f, 330.0f, 820.0f, 70.0f, 44.0f);
    // Take care with the names: here deleteMyDataConfirmationBody is the main text, while in
    // DeleteMyDataDialog the same name is the second one. The second text of this dialog is the
    // member with "Confirmation" twice.
    dialog->deleteMyDataConfirmationBody = Label(panel, "Body", 0.0f, 160.0f, 820.0f, 240.0f, 30.0f);
    dialog->deleteMyDataConfirmationConfirmationBody =
        Label(panel, "ConfirmationBody", 0.0f, -80.0f, 820.0f, 120.0f, 30.0f);
    dialog->cancelButton = Button(panel, "CancelButton", -200.0f, -330.0f);
    dialog->yesButton = Button(panel, "YesButton", 200.0f, -330.0f);
    dialog->closeButton = CloseButton(panel, 900.0f);
    fields.dialogs[static_cast<int>(Type::DeleteMyDataConfirmation)] = &panel;
  }
  {
    platform::GameObject& panel = Panel(*root, "DeletedDataDialog", 700.0f);
    auto* dialog = panel.AddComponent<DeletedDataDialog>();
    dialog->deletedDataTitle = Label(panel, "Title", 0.0f, 230.0f, 820.0f, 70.0f, 44.0f);
    dialog->deletedDataBody = Label(panel, "Body", 0.0f, 60.0f, 820.0f, 220.0f, 30.0f);
    dialog->okButton = Button(panel, "OkButton", 0.0f, -240.0f);
    fields.dialogs[static_cast<int>(Type::DeletedData)] = &panel;
  }
  {
    platform::GameObject& panel = Panel(*root, "ErrorDialog", 700.0f);
    auto* dialog = panel.AddComponent<ErrorDialog>();
    dialog->errorTitle = Label(panel, "Title", 0.0f, 230.0f, 820.0f, 70.0f, 44.0f);
    dialog->errorBody = Label(panel, "Body", 0.0f, 60.0f, 820.0f, 220.0f, 30.0f);
    dialog->okButton = Button(panel, "OkButton", 0.0f, -240.0f);
    fields.dialogs[static_cast<int>(Type::Error)] = &panel;
  }

  platform::GameObject& spinner = Child(*root, "LoadingIndicator", 0.0f, 0.0f, 160.0f, 160.0f);
  // Hidden before LoadingIndicator is added, for the same reason as the panels. It has its own
  // flag beside them, so it can be shown with or without a dialog.
  spinner.SetActive(false);
  spinner.AddComponent<platform::Image>()->SetSprite("GDPR_Spinner");
  spinner.AddComponent<LoadingIndicator>();
  fields.loadingIndicator = &spinner;

  // Added last, when the fields are complete; they are moved from, so nothing may use them after
  // this line. The controller sits on the canvas object and not on the root, so hiding the root
  // does not switch the controller off.
  canvasObject.AddComponent<ComplianceDialogController>(std::move(fields));
}

}  // namespace

// Can be called repeatedly: a template already registered under either name is kept, which also
// lets the application supply its own beforehand.
void ComplianceCanvas::RegisterTemplates(platform::Engine& engine) {
  if (!engine.HasTemplate(kTemplateName)) engine.RegisterTemplate(kTemplateName, BuildCanvas);
  if (!engine.HasTemplate(kEventSystemTemplateName))
    engine.RegisterTemplate(kEventSystemTemplateName,
                            [](platform::GameObject& object) { object.AddComponent<platform::EventSystem>(); });
}

// Returns null when there is no template or the instance has no controller, so callers have to
// check. A missing event system is only logged.
ComplianceDialogController* ComplianceCanvas::Create(platform::Engine& engine, bool landscape) {
  Logger& logger = Logger::Factory::Create<ComplianceCanvas>();
  const std::string common = std::string(kFolder) + kName;
  const std::string edition = common + kEditionSuffix;
  // The template with the edition suffix wins when there is one; otherwise the common name is
  // used, and it is checked in turn below.
  const std::string chosen = engine.HasTemplate(edition) ? edition : common;
  if (!engine.HasTemplate(chosen)) {
    logger.Debug("No Resources found as {0}", kName);
    return nullptr;
  }
  platform::GameObject* object = engine.InstantiateTemplate(chosen);
  // Covers both failures at once: no object, or an object built from a template without the
  // controller.
  auto* controller = object ? object->GetComponent<ComplianceDialogController>() : nullptr;
  if (!controller) {
    logger.Debug("Cannot instantiate {0} object.", kName);
    // Without this the unusable canvas would stay in the scene with nobody holding it.
    if (object) engine.Destroy(object);
    return nullptr;
  }
  object->SetName(kName);
  // The scaler is optional, since a template other than the one built here may lack it. Landscape
  // swaps the reference sides to 1920 by 1080.
  if (auto* scaler = object->GetComponent<platform::CanvasScaler>())
    scaler->SetReferenceResolution(landscape ? platform::Vector2{1920.0f, 1080.0f}
                                             : platform::Vector2{1080.0f, 1920.0f});
  // The lookup goes by object name. The instance is therefore given this very name below, so that
  // the next Create finds it and does not add a second event system.
  if (!engine.Find(kEventSystemTemplateName)) {
    platform::GameObject* events =
        engine.HasTemplate(kEventSystemTemplateName) ? engine.InstantiateTemplate(kEventSystemTemplateName) : nullptr;
    if (events) {
      events->SetName(kEventSystemTemplateName);
    } else {
      // The controller is still returned after this: the dialogs can be shown, but no touches
      // reach them.
      logger.Fatal(
          "EventSystem doesn't exist in scene & we can't load our prefabbed EventSystem. UI won't be interactive.");
    }
  }
  return controller;
}

}  // namespace ashvale
