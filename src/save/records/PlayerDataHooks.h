#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "save/records/SavedWallet.h"

namespace ashvale {

class SaveData_PlayerData;

// The parts of the player data that other parts of the game own, each filled by its owner when the
// player data is saved and handed back to it when the player data is loaded. Listed in the order in
// which the save takes them.
enum class PlayerDataPart : int {
  // The game's own values: object-info bar, scroll lock, analytics opt-out, the drawn objects' GUID
  // counter, extra concurrent harvesters, camps unlocked, where the game was saved, the camp merge
  // settings, the notification prompts, dens and season pass unlocked.
  Game = 0,
  PermanentCostIncreases,
  ShopSaveManager,
  DailyQuest,
  AlarmClock,
  LiveEvents,  // the event list and the season beacon record
  DailyChests,
  VictoryChests,
  ChallengeLevel,
  Boutique,
  DailyStreak,
  TabbedShop,
  DragonHouse,
  WatchToEarn,
  FlyByShops,
  RenewableCurrencies,
  SeasonalOffers,
  DragonShrine,
  CRMRedeems,  // the granted codes and gifts
  Count,
};

// What the owner of a part of the player data does with it: fill it into a record being saved, and
// take it from a record that was loaded.
class IPlayerDataHook {
 public:
  virtual ~IPlayerDataHook() = default;

  virtual void OnSave(SaveData_PlayerData& record) = 0;
  virtual void OnLoad(const SaveData_PlayerData& record) = 0;
};

// The hook of a part whose owner is not in the game yet: it keeps the values it was loaded with and
// writes them back unchanged on every save (before any load it leaves the new record's defaults).
class PassThroughPlayerDataHook final : public IPlayerDataHook {
 public:
  explicit PassThroughPlayerDataHook(PlayerDataPart part);
  ~PassThroughPlayerDataHook() override;

  void OnSave(SaveData_PlayerData& record) override;
  void OnLoad(const SaveData_PlayerData& record) override;

 private:
  PlayerDataPart m_part;
  std::unique_ptr<SaveData_PlayerData> m_kept;
};

// Copies the fields of one part from one record into another.
void CopyPlayerDataPart(PlayerDataPart part, const SaveData_PlayerData& from, SaveData_PlayerData& to);

// The running game's live event, as the player data's load needs it for the den rule of events.
struct PlayerDataLiveEvent {
  std::string eventId;
  bool hasCompetition = false;
  // Pending 0, Countdown 1, Live 2, Finished 3.
  int state = 0;
  // The id of the player's current den; none when the player has no den.
  std::optional<std::string> currentDenId;
};

// The installed hook of every part (a pass-through one until the part's owner installs its own),
// the live event source and the wallet's and the dens' owners. They are one State per game: the
// static calls reach the State in use (ContextSlot), else the process one, and a fresh State has
// pass-through hooks and no owners.
class PlayerDataHooks {
 public:
  // The live event manager's answer to "which event is current", none when there is none.
  using LiveEventSource = std::function<std::optional<PlayerDataLiveEvent>()>;

  // The wallet's side of the player data: what it gives a record being saved, and what it does with
  // a loaded one (it may repair the record's values, which the record then takes back). Set by the
  // wallet when it starts. Without an owner a save writes an empty wallet and a load applies nothing.
  struct WalletOwner {
    std::function<SavedWallet()> capture;
    std::function<void(SavedWallet&)> apply;
  };

  // The dens' side of the player data: the unlock flag a record being saved takes, and what a
  // loaded record's unlock flag and claimable den chest level are handed to (the chest level is
  // stored without persisting the preferences, and its listeners hear of it). Set by the game when
  // it starts. Without an owner a save keeps the record's own flag, a load applies no flag and
  // writes the chest level straight into the preferences.
  struct DenOwner {
    std::function<bool()> densUnlocked;
    std::function<void(bool unlocked)> setDensUnlocked;
    std::function<void(std::int32_t level)> storeClaimableDenChestLevel;
  };

  class State;
  static State& Current();

  static IPlayerDataHook& Get(PlayerDataPart part);
  // Installs the owner's hook; none puts a new pass-through hook back.
  static void Install(PlayerDataPart part, std::shared_ptr<IPlayerDataHook> hook);

  static void SetLiveEventSource(LiveEventSource source);
  static std::optional<PlayerDataLiveEvent> CurrentLiveEvent();

  static void SetWalletOwner(WalletOwner owner);
  static SavedWallet CaptureWallet();
  static void ApplyWallet(SavedWallet& wallet);

  static void SetDenOwner(DenOwner owner);
  static const DenOwner& Dens();
};

// One game's hooks and owners (see PlayerDataHooks).
class PlayerDataHooks::State {
 public:
  State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  IPlayerDataHook& Get(PlayerDataPart part) const;
  // Installs the owner's hook; none puts a new pass-through hook back.
  void Install(PlayerDataPart part, std::shared_ptr<IPlayerDataHook> hook);

  LiveEventSource liveEventSource;
  WalletOwner wallet;
  DenOwner dens;

 private:
  std::array<std::shared_ptr<IPlayerDataHook>, static_cast<std::size_t>(PlayerDataPart::Count)> m_hooks;
};

}  // namespace ashvale
