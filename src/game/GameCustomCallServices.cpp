/*
 * Answers what the board's custom calls ask of the game, so board code need not know the game's
 * managers. Calls that depend on the root, a feature hook or the HUD look it up each time, and
 * where it is missing they answer with a default or do nothing. Saves after a grant run through
 * SaveNow, which chooses between the level's files and the essential files alone. Loot and shop
 * queries translate between the game's records and the board's own types. Sounds, popups, floating
 * texts and analytics are passed on to the systems that handle them.
 */
#include "game/GameCustomCallServices.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "assets/audio/NamedSound.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVDenUtils.h"
#include "board/BoardRegistries.h"
#include "board/Component_ProgressMeter.h"
#include "board/CustomCalls.h"
#include "board/DrawnObject.h"
#include "board/ProgressMeter_TimeDown.h"
#include "board/Tween.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVTaskExtensions.h"
#include "game/Component_TomeTipObj.h"
#include "game/DailyQuestHooks.h"
#include "game/DailyStreakHooks.h"
#include "game/FlyByShopsHooks.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/LiveEventHooks.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextManager.h"
#include "game/eggbank/QVDecisionEggManager.h"
#include "game/eggbank/QVEggBankItemDropManager.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/hud/Component_NGUI_UberShop.h"
#include "game/hud/EggBankScreens.h"
#include "game/offers/Modal_TimedBundle.h"
#include "game/offers/QVProgressionDupeController.h"
#include "game/shop/AnalyticsItems.h"
#include "game/shop/PermaCostIncManager.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "game/widgets/Component_CurrencyBar.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"
#include "services/Track.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

bool GameCustomCallServices::InLevelState() const {
  // The game state is static and can be asked without a root, so the root's presence is tested as
  // well.
  return Root() != nullptr && GameRoot::GameState() == GameStateID::InLevel;
}

bool GameCustomCallServices::IsPlayerInEventLevelAndEventIsPlayable() const {
  const GameRoot* game = Root();
  // The hook is tested before it is called because calling an empty std::function throws. An
  // unfilled hook therefore answers false, and the event queries below follow the same pattern.
  return game && game->LiveEvents().playableEventLevel && game->LiveEvents().playableEventLevel();
}

bool GameCustomCallServices::HasCurrentEventSave() const {
  const GameRoot* game = Root();
  return game && game->LiveEvents().hasCurrentEventSave && game->LiveEvents().hasCurrentEventSave();
}

bool GameCustomCallServices::EventHasActionRewards() const {
  const GameRoot* game = Root();
  return game && game->LiveEvents().eventHasActionRewards && game->LiveEvents().eventHasActionRewards();
}

void GameCustomCallServices::TryReceiveEventCurrency(const EventCurrencyPayload& payload) {
  const GameRoot* game = Root();
  // Without a root or a hook the payload is dropped, and the caller gets no sign of it.
  if (game && game->LiveEvents().receiveEventCurrency) game->LiveEvents().receiveEventCurrency(payload);
}

std::int32_t GameCustomCallServices::CurrentEventCurrency() const {
  const GameRoot* game = Root();
  // Zero also stands for a missing root or hook, not just for an empty balance.
  return game && game->LiveEvents().currentEventCurrency ? game->LiveEvents().currentEventCurrency() : 0;
}

std::string GameCustomCallServices::CurrentLevelId() const {
  return GamePlace(Root()).CurrentLevelId();
}

// Finds the HUD object that flying rewards or effects can aim at. The result is null when there is
// no HUD or the widget is gone, so callers must test it; the HUD keeps ownership.
platform::GameObject* GameCustomCallServices::HudTarget(HudTargetID target) {
  const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  if (!hud) return nullptr;
  const auto icon = [](const platform::Handle<platform::Component>& bar) -> platform::GameObject* {
    // The HUD keeps its bars as plain components. The cast gives null both for a bar that is gone
    // and for a component of another type, so one test covers both.
    const auto* currency = dynamic_cast<const Component_CurrencyBar*>(bar.Get());
    return currency ? currency->widgets().m_iconSprite.Get() : nullptr;
  };
  switch (target) {
    case HudTargetID::CoinBar:
      return icon(hud->Bar_Emblems);
    case HudTargetID::StoneBar:
      return icon(hud->Bar_Stone);
    case HudTargetID::GemBar:
      return icon(hud->Bar_Premium);
    case HudTargetID::EnergyBar:
      return hud->Obj_ChaliceIcon.Get();
    case HudTargetID::ScoreFlyTarget: {
      const platform::TextLabel* score = hud->ScoreLabel.Get();
      return score ? &score->gameObject() : nullptr;
    }
    case HudTargetID::EggBankButton:
      return hud->Egg_Bank.Get();
    case HudTargetID::EventBar:
      return hud->EventProgressBar.Get();
  }
  // Reached by an id without a case above, which is answered like a missing HUD.
  return nullptr;
}

void GameCustomCallServices::SaveAfterGrant() {
  SaveNow(Root(), "a paid grant");
}

void GameCustomCallServices::ShowShopBanner(ShopBannerID banner) {
  // Every id other than Coins lands on the bricks banner, so a further banner needs a branch of
  // its own.
  if (banner == ShopBannerID::Coins)
    HUD_Button_UberShop::ShowCoinsBanner(true);
  else
    HUD_Button_UberShop::ShowBricksBanner(true);
}

// Starts a save and returns without waiting for it, so a return says nothing about the files being
// written. Nothing is started without a root or while saving is disabled.
void GameCustomCallServices::SaveNow(GameRoot* root, const std::string& reason) {
  if (root == nullptr || QVSaveLoad::SAVE_DISABLED()) return;
  const Level* level = root->CurrentLevel();
  // A missing level or missing data is no error: data stays null and the save narrows to the
  // essential files.
  const LevelData* data = level ? level->Data() : nullptr;
  // In a saved level: the essential files with the level's board and statistics, in one
  // transaction, so what was paid for and what it gave are written together. Elsewhere the
  // essential files alone.
  if (data != nullptr && data->Saves && GameRoot::GameState() == GameStateID::InLevel) {
    platform::EngineLog::Log("Game: saving " + level->ID() + " after " + reason);
    // Home areas and other levels are written through different entry points, but both take the
    // same records, collected here before the save is started.
    const QVSaveLoad::LevelRecords records = level->GetSaveRecords();
    QVTaskExtensions::DoNotAwait(level->IsAHomeArea() ? QVSaveLoad::SaveCamp(records, false)
                                                      : QVSaveLoad::SaveLevel(records, false));
    return;
  }
  platform::EngineLog::Log("Game: saving the essential files after " + reason);
  QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(false));
}

void GameCustomCallServices::SaveNow(GameRoot* root, const std::string& reason,
                                     const std::vector<const DrawnObject*>& newObjects) {
  if (root == nullptr || QVSaveLoad::SAVE_DISABLED()) return;
  const Level* level = root->CurrentLevel();
  const LevelData* data = level ? level->Data() : nullptr;
  // With no new objects, or outside a saved level, the shorter overload takes over. It repeats the
  // checks and decides itself which files to write.
  if (newObjects.empty() || data == nullptr || !data->Saves || GameRoot::GameState() != GameStateID::InLevel) {
    SaveNow(root, reason);
    return;
  }
  // The essential files with the level's board, the new objects' records in it, in one transaction.
  platform::EngineLog::Log("Game: saving " + level->ID() + " after " + reason);
  // newObjects holds plain pointers, so the caller must keep the objects alive at least while the
  // level's files are added to this set.
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  AddLevelFilesWithNewObjects(set, *level, newObjects);
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

void GameCustomCallServices::PlayFireworksAt(int count, const platform::Vector3& position) {
  GlobalsSceneUtils::PlayFireworksAt(count, position);
}

bool GameCustomCallServices::DensFeatureEnabled() const {
  return AshvaleAppConfig::DEN_FEATURE_ENABLED();
}

bool GameCustomCallServices::ArcanePowerAtMax() const {
  // A filled hook takes precedence and the base class answers otherwise. FeaturesOf accepts a null
  // root and returns its empty set, so no separate root test is needed. TryOpenArcanePack and
  // DenChestReady work the same way.
  const auto& atMax = GameContext::FeaturesOf(m_root ? m_root->Get() : nullptr).arcadia.arcanePowerAtMax;
  return atMax ? atMax() : CustomCallServices::ArcanePowerAtMax();
}

bool GameCustomCallServices::TryOpenArcanePack(DrawnObject& chest) {
  const auto& open = GameContext::FeaturesOf(m_root ? m_root->Get() : nullptr).arcadia.openArcanePack;
  return open ? open(chest) : CustomCallServices::TryOpenArcanePack(chest);
}

bool GameCustomCallServices::DenChestReady() const {
  const auto& ready = GameContext::FeaturesOf(m_root ? m_root->Get() : nullptr).denChest.rewardReady;
  return ready ? ready() : CustomCallServices::DenChestReady();
}

void GameCustomCallServices::ShowDenChestReward(DrawnObject& chest) {
  // Unlike DenChestReady, this has no base-class fallback: without the hook nothing is shown. The
  // two arcane power actions below behave alike.
  if (const auto& show = GameContext::FeaturesOf(m_root ? m_root->Get() : nullptr).denChest.showReward) show(chest);
}

void GameCustomCallServices::EarnArcanePower(int amount, DrawnObject& orb) {
  if (const auto& earn = GameContext::FeaturesOf(m_root ? m_root->Get() : nullptr).arcadia.earnArcanePower)
    earn(amount, orb);
}

void GameCustomCallServices::PlayArcaneOrbEffects(DrawnObject& orb, bool trailToBar) {
  if (const auto& play = GameContext::FeaturesOf(m_root ? m_root->Get() : nullptr).arcadia.playArcaneOrbEffects)
    play(orb, trailToBar);
}

bool GameCustomCallServices::DensUnlocked() const { return QVDenUtils::IsDensFeatureUnlocked(); }

bool GameCustomCallServices::CampProfileSet() const {
  // The registration test must stay first, because && then keeps GetFriendService from being
  // called without a registered service. An unregistered service reads as a profile not set.
  return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() &&
         QVServices::GetFriendService().HasCampProfileBeenSet();
}

void GameCustomCallServices::TrackDenCastleClick(std::string_view state) {
  QVDenAnalyticsHelper::TrackDenCastleClick(std::string(state));
}

void GameCustomCallServices::DailyQuestTapped() {
  // The root can exist without a daily quest manager, so both are tested before the tap is passed
  // on.
  if (GameRoot* root = Root())
    if (IDailyQuestManager* quest = root->DailyQuest()) quest->OnTap();
}

void GameCustomCallServices::RecheckDensUnlock(int campDragonPower) { QVDenUtils::OnDragonPowerChanged(campDragonPower); }

void GameCustomCallServices::TrackPurchasedStoreOrBuildItem(std::string_view prefabName, std::int32_t cost,
                                                           CurrencyID currency) {
  Track::PurchasedStoreOrBuildItem(std::string(prefabName), cost, currency);
}

DragonHouseTutorialRecord* GameCustomCallServices::DragonHouseTutorial() {
  // The record is asked for only once the dragon house is loaded. Before that the caller gets null
  // and has to test for it.
  return DragonHouseManager::IsLoaded() ? &DragonHouseManager::TutorialRecord() : nullptr;
}

std::vector<std::string> GameCustomCallServices::RiggedItemDusts() const {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  // A missing config and a config without rigged dusts look the same to the caller: an empty list.
  return config ? config->RiggedItemDusts : std::vector<std::string>{};
}

namespace {

// Copies a house tier into the board's type, entry by entry. The house entry has one more field,
// which is left out here and set to 0 when GenerateGachaLoot converts back.
GachaTier ToGachaTier(const DragonHouseGachaTierR0& tier) {
  GachaTier out;
  out.PrefabName = tier.PrefabName;
  out.MinRewards = tier.MinRewards;
  out.MaxRewards = tier.MaxRewards;
  for (const DragonHouseGachaEntryR0& entry : tier.Items) out.Items.push_back({entry.RewardId, entry.Weight, entry.Quantity});
  return out;
}

}  // namespace

std::optional<GachaTier> GameCustomCallServices::FindGachaTier(std::string_view prefabName) const {
  const DragonHouseGachaR0* gacha = DragonHouseManager::GachaData();
  // Missing gacha data and an unknown prefab name both leave tier null, and so both end as
  // nullopt.
  const DragonHouseGachaTierR0* tier = gacha ? gacha->TryGet(prefabName) : nullptr;
  if (!tier) return std::nullopt;
  return ToGachaTier(*tier);
}

std::optional<GachaTier> GameCustomCallServices::RiggedGachaTier() const {
  const DragonHouseConfig* config = DragonHouseManager::Config();
  // The config, its tutorial and the rigged data can each be absent, so the chain is tested link
  // by link before the last one is dereferenced.
  if (!config || !config->Tutorial || !config->Tutorial->RiggedGachaData) return std::nullopt;
  return ToGachaTier(*config->Tutorial->RiggedGachaData);
}

// The dragon house rolls the loot, so the board's tier is first rebuilt in the house's type. Only
// the item names of the result go back to the caller.
std::vector<std::string> GameCustomCallServices::GenerateGachaLoot(const GachaTier& tier) {
  DragonHouseGachaTierR0 house;
  house.PrefabName = tier.PrefabName;
  house.MinRewards = tier.MinRewards;
  house.MaxRewards = tier.MaxRewards;
  for (const GachaEntry& entry : tier.Items) house.Items.push_back({entry.RewardId, entry.Weight, entry.Quantity, 0});
  return DragonHouseManager::GenerateGachaLoot(house).items;
}

void GameCustomCallServices::AddBunnyForced(DrawnObject& item, std::string_view bunny) {
  // The handler is created on demand, so a forced bunny does not depend on an earlier spawn. The
  // instance is still tested before it is used.
  DustBunnySpawnHandler::CreateIfNotExist();
  if (DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::Instance()) spawner->AddBunnyForced(item, bunny, false);
}

void GameCustomCallServices::PlaySound(std::string_view clip) {
  NamedSound::Play(clip);
}

void GameCustomCallServices::ShakeCamera(float strength, float seconds) {
  Tween::ShakeCamera(strength, seconds);
}

void GameCustomCallServices::StackPopup(std::string_view popupName) {
  PopupManager::Show(std::string(popupName), PopupAdditionMode::STACK);
}

bool GameCustomCallServices::AnyPopupsShowing() const {
  return ModalDialogCounter::AreAnyPopupsShowing();
}

}  // namespace ashvale

namespace ashvale {

// Looks up a shop item by its prefab name and returns a snapshot of its cost and currency for the
// board. The cost is the one valid at the time of the call, so a snapshot kept across a purchase
// can be out of date.
std::optional<BoonShopItem> GameCustomCallServices::FindShopItem(std::string_view prefabName) const {
  std::shared_ptr<ShopMenu_ItemDefinition> found;
  // The scan does not stop at a match, so if the name occurs more than once, the last item visited
  // wins.
  for (const auto& [tag, list] : ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag())
    for (const auto& item : list)
      if (item && item->PrefabName() == prefabName) found = item;
  if (!found) return std::nullopt;
  if (found->HasLimit()) {
    const SaveData_ShopLimitedItem* record = ShopSaveManager::TryGetItemPurchaseLimit(found.get());
    // A sold-out item is answered like an unknown one. With a limit of 3, a record of 3 purchases
    // gives nullopt, while 2 purchases or no record at all let the item through.
    if (record && record->m_totalPurchased >= found->Limit) return std::nullopt;
  }
  BoonShopItem item;
  item.PrefabName = found->PrefabName();
  // An item without an object definition uses its own prefab name as the name of the object.
  item.ObjectDef = found->ObjectDef ? found->ObjectDef->PrefabName : found->PrefabName();
  item.currentCost = found->GetCurrentCost();
  item.currency = found->CurrencyType;
  // The increment is passed on only together with its tag, since ItemPurchasedWithIncrementTag
  // needs both; otherwise the two fields keep their defaults.
  if (found->HasPermaCostIncrement() && found->PermaIncrementTag) {
    item.permaIncrementTag = *found->PermaIncrementTag;
    item.permaCostIncrement = static_cast<float>(found->PermaCostIncrement);
  }
  return item;
}

void GameCustomCallServices::ItemPurchasedWithIncrementTag(std::string_view tag, float increment) {
  // FindShopItem hands the increment out as a float, and this turns it back into a whole number.
  // Rounding matters for values just below one: 4.9999 becomes 5, where a plain cast would give 4.
  PermaCostIncManager::ItemPurchasedWithIncrementTag(std::string(tag), static_cast<std::int32_t>(std::lround(increment)));
}

void GameCustomCallServices::IncPurchaseCount(std::string_view prefabName) {
  // The board names the bought object by its template; the history counts it under its key.
  const std::string name(prefabName);
  // Both the lookup result and the pointer stored in it are tested before the double dereference.
  // If either is null, the purchase is counted under the given name itself.
  if (const auto* definition = MatchObjectDefinition::Definitions.Find(name); definition && *definition)
    PurchaseHistoryManager::IncPurchaseCount(**definition);
  else
    PurchaseHistoryManager::IncPurchaseCount(name);
}

void GameCustomCallServices::CreateCurrencyFloatingText(const platform::Vector3& position, std::string_view text,
                                                        CurrencyID currency, int itemLevel) {
  FloatingText::CreateCurrencyFloatingText(text, currency, position, itemLevel);
}

void GameCustomCallServices::CreateBonusPointsText(const platform::Vector3& position, std::string_view text,
                                                   int points, int itemLevel) {
  FloatingTextManager* manager = FloatingTextManager::Instance();
  // Without a manager the prefab is null, and the text call below is still made with that null.
  const std::shared_ptr<const Prefab> prefab = manager != nullptr ? manager->PointsPrefab() : nullptr;
  FloatingText::CreateBonusPointsText(text, points, prefab.get(), position, itemLevel);
}

void GameCustomCallServices::CreateFloatingTextFromTemplate(const platform::Vector3& position, std::string_view text,
                                                            std::string_view templateName) {
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(templateName);
  // Only x and y are taken from the position. Depth is fixed at 0, so the text's depth does not
  // follow that of the object it belongs to.
  FloatingText::Create(text, TextTypeID::Text, prefab.get(), {position.x, position.y, 0.0f}, 1.0f, 0.1f, 0.0f, 1.0f,
                       1.0f, true);
}

void GameCustomCallServices::CreateGreenInfoText(DrawnObject& object, std::string_view text) {
  FloatingText::CreateInfoText(text, InfoTextColorID::Green, object);
}

// Adds a progress meter to the object's root and feeds it from the caller's functions. The values
// are fetched on each update rather than stored once, so the meter follows changes in the
// remaining time.
void GameCustomCallServices::AttachCountdownMeter(DrawnObject& object, CountdownMeter meter) {
  auto* progress = object.Root().AddComponent<Component_ProgressMeter>();
  if (!progress->Init(object.Root(), CustomCalls::k_progressMeterTemplate, 0.0f, false)) {
    // If Init fails, the component just added is removed again, so the object does not keep a
    // meter that was never set up.
    object.Root().engine().Destroy(progress);
    return;
  }
  // The meter is moved into the callback, which outlives this method. Whatever its functions
  // capture must therefore stay valid for as long as the meter is updated.
  progress->CallOnUpdate([meter = std::move(meter)](platform::UISlider* slider, platform::UILabel* /*label*/) {
    auto* timeDown = slider != nullptr ? slider->gameObject().GetComponent<ProgressMeter_TimeDown>() : nullptr;
    // An update without a slider, or with one that lacks the countdown component, is skipped; the
    // next update tries again.
    if (timeDown == nullptr) return;
    if (meter.duration) timeDown->m_duration = static_cast<float>(meter.duration());
    if (meter.secondsLeft) timeDown->m_secondsLeft = static_cast<float>(meter.secondsLeft());
    // The header is left alone once the countdown has expired, so the running caption does not
    // overwrite what is shown then. Until that point the term is looked up anew at each update.
    if (platform::UILabel* header = timeDown->m_label_header.Get(); header != nullptr && !timeDown->m_expired)
      header->SetText(ScriptLocalization::Get(meter.headerTerm));
  });
}

void GameCustomCallServices::TomeTipObjectTapped(DrawnObject& object) {
  if (auto* tome = object.gameObject().GetComponent<Component_TomeTipObj>()) tome->DrawnObjectTapped();
}

void GameCustomCallServices::FeatureBeaconTapped(DrawnObject& object) {
  if (const auto& tapped = GameContext::FeaturesOf(m_root ? m_root->Get() : nullptr).beacons.tapped) tapped(object);
}

void GameCustomCallServices::ShowEditProfilePopup() {
  // The function is static and thus shared by every instance of these services. Until one is set,
  // the tap has no effect.
  if (s_showEditProfilePopup) s_showEditProfilePopup();
}

void GameCustomCallServices::ToggleDensMainPanel() {
  if (s_toggleDensMainPanel) s_toggleDensMainPanel();
}

bool GameCustomCallServices::FlyByShopsExist() const {
  GameRoot* root = Root();
  return root && root->FlyByShops();
}

bool GameCustomCallServices::IsFlyByOfferEnabled(FlyByOfferID offer) const {
  GameRoot* root = Root();
  const IFlyByShopsManager* shops = root ? root->FlyByShops() : nullptr;
  // Without a root or a shops manager every offer reads as disabled, and IsFlyByOfferActive reads
  // the same way.
  return shops && shops->IsFlyByOfferEnabled(offer);
}

void GameCustomCallServices::StackTimedBundleDialog(const BundleData& bundle) {
  PopupManager::Show(std::make_shared<ModalTimedBundleDefinition_UGUI>(bundle), PopupAdditionMode::STACK);
}

// A tapped fly-by offer's button on the screen on display.
void GameCustomCallServices::SendUIEvent(std::string_view buttonName) {
  QVAnalyticsHelper::SendUIEvent_Revised(std::string(buttonName));
}

void GameCustomCallServices::SendTimedBundleEvent(std::string_view offerType, std::string_view step,
                                                  std::string_view id, double remainingSeconds) {
  QVAnalyticsHelper::SendTimedBundleEvent(std::string(offerType), std::string(step), std::string(id), remainingSeconds);
}

void GameCustomCallServices::ProgressionDupeCaseCreated(DrawnObject& object) {
  QVProgressionDupeController::Instance().OnProgressionDupeCaseCreation(object);
}

void GameCustomCallServices::ProgressionDupeCasePurchasedCreated(DrawnObject& object) {
  QVProgressionDupeController::Instance().OnProgressionDupeCasePurchasedCreation(object);
}

void GameCustomCallServices::ProgressionDupeDialogOpen(DrawnObject& object) {
  QVProgressionDupeController::Instance().CustomCall_ProgressionDupeDialogOpen(object);
}

void GameCustomCallServices::ProgressionDupePurchasedTap(DrawnObject& object) {
  QVProgressionDupeController::Instance().CustomCall_ProgressionDupePurchasedTap(object);
}

void GameCustomCallServices::EnqueueFlyByOfferDialog(FlyByOfferID offer) {
  GameRoot* root = Root();
  if (IFlyByShopsManager* shops = root ? root->FlyByShops() : nullptr) shops->EnqueueOfferDialog(offer);
}

bool GameCustomCallServices::IsFlyByOfferActive(FlyByOfferID offer) const {
  GameRoot* root = Root();
  const IFlyByShopsManager* shops = root ? root->FlyByShops() : nullptr;
  return shops && shops->IsFlyByOfferActive(offer);
}

// --- Egg bank

std::optional<std::string> GameCustomCallServices::TryClaimDailyChest() {
  GameRoot* root = Root();
  const auto& claim = root ? root->Context().Features().dailyChests.tryClaim : nullptr;
  // A missing root and an unfilled hook both give an empty claim, which the caller sees as
  // nullopt, like a claim that yields nothing.
  return claim ? claim() : std::nullopt;
}

bool GameCustomCallServices::DailyStreakEnabled() const {
  GameRoot* root = Root();
  const IDailyStreakManager* streak = root ? root->DailyStreak() : nullptr;
  // The manager can exist while its feature is switched off, so its presence alone does not make
  // the streak enabled.
  return streak && streak->IsFeatureEnabled();
}

void GameCustomCallServices::DailyStreakPlinthTapped() {
  GameRoot* root = Root();
  if (IDailyStreakManager* streak = root ? root->DailyStreak() : nullptr) streak->PlinthTapped();
}

bool GameCustomCallServices::EggBankFeatureActive() const { return QVEggBankManager::IsFeatureActive(); }

std::vector<std::string> GameCustomCallServices::TrySpawnEggBankItems(std::string_view dropEvent) {
  const auto event = QVEggBankExperiment::ParseDropEvent(dropEvent);
  // An unknown event name is logged and answered with an empty list, so the caller can carry on as
  // if nothing had dropped.
  if (!event) {
    platform::EngineLog::LogError("Egg bank: no drop event " + std::string(dropEvent));
    return {};
  }
  const BoardRegistries& registries = GameBoardContext::CurrentRegistries();
  // The drop takes the dragon power from the current board's registries, read at the moment of the
  // event.
  return QVEggBankItemDropManager::TrySpawnEggBankItems(*event, registries.TotalDragonPower);
}

bool GameCustomCallServices::EggBankAddEgg(DrawnObject& /*egg*/) {
  // The egg itself is not examined; the bank just adds one. It is told not to raise its update
  // along with the add, and EggBankConfirmUpdate is the separate call for that step.
  return QVEggBankManager::AddEgg(QVEggBankManager::RaiseUpdate::No);
}

bool GameCustomCallServices::EggBankConfirmUpdate() {
  QVEggBankManager::ConfirmUpdate();
  // The answer is a constant, so it tells the caller nothing about the state of the bank.
  return true;
}

bool GameCustomCallServices::EggBankFull() const { return QVEggBankManager::IsFull(); }

void GameCustomCallServices::ShowEggBank() {
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->ShowEggBank();
}

void GameCustomCallServices::SendStoreFunnelIAPEvent(std::string_view storeType, std::string_view type,
                                                     std::string_view screen) {
  const auto pack = PremiumCurrencyPackDefinition::GetStarterPackDefinition();
  QVAnalyticsHelper::SendStoreFunnelIAPEvent(std::string(storeType), std::string(type),
                                             AnalyticsView(AnalyticsItems::Of(pack.get())), std::string(screen));
}

void GameCustomCallServices::SendClaimIAPEvent(std::string_view /*bundleId*/) {
  // Every bought bundle's claim names the starter pack's product, as the store reports it.
  const auto pack = PremiumCurrencyPackDefinition::GetStarterPackDefinition();
  // Without a starter pack the event is still sent, with an empty product id and an empty rewards
  // name.
  const std::string sku = pack ? pack->GooglePlayProductID : std::string();
  const std::string rewards = pack ? pack->DebugAnalyticsStoreItemName : std::string();
  // The rewards are sent as a JSON text built by the library, which takes care of escaping: a pack
  // named X gives {"rewards":"X"}.
  QVAnalyticsHelper::SendClaimIAPEvent(sku, nlohmann::json{{"rewards", rewards}}.dump(), {});
}

void GameCustomCallServices::SendStoreFunnelEvent(std::string_view storeType, std::string_view type,
                                                  std::string_view objectDef) {
  QVAnalyticsHelper::SendStoreFunnelEvent(std::string(storeType), std::string(type),
                                          AnalyticsView(AnalyticsItems::Named(objectDef)), -1, "in_game");
}

void GameCustomCallServices::SendEggBankEvent(std::string_view step, DrawnObject& egg) {
  EggBankScreens::SendEggBankEvent(std::string(step), egg.Definition(), static_cast<std::int64_t>(egg.GUID()));
}

void GameCustomCallServices::ShowEggBankFullStatus() {
  const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  platform::GameObject* object = hud ? hud->Egg_Bank.Get() : nullptr;
  // The HUD, the bank's object and its button component may each be missing. Each step passes null
  // on, so the status is shown only when all three are there.
  if (auto* button = object ? object->GetComponent<Component_NGUI_EggBankButton>() : nullptr) button->ShowFullStatus();
}

// Prepares the decision egg manager's shared state and then stacks the dialog. The cache id and
// the data source are set before the dialog is created, because both live in the manager and are
// not handed to the dialog as arguments.
void GameCustomCallServices::ShowDecisionEggDialog(DecisionEggKind kind, DrawnObject& egg,
                                                   std::function<void(const std::string& chosen)> onConfirm) {
  const std::string guid = std::to_string(egg.GUID());
  // The prefix keeps the kinds apart in the cache: an egg with GUID 42 is stored as "42" for
  // Season and as "Dragon_Shrine 42" otherwise.
  QVDecisionEggManager::SetCacheId(kind == DecisionEggKind::Season ? guid : "Dragon_Shrine " + guid);
  // The kind's numeric value is the index, so the array must have a slot for each kind, in the
  // order of the enum. A slot without a function leads to an empty content map.
  const DecisionEggSource& source = s_decisionEggSources[static_cast<std::size_t>(kind)];
  QVDecisionEggManager::SetDataSource(source ? source(egg.PrefabName()) : QVEggBankExperiment::EggContentMap{});
  auto definition = std::make_shared<ModalDecisionEggDefinition>(egg.PrefabName());
  definition->SetCallbacks(
      [onConfirm = std::move(onConfirm)] {
        // The choice is copied out first and the cache is cleared only after onConfirm has
        // returned. Clearing earlier would take away the selection before it is read.
        const std::string chosen = QVDecisionEggManager::GetEgg(QVDecisionEggManager::SelectedSlot);
        if (onConfirm) onConfirm(chosen);
        QVDecisionEggManager::ClearCache();
      },
      nullptr);
  PopupManager::Show(definition, PopupAdditionMode::STACK);
}

void GameCustomCallServices::WishingWellTapped() {
  // Without a root FeaturesOf returns the empty set, so this single test covers both a missing
  // root and an unfilled hook. The calls below rely on the same rule.
  if (const auto& tapped = GameContext::FeaturesOf(Root()).wishingWell.wellTapped) tapped();
}

void GameCustomCallServices::SparkTapped(DrawnObject& object) {
  if (const auto& tapped = GameContext::FeaturesOf(Root()).dragonShrine.sparkTapped) tapped(object);
}

bool GameCustomCallServices::EventHasWishingWell() const {
  const auto& has = GameContext::FeaturesOf(Root()).wishingWell.eventHasWishingWell;
  return has && has();
}

bool GameCustomCallServices::IsWishExpired(const BoonWish& wish) const {
  const auto& expired = GameContext::FeaturesOf(Root()).wishingWell.isWishExpired;
  // The default is reversed here: without the hook a wish counts as expired, so no wish is treated
  // as still running when the feature cannot judge it.
  return !expired || expired(wish);
}

bool GameCustomCallServices::IsEventItemShopUnlocked() const {
  const auto& unlocked = GameContext::FeaturesOf(Root()).wishingWell.isEventItemShopUnlocked;
  return unlocked && unlocked();
}

void GameCustomCallServices::ShowBoonPurchaseConfirmation(BoonPurchaseConfirmation confirmation) {
  // Without the hook the confirmation is simply dropped and no popup appears. With it, ownership
  // moves to the hook.
  if (const auto& show = GameContext::FeaturesOf(Root()).wishingWell.showBoonPurchaseConfirmation)
    show(std::move(confirmation));
}

}  // namespace ashvale
