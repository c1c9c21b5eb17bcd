/*
 * Shows one den member at a time from a stored list, with paging, friend and visit buttons and a
 * menu of rank actions. ShowMemberList stores the list and the index, and the handlers that act on
 * a member find it again through SelectedMember, so that call has to come first. The menu actions
 * that go ahead copy what they need, close the popup and then pass the copy to a confirmation, the
 * group service or the report manager. While the menu is open, a tap on add friend or visit only
 * closes it.
 */
#include "features/dens/DensViewMemberInfo.h"

#include <memory>
#include <string>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/QVUserModel.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/QVTaskExtensions.h"
#include "core/TextFormat.h"
#include "core/TimeFormatUtils.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHelpers.h"
#include "features/social/PictovellReportManager.h"
#include "features/social/QVFriendUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

using namespace dens_view;

namespace {

using Rights = QVNakamaGroupApi::Member::Rights;
using Permission = QVNakamaGroupService::PermissionType;

// Asks the locator first, so an unregistered service comes back as null; each caller must check
// for that.
ISocialModuleFriendService* FriendService() {
  return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() ? &QVServices::GetFriendService() : nullptr;
}

// Compares user ids. Without a member record of the player's own, nobody counts as self.
bool IsSelf(const QVNakamaGroupApi::Member& member) {
  const std::optional<QVNakamaGroupApi::Member> mine = QVNakamaGroupService::MyMember();
  return mine && mine->User.id == member.User.id;
}

// The player's own rank in the den; Undefined without a den.
Rights MyRole() {
  const std::optional<QVNakamaGroupApi::Member> mine = QVNakamaGroupService::MyMember();
  return mine ? mine->Role : Rights::Undefined;
}

}  // namespace

// Each time the popup is enabled the menu starts closed, whatever state it was left in.
void DensViewMemberInfo::OnEnable() { Active(_adminParent, false); }

// Keeps its own copy of the list, so the caller's list may change or go away while the popup is
// open; what is shown is a snapshot. An index past the end, which includes any index into an empty
// list, is logged and leaves the popup as it was.
void DensViewMemberInfo::ShowMemberList(const MemberList& members, std::size_t index) {
  if (index >= members.size()) {
    platform::EngineLog::LogError("[DensUI] Failed to show member info!");
    return;
  }
  _members = members;
  _memberIndex = index;
  Active(_parentNav, _members.size() > 1);
  // The fields are filled before the object is activated, so it does not come up with the previous
  // member's texts.
  ShowMemberInfo(SelectedMember());
  gameObject().SetActive(true);
}

// The pointer leads into the stored list and holds only until ShowMemberList replaces that list.
// Code that runs later must take a copy instead.
const DensViewMemberInfo::Member* DensViewMemberInfo::SelectedMember() const {
  return _memberIndex < _members.size() ? &_members[_memberIndex] : nullptr;
}

void DensViewMemberInfo::ShowMemberInfo(const Member* member) {
  if (!member) {
    platform::EngineLog::LogError("[DensUI] Tried to show null member info!");
    Close();
    return;
  }
  SetLabel(_textName, member->User.display_name);
  const bool self = IsSelf(*member);
  // The player counts as active now whatever their own record says; for others the elapsed time is
  // used only when they are offline.
  const std::string when = self || member->IsOnline()
                               ? Text("Script/Den_Member_ActiveNow")
                               : TimeFormatUtils::AsElapsed(TimeFormatUtils::GetRelative(member->LastActiveDateTime));
  SetLabel(_textDetails, Text("Script/Den_Member_LastSeen_Preface") + " <color=#ffdd15>" + when + "</color>");
  SetLabel(_textDp, TextFormat::Format("{0:n0}", member->User.metadata.dragon_power));
  SetLabel(_textStars, TextFormat::Format("{0:n0}", member->User.metadata.stars));
  if (platform::Image* avatar = _imageProfile.Get()) avatar->SetSprite(member->User.avatar_url);
  ISocialModuleFriendService* friends = FriendService();
  // The player's own page swaps menu, visit and add friend for the edit button. Add friend also
  // needs a service that accepts an invite to this id, so a missing service hides it.
  Active(_adminButton, !self);
  Active(_parentVisit, !self);
  Active(_parentAdd, !self && friends && friends->CanInvite(member->User.id));
  Active(_parentEditProfile, self);
  // Paging comes through here too, so options worked out for one member do not stay open over the
  // next.
  Active(_adminParent, false);
}

// Promoting hands over the leadership, so only a leader is offered it; a kick is offered only over a
// lower rank. The server holds the same rules.
void DensViewMemberInfo::ShowAdminOptions() {
  const Member* member = SelectedMember();
  const bool self = member && IsSelf(*member);
  const Rights mine = MyRole();
  // The permission alone is not enough: the player must also hold the SuperAdmin rank.
  const bool canPromote = QVNakamaGroupService::CheckMyPermission(Permission::PromoteUser) && mine == Rights::SuperAdmin;
  const bool canDemote = QVNakamaGroupService::CheckMyPermission(Permission::DemoteUser);
  const bool canKick = QVNakamaGroupService::CheckMyPermission(Permission::KickUser);
  Active(_adminParent, true);
  Active(_adminPromote, member && canPromote && member->Role != Rights::SuperAdmin && !self);
  // Demotion needs a SuperAdmin target and promotion a target of any other rank, so the two are
  // never offered together.
  Active(_adminDemote, member && canDemote && member->Role == Rights::SuperAdmin && !self);
  // The comparison relies on the enumeration's values rising with rank. It is strict, so two
  // SuperAdmins compare as equal and neither is offered the kick.
  Active(_adminKick, member && canKick && !self && static_cast<int>(member->Role) < static_cast<int>(mine));
}

bool DensViewMemberInfo::AdminMenuOpen() const { return IsShown(_adminParent); }

void DensViewMemberInfo::Page(int step) {
  // Returning here also keeps the remainder below from dividing by zero on an empty list.
  if (_members.size() <= 1) return;
  const std::size_t count = _members.size();
  // The index is unsigned, so the count is added before 1 is taken away. With 5 members, back from
  // 0 gives (0 + 5 - 1) % 5 = 4, and forward from 4 gives 5 % 5 = 0.
  _memberIndex = step < 0 ? (_memberIndex + count - 1) % count : (_memberIndex + 1) % count;
  ShowMemberInfo(SelectedMember());
}

void DensViewMemberInfo::Event_Button_Close() {
  Click("MemberInfo:Close");
  Active(_adminParent, false);
  gameObject().SetActive(false);
}

void DensViewMemberInfo::Event_Button_PrevMember() {
  Click("MemberInfo:Prev");
  Page(-1);
}

void DensViewMemberInfo::Event_Button_NextMember() {
  Click("MemberInfo:Next");
  Page(1);
}

void DensViewMemberInfo::Event_Button_ToggleContextMenu() {
  Click("MemberInfo:ContextMenu");
  if (AdminMenuOpen()) {
    Active(_adminParent, false);
  } else {
    // The options are worked out afresh at each opening, so a change of rank or permission shows
    // the next time the menu opens.
    ShowAdminOptions();
  }
}

void DensViewMemberInfo::Event_Button_AddFriend() {
  Click("MemberInfo:AddFriend");
  if (AdminMenuOpen()) {
    Active(_adminParent, false);
    return;
  }
  const Member* member = SelectedMember();
  ISocialModuleFriendService* friends = FriendService();
  if (!member || !friends) {
    QVFriendUtils::ShowGenericError();
    return;
  }
  // The callback shares this user object, so the event reports the invited player even if the
  // popup has paged on by the time the answer comes.
  std::shared_ptr<QVUserModel> user = QVUserModel::FromNakamaUser<QVUserModel>(member->User);
  // The answer may come after the popup is destroyed; the handle then gives null and only the
  // hiding is skipped, while the event is still sent.
  const platform::Handle<DensViewMemberInfo> self(this);
  friends->InviteFriend(
      user, "INGAME",
      [self, user](const std::shared_ptr<QVFriendRequestModel>&) {
        if (DensViewMemberInfo* popup = self.Get()) popup->gameObject().SetActive(false);
        QVAnalyticsHelper::SendFriendsEvent("add_friend", user->NimbrelId, user->Tag);
      },
      [] { QVFriendUtils::ShowGenericError(); });
}

void DensViewMemberInfo::Event_Button_VisitCamp() {
  Click("MemberInfo:VisitCamp");
  if (AdminMenuOpen()) {
    Active(_adminParent, false);
    return;
  }
  const Member* member = SelectedMember();
  ISocialModuleFriendService* friends = FriendService();
  const platform::Handle<DensViewMemberInfo> self(this);
  // One failure path serves both a missing member or service and a visit that fails later. It
  // hides the popup first and then asks the dens UI, if there is one, for the error dialog.
  const auto failed = [self] {
    if (DensViewMemberInfo* popup = self.Get()) popup->gameObject().SetActive(false);
    if (DensUI* ui = DensUI::Instance())
      ui->ShowErrorPopup(Text("Dialogs/Friend_NoCamp_Error_Title"), Text("Dialogs/Friend_NoCamp_Error"));
  };
  if (!member || !friends) {
    failed();
    return;
  }
  friends->VisitCamp(
      QVUserModel::FromNakamaUser<QVUserModel>(member->User),
      [] {
        // A successful visit closes the whole dens panel, not just this popup.
        if (DensUI* ui = DensUI::Instance()) ui->CloseMainPanel();
      },
      failed);
}

void DensViewMemberInfo::Event_Button_PromoteUser() {
  Click("MemberInfo:Promote");
  const Member* member = SelectedMember();
  // The member is copied out so that the confirmation does not depend on the popup's list. Nothing
  // is promoted here; without a dens UI the tap only closes the popup.
  const std::optional<Member> chosen = member ? std::optional<Member>(*member) : std::nullopt;
  Close();
  if (DensUI* ui = DensUI::Instance(); ui && chosen) ui->ShowConfirmPromotePopup(*chosen);
}

void DensViewMemberInfo::Event_Button_DemoteUser() {
  Click("MemberInfo:Demote");
  const Member* member = SelectedMember();
  // An empty id stands for no member and stops the request below.
  const std::string userId = member ? member->User.id : std::string();
  Close();
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  // Unlike promote and kick, this goes to the service without a confirmation popup, and the result
  // is not awaited.
  if (den && !userId.empty()) QVTaskExtensions::DoNotAwait(QVNakamaGroupService::DemoteUserAsync(den->Id, userId));
}

void DensViewMemberInfo::Event_Button_KickUser() {
  Click("MemberInfo:Kick");
  const Member* member = SelectedMember();
  // As with promoting, the copy goes to a confirmation popup and no kick is sent from here.
  const std::optional<Member> chosen = member ? std::optional<Member>(*member) : std::nullopt;
  Close();
  if (DensUI* ui = DensUI::Instance(); ui && chosen) ui->ShowConfirmKickPopup(*chosen);
}

void DensViewMemberInfo::Event_Button_ReportUser() {
  Click("MemberInfo:Report");
  const Member* member = SelectedMember();
  if (!member) return;
  PictovellReportManager& moderation = PictovellReportManager::Instance();
  // A refused report leaves the popup open under the error dialog; only an accepted one closes it.
  if (moderation.CanReportUser(member->User)) {
    const QVNakamaFriendApi::Payload::User user = member->User;
    Close();
    moderation.ReportMember(user);
    return;
  }
  if (DensUI* ui = DensUI::Instance())
    ui->ShowErrorPopup(Text("Script/Report_Already_Submitted"), Text("Dialogs/Block_Reporting_User_Already_Reported"));
}

void DensViewMemberInfo::Event_Button_EditProfile() {
  Click("MemberInfo:EditProfile");
  Close();
  QVFriendUtils::ShowEditProfilePopup(true, false);
}

// Hides the popup without destroying it or clearing the list, so the selected member can still be
// read afterwards.
void DensViewMemberInfo::Close() {
  Active(_adminParent, false);
  gameObject().SetActive(false);
}

void DensViewMemberInfo::RegisterTemplate(platform::Engine& engine) {
  // A repeated call finds the name taken and changes nothing.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    // The component is added before the buttons because their listeners are bound to it.
    auto* popup = root.AddComponent<DensViewMemberInfo>();
    platform::GameObject& canvas = ViewCanvas(root, true);
    platform::GameObject& window = EngineChild(canvas, "Window", 0.0f, 0.0f, 900.0f, 1100.0f);
    window.AddComponent<platform::Image>();
    popup->_imageProfile = EngineChild(window, "Avatar", 0.0f, 380.0f, 160.0f, 160.0f).AddComponent<platform::Image>();
    popup->_textName = EngineLabel(window, "Name", 0.0f, 260.0f);
    popup->_textDetails = EngineLabel(window, "Details", 0.0f, 200.0f);
    popup->_textDp = EngineLabel(window, "DragonPower", -150.0f, 120.0f);
    popup->_textStars = EngineLabel(window, "Stars", 150.0f, 120.0f);
    popup->_parentAdd = &CaptionButton(window, "AddFriendButton", -200.0f, -50.0f, 300.0f, 110.0f,
                                       Bound<&DensViewMemberInfo::Event_Button_AddFriend>(popup), "Add friend");
    popup->_parentVisit = &CaptionButton(window, "VisitButton", 200.0f, -50.0f, 300.0f, 110.0f,
                                         Bound<&DensViewMemberInfo::Event_Button_VisitCamp>(popup), "Visit");
    // This button overlaps both neighbours: it spans -150 to 150, add friend -350 to -50 and visit
    // 50 to 350. It must therefore not be shown together with them.
    popup->_parentEditProfile = &CaptionButton(window, "EditProfileButton", 0.0f, -50.0f, 300.0f, 110.0f,
                                               Bound<&DensViewMemberInfo::Event_Button_EditProfile>(popup), "Edit profile");
    platform::GameObject& nav = EngineChild(window, "Nav", 0.0f, -250.0f, 900.0f, 110.0f);
    // Both arrows hang under this one object, so a single switch hides them for a list of one.
    popup->_parentNav = &nav;
    CaptionButton(nav, "PrevButton", -380.0f, 0.0f, 110.0f, 110.0f, Bound<&DensViewMemberInfo::Event_Button_PrevMember>(popup), "<");
    CaptionButton(nav, "NextButton", 380.0f, 0.0f, 110.0f, 110.0f, Bound<&DensViewMemberInfo::Event_Button_NextMember>(popup), ">");
    popup->_adminButton = &EngineButton(window, "AdminButton", 380.0f, 480.0f, 90.0f, 90.0f,
                                        Bound<&DensViewMemberInfo::Event_Button_ToggleContextMenu>(popup));
    platform::GameObject& menu = Mark(window, "AdminMenu", 200.0f, 280.0f, 420.0f, 420.0f, false);
    menu.AddComponent<platform::Image>();
    popup->_adminParent = &menu;
    popup->_adminPromote = &CaptionButton(menu, "PromoteButton", 0.0f, 150.0f, 400.0f, 80.0f,
                                          Bound<&DensViewMemberInfo::Event_Button_PromoteUser>(popup), "Promote");
    popup->_adminDemote = &CaptionButton(menu, "DemoteButton", 0.0f, 50.0f, 400.0f, 80.0f,
                                         Bound<&DensViewMemberInfo::Event_Button_DemoteUser>(popup), "Demote");
    popup->_adminKick = &CaptionButton(menu, "KickButton", 0.0f, -50.0f, 400.0f, 80.0f,
                                       Bound<&DensViewMemberInfo::Event_Button_KickUser>(popup), "Kick");
    // The entries have fixed places 100 units apart, so a hidden one leaves a gap.
    // ShowAdminOptions does not switch this one, so it shows whenever the menu does.
    popup->_adminReport = &CaptionButton(menu, "ReportButton", 0.0f, -150.0f, 400.0f, 80.0f,
                                         Bound<&DensViewMemberInfo::Event_Button_ReportUser>(popup), "Report");
    EngineButton(window, "CloseButton", -380.0f, 480.0f, 90.0f, 90.0f, Bound<&DensViewMemberInfo::Event_Button_Close>(popup));
    // The root is left inactive; ShowMemberList turns it on once there is a member to show.
    root.SetActive(false);
  });
}

}  // namespace ashvale
