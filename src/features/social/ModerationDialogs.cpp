/*
 * Registers the templates of the moderation dialogs and connects the report manager to the game's
 * hooks. Each Build function lays out one window, binds its buttons to the dialog component's
 * methods and hands over the labels that the component fills when it is initialised. Install is
 * the entry point: it registers the templates, then sets hooks that fetch reasons and cooldown
 * from the report manager when called.
 */
#include "features/social/ModerationDialogs.h"

#include <any>
#include <cstdint>

#include "backend/dens/QVNakamaGroupService.h"
#include "features/social/Component_NGUI_ModalBlockOrReport.h"
#include "features/social/Component_NGUI_ModalReport.h"
#include "features/social/Component_NGUI_ModalReportReceived.h"
#include "features/social/ModalBlockOrReportDefinition.h"
#include "features/social/ModalBlockUnBlockDefinition.h"
#include "features/social/ModerationDialogLayout.h"
#include "features/social/PictovellReportManager.h"
#include "game/ReportManagerHooks.h"
#include "platform/engine/Engine.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Listener = platform::SerialEvent<>::Listener;
using namespace moderation_layout;

// Ties a template name to a dialog component and its build function. The Dialog type must match
// the build function's second parameter, so a mismatched pair fails to compile.
template <class Dialog>
void Register(platform::Engine& engine, const char* name, void (*build)(platform::GameObject& window, Dialog& dialog),
              int height = kWindowHeight) {
  // A name already registered is left alone, so repeated calls are harmless and the first
  // registration stands.
  if (engine.HasTemplate(name)) return;
  // The build pointer and height are captured by value because the lambda is kept by the engine
  // and runs after this function has returned.
  engine.RegisterTemplate(name, [build, height](platform::GameObject& root) {
    platform::GameObject& window = Window(root, height);
    // The component goes on the root rather than on the window, so its object also covers the
    // backdrop.
    build(window, *root.AddComponent<Dialog>());
  });
}

// Method comes first so that it can be given explicitly while Dialog is deduced from the argument.
// The result is the label, not the button, which lets callers chain SetText; the listener holds
// the dialog's address.
template <auto Method, class Dialog>
platform::UILabel* LabelledButton(platform::GameObject& window, const char* name, float x, float y, Dialog& dialog,
                                  const char* sprite = "Button_Green") {
  return ButtonLabel(*Button(window, name, x, y, kButtonWidth, kButtonHeight, sprite, Listener::Bind<Method>(&dialog)));
}

void BuildOkay(platform::GameObject& window, Component_NGUI_ModalReportOkay& dialog) {
  using D = Component_NGUI_ModalReportOkay;
  Label(window, "HeaderLabel", 0.0f, 100.0f)->SetText(ScriptLocalization::Get("Dialogs/Report_Sent_Header"));
  Label(window, "BodyLabel", 0.0f, 20.0f)->SetText(ScriptLocalization::Get("Dialogs/Report_Sent_Desc"));
  LabelledButton<&D::OnExitClicked>(window, "OkayButton", 0.0f, -120.0f, dialog)
      ->SetText(ScriptLocalization::Script::Button_Okay());
  // This window is 400 high, so its upper edge is 200 above the centre and the usual close
  // position of 350 would fall outside. At 150 the 56-unit button ends at 178.
  CloseButton(window, Listener::Bind<&D::OnExitClicked>(&dialog))->transform().SetLocalPosition({250.0f, 150.0f, 0.0f});
}

void BuildWarning(platform::GameObject& window, Component_NGUI_ModalReportReceived& dialog) {
  using D = Component_NGUI_ModalReportReceived;
  Label(window, "HeaderLabel", 0.0f, 280.0f)->SetText(ScriptLocalization::Get("Dialogs/Report_Received_Header"));
  Label(window, "DescLabel", 0.0f, 180.0f, kLabelWidth, 120)
      ->SetText(ScriptLocalization::Get("Dialogs/Report_Received_Desc"));
  // Left without text here; InitFromDefinition writes the reason through this handle.
  dialog.reportReasonLabel = Label(window, "ReportReasonLabel", 0.0f, 40.0f);
  LabelledButton<&D::OnActionButtonClicked>(window, "ActionButton", 0.0f, -250.0f, dialog)
      ->SetText(ScriptLocalization::Get("Dialogs/Report_Contact_Support"));
  CloseButton(window, Listener::Bind<&D::OnExitClicked>(&dialog));
}

void BuildBan(platform::GameObject& window, Component_NGUI_ModalBanReceived& dialog) {
  using D = Component_NGUI_ModalBanReceived;
  Label(window, "HeaderLabel", 0.0f, 280.0f)->SetText(ScriptLocalization::Get("Dialogs/Ban_Received_Header"));
  Label(window, "DescLabel", 0.0f, 180.0f, kLabelWidth, 120)
      ->SetText(ScriptLocalization::Get("Dialogs/Ban_Received_Desc"));
  dialog.reportReasonLabel = Label(window, "ReportReasonLabel", 0.0f, 40.0f);
  // Stays blank until the dialog is initialised, which writes a countdown, the endless sign or
  // dots.
  dialog.countDownLabel = Label(window, "CountDownLabel", 0.0f, -60.0f);
  LabelledButton<&D::OnActionButtonClicked>(window, "ActionButton", 0.0f, -250.0f, dialog)
      ->SetText(ScriptLocalization::Get("Dialogs/Report_Contact_Support"));
  CloseButton(window, Listener::Bind<&D::OnExitClicked>(&dialog));
}

void BuildBlockOrReport(platform::GameObject& window, Component_NGUI_ModalBlockOrReport& dialog) {
  using D = Component_NGUI_ModalBlockOrReport;
  dialog.profileNameLabel = Label(window, "ProfileNameLabel", 0.0f, 260.0f);
  dialog.actionLabel = Label(window, "ActionLabel", 0.0f, 120.0f, kLabelWidth, 120);
  LabelledButton<&D::OnBlockUserClicked>(window, "BlockButton", -130.0f, -200.0f, dialog, "Button_Red")
      ->SetText(ScriptLocalization::Get("Dialogs/Friend_Block_Button"));
  // Built from Button and ButtonLabel directly because the dialog needs the button itself, while
  // LabelledButton returns only the label. Centres at -130 and 130 with a width of 200 leave a gap
  // of 60 between the two buttons.
  platform::UIButton* report = Button(window, "ReportButton", 130.0f, -200.0f, kButtonWidth, kButtonHeight,
                                      "Button_Green", Listener::Bind<&D::OnReportUserClicked>(&dialog));
  ButtonLabel(*report)->SetText(ScriptLocalization::Get("Dialogs/Report_Button"));
  dialog.reportButton = report;
  CloseButton(window, Listener::Bind<&D::OnExitClicked>(&dialog));
}

void BuildBlockUnBlock(platform::GameObject& window, Component_NGUI_ModalBlockUnBlock& dialog) {
  using D = Component_NGUI_ModalBlockUnBlock;
  dialog.title = Label(window, "Title", 0.0f, 300.0f);
  dialog.profileNameLabel = Label(window, "ProfileNameLabel", 0.0f, 220.0f);
  dialog.description = Label(window, "Description", 0.0f, 110.0f, kLabelWidth, 120);
  dialog.question = Label(window, "Question", 0.0f, -10.0f);
  dialog.bottomInfoText = Label(window, "BottomInfoText", 0.0f, -100.0f, kLabelWidth, 90);
  // The button's label is kept instead of being given a text, since one template serves both
  // blocking and unblocking.
  dialog.actionButtonLabel = LabelledButton<&D::OnActionButtonClicked>(window, "ActionButton", 0.0f, -250.0f, dialog);
  CloseButton(window, Listener::Bind<&D::OnExitClicked>(&dialog));
}

}  // namespace

// The report dialog registers its own template; the rest go through Register, with the default
// height except for the shorter confirmation.
void ModerationDialogs::RegisterTemplates(platform::Engine& engine) {
  Component_NGUI_ModalReport::RegisterTemplates(engine);
  Register<Component_NGUI_ModalReportOkay>(engine, ModalReportOkay::kPrefabName, &BuildOkay, 400);
  Register<Component_NGUI_ModalReportReceived>(engine, ModalReportReceivedDefinition::kPrefabName, &BuildWarning);
  Register<Component_NGUI_ModalBanReceived>(engine, ModalBanReceivedDefinition::kPrefabName, &BuildBan);
  Register<Component_NGUI_ModalBlockOrReport>(engine, ModalBlockOrReportDefinition::kPrefabName, &BuildBlockOrReport);
  Register<Component_NGUI_ModalBlockUnBlock>(engine, ModalBlockUnBlockDefinition::kPrefabName, &BuildBlockUnBlock);
}

// Templates are registered before the hooks are set. The denGroups callback may be empty, in which
// case the init hook is left unset.
void ModerationDialogs::Install(platform::Engine& engine, DenGroups denGroups) {
  RegisterTemplates(engine);
  ReportManagerHooks hooks;
  // The values travel as std::any, so a reader must cast to the exact type the report manager
  // returns. Each hook asks the manager when it is called, not during Install.
  hooks.userReportReasons = [] { return std::any(PictovellReportManager::REPORT_REASONS_USER()); };
  hooks.groupReportReasons = [] { return std::any(PictovellReportManager::REPORT_REASONS_DEN()); };
  hooks.messageReportReasons = [] { return std::any(PictovellReportManager::REPORT_REASONS_MSG()); };
  hooks.userReportCooldown = [] { return std::any(PictovellReportManager::GetReportCooldown()); };
  // The den service of the game context that starts its services.
  if (denGroups) hooks.init = [denGroups] { PictovellReportManager::Instance().Init(denGroups()); };
  // Set comes last, once all fields are filled, because the hooks are moved away here. The init
  // lambda holds its own copy of denGroups and calls it only when the hook runs, so the den
  // service need not exist yet during Install.
  ReportManagerHooks::Set(std::move(hooks));
}

}  // namespace ashvale
