/*
 * Connects the shops to the running game: the tabbed shop, the timed shop, the older item and gem
 * shops, and the wallet callbacks that open a shop or refresh its pips. Install builds a set of
 * callbacks for each shop; those that need the game keep a GameRootLink, look up the root, level
 * or manager when called, and give an empty answer when it is missing. The timed and item shops
 * buy in two steps, create and then save, which share a handle to the new object, while the tabbed
 * shop hands its basket out as an orb. These three write the level and the player data together
 * through SaveLevelAndPlayerData. Install must clear the static shop records before it connects
 * them to the player data.
 */
#include "game/GameShopHooks.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "backend/ChinaAuthenticationService.h"
#include "game/AttributionEvents.h"
#include "game/shop/AnalyticsItems.h"
#include "services/ChinaPurchaseLimitService.h"
#include "app/IABTestService.h"
#include "app/IPurchaseLimitService.h"
#include "app/QVServices.h"
#include "app/RegisteredServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/Component_BoonPlinth.h"
#include "board/CustomCallServices.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/ShopBasketRewards.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "game/CameraManager.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameCustomCallServices.h"
#include "game/DailyQuestHooks.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelSaveSet.h"
#include "game/LiveEventHooks.h"
#include "game/QVChallengeLevelController.h"
#include "game/SaveData_Level.h"
#include "game/SeasonalOffersHooks.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/effects/FloatingText.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "game/hud/Component_NGUI_UberShop.h"
#include "game/hud/ShopSmallDialogs.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "game/shop/Component_NGUI_ShopMenu_Scroll_Item.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/Component_UGUI_ModalShopV2.h"
#include "game/shop/DailyPassHooks.h"
#include "game/shop/PermaCostIncManager.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/QVIAPStoreHelper.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Manager.h"
#include "game/shopv2/BaseShopScrollViewElement.h"
#include "game/shopv2/PremiumCurrencyMenu.h"
#include "game/widgets/LootInfo.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UILabel.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "services/QVAnalyticsHelper.h"
#include "services/Track.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/UberShop.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// In a level or a home area whose level is not complete.
bool InPlayingLevelOrHome(const GamePlace& place) {
  // A home area also needs the InLevel state here, so the world map fails the first test. A
  // missing level answers false instead of being read.
  if (GameRoot::GameState() != GameStateID::InLevel || !place.InLevelOrHome()) return false;
  const Level* level = place.CurrentLevel();
  return level && !level->LevelComplete;
}

// The menus that exist recount their pips, then the shop's tabs and HUD button show them.
void UpdateShopPips(const GamePlace& place) {
  if (!InPlayingLevelOrHome(place)) return;
  Component_NGUI_BuildMenu::RefreshBuildCountButtonAndPips();
  Component_NGUI_TimedShopMenu::RefreshCountButtonAndPips();
  Component_NGUI_ShopMenu::RefreshShopCountButtonAndPips();
  UberShop::RefreshShop();
}

// The HUD shop button's banners for full coins and full stone, in a home area with the level UI.
void UpdateShopBanners(const GamePlace& place) {
  if (!InPlayingLevelOrHome(place) || !place.InAHomeArea() || !InLevel_UIEventHandler::Exists()) return;
  // The answer is passed on when it is false too, so a banner is told when the wallet is no longer
  // full. When the test above returns early, the banners are left as they were.
  HUD_Button_UberShop::ShowCoinsBanner(Currencies::IsFull(CurrencyID::Emblems));
  HUD_Button_UberShop::ShowBricksBanner(Currencies::IsFull(CurrencyID::Stone));
}

// The registered A/B test's "iap_tags" value as text; none without a test or the value.
std::optional<std::string> AbTestStoreTags() {
  if (!ServiceLocator::Instance().HasService<IABTestService>()) return std::nullopt;
  const std::optional<ABTestInstanceData>& test = QVServices::GetABTestService().GetRegisteredTest();
  if (!test || !test->variantData.is_object()) return std::nullopt;
  const auto value = test->variantData.find("iap_tags");
  // JSON null counts as a missing value; without this test dump() would turn it into the text
  // "null" and that would be used as tags.
  if (value == test->variantData.end() || value->is_null()) return std::nullopt;
  // A string comes back bare, other JSON as its serialised text: the value "a,b" gives a,b, while
  // the array ["a","b"] gives ["a","b"] with its brackets and quotes.
  return value->is_string() ? value->get<std::string>() : value->dump();
}

// The tabbed shop's part of the player data: its record goes to the root's shop manager.
class TabbedShopPlayerDataHook final : public IPlayerDataHook {
 public:
  // Keeps the link and not the manager, since the hook is installed in PlayerDataHooks and can
  // outlive the root that owns the manager.
  explicit TabbedShopPlayerDataHook(GameRootLink link) : m_link(std::move(link)) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (ShopV2Manager* manager = Manager()) manager->OnSave(record);
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (ShopV2Manager* manager = Manager()) manager->OnLoad(record);
  }

 private:
  // Looked up anew for each save and load. When it is null, OnSave leaves the record as the caller
  // filled it and OnLoad drops the tabbed shop's part without an error.
  ShopV2Manager* Manager() const {
    GameRoot* root = m_link.Get();
    return root ? root->ShopV2Manager() : nullptr;
  }
  GameRootLink m_link;
};

// The current level as the tabbed shop reads it; none without one.
std::optional<ShopV2Place> PlaceOf(const GameRoot* root) {
  const Level* level = root ? root->CurrentLevel() : nullptr;
  if (!level) return std::nullopt;
  ShopV2Place place;
  place.levelId = level->ID();
  place.isHomeLevel = level->IsHomeLevel();
  // Without level data the id and the home flag are still filled in, while the area flags and shop
  // tags keep the values a new ShopV2Place starts with. Callers therefore cannot take a returned
  // place as proof that the level's data was found.
  if (const LevelData* data = level->Data()) {
    place.isAHomeArea = data->IsAHomeArea;
    place.isEventLevel = data->IsEventLevel();
    place.isDragonHouseArea = data->IsDragonHouseLevel();
    place.shopTags = data->ShopTags;
  }
  return place;
}

// The basket's orb: labelled, not a level reward, with its particles, at the screen centre and
// followed by the camera.
DrawnObject* CreateShopRewardOrb(const std::vector<SaveData_DrawnObject>& records) {
  DrawnObject* orb = Level::CreateLevelLootOrbNewItems(records, ShopV2Manager::k_orbLabel, LootOrbSourceID::Shop);
  // Null tells the shop that nothing was handed out, so its basket must not be counted as
  // delivered.
  if (!orb) return nullptr;
  orb->CustomLootBundle().IsLevelReward = false;
  Level::AttachRewardOrbParticles(*orb);
  // The centre is read and the orb placed before the camera is told to follow it. In the other
  // order the centre could come from a camera already on its way to the orb's first position.
  const platform::Vector3 centre = GuiManager::GetScreenCenterInWorldSpace(CameraManager::Camera());
  orb->SetRootPosition(centre.x, centre.y);
  CameraManager::SetFollowTarget(orb, true, false);
  return orb;
}

// The level holding the basket's orb with the player data (the emptied basket) in one transaction,
// so a crash leaves every bought item exactly once: in the basket or in the orb. Unlike the level's
// own saves it clears no carried-items file, whose rewards may not have been dropped yet. The orb,
// made this frame, joins the board's lists only when it starts, so its record is added here.
void SaveLevelAndPlayerData(GameRoot* root, const std::string& levelId, const DrawnObject& orb, const std::string& logLine) {
  if (!root || QVSaveLoad::SAVE_DISABLED()) return;
  const Level* level = root->CurrentLevel();
  const LevelData* data = level ? level->Data() : nullptr;
  // levelId names the level the object was made in. If the player has moved to another level
  // since, nothing is written, as the object does not belong to the current one. Levels whose data
  // has Saves off are skipped too, and the player data is then not written here either.
  if (!level || level->ID() != levelId || !data || !data->Saves) return;
  platform::EngineLog::Log(logLine);
  // Player data and level files go into the same set, which is what makes them one transaction; a
  // second TrySaveAsync for the level would break that. The set is moved into a task that is not
  // awaited, so callers go on before the result is known.
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  AddLevelFilesWithNewObjects(set, *level, {&orb});
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

// The shops' questions to the root's seasonal offers; without them there is no seasonal offer.
ShopV2Services::Seasonal SeasonalSeams(const GameRootLink& link) {
  // This lambda is copied into the seams below, so each one finds the manager at the time of the
  // call. Without a manager they answer false, no offer, an empty tag list or -1 seconds, and
  // marking a tab does nothing.
  const auto offers = [link]() -> ISeasonalOffersManager* {
    GameRoot* root = link.Get();
    return root ? root->SeasonalOffers() : nullptr;
  };
  ShopV2Services::Seasonal seams;
  seams.enabled = [offers] { return offers() && offers()->Enabled(); };
  seams.activeOffer = [offers](const std::vector<std::string>& tags) -> std::optional<SeasonalOffer> {
    return offers() ? offers()->ActiveOffer(tags) : std::nullopt;
  };
  seams.activeOfferTags = [offers] { return offers() ? offers()->ActiveOfferTags() : std::vector<std::string>{}; };
  // -1 stands for "no manager", which keeps it apart from an offer with 0 seconds left.
  seams.secondsLeft = [offers](const SeasonalOffer& offer) -> std::int64_t {
    return offers() ? offers()->SecondsLeft(offer) : -1;
  };
  seams.shouldBadgeTab = [offers](ShopV2_Tab_Behavior tab) { return offers() && offers()->ShouldBadgeTab(tab); };
  seams.markTabSeen = [offers](ShopV2_Tab_Behavior tab) {
    if (offers()) offers()->MarkTabSeen(tab);
  };
  return seams;
}

// The callbacks capture the link by value and so stay valid after this function returns.
// ItemShopServices uses the same set as its candidates, so a change made here for the tabbed shop
// also reaches the item shops.
ShopV2Services TabbedShopServices(const GameRootLink& link) {
  ShopV2Services services;
  services.seasonal = SeasonalSeams(link);
  services.dailyPassRunning = [] { return DailyPassHooks::Running(); };
  // The pointer leads into the root, so it is good only while the root lives. Ask for it at each
  // use and do not store it.
  services.eventBus = [link]() -> SystemEventManager<SystemEventType>* {
    GameRoot* root = link.Get();
    return root ? &root->SystemEventManager() : nullptr;
  };
  services.place = [link] { return PlaceOf(link.Get()); };
  services.isPayerUser = [] { return QVCRMOfferHelper::isPayerUser(); };
  // The registration is tested before GetDB, so a shop that asks before the services are up gets
  // null and has to cope with it.
  services.preferences = []() -> IPersistencyService* {
    return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  };
  services.campShopTags = [] { return AshvaleAppConfig::CAMP_SHOP_TAGS(); };
  services.enableShopOrderOverride = [] { return AshvaleAppConfig::Settings().EnableShopOrderOverride; };
  // No value means there is no challenge controller, which differs from a controller whose state
  // converts to 0. The state crosses as a plain integer, so the shop does not need the
  // controller's type.
  services.challengeShopTutorialState = []() -> std::optional<std::int32_t> {
    const QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
    if (!challenge) return std::nullopt;
    return static_cast<std::int32_t>(challenge->ShopTutorialState);
  };
  // The cast back is unchecked: state has to be a value of TutorialState, best one that the getter
  // above returned. Without a controller the write is dropped.
  services.setChallengeShopTutorialState = [](std::int32_t state) {
    if (QVChallengeLevelController* challenge = QVChallengeLevelController::Instance())
      challenge->ShopTutorialState = static_cast<QVChallengeLevelController::TutorialState>(state);
  };
  services.savePlayerData = [link] { GameCustomCallServices::SaveNow(link.Get(), "a tabbed shop purchase"); };
  services.showShopDialog = [](ShopV2_Context context, ShopV2_Tab_Behavior tab, bool fromCannotAfford,
                               std::optional<std::string> breadcrumb, std::function<void()> closeCallback) {
    PopupManager::Show(std::make_shared<Component_UGUI_ModalShopV2::ModalDefinition>(
                           context, tab, fromCannotAfford, std::move(breadcrumb), std::move(closeCallback)),
                       PopupAdditionMode::STACK);
  };
  // Closing when the dialog is not queued does nothing, so the shop may call this without first
  // asking whether it is open.
  services.closeShopDialog = [] {
    if (PopupManager::IsInQueue<Component_UGUI_ModalShopV2::ModalDefinition>())
      PopupManager::RemoveFromQueue<Component_UGUI_ModalShopV2::ModalDefinition>();
  };
  // A site needs the root, a level and a board together; CurrentSite is asked only once they
  // exist. No value, as on the world map, means nothing can be placed now.
  services.site = [link]() -> std::optional<BoardSite> {
    GameRoot* root = link.Get();
    if (!root || !root->CurrentLevel() || !GameBoardContext::CurrentBoard()) return std::nullopt;
    return GameBoardContext::CurrentSite();
  };
  services.createRewardOrb = &CreateShopRewardOrb;
  // The level id comes from the shop, so it can be older than the current level;
  // SaveLevelAndPlayerData compares the two and writes nothing when they differ.
  services.saveLevelAndPlayerData = [link](const std::string& levelId, const DrawnObject& orb) {
    SaveLevelAndPlayerData(link.Get(), levelId, orb, "ShopV2: saving " + levelId + " with the basket handed out");
  };
  // The boutique's callbacks may be unset, and calling an empty one would fail, so each is tested
  // first. An unset one reads as no active boutique here and as an empty tag list below.
  services.boutiqueActive = [link] {
    const auto& active = GameContext::FeaturesOf(link.Get()).boutique.isActive;
    return active && active();
  };
  services.boutiqueShopTags = [link] {
    const auto& tags = GameContext::FeaturesOf(link.Get()).boutique.shopTags;
    return tags ? tags() : std::vector<std::string>{};
  };
  services.timedShopSlots = [] { return Component_NGUI_TimedShopMenu::Slots(); };
  services.isMysteryItemUnlocked = [] { return Component_NGUI_TimedShopMenu::IsMysteryItemUnlocked(); };
  return services;
}

// The timed shop's object: made near the screen centre with the shop's impact, sound and camera.
DrawnObject* CreateTimedShopObject(const TimedShopMenu_ItemDefinition& definition) {
  // The three ways to fail, no board, no prefab name and no object created, all return null before
  // the sound and the camera move, so a failed purchase shows no sign of success.
  if (!GameBoardContext::CurrentBoard() || definition.PrefabName.empty()) return nullptr;
  DrawnObject* created = DrawnObject::CreateInFreeCell(GameBoardContext::CurrentSite(), definition.PrefabName,
                                                       ItemSource::FromShop(), "ParticleRoot_ShopBuyImpact");
  if (!created) return nullptr;
  AudioManager::Play(SoundClipId::SFX_BuyFromShop);
  CameraManager::SetFollowTarget(created, true, false);
  return created;
}

// These texts are sent as the event's type, so renaming one changes the reported data. The switch
// has no default, and a value outside the listed ones falls through to "Visible".
const char* VavuShopEventTypeName(VavuShopEventType type) {
  switch (type) {
    case VavuShopEventType::Visible: return "Visible";
    case VavuShopEventType::Purchase: return "Purchase";
    case VavuShopEventType::FreeReward: return "FreeReward";
    case VavuShopEventType::CompletePaidItems: return "CompletePaidItems";
    case VavuShopEventType::CompleteAllItems: return "CompleteAllItems";
    case VavuShopEventType::RevealFreeItem: return "RevealFreeItem";
  }
  return "Visible";
}

TimedShopMenuServices TimedShopServices(const GameRootLink& link) {
  TimedShopMenuServices services;
  // Without a root or a level this is false, while onWorldMap below is true in the same case. That
  // one judges by the missing level; the item shops' callback of the same name reads the game
  // state.
  services.inAHomeArea = [link] {
    const std::optional<ShopV2Place> place = PlaceOf(link.Get());
    return place && place->isAHomeArea;
  };
  services.onWorldMap = [link] {
    GameRoot* root = link.Get();
    return !root || !root->CurrentLevel();
  };
  services.canMakePurchase = [] { return Currencies::Services().CanMakePurchase(); };
  // Writes the essential files without the level, which suits a change of slots that puts nothing
  // on the board. A purchase goes through savePurchase instead. The disabled test comes before the
  // log line, so the log does not report a save that was not started.
  services.savePlayerData = [] {
    if (QVSaveLoad::SAVE_DISABLED()) return;
    platform::EngineLog::Log("TimedShop: saving the essential files with the new slots");
    QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(false));
  };
  // Carries the new object from createPurchasedObject to savePurchase, so the two must run in that
  // order. It is shared because the callbacks are separate lambdas, and copies of the services
  // must still see the same handle.
  auto created = std::make_shared<platform::Handle<DrawnObject>>();
  services.createPurchasedObject = [created](const TimedShopMenu_ItemDefinition& definition) {
    *created = CreateTimedShopObject(definition);
    return static_cast<bool>(*created);
  };
  services.savePurchase = [link, created] {
    GameRoot* root = link.Get();
    const Level* level = root ? root->CurrentLevel() : nullptr;
    const DrawnObject* object = created->Get();
    // The object can be gone by now, so the handle is asked again and not taken on trust. Without
    // it or the level nothing is written.
    if (level && object)
      SaveLevelAndPlayerData(root, level->ID(), *object, "TimedShop: saving " + level->ID() + " with the purchase");
    // Cleared whether or not a save was started, so a second call without a new purchase cannot
    // save the same object again.
    created->Reset();
  };
  services.sendStoreFunnelEvent = [](const std::string& type, const MatchObjectDefinition* object,
                                     const std::string& screen) {
    QVAnalyticsHelper::SendStoreFunnelEvent("vavu_shop", type, AnalyticsView(AnalyticsItems::Of(object)), -1, screen);
  };
  services.sendVavuShopEvent = [](VavuShopEventType type, const std::vector<std::optional<VavuShopEntry>>& entries,
                                  const std::optional<VavuShopEntry>& bought) {
    const auto entryOf = [](const VavuShopEntry& entry) {
      return QVAnalyticsHelper::VavuShopEntry{entry.ItemId, entry.Price, entry.Remaining};
    };
    // Empty slots are kept as empty entries so that positions survive: slots A, none, C are sent
    // as three entries with C still third. Dropping the empty one would report C as the second
    // slot.
    std::vector<std::optional<QVAnalyticsHelper::VavuShopEntry>> slots;
    slots.reserve(entries.size());
    for (const auto& entry : entries)
      slots.push_back(entry ? std::optional(entryOf(*entry)) : std::nullopt);
    QVAnalyticsHelper::SendVavuShopEvent(VavuShopEventTypeName(type), slots,
                                         bought ? std::optional(entryOf(*bought)) : std::nullopt);
  };
  return services;
}

// The tabbed shop's list elements: the daily purchase limits of the publishing partner, the event
// queue and the level being played.
// A count the purchase-limit service refused or left unanswered: the purchase-limit dialog. A refusal
// ("failure") has the service's own dialog when it was the limit; other refusals say nothing more.
void ShowPurchaseLimitRefusal(const std::string& status) {
  if (status == ChinaPurchaseLimitService::kFailure) return;
  ChinaAuthenticationService::ShowErrorPopup(ChinaPurchaseLimitService::LimitReachedError());
}

// A subscription pack tapped in a gem shop: the daily pass's confirmation, stacked.
void ConfirmSubscription(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack) {
  // The confirmation may be unset, in which case the tap does nothing.
  if (const auto& confirm = DailyPassHooks::Installed().confirmPurchase) confirm(pack);
}

// ItemShopServices copies five of these callbacks, the ones about purchase limits, so the item
// shops and the list elements apply the same rules. Change a limit rule here and both follow.
ShopElementServices ShopElementServicesOf(const GameRootLink& link) {
  ShopElementServices services;
  services.confirmSubscription = &ConfirmSubscription;
  services.trackStoreOrBuildPurchase = [](const std::string& prefabName, std::int32_t cost, CurrencyID currency) {
    Track::PurchasedStoreOrBuildItem(prefabName, cost, currency);
  };
  services.showPurchaseLimitRefusal = &ShowPurchaseLimitRefusal;
  services.seasonalOfferItemPurchased = [link](const std::string& saveId) {
    GameRoot* root = link.Get();
    if (ISeasonalOffersManager* offers = root ? root->SeasonalOffers() : nullptr) offers->OnItemPurchased(saveId);
  };
  services.purchaseLimits = &RegisteredPurchaseLimitService;
  services.playerId = &SignedInPlayerId;
  // An object without categories passes an empty list. The loot question goes in as a lambda, so
  // the loot info is looked up only if GetRestrictedCategory asks for it. The lambda refers to
  // definition and must not be kept beyond the call.
  services.restrictedCategory = [](const MatchObjectDefinition& definition) {
    std::vector<std::string_view> names;
    if (const auto& categories = definition.TryGetAllCategories())
      for (const CategoryID category : *categories) names.push_back(CategoryIDName(category));
    return Globals::GetRestrictedCategory(names, [&definition] { return !LootInfo::GetObjectLootInfo(definition).empty(); });
  };
  // A category missing from PURCHASE_LIMITS gives 0, the same answer as one listed with 0, so a
  // caller cannot tell the two apart from this number.
  services.categoryLimit = [](const std::string& category) {
    const std::int32_t* limit = Globals::PURCHASE_LIMITS.Find(category);
    return limit ? *limit : 0;
  };
  services.eventBus = [link]() -> SystemEventManager<SystemEventType>* {
    GameRoot* root = link.Get();
    return root ? &root->SystemEventManager() : nullptr;
  };
  // An empty id means there is no current level; callers must not use it as a key.
  services.currentLevelId = [link] {
    const GameRoot* root = link.Get();
    const Level* level = root ? root->CurrentLevel() : nullptr;
    return level ? level->ID() : std::string();
  };
  services.onWorldMap = [] { return GameRoot::GameState() == GameStateID::WorldMap; };
  // Without a board the answer is false, that is "not too full". It does not promise that an
  // object can be placed, so the missing board has to be caught elsewhere.
  services.boardTooFullFor = [](const MatchObjectDefinition& definition) {
    const Board* board = GameBoardContext::CurrentBoard();
    return board && board->BoardTooFullFor(definition);
  };
  // The boon plinths stand only in a playable event with a wishing well: refreshing them anywhere
  // else reaches none.
  services.refreshWishingWell = [link] {
    // The callback for the playable level may be unset, so it is tested before it is called; an
    // unset one counts as no playable event.
    const GameRoot* root = link.Get();
    if (root && root->LiveEvents().playableEventLevel && root->LiveEvents().playableEventLevel())
      Component_BoonPlinth::RaiseBoonPlinthRefresh();
  };
  return services;
}

// An item shop's object: on a free cell searched from the screen centre raised by half the menu
// background (a loot orb when the board is full), with the shop's impact, the info text, the sound,
// and the camera following it with its centre raised above the menu.
DrawnObject* CreateItemShopObject(const ShopMenu_ItemDefinition& item, ShopButtonID shop) {
  if (!GameBoardContext::CurrentBoard() || item.PrefabName().empty()) return nullptr;
  const Component_NGUI_UberShop* window = Component_NGUI_UberShop::Instance();
  // The background height is converted from GUI units to whole screen pixels. Without the shop
  // window it is 0, and both the search centre and the camera offset stay unraised.
  const int raise = window ? static_cast<int>(GuiManager::GuiPixelsToScreenPixels(window->MenuBackgroundHeight(shop))) : 0;
  platform::Vector3 screen = GlobalsSceneUtils::GetScreenCenter_Screenpace();
  // Half the height moves the centre to the middle of the area above the menu. On a screen 1000
  // pixels high with a background of 400, the centre goes from 500 to 500 + 200 = 700, halfway
  // between 400 and 1000. The division is on whole numbers, so 401 also gives 200.
  screen.y += static_cast<float>(raise / 2);
  const platform::Camera* camera = GlobalsSceneUtils::GetMainCamera();
  // The raise applies only with a main camera. Without one the search starts from the plain screen
  // centre.
  const platform::Vector3 searchCentre = camera ? camera->ScreenToWorldPoint(screen) : Globals::GetScreenCenter_WorldSpace();
  DrawnObject* created = DrawnObject::CreateInFreeCell(GameBoardContext::CurrentSite(), item.PrefabName(),
                                                       ItemSource::FromShop(), "ParticleRoot_ShopBuyImpact",
                                                       DrawnObject::ShakeCamera::Yes, DrawnObject::AllowLootOrb::Yes,
                                                       searchCentre, 0.5f, DrawnObject::ForceLootOrb::No);
  // Null makes createPurchasedObject answer false, and the green text, the sound and the camera
  // move below are left out.
  if (!created) return nullptr;
  // The definition's name is preferred for the text; an item without a definition shows its prefab
  // name.
  const std::string name = item.ObjectDef ? item.ObjectDef->Name() : item.PrefabName();
  FloatingText::CreateInfoText("+" + name + "!", InfoTextColorID::Green, *created, TextAppearLocationID::Right);
  AudioManager::Play(SoundClipId::SFX_BuyFromShop);
  CameraManager::SetFollowTarget(created, true, false);
  // The camera gets the full raise, not the half used for the search centre. Change the two
  // together, or the object will not sit in the middle of the visible area.
  if (CameraManager* cameraManager = CameraManager::Instance()) cameraManager->SetCameraCenterOffset(0, 0, raise, 0);
  return created;
}

ShopMenuServices ItemShopServices(const GameRootLink& link) {
  ShopMenuServices services;
  // The item shops choose their candidates with the tabbed shop's view of the game. It is a
  // separate copy of the callbacks, so services set on ShopV2Manager later do not reach it.
  services.candidates = TabbedShopServices(link);
  services.inLevelOrHome = [link] { return InPlayingLevelOrHome(GamePlace(link.Get())); };
  services.onWorldMap = [] { return GameRoot::GameState() == GameStateID::WorldMap; };
  services.canMakePurchase = [] { return Currencies::Services().CanMakePurchase(); };
  services.refreshShop = [] { UberShop::RefreshShop(); };
  // Hands out the event list itself so that the menu can subscribe. The list belongs to the
  // current LevelDataManager, and the menu must not delete it.
  services.homeStarsChanged = []() -> EventHandlerList<>* { return &LevelDataManager::Current().OnHomeStarsChanged; };
  // The same test as the first one in CreateItemShopObject, asked without making anything; keep
  // the two in step. A yes is no guarantee, since the creation itself can still return null.
  services.canCreatePurchasedObject = [](const ShopMenu_ItemDefinition& item) {
    return GameBoardContext::CurrentBoard() != nullptr && !item.PrefabName().empty();
  };
  // Works like the timed shop's handle but is a separate one, so a purchase in one shop cannot
  // replace the object the other has yet to save.
  auto created = std::make_shared<platform::Handle<DrawnObject>>();
  services.createPurchasedObject = [created](const ShopMenu_ItemDefinition& item, ShopButtonID shop) {
    *created = CreateItemShopObject(item, shop);
    return static_cast<bool>(*created);
  };
  // Runs after createPurchasedObject. The handle is reset in the failing case too, so an object
  // that could not be saved here is not picked up by the next purchase.
  services.savePurchase = [link, created] {
    GameRoot* root = link.Get();
    const Level* level = root ? root->CurrentLevel() : nullptr;
    const DrawnObject* object = created->Get();
    if (level && object)
      SaveLevelAndPlayerData(root, level->ID(), *object, "ItemShop: saving " + level->ID() + " with the purchase");
    created->Reset();
  };
  // A temporary set from which the limit callbacks are copied. None of the five refers back to it,
  // so it may end with this function.
  const ShopElementServices limits = ShopElementServicesOf(link);
  services.restrictedCategory = limits.restrictedCategory;
  services.categoryLimit = limits.categoryLimit;
  services.purchaseLimits = limits.purchaseLimits;
  services.playerId = limits.playerId;
  services.showPurchaseLimitRefusal = limits.showPurchaseLimitRefusal;
  services.sendPurchaseLimitEvent = [](const std::string& category, std::int32_t left, const std::string& status) {
    QVAnalyticsHelper::SendPurchaseLimitEvent(category, left, status);
  };
  services.sendStoreFunnelEvent = [](const std::string& storeType, const std::string& type,
                                     const MatchObjectDefinition* object, const std::string& screen) {
    QVAnalyticsHelper::SendStoreFunnelEvent(storeType, type, AnalyticsView(AnalyticsItems::Of(object)), -1, screen);
  };
  // Outside a board context the purchase is not tracked, and no error is raised.
  services.trackPurchase = [](const std::string& prefab, std::int32_t cost, CurrencyID currency) {
    if (GameBoardContext::Get()) GameBoardContext::Get()->CustomCalls().TrackPurchasedStoreOrBuildItem(prefab, cost, currency);
  };
  // Asks the board context's custom calls, where the list elements' refreshWishingWell asks the
  // root's live events. Both end in the same refresh, so a new condition for the plinths belongs
  // in both places.
  services.refreshBoonPlinths = [] {
    if (!GameBoardContext::Get()) return;
    const CustomCallServices& calls = GameBoardContext::Get()->CustomCalls();
    if (calls.IsPlayerInEventLevelAndEventIsPlayable() && calls.EventHasWishingWell())
      Component_BoonPlinth::RaiseBoonPlinthRefresh();
  };
  // The sounds play in any case; the particles need a UILabel on the object to be placed over and
  // are skipped without one.
  services.playUnlockEffects = [](platform::GameObject& nameLabel) {
    AudioManager::Play(SoundClipId::SFX_Unlock);
    AudioManager::Play(SoundClipId::SFX_LevelComplete_1);
    if (auto* label = nameLabel.GetComponent<platform::UILabel>())
      GlobalsSceneUtils::CreateParticlesOverUI(Component_NGUI_ShopMenu_Scroll_Item::k_unlockParticles, *label,
                                               nameLabel.transform().parent());
  };
  return services;
}

// The tabbed shop dialog over the game root: its manager and where the player is.
Component_UGUI_ModalShopV2::Hooks TabbedShopDialogHooks(const GameRootLink& link) {
  Component_UGUI_ModalShopV2::Hooks hooks;
  hooks.manager = [link]() -> ShopV2Manager* {
    GameRoot* root = link.Get();
    return root ? root->ShopV2Manager() : nullptr;
  };
  hooks.currentLevelId = [link] {
    const GameRoot* root = link.Get();
    const Level* level = root ? root->CurrentLevel() : nullptr;
    return level ? level->ID() : std::string();
  };
  hooks.inCamp = [link] { return GamePlace(link.Get()).InHomeCampArea(); };
  hooks.inRealmLevel = [link] { return GamePlace(link.Get()).InArcadiaLevel(); };
  // A challenge level counts even when it is not an event level. Without level data the answer is
  // false.
  hooks.inEventOrChallengeLevel = [link] {
    const GameRoot* root = link.Get();
    const Level* level = root ? root->CurrentLevel() : nullptr;
    const LevelData* data = level ? level->Data() : nullptr;
    return data && (data->IsEventLevel() || data->IsChallenge);
  };
  hooks.timedShopSoldOut = [] { return Component_NGUI_TimedShopMenu::HasPurchasedAll(); };
  // The Vavu tab counts down to the daily quest's refresh, which also renews the timed shop.
  hooks.timedShopSecondsUntilRefresh = [link]() -> std::optional<std::int64_t> {
    // No value means there is no daily quest to count down to, which the dialog can tell apart
    // from a refresh due in 0 seconds.
    GameRoot* root = link.Get();
    const IDailyQuestManager* quest = root ? root->DailyQuest() : nullptr;
    return quest ? quest->SecondsUntilNextRefresh() : std::nullopt;
  };
  // The event is sent only with a boutique id. An unset callback and an empty answer both end here
  // without a report.
  hooks.boutiqueTabOpened = [link] {
    const auto& activeId = GameContext::FeaturesOf(link.Get()).boutique.activeId;
    if (const std::optional<std::string> id = activeId ? activeId() : std::nullopt)
      AppsFlyerEvents::OnBoutiqueEventEntered(*id);
  };
  // An unset callback gives 0, the same as a boutique that has just run out.
  hooks.boutiqueSecondsUntilExpires = [link]() -> std::int64_t {
    const auto& left = GameContext::FeaturesOf(link.Get()).boutique.secondsUntilExpires;
    return left ? left() : 0;
  };
  // The boutique tab's listed items by template name with their current cost.
  hooks.sendBoutiqueEvent = [link](const std::string& source) {
    GameRoot* root = link.Get();
    ShopV2Manager* manager = root ? root->ShopV2Manager() : nullptr;
    ShopV2Manager::ItemList listed;
    // Without a manager the list stays empty and the event is still sent, with no content. The
    // list holds plain pointers to the item data, so it is used at once and not kept.
    if (manager) manager->GetVisibleItems(ShopV2_Tab_Behavior::Boutique, &listed);
    std::vector<std::pair<std::string, std::int32_t>> content;
    // The list is typed by the base class, so the cast picks out the shop items, and those without
    // a definition are dropped as they have no name to send. Four listed items of which one is of
    // another kind give three pairs.
    for (const BaseShopItemData* item : listed)
      if (const auto* shopItem = dynamic_cast<const ShopV2_ShopItemData*>(item); shopItem && shopItem->ItemDefinition)
        content.emplace_back(shopItem->ItemDefinition->PrefabName(), shopItem->Cost);
    QVAnalyticsHelper::SendBoutiqueEvent(source, content);
  };
  return hooks;
}

// The shop entry point over the game root, and the save of the older window's purchases.
void InstallUberShopHooks(const GameRootLink& root) {
  UberShopHooks hooks;
  // Shared by the hooks below, so each call finds the present manager. Without one the shop counts
  // as disabled, opening does nothing and the badge count is 0.
  const auto tabbedShop = [root]() -> ashvale::ShopV2Manager* {
    GameRoot* game = root.Get();
    return game ? game->ShopV2Manager() : nullptr;
  };
  hooks.tabbedShopEnabled = [tabbedShop] {
    ashvale::ShopV2Manager* shop = tabbedShop();
    return shop && shop->IsEnabled();
  };
  // The tab arrives as a number and the cast is unchecked, so callers must pass a value of
  // ShopV2_Tab_Behavior. The breadcrumb is copied, so its pointer has to be valid only during the
  // call; null means none.
  hooks.openTabbedShop = [tabbedShop](std::int32_t behavior, const std::string* breadcrumb) {
    if (ashvale::ShopV2Manager* shop = tabbedShop())
      shop->OpenShopV2(static_cast<ShopV2_Tab_Behavior>(behavior), false,
                       breadcrumb ? std::optional<std::string>(*breadcrumb) : std::nullopt, nullptr);
  };
  hooks.tabbedShopOpen = [] { return PopupManager::IsShowing(UberShop::k_tabbedShopDialog) && PopupManager::AnyDialogShowing(); };
  hooks.tabbedShopBadgeCount = [tabbedShop] {
    ashvale::ShopV2Manager* shop = tabbedShop();
    return shop ? shop->GetTotalBadgeCount() : 0;
  };
  hooks.challengeShopTutorialShowsButton = [] {
    const QVChallengeLevelController* controller = QVChallengeLevelController::Instance();
    return controller && controller->ShopTutorialState == QVChallengeLevelController::TutorialState::ShowShopButton;
  };
  hooks.totalStarsEarned = [] { return LevelDataManager::TotalStarsEarned(); };
  hooks.inHomeCampArea = [root] { return GamePlace(root.Get()).InHomeCampArea(); };
  // Goes through the shop hooks in the root's context, which Install fills before it calls this
  // function. The callback is tested as well, since a context whose hooks are not filled in has
  // none to call.
  hooks.preferences = [root]() -> IPersistencyService* {
    GameRoot* game = root.Get();
    if (!game || !game->Context().Shop().preferences) return nullptr;
    return game->Context().Shop().preferences();
  };
  hooks.sendShowcaseEvent = [] { QVAnalyticsHelper::SendZenShowcaseEvent(); };
  hooks.showLegendaryShowcase = [](std::function<void()> onClose) {
    PopupManager::Show(std::make_shared<ModalLegendaryShowcase::ModalDefinition>(std::move(onClose)),
                       PopupAdditionMode::STACK);
  };
  UberShop::InstallHooks(std::move(hooks));
  // A static member set directly, apart from the hooks above. Installing for a new root replaces
  // it, so it then saves through the new root's link.
  Component_NGUI_UberShop::SaveAfterPurchase = [root] { GameCustomCallServices::SaveNow(root.Get(), "a shop purchase"); };
}

}  // namespace

// The older gem shop's view of the game: the payer test, the seasonal offers, the world map and the
// daily pass's confirmation.
PremiumShopServices GemShopServices(const GameRootLink& link) {
  // The offers come from the same seams as the tabbed shop's, so both shops see the same seasonal
  // offer and the same time left.
  PremiumShopServices services;
  services.isPayer = [] { return QVCRMOfferHelper::isPayerUser(); };
  services.inWorld = [] { return GameRoot::GameState() == GameStateID::WorldMap; };
  services.seasonal = SeasonalSeams(link);
  services.confirmSubscription = &ConfirmSubscription;
  services.dailyPassRunning = [] { return DailyPassHooks::Running(); };
  return services;
}

// These records are static and outlive a root, so without the reset a new game would start with
// the previous one's purchases and prices. New values are assigned into the existing
// ShopSaveManager and PurchaseHistoryManager objects, so references to them stay valid.
void GameShopHooks::ResetRecords() {
  ShopSaveManager::Current() = ShopSaveManager();
  PermaCostIncManager::Reset();
  PurchaseHistoryManager::Current() = PurchaseHistoryManager();
  Component_NGUI_TimedShopMenu::smartTimedShopIds().clear();
}

// Run with a root whose shop manager, if it has one, already exists, because the tabbed shop's
// part is decided once here. A manager added later would get neither its services nor its
// player-data hook.
void GameShopHooks::Install(GameRoot& root, platform::Engine& engine) {
  ResetRecords();
  ShopHooks hooks;
  hooks.totalStarsEarned = [] { return LevelDataManager::TotalStarsEarned(); };
  hooks.activeMoodPoints = [] { return DragonHouseManager::ActiveMoodPoints(); };
  hooks.registries = []() -> const BoardRegistries* {
    return GameBoardContext::Get() ? &GameBoardContext::CurrentRegistries() : nullptr;
  };
  // The lambdas in this function capture root.Link() by value and never the root reference, which
  // would dangle if a callback ran after the root was gone. An event raised then is dropped.
  hooks.raiseSystemEvent = [link = root.Link()](SystemEventType type, BoxedValue data) {
    if (GameRoot* game = link.Get()) game->SystemEventManager().RaiseEvent(type, std::move(data));
  };
  hooks.savePlayerData = [link = root.Link()] { GameCustomCallServices::SaveNow(link.Get(), "a shop record change"); };
  hooks.preferences = []() -> IPersistencyService* {
    return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  };
  hooks.premiumLand2State = [] { return AshvaleAppConfig::PREMIUM_LAND_2_STATE(); };
  ShopV2Manager* tabbedShop = root.ShopV2Manager();
  // Without a tabbed shop, markItemSeen and reloadTabbedShopItems stay unset, so whoever uses the
  // hooks has to test them before calling.
  if (tabbedShop) {
    tabbedShop->SetServices(TabbedShopServices(root.Link()));
    hooks.markItemSeen = [link = root.Link()](const std::string& saveId) {
      if (GameRoot* game = link.Get(); game && game->ShopV2Manager()) game->ShopV2Manager()->MarkItemSeen(saveId);
    };
    hooks.reloadTabbedShopItems = [link = root.Link()] {
      if (GameRoot* game = link.Get(); game && game->ShopV2Manager()) game->ShopV2Manager()->LoadShopItems();
    };
  }
  // The hooks are moved away here, so additions to them must come before this line. That is why
  // the block for the tabbed shop is split in two around it.
  root.Context().Shop() = std::move(hooks);
  if (tabbedShop) {
    PlayerDataHooks::Install(PlayerDataPart::TabbedShop, std::make_shared<TabbedShopPlayerDataHook>(root.Link()));
    // Null is the answer for an unknown item id and for a missing manager alike, so the basket
    // code has to accept a building item without a definition.
    ShopBasketRewards::SetBuildItemDataSource([link = root.Link()](const std::string& itemId) {
      GameRoot* game = link.Get();
      const ShopV2_BuildingItemData* building = game && game->ShopV2Manager() ? game->ShopV2Manager()->GetBuildItemData(itemId) : nullptr;
      return building ? building->ItemDefinition : nullptr;
    });
    ShopV2_ShopStateSwitch::SetEnabledSource([link = root.Link()] {
      GameRoot* game = link.Get();
      return game && game->ShopV2Manager() && game->ShopV2Manager()->IsEnabled();
    });
    // The wallet's not-enough-gems flow opens the tabbed shop on its gems tab while it is on.
    WalletServices wallet = Currencies::Services();
    // wallet is a copy of the installed services. Changing two callbacks and installing the whole
    // copy again keeps the others; installing a fresh WalletServices would lose them.
    wallet.shopV2Enabled = [link = root.Link()] {
      GameRoot* game = link.Get();
      return game && game->ShopV2Manager() && game->ShopV2Manager()->IsEnabled();
    };
    // Opens the shop without testing whether it is enabled; the wallet has to ask shopV2Enabled
    // first.
    wallet.openShopV2Gems = [link = root.Link()] {
      if (GameRoot* game = link.Get(); game && game->ShopV2Manager())
        game->ShopV2Manager()->OpenShopV2(ShopV2_Tab_Behavior::Gems, true, std::nullopt, nullptr);
    };
    Currencies::InstallServices(std::move(wallet));
  }
  BaseShopScrollViewElement::InstallServices(ShopElementServicesOf(root.Link()));
  // The gem shop dialog is made with the root's services from now on.
  Component_NGUI_PremiumCurrencyMenu::RegisterDialogTemplate(engine, std::make_shared<const PremiumShopServices>(
                                                                         GemShopServices(root.Link())));
  Component_UGUI_ModalShopV2::InstallHooks(TabbedShopDialogHooks(root.Link()));
  Component_NGUI_TimedShopMenu::Reset();
  Component_NGUI_TimedShopMenu::InstallServices(TimedShopServices(root.Link()));
  Component_NGUI_ShopMenu::Reset();
  Component_NGUI_ShopMenu::InstallServices(ItemShopServices(root.Link()));
  InstallUberShopHooks(root.Link());
  {
    // Read again because the copy above was moved away and exists only with a tabbed shop. This
    // one already contains the gems callbacks if they were installed, so installing it again keeps
    // them.
    WalletServices wallet = Currencies::Services();
    // The menus that exist recount, then the shop's pips show the counts.
    wallet.updateShopPips = [link = root.Link()] { UpdateShopPips(GamePlace(link.Get())); };
    wallet.updateShopBanners = [link = root.Link()] { UpdateShopBanners(GamePlace(link.Get())); };
    Currencies::InstallServices(std::move(wallet));
  }
  // Hands over the function and not its present result, since the A/B test can be registered or
  // left after this point.
  QVIAPStoreHelper::SetTagSource(&AbTestStoreTags);
  // From here on, loading and saving the player data reaches these records. The reset at the top
  // must stay ahead of this, or it could wipe values that had just been loaded.
  ShopSaveManager::InstallPlayerDataHook();
  PermaCostIncManager::InstallPlayerDataHook();
  PurchaseHistoryManager::InstallStore();
}

}  // namespace ashvale
