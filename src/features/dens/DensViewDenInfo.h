#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "backend/dens/QVNakamaGroupApi.h"
#include "features/dens/DensViewPanel.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DensViewHeader;

// The den information popup: one den of a list at a time (the search's listed dens, or the player's
// own), its profile and leader, with joining, reporting and, for the player's own den, editing.
class DensViewDenInfo final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-DenInfo";

  platform::Handle<DensViewHeader> _header;
  platform::Handle<platform::Image> _leaderProfileImage;
  platform::Handle<platform::TextLabel> _textLeaderName;
  platform::Handle<platform::TextLabel> _textDesc, _textLanguage, _textPlayType, _textPlayTypeInfo, _textAge, _textMinDp;
  platform::Handle<platform::GameObject> _editParent;
  platform::Handle<platform::GameObject> _joinParent, _joinButtonParent, _joinButtonDisabledParent, _joinLoadingParent;
  platform::Handle<platform::GameObject> _parentNav;
  platform::Handle<platform::GameObject> _menuParent;

  static void RegisterTemplate(platform::Engine& engine);

  void ShowDenList(const std::vector<Group>& groupList, std::size_t index) override;
  void Close() override;
  void ShowDenJoinInfo(const Group* group);

  void Event_Button_PrevGroup();
  void Event_Button_NextGroup();
  void Event_Button_Join();
  void Event_Button_Edit();
  void Event_Button_ReportDen();
  void Event_Button_ToggleContextMenu();
  void Event_Button_ClosePopup();
  void DoJoinGroup(const Group* selectedGroup);

  std::size_t Index() const { return _groupListIndex; }
  const std::vector<Group>& Groups() const { return _groupList; }
  const std::optional<Member>& Leader() const { return _groupLeader; }

 protected:
  void OnEnable() override;

 private:
  const Group* Shown() const;
  void Page(int step);

  std::vector<Group> _groupList;
  std::size_t _groupListIndex = 0;
  std::optional<Member> _groupLeader;
};

// The welcome popup after joining a den: its emblem, its name in the title and words for its play type.
class DensViewOnJoin final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-OnJoin";

  platform::Handle<DensEmblemContainer> _emblem;
  platform::Handle<platform::TextLabel> _textDenName, _textPlayType, _textDesc;

  static void RegisterTemplate(platform::Engine& engine);

  void Show() override;
  void Close() override { gameObject().SetActive(false); }
  // Click "OnJoin:Close".
  void Event_Button_Close();
};

}  // namespace ashvale
