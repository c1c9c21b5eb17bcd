#pragma once

#include <mutex>
#include <vector>

#include "platform/support/RecordedState.h"

namespace platform {

// The player's answers to a rate prompt, as the rating package is told them.
enum class RatingAnswer { RateNow, Decline, RemindLater };

// What the RatingPackage stand-in has been told and holds.
struct RatingPackageRecord {
  std::vector<RatingAnswer> answers;
  bool ratedThisVersion = false;
  bool declinedForAnyVersion = false;
  bool waitingForReminder = false;
  int storePageOpenings = 0;
};

// Stand-in of the rating package: it remembers the player's answers (rated this version, declined
// for any version, waiting for a reminder) and records every answer it is told. Rating now would
// open the app's store page; the stand-in counts the openings.
class RatingPackage : public RecordedState<RatingPackageRecord> {
 public:
  static void RateNow() {
    std::lock_guard lock(Mutex());
    State().answers.push_back(RatingAnswer::RateNow);
    State().ratedThisVersion = true;
    State().waitingForReminder = false;
    ++State().storePageOpenings;
  }
  static void Decline() {
    std::lock_guard lock(Mutex());
    State().answers.push_back(RatingAnswer::Decline);
    State().declinedForAnyVersion = true;
    State().waitingForReminder = false;
  }
  static void RemindLater() {
    std::lock_guard lock(Mutex());
    State().answers.push_back(RatingAnswer::RemindLater);
    State().waitingForReminder = true;
  }

  static bool HasDeclinedForAnyVersion() {
    std::lock_guard lock(Mutex());
    return State().declinedForAnyVersion;
  }
  static bool HasRatedThisVersion() {
    std::lock_guard lock(Mutex());
    return State().ratedThisVersion;
  }
  static bool IsWaitingForReminder() {
    std::lock_guard lock(Mutex());
    return State().waitingForReminder;
  }

  static std::vector<RatingAnswer> Answers() {
    std::lock_guard lock(Mutex());
    return State().answers;
  }
  static int StorePageOpenings() {
    std::lock_guard lock(Mutex());
    return State().storePageOpenings;
  }
};

}  // namespace platform
