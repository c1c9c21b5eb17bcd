// Grants event points that cross reward tiers against a save database until it is killed. The
// event's saved points and the tiers' rewards carried home are written by the event manager's own
// receipt, through the game's own save step (the one the live events' install gives the manager);
// between crossings the player file is saved now and then, as the game's other saves do. In the end-mission row each run gives a new event's final
// mission reward once, then saves the player file again and again. In the gacha row each run spins
// the paid medium tier again and again (the gems, the event's record and the container with its
// loot saved together), with the player file saved now and then between spins. In the gem wish row
// it makes wishes at the wishing well bought with gems, each charged and saved with its goal. Prints
// "ready" once the database is loaded, then "<points>" (the gacha row: the containers saved; the
// gem wish row: the wishes saved) after every save that answered true. In the end-of-event offers
// row each round adds a new ended event, buys its upsell, spins its doubler once and collects,
// through the dialogs themselves; it reports the gems spent. Arguments: <data folder> <seed> <grant>.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <optional>

#include "app/AshvaleAppConfig.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_LootBundle.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "features/liveevents/LiveEventsInstall.h"
#include "features/liveevents/OwnEventManager.h"
#include "features/liveevents/QVEventGacha.h"
#include "features/liveevents/QVEventGachaState.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventOfferManager.h"
#include "features/liveevents/QVEventPopupDefinitions.h"
#include "features/liveevents/QVEventRewardSave.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/QVLiveEventResponse.h"
#include "features/liveevents/kill_child/EventTierKillShared.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_DoubleItems.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_Upsell.h"
#include "features/liveevents/ui/EndOfEventOffers.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/sync/QVSyncManager.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace {

using namespace ashvale;
using Json = nlohmann::json;

struct Host : platform::Component {};

struct EventsHook final : IPlayerDataHook {
  void OnSave(SaveData_PlayerData& record) override { QVEventManager::OnSave(record); }
  void OnLoad(const SaveData_PlayerData& record) override { QVEventManager::OnLoad(record); }
};

// The content's sample event with the test's id and its many small tiers; for the end-mission row
// a new event of this run with two final rewards.
std::shared_ptr<QVEventDefinition> KillEvent(event_kill::Grant grant, unsigned seed) {
  std::ifstream in(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json");
  Json record = Json::parse(in);
  record["ID"] = event_kill::kEventId;
  if (grant == event_kill::Grant::PaidGachaSpin) {
    const Json tier{{"PrefabName", event_kill::kGachaContainer}, {"Cost", event_kill::kGachaCost}, {"MinResource", 3},
                    {"MaxResource", 9}, {"MinRewards", 1}, {"MaxRewards", 2},
                    {"Items", Json::array({Json{{"RewardId", "Kill_Gacha_Item"}, {"Weight", 1}, {"Quantity", 1}}})}};
    record["CurrencyToPrefabNameDict"] = Json{{"1", "Kill_Token_1"}, {"5", "Kill_Token_5"}};
    record["GachaData"] = Json{{"GachaTierMap", {{"small", tier}, {"medium", tier}, {"large", tier}, {"extra_large", tier}}}};
  } else if (grant == event_kill::Grant::GemWish) {
    // A den competition below its leaderboard threshold: the wishes are made on the device.
    record["CustomParameters"]["eventType"] = 4;
    record["CustomParameters"]["competition"] = Json{{"pt", 3}, {"rwl", 1000000}, {"rwu", 0}};
    record["CustomParameters"]["wishingWell"] =
        Json{{"WishCostGems", event_kill::kWishGems},
             {"WishCostItemId", "Coin"},
             {"WishCostItemCount", 5},
             {"PointsLookupTable", Json::array({Json::array({1, 2, 3, 4})})},
             {"Goals", Json::array({Json{{"GoalId", "a"}, {"Weight", 1}, {"MaxEventPoints", 1000}, {"Duration", 60}},
                                    Json{{"GoalId", "b"}, {"Weight", 1}, {"MaxEventPoints", 1000}, {"Duration", 60}}})}};
  } else if (grant == event_kill::Grant::EventOfferAward) {
    const std::string id = event_kill::kOfferEventPrefix + std::to_string(seed);
    record["ID"] = id;
    record["CustomParameters"]["eventOffers"] = Json::array(
        {Json{{"Key", event_kill::kOfferPack},
              {"NotificationThreshold", 10},
              {"Items", Json::array({Json{{"PrefabName", "PremiumCurrency"}, {"Amount", event_kill::kOfferGems}},
                                     Json{{"PrefabName", event_kill::OfferReward(id)}, {"isInCamp", true}}})}}});
  } else if (grant == event_kill::Grant::CarriedHomeTiers) {
    Json tiers = Json::array();
    for (std::int32_t i = 0; i < event_kill::kTierCount; ++i)
      tiers.push_back(Json{{"Tier", (i + 1) * event_kill::kTierStep}, {"RewardObjectID", event_kill::TierReward(i)}});
    record["RewardData"]["Tiers"] = tiers;
  } else {
    const std::string id = event_kill::kEndEventPrefix + std::to_string(seed);
    record["ID"] = id;
    record["CustomParameters"]["finalMissionRewards"] =
        Json::array({Json{{"PrefabName", event_kill::FinalReward(id, 'A')}, {"Amount", 2}},
                     Json{{"PrefabName", event_kill::FinalReward(id, 'B')}}});
  }
  return std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::filesystem::path dir = argv[1];
  const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  const auto grant = static_cast<event_kill::Grant>(std::atoi(argv[3]));
  if (grant != event_kill::Grant::CarriedHomeTiers && grant != event_kill::Grant::EndMissionReward &&
      grant != event_kill::Grant::PaidGachaSpin && grant != event_kill::Grant::GemWish &&
      grant != event_kill::Grant::EventOfferAward && grant != event_kill::Grant::EndOfEventOffers)
    return 2;
  std::mt19937 random(seed);
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
  // The player record's hooks and owners of this run.
  testing_support::OwnSlot<PlayerDataHooks::State> playerData;
  // The event manager of this run: its records, services and event.
  liveevents_test::OwnEventManager events;
  // The gacha of this run and its state: the event built below writes its gacha into the state.
  testing_support::OwnSlot<QVGachaManager> gachaManager;
  testing_support::OwnSlot<QVEventGachaState> gachaState;
  // The event offers of this run.
  testing_support::OwnSlot<QVEventOfferManager> offerManager;
  // The services of the end-of-event offers of this run.
  testing_support::OwnSlot<EndOfEventOffers::Services> endOffers;
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db", host, true);
  bool loaded = false;
  manager->LoadGameState([&loaded](bool ok) { loaded = ok; });
  if (!loaded) return 3;
  QVSaveLoad::SetCloudSaveManager(std::make_shared<facade_test::FakeCloudSave>());
  QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;

  playerData->Install(PlayerDataPart::LiveEvents, std::make_shared<EventsHook>());
  ShopSaveManager::InstallPlayerDataHook();
  // The wallet travels in the player file: its saved gems, or the row's start amount in a new database.
  Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 2 * event_kill::kGachaStartGems);
  Currencies::InstallServices(WalletServices{});
  Currencies::Init();
  Currencies::InstallPlayerDataOwner();
  Currencies::SetCurrencyAmount(
      CurrencyID::Premium,
      grant == event_kill::Grant::PaidGachaSpin ? event_kill::kGachaStartGems : event_kill::kInitialGems, true);
  if (auto saved = QVSaveLoad::Load<SaveData_PlayerData>(std::string(QVSaveLoad::kPlayerDataFile))) {
    QVEventManager::OnLoad(*saved);
    PlayerDataHooks::Get(PlayerDataPart::ShopSaveManager).OnLoad(*saved);
    SavedWallet wallet = saved->ToSavedWallet();
    PlayerDataHooks::ApplyWallet(wallet);
  }

  // Every save waits until the database has it, then tells the parent.
  std::size_t containersSaved = 0;
  const auto report = [&engine, &grant, &containersSaved](platform::Task<bool> saved) {
    while (!saved.IsCompleted()) engine.RunFrames(1, 0.016);
    if (!saved.Result()) std::exit(4);
    if (grant == event_kill::Grant::EndOfEventOffers) {
      std::printf("%lld\n", static_cast<long long>(event_kill::kInitialGems -
                                                     Currencies::GetCurrencyAmount(CurrencyID::Premium)));
    } else if (grant == event_kill::Grant::PaidGachaSpin) {
      std::printf("%zu\n", containersSaved);
    } else {
      // The gem row reports the wishes saved, the others the points.
      const SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent();
      std::printf("%d\n", record && record->m_eventId == std::optional<std::string>(event_kill::kEventId) &&
                                 QVEventManager::GetCurrentEvent()->HasWishingWell()
                             ? record->m_denEventSubscore
                             : QVEventManager::GetCurrentEventCurrency());
    }
    std::fflush(stdout);
  };
  const auto save = [&report](SaveSet set) { report(QVSaveLoad::TrySaveAsync(std::move(set), true)); };
  const auto playerFile = [] {
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile,
            std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr)));
    return set;
  };
  // The essential files the game's saves write: here the player file, as the game's load gives it.
  QVSaveLoad::SetSaveAccessor(SaveData_PlayerData::ID, []() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr));
  });
  QVEventManager::Services services;
  services.currentLevelIsHomeArea = [] { return false; };
  services.savePlayerFile = [&] { save(playerFile()); };
  services.makeCarriedHomeOrb = [](const std::vector<std::string>& names, const std::string& label) {
    SaveData_DrawnObject orb;
    orb.m_prefabName = "Loot_Orb_1_Root";
    orb.m_exists_customLootBundle = true;
    orb.m_customLootData.emplace();
    orb.m_customLootData->m_lootPrefabNames = names;
    orb.m_exists_objectLabelComponent = true;
    orb.m_objectLabelComponent.emplace();
    orb.m_objectLabelComponent->m_labelText = label;
    orb.m_lootOrbSource = LootOrbSourceID::EventReward;
    return std::optional<SaveData_DrawnObject>(orb);
  };
  // The game's own save of the points with the rewards they paid, waited for to tell the parent.
  services.savePointsAndRewards = [&report](std::vector<SaveData_DrawnObject> carriedHome) {
    report(LiveEventsInstall::SavePointsAndRewards(std::move(carriedHome)));
  };
  events.Manager().SetServices(std::move(services));
  QVEventManager::SetTemplateExists([](std::string_view) { return true; });
  const std::shared_ptr<QVEventDefinition> event = KillEvent(grant, seed);
  QVEventManager::FinalizeEventResponse(event, QVEventManager::EventFetchStatus::Success);
  events.Manager().SetCurrentEventForTests(event);
  if (QVEventManager::GetEventSaveDataForCurrentEvent() == nullptr) return 5;

  std::printf("ready\n");
  std::fflush(stdout);
  if (grant == event_kill::Grant::PaidGachaSpin) {
    // The containers wait in the camp's carried-home file, which the spin's save set writes with
    // the player file.
    if (auto carried = QVSaveLoad::Load<SaveData_BringHome>(QVSaveLoad::GetBringItemsFilename(QVEventManager::kHomeLevelId)))
      containersSaved = carried->m_drawnObjectsData ? carried->m_drawnObjectsData->size() : 0;
    std::vector<SaveData_DrawnObject> placed;
    QVGachaManager::Services gacha;
    gacha.randomValue = [&random] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); };
    gacha.randomInt = [&random](std::int32_t min, std::int32_t max) {
      return std::uniform_int_distribution<std::int32_t>(min, max)(random);
    };
    gacha.showConfirmation = [](std::shared_ptr<ModalDialogDefinition> dialog) { dialog->ConfirmCallback(); };
    gacha.placeContainer = [&placed](const std::string& prefab, const std::vector<std::string>& loot) {
      SaveData_DrawnObject container;
      container.m_prefabName = prefab;
      container.m_exists_customLootBundle = true;
      container.m_customLootData.emplace();
      container.m_customLootData->m_lootPrefabNames = loot;
      placed.push_back(container);
      return std::optional<QVGachaManager::PlacedContainer>({prefab, prefab, 1});
    };
    gacha.saveSpin = [&] {
      std::vector<SaveData_DrawnObject> containers = std::move(placed);
      placed.clear();
      containersSaved += containers.size();
      save(QVEventRewardSave::WithCarriedHome(playerFile(), QVEventManager::kHomeLevelId, std::move(containers)));
    };
    gachaManager->SetServices(std::move(gacha));
    SaveData_Event* spinRecord = QVEventManager::GetEventSaveDataForCurrentEvent();
    spinRecord->m_timeOfLastFreeGacha = 0;
    std::bernoulli_distribution otherSave(0.3);
    for (;;) {
      QVGachaManager::TryPurchaseGacha(QVGachaManager::GachaLevel::Medium, nullptr, nullptr);
      if (QVGachaManager::PurchaseInProgress()) return 7;
      if (otherSave(random)) QVEventManager::GetServices().savePlayerFile();
    }
  }
  if (grant == event_kill::Grant::EndOfEventOffers) {
    UISceneBuilder::Build(engine);
    PopupManager::EnsureInstance();
    PlainDialogTemplates::Register(engine);
    LiveEventScreens::RegisterTemplates(engine);
    EndOfEventOffers::Services offers;
    offers.makeObjects = [](const std::vector<std::string>& names, const std::string&) {
      std::vector<SaveData_DrawnObject> objects;
      for (const std::string& name : names) {
        objects.emplace_back();
        objects.back().m_prefabName = name;
      }
      return objects;
    };
    // Away from the camp: one orb of the objects carried home, in the save set of the player file.
    offers.saveGrant = [&](std::vector<SaveData_DrawnObject> objects, LootOrbSourceID) {
      std::vector<SaveData_DrawnObject> carriedHome;
      if (!objects.empty()) {
        std::vector<std::string> names;
        for (const auto& object : objects) names.push_back(object.m_prefabName.value_or(""));
        carriedHome.push_back(*QVEventManager::GetServices().makeCarriedHomeOrb(names, QVEventManager::kOrbRewardsLabel));
      }
      save(QVEventRewardSave::WithCarriedHome(playerFile(), QVEventManager::kHomeLevelId, std::move(carriedHome)));
    };
    *endOffers = offers;
    // The player-file saves of closing dialogs run inside the frame that closes them: not waited for.
    QVEventManager::Services quiet = QVEventManager::GetServices();
    quiet.savePlayerFile = [&playerFile] {
      platform::Task<bool> ignored = QVSaveLoad::TrySaveAsync(playerFile(), true);
      (void)ignored;
    };
    events.Manager().SetServices(std::move(quiet));
    const auto frames = [&engine](int count) { engine.RunFrames(count, 0.05); };
    for (int round = 0;; ++round) {
      SaveData_Event ended;
      ended.m_eventId = event_kill::kEndOffersEventPrefix + std::to_string(seed) + "_" + std::to_string(round);
      ended.m_eventProgress = event_kill::kOfferPoints;
      ended.m_timeOfEventEnd = 1;
      ended.m_eventLevelId = "Level_Event_Kill";
      ended.m_rewardProgressThresholds = {10, 20, 30, 40, 50, 60};
      ended.m_DoubleSpinCosts = std::vector<std::int32_t>{event_kill::kOfferSpinGems};
      EventRewardList rewards;
      for (std::int32_t t = 0; t < 6; ++t)
        rewards.emplace_back(event_kill::EndOfferReward(*ended.m_eventId, t), event_kill::kOfferRewardCount);
      ended.m_rewardMap = rewards;
      QVEventManager::MutableEventRecords().push_back(ended);
      if (!QVEventManager::TryEnqueueEndEventRewardUpsellPopup()) return 8;
      frames(2);
      auto* upsell = dynamic_cast<Component_NGUI_ModalLiveEvent_Upsell*>(PopupManager::CurrentDialog());
      if (!upsell) return 9;
      upsell->OnPurchaseClicked();
      PopupManager::CloseAll();
      frames(2);
      if (!QVEventManager::TryEnqueueEndEventRewardDoublerPopup()) return 10;
      frames(2);
      auto* doubler = dynamic_cast<Component_NGUI_ModalLiveEvent_DoubleItems*>(PopupManager::CurrentDialog());
      if (!doubler) return 11;
      // A doubler reopened with its paid spin (killed before its collect) is collected as it is.
      if (doubler->DialogDefinition()->SpinCount == 0) doubler->OnPurchaseClicked();
      while (doubler->AreSlotsSpinning()) frames(1);
      doubler->OnCollectClicked();
      PopupManager::CloseAll();
      frames(2);
      if (std::bernoulli_distribution(0.3)(random)) QVEventManager::GetServices().savePlayerFile();
    }
  }
  if (grant == event_kill::Grant::GemWish) {
    QVEventWishingWell::Install();
    for (;;) {
      bool answered = false;
      QVEventWishingWell::ActivateWishingWell(
          0, std::nullopt, false, [&answered](const QVEventManager::EventCurrencyRequest&) { answered = true; },
          event_kill::kWishGems);
      while (!answered) engine.RunFrames(1, 0.016);
      // The game's other saves go on between wishes.
      if (std::bernoulli_distribution(0.3)(random)) QVEventManager::GetServices().savePlayerFile();
    }
  }
  if (grant == event_kill::Grant::EventOfferAward) {
    auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
    pack->SaveID = pack->UnityID = event_kill::kOfferPack;
    PremiumCurrencyPackDefinition::DefinitionMap().Set(event_kill::kOfferPack, pack);
    auto reward = std::make_shared<MatchObjectDefinition>();
    reward->PrefabName = event_kill::OfferReward(event->GetID());
    MatchObjectDefinition::Definitions.Set(reward->PrefabName, reward);
    QVEventOfferManager::LoadTimedOffer(event.get());
    QVEventOfferManager::Services offers;
    offers.currentLevelId = [] { return std::optional<std::string>("Level_Away"); };
    offers.makeRecords = [](const std::string& name, std::int32_t count, const std::string&) {
      std::vector<SaveData_DrawnObject> records(static_cast<std::size_t>(count));
      for (SaveData_DrawnObject& made : records) made.m_prefabName = name;
      return std::optional<std::vector<SaveData_DrawnObject>>(records);
    };
    offers.makeCarriedHomeOrb = [](std::vector<SaveData_DrawnObject> records) {
      SaveData_DrawnObject orb;
      orb.m_prefabName = "Loot_Orb_1_Root";
      orb.m_exists_customLootBundle = true;
      orb.m_customLootData.emplace();
      orb.m_customLootData->m_lootPrefabNames.emplace();
      for (const auto& made : records) orb.m_customLootData->m_lootPrefabNames->push_back(*made.m_prefabName);
      orb.m_lootOrbSource = LootOrbSourceID::EventOffer;
      return std::optional<SaveData_DrawnObject>(orb);
    };
    offers.saveAward = [&](QVEventOfferManager::CarriedHome home, SaveSet with) {
      SaveSet set = playerFile();
      for (const auto& [file, record] : with.Entries()) set.Add(file, record);
      for (auto& [level, orbs] : home) set = QVEventRewardSave::WithCarriedHome(std::move(set), level, std::move(orbs));
      save(std::move(set));
    };
    offerManager->SetServices(std::move(offers));
    for (int before = std::uniform_int_distribution<int>(0, 2)(random); before > 0; --before)
      QVEventManager::GetServices().savePlayerFile();
    // The store's grant, then the same grant again.
    const QVEventOfferManager::Pack bought = PremiumCurrencyPackDefinition::GetDefinitionById(event_kill::kOfferPack);
    if (!QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), bought)) return 6;
    if (!QVEventOfferManager::TryCompleteEventOfferPurchase(event.get(), bought)) return 6;
    for (;;) QVEventManager::GetServices().savePlayerFile();
  }
  if (grant == event_kill::Grant::EndMissionReward) {
    // A few saves first, so that the kill lands before, during or after the reward's save.
    for (int before = std::uniform_int_distribution<int>(0, 2)(random); before > 0; --before)
      QVEventManager::GetServices().savePlayerFile();
    if (!QVEventManager::TryGiveEndMissionReward()) return 6;
    // The game's other saves go on.
    for (;;) QVEventManager::GetServices().savePlayerFile();
  }
  std::uniform_int_distribution<std::int32_t> points(1, 2 * event_kill::kTierStep);
  std::bernoulli_distribution otherSave(0.3);
  for (;;) {
    QVEventManager::EventCurrencyPayload payload;
    payload.scoreTotal = QVEventManager::GetCurrentEventCurrency();
    payload.scoreValue = points(random);
    payload.scoreMulti = 1;
    payload.actionId = GameActionTypeID::Match3;
    QVEventManager::TryReceiveEventCurrency(payload);
    if (otherSave(random)) QVEventManager::GetServices().savePlayerFile();
  }
}
