/*
 * Builds and drives the den's member list: the rows, the options menu and the panel that holds
 * both. ShowMembers keeps the members it is given, sorts them by dragon power and makes the rows,
 * each of which remembers its position in the sorted list. A tapped row hands that position back
 * to the panel, which opens the information popup with the same list. The sort order itself is
 * kept by QVDenUtils: the menu writes it there and then has the panel rebuild its rows. Sorting
 * the list without rebuilding the rows would make taps open the wrong member.
 */
#include "features/dens/DensViewMembers.h"

#include <algorithm>
#include <chrono>

#include "backend/dens/QVNakamaGroupService.h"
#include "core/TextFormat.h"
#include "core/TimeFormatUtils.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHeader.h"
#include "features/dens/DensViewHelpers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/widgets/InlineIcon.h"

namespace ashvale {

using namespace dens_view;

namespace {

using Rights = QVNakamaGroupApi::Member::Rights;
using SortType = QVDenUtils::MemberSortType;
using Permission = QVNakamaGroupService::PermissionType;
constexpr float kListTop = 150.0f;

// Without a user id nobody counts as the player, so no row gets the own-row treatment.
bool IsMe(const QVNakamaGroupApi::Member& member) {
  const std::optional<std::string> me = QVDenUtils::GetMyUserId();
  return me && *me == member.User.id;
}

void ShowAll(const std::vector<platform::Handle<platform::GameObject>>& objects, bool on) {
  for (const auto& object : objects) Active(object, on);
}

// The popup takes a list and an index, so the player's den goes in as a list of one at index 0.
// Nothing opens without the UI or a den.
void ShowMyDenInfo() {
  DensUI* ui = DensUI::Instance();
  const std::shared_ptr<const QVNakamaGroupApi::Group> den = QVNakamaGroupService::MyGroup();
  if (ui && den) ui->ShowDenInfoPopup({*den}, 0);
}

}  // namespace

// --- Member item

void DensMemberItem::SetInfo(const Member& memberInfo, std::size_t rank, std::function<void(std::size_t)> onSelect) {
  _rank = rank;
  _memberInfo = memberInfo;
  _onSelectCallback = std::move(onSelect);
  // The two role marks exclude each other, and a role other than Member or SuperAdmin shows
  // neither.
  ShowAll(_memberObjects, memberInfo.Role == Rights::Member);
  ShowAll(_leaderObjects, memberInfo.Role == Rights::SuperAdmin);
  ShowAll(_youObjects, IsMe(memberInfo));
  // The rank plays no part in this choice: the image at index 3 is switched on and the others off,
  // for the first row as for the tenth.
  for (std::size_t i = 0; i < _rankImage.size(); ++i) Active(_rankImage[i], i == 3);
  // Ranks count from 0 inside the code and from 1 on screen: rank 0 reads "1". The callback still
  // gets the zero-based value.
  SetLabel(_rankText, std::to_string(rank + 1));
  if (platform::Image* avatar = _infoProfileImage.Get()) avatar->SetSprite(memberInfo.User.avatar_url);
  SetLabel(_infoNameText, memberInfo.User.display_name);
  SetLabel(_infoDragonPowerText, TextFormat::Format("{0:n0}", memberInfo.User.metadata.dragon_power));
  Active(_mutedIcon, memberInfo.User.metadata.muted);
  UpdateTimeText(memberInfo);
}

// Picks one of three displays: the active mark for the player's own row or an online member, the
// elapsed time for an offline member with a known last activity, and neither when that time is
// unknown.
void DensMemberItem::UpdateTimeText(const Member& memberInfo) {
  if (IsMe(memberInfo)) {
    Active(_activeNowObject, true);
    if (platform::TextLabel* seen = _activeSeenText.Get()) seen->gameObject().SetActive(false);
    return;
  }
  const bool online = memberInfo.IsOnline();
  // The minimum date stands for "no time recorded"; without this test the row would show the time
  // elapsed since that date.
  const bool known = memberInfo.LastActiveDateTime != UtcDateTime{JsonDate::kMin};
  Active(_activeNowObject, online);
  if (platform::TextLabel* seen = _activeSeenText.Get()) {
    seen->gameObject().SetActive(!online && known);
    if (!online && known) seen->SetText(TimeFormatUtils::AsElapsed(TimeFormatUtils::GetRelative(memberInfo.LastActiveDateTime)));
  }
}

void DensMemberItem::Event_Select_MemberInfo() {
  // The callback is empty until SetInfo has run, and calling an empty std::function throws.
  if (_onSelectCallback) _onSelectCallback(_rank);
}

void DensMemberItem::RegisterTemplate(platform::Engine& engine) {
  // Registers once per engine; repeated calls return here.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    // The row is 10 units lower than the list's step, 120 - 10 = 110, which leaves a gap between
    // neighbours.
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({820.0f, DensViewMembers::kItemHeight - 10.0f});
    root.AddComponent<platform::Image>();
    auto* item = root.AddComponent<DensMemberItem>();
    root.AddComponent<platform::Button>()->onClick().AddListener(Bound<&DensMemberItem::Event_Select_MemberInfo>(item));
    // The images are added in order, so index 3, the one SetInfo shows, is the object named
    // "Rank4".
    for (int i = 0; i < 4; ++i)
      item->_rankImage.emplace_back(&Mark(root, ("Rank" + std::to_string(i + 1)).c_str(), -370.0f, 0.0f, 70.0f, 70.0f, false));
    item->_rankText = EngineLabel(root, "RankText", -370.0f, 0.0f);
    item->_infoProfileImage = EngineChild(root, "Avatar", -270.0f, 0.0f, 90.0f, 90.0f).AddComponent<platform::Image>();
    item->_infoNameText = EngineLabel(root, "Name", -60.0f, 20.0f);
    item->_infoDragonPowerText = EngineLabel(root, "DragonPower", 250.0f, 0.0f);
    item->_leaderObjects.emplace_back(&Mark(root, "LeaderMark", -200.0f, 40.0f, 40.0f, 40.0f, false));
    item->_memberObjects.emplace_back(&Mark(root, "MemberMark", -200.0f, 40.0f, 40.0f, 40.0f, false));
    item->_youObjects.emplace_back(&Mark(root, "YouMark", 380.0f, 40.0f, 40.0f, 40.0f, false));
    item->_activeNowObject = &Mark(root, "ActiveNow", -60.0f, -25.0f, 30.0f, 30.0f, false);
    item->_activeSeenText = EngineLabel(root, "LastSeen", 0.0f, -25.0f);
    item->_mutedIcon = &Mark(root, "Muted", 120.0f, 20.0f, 40.0f, 40.0f, false);
  });
}

// --- Group options

void DensViewGroupOptions::Start() { UpdateSortType(QVDenUtils::SortType()); }

// The entries are set up only on opening, so permission and leave state are read afresh each time;
// closing just hides the menu.
void DensViewGroupOptions::ShowMenu(bool show) {
  if (show) {
    Active(_optionsSortParent, false);
    Active(_optionsSettingsParent, true);
    Active(_optionsMotdParent, QVNakamaGroupService::CheckMyPermission(Permission::UpdateGroupProfile));
    Active(_optionsLeaveDenParent, true);
    // The leave entry itself stays visible; the overlay on it tells the player that leaving is not
    // possible now.
    Active(_optionsLeaveDisabled, !QVDenUtils::CanLeaveMyGroup());
  }
  Active(_optionsParent, show);
}

void DensViewGroupOptions::ShowButton(bool show) { Active(_optionsButton, show); }

// Stores the order first, because the row rebuild at the end reads it from QVDenUtils and not from
// a parameter. The caption likewise follows the value read back. Start calls this too, so the
// caption is filled before the first toggle.
void DensViewGroupOptions::UpdateSortType(SortType sortType) {
  QVDenUtils::SortType(sortType);
  const SortType stored = QVDenUtils::SortType();
  const InlineIcon arrow = stored == SortType::DragonPowerAscending ? InlineIcon::DensIconArrowUp : InlineIcon::DensIconArrowDown;
  SetLabel(_optionsSortText, Text("Script/Den_SortBy_DP") + " " + GetInlineIconString(arrow));
  if (DensViewMembers* members = _densViewMembers.Get()) members->RefreshMemberItems();
}

void DensViewGroupOptions::Event_ToggleMenu() {
  Click("DenOptions:Menu");
  // Asks the menu object itself whether it is shown, so the toggle stays right after another
  // handler or the panel has closed the menu.
  ShowMenu(!IsShown(_optionsParent));
}

void DensViewGroupOptions::Event_ToggleSortType() {
  Click("DenOptions:ToggleSortType");
  // Anything other than descending leads to descending, so the button flips between two orders.
  const SortType next = QVDenUtils::SortType() == SortType::DragonPowerDescending ? SortType::DragonPowerAscending
                                                                                  : SortType::DragonPowerDescending;
  UpdateSortType(next);
}

void DensViewGroupOptions::Event_Button_Settings() {
  Click("DenOptions:Settings");
  CloseMenu();
  ShowMyDenInfo();
}

void DensViewGroupOptions::Event_Button_DenInfo() {
  Click("DenOptions:Info");
  // Opens the same popup as the settings entry, but leaves the menu as it is.
  ShowMyDenInfo();
}

void DensViewGroupOptions::Event_Button_Motd() {
  Click("DenOptions:MOtD");
  CloseMenu();
  if (DensUI* ui = DensUI::Instance()) ui->ShowMotdEditor();
}

void DensViewGroupOptions::Event_Button_Search() {
  Click("DenOptions:Search");
  CloseMenu();
  if (DensUI* ui = DensUI::Instance()) ui->ShowSearchPanel();
}

void DensViewGroupOptions::Event_Button_LeaveGroup() {
  Click("DenOptions:Leave");
  CloseMenu();
  if (DensUI* ui = DensUI::Instance()) ui->ShowLeaveGroupPopup();
}

// --- Members panel

void DensViewMembers::ShowMembers(const std::string&, const MemberList& members) {
  CloseContextMenu();
  ClearMemberItems();
  if (members.empty()) return;
  // The panel works on its own copy, since CreateMemberItems reorders it in place and the caller's
  // list is const.
  _members = members;
  CreateMemberItems();
  // The header keeps this action, so it captures a handle and checks it on use; a raw pointer
  // would dangle if the panel went first.
  const platform::Handle<DensViewMembers> self(this);
  if (DensViewHeader* header = _densViewHeader.Get())
    header->SetEmblemAction([self] {
      if (DensViewMembers* view = self.Get()) view->OnSelectEmblem();
    });
}

// Clearing has to come first: CreateMemberItems only adds rows, so the old ones would stay among
// the new.
void DensViewMembers::RefreshMemberItems() {
  ClearMemberItems();
  CreateMemberItems();
}

void DensViewMembers::RefreshGroup(std::shared_ptr<const Group> group) {
  if (DensViewHeader* header = _densViewHeader.Get()) header->RefreshGroup(group);
}

// Passes the list to the header only; the rows and the stored members are replaced through
// ShowMembers.
void DensViewMembers::RefreshMembers(const MemberList& members) {
  if (DensViewHeader* header = _densViewHeader.Get()) header->RefreshMembers(&members);
}

void DensViewMembers::LeaveGroup() {
  // Emptying the list as well as the rows keeps a later sort change from bringing the former den's
  // members back.
  _members.clear();
  ClearMemberItems();
}

void DensViewMembers::CloseContextMenu() {
  if (DensViewGroupOptions* options = _densPopupGroupOptions.Get()) options->CloseMenu();
}

void DensViewMembers::OnSelectEmblem() { ShowMyDenInfo(); }

void DensViewMembers::Event_ShowMyDenInfo() { ShowMyDenInfo(); }

void DensViewMembers::OnSelectMemberItem(std::size_t index) {
  // Valid positions end at size - 1: with three members, index 3 is refused and logged.
  if (index >= _members.size()) {
    platform::EngineLog::LogError("[DensUI] Selected invalid member item!");
    return;
  }
  // Hands over the sorted list, so paging in the popup follows the order on screen.
  if (DensUI* ui = DensUI::Instance()) ui->ShowMemberInfoPopup(_members, index);
}

void DensViewMembers::ClearMemberItems() {
  if (platform::GameObject* list = _memberListParent.Get()) DestroyChildren(*list);
}

void DensViewMembers::CreateMemberItems() {
  const bool ascending = QVDenUtils::SortType() == SortType::DragonPowerAscending;
  // Equal dragon power keeps the order the list already had. With A 500, B 900 and C 500,
  // descending gives B, A, C, and switching to ascending gives A, C, B. The comparisons must stay
  // strict, as the sort requires.
  std::stable_sort(_members.begin(), _members.end(), [ascending](const Member& a, const Member& b) {
    const auto left = a.User.metadata.dragon_power;
    const auto right = b.User.metadata.dragon_power;
    return ascending ? left < right : left > right;
  });
  platform::GameObject* list = _memberListParent.Get();
  if (!list) return;
  const platform::Handle<DensViewMembers> self(this);
  for (std::size_t i = 0; i < _members.size(); ++i) {
    platform::GameObject* object = engine().InstantiateTemplate(DensMemberItem::kTemplateName, &list->transform());
    auto* item = object ? object->GetComponent<DensMemberItem>() : nullptr;
    // A row that can't be made is skipped without shifting the rest: i still counts on, so the
    // later rows keep the index and place that match their member.
    if (!item) continue;
    object->SetName("Member_" + std::to_string(i));
    // Rows run downwards from kListTop: row 0 sits at 150, row 1 at 30, row 2 at -90.
    if (auto* rect = object->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({0.0f, kListTop - kItemHeight * static_cast<float>(i)});
    item->SetInfo(_members[i], i, [self](std::size_t index) {
      if (DensViewMembers* view = self.Get()) view->OnSelectMemberItem(index);
    });
  }
}

std::vector<DensMemberItem*> DensViewMembers::Items() const {
  return ItemsIn<DensMemberItem>(_memberListParent);
}

void DensViewMembers::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  // CreateMemberItems instantiates the row template by name, so it is registered along with the
  // panel's.
  DensMemberItem::RegisterTemplate(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* view = root.AddComponent<DensViewMembers>();
    platform::GameObject& panel = PanelFrame(root, *view);
    view->_densViewHeader = DensViewHeader::Build(panel, 480.0f);
    view->_memberListParent = &EngineChild(panel, "List", 0.0f, 0.0f, 840.0f, 700.0f);

    // The options menu, over the list while open.
    platform::GameObject& optionsRoot = EngineChild(panel, "Options", 0.0f, 0.0f, 0.0f, 0.0f);
    auto* options = optionsRoot.AddComponent<DensViewGroupOptions>();
    // The two point at each other: the menu needs the panel to rebuild its rows, the panel needs
    // the menu to close it.
    options->_densViewMembers = view;
    view->_densPopupGroupOptions = options;
    options->_optionsButton = &EngineButton(optionsRoot, "OptionsButton", 380.0f, 340.0f, 90.0f, 90.0f,
                                            Bound<&DensViewGroupOptions::Event_ToggleMenu>(options));
    platform::GameObject& menu = Mark(optionsRoot, "Menu", 200.0f, 100.0f, 420.0f, 420.0f, false);
    menu.AddComponent<platform::Image>();
    options->_optionsParent = &menu;
    platform::GameObject& sort = CaptionButton(menu, "SortButton", 0.0f, 160.0f, 400.0f, 80.0f,
                                               Bound<&DensViewGroupOptions::Event_ToggleSortType>(options), "");
    options->_optionsSortParent = &sort;
    // Relies on the caption label being the button's first child. The caption is created empty
    // because UpdateSortType writes it.
    options->_optionsSortText = sort.transform().GetChild(0)->gameObject().GetComponent<platform::TextLabel>();
    options->_optionsSettingsParent = &CaptionButton(menu, "SettingsButton", 0.0f, 60.0f, 400.0f, 80.0f,
                                                     Bound<&DensViewGroupOptions::Event_Button_Settings>(options), "Settings");
    options->_optionsMotdParent = &CaptionButton(menu, "MotdButton", 0.0f, -40.0f, 400.0f, 80.0f,
                                                 Bound<&DensViewGroupOptions::Event_Button_Motd>(options), "Message");
    platform::GameObject& leave = CaptionButton(menu, "LeaveButton", 0.0f, -140.0f, 400.0f, 80.0f,
                                                Bound<&DensViewGroupOptions::Event_Button_LeaveGroup>(options), "Leave");
    options->_optionsLeaveDenParent = &leave;
    options->_optionsLeaveDisabled = &Mark(leave, "Disabled", 0.0f, 0.0f, 400.0f, 80.0f, false);
  });
}

}  // namespace ashvale
