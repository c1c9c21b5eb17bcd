#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "economy/EconTypes.h"
#include "features/royal_pass/RoyalPassData.h"
#include "features/royal_pass/RoyalPassServices.h"

namespace ashvale {

// A list of listeners told in the order they were added. A listener added or removed while the list
// is told takes effect from the next notice.
template <class... Args>
class RoyalPassListeners {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    const int id = ++m_nextId;
    m_entries.push_back({id, std::move(listener)});
    return id;
  }
  void Remove(int id) {
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
  }
  bool Contains(int id) const {
    for (const Entry& entry : m_entries)
      if (entry.id == id) return true;
    return false;
  }
  void Notify(Args... args) const {
    const std::vector<Entry> copy = m_entries;
    for (const Entry& entry : copy)
      if (entry.listener) entry.listener(args...);
  }
  std::size_t Count() const { return m_entries.size(); }
  void Clear() { m_entries.clear(); }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> m_entries;
  int m_nextId = 0;
};

// The season's shared context: the game's services, the notices, and the questions one part of the
// season asks another that sits above it. The config manager, the progress and the season beacon sit
// below the royal pass manager and reach it only through these, which the manager fills when it is
// set up. One per game context (ContextSlot): a fresh one is the season at a process start, its
// managers' state included (they keep it in Locals()). Main thread only.
struct RoyalPassEvents {
  RoyalPassServices services;
  SeasonBeaconServices beacon;
  // The reward tiers the quests read; the season beacon fills them.
  SeasonRewardLevels rewardLevels;

  RoyalPassListeners<RoyalPassConfigStatus> OnConfigStatusChanged;
  RoyalPassListeners<const std::string&> OnSeasonStarted;
  RoyalPassListeners<const std::string&> OnSeasonEnded;
  RoyalPassListeners<> OnPurchaseGoldPassSuccess;
  RoyalPassListeners<const std::string&> OnPurchaseGoldPassFail;
  RoyalPassListeners<std::int32_t> OnQuestStarted;
  RoyalPassListeners<std::int32_t, std::int32_t, std::int32_t> OnQuestUpdated;
  RoyalPassListeners<std::int32_t> OnQuestCompleted;
  RoyalPassListeners<const std::string&, SeasonQuestRewardType, std::int32_t, bool> OnRewardClaimed;
  // A recorded reward level changed (a beacon claim, a season synchronised).
  RoyalPassListeners<> OnRewardLevelsChanged;

  // Told by the config manager when it accepts a result: the progress first, then the manager.
  std::function<void()> progressOnConfigLoaded;
  std::function<void()> managerOnConfigLoaded;

  // The manager's answers (unset: false, no-op).
  std::function<bool()> isFeatureAvailable;
  std::function<bool()> isFeatureUnlocked;
  std::function<bool()> isSeasonStarted;
  std::function<bool()> isSeasonEnded;
  std::function<bool(std::int32_t questId)> isQuestUnlocked;
  std::function<void(const std::string& previous, const std::string& next)> doMoveToSeason;

  // The season of the game context in use, else the process one.
  static RoyalPassEvents& Get() { return ContextSlot<RoyalPassEvents>::Current(); }
  // What the season's managers and screens keep per instance, by type.
  ContextLocals& Locals() { return m_locals; }

  static bool Ask(const std::function<bool()>& question) { return question && question(); }

 private:
  ContextLocals m_locals;
};

}  // namespace ashvale
