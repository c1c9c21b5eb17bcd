// The drawn object's taps, double taps and in-world confirmation, the gem payment of its tap
// behaviour under the daily purchase limit, its lock and tap arrows, the bonus drop of merge
// outputs, its info-bar text, and selling or trashing it.

#include "board/ObjectTaps.h"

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

// Takes a tap from the player through to its effects. Tapped drops taps in unsuitable states and
// either asks for confirmation or goes on to ConfirmedTap, which triggers the tap behaviour, then
// the monster home and the dragons, and then clears the arrow. Payment, lock and arrows meet in
// m_onTapCostPaid, m_lock and m_tapArrow. Selling runs from TrySell, through a dialog where one is
// needed, to Event_TrySellConfirmed. A tap can end the object's life and dialogs or purchase
// replies can come later, so those paths hold a handle and test it before touching the object
// again.
constexpr std::string_view kChestUnlockParticles = "ParticleRoot_ChestUnlock";
constexpr std::string_view kSellParticles = "ParticleRoot_SellOrTrash";
constexpr std::string_view kSellDustParticles = "ParticleRoot_SellOrTrash_Dust";

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // An empty search text is found at every position, so the loop below would not end.
  if (what.empty()) return;
  // The search goes on behind the inserted text, so a replacement that contains the search text
  // itself is not replaced again. An object name with {0} in it therefore does no harm.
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

// Decides whether selling or trashing the object also sends a chest event. Den chests are
// recognised by the tap services and not by category.
bool IsChestForEvents(const DrawnObject& object) {
  return object.HasCategory(CategoryID::EggChests) || object.HasCategory(CategoryID::NestVaults) ||
         object.Context().Taps().IsDenChest(object);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Taps

void ObjectTaps::Tapped(DrawnObject& self) {
  // In these states the object is in the player's hand, on its way out, or only a picture, and a
  // tap on it does nothing.
  switch (self._matchState) {
    case MatchStateID::BeingCarried:
    case MatchStateID::FlyingToUI:
    case MatchStateID::Dying:
    case MatchStateID::Death:
    case MatchStateID::Icon:
    case MatchStateID::DrawOnly:
      return;
    default:
      break;
  }
  if (self.Context().Services().InAnEventArea_Type2_ScorePuzzle() &&
      self.PrefabName() != Component_OnTapBehavior::k_scorePuzzleGeneratorName) {
    // In the score puzzle an object on a sticky cell cannot be tapped, except for the generator.
    // The anchor cell decides for the whole object, and an object without a cell passes.
    const Cell* anchor = self.m_metaCell ? self.m_metaCell->Anchor() : nullptr;
    if (anchor != nullptr && anchor->IsSticky) return;
  }
  // The definition asks for the confirmation and the player's setting can turn it off. With both
  // on, nothing else happens on this tap beyond showing the popup.
  if (self.m_definition && self.m_definition->ConfirmOnTap && self.Context().Taps().TapConfirmSettingOn()) {
    self.ShowConfirmationPopup();
    return;
  }
  self.ConfirmedTap();
}

void ObjectTaps::ShowConfirmationPopup(DrawnObject& self) {
  platform::GameObject* popup = BoardPrefabs::CreateFromPrefab(DrawnObject::k_inWorldConfirmationTemplate);
  // Without the popup there is nothing to confirm with, so the tap ends here and has no effect.
  if (popup == nullptr) return;
  const platform::Bounds bounds = GlobalsSceneUtils::GetTotalBounds(self.Root());
  // Placed at the object's x and at the top edge of its drawn bounds, so that it stands above
  // objects of different heights.
  popup->transform().SetPosition({self.X(), bounds.max().y, 0.0f});
  Component_ConfirmButton* button = popup->GetComponentInChildren<Component_ConfirmButton>();
  // The template may carry the button on itself or on a child. If it has none, one is added, so
  // the link to the object below can be made in either case.
  if (button == nullptr) button = popup->AddComponent<Component_ConfirmButton>();
  button->forObject = platform::Handle<DrawnObject>(&self);
}

void ObjectTaps::ConfirmedTap(DrawnObject& self) {
  // The tap behaviour and the home's reaction can each destroy the object, so the handle is tested
  // after both calls. Touching self without that test would read a dead object.
  const platform::Handle<DrawnObject> alive(&self);
  self.TriggerTapBehavior();
  if (!alive.Get()) return;
  if (IMonsterHomeComponent* home = self.Home()) home->Tapped();
  if (!alive.Get()) return;
  // Runs after the tap behaviour, so availability is judged by the state the tap has left the
  // object in.
  if (self.m_definition && self.m_definition->DragonBreakable && self.AvailableForGeneralUse()) {
    self.Context().Taps().TrySendAttackerToTarget(self);
  }
  // These two steps also run when the tap only released a bunny, because TriggerTapBehavior
  // returns normally in that case.
  self.TryRemoveTapArrow();
  self.UpdateEverTapped();
}

void ObjectTaps::TriggerTapBehavior(DrawnObject& self) {
  TapServices& taps = self.Context().Taps();
  // The two general questions come first, so the object itself is asked only where bunnies are
  // possible. A released bunny uses up the tap, and the tap behaviour is not run.
  if (taps.HasToCheckForBunnies() && taps.LevelCanHaveDustBunnies() && taps.DoesReleaseBunnyOnTap(self)) {
    DrawnObject::LogAdhoc(&self.engine().clock(), "tapped bunny");
    return;
  }
  if (!self.m_definition || !self.m_definition->TapBehavior) return;
  // Read before the behaviour runs, since that may spend the last tap. With one tap left the count
  // may be 0 afterwards, but the tap was still a real one and has to be stamped.
  const bool hadATap = self.m_tapsLeft >= 1 || self.m_definition->InfiniteTaps;
  // The definition is held: the tap may end the object's life.
  const std::shared_ptr<OnTapBehaviorDefinition> behavior = self.m_definition->TapBehavior;
  const platform::Handle<DrawnObject> alive(&self);
  Component_OnTapBehavior::ActivateTapBehavior(*behavior, self);
  // DoubleTapped reads this stamp. A tap on an object with no taps left does not renew it, and so
  // does not hold back the dragon.
  if (hadATap && alive.Get()) self.m_tapToSendDragonTimeStamp = TimeStamp::NowOn(self.engine().clock());
}

void ObjectTaps::DoubleTapped(DrawnObject& self) {
  // Kinds that need a confirmation do not react to double taps while the setting is on, since the
  // tap below would get round the popup.
  if (self.m_definition && self.m_definition->ConfirmOnTap && self.Context().Taps().TapConfirmSettingOn()) return;
  const platform::Handle<DrawnObject> alive(&self);
  // The double tap is first of all another tap. If the object still had a tap, the stamp has just
  // been renewed, the elapsed time is 0 and no dragon goes. With no taps left the old stamp
  // counts, and an object that has no stamp lets the dragon go at once.
  self.TriggerTapBehavior();
  if (!alive.Get()) return;
  // The stamps count whole seconds: a dragon goes only when they differ by 3 s or more.
  if (self.m_tapToSendDragonTimeStamp &&
      static_cast<float>(TimeStamp::GetElapsedSecondsSince(*self.m_tapToSendDragonTimeStamp)) <=
          DrawnObject::k_secondsTimeoutAfterTapToActivateBeforeDoubleTapSendsDragon) {
    return;
  }
  self.Context().Taps().TrySendDragonToInteractWithTarget_FromDoubleTap(self);
}

void ObjectTaps::TryReplenishTap(DrawnObject& self) {
  // The starting number is the ceiling: 2 of 3 becomes 3 of 3, and a further call changes nothing
  // and notifies nobody.
  if (self.m_tapsLeft >= self.m_startingTaps) return;
  ++self.m_tapsLeft;
  self.Context().Taps().TapAmountChanged(self);
  // The count is raised first, because the arrow is shown only on an object that has taps
  // available.
  self.TryAddTapArrow(DrawnObject::EvenIfTappedBefore::No);
  self.RefreshShrinkScaleFromTapOrHarvest();
}

void ObjectTaps::UpdateEverTapped(DrawnObject& self) {
  // Once the flag is set on the definition, later taps on objects of that kind stop here.
  if (!self.m_definition || !self.m_definition->ShowTapArrowBeforeFirstTap || self.m_definition->EverTapped) return;
  // The flag belongs to the shared definition of the kind.
  if (auto* registered = self.Context().Definitions().Find(self.m_definition->PrefabName);
      registered != nullptr && registered->get() == self.m_definition.get()) {
    (*registered)->EverTapped = true;
  }
  auto& tapped = MatchObjectDefinition::TapArrow_EverTappedList;
  // The list holds names, each added at most once from here. It is filled even when the flag above
  // could not be set.
  if (std::find(tapped.begin(), tapped.end(), self.m_definition->PrefabName) == tapped.end()) {
    tapped.push_back(self.m_definition->PrefabName);
  }
}

// ---------------------------------------------------------------------------------------------
// Gem payment

bool ObjectTaps::OnTapRequiresPayment(const DrawnObject& self) {
  // Payment is due only in home areas, for a cost of at least 1 that has not been paid for this
  // object. Without a tap behaviour nothing is due.
  if (!self.m_definition || !self.m_definition->TapBehavior) return false;
  return self.m_definition->TapBehavior->OnTapGemCost >= 1 && !self.m_onTapCostPaid &&
         self.Context().Game().InAHomeArea();
}

void ObjectTaps::TapPaymentConfirmed(DrawnObject& self) {
  if (!self.m_definition || !self.m_definition->TapBehavior) return;
  const std::int32_t cost = self.m_definition->TapBehavior->OnTapGemCost;
  // Returns without a message. The call that goes through the purchase counter has shown its own
  // message before it gets here.
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) return;
  const CurrencySource source{self.PrefabName(), static_cast<std::int64_t>(self.m_guid), std::nullopt};
  // The charge itself can still be refused. Everything after this line, from the events to the
  // unlocking, depends on the gems having been taken.
  if (!Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::UNLOCK, &source).charged) return;
  TapServices& taps = self.Context().Taps();
  if (self.HasCategory(CategoryID::EggChests) || self.HasCategory(CategoryID::NestVaults))
    taps.SendChestEvent("unlock", self);
  taps.OnChestOpenedWithGem(self);
  taps.SpendGems_UnlockChest(cost);
  // Set before the lock is removed, since TryAddLock looks at this field and would otherwise find
  // the object still unpaid. It is saved with the object, so the chest stays paid after loading.
  self.m_onTapCostPaid = true;
  self.TryRemoveLock(DrawnObject::UnlockEffects::Yes);
}

void ObjectTaps::IncPurchaseCounterAndTapPaymentConfirmed(DrawnObject& self) {
  if (!self.m_definition || !self.m_definition->TapBehavior) return;
  TapServices& taps = self.Context().Taps();
  // The daily counter is spent only on a purchase the player can pay for.
  if (!Currencies::CanAfford(CurrencyID::Premium, self.m_definition->TapBehavior->OnTapGemCost)) {
    taps.ShowNotEnoughPremiumCurrency();
    return;
  }
  IPurchaseLimitService* limits = taps.PurchaseLimitService();
  // While the service is busy a further request is dropped, so a second press does not count
  // another purchase.
  if (limits == nullptr || limits->IsBusy()) return;
  // The reply may come after this call has returned. The handle tells whether the object is still
  // there, and the shared context keeps the services for the event available.
  const platform::Handle<DrawnObject> alive(&self);
  const std::string key(Globals::InGameChests);
  const std::shared_ptr<const BoardContext> kept = self.SharedContext();
  // Only an OK status leads to the payment, which checks the gems once more. The event is sent for
  // other statuses too, and also when the object is gone, with the number of purchases left: a
  // limit of 5 and a count of 2 report 3.
  limits->IncPurchaseCount(
      taps.SignedInPlayerId(), key, [alive, key, kept](int value, int limit, const std::string& status) {
        if (status == IPurchaseLimitService::k_statusOk) {
          if (DrawnObject* object = alive.Get()) object->TapPaymentConfirmed();
        }
        (kept ? *kept : BoardContext::Defaults()).Taps().SendPurchaseLimitEvent(key, limit - value, status);
      });
}

// ---------------------------------------------------------------------------------------------
// Lock and tap arrows

void ObjectTaps::TryAddLock(DrawnObject& self) {
  // There are two separate reasons for a lock, a bundle that is still locked and an unpaid gem
  // cost in a home area. Either is enough.
  const bool bundleLocked = self.IsLockedTimedBundleChest() || self.IsLockedStarterBundleObject();
  const OnTapBehaviorDefinition* behavior = self.m_definition ? self.m_definition->TapBehavior.get() : nullptr;
  const bool gemLocked = behavior != nullptr && behavior->HasOnTapGemCost() && !self.m_onTapCostPaid &&
                         self.Context().Game().InAHomeArea();
  if (!bundleLocked && !gemLocked) return;
  // An object has at most one lock, so calling this again while the lock is there changes nothing.
  if (self.m_lock.Get()) return;
  platform::GameObject* lock = BoardPrefabs::CreateFromPrefabAt(DrawnObject::k_lockTemplate, self.DrawnCenter());
  if (lock == nullptr) return;
  platform::Transform& lockTransform = lock->transform();
  // A carried object is drawn at another scale than at rest, and the lock is scaled to match. With
  // a resting x scale of 1 and a present one of 1.5, the lock's x and y grow by 1.5. A resting
  // scale of 0 is left out because it would be divided by.
  if (self._matchState == MatchStateID::BeingCarried && self.m_restingScale.x != 0.0f) {
    const float ratio = self.transform().localScale().x / self.m_restingScale.x;
    const platform::Vector3 scale = lockTransform.localScale();
    lockTransform.SetLocalScale({scale.x * ratio, scale.y * ratio, scale.z});
  }
  lockTransform.SetParent(&self.transform());
  // Centred on the object in x, with the height it got from the drawn centre. The small z offset
  // keeps the lock and the object from lying in the same plane.
  lockTransform.SetLocalPosition({0.0f, lockTransform.localPosition().y, -0.01f});
  self.m_lock = platform::Handle<platform::GameObject>(lock);
}

void ObjectTaps::TryRemoveLock(DrawnObject& self, DrawnObject::UnlockEffects playUnlockVFXandAudio) {
  platform::GameObject* lock = self.m_lock.Get();
  if (lock == nullptr) return;
  // The sound and particles need the lock's position, so they come before it is detached and
  // destroyed. Without the effects the lock simply disappears.
  if (playUnlockVFXandAudio == DrawnObject::UnlockEffects::Yes) {
    self.Context().Services().PlaySoundAt(BoardSoundId::SFX_Unlock, &self.gameObject(), self.DrawnObjectPosition());
    BoardPrefabs::CreateFromPrefabAt(kChestUnlockParticles, lock->transform().position());
  }
  // Detached first, so that the lock is out of the object's hierarchy whatever the moment at which
  // Destroy takes effect.
  lock->transform().SetParent(nullptr);
  lock->engine().Destroy(lock);
  // With the handle cleared, TryAddLock can put on a new lock.
  self.m_lock = {};
}

platform::GameObject* ObjectTaps::CreateTapOverlay(DrawnObject& self, std::string_view templateName, float localZ) {
  platform::GameObject* overlay = BoardPrefabs::CreateFromPrefabAt(templateName, self.DrawnObjectPosition());
  if (overlay == nullptr) return nullptr;
  platform::Transform& overlayTransform = overlay->transform();
  // The bounds are measured while the overlay is not yet a child of the root, so its own size does
  // not push it higher.
  const platform::Bounds bounds = GlobalsSceneUtils::GetTotalBounds(self.Root());
  const platform::Vector3 at = overlayTransform.position();
  overlayTransform.SetPosition({at.x, bounds.max().y, at.z});
  overlayTransform.SetParent(&self.Root().transform());
  // The height set in world space is kept in its local form, while x goes to the root's centre and
  // z to the layer the caller asked for.
  overlayTransform.SetLocalPosition({0.0f, overlayTransform.localPosition().y, localZ});
  return overlay;
}

void ObjectTaps::TryAddTapArrow(DrawnObject& self, DrawnObject::EvenIfTappedBefore showEvenIfItemTypeHadArrowBefore) {
  if (self.Context().Services().InAnEventArea_Type2_ScorePuzzle()) return;
  // The arrow means that a tap would do something now, so the object needs a tap behaviour and
  // taps left, must be alive and not in the player's hand, and must not have an arrow already.
  if (!self.m_definition || !self.m_definition->TapBehavior || !self.HasTapsAvailable() || self.Dead() ||
      self._matchState == MatchStateID::BeingCarried || self.m_tapArrow.Get())
    return;
  // With No, the arrow is a hint for kinds the player has yet to tap, and it stops once the kind's
  // EverTapped flag is set. With Yes, that history is ignored.
  if (showEvenIfItemTypeHadArrowBefore == DrawnObject::EvenIfTappedBefore::No &&
      (!self.m_definition->ShowTapArrowBeforeFirstTap || self.m_definition->EverTapped))
    return;
  if (platform::GameObject* arrow = self.CreateTapOverlay(DrawnObject::k_tapArrowTemplate, -2.0f)) {
    self.m_tapArrow = platform::Handle<platform::GameObject>(arrow);
  }
}

void ObjectTaps::TryRemoveTapArrow(DrawnObject& self) {
  platform::GameObject* arrow = self.m_tapArrow.Get();
  // The double-tap arrow is held in the same field, so this takes away whichever of the two is
  // showing.
  if (arrow == nullptr) return;
  arrow->transform().SetParent(nullptr);
  arrow->engine().Destroy(arrow);
  self.m_tapArrow = {};
}

bool ObjectTaps::TryAddDoubleTapArrow(DrawnObject& self) {
  // Unlike the single arrow, this one does not ask for taps left or for a tap behaviour. The
  // result tells the caller whether an arrow was really placed.
  if (self.Dead() || self._matchState == MatchStateID::BeingCarried) return false;
  platform::GameObject* arrow = self.CreateTapOverlay(DrawnObject::k_doubleTapArrowTemplate, -2.0f);
  if (arrow == nullptr) return false;
  self.m_tapArrow = platform::Handle<platform::GameObject>(arrow);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Bonus drop

void ObjectTaps::DropBonusPoints(DrawnObject& self) {
  if (!self.m_definition || self.m_definition->_chainBonusLootTableRef.empty()) return;
  const MatchGameContext& context = self.Context().Game();
  // The tests run before the loot table is asked, so a merge that does not qualify uses up no
  // roll.
  if (self.Context().Taps().TotalStarsEarned() < Globals::DropBonusPoints_MinStars) return;
  if (context.InAnEventArea()) return;
  // Home and away levels have a switch each, and only the one for the present area is looked at.
  // Event areas have already been ruled out above.
  if (context.InAHomeArea() ? !Globals::DropBonusPoints_InHomeLevels : !Globals::DropBonusPoints_InAwayLevels) return;
  const std::optional<std::string> rolled =
      self.Context().Services().DropPrefabFromLootTable(self.m_definition->_chainBonusLootTableRef);
  // The roll can fail or give an empty name, and in both cases the merge simply has no bonus.
  if (!rolled || rolled->empty()) return;
  // The bonus starts at the merged object's own position and flies from there to a free cell.
  DrawnObject::CreateAtPointAndSwoopToFreeCell(self.Site(), *rolled, self.DrawnObjectPosition2D(), nullptr,
                                               ItemSource::Custom(DrawnObject::k_bonusPointsSource), {},
                                               DrawnObject::ShakeCamera::No, DrawnObject::k_defaultParticleZPush);
}

// ---------------------------------------------------------------------------------------------
// Info bar

std::string ObjectTaps::GetDescriptionForInfoBar(const DrawnObject& self) {
  if (!self.m_definition || self.m_definition->m_locKey_Description.empty()) return {};
  std::string description = Term(self, self.m_definition->m_locKey_Description);
  const TapServices& taps = self.Context().Taps();
  const std::optional<double> sleepSeconds = taps.MonsterHomeSleepSeconds(self);
  // No value means that there is no sleep time to show, and the localised text goes out unchanged.
  if (!sleepSeconds) return description;
  // The time goes between the first closing and the last opening bracket, that is, inside the
  // markup pair. From "Wakes in [b]X[-]." and a time of 5m comes "Wakes in [b]5m[-].".
  const std::size_t close = description.find(']');
  const std::size_t open = description.rfind('[');
  // If a translation lacks one of the brackets, the problem is reported and the player still gets
  // the plain description.
  if (close == std::string::npos || open == std::string::npos) {
    ErrorReporting::RecordException("MonsterHomeDescHack", "Failed to hack the description of a monster home",
                                    ErrorKeys{{"avrg-7077", self.PrefabName()}});
    return description;
  }
  return description.substr(0, close + 1) + taps.FormatTimeSpan(*sleepSeconds) + description.substr(open);
}

// ---------------------------------------------------------------------------------------------
// Selling

void ObjectTaps::TrySell(DrawnObject& self, DrawnObject::DisableConfirm disableConfirm,
                         DrawnObject::IgnoreSellable ignoreSellable) {
  if (!self.m_definition || !self.IsInASellableState(ignoreSellable == DrawnObject::IgnoreSellable::Yes)) return;
  TapServices& taps = self.Context().Taps();
  const std::string name = Term(self, self.m_definition->m_locKey_Name);

  const CategoryID protectedCategory = self.m_definition->PreventSellIfLastInThisCategory;
  // This protection comes before the question of confirmation, so a caller that turns the
  // confirmation off is still stopped by it.
  if (protectedCategory != CategoryID::NONE) {
    // One already being sold (shrinking for half a second) no longer counts, so that the last one
    // cannot be sold in that half second too.
    int live = 0;
    if (const DrawnObject::ObjectList* list = self.Registries().categoryObjects.Find(protectedCategory)) {
      live = static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& handle) {
        const DrawnObject* object = handle.Get();
        return object != nullptr && !object->IsDying();
      }));
    }
    // With two in the category and one already shrinking, the count is 1 and the sale is refused.
    // A category that has no list gives 0 and does not block the sale.
    if (live == 1) {
      TapDialog dialog;
      dialog.title = NamedTerm(self, "Script/DialogCannotSellLast_Title", name);
      dialog.body = Term(self, "Script/DialogCannotSellLast_Body");
      dialog.greenButtonTerm = "Script/UI_Confirm_OK";
      dialog.focus = self.m_definition.get();
      taps.ShowOneButtonDialog(dialog);
      return;
    }
  }

  if (!self.m_definition->ConfirmSell || disableConfirm == DrawnObject::DisableConfirm::Yes) {
    self.Event_TrySellConfirmed();
    return;
  }

  const int value = self.SellValue();
  const bool dragonHouse = self.Context().Game().InADragonHouseArea();
  // In the dragon house an object without a sell value cannot be trashed; the request ends without
  // a dialog.
  if (dragonHouse && value < 1) return;
  TapDialog dialog;
  dialog.focus = self.m_definition.get();
  // A value below 1 turns the sale into trashing, with its own texts and button.
  // Event_TrySellConfirmed draws the line at the same value.
  if (value < 1) {
    dialog.greenButtonTerm = "Script/Button_Trash";
    dialog.title = NamedTerm(self, "Script/Dialog_TrashConfirm_Title", name);
    dialog.body = NamedTerm(self, "Script/Dialog_TrashConfirm_Body", name);
  } else {
    dialog.greenButtonTerm = "Script/Button_Sell";
    dialog.title = NamedTerm(self, "Script/Dialog_SellConfirm_Title", name);
    dialog.body = NamedTerm(self, dragonHouse ? "Script/DH_SellConfirm_Body" : "Script/Dialog_SellConfirm_Body", name);
    // Only the sell texts carry an amount. A value of 25 puts 25 in place of {AMOUNT}.
    ReplaceAll(dialog.body, "{AMOUNT}", std::to_string(value));
  }
  const platform::Handle<DrawnObject> alive(&self);
  // The dialog can stay open longer than the object lives, so the button does nothing if the
  // object is gone. The value is not captured: it is worked out again when the sale goes through.
  dialog.onGreen = [alive] {
    if (DrawnObject* object = alive.Get()) object->Event_TrySellConfirmed();
  };
  taps.ShowTwoButtonDialog(dialog);
}

void ObjectTaps::Event_TrySellConfirmed(DrawnObject& self) {
  // The object must enter the dying state before anything is paid. If that is refused, there is no
  // credit, event or sound.
  if (!self.TrySetToSetToDying(DeathReasonID::Sold, Instakill::No, DrawnObject::k_timeToShrinkAndDie)) return;
  TapServices& taps = self.Context().Taps();
  BoardServices& board = self.Context().Services();
  const int value = self.SellValue();
  BoardSoundId sound = BoardSoundId::SFX_ItemTrashed;
  if (value < 1) {
    taps.SendDestroyItemEvent(self);
    if (IsChestForEvents(self)) taps.SendChestEvent("destroy", self);
  } else {
    // The dragon house pays in dust, other areas in emblems. The source records the kind and the
    // GUID of the object sold.
    const CurrencyID currency = self.Context().Game().InADragonHouseArea() ? CurrencyID::Dust : CurrencyID::Emblems;
    const CurrencySource source{self.PrefabName(), static_cast<std::int64_t>(self.m_guid), std::nullopt};
    Currencies::Credit(currency, value, EnumEconEarnType::SELL, &source);
    if (IsChestForEvents(self)) taps.SendChestEvent("sell", self);
    sound = BoardSoundId::SFX_SellKaching;
  }
  board.PlaySoundAt(sound, &self.gameObject(), self.DrawnObjectPosition());
  // Raised for trashed objects as well as sold ones, and not only for dragons. An object without a
  // definition reports a power of 0.
  board.RaiseSystemEvent(SystemEventType::DragonSold, BoxedValue::Box(SystemEventsDataModels::OnDragonCreatedData(
                                                          self.m_definition ? self.m_definition->DragonPower : 0,
                                                          platform::Handle<DrawnObject>(&self))));
  // Created as separate effects at the object's position, so they do not depend on the object,
  // which is shrinking away meanwhile.
  BoardPrefabs::CreateFromPrefabAt(
      self.m_definition && self.m_definition->HasMoodPoints() ? kSellDustParticles : kSellParticles,
      self.DrawnObjectPosition());
}

// DrawnObject's calls, kept under their names.

void DrawnObject::Tapped() {
  ObjectTaps::Tapped(*this);
}

void DrawnObject::ShowConfirmationPopup() {
  ObjectTaps::ShowConfirmationPopup(*this);
}

void DrawnObject::ConfirmedTap() {
  ObjectTaps::ConfirmedTap(*this);
}

void DrawnObject::TriggerTapBehavior() {
  ObjectTaps::TriggerTapBehavior(*this);
}

void DrawnObject::DoubleTapped() {
  ObjectTaps::DoubleTapped(*this);
}

void DrawnObject::TryReplenishTap() {
  ObjectTaps::TryReplenishTap(*this);
}

void DrawnObject::UpdateEverTapped() {
  ObjectTaps::UpdateEverTapped(*this);
}

bool DrawnObject::OnTapRequiresPayment() const {
  return ObjectTaps::OnTapRequiresPayment(*this);
}

void DrawnObject::TapPaymentConfirmed() {
  // The reply of the purchase counter also comes in here, on the object found through its handle.
  ObjectTaps::TapPaymentConfirmed(*this);
}

void DrawnObject::IncPurchaseCounterAndTapPaymentConfirmed() {
  ObjectTaps::IncPurchaseCounterAndTapPaymentConfirmed(*this);
}

void DrawnObject::TryAddLock() {
  ObjectTaps::TryAddLock(*this);
}

void DrawnObject::TryRemoveLock(UnlockEffects playUnlockVFXandAudio) {
  ObjectTaps::TryRemoveLock(*this, playUnlockVFXandAudio);
}

platform::GameObject* DrawnObject::CreateTapOverlay(std::string_view templateName, float localZ) {
  return ObjectTaps::CreateTapOverlay(*this, templateName, localZ);
}

void DrawnObject::TryAddTapArrow(EvenIfTappedBefore showEvenIfItemTypeHadArrowBefore) {
  ObjectTaps::TryAddTapArrow(*this, showEvenIfItemTypeHadArrowBefore);
}

void DrawnObject::TryRemoveTapArrow() {
  ObjectTaps::TryRemoveTapArrow(*this);
}

bool DrawnObject::TryAddDoubleTapArrow() {
  return ObjectTaps::TryAddDoubleTapArrow(*this);
}

void DrawnObject::DropBonusPoints() {
  ObjectTaps::DropBonusPoints(*this);
}

std::string DrawnObject::GetDescriptionForInfoBar() const {
  return ObjectTaps::GetDescriptionForInfoBar(*this);
}

void DrawnObject::TrySell(DisableConfirm disableConfirm, IgnoreSellable ignoreSellable) {
  ObjectTaps::TrySell(*this, disableConfirm, ignoreSellable);
}

void DrawnObject::Event_TrySellConfirmed() {
  // Reached from the green button of the sell dialog, or straight from TrySell when no
  // confirmation is needed.
  ObjectTaps::Event_TrySellConfirmed(*this);
}

}  // namespace ashvale
