#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"
#include "core/ContextSlot.h"
#include "features/liveevents/QVLiveEventResponse.h"
#include "save/facade/SaveSet.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;
class QVEventDefinition;

// The current live event's timed real-money offers: loaded with each new event definition, shown
// once per event (a preference per event name), and awarded when the store grants a bought pack.
// A pack granted while no event is loaded waits until the store is ready, an event is current and a
// level is being played, then asks the store to confirm it. An award is one save set (the bought
// id, the gems, the orb on the board and the carried-home orbs) and is given once per offer id.
// A member of the game context (its calls reach the context in use); main thread only.
class QVEventOfferManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static QVEventOfferManager& Current() { return ContextSlot<QVEventOfferManager>::Current(); }
  static constexpr const char* OfferShownFor = "EVENT_OFFER_SHOWN_FOR_{0}";
  static constexpr const char* kSingleOfferDialog = "ModalEventOffer";
  static constexpr const char* kDoubleOfferDialog = "ModalEventDoubleOffer";
  static constexpr const char* kDefaultDiscountLabel = "45%";
  static constexpr const char* kSoftCurrencyChain = "Obj/Chain/Magic Currency";
  static constexpr const char* kCarriedHomeOrbLabel = "Script/Offer_OrbLootLabel";
  static constexpr const char* kBoardOrbLabel = "Script/Level_OrbRewardsLable";
  static constexpr float kFirstWaitSeconds = 1.0f;
  static constexpr float kRetryWaitSeconds = 5.0f;

  using Pack = std::shared_ptr<const PremiumCurrencyPackDefinition>;
  // The objects an award sends to levels other than the current one, by level id.
  using CarriedHome = std::map<std::string, std::vector<SaveData_DrawnObject>>;

  // The game's side of an award; the running game fills it at start-up, tests with recorders.
  struct Services {
    std::function<std::optional<std::string>()> currentLevelId;
    // The store's readiness, an event being current and a level being played: a waiting purchase
    // is confirmed then.
    std::function<bool()> readyToConfirm;
    // The records of count objects of the template (item source: the event), none when none can be made.
    std::function<std::optional<std::vector<SaveData_DrawnObject>>(const std::string& name, std::int32_t count,
                                                                   const std::string& eventId)>
        makeRecords;
    // Drops the records in one loot orb on the current board; false when no orb could be made.
    std::function<bool(std::vector<SaveData_DrawnObject> records)> dropRewardsInsideOrb;
    // One level loot orb record of the records for another level's carried-home rewards.
    std::function<std::optional<SaveData_DrawnObject>(std::vector<SaveData_DrawnObject> records)> makeCarriedHomeOrb;
    // Credits the offer's gems (earn type EVENT_OFFER).
    std::function<void(std::int64_t gems, const Pack& pack)> creditGems;
    // Saves the award in one set: the player file (bought id, gems), the current board with the
    // dropped orb, the carried-home orbs appended per level, and the files given with it (the
    // store's record of the paid order).
    std::function<void(CarriedHome carriedHome, SaveSet with)> saveAward;
    // For a grant inside the store's flow: adds those files to the store's grant set, which the
    // store writes with its record of the paid order (none: saveAward writes them apart).
    std::function<void(CarriedHome carriedHome, SaveSet& into)> addAwardTo;
    // The sound and the dialogs' removal from the popup queue once awarded.
    std::function<void()> afterAward;
  };
  // The process instance: every service at its default (as a game without the layers above).
  QVEventOfferManager() = default;
  // A context's manager (or a test's), built with the game's side.
  explicit QVEventOfferManager(Services services) : m_services(std::move(services)) {}
  QVEventOfferManager(const QVEventOfferManager&) = delete;
  QVEventOfferManager& operator=(const QVEventOfferManager&) = delete;
  // This manager's services replaced.
  void SetServices(Services services) { m_services = std::move(services); }
  // The services of the manager in use replaced (the offers' install).
  static void InstallServices(Services services) { Current().SetServices(std::move(services)); }
  static const Services& GetServices() { return Current().m_services; }

  // Shown flag of the current event's offers (preference per event name, cached until the next load).
  static bool CurrentOfferShown();
  static void SetCurrentOfferShown(bool value);

  // Takes the offers of a new event definition. An offer whose key names no gem pack is reported
  // and left out.
  static void LoadTimedOffer(const QVEventDefinition* definition);
  static const std::optional<std::vector<QVEventOffer>>& GetOffers() { return Current().m_eventOffers; }
  static bool NotificationThresholdReached(std::int32_t value);
  static std::string GetUniqueEventIdForTimedOffer(const QVEventDefinition& definition, const std::string& offerKey);
  // Whether the offer of the key was bought in the event.
  static bool IsBought(const QVEventDefinition& definition, const std::string& offerKey);
  // The single or double offer dialog by the number of offers.
  static const char* DialogTemplateName();

  // The store's grant of a bought event-offer pack. With an event: awards the offer of the pack's
  // key (true), or answers false (the purchase stays pending) when no loaded offer has that key.
  // Without one: starts the waiting routine and answers false.
  // With `into`, the award's files join that save set (the store's grant set) instead of being
  // written apart.
  static bool TryCompleteEventOfferPurchase(const QVEventDefinition* definition, const Pack& pack,
                                            SaveSet* into = nullptr);
  // Awards the offer of the key once, saving the files given with the award; false when nothing was
  // awarded (no offers, no such offer or no items: the files are not saved then).
  static bool AwardPurchasedItems(const QVEventDefinition& definition, const std::string& offerKey,
                                  const Pack& pack = nullptr, SaveSet with = {}, SaveSet* into = nullptr);
  // A loaded offer of the key has items to award.
  static bool HasAwardFor(const std::string& offerKey);
  // The soft-currency pickups by value: the chain's definitions in order, keyed by Strength above 0,
  // the first template of each value winning.
  static std::map<std::int64_t, std::string> SoftCurrencyTable();
  // Waiting routines under way, of every manager (a test's view).
  static int PendingWaits();

 private:
  Services m_services;
  std::optional<std::vector<QVEventOffer>> m_eventOffers;
  std::optional<bool> m_offerShown;
};

}  // namespace ashvale
