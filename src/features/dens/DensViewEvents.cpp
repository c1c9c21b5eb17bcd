/*
 * Shows the running den event: its name and timer, the den's progress towards the next score
 * reward, and a leaderboard with one row per record. Refresh picks between the loading, active and
 * empty states; for an active event it rebuilds the tournament list, and ShowTournament then
 * fetches the board. The answer arrives on the main thread and goes to FillBoard, which replaces
 * the rows, adds up the den's score and updates the bar and reward icon. OnUpdatedCompetition
 * feeds boards into the same path without a fetch. Event data, time and requests come through a
 * replaceable set of service functions shared by all panels and rows.
 */
#include "features/dens/DensViewEvents.h"

#include <algorithm>
#include <utility>

#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/TextFormat.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHelpers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace ashvale {

using namespace dens_view;

namespace {

using Rights = QVNakamaGroupApi::Member::Rights;
// Height of the first row in the list. Row i is placed at 60 - i * kItemHeight.
constexpr float kListTop = 60.0f;

void ShowAll(const std::vector<platform::Handle<platform::GameObject>>& objects, bool on) {
  for (const auto& object : objects) Active(object, on);
}

const char* TournamentTypeName(QVNakamaCompetitionApi::TournamentType type) {
  using Type = QVNakamaCompetitionApi::TournamentType;
  // Has no default label, so a compiler can warn when a new enumerator is not handled. The value
  // may come from a cast of the competition's integer PrimaryType; a number that matches no case
  // falls out of the switch and gives "Undefined".
  switch (type) {
    case Type::PvP_Global:
      return "PvP_Global";
    case Type::PvP_Match:
      return "PvP_Match";
    case Type::PvP_Group:
      return "PvP_Group";
    case Type::GvG_Global:
      return "GvG_Global";
    case Type::GvG_Match:
      return "GvG_Match";
    case Type::Undefined:
      break;
  }
  return "Undefined";
}

DensViewEvents::Services& Installed() {
  // A function-local static is built on first use, so the defaults are in place even if
  // SetServices is never called.
  static DensViewEvents::Services services = DensViewEvents::DefaultServices();
  return services;
}

}  // namespace

// --- Leaderboard row

void DensLeaderboardItem::SetInfo(const Record& record, OnSelect onSelect, const std::string& subscoreIcon) {
  _record = record;
  _onSelect = std::move(onSelect);
  // The member is looked up once and kept with the record, so a later tap passes on what the row
  // shows. A null record or an owner not found in the group leaves _member empty.
  _member = record ? QVNakamaGroupService::FindGroupMember(record->OwnerId) : std::nullopt;
  if (_member) {
    // These objects are touched only for a known member. Otherwise the name, avatar and marks keep
    // what they had, and the unknown icon below is switched on.
    ShowAll(_memberObjects, _member->Role == Rights::Member);
    ShowAll(_leaderObjects, _member->Role == Rights::SuperAdmin);
    const std::optional<std::string> me = QVDenUtils::GetMyUserId();
    ShowAll(_youObjects, me && *me == _member->User.id);
    if (platform::Image* avatar = _profileImage.Get()) avatar->SetSprite(_member->User.avatar_url);
    SetLabel(_nameText, _member->User.display_name);
  }
  Active(_unknownMemberIcon, !_member);
  const std::int64_t rank = record ? record->Rank : 0;
  for (std::size_t i = 0; i < _rankImage.size(); ++i) {
    // The first three images stand for exactly ranks 1 to 3, the fourth for everything lower. Rank
    // 2 shows index 1, rank 17 shows index 3, and the 0 used for a null record shows none.
    const bool shown = (i < 3 && rank == static_cast<std::int64_t>(i) + 1) || (i == 3 && rank > 3);
    Active(_rankImage[i], shown);
  }
  SetLabel(_rankText, std::to_string(rank));
  SetLabel(_scoreText, TextFormat::Format("{0:n0}", record ? record->Score : 0));
  SetLabel(_subscoreText, std::to_string(record ? record->Subscore : 0));
  if (platform::Image* icon = _subscoreIcon.Get(); icon && !subscoreIcon.empty()) {
    // Without an icon name the image is left as it is, so a caller that has no event loaded can
    // pass an empty string.
    if (const auto& load = DensViewEvents::GetServices().loadTemplateIcon) load(*icon, subscoreIcon);
  }
}

void DensLeaderboardItem::Event_Select_MemberInfo() {
  if (_onSelect) _onSelect(_record, _member);
}

void DensLeaderboardItem::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    // The row is 10 shorter than the step between rows, which leaves a gap of 10 between
    // neighbours.
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({820.0f, DensViewEvents::kItemHeight - 10.0f});
    root.AddComponent<platform::Image>();
    auto* item = root.AddComponent<DensLeaderboardItem>();
    root.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&DensLeaderboardItem::Event_Select_MemberInfo>(item));
    // SetInfo addresses these by position, so they must be added in rank order, the one for lower
    // ranks last.
    for (int i = 0; i < 4; ++i)
      item->_rankImage.emplace_back(
          &Mark(root, ("Rank" + std::to_string(i + 1)).c_str(), -370.0f, 0.0f, 70.0f, 70.0f, false));
    item->_rankText = EngineLabel(root, "RankText", -370.0f, 0.0f);
    item->_profileImage = EngineChild(root, "Avatar", -270.0f, 0.0f, 90.0f, 90.0f).AddComponent<platform::Image>();
    item->_unknownMemberIcon = &Mark(root, "UnknownMember", -270.0f, 0.0f, 90.0f, 90.0f, false);
    item->_nameText = EngineLabel(root, "Name", -60.0f, 0.0f);
    item->_scoreText = EngineLabel(root, "Score", 200.0f, 0.0f);
    item->_subscoreIcon = EngineChild(root, "SubscoreIcon", 300.0f, 0.0f, 40.0f, 40.0f).AddComponent<platform::Image>();
    item->_subscoreText = EngineLabel(root, "Subscore", 360.0f, 0.0f);
    item->_leaderObjects.emplace_back(&Mark(root, "LeaderMark", -200.0f, 40.0f, 40.0f, 40.0f, false));
    item->_memberObjects.emplace_back(&Mark(root, "MemberMark", -200.0f, 40.0f, 40.0f, 40.0f, false));
    item->_youObjects.emplace_back(&Mark(root, "YouMark", 380.0f, 40.0f, 40.0f, 40.0f, false));
  });
}

// --- Services

void DensViewEvents::SetServices(Services services) {
  // Replaces the whole set instead of merging into it: a function left empty goes back to its
  // default, not to the one installed before. Passing an empty Services therefore restores all
  // defaults. Filling the gaps lets the panel call its services without checking each one.
  Services defaults = DefaultServices();
  Services& installed = Installed();
  installed = std::move(services);
  if (!installed.eventFetchInProgress) installed.eventFetchInProgress = std::move(defaults.eventFetchInProgress);
  if (!installed.loadedEvent) installed.loadedEvent = std::move(defaults.loadedEvent);
  if (!installed.syncedNowSeconds) installed.syncedNowSeconds = std::move(defaults.syncedNowSeconds);
  if (!installed.formatTimeSpan) installed.formatTimeSpan = std::move(defaults.formatTimeSpan);
  if (!installed.fetchLeaderboard) installed.fetchLeaderboard = std::move(defaults.fetchLeaderboard);
  if (!installed.sendEventLeaderboard) installed.sendEventLeaderboard = std::move(defaults.sendEventLeaderboard);
  if (!installed.loadTemplateIcon) installed.loadTemplateIcon = std::move(defaults.loadTemplateIcon);
  if (!installed.myDenId) installed.myDenId = std::move(defaults.myDenId);
}

const DensViewEvents::Services& DensViewEvents::GetServices() {
  return Installed();
}

// --- Panel

std::optional<std::string> DensViewEvents::ActiveTournamentId() const {
  // Must come before the clamp: with an empty list the upper bound would be -1, below the lower
  // bound of 0, which std::clamp does not allow.
  if (_tournamentIds.empty()) return std::nullopt;
  const auto index =
      static_cast<std::size_t>(std::clamp(_tournamentIndex, 0, static_cast<int>(_tournamentIds.size()) - 1));
  return _tournamentIds[index].tournamentId;
}

void DensViewEvents::Refresh() {
  const Services& services = GetServices();
  // Checked before the loaded event, so that while a fetch runs the panel shows loading and not an
  // event that may be about to change.
  if (services.eventFetchInProgress()) {
    Active(_activeEventContainer, false);
    Active(_noEventContainer, false);
    Active(_loadingContainer, true);
    return;
  }
  const std::optional<EventInfo> event = services.loadedEvent();
  // An event that is pending or counting down is treated like no event, as is one without a
  // competition.
  if (event && event->competition && event->state != EventState::Pending && event->state != EventState::Countdown) {
    Active(_activeEventContainer, true);
    Active(_noEventContainer, false);
    Active(_loadingContainer, false);
    if (platform::RawImage* icon = _eventIcon.Get()) icon->SetTexture(event->icon);
    SetLabel(_eventNameText, Replace(Text("Script/Event_Title"), "{0}", event->name));
    // Blanked because FillBoard writes these two labels only when there is a goal above 0; an
    // event without score rewards would otherwise keep the numbers of the last one.
    SetLabel(_scoreMaxText, "");
    SetLabel(_scoreActualText, "");
    // Has to run before ShowTournament, which picks its entry from the list and returns at once if
    // it is empty.
    RebuildTournamentList(*event);
    ShowTournament(_tournamentIndex);
    return;
  }
  Active(_activeEventContainer, false);
  Active(_noEventContainer, true);
  Active(_loadingContainer, false);
  _isLoading = false;
  RemoveAllRows();
}

void DensViewEvents::RebuildTournamentList(const EventInfo& event) {
  // Leaves the list with one entry, or none when no tournament id can be had. With one entry,
  // index 0 is both first and last, so the previous and next buttons stay hidden once the board
  // has loaded.
  _tournamentIds.clear();
  std::string id;
  if (event.competition && QVNakamaCompetition::TryGetTournamentId(*event.competition, id))
    _tournamentIds.push_back(
        {id, Api::CategoryType::Event, static_cast<Api::TournamentType>(event.competition->PrimaryType)});
}

void DensViewEvents::ShowTournament(int index) {
  const Services& services = GetServices();
  const std::optional<EventInfo> event = services.loadedEvent();
  if (_tournamentIds.empty() || !event) return;
  // The index is clamped, not wrapped: next on the last tournament loads that same one again. This
  // also covers an index kept from a longer list.
  _tournamentIndex = std::clamp(index, 0, static_cast<int>(_tournamentIds.size()) - 1);
  const TournamentId entry = _tournamentIds[static_cast<std::size_t>(_tournamentIndex)];
  const bool primary =
      event->competition && static_cast<std::int32_t>(entry.tournamentType) == event->competition->PrimaryType;
  SetLabel(_leaderboardNameText,
           primary ? Text("Dialogs/Den_Leaderboard_Title") : TournamentTypeName(entry.tournamentType));
  // Rows of the previous tournament go before the request starts, so they are not shown under the
  // new title while loading.
  RemoveAllRows();
  if (entry.tournamentId.empty()) return;
  // Both buttons are hidden during the fetch and come back in the continuation, according to the
  // index.
  Active(_prevButton, false);
  Active(_nextButton, false);
  Active(_loadingContainer, true);
  _isLoading = true;
  // Numbers the requests so that only the latest answer counts. If request 4 is still open when 5
  // starts, the answer to 4 finds _fetchSerial at 5 and is dropped, whichever arrives first.
  const std::uint64_t serial = ++_fetchSerial;
  const platform::Handle<DensViewEvents> self(this);
  services.fetchLeaderboard(entry.tournamentId, event->type)
      .ContinueWith(
          [self, serial](const platform::Task<RpcResponseT<BoardPtr>>& answered) {
            // The panel may be destroyed before the answer comes, so the handle is resolved here
            // and the continuation holds no raw pointer. It runs on the main thread because it
            // changes scene objects.
            DensViewEvents* view = self.Get();
            if (!view || serial != view->_fetchSerial) return;
            view->_isLoading = false;
            Active(view->_loadingContainer, false);
            const int last = static_cast<int>(view->_tournamentIds.size()) - 1;
            Active(view->_prevButton, view->_tournamentIndex > 0);
            Active(view->_nextButton, view->_tournamentIndex < last);
            const bool ok =
                answered.IsCompletedSuccessfully() && answered.Result().ResponseCode == RpcResponseCode::Success;
            if (ok) {
              // Only a board the player opened is reported to analytics; updates pushed through
              // OnUpdatedCompetition pass false. A failed fetch passes a null board, which clears
              // the rows and sets the den's score to 0.
              view->FillBoard(answered.Result().Data, true);
            } else {
              view->FillBoard(nullptr, false);
            }
          },
          platform::Executor::MainThread);
}

void DensViewEvents::PrevLeaderboard() {
  Click("DenEvents:Prev");
  ShowTournament(_tournamentIndex - 1);
}

void DensViewEvents::NextLeaderboard() {
  Click("DenEvents:Next");
  ShowTournament(_tournamentIndex + 1);
}

void DensViewEvents::OnUpdatedCompetition(RpcResponseCode status, const std::string& tournamentId,
                                          const BoardPtr& leaderboard) {
  const std::optional<std::string> active = ActiveTournamentId();
  if (active && *active != tournamentId && gameObject().activeInHierarchy()) return;
  if (status == RpcResponseCode::Success) {
    FillBoard(leaderboard, false);
  } else {
    RemoveAllRows();
  }
}

// Returns the first reward score above denScore in list order, so the rewards are expected in
// ascending order. With 100, 500 and 1000, a score of 100 gives 500, since a threshold that is
// just reached no longer counts, and 1200 gives 1000, the last one. An empty list gives 0.
std::int32_t DensViewEvents::GoalScore(const std::vector<Api::RewardItem>& rewards, std::int64_t denScore) {
  if (rewards.empty()) return 0;
  for (const Api::RewardItem& reward : rewards)
    if (reward.Score > denScore) return reward.Score;
  return rewards.back().Score;
}

void DensViewEvents::RemoveAllRows() {
  platform::GameObject* list = _listContainer.Get();
  if (!list) return;
  platform::Transform& parent = list->transform();
  // Goes backwards because detaching a child shortens the list and shifts those after it. Children
  // that are not leaderboard rows are left alone.
  for (int i = parent.childCount() - 1; i >= 0; --i) {
    platform::GameObject& child = parent.GetChild(i)->gameObject();
    if (child.GetComponent<DensLeaderboardItem>() == nullptr) continue;
    child.SetActive(false);
    // Detaching takes the row out of the list at once, whenever Destroy takes effect, so new rows
    // do not share the parent with old ones.
    child.transform().SetParent(nullptr);
    engine().Destroy(&child);
  }
}

void DensViewEvents::FillBoard(const BoardPtr& board, bool reportAnalytics) {
  const Services& services = GetServices();
  const std::optional<EventInfo> event = services.loadedEvent();
  RemoveAllRows();
  // Starts from 0 on each fill; the sum below would otherwise grow with each update of the same
  // board.
  _denScore = 0;
  if (board) {
    const std::vector<QVNakamaCompetition::Record> records = board->GetSortedRecords();
    const std::optional<std::string> me = QVDenUtils::GetMyUserId();
    const std::optional<std::string> den = services.myDenId();
    const std::string icon = event ? event->wishCostIcon : std::string();
    const platform::Handle<DensViewEvents> self(this);
    platform::GameObject* list = _listContainer.Get();
    // The index sets both the row's place and the reported position, so a null record is skipped
    // but leaves its place empty. Without a list container no rows are made, yet the score is
    // still summed.
    for (std::size_t i = 0; i < records.size(); ++i) {
      const QVNakamaCompetition::Record& record = records[i];
      if (!record) continue;
      if (list) {
        platform::GameObject* object =
            engine().InstantiateTemplate(DensLeaderboardItem::kTemplateName, &list->transform());
        if (auto* item = object ? object->GetComponent<DensLeaderboardItem>() : nullptr) {
          object->SetName("Record_" + std::to_string(i));
          if (auto* rect = object->GetComponent<platform::RectTransform>())
            rect->SetAnchoredPosition({0.0f, kListTop - kItemHeight * static_cast<float>(i)});
          item->SetInfo(
              record,
              [self](const QVNakamaCompetition::Record&, const std::optional<QVNakamaGroupApi::Member>& member) {
                if (DensViewEvents* view = self.Get()) view->OnSelectMember(member);
              },
              icon);
        }
      }
      // The position sent is the index in the sorted records plus 1, not the record's own Rank:
      // the player's record at index 4 of 20 is sent as 5 of 20.
      if (reportAnalytics && me && record->OwnerId == *me && event)
        services.sendEventLeaderboard(event->id, "open", static_cast<std::int32_t>(i) + 1,
                                      static_cast<std::int32_t>(records.size()));
      // Only the den's own records make the den's score: a list carrying another den's records
      // does not add them.
      std::optional<Api::LeaderboardRecordMetadata> metadata;
      if (den && board->TryGetMetadata(*record, metadata) && metadata && metadata->GroupId &&
          *metadata->GroupId == *den)
        _denScore += record->Score;
    }
  }
  if (!event || !event->competition) return;
  const std::vector<Api::RewardItem> rewards =
      event->competition->ScoreRewards.value_or(std::vector<Api::RewardItem>{});
  // Without score rewards there is no goal: the bar and the next reward stay as they are.
  if (rewards.empty()) return;
  const std::int32_t goal = GoalScore(rewards, _denScore);
  // Guards the division below. With the goal at 500, a score of 250 and a backing 700 wide, the
  // share is 0.5 and the bar 350 wide; the min keeps it from growing past the backing.
  if (goal > 0) {
    if (platform::RectTransform* fill = _progressFill.Get()) {
      const float backing = _progressBacking.Get() ? _progressBacking.Get()->sizeDelta().x : fill->sizeDelta().x;
      const float share = static_cast<float>(std::min<std::int64_t>(_denScore, goal)) / static_cast<float>(goal);
      fill->SetSizeDelta({share * backing, fill->sizeDelta().y});
    }
    SetLabel(_scoreMaxText, TextFormat::Format("{0:n0}", goal));
    SetLabel(_scoreActualText, TextFormat::Format("{0:n0}", _denScore));
  }
  // Past the last threshold there is no next reward, so the icon is hidden. It is switched on
  // again below if a later fill brings a lower score.
  if (_denScore > rewards.back().Score) {
    if (platform::Image* icon = _nextRewardIcon.Get()) icon->gameObject().SetActive(false);
    return;
  }
  platform::Image* icon = _nextRewardIcon.Get();
  if (!icon) return;
  icon->gameObject().SetActive(true);
  const auto next =
      std::find_if(rewards.begin(), rewards.end(), [this](const Api::RewardItem& r) { return r.Score > _denScore; });
  // Remembering the last reward avoids loading the same picture again on each fill. When no
  // threshold is above the score, as when it equals the last one, the icon keeps its current
  // picture.
  if (next == rewards.end() || !next->RewardId || next->RewardId == lastLoadedReward) return;
  services.loadTemplateIcon(*icon, *next->RewardId);
  lastLoadedReward = next->RewardId;
}

void DensViewEvents::OnSelectMember(const std::optional<QVNakamaGroupApi::Member>& member) {
  Click("DenEvents:MemberInfo");
  DensUI* ui = DensUI::Instance();
  // A row whose owner was not found in the group passes no member; the tap is tracked but opens
  // nothing.
  if (!ui || !member) return;
  ui->ShowMemberInfoPopup({*member}, 0);
}

void DensViewEvents::Update() {
  const Services& services = GetServices();
  const std::optional<EventInfo> event = services.loadedEvent();
  if (!event || !event->competition) return;
  const double now = engine().clock().time();
  // Limits the label to one write per kTimerInterval. A negative _lastUpdateTime means nothing was
  // written yet and lets the first write through at once.
  if (_lastUpdateTime >= 0.0 && now - _lastUpdateTime < kTimerInterval) return;
  _lastUpdateTime = now;
  // The time left is counted from the synced clock, while the throttle above uses the engine's.
  // After the end it turns negative and goes to the formatter as it is.
  SetLabel(_eventTimerText, services.formatTimeSpan(event->competition->EndTime - services.syncedNowSeconds()));
}

std::vector<DensLeaderboardItem*> DensViewEvents::Items() const {
  return ItemsIn<DensLeaderboardItem>(_listContainer);
}

void DensViewEvents::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  // FillBoard instantiates rows by this template's name, so it is registered along with the panel.
  DensLeaderboardItem::RegisterTemplate(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* view = root.AddComponent<DensViewEvents>();
    platform::GameObject& panel = PanelFrame(root, *view);
    view->_loadingContainer = &Mark(panel, "Loading", 0.0f, 0.0f, 200.0f, 200.0f, false);
    platform::GameObject& none = Mark(panel, "NoEvent", 0.0f, 0.0f, 800.0f, 400.0f, false);
    EngineLabel(none, "Message", 0.0f, 0.0f)->SetText(Text("Script/Den_Events_NoEvent"));
    view->_noEventContainer = &none;
    platform::GameObject& active = Mark(panel, "ActiveEvent", 0.0f, 0.0f, 860.0f, 1250.0f, false);
    view->_activeEventContainer = &active;
    view->_eventIcon =
        EngineChild(active, "EventIcon", -330.0f, 520.0f, 150.0f, 150.0f).AddComponent<platform::RawImage>();
    view->_eventNameText = EngineLabel(active, "EventName", 60.0f, 560.0f);
    view->_eventTimerText = EngineLabel(active, "EventTimer", 60.0f, 490.0f);
    platform::GameObject& backing = EngineChild(active, "ProgressBacking", 0.0f, 400.0f, 700.0f, 40.0f);
    backing.AddComponent<platform::Image>();
    view->_progressBacking = backing.GetComponent<platform::RectTransform>();
    // The fill is a child of the backing and starts at its full width of 700; FillBoard then
    // changes only its width and keeps the height.
    platform::GameObject& fill = EngineChild(backing, "ProgressFill", 0.0f, 0.0f, 700.0f, 40.0f);
    fill.AddComponent<platform::Image>();
    view->_progressFill = fill.GetComponent<platform::RectTransform>();
    view->_scoreActualText = EngineLabel(active, "ScoreActual", -300.0f, 340.0f);
    view->_scoreMaxText = EngineLabel(active, "ScoreMax", 300.0f, 340.0f);
    view->_nextRewardIcon =
        EngineChild(active, "NextReward", 390.0f, 400.0f, 80.0f, 80.0f).AddComponent<platform::Image>();
    view->_leaderboardNameText = EngineLabel(active, "LeaderboardName", 0.0f, 260.0f);
    view->_prevButton = &CaptionButton(active, "PrevButton", -380.0f, 260.0f, 80.0f, 80.0f,
                                       Bound<&DensViewEvents::PrevLeaderboard>(view), "<");
    view->_nextButton = &CaptionButton(active, "NextButton", 380.0f, 260.0f, 80.0f, 80.0f,
                                       Bound<&DensViewEvents::NextLeaderboard>(view), ">");
    view->_prevButton.Get()->SetActive(false);
    view->_nextButton.Get()->SetActive(false);
    view->_listContainer = &EngineChild(active, "List", 0.0f, -200.0f, 840.0f, 800.0f);
  });
}

}  // namespace ashvale
