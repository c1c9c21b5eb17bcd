/*
 * Drives the den chest panel: it gathers facts about the event, the den and the player, turns them
 * into one panel state, and fills the texts, icons, progress bar, countdown and member rows for
 * that state. UpdatePanel is the main path, and its first step sets the state that the later steps
 * read. When no configuration is held, a fetch timed by Update runs until the configuration
 * arrives or time runs out, and UpdateAfterFetch then settles the state. The configuration event
 * reaches the panel through the static s_shown handle, which OnEnable sets and OnDisable clears.
 */
#include "features/denchest/ui/DensViewChest.h"

#include <algorithm>
#include <map>
#include <memory>

#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVNakamaCompetitionApi.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/EventTimeSpanFormat.h"
#include "core/QVUtils.h"
#include "core/QuorHandler.h"
#include "features/denchest/DenChestEventManager.h"
#include "features/denchest/DenChestPointSystem.h"
#include "features/denchest/game/DenChestRewardSystem.h"
#include "features/denchest/ui/DenChestTutorialManager.h"
#include "features/denchest/ui/DensChestMemberItem.h"
#include "features/dens/DensUI.h"
#include "game/Game.h"
#include "game/GamePlacementServices.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/dialogs/CampObjectClaimedDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using namespace template_pieces;

void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* shown = label.Get()) shown->SetText(text);
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* shown = object.Get()) shown->SetActive(active);
}

// Runs from the last child to the first, so the indexes still to visit stay valid even if a
// removal shifts the children behind it.
void ClearRows(platform::GameObject& list) {
  for (int i = list.transform().childCount() - 1; i >= 0; --i)
    if (platform::Transform* child = list.transform().GetChild(i)) {
      // Gone from the dump at once; destroyed at the frame's end.
      child->gameObject().SetActive(false);
      // ShowMemberRows makes new rows named Row_0 and up in the same frame, so the old ones give
      // up those names first.
      child->gameObject().SetName("Removed");
      list.engine().Destroy(&child->gameObject());
    }
}

bool InternetReachable() {
  return QVUtils::HasInternetConnection();
}

// Epoch seconds from the configuration manager's clock if one is set, otherwise from the system's.
// SetTimer subtracts this from the event's end.
double UtcNow() {
  const auto& now = DenChestConfigManager::Services().utcNow;
  return now ? now() : static_cast<double>(DateTimeUtils::GetCurrentEpochSeconds());
}

// The list that comes back is not used here, and only a failure is logged. Without a registered
// friend service nothing is asked.
void AskForEndNotices() {
  if (!ServiceLocator::Instance().HasService<ISocialModuleFriendService>()) return;
  QVServices::GetFriendService().GetRequestsList(
      static_cast<std::int32_t>(QVNakamaCompetitionApi::NotificationCode::CompetitionEnd_DenChest),
      [](const std::vector<std::shared_ptr<QVBaseRequestModel>>&) {},
      [] { platform::EngineLog::LogError("[DEN CHEST] The stored end notices could not be fetched"); });
}

// The chest levels the panel has sprites of: the shipped chests DenChest_1 to DenChest_5.
constexpr std::int32_t kChestLevels = 5;

}  // namespace

// The names have to match the containers made in RegisterTemplate, because PlayState selects a
// container by this name. A new state needs its name in both places.
const char* DenChestPanelStateName(DenChestPanelState state) {
  switch (state) {
    case DenChestPanelState::NotInitialized:
      return "NotInitialized";
    case DenChestPanelState::NoData:
      return "NoData";
    case DenChestPanelState::NoEvent:
      return "NoEvent";
    case DenChestPanelState::Eligibility:
      return "Eligibility";
    case DenChestPanelState::InProgress:
      return "InProgress";
    case DenChestPanelState::ClaimReward:
      return "ClaimReward";
    case DenChestPanelState::WaitToClaim:
      return "WaitToClaim";
    case DenChestPanelState::ConnectionIssue:
      return "ConnectionIssue";
    case DenChestPanelState::LeaveDen:
      return "LeaveDen";
  }
  return "NotInitialized";
}

// The first matching fact wins, so the order of the tests is the rule. A claimable chest comes
// before everything else: with a chest to claim and no internet the result is ClaimReward, not
// ConnectionIssue.
DenChestPanelState DensViewChest::StateFor(const Facts& facts) {
  if (facts.claimable) return DenChestPanelState::ClaimReward;
  if (!facts.internet) return DenChestPanelState::ConnectionIssue;
  if (!facts.configHeld) return DenChestPanelState::NoData;
  if (!facts.eventActive) return DenChestPanelState::NoEvent;
  if (facts.leaveBlocked) return DenChestPanelState::LeaveDen;
  // A completed den is not enough by itself: a player who is not eligible falls through to
  // Eligibility.
  if (facts.denCompleted && facts.eligible) return DenChestPanelState::WaitToClaim;
  return facts.eligible ? DenChestPanelState::InProgress : DenChestPanelState::Eligibility;
}

// Each threshold is the number of points its own level takes, not a running total. With thresholds
// 100, 200 and 300, den level 1 and a den total of 250, an eligible player gets levels 1 and 2 and
// a fill of (250 - 100) / 200 = 0.75.
DensViewChest::Progress DensViewChest::ProgressFor(DenChestPanelState state,
                                                   const std::vector<std::int32_t>& thresholds, std::int32_t denLevel,
                                                   std::int64_t myPoints, std::int64_t denTotal, bool eligible) {
  Progress progress;
  const auto highest = static_cast<std::int32_t>(thresholds.size());
  const std::int32_t level = std::clamp(denLevel, 0, highest);
  // At the highest level the pair steps back by one, so level 3 of 3 shows 2 and 3 with a full bar
  // rather than naming a level 4.
  progress.currentLevel = level == highest ? level - 1 : level;
  if (state == DenChestPanelState::Eligibility) {
    // Here the next level is the den's own level, at least 1, which is the same chest
    // SetChestLevel shows in this state.
    progress.nextLevel = std::max(level, 1);
  } else {
    progress.nextLevel = level == highest ? level : level + 1;
  }
  // Without thresholds there is no first entry to read below, so the fill keeps its initial value.
  if (thresholds.empty()) return progress;
  // Until the player is eligible the bar measures the player's own points against the first
  // threshold: 30 points of 120 fill a quarter. The den's total plays no part.
  if (!eligible) {
    progress.fill =
        thresholds.front() > 0 ? static_cast<float>(myPoints) / static_cast<float>(thresholds.front()) : 1.0f;
  } else if (level == highest) {
    progress.fill = 1.0f;
  } else {
    // The sum is 64 bits wide, so adding up large thresholds does not overflow the 32-bit type
    // they are stored in.
    std::int64_t below = 0;
    for (std::int32_t i = 0; i < level; ++i) below += thresholds[static_cast<std::size_t>(i)];
    const std::int32_t span = thresholds[static_cast<std::size_t>(level)];
    // A threshold of zero or less counts as reached, which also avoids dividing by zero.
    progress.fill = span > 0 ? static_cast<float>(denTotal - below) / static_cast<float>(span) : 1.0f;
  }
  // The level and the total come from separate sources and may disagree for a while. A total below
  // the level's start would give a negative fill, and one beyond its end a fill above 1.
  progress.fill = std::clamp(progress.fill, 0.0f, 1.0f);
  return progress;
}

// Members with a score come first, by points, and the others follow by dragon power. A score of 0
// still counts as a score: with A at 5 points, B at 0 and C without a score but with the highest
// dragon power, the order is A, B, C.
std::vector<DensViewChest::Row> DensViewChest::OrderMembers(const MemberList& members,
                                                            const std::map<std::string, std::int32_t>& scores) {
  std::vector<Row> scored, unscored;
  for (const Member& member : members) {
    const auto found = scores.find(member.User.id);
    if (found != scores.end()) {
      scored.push_back({member, found->second});
    } else {
      unscored.push_back({member, 0});
    }
  }
  // The sorts are stable, so members with equal values keep the order of the incoming list and do
  // not change places between refreshes.
  std::stable_sort(scored.begin(), scored.end(), [](const Row& a, const Row& b) { return a.points > b.points; });
  std::stable_sort(unscored.begin(), unscored.end(), [](const Row& a, const Row& b) {
    return a.member.User.metadata.dragon_power > b.member.User.metadata.dragon_power;
  });
  scored.insert(scored.end(), unscored.begin(), unscored.end());
  return scored;
}

void DensViewChest::OnEnable() {
  // Set first, because the static status handler finds the panel only through this handle.
  s_shown = this;
  const auto handler = DenChestConfigManager::StatusEvent::Handler::FromFunction(&DensViewChest::OnConfigStatusChanged);
  // Removing before adding leaves one subscription even if an earlier one is still there.
  DenChestConfigManager::OnConfigStatusChanged().Remove(handler);
  DenChestConfigManager::OnConfigStatusChanged().Add(handler);
  UpdatePanel();
  if (!_tutorialManager) {
    // The tutorial manager keeps this callback, so it holds a handle and not a bare pointer: once
    // the view is gone, the call does nothing.
    const platform::Handle<DensViewChest> shown(this);
    _tutorialManager =
        std::make_shared<DenChestTutorialManager>(DenChestTutorialManager::GameServices([shown](bool on) {
          if (DensViewChest* view = shown.Get()) view->ShowTutrialHighlight(on);
        }));
  }
  // Comes after UpdatePanel, so the panel already shows its state when the tips are told that it
  // opened. The manager is made once and reused for later openings.
  _tutorialManager->OnDenChestPanelOpen();
}

void DensViewChest::OnDisable() {
  DenChestConfigManager::OnConfigStatusChanged().Remove(
      DenChestConfigManager::StatusEvent::Handler::FromFunction(&DensViewChest::OnConfigStatusChanged));
  // A fetch does not go on while the panel is hidden. If the configuration is still missing at the
  // next showing, UpdateState starts a new one.
  StopFetch();
  // The next showing sets its own countdown, for the state it shows.
  _timer.reset();
  if (_tutorialManager) _tutorialManager->OnDenChestPanelClosed();
  // Cleared only if it still points to this panel, since another one may have been enabled before
  // this one was disabled.
  if (s_shown.Get() == this) s_shown = nullptr;
}

// Acts only while a fetch is running, so a configuration loaded at another time does not redraw
// the panel. Statuses other than ConfigLoaded are ignored, and a failed fetch ends through the
// time-out in Update.
void DensViewChest::OnConfigStatusChanged(DenChestConfigStatus status) {
  DensViewChest* panel = s_shown.Get();
  if (!panel || !panel->m_fetchElapsed) return;
  if (status == DenChestConfigStatus::ConfigLoaded && DenChestConfigManager::GetCurrentEventData()) {
    panel->StopFetch();
    panel->UpdateAfterFetch();
  }
}

// UpdateState has to come first: the reward hint, the progress and the choice of a countdown all
// read the state it sets.
void DensViewChest::UpdatePanel() {
  UpdateState();
  UpdateRewardHint();
  UpdateProgress();
  if (_panelState == DenChestPanelState::Eligibility || _panelState == DenChestPanelState::InProgress ||
      _panelState == DenChestPanelState::WaitToClaim || _panelState == DenChestPanelState::LeaveDen)
    SetTimer();
  // Without a member list the rows already shown stay as they are.
  if (const std::shared_ptr<const MemberList> members = QVNakamaGroupService::MyGroupMembers()) {
    _members = *members;
    ShowMemberRows();
  }
}

// Collects the facts and leaves the decision to StateFor, which needs no services and can be run
// on plain values.
void DensViewChest::UpdateState() {
  Facts facts;
  facts.claimable = QVDenUtils::DoesUserHaveClaimableDenChest();
  facts.internet = InternetReachable();
  const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
  facts.configHeld = data != nullptr;
  facts.eventActive = data && data->Config.IsEventActive;
  facts.leaveBlocked = QVDenUtils::IsPlayerInLeaveBlockerState();
  // Eligibility and completion are asked for only when a configuration is held; otherwise both
  // count as false.
  facts.eligible = facts.configHeld && DenChestEventManager::DidUserPassEligibility();
  facts.denCompleted = facts.configHeld && DenChestEventManager::DidDenCompleteEvent();
  _panelState = StateFor(facts);
  // NoData is the one state that starts a fetch, so calling this without a configuration has that
  // side effect.
  if (_panelState == DenChestPanelState::NoData) StartFetch();
}

// Shows the hint while the stored id belongs to an event other than the active one. A stored id A
// during event B shows it; a stored B during event B, or no stored id, hides it. It reads the
// panel state, so it has to run after UpdateState.
void DensViewChest::UpdateRewardHint() {
  const std::string expected =
      ServiceLocator::Instance().HasService<IPersistencyService>()
          ? QVServices::GetDB().GetString(AVConsts::DenChestEventKeys::EXPECTED_END_NOTIFICATION_ID, "")
          : std::string();
  const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
  const bool show = !expected.empty() && data && data->Config.IsEventActive &&
                    expected != data->Config.DenChestEventID && _panelState != DenChestPanelState::NoData &&
                    _panelState != DenChestPanelState::ConnectionIssue;
  SetActive(_waitForRewardTooltip, show);
}

void DensViewChest::PlayState() {
  if (StateSwitch* states = _denChestPanelState.Get()) states->SetState(DenChestPanelStateName(_panelState));
  SetText(_stateText, DenChestPanelStateName(_panelState));
}

// Switches the visible container, then fills only what that state shows. States without a case
// have nothing to fill beyond the switch.
void DensViewChest::UpdateProgress() {
  PlayState();
  switch (_panelState) {
    case DenChestPanelState::Eligibility: {
      const std::optional<Member> me = QVNakamaGroupService::MyMember();
      if (platform::Image* avatar = _eligibilityProfilePicture.Get())
        avatar->SetSprite(me && !me->User.avatar_url.empty() ? me->User.avatar_url : std::string(DEFAULT_PP));
      SetProgress(_eligibilityProgress);
      SetChestLevel(QVDenUtils::GetCurrentDenChestLevel());
      break;
    }
    case DenChestPanelState::InProgress:
      SetProgress(_denProgress);
      SetChestLevel(QVDenUtils::GetCurrentDenChestLevel());
      break;
    case DenChestPanelState::ClaimReward:
      // If no claimable level is held, the first chest stands in for it.
      SetChestLevel(QVDenUtils::GetClaimableDenChestLevel().value_or(1));
      break;
    case DenChestPanelState::WaitToClaim:
      // The number of sprites doubles as the highest level, so a completed den shows the last
      // chest.
      SetChestLevel(static_cast<std::int32_t>(_standardChests.size()));
      break;
    default:
      break;
  }
}

// Levels count from 1 and the list from 0, and the index is held inside the list. With five
// sprites, levels 0 and 1 give the first and level 9 gives the fifth. The subtraction is done in
// 64 bits, so even the lowest 32-bit level does not overflow. An empty list gives an empty name.
std::string DensViewChest::ChestSprite(const std::vector<std::string>& sprites, std::int32_t level) {
  if (sprites.empty()) return {};
  const auto index = std::clamp<std::int64_t>(static_cast<std::int64_t>(level) - 1, 0,
                                               static_cast<std::int64_t>(sprites.size()) - 1);
  return sprites[static_cast<std::size_t>(index)];
}

void DensViewChest::SetChestLevel(std::int32_t level) {
  // Level 0 has no chest of its own, so the first chest is shown for it.
  if (level == 0) level = 1;
  const auto show = [this](const platform::Handle<platform::Image>& icon, std::int32_t ofLevel) {
    if (platform::Image* image = icon.Get()) image->SetSprite(ChestSprite(_standardChests, ofLevel));
  };
  switch (_panelState) {
    case DenChestPanelState::Eligibility:
      show(_eligibilityDenChestIcon, level);
      // The chest is tinted grey as long as the player is not yet eligible.
      if (platform::Image* image = _eligibilityDenChestIcon.Get()) image->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
      break;
    case DenChestPanelState::InProgress: {
      // The highest level comes from the configured thresholds, not from the sprite list. If there
      // are more levels than sprites, ChestSprite falls back to the last sprite.
      const auto highest =
          static_cast<std::int32_t>(DenChestConfigManager::GetDenChestThresholds().value_or(std::vector<std::int32_t>{}).size());
      show(_denProgressCurrentDenChestIcon, level == highest ? level - 1 : level);
      show(_denProgressNextDenChestIcon, level == highest ? level : level + 1);
      break;
    }
    case DenChestPanelState::ClaimReward:
      show(_claimRewardDenChestIcon, level);
      SetText(_claimRewardOverlayText, QVDenUtils::GetDenChestClaimOverlayText(level));
      break;
    case DenChestPanelState::WaitToClaim:
      show(_waitToClaimChestIcon, level);
      SetText(_waitToClaimChestLevelText, QVDenUtils::GetChestLevelText(level));
      break;
    default:
      break;
  }
}

// Fills either progress group; the caller picks the one that belongs to the current state.
void DensViewChest::SetProgress(const DenChestProgress& group) {
  const std::vector<std::int32_t> thresholds =
      DenChestConfigManager::GetDenChestThresholds().value_or(std::vector<std::int32_t>{});
  // A score function that is not set counts as 0 points.
  const auto& services = QVDenUtils::GetServices();
  const std::int64_t mine = services.myChestScore ? services.myChestScore() : 0;
  const std::int64_t total = services.chestScoreTotal ? services.chestScoreTotal() : 0;
  const Progress progress = ProgressFor(_panelState, thresholds, QVDenUtils::GetCurrentDenChestLevel(), mine, total,
                                        QVDenUtils::DidUserPassEligibilityThreshold());
  SetText(group.ProgressText, QVDenUtils::GetDenChestProgressText());
  SetText(group.CurrentChestLevelText, QVDenUtils::GetChestLevelText(progress.currentLevel));
  SetText(group.NextChestLevelText, QVDenUtils::GetChestLevelText(progress.nextLevel));
  if (platform::Image* bar = group.ProgressBarFillImage.Get()) bar->SetFillAmount(progress.fill);
}

// Starts or restarts the countdown that Update runs down. The title says what the time stands for:
// WaitToClaim has its own text, and the other timed states share one.
void DensViewChest::SetTimer() {
  SetText(_timerTitleText,
          ScriptLocalization::Get(_panelState == DenChestPanelState::WaitToClaim ? "Script/Victory_Chest_Misc_3"
                                                                                 : "Script/StarterPack_TimeLeft"));
  if (!DenChestConfigManager::GetCurrentEventData()) {
    platform::EngineLog::LogError("[DEN CHEST] - Cannot set timer as event data is null.");
    // An empty timer makes Update leave the countdown alone, so no old time goes on running.
    _timer.reset();
    return;
  }
  // Seconds left: an end at 1000 with the clock at 940 gives 60. If the end has already passed,
  // the value is negative and the next Update handles it as an expired event.
  _timer = static_cast<double>(DenChestConfigManager::GetDenChestEventEndDateTime()) - UtcNow();
}

void DensViewChest::Update() {
  if (m_fetchElapsed) {
    *m_fetchElapsed += engine().clock().unscaledDeltaTime();
    // The request goes out once, a second after the fetch began. The time-out is counted from that
    // moment, so the whole wait is one second plus FETCH_TIMEOUT.
    if (!m_fetchAsked && *m_fetchElapsed >= 1.0) {
      m_fetchAsked = true;
      DenChestConfigManager::ReFetchDenChestConfig();
    }
    if (*m_fetchElapsed >= 1.0 + FETCH_TIMEOUT) {
      StopFetch();
      UpdateAfterFetch();
    }
  }
  if (!_timer) return;
  *_timer -= engine().clock().unscaledDeltaTime();
  // The last step usually lands a little below zero; the label shows zero then, while the test
  // below still sees the real value.
  SetText(_timerText, EventTimeSpanFormat::FormatTimeSpanWithUnits(DateTimeUtils::FromSeconds(std::max(*_timer, 0.0))));
  if (*_timer < 0.0) {
    // The event's end has passed: ask for its end notice and fetch the configuration again.
    _timer.reset();
    AskForEndNotices();
    ForceUpdatePanel();
  } else if (*_timer == 0.0) {
    _timer.reset();
    ForceUpdatePanel();
  }
}

// A fetch already running goes on with its clock untouched, so repeated panel updates cannot push
// the time-out further away.
void DensViewChest::StartFetch() {
  if (m_fetchElapsed) return;
  if (DenChestPointSystem* points = QuorHandler::GetSystem<DenChestPointSystem>()) points->ResetAllCurrentScoreData();
  // Holding a value, even zero, is what marks a fetch as running.
  m_fetchElapsed = 0.0;
  m_fetchAsked = false;
}

// Harmless to repeat: the callers of UpdateAfterFetch stop the fetch themselves, and that method
// stops it again.
void DensViewChest::StopFetch() {
  m_fetchElapsed.reset();
  m_fetchAsked = false;
}

void DensViewChest::UpdateAfterFetch() {
  StopFetch();
  const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
  // The full update runs only when there is a chest to claim or an active event to show.
  if (QVDenUtils::DoesUserHaveClaimableDenChest() || (data && data->Config.IsEventActive)) {
    UpdatePanel();
    return;
  }
  // The state is set directly here. With no configuration, UpdateState could answer NoData and
  // start the next fetch, and the panel would go on waiting instead of ending in ConnectionIssue.
  _panelState = data ? DenChestPanelState::NoEvent : DenChestPanelState::ConnectionIssue;
  PlayState();
}

// Goes to NoData even though an old configuration may still be held, so the panel shows that it is
// waiting until the new fetch ends. In this state UpdateProgress only switches the container.
void DensViewChest::ForceUpdatePanel() {
  _panelState = DenChestPanelState::NoData;
  StartFetch();
  UpdateProgress();
}

// The incoming order is not kept: ShowMemberRows sorts the list and writes it back to _members.
void DensViewChest::RefreshMembers(const MemberList& members) {
  _members = members;
  ShowMemberRows();
}

// The list is emptied along with the rows, so a late tap finds no member under its index.
void DensViewChest::LeaveGroup() {
  _members.clear();
  if (platform::GameObject* list = _parentListContainer.Get()) ClearRows(*list);
}

// Rebuilds all rows from _members. Everything that changes that list calls this afterwards, apart
// from LeaveGroup, which only clears.
void DensViewChest::ShowMemberRows() {
  platform::GameObject* list = _parentListContainer.Get();
  if (!list) return;
  ClearRows(*list);
  const DenChestPointSystem* points = QuorHandler::GetSystem<DenChestPointSystem>();
  std::map<std::string, std::int32_t> scores;
  if (points) scores = points->GetCurrentMemberScores();
  // The player's own score replaces whatever the point system holds for that id, or is added if
  // there is none. A player whose id is known therefore ranks among the scored members, even with
  // 0 points.
  if (const std::optional<std::string> me = QVDenUtils::GetMyUserId()) {
    const auto& mine = QVDenUtils::GetServices().myChestScore;
    scores[*me] = static_cast<std::int32_t>(mine ? mine() : 0);
  }
  const std::vector<Row> rows = OrderMembers(_members, scores);
  // The rows report their rank index, and OnSelectMemberItem looks it up in _members. Both need
  // the same order, or a tap would open another member's popup.
  _members.clear();
  for (const Row& row : rows) _members.push_back(row.member);
  // In the leave blocker state the list stays without rows, but _members has already been sorted.
  if (QVDenUtils::IsPlayerInLeaveBlockerState()) return;
  const platform::Handle<DensViewChest> self(this);
  for (std::size_t rank = 0; rank < rows.size(); ++rank) {
    platform::GameObject* object = engine().InstantiateTemplate(DensChestMemberItem::kTemplateName, &list->transform());
    auto* item = object ? object->GetComponent<DensChestMemberItem>() : nullptr;
    // A row that could not be made is skipped without moving the others up, so the ranks and
    // positions of the rest stay right.
    if (!item) continue;
    object->SetName("Row_" + std::to_string(rank));
    // Rows are placed downwards 90 units apart, so rank 3 sits at -270. With a row height of 80
    // that leaves a gap of 10.
    if (auto* rect = object->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({0.0f, -90.0f * static_cast<float>(rank)});
    item->SetInfo(rows[rank].member, rank, rows[rank].points, [self](std::size_t index) {
      if (DensViewChest* panel = self.Get()) panel->OnSelectMemberItem(index);
    });
  }
}

void DensViewChest::OnSelectMemberItem(std::size_t index) {
  // The member list can shrink after a row was made, so the index is checked against the current
  // list.
  if (index >= _members.size()) {
    platform::EngineLog::LogError("[DensUI] Selected invalid member item!");
    return;
  }
  if (DensUI* ui = DensUI::Instance()) ui->ShowMemberInfoPopup(_members, index);
}

void DensViewChest::ShowTutrialHighlight(bool on) {
  SetActive(_tutorialHighlight, on);
}

void DensViewChest::OpenInfoPopUp() {
  if (DensUI* ui = DensUI::Instance()) ui->ShowChestInfoPopup();
}

// Checks that there is a chest to deliver, prepares the dialog, then asks the reward system for
// the delivery. The stored claim is cleared only in the delivery's callback, and the dialog is
// shown only if the delivery was accepted.
void DensViewChest::OnClaimClicked() {
  const std::int32_t level = QVDenUtils::GetClaimableDenChestLevel().value_or(0);
  const std::string prefab = QVDenUtils::GetDenChestPrefabName(level, false);
  std::shared_ptr<MatchObjectDefinition> definition;
  DenChestRewardSystem* rewards = QuorHandler::GetSystem<DenChestRewardSystem>();
  // A missing claim becomes level 0 and ends here with the error dialog, as do a missing reward
  // system and a chest without a definition.
  if (level <= 0 || !rewards || !MatchObjectDefinition::Definitions.TryGetValue(prefab, definition) || !definition) {
    GamePlacementServices().ShowOneButtonDialog("Script/CloudSave_Upload_UploadFail_Header",
                                                "Script/Friend_Generic_Error", "Script/Button_Okay", nullptr);
    return;
  }
  // A definition without a rarity gets an empty rarity text in white.
  auto dialog = std::make_shared<CampObjectClaimedDefinition>(
      definition->Name(),
      definition->Rarity ? ScriptLocalization::Get(definition->Rarity->m_locKey_Name) : std::string(),
      definition->Rarity ? definition->Rarity->TextColor : platform::Color::White(), std::string(), 1, prefab, false);
  // The claim is taken in the step that writes the delivered chest, so one save holds both; until
  // then a second tap claims nothing.
  if (_claiming) return;
  const platform::Handle<DensViewChest> self(this);
  const bool delivered = rewards->SendDenChestToGarden(level, [self, level] {
    // The stored level is overwritten before the event is raised and the panel refreshed, so both
    // already meet the new value. The event still carries the claimed level, because the callback
    // holds its own copy.
    QVDenUtils::StoreClaimableDenChestLevel(-1, false);
    if (Game* game = Game::Instance())
      game->SystemEventManager().RaiseEvent(SystemEventType::DenChestOnClaimChest, level);
    // Storing the claim and raising the event do not depend on the panel; only the flag and the
    // refresh need it to exist still.
    if (DensViewChest* panel = self.Get()) {
      panel->_claiming = false;
      // A hidden panel is not refreshed, since that could start a fetch or countdown that
      // OnDisable has just stopped. OnEnable updates it at the next showing.
      if (panel->gameObject().activeInHierarchy()) panel->UpdatePanel();
    }
  });
  // A refused delivery leaves the flag unset, so the player can tap again.
  if (!delivered) return;
  _claiming = true;
  // Without the dialog's template only the popup is left out; the delivery goes ahead all the
  // same.
  if (engine().HasTemplate(CampObjectClaimedDefinition::kTemplateName))
    PopupManager::Show(dialog, PopupAdditionMode::STACK);
}

// Registers the row template as well, because ShowMemberRows instantiates it by name.
void DensViewChest::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  DensChestMemberItem::RegisterTemplate(engine);
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* view = root.AddComponent<DensViewChest>();
    platform::GameObject& canvasObject = EngineChild(root, "Canvas", 0.0f, 0.0f, 1080.0f, 1920.0f);
    auto* canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas->SetSortingLayerName(DensViewPanel::RootCanvasSortingLayerName);
    canvas->SetSortingOrder(DensViewPanel::RootCanvasSortingOrder);
    canvasObject.AddComponent<platform::CanvasScaler>();
    canvasObject.AddComponent<platform::GraphicRaycaster>();
    platform::GameObject& rootPanel = EngineChild(canvasObject, "RootPanel", 0.0f, -100.0f, 900.0f, 1200.0f);
    rootPanel.AddComponent<platform::Image>();
    view->_rootPanel = rootPanel.GetComponent<platform::RectTransform>();
    platform::GameObject& main = EngineChild(rootPanel, "MainPanel", 0.0f, 0.0f, 860.0f, 1100.0f);
    view->_mainPanel = main.GetComponent<platform::RectTransform>();
    view->_stateText = EngineLabel(main, "State", 0.0f, 520.0f);
    StateSwitch* states = EngineStateSwitch(main, "States",
                                            {"NotInitialized", "NoData", "NoEvent", "Eligibility", "InProgress",
                                             "ClaimReward", "WaitToClaim", "ConnectionIssue", "LeaveDen"});
    view->_denChestPanelState = states;
    // Finds the first object of a state's container, to which that state's pieces are attached so
    // that they appear and vanish with it. A name without a container gives the switch's own
    // object.
    const auto state = [states](const char* name) -> platform::GameObject& {
      for (const auto& container : states->States)
        if (container && container->Name == name) return *container->GameObjects.front().Get();
      return states->gameObject();
    };
    // Both progress groups get the same pieces in the same places, which lets SetProgress fill
    // either one.
    const auto progress = [](platform::GameObject& parent, DenChestProgress& group) {
      group.ProgressText = EngineLabel(parent, "ProgressText", 0.0f, 300.0f);
      group.CurrentChestLevelText = EngineLabel(parent, "CurrentChestLevel", -300.0f, 240.0f);
      group.NextChestLevelText = EngineLabel(parent, "NextChestLevel", 300.0f, 240.0f);
      platform::GameObject& bar = EngineChild(parent, "ProgressBar", 0.0f, 240.0f, 500.0f, 40.0f);
      auto* fill = bar.AddComponent<platform::Image>();
      fill->SetType(platform::Image::Type::Filled);
      group.ProgressBarFillImage = fill;
    };
    const auto icon = [](platform::GameObject& parent, const char* name, float x, float y) {
      return EngineChild(parent, name, x, y, 120.0f, 120.0f).AddComponent<platform::Image>();
    };
    // Level 1 lands at index 0 and level 5 at index 4, which is why ChestSprite takes one off the
    // level.
    for (std::int32_t level = 1; level <= kChestLevels; ++level)
      view->_standardChests.push_back(QVDenUtils::GetDenChestPrefabName(level, false));
    platform::GameObject& eligibility = state("Eligibility");
    view->_eligibilityProfilePicture = icon(eligibility, "ProfilePicture", -350.0f, 360.0f);
    view->_eligibilityDenChestIcon = icon(eligibility, "ChestIcon", 350.0f, 360.0f);
    progress(eligibility, view->_eligibilityProgress);
    platform::GameObject& inProgress = state("InProgress");
    progress(inProgress, view->_denProgress);
    view->_denProgressCurrentDenChestIcon = icon(inProgress, "CurrentChestIcon", -330.0f, 170.0f);
    view->_denProgressNextDenChestIcon = icon(inProgress, "NextChestIcon", 330.0f, 170.0f);
    platform::GameObject& claim = state("ClaimReward");
    view->_claimRewardDenChestIcon = icon(claim, "ChestIcon", 0.0f, 400.0f);
    view->_claimRewardOverlayText = EngineLabel(claim, "ClaimOverlay", 0.0f, 300.0f);
    EngineButton(claim, "ClaimButton", 0.0f, 150.0f, 360.0f, 120.0f, Bound<&DensViewChest::OnClaimClicked>(view));
    platform::GameObject& waitToClaim = state("WaitToClaim");
    view->_waitToClaimChestIcon = icon(waitToClaim, "ChestIcon", 0.0f, 400.0f);
    view->_waitToClaimChestLevelText = EngineLabel(waitToClaim, "ChestLevel", 0.0f, 300.0f);
    // The countdown labels belong to the main panel and not to a state, so the same pair serves
    // all the states with a timer.
    view->_timerTitleText = EngineLabel(main, "TimerTitle", 0.0f, 450.0f);
    view->_timerText = EngineLabel(main, "Timer", 0.0f, 400.0f);
    platform::GameObject& hint = EngineChild(main, "WaitForRewardTooltip", 0.0f, 80.0f, 600.0f, 80.0f);
    // Stays off until UpdateRewardHint turns it on.
    hint.SetActive(false);
    view->_waitForRewardTooltip = &hint;
    platform::GameObject& highlight = EngineChild(main, "TutorialHighlight", 0.0f, 0.0f, 860.0f, 1100.0f);
    // Switched only by ShowTutrialHighlight, through the callback given to the tutorial manager.
    highlight.SetActive(false);
    view->_tutorialHighlight = &highlight;
    EngineButton(main, "InfoButton", 380.0f, 520.0f, 90.0f, 90.0f, Bound<&DensViewChest::OpenInfoPopUp>(view));
    // The list also lies outside the state containers, so switching the state does not touch the
    // member rows.
    platform::GameObject& list = EngineChild(main, "Members", 0.0f, -100.0f, 820.0f, 600.0f);
    view->_parentListContainer = &list;
  });
}

}  // namespace ashvale
