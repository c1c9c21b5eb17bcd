#pragma once

#include <cstddef>
#include <optional>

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

// The member information popup: one member of the den's list at a time, with befriending, a camp
// visit, the player's own profile, a report, and the admin menu (hand over leadership, demote, kick)
// as far as the player's rank allows over that member's.
class DensViewMemberInfo final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-MemberInfo";

  platform::Handle<platform::TextLabel> _textName, _textDetails, _textDp, _textStars;
  platform::Handle<platform::Image> _imageProfile;
  platform::Handle<platform::GameObject> _parentNav, _parentVisit, _parentAdd, _parentEditProfile;
  platform::Handle<platform::GameObject> _adminButton, _adminParent;
  platform::Handle<platform::GameObject> _adminPromote, _adminDemote, _adminKick, _adminReport;

  static void RegisterTemplate(platform::Engine& engine);

  void ShowMemberList(const MemberList& members, std::size_t index) override;
  void Close() override;
  void ShowMemberInfo(const Member* member);
  void ShowAdminOptions();
  // The member shown; none without a list or past its end.
  const Member* SelectedMember() const;

  void Event_Button_Close();
  void Event_Button_PrevMember();
  void Event_Button_NextMember();
  void Event_Button_ToggleContextMenu();
  void Event_Button_AddFriend();
  void Event_Button_VisitCamp();
  void Event_Button_PromoteUser();
  void Event_Button_DemoteUser();
  void Event_Button_KickUser();
  void Event_Button_ReportUser();
  void Event_Button_EditProfile();
  void PromoteNewAdmin() {}
  void OnConfirmNewAdmin() { Close(); }

 protected:
  void OnEnable() override;

 private:
  void Page(int step);
  bool AdminMenuOpen() const;

  MemberList _members;
  std::size_t _memberIndex = 0;
};

}  // namespace ashvale
