#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/CRMRedeemData.h"
#include "core/CurrencyID.h"

namespace ashvale {

class CRMRedeemLedger;

// What the code and gift handlers need of the game: the wallet, the camp, the saves, the season
// and daily passes, the premium lands, the dialogs and the reports. The game fills it once; tests
// fill what they look at. An empty member answers "no" (or does nothing).
struct CRMRedeemServices {
  // --- Wallet and camp
  // Credits with the earn type of a redeemed code; answers the part it could not store.
  std::function<std::int64_t(CurrencyID, std::int64_t)> credit;
  std::function<bool(CurrencyID, std::int64_t)> canAfford;
  // Charges with the spend type of a returned code; true when charged.
  std::function<bool(CurrencyID, std::int64_t)> charge;
  // Creates the amount as currency objects in the camp ("redeem" source, CRM orbs).
  std::function<void(CurrencyID, std::int64_t)> dropInCamp;
  // Saves the player record (the wallet and the ledger) in one save set.
  std::function<void()> savePlayerData;
  // The store pack of that id granted as bought (event type "code_redeem", the code as detail);
  // false when no such pack exists.
  std::function<bool(const std::string& packId, const std::string& code)> grantStorePack;

  // --- Analytics and reports
  std::function<void(CurrencyID, std::int32_t amount, const std::string& code)> sendRedeemEarn;
  std::function<void(CurrencyID, std::int32_t amount, const std::string& code)> sendReturnSpend;
  std::function<void(const std::string& name, const std::string& message, const std::string& key,
                     const std::string& value)>
      recordException;
  std::function<void(const std::string& line)> logError;
  std::function<void(const std::string& line)> logInfo;

  // --- Dialogs
  std::function<void(const std::string& product, std::int32_t amount)> showCurrencyRedeemed;
  std::function<void()> showDailyPassCollect;
  // Queues the redeem-item dialog of the gift (enqueued, no closing by an outside tap).
  std::function<void(const RedeemGiftData& gift)> queueItemDialog;
  std::function<void()> showGoldPassRedeemed;
  // Queues the premium land dialog of land 1, 2 or 3 (enqueued).
  std::function<void(int land, const std::string& redeemItem)> queuePremiumLandDialog;

  // --- Board, levels and the realm
  std::function<bool(const std::string& id)> isObjectDefinition;
  std::function<bool(const std::string& id)> hasMoodPoints;
  std::function<bool(const std::string& levelId)> isKnownLevel;
  std::function<bool(const std::string& levelId)> isDragonHouseLevel;
  std::function<bool()> arcadiaEnabled;
  std::function<bool()> arcadiaLevelExists;
  std::function<bool()> inHomeCamp;

  // --- Daily pass, season pass, premium lands
  std::function<bool()> creditDailyGemPack;
  std::function<bool()> seasonStarted;
  std::function<bool()> hasGoldPass;
  std::function<bool()> goldPassRedeemWaiting;
  std::function<void()> grantGoldPass;
  std::function<void(const std::string& redemptionId)> setGoldPassRedeemWaiting;
  std::function<bool(int land)> ownsPremiumLand;
  // Sets the land's flag, completes its goal and its HUD presentation.
  std::function<void(int land)> grantPremiumLand;
  // The essential files and, in a home area, the camp, with a cloud upload.
  std::function<void()> saveEssentialsAndCamp;

  // The player's granted codes and gifts.
  std::function<CRMRedeemLedger*()> ledger;
};

}  // namespace ashvale
