#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "features/dens/DensViewPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DensViewHeader;
class DensViewMembers;

// One row of the member list: rank, avatar, name, dragon power, the leader, member and own-row marks,
// the muted mark and when the member was last about.
class DensMemberItem final : public platform::Component {
 public:
  using Member = QVNakamaGroupApi::Member;

  static constexpr const char* kTemplateName = "Dens-MemberItem";

  DensMemberItem() : platform::Component(platform::Ticks::None) {}

  std::vector<platform::Handle<platform::GameObject>> _memberObjects, _leaderObjects, _youObjects;
  std::vector<platform::Handle<platform::GameObject>> _rankImage;
  platform::Handle<platform::TextLabel> _rankText;
  platform::Handle<platform::Image> _infoProfileImage;
  platform::Handle<platform::TextLabel> _infoNameText, _infoDragonPowerText;
  platform::Handle<platform::TextLabel> _activeSeenText;
  platform::Handle<platform::GameObject> _activeNowObject;
  platform::Handle<platform::GameObject> _mutedIcon;

  static void RegisterTemplate(platform::Engine& engine);

  void SetInfo(const Member& memberInfo, std::size_t rank, std::function<void(std::size_t)> onSelect);
  void UpdateTimeText(const Member& memberInfo);
  // A tap: the callback with the row's position.
  void Event_Select_MemberInfo();

 private:
  std::size_t _rank = 0;
  Member _memberInfo;
  std::function<void(std::size_t)> _onSelectCallback;
};

// The options menu on the members panel: the sort order, the den's settings (its information), the
// message of the day for those who may change it, and leaving.
class DensViewGroupOptions final : public platform::Component {
 public:
  DensViewGroupOptions() : platform::Component(platform::Ticks::None) {}

  platform::Handle<DensViewMembers> _densViewMembers;
  platform::Handle<platform::GameObject> _optionsButton, _optionsParent, _optionsSortParent;
  platform::Handle<platform::TextLabel> _optionsSortText;
  platform::Handle<platform::GameObject> _optionsSettingsParent, _optionsMotdParent, _optionsLeaveDenParent,
      _optionsLeaveDisabled;

  void ShowMenu(bool show);
  void CloseMenu() { ShowMenu(false); }
  void ShowButton(bool show);
  void UpdateSortType(QVDenUtils::MemberSortType sortType);

  void Event_ToggleMenu();
  void Event_ToggleSortType();
  void Event_Button_Settings();
  void Event_Button_DenInfo();
  void Event_Button_Motd();
  void Event_Button_Search();
  void Event_Button_LeaveGroup();

 protected:
  void Start() override;
};

// The dens panel of the player's den: its header and its members, sorted by dragon power; a tap on a
// member opens the member's information, paging through this list.
class DensViewMembers final : public DensViewPanel {
 public:
  static constexpr const char* kTemplateName = "Dens-Panel-Members";
  static constexpr float kItemHeight = 120.0f;

  platform::Handle<platform::GameObject> _memberListParent;
  platform::Handle<DensViewHeader> _densViewHeader;
  platform::Handle<DensViewGroupOptions> _densPopupGroupOptions;

  static void RegisterTemplate(platform::Engine& engine);

  void ShowMembers(const std::string& groupId, const MemberList& members) override;
  void RefreshMemberItems();
  void RefreshGroup(std::shared_ptr<const Group> group) override;
  void RefreshMembers(const MemberList& members) override;
  void LeaveGroup() override;
  void CloseContextMenu() override;
  void OnSelectEmblem();
  void Event_ShowMyDenInfo();
  void OnSelectMemberItem(std::size_t index);

  const MemberList& Members() const { return _members; }
  std::vector<DensMemberItem*> Items() const;
  void ClearMemberItems();
  void CreateMemberItems();

 private:
  MemberList _members;
};

}  // namespace ashvale
