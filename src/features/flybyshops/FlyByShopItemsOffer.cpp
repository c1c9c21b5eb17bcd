/*
 * Runs the offers shown as an orb in the home camp, and the one that sells single objects for
 * gems. Update counts the saved cooldown down and asks the owner for a generation; OnGenerated
 * then makes the offer active and creates the orb. The offer goes back to cooldown when the orb
 * leaves the screen or everything is bought. ViewState lives in memory only, while the cooldown,
 * the flagged items and the bought objects live in the save record, so a restart begins in
 * cooldown with the saved time left. Init must supply that record before an offer can be generated
 * or bought.
 */
#include "features/flybyshops/FlyByShopItemsOffer.h"

#include <exception>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/TestKillPoint.h"
#include "features/flybyshops/FlyByShopsServices.h"
#include "net/Logger.h"
#include "save/records/SaveData_Purchase.h"

namespace ashvale {
namespace {

// Event ids for raiseSystemEvent: the first goes out with the index of the bought item, the second
// with no value.
constexpr std::int32_t kOnFlyByShopItemPurchased = 36;
constexpr std::int32_t kOnFlyByShopAllItemsPurchased = 38;

Logger& ItemsLog() {
  static Logger& logger = Logger::Factory::Create("FlyByShopItemsOffer");
  return logger;
}

}  // namespace

// --- Items and IAP offers

bool FlyByShopOrbOffer::IsCurrentLocationValid() const {
  const FlyByShopsServices& services = _manager().Services();
  // A service that is not set counts as a "no", so without both of them no orb is made and no
  // generation starts.
  return services.inHomeCampArea && services.inHomeCampArea() && services.stateInLevel && services.stateInLevel();
}

float FlyByShopOrbOffer::RetryCooldown() const {
  const auto& misc = _manager().TuningMisc();
  return static_cast<float>(misc ? misc->FailedToFindItemRetryCooldownInS : 0);
}

void FlyByShopOrbOffer::OnLevelLoaded() {
  // The base step restarts the level-start wait that Update checks before its next generation.
  FlyByShopBaseOffer::OnLevelLoaded();
  // A scene change took the old orb with it.
  m_hasVisual = false;
  if (IsCurrentLocationValid() && ViewState == FlyByShopOfferState::Active) CreateVisual(true);
}

void FlyByShopOrbOffer::OnBeginSceneTransition() { RemoveVisual(); }

void FlyByShopOrbOffer::Update(float deltaTime, bool canActivate) {
  // HasSaveData must come first: Cooldown() below points into the save record and does no null
  // check of its own.
  if (!HasSaveData() || !IsDragonPowerUnlocked() || ViewState != FlyByShopOfferState::Cooldown) return;
  float& cooldown = *Cooldown();
  // The time runs on even where no offer may start, and may go below zero: 0.5 s left and a step
  // of 0.75 s give -0.25. The offer then starts on the first update that passes the other tests.
  cooldown -= deltaTime;
  if (cooldown > 0.0f || !canActivate || !IsCurrentLocationValid()) return;
  if (!_didFirstLevelLoad) {
    // The level-start wait gates only the first generation after a level load.
    const FlyByShopsServices& services = _manager().Services();
    const float now = services.realtimeSinceStartup ? services.realtimeSinceStartup() : 0.0f;
    // _canUpdateAfter is still 0 before any level has loaded, which blocks generation just as an
    // unfinished wait does.
    if (_canUpdateAfter <= 0.0f || now < _canUpdateAfter) return;
    _didFirstLevelLoad = true;
  }
  // The state changes before the request because the answer may come at once, and OnGenerated's
  // Active or Cooldown must not be overwritten. It also keeps later updates from asking again.
  ViewState = FlyByShopOfferState::GeneratingOffer;
  StartGeneration();
}

void FlyByShopOrbOffer::CreateVisual(bool useDestroyedPosition) {
  if (!IsCurrentLocationValid()) return;
  const FlyByShopsServices& services = _manager().Services();
  const std::string* prefab = Prefab();
  const std::optional<FlyByWorldPosition> at =
      useDestroyedPosition ? std::optional<FlyByWorldPosition>(_visualDestroyedAt) : std::nullopt;
  // The flag and the "visible" step follow only a successful creation, so RemoveVisual does not
  // ask for the removal of an orb that was never made.
  if (!prefab || prefab->empty() || !services.createOfferOrb || !services.createOfferOrb(*this, *prefab, at)) {
    OnVisualMissing();
    return;
  }
  m_hasVisual = true;
  SendStep("visible");
}

void FlyByShopOrbOffer::VisualDestroyed(const FlyByWorldPosition& position) {
  m_hasVisual = false;
  // Only an active offer gets its orb back in OnLevelLoaded, so only then is the position worth
  // keeping.
  if (ViewState == FlyByShopOfferState::Active) _visualDestroyedAt = position;
}

void FlyByShopOrbOffer::OnVisualOffScreen() {
  // The cooldown was filled in when the offer became active and Update leaves it alone outside
  // this state, so its full length starts to run here.
  ViewState = FlyByShopOfferState::Cooldown;
  m_hasVisual = false;
}

void FlyByShopOrbOffer::RemoveVisual() {
  if (!m_hasVisual) return;
  // Cleared before the service is called, so a nested call ends at the test above.
  m_hasVisual = false;
  const FlyByShopsServices& services = _manager().Services();
  if (services.removeOfferOrb) services.removeOfferOrb(*this);
}

// --- Items offer

FlyByShopItemsOffer::FlyByShopItemsOffer(FlyByShopOfferHost& manager) : FlyByShopOrbOffer(manager, FlyByShopFeature::ItemsOffer) {
  Offers.reserve(NUM_ITEMS_IN_OFFER);
  _scratchKeys.reserve(8);
}

void FlyByShopItemsOffer::Init(std::shared_ptr<SaveData_FlyByShop_ItemsOffer> saveData,
                               std::shared_ptr<FlyByShopFeatureConfig> featureConfig) {
  m_saveData = std::move(saveData);
  FeatureConfig = std::move(featureConfig);
  // Purchase uses the bubble without a null check and relies on it being made here.
  if (m_saveData && !m_saveData->PurchaseBubble) m_saveData->PurchaseBubble = std::make_shared<SaveData_PurchaseBubble>();
}

float* FlyByShopItemsOffer::Cooldown() { return &m_saveData->CooldownRemainingSeconds; }

const std::string* FlyByShopItemsOffer::Prefab() const {
  const auto& misc = _manager().TuningMisc();
  // Without tuning the result is null, which CreateVisual handles as an orb that could not be
  // made.
  return misc ? &misc->ItemsOfferPrefab : nullptr;
}

void FlyByShopItemsOffer::OnVisualMissing() { ItemsLog().Error("failed to create drawn object for flybyshops items offer"); }

void FlyByShopItemsOffer::StartGeneration() {
  // The callback holds a bare this, so the offer has to outlive the generation.
  _manager().GenerateItemsOffer(*this, [this](bool found) { OnGenerated(found); });
}

void FlyByShopItemsOffer::OnGenerated(bool found) {
  const FlyByShopsServices& services = _manager().Services();
  try {
    // The location is tested again because the player may have left the camp while the generation
    // ran.
    if (!found || !IsCurrentLocationValid()) {
      m_saveData->CooldownRemainingSeconds = RetryCooldown();
      ViewState = FlyByShopOfferState::Cooldown;
      return;
    }
    // Each activation ages the flagged items, then flags every offered item, bought or not.
    _scratchKeys.clear();
    // The keys are copied first because the loop below removes and changes entries of the same
    // dictionary.
    for (const auto& entry : m_saveData->FlaggedItems.Dictionary) _scratchKeys.push_back(entry.first);
    for (const std::string& key : _scratchKeys) {
      std::int32_t count = 0;
      m_saveData->FlaggedItems.Dictionary.TryGetValue(key, count);
      // A count of 3 becomes 2, then 1, and the third activation removes the entry.
      if (count - 1 < 1) {
        m_saveData->FlaggedItems.Dictionary.Remove(key);
      } else {
        m_saveData->FlaggedItems.Dictionary.Set(key, count - 1);
      }
    }
    // A cooldown of 0 later offers flags nothing (a 0 entry would exclude the item for good: entries
    // only age when an offer activates).
    const std::int32_t flagged = Config() ? Config()->FlaggedItemCooldown : 0;
    // Flagging comes after the ageing, so a new entry keeps its full count until the next
    // activation.
    for (const FlyByShopItemsOffer_Item& item : Offers)
      if (item.OfferItem && flagged > 0) m_saveData->FlaggedItems.Dictionary.Set(item.OfferItem->PrefabName, flagged);
    m_saveData->CooldownRemainingSeconds = static_cast<float>(Config() ? Config()->CooldownInSeconds : 0);
    _activatedAt = services.nowSynced ? services.nowSynced() : 0;
    ViewState = FlyByShopOfferState::Active;
    if (services.engineLog) {
      std::string names;
      for (const FlyByShopItemsOffer_Item& item : Offers)
        if (item.OfferItem) names += (names.empty() ? "" : ",") + item.OfferItem->PrefabName + (item.IsFree ? " (free)" : "");
      services.engineLog("FlyByShops: the items offer is active: " + names);
    }
    // The state is already Active here, so the "visible" step sent from CreateVisual carries the
    // content and the time left.
    CreateVisual(false);
    _manager().Save();
  } catch (const std::exception& exception) {
    // A failure anywhere above ends in the retry cooldown, so the offer does not stay in
    // GeneratingOffer, where Update does nothing.
    m_saveData->CooldownRemainingSeconds = RetryCooldown();
    ViewState = FlyByShopOfferState::Cooldown;
    if (services.recordException) services.recordException("FlyByShopsException", exception.what(), {});
  }
}

void FlyByShopItemsOffer::OnVisualOffScreen() {
  // Sent before the base step leaves Active, or the event would lose its content and time left.
  SendFunnelEvent("expire");
  FlyByShopOrbOffer::OnVisualOffScreen();
}

std::int32_t FlyByShopItemsOffer::Price(std::size_t index) const {
  if (index >= Offers.size() || !Offers[index].OfferItem) return 0;
  return Offers[index].OfferItem->FlyBy_ItemOffer_GemCost();
}

bool FlyByShopItemsOffer::Purchase(std::int32_t index) {
  if (!m_saveData || index < 0 || static_cast<std::size_t>(index) >= Offers.size()) return false;
  FlyByShopItemsOffer_Item& item = Offers[static_cast<std::size_t>(index)];
  if (item.Purchased || !item.OfferItem) return false;
  const FlyByShopsServices& services = _manager().Services();
  const std::int32_t price = Price(static_cast<std::size_t>(index));
  if (!item.IsFree) {
    if (!(services.canAffordGems && services.canAffordGems(price))) {
      if (services.showNotEnoughGems) services.showNotEnoughGems();
      return false;
    }
    // Nothing is granted before the charge succeeds; a missing charge service counts as a refusal.
    if (!services.chargeItemGems || !services.chargeItemGems(price, *item.OfferItem)) return false;
  }
  m_saveData->PurchaseBubble->AddItem(item.OfferItem->PrefabName, false);
  SendFunnelEvent("success", item.OfferItem->PrefabName, item.IsFree ? "free" : std::to_string(price));
  std::int32_t paidBefore = 0;
  // Counted before this item is marked, so it does not count itself. With two paid items in one
  // offer, the first finds 0 and raises PurchasesSinceLastFree, the second finds 1 and leaves it.
  for (const FlyByShopItemsOffer_Item& other : Offers)
    if (other.Purchased && !other.IsFree) ++paidBefore;
  item.Purchased = true;
  if (item.IsFree) {
    m_saveData->HasUsedFirstFree = true;
    m_saveData->PurchasesSinceLastFree = 0;
  } else if (paidBefore == 0) {
    // One more offer in which something was bought for gems.
    ++m_saveData->PurchasesSinceLastFree;
  }
  if (services.raiseSystemEvent) services.raiseSystemEvent(kOnFlyByShopItemPurchased, index);
  bool all = true;
  // An entry without an object cannot be bought above, so it keeps the offer from counting as sold
  // out.
  for (const FlyByShopItemsOffer_Item& other : Offers) all = all && other.Purchased;
  if (all) {
    if (services.raiseSystemEvent) services.raiseSystemEvent(kOnFlyByShopAllItemsPurchased, std::nullopt);
    RemoveVisual();
    ViewState = FlyByShopOfferState::Cooldown;
  }
  // The charge and the object in the saved bubble go to the player file in one save set.
  TestKillPoint::Reach("flyby_item_offer_charged");
  _manager().Save();
  return true;
}

void FlyByShopItemsOffer::BubbleRewards() {
  if (!m_saveData || !m_saveData->PurchaseBubble || m_saveData->PurchaseBubble->Items().empty()) return;
  const FlyByShopsServices& services = _manager().Services();
  if (services.dropBubble) services.dropBubble(*m_saveData->PurchaseBubble);
  _manager().Save();
}

void FlyByShopItemsOffer::SendFunnelEvent(const std::string& step, const std::string& itemId, const std::string& price) {
  const FlyByShopsServices& services = _manager().Services();
  if (!services.funnel || !m_saveData) return;
  std::map<std::string, std::string> fields;
  fields["type"] = "magic_merchant";
  fields["step"] = step;
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  fields["level"] = level ? *level : "null";
  if (ViewState == FlyByShopOfferState::Active) {
    std::string content = "{";
    for (std::size_t i = 0; i < Offers.size(); ++i) {
      if (!Offers[i].OfferItem) continue;
      // A size of 1 means only the opening brace is there, so the first entry gets no comma:
      // {a:5,b:7}.
      content += (content.size() > 1 ? "," : "") + Offers[i].OfferItem->PrefabName + ":" + std::to_string(Price(i));
    }
    fields["content"] = content + "}";
    // Duration plus start minus now: 300 + 1000 - 1100 leaves 200. A negative rest is left out of
    // the event.
    const std::int64_t left = (Config() ? Config()->OfferDurationInSeconds : 0) + _activatedAt -
                              (services.nowSynced ? services.nowSynced() : 0);
    if (left >= 0) fields["time_left"] = std::to_string(left);
  } else if (ViewState == FlyByShopOfferState::Cooldown && m_saveData->CooldownRemainingSeconds >= 0.0f) {
    fields["cooldown_timer"] = std::to_string(static_cast<std::int64_t>(m_saveData->CooldownRemainingSeconds));
  }
  if (!itemId.empty()) fields["item_id"] = itemId;
  if (!price.empty()) fields["price"] = price;
  services.funnel(fields);
}

}  // namespace ashvale
