/*
 * Fills and drives two den popups: one pages through a list of dens and lets the player join,
 * report or edit the den shown, the other welcomes the player to the den just joined. ShowDenList
 * copies the list, and paging, joining and reporting then work on the entry at the current index,
 * so they need a list that Close has not yet emptied. Whether a den is the player's own decides
 * between the edit and join controls and where its members come from. Joining runs asynchronously
 * through the group service and closes the popup on the main thread when it ends. Both popups are
 * built by registered templates that leave them inactive until they are shown.
 */
#include "features/dens/DensViewDenInfo.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "backend/dens/DensEmblemConfig.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/TextFormat.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHeader.h"
#include "features/dens/DensViewHelpers.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/localisation/LanguageManager.h"

namespace ashvale {

using namespace dens_view;

namespace {

using Api = QVNakamaGroupApi;
using Rights = Api::Member::Rights;
using Permission = QVNakamaGroupService::PermissionType;
constexpr const char* kErrorTitle = "Script/CloudSave_Upload_UploadFail_Header";

// Indexed directly by a den's PlayType, so 0 is casual, 1 intermediate and 2 hardcore. The order
// must match kPlayTypeInfos, and a new entry also needs the range checks against 3 raised.
constexpr const char* kPlayTypes[] = {"Script/Den_Type_Casual", "Script/Den_Type_Intermediate",
                                      "Script/Den_Type_Hardcore"};
constexpr const char* kPlayTypeInfos[] = {"Script/Den_Type_Casual_Desc", "Script/Den_Type_Intermediate_Desc",
                                          "Script/Den_Type_Hardcore_Desc"};

// Takes localisation keys, not finished text: both go through Text here. Without a DensUI instance
// nothing is shown, so callers log separately what they want recorded.
void ShowError(const char* title, const char* message) {
  if (DensUI* ui = DensUI::Instance()) ui->ShowErrorPopup(Text(title), Text(message));
}

// A "YYYY-MM-DD..." date as the short date "M/D/YYYY"; any other text as it comes.
std::string ShortDate(const std::string& text) {
  int year = 0;
  int month = 0;
  int day = 0;
  char rest = 0;
  // Three numbers are enough; the trailing %c merely lets a time follow the day.
  // "2024-03-07T10:00" gives "3/7/2024", the zeros lost because the parts are integers, while
  // "2024-13-01" fails the month range and comes back unchanged. Days are checked only against 31,
  // not against the length of the month.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) < 3 || month < 1 || month > 12 ||
      day < 1 || day > 31)
    return text;
  return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

// Counts as 0 while no power source is set, so any den with a minimum above 0 then refuses the
// join in DoJoinGroup.
std::int32_t CampDragonPower() {
  const auto& power = QVDenUtils::GetServices().campDragonPower;
  return power ? power() : 0;
}

}  // namespace

// --- Den information

void DensViewDenInfo::OnEnable() { Active(_menuParent, false); }

void DensViewDenInfo::ShowDenList(const std::vector<Group>& groupList, std::size_t index) {
  // A bad call leaves the popup as it was, list and index included. The index test alone would
  // also catch an empty list, since no index is below 0.
  if (groupList.empty() || index >= groupList.size()) {
    platform::EngineLog::LogError("[DensUI] Failed to show info for groups!");
    return;
  }
  Active(_parentNav, groupList.size() > 1);
  // The popup keeps its own copy, so the pointers handed out by Shown and Page do not depend on
  // how long the caller's list lives. That is why the next call passes the address of the copied
  // entry.
  _groupList = groupList;
  _groupListIndex = index;
  ShowDenJoinInfo(&_groupList[index]);
  // Activated last, once the labels and buttons already describe the chosen den.
  gameObject().SetActive(true);
}

const DensViewDenInfo::Group* DensViewDenInfo::Shown() const {
  // After Close the list is empty and the index 0, and 0 < 0 fails, so the answer is null. A
  // pointer returned here dies as soon as the list is cleared or replaced.
  return _groupListIndex < _groupList.size() ? &_groupList[_groupListIndex] : nullptr;
}

// Repaints the whole popup for one den and is used both on opening and on every page step, so each
// control that depends on the den must be set here again.
void DensViewDenInfo::ShowDenJoinInfo(const Group* group) {
  if (!group) {
    platform::EngineLog::LogError("[DensUI] Tried to show info for a null group!");
    return;
  }
  platform::EngineLog::Log("[DensUI] show group info: " + group->Id);
  const bool mine = QVDenUtils::IsMyGroup(group->Id);
  // Needs both the dragon power and the permission to join. It only decides whether the cover lies
  // over the join button; DoJoinGroup makes its own checks.
  const bool canJoin =
      QVDenUtils::HasMinDpRequirementForGroup(group) && QVNakamaGroupService::CheckMyPermission(Permission::JoinGroup);
  // The player's own den has its live member list in the service; for other dens only what is
  // already cached is used, and nothing is fetched here.
  std::shared_ptr<const MemberList> members =
      mine ? QVNakamaGroupService::MyGroupMembers() : QVNakamaGroupService::GetCachedGroupMembers(group->Id);
  const bool canEdit = mine && QVNakamaGroupService::CheckMyPermission(Permission::UpdateGroupProfile);
  // With no members at hand an empty list stands in, so the header and the leader search below
  // need no null check; the search then ends in the "not found" branch.
  if (!members) members = std::make_shared<const MemberList>();
  Active(_editParent, canEdit);
  Active(_joinParent, !mine);
  Active(_joinButtonParent, !mine);
  Active(_joinButtonDisabledParent, !mine && !canJoin);
  // Puts back what DoJoinGroup changed: it hides the button and shows the loading mark.
  Active(_joinLoadingParent, false);
  if (DensViewHeader* header = _header.Get()) {
    // The header takes shared ownership, whereas this den is a plain element of the list, so it
    // gets a copy of its own.
    header->RefreshGroup(std::make_shared<const Group>(*group));
    header->RefreshMembers(members.get());
  }
  const auto leader = std::find_if(members->begin(), members->end(),
                                   [](const Member& member) { return member.Role == Rights::SuperAdmin; });
  if (leader == members->end()) {
    platform::EngineLog::LogError("[DensUI] Leader not found for group!");
    _groupLeader.reset();
  } else {
    // Stored by value, so Leader() stays valid after the member list is released.
    _groupLeader = *leader;
    SetLabel(_textLeaderName, leader->User.display_name);
    if (platform::Image* avatar = _leaderProfileImage.Get()) avatar->SetSprite(leader->User.avatar_url);
  }
  const Api::Metadata metadata = group->GetMetadata();
  SetLabel(_textDesc, group->Description);
  SetLabel(_textLanguage, LanguageManager::GetLanguageNameFromLanguageCode(group->LangTag));
  SetLabel(_textMinDp, TextFormat::Format("{0:n0}", metadata.MinDP));
  SetLabel(_textAge, ShortDate(group->CreateTime.GetDateString()));
  // Guards the two key arrays, which have three entries each, against a play type outside 0 to 2.
  if (metadata.PlayType >= 0 && metadata.PlayType < 3) {
    SetLabel(_textPlayType, Text(kPlayTypes[metadata.PlayType]));
    SetLabel(_textPlayTypeInfo, Text(kPlayTypeInfos[metadata.PlayType]));
  }
}

void DensViewDenInfo::Page(int step) {
  if (_groupList.size() <= 1) return;
  const std::size_t count = _groupList.size();
  // Wraps at both ends. With three dens, stepping back from 0 gives (0 + 3 - 1) % 3 = 2, and
  // stepping on from 2 gives 3 % 3 = 0. Adding the count before subtracting keeps the unsigned
  // index from going below zero.
  _groupListIndex = step < 0 ? (_groupListIndex + count - 1) % count : (_groupListIndex + 1) % count;
  ShowDenJoinInfo(&_groupList[_groupListIndex]);
}

void DensViewDenInfo::Event_Button_PrevGroup() {
  Click("DenInfo:Prev");
  Page(-1);
}

void DensViewDenInfo::Event_Button_NextGroup() {
  Click("DenInfo:Next");
  Page(1);
}

void DensViewDenInfo::Event_Button_Join() {
  Click("DenInfo:Join");
  const Group* shown = Shown();
  platform::EngineLog::Log("[DensUI] selected join group: " + (shown ? shown->Id : std::string()));
  DoJoinGroup(shown);
}

// The checks run in order: already in a den, no den chosen, too little dragon power. Each refusal
// closes the popup and then shows its error. The den usually lives in the list that Close clears,
// so it must not be read after Close.
void DensViewDenInfo::DoJoinGroup(const Group* selectedGroup) {
  if (QVNakamaGroupService::MyGroup()) {
    Close();
    platform::EngineLog::LogError("[DensUI] Tried to join a group while already in a group!");
    ShowError(kErrorTitle, "Script/Den_CantJoin_AlreadyJoined");
    return;
  }
  if (!selectedGroup) {
    Close();
    platform::EngineLog::LogError("[DensUI] Tried to join a null group!");
    ShowError(kErrorTitle, "Script/Friend_Generic_Error");
    return;
  }
  // A hint only: the server holds the den's minimum itself.
  if (CampDragonPower() < selectedGroup->GetMetadata().MinDP) {
    Close();
    ShowError(kErrorTitle, "Script/Den_CantJoin_MinDp");
    return;
  }
  Active(_joinButtonParent, false);
  Active(_joinLoadingParent, true);
  // The popup may be destroyed before the join ends, so the continuation holds a handle and looks
  // it up again instead of capturing this.
  const platform::Handle<DensViewDenInfo> self(this);
  QVNakamaGroupService::JoinGroupAsync(selectedGroup->Id)
      .ContinueWith(
          [self](const platform::Task<void>&) {
            // The finished task is not examined: the popup closes whether the join succeeded or
            // failed.
            if (DensViewDenInfo* popup = self.Get()) popup->Close();
          },
          platform::Executor::MainThread);
}

void DensViewDenInfo::Event_Button_Edit() {
  Click("DenInfo:Edit");
  Close();
  // The create panel doubles as the edit form for the player's own den.
  if (DensUI* ui = DensUI::Instance()) ui->ShowMainPanel(DensUI::DensPanelType::Create);
}

void DensViewDenInfo::Event_Button_ReportDen() {
  Click("DenInfo:Report");
  const Group* shown = Shown();
  if (!shown) return;
  PictovellReportManager& moderation = PictovellReportManager::Instance();
  if (moderation.CanReportDen(*shown)) {
    // The report has to come before Close, because the den shown is an element of the list that
    // Close empties.
    moderation.ReportDen(*shown);
    Close();
    return;
  }
  ShowError("Script/Report_Already_Submitted", "Script/Report_Already_Submitted_Desc");
}

void DensViewDenInfo::Event_Button_ToggleContextMenu() {
  Click("DenInfo:ContextMenu");
  Active(_menuParent, !IsShown(_menuParent));
}

void DensViewDenInfo::Event_Button_ClosePopup() {
  Click("DenInfo:Close");
  Close();
}

// Clearing the list makes pointers from Shown invalid, and hiding the menu means the next opening
// starts with it folded away.
void DensViewDenInfo::Close() {
  _groupList.clear();
  _groupListIndex = 0;
  Active(_menuParent, false);
  gameObject().SetActive(false);
}

void DensViewDenInfo::RegisterTemplate(platform::Engine& engine) {
  // Makes a repeated registration harmless.
  if (engine.HasTemplate(kTemplateName)) return;
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* popup = root.AddComponent<DensViewDenInfo>();
    platform::GameObject& canvas = ViewCanvas(root, true);
    platform::GameObject& window = EngineChild(canvas, "Window", 0.0f, 0.0f, 900.0f, 1300.0f);
    window.AddComponent<platform::Image>();
    popup->_header = DensViewHeader::Build(window, 480.0f);
    popup->_leaderProfileImage = EngineChild(window, "LeaderImage", -330.0f, 280.0f, 100.0f, 100.0f)
                                     .AddComponent<platform::Image>();
    popup->_textLeaderName = EngineLabel(window, "LeaderName", -120.0f, 280.0f);
    popup->_textDesc = EngineLabel(window, "Description", 0.0f, 170.0f);
    popup->_textLanguage = EngineLabel(window, "Language", -200.0f, 80.0f);
    popup->_textAge = EngineLabel(window, "Age", 200.0f, 80.0f);
    popup->_textPlayType = EngineLabel(window, "PlayType", -200.0f, 0.0f);
    popup->_textPlayTypeInfo = EngineLabel(window, "PlayTypeInfo", 200.0f, 0.0f);
    popup->_textMinDp = EngineLabel(window, "MinDp", -200.0f, -80.0f);
    popup->_editParent = &CaptionButton(window, "EditButton", 0.0f, -300.0f, 300.0f, 110.0f,
                                        Bound<&DensViewDenInfo::Event_Button_Edit>(popup), "Edit");
    // Button, cover and loading mark share one parent and one spot, so hiding the parent removes
    // all three for the player's own den, while the children switch separately during a join.
    platform::GameObject& join = EngineChild(window, "Join", 0.0f, -450.0f, 400.0f, 120.0f);
    popup->_joinParent = &join;
    popup->_joinButtonParent = &CaptionButton(join, "JoinButton", 0.0f, 0.0f, 400.0f, 120.0f,
                                              Bound<&DensViewDenInfo::Event_Button_Join>(popup), "Join");
    // The cover over a join the camp's dragon power does not reach yet: it takes the tap.
    platform::GameObject& cover = Mark(join, "JoinDisabled", 0.0f, 0.0f, 400.0f, 120.0f, false);
    cover.AddComponent<platform::Image>();
    popup->_joinButtonDisabledParent = &cover;
    popup->_joinLoadingParent = &Mark(join, "JoinLoading", 0.0f, 0.0f, 110.0f, 110.0f, false);
    // Both arrows hang under one parent, which ShowDenList hides when the list holds a single den.
    platform::GameObject& nav = EngineChild(window, "Nav", 0.0f, -150.0f, 900.0f, 110.0f);
    popup->_parentNav = &nav;
    CaptionButton(nav, "PrevButton", -380.0f, 0.0f, 110.0f, 110.0f, Bound<&DensViewDenInfo::Event_Button_PrevGroup>(popup), "<");
    CaptionButton(nav, "NextButton", 380.0f, 0.0f, 110.0f, 110.0f, Bound<&DensViewDenInfo::Event_Button_NextGroup>(popup), ">");
    EngineButton(window, "ContextMenuButton", 380.0f, 580.0f, 90.0f, 90.0f,
                 Bound<&DensViewDenInfo::Event_Button_ToggleContextMenu>(popup));
    platform::GameObject& menu = Mark(window, "ContextMenu", 250.0f, 450.0f, 300.0f, 150.0f, false);
    menu.AddComponent<platform::Image>();
    popup->_menuParent = &menu;
    CaptionButton(menu, "ReportButton", 0.0f, 0.0f, 280.0f, 100.0f, Bound<&DensViewDenInfo::Event_Button_ReportDen>(popup),
                  "Report");
    EngineButton(window, "CloseButton", -380.0f, 580.0f, 90.0f, 90.0f,
                 Bound<&DensViewDenInfo::Event_Button_ClosePopup>(popup));
    root.SetActive(false);
  });
}

// --- Welcome

void DensViewOnJoin::Show() {
  // The den comes from the service, not from the caller, so the join must already have set it;
  // otherwise the popup logs an error and stays closed.
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  if (!den) {
    platform::EngineLog::LogError("[DensUI] Tried to open OnJoin popup when we aren't in a group!");
    Close();
    return;
  }
  const Api::Metadata metadata = den->GetMetadata();
  if (DensEmblemContainer* emblem = _emblem.Get()) emblem->SetEmblem(DensEmblemCode::OfMetadata(metadata));
  // Before localisation is ready the bare placeholder serves as the header, so the title is just
  // the coloured den name.
  const std::string header =
      platform::LocalizationRuntime::IsInitialized() ? Text("Script/Den_Joined_Header") : std::string("{0}");
  SetLabel(_textDenName, Replace(header, "{0}", "<color=#ffdd15>" + den->Name + "</color>"));
  static constexpr const char* kFirst[] = {"Script/Den_Joined_Body_Casual1", "Script/Den_Joined_Body_Int1",
                                           "Script/Den_Joined_Body_Hardcore1"};
  static constexpr const char* kSecond[] = {"Script/Den_Joined_Body_Casual2", "Script/Den_Joined_Body_Int2",
                                            "Script/Den_Joined_Body_Hardcore2"};
  // kFirst and kSecond run parallel, so one play type picks both texts. A value outside 0 to 2
  // shows dashes in place of whatever an earlier showing left, and is logged.
  if (metadata.PlayType >= 0 && metadata.PlayType < 3) {
    SetLabel(_textPlayType, Text(kFirst[metadata.PlayType]));
    SetLabel(_textDesc, Text(kSecond[metadata.PlayType]));
  } else {
    SetLabel(_textPlayType, "--");
    SetLabel(_textDesc, "--");
    platform::EngineLog::LogError(TextFormat::Format("Joined a group with unknown play type: {0}", metadata.PlayType));
  }
  gameObject().SetActive(true);
}

void DensViewOnJoin::Event_Button_Close() {
  Click("OnJoin:Close");
  Close();
}

void DensViewOnJoin::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* popup = root.AddComponent<DensViewOnJoin>();
    platform::GameObject& canvas = ViewCanvas(root, true);
    platform::GameObject& window = EngineChild(canvas, "Window", 0.0f, 0.0f, 800.0f, 800.0f);
    window.AddComponent<platform::Image>();
    popup->_textDenName = EngineLabel(window, "Title", 0.0f, 300.0f);
    popup->_emblem = DensEmblemTemplates::AddContainer(window, "Emblem", 0.0f, 120.0f, 200.0f, false);
    popup->_textPlayType = EngineLabel(window, "PlayType", 0.0f, -40.0f);
    popup->_textDesc = EngineLabel(window, "Description", 0.0f, -120.0f);
    EngineButton(window, "CloseButton", 0.0f, -300.0f, 300.0f, 110.0f, Bound<&DensViewOnJoin::Event_Button_Close>(popup));
    root.SetActive(false);
  });
}

}  // namespace ashvale
