/*
 * Builds and runs the dialog in which a player picks a reason, types details and sends a report
 * about a message, a user or a den. RegisterTemplates lays out the reason row and the dialog and
 * wires their events; it has to run before either can be created from its template.
 * InitFromDefinition resets the form and creates one row per reason. Row clicks set selectedReason
 * and typing sets reportReasonDetail, and OnReportUserClicked sends both to the service, whose
 * answer opens a success or failure dialog.
 */
#include "features/social/Component_NGUI_ModalReport.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/IPictovellService.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "features/social/ModalBlockOrReportDefinition.h"
#include "features/social/ModerationDialogLayout.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/LocalizationRuntime.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Listener = platform::SerialEvent<>::Listener;
using Reason = Component_NGUI_FriendReportReason;
using Report = Component_NGUI_ModalReport;

// Null when the service is not registered, so callers can test for it before use.
IPictovellService* ReportService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPictovellService>() ? &locator.GetService<IPictovellService>() : nullptr;
}

std::string Formatted(std::string text, const std::string& argument) {
  // The search goes on behind the inserted text, so an argument that itself contains the
  // placeholder is not expanded again: "{0} and {0}" with "x{0}" ends as "x{0} and x{0}". Starting
  // over from the front would never end in that case.
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + argument.size()))
    text.replace(at, 3, argument);
  return text;
}

}  // namespace

// --- The reason row

void Reason::Init(bool selectedByDefault, std::string reasonId, const std::string& term,
                  std::function<void(const std::string&)> onClicked) {
  _onReportReasonClicked = std::move(onClicked);
  _reason = std::move(reasonId);
  if (platform::UILabel* label = reasonLabel.Get()) label->SetText(ScriptLocalization::Get(term));
  SetSelected(selectedByDefault);
}

// The row does not mark itself. It reports its id, and the dialog then updates all rows together.
void Reason::OnReasonClicked() {
  if (_onReportReasonClicked) _onReportReasonClicked(_reason);
  AudioManager::Play(SoundClipId::SFX_Friend_ShowHideFriend);
}

// The mark's active state is the only record of the selection, which IsSelected reads back. A row
// without a mark is therefore never selected.
void Reason::SetSelected(bool selected) {
  if (platform::GameObject* mark = selectedMark.Get()) mark->SetActive(selected);
}

bool Reason::IsSelected() const {
  const platform::GameObject* mark = selectedMark.Get();
  return mark && mark->activeSelf();
}

// --- The report dialog

void Report::RegisterTemplates(platform::Engine& engine) {
  using namespace moderation_layout;
  // Each template has its own check, so a repeated call registers nothing twice and one existing
  // template does not keep the other from being added.
  if (!engine.HasTemplate(Reason::kPrefabName)) {
    engine.RegisterTemplate(Reason::kPrefabName, [](platform::GameObject& root) {
      auto* row = root.AddComponent<Reason>();
      auto* image = root.AddComponent<platform::UISprite>();
      image->SetSpriteName("Friend_Row");
      image->SetDepth(2);
      image->SetDimensions(kLabelWidth, 56);
      platform::UIToolkit::AddWidgetCollider(root);
      root.AddComponent<platform::UIButton>()->onClick().AddListener(Listener::Bind<&Reason::OnReasonClicked>(row));
      platform::GameObject& mark = Child(root, "Selected", -220.0f, 0.0f);
      auto* tick = mark.AddComponent<platform::UISprite>();
      tick->SetSpriteName("Checkmark");
      tick->SetDepth(3);
      tick->SetDimensions(40, 40);
      // The handles are filled while the template is built, because Init and SetSelected silently
      // skip any that are empty.
      row->selectedMark = &mark;
      row->reasonLabel = Label(root, "ReasonLabel", 30.0f, 0.0f, kLabelWidth - 80, 50);
    });
  }
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    platform::GameObject& window = Window(root);
    auto* dialog = root.AddComponent<Report>();
    dialog->reportLabel = Label(window, "ReportLabel", 0.0f, 280.0f, kLabelWidth, 90);
    dialog->reportListParent = &Child(window, "ReportList", 0.0f, 170.0f);
    platform::GameObject& input = Child(window, "DetailInput", 0.0f, -120.0f);
    auto* field = input.AddComponent<platform::UISprite>();
    field->SetSpriteName("Input_Field");
    field->SetDepth(2);
    field->SetDimensions(kLabelWidth, 140);
    platform::UIToolkit::AddWidgetCollider(input);
    auto* text = input.AddComponent<platform::UIInput>();
    text->SetCharacterLimit(200);
    text->label = Label(input, "DetailLabel", 0.0f, 0.0f, kLabelWidth - 20, 130);
    // Each edit passes through OnInputChanged, which keeps the stored detail, the placeholder and
    // the button in step with the field.
    text->onChange().AddListener(Listener::Bind<&Report::OnInputChanged>(dialog));
    dialog->detailInput = text;
    dialog->detailPlaceholderLabel = Label(input, "DetailPlaceholderLabel", 0.0f, 0.0f, kLabelWidth - 20, 130);
    platform::UIButton* send = Button(window, "ReportButton", 0.0f, -290.0f, kButtonWidth, kButtonHeight,
                                      "Button_Green", Listener::Bind<&Report::OnReportUserClicked>(dialog));
    ButtonLabel(*send)->SetText(ScriptLocalization::Get("Dialogs/Report_Button"));
    dialog->reportButton = send;
    CloseButton(window, Listener::Bind<&Report::OnExitClicked>(dialog));
  });
}

void Report::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // With another definition type the id, type and name keep their earlier values.
  if (const auto* report = dynamic_cast<const ModalReportDefinition*>(definition.get())) {
    reportedId = report->reportedId;
    reportType = report->reportType;
    displayInfo = report->displayInfo;
  }
  // The colour tags are part of the inserted argument, so only the reported name is coloured and
  // not the sentence around it.
  if (platform::UILabel* label = reportLabel.Get())
    label->SetText(Formatted(ScriptLocalization::Get("Script/Report_Desc"), "[c][851205]" + displayInfo + "[-][/c]"));
  // Clears what an earlier use may have left. The button update further down depends on this and
  // switches the button off until something is typed.
  reportReasonDetail.clear();
  if (platform::UILabel* placeholder = detailPlaceholderLabel.Get()) {
    placeholder->SetText(ScriptLocalization::Get("Dialogs/Report_Detail_Placeholder"));
    placeholder->gameObject().SetActive(true);
  }
  if (platform::UIInput* input = detailInput.Get()) input->SetValue(std::string());
  UpdateReportButton();
  BuildReasons();
}

// Needs both the list's parent and the service; without either, no rows appear and selectedReason
// keeps its value.
void Report::BuildReasons() {
  platform::GameObject* parent = reportListParent.Get();
  IPictovellService* service = ReportService();
  if (!parent || !service) return;
  std::vector<IPictovellService::ReportReason> reasons;
  switch (reportType) {
    case ReportType::Message: reasons = service->GetReportMessageReasons(); break;
    case ReportType::User: reasons = service->GetReportUserReasons(); break;
    case ReportType::Den: reasons = service->GetReportGroupReasons(); break;
  }
  platform::Engine& engine = gameObject().engine();
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    platform::GameObject* object = engine.InstantiateTemplate(reportListItemTemplate, &parent->transform());
    Reason* row = object ? object->GetComponent<Reason>() : nullptr;
    // A row that cannot be created is passed over. Positions come from the index, so its place
    // stays empty and the others do not move.
    if (!row) continue;
    object->SetName(std::string(Reason::kPrefabName) + std::to_string(i));
    // Rows are stacked downwards in steps of 64: the first at 0, the fourth at -192.
    object->transform().SetLocalPosition({0.0f, -64.0f * static_cast<float>(i), 0.0f});
    // The row keeps a handle to the dialog and not a bare pointer, so a click that comes after the
    // dialog is gone finds null and does nothing.
    platform::Handle<Report> self(this);
    row->Init(i == 0, reasons[i].id, PictovellReportManager::GetReasonLocalizationKey(reasons[i]),
              [self](const std::string& id) {
                if (Report* dialog = self.Get()) dialog->OnReportReasonClicked(id);
              });
    // Matches the row marked by Init, so a report sent without touching the list carries the
    // reason shown as selected.
    if (i == 0) selectedReason = reasons[i].id;
  }
}

void Report::UpdateReportButton() {
  // Spaces alone do not count as content: an empty detail or "   " leaves the button off, while "
  // a" turns it on.
  const bool content = std::any_of(reportReasonDetail.begin(), reportReasonDetail.end(), [](char c) { return c != ' '; });
  if (platform::UIButton* button = reportButton.Get()) button->SetIsEnabled(content);
}

void Report::OnInputChanged() {
  if (const platform::UIInput* input = detailInput.Get()) OnReasonDetailChanged(input->value());
}

// The placeholder goes by whether the field is empty, the button by whether it has content. Typing
// one space therefore hides the placeholder but leaves the button off.
void Report::OnReasonDetailChanged(const std::string& detail) {
  reportReasonDetail = detail;
  if (platform::UILabel* placeholder = detailPlaceholderLabel.Get())
    placeholder->gameObject().SetActive(reportReasonDetail.empty());
  UpdateReportButton();
}

// Visits each row, so the mark on the previous choice is cleared in the same pass that sets the
// new one. Children without a Reason component are ignored.
void Report::OnReportReasonClicked(const std::string& reasonId) {
  selectedReason = reasonId;
  // The layout shows one choice at a time.
  if (platform::GameObject* parent = reportListParent.Get())
    for (platform::Transform* child : parent->transform().children())
      if (Reason* row = child->gameObject().GetComponent<Reason>()) row->SetSelected(row->Reason() == reasonId);
}

void Report::OnReportUserClicked() {
  // An empty detail sends nothing and keeps the dialog open.
  if (reportReasonDetail.empty()) {
    UpdateReportButton();
    return;
  }
  // The chosen id fills the first two members, the typed text the third.
  const IPictovellService::ReportReason reason{selectedReason, selectedReason, reportReasonDetail};
  const std::string language = platform::LocalizationRuntime::CurrentLanguage();
  // A missing service and an exception thrown while sending take the same way out: a log entry and
  // the failure dialog. The code below then closes this dialog as after a normal send.
  try {
    IPictovellService* service = ReportService();
    if (!service) throw std::runtime_error("no report service");
    switch (reportType) {
      case ReportType::Message: {
        // The message report also carries the player's own den, or an empty id when there is none.
        const std::shared_ptr<const QVNakamaGroupApi::Group> den = QVNakamaGroupService::MyGroup();
        // The result handlers are passed without a dialog object, so they can still show the
        // outcome after this dialog has been hidden.
        service->ReportMessage(reportedId, reason, den ? den->Id : std::string(), language, std::nullopt,
                               &Report::OnReportSuccess, &Report::OnReportFail);
        break;
      }
      case ReportType::User:
        service->ReportUser(reportedId, reason, language, &Report::OnReportSuccess, &Report::OnReportFail);
        break;
      case ReportType::Den:
        service->ReportGroup(reportedId, reason, language, &Report::OnReportSuccess, &Report::OnReportFail);
        break;
      default:
        platform::EngineLog::LogError("[REPORT] Unhandled report type: " +
                                      std::to_string(static_cast<std::int32_t>(reportType)));
    }
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("[REPORT] The report could not be sent: ") + error.what());
    OnReportFail(-1);
  }
  // Closes without waiting for the service's answer.
  Hide();
  // Also drops waiting copies of this dialog and of the block-or-report dialog, so neither opens
  // once the report has been handled.
  PopupManager::RemoveFromQueue(ModalReportDefinition::kPrefabName);
  PopupManager::RemoveFromQueue(ModalBlockOrReportDefinition::kPrefabName);
  PlayDialogClosedSound();
}

void Report::OnReportSuccess() { PopupManager::Show(ModalReportOkay::kPrefabName, PopupAdditionMode::STACK); }

// The error code is ignored: a refused report and one that could not be sent show the same
// message.
void Report::OnReportFail(std::int32_t) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/CloudSave_Upload_UploadFail_Header"),
                         ScriptLocalization::Get("Script/Friend_Generic_Error")),
                     PopupAdditionMode::STACK);
}

void Report::OnExitClicked() {
  if (OwnObject()) {
    Hide();
    PlayDialogClosedSound();
  }
  // Outside the check on purpose of order: the queue is emptied of report dialogs even when this
  // one no longer has an object to hide.
  PopupManager::RemoveFromQueue(ModalReportDefinition::kPrefabName);
}

}  // namespace ashvale
