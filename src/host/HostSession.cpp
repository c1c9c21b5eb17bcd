#include "host/HostSession.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <utility>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventPopupDefinitions.h"
#include "features/liveevents/ui/Component_NGUI_EventBar.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_DoubleItems.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_Upsell.h"
#include "features/liveevents/ui/Component_UGUI_ModalLiveEvent_DenEvent.h"
#include "features/liveevents/ui/Modal_LiveEvent_Beacon.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "features/worldmap/LevelEntry.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "game/AutoMergeUtility.h"
#include "game/CameraManager.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/Component_NGUI_ChallengeVictory.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardContext.h"
#include "game/Goal.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelWinSequence.h"
#include "game/dialogs/Component_NGUI_ModalConfirmPurchase.h"
#include "game/hud/Component_NGUI_BringHomeMenu.h"
#include "game/hud/Component_NGUI_ModalLevelOptions.h"
#include "host/FingerReach.h"
#include "host/errands/CampFeatures.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UISpace.h"
#include "platform/ui/UIToolkit.h"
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

// The first scene's terms dialog's OK button and the level HUD's exit button, as the UI dump names
// them.
constexpr std::string_view kTermsOkPath = "TermsCanvas/ModalChineseTOS(Clone)/Panel/OKButton";
constexpr std::string_view kExitButtonPath = "InLevel_UI/ExitLevelContainer/HUD_Button_ExitLevel(Clone)/ExitButton";

double Now() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().unscaledTime() : 0.0;
}

// Every object of the name below the parent, depth first.
void FindChildren(platform::Transform& parent, std::string_view name, std::vector<platform::GameObject*>& found) {
  for (int i = 0; i < parent.childCount(); ++i) {
    platform::Transform* child = parent.GetChild(i);
    if (!child) continue;
    if (child->gameObject().Name() == name) found.push_back(&child->gameObject());
    FindChildren(*child, name, found);
  }
}

platform::GameObject* FindChild(platform::Transform& parent, std::string_view name) {
  for (int i = 0; i < parent.childCount(); ++i) {
    platform::Transform* child = parent.GetChild(i);
    if (!child) continue;
    if (child->gameObject().Name() == name) return &child->gameObject();
    if (platform::GameObject* deeper = FindChild(*child, name)) return deeper;
  }
  return nullptr;
}

// The dialogs that hold the game and have a free answer, the button that gives it and what the log
// says of it: the shrine's promotion (its confirm drops the wish spark it promises), the daily
// streak's calendar (its button collects the day), the missed day's question (letting the day
// go is free; keeping the streak costs gems) and a challenge's tip that points at the shop (its only
// button opens the shop, which is then read and closed by its own close button, nothing bought).
struct DialogAnswer {
  const char* dialog;  // the dialog's object, as its template makes it
  const char* button;
  const char* told;
  const char* feature;  // the camp's feature the answer uses, as the run summary names it; none: ""
};
constexpr DialogAnswer kFreeAnswers[] = {
    {"DragonShrine_PromoPopup(Clone)", "ConfirmButton", "confirmed the shrine's promotion", "shrine"},
    {"ModalDailyStreak(Clone)", "OkayButton", "collected the daily streak's day on its calendar", "daily streak"},
    {"ModalDailyStreakLost(Clone)", "LoseItButton", "let the daily streak's missed day go", "daily streak"},
    {"ModalChallengeLevelsShopTutorial(Clone)", "ShopButton", "opened the shop from the challenge's shop tip", ""},
};

// The buttons that answer any other dialog for free, in the order they are looked for: its close,
// its okay, continue or done, the see-through area of one closed by a tap anywhere, and of a
// question its cancel before its confirm (a confirm alone is a notice's only button).
constexpr const char* kAnswerButtons[] = {"CloseButton", "CloseBox",   "OkayButton",     "OkButton",
                                          "OKButton",    "ButtonOkay", "ContinueButton", "DoneButton",
                                          "TapArea",     "BackButton", "CancelButton",   "ConfirmButton"};
// The question an ended event's offer stacks when its close is tapped: its confirm closes the offer.
constexpr std::string_view kQuestionDialog = "ModalDialogGeneric2Button(Clone)";
// The play button of the map's level panel.
constexpr std::string_view kPanelPlayButton = "PlayButton";
// The map HUD's live-event button.
constexpr std::string_view kEventButton = "EventButton";

std::string PathOf(const platform::GameObject& object) {
  std::string path = object.Name();
  for (const platform::Transform* at = object.transform().parent(); at; at = at->parent())
    path = at->gameObject().Name() + "/" + path;
  return path;
}

// The object at `path` or a part of it below.
bool AtOrBelow(const std::string& path, const std::string& other) {
  return other == path ||
         (other.size() > path.size() && other.compare(0, path.size(), path) == 0 && other[path.size()] == '/');
}


// A dialog as the log names it: its object without the "(Clone)" its template gives it.
std::string DialogName(const std::string& object) {
  constexpr std::string_view clone = "(Clone)";
  if (object.size() > clone.size() && object.compare(object.size() - clone.size(), clone.size(), clone) == 0)
    return object.substr(0, object.size() - clone.size());
  return object;
}

const DialogAnswer* FreeAnswerOf(IModalDialog& dialog) {
  auto* component = dynamic_cast<platform::Component*>(&dialog);
  if (!component) return nullptr;
  for (const DialogAnswer& answer : kFreeAnswers)
    if (component->gameObject().Name() == answer.dialog) return &answer;
  return nullptr;
}

bool ChainDone(const LevelData::GoalList* chain) {
  return !chain || LevelData::CountCompleteGoalsInList(chain) >= static_cast<std::int32_t>(chain->size());
}

// The event level's goal chains are all done.
bool EventGoalsDone(const LevelData& data) {
  return data.HasAnyGoalChains() && ChainDone(data.GoalChainA()) && ChainDone(data.GoalChainB()) &&
         ChainDone(data.GoalChainC());
}

// The event's points have reached its top tier.
bool EventTopTierReached(const QVEventDefinition& event) {
  const auto progress = event.GetEventProgress(QVEventManager::GetCurrentEventCurrency());
  return progress && event.GetMaxLevel() > 0 && progress->level >= event.GetMaxLevel();
}

std::string Seconds(double seconds) {
  return std::to_string(static_cast<int>(seconds)) + " s";
}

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

constexpr std::array<std::pair<CurrencyID, const char*>, 6> kShown{{{CurrencyID::Emblems, "Emblems"},
                                                                    {CurrencyID::Stone, "Stone"},
                                                                    {CurrencyID::Premium, "Premium"},
                                                                    {CurrencyID::Energy, "Energy"},
                                                                    {CurrencyID::TreasureTower_Token, "TreasureTower_Token"},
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

HostSession::HostSession(bool autoPlay, std::optional<std::filesystem::path> routeFile, Screens screens)
    : m_autoPlay(autoPlay), m_screens(screens), m_route(std::move(routeFile)) {
  if (m_autoPlay) m_route.Load();
  GameActionHandler::OnAction.AddListener(ActionListener::Bind<&HostSession::OnGameAction>(this));
}

HostSession::~HostSession() {
  GameActionHandler::OnAction.RemoveListener(ActionListener::Bind<&HostSession::OnGameAction>(this));
}

void HostSession::OnGameAction(GameActionTypeID action, DrawnObject*, std::int32_t) {
  if (action == GameActionTypeID::Match) ++m_merges;
}

void HostSession::BeforeFrame(double dt) {
  if (m_answersTheTerms) AcceptTheTerms();
  Game* game = Game::Instance();
  if (!game) return;
  // A camp errand under way plays its own touches; nothing else of the session acts meanwhile.
  if (m_errand.Running()) return StepTheCampErrand(dt);
  Level* level = game->CurrentLevel();
  if (m_level && level != m_level) VisitEnded();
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
      } else if (m_autoPlay && m_screens == Screens::Session) {
        ReadAndCloseAHoldingDialog(*level, Now());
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
      if (IModalDialog* dialog = PopupManager::CurrentDialog(); dialog && dialog->IsShowing())
        AnswerTheDialog(*dialog, "in " + m_levelId);
    }
    // The wallet as play changes it: a pickup collected, a purchase, chalices spent or refilled.
    if (const Wallet wallet = WalletNow(); wallet != m_wallet) {
      m_wallet = wallet;
      Say("wallet in " + m_levelId + ": " + WalletText());
    }
    if (level->State() == LevelStateID::Complete && m_wonLevel != level) {
      m_wonLevel = level;
      m_levelsWon.push_back(m_levelId);
      if (!m_visits.empty()) m_visits.back().outcome = Visit::Outcome::Won;
      m_leaving = false;
      if (m_autoPlay) m_route.Won(m_levelId);
      const auto [done, all] = GoalCount(*level);
      Say("won " + m_levelId + " after " + std::to_string(static_cast<int>(level->PlayerTime())) +
          " s of play: " + std::to_string(level->Points) + " points, goals " + std::to_string(done) + "/" +
          std::to_string(all) + " done, " + std::to_string(m_merges) + " merges so far");
    }
    if (m_autoPlay && level->State() == LevelStateID::Complete) {
      TapTheWinScreen(*level);
      TapTheChallengeVictory();
      TakeTheFreeRewardsHome();
    }
    if (m_autoPlay && m_screens == Screens::Session && level->State() == LevelStateID::Playing) {
      if (m_leaving)
        StepLeaving();
      else
        WatchProgress(*level);
    }
  }
  // The auto-play starts with the first frame of play, before the level's report: a dialog that
  // holds the level from its start (a challenge's intro) is answered by the auto-play, and until
  // then the play time the report waits for does not move.
  if (m_autoPlay && !m_leaving && level && level == m_seenLevel && m_autoPlayStartedIn != level &&
      level->State() == LevelStateID::Playing && !AutoMergeUtility::IsPlaying()) {
    m_autoPlayStartedIn = level;
    AutoMergeUtility::AutoPlayLevel();
  }
  if (m_autoPlay && WorldMapManager::ReadyForTouches()) {
    WorldMapManager* map = WorldMapManager::TryGetInstance();
    // The map first reveals what a first win unlocked; the player waits for it and taps away the
    // dialogs it shows before choosing a level.
    if (m_awaitingEventDialog) {
      PressTheEventDialogsPlayButton();
    } else if (map && m_mapEntry && m_mapEntry->map.Get() == map) {
      // The place chosen on this map is being entered, a touch at a time.
      if (AtRest(*map) && !CloseADialog()) StepTheMapEntry(*map);
    } else if (map && m_mapEnteredFrom.Get() != map && game->m_levelIDJustCompletedForFirstTime.empty() &&
               AtRest(*map) && !CloseADialog() && !WaitingForTheEventFetch()) {
      TryEnterLevelFromTheMap(*map);
    }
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

void HostSession::TapTheChallengeVictory() {
  auto* victory = dynamic_cast<Component_NGUI_ChallengeVictory*>(PopupManager::CurrentDialog());
  if (!victory || !victory->IsShowing() || victory->uiLocked) {
    m_victorySeen = nullptr;
    return;
  }
  if (m_victorySeen != victory) {
    m_victorySeen = victory;
    m_victorySince = Now();
    return;
  }
  if (Now() - m_victorySince < kDialogReadSeconds) return;
  platform::GameObject* ok = FindChild(victory->transform(), Component_NGUI_ChallengeVictory::kOkButton);
  if (ok && ok->activeInHierarchy() && TapUIObject(*ok)) {
    Say("tapped OK on the challenge's victory");
    m_victorySince = Now();
  }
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
    AnswerTheDialog(*dialog, "on the world map");
    return true;
  }
  m_answeredDialog = nullptr;
  // A closing dialog still counts until it is gone, and a queued one opens next.
  return PopupManager::QueuedCount() > 0 || ModalDialogCounter::AreAnyPopupsShowing();
}

void HostSession::OnLevelPlaying(Level& level) {
  // The camp back from an errand that took the player elsewhere (a realm entered from its beacon)
  // is the same visit: its start and the features used stay.
  const bool sameVisit = level.IsHomeLevel() && m_levelId == level.ID() && !m_visits.empty() &&
                         m_visits.back().outcome == Visit::Outcome::Playing &&
                         Now() - m_campErrandEndedAt < kCampSettleSeconds;
  m_level = &level;
  m_mapEntry.reset();
  m_lastAutoSaveElapsed = level.autoSaveElapsed;
  m_wallet = WalletNow();
  m_goalMark = GoalMark(level);
  m_progressMark = m_merges + m_goalMark;
  m_progressAt = m_goalAt = Now();
  if (sameVisit) {
    Say("back in " + m_levelId + " from the errand, the visit goes on");
    return;
  }
  m_levelId = level.ID();
  m_levelsPlayed.push_back(m_levelId);
  m_visits.push_back(Visit{m_levelId, level.HasSaveFile(), Visit::Outcome::Playing, {}});
  if (m_autoPlay) m_route.Entered(m_levelId);
  m_leaving = false;
  m_visitStartedAt = m_progressAt;
  m_eventGoalsDoneAtStart = level.Data() && level.Data()->IsEventLevel() && EventGoalsDone(*level.Data());
  m_goalsDone.clear();
  m_featuresUsedThisVisit.clear();
  m_campOffersMore = false;
  m_nextCampLookAt = m_visitStartedAt + kCampSettleSeconds;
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

std::optional<std::string> HostSession::LiveEventToPlay() const {
  // Once the first level has been won (in this run or an earlier one).
  const LevelData* first = LevelDataManager::Item(WorldMapManager::kFirstLevelId);
  if (!first || !first->EverCompleted()) return std::nullopt;
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event || !QVEventManager::IsEventLoaded() ||
      QVEventManager::Status() == QVEventManager::EventFetchStatus::ClientNeedsUpdate ||
      event->GetEventState() != QVEventDefinition::EventState::Live || !QVEventManager::AreEventsUnlockedForPlayer())
    return std::nullopt;
  const std::string eventId = QVEventManager::GetEventID(event.get());
  if (eventId == m_eventClosedToThePlayer) return std::nullopt;
  const std::optional<std::string> level = QVEventManager::GetCurrentEventLevelID();
  if (!level || level->empty() || *level == Level::k_homeLevelId) return std::nullopt;
  if (!WorldMap_UIEventHandler::TryGetInstance()) return std::nullopt;
  return level;
}

void HostSession::EnterTheLiveEvent(const std::string& level) {
  const auto& event = QVEventManager::GetCurrentEvent();
  m_enteredEvent = true;
  Say("on the world map, entering the live event " + QVEventManager::GetEventID(event.get()) + " (" + level + ")" +
      (m_route.WasLeft(level) ? " again, left before: " + m_route.ReasonLeft(level) : std::string()));
  // The player taps the map's event button, and then the play button of the dialog it opens.
  m_awaitingEventDialog = true;
  m_eventButtonTapped = false;
  m_eventDialogWaitFrames = 0;
}

void HostSession::PressTheEventDialogsPlayButton() {
  if (!m_eventButtonTapped) {
    // The map's event button, once a finger reaches it and no touch is down.
    WorldMap_UIEventHandler* hud = WorldMap_UIEventHandler::TryGetInstance();
    platform::GameObject* button = hud ? ReachableChild(hud->transform().root(), kEventButton) : nullptr;
    if (button && TapUIObject(*button)) {
      m_eventButtonTapped = true;
      m_eventDialogWaitFrames = 0;
      return;
    }
    if (++m_eventDialogWaitFrames <= kEventDialogWaitFrames) return;
    // The map's own choice goes on without the event.
    m_awaitingEventDialog = false;
    m_eventDialogMissedOn = m_mapEnteredFrom;
    m_mapEnteredFrom = platform::Handle<WorldMapManager>();
    Say("on the world map, no finger reaches the live event's button");
    return;
  }
  // The event's dialog (a den competition's own form), or its beacon form in a camp with a
  // live-event beacon.
  // Shown: its play button tapped once a finger reaches it (the dialog may still slide in).
  const auto press = [this](auto* dialog, std::string_view buttonName) {
    if (!dialog || !dialog->IsShowing()) return false;
    platform::GameObject* button = ReachableChild(dialog->transform(), buttonName);
    if (!button || !TapUIObject(*button)) return false;
    m_awaitingEventDialog = false;
    Say("pressed the play button of the live event's dialog");
    return true;
  };
  IModalDialog* shown = PopupManager::CurrentDialog();
  // A den competition lets only den members into its level: a player without a den closes its
  // dialog, and the map's own choice goes on without the event for the rest of the run.
  if (auto* denEvent = dynamic_cast<Component_UGUI_ModalLiveEvent_DenEvent*>(shown);
      denEvent && denEvent->IsShowing() && !denEvent->CanEnterEventLevel()) {
    platform::GameObject* close = ReachableChild(denEvent->transform(), "CloseButton");
    if (!close || !TapUIObject(*close)) {
      if (++m_eventDialogWaitFrames <= kEventDialogWaitFrames) return;
      AnswerTheDialog(*denEvent, "on the world map");
    }
    const auto& event = QVEventManager::GetCurrentEvent();
    m_eventClosedToThePlayer = QVEventManager::GetEventID(event.get());
    m_awaitingEventDialog = false;
    m_mapEnteredFrom = platform::Handle<WorldMapManager>();
    Say("closed the live event's dialog: " + m_eventClosedToThePlayer + " is for den members");
    return;
  }
  if (press(dynamic_cast<Component_NGUI_ModalLiveEvent*>(shown), "PlayButton") ||
      press(dynamic_cast<Modal_LiveEvent_Beacon*>(shown), "AffirmativeButton") ||
      press(dynamic_cast<Component_UGUI_ModalLiveEvent_DenEvent*>(shown), "ButtonOkay"))
    return;
  if (++m_eventDialogWaitFrames <= kEventDialogWaitFrames) return;
  // The dialog never came: the map's own choice goes on.
  m_awaitingEventDialog = false;
  m_eventDialogMissedOn = m_mapEnteredFrom;
  m_mapEnteredFrom = platform::Handle<WorldMapManager>();
  Say("the live event's dialog did not open");
}

std::vector<AutoPlayRoute::Place> HostSession::PlacesOnTheMap(const WorldMapManager& map) {
  std::vector<std::pair<float, AutoPlayRoute::Place>> found;
  for (const platform::Handle<WorldMapLocation>& handle : map.worldMapLocations) {
    const WorldMapLocation* location = handle.Get();
    if (!location || !location->gameObject().activeInHierarchy() || !location->IsUnlocked()) continue;
    const std::string& id = location->ActiveLevelID();
    const LevelData* data = LevelDataManager::Item(id);
    // Event levels are entered through their event; test and secret levels are not the player's.
    if (!data || data->IsEventLevel() || data->IsDragonHouseLevel() || data->IsTest || data->IsSecret) continue;
    AutoPlayRoute::Place place;
    place.levelId = id;
    place.camp = Level::IsHomeLevel(id);
    place.won = data->EverCompleted();
    const std::int64_t cost = LevelEntry::EnergyCost(*data, data->EnergyCost > 0 && Level::LevelSaveFileExists(id));
    place.affordable = cost <= 0 || Currencies::CanAfford(CurrencyID::Energy, cost);
    found.emplace_back(location->transform().position().x, std::move(place));
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<AutoPlayRoute::Place> places;
  for (auto& [x, place] : found) places.push_back(std::move(place));
  return places;
}

void HostSession::TryEnterLevelFromTheMap(WorldMapManager& map) {
  m_mapEnteredFrom = &map;
  std::vector<AutoPlayRoute::Place> places = PlacesOnTheMap(map);
  if (m_outOfReachOn.Get() != &map) m_placesOutOfReach.clear();
  std::erase_if(places,
                [this](const AutoPlayRoute::Place& place) { return m_placesOutOfReach.contains(place.levelId); });
  // The live event, while it is on and not played to its end, comes before the map's levels.
  const std::optional<std::string> event =
      m_eventDialogMissedOn.Get() == &map ? std::nullopt : LiveEventToPlay();
  if (event) {
    // Its goals done, it takes its turn beside the won levels while tiers are left to earn; once
    // its top tier is reached it is not entered again.
    const LevelData* data = LevelDataManager::Item(*event);
    const auto& current = QVEventManager::GetCurrentEvent();
    const bool topTier = current && EventTopTierReached(*current);
    if (topTier) m_route.Finished(QVEventManager::GetEventID(current.get()));
    places.insert(places.begin(),
                  AutoPlayRoute::Place{*event, data && EventGoalsDone(*data), true, false, true, topTier});
  }
  const std::optional<std::string> choice = m_route.Choose(places);
  if (!choice) {
    Say(places.empty() ? "on the world map, no level is unlocked"
                       : "on the world map, no level can be entered (too few chalices)");
    return;
  }
  if (event && *choice == *event) return EnterTheLiveEvent(*event);
  const std::string& id = *choice;
  Say("on the world map, entering " + id +
      (m_route.WasLeft(id) ? " again, left before: " + m_route.ReasonLeft(id) : std::string()));
  // By touches, from this frame on: a double tap at its place (the first tap shows its panel, the
  // second within the double-tap time plays it), or the play button of a panel that shows it.
  m_mapEntry = MapEntry{};
  m_mapEntry->levelId = id;
  m_mapEntry->map = &map;
  StepTheMapEntry(map);
}

std::string HostSession::PlaceOutOfReach(const WorldMapManager& map, const std::string& levelId,
                                         platform::Vector2& point) {
  platform::Engine* engine = platform::Engine::Current();
  const auto found = map.worldMapLocationByActiveId.find(levelId);
  WorldMapLocation* location = found == map.worldMapLocationByActiveId.end() ? nullptr : found->second.Get();
  platform::Collider2D* target = location ? location->_button.Get() : nullptr;
  if (!engine || !target || !location->gameObject().activeInHierarchy()) return "it has no place on the map";
  const platform::Vector3 centre = target->bounds().center;
  const std::optional<platform::Vector2> screen = WorldMapManager::ScreenPointOfMapPoint(centre.x, centre.y);
  if (!screen) return "the map is not on the screen";
  point = *screen;
  const platform::UIDump::Reach reach = platform::UIDump::ReachOfPoint(*engine, point, true);
  if (const std::string problem = ReachProblem(reach, point); !problem.empty()) return "it " + problem;
  // The map's tap goes to the first place whose tap target holds the point.
  for (platform::Collider2D* collider : platform::Physics2D::OverlapPointAll(*engine, {centre.x, centre.y})) {
    const WorldMapLocation* at = collider->gameObject().GetComponentInParent<WorldMapLocation>();
    if (!at || !at->m_buttonInteractable || at->_button.Get() != collider) continue;
    if (at != location) return "it is under the place of " + at->ActiveLevelID() + " at " + PointText(point);
    return {};
  }
  return "its place takes no taps";
}

int HostSession::DragTheMapToward(platform::Vector2 point) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return 0;
  const platform::Rect screen = platform::UISpace::ScreenArea(*engine);
  const platform::Vector2 centre{screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
  const auto clear = [engine](platform::Vector2 at) {
    return platform::UIDump::ReachOfPoint(*engine, at, true).status == platform::UIDump::Reach::Status::Reached;
  };
  // Where the place is brought: at its height (the map pans sideways), then across the middle, into
  // the run of points with no interface on top nearest the centre, scanned finely enough to find a
  // narrow gap between two buttons; a narrow run is aimed at its middle, a wide one as near the
  // centre as a margin from its ends allows.
  std::optional<platform::Vector2> target;
  const float height = std::clamp(point.y, screen.y + 0.05f * screen.height, screen.y + 0.95f * screen.height);
  constexpr int kScanSteps = 90;  // from 5% to 95% of the width
  const float step = 0.9f * screen.width / kScanSteps;
  const float inset = 0.1f * screen.width;
  for (const float y : {height, centre.y}) {
    float bestDistance = 0.0f;
    std::optional<float> runFrom;
    for (int i = 0; i <= kScanSteps + 1; ++i) {
      const float x = screen.x + 0.05f * screen.width + step * static_cast<float>(i);
      const bool open = i <= kScanSteps && clear({x, y});
      if (open && !runFrom) runFrom = x;
      if (open || !runFrom) continue;
      const float runTo = x - step;
      const float half = (runTo - *runFrom) * 0.5f;
      const float aim = std::clamp(centre.x, *runFrom + std::min(half, inset), runTo - std::min(half, inset));
      if (!target || std::fabs(aim - centre.x) < bestDistance) {
        target = platform::Vector2{aim, y};
        bestDistance = std::fabs(aim - centre.x);
      }
      runFrom.reset();
    }
    if (target) break;
  }
  if (!target) return 0;
  // At most 80% of the screen a drag, as a finger sweeps it.
  const platform::Vector2 way{target->x - point.x, target->y - point.y};
  platform::Vector2 move = way;
  move.x = std::clamp(move.x, -0.8f * screen.width, 0.8f * screen.width);
  move.y = std::clamp(move.y, -0.8f * screen.height, 0.8f * screen.height);
  // The map moves only once the finger has gone the camera's drag threshold from where it pressed:
  // the finger first goes that far (and a margin) back against the sweep, so that the whole sweep
  // moves the map, however short.
  const float dpi = engine->application().screenDpi > 0.0f ? engine->application().screenDpi : 160.0f;
  const float slack = (CameraManager::k_dragScreenThresholdInches + 0.1f) * dpi;
  // It starts and ends where no interface takes the finger: a sweep across the middle of the screen,
  // shorter or off the middle line where the interface is in the way.
  std::optional<platform::Vector2> start;
  platform::Vector2 back;
  for (const float length : {1.0f, 0.75f, 0.5f, 0.25f}) {
    for (const float across : {0.0f, -0.1f, 0.1f, -0.2f, 0.2f, -0.3f, 0.3f}) {
      const platform::Vector2 sweep{move.x * length, move.y * length};
      const float sweepLength = std::sqrt(sweep.x * sweep.x + sweep.y * sweep.y);
      const platform::Vector2 against = sweepLength > 0.0f
                                            ? platform::Vector2{-sweep.x / sweepLength * slack, -sweep.y / sweepLength * slack}
                                            : platform::Vector2{0.0f, 0.0f};
      // Off the middle line across the sweep's direction (sideways for an upward sweep).
      const platform::Vector2 side = std::fabs(sweep.x) >= std::fabs(sweep.y)
                                         ? platform::Vector2{0.0f, across * screen.height}
                                         : platform::Vector2{across * screen.width, 0.0f};
      const platform::Vector2 from{centre.x - sweep.x * 0.5f + side.x - against.x * 0.5f,
                                   centre.y - sweep.y * 0.5f + side.y - against.y * 0.5f};
      const platform::Vector2 turn{from.x + against.x, from.y + against.y};
      const platform::Vector2 to{turn.x + sweep.x, turn.y + sweep.y};
      if (clear(from) && clear(turn) && clear(to)) {
        start = from;
        back = against;
        move = sweep;
        break;
      }
    }
    if (start) break;
  }
  if (!start) return 0;
  // A press and a sweep over a few frames. A place more than three sweeps away is flung toward
  // (released moving, the map glides on); a nearer one is held still before the release, so that
  // the map stops where the finger does.
  const bool fling = std::fabs(way.x) + std::fabs(way.y) > 3.0f * (std::fabs(move.x) + std::fabs(move.y));
  platform::Input& input = engine->input();
  constexpr int kSweepFrames = 6;
  constexpr int kHoldFrames = 5;
  input.PressAt(kSessionFinger, *start);
  // Back past the threshold (the camera starts its drag there), then the sweep.
  const platform::Vector2 turn{start->x + back.x, start->y + back.y};
  input.MoveTo(kSessionFinger, turn);
  for (int i = 1; i <= kSweepFrames; ++i) {
    const float part = static_cast<float>(i) / kSweepFrames;
    input.MoveTo(kSessionFinger, {turn.x + move.x * part, turn.y + move.y * part});
  }
  if (!fling)
    for (int i = 0; i < kHoldFrames; ++i) input.MoveTo(kSessionFinger, {turn.x + move.x, turn.y + move.y});
  input.Release(kSessionFinger);
  return fling ? kMapGlideFrames : kMapDragFrames;
}

void HostSession::StepTheMapEntry(WorldMapManager& map) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || !m_mapEntry) return;
  platform::Input& input = engine->input();
  if (input.PendingSteps() > 0 || input.touchCount() > 0 || map.TapPressHeld()) return;
  MapEntry& entry = *m_mapEntry;
  if (entry.waitFrames > 0) {
    --entry.waitFrames;
    return;
  }
  const std::string id = entry.levelId;
  // A place out of reach is not chosen again on this map; the choice goes on among the others.
  const auto giveUp = [this, &id, &map](const std::string& why) {
    Say("on the world map, no finger reaches " + id + ": " + why);
    // Its turn is over: a later map goes on to the other places first.
    if (m_autoPlay) m_route.Passed(id);
    m_mapEntry.reset();
    m_placesOutOfReach.insert(id);
    m_mapEnteredFrom = platform::Handle<WorldMapManager>();
    m_outOfReachOn = &map;
  };
  if (++entry.steps > kMapEntryMaxSteps)
    return giveUp("it did not open after " + std::to_string(entry.taps) + " taps at its place");
  Component_NGUI_LevelInfoPanel* panel = map.levelInfoPanel.Get();
  const bool panelShows = panel && panel->IsShowingFor(id);
  platform::Vector2 point;
  const std::string why = PlaceOutOfReach(map, id, point);
  // The second tap of a double tap, well within the map's double-tap time of the first.
  const bool secondTapDue =
      panelShows && entry.taps % 2 == 1 && Now() - entry.tappedAt <= WorldMapManager::k_DOUBLE_CLICK_TIME * 0.75;
  if (panelShows && !(secondTapDue && why.empty())) {
    // The panel shows the place: a tap on its play button.
    platform::GameObject* play = FindChild(panel->transform(), kPanelPlayButton);
    if (play && play->activeInHierarchy() && TapUIObject(*play)) Say("tapped play on the panel of " + id);
    entry.waitFrames = kLeaveStepFrames;
    return;
  }
  if (!why.empty()) {
    if (why == "it has no place on the map" || why == "the map is not on the screen") return giveUp(why);
    // A place a dialog keeps from taps opens to them again once it is gone.
    if (why == "its place takes no taps") {
      entry.waitFrames = kLeaveStepFrames;
      return;
    }
    if (entry.drags >= kMapEntryMaxDrags)
      return giveUp(why + ", after " + std::to_string(entry.drags) + " drags of the map");
    const int settle = DragTheMapToward(point);
    if (settle == 0) return giveUp(why + ", and no drag of the map can start");
    ++entry.drags;
    Say("on the world map, dragged the map toward " + id + ": " + why);
    entry.waitFrames = settle;
    return;
  }
  // A press and its release, read by the next two frames, at the place.
  input.PressAt(kSessionFinger, point);
  input.Release(kSessionFinger);
  ++entry.taps;
  entry.tappedAt = Now();
}

std::int64_t HostSession::GoalMark(const Level& level) {
  std::int64_t mark = 0;
  if (const LevelData* data = level.Data(); data && data->AllGoalsIDMap) {
    for (const LevelData::GoalPtr& goal : data->AllGoalsIDMap->Values())
      if (goal) mark += goal->TimesDoneSoFar + (goal->Complete() ? 1 : 0);
  }
  return mark;
}

std::string HostSession::EventLevelFinished(const Level& level, bool goalsDoneAtStart) {
  const LevelData* data = level.Data();
  if (!data || !data->IsEventLevel()) return {};
  const auto& event = QVEventManager::GetCurrentEvent();
  const std::optional<std::string> eventLevel = QVEventManager::GetCurrentEventLevelID();
  if (!event || !eventLevel || *eventLevel != level.ID()) return {};
  // The top tier counts once its reward has been handed out (its dialog read and closed).
  const Component_NGUI_EventBar* bar = Component_NGUI_EventBar::TryGetInstance();
  if (EventTopTierReached(*event) && !(bar && bar->RewardDialogOpen()) && !ModalDialogCounter::AreAnyPopupsShowing())
    return "its top tier is reached";
  // Goals done in this visit end it; a visit that began with them done plays on for the points.
  if (!goalsDoneAtStart && EventGoalsDone(*data)) return "its goals are done";
  return {};
}

void HostSession::ReadAndCloseAHoldingDialog(const Level& level, double now) {
  // A dialog that holds the level (a goal's reward, a notice, one that opens with the level and keeps
  // its play time from starting) is read and tapped away, as a player does; the tips and the
  // challenge's intro the auto-play answers itself.
  IModalDialog* dialog = PopupManager::CurrentDialog();
  if (!dialog || !dialog->IsShowing()) {
    m_heldBy = nullptr;
    m_answeredDialog = nullptr;
  } else if (dialog != m_heldBy) {
    m_heldBy = dialog;
    m_heldSince = now;
    // A payment the auto-play's tap asked for is declined: that object is not tapped again.
    if (dynamic_cast<Component_NGUI_ModalConfirmPurchase*>(dialog)) {
      AutoMergeUtility::DeclineLastTap();
      Say("declined the payment a tap in " + level.ID() + " asked for");
    }
  } else if (now - m_heldSince >= kDialogReadSeconds) {
    // Read: answered by its own button, as a player does.
    AnswerTheDialog(*dialog, "in " + level.ID());
  }
}

void HostSession::AnswerTheDialog(IModalDialog& dialog, const std::string& where) {
  auto* component = dynamic_cast<platform::Component*>(&dialog);
  const std::string name = DialogName(component ? component->gameObject().Name() : std::string("a dialog"));
  const double now = Now();
  // A tap is read by the next two frames, and the dialog takes a moment to go.
  if (&dialog == m_answeredDialog && now - m_answeredAt < kAnswerWaitSeconds) return;
  // Of the dialog's buttons of the name, the first a finger reaches (a question laid over the
  // dialog has buttons of the same names as the dialog under it).
  const auto button = [component](std::string_view buttonName) {
    return component ? ReachableChild(component->transform(), buttonName) : nullptr;
  };
  struct Choice {
    platform::GameObject* button;
    std::string told;
    bool closesAnOffer = false;
  };
  std::vector<Choice> choices;
  // The camp's feature whose record tells of the free answer (choices' first), if any.
  std::string feature;
  if (auto* doubler = dynamic_cast<Component_NGUI_ModalLiveEvent_DoubleItems*>(&dialog)) {
    // The wheels turn after a spin; collecting waits for them.
    if (doubler->AreSlotsSpinning()) return;
    const std::int32_t spins = doubler->DialogDefinition() ? doubler->DialogDefinition()->SpinCount : 0;
    const std::int32_t cost = doubler->PurchaseCost();
    // The auto-play spends no gems: a spin paid for already (by a script's tap) is collected, else
    // the doubler is closed.
    if (spins > 0)
      choices.push_back({button("CollectButton"), "collected the ended event's doubled rewards"});
    else
      choices.push_back({button("CancelButton"),
                         "closed the ended event's reward doubler (a spin costs " + std::to_string(cost) + " gems)",
                         true});
  } else if (dynamic_cast<Component_NGUI_ModalLiveEvent_Upsell*>(&dialog)) {
    choices.push_back({button("CancelButton"), "closed the ended event's upsell", true});
  } else if (component && component->gameObject().Name() == kQuestionDialog &&
             now - m_offerClosedAt < kOfferQuestionSeconds) {
    choices.push_back({button("ConfirmButton"), "confirmed closing the ended event's offer"});
  } else if (const DialogAnswer* answer = FreeAnswerOf(dialog)) {
    choices.push_back({button(answer->button), answer->told});
    feature = answer->feature;
  }
  for (const char* buttonName : kAnswerButtons)
    if (platform::GameObject* found = button(buttonName))
      choices.push_back({found, "tapped " + std::string(buttonName) + " of " + name});
  for (const Choice& choice : choices) {
    if (!choice.button) continue;
    const bool again = &dialog == m_answeredDialog;
    if (again && m_answerTaps >= kAnswerTaps) {
      dialog.Hide();
      platform::EngineLog::Log("Host: " + name + " stays after " + std::to_string(m_answerTaps) +
                               " taps on its buttons (the last on " + m_answeredButton + "); hidden");
      m_answeredDialog = nullptr;
      return;
    }
    // A touch still down (the merging's): the tap waits for the next frame.
    if (!TapUIObject(*choice.button)) return;
    m_answerTaps = again ? m_answerTaps + 1 : 1;
    m_answeredDialog = &dialog;
    m_answeredButton = choice.button->Name();
    m_answeredAt = now;
    if (choice.closesAnOffer) m_offerClosedAt = now;
    if (!feature.empty() && &choice == &choices.front() && !again)
      RecordOf(feature).done.push_back(choice.told);
    Say(choice.told + " " + where);
    return;
  }
  dialog.Hide();
  m_answeredDialog = nullptr;
  platform::EngineLog::Log("Host: " + name + " " + where + " has no button a finger reaches; hidden");
}

void HostSession::WatchProgress(const Level& level) {
  if (m_wonLevel == &level) return;
  const double now = Now();
  ReadAndCloseAHoldingDialog(level, now);
  const std::int64_t goals = GoalMark(level);
  if (goals != m_goalMark) {
    m_goalMark = goals;
    m_goalAt = now;
  }
  if (const std::int64_t mark = m_merges + goals; mark != m_progressMark) {
    m_progressMark = mark;
    m_progressAt = now;
  }
  if (level.IsHomeLevel()) {
    if (now - m_visitStartedAt < kCampErrandsWithinSeconds) TryACampErrand(level, now);
    if (m_errand.Running()) return;
    // Past its seconds, the visit waits for the next look while a feature still offers an errand.
    const bool errandsLeft = m_campOffersMore && now - m_visitStartedAt < kCampErrandsWithinSeconds;
    if (now - m_visitStartedAt >= kCampVisitSeconds && !errandsLeft)
      StartLeaving(level, "the visit is over after " + Seconds(kCampVisitSeconds) + " of play");
    return;
  }
  if (const std::string finished = EventLevelFinished(level, m_eventGoalsDoneAtStart); !finished.empty())
    return StartLeaving(level, finished);
  if (m_eventGoalsDoneAtStart && now - m_visitStartedAt >= kEventPointsVisitSeconds)
    return StartLeaving(level, "played for the event's points for " + Seconds(kEventPointsVisitSeconds));
  if (now - m_progressAt >= kNoProgressSeconds)
    return StartLeaving(level, "no merge and no goal step for " + Seconds(kNoProgressSeconds) + " of play");
  // Merges that lead nowhere: no goal moves on however long the level is played.
  if (now - m_goalAt >= kNoGoalStepSeconds)
    StartLeaving(level, "no goal step for " + Seconds(kNoGoalStepSeconds) + " of play");
}

HostSession::FeatureRecord& HostSession::RecordOf(const std::string& feature) {
  for (FeatureRecord& record : m_featureRecords)
    if (record.feature == feature) return record;
  m_featureRecords.push_back(FeatureRecord{feature, {}, {}});
  return m_featureRecords.back();
}

void HostSession::TryACampErrand(const Level& level, double now) {
  if (now < m_nextCampLookAt || !errand::InTheCamp()) return;
  // Not while a dialog shows or waits in the queue, nor just after one was answered: the camp
  // queues its next one (an ended event's offers one after the other) within a second.
  if (PopupManager::QueuedCount() > 0 || ModalDialogCounter::AreAnyPopupsShowing() ||
      now - m_answeredAt < kCampLookSeconds)
    return;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || engine->input().PendingSteps() > 0) return;
  m_nextCampLookAt = now + kCampLookSeconds;
  std::vector<CampFeatureOffer> offers;
  std::vector<std::string> offered;
  for (const CampFeatureProbe probe : CampFeatureProbes()) {
    CampFeatureOffer offer = probe();
    if (!offer.errand) {
      RecordOf(offer.feature).skipped = offer.skipped;
      continue;
    }
    if (m_featuresUsedThisVisit.contains(offer.feature)) continue;
    offered.push_back(offer.feature);
    offers.push_back(std::move(offer));
  }
  const std::optional<std::string> choice = m_route.ChooseFeature(offered);
  m_campOffersMore = choice.has_value();
  if (!choice) return;
  for (CampFeatureOffer& offer : offers) {
    if (offer.feature != *choice) continue;
    // The merging stops so that only the errand's finger touches the screen; a drag under way is
    // let go first.
    AutoMergeUtility::StopAutoPlay();
    m_featuresUsedThisVisit.insert(offer.feature);
    m_route.FeatureUsed(offer.feature);
    // Its record is made now: the summary tells of an errand still under way when the run ends.
    (void)RecordOf(offer.feature);
    Say("in " + level.ID() + ", " + offer.feature + ": " + offer.action);
    m_errand.Start(std::move(offer));
    return;
  }
}

void HostSession::StepTheCampErrand(double dt) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  const std::optional<CampErrandRunner::Report> report = m_errand.Step(engine->input(), dt);
  if (!report) return;
  FeatureRecord& record = RecordOf(report->feature);
  std::string told = report->outcome.empty() ? "nothing changed" : report->outcome;
  if (!report->givenUp.empty()) told += " (given up: " + report->givenUp + ")";
  record.done.push_back(told);
  Say(report->feature + ": " + told);
  // The merging resumes in the level now played, and its progress watch starts again from now.
  m_autoPlayStartedIn = nullptr;
  m_heldBy = nullptr;
  m_progressAt = m_goalAt = Now();
  m_nextCampLookAt = Now() + kCampLookSeconds;
  m_campErrandEndedAt = Now();
}

void HostSession::StartLeaving(const Level& level, const std::string& reason) {
  m_leaving = true;
  m_leaveReason = reason;
  m_leaveWaitFrames = 0;
  m_leaveSteps = 0;
  AutoMergeUtility::StopAutoPlay();
  Say("leaving " + level.ID() + ": " + reason);
}

std::string HostSession::OutOfReach(platform::GameObject& object) {
  platform::Engine* engine = platform::Engine::Current();
  const std::optional<platform::Rect> rect = platform::UIDump::ScreenRectOf(object);
  if (!engine || !rect) return "has no place on the screen";
  const platform::Vector2 point{rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f};
  const platform::UIDump::Reach reach = platform::UIDump::ReachOfPoint(*engine, point, true);
  using Status = platform::UIDump::Reach::Status;
  if (reach.status == Status::OffScreen) return ReachProblem(reach, point);
  // The press reaches the object, a part of it, or the object a part that takes no touches is in.
  const std::string path = PathOf(object);
  if (reach.status == Status::Covered && !AtOrBelow(path, reach.coveredBy) && !AtOrBelow(reach.coveredBy, path))
    return "is under " + reach.coveredBy + " at " + PointText(point);
  return {};
}

platform::GameObject* HostSession::ReachableChild(platform::Transform& parent, std::string_view name) {
  std::vector<platform::GameObject*> found;
  FindChildren(parent, name, found);
  for (platform::GameObject* object : found)
    if (object->activeInHierarchy() && OutOfReach(*object).empty()) return object;
  return nullptr;
}

bool HostSession::TapUIObject(platform::GameObject& object) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  platform::Input& input = engine->input();
  if (input.PendingSteps() > 0 || input.touchCount() > 0) return false;
  const std::optional<platform::Rect> rect = platform::UIDump::ScreenRectOf(object);
  if (!rect) return false;
  if (const std::string why = OutOfReach(object); !why.empty()) {
    // Told once per object and reason (not again as a sliding dialog moves the point).
    static std::string told;
    const std::string path = PathOf(object);
    const std::string key = path + "|" + why.substr(0, why.rfind(" at "));
    if (key != told) Say("no tap on " + path + ": it " + why);
    told = key;
    return false;
  }
  // A press and its release, read by the next two frames, at the centre of the object.
  input.PressAt(kSessionFinger, {rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f});
  input.Release(kSessionFinger);
  return true;
}

void HostSession::AcceptTheTerms() {
  // The terms dialog of the first scene waits for the player: the session taps OK, as a player who
  // accepts them does.
  // Called every frame: the path is looked up only while a root canvas of the dialog's name is up
  // (canvases are few and listed; the path search walks every object).
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  const std::string_view canvasName = kTermsOkPath.substr(0, kTermsOkPath.find('/'));
  bool termsCanvasUp = false;
  engine->ForEachObjectOfType<platform::Canvas>([&](platform::Canvas& canvas) {
    const platform::GameObject& object = canvas.gameObject();
    if (!object.transform().parent() && object.Name() == canvasName) termsCanvasUp = true;
  });
  if (!termsCanvasUp) return;
  platform::GameObject* ok = platform::UIDump::FindObject(*engine, kTermsOkPath);
  if (!ok || !ok->activeInHierarchy()) return;
  if (TapUIObject(*ok)) Say("tapped OK on the terms dialog");
}

bool HostSession::TapUIPath(std::string_view path) {
  platform::Engine* engine = platform::Engine::Current();
  platform::GameObject* object = engine ? platform::UIDump::FindObject(*engine, path) : nullptr;
  return object && TapUIObject(*object);
}

void HostSession::StepLeaving() {
  if (m_leaveWaitFrames > 0) {
    --m_leaveWaitFrames;
    return;
  }
  m_leaveWaitFrames = kLeaveStepFrames;
  if (++m_leaveSteps > kLeaveMaxSteps) {
    // Something keeps the HUD from answering: the auto-play plays on and tries again later.
    Say("could not leave " + m_levelId + "; playing on");
    m_leaving = false;
    m_progressAt = m_goalAt = Now();
    return;
  }
  if (IModalDialog* dialog = PopupManager::CurrentDialog(); dialog && dialog->IsShowing()) {
    auto* component = dynamic_cast<platform::Component*>(dialog);
    if (auto* options = dynamic_cast<Component_NGUI_ModalLevelOptions*>(dialog)) {
      if (platform::UIButton* world = options->ButtonWorld.Get()) {
        if (TapUIObject(world->gameObject())) Say("tapped the world button of the level options");
      }
      return;
    }
    if (dynamic_cast<Modal_ChallengeExit*>(dialog) && component) {
      if (platform::GameObject* exit = FindChild(component->transform(), Modal_ChallengeExit::kExitButton)) {
        if (TapUIObject(*exit)) Say("tapped the exit button of the challenge's exit choice");
      }
      return;
    }
    // A dialog in the way is answered first.
    AnswerTheDialog(*dialog, "in " + m_levelId);
    return;
  }
  if (PopupManager::QueuedCount() > 0 || ModalDialogCounter::AreAnyPopupsShowing()) return;
  if (TapUIPath(kExitButtonPath)) Say("tapped the exit button of " + m_levelId);
}

void HostSession::VisitEnded() {
  if (m_visits.empty() || m_visits.back().outcome != Visit::Outcome::Playing) {
    m_leaving = false;
    return;
  }
  Visit& visit = m_visits.back();
  if (!m_leaving) return;
  m_leaving = false;
  visit.reason = m_leaveReason;
  const auto& event = QVEventManager::GetCurrentEvent();
  const std::optional<std::string> eventLevel = QVEventManager::GetCurrentEventLevelID();
  if (event && eventLevel && *eventLevel == visit.levelId &&
      (m_leaveReason == "its goals are done" || m_leaveReason == "its top tier is reached")) {
    visit.outcome = Visit::Outcome::Finished;
    // Tiers left to earn: the event takes its turns again, like a won level.
    if (m_leaveReason == "its top tier is reached") m_route.Finished(QVEventManager::GetEventID(event.get()));
    m_route.Won(visit.levelId);
    Say("left " + visit.levelId + ", finished: " + m_leaveReason);
    return;
  }
  visit.outcome = Visit::Outcome::Left;
  m_route.Left(visit.levelId, m_leaveReason);
  Say("left " + visit.levelId + " unfinished: " + m_leaveReason);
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
  for (const Visit& visit : m_visits) {
    std::string outcome;
    switch (visit.outcome) {
      case Visit::Outcome::Won:
        outcome = "won";
        break;
      case Visit::Outcome::Finished:
        outcome = "finished (" + visit.reason + ")";
        break;
      case Visit::Outcome::Left:
        outcome = "left unfinished (" + visit.reason + ")";
        break;
      case Visit::Outcome::Playing:
        outcome = "still played when the run ended";
        break;
    }
    Say("level " + visit.levelId + ": played " + (visit.fromSave ? "from its save" : "fresh from its map") + ", " +
        outcome);
  }
  std::string goals = std::to_string(m_goalsCompleted) + " goals completed";
  const Game* game = Game::Instance();
  if (const Level* level = game ? game->CurrentLevel() : nullptr) {
    const auto [done, all] = GoalCount(*level);
    goals += ", " + level->ID() + " has " + std::to_string(done) + "/" + std::to_string(all) + " done";
  }
  Say(std::to_string(m_merges) + " merges, " + std::to_string(AutoMergeUtility::ActionsCarriedOut()) +
      " auto-play actions, " + goals);
  // Without a save that loaded, the wallet holds nothing of the player's.
  Say(Currencies::Current().SaveApplied && !saveFailed ? "wallet " + WalletText() : std::string("wallet not loaded"));
  Say("chalices refilled over time: " + std::to_string(Currencies::Current().EnergyRefilledOverTime));
  if (const auto& event = QVEventManager::GetCurrentEvent(); event && QVEventManager::GetEventSaveDataForCurrentEvent()) {
    const std::int32_t points = QVEventManager::GetCurrentEventCurrency();
    const auto progress = event->GetEventProgress(points);
    // Its countdown as the game's synced clock reads it: the seconds left while it is live.
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    std::string when;
    switch (event->GetEventState()) {
      case QVEventDefinition::EventState::Live:
        when = ", " + std::to_string(duration_cast<seconds>(event->GetTimeUntilEventEnds()).count()) + " s left";
        break;
      case QVEventDefinition::EventState::Finished:
        when = ", ended";
        break;
      default:
        when = ", starts in " + std::to_string(duration_cast<seconds>(event->GetTimeUntilEventStarts()).count()) + " s";
        break;
    }
    Say("event " + QVEventManager::GetEventID(event.get()) + ": " + std::to_string(points) + " points, tier " +
        std::to_string(progress ? progress->level : 0) + " of " + std::to_string(event->GetMaxLevel()) + when);
  }
  Say(SoundsText());
  for (const FeatureRecord& record : m_featureRecords) {
    std::string done;
    for (const std::string& outcome : record.done) done += (done.empty() ? "" : "; ") + outcome;
    if (m_errand.Running() && m_errand.Feature() == record.feature)
      done += (done.empty() ? "" : "; ") + std::string("an errand under way when the run ended");
    Say("camp feature " + record.feature + ": " +
        (done.empty() ? "not used (" + (record.skipped.empty() ? std::string("not offered") : record.skipped) + ")"
                      : done));
  }
  // The features used in earlier runs that this run did not look at.
  const bool campVisited = std::any_of(m_visits.begin(), m_visits.end(),
                                       [](const Visit& visit) { return Level::IsHomeLevel(visit.levelId); });
  for (const std::string& feature : m_route.FeaturesUsed()) {
    const bool told = std::any_of(m_featureRecords.begin(), m_featureRecords.end(),
                                  [&](const FeatureRecord& record) { return record.feature == feature; });
    if (!told)
      Say("camp feature " + feature + ": not used (" +
          (campVisited ? "the camp's visit ended before it was looked at" : "the camp was not visited this run") +
          ")");
  }
  Say(m_uiLog.DialogsShownText());
  Say(m_uiLog.TipsCompletedText());
  Say("saves: " + std::to_string(m_autoSaves) + " auto-save(s), " + std::to_string(m_quitSaves) + " on quitting");
}

}  // namespace ashvale::host
