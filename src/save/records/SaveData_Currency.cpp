/*
 * Turns watch-to-earn limits and refilling currencies into sync objects and back, each record
 * exporting under the keys of its matching SyncData class and importing from the same keys.
 * Containers nest their children: the place map exports one state per place, the currency list one
 * object per entry. Both containers empty themselves before an import, so the result mirrors the
 * sync data and is not merged with earlier content. Place keys pass through W2EFeatureFromKey on
 * the way in, which accepts more spellings than Export writes.
 */
#include "save/records/SaveData_Currency.h"

#include <array>
#include <charconv>

#include "net/Logger.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

// "Undefined" is a match like the others, so that text yields a value and not nullopt.
constexpr std::array<std::pair<std::string_view, W2EFeature>, 6> kFeatureNames{{
    {"Undefined", W2EFeature::Undefined},
    {"DuplicateItem", W2EFeature::DuplicateItem},
    {"QuestSkip", W2EFeature::QuestSkip},
    {"ChestRoom", W2EFeature::ChestRoom},
    {"RefillRenewableCurrency", W2EFeature::RefillRenewableCurrency},
    {"LiveEventBeaconMission", W2EFeature::LiveEventBeaconMission},
}};

}  // namespace

std::optional<W2EFeature> W2EFeatureFromKey(std::string_view key) {
  std::int32_t number = 0;
  const auto result = std::from_chars(key.data(), key.data() + key.size(), number);
  // The number must fill the whole key. "4" gives RefillRenewableCurrency, while "4x" stops early
  // and "99999999999" overflows, so both go on to the name search and end as nullopt. A number
  // without a member, such as "99", is still returned as a feature.
  if (!key.empty() && result.ec == std::errc() && result.ptr == key.data() + key.size())
    return static_cast<W2EFeature>(number);
  for (const auto& [name, feature] : kFeatureNames)
    if (name == key) return feature;
  return std::nullopt;
}

// --- Watch-to-earn

QVSyncObject SaveData_W2E_FeatureState::Export() const {
  SyncData_W2E_LocationState data;
  // Both times travel as decimal text and are read back with GetLong; the count stays a plain
  // integer.
  data.SetValue(SyncData_W2E_LocationState::FirstWatchTime, QVSyncValue(std::to_string(FirstWatchTime)));
  data.SetValue(SyncData_W2E_LocationState::LastWatchTime, QVSyncValue(std::to_string(LastWatchTime)));
  data.SetValue(SyncData_W2E_LocationState::ActiveWatchCount, QVSyncValue(ActiveWatchCount));
  return data;
}

void SaveData_W2E_FeatureState::Import(const QVSyncObject& syncData) {
  FirstWatchTime = syncData.GetLong(SyncData_W2E_LocationState::FirstWatchTime);
  LastWatchTime = syncData.GetLong(SyncData_W2E_LocationState::LastWatchTime);
  ActiveWatchCount = syncData.GetInt(SyncData_W2E_LocationState::ActiveWatchCount);
}

Logger& SaveData_W2E::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_W2E>();
  return logger;
}

QVSyncObject SaveData_W2E::Export() const {
  SyncData_W2E data;
  QVSyncObject states;
  // The enum's number is the key, so the ChestRoom state is stored under 3 and Import finds its
  // place again from that number.
  for (const auto& [feature, state] : FeatureStates) states.SetValue(static_cast<int>(feature), state.Export());
  data.SetValue(SyncData_W2E::FeatureStates, states);
  return data;
}

void SaveData_W2E::Import(const QVSyncObject& syncData) {
  // Clearing comes before the early return, so data without a state map leaves no states behind.
  FeatureStates.Clear();
  QVSyncObject states;
  if (!syncData.TryGetSyncObject(SyncData_W2E::FeatureStates, states)) return;
  for (const std::string& key : states.GetKeys()) {
    const std::optional<W2EFeature> feature = W2EFeatureFromKey(key);
    if (!feature) continue;
    const QVSyncValue value = states.GetValue(key);
    // A known place whose value is not a map still gets an entry, with zero times and a zero
    // count.
    FeatureStates.Set(*feature, value.IsMap() ? SaveData_W2E_FeatureState(states.GetSyncObject(key))
                                                 : SaveData_W2E_FeatureState());
  }
}

// --- Renewable currencies

QVSyncObject SaveData_RenewableCurrency::Export() const {
  SyncData_RenewableCurrency data;
  data.SetValue(SyncData_RenewableCurrency::CurrencyID, QVSyncValue(static_cast<std::int32_t>(CurrencyID)));
  data.SetValue(SyncData_RenewableCurrency::Amount, QVSyncValue(Amount));
  data.SetValue(SyncData_RenewableCurrency::LastUpdateTimeS, QVSyncValue(std::to_string(LastUpdateTimeS)));
  data.SetValue(SyncData_RenewableCurrency::DidInitialize, QVSyncValue(DidInitialize));
  return data;
}

void SaveData_RenewableCurrency::Import(const QVSyncObject& syncData) {
  CurrencyID = static_cast<ashvale::CurrencyID>(syncData.GetInt(SyncData_RenewableCurrency::CurrencyID));
  Amount = syncData.GetInt(SyncData_RenewableCurrency::Amount);
  LastUpdateTimeS = syncData.GetLong(SyncData_RenewableCurrency::LastUpdateTimeS);
  DidInitialize = syncData.GetBool(SyncData_RenewableCurrency::DidInitialize);
}

QVSyncObject SaveData_RenewableCurrencies::Export() const {
  SyncData_RenewableCurrencies data;
  data.SetValue(SyncData_RenewableCurrencies::Currencies, QVSyncUtils::SerializeSyncObjectList(RenewableCurrencies));
  return data;
}

void SaveData_RenewableCurrencies::Import(const QVSyncObject& syncData) {
  // The loop below only appends, so without this a second import would add to the first list.
  RenewableCurrencies.clear();
  for (const auto& entry :
       QVSyncUtils::TryDeserializeSyncObjectList<SyncData_RenewableCurrency>(syncData, SyncData_RenewableCurrencies::Currencies))
    RenewableCurrencies.emplace_back(entry);
}

}  // namespace ashvale
