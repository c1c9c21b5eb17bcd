#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "app/RpcResponse.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "features/dens/DensViewPanel.h"
#include "platform/async/Task.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// One row of the den's leaderboard: rank, the member's avatar and name (a question mark for an
// owner no longer in the den), the leader, member and own-row marks, score and subscore.
class DensLeaderboardItem final : public platform::Component {
 public:
  using Member = QVNakamaGroupApi::Member;
  using Record = QVNakamaCompetition::Record;
  using OnSelect = std::function<void(const Record& record, const std::optional<Member>& member)>;

  static constexpr const char* kTemplateName = "Dens-LeaderboardItem";

  DensLeaderboardItem() : platform::Component(platform::Ticks::None) {}

  std::vector<platform::Handle<platform::GameObject>> _memberObjects, _leaderObjects, _youObjects;
  // First, second, third and any other rank.
  std::vector<platform::Handle<platform::GameObject>> _rankImage;
  platform::Handle<platform::TextLabel> _rankText;
  platform::Handle<platform::Image> _profileImage;
  platform::Handle<platform::GameObject> _unknownMemberIcon;
  platform::Handle<platform::TextLabel> _nameText, _scoreText, _subscoreText;
  platform::Handle<platform::Image> _subscoreIcon;

  static void RegisterTemplate(platform::Engine& engine);

  // The subscore icon is the current event's wish cost icon (empty: left as it is).
  void SetInfo(const Record& record, OnSelect onSelect, const std::string& subscoreIcon);
  // The row's button: the selection with the row's record and member.
  void Event_Select_MemberInfo();

  const Record& GetRecord() const { return _record; }
  const std::optional<Member>& GetMember() const { return _member; }

 private:
  Record _record;
  std::optional<Member> _member;
  OnSelect _onSelect;
};

// Scene components of the dens layout that carry no behaviour.
class DensEventItem final : public platform::Component {
 public:
  DensEventItem() : platform::Component(platform::Ticks::None) {}
};
class DensEventParticipantItem final : public platform::Component {
 public:
  DensEventParticipantItem() : platform::Component(platform::Ticks::None) {}
};

// The dens screen's events panel: the current live event's den competition with its countdown, the
// den's score against the competition's score rewards with the next reward's icon, and the den's
// leaderboard one row per record. The dens UI refreshes it when shown and forwards the competition
// updates of every event but the den chest.
class DensViewEvents final : public DensViewPanel {
 public:
  using Api = QVNakamaCompetitionApi;
  using BoardPtr = QVNakamaCompetition::BoardPtr;
  using EventState = QVNakamaCompetition::EventState;

  static constexpr const char* kTemplateName = "Dens-Panel-Events";
  static constexpr float kItemHeight = 110.0f;
  static constexpr double kTimerInterval = 0.98;

  // The loaded live event as the panel reads it.
  struct EventInfo {
    std::string id;
    std::string name;
    QVEventType type = QVEventType::Grinding;
    EventState state = EventState::Pending;
    // The competition block when the event has a den competition (type PvP_Group), else none.
    std::optional<Api::CompetitionConfig> competition;
    std::shared_ptr<platform::Texture2D> icon;
    // The wishing well's wish cost item (the rows' subscore icon); empty without a well.
    std::string wishCostIcon;
  };

  // What the panel asks of the game; the defaults are the live events' and the competitions' own.
  struct Services {
    std::function<bool()> eventFetchInProgress;
    // The loaded live event; none while no event is loaded.
    std::function<std::optional<EventInfo>()> loadedEvent;
    // The synchronised time in Unix seconds.
    std::function<std::int64_t()> syncedNowSeconds;
    // The live events' two-unit span text; a negative span reads as zero seconds.
    std::function<std::string(std::int64_t seconds)> formatTimeSpan;
    std::function<platform::Task<RpcResponseT<BoardPtr>>(std::string tournamentId, QVEventType type)> fetchLeaderboard;
    std::function<void(const std::string& eventId, const std::string& action, std::int32_t rank, std::int32_t count)>
        sendEventLeaderboard;
    // Sets the image to the picture of the template, now and again when it arrives.
    std::function<void(platform::Image& image, const std::string& templateName)> loadTemplateIcon;
    // The player's den id (none outside a den).
    std::function<std::optional<std::string>()> myDenId;
  };
  static void SetServices(Services services);
  static Services DefaultServices();
  static const Services& GetServices();

  struct TournamentId {
    std::string tournamentId;
    Api::CategoryType categoryType = Api::CategoryType::Undefined;
    Api::TournamentType tournamentType = Api::TournamentType::Undefined;
  };

  DensViewEvents() { SetTicks(platform::Ticks::Update); }

  // Containers and views the template wires.
  platform::Handle<platform::GameObject> _loadingContainer, _noEventContainer, _activeEventContainer;
  platform::Handle<platform::GameObject> _listContainer;
  platform::Handle<platform::GameObject> _prevButton, _nextButton;
  platform::Handle<platform::RawImage> _eventIcon;
  platform::Handle<platform::TextLabel> _eventNameText, _eventTimerText, _scoreMaxText, _scoreActualText;
  platform::Handle<platform::RectTransform> _progressFill, _progressBacking;
  platform::Handle<platform::Image> _nextRewardIcon;
  platform::Handle<platform::TextLabel> _leaderboardNameText;

  static void RegisterTemplate(platform::Engine& engine);

  void Refresh() override;
  void OnUpdatedCompetition(RpcResponseCode status, const std::string& tournamentId,
                            const BoardPtr& leaderboard) override;
  void OnEndCompetition(const Api::CompetitionEndNotificationMetadata& /*data*/) override {}
  void PrevLeaderboard();
  void NextLeaderboard();

  std::optional<std::string> ActiveTournamentId() const;
  const std::vector<TournamentId>& TournamentIds() const { return _tournamentIds; }
  std::vector<DensLeaderboardItem*> Items() const;
  // The den score of the last filled board.
  std::int64_t DenScore() const { return _denScore; }
  bool IsLoading() const { return _isLoading; }

  // The goal of a den score: the first threshold above it, else the last; 0 without thresholds.
  static std::int32_t GoalScore(const std::vector<Api::RewardItem>& rewards, std::int64_t denScore);

 protected:
  void Update() override;

 private:
  void RebuildTournamentList(const EventInfo& event);
  void ShowTournament(int index);
  void FillBoard(const BoardPtr& board, bool reportAnalytics);
  void RemoveAllRows();
  void OnSelectMember(const std::optional<QVNakamaGroupApi::Member>& member);

  bool _isLoading = false;
  int _tournamentIndex = 0;
  std::vector<TournamentId> _tournamentIds;
  std::optional<std::string> lastLoadedReward;
  double _lastUpdateTime = -1.0;
  std::int64_t _denScore = 0;
  // Counts the board fetches: an answer of an older one is dropped.
  std::uint64_t _fetchSerial = 0;
};

}  // namespace ashvale
