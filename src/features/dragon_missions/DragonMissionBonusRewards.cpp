// The premium rewards a finished mission offers on its complete screen: the purchase charges the gems
// and records the card in the instance's screen progress in one save set with the player file. The
// bought rewards are granted only by the completion, from that record.
#include <string>

#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr const char* kBonusChargedKillPoint = "DragonMissionBonusReward_Charged";

}  // namespace

// The refusals come in a fixed order: card range, unreadable file, purchase bar, price. None of
// these touches the gems or the progress, and each tells the caller its own reason.
DragonMissionsManager::BonusRewardPurchase DragonMissionsManager::TryPurchaseBonusReward(
    SaveData_DragonMissionInstance& instance, int premiumIndex, int card, const CurrencyCountDown& currencyWidget) {
  if (premiumIndex < 0 || premiumIndex >= static_cast<int>(instance.PremiumRewards.size()))
    return BonusRewardPurchase::OutOfRange;
  // Refused before any gems are taken, because the purchase could not be recorded with them.
  if (m_fileUnreadable) return BonusRewardPurchase::NotCharged;
  if (m_services.canMakePurchase && !m_services.canMakePurchase()) {
    const auto text = [this](const std::string& term) {
      return m_services.localize ? m_services.localize(term) : term;
    };
    if (m_services.showOneButtonDialog)
      m_services.showOneButtonDialog(text("Script/Dialog_CannotSpendGemsChild_Title"),
                                     text("Script/Dialog_CannotSpendGemsChild_Body"));
    return BonusRewardPurchase::Barred;
  }
  SaveData_DragonMissionRewardScreenProgress& progress = instance.InProgressRewardScreen;
  // The price follows from how many premium rewards are already bought, so it is read before the
  // count is raised below.
  const std::int32_t cost = GetGemCostForBonusReward(progress.NumRevealedPremiumRewards);
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
    if (m_services.showNotEnoughGems) m_services.showNotEnoughGems();
    return BonusRewardPurchase::CannotAfford;
  }
  // A copy, so the events and the log below do not depend on the instance's list staying as it is.
  const SaveData_DragonMissionReward reward = instance.PremiumRewards[static_cast<std::size_t>(premiumIndex)];
  const std::string missionId = instance.MissionId.value_or("");
  // The widget gets the balance as it will be after the charge: 120 gems and a cost of 50 give 70.
  if (currencyWidget) currencyWidget(Currencies::GetCurrencyAmount(CurrencyID::Premium) - cost);
  const Currencies::ChargeResult charged = Currencies::Charge(
      CurrencyID::Premium, cost, EnumEconSpendType::DM_ADDITIONAL_REWARD, nullptr, {}, {}, kSpendLocation);
  if (!charged.charged) {
    _log().Error("{0}",
                 "The bonus reward of " + missionId + " for " + std::to_string(cost) + " gems could not be charged");
    return BonusRewardPurchase::NotCharged;
  }
  SendDMMissionReward(instance, "bonus_reward", reward.PrefabName.value_or(""), reward.Quantity);
  // Sits between the charge and the recording of the card, the point where the two halves of the
  // purchase differ.
  TestKillPoint::Reach(kBonusChargedKillPoint);
  // Mastery points are also tallied by quantity; a reward without a prefab name does not match.
  if (reward.PrefabName == kMasteryPointPrefab) progress.RevealedMasteryPoints += reward.Quantity;
  progress.RevealedSlots.push_back(card);
  progress.NumRevealedPremiumRewards += 1;
  // Saving comes after all three progress fields are changed, so the charge and the complete
  // record of the card are written together.
  SaveWith(WithPlayerFile::Yes);
  SendDMBonusChest(instance, reward, cost, card);
  platform::EngineLog::Log("DragonMissions: bonus reward " + std::to_string(premiumIndex) + " of " + missionId + " (" +
                           reward.PrefabName.value_or("") + " x" + std::to_string(reward.Quantity) + ") bought for " +
                           std::to_string(cost) + " gems");
  return BonusRewardPurchase::Bought;
}

}  // namespace ashvale
