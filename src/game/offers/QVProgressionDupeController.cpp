/*
 * Runs the life of a case that offers a copy of a newly made object for a limited time. CreateCase
 * rolls the chance and drops a case with the object's prefab in its custom loot; the creation step
 * starts or resumes its timer, and expiry destroys it. A tap opens the offer dialog,
 * CompletePurchase swaps the case for a purchased one holding the same item, and a tap on that one
 * releases the item after a short delay. The case's id links the timer, its listener and the
 * purchase record, while the first loot entry says which item is offered.
 */
#include "game/offers/QVProgressionDupeController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/CustomCallServices.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/ITimerService.h"
#include "core/TimerData.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardAnalytics.h"
#include "game/GameActionTypeID.h"
#include "board/BoardSite.h"
#include "game/GamePlace.h"
#include "game/effects/Flasher.h"
#include "game/offers/TimedBundleOffers.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// Null when no timer service is registered, so callers test the result before using it.
ITimerService* Timers() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ITimerService>() ? &locator.GetService<ITimerService>() : nullptr;
}

// -1 stands for "no such timer", which keeps it apart from a timer with 0 seconds left.
double SecondsLeft(const std::string& id) {
  ITimerService* timers = Timers();
  const std::optional<TimerData> timer = timers ? timers->GetTimer(id) : std::nullopt;
  return timer ? timer->RemainingTime : -1.0;
}

// Built anew from the current root on every call, so an answer is not carried over from an area
// the player has left.
GamePlace Place() { return GamePlace(TimedBundleOffers::Root()); }

std::string CurrentLevelId() { return Place().CurrentLevelId(); }

}  // namespace

ModalProgressionDupeOffreDefinition::ModalProgressionDupeOffreDefinition(DrawnObject& dupeCase, std::string item)
    : ModalDialogDefinition(kPrefabName), Case(&dupeCase), Item(std::move(item)) {}

// Created on the first call and kept until the program ends, so the timer callbacks can reach it
// without holding a pointer.
QVProgressionDupeController& QVProgressionDupeController::Instance() {
  static QVProgressionDupeController s_instance;
  return s_instance;
}

bool QVProgressionDupeController::AreDupesAllowed() {
  const GamePlace place = Place();
  return place.InAnEventArea() || place.InAHomeArea() || place.InADragonHouseArea();
}

// The chance is rolled only for an object that has one for this kind of area, and an event area
// has its own value. Two calls for the same object can therefore give different answers.
bool QVProgressionDupeController::ShouldDupe(const DrawnObject& newObject) {
  const MatchObjectDefinition* definition = newObject.Definition();
  if (!definition) return false;
  const bool inEvent = Place().InAnEventArea();
  return definition->HasDupeChance(inEvent) && Globals::Chance(definition->GetDupeChance(inEvent));
}

// For an item 2 tiles wide and 1 high this gives the prefix followed by "_2x1", or by
// "_Purchased_2x1" once bought. A case definition must exist under that name for each size on
// offer.
std::string QVProgressionDupeController::CaseTemplate(const MatchObjectDefinition& item, bool purchased) {
  return std::string(k_caseTemplatePrefix) + "_" + (purchased ? "Purchased_" : "") + std::to_string(item.WidthInTiles) +
         "x" + std::to_string(item.HeightInTiles);
}

// The GUID keeps two cases of the same size apart. The prefab name is part of the id too, so a
// purchased case does not share the id of the case it replaced.
std::string QVProgressionDupeController::GetDupeId(const DrawnObject& dupeCase) {
  return dupeCase.PrefabName() + dupeCase.GUID_String();
}

// Only the first entry counts as the offered item; a case without custom loot, or with an empty
// list, has none.
std::optional<std::string> QVProgressionDupeController::GetLoot(DrawnObject& dupeCase) {
  if (!dupeCase.HasCustomLoot()) return std::nullopt;
  const LootBundle& loot = dupeCase.CustomLootBundle();
  if (loot.PrefabLoot.empty()) return std::nullopt;
  return loot.PrefabLoot.front();
}

// Anything that is not a home area, the dragon house included, gets the event duration.
int QVProgressionDupeController::CountdownSeconds() {
  return Place().InAHomeArea() ? AshvaleAppConfig::PROGRESSION_HOME_DUPE_DURATION()
                             : AshvaleAppConfig::PROGRESSION_EVENT_DUPE_DURATION();
}

void QVProgressionDupeController::SendFunnelEvent(const std::string& step, const std::string& item, double cooldown,
                                                  int amount) {
  const std::optional<AnalyticsItemDefinition> definition = GameBoardAnalytics::ItemNamed(item);
  // An item that is not known, such as the empty name sent for a case without loot, is reported
  // with a null definition.
  QVAnalyticsHelper::SendProgressionDupeEvent(step, definition ? &*definition : nullptr, 0, cooldown, CurrentLevelId(),
                                              amount);
}

void QVProgressionDupeController::CreateCase(DrawnObject& newObject) {
  // The roll comes before the board checks, so on a full board a successful roll is simply lost.
  if (!ShouldDupe(newObject)) return;
  // The case drops on the board the new object was made on.
  Board* board = newObject.GetBoard();
  const MatchObjectDefinition* definition = newObject.Definition();
  // Room is tested with the item's own definition, whose width and height also choose the case.
  if (!board || !definition || board->BoardTooFullFor(*definition)) return;
  const platform::Vector3 center = newObject.DrawnCenter();
  // The new object's prefab name becomes the case's custom loot, which is where GetLoot reads it
  // back.
  DrawnObject::CreateAndSwoopAndSetCustomLootBundle(BoardSite(*board), CaseTemplate(*definition, false),
                                                    {center.x, center.y}, newObject.PrefabName(), ItemSource::Untracked,
                                                    {}, DrawnObject::ShakeCamera::No, -0.5f);
}

void QVProgressionDupeController::OnProgressionDupeCaseCreation(DrawnObject& dupeCase) {
  AudioManager::Play(SoundClipId::SFX_DupeAppears);
  ITimerService* timers = Timers();
  if (!timers) return;
  const std::string id = GetDupeId(dupeCase);
  const std::optional<TimerData> timer = timers->GetTimer(id);
  // A missing timer marks a case seen for the first time. The timer is added before the listener
  // and the meter, which refer to it by id, and "visible" is reported on this path alone, so a
  // case that returns with its timer does not count twice.
  if (!timer) {
    const int seconds = CountdownSeconds();
    timers->AddTimer(TimerData(id, DateTimeUtils::DeviceUtcNow(), seconds, false), TimerStart::Yes);
    AddListener(dupeCase, id);
    CreateDupeIcon(dupeCase);
    AttachProgressMeterTimer(dupeCase, id);
    SendFunnelEvent("visible", GetLoot(dupeCase).value_or(""), seconds, -1);
    return;
  }
  switch (timer->Status) {
    case EnumTimerStatus::EXPIRED:
      // Time may have run out before this step, in which case the listener has had no chance to
      // remove the case. A recorded purchase spares it.
      if (!ShopSaveManager::HasPurchasedProgressionDupe(id)) DestroyDupeCase(dupeCase, id);
      return;
    case EnumTimerStatus::STARTED:
      // A second listener under the same id would run the expiry twice.
      if (!timers->HasListener(id)) AddListener(dupeCase, id);
      CreateDupeIcon(dupeCase);
      AttachProgressMeterTimer(dupeCase, id);
      return;
    default:
      return;
  }
}

void QVProgressionDupeController::AddListener(DrawnObject& dupeCase, const std::string& id) {
  ITimerService* timers = Timers();
  if (!timers) return;
  // The case can be gone before its timer ends, so the callback keeps a handle and does nothing
  // once that is empty.
  const platform::Handle<DrawnObject> kept(&dupeCase);
  timers->AddListener(id, [kept](const std::string& timerId, double, double, EnumTimerStatus status) {
    if (status != EnumTimerStatus::EXPIRED) return;
    if (DrawnObject* live = kept.Get()) Instance().DestroyDupeCase(*live, timerId);
  });
}

// Both functions look the timer up by id each time they are asked, so the meter follows the live
// timer and reads 0 after it has been removed.
void QVProgressionDupeController::AttachProgressMeterTimer(DrawnObject& dupeCase, const std::string& id) {
  CountdownMeter meter;
  meter.headerTerm = "Script/ProgressionDupe_MeterHeader";
  meter.duration = [id] {
    ITimerService* timers = Timers();
    const std::optional<TimerData> timer = timers ? timers->GetTimer(id) : std::nullopt;
    return timer ? timer->Duration : 0.0;
  };
  meter.secondsLeft = [id] {
    ITimerService* timers = Timers();
    const std::optional<TimerData> timer = timers ? timers->GetTimer(id) : std::nullopt;
    return timer ? timer->RemainingTime : 0.0;
  };
  dupeCase.Context().CustomCalls().AttachCountdownMeter(dupeCase, std::move(meter));
}

// Puts a picture of the offered item inside the case: centre it, shrink it if it is too tall, then
// attach it and lower it. Without loot, or if the icon cannot be made, the case stays without a
// picture.
void QVProgressionDupeController::CreateDupeIcon(DrawnObject& dupeCase) {
  const std::optional<std::string> item = GetLoot(dupeCase);
  if (!item) return;
  DrawnObject::IconOptionsDescription options;
  options.iconMode = DrawnObject::IconMode::ForInWorld;
  DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(dupeCase.Site(), *item, options);
  if (!icon) return;
  platform::Transform& iconRoot = icon->Root().transform();
  iconRoot.SetPosition(dupeCase.DrawnCenter());
  const platform::Bounds caseBounds = GlobalsSceneUtils::GetTotalBounds(dupeCase.Root());
  const float caseHeight = caseBounds.size().y;
  platform::Bounds iconBounds = GlobalsSceneUtils::GetTotalBounds(icon->Root());
  // Height decides whether to shrink, but the larger side sets the factor. In a case 2 high the
  // limit is 1.7: an icon 1 by 2.5 is scaled by 1.7 / 2.5 = 0.68 and ends 1.7 high, while one 3 by
  // 2 is scaled by 1.7 / 3, so its width fits the limit too.
  if (caseHeight > 0.0f && iconBounds.size().y > 0.85f * caseHeight) {
    const float largest = std::max(iconBounds.size().x, iconBounds.size().y);
    const float factor = largest > 0.0f ? 0.85f * caseHeight / largest : 1.0f;
    const platform::Vector3 scale = iconRoot.localScale();
    iconRoot.SetLocalScale({scale.x * factor, scale.y * factor, scale.z});
    // Measured again because the lowering below needs the bottom edge of the scaled icon.
    iconBounds = GlobalsSceneUtils::GetTotalBounds(icon->Root());
  }
  iconRoot.SetParent(&dupeCase.Root().transform());
  // The skull's art leans left: it is drawn right of the case's centre line.
  iconRoot.SetLocalPosition({*item == "Hero_DragonSkull" ? 0.35f : 0.0f, 0.0f, 0.01f});
  const platform::Vector3 at = iconRoot.localPosition();
  // Closes three quarters of the gap between the two bottom edges: an icon whose bottom lies 0.4
  // above the case's moves down by 0.3.
  iconRoot.SetLocalPosition({at.x, at.y - 0.75f * (iconBounds.min().y - caseBounds.min().y), at.z});
  // The picture must not catch taps meant for the case around it.
  for (platform::Collider2D* collider : icon->Root().GetComponentsInChildren<platform::Collider2D>())
    collider->SetEnabled(false);
}

// The order matters: the event reads the loot and the remaining time, and the effect needs the
// position, so these come before the case is destroyed and its timer stopped.
void QVProgressionDupeController::DestroyDupeCase(DrawnObject& dupeCase, const std::string& id) {
  SendFunnelEvent("expire", GetLoot(dupeCase).value_or(""), SecondsLeft(id), -1);
  const platform::Vector3 at = dupeCase.DrawnObjectPosition();
  if (platform::GameObject* impact = GlobalsSceneUtils::CreateFromPrefabAt("ParticleRoot_EarthImpact", at)) {
    const platform::Vector3 position = impact->transform().position();
    impact->transform().SetPosition({position.x, position.y, position.z - 0.5f});
  }
  dupeCase.DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  StopTimer(id);
}

void QVProgressionDupeController::StopTimer(const std::string& id) {
  if (id.empty()) return;
  if (ITimerService* timers = Timers()) timers->StopTimer(id);
}

void QVProgressionDupeController::CustomCall_ProgressionDupeDialogOpen(DrawnObject& dupeCase) {
  const std::optional<std::string> item = GetLoot(dupeCase);
  platform::EngineLog::Log(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> CustomCall_ProgressionDupeDialogOpen : " +
                           dupeCase.PrefabName() + " -- " + (item ? "True" : "False"));
  const std::string id = GetDupeId(dupeCase);
  if (ShopSaveManager::HasPurchasedProgressionDupe(id)) return;
  ITimerService* timers = Timers();
  const std::optional<TimerData> timer = timers ? timers->GetTimer(id) : std::nullopt;
  // No offer is opened for a case that is bought, has run out, has lost its timer or holds no
  // item. "click" is reported only when the dialog is really requested.
  if (!timer || timer->Status == EnumTimerStatus::EXPIRED || !item) return;
  PopupManager::Show(std::make_shared<ModalProgressionDupeOffreDefinition>(dupeCase, *item), PopupAdditionMode::STACK);
  SendFunnelEvent("click", *item, timer->RemainingTime, -1);
}

DrawnObject* QVProgressionDupeController::CompletePurchase(DrawnObject& dupeCase, const std::string& item) {
  // Taken before the swap, since the replacement has another prefab name and the old case must not
  // be touched after it.
  const std::string id = GetDupeId(dupeCase);
  // Recorded ahead of the swap, so that the check made for expired timers already knows this case
  // as bought.
  ShopSaveManager::PurchasedProgressionDupe(id);
  dupeCase.Deselect();
  std::shared_ptr<MatchObjectDefinition> itemDefinition;
  if (!MatchObjectDefinition::Definitions.TryGetValue(item, itemDefinition) || !itemDefinition) return nullptr;
  const DrawnObject::DefinitionPtr_t bought =
      DrawnObject::GetDefinition(dupeCase.Site(), CaseTemplate(*itemDefinition, true));
  if (!bought) return nullptr;
  DrawnObject* cracked = dupeCase.DestroyAndReplaceWith(bought, DrawnObject::WasConstructed::No, ItemSource::Untracked,
                                                        DrawnObject::PlayAppearEffects::Yes);
  if (cracked) {
    cracked->UpdateZ(ForceUpdate::Yes);
    // AwardDupe later takes the item from here.
    cracked->CustomLootBundle().AddLoot(item, ItemSource::FromDupe());
  }
  StopTimer(id);
  return cracked;
}

// Makes the same two lookups as CompletePurchase but changes nothing, so a caller can learn
// beforehand whether the swap has the definitions it needs.
bool QVProgressionDupeController::CanCompletePurchase(const DrawnObject& dupeCase, const std::string& item) const {
  std::shared_ptr<MatchObjectDefinition> itemDefinition;
  if (!MatchObjectDefinition::Definitions.TryGetValue(item, itemDefinition) || !itemDefinition) return false;
  return static_cast<bool>(DrawnObject::GetDefinition(dupeCase.Site(), CaseTemplate(*itemDefinition, true)));
}

void QVProgressionDupeController::OnProgressionDupeCasePurchasedCreation(DrawnObject& dupeCase) {
  // The bought case no longer runs out, so its countdown goes; the picture is made anew because
  // this is a different object.
  dupeCase.DetachProgressBar();
  CreateDupeIcon(dupeCase);
  dupeCase.ShowConfirmationPopup();
  AudioManager::Play(SoundClipId::SFX_DupeGlassCracks_1);
  AudioManager::Play(SoundClipId::SFX_DupeGlassCracks_2);
}

void QVProgressionDupeController::CustomCall_ProgressionDupePurchasedTap(DrawnObject& dupeCase) {
  // The routine gets a handle, not a reference, because the case may disappear while it waits.
  dupeCase.StartRoutine(AwardDupe(platform::Handle<DrawnObject>(&dupeCase)));
}

// Releases the item 0.8 + 0.2 + 0.75 = 1.75 seconds after the tap, with the shatter sound at 0.8.
// After every wait it checks that the case still exists and the level is unchanged, and otherwise
// ends without an award.
platform::Routine QVProgressionDupeController::AwardDupe(platform::Handle<DrawnObject> dupeCase) {
  const std::string level = CurrentLevelId();
  auto stillThere = [&dupeCase, &level]() { return dupeCase.Get() != nullptr && CurrentLevelId() == level; };
  co_await platform::WaitForSeconds{0.8};
  if (!stillThere()) co_return;
  AudioManager::Play(SoundClipId::SFX_DupeGlassShatters);
  co_await platform::WaitForSeconds{0.2};
  if (!stillThere()) co_return;
  co_await platform::WaitForSeconds{0.75};
  if (!stillThere()) co_return;
  DrawnObject* live = dupeCase.Get();
  // Read before the replacement destroys the case. If the loot or its definition is missing, the
  // routine ends here and the case stays on the board.
  const std::optional<std::string> item = GetLoot(*live);
  if (!item) co_return;
  const DrawnObject::DefinitionPtr_t definition = DrawnObject::GetDefinition(live->Site(), *item);
  if (!definition) co_return;
  DrawnObject* released = live->DestroyAndReplaceWith(definition, DrawnObject::WasConstructed::No, ItemSource::FromDupe(),
                                                      DrawnObject::PlayAppearEffects::Yes);
  if (!released) co_return;
  // Reached only with a released object, so a failed replacement does not count as an opened jar.
  GameActionHandler::RegisterAction(GameActionTypeID::DupeJarOpened, released, 1);
  Flasher::FlashWhite(released);
}

}  // namespace ashvale
