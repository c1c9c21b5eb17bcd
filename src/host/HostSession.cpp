#include "host/HostSession.h"

#include <array>
#include <cmath>
#include <utility>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_NGUI_EventBar.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "game/AutoMergeUtility.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardContext.h"
#include "game/Goal.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelWinSequence.h"
#include "game/hud/Component_NGUI_BringHomeMenu.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::host {
namespace {

void Say(const std::string& text) {
  platform::EngineLog::Log("Session: " + text);
}

// The star goals done and in all.
std::pair<int, int> GoalCount(const Level& level) {
  const LevelData* data = level.Data();
  if (!data) return {0, 0};
  int done = 0;
  for (const LevelData::GoalPtr& goal : data->ActiveStarGoals)
    if (goal && goal->Complete()) ++done;
  return {done, static_cast<int>(data->ActiveStarGoals.size())};
}

int ObjectCount() {
  int count = 0;
  for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects())
    if (handle.Get()) ++count;
  return count;
}

using ActionListener = decltype(GameActionHandler::OnAction)::Listener;

// The finger of the session's own taps; the touch scripts use small finger numbers.
constexpr int kSessionFinger = 9;

}  // namespace

std::string SoundsText() {
  using Channel = platform::AudioRecord::Channel;
  const platform::AudioRecord& record = platform::AudioRecord::Heard();
  std::string text = "sounds: " + std::to_string(record.Total(Channel::Effects)) + " played";
  std::string clips;
  for (const std::string& clip : record.Clips(Channel::Effects))
    clips += (clips.empty() ? "" : ", ") + clip + " x" + std::to_string(record.Count(Channel::Effects, clip));
  if (!clips.empty()) text += " (" + clips + ")";
  std::string tracks;
  for (const std::string& track : record.Clips(Channel::Music)) tracks += (tracks.empty() ? "" : ", ") + track;
  return text + "; music: " + (tracks.empty() ? std::string("none played") : tracks);
}

namespace {

constexpr std::array<std::pair<CurrencyID, const char*>, 5> kShown{{{CurrencyID::Emblems, "Emblems"},
                                                                    {CurrencyID::Stone, "Stone"},
                                                                    {CurrencyID::Premium, "Premium"},
                                                                    {CurrencyID::Energy, "Energy"},
                                                                    {CurrencyID::Dust, "Dust"}}};

HostSession::Wallet WalletNow() {
  HostSession::Wallet wallet{};
  for (std::size_t i = 0; i < kShown.size(); ++i) wallet[i] = Currencies::GetCurrencyAmount(kShown[i].first);
  return wallet;
}

}  // namespace

std::string WalletText() {
  std::string text;
  for (const auto& [currency, name] : kShown) {
    if (!text.empty()) text += ", ";
    text += std::string(name) + " " + std::to_string(Currencies::GetCurrencyAmount(currency));
  }
  return text;
}

HostSession::HostSession(bool autoPlay) : m_autoPlay(autoPlay) {
  GameActionHandler::OnAction.AddListener(ActionListener::Bind<&HostSession::OnGameAction>(this));
}

HostSession::~HostSession() {
  GameActionHandler::OnAction.RemoveListener(ActionListener::Bind<&HostSession::OnGameAction>(this));
}

void HostSession::OnGameAction(GameActionTypeID action, DrawnObject*, std::int32_t) {
  if (action == GameActionTypeID::Match) ++m_merges;
}

void HostSession::BeforeFrame() {
  Game* game = Game::Instance();
  if (!game) return;
  Level* level = game->CurrentLevel();
  if (level != m_level) {
    m_level = nullptr;
    // Told once its objects are on the board: from the first frame of play, once every object made
    // while the level was built (fog objects included) has started.
    if (!level) m_seenLevel = nullptr;
    if (level && level->State() == LevelStateID::Playing) {
      if (m_seenLevel != level) {
        m_seenLevel = level;
        m_seenPlayerTime = level->PlayerTime();
        // A new level may take the place in memory of the one played before: what was noted of that
        // one is forgotten.
        m_autoPlayStartedIn = nullptr;
        m_wonLevel = nullptr;
      } else if (level->PlayerTime() > m_seenPlayerTime) {
        OnLevelPlaying(*level);
      }
    }
  }
  if (level && level == m_level) {
    if (level->autoSaveElapsed < m_lastAutoSaveElapsed) {
      ++m_autoSaves;
      Say("auto-saved " + m_levelId + " (" + std::to_string(m_merges) + " merges so far)");
    }
    m_lastAutoSaveElapsed = level->autoSaveElapsed;
    TrackGoals(*level);
    // The player reads a reached event tier's reward and taps its button; the bar's count-up goes on.
    if (const Component_NGUI_EventBar* bar = Component_NGUI_EventBar::TryGetInstance();
        m_autoPlay && bar && bar->RewardDialogOpen()) {
      if (IModalDialog* dialog = PopupManager::CurrentDialog(); dialog && dialog->IsShowing()) {
        dialog->Hide();
        Say("closed the event reward dialog");
      }
    }
    // The wallet as play changes it: a pickup collected, a purchase, chalices spent or refilled.
    if (const Wallet wallet = WalletNow(); wallet != m_wallet) {
      m_wallet = wallet;
      Say("wallet in " + m_levelId + ": " + WalletText());
    }
    if (level->State() == LevelStateID::Complete && m_wonLevel != level) {
      m_wonLevel = level;
      m_levelsWon.push_back(m_levelId);
      const auto [done, all] = GoalCount(*level);
      Say("won " + m_levelId + " after " + std::to_string(static_cast<int>(level->PlayerTime())) +
          " s of play: " + std::to_string(level->Points) + " points, goals " + std::to_string(done) + "/" +
          std::to_string(all) + " done, " + std::to_string(m_merges) + " merges so far");
    }
    if (m_autoPlay && level->State() == LevelStateID::Complete) {
      TapTheWinScreen(*level);
      TakeTheFreeRewardsHome();
    }
  }
  // The auto-play starts with the first frame of play, before the level's report: a dialog that
  // holds the level from its start (a challenge's intro) is answered by the auto-play, and until
  // then the play time the report waits for does not move.
  if (m_autoPlay && level && level == m_seenLevel && m_autoPlayStartedIn != level &&
      level->State() == LevelStateID::Playing && !AutoMergeUtility::IsPlaying()) {
    m_autoPlayStartedIn = level;
    AutoMergeUtility::AutoPlayLevel();
  }
  if (m_autoPlay && WorldMapManager::ReadyForTouches()) {
    WorldMapManager* map = WorldMapManager::TryGetInstance();
    // The map first reveals what a first win unlocked; the player waits for it and taps away the
    // dialogs it shows before choosing a level.
    if (m_awaitingEventDialog)
      PressTheEventDialogsPlayButton();
    else if (map && m_mapEnteredFrom.Get() != map && game->m_levelIDJustCompletedForFirstTime.empty() && AtRest(*map) &&
             !CloseADialog() && !WaitingForTheEventFetch())
      TryEnterLevelFromTheMap(*map);
  }
}

void HostSession::TapTheWinScreen(const Level& level) {
  if (level.CompletedState() != LevelCompleteStateID::PointsTally ||
      level.WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap)
    return;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  platform::Input& input = engine->input();
  if (input.PendingSteps() > 0 || input.touchCount() > 0) return;
  // A press and its release, read by the next two frames, in a corner of the screen.
  input.PressAt(kSessionFinger, {1.0f, 1.0f});
  input.Release(kSessionFinger);
  Say("tapped the win screen of " + level.ID());
}

void HostSession::TakeTheFreeRewardsHome() {
  if (!Component_NGUI_BringHomeMenu::IsShowing()) return;
  // The player takes what is free and is done; nothing is bought for them.
  int taken = 0;
  for (const auto& handle : Component_NGUI_BringHomeMenu::MenuItems()) {
    Component_NGUI_BringHomeMenuItem* item = handle.Get();
    if (!item || !item->Offer().Free || item->Offer().Selected || item->Offer().VictoryChestCollected) continue;
    item->Event_Pressed();
    ++taken;
  }
  Say("took " + std::to_string(taken) + " free rewards home");
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->DoneWithBringHomeMenuClicked();
}

bool HostSession::AtRest(const WorldMapManager& map) {
  for (const platform::Handle<WorldMapLocation>& handle : map.worldMapLocations) {
    const WorldMapLocation* location = handle.Get();
    if (!location || !location->gameObject().activeInHierarchy()) continue;
    const platform::Vector3 at = location->transform().position();
    const platform::Vector3& rest = location->m_originalPosition;
    if (std::fabs(at.x - rest.x) > 1e-3f || std::fabs(at.y - rest.y) > 1e-3f) return false;
  }
  return true;
}

bool HostSession::CloseADialog() {
  if (IModalDialog* dialog = PopupManager::CurrentDialog(); dialog && dialog->IsShowing()) {
    dialog->Hide();
    Say("closed a dialog on the world map");
    return true;
  }
  // A closing dialog still counts until it is gone, and a queued one opens next.
  return PopupManager::QueuedCount() > 0 || ModalDialogCounter::AreAnyPopupsShowing();
}

void HostSession::OnLevelPlaying(Level& level) {
  m_level = &level;
  m_levelId = level.ID();
  m_lastAutoSaveElapsed = level.autoSaveElapsed;
  m_wallet = WalletNow();
  m_levelsPlayed.push_back(m_levelId);
  m_goalsDone.clear();
  if (const LevelData* data = level.Data()) {
    for (const LevelData::GoalPtr& goal : data->ActiveStarGoals)
      if (goal && goal->Complete()) m_goalsDone.insert(goal->LocalID);
  }
  const auto [done, all] = GoalCount(level);
  Say("playing " + m_levelId + (level.HasSaveFile() ? " (from its save)" : " (fresh from its map)") + ": " +
      std::to_string(ObjectCount()) + " objects, goals " + std::to_string(done) + "/" + std::to_string(all) +
      " done, wallet " + WalletText());
}

void HostSession::TrackGoals(const Level& level) {
  const LevelData* data = level.Data();
  if (!data) return;
  for (const LevelData::GoalPtr& goal : data->ActiveStarGoals) {
    if (!goal || !goal->Complete() || !m_goalsDone.insert(goal->LocalID).second) continue;
    ++m_goalsCompleted;
    Say("goal " + goal->LocalID + " of " + m_levelId + " completed");
  }
}

bool HostSession::WaitingForTheEventFetch() {
  if (m_enteredEvent || QVEventManager::Status() != QVEventManager::EventFetchStatus::InProgress) {
    m_eventFetchWaitFrames = 0;
    return false;
  }
  // An answer that never comes does not hold the map for more than a few hundred frames.
  return ++m_eventFetchWaitFrames <= kEventFetchWaitFrames;
}

bool HostSession::TryEnterTheLiveEvent() {
  // Once a run, once the first level has been won (in this run or an earlier one).
  if (m_enteredEvent) return false;
  const LevelData* first = LevelDataManager::Item(WorldMapManager::kFirstLevelId);
  if (!first || !first->EverCompleted()) return false;
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event || !QVEventManager::IsEventLoaded() ||
      QVEventManager::Status() == QVEventManager::EventFetchStatus::ClientNeedsUpdate ||
      event->GetEventState() != QVEventDefinition::EventState::Live || !QVEventManager::AreEventsUnlockedForPlayer())
    return false;
  const std::optional<std::string> level = QVEventManager::GetCurrentEventLevelID();
  if (!level || level->empty() || *level == Level::k_homeLevelId) return false;
  WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance();
  if (!hud) return false;
  m_enteredEvent = true;
  Say("on the world map, entering the live event " + QVEventManager::GetEventID(event.get()) + " (" + *level + ")");
  // The player taps the map's event button, and then the play button of the dialog it opens.
  m_awaitingEventDialog = true;
  m_eventDialogWaitFrames = 0;
  hud->EventButtonClicked();
  return true;
}

void HostSession::PressTheEventDialogsPlayButton() {
  auto* dialog = dynamic_cast<Component_NGUI_ModalLiveEvent*>(PopupManager::CurrentDialog());
  if (dialog && dialog->IsShowing()) {
    m_awaitingEventDialog = false;
    Say("pressed the play button of the live event's dialog");
    dialog->OnAffirmativeButtonClick();
    return;
  }
  if (++m_eventDialogWaitFrames <= kEventDialogWaitFrames) return;
  // The dialog never came: the map's own choice goes on.
  m_awaitingEventDialog = false;
  m_mapEnteredFrom = platform::Handle<WorldMapManager>();
  Say("the live event's dialog did not open");
}

void HostSession::TryEnterLevelFromTheMap(WorldMapManager& map) {
  m_mapEnteredFrom = &map;
  if (TryEnterTheLiveEvent()) return;
  const WorldMapLocation* location = map.GetHighestUnlockedLevel();
  if (!location) {
    Say("on the world map, no level is unlocked");
    return;
  }
  const std::string id = location->ActiveLevelID();
  Say("on the world map, entering " + id);
  // A panel the map shows already for the level (it shows the level a first win revealed) has its
  // play button pressed. Otherwise the first tap shows the level's panel and the second one (within
  // the double-tap time) plays it.
  if (Component_NGUI_LevelInfoPanel* panel = map.levelInfoPanel.Get(); panel && panel->IsShowingFor(id)) {
    panel->PlayLevelButtonClicked();
    return;
  }
  map.LevelClicked(id);
  map.LevelClicked(id);
}

void HostSession::StopPlaying() {
  AutoMergeUtility::StopAutoPlay();
}

void HostSession::QuitSaveDone(bool saved) {
  if (saved) ++m_quitSaves;
  Say(saved ? "saved before quitting" : "nothing was saved before quitting");
}

void HostSession::LogSummary(bool saveFailed) const {
  if (saveFailed) Say("the game stopped: its save could not be used, so nothing was saved");
  std::string levels;
  for (const std::string& id : m_levelsPlayed) levels += (levels.empty() ? "" : ", ") + id;
  Say("levels played: " + (levels.empty() ? std::string("none") : levels));
  std::string won;
  for (const std::string& id : m_levelsWon) won += (won.empty() ? "" : ", ") + id;
  Say("levels won: " + (won.empty() ? std::string("none") : won));
  std::string goals = std::to_string(m_goalsCompleted) + " goals completed";
  const Game* game = Game::Instance();
  if (const Level* level = game ? game->CurrentLevel() : nullptr) {
    const auto [done, all] = GoalCount(*level);
    goals += ", " + level->ID() + " has " + std::to_string(done) + "/" + std::to_string(all) + " done";
  }
  Say(std::to_string(m_merges) + " merges, " + std::to_string(AutoMergeUtility::ActionsCarriedOut()) +
      " auto-play actions, " + goals);
  // Without a save that loaded, the wallet holds nothing of the player's.
  Say(Currencies::SaveApplied && !saveFailed ? "wallet " + WalletText() : std::string("wallet not loaded"));
  if (const auto& event = QVEventManager::GetCurrentEvent(); event && QVEventManager::GetEventSaveDataForCurrentEvent()) {
    const std::int32_t points = QVEventManager::GetCurrentEventCurrency();
    const auto progress = event->GetEventProgress(points);
    Say("event " + QVEventManager::GetEventID(event.get()) + ": " + std::to_string(points) + " points, tier " +
        std::to_string(progress ? progress->level : 0) + " of " + std::to_string(event->GetMaxLevel()));
  }
  Say(SoundsText());
  Say(m_uiLog.DialogsShownText());
  Say(m_uiLog.TipsCompletedText());
  Say("saves: " + std::to_string(m_autoSaves) + " auto-save(s), " + std::to_string(m_quitSaves) + " on quitting");
}

}  // namespace ashvale::host
