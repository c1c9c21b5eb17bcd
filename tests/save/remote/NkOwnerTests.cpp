/*
 * Checks how the static ownership state of a remote save moves between its states and which
 * changes it announces to listeners. The fixture collects announced changes in a vector, and a
 * table of steps compares the state and the change after each update. The steps form one run, each
 * starting from the state the step before it left, so they cannot be reordered on their own.
 * Further tests cover the diagnostic line and write times that do not fit the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "save/remote/NkOwner.h"
#include "support/OwnSlot.h"

namespace {

using ashvale::NkOwner;
using State = NkOwner::State;

// A copy of what the listener received, so a change can be checked after the callback has
// returned.
struct Raised {
  State previous;
  State current;
  std::string context;
};

// An owner state of the test's own from its start values, with every raised change collected.
class Owner : public ::testing::Test {
 protected:
  // Members are built before this body runs and destroyed after the destructor's body, so m_owner
  // and the vector exist for as long as the listener is registered. The listener captures this, so
  // it has to be removed before the fixture goes away.
  Owner() {
    m_listener = NkOwner::AddChangeListener([this](const void* sender, const NkOwner::StateArgs& args) {
      // The state is static, so no object stands behind a change and the sender is expected to be
      // null.
      EXPECT_EQ(sender, nullptr);
      raised.push_back({args.Previous, args.Current, args.Context});
    });
  }
  ~Owner() override {
    NkOwner::RemoveChangeListener(m_listener);
  }
  std::vector<Raised> raised;

 private:
  testing_support::OwnSlot<NkOwner> m_owner;
  int m_listener = 0;
};

// One step of a run: an update, the state after it, and the change raised by it (none: nothing).
struct Step {
  const char* what;
  std::function<void()> run;
  State after;
  // An empty value demands that nothing is raised. That is different from a change whose previous
  // and current states are equal, which must be raised.
  std::optional<Raised> change;
};

TEST_F(Owner, UpdatesMoveTheStateAndRaiseChangesOnlyWhereTheyShould) {
  // The context can decide whether a change is raised. With u2 already the owner,
  // "WriteFailMessage" raises WithoutOwnership to WithoutOwnership, while "GetCollection" raises
  // nothing. For an empty id the record count decides: 0 means no record, 3 means a record whose
  // owner is not reported. Without a count, a blank id is taken as an existing record.
  const std::vector<Step> steps{
      {"own id set: no event", [] { NkOwner::SetAppSuid("u1"); }, State::NeverSet, std::nullopt},
      {"the owner is me", [] { NkOwner::SetStatus("u1", "GetCollection"); }, State::Ownership,
       Raised{State::NeverSet, State::Ownership, "GetCollection"}},
      {"trimmed id is still me", [] { NkOwner::SetStatus("  u1 \t", "GetCollectionKeys"); }, State::Ownership,
       std::nullopt},
      {"another owner", [] { NkOwner::SetStatus("u2", "SetOwnershipMessage"); }, State::WithoutOwnership,
       Raised{State::Ownership, State::WithoutOwnership, "SetOwnershipMessage"}},
      {"write failure while not owner: raised again", [] { NkOwner::SetStatus("u2", "WriteFailMessage"); },
       State::WithoutOwnership, Raised{State::WithoutOwnership, State::WithoutOwnership, "WriteFailMessage"}},
      {"same owner, other context: nothing", [] { NkOwner::SetStatus("u2", "GetCollection"); }, State::WithoutOwnership,
       std::nullopt},
      {"empty id, count 0: no record", [] { NkOwner::SetStatus("", 0, "GetCollectionInfo"); }, State::NoRecord,
       Raised{State::WithoutOwnership, State::NoRecord, "GetCollectionInfo"}},
      {"empty id, count 3: exists, owner unreported", [] { NkOwner::SetStatus("", 3, "GetCollectionInfo"); },
       State::WithoutOwnership, Raised{State::NoRecord, State::WithoutOwnership, "GetCollectionInfo"}},
      {"taken", [] { NkOwner::SetOwned("SetStorageOwnership"); }, State::Ownership,
       Raised{State::WithoutOwnership, State::Ownership, "SetStorageOwnership"}},
      {"deleted", [] { NkOwner::SetEmpty("HardDeleteSuccess"); }, State::NoRecord,
       Raised{State::Ownership, State::NoRecord, "HardDeleteSuccess"}},
      {"blank id without count: exists", [] { NkOwner::SetStatus(" ", "ConnectMessage"); }, State::WithoutOwnership,
       Raised{State::NoRecord, State::WithoutOwnership, "ConnectMessage"}},
      {"write failure that moves the state: raised once", [] { NkOwner::SetStatus("u1", "WriteFailMessage"); },
       State::Ownership, Raised{State::WithoutOwnership, State::Ownership, "WriteFailMessage"}},
      {"reset", [] { NkOwner::ResetStatus(); }, State::NeverSet, Raised{State::Ownership, State::NeverSet, "Reset"}},
      {"reset again: raised though unchanged", [] { NkOwner::ResetStatus(); }, State::NeverSet,
       Raised{State::NeverSet, State::NeverSet, "Reset"}},
      {"own id dropped: reset still says NeverSet",
       [] {
         // Dropping the own id raises nothing by itself. The single change expected for both calls
         // is the reset's, and its previous state is already AppOwnerNotSet.
         NkOwner::SetAppSuid("  ");
         NkOwner::ResetStatus();
       },
       State::AppOwnerNotSet, Raised{State::AppOwnerNotSet, State::NeverSet, "Reset"}},
  };
  EXPECT_EQ(NkOwner::GetState(), State::AppOwnerNotSet);
  for (const Step& step : steps) {
    // Changes from earlier steps are dropped, so the count below covers this step alone.
    raised.clear();
    step.run();
    EXPECT_EQ(NkOwner::GetState(), step.after) << step.what;
    if (!step.change) {
      EXPECT_TRUE(raised.empty()) << step.what;
      continue;
    }
    // A wrong count ends the test here, before raised[0] could be read from an empty vector.
    ASSERT_EQ(raised.size(), 1u) << step.what;
    EXPECT_EQ(raised[0].previous, step.change->previous) << step.what;
    EXPECT_EQ(raised[0].current, step.change->current) << step.what;
    EXPECT_EQ(raised[0].context, step.change->context) << step.what;
  }
}

TEST_F(Owner, TheDiagnosticLineAndTheLastWriteTime) {
  // Before any update the missing ids show as bracketed words, and the write time shows year 1 as
  // its never-set mark.
  EXPECT_EQ(NkOwner::LineState(),
            "NeverSet | Uncalled | No Rec | Not Mine | Owner: [Unreported] | Me: [Unset] | Last Write: "
            "0001-01-01 00:00:00");
  NkOwner::SetAppSuid("u1");
  NkOwner::SetStatus("u1", "GetCollection");
  // The argument is milliseconds since 1970, so 0 is a real write time and prints as 1970,
  // distinct from the never-set mark above.
  NkOwner::SetStateTime(0);
  EXPECT_EQ(NkOwner::LastKnownWrite(), NkOwner::TimePoint{});
  EXPECT_EQ(NkOwner::LineState(),
            "Ownership | GetCollection | Rec Exists | Mine | Owner: u1 | Me: u1 | Last Write: 1970-01-01 00:00:00");
}

// The clock counts nanoseconds: a write time the server sends past its range (after 2262 or before
// 1677) stands as the nearest time it holds instead of overflowing.
TEST_F(Owner, AWriteTimeOutsideTheClocksRangeIsKeptAtItsEdge) {
  using std::chrono::milliseconds;
  // The largest nanosecond count, 9223372036854775807, holds 9223372036854 whole milliseconds. One
  // millisecond more would be 9223372036855000000 ns and no longer fits, so it is the first value
  // that must be held at the edge.
  const auto latest = std::chrono::duration_cast<milliseconds>(NkOwner::TimePoint::duration::max());
  for (const std::int64_t past : {latest.count() + 1, std::int64_t{9'300'000'000'000'000},
                                  std::numeric_limits<std::int64_t>::max()}) {
    NkOwner::SetStateTime(past);
    EXPECT_EQ(NkOwner::LastKnownWrite(), NkOwner::TimePoint(latest));
  }
  // The lower edge must stay above TimePoint::min(), because that value marks a time that was
  // never set.
  NkOwner::SetStateTime(std::numeric_limits<std::int64_t>::min());
  EXPECT_LT(NkOwner::LastKnownWrite(), NkOwner::TimePoint{});
  EXPECT_GT(NkOwner::LastKnownWrite(), NkOwner::TimePoint::min()) << "the never-set mark stays free";
  // An ordinary time after the extreme ones is stored exactly, so nothing of the earlier limits
  // lingers.
  NkOwner::SetStateTime(1'700'000'000'000);
  EXPECT_EQ(NkOwner::LastKnownWrite(), NkOwner::TimePoint(milliseconds(1'700'000'000'000)));
}

}  // namespace
