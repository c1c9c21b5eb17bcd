#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ashvale::host {

// Where the auto-play goes next from the world map, and its memory of the places it entered and
// left unfinished. The memory outlives the run (a small file in the data folder), so that a later
// run does not go back first to a level the run before gave up on: a level never left (and not won
// yet) comes first, then the camp, then the places left and the won levels in turns: the levels, the
// camp and the live event (its goals done, tiers left to earn) take turns, the kind played longest ago first, and of that kind the place
// played longest ago. Main thread only.
class AutoPlayRoute {
 public:
  // A place the map offers: a level or the camp, with what the player knows of it.
  struct Place {
    std::string levelId;
    bool won = false;        // won at least once
    bool affordable = true;  // its entry cost can be paid now
    bool camp = false;
    bool event = false;  // the live event's level
    // The live event has nothing more to give (its top tier paid, or it has ended): never entered.
    bool finished = false;
  };

  // The memory file; none: nothing is remembered across runs.
  explicit AutoPlayRoute(std::optional<std::filesystem::path> file = std::nullopt);

  // Reads the memory file. A missing file is an empty memory; one that does not read is logged and
  // replaced at the next change.
  void Load();

  // The place was entered: it is the one played last.
  void Entered(const std::string& levelId);
  // The place's turn went by without play (no finger reached it on the map): it counts as the one
  // played last, so that the turns go on to the others.
  void Passed(const std::string& levelId);
  // The place was left unfinished: it goes to the end of the places left (and the file).
  void Left(const std::string& levelId, const std::string& reason);
  // The level was won: it is no longer a place left.
  void Won(const std::string& levelId);

  // The live event was played to its end (its top tier paid): remembered across runs.
  void Finished(const std::string& eventId);
  bool IsFinished(const std::string& eventId) const;

  // A feature of the camp was used (its errand run): it is the one used last.
  void FeatureUsed(const std::string& feature);
  // Of the features that offer an errand now, the one used longest ago (one never used first, in
  // the order given); none when none is offered.
  std::optional<std::string> ChooseFeature(const std::vector<std::string>& offered) const;
  // The camp's features used so far, the one used last at the end.
  const std::vector<std::string>& FeaturesUsed() const { return m_features; }

  bool WasLeft(const std::string& levelId) const;
  // Why the place was last left; empty when it was not.
  std::string ReasonLeft(const std::string& levelId) const;
  const std::vector<std::string>& PlacesLeft() const { return m_leftOrder; }

  // The place to enter, of those offered (in the order the player would take them; a finished event
  // is passed over): the first
  // affordable level (or the live event) neither won nor left; else the camp when it was never left;
  // else, of the affordable places left and the won levels, the kind (the levels, the camp, the live
  // event) whose last turn is the oldest, and of that kind the place played longest ago (one never
  // entered first; kinds and places never entered in the order offered). So once nothing is fresh,
  // the camp comes between two levels rather than once after every one of them. None when nothing
  // offered can be entered.
  std::optional<std::string> Choose(const std::vector<Place>& places) const;

 private:
  void Save() const;

  std::optional<std::filesystem::path> m_file;
  std::vector<std::string> m_leftOrder;  // oldest first
  std::vector<std::string> m_reasons;    // beside m_leftOrder
  std::vector<std::string> m_finished;   // live events played to their end
  std::vector<std::string> m_played;     // the places entered, the one played last at the end
  std::vector<std::string> m_features;   // the camp's features used, the one used last at the end
};

}  // namespace ashvale::host
