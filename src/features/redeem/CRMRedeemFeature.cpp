/*
 * Connects the redeem logic to the running game: the wallet, the shop, the season pass, the
 * dialogs, the board and the save files. Install hands out the callbacks, the code journal and the
 * level-load steps, and they share one ledger that travels inside the player record. A gift is
 * granted by making its objects, marking it in the ledger and writing both as one save set; the
 * service is told only after that write succeeded. Codes left pending and gifts still unconfirmed
 * are taken up again by the level-load steps, so an interrupted run can finish its work. The
 * ledger checks are what keep these repeats from granting twice.
 */
#include "features/redeem/CRMRedeemFeature.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "core/CryptoExtensions.h"
#include "core/ErrorReporting.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVTaskExtensions.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/redeem/CRMRedeemCodeImpls.h"
#include "features/redeem/CRMRedeemCodeJournal.h"
#include "features/redeem/CRMRedeemLedger.h"
#include "features/redeem/CRMRedeemPopupQueue.h"
#include "features/redeem/CRMRedeemServices.h"
#include "features/redeem/CRMServiceRedeemGiftImpl.h"
#include "features/redeem/ui/CRMRedeemDialogs.h"
#include "features/redeem/ui/Modal_CRMCodeRedeemPopup.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassEvents.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassRedeemHelper.h"
#include "game/CRMRedeemHooks.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/PlayedBoard.h"
#include "game/GamePlacementServices.h"
#include "game/GameRoot.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelSaveSet.h"
#include "game/LevelSceneTemplates.h"
#include "game/crm/CRMOfferManager.h"
#include "game/shop/Billing.h"
#include "game/shop/ShopSaveManager.h"
#include "net/Logger.h"
#include "platform/async/Task.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/CRMService.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

namespace {

// Reached when the gift is marked and its save set is complete, but before the write starts.
constexpr const char* kGrantedKillPoint = "crm_gift.granted";
// Reached after the gift's write succeeded and before the service is asked to confirm it.
constexpr const char* kGrantSavedKillPoint = "crm_gift.saved";
// A code's grant written with its ledger.
constexpr const char* kCodeSavedKillPoint = "crm_code.saved";

Logger& Log() {
  return Logger::Factory::Create("ashvale.CRMRedeem");
}

// The registration is tested first, and the cast gives null for a service of another class.
// Callers must handle null for both cases.
CRMServiceBase* CrmService() {
  if (!ServiceLocator::Instance().HasService<ICRMService>()) return nullptr;
  return dynamic_cast<CRMServiceBase*>(&QVServices::GetCRMService());
}

// The player record (the wallet and the ledger) as one save set.
SaveSet PlayerRecordSet() {
  SaveSet set;
  set.Add(QVSaveLoad::kPlayerDataFile,
          std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr)));
  return set;
}

// Starts the write and returns at once; the caller does not learn whether it succeeded. Use
// WritePlayerRecord where the next step depends on the result.
void SavePlayerData() {
  if (QVSaveLoad::SAVE_DISABLED()) return;
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(PlayerRecordSet(), true));
}

// Writes the player record; `written` gets whether it was written. With saves switched off nothing is kept and the flow goes on, as every save does then.
void WritePlayerRecord(std::function<void(bool written)> written) {
  // Holds its own copy of the callback, since the write can finish after this function has
  // returned. An empty callback is allowed.
  const auto tell = [written](bool saved) {
    if (written) written(saved);
  };
  // The answer must be true here: on false, CRMRedeemCodeJournal::Begin would drop the pending
  // code and report that it was not written.
  if (QVSaveLoad::SAVE_DISABLED()) {
    tell(true);
    return;
  }
  platform::Task<bool> saving = QVSaveLoad::TryWriteAsync(PlayerRecordSet(), true);
  // A task that is already finished is answered on the spot, so the callback can run before this
  // function returns. Otherwise it runs later on the main thread. Result is read only after the
  // success test, and a failed task counts as not written.
  if (saving.IsCompleted()) {
    tell(saving.IsCompletedSuccessfully() && saving.Result());
    return;
  }
  (void)saving.ContinueWith([tell](platform::Task<bool> done) { tell(done.IsCompletedSuccessfully() && done.Result()); },
                            platform::Executor::MainThread);
}

CRMService* CodeService() {
  return dynamic_cast<CRMService*>(CrmService());
}

// An empty code stays empty instead of becoming the hash of an empty text, so an event without a
// code can be told from one with a code.
std::string CodeHash(const std::string& code) {
  return code.empty() ? std::string() : CryptoExtensions::ToMD5(code);
}

// The level being played (state InLevel) with a board; none elsewhere.
Level* PlayedLevel() {
  // Game, level, board and state are all tested because each can be missing while a scene is
  // changing. The pointer is meant for immediate use; callers fetch it again each time and do not
  // store it.
  Game* game = Game::Instance();
  Level* level = game ? game->CurrentLevel() : nullptr;
  return level && level->GetBoard() && GameRoot::GameState() == GameStateID::InLevel ? level : nullptr;
}

// Returns a shared pointer of its own, so the definition stays alive while the caller uses it. An
// unknown id gives null.
std::shared_ptr<MatchObjectDefinition> Definition(const std::string& id) {
  const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(id);
  return found ? *found : nullptr;
}

// The board the gifts and the dropped currencies are made on, as the host handed it at Install.
PlayedBoard& GiftBoard() {
  // Returned by reference so that Install can fill it and later callers see the same board. Until
  // Install has run it is a default-constructed PlayedBoard.
  static PlayedBoard board;
  return board;
}

std::string Trimmed(std::string text) {
  // The parameter is unsigned char because std::isspace is undefined for negative values, which
  // plain char can hold for bytes outside ASCII.
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  // base() turns the reverse position into the one just after the last non-space character, so " a
  // b " becomes "a b". A text of spaces only is already empty at this point, and the erase removes
  // nothing.
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

// One orb record holding the object, built off the board and labelled as a pack.
std::optional<SaveData_DrawnObject> OrbOf(const SaveData_DrawnObject& record) {
  // The orb exists only to produce its save record, so it is made on the gift board even while a
  // level is played. The label is set before the record is taken, to be part of it, and the object
  // is destroyed right after. No orb or no object gives no record.
  LootOrb* orb = LootOrb::Create(GiftBoard().Site(), std::vector<SaveData_DrawnObject>{record},
                                 LootOrb::LootOrbSource::CRM);
  DrawnObject* object = orb ? orb->Object() : nullptr;
  if (!object) return std::nullopt;
  object->SetLabel(ScriptLocalization::Get(std::string(LootOrb::k_orbPackLabelTerm)));
  SaveData_DrawnObject saved = object->GetSaveDataObject();
  object->DestroyDrawnObject_Immediate(DeathReasonID::None);
  GamePlacementServices::ProcessRewardObjectForSave(saved);
  return saved;
}

// Carries the ledger into the player record on save and back on load. It has no state of its own
// and works on the one object from Ledger(), to which the services and the journal also point.
class LedgerPart final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override { record.CRMRedeemsSaveData = CRMRedeemFeature::Ledger().Export(); }
  void OnLoad(const SaveData_PlayerData& record) override {
    CRMRedeemFeature::Ledger().Import(record.CRMRedeemsSaveData);
  }
};

// The callbacks capture nothing and look up the game, the level and the definitions when they are
// called. That is why one set, built once, can serve across level changes.
std::shared_ptr<CRMRedeemServices> MakeServices() {
  auto s = std::make_shared<CRMRedeemServices>();
  // The return value matters: the currency handler reads it as the part that was not stored.
  s->credit = [](CurrencyID currency, std::int64_t amount) {
    return Currencies::Credit(currency, amount, EnumEconEarnType::CRM_CODE_REDEEM, nullptr);
  };
  s->canAfford = [](CurrencyID currency, std::int64_t amount) { return Currencies::CanAfford(currency, amount); };
  // Passes on only whether the charge was made; the return-code handler refuses the code when it
  // was not.
  s->charge = [](CurrencyID currency, std::int64_t amount) {
    return Currencies::Charge(currency, amount, EnumEconSpendType::CODE_RETURN, nullptr).charged;
  };
  s->dropInCamp = [](CurrencyID currency, std::int64_t amount) {
    LootOrb::CreateCurrencyInCamp(GiftBoard().Site(), currency, amount, ItemSource::FromRedeem(),
                                  LootOrb::LootOrbSource::CRM);
  };
  s->savePlayerData = [] {
    WritePlayerRecord([](bool saved) {
      if (saved) TestKillPoint::Reach(kCodeSavedKillPoint);
    });
  };
  s->grantStorePack = [](const std::string& packId, const std::string& code) {
    // An unknown pack id must answer false, so that the pack handler takes its ledger mark back
    // and the code is not used up.
    const Billing::Pack pack = Billing::GetPackDefinition(packId);
    if (!pack) return false;
    const std::string type = "code_redeem";
    return Billing::TryAwardPurchasedItemsFromDefinition(pack, std::string(), &type, &code);
  };
  // A code is the player's secret: the economy events carry its hash, never the code.
  s->sendRedeemEarn = [](CurrencyID currency, std::int32_t amount, const std::string& code) {
    QVAnalyticsHelper::SendCRMCodeRedeemEconEarnEvent(currency, amount, CodeHash(code));
  };
  s->sendReturnSpend = [](CurrencyID currency, std::int32_t amount, const std::string& code) {
    QVAnalyticsHelper::SendCRMCodeReturnEconSpendEvent(currency, amount, CodeHash(code));
  };
  s->recordException = [](const std::string& name, const std::string& message, const std::string& key,
                          const std::string& value) {
    // An empty key means there is no extra detail, so the form without ErrorKeys is used.
    if (key.empty()) {
      ErrorReporting::RecordException(name, message);
    } else {
      ErrorReporting::RecordException(name, message, ErrorKeys{{key, value}});
    }
  };
  // The line is passed as an argument and not as the format text, so braces inside it are not
  // taken for placeholders.
  s->logError = [](const std::string& line) { Log().Error("{0}", line); };
  s->logInfo = [](const std::string& line) { Log().Info("{0}", line); };
  s->showCurrencyRedeemed = &CRMRedeemPopupQueue::ShowCurrencyRedeemedPopup;
  s->showDailyPassCollect = &CRMRedeemPopupQueue::Show30DayOfferAwardedPopup;
  // Queued behind other dialogs and not closed by a tap outside it. Nothing is granted here: the
  // dialogs receive GrantGiftItems through DialogServices.
  s->queueItemDialog = [](const RedeemGiftData& gift) {
    auto definition = std::make_shared<CRMRedeemModalDefintion_UGUI>(gift);
    definition->SetExternalTapClose(false);
    PopupManager::Show(definition, PopupAdditionMode::ENQUEUE);
  };
  s->showGoldPassRedeemed = [] {
    PopupManager::Show(std::make_shared<CRMRedeemModalGoldPassDefinition>(), PopupAdditionMode::ENQUEUE);
  };
  s->queuePremiumLandDialog = [](int land, const std::string& item) {
    PopupManager::Show(std::make_shared<CRMRedeemModalPremiumLandDefinition>(land, item), PopupAdditionMode::ENQUEUE);
  };
  s->isObjectDefinition = [](const std::string& id) { return Definition(id) != nullptr; };
  s->hasMoodPoints = [](const std::string& id) {
    const std::shared_ptr<MatchObjectDefinition> definition = Definition(id);
    return definition && definition->MoodPoints > 0;
  };
  s->isKnownLevel = [](const std::string& levelId) { return LevelDataManager::Item(levelId) != nullptr; };
  s->isDragonHouseLevel = [](const std::string& levelId) {
    const LevelData* data = LevelDataManager::Item(levelId);
    return data && data->IsDragonHouseLevel();
  };
  s->arcadiaEnabled = [] { return ArcadiaUtils::IsArcadiaEnabled(); };
  s->arcadiaLevelExists = [] { return LevelDataManager::Item(CRMServiceRedeemGiftImpl::kArcadiaLevel) != nullptr; };
  s->inHomeCamp = [] {
    const Level* level = PlayedLevel();
    return level && Level::IsHomeLevel(level->ID());
  };
  // Another feature supplies this callback, and it can be empty; then the gem pack counts as not
  // credited.
  s->creditDailyGemPack = [] {
    const auto& credit = GameContext::FeaturesOf(Game::Instance()).dailyPass.creditCrmGemPack;
    return credit && credit();
  };
  // IsSetUp comes first so that the season is not queried before the manager is ready. The gold
  // pass check below relies on the same order.
  s->seasonStarted = [] { return RoyalPassManager::IsSetUp() && RoyalPassManager::IsSeasonStarted(); };
  s->hasGoldPass = [] { return RoyalPassManager::IsSetUp() && RoyalPassManager::HasGoldPass(); };
  s->goldPassRedeemWaiting = [] { return RoyalPassRedeemHelper::GoldPassRedeemWaiting(); };
  s->grantGoldPass = [] { RoyalPassManager::GoldPassPurchaseSuccess(); };
  s->setGoldPassRedeemWaiting = [](const std::string& id) { RoyalPassRedeemHelper::SetGoldPassRedeemWaiting(id); };
  s->ownsPremiumLand = [](int land) { return ShopSaveManager::DidPurchasePremiumLandOf(land); };
  // Only lands 1, 2 and 3 have a purchase; another number changes nothing and gives no signal to
  // the caller.
  s->grantPremiumLand = [](int land) {
    if (land == 1) CRMOfferManager::Instance().PurchasePL1();
    if (land == 2) CRMOfferManager::Instance().PurchasePL2();
    if (land == 3) CRMOfferManager::Instance().PurchasePL3();
  };
  // In a home area the level's own records must be written too, since a gift may have changed the
  // camp. Elsewhere, or with no level played, the essentials are enough. Neither write is waited
  // for.
  s->saveEssentialsAndCamp = [] {
    if (QVSaveLoad::SAVE_DISABLED()) return;
    const Level* level = PlayedLevel();
    if (level && level->IsAHomeArea()) {
      QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveCamp(level->GetSaveRecords(), true));
    } else {
      QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true));
    }
  };
  s->ledger = [] { return &CRMRedeemFeature::Ledger(); };
  return s;
}

// Gives the dialogs their names, labels and actions as callbacks, looked up when a dialog asks for
// them and not when it is registered.
std::shared_ptr<const CRMRedeemDialogServices> DialogServices() {
  auto s = std::make_shared<CRMRedeemDialogServices>();
  s->objectName = [](const std::string& id) -> std::optional<std::string> {
    const std::shared_ptr<MatchObjectDefinition> definition = Definition(id);
    if (!definition) return std::nullopt;
    return definition->Name();
  };
  // An unknown level gives no label. A known level without a banner shows its trimmed id: " L7 "
  // with an empty banner gives "L7".
  s->levelLabel = [](const std::string& levelId) -> std::optional<std::string> {
    const LevelData* data = LevelDataManager::Item(Trimmed(levelId));
    if (!data) return std::nullopt;
    const std::string banner = data->LevelBanner();
    return banner.empty() ? Trimmed(levelId) : banner;
  };
  s->grantItems = &CRMRedeemFeature::GrantGiftItems;
  s->itemDialogClosed = [](const std::string& giftId) { CRMRedeemFeature::GiftImpl()->ItemDialogClosed(giftId); };
  s->report = [](const std::string& type, const std::vector<std::pair<std::string, std::int32_t>>& amounts) {
    QVAnalyticsHelper::SendCRMRedeemItemEvent(type, amounts);
  };
  s->purchaseTeaserImage = [] { return RoyalPassConfigManager::GetPurchaseTeaserImage(); };
  s->iconSite = [] { return GiftBoard().Site(); };
  return s;
}

}  // namespace

// Lets the season pass ask the gift ledger whether a redemption is already stored, and show the
// gold pass dialog. It runs as a level-load step and can be repeated, since it assigns the same
// two callbacks again.
void CRMRedeemFeature::JoinTheSeason() {
  RoyalPassServices& season = RoyalPassEvents::Get().services;
  season.isStoredRedemption = [](const std::string& id) { return CRMRedeemFeature::Ledger().IsGiftGranted(id); };
  season.showGiftRedeemPopup = [] {
    PopupManager::Show(std::make_shared<CRMRedeemModalGoldPassDefinition>(), PopupAdditionMode::ENQUEUE);
  };
}

// Created at first use and kept at one address for the rest of the run, which is why the services
// and the journal may hand out a plain pointer to it.
CRMRedeemLedger& CRMRedeemFeature::Ledger() {
  static CRMRedeemLedger ledger;
  return ledger;
}

std::shared_ptr<const CRMRedeemServices> CRMRedeemFeature::Services() {
  static const std::shared_ptr<const CRMRedeemServices> services = MakeServices();
  return services;
}

// One instance for the whole run: the gift hook and the dialog-closed callback must reach the same
// object, or a closed dialog would be reported to an instance that did not open it.
std::shared_ptr<CRMServiceRedeemGiftImpl> CRMRedeemFeature::GiftImpl() {
  static const std::shared_ptr<CRMServiceRedeemGiftImpl> gifts = std::make_shared<CRMServiceRedeemGiftImpl>(Services());
  return gifts;
}

void CRMRedeemFeature::Install(platform::Engine& engine, PlayedBoard board) {
  GiftBoard() = std::move(board);
  // The service is looked up when the popup needs it, so it may be registered after Install. Null
  // tells the popup that there is none.
  Modal_CRMCodeRedeemPopup::RegisterTemplate(engine, []() -> ICRMService* {
    return ServiceLocator::Instance().HasService<ICRMService>() ? &QVServices::GetCRMService() : nullptr;
  });
  // One services object is shared by the four dialog registrations.
  const std::shared_ptr<const CRMRedeemDialogServices> dialogs = DialogServices();
  CRMRedeemItemModal::RegisterTemplate(engine, dialogs);
  CRMRedeemItemModal_UGUI::RegisterTemplate(engine, dialogs);
  CRMRedeemGoldPassModal::RegisterTemplate(engine, dialogs);
  CRMRedeemPremiumLandModal::RegisterTemplates(engine, dialogs);
  // Without this hook the ledger would not reach the player record, and the marks against a second
  // grant would be lost at the next start.
  PlayerDataHooks::Install(PlayerDataPart::CRMRedeems, std::make_shared<LedgerPart>());
  CRMRedeemHooks hooks;
  // Each call builds a new map, but its handlers share the one services object.
  hooks.redeemCodeImpl = [] { return std::any(CRMRedeemCodeImpls::CreateRegistered(Services())); };
  // The conversion is written out because std::any keeps the exact type it is given: an any_cast
  // to RedeemGiftImpl would fail on a shared pointer to the derived class.
  hooks.redeemGiftImpl = [] { return std::any(RedeemGiftImpl(GiftImpl())); };
  CRMService::SetCodeJournal(
      std::make_shared<CRMRedeemCodeJournal>([] { return &CRMRedeemFeature::Ledger(); }, &WritePlayerRecord));
  // The season callbacks are set before the pending codes are sent again. The second step asks the
  // service about gifts that are granted but not yet confirmed.
  CRMRedeemPopupQueue::SetLevelLoadSteps(
      [] {
        CRMRedeemFeature::JoinTheSeason();
        CRMRedeemFeature::ResumePendingCodes();
      },
      &CRMRedeemFeature::ConfirmOwedGifts);
  hooks.levelLoaded = &CRMRedeemPopupQueue::OnLevelLoaded;
  CRMRedeemHooks::Set(std::move(hooks));
}

void CRMRedeemFeature::ResumePendingCodes() {
  // Each once a run: a code whose answer fails again waits for the next start.
  static std::set<std::string> sent;
  // The return comes before a code is recorded as sent, so codes are not lost for this run when
  // the service is absent; a later level load can still send them.
  CRMService* service = CodeService();
  if (!service) return;
  for (const std::string& code : Ledger().PendingCodes()) {
    // The code is recorded before the request goes out. If the first load sends A and the second
    // finds A and B pending, only B is sent the second time. The set lives in memory, so a restart
    // sends both again if they are still pending.
    if (!sent.insert(code).second) continue;
    // The line tells that a code is sent again without naming it.
    Log().Info("{0}", std::string("[Redeem] A code sent before without a saved answer is sent again"));
    // Both callbacks are empty because nothing here depends on the outcome. If the code was in
    // fact granted, its handler finds it in the ledger and refuses a second grant.
    service->ResumeRedeemPromoCode(code, [] {}, [] {});
  }
}

// Runs from a level-load step and after each saved gift grant. It asks for all gifts still owed,
// so a confirmation that failed earlier is repeated together with the new one.
void CRMRedeemFeature::ConfirmOwedGifts() {
  const std::vector<std::string> owed = Ledger().GiftsToConfirm();
  CRMServiceBase* service = CrmService();
  if (owed.empty() || !service) return;
  // The list is captured by value so that the answer settles exactly the gifts that were asked
  // about. A gift granted while the request is under way stays owed.
  service->ValidateRedeemGift(owed, [owed](bool accepted) {
    if (!accepted) return;  // asked again at the next camp load
    Ledger().ConfirmationAnswered(owed);
    SavePlayerData();
  });
}

// Objects for the level being played go onto its board; the others become orb records in the
// bring-home file of their target level. The gift is marked and everything is written as one set,
// so a stored mark and its objects belong together.
void CRMRedeemFeature::GrantGiftItems(const RedeemGiftData& gift) {
  if (Ledger().IsGiftGranted(gift.id)) {
    Log().Error("{0}", "[Redeem] The gift " + gift.id + " was granted before; it grants nothing again");
    return;
  }
  Level* played = PlayedLevel();
  // Off the board the objects are made for their records only, from the templates a level registers.
  if (platform::Engine* engine = platform::Engine::Current(); engine && !played)
    LevelSceneTemplates::RegisterObjectTemplates(*engine, GiftBoard().Site().Context());
  // Records are made on the played board when there is one, otherwise on the board given at
  // Install.
  const BoardSite site = played ? BoardSite(*played->GetBoard()) : GiftBoard().Site();
  std::vector<const DrawnObject*> dropped;
  std::map<std::string, std::vector<SaveData_DrawnObject>> carried;
  // A gift without payloads runs through with an empty list and is still marked as granted. A
  // payload with an unknown object is passed over and does not stop the rest.
  for (const CRMRedeemPayloadData& payload : gift.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    const std::shared_ptr<MatchObjectDefinition> definition = Definition(payload.id);
    if (!definition) continue;
    // The target is trimmed before it is compared or used in a file name. A blank target means the
    // home level.
    std::string levelId = Trimmed(payload.target);
    if (levelId.empty()) levelId = QVSaveLoad::kHomeLevel;
    // One record per unit: an amount of 3 makes three separate objects, and 0 or less makes none.
    for (std::int32_t unit = 0; unit < payload.amount; ++unit) {
      std::optional<SaveData_DrawnObject> record =
          DrawnObject::Create_SaveData(site, definition, ItemSource::FromRedeem());
      if (!record) continue;
      // Set before the two routes part, so that the object on the board and the one inside an orb
      // both carry it.
      record->m_onTapCostPaid = true;
      // With two units aimed at the played level and one at another, two objects land on the board
      // and one orb is carried.
      if (played && played->ID() == levelId) {
        DrawnObject* object = DrawnObject::LoadFromSave_Entity(site, &*record, DrawnObject::FromInstanceLoot::No);
        if (!object) continue;
        // Gives the object its starting point; the drop below moves it on from there.
        object->SetRootPosition(Globals::GetScreenCenter_WorldSpace());
        DrawnObject* placed = ObjectPlacement::JumpDropToFreeMetaCell_OrShoveIntoOrb(
            *object, CreatedThisFrame::Yes, "ParticleRoot_ShopBuyImpact", ParentParticles::Yes,
            DrawnObject::ShakeCamera::Yes);
        // Remembers the object the drop returned, not the one passed in, because the save below
        // needs the object that is now on the board.
        if (placed) dropped.push_back(placed);
        continue;
      }
      // Grouped by level, so that the file of each target level is loaded and added to the set
      // once, however many orbs it gets.
      if (std::optional<SaveData_DrawnObject> orb = OrbOf(*record)) carried[levelId].push_back(std::move(*orb));
    }
  }
  // Marked after the objects are made and before the save set is collected, so that the mark is in
  // that set. It also holds in memory when saves are off, and a second call in the same run is
  // refused.
  Ledger().MarkGiftGranted(gift.id);
  if (QVSaveLoad::SAVE_DISABLED()) return;
  // The ledger (in the player record), the board's new objects and the carried orbs: one set.
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  // The level's files join the set only when something landed on the board.
  if (played && !dropped.empty()) AddLevelFilesWithNewObjects(set, *played, dropped);
  for (auto& [levelId, orbs] : carried) {
    const std::string file = QVSaveLoad::GetBringItemsFilename(levelId);
    // The existing file is loaded and added to, because orbs from earlier gifts may still wait in
    // it: two waiting and three new ones give five. A missing file or an empty list is created
    // first.
    std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(file);
    if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
    if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
    for (SaveData_DrawnObject& orb : orbs) bringHome->m_drawnObjectsData->push_back(std::move(orb));
    // The count is still right after the loop above: the orbs were moved from, but not removed
    // from their vector.
    platform::EngineLog::Log("Bring-home rewards of " + levelId + ": " + std::to_string(orbs.size()) +
                             " gift orbs added");
    set.Add(file, std::move(bringHome));
  }
  // Copied because the write can finish after the caller's gift is gone.
  const std::string giftId = gift.id;
  // The service hears of the gift only after a successful write. If it were told earlier and the
  // write then failed, the gift would count as delivered while the player's files lacked it.
  const auto confirm = [giftId](bool saved) {
    if (!saved) {
      platform::EngineLog::LogError("CRM: the grant of the gift " + giftId + " was not saved; it is not confirmed");
      return;
    }
    TestKillPoint::Reach(kGrantSavedKillPoint);
    ConfirmOwedGifts();
  };
  TestKillPoint::Reach(kGrantedKillPoint);
  platform::Task<bool> saving = QVSaveLoad::TryWriteAsync(std::move(set), true);
  // A finished write is handled at once, a running one later on the main thread, where the ledger
  // and the service are used.
  if (saving.IsCompleted()) {
    confirm(saving.IsCompletedSuccessfully() && saving.Result());
    return;
  }
  (void)saving.ContinueWith(
      [confirm](platform::Task<bool> done) { confirm(done.IsCompletedSuccessfully() && done.Result()); },
      platform::Executor::MainThread);
}

}  // namespace ashvale
