/*
 * Checks whether an offer fits the player and whether its dialog may open, and turns a bought pack
 * into currencies, board objects or premium lands. A purchase enters with a bundle id, is matched
 * to the offer kept by the offer service, and then goes either to the land grants or to the item
 * grant. The item grant credits currencies at once and collects objects, either live ones dropped
 * in the camp or records packed into one orb for home. What it made is saved as one set, written
 * directly or kept in the innermost open GrantSaveHold for the caller to write.
 */
#include "game/crm/CRMOfferManager.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CRMOfferConstants.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/Board.h"
#include "board/BoardSite.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/ContextSlot.h"
#include "core/CurrencyID.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlacementServices.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelSaveSet.h"
#include "game/LevelSceneTemplates.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

CRMOfferManager::Hooks& HookSlot() { return ContextSlot<CRMOfferManager::Hooks>::Current(); }

// Empty until the dialog installs its check, so callers test it before calling it.
std::function<bool()>& OfferDialogShowing() {
  static std::function<bool()> showing;
  return showing;
}

// The innermost open hold; null means that a grant writes its own save.
CRMOfferManager::GrantSaveHold*& OpenHold() {
  static CRMOfferManager::GrantSaveHold* hold = nullptr;
  return hold;
}

// With a start position of 0, rfind can match at the beginning only, so the rest of the text is
// not searched.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The camp being played when the player is in a home area with a board; none elsewhere.
Level* CampLevel() {
  Game* game = Game::Instance();
  Level* level = game ? game->CurrentLevel() : nullptr;
  return level && level->GetBoard() && Game::InAHomeArea() ? level : nullptr;
}

// One orb record holding the objects, built off the board and labelled for the camp.
std::optional<SaveData_DrawnObject> BringHomeOrb(const BoardSite& site,
                                                 const std::vector<SaveData_DrawnObject>& records) {
  LootOrb* orb = LootOrb::Create(site, records, LootOrb::LootOrbSource::CRM);
  DrawnObject* object = orb ? orb->Object() : nullptr;
  if (!object) return std::nullopt;
  // The label has to be set before the record is taken, or the saved orb would lack it. The live
  // orb is needed just to produce that record and is destroyed right after.
  object->SetLabel(ScriptLocalization::Get(CRMOfferManager::k_orbLabelTerm));
  SaveData_DrawnObject record = object->GetSaveDataObject();
  object->DestroyDrawnObject_Immediate(DeathReasonID::None);
  GamePlacementServices::ProcessRewardObjectForSave(record);
  return record;
}

// The wallet and what the grant put down, in one transaction: the camp's files with the dropped
// objects, or the camp's bring-home rewards with the orb.
void SaveGrant(Level* camp, const std::vector<const DrawnObject*>& dropped, std::optional<SaveData_DrawnObject> orb,
               std::optional<SaveSet>* held) {
  // With saving disabled an open hold receives nothing either, so its Take returns none even
  // though the grant went through.
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  if (camp && !dropped.empty()) AddLevelFilesWithNewObjects(set, *camp, dropped);
  if (orb) {
    const std::string file = QVSaveLoad::GetBringItemsFilename(QVSaveLoad::kHomeLevel);
    // The orb is appended to the rewards already waiting in the file, so orbs from earlier
    // purchases stay. A missing file or list is started empty.
    std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(file);
    if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
    if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
    bringHome->m_drawnObjectsData->push_back(std::move(*orb));
    set.Add(file, std::move(bringHome));
  }
  if (held) {
    // The entries are added one by one to what the hold has, so a second grant under the same hold
    // does not discard the files of the first.
    if (!*held) *held = SaveSet();
    for (const auto& [fileId, record] : set.Entries()) (*held)->Add(fileId, record);
    return;
  }
  // The grant does not wait for the write, so its return value says nothing about whether the save
  // succeeded.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

}  // namespace

// Holds nest through m_outer and must be destroyed in reverse order of opening, as scoped objects
// are. With A open and then B, grants go to B; once B is destroyed they go to A again. A set still
// in B at that point is not handed to A.
CRMOfferManager::GrantSaveHold::GrantSaveHold() : m_outer(OpenHold()) { OpenHold() = this; }

CRMOfferManager::GrantSaveHold::~GrantSaveHold() { OpenHold() = m_outer; }

// A moved-from optional would still count as holding a value, so the exchange resets it: a second
// Take gives none until another grant saves.
std::optional<SaveSet> CRMOfferManager::GrantSaveHold::Take() { return std::exchange(m_set, std::nullopt); }

CRMOfferManager::CRMOfferManager() : logger(Logger::Factory::Create<CRMOfferManager>()) {}

CRMOfferManager& CRMOfferManager::Instance() {
  static CRMOfferManager instance;
  return instance;
}

void CRMOfferManager::InstallHooks(Hooks hooks) { HookSlot() = std::move(hooks); }

const CRMOfferManager::Hooks& CRMOfferManager::CurrentHooks() { return HookSlot(); }

void CRMOfferManager::SetOfferDialogShowing(std::function<bool()> showing) { OfferDialogShowing() = std::move(showing); }

// Refuses by default: the offer must have read properly, its pack must exist, and the start of the
// bundle id then picks which rule applies. An id with none of the known prefixes is not valid.
bool CRMOfferManager::IsValidOffer(const AVCRMOffer& offer) {
  if (offer.ReadProblem) {
    logger.Info("Offer '{0}' does not read: {1}", offer.Id, *offer.ReadProblem);
    return false;
  }
  const PremiumCurrencyPackDefinition::Pack pack = PremiumCurrencyPackDefinition::GetDefinitionById(offer.BundleId);
  if (!pack) return false;
  const std::string& id = offer.BundleId;
  if (StartsWith(id, "crm_offer") || StartsWith(id, "baby_dragons")) {
    // One unknown item id refuses the whole offer, whatever the type of that item. An empty item
    // list passes.
    for (const OfferItem& item : offer.OfferedItems) {
      if (!MatchObjectDefinition::Definitions.Find(item.ItemId)) {
        logger.Info("'{0}' is not a valid item ID.", item.ItemId);
        return false;
      }
    }
    return true;
  }
  if (StartsWith(id, "crm_premium_land_offer")) {
    const bool land1 = ShopSaveManager::DidPurchasePremiumLandOf(1);
    const bool land2 = ShopSaveManager::DidPurchasePremiumLandOf(2);
    const bool land3 = ShopSaveManager::DidPurchasePremiumLandOf(3);
    using C = CRMOfferConstants;
    // Single lands must still be unowned, and packs of two need both unowned, so no owned land is
    // sold again. Land 3 also needs land 1. For a player who owns land 1 only, the packs for 2,
    // for 3 and for 2 and 3 are valid, while those for 1 and for 1 and 2 are not.
    if (C::Holds(C::OFFER_PL_1(), id)) return !land1;
    if (C::Holds(C::OFFER_PL_2(), id)) return !land2;
    if (C::Holds(C::OFFER_PL_3(), id)) return !land3 && land1;
    if (C::Holds(C::OFFER_PL_1AND2(), id)) return !land1 && !land2;
    if (C::Holds(C::OFFER_PL_2AND3(), id)) return !land2 && !land3 && land1;
    return false;
  }
  return false;
}

namespace {

// An offer dialog on top that is not closing. One that closes keeps its definition current until it
// has gone, and its own clean-up asks for the next offer meanwhile, which may then follow it.
bool OfferDialogOnTop() {
  if (!PopupManager::IsShowing(CRMOfferManager::k_offerDialog)) return false;
  const IModalDialog* dialog = PopupManager::CurrentDialog();
  // The popup can be showing with no current dialog to ask; that counts as being on top.
  return !dialog || dialog->IsShowing();
}

}  // namespace

bool CRMOfferManager::CanShowPopup(const std::string& offerType) {
  const bool dialogShowing = OfferDialogOnTop() || (OfferDialogShowing() && OfferDialogShowing()());
  const bool campHud = Game::InAHomeArea() && InLevel_UIEventHandler::Exists();
  using C = CRMOfferConstants;
  // These four types may open in the camp or on the world map, while the two further down need the
  // camp's HUD. Both groups wait for billing to be ready and for no other offer dialog to be
  // showing. Any other type is refused.
  if (offerType == C::DRAGON_POWER_OFFER || offerType == C::LEVEL_OFFER || offerType == C::LOYALTY_OFFER ||
      offerType == C::WELCOME_BACK_OFFER) {
    if (dialogShowing) return false;
    const bool mapHud = Game::InWorld() && GameContext::FeaturesOf(Game::Instance()).worldMap.HudExists();
    return (campHud || mapHud) && Billing::Ready();
  }
  if (offerType == C::CAMP_ENTRY_OFFER || offerType == C::LIMITED_TIME_OFFER)
    return campHud && !dialogShowing && Billing::Ready();
  return false;
}

// Works in two stages: the loop credits currencies and makes the objects, then the code after it
// saves once and reports one outcome. Where the player is gets decided once, before the loop, so a
// single grant does not mix camp drops with bring-home records.
bool CRMOfferManager::OnPurchaseCRMOffer(const AVCRMOffer& offer) {
  GrantSaveHold* hold = OpenHold();
  // A null pointer here makes SaveGrant write the set itself.
  std::optional<SaveSet>* held = hold ? &hold->m_set : nullptr;
  Level* camp = CampLevel();
  const ItemSource source = ItemSource::FromCrm(offer.Id);
  // Off the camp the objects are made for their records only, from the templates a level registers
  // (a player who has not entered a level since the start has none of them yet).
  if (platform::Engine* engine = platform::Engine::Current(); engine && !camp)
    LevelSceneTemplates::RegisterObjectTemplates(*engine, m_board.Site().Context());
  std::vector<SaveData_DrawnObject> bringHome;
  std::vector<const DrawnObject*> dropped;
  bool credited = false;
  for (const OfferItem& item : offer.OfferedItems) {
    const auto type = static_cast<OfferItemType>(item.Type);
    // Currencies need no item definition and no board, so they are credited straight away. The
    // flag decides the outcome further down when no object was granted.
    if (type == OfferItemType::COIN || type == OfferItemType::STONE || type == OfferItemType::GEM) {
      const CurrencyID currency = type == OfferItemType::COIN    ? CurrencyID::Emblems
                                  : type == OfferItemType::STONE ? CurrencyID::Stone
                                                                 : CurrencyID::Premium;
      (void)Currencies::Credit(currency, item.Amount, EnumEconEarnType::CRM_OFFER, nullptr, offer.Id);
      credited = true;
      continue;
    }
    // Items of any other type are skipped and grant nothing.
    if (type != OfferItemType::IN_GAME_ITEM && type != OfferItemType::MONSTER) continue;
    const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(item.ItemId);
    if (!definition || !*definition) {
      logger.Info("'{0}' is not a valid item ID.", item.ItemId);
      continue;
    }
    // Makes one object per unit: an amount of 3 gives three separate records, and an amount of 0
    // gives none.
    for (std::int32_t copy = 0; copy < item.Amount; ++copy) {
      // Off the camp the objects are still the game's: its definitions and services.
      const BoardSite site = camp ? BoardSite(*camp->GetBoard()) : m_board.Site();
      std::optional<SaveData_DrawnObject> record = DrawnObject::Create_SaveData(site, *definition, source);
      if (!record) continue;
      // Set before the two routes part, so the record sent home and the object loaded in the camp
      // both carry it.
      record->m_onTapCostPaid = true;
      if (!camp) {
        // There is no live object off the camp, so the custom loot names are written into the
        // record, together with the flag that says a bundle exists. In the camp the same names go
        // through the object's LootBundle instead.
        if (offer.HasCustomLootBundle()) {
          if (!record->m_customLootData) record->m_customLootData.emplace();
          auto& names = record->m_customLootData->m_lootPrefabNames;
          if (!names) names.emplace();
          names->insert(names->end(), offer.CustomLootBundleItems->begin(), offer.CustomLootBundleItems->end());
          record->m_exists_customLootBundle = true;
        }
        bringHome.push_back(std::move(*record));
        continue;
      }
      DrawnObject* object = DrawnObject::LoadFromSave_Entity(site, &*record, DrawnObject::FromInstanceLoot::No);
      if (!object) continue;
      object->SetRootPosition(Globals::GetScreenCenter_WorldSpace());
      if (offer.HasCustomLootBundle()) {
        LootBundle& loot = object->CustomLootBundle();
        for (const std::string& name : *offer.CustomLootBundleItems) loot.AddLoot(name, source);
      }
      // From here on the returned pointer counts, not the object passed in. On null this copy is
      // left out of the save and the dragon hook is not called.
      DrawnObject* placed = ObjectPlacement::JumpDropToFreeMetaCell_OrShoveIntoOrb(
          *object, CreatedThisFrame::Yes, k_dropParticles, ParentParticles::Yes, DrawnObject::ShakeCamera::Yes);
      if (!placed) continue;
      if (type == OfferItemType::MONSTER) {
        if (const auto& acquired = CurrentHooks().crmDragonAcquired) acquired(*record);
      }
      dropped.push_back(placed);
    }
  }

  // All the records share one orb: items with amounts 3 and 2 give five records in a single orb.
  if (!bringHome.empty()) {
    std::optional<SaveData_DrawnObject> orb = BringHomeOrb(m_board.Site(), bringHome);
    if (orb) {
      SaveGrant(nullptr, {}, std::move(orb), held);
      QVAnalyticsHelper::SendCRMOfferPurchaseEvent("success", "bring_home", &offer);
      return true;
    }
    logger.Error("Offer '{0}': the bring-home orb could not be made", offer.Id);
  }
  if (!dropped.empty()) {
    // The dropped objects are passed along so that the camp's level files join the wallet in the
    // same set.
    SaveGrant(camp, dropped, std::nullopt, held);
    QVAnalyticsHelper::SendCRMOfferEvent("claim", &offer);
    QVAnalyticsHelper::SendCRMOfferPurchaseEvent("success", "drop_camp", &offer);
    return true;
  }
  if (credited) {
    // Currencies alone are a whole grant: they are credited and saved, so the purchase succeeded.
    SaveGrant(nullptr, {}, std::nullopt, held);
    QVAnalyticsHelper::SendCRMOfferPurchaseEvent("success", "give_items", &offer);
    return true;
  }
  // Reached when no currency was credited and no object was granted; nothing is saved.
  QVAnalyticsHelper::SendCRMOfferPurchaseEvent("fail", "give_items", &offer);
  return false;
}

void CRMOfferManager::OnPurchasePremiumLandOffer(const std::string& productId) {
  using C = CRMOfferConstants;
  // The first list that holds the product decides. A pack of two lands is granted as two single
  // purchases, each with its own ownership check.
  if (C::Holds(C::OFFER_PL_1(), productId)) {
    PurchasePL1();
  } else if (C::Holds(C::OFFER_PL_2(), productId)) {
    PurchasePL2();
  } else if (C::Holds(C::OFFER_PL_3(), productId)) {
    PurchasePL3();
  } else if (C::Holds(C::OFFER_PL_1AND2(), productId)) {
    PurchasePL1();
    PurchasePL2();
  } else if (C::Holds(C::OFFER_PL_2AND3(), productId)) {
    PurchasePL2();
    PurchasePL3();
  }
  logger.Info("Purchased Premium Land Offer '{0}'.", productId);
}

void CRMOfferManager::PurchasePL1() { PurchasePremiumLand(1); }
void CRMOfferManager::PurchasePL2() { PurchasePremiumLand(2); }
void CRMOfferManager::PurchasePL3() { PurchasePremiumLand(3); }

void CRMOfferManager::PurchasePremiumLand(int land) {
  const std::string number = std::to_string(land);
  // Returning here leaves the other land of a pack unaffected: with land 2 owned, the pack for 2
  // and 3 still grants land 3.
  if (ShopSaveManager::DidPurchasePremiumLandOf(land)) {
    logger.Info("User already has premium land " + number);
    return;
  }
  // The purchase is recorded before the goal and the HUD are touched, since either of those may be
  // missing and the land must count regardless.
  ShopSaveManager::PremiumLandPurchased(land);
  const std::shared_ptr<Goal> goal = land == 1   ? GoalManager::GetPremiumLandGoal()
                                     : land == 2 ? GoalManager::GetPremiumLandGoal2()
                                                 : GoalManager::GetPremiumLandGoal3();
  if (goal) goal->ForceComplete();
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) {
    if (land == 1) hud->CompletePremiumLandPurchase();
    if (land == 2) hud->CompletePremiumLandPurchase2();
    if (land == 3) hud->CompletePremiumLandPurchase3();
  }
  logger.Info("Purchased Premium Land " + number + " via CRM Offer.");
}

CRMOfferManager::BundleGrant CRMOfferManager::OnPurchaseCRMBundle(const std::string& bundleId) {
  // Starts as not granted and without an offer; the caller gets both parts back, and the offer can
  // be set even when the grant fails.
  BundleGrant grant;
  ICRMOfferManagementService* service = ServiceLocator::Instance().HasService<ICRMOfferManagementService>()
                                            ? &QVServices::GetCRMOfferService()
                                            : nullptr;
  if (service) {
    // Only the offer the pack was bought for: one kept for another pack is not granted by it.
    for (const std::shared_ptr<AVCRMOffer>& candidate : {service->GetPendingPurchaseOffer(), service->GetLastPendingPurchaseOffer()})
      if (candidate && candidate->BundleId == bundleId) {
        grant.offer = candidate;
        break;
      }
    if (!grant.offer) logger.Warn("No pending CRM offer is for the bundle '{0}'", bundleId);
  }
  // Lands follow from the bundle id alone, so this pack is granted even without a matching offer
  // or an offer service.
  if (StartsWith(bundleId, "crm_premium_land_offer")) {
    OnPurchasePremiumLandOffer(bundleId);
    grant.granted = true;
    return grant;
  }
  // Without a matching offer the item grant is not called and the result stays false.
  grant.granted = grant.offer && OnPurchaseCRMOffer(*grant.offer);
  return grant;
}

}  // namespace ashvale
