/*
 * Runs a track on which collected sparks become wishes, wishes unlock rewards, and the unlocked
 * rewards are bought together as one chest. Init reads the configuration and must come before
 * OnLoad, which joins it with the player's saved record or turns the feature off. From then on
 * wishes pass through SetWishProgress, which reports new levels and starts the chest's wait. A
 * purchase hands the contents to the services, starts a new track and raises the chest count that
 * opens tier upgrades. Methods share m_record and m_config and reach the rest of the game through
 * m_services, whose entries may be empty.
 */
#include "features/daily/DragonShrineManager.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <utility>

#include "net/Logger.h"
#include "net/SignedServiceSettings.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// Lists one name per object, so an amount of 2 gives its name twice and an amount of zero or less
// gives none. The bonus counts as one object under its template's name; its rolled loot is not
// listed. Rewards A x2 and B x1 with a bonus C give A, A, B, C.
std::vector<std::string> DragonShrineChestContents::ObjectNames() const {
  std::vector<std::string> names;
  for (const auto& [name, amount] : rewards)
    for (std::int32_t i = 0; i < amount; ++i) names.push_back(name);
  if (bonus) names.push_back(bonus->templateName);
  return names;
}

DragonShrineManager::DragonShrineManager(DragonShrineServices services)
    : m_services(std::move(services)), m_alive(std::make_shared<DragonShrineManager*>(this)) {}

// Callbacks handed to services hold a weak pointer to m_alive and check both it and the pointer
// inside. Clearing the inner pointer also stops a callback that has already locked it but not yet
// used the manager.
DragonShrineManager::~DragonShrineManager() { *m_alive = nullptr; }

Logger& DragonShrineManager::_log() {
  static Logger& logger = Logger::Factory::Create<DragonShrineManager>();
  return logger;
}

void DragonShrineManager::Init() {
  std::optional<nlohmann::ordered_json> entry = m_services.kvData ? m_services.kvData() : std::nullopt;
  if (!entry) {
    // A start without the store's answer (offline, or a store without the entry) is not a fault of
    // the game: a warning, as the other features of the store write it.
    _log().Warn("Could not initialize Dragon Shrine! No KVStore Data");
    return;
  }
  DragonShrineData::Imported imported = DragonShrineData::Import(*entry);
  // Problems found by the import are only reported here; the imported data is kept all the same.
  // Whether it can be used is decided in OnLoad.
  for (const std::string& problem : imported.problems) _log().Error("Dragon Shrine configuration: " + problem);
  m_config = std::move(imported.data);
}

void DragonShrineManager::OnLoad(const std::optional<QVSyncObject>& saved) {
  // An empty reason means the configuration can be used; anything else switches the feature off.
  const std::string whyNot = m_config ? DragonShrineData::WhyNotUsable(*m_config) : "no configuration";
  if (!whyNot.empty()) {
    // The feature stays off on a fresh record; the player's own goes back into every save unchanged.
    platform::EngineLog::Log("Dragon Shrine is off: " + whyNot);
    m_featureEnabled = false;
    m_record = SaveData_DragonShrine();
    m_keptRecord = saved;
    m_decisionEggLookup.clear();
    return;
  }
  m_featureEnabled = true;
  // From here the live record is the one to save, so a copy kept from an earlier load while off
  // must go.
  m_keptRecord.reset();
  m_record = saved ? SaveData_DragonShrine(*saved) : SaveData_DragonShrine();
  // The order matters: the record must be in place because the lists are filled for its tier.
  UpdateRewardSaveData();
  // Starts the comparison level at what the saved wishes already reached. Otherwise the first wish
  // after a load would report old rewards as newly unlocked.
  m_currentShrineRewardLevel = Level();
  GetTeaserImage();
  m_decisionEggLookup.clear();
  // Both names count from 1, not 0, so each template name leads to the sheet with the same number.
  for (std::int32_t k = 1; k <= DECISION_EGG_TIER_COUNT; ++k)
    m_decisionEggLookup[kDecisionEggPrefix + std::to_string(k)] = mDecisionEggDataObjectName + std::to_string(k);
  platform::EngineLog::Log("Dragon Shrine is on at tier " + std::to_string(CurrentShrineTier()) + " with " +
              std::to_string(WishCount()) + " wishes");
}

// While the feature is off, the stored record is returned as it was loaded, so a start without a
// usable configuration does not cost the player any progress. With nothing stored, the fresh
// record is exported.
QVSyncObject DragonShrineManager::OnSave() const {
  if (!m_featureEnabled && m_keptRecord) return *m_keptRecord;
  return m_record.Export();
}

// The pointer leads into m_config, so it must not be held across another Init, which replaces the
// configuration.
const std::vector<DragonShrineRewardTierData>* DragonShrineManager::TierData() const {
  return m_config && m_config->Rewards && m_config->Rewards->TierData ? &*m_config->Rewards->TierData : nullptr;
}

const std::vector<DragonShrineCompletionBonusData>* DragonShrineManager::CompletionBonuses() const {
  return m_config && m_config->CompletionBonuses && m_config->CompletionBonuses->BonusData
             ? &*m_config->CompletionBonuses->BonusData
             : nullptr;
}

// Clamps rather than fails: a negative tier gives the first entry and a tier past the end gives
// the last. With four entries, tier 6 gives index 3. Null comes back only when there are no tiers,
// so a non-null result does not prove that the tier exists.
const DragonShrineRewardTierData* DragonShrineManager::GetRewardTierData(std::int32_t tier) const {
  const auto* tiers = TierData();
  if (!tiers || tiers->empty()) return nullptr;
  const auto index = static_cast<std::size_t>(std::max(tier, 0));
  return index < tiers->size() ? &(*tiers)[index] : &tiers->back();
}

// Fills only lists that are absent or empty. Lists from the save, including rewards swapped by
// ReplaceCurrentRewardAtIndex, therefore outlive a change of configuration until the track
// restarts or the tier rises.
void DragonShrineManager::FillRewardLists() {
  const auto listOf = [this](std::int32_t tier) -> std::optional<EventRewardList> {
    const DragonShrineRewardTierData* data = GetRewardTierData(tier);
    if (!data) return std::nullopt;
    EventRewardList list;
    for (const DragonShrineRewardData& reward : data->RewardData) list.emplace_back(reward.Name, reward.Amount);
    return list;
  };
  if (!m_record.m_currentRewardList || m_record.m_currentRewardList->empty())
    if (auto list = listOf(CurrentShrineTier())) m_record.m_currentRewardList = std::move(list);
  // The preview shows the next tier's rewards. On the last tier the index stays at that tier, so
  // the preview repeats its rewards.
  if (!m_record.m_previewRewardList || m_record.m_previewRewardList->empty())
    if (auto list = listOf(std::min(CurrentShrineTier() + 1, DRAGON_SHRINE_TIER_COUNT - 1)))
      m_record.m_previewRewardList = std::move(list);
}

void DragonShrineManager::UpdateRewardSaveData() {
  FillRewardLists();
  SavePlayerData();
}

// Measures against the thresholds of the current tier's configuration, not against the saved
// reward list, which holds only names and amounts.
std::optional<DragonShrineRewardProgress> DragonShrineManager::GetDragonShrineProgress(std::int32_t wishes) const {
  const DragonShrineRewardTierData* tier = GetRewardTierData(CurrentShrineTier());
  if (!tier) return std::nullopt;
  return DragonShrineData::Progress(tier->RewardData, wishes);
}

std::int32_t DragonShrineManager::Level() const {
  const auto progress = GetCurrentDragonShrineProgress();
  return progress ? progress->Level : 0;
}

std::int32_t DragonShrineManager::DragonShrineChestPrice() const {
  return m_config ? m_config->ChestPrice : DRAGON_SHRINE_CHEST_COST;
}

// Tiers count from 0 while chest names count from 1: tier 0 uses the chest numbered 1.
std::string DragonShrineManager::CurrentDragonShrineChestID() const {
  return kChestPrefix + std::to_string(CurrentShrineTier() + 1);
}

// GetRewardTierData clamps, so on the last configured tier this is that tier's own requirement.
// Without tier data it is 0, which any power of zero or more meets.
std::int32_t DragonShrineManager::DragonPowerRequiredForNextLevel() const {
  const DragonShrineRewardTierData* next = GetRewardTierData(CurrentShrineTier() + 1);
  return next ? next->RewardTierRequiredDp : 0;
}

bool DragonShrineManager::ReachedDragonPowerForNextLevel() const {
  const std::int32_t power = m_services.campDragonPower ? m_services.campDragonPower() : 0;
  return power >= DragonPowerRequiredForNextLevel();
}

// Each upgrade needs the total of chests bought to exceed the tier: at tier 2, two chests are not
// enough and a third opens the upgrade.
bool DragonShrineManager::IsUpgradeAvailable() const {
  return CurrentShrineTier() < m_record.m_numberOfChestsUnlocked && !IsMaxTier();
}

bool DragonShrineManager::IsWaitingForChestToExpire() const { return Now() < TimeOfChestExpiring(); }

// An unknown template, an absent service and an absent sheet all give an empty map; only the
// absent sheet is logged, since the name was known and its data was expected.
QVEggBankExperiment::EggContentMap DragonShrineManager::GetDragonShrineDecisionEggContent(
    const std::string& templateName) const {
  const auto found = m_decisionEggLookup.find(templateName);
  if (found == m_decisionEggLookup.end() || !m_services.sheet || !m_services.parseEggContent) return {};
  const auto sheet = m_services.sheet(found->second);
  if (!sheet) {
    _log().Error("Dragon Shrine: no decision egg sheet " + found->second);
    return {};
  }
  return m_services.parseEggContent(*sheet);
}

bool DragonShrineManager::IsAllowedArtUrl(std::string_view url) { return IsSecureOrLoopbackUrl(url); }

// The two parts are joined as they are, with no separator added, so the configuration must supply
// any slash between them.
std::string DragonShrineManager::GetTeaserResourcePath() const {
  if (!m_config || !m_config->ExternalResources) return {};
  return m_config->ExternalResources->ProductionServerUrl + m_config->ExternalResources->Teaser;
}

void DragonShrineManager::GetTeaserImage() {
  const std::string url = GetTeaserResourcePath();
  if (url.empty() || !m_services.fetchImage) return;
  if (!IsAllowedArtUrl(url)) {
    _log().Error("Dragon Shrine: the promo art address is neither https nor the loopback host; no art is fetched");
    return;
  }
  // The download may finish after the manager is gone, so the callback takes a weak handle instead
  // of this.
  const std::weak_ptr<DragonShrineManager*> alive = m_alive;
  m_services.fetchImage(url, [alive](std::shared_ptr<platform::Texture2D> texture) {
    const auto self = alive.lock();
    if (self && *self) (*self)->m_promoArtTexture = std::move(texture);
  });
}

// Sets the absolute number of wishes and brings everything that hangs on it up to date: the
// chest's wait, the HUD notice, analytics, the change event and the tip. It does not save by
// itself.
void DragonShrineManager::SetWishProgress(std::int32_t value) {
  m_record.m_progress = value;
  const DragonShrineRewardTierData* tier = GetRewardTierData(CurrentShrineTier());
  // The last threshold completes the track. The check on m_chestExpiring keeps later wishes from
  // moving the completion time and so extending the wait.
  if (tier && tier->RewardData.size() >= DragonShrineData::kRewardCount &&
      m_record.m_progress >= tier->RewardData[DragonShrineData::kRewardCount - 1].UnlockThresholds &&
      !m_record.m_chestExpiring) {
    m_record.m_chestExpiring = true;
    m_record.m_timeOfChestComplete = Now();
    platform::EngineLog::Log("Dragon Shrine: the track is complete at " + std::to_string(m_record.m_progress) +
                             " wishes; its chest waits 24 hours");
  }
  if (m_record.m_chestExpiring && IsWaitingForChestToExpire()) SetShowHUDFullNotification(true);
  const std::int32_t level = Level();
  // Only a rise is reported, and as one event even if several rewards unlock at once: going from
  // level 1 to 3 sends a single "receive". "complete" is sent as well when the track's chest is
  // already waiting.
  if (m_currentShrineRewardLevel < level) {
    platform::EngineLog::Log("Dragon Shrine: " + std::to_string(level) + " of " + std::to_string(RewardCount()) +
                             " rewards unlocked at " + std::to_string(m_record.m_progress) + " wishes");
    SendFunnelEvent("receive", 0);
    if (m_record.m_chestExpiring) SendFunnelEvent("complete", 0);
  }
  // Stored on a fall too. After a restart brings the level down, the next track's rewards count as
  // new again.
  m_currentShrineRewardLevel = level;
  if (m_services.raiseEvent) m_services.raiseEvent(SystemEventType::DragonShrineWishValueChange);
  if (m_services.showTip) m_services.showTip("Shrine_FTUE_Part_2");
}

// Clears the waiting state before SetWishProgress(0), which would otherwise raise the full notice
// again for the old chest. The lists are dropped so that FillRewardLists rebuilds them for the
// current tier. Saving is left to the caller, so that a purchase can store everything in one go.
void DragonShrineManager::StartNewTrack() {
  m_record.m_progressSinceLastChecked = 0;
  m_record.m_chestExpiring = false;
  m_record.m_timeOfChestComplete = 0;
  m_record.m_currentRewardList.reset();
  m_record.m_previewRewardList.reset();
  SetWishProgress(0);
  FillRewardLists();
}

void DragonShrineManager::RestartDragonShrineChestSaveData() {
  StartNewTrack();
  SavePlayerData();
}

// Builds the contents first, then asks for payment, and touches the record only once buyChest
// succeeds. A false return means that this method changed nothing in the record.
bool DragonShrineManager::RewardDragonShrineChest() {
  if (!m_featureEnabled) {
    _log().Error("Dragon Shrine: the chest cannot be bought while the shrine is off");
    return false;
  }
  const std::int32_t level = Level();
  const EventRewardList list = m_record.m_currentRewardList.value_or(EventRewardList{});
  if (level < 1 || list.empty()) {
    _log().Error("Dragon Shrine: nothing is unlocked; no chest is bought");
    return false;
  }
  DragonShrineChestContents contents;
  contents.chestTemplate = CurrentDragonShrineChestID();
  const std::size_t c = list.size();
  // The level is the number of unlocked rewards, taken from the front of the list; the check
  // against the list's size covers a saved list shorter than the level.
  for (std::size_t i = 0; i < c && i < static_cast<std::size_t>(level); ++i)
    contents.rewards.emplace_back(list[i].first.value_or(std::string()), list[i].second);
  // The list's last entry is the completion bonus, earned when every entry before it is unlocked.
  // With six entries, level 5 gives entries 0 to 4 and the bonus from entry 5, while level 3 gives
  // entries 0 to 2 and no bonus.
  if (static_cast<std::size_t>(level) == c - 1) {
    DragonShrineChestContents::Bonus bonus;
    bonus.templateName = list.back().first.value_or(std::string());
    const DragonShrineRewardTierData* tier = GetRewardTierData(CurrentShrineTier());
    const std::int32_t bonusLevel = tier ? tier->RewardTierBonusLevel : 0;
    // The bonus entry's amount is the number of rolls, and each roll yields a name and a count.
    // Two rolls of A x3 and B x1 give the loot A, A, A, B. A roll that finds no candidate adds
    // nothing.
    for (std::int32_t k = 0; k < list.back().second; ++k) {
      if (const auto rolled = GetRandomCompletionBonus(k == 0, bonusLevel))
        for (std::int32_t copy = 0; copy < rolled->second; ++copy) bonus.loot.push_back(rolled->first);
    }
    contents.bonus = std::move(bonus);
  }
  const std::int32_t price = DragonShrineChestPrice();
  if (!m_services.buyChest || !m_services.buyChest(contents, price)) {
    _log().Error("Dragon Shrine: the chest could not be made or paid; nothing changed");
    return false;
  }
  const std::vector<std::string> purchased = contents.ObjectNames();
  platform::EngineLog::Log("Dragon Shrine: bought the chest " + contents.chestTemplate + " with " +
                           std::to_string(contents.rewards.size() + (contents.bonus ? 1 : 0)) + " of " +
                           std::to_string(c) + " rewards for " + std::to_string(price) + " gems");
  // Must precede StartNewTrack: the event reads the wishes, level, timer and reward list of the
  // track being bought, and the restart wipes them.
  SendFunnelEvent("purchase", 0, &purchased);
  StartNewTrack();
  m_record.m_numberOfChestsUnlocked += 1;
  m_record.m_numberOfChestsUnlockedThisTier += 1;
  // The charge, the chest on the board and the record go to storage together.
  if (m_services.saveBoughtChest) m_services.saveBoughtChest();
  // Shown only after the save, so closing the game during the dialog loses nothing of the
  // purchase. The celebration waits for the dialog's callback, which may come after the manager is
  // gone.
  if (m_services.showChestDialog) {
    const std::weak_ptr<DragonShrineManager*> alive = m_alive;
    m_services.showChestDialog(contents.chestTemplate, [alive] {
      const auto self = alive.lock();
      if (self && *self) (*self)->FrameAndCelebrateChest();
    });
  }
  return true;
}

// Draws one bonus of the given level by weight, with separate weights for the first pick and later
// ones, and then its drop count. Returns nothing when no entry of that level has a positive
// weight.
std::optional<std::pair<std::string, std::int32_t>> DragonShrineManager::GetRandomCompletionBonus(
    bool firstPick, std::int32_t bonusLevel) const {
  const auto* bonuses = CompletionBonuses();
  if (!bonuses) return std::nullopt;
  std::vector<const DragonShrineCompletionBonusData*> candidates;
  float total = 0;
  const auto weightOf = [firstPick](const DragonShrineCompletionBonusData& b) {
    // Negative weights count as 0, so they cannot shrink the total below the sum of the real
    // weights.
    return static_cast<float>(std::max(firstPick ? b.FirstPickWeight : b.OtherPickWeight, 0));
  };
  for (const auto& bonus : *bonuses) {
    if (bonus.Level != bonusLevel) continue;
    candidates.push_back(&bonus);
    total += weightOf(bonus);
  }
  if (candidates.empty() || total <= 0) {
    _log().Error("Dragon Shrine: no completion bonus of level " + std::to_string(bonusLevel) + " can be rolled");
    return std::nullopt;
  }
  // Without a random source the draw is 0, which picks the first candidate with a positive weight.
  float draw = m_services.randomBelow ? m_services.randomBelow(total) : 0.0f;
  // The last candidate stands in case rounding of the float subtractions leaves the draw past
  // every weight.
  const DragonShrineCompletionBonusData* picked = candidates.back();
  // Walks the weights, taking each one off the draw until the draw falls inside one. With weights
  // 10, 30 and 60 and a draw of 35, the first leaves 25, which is below 30, so the second is
  // picked.
  for (const auto* candidate : candidates) {
    const float weight = weightOf(*candidate);
    if (weight > 0 && draw < weight) {
      picked = candidate;
      break;
    }
    draw -= weight;
  }
  // Ordering the bounds lets a configuration with the minimum and maximum swapped still give a
  // valid range.
  const std::int32_t low = std::min(picked->MinDrop, picked->MaxDrop);
  const std::int32_t high = std::max(picked->MinDrop, picked->MaxDrop);
  const std::int32_t count = m_services.randomRange ? m_services.randomRange(low, high) : low;
  return std::make_pair(picked->Prefab, count);
}

// Lists the bonuses of the current tier's bonus level in configuration order, up to the preview
// count. Weights play no part, so an entry shown here may be one with no chance of being drawn.
std::vector<std::string> DragonShrineManager::GetCompletionBonusPreview() const {
  std::vector<std::string> preview;
  const auto* bonuses = CompletionBonuses();
  const DragonShrineRewardTierData* tier = GetRewardTierData(CurrentShrineTier());
  if (!bonuses || !tier) return preview;
  for (const auto& bonus : *bonuses) {
    if (preview.size() >= COMPLETION_BONUS_PREVIEW_COUNT) break;
    if (bonus.Level == tier->RewardTierBonusLevel) preview.push_back(bonus.Prefab);
  }
  return preview;
}

bool DragonShrineManager::UpgradeDragonShrine() {
  if (!m_featureEnabled || !IsUpgradeAvailable()) {
    _log().Error("Dragon Shrine: no upgrade is available at tier " + std::to_string(CurrentShrineTier()));
    return false;
  }
  // The player gets the very list that was previewed, even if the configuration has changed since.
  // The preview is then cleared so that UpdateRewardSaveData fills it for the raised tier; if
  // there was no preview, the current list is filled from the configuration too.
  m_record.m_currentRewardList = m_record.m_previewRewardList;
  m_record.m_previewRewardList.reset();
  m_record.m_dragonShrineTier = std::min(m_record.m_dragonShrineTier + 1, DRAGON_SHRINE_TIER_COUNT - 1);
  if (m_services.raiseEvent) m_services.raiseEvent(SystemEventType::DragonShrineUpgraded);
  UpdateRewardSaveData();
  return true;
}

// An index past the end or an absent list is ignored without a log entry. The new reward's amount
// is 1, whatever the old one had.
void DragonShrineManager::ReplaceCurrentRewardAtIndex(std::size_t index, const std::string& templateName) {
  if (!m_record.m_currentRewardList || index >= m_record.m_currentRewardList->size()) return;
  (*m_record.m_currentRewardList)[index] = {templateName, 1};
  SavePlayerData();
}

// Escapes brackets, commas and backslashes in names so that the text can be split again without
// doubt. Egg x2 and a reward named A,B x1 give [Egg, 2],[A\,B, 1].
std::string DragonShrineManager::RewardListText(const EventRewardList& list) {
  const auto escaped = [](const std::string& name) {
    std::string out;
    for (char c : name) {
      if (c == '[' || c == ']' || c == ',' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  };
  std::string text;
  for (const auto& [name, amount] : list) {
    if (!text.empty()) text += ",";
    text += "[" + escaped(name.value_or(std::string())) + ", " + std::to_string(amount) + "]";
  }
  return text;
}

// Calls made while the shrine is off or without a reward list are recorded as exceptions instead
// of being sent. The wishesCollected value is only reported; the totals come from the record as it
// stands, so callers must send before they change it.
void DragonShrineManager::SendFunnelEvent(const std::string& step, std::int32_t wishesCollected,
                                          const std::vector<std::string>* purchased) {
  const auto record = [this](const std::string& name, const std::string& message) {
    if (m_services.recordException) m_services.recordException(name, message);
  };
  if (!m_featureEnabled) {
    record("Dragon shrine feature is disabled but shrine analytics event called",
           "Dragon Shrine feature is disabled but an analytics event has been called at step : " + step);
    return;
  }
  if (!m_record.m_currentRewardList) {
    record("Dragon shrine reward list data is missing",
           "Dragon Shrine reward list data is missing during an analytics funnel event: " + step);
    return;
  }
  if (!m_services.funnel) return;
  std::map<std::string, std::string> fields;
  fields["type"] = step;
  fields["shrine_level"] = std::to_string(CurrentShrineTier());
  if (m_services.currentLevelId)
    if (const auto level = m_services.currentLevelId()) fields["level"] = *level;
  fields["loop_index"] = std::to_string(NumberUnlockedThisTier());
  fields["wishes_collected"] = std::to_string(wishesCollected);
  fields["total_wishes"] = std::to_string(WishCount());
  // The seconds left until the chest expires, held at 0 once that moment has passed.
  const float timer = static_cast<float>(std::max<std::int64_t>(TimeOfChestExpiring() - Now(), 0));
  char buffer[32];
  // std::to_chars ignores the locale and, in fixed form, writes no exponent and no needless
  // decimals: 86400 seconds become "86400".
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, timer, std::chars_format::fixed);
  fields["timer"] = std::string(buffer, written.ptr);
  fields["current_reward_list"] = RewardListText(*m_record.m_currentRewardList);
  fields["reached_reward_tier"] = std::to_string(Level());
  std::string bought;
  if (purchased) {
    for (const std::string& name : *purchased) {
      if (!bought.empty()) bought += ",";
      bought += name;
    }
  }
  fields["purchased_rewards"] = bought;
  m_services.funnel(fields);
}

// Matches the marker anywhere in the name. Loot tables without it are never blocked, and those
// with it need the shrine both unlocked and on.
bool DragonShrineManager::BlockSpawningSparks(std::string_view lootTableName) const {
  return lootTableName.find("Loot_Wishes") != std::string_view::npos && (!Unlocked() || !m_featureEnabled);
}

std::int32_t DragonShrineManager::SparkWishes(float strength, bool tapped) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // strengths.
  if (!(strength > 0.0f)) return 0;
  // The fraction is cut before doubling: strength 2.9 gives 2 wishes untapped and 4 tapped, not 5.
  return (tapped ? 2 : 1) * static_cast<std::int32_t>(std::trunc(strength));
}

// Turns a spark into wishes and returns how many it gave, 0 while the feature is off. Both
// analytics events go out before AddWishes, so their totals exclude this spark: at 10 wishes, a
// spark worth 4 reports an amount of 10 and a score of 4.
std::int32_t DragonShrineManager::CollectSpark(const DragonShrineSparkCollected& spark) {
  if (!m_featureEnabled) {
    if (m_services.recordException)
      m_services.recordException("Dragon shrine spark spawned while feature is not enabled",
                                 "Dragon Shrine is not enabled but a spark has been spawned from: " + spark.itemSourceText);
    return 0;
  }
  const std::int32_t amount = SparkWishes(spark.strength, spark.tapped);
  if (m_services.wishEvent) {
    std::map<std::string, std::string> fields;
    fields["collect"] = spark.tapped ? "click" : "expire";
    std::optional<std::string> level;
    if (m_services.currentLevelId) level = m_services.currentLevelId();
    fields["level"] = level.value_or(std::string());
    fields["item_id"] = spark.templateName;
    fields["item_fid"] = spark.chainName;
    fields["item_iid"] = spark.instanceId;
    fields["item"] = spark.itemSourceId;
    fields["amount"] = std::to_string(WishCount());
    fields["score"] = std::to_string(amount);
    m_services.wishEvent(fields);
  }
  SendFunnelEvent("progress", amount);
  AddWishes(amount);
  platform::EngineLog::Log(
      "Dragon Shrine: collected " +
      (spark.promoSpark
           ? std::string("the promo's first spark")
           : "a spark dropped by " + (spark.itemSourceId.empty() ? spark.itemSourceText : spark.itemSourceId)) +
      (spark.tapped ? ", tapped" : ", by itself") + ": " + std::to_string(amount) + " wishes, " +
      std::to_string(WishCount()) + " in all");
  // The debt is cleared on collection, not when the spark drops, so a session that ends between
  // the two still gives the player the spark again.
  if (spark.promoSpark && FirstSparkOwed()) SetPreference(DB_DRAGON_SHRINE_FIRST_SPARK_OWED, false);
  return amount;
}

void DragonShrineManager::ShowEventTeaserPopup() {
  if (!m_services.queuePromo) return;
  // The promo exists to hand out the spark: a start that ends before its confirm still owes it.
  SetPreference(DB_DRAGON_SHRINE_FIRST_SPARK_OWED, true);
  const std::weak_ptr<DragonShrineManager*> alive = m_alive;
  m_services.queuePromo([alive] {
    const auto self = alive.lock();
    if (self && *self) (*self)->RunFirstSparkAction();
  });
}

// Marks the spark as owed before dropping it, so the debt stands even if the drop service is
// absent or the spark is never collected.
void DragonShrineManager::RunFirstSparkAction() {
  SetPreference(DB_DRAGON_SHRINE_FIRST_SPARK_OWED, true);
  if (m_services.dropFirstSpark) m_services.dropFirstSpark();
}

// Drops the owed spark again after a restart, unless it already lies in the camp; without that
// check each load would add another one.
void DragonShrineManager::OnCampLoaded(bool firstSparkInTheCamp) {
  if (!m_featureEnabled || !FirstSparkOwed() || firstSparkInTheCamp) return;
  platform::EngineLog::Log("Dragon Shrine: the promo's first spark is still owed; it drops again");
  if (m_services.dropFirstSpark) m_services.dropFirstSpark();
}

void DragonShrineManager::FrameAndCelebrateChest() {
  if (m_services.celebrateChest) m_services.celebrateChest();
}

void DragonShrineManager::ResetAllDragonShrineData() {
  // The fresh record has no reward lists until they are filled again, and this method neither
  // fills them nor saves.
  m_record = SaveData_DragonShrine();
  // A reset while the shrine is off replaces the stored record too.
  m_keptRecord.reset();
}

void DragonShrineManager::TimesUp() {
  m_record.m_chestExpiring = true;
  // Dates the completion back so that about five seconds of the wait remain: with a wait of 86400
  // seconds, the stamp lies 86395 seconds in the past.
  m_record.m_timeOfChestComplete = Now() - (kChestSeconds - 5);
  // Written straight to the record, bypassing SetWishProgress, so no level event, notice or tip
  // follows from it.
  m_record.m_progress = 1000000;
}

const std::vector<std::pair<std::string, void (*)(DragonShrineManager&)>>& DragonShrineManager::DebugCommands::All() {
  // Built once on the first call; later calls return the same table, so references to it stay
  // valid.
  static const std::vector<std::pair<std::string, void (*)(DragonShrineManager&)>> commands{
      {"AddWishes", &DebugCommands::AddWishes},
      {"ResetWishes", &DebugCommands::ResetWishes},
      {"ResetDragonShrineData", &DebugCommands::ResetDragonShrineData},
      {"DragonShrineTimesUp", &DebugCommands::DragonShrineTimesUp},
  };
  return commands;
}

}  // namespace ashvale
