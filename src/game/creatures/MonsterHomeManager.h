#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/DeathReasonID.h"
#include "game/creatures/MonsterServices.h"
#include "platform/engine/Object.h"

namespace ashvale {

class AMonsterBailiff;
struct BoardRegistries;
class Component_MonsterHome;
class Monster;

// The registry of the loaded level's dragon homes (statics). It hands out, fixed for the process at
// the first request, the pair of strategies that run the sleep rules (the bailiff of every home and
// the sleep behaviour of every dragon), keeps dragons that need a home while none exists, picks the
// best or a random home, chooses the home that shows the manual sleep control and lets the homes
// catch up after the app returns from the background. Main thread only.
class MonsterHomeManager {
 public:
  // The two strategy pairs: the capped pair enforces the active-dragon cap, the older one lets woken
  // dragons out always.
  enum class StrategyPair : std::uint8_t { Capped, Legacy };

  struct HomeTransferData {
    bool LoadedFromSave = false;
    HomeEnterReasonID PurposeInHouse = HomeEnterReasonID::Sleep;
    platform::Handle<Monster> monster;
    static HomeTransferData CreateInstance(HomeEnterReasonID purposeInHouse, bool loadedFromSave, Monster& monster);
  };

  static constexpr std::string_view k_noHomesException = "NO_MONSTER_HOMES";
  static constexpr std::string_view k_noHomesMessage =
      "No monster homes available when searching for a house, this shouldn't be possible";
  static constexpr std::string_view k_houseSoldNotice = "Dialogs/House_Sold_Dragon_Move_Notif";

  // What dragons ask of the homes, answered from this registry.
  static MonsterHomeServices& Services();

  // The strategies; the pair is chosen at the first request and kept.
  static std::shared_ptr<AMonsterBailiff> GetBailiff(Component_MonsterHome& home);
  static std::shared_ptr<AMonsterSleepBehaviourHandler> GetSleepBehaviour(Monster& monster);
  static void AssignSleepAndBailiffDelegates();
  static std::optional<StrategyPair> ChosenPair() { return s_pair; }
  // Chooses the pair for the rest of the process (a test, or a new game process).
  static void UseStrategyPair(std::optional<StrategyPair> pair) { s_pair = pair; }

  static void AddHome(Component_MonsterHome& home);
  static void RemoveHome(Component_MonsterHome& home, DeathReasonID homeDestroyedReason);
  static bool IsRegistered(const Component_MonsterHome& home);
  static const std::vector<platform::Handle<Component_MonsterHome>>& AllHomesList();
  static Component_MonsterHome* FindHome(std::uint64_t guid);
  static std::size_t HomeCount();

  static void RelocateToRandomHome(Monster& monster, HomeEnterReasonID reason, bool loadedFromSave);
  static void TryRelocateAllMonstersAwaitingAHome();
  static std::size_t NumMonstersAwaitingAHouse();
  static Component_MonsterHome* Random();
  static Component_MonsterHome* GetBestHome();

  // The rewarded video that wakes one sleeping dragon.
  static void UpdateMonsterHomeRewardedVideoOverlay(MonsterServices& services);
  static Component_MonsterHome* GetRewardedVideoCandidateHome();
  static void ShowRewardedVideoOverlay(Component_MonsterHome& home);

  static Component_MonsterHome* FocusedHome();
  static void SetHomeFocus();
  static void SetFocused(Component_MonsterHome* home);

  // The app came back from the background: every home catches up.
  static void Application_UnSuspended(BoardRegistries& registries, bool inFriendCamp);

  // The scene changes: dragons still waiting for a home belong to the level that went, and the
  // focus goes with its homes.
  static void SceneChangeCleanup();

 private:
  static inline std::optional<StrategyPair> s_pair;
};

}  // namespace ashvale
