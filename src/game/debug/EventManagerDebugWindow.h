#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// What the live-event inspector reads of the live events. Unset members read as no event, no
// competition and an empty fetch status.
struct EventInspectorSource {
  enum class State { Teaser, Scheduled, Live, Ended, Unknown };
  struct Event {
    std::string EventId;
    bool HasDefinition = false;
    State EventState = State::Unknown;
    // Seconds until the teaser, the start or the end, as the state asks.
    double SecondsToNext = 0.0;
  };
  struct Tournament {
    std::string tournamentId;
    std::string categoryType;
    std::string tournamentType;
    std::string scoreType;
  };
  std::function<std::optional<Event>()> currentEvent;
  std::function<std::string()> fetchStatus;
  // The event competition's primary tournament of category Event, when there is one.
  std::function<std::optional<Tournament>()> eventTournament;

  static void Install(EventInspectorSource source);
  static const EventInspectorSource& Installed();
};

// One tab of the live-event inspector.
class EventManagerDebugWindow {
 public:
  virtual ~EventManagerDebugWindow() = default;

  platform::Handle<platform::GameObject> parentPanel;
  platform::Handle<platform::UISprite> imageTab;

  // Shows or hides the tab's panel and colours its tab; refreshes when shown.
  virtual void Show(bool shown);
  virtual void Refresh() {}
  // The per-frame step: a refresh.
  virtual void Update(float /*deltaTime*/) { Refresh(); }
};

class UIDebugStatusPanel final : public EventManagerDebugWindow {
 public:
  static constexpr float k_throttleSeconds = 0.98f;
  platform::Handle<platform::UILabel> _textEventId;
  platform::Handle<platform::UILabel> _textStatus;
  void Refresh() override;

 private:
  float _lastUpdateTime = 0.0f;
};

class UIDebugServerPanel final : public EventManagerDebugWindow {};

class UIDebugEventPanel final : public EventManagerDebugWindow {
 public:
  platform::Handle<platform::UILabel> _textAutoplay;
  std::string _inputAddCurrency;
  void ToggleAutoPlay();
  // The typed currency amount, 0 when it is not a number.
  std::int32_t CurrencyAmount() const;
  bool IsConfirmed() const { return false; }
};

class UIDebugCompetitionPanel final : public EventManagerDebugWindow {
 public:
  platform::Handle<platform::UILabel> _textTournamentName;
  platform::Handle<platform::GameObject> _buttonPrev;
  platform::Handle<platform::GameObject> _buttonNext;
  platform::Handle<platform::GameObject> _loadingImage;
  bool _isLoading = false;
  int _tournamentIndex = 0;
  std::vector<EventInspectorSource::Tournament> _tournamentIds;

  void Refresh() override;
  // The competition tab only advances its timer.
  void Update(float /*deltaTime*/) override {}
  void PrevLeaderboard();
  void NextLeaderboard();
  void ShowTournament();
};

}  // namespace ashvale
