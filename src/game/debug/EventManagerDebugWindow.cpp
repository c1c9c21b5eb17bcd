/*
 * Draws the live-event inspector's tabs from one process-wide set of callbacks, which Install
 * replaces as a whole. Showing a tab refreshes it, and a refresh of the status or competition tab
 * pulls the current event or tournament through those callbacks and writes it into labels. The
 * competition tab also keeps what it fetched in a list, which its previous and next steps walk by
 * index.
 */
#include "game/debug/EventManagerDebugWindow.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "core/TimeFormatUtils.h"
#include "game/AutoMergeUtility.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

constexpr platform::Color k_tabShown{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color k_tabHidden{0.5f, 0.5f, 0.5f, 1.0f};

// Being local to the function, the source is built on first use, so Install does not depend on the
// order in which files initialise their statics.
EventInspectorSource& Source() {
  static EventInspectorSource source;
  return source;
}

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

}  // namespace

void EventInspectorSource::Install(EventInspectorSource source) {
  Source() = std::move(source);
}

const EventInspectorSource& EventInspectorSource::Installed() {
  return Source();
}

void EventManagerDebugWindow::Show(bool shown) {
  if (platform::GameObject* panel = parentPanel.Get()) panel->SetActive(shown);
  if (platform::UISprite* tab = imageTab.Get()) tab->SetColor(shown ? k_tabShown : k_tabHidden);
  if (shown) Refresh();
}

void UIDebugStatusPanel::Refresh() {
  const EventInspectorSource& source = EventInspectorSource::Installed();
  // Calling an empty std::function throws, so each callback is tested before it is used.
  const std::optional<EventInspectorSource::Event> event = source.currentEvent ? source.currentEvent() : std::nullopt;
  SetText(_textEventId, event ? event->EventId : std::string("(no active event)"));
  // Each refresh clears the line's throttle, so the line is redrawn every time.
  _lastUpdateTime = 0.0f;
  // An event without a definition still shows its id, but the fetch status takes the place of its
  // state and countdown.
  if (!event || !event->HasDefinition) {
    SetText(_textStatus, "Status: " + (source.fetchStatus ? source.fetchStatus() : std::string()));
    return;
  }
  const std::string time = TimeFormatUtils::Get2DigitsTimeFromSeconds(static_cast<float>(event->SecondsToNext));
  switch (event->EventState) {
    case EventInspectorSource::State::Teaser:
      SetText(_textStatus, "Teaser in " + time);
      return;
    case EventInspectorSource::State::Scheduled:
      SetText(_textStatus, "Starts in " + time);
      return;
    case EventInspectorSource::State::Live:
      SetText(_textStatus, "Ends in " + time);
      return;
    case EventInspectorSource::State::Ended:
      SetText(_textStatus, "Event ended.");
      return;
    case EventInspectorSource::State::Unknown:
      break;
  }
  // Reached only by the break above, as the other named states return once their text is set.
  SetText(_textStatus, "(unknown state)");
}

void UIDebugEventPanel::ToggleAutoPlay() {
  if (AutoMergeUtility::IsPlaying()) {
    AutoMergeUtility::StopAutoPlay();
    SetText(_textAutoplay, "Autoplay: OFF");
  } else {
    AutoMergeUtility::AutoPlayLevel();
    SetText(_textAutoplay, "Autoplay: ON");
  }
}

std::int32_t UIDebugEventPanel::CurrencyAmount() const {
  std::int32_t value = 0;
  const char* begin = _inputAddCurrency.data();
  const char* end = begin + _inputAddCurrency.size();
  const auto [at, error] = std::from_chars(begin, end, value);
  // The whole text has to be a number that fits: "250" gives 250, while "250x" stops before the x,
  // "3000000000" is out of range and an empty text has no digits, so all three give 0.
  return error == std::errc() && at == end ? value : 0;
}

void UIDebugCompetitionPanel::Refresh() {
  const EventInspectorSource& source = EventInspectorSource::Installed();
  const std::optional<EventInspectorSource::Tournament> tournament =
      source.eventTournament ? source.eventTournament() : std::nullopt;
  // Emptied before the outcome is known, so a competition that has ended leaves nothing for the
  // previous and next steps to show.
  _tournamentIds.clear();
  if (!tournament) {
    SetText(_textTournamentName, "No active competition.");
    for (const auto* hidden : {&_buttonPrev, &_buttonNext, &_loadingImage})
      if (platform::GameObject* o = hidden->Get()) o->SetActive(false);
    return;
  }
  _tournamentIds.push_back(*tournament);
  ShowTournament();
}

void UIDebugCompetitionPanel::ShowTournament() {
  if (_tournamentIds.empty()) return;
  // The index outlives a refresh, so it may point past a shorter list: 2 with one entry left
  // becomes 0. The empty check above must come first, since std::clamp needs an upper bound that
  // is not below the lower one.
  _tournamentIndex = std::clamp(_tournamentIndex, 0, static_cast<int>(_tournamentIds.size()) - 1);
  const EventInspectorSource::Tournament& shown = _tournamentIds[static_cast<std::size_t>(_tournamentIndex)];
  SetText(_textTournamentName, shown.scoreType + " " + shown.tournamentType + " " + shown.categoryType);
  if (platform::GameObject* prev = _buttonPrev.Get()) prev->SetActive(_tournamentIndex > 0);
  if (platform::GameObject* next = _buttonNext.Get())
    next->SetActive(_tournamentIndex + 1 < static_cast<int>(_tournamentIds.size()));
}

void UIDebugCompetitionPanel::PrevLeaderboard() {
  if (_isLoading || _tournamentIndex <= 0) return;
  --_tournamentIndex;
  ShowTournament();
}

void UIDebugCompetitionPanel::NextLeaderboard() {
  if (_isLoading || _tournamentIndex + 1 >= static_cast<int>(_tournamentIds.size())) return;
  ++_tournamentIndex;
  ShowTournament();
}

}  // namespace ashvale
