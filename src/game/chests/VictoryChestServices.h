#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/audio/SoundIds.h"
#include "core/DateTimeUtils.h"
#include "save/facade/SaveSet.h"

namespace ashvale {

class Board;
class IPurchaseLimitService;
class MatchObjectDefinition;
class W2EManager;

// The prefab name of a slot without a chest.
inline constexpr std::string_view k_emptyChestSlotName = "Empty";

// What the victory chests ask of the game. The game installs them into the chest room at start-up
// (VictoryChestManager::InstallServices); until then the clock
// is the synchronised UTC time while the server time is known (else the device's), definitions come
// from the object definitions, the player file is built without a game root and saved through the
// save facade, the player is not in a home area, no dragon camp statistics exist and nothing is
// reported, played or asked of a purchase-limit or video service. Main thread only.
struct VictoryChestServices {
  // The board being played, where delivered chests go; unset or none: they are made off any board.
  std::function<Board*()> board;
  std::function<UtcDateTime()> now;
  std::function<std::shared_ptr<const MatchObjectDefinition>(std::string_view prefabName)> definition;
  // Saves the player file, together with the given records in the same transaction.
  std::function<void(SaveSet withRecords)> savePlayerData;
  // Saves what a chest delivered in a home area changed: the camp being played and the player file,
  // in one transaction; false when there is no camp to save (the caller then moves the chest into
  // the camp's bring-home rewards and saves them with the player file).
  std::function<bool()> saveCampAndPlayerData;
  std::function<bool()> inAHomeArea;
  // In a level away from the camp.
  std::function<bool()> inAwayLevel;
  // The camp's healed-land count; none without the camp's home statistics.
  std::function<std::optional<std::int32_t>()> homeHealedLand;
  std::function<bool()> unlockedRewardsYet;
  std::function<W2EManager*()> w2eManager;
  std::function<IPurchaseLimitService*()> purchaseLimits;
  std::function<std::string()> signedInPlayerId;
  // "reward_chests" (chest type, step, chest id, slot count, cool-down).
  std::function<void(const std::string& chestType, const std::string& step, const std::string& chestId,
                     std::int32_t slotCount, std::int32_t cooldown)>
      sendRewardChestEvent;
  // "gacha_limit" (key, remaining, status).
  std::function<void(const std::string& key, std::int32_t remaining, const std::string& status)> sendPurchaseLimitEvent;
  // "ui" (button, screen).
  std::function<void(const std::string& button, const std::string& screen)> sendUIEvent;
  std::function<void(SoundClipId)> playSound;
  // The level loot button shows its count when hidden.
  std::function<void()> showLevelLootButtonIfHidden;

  UtcDateTime Now() const;
  std::shared_ptr<const MatchObjectDefinition> Definition(std::string_view prefabName) const;
  void SavePlayerData(SaveSet withRecords = {}) const;
  bool InAHomeArea() const { return inAHomeArea && inAHomeArea(); }
  bool InAwayLevel() const { return inAwayLevel && inAwayLevel(); }
  W2EManager* W2E() const { return w2eManager ? w2eManager() : nullptr; }
  IPurchaseLimitService* PurchaseLimits() const { return purchaseLimits ? purchaseLimits() : nullptr; }
  std::string SignedInPlayerId() const { return signedInPlayerId ? signedInPlayerId() : std::string(); }
  void PlaySound(SoundClipId id) const {
    if (playSound) playSound(id);
  }
};

// A span as localised units from its largest one that is not zero (hours, minutes, seconds); a
// span below zero is 0 seconds.
std::string ChestTimeText(TimeSpan span);

}  // namespace ashvale
