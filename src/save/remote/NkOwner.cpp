/*
 * Works out who owns the remote collection by comparing the local suid with the one the server
 * last reported. SetStatus, SetEmpty and SetOwned go through Update, which derives the state
 * before and after the change and raises the event when they differ; ResetStatus raises by itself,
 * while SetAppSuid, SetStateTime and SetAuthenticationType raise nothing. The mutex covers the
 * listener list alone, so the ownership fields rely on being used from one thread.
 */
#include "save/remote/NkOwner.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Listeners = std::map<int, NkOwner::Listener>;

struct ListenerList {
  std::mutex mutex;  // guards the pointer only; listeners run outside it
  std::shared_ptr<const Listeners> listeners = std::make_shared<Listeners>();
  // Ids count up and are not reused after a removal, so a stale id cannot remove another listener.
  int nextId = 1;
};

ListenerList& L() {
  static ListenerList list;
  return list;
}

std::shared_ptr<const Listeners> Snapshot() {
  std::lock_guard lock(L().mutex);
  return L().listeners;
}

bool IsBlank(const std::string& s) {
  return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(first, last - first + 1);
}

// Walks a snapshot without holding the lock, so a listener may add or remove listeners while it
// runs. Such a change shows from the next raise on: one removed midway can still be called in this
// round. The map is ordered by id, so listeners run in the order they were added.
void Raise(const NkOwner::StateArgs& args) {
  const auto listeners = Snapshot();
  for (const auto& [id, listener] : *listeners)
    if (listener) listener(nullptr, args);
}

std::string TimeText(NkOwner::TimePoint t) {
  if (t == NkOwner::TimePoint::min()) return "0001-01-01 00:00:00";
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace

// The shared steps of the four updates: the fields change, then `Change` is raised on a change
// (or always, when `alwaysRaise`).
template <class Apply>
void NkOwner::Update(const std::string& context, Apply apply, bool alwaysRaise) {
  // Must be read before apply, since the state is derived from the fields that apply overwrites.
  const NkOwner::State previous = NkOwner::GetState();
  F().neverCalled = false;
  F().lastContext = context;
  apply(F());
  const NkOwner::State current = NkOwner::GetState();
  F().lastState = current;
  if (current != previous || alwaysRaise) Raise(NkOwner::StateArgs(context, previous, current));
}

// The order of the tests decides: a blank local suid hides everything else, and a reset hides what
// the server said. NoRecord needs both a missing record and a blank server suid. So server "a"
// with count 0 and local "a" is still Ownership, while an existing record with a blank owner is
// WithoutOwnership.
NkOwner::State NkOwner::GetState() {
  const Fields& f = F();
  if (IsBlank(f.lastLocalSuid)) return State::AppOwnerNotSet;
  if (f.neverCalled) return State::NeverSet;
  if (!f.lastRecordExists && IsBlank(f.lastServerSuid)) return State::NoRecord;
  if (f.lastLocalSuid != f.lastServerSuid) return State::WithoutOwnership;
  return State::Ownership;
}

void NkOwner::SetAppSuid(const std::string& suid) {
  // Both suids are trimmed before they are stored because GetState compares them exactly: " a "
  // from one side and "a" from the other must count as the same owner.
  F().lastLocalSuid = Trimmed(suid);
}

void NkOwner::SetStatus(const std::string& suid, const std::string& context) {
  // Every failed write disposition while another installation owns the collection is announced.
  const bool writeFail = context == "WriteFailMessage" && GetState() == State::WithoutOwnership;
  // writeFail was taken from the state before this update, so a repeated failure that leaves
  // WithoutOwnership as it is raises with Previous equal to Current.
  Update(
      context,
      [&](Fields& f) {
        f.lastServerSuid = Trimmed(suid);
        f.lastRecordExists = true;
      },
      writeFail);
}

void NkOwner::SetStatus(const std::string& suid, int count, const std::string& context) {
  Update(context, [&](Fields& f) {
    f.lastServerSuid = Trimmed(suid);
    f.lastRecordExists = count != 0;
  });
}

void NkOwner::SetEmpty(const std::string& context) {
  Update(context, [](Fields& f) {
    f.lastRecordExists = false;
    // A leftover server suid would keep GetState from answering NoRecord.
    f.lastServerSuid.clear();
  });
}

void NkOwner::SetOwned(const std::string& context) {
  Update(context, [](Fields& f) {
    f.lastServerSuid = f.lastLocalSuid;
    f.lastRecordExists = true;
  });
}

void NkOwner::ResetStatus() {
  const State previous = GetState();
  Fields& f = F();
  f.neverCalled = true;
  f.lastContext = "Reset";
  f.lastServerSuid.clear();
  f.lastRecordExists = false;
  Raise(StateArgs("Reset", previous, State::NeverSet));
}

void NkOwner::SetStateTime(std::int64_t unixMilliseconds) {
  // The clock counts finer than milliseconds: a time the server sends past its range (beyond the
  // year 2262) would overflow in the conversion, so the nearest whole millisecond it holds stands in.
  // (Its very first tick is kept free: it marks a time never set.)
  using Tick = TimePoint::duration;
  // duration_cast truncates towards zero, so both bounds lie within the clock's range and convert
  // back to ticks without overflow.
  constexpr auto kLatest = std::chrono::duration_cast<std::chrono::milliseconds>(Tick::max()).count();
  constexpr auto kEarliest = std::chrono::duration_cast<std::chrono::milliseconds>(Tick::min()).count();
  if (unixMilliseconds > kLatest || unixMilliseconds < kEarliest) {
    platform::EngineLog::LogWarning(
        "[NkOwner] the remote record's write time is outside the clock's range; the nearest time is kept");
  }
  F().lastTime = TimePoint(std::chrono::milliseconds(std::clamp(unixMilliseconds, kEarliest, kLatest)));
}

NkOwner::TimePoint NkOwner::LastKnownWrite() {
  return F().lastTime;
}

void NkOwner::SetAuthenticationType(NkAuthType type) {
  F().authType = type;
}

NkAuthType NkOwner::GetAuthenticationType() {
  return F().authType;
}

const char* NkOwner::Name(State state) {
  switch (state) {
    case State::Ownership:
      return "Ownership";
    case State::WithoutOwnership:
      return "WithoutOwnership";
    case State::NoRecord:
      return "NoRecord";
    case State::NeverSet:
      return "NeverSet";
    case State::AppOwnerNotSet:
      return "AppOwnerNotSet";
    case State::Unrecognized:
      return "Unrecognized";
  }
  return "Unrecognized";
}

std::string NkOwner::LineState() {
  try {
    const Fields& f = F();
    // The two placeholders must differ: with both suids blank, "[Unreported]" against "[Unset]"
    // prints Not Mine, where equal texts would print Mine.
    const std::string owner = IsBlank(f.lastServerSuid) ? "[Unreported]" : f.lastServerSuid;
    const std::string me = IsBlank(f.lastLocalSuid) ? "[Unset]" : f.lastLocalSuid;
    return std::string(Name(f.lastState)) + " | " + (IsBlank(f.lastContext) ? "Uncalled" : f.lastContext) + " | " +
           (f.lastRecordExists ? "Rec Exists" : "No Rec") + " | " + (owner == me ? "Mine" : "Not Mine") +
           " | Owner: " + owner + " | Me: " + me + " | Last Write: " + TimeText(f.lastTime);
  } catch (const std::exception& error) {
    return std::string("Exception on state evaluation ") + error.what();
  }
}

int NkOwner::AddChangeListener(Listener listener) {
  std::lock_guard lock(L().mutex);
  // The copy is changed and then swapped in, so a snapshot that Raise is walking is never altered.
  auto next = std::make_shared<Listeners>(*L().listeners);
  const int id = L().nextId++;
  next->emplace(id, std::move(listener));
  L().listeners = std::move(next);
  return id;
}

void NkOwner::RemoveChangeListener(int id) {
  std::lock_guard lock(L().mutex);
  auto next = std::make_shared<Listeners>(*L().listeners);
  next->erase(id);
  L().listeners = std::move(next);
}

}  // namespace ashvale
