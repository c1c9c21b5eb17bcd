#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "save/remote/NkAuthType.h"

namespace ashvale {

// Who owns the player's remote collection as far as this installation knows, and whether the
// collection exists. Process-wide; updated on the main thread by answers and socket notifications.
// The state is derived from the fields at every call; `Change` tells listeners when it moves.
class NkOwner {
 public:
  enum class State {
    Ownership = 0,
    WithoutOwnership = 1,
    NoRecord = 2,
    NeverSet = 3,
    AppOwnerNotSet = 4,
    Unrecognized = 5
  };

  struct StateArgs {
    StateArgs(std::string context, State previous, State current)
        : Previous(previous), Current(current), Context(std::move(context)) {}
    State Previous;
    State Current;
    std::string Context;
  };

  // The argument record of a change of login identity; nothing raises one yet.
  struct AuthStateArgs {
    std::string OldKey;
    NkAuthType OldType = NkAuthType::None;
    std::string NewKey;
    NkAuthType NewType = NkAuthType::None;
  };

  // sender (always null here) and the change.
  using Listener = std::function<void(const void* sender, const StateArgs& args)>;
  using TimePoint = std::chrono::system_clock::time_point;

  static State GetState();
  static void SetAppSuid(const std::string& suid);
  static void SetStatus(const std::string& suid, const std::string& context);
  static void SetStatus(const std::string& suid, int count, const std::string& context);
  static void SetEmpty(const std::string& context);
  static void SetOwned(const std::string& context);
  static void ResetStatus();
  static void SetStateTime(std::int64_t unixMilliseconds);
  static TimePoint LastKnownWrite();
  static void SetAuthenticationType(NkAuthType type);
  static NkAuthType GetAuthenticationType();
  // One diagnostic line; the smallest time shows as "0001-01-01 00:00:00".
  static std::string LineState();
  static void Dump(const std::string&, bool, State, State) {}

  // Safe from any thread: the listener list is replaced as a whole. Listeners run synchronously in
  // the update that raised the event, after the fields changed.
  static int AddChangeListener(Listener listener);
  static void RemoveChangeListener(int id);

  static const char* Name(State state);

  // Back to the start values (a new process); for tests and the host's restart.
  static void ResetForTests();
};

}  // namespace ashvale
