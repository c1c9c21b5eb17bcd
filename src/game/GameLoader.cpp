/*
 * Keeps the loading screen alive tick by tick, then passes control on once. Update moves the
 * flavour text until a game root is linked, the game data is loaded and no dialog is open; then it
 * reaches LoadLevelOrWorld, directly or through the HandOver routine. That decision takes the
 * level asked for at start, or else the level last left or named by a deeplink, and puts the
 * latter through a chain of checks where the first failure opens the world map. The latches
 * _isInTransition and m_loadTriggered keep either step from running twice.
 */
#include "game/GameLoader.h"

#include <exception>
#include <string_view>
#include <utility>

#include "board/BoardContext.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "game/Game.h"
#include "game/GameBoardHooks.h"
#include "game/GameLoaderLocalization.h"
#include "game/LevelSceneTemplates.h"
#include "services/QVAnalyticsHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/shell/UILoadingScreen.h"

namespace ashvale {
namespace {

constexpr std::string_view kGroupEventLevelPrefix = "Level_Random_";

// A den group-event level: its map is made for the den event and never reopened from the loader.
bool IsGroupEventLevel(const std::string& levelId) {
  // The match is on the exact start of the id: "Level_Random_7" is a group-event level, "Level_7"
  // is not.
  return !levelId.empty() && std::string_view(levelId).starts_with(kGroupEventLevelPrefix);
}

// Fixed English names for the log, independent of the player's language. A value outside the
// enumerators falls through to "unknown".
const char* StateName(GameLoaderState state) {
  switch (state) {
    case GameLoaderState::Uninitialized:
      return "Uninitialized";
    case GameLoaderState::Services:
      return "Services";
    case GameLoaderState::CheckingForUpdates:
      return "CheckingForUpdates";
    case GameLoaderState::DownloadingUpdates:
      return "DownloadingUpdates";
    case GameLoaderState::Loading:
      return "Loading";
    case GameLoaderState::Done:
      return "Done";
  }
  return "unknown";
}

// The text is looked up at the moment of the call, in the language then selected. Uninitialized
// has no status text and gives an empty string.
std::string StateText(GameLoaderState state) {
  using Texts = GameLoaderLocalization::GameLoader;
  switch (state) {
    case GameLoaderState::Services:
      return Texts::Load_Info_Services();
    case GameLoaderState::CheckingForUpdates:
      return Texts::Load_Info_CheckingForUpdates();
    case GameLoaderState::DownloadingUpdates:
      return Texts::Load_Info_DownloadUpdates();
    case GameLoaderState::Loading:
      return Texts::Load_Info_Loading();
    case GameLoaderState::Done:
      return Texts::Load_Info_Done();
    case GameLoaderState::Uninitialized:
      break;
  }
  return {};
}

// None: the game's own sources.
std::shared_ptr<ILevelOrWorldSources>& TheSources() {
  // Created on first use and shared by every loader, so sources can be set before a loader exists
  // and stay set after it is gone. Returned by reference because the setter assigns through it.
  static std::shared_ptr<ILevelOrWorldSources> s_sources;
  return s_sources;
}

}  // namespace

// The size must match the list: with fewer entries than 22 the rest would be null pointers, which
// cannot be turned into the string_view that the lookup takes.
const std::array<const char*, 22> GameLoader::s_loadingTexts = {
    "GameLoader/Load_0",  "GameLoader/Load_1",  "GameLoader/Load_2",  "GameLoader/Load_3",  "GameLoader/Load_5",
    "GameLoader/Load_6",  "GameLoader/Load_7",  "GameLoader/Load_8",  "GameLoader/Load_9",  "GameLoader/Load_10",
    "GameLoader/Load_11", "GameLoader/Load_12", "GameLoader/Load_13", "GameLoader/Load_14", "GameLoader/Load_15",
    "GameLoader/Load_16", "GameLoader/Load_18", "GameLoader/Load_19", "GameLoader/Load_20", "GameLoader/Load_21",
    "GameLoader/Load_22", "GameLoader/Load_23"};

GameLoader::GameLoader(Widgets widgets) : platform::Component(platform::Ticks::Update), m_widgets(std::move(widgets)) {}

GameLoader::~GameLoader() {
  // Cleared only while it still points here, as a newer loader may have taken the slot in its
  // Awake. OnDestroy does the same, and running both does no harm.
  if (s_instance == this) s_instance = nullptr;
  IGameLoaderScreen::ClearInstance(this);
}

void GameLoader::SetLevelOrWorldSources(std::shared_ptr<ILevelOrWorldSources> sources) {
  TheSources() = std::move(sources);
}

void GameLoader::Awake() {
  s_instance = this;
  IGameLoaderScreen::SetInstance(this);
  ShowSplashAndProgressBar();
  SetLoadProgressTo(0.0f);
}

void GameLoader::Start() {
  // From here on the game's scenes save.
  QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
  // Only the runtime's selection: term lookups wait for the language set-up of the load.
  LanguageManager::SelectStartupLanguage(engine());
  // Comes after the language selection because entering a state looks up its status text at once.
  SetGameLoaderState(GameLoaderState::Services);
}

void GameLoader::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
  IGameLoaderScreen::ClearInstance(this);
}

void GameLoader::SetGameLoaderState(GameLoaderState state) {
  // A repeated state leaves the label alone, so a text put there through SetLoadingInfoText stays
  // until the state really changes.
  if (state == _state) return;
  _state = state;
  platform::EngineLog::Log(std::string("GameLoader: state ") + StateName(state) + " (" +
                           std::to_string(static_cast<int>(state)) + ")");
  SetLoadingInfoText(StateText(state));
}

void GameLoader::SetLoadProgressTo(float progress) {
  if (platform::ProgressBar* bar = m_widgets.m_loadProgressBar.Get()) bar->SetValue(progress);
}

void GameLoader::SetLoadingInfoText(const std::string& text) {
  if (platform::TextLabel* label = m_widgets.m_loadingInfoText.Get()) label->SetText(text);
}

void GameLoader::ShowSplashAndProgressBar() {
  if (platform::GameObject* container = m_widgets.m_progressBarContainer.Get()) container->SetActive(true);
}

void GameLoader::Update() {
  // All three conditions are read again each tick, so a dialog opened during the load holds the
  // hand-over back until it closes, while the flavour text goes on.
  if (!Root.Get() || !Game::m_gameDataLoaded || ModalDialogCounter::AreAnyPopupsShowing()) {
    UpdateFlavorText();
    return;
  }
  if (_isInTransition) return;
  // Set before the routine starts, since HandOver takes several frames and the next Update would
  // otherwise start a second one. It is not reset, so a loader hands over once.
  _isInTransition = true;
  if (EnableTransition) {
    StartRoutine(HandOver());
  } else {
    LoadLevelOrWorld();
  }
}

void GameLoader::UpdateFlavorText() {
  const float now = static_cast<float>(engine().clock().time());
  // The timer starts at 0, so the first call draws a text straight away. The next tick is counted
  // from now, so a long frame delays the ticks after it and none are caught up. At 0.4 s a tick,
  // 13 ticks keep one text for about 5.2 s.
  if (now < m_loadingTextTimer) return;
  m_loadingTextTimer = now + m_loadingTextInterval;
  if (m_loadingTextState == 0) {
    // With 22 terms the bounds are 0 and 21, the last valid index. Nothing here stops the same
    // text from being drawn twice in a row.
    const auto index = Globals::RandomInt(0, static_cast<std::int32_t>(s_loadingTexts.size()) - 1);
    _loadingText = GameLoaderLocalization::Get(s_loadingTexts[static_cast<std::size_t>(index)]);
  }
  // Counts 0 to 12 and returns to 0, the value at which a new text is drawn.
  m_loadingTextState = m_loadingTextState < kLoadingTextTicks - 1 ? m_loadingTextState + 1 : 0;
  if (platform::TextLabel* label = m_widgets.m_loadingFlavorText.Get()) label->SetText(_loadingText);
  if (platform::TextLabel* label = m_widgets.m_loadingDotDotDotText.Get()) label->SetText(_dotDotDot);
}

platform::Routine GameLoader::HandOver() {
  UILoadingScreen::Show(GameLoaderLocalization::GameLoader::Load_Info_Loading(),
                        EnableTransitionFade ? LoadingScreenFade::FadeIn : LoadingScreenFade::Instant);
  co_await platform::NextFrame{};
  while (UILoadingScreen::IsFadingIn()) co_await platform::NextFrame{};
  // One more frame passes after the fade has ended before the load begins. If no fade is running
  // at the first check, the load starts two frames after Show.
  co_await platform::NextFrame{};
  LoadLevelOrWorld();
}

void GameLoader::LoadLevelOrWorld() {
  if (m_loadTriggered) return;
  // Set before the root is looked up, so a second call returns at once however the first one
  // ended.
  m_loadTriggered = true;
  GameRoot* game = Root.Get();
  if (!game) {
    platform::EngineLog::LogError("GameLoader: there is no game root to open a level or the world map");
    return;
  }
  // The board objects' templates, before the first place opens: what is made off any board (the
  // icons of the world map's dialogs) is made from them as on a board.
  if (const std::shared_ptr<const BoardContext> context = GameBoardHooks::Context())
    LevelSceneTemplates::RegisterObjectTemplates(engine(), *context);
  // A level asked for at start goes ahead of everything else: no deeplink is read, none of the
  // checks below apply and load_into_game is not sent.
  if (!game->StartLevel().empty()) {
    platform::EngineLog::Log("GameLoader: entering the level " + game->StartLevel() + " (asked at start)");
    QVAnalyticsHelper::SendLoadEvent(LoadEventType::load_into_level);
    game->LoadLevel(game->StartLevel());
    return;
  }
  // Declared outside the choice below because sources may refer to it until the decision is over.
  DefaultLevelOrWorldSources own(Root);
  ILevelOrWorldSources& sources = TheSources() ? *TheSources() : own;

  // A copy, so the id can still be named in the last log line after the game's own field has been
  // cleared. A deeplink gets this id and its answer replaces it; an empty answer leads to the
  // world map.
  std::string candidate = game->GamePreviouslyExitedOnLevelID;
  if (sources.IsDeeplinkReceived()) candidate = sources.LoadDeeplink(candidate);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::load_into_game);

  if (candidate.empty()) return OpenWorldMap("no level to reopen");
  if (IsGroupEventLevel(candidate)) return OpenWorldMap("the den event level " + candidate + " is not reopened");
  const auto level = sources.FindLevel(candidate);
  if (!level) return OpenWorldMap("the level " + candidate + " is not in the level table");

  if (level->IsEventLevel) {
    // Without a successful fetch it is unknown whether the event is still running, so no end-level
    // event is sent on this path. After one, a current event for another level counts as over,
    // just like no event or one that is not Live.
    if (sources.LiveEventFetchStatus() != ILevelOrWorldSources::EventFetchStatus::Success)
      return OpenWorldMap("the live event of " + candidate + " is not fetched");
    const auto event = sources.CurrentLiveEvent();
    if (!event || event->LevelId != candidate || event->State != ILevelOrWorldSources::EventState::Live) {
      try {
        sources.SendEndLevelEventForLiveEventOver(*level);
      } catch (const std::exception& error) {
        // A failed report is recorded and goes no further, so the player still gets to the world
        // map.
        ErrorReporting::RecordException(error, "GameLoader: the end-level event of the expired event level " +
                                                   candidate + " failed: " + error.what());
      }
      return OpenWorldMap("the live event of " + candidate + " is over");
    }
  } else if (level->IsDragonHouseLevel && !sources.HasDragonHouseConfig()) {
    sources.ReportDragonHouseDataProblem();
    return OpenWorldMap("the dragon-house configuration is missing");
  }

  // Reached only by a known level that passed the event or dragon-house check. Event levels skip
  // the dragon-house check, as the two are branches of one condition.
  if (sources.IsSaveFileMapVersionCurrent(candidate)) {
    platform::EngineLog::Log("GameLoader: reopening the level " + candidate);
    QVAnalyticsHelper::SendLoadEvent(LoadEventType::load_into_level);
    game->LoadLevel(candidate);
    return;
  }
  // The save was made for another map of the level: it cannot be reopened.
  if (!level->IsAHomeArea) sources.DeleteSaveFileAndBackup(*level);
  // Otherwise the same unusable level would be the candidate again at the next decision. A home
  // area's save file is kept, but its id is cleared too.
  game->GamePreviouslyExitedOnLevelID.clear();
  OpenWorldMap("the save of " + candidate + " is for another map version");
}

// The reason goes only to the log; the analytics event is the same for every cause.
void GameLoader::OpenWorldMap(const std::string& reason) {
  platform::EngineLog::Log("GameLoader: opening the world map (" + reason + ")");
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::load_into_world);
  if (GameRoot* game = Root.Get()) game->Request_LoadWorldMap();
}

}  // namespace ashvale
