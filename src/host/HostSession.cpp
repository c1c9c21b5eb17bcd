#include "host/HostSession.h"

#include <array>
#include <utility>

#include "board/DrawnObject.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/AutoMergeUtility.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/Goal.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "platform/engine/EngineLog.h"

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
  for (const auto& handle : DrawnObject::GetAllDrawnObjects())
    if (handle.Get()) ++count;
  return count;
}

using ActionListener = decltype(GameActionHandler::OnAction)::Listener;

}  // namespace

std::string WalletText() {
  static constexpr std::array<std::pair<CurrencyID, const char*>, 5> kShown{{{CurrencyID::Emblems, "Emblems"},
                                                                             {CurrencyID::Stone, "Stone"},
                                                                             {CurrencyID::Premium, "Premium"},
                                                                             {CurrencyID::Energy, "Energy"},
                                                                             {CurrencyID::Dust, "Dust"}}};
  std::string text;
  for (const auto& [currency, name] : kShown) {
    if (!text.empty()) text += ", ";
    text += std::string(name) + " " + std::to_string(Currencies::GetCurrencyAmount(currency));
  }
  return text;
}

HostSession::HostSession(bool autoPlay) : m_autoPlay(autoPlay) {
  GameActionHandler::OnAction.AddListener(
      ActionListener::Bind<&HostSession::OnGameAction>(this));
}

HostSession::~HostSession() {
  GameActionHandler::OnAction.RemoveListener(
      ActionListener::Bind<&HostSession::OnGameAction>(this));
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
    if (m_autoPlay && m_autoPlayStartedIn != level && level->State() == LevelStateID::Playing &&
        !AutoMergeUtility::IsPlaying()) {
      m_autoPlayStartedIn = level;
      AutoMergeUtility::AutoPlayLevel();
    }
  }
  if (m_autoPlay && WorldMapManager::ReadyForTouches()) {
    if (WorldMapManager* map = WorldMapManager::TryGetInstance(); map && m_mapEnteredFrom.Get() != map)
      TryEnterLevelFromTheMap(*map);
  }
}

void HostSession::OnLevelPlaying(Level& level) {
  m_level = &level;
  m_levelId = level.ID();
  m_lastAutoSaveElapsed = level.autoSaveElapsed;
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

void HostSession::TryEnterLevelFromTheMap(WorldMapManager& map) {
  m_mapEnteredFrom = &map;
  const WorldMapLocation* location = map.GetHighestUnlockedLevel();
  if (!location) {
    Say("on the world map, no level is unlocked");
    return;
  }
  const std::string id = location->ActiveLevelID();
  Say("on the world map, entering " + id);
  // The first tap shows the level's panel, the second one (within the double-tap time) plays it.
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
  Say("saves: " + std::to_string(m_autoSaves) + " auto-save(s), " + std::to_string(m_quitSaves) +
      " on quitting");
}

}  // namespace ashvale::host
