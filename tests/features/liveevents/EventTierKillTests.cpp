// Event point grants that cross reward tiers, killed with SIGKILL at random moments: a child process
// grants points against one save database until it is killed; after every kill the saved points
// and the saved rewards must agree, each tier the saved points complete paid exactly once and no
// tier past them paid; an event's final mission reward is waiting once exactly when its record marks
// it given; the gems of paid gacha spins and of wishes at the wishing well are saved exactly with
// the containers and wishes they bought; a bought event offer's gems are saved exactly with its id
// and its carried-home object, once however often its grant is delivered; the offers after an
// event ended (the upsell, a paid spin of the doubler and its collect) are saved exactly with their gems.
// One row per grant kind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include "board/data/SaveData_BringHome.h"
#include "features/liveevents/kill_child/EventTierKillShared.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_Event.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Shop.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

template <class F>
void ReadLines(int fd, std::string& pending, std::chrono::steady_clock::time_point deadline, F&& onLine) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd descriptor{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (onLine(line)) return;
    }
  }
}

// What a child reported: that it started, and the points of its last save that answered true.
struct Confirmed {
  bool ready = false;
  long long points = -1;
};

Confirmed RunAndKill(const fs::path& dir, unsigned seed, event_kill::Grant grant, int killAfterMicros) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    const std::string seedText = std::to_string(seed);
    const std::string grantText = std::to_string(static_cast<int>(grant));
    ::execl(ASHVALE_EVENT_KILL_CHILD, ASHVALE_EVENT_KILL_CHILD, dir.c_str(), seedText.c_str(), grantText.c_str(),
            nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  Confirmed run;
  std::string pending;
  bool stopAtFirstSave = true;
  const auto parse = [&run, &stopAtFirstSave](const std::string& line) {
    if (line == "ready") {
      run.ready = true;
      return false;
    }
    run.points = std::atoll(line.c_str());
    return stopAtFirstSave && run.ready;
  };
  // The kill lands at a random moment after the run's first save, so every run makes progress.
  ReadLines(fds[0], pending, std::chrono::steady_clock::now() + std::chrono::seconds(30), parse);
  stopAtFirstSave = false;
  if (run.ready)
    ReadLines(fds[0], pending, std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterMicros), parse);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ReadLines(fds[0], pending, std::chrono::steady_clock::now() + std::chrono::milliseconds(50), parse);
  ::close(fds[0]);
  return run;
}

// The saved points of the event and how often each tier's reward is waiting to be carried home.
struct SavedState {
  std::string integrity;
  long long points = 0;
  std::map<std::string, int> rewards;
  // The end-mission events saved, each with whether its final reward is marked as given.
  std::map<std::string, bool> endMissionGiven;
  // The saved gems (-1 without a player file) and the gacha containers saved, with their loot sizes.
  long long gems = -1;
  long long containers = 0;
  std::vector<std::size_t> containerLoot;
  // The gem wish row: the wishes saved, and whether the last one set its goal.
  long long wishes = 0;
  bool hasGoal = false;
  // The event offer row: the offers' ids saved as bought.
  std::vector<std::string> offersBought;
  // The end-of-event offers row: each ended event's saved points and paid spins not yet collected.
  std::map<std::string, std::pair<long long, long long>> offers;
};

SavedState Inspect(const fs::path& dbFile) {
  SavedState state;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.integrity = std::string("open failed: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return state;
  }
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr);
  while (sqlite3_step(check) == SQLITE_ROW) state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  std::map<std::string, std::string> files;
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, "SELECT file, data FROM storage;", -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW)
    files[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
  sqlite3_finalize(rows);
  sqlite3_close(db);

  if (files.contains("_playerData")) {
    const SaveData_PlayerData player{QVSyncObject(files["_playerData"])};
    state.gems = player.ToSavedWallet().premium;
    if (player.m_shopSaveData) state.offersBought = SaveData_Shop(*player.m_shopSaveData).EventTimedOffersPurchased;
    for (const QVSyncObject& saved : player.eventsData) {
      const SaveData_Event record(saved);
      const std::string id = record.m_eventId.value_or("");
      if (id == event_kill::kEventId) {
        state.points = record.m_eventProgress;
        state.wishes = record.m_denEventSubscore;
        state.hasGoal = record.m_denEventCustomString.has_value() && record.m_denEventCustomLong > 0;
      }
      if (id.starts_with(event_kill::kEndEventPrefix)) state.endMissionGiven[id] = record.m_userReceivedFinalMissionReward;
      if (id.starts_with(event_kill::kEndOffersEventPrefix)) state.offers[id] = {record.m_eventProgress, record.m_doubleSpinCount};
    }
  }
  if (files.contains("_BringHome")) {
    const SaveData_BringHome carried{QVSyncObject(files["_BringHome"])};
    for (const SaveData_DrawnObject& orb : carried.m_drawnObjectsData.value_or(std::vector<SaveData_DrawnObject>{}))
      if (orb.m_prefabName == std::optional<std::string>(event_kill::kGachaContainer)) {
        ++state.containers;
        state.containerLoot.push_back(orb.m_customLootData && orb.m_customLootData->m_lootPrefabNames
                                          ? orb.m_customLootData->m_lootPrefabNames->size()
                                          : 0);
      } else if (orb.m_customLootData && orb.m_customLootData->m_lootPrefabNames) {
        for (const std::string& name : *orb.m_customLootData->m_lootPrefabNames) ++state.rewards[name];
      }
  }
  return state;
}

struct GrantCase {
  const char* name;
  event_kill::Grant grant;
};

void PrintTo(const GrantCase& grant, std::ostream* out) { *out << grant.name; }

class EventTierKill : public ::testing::TestWithParam<GrantCase> {};

TEST_P(EventTierKill, KilledAtRandomPointsNoTierIsPaidTwiceOrLost) {
  constexpr int kKills = 110;
  constexpr unsigned kSeed = 20261229;
  const fs::path dir = testing_support::UniqueTempPath("event-tier-kill");
  fs::create_directories(dir);
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> killAfter(0, 15000);

  SavedState last;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const Confirmed run = RunAndKill(dir, kSeed + static_cast<unsigned>(kill), GetParam().grant, killAfter(random));
    ASSERT_TRUE(run.ready) << "the child did not start";
    const SavedState state = Inspect(dir / "av_db.db");
    ASSERT_EQ(state.integrity, "ok");
    if (GetParam().grant == event_kill::Grant::PaidGachaSpin) {
      // Exactly the spins whose containers are saved are paid for, each with its loot.
      const long long spent = state.gems < 0 ? 0 : event_kill::kGachaStartGems - state.gems;
      ASSERT_EQ(spent, state.containers * event_kill::kGachaCost) << "gems " << state.gems;
      for (const std::size_t loot : state.containerLoot) ASSERT_GE(loot, 2u) << "points and an item";
      ASSERT_GE(state.containers, run.points) << "a save that answered true was lost";
      ASSERT_GE(state.containers, last.containers) << "the database went back";
      last = state;
      continue;
    }
    if (GetParam().grant == event_kill::Grant::GemWish) {
      // Every wish saved was paid for exactly once, and every charge saved bought a wish.
      if (state.wishes > 0 || state.gems > 0)
        ASSERT_EQ(state.gems + event_kill::kWishGems * state.wishes, event_kill::kInitialGems)
            << state.wishes << " wishes, " << state.gems << " gems";
      ASSERT_EQ(state.hasGoal, state.wishes > 0);
      ASSERT_GE(state.wishes, run.points) << "a save that answered true was lost";
      ASSERT_GE(state.wishes, last.wishes) << "the database went back";
      last = state;
      continue;
    }
    if (GetParam().grant == event_kill::Grant::EventOfferAward) {
      // Each offer saved as bought has its gems once and its object waiting once; nothing else is given.
      const long long gems = state.gems < 0 ? event_kill::kInitialGems : state.gems;
      ASSERT_EQ(gems, event_kill::kInitialGems + event_kill::kOfferGems * static_cast<long long>(state.offersBought.size()));
      for (const std::string& id : state.offersBought) {
        const std::string eventId = id.substr(std::string("event_timed_offer_").size(),
                                              id.size() - std::string("event_timed_offer_").size() -
                                                  std::string(event_kill::kOfferPack).size() - 1);
        const auto found = state.rewards.find(event_kill::OfferReward(eventId));
        ASSERT_EQ(found == state.rewards.end() ? 0 : found->second, 1) << id;
      }
      ASSERT_EQ(state.rewards.size(), state.offersBought.size()) << "an object without its offer's id";
      last = state;
      continue;
    }
    if (GetParam().grant == event_kill::Grant::EndOfEventOffers) {
      // Each event's upsell is bought with its points and its reward, or not at all; its paid spin is
      // waiting to be collected or its doubled rewards (three tiers) are carried home; the saved gems
      // are exactly what those cost.
      long long spent = 0;
      for (const auto& [id, saved] : state.offers) {
        SCOPED_TRACE(id);
        const auto count = [&state, &id](std::int32_t tier) {
          const auto found = state.rewards.find(event_kill::EndOfferReward(id, tier));
          return found == state.rewards.end() ? 0 : found->second;
        };
        const bool bought = saved.first == event_kill::kOfferPointsBought;
        ASSERT_TRUE(bought || saved.first == event_kill::kOfferPoints) << saved.first;
        // The upsell's tier is reached once bought, so the doubler may double it too.
        const int upsold = bought ? event_kill::kOfferRewardCount : 0;
        ASSERT_TRUE(count(4) == upsold || (bought && count(4) == upsold + event_kill::kOfferRewardCount))
            << "the upsell's reward: " << count(4);
        int doubled = 0;
        for (std::int32_t tier = 0; tier < 5; ++tier) {
          const int times = count(tier) - (tier == 4 ? upsold : 0);
          ASSERT_TRUE(times == 0 || times == event_kill::kOfferRewardCount) << "tier " << tier;
          doubled += times;
        }
        const bool collected = doubled > 0;
        ASSERT_EQ(doubled, collected ? 3 * event_kill::kOfferRewardCount : 0) << "three tiers doubled";
        ASSERT_TRUE(saved.second == 0 || (saved.second == 1 && !collected)) << saved.second << " spins";
        ASSERT_EQ(count(5), 0);
        spent += (bought ? event_kill::kOfferUpsellGems : 0) + (collected || saved.second == 1 ? event_kill::kOfferSpinGems : 0);
      }
      ASSERT_EQ(state.gems < 0 ? 0 : event_kill::kInitialGems - state.gems, spent);
      ASSERT_GE(spent, run.points) << "a save that answered true was lost";
      ASSERT_GE(spent, last.gems < 0 ? 0 : event_kill::kInitialGems - last.gems) << "the database went back";
      last = state;
      continue;
    }
    if (GetParam().grant == event_kill::Grant::EndMissionReward) {
      // Each event's final reward is waiting exactly once when it is marked as given, else not at all.
      int given = 0;
      for (const auto& [id, marked] : state.endMissionGiven) {
        for (const char which : {'A', 'B'}) {
          const auto found = state.rewards.find(event_kill::FinalReward(id, which));
          ASSERT_EQ(found == state.rewards.end() ? 0 : found->second, marked ? 1 : 0) << id << " " << which;
        }
        given += marked ? 1 : 0;
      }
      ASSERT_EQ(state.rewards.size(), static_cast<std::size_t>(2 * given)) << "a reward without its event's mark";
      last = state;
      continue;
    }
    const long long completed = std::min<long long>(state.points / event_kill::kTierStep, event_kill::kTierCount);
    int paid = 0;
    for (const auto& [name, count] : state.rewards) {
      paid += count;
      ASSERT_EQ(count, 1) << name << " was paid " << count << " times";
    }
    ASSERT_EQ(paid, completed) << "the saved points complete " << completed << " tiers";
    for (long long tier = 0; tier < completed; ++tier)
      ASSERT_TRUE(state.rewards.contains(event_kill::TierReward(static_cast<std::int32_t>(tier)))) << "tier " << tier;
    ASSERT_GE(state.points, run.points) << "a save that answered true was lost";
    ASSERT_GE(state.points, last.points) << "the database went back";
    last = state;
  }
  if (GetParam().grant == event_kill::Grant::EndOfEventOffers) {
    std::printf("[event tier kill test] EndOfEventOffers: kills=%d events=%zu gems=%lld\n", kKills, last.offers.size(),
                last.gems);
    EXPECT_GE(last.offers.size(), static_cast<std::size_t>(kKills)) << "every run made an ended event";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return;
  }
  if (GetParam().grant == event_kill::Grant::GemWish) {
    std::printf("[event tier kill test] GemWish: kills=%d wishes=%lld gems=%lld\n", kKills, last.wishes, last.gems);
    EXPECT_GE(last.wishes, kKills) << "every run made wishes";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return;
  }
  std::printf("[event tier kill test] %s: kills=%d points=%lld rewards_paid=%zu\n", GetParam().name, kKills,
              last.points, last.rewards.size());
  if (GetParam().grant == event_kill::Grant::PaidGachaSpin) {
    std::printf("[event tier kill test] %s: containers=%lld gems=%lld\n", GetParam().name, last.containers, last.gems);
    EXPECT_GE(last.containers, static_cast<long long>(kKills)) << "every run spun";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return;
  }
  if (GetParam().grant == event_kill::Grant::EventOfferAward) {
    std::printf("[event tier kill test] %s: kills=%d offers=%zu gems=%lld\n", GetParam().name, kKills,
                last.offersBought.size(), last.gems);
    // A run whose first save is the award's keeps it; others were killed before theirs.
    EXPECT_GT(last.offersBought.size(), 0u);
    EXPECT_LT(last.offersBought.size(), static_cast<std::size_t>(kKills));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return;
  }
  if (GetParam().grant == event_kill::Grant::EndMissionReward) {
    // Some runs were killed before their reward and some after.
    EXPECT_GT(last.rewards.size(), static_cast<std::size_t>(kKills) / 2);
    EXPECT_LT(last.rewards.size(), static_cast<std::size_t>(2 * kKills));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return;
  }
  EXPECT_GE(last.rewards.size(), static_cast<std::size_t>(kKills)) << "the runs crossed many tiers";
  EXPECT_LT(last.points, static_cast<long long>(event_kill::kTierCount) * event_kill::kTierStep)
      << "the last tier was not reached, so every run had tiers to cross";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Grants, EventTierKill,
                         ::testing::Values(GrantCase{"CarriedHomeTiers", event_kill::Grant::CarriedHomeTiers},
                                           GrantCase{"EndMissionReward", event_kill::Grant::EndMissionReward},
                                           GrantCase{"PaidGachaSpin", event_kill::Grant::PaidGachaSpin},
                                           GrantCase{"GemWish", event_kill::Grant::GemWish},
                                           GrantCase{"EventOfferAward", event_kill::Grant::EventOfferAward},
                                           GrantCase{"EndOfEventOffers", event_kill::Grant::EndOfEventOffers}),
                         [](const ::testing::TestParamInfo<GrantCase>& info) { return std::string(info.param.name); });

// A child run until it reaches a named kill point (ASHVALE_KILL_POINT) and dies there; false when it
// ended any other way or did not die within a generous time.
bool RunToKillPoint(const fs::path& dir, unsigned seed, event_kill::Grant grant, const char* point) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    ::setenv("ASHVALE_KILL_POINT", point, 1);
    const std::string seedText = std::to_string(seed);
    const std::string grantText = std::to_string(static_cast<int>(grant));
    ::execl(ASHVALE_EVENT_KILL_CHILD, ASHVALE_EVENT_KILL_CHILD, dir.c_str(), seedText.c_str(), grantText.c_str(),
            nullptr);
    ::_exit(127);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    ::usleep(10000);
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct KillPointCase {
  const char* name;
  event_kill::Grant grant;
  const char* point;
  // Whether the run's grant is in the database when the point is reached.
  bool saved;
};

void PrintTo(const KillPointCase& row, std::ostream* out) { *out << row.point; }

class EventKillPoint : public ::testing::TestWithParam<KillPointCase> {};

// Killed again and again at one named point: the saved state always holds each charge with its
// grant (the tiers the saved points complete paid once, the gacha's gems exactly its containers');
// killed before the save nothing of the grant is kept, killed after it the grant is there.
TEST_P(EventKillPoint, KilledAtTheNamedPointTheChargeAndTheGrantAreSavedTogetherOrNotAtAll) {
  constexpr int kRuns = 4;
  const KillPointCase& row = GetParam();
  const fs::path dir = testing_support::UniqueTempPath("event-kill-point");
  fs::create_directories(dir);
  SavedState last;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(RunToKillPoint(dir, 7100 + static_cast<unsigned>(run), row.grant, row.point)) << "killed at the point";
    const SavedState state = Inspect(dir / "av_db.db");
    ASSERT_EQ(state.integrity, "ok");
    if (row.grant == event_kill::Grant::PaidGachaSpin) {
      const long long spent = state.gems < 0 ? 0 : event_kill::kGachaStartGems - state.gems;
      ASSERT_EQ(spent, state.containers * event_kill::kGachaCost) << "gems " << state.gems;
      ASSERT_EQ(state.containers, row.saved ? last.containers + 1 : 0) << "one spin saved a run, or none";
    } else {
      const long long completed = std::min<long long>(state.points / event_kill::kTierStep, event_kill::kTierCount);
      int paid = 0;
      for (const auto& [name, count] : state.rewards) {
        paid += count;
        ASSERT_EQ(count, 1) << name << " was paid " << count << " times";
      }
      ASSERT_EQ(paid, completed) << "the saved points complete " << completed << " tiers";
      if (row.saved)
        ASSERT_GT(paid, static_cast<int>(last.rewards.size())) << "the crossing before the kill is saved";
      else
        ASSERT_EQ(paid, 0) << "no crossing is saved before its kill";
    }
    last = state;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Points, EventKillPoint,
    ::testing::Values(KillPointCase{"TiersGranted", event_kill::Grant::CarriedHomeTiers, "event_tiers.granted", false},
                      KillPointCase{"TiersSaved", event_kill::Grant::CarriedHomeTiers, "event_tiers.saved", true},
                      KillPointCase{"GachaCharged", event_kill::Grant::PaidGachaSpin, "event_gacha.charged", false},
                      KillPointCase{"GachaSaved", event_kill::Grant::PaidGachaSpin, "event_gacha.saved", true}),
    [](const ::testing::TestParamInfo<KillPointCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ashvale
