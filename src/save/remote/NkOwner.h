#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/ContextSlot.h"
#include "save/remote/NkAuthType.h"

namespace ashvale {

// Who owns the player's remote collection as far as this installation knows, and whether the
// collection exists. The fields are the instance's (the game context's in use, else the process
// one; a new one knows nothing yet), updated on the main thread by answers and socket notifications;
// the change listeners are the process's. The state is derived from the fields at every call;
// `Change` tells listeners when it moves.
class NkOwner {
 public:
  static NkOwner& Current() { return ContextSlot<NkOwner>::Current(); }
  NkOwner() = default;
  NkOwner(const NkOwner&) = delete;
  NkOwner& operator=(const NkOwner&) = delete;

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

 private:
  // What the answers and notifications last said.
  struct Fields {
    std::string lastLocalSuid;
    std::string lastServerSuid;
    bool lastRecordExists = false;
    bool neverCalled = true;
    std::string lastContext;
    State lastState = State::NeverSet;
    TimePoint lastTime = TimePoint::min();
    NkAuthType authType = NkAuthType::None;
  };

  static Fields& F() { return Current().m_fields; }
  template <class Apply>
  static void Update(const std::string& context, Apply apply, bool alwaysRaise = false);

  Fields m_fields;
};

}  // namespace ashvale
