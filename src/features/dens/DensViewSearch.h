#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/dens/QVNakamaGroupApi.h"
#include "features/dens/DensViewPanel.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// One den in the search list: its emblem and name at once, its member count and total dragon power
// once its member list has come. The member lists are fetched one den at a time by one routine all
// items share; a den that is full, or whose list did not come, hides its item.
class DensSearchItem final : public platform::Component {
 public:
  using Group = QVNakamaGroupApi::Group;
  using MemberList = QVNakamaGroupApi::MemberList;
  using SelectCallback = std::function<void(const Group*, const MemberList*)>;

  static constexpr const char* kTemplateName = "Dens-SearchItem";
  // A den with this many members takes no one more: its item never shows.
  static constexpr std::size_t kMaxListedMembers = 29;

  DensSearchItem() : platform::Component(platform::Ticks::None) {}

  platform::Handle<DensEmblemContainer> _emblemContainer;
  platform::Handle<platform::TextLabel> _textName, _textTotalDp, _textTotalMembers;
  platform::Handle<platform::GameObject> _parentLoading, _parentError, _parentMembers;

  static void RegisterTemplate(platform::Engine& engine);

  // Shows the den and queues the item for its member list.
  void SetInfo(const Group& group, SelectCallback onSelect);
  // The fetched member list; none when the fetch failed.
  void ShowMembers(const MemberList* members);
  // A tap: only once the den's members (1 to 29) are known.
  void Event_Select_DenInfo();

  const Group& ShownGroup() const { return _group; }
  const std::optional<MemberList>& Members() const { return _members; }

 private:
  static platform::Routine FetchMembersRoutine(std::shared_ptr<std::deque<platform::Handle<DensSearchItem>>> queue);

  Group _group;
  std::optional<MemberList> _members;
  SelectCallback _onSelectCallback;

  // Shared by every item; the routine lives on the scene-wide host until the app ends (made again
  // when that host went away with its engine).
  static inline std::shared_ptr<std::deque<platform::Handle<DensSearchItem>>> _membersListFetchQueue;
  static inline platform::RoutineHandle _fetchRoutine;
};

// The dens panel that finds a den for a player without one: a name, a play type, a language and
// whether to list only the dens the camp's dragon power can join. The server's answer is filtered
// here (a hidden den shows only to its exact name) and each den listed as a search item; a tap on a
// listed den opens its information, which pages through the whole list.
class DensViewSearch final : public DensViewPanel {
 public:
  static constexpr const char* kTemplateName = "Dens-Panel-Search";
  static constexpr std::int32_t kSearchLimit = 30;
  static constexpr int kPlayTypeCount = 3;

  platform::Handle<platform::GameObject> _searchListParent;
  platform::Handle<platform::InputField> _searchInputName;
  platform::Handle<platform::GameObject> _parentSearchButton, _parentSearchButtonLoading, _parentLoading;
  platform::Handle<platform::GameObject> _searchOptionsParent, _searchOptionsTriangleOpen, _searchOptionsTriangleClosed;
  platform::Handle<platform::TextLabel> _textFilterPlayType, _textFilterPlayTypeDesc, _textFilterLanguage,
      _textFilterOnlyShow;
  platform::Handle<platform::GameObject> _parentResultsRec, _parentResultsSearch;

  static void RegisterTemplate(platform::Engine& engine);

  void InitControls();
  void Event_Button_ToggleSearchOptions();
  void Event_Button_Search();
  void Event_Button_Filter_PlayType();
  void Event_Button_Filter_Language();
  void Event_Button_Filter_OnlyShow();
  void ShowLoading(bool isLoading);
  void ShowSearchOptions(bool show);
  // An item's select callback: opens the den information over the listed dens.
  void OnSelectedSearchItem(const Group* group, const MemberList* members);
  void LeaveGroup() override;
  void DoSearchGroups();

  void SetFilterPlayType(int value);
  void SetFilterLanguageIndex(int index);
  void SetFilterOnlyShow(bool on);

  bool IsBusy() const { return _isBusy; }
  bool IsRecommendedSearch() const { return _isRecommendedSearch; }
  bool IsFilterDirty() const { return _isFilterDirty; }
  int FilterPlayType() const { return _filterPlayType; }
  bool FilterOnlyShow() const { return _filterOnlyShow; }
  const std::vector<Group>& SearchResults() const { return _searchResults; }
  // The items under the list, in list order.
  std::vector<DensSearchItem*> Items() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowResults(const QVNakamaGroupApi::SearchGroupsResult& results, const std::string& typedName);
  void ClearResults();
  void MarkFilterChanged();

  bool _isBusy = false;
  bool _isInitialized = false;
  bool _isRecommendedSearch = true;
  bool _isFilterDirty = true;
  int _filterPlayType = -1;
  int _filterLangIndex = 0;
  bool _filterOnlyShow = true;
  std::vector<std::string> _knownLanguages;
  std::vector<Group> _searchResults;
};

}  // namespace ashvale
