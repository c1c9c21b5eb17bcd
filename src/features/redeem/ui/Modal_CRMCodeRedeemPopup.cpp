/*
 * Builds the code entry dialog's template and runs each showing of it: a reset, one submission,
 * then a status line. The template lambda binds the two buttons to their click handlers and stores
 * the widgets as handles, which the other methods test before use. OnClick_OKButton swaps the OK
 * button for the close button before it calls the service. The outcome comes back through a
 * callback or a caught exception, and both end in ShowStatus. InitFromDefinition undoes the swap
 * for the next showing.
 */
#include "features/redeem/ui/Modal_CRMCodeRedeemPopup.h"

#include <exception>
#include <utility>

#include "app/ICRMService.h"
#include "core/CryptoExtensions.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/childmode/NoPurchaseModeLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using Listener = platform::SerialEvent<>::Listener;

void Modal_CRMCodeRedeemPopup::RegisterTemplate(platform::Engine& engine, ServiceSource service) {
  engine.RegisterTemplate(kPrefabName, [service = std::move(service)](platform::GameObject& root) {
    using namespace no_purchase_layout;
    platform::GameObject& window = Window(root);
    auto* dialog = root.AddComponent<Modal_CRMCodeRedeemPopup>();
    // The dialog keeps the source, not a service pointer, so the service is looked up at each
    // submission and may be registered after the template.
    dialog->m_service = service;
    Label(window, "Label_Header", 0.0f, toolkit_dialog::kHeaderY, toolkit_dialog::kLabelWidth)
        ->SetText(ScriptLocalization::Get("Script/CRMRedeem_CodeHeader"));
    platform::GameObject& field = Child(window, "CodeInputField", 0.0f, 40.0f);
    auto* frame = field.AddComponent<platform::UISprite>();
    frame->SetSpriteName("Input_Frame");
    frame->SetDepth(2);
    frame->SetDimensions(260, toolkit_dialog::kButtonHeight);
    platform::UIToolkit::AddWidgetCollider(field);
    auto* input = field.AddComponent<platform::UIInput>();
    input->label = Label(field, "Label", 0.0f, 0.0f, 250);
    input->SetCharacterLimit(64);
    dialog->CodeInputField = input;
    dialog->StatusLabel = Label(window, "StatusLabel", 0.0f, -30.0f, toolkit_dialog::kLabelWidth);
    platform::UILabel* ok = Button(window, "OKButton", 0.0f, toolkit_dialog::kButtonY, toolkit_dialog::kButtonWidth,
                                   Listener::Bind<&Modal_CRMCodeRedeemPopup::OnClick_OKButton>(dialog));
    ok->SetText(ScriptLocalization::Get("Script/Button_Okay"));
    // Button hands back the caption label, so the handle takes the label's parent: switching that
    // off hides the whole button, not just its text.
    dialog->OKButton = &ok->gameObject().transform().parent()->gameObject();
    platform::UILabel* close =
        Button(window, "CloseButton", toolkit_dialog::kCloseBoxX, toolkit_dialog::kCloseBoxY,
               toolkit_dialog::kCloseBoxSize, Listener::Bind<&Modal_CRMCodeRedeemPopup::OnClick_CloseButton>(dialog));
    close->SetText("X");
    dialog->CloseButton = &close->gameObject().transform().parent()->gameObject();
  });
}

void Modal_CRMCodeRedeemPopup::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  if (platform::UIInput* input = CodeInputField.Get()) {
    input->SetValue("");
    input->SetEnabled(true);
  }
  // The old text stays in the hidden label; ShowStatus replaces it before it activates the label
  // again.
  if (platform::UILabel* status = StatusLabel.Get()) status->gameObject().SetActive(false);
  if (platform::GameObject* ok = OKButton.Get()) ok->SetActive(true);
  if (platform::GameObject* close = CloseButton.Get()) close->SetActive(false);
  QVAnalyticsHelper::SendStoreFunnelEvent("code_redeem", "redeemCodeOpen", nullptr, 0, "map");
}

void Modal_CRMCodeRedeemPopup::ShowStatus(const char* term) {
  platform::UILabel* status = StatusLabel.Get();
  if (!status) return;
  status->SetText(ScriptLocalization::Get(term));
  status->gameObject().SetActive(true);
}

void Modal_CRMCodeRedeemPopup::OnClick_OKButton() {
  if (!IsShowing()) return;
  platform::GameObject* ok = OKButton.Get();
  // A hidden OK button marks a code already submitted, so a second click in the same showing ends
  // here and sends nothing.
  if (ok && !ok->activeSelf()) return;
  if (ok) ok->SetActive(false);
  if (platform::GameObject* close = CloseButton.Get()) close->SetActive(true);
  platform::UIInput* input = CodeInputField.Get();
  if (input) input->SetEnabled(false);
  // Without an input the code is an empty string. An empty code is still passed to the service,
  // but the funnel then carries an empty string in place of a hash.
  const std::string code = input ? input->value() : std::string();
  // The code is a secret of the player's: the funnel carries its hash, never the code.
  QVAnalyticsHelper::SendStoreFunnelEvent("code_redeem", "redeemCodeSubmit", nullptr, 0, "map",
                                          code.empty() ? std::string() : CryptoExtensions::ToMD5(code));
  ICRMService* service = m_service ? m_service() : nullptr;
  try {
    // Thrown inside the try so that an absent service takes the same path as a failing call: it is
    // recorded and the player sees the failure text.
    if (!service) throw std::runtime_error("no CRM service is registered");
    // The callbacks hold a handle instead of this, because the answer may come after the dialog is
    // gone; Get() then yields null and the result is dropped.
    platform::Handle<Modal_CRMCodeRedeemPopup> self(this);
    service->RedeemPromoCode(
        code,
        [self] {
          if (Modal_CRMCodeRedeemPopup* dialog = self.Get()) dialog->ShowStatus("Script/SuccessExclamation");
        },
        [self] {
          if (Modal_CRMCodeRedeemPopup* dialog = self.Get()) dialog->ShowStatus("Script/Dialog_Purchase_Fail_Title");
        });
  } catch (const std::exception& error) {
    // crm_service_exists tells the two causes apart: "False" means the throw above, "True" means
    // the service call itself threw.
    ErrorReporting::RecordException(
        "CRMCodeRedeemException", error.what(),
        ErrorKeys{{"redeemed_code", code.empty() ? std::string() : CryptoExtensions::ToMD5(code)},
                  {"popup_active", IsShowing() ? "True" : "False"},
                  {"crm_service_exists", service ? "True" : "False"}});
    ShowStatus("Script/Dialog_Purchase_Fail_Title");
  }
}

void Modal_CRMCodeRedeemPopup::OnClick_CloseButton() {
  Hide();
}

}  // namespace ashvale
