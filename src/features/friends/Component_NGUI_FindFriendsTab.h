/*
 * Declares a tab whose widgets are handles filled in by the template builder and whose work is
 * driven by button presses, service answers and two routines. Suggested players and their rows are
 * kept in separate lists, and one ScrollViewState ties them to what is visible. Awake sets the
 * initial state, OnEnable loads and starts the routines, OnDisable stops them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QVUserModel.h"
#include "assets/audio/SoundIds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_FriendScrollItem;

// The friend hub's third tab: the own tag, up to five suggested players with the countdown to the
// next suggestions, and a search for one player by tag. From a row the player sends a friend
// request, visits the camp or reports the player.
class Component_NGUI_FindFriendsTab final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "FindFriendsTab";
  static constexpr std::size_t kTagLimit = 16;
  static constexpr std::int32_t kSuggestionCount = 5;
  // Row n sits at kFirstRowY - n * kRowStep, so five rows run from 160 down to -448.
  static constexpr float kFirstRowY = 160.0f;
  static constexpr float kRowStep = 152.0f;
  // The search row has its own fixed place and takes no part in Layout.
  static constexpr float kSearchRowY = 155.0f;
  static constexpr float kSlideOutX = -1600.0f;
  // Used for the slide out and again for closing the gap, which run one after the other: about 0.4
  // seconds in all.
  static constexpr float kMoveSeconds = 0.2f;

  enum class ScrollViewState { None = 0, Normal = 1, Spinner = 2, FriendNotFound = 3, InvitedFriend = 4,
                               ComeBackSoon = 5, Error = 6 };

  // No per-frame tick; timed work runs in the two routines.
  Component_NGUI_FindFriendsTab() : Component(platform::Ticks::None) {}

  static void RegisterTemplates(platform::Engine& engine);

  void Refresh();
  void Init(const std::vector<std::shared_ptr<QVUserModel>>& users);
  void OnSearchClicked();
  void OnClearClicked();
  void OnSearchFieldChanged();
  // For suggestion rows, which slide out on success; OnFriendAdded serves the search row, which
  // stays.
  void OnAddClicked(const std::shared_ptr<QVUserModel>& user, Component_NGUI_FriendScrollItem& row);
  void OnFriendAdded(const std::shared_ptr<QVUserModel>& user);
  void OnVisitClicked(const std::shared_ptr<QVUserModel>& user);
  void OnReportClicked(const std::shared_ptr<QVUserModel>& user);

  void SetScrollViewState(ScrollViewState state);
  ScrollViewState State() const { return _state; }
  // The search text as sent: trimmed, without spaces or line feeds, in upper case.
  static std::string NormalisedTag(const std::string& text);

  std::vector<Component_NGUI_FriendScrollItem*> SuggestionRows() const;
  Component_NGUI_FriendScrollItem* SearchRow() const { return InvitedFriendScrollItem.Get(); }
  const std::vector<std::shared_ptr<QVUserModel>>& PotentialFriends() const { return _potentialFriends; }

  // Shared by all instances; while it is empty, sounds go to the audio manager.
  static inline std::function<void(SoundClipId)> PlaySound;

  platform::Handle<platform::UIInput> FriendTagInput;
  platform::Handle<platform::UILabel> MyTagLabel, RefreshLabel;
  platform::Handle<platform::GameObject> ScrollView, SuggestedFriendsLabel, SearchResultsLabel, FriendNotFoundLabel,
      ComebackSoonContainer, Spinner, ErrorMessage;
  // Empty means no rows can be made, and Init then does nothing.
  std::string RowTemplate;
  platform::Handle<Component_NGUI_FriendScrollItem> InvitedFriendScrollItem;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DestroySuggestionRows();
  void Layout(bool animated);
  void UpdateCountdown();
  void StateAfterSuggestions();
  void SlideOut(Component_NGUI_FriendScrollItem& row);
  Component_NGUI_FriendScrollItem* NewRow();
  platform::Routine DisplayTimer();
  platform::Routine DepletedTimer();

  // May hold more entries than there are rows, since Init skips players without a camp name.
  std::vector<std::shared_ptr<QVUserModel>> _potentialFriends;
  // In display order from the top; a row leaves this list as soon as it starts sliding out.
  std::vector<platform::Handle<Component_NGUI_FriendScrollItem>> _friendScrollItems;
  bool _campVisitPending = false;
  ScrollViewState _state = ScrollViewState::None;
  platform::RoutineHandle _displayTimer, _depletedTimer;
};

}  // namespace ashvale
