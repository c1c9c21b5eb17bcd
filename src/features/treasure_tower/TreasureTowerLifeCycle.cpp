// The tower outside a run: unlocking with the start gift, surfacing the entry dialog after camp
// merges, the entry prices and the daily free play, the start request and its bundle loads, and the
// partner's daily limit of bonus purchases.

#include <algorithm>
#include <utility>

#include "core/TestKillPoint.h"
#include "features/treasure_tower/TreasureTowerManager.h"

namespace ashvale {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// C++ division rounds toward zero, which would put times just before 0 into the wrong day. For -1
// second it gives day 0, while this gives day -1.
std::int64_t FloorDiv(std::int64_t value, std::int64_t by) {
  const std::int64_t quotient = value / by;
  return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

std::string LimitLine(const char* what, int value, int limit, const std::string& status) {
  return std::string("[GachaLimit] ") + what + ": value=" + std::to_string(value) + " limit=" + std::to_string(limit) +
         " status=" + status;
}

}  // namespace

// The first call does the full initialization and later ones only read the save again. The order
// counts: RefreshActiveRotatingEvent returns early without save data, and it needs the
// experiment's tags to choose a theme.
void TreasureTowerManager::ReloadFromSave() {
  if (!_didInitialize) {
    Init();
    return;
  }
  LoadSaveData();
  _state = TreasureTowerState::Ready;
  InitExperimentData();
  RefreshActiveRotatingEvent();
}

void TreasureTowerManager::SetViewedFTUE(std::int32_t state) {
  if (!m_saveData || !m_saveData->FTUEState) return;
  m_saveData->FTUEState->LastViewed = static_cast<SaveData_TreasureTowerFTUEState::FTUE_States>(state);
  Save();
}

// For use after a credit or charge, so the wallet and the tower's record go out through one
// service call. Without that service only the tower's data is saved.
void TreasureTowerManager::SaveWithWallet() {
  if (!m_saveData) return;
  if (m_services.saveWithWallet)
    m_services.saveWithWallet(*m_saveData);
  else
    Save();
}

// The flag makes the gift a one-time matter, and it is set even when the gift is 0, so a start
// amount raised later is not paid afterwards. Without experiment data the flag stays unset and the
// gift waits. Nothing is saved here; the caller must do it.
void TreasureTowerManager::CreditInitialTokens() {
  if (!m_saveData || m_saveData->HasCreditedInitialTokens || !m_experimentData) return;
  if (m_services.credit && m_experimentData->TokensStart > 0)
    m_services.credit(CurrencyID::TreasureTower_Token, m_experimentData->TokensStart, EnumEconEarnType::TT_UNLOCK);
  m_saveData->HasCreditedInitialTokens = true;
}

namespace {

// The beacon's threshold reached; a record without a beacon never reaches it.
bool ThresholdReached(const TreasureTowerExperimentData& record, const std::function<std::int32_t()>& power) {
  return record.BeaconConfig && power && power() >= record.BeaconConfig->DpThreshold;
}

}  // namespace

// Acts once per player: after the unlock IsFeatureUnlocked ends the call at the top. Reaching the
// threshold exactly is enough.
void TreasureTowerManager::OnDragonPowerIncreased() {
  if (!m_experimentData || !IsFeatureEnabled() || !m_saveData || IsFeatureUnlocked()) return;
  if (!ThresholdReached(*m_experimentData, m_services.campDragonPower)) return;
  // The gift and the unlock are saved with the wallet that holds the gift.
  CreditInitialTokens();
  m_saveData->HasUnlocked = true;
  // The power function can be called without a check here, because ThresholdReached is true only
  // when it is set.
  LogInfo("Treasure Tower unlocked at dragon power " + std::to_string(m_services.campDragonPower()));
  SaveWithWallet();
}

void TreasureTowerManager::OnLevelLoaded(bool isHomeCamp) {
  if (!isHomeCamp || !IsFeatureEnabled()) return;
  // Merges are counted per visit, so those of an earlier visit do not bring up the dialog.
  _campMerges = 0;
  // A run left open is granted (or closed) first, so its loot orb lands in this same visit.
  CheckForOrphanedRun();
  CheckBubbleRewards();
}

void TreasureTowerManager::OnGameAction(bool isMatch, bool inHomeCamp) {
  // Only merges that pass all these conditions are counted, so merges made with no free play left
  // do not add up toward the dialog.
  if (!isMatch || !inHomeCamp || !HasFreePlayAvailable() || !m_saveData || !IsFeatureUnlocked() || !IsFeatureEnabled())
    return;
  if (StartOfToday() < m_saveData->LastFeatureSurfaceTime) return;  // surfaced today already
  if (++_campMerges < kMergesToSurface) return;
  // Stamped and saved before the delayed dialog opens, so further merges during the wait do not
  // schedule a second one.
  m_saveData->LastFeatureSurfaceTime = Now();
  Save();
  const auto surface = [this] {
    // The surfacing reports its sight directly: from the merges, outside the tower, nothing else set.
    if (m_services.funnel) {
      TreasureTowerFunnelValues values;
      values.source = TreasureTowerFunnelEventSource::merge_trigger;
      m_services.funnel(values);
    }
    if (m_services.showStackedDialog) m_services.showStackedDialog(kEntryDialogPrefab);
  };
  if (m_services.later)
    m_services.later(1.0, surface);
  else
    surface();
}

// Prices.

std::int32_t TreasureTowerManager::GetTokenCostToPlay() const {
  // Without experiment data an entry costs 1 token, so a missing config never makes it free.
  return m_experimentData && m_experimentData->DataConfig ? m_experimentData->DataConfig->TokensPerPlay : 1;
}

std::int32_t TreasureTowerManager::GetPayToPlayGemCost() const {
  return m_experimentData && m_experimentData->DataConfig ? m_experimentData->DataConfig->GemCostToPlay : 20;
}

// The price depends on the floor the player would return to, and the last entry of the list holds
// for every floor beyond it. A missing config costs 50, and an empty list falls back to the
// default prices.
std::int32_t TreasureTowerManager::GetPayToReEnterCost() const {
  if (!m_experimentData || !m_experimentData->ContinueRunConfig) {
    LogWarning("Return to Floor cost config missing, using default value!");
    return 50;
  }
  const TreasureTowerContinueRunConfig& config = *m_experimentData->ContinueRunConfig;
  const std::vector<std::int32_t>* costs = &config.ReturnGemCosts;
  static const TreasureTowerContinueRunConfig kDefaults;
  if (costs->empty()) {
    LogWarning("Return to Floor costs are empty, using the default costs!");
    costs = &kDefaults.ReturnGemCosts;
  }
  // Without a run the first price: the stop was below the lowest return floor.
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  const std::int32_t completed = run ? run->CompletedFloors : 0;
  const auto last = static_cast<std::int32_t>(costs->size()) - 1;
  // The floor to return to is completed + 1. With three prices and a lowest return floor of 5, 4
  // completed floors give index 0, 6 give index 2, and 20 are held at index 2.
  const std::int32_t index = run ? std::clamp(completed + 1 - config.ReturnMinFloor, 0, last) : 0;
  return (*costs)[static_cast<std::size_t>(index)];
}

// A return to a floor is priced in gems only and never uses the free play. A fresh entry, asked
// for with level 0, takes the first that works: free play, tokens, then gems.
TreasureTowerManager::CostToPlay TreasureTowerManager::GetCostToPlay(std::int32_t resumeLevel) const {
  CostToPlay cost;
  // Without a wallet service nothing is affordable, which leaves the free play as the only way in.
  const auto affords = [this](CurrencyID currency, std::int64_t amount) {
    return m_services.canAfford && m_services.canAfford(currency, amount);
  };
  if (resumeLevel != 0) {
    cost.CurrencyType = CurrencyID::Premium;
    cost.AmountToPay = GetPayToReEnterCost();
    cost.IsResumeEntry = true;
    // The manager checks the price itself rather than trusting the dialog that asked.
    cost.CanAfford = affords(CurrencyID::Premium, cost.AmountToPay);
  } else if (HasFreePlayAvailable()) {
    cost.IsFreePlay = true;
  } else if (affords(CurrencyID::TreasureTower_Token, GetTokenCostToPlay())) {
    cost.CurrencyType = CurrencyID::TreasureTower_Token;
    cost.AmountToPay = GetTokenCostToPlay();
  } else if (affords(CurrencyID::Premium, GetPayToPlayGemCost())) {
    cost.CurrencyType = CurrencyID::Premium;
    cost.AmountToPay = GetPayToPlayGemCost();
  } else {
    // No currency or amount is set in this case, so callers must look at CanAfford before they
    // charge.
    cost.CanAfford = false;
  }
  return cost;
}

// The start of the day that holds the present time: 200000 falls in day 2, which starts at 172800.
std::int64_t TreasureTowerManager::StartOfToday() const { return FloorDiv(Now(), kSecondsPerDay) * kSecondsPerDay; }

// One free play per day, measured from the start of the day and not 24 hours after the last one. A
// play late in the evening is followed by a new one at the day's turn.
bool TreasureTowerManager::HasFreePlayAvailable() const {
  return !m_saveData || m_saveData->LastFreePlayTime < StartOfToday();
}

// Counts down to the day's turn whether or not today's play is used, and lies between 1 and 86400.
// At 200000 it gives 59200.
std::int64_t TreasureTowerManager::GetSecondsUntilNextFreePlay() const {
  return StartOfToday() + kSecondsPerDay - Now();
}

// This save also writes the new run, which FinishStart stored without saving.
void TreasureTowerManager::UseFreePlay() {
  if (!m_saveData) return;
  m_saveData->LastFreePlayTime = Now();
  Save();
}

// Gems are left out, so this can be false while GetCostToPlay still offers an entry for gems.
bool TreasureTowerManager::HasCurrencyToPlay() const {
  return HasFreePlayAvailable() ||
         (m_services.canAfford && m_services.canAfford(CurrencyID::TreasureTower_Token, GetTokenCostToPlay()));
}

// Starting a run.

void TreasureTowerManager::RequestStartTreasureTowerPlay(std::int32_t resumeLevel, std::function<void(bool)> done) {
  // Holds the callback by reference, so it may be used only during this call. The steps that can
  // run later each keep their own copy.
  const auto refuse = [this, &done](const std::string& line) {
    LogError(line);
    if (done) done(false);
  };
  if (!IsFeatureEnabled()) return refuse("Cannot start Treasure Tower Run, feature not enabled!");
  if (_state == TreasureTowerState::Generating)
    return refuse("Cannot generate Treasure Tower Run, generation already in progress");
  if (m_services.towerSceneLoadingOrShown && m_services.towerSceneLoadingOrShown())
    return refuse("Cannot generate Treasure Tower Run, loading scene in progress");
  // The bundles load one after the other, first the core and then the theme's, and a failure of
  // either answers false before a run is generated or paid for. The theme is looked up only once
  // the core is there.
  const auto withTheme = [this, resumeLevel, done](bool loaded) {
    if (!loaded) {
      if (done) done(false);
      return;
    }
    const TreasureTowerThemeConfig* theme = GetActiveThemeConfig();
    if (!theme || theme->AssetBundleId.empty()) {
      FinishStart(resumeLevel, done);
      return;
    }
    LoadAssetBundle(theme->AssetBundleId, [this, resumeLevel, done](bool themeLoaded) {
      if (!themeLoaded) {
        if (done) done(false);
        return;
      }
      FinishStart(resumeLevel, done);
    });
  };
  // A core bundle already in memory skips LoadAssetBundle, which would refuse when there is no
  // bundle service.
  if (m_services.isBundleLoaded && m_services.isBundleLoaded(kCoreAssetBundleId))
    withTheme(true);
  else
    LoadAssetBundle(kCoreAssetBundleId, withTheme);
}

// Price, generation, payment, save and scene follow in this order. The price comes first because
// generation records the gems spent and counts tokens to be paid as room under the cap. The scene
// is requested only after the entry is paid for or the free play is used.
void TreasureTowerManager::FinishStart(std::int32_t resumeLevel, const std::function<void(bool)>& done) {
  const auto answer = [&done](bool result) {
    if (done) done(result);
  };
  const CostToPlay cost = GetCostToPlay(resumeLevel);
  // A return the player cannot pay for is refused before anything is generated or stored.
  if (cost.IsResumeEntry && !cost.CanAfford) {
    LogError("Could not afford to play!");
    return answer(false);
  }
  // The new run is stored here but saved below with its payment, so a charge and its run reach the
  // save together.
  m_deferRunSave = true;
  const bool generated = TryGenerateTreasureTowerRunInstance(false, cost);
  m_deferRunSave = false;
  if (!generated) {
    LogError("Cannot start Treasure Tower Run, error generating run instance!");
    // Leaves the failed state behind, so the player can ask for a start again.
    _state = TreasureTowerState::Ready;
    return answer(false);
  }
  SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  if (cost.IsResumeEntry) {
    if (!m_services.charge ||
        !m_services.charge(cost.CurrencyType, cost.AmountToPay, kSpendReturnLastFloor, {})) {
      Save();
      LogError("Could not afford to play!");
      return answer(false);
    }
    if (run) {
      // A return to floor 7 means floors 1 to 6 count as completed.
      run->CompletedFloors = resumeLevel - 1;
      run->ZomblinCooldown = GetTotalZomblinCoolDown();
      run->ReturnedToFloor = resumeLevel;
    }
    _showThreeJarsFloorNum = resumeLevel;
    TestKillPoint::Reach("treasure_tower.resume_charged");
    // The charge and the changed run go out together, so the save cannot hold one without the
    // other when the wallet service is present.
    SaveWithWallet();
    TestKillPoint::Reach("treasure_tower.resume_saved");
  } else if (cost.IsFreePlay) {
    UseFreePlay();
  } else if (!cost.CanAfford) {
    // The run stays stored as the active one.
    Save();
    LogError("Could not afford to play!");
    return answer(false);
  } else {
    if (!m_services.charge ||
        !m_services.charge(cost.CurrencyType, cost.AmountToPay, kSpendReplay, {})) {
      Save();
      LogError("Could not afford to play!");
      return answer(false);
    }
    TestKillPoint::Reach("treasure_tower.entry_charged");
    SaveWithWallet();
    TestKillPoint::Reach("treasure_tower.entry_saved");
  }
  if (!cost.IsResumeEntry) _showThreeJarsFloorNum = -1;
  FunnelEvent(FunnelSteps::start, nullptr, false, false, VisibleStatus::unset, false, false, &cost);
  SendTreasureTowerStartStats();
  RequestOpenTreasureTowerScene();
  RefreshGachaLimit();
  answer(true);
}

// One load at a time: a request made during another load is answered with false, not queued. The
// callback may run before this call returns, when the request is refused or the bundle is already
// loaded.
void TreasureTowerManager::LoadAssetBundle(const std::string& bundle, std::function<void(bool)> done) {
  if (!m_services.hasBundleService || !m_services.hasBundleService() || !m_services.loadBundle || _isLoadingAssetBundle) {
    if (done) done(false);
    return;
  }
  if (m_services.isBundleLoaded && m_services.isBundleLoaded(bundle)) {
    if (done) done(true);
    return;
  }
  _isLoadingAssetBundle = true;
  m_services.loadBundle(bundle, [this, bundle, done = std::move(done)](std::optional<std::string> error) {
    // Cleared before the callback runs, because the callback may start the next load, as the
    // theme's bundle does after the core. With the flag still set that load would be refused.
    _isLoadingAssetBundle = false;
    if (error) LogError("Error loading Treasure Tower Bundle " + bundle + ": " + *error);
    if (done) done(!error);
  });
}

void TreasureTowerManager::RequestOpenTreasureTowerScene() {
  // Asked again although the start request already checked it, because the bundle loads in between
  // can take time and the scene may have begun to open.
  if (m_services.towerSceneLoadingOrShown && m_services.towerSceneLoadingOrShown()) return;
  if (m_services.requestOpenScene) m_services.requestOpenScene();
}

// The daily bonus-purchase limit.

void TreasureTowerManager::RefreshGachaLimit() {
  // A busy service is simply left alone and the counters keep their values; FinishStart does not
  // wait for the answer.
  if (!m_services.getGachaCount || (m_services.purchaseLimitBusy && m_services.purchaseLimitBusy())) return;
  m_services.getGachaCount([this](int value, int limit, const std::string& status) {
    LogInfo(LimitLine("Refresh", value, limit, status));
    // A failed answer carries no limit: the last good counters stay.
    if (limit > 0) {
      dailyGachaCount = value;
      dailyGachaLimit = limit;
    }
  });
}

// The purchase is counted before it is allowed, and only the status ok lets it go ahead. A missing
// or busy service refuses it at once.
void TreasureTowerManager::PurchasedGacha(std::function<void(bool allowed)> allowed) {
  if (!m_services.incGachaCount || (m_services.purchaseLimitBusy && m_services.purchaseLimitBusy())) {
    LogWarning("[GachaLimit] the purchase limit service is busy; the bonus purchase is refused");
    if (allowed) allowed(false);
    return;
  }
  m_services.incGachaCount([this, allowed = std::move(allowed)](int value, int limit, const std::string& status) {
    LogInfo(LimitLine("IncPurchaseCount", value, limit, status));
    const bool ok = status == "ok";
    // Only a counted purchase moves the counters; a failed answer keeps the last good ones.
    if (ok) {
      dailyGachaCount = value;
      dailyGachaLimit = limit;
    }
    // Reports how many purchases are left: a limit of 5 with 2 counted gives 3. It is sent for
    // failed answers too, with their status.
    if (m_services.sendPurchaseLimitEvent) m_services.sendPurchaseLimitEvent(kGachaLimitKey, limit - value, status);
    if (allowed) allowed(ok);
  });
}

}  // namespace ashvale
