/*
 * Holds the level-start wait and unlock test common to the fly-by offers, and runs the set offer,
 * which sells one more piece of a single kind under a parachute. Update drives a state kept in the
 * save record: Cooldown leads to GeneratingOffer, OnGenerated answers with Active or a retry
 * cooldown, and expiry or purchase ends in EnterCooldownState. The record stores only the prefab
 * name of the offered object, and Resolve turns it into m_definition, so the two must change
 * together. Init comes first, as most private steps use the record without a null check. Analytics
 * events read the current state, so they have to be sent before that state is cleared.
 */
#include "features/flybyshops/FlyByShopSetOffer.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/TestKillPoint.h"
#include "features/flybyshops/FlyBySetOfferBoard.h"
#include "features/flybyshops/FlyByShopsServices.h"
#include "net/Logger.h"
#include "save/records/SaveData_FlyByShops.h"

namespace ashvale {

// --- Base

void FlyByShopBaseOffer::OnLevelLoaded() {
  // The set offer uses this flag to run OnFirstUpdate once after a load; the orb offers use it to
  // note that the level-start wait has passed.
  _didFirstLevelLoad = false;
  const FlyByShopsServices& services = _manager().Services();
  const float now = services.realtimeSinceStartup ? services.realtimeSinceStartup() : 0.0f;
  // A load at 100 s with a level cooldown of 30 s allows generation from 130 s on. The value stays
  // 0 until a first load, and the updates read 0 as "not yet".
  _canUpdateAfter = now + static_cast<float>(Config() ? Config()->LevelCooldownInSeconds : 0);
}

std::int32_t FlyByShopBaseOffer::DragonPowerUnlockRequirement() const { return Config() ? Config()->DragonPowerUnlock : 0; }

bool FlyByShopBaseOffer::IsDragonPowerUnlocked() const {
  const FlyByShopsServices& services = _manager().Services();
  // A missing power service counts as 0, which is enough only when the requirement is 0 or less,
  // as it is without a config.
  return (services.campDragonPower ? services.campDragonPower() : 0) >= DragonPowerUnlockRequirement();
}

// --- Set offer

FlyByShopSetOffer::FlyByShopSetOffer(FlyByShopOfferHost& manager) : FlyByShopBaseOffer(manager) { _scratchKeys.reserve(8); }

void FlyByShopSetOffer::Init(std::shared_ptr<SaveData_FlyByShop_SetOffer> saveData, FlyBySetOfferLocation location,
                             std::shared_ptr<FlyByShopFeatureConfig> featureConfig) {
  _location = location;
  FeatureConfig = std::move(featureConfig);
  m_saveData = std::move(saveData);
  // Without a record the offer stays idle: Update and Purchase test for null and return.
  if (!m_saveData) return;
  // The free first offer is given in the camp only.
  if (_location == FlyBySetOfferLocation::Event) m_saveData->HasUsedFirstFree = true;
  // This runs before Resolve because a finished event clears the stored prefab, and Resolve should
  // look up only what is left.
  CheckForNewEvent();
  Resolve();
  // A generation cut off by quitting is forgotten; the cooldown left stays.
  if (m_saveData->State == FlyByShopOfferState::GeneratingOffer) m_saveData->State = FlyByShopOfferState::Cooldown;
}

void FlyByShopSetOffer::Resolve() {
  const std::string prefab = m_saveData ? m_saveData->ActiveOfferPrefab.value_or(std::string()) : std::string();
  const FlyByShopsServices& services = _manager().Services();
  // An empty name, or no definition service, leaves m_definition null; Purchase then refuses and
  // Price gives 0.
  m_definition = !prefab.empty() && services.definition ? services.definition(prefab) : nullptr;
}

bool FlyByShopSetOffer::IsCurrentLocationValid() const {
  const FlyByShopsServices& services = _manager().Services();
  // An event offer needs an event level and a camp offer the home camp; in both cases the level
  // must also be running.
  const bool place = _location == FlyBySetOfferLocation::Event ? services.isEventLevel && services.isEventLevel()
                                                               : services.inHomeCampArea && services.inHomeCampArea();
  return place && services.stateInLevel && services.stateInLevel();
}

void FlyByShopSetOffer::CheckForNewEvent() {
  const FlyByShopsServices& services = _manager().Services();
  const std::string* levelId = services.currentEventLevelId ? services.currentEventLevelId() : nullptr;
  // The home level counts as no event, just like a null id.
  if (levelId && *levelId != "Level_Home") {
    if (m_saveData->EventLevelId != *levelId) m_saveData->EventLevelId = *levelId;
    return;
  }
  // A stored id with no event running means the event has ended. ResetData empties the id, so the
  // reset happens once and not on each update.
  if (m_saveData->EventLevelId && !m_saveData->EventLevelId->empty()) ResetData();
}

void FlyByShopSetOffer::ResetData() {
  // Goes first, while the record still describes the old offer, so the "disappear" event can name
  // its content.
  RemoveParachute();
  m_saveData->EventLevelId = std::string();
  m_saveData->FlaggedItems.Dictionary.Clear();
  m_saveData->CooldownRemainingSeconds = static_cast<float>(Config() ? Config()->CooldownInSeconds : 0);
  m_saveData->ActiveOfferPrefab = std::string();
  m_saveData->ActiveOfferCellX = 0;
  m_saveData->ActiveOfferCellY = 0;
  m_saveData->State = FlyByShopOfferState::Cooldown;
  m_definition.reset();
  _manager().Save();
}

void FlyByShopSetOffer::Update(float deltaTime) {
  if (!m_saveData || !IsDragonPowerUnlocked()) return;
  // After a load an active offer needs its parachute back, or has to be ended if its time ran out
  // meanwhile.
  if (!_didFirstLevelLoad) {
    OnFirstUpdate();
    _didFirstLevelLoad = true;
  }
  CheckForNewEvent();
  const FlyByShopsServices& services = _manager().Services();
  switch (m_saveData->State) {
    case FlyByShopOfferState::Active: {
      const std::int64_t now = services.nowSynced ? services.nowSynced() : 0;
      // The end second itself already counts as expired.
      if (now < m_saveData->ActiveOfferEndtimeSeconds) return;
      // With a parachute the expiry follows once it has flown off.
      if (!m_hasParachute) {
        EnterCooldownState(true);
      } else if (services.floatParachuteAway) {
        // The state stays Active while the parachute flies off, so this is asked again on each
        // update until OnVisualOffscreen starts the cooldown.
        services.floatParachuteAway(*this);
      }
      return;
    }
    case FlyByShopOfferState::Cooldown: {
      m_saveData->CooldownRemainingSeconds -= deltaTime;
      // The cooldown may run below zero while the wait or the location holds the offer back;
      // generation then starts on the first update that passes both.
      if (m_saveData->CooldownRemainingSeconds > 0.0f || _canUpdateAfter <= 0.0f) return;
      const float now = services.realtimeSinceStartup ? services.realtimeSinceStartup() : 0.0f;
      if (now < _canUpdateAfter || !IsCurrentLocationValid()) return;
      StartGeneration();
      return;
    }
    case FlyByShopOfferState::GeneratingOffer: return;
  }
}

void FlyByShopSetOffer::OnFirstUpdate() {
  const FlyByShopsServices& services = _manager().Services();
  const std::int32_t power = services.campDragonPower ? services.campDragonPower() : 0;
  if (power < DragonPowerUnlockRequirement() || !IsCurrentLocationValid()) return;
  if (m_saveData->State != FlyByShopOfferState::Active) return;
  const std::int64_t now = services.nowSynced ? services.nowSynced() : 0;
  if (now < m_saveData->ActiveOfferEndtimeSeconds) {
    if (services.engineLog)
      services.engineLog(std::string("FlyByShops: the ") + (_location == FlyBySetOfferLocation::Camp ? "camp" : "event") +
                         " set offer is still active: " + m_saveData->ActiveOfferPrefab.value_or(std::string()));
    // No fly-in here, as the offer was already active before the load.
    CreateParachute(false);
  } else {
    EnterCooldownState(true);
  }
}

void FlyByShopSetOffer::StartGeneration() {
  // Set before the request, since an immediate answer sets the next state in OnGenerated and must
  // not be overwritten.
  m_saveData->State = FlyByShopOfferState::GeneratingOffer;
  _manager().GenerateSetOffer(*this, [this](bool found) { OnGenerated(found); });
}

void FlyByShopSetOffer::OnGenerated(bool found) {
  const FlyByShopsServices& services = _manager().Services();
  try {
    // The location is tested again, as the player may have moved on while the generation ran.
    if (found && IsCurrentLocationValid()) {
      const std::int64_t now = services.nowSynced ? services.nowSynced() : 0;
      // The end is stored as a point in time, not as time left: 1000 plus a duration of 600 gives
      // 1600. It therefore keeps approaching while the game is closed.
      m_saveData->ActiveOfferEndtimeSeconds = static_cast<std::int32_t>(now + (Config() ? Config()->OfferDurationInSeconds : 0));
      m_saveData->State = FlyByShopOfferState::Active;
      // Each offer that becomes active ages the flagged items by one.
      _scratchKeys.clear();
      // The keys are copied because the loop changes the dictionary it would otherwise be walking
      // through.
      for (const auto& entry : m_saveData->FlaggedItems.Dictionary) _scratchKeys.push_back(entry.first);
      for (const std::string& key : _scratchKeys) {
        std::int32_t count = 0;
        m_saveData->FlaggedItems.Dictionary.TryGetValue(key, count);
        // A count of 2 becomes 1, and a count of 1 is removed. The new offer's own prefab is not
        // flagged here, only when it expires unbought.
        if (count - 1 < 1) {
          m_saveData->FlaggedItems.Dictionary.Remove(key);
        } else {
          m_saveData->FlaggedItems.Dictionary.Set(key, count - 1);
        }
      }
      if (services.engineLog)
        services.engineLog(std::string("FlyByShops: the ") + (_location == FlyBySetOfferLocation::Camp ? "camp" : "event") +
                           " set offer is active: " + m_saveData->ActiveOfferPrefab.value_or(std::string()) + " over cell " +
                           std::to_string(m_saveData->ActiveOfferCellX) + "," + std::to_string(m_saveData->ActiveOfferCellY));
      // Comes after the state and end time are set, so the "visible" event includes the time left.
      CreateParachute(true);
    } else {
      const auto& misc = _manager().TuningMisc();
      // Finding nothing uses the retry cooldown from the misc tuning in place of the offer's
      // normal one.
      m_saveData->CooldownRemainingSeconds = static_cast<float>(misc ? misc->FailedToFindItemRetryCooldownInS : 0);
      m_saveData->State = FlyByShopOfferState::Cooldown;
    }
  } catch (const std::exception& exception) {
    const auto& misc = _manager().TuningMisc();
    m_saveData->CooldownRemainingSeconds = static_cast<float>(misc ? misc->FailedToFindItemRetryCooldownInS : 0);
    m_saveData->State = FlyByShopOfferState::Cooldown;
    if (services.recordException) services.recordException("FlyByShopsException", exception.what(), {});
    return;
  }
  _manager().Save();
}

void FlyByShopSetOffer::SetupOffer(const std::shared_ptr<const ashvale::MatchObjectDefinition>& definition,
                                   std::optional<FlyByGridCell> cell) {
  // OnGenerated shows whatever is stored here, so this must run before a successful answer is
  // given. Without a cell the earlier coordinates stay, which are 0,0 after a cooldown or reset.
  m_saveData->ActiveOfferPrefab = definition ? definition->PrefabName : std::string();
  if (cell) {
    m_saveData->ActiveOfferCellX = cell->x;
    m_saveData->ActiveOfferCellY = cell->y;
  }
  Resolve();
}

void FlyByShopSetOffer::CreateParachute(bool flyIn) {
  // Removing the old one first keeps it to one parachute per offer.
  RemoveParachute();
  if (!IsCurrentLocationValid()) return;
  const auto& misc = _manager().TuningMisc();
  const FlyByShopsServices& services = _manager().Services();
  // If none can be made, m_hasParachute stays false and Update ends the offer directly when its
  // time is up.
  if (!misc || !services.createParachute || !services.createParachute(*this, misc->SetOfferPrefab, flyIn)) return;
  m_hasParachute = true;
  SendFunnelEvent("visible");
}

void FlyByShopSetOffer::RemoveParachute() {
  if (!m_hasParachute) return;
  // Cleared before the service call, so a nested call returns at once and "disappear" is sent once
  // per parachute.
  m_hasParachute = false;
  const FlyByShopsServices& services = _manager().Services();
  if (services.removeParachute) services.removeParachute(*this);
  SendFunnelEvent("disappear");
}

void FlyByShopSetOffer::EnterCooldownState(bool expired, bool save) {
  // The removal and the "expire" event come before the fields are cleared, because both events
  // read the offer from them.
  RemoveParachute();
  if (expired) {
    SendFunnelEvent("expire");
    const FlyByShopsServices& services = _manager().Services();
    if (services.engineLog)
      services.engineLog(std::string("FlyByShops: the ") + (_location == FlyBySetOfferLocation::Camp ? "camp" : "event") +
                         " set offer expired: " + m_saveData->ActiveOfferPrefab.value_or(std::string()));
    const std::string prefab = m_saveData->ActiveOfferPrefab.value_or(std::string());
    // A cooldown of 0 later offers flags nothing (a 0 entry would never age out).
    const std::int32_t flagged = Config() ? Config()->FlaggedItemCooldown : 0;
    // Only an expired offer is flagged; a bought one may be offered again without ageing first.
    if (!prefab.empty() && flagged > 0) m_saveData->FlaggedItems.Dictionary.Set(prefab, flagged);
  }
  m_saveData->CooldownRemainingSeconds = static_cast<float>(Config() ? Config()->CooldownInSeconds : 0);
  m_saveData->ActiveOfferPrefab = std::string();
  m_saveData->ActiveOfferCellX = 0;
  m_saveData->ActiveOfferCellY = 0;
  m_saveData->State = FlyByShopOfferState::Cooldown;
  m_definition.reset();
  // Purchase passes save as false, so that the cooldown is written together with the wallet and
  // the orb.
  if (save) _manager().Save();
}

void FlyByShopSetOffer::OnVisualOffscreen() {
  // Expired; entering the cooldown removes the parachute.
  EnterCooldownState(true);
}

std::optional<std::int32_t> FlyByShopSetOffer::OwnedOnBoard(std::int32_t limit) const {
  const FlyByShopsServices& services = _manager().Services();
  IFlyBySetOfferBoard* board = services.board ? services.board() : nullptr;
  // No value means the count is unknown, which callers must keep apart from a count of 0.
  if (!board || !m_definition) return std::nullopt;
  const std::optional<std::int32_t> count = board->CopyObjects(*m_definition);
  if (!count) return std::nullopt;
  std::int32_t owned = 0;
  // Objects without a cell are not counted, and the loop stops at the limit: with a limit of 3 and
  // ten placed pieces the result is 3.
  for (std::size_t i = 0; i < static_cast<std::size_t>(*count) && owned < limit; ++i)
    if (board->CellOf(i)) ++owned;
  return owned;
}

// Init marks the free offer as used for events, so this can be true only for the camp.
bool FlyByShopSetOffer::IsFree() const { return m_saveData && !m_saveData->HasUsedFirstFree; }

std::int32_t FlyByShopSetOffer::Price() const {
  if (!m_definition) return 0;
  return _location == FlyBySetOfferLocation::Event ? m_definition->FlyBy_SetOffer_EventGemCost()
                                                   : m_definition->FlyBy_SetOffer_CampGemCost();
}

bool FlyByShopSetOffer::Purchase() {
  if (!m_saveData || !m_definition || m_saveData->State != FlyByShopOfferState::Active) return false;
  const FlyByShopsServices& services = _manager().Services();
  const std::int32_t price = Price();
  // Read once up front, because HasUsedFirstFree changes further down while the refund still
  // depends on the answer.
  const bool free = IsFree();
  if (!free && !(services.canAffordGems && services.canAffordGems(price))) {
    if (services.showNotEnoughGems) services.showNotEnoughGems();
    return false;
  }
  // The charge first: a refused charge makes no orb. Neither is saved before the one save set below,
  // so an orb that cannot be made gives the gems back before anything is written.
  const auto definition = m_definition;
  // A missing charge service counts as a refusal.
  if (!free && (!services.chargeGems || !services.chargeGems(price, *definition))) {
    if (services.engineError)
      services.engineError("FlyByShops: the set offer's charge of " + std::to_string(price) + " gems for " +
                           definition->PrefabName + " was refused; no orb is made");
    return false;
  }
  TestKillPoint::Reach("flyby_set_offer_paid");
  if (!services.createOrb || !services.createOrb(*definition)) {
    // A free offer took no gems, so it gives none back. The offer stays active and can be tried
    // again.
    if (!free && services.refundGems) services.refundGems(price);
    if (services.engineError)
      services.engineError("FlyByShops: no orb of the set offer's " + definition->PrefabName +
                           " could be made; nothing is charged");
    return false;
  }
  // Must come before the next two steps: setting HasUsedFirstFree would turn the reported "free"
  // into a price, and the cooldown clears the definition that item_id and price need.
  SendFunnelEvent("success");
  if (free) m_saveData->HasUsedFirstFree = true;
  // Not expired, so the prefab is not flagged, and not saved yet, because savePurchase below does
  // that.
  EnterCooldownState(false, false);
  // Between the charge and the one save set of the wallet, the orb and the cooldown.
  TestKillPoint::Reach("flyby_set_offer_charged");
  if (services.savePurchase) services.savePurchase();
  return true;
}

void FlyByShopSetOffer::SendFunnelEvent(const std::string& step) {
  const FlyByShopsServices& services = _manager().Services();
  if (!services.funnel || !m_saveData) return;
  std::map<std::string, std::string> fields;
  fields["type"] = "parchute";
  fields["step"] = step;
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  fields["level"] = level ? *level : "null";
  if (m_saveData->State == FlyByShopOfferState::Cooldown && m_saveData->CooldownRemainingSeconds >= 0.0f)
    fields["cooldown_timer"] = std::to_string(static_cast<std::int64_t>(m_saveData->CooldownRemainingSeconds));
  if (m_saveData->State == FlyByShopOfferState::Active) {
    // An end at 1600 and a clock at 1450 report 150; once the end has passed, the field is left
    // out.
    const std::int64_t left = m_saveData->ActiveOfferEndtimeSeconds - (services.nowSynced ? services.nowSynced() : 0);
    if (left >= 0) fields["time_left"] = std::to_string(left);
  }
  // Price ignores the free offer, so the word "free" is chosen here.
  const std::string price = IsFree() ? "free" : std::to_string(Price());
  if (m_definition) fields["content"] = m_definition->PrefabName + ":" + price;
  if (step == "success" && m_definition) {
    fields["item_id"] = m_definition->PrefabName;
    fields["price"] = price;
  }
  services.funnel(fields);
}

}  // namespace ashvale
