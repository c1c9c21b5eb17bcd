/*
 * Sells spins that double some of an ended event's reached rewards, then hands the doubled ones
 * over a second time. InitFromDefinition builds the dialog from the definition's event data,
 * OnPurchaseClicked charges a spin and stores its outcome, and Collect grants it. Spin count,
 * doubling vector and collected flag sit on the shared definition rather than on the dialog, so
 * the static Collect and OnPopupCloseConfirm can finish after the dialog has gone. Spin count and
 * vector are also copied to the event's live record, and that copy must come before SaveGrant to
 * be part of the same save.
 */
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_DoubleItems.h"

#include "features/liveevents/QVEventArcadiaRewards.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "board/data/MatchObjectDefinition.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventPopupDefinitions.h"
#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/EndOfEventOffers.h"
#include "game/hud/HudText.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// How far the rewards move right per tier not reached, in the container's local units.
constexpr float kUnreachedSlotShift = 73.75f;

// The points of a paid spin: the gems charged, the spin's doubled tiers in the event's record, and
// the one save set holding both handed over (all in memory until then).
constexpr const char* kSpinChargedKillPoint = "event_doubler.charged";
constexpr const char* kSpinGrantedKillPoint = "event_doubler.granted";
constexpr const char* kSpinSavedKillPoint = "event_doubler.saved";

// A widget that is not set is skipped, here and in SetText, so callers need no null tests of their
// own.
void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

}  // namespace

// The order of steps matters: InitRewards fills rewardSlots and SetProgress's tier becomes
// _levelReached before the slot loop and the container shift read them. With a definition of
// another type _definition stays null, and the purchase and collect handlers then return at once.
void Component_NGUI_ModalLiveEvent_DoubleItems::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The live event dialog's fill with its own (empty) Init.
  NGUI_ModalDialog::InitFromDefinition(definition);
  _numberOfDoubledRewards = QVEventManager::CheckIfUsingQuickEvent() ? EndOfEventOffers::kQuickEventDoubledRewards
                                                                     : EndOfEventOffers::kDoubledRewards;
  // Must be read before CheckToShowCollectButton, which moves the button to the left place when
  // the definition already has spins; read later, that place would be remembered as the original
  // one.
  if (platform::GameObject* button = PurchaseButtonTransform.Get())
    _originalPurchaseButtonPosition = button->transform().position();
  // A track 500 wide gives a fill of at most 500 - 26 = 474.
  if (platform::UIWidget* track = progressContainer.Get()) progressFullWidth = track->width() - kTrackMargin;
  _definition = std::dynamic_pointer_cast<Event_DoubleItemsPopupDefinition>(definition);
  if (!_definition) {
    platform::EngineLog::LogWarning("[EndOfEvent] The reward doubler was opened without its definition");
    return;
  }
  const SaveData_Event& save = _definition->EventSave;
  CheckToShowCollectButton();
  InitProgressDividers(save.m_rewardProgressThresholds, false);
  RewardList rewards;
  // An entry without a name is kept with an empty one rather than dropped, because a reward's
  // position in the list is its tier.
  for (const auto& [name, count] : save.m_rewardMap.value_or(EventRewardList{}))
    rewards.emplace_back(name.value_or(""), count);
  InitRewards(rewards, false);
  SetText(titleLabel, TextFormat::Format(HudText("Dialogs/QuickEvents_DoubleUp_Popup_Title"), _numberOfDoubledRewards));
  SetText(Description, TextFormat::Format(HudText("Script/QuickEvents_DoubleUp_Popup_Desc"), _numberOfDoubledRewards));
  SetText(CTATextLabel,
          TextFormat::Format(HudText("Script/QuickEvents_DoubleUp_Popup_Prompt"), _numberOfDoubledRewards));
  if (platform::UISprite* icon = resourceIcon.Get()) icon->gameObject().SetActive(false);
  const EndOfEventTier tier = EndOfEventOffers::TierOf(save.m_rewardProgressThresholds, save.m_eventProgress);
  SetProgress(tier.tier, tier.gained, tier.span);
  _levelReached = tier.tier;
  SetText(ButtonDescription, std::to_string(PurchaseCost()));
  // The reached tiers show their wheels (doubled as the last paid spin left them); every disc uncompleted.
  for (std::size_t i = 0; i < rewardSlots.size(); ++i) {
    Component_NGUI_LiveEvent_RewardDisc_Slot* slot = rewardSlots[i].Get();
    if (!slot) continue;
    // _levelReached counts tiers while i starts at 0: with 2 reached, slots 0 and 1 stay and slot
    // 2 onwards is hidden. A doubling vector that is empty or too short reads as not doubled.
    const bool reached = static_cast<std::int32_t>(i) < _levelReached;
    slot->wheel.SetDoubled(reached && i < _definition->DoublingVector.size() && _definition->DoublingVector[i]);
    if (!reached) slot->gameObject().SetActive(false);
  }
  for (const auto& disc : rewardDiscs)
    if (Component_NGUI_LiveEvent_RewardDisc* d = disc.Get()) d->ShowUncompleted();
  if (platform::GameObject* container = rewardsContainer.Get()) {
    const platform::Vector3 at = container->transform().localPosition();
    // Makes up for the hidden slots: with 5 slots and 3 tiers reached the container moves (5 - 3)
    // * 73.75 = 147.5 units to the right of where it stands.
    const float shift =
        static_cast<float>(static_cast<std::int32_t>(rewardSlots.size()) - _levelReached) * kUnreachedSlotShift;
    container->transform().SetLocalPosition({at.x + shift, at.y, at.z});
  }
  // Sets the flag on the live record, not on the definition's EventSave. No SaveGrant follows
  // here, so the flag waits for a later save.
  if (SaveData_Event* record = EndOfEventOffers::LiveRecord(save.m_eventId)) record->m_hasUserSeenDoubleOffer = true;
}

// Rebuilds rewardSlots from rewardDiscs after the base has run. A disc that is gone or has no slot
// component still adds a null entry, so index i means the same tier in both lists.
void Component_NGUI_ModalLiveEvent_DoubleItems::InitRewards(const RewardList& rewards, bool addCallbacks) {
  Component_NGUI_ModalLiveEvent::InitRewards(rewards, addCallbacks);
  rewardSlots.clear();
  for (const auto& disc : rewardDiscs) {
    auto* slot =
        disc.Get() ? disc.Get()->gameObject().GetComponent<Component_NGUI_LiveEvent_RewardDisc_Slot>() : nullptr;
    rewardSlots.emplace_back(slot);
  }
}

// The price of the next spin, taken from the spins made so far. A caller that charges it must read
// it before raising SpinCount.
std::int32_t Component_NGUI_ModalLiveEvent_DoubleItems::PurchaseCost() const {
  return _definition ? EndOfEventOffers::SpinCost(_definition->EventSave, _definition->SpinCount)
                     : EndOfEventOffers::EVENT_DOUBLE_SPIN_COSTS[0];
}

// Lays the buttons out by SpinCount, so it has to run again after each change of it. At 0 the
// purchase button stands in its original place with the first-spin text; from 1 on Collect and the
// respin text appear and the button moves left, unless no left place is set.
void Component_NGUI_ModalLiveEvent_DoubleItems::CheckToShowCollectButton() {
  const std::int32_t spins = _definition ? _definition->SpinCount : 0;
  SetActive(CollectButton, spins > 0);
  SetActive(RespinText, spins > 0);
  SetActive(CTAText, spins < 1);
  platform::GameObject* button = PurchaseButtonTransform.Get();
  if (!button) return;
  if (spins > 0 && LeftButtonPosition.Get())
    button->transform().SetPosition(LeftButtonPosition.Get()->transform().position());
  else
    button->transform().SetPosition(_originalPurchaseButtonPosition);
}

// Tier indices counted from 0, the same ones Collect uses to look up the reward list.
std::vector<std::int32_t> Component_NGUI_ModalLiveEvent_DoubleItems::GetCurrentObjectIndices() const {
  return _definition ? EndOfEventOffers::DoubledIndices(_definition->DoublingVector) : std::vector<std::int32_t>{};
}

void Component_NGUI_ModalLiveEvent_DoubleItems::OnPurchaseClicked() {
  // While wheels turn a second click must not charge for another spin over the running one, and
  // after collecting there is nothing left to double.
  if (!_definition || AreSlotsSpinning() || _definition->Collected) return;
  const std::int32_t cost = PurchaseCost();
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  const bool first = _definition->SpinCount < 1;
  // Sent before SpinWheel replaces the doubling vector, so a respin reports the tiers the player
  // is giving up. A first spin has none and reports an empty list and 0 spins.
  QVAnalyticsHelper::SendEventOverDoubleEvent(first ? "spin" : "respin",
                                              first ? std::vector<std::int32_t>{} : GetCurrentObjectIndices(),
                                              _levelReached, first ? 0 : _definition->SpinCount, std::to_string(cost));
  // The charge can still fail after CanAfford. Leaving here, before the vector, the count or the
  // record change, keeps an unpaid spin from taking effect.
  if (!Currencies::Charge(CurrencyID::Premium, cost).charged) {
    platform::EngineLog::LogWarning("[EndOfEvent] The doubler's spin could not be charged");
    return;
  }
  TestKillPoint::Reach(kSpinChargedKillPoint);
  EndOfEventOffers::SendSpend(first ? EnumEconSpendType::SPIN : EnumEconSpendType::RESPIN, cost,
                              _definition->EventSave.m_eventId.value_or(""), std::string(), -1);
  // Has to come before the record is filled below, since it writes the new DoublingVector.
  SpinWheel();
  _definition->SpinCount += 1;
  // The spin with its charge: the player file holds both the wallet and the event's record.
  if (SaveData_Event* record = EndOfEventOffers::LiveRecord(_definition->EventSave.m_eventId)) {
    record->m_doubleSpinCount = _definition->SpinCount;
    record->m_doublingVector = _definition->DoublingVector;
    record->m_hasUserSeenDoubleOffer = true;
  }
  TestKillPoint::Reach(kSpinGrantedKillPoint);
  // A spin hands out no objects yet, so the list is empty and the call serves to save the charge
  // together with the record.
  EndOfEventOffers::SaveGrant({}, LootOrbSourceID::EventOffer);
  TestKillPoint::Reach(kSpinSavedKillPoint);
  platform::EngineLog::Log("[EndOfEvent] Doubler spin " + std::to_string(_definition->SpinCount) + " for " +
                           std::to_string(cost) + " gems");
  // Both calls read the raised SpinCount: after the first spin Collect appears and the label shows
  // the price of the second.
  CheckToShowCollectButton();
  SetText(ButtonDescription, std::to_string(PurchaseCost()));
}

// Draws the outcome first and lets the wheels only display it, so the result is complete before
// any wheel stops. Needs a non-null _definition, which OnPurchaseClicked has checked.
void Component_NGUI_ModalLiveEvent_DoubleItems::SpinWheel() {
  // Set to the full number before the loop, because a missing slot reports itself finished at
  // once. With 3 tiers and one missing slot the count goes from 3 to 2 and waits for the two real
  // wheels.
  _numSlotsSpinning = _levelReached;
  std::mt19937 random(
      static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  _definition->DoublingVector =
      EndOfEventOffers::GenerateDoublingVector(_levelReached, _numberOfDoubledRewards, random);
  // The callbacks hold a handle instead of a raw pointer, so a wheel that stops after the dialog
  // is gone changes nothing.
  platform::Handle<Component_NGUI_ModalLiveEvent_DoubleItems> self(this);
  for (std::int32_t i = 0; i < _levelReached; ++i) {
    Component_NGUI_LiveEvent_RewardDisc_Slot* slot =
        static_cast<std::size_t>(i) < rewardSlots.size() ? rewardSlots[static_cast<std::size_t>(i)].Get() : nullptr;
    if (!slot) {
      SlotFinishedSpinning();
      continue;
    }
    // Read without a size test, so GenerateDoublingVector must return at least _levelReached
    // entries.
    const bool doubled = _definition->DoublingVector[static_cast<std::size_t>(i)];
    slot->SpinTheWheel(
        doubled ? 0 : 1,
        [self] {
          if (auto* dialog = self.Get()) dialog->SlotFinishedSpinning();
        },
        i);
  }
}

// Reaching 0 is what lets the purchase and collect buttons work again; the floor keeps a surplus
// call from making the count negative.
void Component_NGUI_ModalLiveEvent_DoubleItems::SlotFinishedSpinning() {
  _numSlotsSpinning = std::max(0, _numSlotsSpinning - 1);
}

// Waits for the wheels to stop. The close path calls Collect without this wait, which works
// because the vector is complete from the start of the spin.
void Component_NGUI_ModalLiveEvent_DoubleItems::OnCollectClicked() {
  if (!_definition || AreSlotsSpinning()) return;
  Collect(_definition);
}

void Component_NGUI_ModalLiveEvent_DoubleItems::Collect(
    const std::shared_ptr<Event_DoubleItemsPopupDefinition>& definition) {
  if (!definition || definition->Collected) return;
  // Set before anything is granted, so that a second call on the same shared definition, from the
  // button or the close question, returns above and grants nothing twice.
  definition->Collected = true;
  const SaveData_Event& save = definition->EventSave;
  const std::string eventId = save.m_eventId.value_or("");
  const EventRewardList rewards = save.m_rewardMap.value_or(EventRewardList{});
  const std::int32_t reached = EndOfEventOffers::TierOf(save.m_rewardProgressThresholds, save.m_eventProgress).tier;
  const std::vector<std::int32_t> doubled = EndOfEventOffers::DoubledIndices(definition->DoublingVector);
  const bool home = EndOfEventOffers::InHomeArea();
  // Names of rewards not placed on the board now; they are turned into objects and handed to
  // SaveGrant below.
  std::vector<std::string> pending;
  for (const std::int32_t t : doubled) {
    // Skips an index beyond the reward list and a tier whose reward has no name.
    if (static_cast<std::size_t>(t) >= rewards.size() || !rewards[static_cast<std::size_t>(t)].first) continue;
    const std::string& name = *rewards[static_cast<std::size_t>(t)].first;
    const std::int32_t count = rewards[static_cast<std::size_t>(t)].second;
    // A player of the realm gets a grinding event's doubled reward there; otherwise it goes to the camp.
    const bool toRealm = QVEventArcadiaRewards::ShouldSendEventOverToRealm(t, &save);
    if (toRealm) {
      if (QVEventArcadiaRewards::SendToRealm(name, count, eventId) < count)
        platform::EngineLog::LogError("[EndOfEvent] The doubled reward " + name + " could not all be sent to Arcadia");
      EnqueueRewardConfirmationPopup(name, count, true);
      continue;
    }
    // One object per unit: a count of 3 makes three placements, or three entries in pending, but a
    // single notice afterwards.
    for (std::int32_t n = 0; n < count; ++n) {
      const auto& place = EndOfEventOffers::GetServices().placeInFreeCell;
      if (home && place) {
        if (!place(name, eventId))
          platform::EngineLog::LogError("[EndOfEvent] The doubled reward " + name + " could not be placed");
      } else {
        pending.push_back(name);
      }
    }
    EnqueueRewardConfirmationPopup(name, count, false);
  }
  // The grants, the collected spins and the seen flag in one save set.
  if (SaveData_Event* record = EndOfEventOffers::LiveRecord(save.m_eventId)) {
    // Cleared in the live record only, so the collected spins are not offered again. The
    // definition keeps its SpinCount, which the log and analytics below still read.
    record->m_doubleSpinCount = 0;
    record->m_doublingVector.clear();
    record->m_hasUserSeenDoubleOffer = true;
  }
  EndOfEventOffers::SaveGrant(EndOfEventOffers::MakeObjects(pending, eventId), LootOrbSourceID::EventOffer);
  platform::EngineLog::Log("[EndOfEvent] Doubled rewards collected: " + std::to_string(doubled.size()) +
                           " tiers after " + std::to_string(definition->SpinCount) + " spins");
  // SpinCount already includes the last spin, so the cost reported is what one more spin would
  // have been, not what was paid.
  QVAnalyticsHelper::SendEventOverDoubleEvent("collect", doubled, reached, definition->SpinCount,
                                              std::to_string(EndOfEventOffers::SpinCost(save, definition->SpinCount)));
  PopupManager::RemoveFromQueue(std::string_view(kTemplate));
}

// The lookup's result is no condition: a name without a definition still gets its notice. Queuing
// lets the notices of several tiers follow one another.
void Component_NGUI_ModalLiveEvent_DoubleItems::EnqueueRewardConfirmationPopup(const std::string& templateName,
                                                                               std::int32_t count, bool sentToArcadia) {
  std::shared_ptr<MatchObjectDefinition> definition;
  MatchObjectDefinition::Definitions.TryGetValue(templateName, definition);
  const std::string body = EndOfEventOffers::RewardBody(templateName, count, sentToArcadia);
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(HudText("Script/Event_Reward_Title"), body,
                                                                           HudText("Script/Button_Okay"), true,
                                                                           definition, true, nullptr, nullptr),
                     PopupAdditionMode::ENQUEUE);
}

void Component_NGUI_ModalLiveEvent_DoubleItems::HidePopup() {
  PopupManager::RemoveFromQueue(std::string_view(kTemplate));
  if (IsShowing()) Hide();
}

void Component_NGUI_ModalLiveEvent_DoubleItems::OnCloseClicked() {
  // The captured copy of the shared pointer keeps the definition alive until the question is
  // answered.
  EndOfEventOffers::ShowCloseConfirmation([definition = _definition] { OnPopupCloseConfirm(definition); });
}

void Component_NGUI_ModalLiveEvent_DoubleItems::OnPopupCloseConfirm() {
  OnPopupCloseConfirm(_definition);
}

void Component_NGUI_ModalLiveEvent_DoubleItems::OnPopupCloseConfirm(
    const std::shared_ptr<Event_DoubleItemsPopupDefinition>& definition) {
  // No paid spin, or no definition, counts as a refusal: nothing is granted and the first spin's
  // price is reported, with tier 0 if there is no definition.
  if (!definition || definition->SpinCount < 1) {
    PopupManager::RemoveFromQueue(std::string_view(kTemplate));
    const SaveData_Event* save = definition ? &definition->EventSave : nullptr;
    QVAnalyticsHelper::SendEventOverDoubleEvent(
        "reject", {}, save ? EndOfEventOffers::TierOf(save->m_rewardProgressThresholds, save->m_eventProgress).tier : 0,
        0, std::to_string(save ? EndOfEventOffers::SpinCost(*save, 0) : EndOfEventOffers::EVENT_DOUBLE_SPIN_COSTS[0]));
    return;
  }
  // After a paid spin the doubled rewards are never lost.
  Collect(definition);
}

}  // namespace ashvale
