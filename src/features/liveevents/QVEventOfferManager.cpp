/*
 * Keeps the current event's offers and turns a paid one into rewards. Loading filters the event's
 * offers against the pack catalogue; a purchase then looks up its offer by key, marks it as
 * bought, splits currencies into pickups and sorts the objects by level. Those for the current
 * level drop in an orb, while the rest travel in carried-home orbs, and everything is saved
 * together with the store's record of the order. A purchase that arrives without an event waits in
 * a routine that polls until it can be confirmed. Board, saving and store effects go through
 * replaceable services.
 */
#include "features/liveevents/QVEventOfferManager.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/SceneAttachment.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "game/GameRoot.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Routine.h"

namespace ashvale {
namespace {

// Raised before a waiting routine is attached and lowered at both of its exits.
int s_pendingWaits = 0;

// The log lines of the offers go to the crash reporter's breadcrumbs and the runtime log.
void LogLine(const std::string& line) {
  ErrorReporting::RecordLog(line);
  platform::EngineLog::Log(line);
}

// Null when no persistency service is registered; the shown flag then lives in memory only and
// starts as not shown.
IPersistencyService* Db() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// The event's name is part of the key, so a flag stored for one event does not hide the offer of
// an event with another name.
std::string ShownKey() {
  return TextFormat::Format(QVEventOfferManager::OfferShownFor, QVEventManager::GetCurrentEventName());
}

// The offers' own service takes precedence over the event manager's. With neither installed the
// level is unknown, and no reward counts as belonging to the current one.
std::optional<std::string> CurrentLevelId() {
  const auto& services = QVEventOfferManager::GetServices();
  if (services.currentLevelId) return services.currentLevelId();
  const auto& events = QVEventManager::GetServices();
  return events.currentLevelId ? events.currentLevelId() : std::nullopt;
}

nlohmann::json OffersJson(const std::vector<QVEventOffer>& offers) {
  nlohmann::json list = nlohmann::json::array();
  for (const QVEventOffer& offer : offers) {
    nlohmann::json items = nlohmann::json::array();
    for (const QVEventRewardItem& item : offer.Items.value_or(std::vector<QVEventRewardItem>{}))
      items.push_back({{"PrefabName", item.PrefabName.value_or("")}, {"Amount", item.Amount}});
    list.push_back({{"Key", offer.Key.value_or("")}, {"NotificationThreshold", offer.NotificationThreshold},
                    {"Items", items}});
  }
  return list;
}

// One object reward of an award: a template, how many, and where it goes.
struct ObjectReward {
  std::string name;
  std::int32_t amount = 1;
  // The two flags are independent: with both set, the full amount goes to each place, and with
  // neither set no object is made.
  bool isInCamp = false;
  bool isInEventLevel = false;
};

// Turns an amount into single pickups that inherit the item's destinations. If the split returns
// three names and a remainder of 2, three rewards of one piece are added and the 2 is only logged.
void AddSplit(std::vector<ObjectReward>& rewards, const std::map<std::int64_t, std::string>& table,
              std::int64_t amount, const QVEventRewardItem& item, const char* what) {
  const Currencies::CurrencyRewards split = Currencies::GetCurrencyRewards(table, amount);
  for (const std::string& name : split.names) rewards.push_back({name, 1, item.isInCamp, item.isInEventLevel});
  if (split.remainder > 0)
    platform::EngineLog::LogWarning(std::string("[TimedEventOffer] ") + what + ": " + std::to_string(split.remainder) +
                                    " of " + std::to_string(amount) + " fit no pickup");
}

// The pack is taken by value because the routine goes on after the call that started it has
// returned; a reference could outlive its source.
platform::Routine WaitForPendingPurchase(QVEventOfferManager::Pack pack) {
  co_await platform::WaitForSeconds{QVEventOfferManager::kFirstWaitSeconds};
  for (;;) {
    // Read anew in each round. An installed condition replaces the built-in ones entirely instead
    // of adding to them.
    const auto& ready = QVEventOfferManager::GetServices().readyToConfirm;
    const bool holds = ready ? ready()
                             : Billing::Ready() && QVEventManager::GetCurrentEvent() != nullptr &&
                                   GameRoot::GameState() == GameStateID::InLevel;
    if (holds) break;
    co_await platform::WaitForSeconds{QVEventOfferManager::kRetryWaitSeconds};
  }
  LogLine("Finished waiting for pending event offer purchase.  Confirm and award.");
  // The store's record of the paid order is saved with the award in one set: a kill keeps both or
  // neither. An award that cannot be made now leaves the order pending with the store.
  const auto event = QVEventManager::GetCurrentEvent();
  // The event is tested again because an installed condition may hold without one. The test has to
  // come before the confirmation, while the order can still be left pending.
  if (!event || !QVEventOfferManager::HasAwardFor(pack->UnityID)) {
    platform::EngineLog::LogWarning("[TimedEventOffer] The pending purchase of " + pack->UnityID +
                                    " stays pending: no event offer of the current event can take it");
    --s_pendingWaits;
    co_return;
  }
  // Stays false if the confirmation throws, so the award below is skipped and the routine still
  // reaches its normal end.
  bool confirmed = false;
  SaveSet ledger;
  try {
    confirmed = Billing::TryConfirmPendingPurchase(pack, &ledger);
  } catch (const NotImplementedException& error) {
    // The purchase stays pending with the store.
    platform::EngineLog::LogWarning(std::string("[TimedEventOffer] The pending purchase of ") + pack->UnityID +
                                    " stays pending: " + error.what());
  }
  // The ledger filled by the confirmation is moved into the award, which saves it with the
  // rewards.
  if (confirmed) QVEventOfferManager::AwardPurchasedItems(*event, pack->UnityID, pack, std::move(ledger));
  --s_pendingWaits;
}

}  // namespace

int QVEventOfferManager::PendingWaits() { return s_pendingWaits; }

bool QVEventOfferManager::CurrentOfferShown() {
  // An unset flag means "not read yet". The first query fetches it from storage, and later ones
  // use the copy in memory.
  if (!Current().m_offerShown) {
    IPersistencyService* db = Db();
    Current().m_offerShown = db ? db->GetBool(ShownKey(), false) : false;
  }
  return *Current().m_offerShown;
}

void QVEventOfferManager::SetCurrentOfferShown(bool value) {
  // An unset flag equals neither true nor false, so the first call gets past this test whatever
  // its value.
  if (Current().m_offerShown == value) return;
  Current().m_offerShown = value;
  // Only ever set by the dialogs once shown.
  if (IPersistencyService* db = Db()) db->SetBool(ShownKey(), true, PreferenceFlush::Now);
}

void QVEventOfferManager::LoadTimedOffer(const QVEventDefinition* definition) {
  if (!definition) {
    ErrorReporting::RecordException("TimedEventOffer", "Tried to load timed offer with null event definition!");
    return;
  }
  // Drops the cached answer, so the next query reads the stored flag under the name of the event
  // that is current then.
  Current().m_offerShown.reset();
  // Has to run before the reset below, since the warning prints the old list.
  if (Current().m_eventOffers)
    platform::EngineLog::LogWarning("[TimedEventOffer] Loaded another timed offer after we already had one in memory: " +
                                    OffersJson(*Current().m_eventOffers).dump());
  Current().m_eventOffers.reset();
  if (const auto& offers = definition->GetEventOffers()) {
    std::vector<QVEventOffer> kept;
    for (const QVEventOffer& offer : *offers) {
      // An event without offers carries one without a key.
      if (!offer.Key || offer.Key->empty()) continue;
      // An offer is sold as a gem pack of the catalogue; one the catalogue lacks cannot be bought.
      if (!PremiumCurrencyPackDefinition::GetTimedEventOffer(*offer.Key)) {
        ErrorReporting::RecordException(
            "TimedEventOffer", "The event offer " + *offer.Key + " names no gem pack; it is left out",
            ErrorKeys{{"offerKey", *offer.Key}});
        continue;
      }
      kept.push_back(offer);
    }
    // An empty list is not stored. The other methods can therefore take a missing list as "nothing
    // to sell".
    if (!kept.empty()) Current().m_eventOffers = std::move(kept);
  }
  LogLine("[TimedEventOffer] Loaded new timed event offer for event: " + definition->GetEventName());
}

// One offer at or below the value is enough: with thresholds 5 and 12, a value of 4 gives false
// and 5 gives true.
bool QVEventOfferManager::NotificationThresholdReached(std::int32_t value) {
  if (!Current().m_eventOffers) return false;
  for (const QVEventOffer& offer : *Current().m_eventOffers)
    if (offer.NotificationThreshold <= value) return true;
  return false;
}

std::string QVEventOfferManager::GetUniqueEventIdForTimedOffer(const QVEventDefinition& definition,
                                                               const std::string& offerKey) {
  // Event "E1" with key "gold" gives "event_timed_offer_E1_gold". Purchases are recorded and
  // looked up under this text, so a changed format would no longer find those already recorded.
  return "event_timed_offer_" + QVEventManager::GetEventID(&definition) + "_" + offerKey;
}

bool QVEventOfferManager::IsBought(const QVEventDefinition& definition, const std::string& offerKey) {
  return ShopSaveManager::DidPurchaseEventTimedOffer(GetUniqueEventIdForTimedOffer(definition, offerKey));
}

const char* QVEventOfferManager::DialogTemplateName() {
  // The double dialog needs at least two loaded offers; one offer, or none, gives the single one.
  return Current().m_eventOffers && Current().m_eventOffers->size() > 1 ? kDoubleOfferDialog : kSingleOfferDialog;
}

bool QVEventOfferManager::TryCompleteEventOfferPurchase(const QVEventDefinition* definition, const Pack& pack,
                                                        SaveSet* into) {
  if (!pack) return false;
  // False here means "not granted yet". The caller's set is not passed to the routine, which later
  // saves the award in a set of its own.
  if (!definition) {
    ++s_pendingWaits;
    SceneAttachment::AttachRoutine(WaitForPendingPurchase(pack));
    return false;
  }
  return AwardPurchasedItems(*definition, pack->UnityID, pack, {}, into);
}

std::map<std::int64_t, std::string> QVEventOfferManager::SoftCurrencyTable() {
  std::map<std::int64_t, std::string> table;
  const std::shared_ptr<DiscoveryChain>* chain = DiscoveryChain::DiscoveryChains.Find(kSoftCurrencyChain);
  if (!chain || !*chain) return table;
  for (const auto& definition : (*chain)->Chain) {
    if (!definition) continue;
    const auto value = static_cast<std::int64_t>(definition->GetStrength());
    // Values of zero or less are left out, and emplace keeps the first entry of a value: strengths
    // 1, 3 and 3 give two entries, with the first 3 kept.
    if (value > 0) table.emplace(value, definition->PrefabName);
  }
  return table;
}

// Makes the same demands on the offer as AwardPurchasedItems, but reports and records nothing, so
// it can be asked before an order is confirmed.
bool QVEventOfferManager::HasAwardFor(const std::string& offerKey) {
  if (!Current().m_eventOffers) return false;
  for (const QVEventOffer& candidate : *Current().m_eventOffers)
    if (candidate.Key == offerKey) return candidate.Items && !candidate.Items->empty();
  return false;
}

// False is returned only before the purchase is marked as bought. From then on the result is true,
// even if single rewards could not be made.
bool QVEventOfferManager::AwardPurchasedItems(const QVEventDefinition& definition, const std::string& offerKey,
                                              const Pack& pack, SaveSet with, SaveSet* into) {
  const std::string eventId = QVEventManager::GetEventID(&definition);
  const std::string uniqueId = GetUniqueEventIdForTimedOffer(definition, offerKey);
  LogLine("[TimedEventOffer] Purchase event offer: event=" + eventId + ", offerId=" + uniqueId);
  if (!Current().m_eventOffers) {
    ErrorReporting::RecordException("NullPurchaseEventOffer",
                                    "[TimedEventOffer] Called OnPurchaseEventOffer with a no event offers!");
    return false;
  }
  const QVEventOffer* offer = nullptr;
  for (const QVEventOffer& candidate : *Current().m_eventOffers)
    if (candidate.Key == offerKey) {
      offer = &candidate;
      break;
    }
  if (!offer || !offer->Items || offer->Items->empty()) {
    ErrorReporting::RecordException("NullPurchaseEventOffer",
                                    "[TimedEventOffer] Called OnPurchaseEventOffer with no items for required offer!",
                                    ErrorKeys{{"offerKey", offerKey}});
    return false;
  }
  // A grant delivered again (a store retry, a confirmation after the grant) gives nothing more.
  if (ShopSaveManager::DidPurchaseEventTimedOffer(uniqueId)) {
    platform::EngineLog::LogWarning("[TimedEventOffer] " + uniqueId + " was awarded already; nothing more is given");
    const Services& services = QVEventOfferManager::GetServices();
    // The order's record still has to be saved although no reward is due: it joins the caller's
    // set if there is one, and otherwise gets a save of its own.
    if (into) {
      for (const auto& [file, record] : with.Entries()) into->Add(file, record);
    } else if (with.Size() > 0 && services.saveAward) {
      services.saveAward({}, std::move(with));
    }
    return true;
  }
  // Marked only once the offer is known to have items, and before the first reward is given. A
  // failure above leaves it unmarked, and a later delivery ends in the branch above.
  ShopSaveManager::EventTimedOfferPurchased(uniqueId);

  const Services& services = QVEventOfferManager::GetServices();
  // Read once, so that all rewards of this award are sorted against the same level.
  const std::optional<std::string> currentLevel = CurrentLevelId();
  const std::string eventLevel = definition.GetLevelId().value_or("");
  // An unknown current level or an event without a level id counts as being away from the event
  // level.
  const bool inEventLevel = currentLevel && !eventLevel.empty() && *currentLevel == eventLevel;

  // Items are first flattened into object rewards. Gems are the exception: they are credited at
  // once and never enter this list.
  std::vector<ObjectReward> rewards;
  for (const QVEventRewardItem& item : *offer->Items) {
    if (item.IsEventCurrency()) {
      const std::map<std::int32_t, std::string> values = definition.GetCurrencyToPrefabNameDict();
      // Copied to 64-bit keys, the form that AddSplit shares with the soft currency table.
      const std::map<std::int64_t, std::string> table(values.begin(), values.end());
      if (inEventLevel) {
        AddSplit(rewards, table, item.Amount, item, "EventCurrency");
      } else {
        // Away from the event level the points wait with the event level's carried-home rewards.
        QVEventRewardItem carried = item;
        carried.isInCamp = false;
        carried.isInEventLevel = true;
        AddSplit(rewards, table, item.Amount, carried, "EventCurrency");
      }
    } else if (item.IsSoftCurrency()) {
      AddSplit(rewards, SoftCurrencyTable(), item.Amount, item, "SoftCurrency");
    } else if (item.IsPremiumCurrency()) {
      // Without the service the credit goes straight to the currencies, and the offer key stands
      // in as product id when the pack is null.
      if (services.creditGems)
        services.creditGems(item.Amount, pack);
      else
        Currencies::Credit(CurrencyID::Premium, item.Amount, EnumEconEarnType::EVENT_OFFER, nullptr,
                           pack ? pack->UnityID : offerKey);
    } else {
      // A plain object keeps its amount in a single reward, unlike currencies, which become one
      // reward per pickup.
      rewards.push_back({item.PrefabName.value_or(""), item.Amount, item.isInCamp, item.isInEventLevel});
    }
  }

  // Rewards for the level being played gather in one list, and the others are grouped by level id.
  std::vector<SaveData_DrawnObject> orb;
  std::map<std::string, std::vector<SaveData_DrawnObject>> elsewhere;
  const auto distribute = [&](const ObjectReward& reward, const std::string& target) {
    // An event without a level id gives an empty target, and its event-level rewards end here.
    if (reward.amount <= 0 || target.empty()) return;
    std::optional<std::vector<SaveData_DrawnObject>> records =
        services.makeRecords ? services.makeRecords(reward.name, reward.amount, eventId) : std::nullopt;
    if (!records) {
      platform::EngineLog::LogError("[TimedEventOffer] " + reward.name + " could not be made");
      return;
    }
    // A reward bound for both places while the player is at home is made twice: one batch goes to
    // the orb, the other is filed under the event level.
    auto& list = currentLevel && *currentLevel == target ? orb : elsewhere[target];
    for (SaveData_DrawnObject& record : *records) list.push_back(std::move(record));
  };
  for (const ObjectReward& reward : rewards) {
    // Tested before the destinations, so an unknown template is reported once even if it was meant
    // for two levels.
    if (!MatchObjectDefinition::Definitions.Find(reward.name)) {
      ErrorReporting::RecordException("Missing Object Definition for event offer item",
                                      "Prefab doesnt have a MatchObjectDefinition", ErrorKeys{{"prefab_name", reward.name}});
      continue;
    }
    if (reward.isInEventLevel) distribute(reward, eventLevel);
    if (reward.isInCamp) distribute(reward, QVEventManager::kHomeLevelId);
  }
  if (!orb.empty()) {
    // The list is passed without being moved, because the fallback below still needs its records.
    if (!services.dropRewardsInsideOrb || !services.dropRewardsInsideOrb(orb)) {
      // Not lost: the objects wait with the current level's carried-home rewards.
      platform::EngineLog::LogError("[TimedEventOffer] No orb could be dropped; the rewards are carried to the level");
      // This entry is new here: until now, records for the current level went only to the orb
      // list.
      auto& list = elsewhere[currentLevel.value_or(QVEventManager::kHomeLevelId)];
      for (SaveData_DrawnObject& record : orb) list.push_back(std::move(record));
    }
  }
  CarriedHome carriedHome;
  for (auto& [level, records] : elsewhere) {
    if (records.empty()) continue;
    // Each level gets one orb for all its records. If it cannot be made, only that level's rewards
    // are left out, and the loop goes on.
    std::optional<SaveData_DrawnObject> carried =
        services.makeCarriedHomeOrb ? services.makeCarriedHomeOrb(std::move(records)) : std::nullopt;
    if (!carried) {
      platform::EngineLog::LogError("[TimedEventOffer] The carried-home orb for " + level + " could not be made");
      continue;
    }
    carriedHome[level].push_back(std::move(*carried));
  }
  // A caller with its own set gets the files added and does the writing itself. Otherwise the
  // award is saved here, along with whatever was passed to be saved with it.
  if (into && services.addAwardTo) {
    services.addAwardTo(std::move(carriedHome), *into);
    for (const auto& [file, record] : with.Entries()) into->Add(file, record);
  } else if (services.saveAward) {
    services.saveAward(std::move(carriedHome), std::move(with));
  }
  // Comes after the award was handed over for saving. A repeated delivery returns earlier and does
  // not get here.
  if (services.afterAward) services.afterAward();
  return true;
}

}  // namespace ashvale
