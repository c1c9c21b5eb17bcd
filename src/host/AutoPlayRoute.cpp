/*
 * Keeps the auto-play's memory as lists and picks the next place or camp feature from them. Load
 * fills the lists from a JSON file, and each change to a list writes the whole file again through
 * Save. In the played and features lists, position stands for time: the newest entry is at the
 * back, so the choosers compare indexes, not clocks. The left places and their reasons are
 * parallel lists, so an add or erase in one needs its twin at the same index in the other.
 */
#include "host/AutoPlayRoute.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "platform/engine/FileReplace.h"

namespace ashvale::host {

AutoPlayRoute::AutoPlayRoute(std::optional<std::filesystem::path> file) : m_file(std::move(file)) {}

void AutoPlayRoute::Load() {
  m_leftOrder.clear();
  m_reasons.clear();
  m_finished.clear();
  m_played.clear();
  m_features.clear();
  if (!m_file) return;
  std::ifstream in(*m_file, std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions turned off, malformed text gives a discarded value, which the check below
  // turns into an empty memory.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  // The lists fill as the reading goes, so a bad entry late in the file must also drop what was
  // already taken in. The file itself stays as it is until the next Save.
  const auto unreadable = [&](const std::string& why) {
    platform::EngineLog::LogWarning("Session: the auto-play's memory " + m_file->string() + " is not read (" + why +
                                    "); it starts empty");
    m_leftOrder.clear();
    m_reasons.clear();
    m_finished.clear();
    m_played.clear();
    m_features.clear();
  };
  if (document.is_discarded() || !document.is_object()) return unreadable("not a JSON object");
  // A key that is absent leaves its list empty and is no error; only a wrong type rejects the
  // file.
  if (const auto finished = document.find("finished"); finished != document.end()) {
    if (!finished->is_array()) return unreadable("\"finished\" is not a list");
    for (const nlohmann::json& id : *finished) {
      if (!id.is_string()) return unreadable("an entry of \"finished\" is not a text");
      m_finished.push_back(id.get<std::string>());
    }
  }
  if (const auto played = document.find("played"); played != document.end()) {
    if (!played->is_array()) return unreadable("\"played\" is not a list");
    for (const nlohmann::json& id : *played) {
      if (!id.is_string()) return unreadable("an entry of \"played\" is not a text");
      m_played.push_back(id.get<std::string>());
    }
  }
  if (const auto features = document.find("features"); features != document.end()) {
    if (!features->is_array()) return unreadable("\"features\" is not a list");
    for (const nlohmann::json& name : *features) {
      if (!name.is_string()) return unreadable("an entry of \"features\" is not a text");
      m_features.push_back(name.get<std::string>());
    }
  }
  const auto left = document.find("left");
  if (left == document.end()) return;
  if (!left->is_array()) return unreadable("\"left\" is not a list");
  for (const nlohmann::json& entry : *left) {
    // For a non-object, end() is just a placeholder: the next condition tests is_object() first,
    // so it is never dereferenced.
    const auto level = entry.is_object() ? entry.find("level") : entry.end();
    if (!entry.is_object() || level == entry.end() || !level->is_string() || level->get<std::string>().empty())
      return unreadable("an entry of \"left\" names no level");
    const auto reason = entry.find("reason");
    const std::string id = level->get<std::string>();
    // For a repeated level the first entry wins, with its position and its reason.
    if (WasLeft(id)) continue;
    m_leftOrder.push_back(id);
    // A missing or non-text reason is stored as an empty one, so that both lists stay the same
    // length.
    m_reasons.push_back(reason != entry.end() && reason->is_string() ? reason->get<std::string>() : std::string());
  }
}

void AutoPlayRoute::Save() const {
  if (!m_file) return;
  nlohmann::json left = nlohmann::json::array();
  for (std::size_t i = 0; i < m_leftOrder.size(); ++i)
    left.push_back({{"level", m_leftOrder[i]}, {"reason", m_reasons[i]}});
  const nlohmann::json document = {{"left", std::move(left)}, {"finished", m_finished}, {"played", m_played},
                                   {"features", m_features}};
  // A failed write is only logged; the lists stay in memory and the next change tries again.
  if (!platform::WriteFileAtomically(*m_file, document.dump(2) + "\n"))
    platform::EngineLog::LogWarning("Session: the auto-play's memory " + m_file->string() + " could not be written");
}

void AutoPlayRoute::Entered(const std::string& levelId) {
  // Erasing before appending keeps the id in the list once: with [A, B, C], entering A gives [B,
  // C, A].
  m_played.erase(std::remove(m_played.begin(), m_played.end(), levelId), m_played.end());
  m_played.push_back(levelId);
  Save();
}

void AutoPlayRoute::Passed(const std::string& levelId) {
  Entered(levelId);
}

void AutoPlayRoute::FeatureUsed(const std::string& feature) {
  m_features.erase(std::remove(m_features.begin(), m_features.end(), feature), m_features.end());
  m_features.push_back(feature);
  Save();
}

std::optional<std::string> AutoPlayRoute::ChooseFeature(const std::vector<std::string>& offered) const {
  const auto usedAt = [&](const std::string& name) {
    const auto at = std::find(m_features.begin(), m_features.end(), name);
    // -1 sorts a feature never used before index 0, the one used longest ago.
    return at == m_features.end() ? -1 : static_cast<long>(at - m_features.begin());
  };
  const std::string* best = nullptr;
  // The strict comparison keeps the earlier offer on a tie, as between two features never used.
  for (const std::string& name : offered)
    if (!best || usedAt(name) < usedAt(*best)) best = &name;
  if (!best) return std::nullopt;
  return *best;
}

void AutoPlayRoute::Left(const std::string& levelId, const std::string& reason) {
  const auto at = std::find(m_leftOrder.begin(), m_leftOrder.end(), levelId);
  if (at != m_leftOrder.end()) {
    // The reason goes first, because its index is computed from `at`, which the erase on the next
    // line invalidates.
    m_reasons.erase(m_reasons.begin() + (at - m_leftOrder.begin()));
    m_leftOrder.erase(at);
  }
  m_leftOrder.push_back(levelId);
  m_reasons.push_back(reason);
  Save();
}

void AutoPlayRoute::Won(const std::string& levelId) {
  const auto at = std::find(m_leftOrder.begin(), m_leftOrder.end(), levelId);
  if (at == m_leftOrder.end()) return;
  m_reasons.erase(m_reasons.begin() + (at - m_leftOrder.begin()));
  m_leftOrder.erase(at);
  Save();
}

void AutoPlayRoute::Finished(const std::string& eventId) {
  // A repeated call changes nothing, so it also skips the write.
  if (IsFinished(eventId)) return;
  m_finished.push_back(eventId);
  Save();
}

bool AutoPlayRoute::IsFinished(const std::string& eventId) const {
  return std::find(m_finished.begin(), m_finished.end(), eventId) != m_finished.end();
}

bool AutoPlayRoute::WasLeft(const std::string& levelId) const {
  return std::find(m_leftOrder.begin(), m_leftOrder.end(), levelId) != m_leftOrder.end();
}

std::string AutoPlayRoute::ReasonLeft(const std::string& levelId) const {
  const auto at = std::find(m_leftOrder.begin(), m_leftOrder.end(), levelId);
  return at == m_leftOrder.end() ? std::string() : m_reasons[static_cast<std::size_t>(at - m_leftOrder.begin())];
}

std::optional<std::string> AutoPlayRoute::Choose(const std::vector<Place>& offered) const {
  std::vector<Place> places;
  for (const Place& place : offered)
    if (!place.finished) places.push_back(place);
  // The live event's level counts as a fresh level here too.
  for (const Place& place : places)
    if (!place.camp && !place.won && place.affordable && !WasLeft(place.levelId)) return place.levelId;
  for (const Place& place : places)
    if (place.camp && place.affordable && !WasLeft(place.levelId)) return place.levelId;
  // Played longest ago: a place never entered counts as the oldest.
  const auto playedAt = [&](const std::string& id) {
    const auto at = std::find(m_played.begin(), m_played.end(), id);
    return at == m_played.end() ? -1 : static_cast<long>(at - m_played.begin());
  };
  // The places that take turns: those that can be paid, played before (won or left) or the camp.
  const auto takesTurns = [&](const Place& place) {
    return place.affordable && (place.won || place.camp || WasLeft(place.levelId));
  };
  enum Kind { kLevels, kCamp, kEvent, kKinds };
  const auto kindOf = [](const Place& place) { return place.camp ? kCamp : place.event ? kEvent : kLevels; };
  // Each kind's last turn (the latest of its places), and the order in which the kinds are first
  // offered.
  std::array<long, kKinds> lastTurn;
  // -2 lies below the -1 of a place never entered, so a kind not offered differs from one offered
  // but never played.
  lastTurn.fill(-2);  // not offered
  std::vector<Kind> kindsOffered;
  for (const Place& place : places) {
    if (!takesTurns(place)) continue;
    const Kind kind = kindOf(place);
    if (lastTurn[kind] == -2) kindsOffered.push_back(kind);
    // With [L1, camp, L2] played and all taking turns, the levels get max(0, 2) = 2 and the camp
    // 1, so the camp is next. Once it is entered the list is [L1, L2, camp]: the levels' 1 is
    // below the camp's 2, and L1 at 0 is chosen.
    lastTurn[kind] = std::max(lastTurn[kind], playedAt(place.levelId));
  }
  if (kindsOffered.empty()) return std::nullopt;
  Kind next = kindsOffered.front();
  for (const Kind kind : kindsOffered)
    if (lastTurn[kind] < lastTurn[next]) next = kind;
  const Place* best = nullptr;
  for (const Place& place : places) {
    if (!takesTurns(place) || kindOf(place) != next) continue;
    if (!best || playedAt(place.levelId) < playedAt(best->levelId)) best = &place;
  }
  // `best` is set by now: `next` came from a place that passed the same two tests.
  return best->levelId;
}

}  // namespace ashvale::host
