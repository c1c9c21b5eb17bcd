/*
 * Keeps the catalogue of offer bundles and runs offers from trigger to expiry. Start builds the
 * catalogue, reads stored statuses and subscribes to a stat; a matching stat value drops a chest,
 * stores the offered state and starts a countdown, whose expiry stores the expired state and sends
 * an analytics event. bundleMap, bundleStatusMap and m_order describe the same ids and are rebuilt
 * together. The preferences hold separate records for a bundle: a status under k_statusPrefix plus
 * the id, and an offer state under the bare id.
 */
#include "economy/BundleService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/IGameStatsService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "core/DateTimeUtils.h"
#include "core/ITimerService.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// Makes ids comparable whatever their case. The unsigned char parameter matters, since tolower is
// undefined for negative char values other than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Asks HasService first, so a service that is not registered yields null, which the callers here
// test for.
template <class Service>
Service* Registered() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<Service>() ? &locator.GetService<Service>() : nullptr;
}

// An object item stands for one object.
BundleItem Object(const char* name) { return BundleItem(name, BundleItemType::IN_GAME_ITEM, 0); }

// An amount becomes repeated entries: Dragon_Pegasus_Nest with 3 adds three items, not one item
// with a count of 3. A count of 0 or less adds none.
void Repeat(std::vector<BundleItem>& items, const char* name, int count) {
  for (int i = 0; i < count; ++i) items.push_back(Object(name));
}

std::vector<BundleItem> Items(std::initializer_list<std::pair<const char*, int>> entries) {
  std::vector<BundleItem> items;
  for (const auto& [name, count] : entries) Repeat(items, name, count);
  return items;
}

// A catalogue bundle enabled by a rule: its lowered id, price, store pack, chest and countdown, and
// its items; the caller sets how it is enabled.
BundleData OfferBundle(const std::string& id, double seconds, std::vector<BundleItem> items,
                       BundlePurchaseType purchaseType, std::int32_t gemCost) {
  BundleData bundle;
  bundle.ID = Lower(id);
  bundle.Type = BundleType::ENABLE_BY_RULE;
  bundle.Config.PurchaseType = purchaseType;
  bundle.Config.GemCost = gemCost;
  bundle.Config.PremiumPackID = Lower(id);
  // The item id keeps the caller's spelling while ID and PremiumPackID are lowered:
  // TimedBundleChest_1 beside timedbundlechest_1.
  bundle.Config.InGameItemID = id;
  bundle.Config.ExpireSeconds = seconds;
  for (BundleItem& item : items) bundle.AddBundleItem(std::move(item));
  return bundle;
}

}  // namespace

BundleService::BundleService(BundleServiceHooks hooks) : m_hooks(std::move(hooks)) {}

BundleService::BundleService(std::function<IPersistencyService*()> preferences) {
  m_hooks.preferences = std::move(preferences);
}

void BundleService::Awake() {
  bundleMap.clear();
  bundleStatusMap.clear();
  m_order.clear();
}

// The status map is built from the ids in bundleMap, so the catalogue must come first. The stat
// subscription comes last, because a report that arrived earlier would find no bundles to match.
void BundleService::Start() {
  constructBundleMap();
  constructBundleStatusMap();
  constructStatListenerData();
}

// A hook that is set decides alone: if it answers null there is no fallback to the registered
// service, and callers must cope with null.
IPersistencyService* BundleService::Preferences() const {
  return m_hooks.preferences ? m_hooks.preferences() : Registered<IPersistencyService>();
}

ITimerService* BundleService::Timers() const {
  return m_hooks.timers ? m_hooks.timers() : Registered<ITimerService>();
}

void BundleService::SendOffersEvent(const std::string& offerType, const std::string& step, const std::string& chestId,
                                    double cooldown) const {
  if (m_hooks.sendOffersEvent) {
    m_hooks.sendOffersEvent(offerType, step, chestId, cooldown);
  } else {
    QVAnalyticsHelper::SendTimedBundleEvent(offerType, step, chestId, cooldown);
  }
}

// Adds or replaces a bundle; an empty id is ignored. The id is stored as given while GetBundle
// lowers its argument, so a bundle must come in with a lower-case id to be found.
void BundleService::AddBundle(const BundleData& bundle) {
  if (bundle.ID.empty()) return;
  // A replaced bundle keeps its place in m_order, so no id is listed twice.
  if (bundleMap.find(bundle.ID) == bundleMap.end()) m_order.push_back(bundle.ID);
  bundleMap[bundle.ID] = bundle;
  // With no preferences or no stored value the bundle counts as ACTIVE.
  const IPersistencyService* preferences = Preferences();
  const int status = preferences ? preferences->GetInt(k_statusPrefix + bundle.ID, static_cast<int>(BundleStatus::ACTIVE))
                                 : static_cast<int>(BundleStatus::ACTIVE);
  bundleStatusMap[bundle.ID] = static_cast<BundleStatus>(status);
}

std::optional<BundleData> BundleService::GetBundle(const std::string& id) const {
  if (id.empty()) return std::nullopt;
  const auto found = bundleMap.find(Lower(id));
  if (found == bundleMap.end()) return std::nullopt;
  return found->second;
}

// An empty or unknown id reads as EXPIRED, so it cannot pass for an active bundle.
BundleStatus BundleService::GetBundleStatus(const std::string& id) const {
  if (id.empty()) return BundleStatus::EXPIRED;
  const auto found = bundleStatusMap.find(Lower(id));
  return found == bundleStatusMap.end() ? BundleStatus::EXPIRED : found->second;
}

// Stores the status of a catalogued bundle and ignores other ids. The map is not written here;
// GetBundleStatus answers the new value once AddBundle or constructBundleStatusMap has read the
// preferences again.
void BundleService::SetBundleStatus(const std::string& id, BundleStatus status) {
  if (id.empty()) return;
  const std::string key = Lower(id);
  if (bundleMap.find(key) == bundleMap.end() || bundleStatusMap.find(key) == bundleStatusMap.end()) return;
  if (IPersistencyService* preferences = Preferences())
    preferences->SetInt(k_statusPrefix + key, static_cast<int>(status), PreferenceFlush::Later);
}

// Countdowns are resumed last because they go through the rebuilt m_order. The stat subscription
// is left alone, as its callback reads whatever catalogue is current.
void BundleService::RefreshBundleData() {
  constructBundleMap();
  constructBundleStatusMap();
  ResumeOfferCountdowns();
}

// The bundle is enabled when the k_statKey stat is reported as campStars: TimedBundleChest_2 is
// set up with 25 and lasts 3600 seconds, one hour.
void BundleService::AddTimedBundle(const std::string& id, double seconds, std::int32_t campStars,
                                   std::vector<BundleItem> items, BundlePurchaseType purchaseType,
                                   std::int32_t gemCost) {
  BundleData bundle = OfferBundle(id, seconds, std::move(items), purchaseType, gemCost);
  bundle.EnableConfig.EnableAction = BundleEnableAction::FALL_FROM_SKY;
  bundle.EnableConfig.EnableRuleType = BundleEnableRuleType::CAMP_STARS;
  bundle.EnableConfig.StatKey = k_statKey;
  bundle.EnableConfig.StatValue = campStars;
  AddBundle(bundle);
}

// StatKey is not set here, and the stat listener skips a rule whose key is empty.
void BundleService::AddManuallyTriggeredBundle(const std::string& id, double seconds, std::vector<BundleItem> items,
                                               BundlePurchaseType purchaseType, std::int32_t gemCost) {
  BundleData bundle = OfferBundle(id, seconds, std::move(items), purchaseType, gemCost);
  bundle.EnableConfig.EnableAction = BundleEnableAction::STATIC_ON_MAP;
  bundle.EnableConfig.EnableRuleType = BundleEnableRuleType::MANUALLY_TRIGGERED;
  bundle.EnableConfig.StatValue = 0;
  AddBundle(bundle);
}

// Rebuilds the catalogue from nothing. The order of the AddBundle calls becomes m_order, the order
// in which a stat report and a resume visit the bundles.
void BundleService::constructBundleMap() {
  bundleMap.clear();
  m_order.clear();
  const int spSeconds = m_hooks.starterPackExpirationTime ? m_hooks.starterPackExpirationTime()
                                                          : AshvaleAppConfig::STARTER_PACK_EXPIRATION_TIME();
  const int spGems =
      m_hooks.starterPackGemAmount ? m_hooks.starterPackGemAmount() : AshvaleAppConfig::STARTER_PACK_GEM_AMOUNT();

  // Starter bundles have their own type, so the stat listener, which takes ENABLE_BY_RULE bundles,
  // passes them over. Their ids go in without lowering.
  auto starter = [](const char* id) {
    BundleData bundle;
    bundle.ID = id;
    bundle.Type = BundleType::STARTER_BUNDLE;
    bundle.EnableConfig.EnableAction = BundleEnableAction::STATIC_ON_MAP;
    bundle.EnableConfig.EnableRuleType = BundleEnableRuleType::MANUALLY_TRIGGERED;
    return bundle;
  };

  BundleData pack = starter(AVConsts::BUNDLE__STARTER_PACK__ID);
  pack.Config.PurchaseType = BundlePurchaseType::IAP;
  pack.Config.PremiumPackID = AVConsts::BUNDLE__STARTER_PACK__PREMIUM_PACK_ID;
  pack.Config.ExpireSeconds = spSeconds;
  pack.Config.ExpiredBundleId = AVConsts::BUNDLE__STARTER_PACK_EXPIRED__ID;
  for (BundleItem& item : Items({{"Dragon_Crimson_Nest", 2}, {"GoldStorage_5", 1}, {"Dragon_Pegasus_Nest", 3}}))
    pack.AddBundleItem(std::move(item));
  // Gems are one item that carries the amount, unlike the objects above, which are repeated and
  // carry 0.
  pack.AddBundleItem(BundleItem("Premium_2_Root", BundleItemType::GEM, spGems));
  AddBundle(pack);

  BundleData expired = starter(AVConsts::BUNDLE__STARTER_PACK_EXPIRED__ID);
  for (BundleItem& item : Items({{"Bones 1", 4}, {"NullSkull1", 1}, {"NullSkull2", 1}}))
    expired.AddBundleItem(std::move(item));
  AddBundle(expired);

  BundleData gold = starter(AVConsts::BUNDLE__STARTER_PACK_GOLDCHEST__ID);
  for (BundleItem& item : Items({{"Magic_Coin_4_Root", 1}, {"Dragon_Pegasus_0", 1}, {"Dragon_Grass_Chest", 1}}))
    gold.AddBundleItem(std::move(item));
  if (AshvaleAppConfig::STARTER_PACK_ENABLED()) gold.AddBundleItem(Object("Gold_Vault_1"));
  AddBundle(gold);

  using P = BundlePurchaseType;
  AddTimedBundle("TimedBundleChest_1", 1200, 10,
                 Items({{"Dreamflower_5", 1}, {"Dragon_Grass_Nest", 4}, {"Dragon_Butterfly_1_Root", 1}, {"MonsterHouse_4", 1}}),
                 P::GEM, 100);
  AddTimedBundle("TimedBundleChest_2", 3600, 25,
                 Items({{"Green_Tree_4", 1}, {"Dragon_Green_Nest", 6}, {"Dragon_Pegasus_1_Root", 1}, {"ChestOfStones_1", 1}}),
                 P::GEM, 250);
  AddTimedBundle("TimedBundleChest_3", 900, 40,
                 Items({{"PileOfRiches_2", 1}, {"Dragon_Crimson_Nest", 4}, {"Dragon_Butterfly_1_Root", 1}, {"GoldStorage_5", 1}}),
                 P::GEM, 150);
  AddTimedBundle("TimedBundleChest_4", 540, 62,
                 Items({{"Dragon_Moon_0", 3}, {"Dragon_Rock_Nest", 4}, {"Dragon_Pegasus_1_Root", 1}, {"StoneStorage_5", 1}}),
                 P::GEM, 150);
  AddTimedBundle("TimedBundleChest_5", 2700, 95,
                 Items({{"Dragon_Skeleton_0", 3}, {"Dragon_Spotted_Nest", 4}, {"Dragon_Butterfly_2_Root", 1},
                        {"CloudyMountain_1", 1}}),
                 P::GEM, 250);
  AddTimedBundle("TimedBundleChest_6", 7200, 130,
                 Items({{"Dragon_Wood_0", 3}, {"Dragon_Sharp_Nest", 4}, {"Dragon_Pegasus_1_Root", 1}, {"Idol_Kattryx", 4}}),
                 P::GEM, 150);
  AddTimedBundle("TimedBundleChest_7", 660, 148,
                 Items({{"Dragon_Nature_0", 5}, {"Dragon_Tribal_Nest", 4}, {"Dragon_MidasDuck_2_Root", 1},
                        {"Idol_Gromblin", 4}}),
                 P::GEM, 300);
  AddTimedBundle("TimedBundleChest_8", 1500, 176,
                 Items({{"Dragon_Sun_0", 3}, {"Dragon_Cosmos_Nest", 5}, {"Dragon_MidasDuck_2_Root", 1},
                        {"Mystery_Egg_1_Nest", 3}}),
                 P::GEM, 250);
  // Shared by two bundles; the vector is passed by value, so each bundle gets its own copy.
  const std::vector<BundleItem> ninth =
      Items({{"Dragon_Ice_0", 3}, {"Dragon_Sentinal_Nest", 1}, {"Dragon_Life_2_Root", 1}, {"Fallen_Star_4", 1}});
  AddTimedBundle("TimedBundleChest_9", 12000, 201, ninth, P::GEM, 400);
  AddManuallyTriggeredBundle("remotetimedbundle_test", 120000, ninth, P::GEM, 150);
  AddManuallyTriggeredBundle("baby_dragons_3", 259200,
                             Items({{"Dragon_Terra_1_Root", 1}, {"Dragon_Blaze_1_Root", 1}, {"Dragon_Zephyr_1_Root", 1},
                                    {"Dragon_River_1_Root", 1}, {"Dragon_Jungle_1_Root", 1}, {"Dragon_Terra_Nest", 1},
                                    {"Dragon_Blaze_Nest", 1}, {"Dragon_Zephyr_Nest", 1}, {"Dragon_River_Nest", 1},
                                    {"Dragon_Jungle_Nest", 1}}),
                             P::IAP, 0);
}

void BundleService::constructBundleStatusMap() {
  bundleStatusMap.clear();
  const IPersistencyService* preferences = Preferences();
  for (const auto& [id, bundle] : bundleMap) {
    const int status = preferences ? preferences->GetInt(k_statusPrefix + id, static_cast<int>(BundleStatus::ACTIVE))
                                   : static_cast<int>(BundleStatus::ACTIVE);
    bundleStatusMap[id] = static_cast<BundleStatus>(status);
  }
}

// m_tracking keeps repeated Start calls from subscribing twice. It is set after the service is
// found, so a Start that came too early can be repeated. The callback holds this, so the object
// must outlive the subscription.
void BundleService::constructStatListenerData() {
  if (m_tracking) return;
  IGameStatsService* stats = m_hooks.stats ? m_hooks.stats() : Registered<IGameStatsService>();
  if (!stats) return;
  m_tracking = true;
  stats->TrackStat(k_statKey, [this](const std::string& key, std::int32_t value) { statValueChangeListener(key, value); });
}

// With iapChests false, a premium state of 1 and a report of 25 under k_statKey, the match is
// timedbundlechest_2, a GEM bundle, which is stored as offered and given a 3600 second countdown.
void BundleService::statValueChangeListener(const std::string& key, std::int32_t value) {
  const bool iapChests =
      m_hooks.timedBundleChestsEnabled ? m_hooks.timedBundleChestsEnabled() : AshvaleAppConfig::TIMED_BUNDLE_CHESTS_ENABLED();
  const int premiumState = m_hooks.premiumTimedBundleChestsState ? m_hooks.premiumTimedBundleChestsState()
                                                                 : AshvaleAppConfig::PREMIUM_TIMED_BUNDLE_CHESTS_STATE();
  if ((!iapChests && premiumState == 0) || bundleMap.empty()) return;
  // One purchase type is served per report; IAP wins when both settings are on.
  const BundlePurchaseType wanted = iapChests ? BundlePurchaseType::IAP : BundlePurchaseType::GEM;
  // The loop runs over a copy of the ids, looks each one up again and copies the bundle, so a
  // dropChest hook that changes the catalogue cannot invalidate what is in use here.
  for (const std::string& id : std::vector<std::string>(m_order)) {
    const auto found = bundleMap.find(id);
    if (found == bundleMap.end()) continue;
    const BundleData bundle = found->second;
    if (bundle.Type != BundleType::ENABLE_BY_RULE) continue;
    const BundleEnableConfig& rule = bundle.EnableConfig;
    // The match is on equality: a report of 26 does not enable a rule for 25.
    if (rule.StatKey.empty() || rule.StatKey != key || rule.StatValue != value) continue;
    if (bundle.Config.PurchaseType != wanted) continue;
    platform::EngineLog::Log("---- ENABLE ----- " + bundle.ID + " [" + key + " =  " + std::to_string(value) + "]");
    if (rule.EnableAction == BundleEnableAction::FALL_FROM_SKY && m_hooks.dropChest) m_hooks.dropChest(bundle);
    if (IPersistencyService* preferences = Preferences())
      preferences->SetInt(bundle.ID, k_stateOffered, PreferenceFlush::Later);
    StartBundleTimer(bundle.ID, true);
  }
}

// The id must be in its stored form, as it is looked up without lowering. An unknown id or a
// missing timer service starts nothing.
void BundleService::StartBundleTimer(const std::string& id, bool listen) {
  if (id.empty()) return;
  const auto found = bundleMap.find(id);
  if (found == bundleMap.end()) return;
  ITimerService* timers = Timers();
  if (!timers) return;
  // Fractions of a second are dropped: 90.7 becomes 90.
  const double seconds = std::trunc(found->second.Config.ExpireSeconds);
  timers->AddTimer(TimerData(found->second.ID, DateTimeUtils::DeviceUtcNow(), seconds, false), TimerStart::Yes);
  if (listen) {
    platform::EngineLog::Log(">>>>>>>>>>>>> ADd listener > " + id);
    // The check keeps a repeated start from adding a second listener for the same expiry.
    if (!timers->HasListener(found->second.ID)) {
      timers->AddListener(found->second.ID,
                          [this](const std::string& timerId, double duration, double remaining, EnumTimerStatus status) {
                            timerListener(timerId, duration, remaining, static_cast<std::int32_t>(status));
                          });
    }
  }
  platform::EngineLog::Log(">>>>>>>>>>>>> StartBundleTimer > " + id);
}

void BundleService::StopBundleTimer(const std::string& id) {
  if (id.empty()) return;
  if (ITimerService* timers = Timers(); timers && timers->GetTimer(id)) timers->StopTimer(id);
  platform::EngineLog::Log(">>>>>>>>>>>>> StopBundleTimer > " + id);
}

void BundleService::timerListener(const std::string& id, double /*duration*/, double /*remainingTime*/,
                                  std::int32_t status) {
  if (status != static_cast<std::int32_t>(EnumTimerStatus::EXPIRED)) return;
  if (IPersistencyService* preferences = Preferences())
    preferences->SetInt(id, k_stateExpired, PreferenceFlush::Later);
  ITimerService* timers = Timers();
  // The timer is read before StopBundleTimer below, so the event gets the remaining time as it
  // stood before the stop; with no timer it carries 0.
  const std::optional<TimerData> timer = timers ? timers->GetTimer(id) : std::nullopt;
  // Ids that begin with starter_pack are reported under that one name; others send their own id.
  const bool starterPack = id.starts_with("starter_pack");
  SendOffersEvent(starterPack ? "starter_pack" : "timed_bundle", "expired", starterPack ? "starter_pack" : id,
                  timer ? timer->RemainingTime : 0.0);
  StopBundleTimer(id);
}

// Reconnects stored offers to their timers. One that expired with its state still offered goes
// through timerListener now, and a running one without a listener gets one.
void BundleService::ResumeOfferCountdowns() {
  ITimerService* timers = Timers();
  const IPersistencyService* preferences = Preferences();
  if (!timers || !preferences) return;
  for (const std::string& id : m_order) {
    // timerListener stores k_stateExpired, so an expiry already handled fails this test and is not
    // reported again on the next refresh.
    if (preferences->GetInt(id, 0) != k_stateOffered) continue;
    const std::optional<TimerData> timer = timers->GetTimer(id);
    if (!timer) continue;
    if (timer->Status == EnumTimerStatus::EXPIRED) {
      timerListener(id, timer->Duration, 0.0, static_cast<std::int32_t>(EnumTimerStatus::EXPIRED));
    } else if (timer->Status == EnumTimerStatus::STARTED && !timers->HasListener(id)) {
      timers->AddListener(id, [this](const std::string& timerId, double duration, double remaining, EnumTimerStatus status) {
        timerListener(timerId, duration, remaining, static_cast<std::int32_t>(status));
      });
    }
  }
}

// 0 stands for no stored state, and is also the answer without preferences.
int BundleService::OfferState(const std::string& id) const {
  const IPersistencyService* preferences = Preferences();
  return preferences ? preferences->GetInt(Lower(id), 0) : 0;
}

void BundleService::CountPurchase(const std::string& id) {
  IPersistencyService* preferences = Preferences();
  if (!preferences || id.empty()) return;
  const std::string key = Lower(id) + k_purchaseCountSuffix;
  const int count = preferences->GetInt(key, 0);
  // Counting stops at INT32_MAX, where adding 1 would overflow.
  if (count < INT32_MAX) preferences->SetInt(key, count + 1, PreferenceFlush::Later);
}

// Goes by the stored offer state, not by the catalogue or the bundle status. Without preferences
// nothing is purchasable.
bool BundleService::IsBundlePurchasable(const std::optional<BundleData>& bundle) const {
  if (!bundle) return false;
  const IPersistencyService* preferences = Preferences();
  if (!preferences) return false;
  const std::string id = Lower(bundle->ID);
  const int state = preferences->GetInt(id, 0);
  if (state == k_stateOffered) return true;
  // A bought bundle stays purchasable while its count is below k_repeatPurchases; on reaching that
  // number the answer turns false.
  return state == k_stateBought && preferences->GetInt(id + k_purchaseCountSuffix, 0) < k_repeatPurchases;
}

}  // namespace ashvale
