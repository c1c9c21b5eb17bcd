// The drawn object's taps, double taps and in-world confirmation, the gem payment of its tap
// behaviour under the daily purchase limit, its lock and tap arrows, the bonus drop of merge
// outputs, its info-bar text, and selling or trashing it.

#include <algorithm>
#include <string>

#include "app/IPurchaseLimitService.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/Component_ConfirmButton.h"
#include "board/Component_OnTapBehavior.h"
#include "board/DrawnObject.h"
#include "board/TapServices.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/SystemEventsDataModels.h"
#include "economy/Currencies.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr std::string_view kChestUnlockParticles = "ParticleRoot_ChestUnlock";
constexpr std::string_view kSellParticles = "ParticleRoot_SellOrTrash";
constexpr std::string_view kSellDustParticles = "ParticleRoot_SellOrTrash_Dust";

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // An empty search text is found at every position, so the loop below would go on inserting
  // without end.
  if (what.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains the search text is
  // not replaced again: "{0}!" with "a{0}" gives "a{0}!" and stops.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

std::string Term(const DrawnObject& object, std::string_view key) {
  return object.Context().Services().LocalisedTerm(key);
}

// "Script/<name>" localised, with "{0}" replaced by the object's name.
std::string NamedTerm(const DrawnObject& object, std::string_view key, const std::string& name) {
  std::string text = Term(object, key);
  ReplaceAll(text, "{0}", name);
  return text;
}

// Groups the kinds whose sale or destruction is also reported as a chest event. IsDenChest is
// asked last, only if neither category fits.
bool IsChestForEvents(const DrawnObject& object) {
  return object.HasCategory(CategoryID::EggChests) || object.HasCategory(CategoryID::NestVaults) ||
         object.Context().Taps().IsDenChest(object);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Taps

void DrawnObject::Tapped() {
  switch (_matchState) {
    case MatchStateID::BeingCarried:
    case MatchStateID::FlyingToUI:
    case MatchStateID::Dying:
    case MatchStateID::Death:
    case MatchStateID::Icon:
    case MatchStateID::DrawOnly:
      // Taps are dropped for an object in the player's hand, on its way out, or only drawn as a
      // picture; every other state goes on to the tests below.
      return;
    default:
      break;
  }
  // In a score puzzle area objects on a sticky anchor cell do not react to taps, with the
  // generator as the one exception. An object without cells has no anchor and passes.
  if (Context().Services().InAnEventArea_Type2_ScorePuzzle() &&
      PrefabName() != Component_OnTapBehavior::k_scorePuzzleGeneratorName) {
    const Cell* anchor = m_metaCell ? m_metaCell->Anchor() : nullptr;
    if (anchor != nullptr && anchor->IsSticky) return;
  }
  // The popup takes the place of the tap: none of the behaviour in ConfirmedTap runs in this call.
  if (m_definition && m_definition->ConfirmOnTap && Context().Taps().TapConfirmSettingOn()) {
    ShowConfirmationPopup();
    return;
  }
  ConfirmedTap();
}

void DrawnObject::ShowConfirmationPopup() {
  platform::GameObject* popup = BoardPrefabs::CreateFromPrefab(k_inWorldConfirmationTemplate);
  // Without a popup there is nothing to confirm, and the tap ends here with no effect.
  if (popup == nullptr) return;
  const platform::Bounds bounds = GlobalsSceneUtils::GetTotalBounds(Root());
  // Centred on the object's own x and set at the top of everything drawn under its root, so tall
  // objects are not covered.
  popup->transform().SetPosition({X(), bounds.max().y, 0.0f});
  Component_ConfirmButton* button = popup->GetComponentInChildren<Component_ConfirmButton>();
  // A button already in the template is used; otherwise one is added to the popup itself, so there
  // is one that can be given its object.
  if (button == nullptr) button = popup->AddComponent<Component_ConfirmButton>();
  // A handle and not a pointer, because the object may be destroyed while the popup is still open.
  button->forObject = platform::Handle<DrawnObject>(this);
}

void DrawnObject::ConfirmedTap() {
  // Each call below may destroy the object. The handle is asked after the tap behaviour and again
  // after the home's reaction, before any member is touched.
  const platform::Handle<DrawnObject> self(this);
  TriggerTapBehavior();
  if (!self.Get()) return;
  if (IMonsterHomeComponent* home = Home()) home->Tapped();
  if (!self.Get()) return;
  // Tested after the behaviour has run: an object that the tap set dying or moving is no longer
  // idle, and no attacker is sent to it.
  if (m_definition && m_definition->DragonBreakable && AvailableForGeneralUse()) {
    Context().Taps().TrySendAttackerToTarget(*this);
  }
  TryRemoveTapArrow();
  UpdateEverTapped();
}

void DrawnObject::TriggerTapBehavior() {
  TapServices& taps = Context().Taps();
  // A tap that releases a bunny is used up by it: the behaviour does not run and no time stamp is
  // set.
  if (taps.HasToCheckForBunnies() && taps.LevelCanHaveDustBunnies() && taps.DoesReleaseBunnyOnTap(*this)) {
    LogAdhoc(&engine().clock(), "tapped bunny");
    return;
  }
  if (!m_definition || !m_definition->TapBehavior) return;
  // Noted before the behaviour runs, since that may spend the tap: with one tap left, the count
  // may read 0 afterwards although this tap was a real one.
  const bool hadATap = m_tapsLeft >= 1 || m_definition->InfiniteTaps;
  // The definition is held: the tap may end the object's life.
  const std::shared_ptr<OnTapBehaviorDefinition> behavior = m_definition->TapBehavior;
  const platform::Handle<DrawnObject> self(this);
  Component_OnTapBehavior::ActivateTapBehavior(*behavior, *this);
  // DoubleTapped compares against this time. A tap on an object with no taps left does not renew
  // it, so the wait for a dragon runs from the last tap that could do something.
  if (hadATap && self.Get()) m_tapToSendDragonTimeStamp = TimeStamp::NowOn(engine().clock());
}

void DrawnObject::DoubleTapped() {
  // A kind that wants confirmation must not be activated by tapping twice, which would go around
  // the popup.
  if (m_definition && m_definition->ConfirmOnTap && Context().Taps().TapConfirmSettingOn()) return;
  const platform::Handle<DrawnObject> self(this);
  // The second tap counts as a tap of its own. If the object had one left, the stamp is renewed
  // here, the elapsed time below is about 0 and no dragon is sent. With no taps left, the older
  // stamp decides.
  TriggerTapBehavior();
  if (!self.Get()) return;
  // The stamps count whole seconds: a dragon goes only when they differ by 3 s or more.
  if (m_tapToSendDragonTimeStamp &&
      static_cast<float>(TimeStamp::GetElapsedSecondsSince(*m_tapToSendDragonTimeStamp)) <=
          k_secondsTimeoutAfterTapToActivateBeforeDoubleTapSendsDragon) {
    return;
  }
  Context().Taps().TrySendDragonToInteractWithTarget_FromDoubleTap(*this);
}

void DrawnObject::TryReplenishTap() {
  // The starting number is the ceiling, so a recharge round on a full object changes nothing and
  // notifies nobody.
  if (m_tapsLeft >= m_startingTaps) return;
  ++m_tapsLeft;
  Context().Taps().TapAmountChanged(*this);
  // With EvenIfTappedBefore::No the arrow returns only for kinds that ask for it and have not been
  // tapped yet.
  TryAddTapArrow(EvenIfTappedBefore::No);
  RefreshShrinkScaleFromTapOrHarvest();
}

void DrawnObject::UpdateEverTapped() {
  if (!m_definition || !m_definition->ShowTapArrowBeforeFirstTap || m_definition->EverTapped) return;
  // The flag belongs to the shared definition of the kind.
  if (auto* registered = Context().Definitions().Find(m_definition->PrefabName);
      registered != nullptr && registered->get() == m_definition.get()) {
    (*registered)->EverTapped = true;
  }
  // The list keeps names and not definitions, and the search before adding keeps each name in it
  // once.
  auto& tapped = MatchObjectDefinition::TapArrow_EverTappedList;
  if (std::find(tapped.begin(), tapped.end(), m_definition->PrefabName) == tapped.end()) {
    tapped.push_back(m_definition->PrefabName);
  }
}

// ---------------------------------------------------------------------------------------------
// Gem payment

bool DrawnObject::OnTapRequiresPayment() const {
  if (!m_definition || !m_definition->TapBehavior) return false;
  // All three must hold: a price of at least 1, not yet paid for this object, and a home area.
  // Elsewhere the same object opens without payment.
  return m_definition->TapBehavior->OnTapGemCost >= 1 && !m_onTapCostPaid && Context().Game().InAHomeArea();
}

void DrawnObject::TapPaymentConfirmed() {
  if (!m_definition || !m_definition->TapBehavior) return;
  const std::int32_t cost = m_definition->TapBehavior->OnTapGemCost;
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) return;
  const CurrencySource source{PrefabName(), static_cast<std::int64_t>(m_guid), std::nullopt};
  // The test above only avoids a hopeless attempt; the result of the charge decides. Unless it
  // went through, the object stays locked and no event is sent.
  if (!Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::UNLOCK, &source).charged) return;
  TapServices& taps = Context().Taps();
  // Den chests are not included here, unlike in the events for selling and destroying.
  if (HasCategory(CategoryID::EggChests) || HasCategory(CategoryID::NestVaults)) taps.SendChestEvent("unlock", *this);
  taps.OnChestOpenedWithGem(*this);
  taps.SpendGems_UnlockChest(cost);
  // Set before the lock is removed. From here on OnTapRequiresPayment is false and TryAddLock
  // finds no gem price to lock for.
  m_onTapCostPaid = true;
  TryRemoveLock(UnlockEffects::Yes);
}

void DrawnObject::IncPurchaseCounterAndTapPaymentConfirmed() {
  if (!m_definition || !m_definition->TapBehavior) return;
  TapServices& taps = Context().Taps();
  // The daily counter is spent only on a purchase the player can pay for.
  if (!Currencies::CanAfford(CurrencyID::Premium, m_definition->TapBehavior->OnTapGemCost)) {
    taps.ShowNotEnoughPremiumCurrency();
    return;
  }
  IPurchaseLimitService* limits = taps.PurchaseLimitService();
  // While an earlier request is running a new one is not sent, so quick repeated confirmations do
  // not raise the daily count more than once.
  if (limits == nullptr || limits->IsBusy()) return;
  const platform::Handle<DrawnObject> self(this);
  const std::string key(Globals::InGameChests);
  // The answer may come after the object is gone, so the callback holds the context itself and can
  // still send its event.
  const std::shared_ptr<const BoardContext> kept = SharedContext();
  limits->IncPurchaseCount(taps.SignedInPlayerId(), key, [self, key, kept](int value, int limit, const std::string& status) {
    // The gems are charged only once the count has been accepted. The event below goes out for
    // every status, even if the object no longer exists, and carries the purchases left: a limit
    // of 5 and a count of 2 give 3.
    if (status == IPurchaseLimitService::k_statusOk) {
      if (DrawnObject* object = self.Get()) object->TapPaymentConfirmed();
    }
    (kept ? *kept : BoardContext::Defaults()).Taps().SendPurchaseLimitEvent(key, limit - value, status);
  });
}

// ---------------------------------------------------------------------------------------------
// Lock and tap arrows

void DrawnObject::TryAddLock() {
  const bool bundleLocked = IsLockedTimedBundleChest() || IsLockedStarterBundleObject();
  const OnTapBehaviorDefinition* behavior = m_definition ? m_definition->TapBehavior.get() : nullptr;
  const bool gemLocked = behavior != nullptr && behavior->HasOnTapGemCost() && !m_onTapCostPaid &&
                         Context().Game().InAHomeArea();
  // Either reason is enough. A bundle lock applies in every area, a gem lock only in a home area
  // and until the price is paid.
  if (!bundleLocked && !gemLocked) return;
  // One lock at a time: repeated calls leave the existing one in place.
  if (m_lock.Get()) return;
  platform::GameObject* lock = BoardPrefabs::CreateFromPrefabAt(k_lockTemplate, DrawnCenter());
  if (lock == nullptr) return;
  platform::Transform& lockTransform = lock->transform();
  // A carried object is drawn at another scale than at rest, so the lock is scaled by the same
  // ratio before it is attached. Carried at 1.2 with a resting scale of 1.0, a lock of 0.5 becomes
  // 0.6. The test for zero guards the division.
  if (_matchState == MatchStateID::BeingCarried && m_restingScale.x != 0.0f) {
    const float ratio = transform().localScale().x / m_restingScale.x;
    const platform::Vector3 scale = lockTransform.localScale();
    lockTransform.SetLocalScale({scale.x * ratio, scale.y * ratio, scale.z});
  }
  lockTransform.SetParent(&transform());
  // Applied after the parenting, because the coordinates are relative to the object: centred in x,
  // the height it was created at kept, and a small offset in depth.
  lockTransform.SetLocalPosition({0.0f, lockTransform.localPosition().y, -0.01f});
  m_lock = platform::Handle<platform::GameObject>(lock);
}

void DrawnObject::TryRemoveLock(UnlockEffects playUnlockVFXandAudio) {
  platform::GameObject* lock = m_lock.Get();
  if (lock == nullptr) return;
  if (playUnlockVFXandAudio == UnlockEffects::Yes) {
    // The sound and the particles need the position of the lock, so they come before it is
    // destroyed.
    Context().Services().PlaySoundAt(BoardSoundId::SFX_Unlock, &gameObject(), DrawnObjectPosition());
    BoardPrefabs::CreateFromPrefabAt(kChestUnlockParticles, lock->transform().position());
  }
  // Detached first, so the lock is no longer part of the object from this moment, whenever the
  // engine carries out the destruction.
  lock->transform().SetParent(nullptr);
  lock->engine().Destroy(lock);
  // Emptied so that TryAddLock may put on a new lock later.
  m_lock = {};
}

platform::GameObject* DrawnObject::CreateTapOverlay(std::string_view templateName, float localZ) {
  platform::GameObject* overlay = BoardPrefabs::CreateFromPrefabAt(templateName, DrawnObjectPosition());
  if (overlay == nullptr) return nullptr;
  platform::Transform& overlayTransform = overlay->transform();
  // Measured before the overlay becomes a child of the root. Afterwards its own size would count
  // towards the height it is placed at.
  const platform::Bounds bounds = GlobalsSceneUtils::GetTotalBounds(Root());
  const platform::Vector3 at = overlayTransform.position();
  overlayTransform.SetPosition({at.x, bounds.max().y, at.z});
  overlayTransform.SetParent(&Root().transform());
  // The top was set in world coordinates; parenting turns it into a local height, which is kept,
  // while x goes to the middle and the depth to localZ.
  overlayTransform.SetLocalPosition({0.0f, overlayTransform.localPosition().y, localZ});
  return overlay;
}

void DrawnObject::TryAddTapArrow(EvenIfTappedBefore showEvenIfItemTypeHadArrowBefore) {
  if (Context().Services().InAnEventArea_Type2_ScorePuzzle()) return;
  if (!m_definition || !m_definition->TapBehavior || !HasTapsAvailable() || Dead() ||
      _matchState == MatchStateID::BeingCarried || m_tapArrow.Get())
    return;
  // Yes lifts only this test. An object without taps, dead, carried or already showing an arrow
  // gets none in either case.
  if (showEvenIfItemTypeHadArrowBefore == EvenIfTappedBefore::No &&
      (!m_definition->ShowTapArrowBeforeFirstTap || m_definition->EverTapped))
    return;
  if (platform::GameObject* arrow = CreateTapOverlay(k_tapArrowTemplate, -2.0f)) {
    m_tapArrow = platform::Handle<platform::GameObject>(arrow);
  }
}

void DrawnObject::TryRemoveTapArrow() {
  // Both kinds of arrow are kept in m_tapArrow, so this removes a double-tap arrow as well.
  platform::GameObject* arrow = m_tapArrow.Get();
  if (arrow == nullptr) return;
  arrow->transform().SetParent(nullptr);
  arrow->engine().Destroy(arrow);
  m_tapArrow = {};
}

bool DrawnObject::TryAddDoubleTapArrow() {
  if (Dead() || _matchState == MatchStateID::BeingCarried) return false;
  platform::GameObject* arrow = CreateTapOverlay(k_doubleTapArrowTemplate, -2.0f);
  if (arrow == nullptr) return false;
  // Shares the handle with the plain tap arrow, so TryAddTapArrow adds nothing while this one is
  // shown.
  m_tapArrow = platform::Handle<platform::GameObject>(arrow);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Bonus drop

void DrawnObject::DropBonusPoints() {
  if (!m_definition || m_definition->_chainBonusLootTableRef.empty()) return;
  const MatchGameContext& context = Context().Game();
  if (Context().Taps().TotalStarsEarned() < Globals::DropBonusPoints_MinStars) return;
  if (context.InAnEventArea()) return;
  // Home levels and away levels have a switch each; event areas were already turned away, whatever
  // the switches say.
  if (context.InAHomeArea() ? !Globals::DropBonusPoints_InHomeLevels : !Globals::DropBonusPoints_InAwayLevels) return;
  const std::optional<std::string> rolled =
      Context().Services().DropPrefabFromLootTable(m_definition->_chainBonusLootTableRef);
  // A roll can come out empty, and then there is no bonus.
  if (!rolled || rolled->empty()) return;
  CreateAtPointAndSwoopToFreeCell(Site(), *rolled, DrawnObjectPosition2D(), nullptr, ItemSource::Custom(k_bonusPointsSource),
                                  {}, ShakeCamera::No, k_defaultParticleZPush);
}

// ---------------------------------------------------------------------------------------------
// Info bar

std::string DrawnObject::GetDescriptionForInfoBar() const {
  if (!m_definition || m_definition->m_locKey_Description.empty()) return {};
  std::string description = Term(*this, m_definition->m_locKey_Description);
  const TapServices& taps = Context().Taps();
  // Only a monster home that has a sleep time gets a number; every other object shows its
  // localised text unchanged.
  const std::optional<double> sleepSeconds = taps.MonsterHomeSleepSeconds(*this);
  if (!sleepSeconds) return description;
  // The time goes between the first "]" and the last "[", which keeps the markup around it. In
  // "Rests [b]9h[/b]" these are at 8 and 11, so "Rests [b]" and "[/b]" stay and "9h" is replaced.
  const std::size_t close = description.find(']');
  const std::size_t open = description.rfind('[');
  if (close == std::string::npos || open == std::string::npos) {
    // A translation without the brackets is reported and shown as it stands, so the player still
    // gets a description.
    ErrorReporting::RecordException("MonsterHomeDescHack", "Failed to hack the description of a monster home",
                                    ErrorKeys{{"avrg-7077", PrefabName()}});
    return description;
  }
  return description.substr(0, close + 1) + taps.FormatTimeSpan(*sleepSeconds) + description.substr(open);
}

// ---------------------------------------------------------------------------------------------
// Selling

void DrawnObject::TrySell(DisableConfirm disableConfirm, IgnoreSellable ignoreSellable) {
  if (!m_definition || !IsInASellableState(ignoreSellable == IgnoreSellable::Yes)) return;
  TapServices& taps = Context().Taps();
  const std::string name = Term(*this, m_definition->m_locKey_Name);

  const CategoryID protectedCategory = m_definition->PreventSellIfLastInThisCategory;
  if (protectedCategory != CategoryID::NONE) {
    // One already being sold (shrinking for half a second) no longer counts, so that the last one
    // cannot be sold in that half second too.
    int live = 0;
    if (const ObjectList* list = Registries().categoryObjects.Find(protectedCategory)) {
      live = static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& handle) {
        const DrawnObject* object = handle.Get();
        return object != nullptr && !object->IsDying();
      }));
    }
    // Of two live objects the first may be sold; once it is dying the count is 1 and the second is
    // refused. This comes before the confirmation choice, so DisableConfirm does not lift it.
    if (live == 1) {
      TapDialog dialog;
      dialog.title = NamedTerm(*this, "Script/DialogCannotSellLast_Title", name);
      dialog.body = Term(*this, "Script/DialogCannotSellLast_Body");
      dialog.greenButtonTerm = "Script/UI_Confirm_OK";
      dialog.focus = m_definition.get();
      taps.ShowOneButtonDialog(dialog);
      return;
    }
  }

  if (!m_definition->ConfirmSell || disableConfirm == DisableConfirm::Yes) {
    Event_TrySellConfirmed();
    return;
  }

  const int value = SellValue();
  const bool dragonHouse = Context().Game().InADragonHouseArea();
  // In a dragon house area nothing is trashed through this dialog: an object without value gets
  // none.
  if (dragonHouse && value < 1) return;
  TapDialog dialog;
  dialog.focus = m_definition.get();
  // A value below 1 means the object is thrown away for nothing, so the texts speak of trash; from
  // 1 upwards they speak of selling.
  if (value < 1) {
    dialog.greenButtonTerm = "Script/Button_Trash";
    dialog.title = NamedTerm(*this, "Script/Dialog_TrashConfirm_Title", name);
    dialog.body = NamedTerm(*this, "Script/Dialog_TrashConfirm_Body", name);
  } else {
    dialog.greenButtonTerm = "Script/Button_Sell";
    dialog.title = NamedTerm(*this, "Script/Dialog_SellConfirm_Title", name);
    dialog.body = NamedTerm(*this, dragonHouse ? "Script/DH_SellConfirm_Body" : "Script/Dialog_SellConfirm_Body", name);
    // Filled in after the name. A text without the marker stays as it is.
    ReplaceAll(dialog.body, "{AMOUNT}", std::to_string(value));
  }
  // The dialog is answered later, when the object may be gone; the handle then gives null and the
  // answer has no effect.
  const platform::Handle<DrawnObject> self(this);
  dialog.onGreen = [self] {
    if (DrawnObject* object = self.Get()) object->Event_TrySellConfirmed();
  };
  taps.ShowTwoButtonDialog(dialog);
}

void DrawnObject::Event_TrySellConfirmed() {
  // This comes first because it lets one confirmation through only: a second one finds the object
  // dying, gets false and pays nothing. It also turns down an object whose state changed to an
  // unsuitable one while the dialog was open.
  if (!TrySetToSetToDying(DeathReasonID::Sold, Instakill::No, k_timeToShrinkAndDie)) return;
  TapServices& taps = Context().Taps();
  BoardServices& board = Context().Services();
  // Worked out again rather than taken from the dialog, so the payment follows the value at the
  // time of the sale.
  const int value = SellValue();
  BoardSoundId sound = BoardSoundId::SFX_ItemTrashed;
  if (value < 1) {
    taps.SendDestroyItemEvent(*this);
    if (IsChestForEvents(*this)) taps.SendChestEvent("destroy", *this);
  } else {
    const CurrencyID currency =
        Context().Game().InADragonHouseArea() ? CurrencyID::Dust : CurrencyID::Emblems;
    const CurrencySource source{PrefabName(), static_cast<std::int64_t>(m_guid), std::nullopt};
    Currencies::Credit(currency, value, EnumEconEarnType::SELL, &source);
    if (IsChestForEvents(*this)) taps.SendChestEvent("sell", *this);
    sound = BoardSoundId::SFX_SellKaching;
  }
  board.PlaySoundAt(sound, &gameObject(), DrawnObjectPosition());
  // Raised for trashed and sold objects alike. The object is only starting to shrink at this
  // point, so listeners can still reach it through the handle.
  board.RaiseSystemEvent(SystemEventType::DragonSold,
                         BoxedValue::Box(SystemEventsDataModels::OnDragonCreatedData(
                             m_definition ? m_definition->DragonPower : 0, platform::Handle<DrawnObject>(this))));
  BoardPrefabs::CreateFromPrefabAt(m_definition && m_definition->HasMoodPoints() ? kSellDustParticles : kSellParticles,
                                   DrawnObjectPosition());
}

}  // namespace ashvale
