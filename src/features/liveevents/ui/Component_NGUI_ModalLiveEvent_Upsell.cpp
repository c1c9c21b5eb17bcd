/*
 * Fills the end-of-event offer from its definition, charges premium currency when the player buys,
 * grants the reward and closes. InitFromDefinition copies the ended event's save and derives the
 * missing points, the price and the reward, which the purchase then uses without working them out
 * again. What must outlive the dialog, such as ItemAwarded, sits on the shared definition, and the
 * callbacks of stacked popups hold that definition, not the dialog. The reward notice and the
 * close question both end in the static HidePopup, which reports the outcome, loads home after a
 * purchase made elsewhere and saves.
 */
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_Upsell.h"

#include "features/liveevents/QVEventArcadiaRewards.h"

#include <cmath>

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventPopupDefinitions.h"
#include "features/liveevents/ui/EndOfEventOffers.h"
#include "game/GameBoardAnalytics.h"
#include "game/hud/HudText.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

// Null for an empty or unknown name, so callers need a fallback; the offer text shows the raw name
// instead.
std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> definition;
  if (name.empty() || !MatchObjectDefinition::Definitions.TryGetValue(name, definition)) return nullptr;
  return definition;
}

}  // namespace

// With a definition of another type the dialog stays unfilled: on a fresh dialog the reward name
// is then empty, which makes OnPurchaseClicked return at once.
void Component_NGUI_ModalLiveEvent_Upsell::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto upsell = std::dynamic_pointer_cast<EventUpsellPopupDefinition>(definition);
  if (!upsell) {
    platform::EngineLog::LogWarning("[EndOfEvent] The upsell was opened without its definition");
    return;
  }
  _definition = upsell;
  // A working copy: AwardExtraReward moves its progress on, while the definition's EventSave keeps
  // the progress the offer was made from.
  eventSaveData = upsell->EventSave;
  if (platform::UIWidget* track = progressContainer.Get()) progressFullWidth = track->width() - kTrackMargin;
  InitProgressDividers(eventSaveData.m_rewardProgressThresholds, true);
  RewardList rewards;
  // A missing map counts as no rewards, and a missing name becomes an empty one instead of being
  // dropped, so that list indexes still match tiers.
  for (const auto& [name, count] : eventSaveData.m_rewardMap.value_or(EventRewardList{}))
    rewards.emplace_back(name.value_or(""), count);
  InitRewards(rewards, false);
  SetText(titleLabel, TextFormat::Format(HudText("Script/Thanksgiving_End_of_Event_Title"), eventName));
  if (platform::UISprite* icon = resourceIcon.Get()) icon->gameObject().SetActive(false);
  // With 30 of 100 points gained in the tier, pointsToNextItem below becomes 70.
  const EndOfEventTier tier =
      EndOfEventOffers::TierOf(eventSaveData.m_rewardProgressThresholds, eventSaveData.m_eventProgress);
  SetProgress(tier.tier, tier.gained, tier.span);
  pointsToNextItem = tier.span - tier.gained;
  fractionalProgressInTier = tier.span != 0 ? tier.gained / tier.span : 0;
  if (platform::UISprite* preview = ProgressFillPreviewImage.Get()) {
    // The preview covers the track up to the end of the tier in progress. With dividers 100 apart
    // and tier 1 the width is 200; on a track 600 wide its centre goes to -300 + 100 = -200, which
    // keeps the left edge at -300.
    const int width = static_cast<int>(std::floor(dividerDistance * static_cast<float>(tier.tier + 1)));
    preview->SetWidth(width);
    preview->transform().SetLocalPosition(
        {-static_cast<float>(progressFullWidth) / 2.0f + static_cast<float>(width) / 2.0f, 0.0f, 0.0f});
  }
  // The tier can lie past the last reward; reward then keeps its empty default, and nothing can be
  // bought.
  if (static_cast<std::size_t>(tier.tier) < rewards.size()) reward = rewards[static_cast<std::size_t>(tier.tier)];
  const auto rewardDefinition = DefinitionOf(reward.first);
  SetText(EventOverItemDescription, TextFormat::Format(HudText("Script/Thanksgiving_End_of_Event_Offer1"),
                                                       rewardDefinition ? rewardDefinition->Name() : reward.first));
  purchaseCost = EndOfEventOffers::UpsellCost(pointsToNextItem);
  SetText(ButtonDescription, std::to_string(purchaseCost));
  // A dialog made again for the same definition picks up an earlier purchase here.
  hasItemBeenAwarded = upsell->ItemAwarded;
  if (SaveData_Event* record = EndOfEventOffers::LiveRecord(eventSaveData.m_eventId))
    record->m_hasUserSeenEventUpSellPopup = true;
}

void Component_NGUI_ModalLiveEvent_Upsell::OnPurchaseClicked() {
  // Both flags are checked because the definition's one may have been set through another dialog
  // instance.
  if (hasItemBeenAwarded || (_definition && _definition->ItemAwarded) || reward.first.empty()) return;
  if (!Currencies::CanAfford(CurrencyID::Premium, purchaseCost)) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  // The spend event goes with the reward (AwardExtraReward), so the plain charge here.
  if (!Currencies::Charge(CurrencyID::Premium, purchaseCost).charged) {
    platform::EngineLog::LogWarning("[EndOfEvent] The upsell could not be charged");
    return;
  }
  // Set after the charge succeeded and before the grant, so a second click cannot charge again,
  // while a refused charge leaves the offer open.
  hasItemBeenAwarded = true;
  if (_definition) _definition->ItemAwarded = true;
  AwardExtraReward();
}

// Expects the price to be charged already. The order matters: the destination is chosen first,
// then the progress moves on, the objects are handed over, and one save covers it all.
void Component_NGUI_ModalLiveEvent_Upsell::AwardExtraReward() {
  const auto& [name, count] = reward;
  const auto definition = DefinitionOf(name);
  const std::string eventId = eventSaveData.m_eventId.value_or("");
  // Read before the progress is raised below, so the destination depends on the tier being bought
  // and not on the one after it.
  const std::int32_t currentTier =
      EndOfEventOffers::TierOf(eventSaveData.m_rewardProgressThresholds, eventSaveData.m_eventProgress).tier;
  const bool toRealm = QVEventArcadiaRewards::ShouldSendEventOverToRealm(currentTier, &eventSaveData);
  SaveData_Event* record = EndOfEventOffers::LiveRecord(eventSaveData.m_eventId);
  if (record) {
    // One point more than the gap: with 70 missing the progress grows by 71, ending past the
    // threshold and not just on it.
    record->m_eventProgress += pointsToNextItem + 1;
    record->m_hasUserSeenEventUpSellPopup = true;
  }
  eventSaveData.m_eventProgress += pointsToNextItem + 1;
  // The callback captures the definition and not this, so it must call the static HidePopup.
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         HudText("Script/Event_Reward_Title"), EndOfEventOffers::RewardBody(name, count, toRealm),
                         HudText("Script/Button_Okay"), true, definition, true,
                         [upsell = _definition] { HidePopup(upsell); }, nullptr),
                     PopupAdditionMode::STACK);
  // One entry per piece: a count of 3 gives the name three times, and a negative count gives none.
  std::vector<std::string> names(static_cast<std::size_t>(std::max(0, count)), name);
  std::vector<SaveData_DrawnObject> objects =
      toRealm ? std::vector<SaveData_DrawnObject>{} : EndOfEventOffers::MakeObjects(names, eventId);
  // Taken before the objects can be moved into carriedHome; -1 stands for no object, as when the
  // reward goes to the realm.
  const std::int64_t itemId = objects.empty() ? -1 : static_cast<std::int64_t>(objects.back().m_guid);
  // A player of the realm gets a grinding event's reward there; in the camp the orb drops now;
  // elsewhere it is carried home.
  std::vector<SaveData_DrawnObject> carriedHome;
  const auto& drop = EndOfEventOffers::GetServices().dropLootOrb;
  if (toRealm) {
    if (QVEventArcadiaRewards::SendToRealm(name, count, eventId) < count)
      platform::EngineLog::LogError("[EndOfEvent] The upsell's reward could not all be sent to Arcadia");
  } else if (EndOfEventOffers::InHomeArea() && drop) {
    if (!objects.empty() && !drop(objects, LootOrbSourceID::EventOffer))
      platform::EngineLog::LogError("[EndOfEvent] The upsell's reward orb could not be made");
  } else {
    // Filled in this branch alone. In the others SaveGrant gets an empty list and is still needed
    // to save the charge and the progress.
    carriedHome = std::move(objects);
  }
  // The charge, the points, the seen flag and the reward in one save set.
  EndOfEventOffers::SaveGrant(std::move(carriedHome), LootOrbSourceID::EventOffer);
  platform::EngineLog::Log("[EndOfEvent] Upsell bought for " + std::to_string(purchaseCost) + " gems: " + name + " x" +
                           std::to_string(count) + (toRealm ? " sent to Arcadia" : ""));
  EndOfEventOffers::SendSpend(EnumEconSpendType::EVENT_FINAL_ITEM, purchaseCost, eventName, name, itemId);
}

void Component_NGUI_ModalLiveEvent_Upsell::OnCloseClicked() {
  EndOfEventOffers::ShowCloseConfirmation([upsell = _definition] { HidePopup(upsell); });
}

void Component_NGUI_ModalLiveEvent_Upsell::HidePopup() {
  HidePopup(_definition);
}

// Accepts a null definition: the event is then sent as not awarded, with no item and zero numbers.
void Component_NGUI_ModalLiveEvent_Upsell::HidePopup(const std::shared_ptr<EventUpsellPopupDefinition>& definition) {
  PopupManager::RemoveFromQueue(std::string_view(kTemplate));
  const bool awarded = definition && definition->ItemAwarded;
  std::string rewardName;
  std::int32_t fraction = 0;
  std::int32_t cost = 0;
  if (definition) {
    // This copy is not advanced by the purchase, so tier, reward and cost describe the offer as it
    // was shown, even after buying.
    const SaveData_Event& save = definition->EventSave;
    const EndOfEventTier tier = EndOfEventOffers::TierOf(save.m_rewardProgressThresholds, save.m_eventProgress);
    const EventRewardList rewards = save.m_rewardMap.value_or(EventRewardList{});
    if (static_cast<std::size_t>(tier.tier) < rewards.size())
      rewardName = rewards[static_cast<std::size_t>(tier.tier)].first.value_or("");
    fraction = tier.span != 0 ? tier.gained / tier.span : 0;
    cost = EndOfEventOffers::UpsellCost(tier.span - tier.gained);
  }
  const std::optional<AnalyticsItemDefinition> item = GameBoardAnalytics::ItemNamed(rewardName);
  // The item pointer refers to the local optional above, so it is valid just for this call.
  QVAnalyticsHelper::SendEventOverPopupEvent(awarded ? "True" : "False", item ? &*item : nullptr, 0, std::to_string(fraction),
                                             std::to_string(cost));
  if (awarded && !EndOfEventOffers::InHomeArea()) {
    if (const auto& load = EndOfEventOffers::GetServices().loadHome) load();
  }
  // Runs on each close, bought or declined, which also covers the seen flag set when the dialog
  // was filled.
  if (const auto& save = QVEventManager::GetServices().savePlayerFile) save();
}

}  // namespace ashvale
