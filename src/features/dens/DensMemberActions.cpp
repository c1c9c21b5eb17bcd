/*
 * Runs the popups for handing over the lead, kicking a member, leaving the den and editing its
 * message of the day. Opening checks that there is a den and fills the window; confirming swaps
 * the button for the loading mark and starts a coroutine that nobody awaits, which closes the
 * popup at its end. The message editor asks a profanity check before it starts its coroutine.
 * Coroutines take their data by value and find the popup through a handle or a callback, because
 * the popup and the den can change while the server answers.
 */
#include "features/dens/DensMemberActions.h"

#include <functional>
#include <memory>
#include <utility>

#include "backend/dens/DensEmblemConfig.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/QVDensChat.h"
#include "core/QVTaskExtensions.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHelpers.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "features/friends/ProfanityFilter.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

using namespace dens_view;

namespace {

using Api = QVNakamaGroupApi;
using Member = Api::Member;
using Permission = QVNakamaGroupService::PermissionType;
using platform::Task;
constexpr const char* kErrorTitle = "Script/CloudSave_Upload_UploadFail_Header";

void Notice(const std::string& title, const std::string& message) {
  // Without a dens UI the notice is dropped, and the caller's remaining steps still run.
  if (DensUI* ui = DensUI::Instance()) ui->ShowErrorPopup(title, message);
}

// Runs a popup's server steps without waiting for them; a fault is logged and closes the popup.
template <class Popup>
void Run(Task<void> steps, platform::Handle<Popup> popup) {
  // An exception ends the coroutine before its last line, the one that closes the popup, so the
  // handler has to do it. Otherwise the window would stay open with its button hidden and the
  // loading mark on.
  QVTaskExtensions::DoNotAwait(steps, std::function<void(const std::exception&)>([popup](const std::exception&) {
                                 if (Popup* present = popup.Get()) present->Close();
                               }));
}

// The parameters are copies on purpose: a coroutine that waits keeps only what it owns, and a
// reference to the popup's _promoteMember would be left without a value as soon as Close resets
// it.
Task<void> HandOver(platform::Handle<DensViewPromote> popup, std::string denId, Member member) {
  const std::string name = member.User.display_name;
  // The promotion comes first and the player steps down only after it succeeds. A refused
  // promotion thus leaves the player's own role alone, and the den keeps its leader.
  const RpcResponseCode promoted = co_await QVNakamaGroupService::PromoteUserAsync(denId, member.User.id);
  if (promoted == RpcResponseCode::Success)
    if (const std::optional<std::string> me = QVDenUtils::GetMyUserId())
      (void)co_await QVNakamaGroupService::DemoteUserAsync(denId, *me);
  (void)co_await QVNakamaGroupService::RetrieveMembersAsync(denId, true);
  if (promoted == RpcResponseCode::Success) {
    const std::string leader = Text("Script/Den_Leader");
    Notice(Text("Script/Den_Promoted_Confirm"),
           Replace(Replace(Text("Script/Den_Promoted_ConfirmBody"), "{0}", name), "{1}", leader));
  }
  // Looked up only now, after the waits, since the popup may have been destroyed while the calls
  // ran.
  if (DensViewPromote* present = popup.Get()) present->Close();
}

Task<void> Kick(platform::Handle<DensViewKick> popup, std::string denId, Member member, bool report) {
  const RpcResponseCode code = co_await QVNakamaGroupService::KickUserAsync(denId, member.User.id);
  // After a successful kick the member is either reported or confirmed as kicked, not both: with
  // report set, the confirmation is not shown here. Any other code skips both and just closes the
  // popup.
  if (code == RpcResponseCode::Success) {
    if (report) {
      PictovellReportManager& moderation = PictovellReportManager::Instance();
      if (moderation.CanReportUser(member.User)) moderation.ReportMember(member.User);
    } else {
      const std::string& name = member.User.display_name;
      Notice(Replace(Text("Script/Den_KickedBanned_Confirm"), "{0}", name),
             Replace(Text("Script/Den_KickedBanned_ConfirmBody"), "{0}", name));
    }
  }
  if (DensViewKick* present = popup.Get()) present->Close();
}

Task<void> Leave(std::function<void()> close, std::string denId, std::string denName) {
  // The permission decides the call: a player who may delete the den deletes it, anyone else
  // leaves it. It is read before the request, while the player still belongs to the den.
  const bool alone = QVNakamaGroupService::CheckMyPermission(Permission::DeleteGroup);
  const RpcResponseCode code = alone ? co_await QVNakamaGroupService::DeleteGroupAsync(denId)
                                     : co_await QVNakamaGroupService::LeaveGroupAsync(denId);
  if (code == RpcResponseCode::Success)
    Notice(Replace(Text("Script/Den_LeftConfirm"), "{0}", denName),
           Replace(Text("Script/Den_LeftConfirmBody"), "{0}", denName));
  // Reached for failure codes as well as for success, so the caller's busy state ends. If a server
  // call throws, the handler in LeaveMyDenConfirmed calls close instead.
  close();
}

Task<void> UpdateMotd(platform::Handle<DensViewMotd> popup, Api::UpdateGroupProfileRequest request) {
  (void)co_await QVNakamaGroupService::UpdateGroupProfileAsync(std::move(request));
  if (DensViewMotd* present = popup.Get()) present->Close();
}

// One slot serves all message popups. While it is empty, a popup uses its own _filter.
DensViewMotd::ProfanityCheck& ProfanitySlot() {
  static DensViewMotd::ProfanityCheck check;
  return check;
}

// A popup window of its own canvas, hidden until shown.
platform::GameObject& PopupWindow(platform::GameObject& root, float height) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
  platform::GameObject& canvas = ViewCanvas(root, true);
  platform::GameObject& window = template_pieces::EngineChild(canvas, "Window", 0.0f, 0.0f, 800.0f, height);
  window.AddComponent<platform::Image>();
  // The root is already inactive while the caller fills the returned window. The show methods
  // activate it as their last step, so the labels are set before the player can see them.
  root.SetActive(false);
  return window;
}

}  // namespace

// --- Promote

void DensViewPromote::ShowMember(const Member& member) {
  // The checks come before anything is stored, and a refusal also closes the popup, so a window
  // still open for an earlier member does not stay up.
  if (!QVNakamaGroupService::MyGroup()) {
    platform::EngineLog::LogError("[DensUI] Tried to open promote member popup when we aren't in a group!");
    Close();
    return;
  }
  if (!QVNakamaGroupService::CheckMyPermission(Permission::PromoteUser)) {
    platform::EngineLog::LogError("[DensUI] Tried to promote a member without permission!");
    Close();
    return;
  }
  // A copy, so the popup keeps its target when the member list is fetched anew while it is open.
  _promoteMember = member;
  SetLabel(_textTitle, Text("Script/Button_Promote"));
  SetLabel(_textDesc, Replace(Replace(Text("Script/Den_Promote_ConfirmBody"), "{0}", member.User.display_name), "{1}",
                              Text("Script/Den_Leader")));
  // The same popup object is shown again and again, and a confirm leaves the button hidden and the
  // loading mark on. Each opening therefore puts both back.
  Active(_promoteButtonParent, true);
  Active(_loadingParent, false);
  gameObject().SetActive(true);
}

void DensViewPromote::Event_Button_ConfirmPromote() {
  Click("Promote:Confirm");
  // The den is fetched again because it may be gone since the popup opened; _promoteMember is
  // empty if the popup was closed in between.
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  if (!_promoteMember || !den) {
    Close();
    return;
  }
  // Hidden before the steps start, so a second tap cannot start them twice.
  Active(_promoteButtonParent, false);
  Active(_loadingParent, true);
  Run(HandOver(platform::Handle<DensViewPromote>(this), den->Id, *_promoteMember), platform::Handle<DensViewPromote>(this));
}

void DensViewPromote::Event_Button_Cancel() {
  Click("Promote:Cancel");
  Close();
}

void DensViewPromote::Close() {
  // With the member dropped, a confirm that comes without a new ShowMember takes the early return
  // and sends nothing.
  _promoteMember.reset();
  gameObject().SetActive(false);
}

void DensViewPromote::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    auto* popup = root.AddComponent<DensViewPromote>();
    platform::GameObject& window = PopupWindow(root, 700.0f);
    popup->_textTitle = EngineLabel(window, "Title", 0.0f, 250.0f);
    popup->_textDesc = EngineLabel(window, "Description", 0.0f, 80.0f);
    popup->_promoteButtonParent = &CaptionButton(window, "PromoteButton", 180.0f, -250.0f, 300.0f, 110.0f,
                                                 Bound<&DensViewPromote::Event_Button_ConfirmPromote>(popup), "Promote");
    // Has the same centre as the promote button, (180, -250), as it takes the button's place while
    // the server works. The two must be moved together.
    popup->_loadingParent = &Mark(window, "Loading", 180.0f, -250.0f, 110.0f, 110.0f, false);
    CaptionButton(window, "CancelButton", -180.0f, -250.0f, 300.0f, 110.0f, Bound<&DensViewPromote::Event_Button_Cancel>(popup),
                  "Cancel");
  });
}

// --- Kick

void DensViewKick::ShowMember(const Member& member) {
  // Follows the same order as the promote popup: den, permission, then the copy of the member. The
  // permission asked for here is KickUser.
  if (!QVNakamaGroupService::MyGroup()) {
    platform::EngineLog::LogError("[DensUI] Tried to open kick member popup when we aren't in a group!");
    Close();
    return;
  }
  if (!QVNakamaGroupService::CheckMyPermission(Permission::KickUser)) {
    platform::EngineLog::LogError("[DensUI] Tried to kick a member without permission!");
    Close();
    return;
  }
  _kickMember = member;
  SetLabel(_textTitle, Text("Script/Den_Kick"));
  SetLabel(_textDesc, Replace(Text("Script/Den_Kick_Name"), "{0}", member.User.display_name));
  SetLabel(_textReport, Replace(Text("Script/Den_ReportGeneric"), "{0}", ""));
  Active(_kickButtonParent, true);
  Active(_loadingParent, false);
  gameObject().SetActive(true);
}

// The visibility of the mark is the only record of the tick; there is no separate flag. Code that
// hides the mark also unticks the report.
bool DensViewKick::ReportTicked() const { return IsShown(_reportSelectedParent); }

void DensViewKick::Event_Button_ToggleReport() {
  Click("DenKick:Report");
  Active(_reportSelectedParent, !ReportTicked());
}

void DensViewKick::Event_Button_ConfirmKick() {
  Click("DenKick:OK");
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  // Either one can be missing by now: the member after a Close, the den after the player has left
  // it. Both are read below, so both are tested first.
  if (!_kickMember || !den) {
    Close();
    return;
  }
  Active(_kickButtonParent, false);
  Active(_loadingParent, true);
  // The tick is read once, here, and travels as a bool, so toggling it while the kick is running
  // changes nothing for that kick.
  Run(Kick(platform::Handle<DensViewKick>(this), den->Id, *_kickMember, ReportTicked()), platform::Handle<DensViewKick>(this));
}

void DensViewKick::Event_Button_Cancel() {
  Click("DenKick:Cancel");
  Close();
}

void DensViewKick::Close() {
  _kickMember.reset();
  gameObject().SetActive(false);
}

void DensViewKick::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    auto* popup = root.AddComponent<DensViewKick>();
    platform::GameObject& window = PopupWindow(root, 700.0f);
    popup->_textTitle = EngineLabel(window, "Title", 0.0f, 250.0f);
    popup->_textDesc = EngineLabel(window, "Description", 0.0f, 120.0f);
    platform::GameObject& tick = EngineButton(window, "ReportToggle", -250.0f, 0.0f, 80.0f, 80.0f,
                                              Bound<&DensViewKick::Event_Button_ToggleReport>(popup));
    popup->_reportSelectedParent = &Mark(tick, "Selected", 0.0f, 0.0f, 60.0f, 60.0f, false);
    popup->_textReport = EngineLabel(window, "ReportLabel", 0.0f, 0.0f);
    popup->_kickButtonParent = &CaptionButton(window, "KickButton", 180.0f, -250.0f, 300.0f, 110.0f,
                                              Bound<&DensViewKick::Event_Button_ConfirmKick>(popup), "Kick");
    popup->_loadingParent = &Mark(window, "Loading", 180.0f, -250.0f, 110.0f, 110.0f, false);
    CaptionButton(window, "CancelButton", -180.0f, -250.0f, 300.0f, 110.0f, Bound<&DensViewKick::Event_Button_Cancel>(popup),
                  "Cancel");
  });
}

// --- Leave

void DensViewLeave::Show() {
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  if (!den) {
    platform::EngineLog::LogError("[DensUI] Tried to open leave group popup when we aren't in a group!");
    Close();
    return;
  }
  // A player who may not leave still gets the popup, with a text that says so and with the button
  // covered.
  const bool canLeave = QVDenUtils::CanLeaveMyGroup();
  if (canLeave) {
    SetLabel(_textTitle, Text("Script/Den_LeaveConfirm"));
    SetLabel(_textDesc, Replace(Text("Script/Den_LeaveConfirm_Body"), "{0}", den->Name));
  } else {
    SetLabel(_textTitle, Text("Script/Den_CantLeave"));
    SetLabel(_textDesc, Text("Script/Den_CantLeaveBody"));
  }
  Active(_leaveDisabledParent, !canLeave);
  // Active even when leaving is not allowed: the cover is a child of the button, so hiding the
  // button would hide the cover too.
  Active(_leaveButtonParent, true);
  if (DensEmblemContainer* emblem = _emblem.Get()) emblem->SetEmblem(DensEmblemCode::OfMetadata(den->GetMetadata()));
  Active(_loadingParent, false);
  gameObject().SetActive(true);
}

// Works without the leave popup: the caller passes in what to do. busy runs once, after the checks
// have passed; close also runs on the early returns, so it must cope with being called without
// busy before it.
void LeaveMyDenConfirmed(const std::function<void()>& busy, const std::function<void()>& close) {
  const std::shared_ptr<const Api::Group> den = QVNakamaGroupService::MyGroup();
  if (!den) {
    platform::EngineLog::LogError("[Nakama] [Dens] Tried to leave group when group is null!");
    close();
    return;
  }
  // Asked again at the confirm, because the answer may have changed while the popup stood open.
  if (!QVDenUtils::CanLeaveMyGroup()) {
    close();
    Notice(Text(kErrorTitle), Text("Script/Friend_Generic_Error"));
    return;
  }
  busy();
  // The chat is disconnected before the request starts, so the den's chat is no longer connected
  // while the server takes the player out.
  QVDensChat::DisconnectFromChat();
  // The id and name are copied into the coroutine's own parameters, so the closing notice can
  // still name the den after the player has left it.
  QVTaskExtensions::DoNotAwait(Leave(close, den->Id, den->Name),
                               std::function<void(const std::exception&)>([close](const std::exception&) { close(); }));
}

void DensViewLeave::Event_ConfirmLeaveGroup() {
  Click("DenLeave:Confirm");
  // close runs when the server has answered, possibly after the popup is destroyed, so both
  // callbacks hold a handle and test it when they run.
  const platform::Handle<DensViewLeave> self(this);
  LeaveMyDenConfirmed(
      [self] {
        if (DensViewLeave* popup = self.Get()) {
          Active(popup->_leaveButtonParent, false);
          Active(popup->_loadingParent, true);
        }
      },
      [self] {
        if (DensViewLeave* popup = self.Get()) popup->Close();
      });
}

void DensViewLeave::Event_Button_Cancel() {
  Click("DenLeave:Cancel");
  Close();
}

void DensViewLeave::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  // Registered ahead of the popup's own template, because the builder below makes its emblem
  // through DensEmblemTemplates.
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    auto* popup = root.AddComponent<DensViewLeave>();
    platform::GameObject& window = PopupWindow(root, 800.0f);
    popup->_textTitle = EngineLabel(window, "Title", 0.0f, 320.0f);
    popup->_emblem = DensEmblemTemplates::AddContainer(window, "Emblem", 0.0f, 150.0f, 180.0f, false);
    popup->_textDesc = EngineLabel(window, "Description", 0.0f, 0.0f);
    platform::GameObject& leave = CaptionButton(window, "LeaveButton", 180.0f, -300.0f, 300.0f, 110.0f,
                                                Bound<&DensViewLeave::Event_ConfirmLeaveGroup>(popup), "Leave");
    popup->_leaveButtonParent = &leave;
    // The cover over a leave that is not allowed: it takes the tap.
    platform::GameObject& cover = Mark(leave, "Disabled", 0.0f, 0.0f, 300.0f, 110.0f, false);
    cover.AddComponent<platform::Image>();
    popup->_leaveDisabledParent = &cover;
    popup->_loadingParent = &Mark(window, "Loading", 180.0f, -300.0f, 110.0f, 110.0f, false);
    CaptionButton(window, "CancelButton", -180.0f, -300.0f, 300.0f, 110.0f, Bound<&DensViewLeave::Event_Button_Cancel>(popup),
                  "Cancel");
  });
}

// --- Message of the day

void DensViewMotd::SetProfanityCheck(ProfanityCheck check) { ProfanitySlot() = std::move(check); }

void DensViewMotd::Awake() {
  platform::InputField* input = _inputMessage.Get();
  // The template sets the input field. Without one there is nothing to limit or listen to, and the
  // popup's other methods also accept its absence.
  if (!input) return;
  input->SetValidator(&QVDenUtils::ValidateMotdInput);
  // The counter shows this same constant as its maximum, so the limit and the display stay in
  // step.
  input->SetCharacterLimit(kMotdLimit);
  const platform::Handle<DensViewMotd> self(this);
  input->onValueChanged().AddListener([self](const std::string&) {
    if (DensViewMotd* popup = self.Get()) popup->Event_Input_UpdateDescription();
  });
}

void DensViewMotd::Show() {
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  if (!den) {
    platform::EngineLog::LogError("[DensUI] Tried to open MotD popup when we aren't in a group!");
    Close();
    return;
  }
  if (platform::InputField* input = _inputMessage.Get()) input->SetText(den->GetMetadata().MotD);
  // Called directly after the text is set, so the counter is right whether or not a text set by
  // code reaches the listener from Awake.
  Event_Input_UpdateDescription();
  Active(_submitButtonParent, true);
  Active(_loadingParent, false);
  gameObject().SetActive(true);
}

void DensViewMotd::Event_Input_UpdateDescription() {
  const platform::InputField* input = _inputMessage.Get();
  // Counts code points, not bytes: "né" takes three bytes in UTF-8 but counts as 2. A missing
  // input field counts as 0.
  const std::size_t length = input ? platform::InputField::ToUtf32(input->text()).size() : 0;
  SetLabel(_textDescLength, std::to_string(length) + "/" + std::to_string(kMotdLimit));
}

void DensViewMotd::Event_Button_SubmitMessage() {
  Click("MotD:Submit");
  if (!QVNakamaGroupService::MyGroup()) {
    platform::EngineLog::LogError("[Nakama] [Dens] Tried to edit MotD when group is null!");
    Close();
    return;
  }
  Active(_submitButtonParent, false);
  Active(_loadingParent, true);
  // Trimmed once, and the same copy goes to the check and into the answer. What is sent is
  // therefore the text that was checked, even if the player edits the field while waiting.
  const std::string message = Trimmed(_inputMessage.Get() ? _inputMessage.Get()->text() : std::string());
  const platform::Handle<DensViewMotd> self(this);
  // The answer may come later, so it finds the popup through the handle; if the popup is gone by
  // then, nothing is sent.
  auto answer = [self, message](const ProfaneIdResult& result) {
    if (DensViewMotd* popup = self.Get()) popup->OnFilterAnswer(result, message);
  };
  // A check that has been set replaces the popup's filter altogether. Only one branch runs, so
  // answer is moved from once.
  if (const ProfanityCheck& check = ProfanitySlot()) {
    check(message, std::move(answer));
  } else {
    _filter.IsProfaneID(message, std::move(answer));
  }
}

void DensViewMotd::OnFilterAnswer(const ProfaneIdResult& result, const std::string& message) {
  // A check that did not succeed says nothing about the text, so the message is not sent and the
  // den keeps its old one.
  if (!result.Success) {
    Close();
    return;
  }
  if (result.IsProfane) {
    Close();
    Notice(Text("Script/Den_MotD_NotAllowed_Header"), Text("Script/Den_MotD_NotAllowed_Body"));
    return;
  }
  // Fetched again, because the player may have left the den while the check was running.
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  if (!den) {
    Close();
    return;
  }
  const Api::Metadata current = den->GetMetadata();
  // The request carries the whole profile, not just the changed part. The fields that are not
  // edited here are copied from the den; one left out would go out with its default value. A new
  // profile field therefore has to be added to this list too.
  Api::UpdateGroupProfileRequest request;
  request.Name = den->Name;
  request.Desc = den->Description;
  request.Language = den->LangTag;
  request.Metadata.IsHidden = current.IsHidden;
  request.Metadata.MinDP = current.MinDP;
  request.Metadata.PlayType = current.PlayType;
  request.Metadata.Emblem = current.Emblem;
  request.Metadata.MotD = message;
  Run(UpdateMotd(platform::Handle<DensViewMotd>(this), std::move(request)), platform::Handle<DensViewMotd>(this));
}

void DensViewMotd::Event_Button_Cancel() {
  Click("MotD:Cancel");
  Close();
}

void DensViewMotd::RegisterTemplate(platform::Engine& engine, ProfanityFilterSource filter) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [filter](platform::GameObject& root) {
    using namespace template_pieces;
    // The source is asked when a popup is built, not when the template is registered, so the
    // filter belongs to that later moment.
    auto* popup = root.AddComponent<DensViewMotd>(ProfanityFilter(filter()));
    platform::GameObject& window = PopupWindow(root, 700.0f);
    EngineLabel(window, "Title", 0.0f, 250.0f)->SetText("Message of the day");
    platform::GameObject& object = EngineChild(window, "MessageInput", 0.0f, 80.0f, 700.0f, 200.0f);
    object.AddComponent<platform::Image>();
    auto* input = object.AddComponent<platform::InputField>();
    input->SetTextComponent(EngineChild(object, "Text", 0.0f, 0.0f, 680.0f, 200.0f).AddComponent<platform::TextLabel>());
    input->SetPlaceholder(&EngineChild(object, "Placeholder", 0.0f, 0.0f, 680.0f, 200.0f));
    popup->_inputMessage = input;
    popup->_textDescLength = EngineLabel(window, "Length", 280.0f, -50.0f);
    popup->_submitButtonParent = &CaptionButton(window, "SubmitButton", 180.0f, -250.0f, 300.0f, 110.0f,
                                                Bound<&DensViewMotd::Event_Button_SubmitMessage>(popup), "Submit");
    popup->_loadingParent = &Mark(window, "Loading", 180.0f, -250.0f, 110.0f, 110.0f, false);
    CaptionButton(window, "CancelButton", -180.0f, -250.0f, 300.0f, 110.0f, Bound<&DensViewMotd::Event_Button_Cancel>(popup),
                  "Cancel");
  });
}

}  // namespace ashvale
