// The offer manager in a content camp and off any board: which offers suit the player (their packs,
// objects and premium lands), when an offer's dialog may open, and what a bought offer grants, frame
// by frame on the camp board or in one orb waiting for the camp, with what is saved and reported.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "app/AVCRMOffer.h"
#include "app/CRMOfferConstants.h"
#include "app/PromiseGameModuleLoader.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/ContextSlot.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/SaveData_Level.h"
#include "game/LevelDataManager.h"
#include "game/LevelHudScene.h"
#include "game/LevelSceneTemplates.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/crm/CRMOfferManager.h"
#include "game/crm/Modal_CRMOffer.h"
#include "game/crm/ModalCRMOfferBundleDefinition.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "net/Logger.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "support/AnalyticsRecorder.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace ashvale::game_test {
namespace {

// A store whose readiness the test sets; it sells nothing.
class ReadinessStore final : public Billing {
 public:
  // Initializing serves as the state that is not ready, which the dialog gate has to refuse.
  void SetReady(bool ready) { SetState(ready ? BillingStateID::Ready : BillingStateID::Initializing); }
  void InitializeInstance() override {}
  void StartPurchase(const Pack&) override {}
  void UpdateState(float) override {}
  bool ConfirmPendingPurchase(const Pack&, SaveSet*) override { return false; }
  // The callback is dropped without being called, so a test must not wait for a restore to finish.
  void RestorePurchases(std::function<void(bool)>) override {}
};

// Used both as an offered item's id and as the prefab name looked for on the board and in the
// saves, so it has to name a loaded definition.
constexpr const char* kDragon = "Dragon_Crimson_1";

// Has no behaviour: the sync manager is created with a component, and this gives it one on an
// object of the test's own.
struct SaveHost final : platform::Component {};

class CRMOfferManagerTest : public InputSessionFixture {
 protected:
  // Boots a real Game by hand. The boot hooks keep the two callbacks the game hands over, and the
  // test fires them itself, services first and game data second. Packs, the store and the grant
  // hooks follow once the game is up.
  void SetUp() override {
    // SQLite creates a missing database file but not its directory, so the directory has to exist
    // before the manager is built.
    std::filesystem::create_directories(dir);
    InputSessionFixture::SetUp();
    host = engine.CreateGameObject("SaveHost");
    // Entering the camp loads another scene; the host has to outlive that, because the sync
    // manager was given its component.
    engine.DontDestroyOnLoad(host);
    manager =
        QVSyncManager::CreateLegacyInstance(std::make_unique<QVSyncManagerSQLite>((dir / "av_db.db").string(), "av_db"),
                                            host->AddComponent<SaveHost>(), true);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    LevelDataManager::Clear();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    GoalManager::Init();
    ASSERT_TRUE(GoalManager::LoadGoals().Ok());
    // Makes each loaded definition spawnable: its template puts a bare DrawnObject with that
    // definition on the object. Names that already have a template keep it. Definitions loaded
    // after this loop would get none.
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      // The template runs long after this iteration, so the lambda captures its own shared
      // pointer, which keeps the definition alive.
      std::shared_ptr<const MatchObjectDefinition> bound = definition;
      if (!engine.HasTemplate(name))
        engine.RegisterTemplate(
            name, [bound](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(bound); });
    }
    LevelHudScene::RegisterDialogTemplates(engine);
    // These flags are static and survive from one test to the next, so they are cleared before the
    // boot here and again in TearDown.
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    Game::Boot boot;
    // Keeps the callback and returns false instead of starting services; SetUp calls it later,
    // once the scenes are registered.
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      onServicesReady = std::move(onReady);
      return false;
    };
    // Starts the loader with a step that does nothing, since the definitions were loaded above.
    // Completion is reported by hand through the kept callback.
    boot.startDataLoad = [this](const LoadGameDataParameters& p) {
      onGameDataLoaded = p.OnGameDataLoaded;
      return PromiseGameModuleLoader::Start(p, [](PromiseGameModuleLoader&, const LoadGameDataParameters&) {});
    };
    boot.save.databaseInfo = [this] { return SqliteDatabaseInfo{(dir / "av_db.db").string(), "av_db"}; };
    // Hands the game the manager built above, so that no second one is opened on the same database
    // file.
    boot.save.createSyncManager = [this](const SqliteDatabaseInfo&, platform::Component&, bool) { return manager; };
    LanguageManager::SelectStartupLanguage(engine);
    gameObject = engine.CreateGameObject("Game");
    engine.DontDestroyOnLoad(gameObject);
    game = gameObject->AddComponent<Game>(boot);
    UISceneBuilder::Register(engine);
    // The scene has to be registered before EnterCamp asks for the camp. The builder captures the
    // game's link when it is registered and uses it whenever the scene is built.
    engine.RegisterScene("Scene_Level",
                         [root = game->Link()](platform::Engine& e) { LevelSceneTemplates::BuildLevelScene(e, root); });
    // The order matters: services ready, a frame for the game to ask for its data, then the data
    // callback. Calling an empty std::function would throw, hence the check before it is used.
    ASSERT_TRUE(onServicesReady());
    Frames(1);
    ASSERT_NE(onGameDataLoaded, nullptr);
    onGameDataLoaded(true);
    // Drops the events of the boot, so the tests count just the ones they cause themselves.
    AnalyticsRecorder::Clear();
    // Saving is on from here until TearDown, because the tests read the bring-home save back from
    // storage.
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
    // The cap stands far above the amounts used, so a grant is not cut by it: 120 gems plus 50
    // have to give 170.
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Premium, 99999);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 120);

    // One id of each kind the validity test needs: an offer pack, the dragon pack and an ordinary
    // gem pack that exists but is no offer.
    for (const char* id : {"crm_offer_1", "baby_dragons_1", "gems_small"}) AddPack(id);
    // Registers a pack for each listed land id, so a land offer cannot fail for want of its pack
    // and the land flags alone decide.
    for (const auto& list : CRMOfferConstants::PREMIUM_LAND_OFFERS())
      for (const std::string& id : list) AddPack(id);
    ShopSaveManager::Current().DidPurchasePremiumLand = ShopSaveManager::Current().DidPurchasePremiumLand2 =
        ShopSaveManager::Current().DidPurchasePremiumLand3 = false;
    // Billing takes ownership. The raw pointer is kept to switch readiness and stays valid until
    // TearDown clears the instance.
    auto owned = std::make_unique<ReadinessStore>();
    store = owned.get();
    Billing::SetInstance(std::move(owned));
    store->SetReady(true);
    // Some tests count log lines, so Info has to get through for this logger; TearDown puts the
    // default level back.
    Logger::Factory::Create<CRMOfferManager>().SetLevel(LogLevel::Info);
    // Emplaced last, so the empty hooks lie over those the game set up during its boot.
    crmHooks.emplace();
  }
  // Undoes SetUp's changes to process-wide state, which would otherwise reach the next test. The
  // grant hooks go first, which matters because a test's hook may refer to a local variable that
  // is already gone.
  void TearDown() override {
    crmHooks.reset();
    Logger::Factory::Create<CRMOfferManager>().SetLevel(Logger::DefaultLogLevel);
    Billing::SetInstance(nullptr);
    // AddPack fills both the list and the map, so both have to be emptied.
    PremiumCurrencyPackDefinition::Definitions().clear();
    PremiumCurrencyPackDefinition::DefinitionMap().Clear();
    ShopSaveManager::Current().DidPurchasePremiumLand = ShopSaveManager::Current().DidPurchasePremiumLand2 =
        ShopSaveManager::Current().DidPurchasePremiumLand3 = false;
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = true;
    // Destroyed at once, because the wallet it hands back is collected by the next statement, with
    // no frame in between.
    engine.DestroyImmediate(gameObject);
    // The game root's wallet, handed back to the process when the root went, goes with the test.
    (void)ContextSlot<Currencies>::TakeProcess();
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    Game::SetGameState(GameStateID::GameLoad);
    GoalManager::Shutdown();
    GoalManager::ClearAllGoals();
    GoalManager::DisableGoalProgression();
    LevelDataManager::Clear();
    // The manager goes before its directory is removed, since some platforms refuse to delete an
    // open database file.
    syncManager.reset();
    InputSessionFixture::TearDown();
    // With an error code, remove_all reports a failure without throwing, so a leftover directory
    // does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Puts one shared pack under the same id in the ordered list and in the lookup map, which have
  // to agree.
  static void AddPack(const std::string& id) {
    auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
    pack->SaveID = id;
    pack->UnityID = id;
    PremiumCurrencyPackDefinition::Definitions().push_back(pack);
    PremiumCurrencyPackDefinition::DefinitionMap().Set(id, pack);
  }

  // Loading takes several frames: the loop stops as soon as the level is entered and gives up
  // after 24. Fatal assertions need a void function, so the board is handed over through the
  // member.
  void EnterCamp() {
    game->LoadLevel("Level_Home");
    for (int i = 0; i < 24 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
    ASSERT_EQ(Game::GameState(), GameStateID::InLevel);
    ASSERT_NE(game->CurrentLevel(), nullptr);
    board = game->CurrentLevel()->GetBoard();
    ASSERT_NE(board, nullptr);
    Frames(1);
  }

  // On the world map: no level, the map's HUD up.
  void OnWorldMap() {
    // No level is loaded for this: the state is set directly, and the hook answers that the map's
    // HUD is there.
    game->SetLevel(nullptr);
    Game::SetGameState(GameStateID::WorldMap);
    game->Context().Features().worldMap.hudExists = [] { return true; };
  }

  // The offer's id is derived from the bundle: "crm_offer_1" gives "offer_crm_offer_1". Granted
  // objects carry that id in their item source, and the tests find them by it.
  static AVCRMOffer Offer(const std::string& bundleId, std::vector<OfferItem> items, const std::string& type = "level_offer") {
    AVCRMOffer offer;
    offer.Id = "offer_" + bundleId;
    offer.ExperimentId = "av_level_complete_offer";
    offer.OfferType = type;
    offer.BundleId = bundleId;
    offer.OfferedItems = std::move(items);
    return offer;
  }

  // Live objects of the template the offer put down (its item source).
  int OfferObjectsOnBoard(const std::string& prefab, const std::string& offerId) const {
    // Handles whose object has gone give null and are passed over. Matching the source's type and
    // id as well as the prefab keeps a dragon of the same kind from elsewhere out of the count.
    int count = 0;
    for (const auto& [definition, list] : board->Registries().drawnObjectLists)
      for (const auto& handle : list)
        if (const DrawnObject* object = handle.Get();
            object && object->PrefabName() == prefab && object->Source().Type == ItemSource::SourceType::Crm &&
            object->Source().Id == offerId)
          ++count;
    return count;
  }

  // Gives the steps in the order they were reported, so comparing the whole vector also catches a
  // step reported twice.
  std::vector<std::string> PurchaseSteps() const {
    std::vector<std::string> steps;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "crm_offer_purchase") steps.push_back(event.data.at("step"));
    return steps;
  }

  // The result may be null, so callers check it before reading.
  std::shared_ptr<SaveData_BringHome> SavedBringHome() {
    Frames(2);  // the save set is written on the save queue
    return QVSaveLoad::Load<SaveData_BringHome>(QVSaveLoad::GetBringItemsFilename(QVSaveLoad::kHomeLevel));
  }

  // A path of its own for each fixture object, so no test finds a database left by another.
  const std::filesystem::path dir = testing_support::UniqueTempPath("crm-offer-manager");
  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  platform::GameObject* host = nullptr;
  IQVSyncManager* manager = nullptr;
  QVServices::ConfigurationFunction onServicesReady;
  std::function<void(bool)> onGameDataLoaded;
  platform::GameObject* gameObject = nullptr;
  Game* game = nullptr;
  ReadinessStore* store = nullptr;
  // The grant's hooks of the test (none filled), over the game's from set-up to tear-down.
  std::optional<testing_support::OwnSlot<CRMOfferManager::Hooks>> crmHooks;
};

TEST_F(CRMOfferManagerTest, AnOfferIsValidWhenItsPackAndObjectsExist) {
  CRMOfferManager& offers = CRMOfferManager::Instance();
  const OfferItem dragon{kDragon, static_cast<int>(OfferItemType::MONSTER), 2};
  // A currency item with a name: the gem type does not use it for the amount, but validity
  // requires it, as the next case shows.
  const OfferItem gems{"Gem_Chest_1", static_cast<int>(OfferItemType::GEM), 50};
  EXPECT_TRUE(offers.IsValidOffer(Offer("crm_offer_1", {dragon, gems})));
  EXPECT_FALSE(offers.IsValidOffer(Offer("crm_offer_1", {{"", static_cast<int>(OfferItemType::GEM), 50}})))
      << "every item names an object, currencies too";
  EXPECT_TRUE(offers.IsValidOffer(Offer("baby_dragons_1", {dragon})));
  EXPECT_FALSE(offers.IsValidOffer(Offer("crm_offer_9", {dragon}))) << "no such pack";
  EXPECT_FALSE(offers.IsValidOffer(Offer("gems_small", {dragon}))) << "a pack of another kind";
  EXPECT_FALSE(offers.IsValidOffer(Offer("crm_offer_1", {{"Dragon_Nowhere", 4, 1}})));
  // Counted exactly once: the unknown name is logged, yet below error level, as the last check of
  // this test confirms.
  EXPECT_EQ(log.Count("'Dragon_Nowhere' is not a valid item ID."), 1);

  CRMOffer source;
  source.BundleId = "crm_offer_1";
  // The list is cut off in the middle of its JSON. Reading it must not throw; the offer simply
  // ends up invalid.
  source.OfferedItems = "[{\"ItemId\":";
  EXPECT_FALSE(offers.IsValidOffer(AVCRMOffer(source))) << "an item list that does not read";
  EXPECT_TRUE(log.Errors().empty());
}

// The table shows the rules. Land 1 must not be owned yet for its own offer. Land 3 needs land 1
// owned and itself not: {1,0,0} passes, {0,0,0} and {1,0,1} fail. The 1and2 pair fails once either
// land is owned, and the 2and3 pair needs land 1. The suffix, such as "one" or "two", is part of
// the pack's id. An empty item list is no obstacle here.
TEST_F(CRMOfferManagerTest, APremiumLandOfferIsValidWhileItsLandsCanStillBeBought) {
  struct Case {
    const char* pack;
    bool land1, land2, land3;
    bool valid;
  };
  const Case cases[] = {
      {"crm_premium_land_offer_1_two", false, false, false, true},
      {"crm_premium_land_offer_1_two", true, false, false, false},
      {"crm_premium_land_offer_2_one", true, false, false, true},
      {"crm_premium_land_offer_2_one", false, true, false, false},
      {"crm_premium_land_offer_3_one", false, false, false, false},
      {"crm_premium_land_offer_3_one", true, false, false, true},
      {"crm_premium_land_offer_3_one", true, false, true, false},
      {"crm_premium_land_offer_1and2_one", false, false, false, true},
      {"crm_premium_land_offer_1and2_one", true, false, false, false},
      {"crm_premium_land_offer_1and2_five", false, true, false, false},
      {"crm_premium_land_offer_2and3_two", true, false, false, true},
      {"crm_premium_land_offer_2and3_two", false, false, false, false},
      {"crm_premium_land_offer_2and3_two", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pack) + " lands " + std::to_string(c.land1) + std::to_string(c.land2) +
                 std::to_string(c.land3));
    // The three flags are set again for each case, since they are global and a previous case may
    // have left one true.
    ShopSaveManager::Current().DidPurchasePremiumLand = c.land1;
    ShopSaveManager::Current().DidPurchasePremiumLand2 = c.land2;
    ShopSaveManager::Current().DidPurchasePremiumLand3 = c.land3;
    EXPECT_EQ(CRMOfferManager::Instance().IsValidOffer(Offer(c.pack, {})), c.valid);
  }
  // The pack exists now, so a refusal can come just from the id being absent from the land lists.
  AddPack("crm_premium_land_offer_4_one");
  EXPECT_FALSE(CRMOfferManager::Instance().IsValidOffer(Offer("crm_premium_land_offer_4_one", {})))
      << "a premium-land pack in no list";
}

TEST_F(CRMOfferManagerTest, TheDialogGateDependsOnTheOfferTypeThePlaceAndTheStore) {
  using C = CRMOfferConstants;
  struct Case {
    const char* type;
    bool camp, map;  // may open in the camp, on the world map (with the store ready)
  };
  // Camp entry and limited-time offers belong to the camp alone. The last row is a type outside
  // the gate's known ones: it opens nowhere, even with the store ready.
  const Case cases[] = {
      {C::DRAGON_POWER_OFFER, true, true}, {C::LEVEL_OFFER, true, true},        {C::LOYALTY_OFFER, true, true},
      {C::WELCOME_BACK_OFFER, true, true}, {C::CAMP_ENTRY_OFFER, true, false}, {C::LIMITED_TIME_OFFER, true, false},
      {"gem_offer", false, false},
  };
  CRMOfferManager& offers = CRMOfferManager::Instance();
  // The store has been ready since SetUp, so it is the missing place that refuses here.
  for (const Case& c : cases) EXPECT_FALSE(offers.CanShowPopup(c.type)) << c.type << ": nowhere yet";
  EnterCamp();
  // The camp's HUD has to be up, or a refusal below could come from its absence and not from the
  // offer's type.
  ASSERT_TRUE(InLevel_UIEventHandler::Exists());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Set again on each pass, because the previous one ended with the store not ready.
    store->SetReady(true);
    EXPECT_EQ(offers.CanShowPopup(c.type), c.camp) << "in the camp";
    store->SetReady(false);
    EXPECT_FALSE(offers.CanShowPopup(c.type)) << "the store is not ready";
  }
  // The same table is run a second time without a level, which is where the two camp types change
  // their answer.
  OnWorldMap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    store->SetReady(true);
    EXPECT_EQ(offers.CanShowPopup(c.type), c.map) << "on the world map";
    store->SetReady(false);
    EXPECT_FALSE(offers.CanShowPopup(c.type));
  }
}

// An offer dialog on top keeps the next offer back; once it hides, its own clean-up may open the
// next one although its definition stays current until it has gone.
TEST_F(CRMOfferManagerTest, AnOfferDialogKeepsTheNextOfferBackUntilItHides) {
  EnterCamp();
  CRMOfferDialogs::RegisterTemplates(engine);
  CRMOfferManager& offers = CRMOfferManager::Instance();
  // Shows the gate open beforehand, so the refusal below can be put down to the dialog.
  ASSERT_TRUE(offers.CanShowPopup(CRMOfferConstants::CAMP_ENTRY_OFFER));
  auto offer = std::make_shared<AVCRMOffer>(
      Offer("crm_offer_1", {{kDragon, static_cast<int>(OfferItemType::MONSTER), 1}}, CRMOfferConstants::CAMP_ENTRY_OFFER));
  PopupManager::Show(std::make_shared<ModalCRMOfferBundleDefinition>(offer, true, false), PopupAdditionMode::STACK);
  // Gives the popup manager some frames to build the dialog and bring it up before its state is
  // read.
  Frames(3);
  IModalDialog* dialog = PopupManager::CurrentDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsShowing());
  EXPECT_FALSE(offers.CanShowPopup(CRMOfferConstants::CAMP_ENTRY_OFFER)) << "its dialog is up";
  dialog->Hide();
  // Pins the moment that matters: the definition is still current while the dialog is closing, so
  // a gate that asked just for the current definition would refuse here.
  ASSERT_TRUE(PopupManager::IsShowing(CRMOfferManager::k_offerDialog)) << "still the current definition";
  EXPECT_TRUE(offers.CanShowPopup(CRMOfferConstants::CAMP_ENTRY_OFFER)) << "it is closing";
  // Lets the closing run out; the gate has to stay open after the dialog has gone as well.
  Frames(20);
  EXPECT_TRUE(offers.CanShowPopup(CRMOfferConstants::CAMP_ENTRY_OFFER));
}

TEST_F(CRMOfferManagerTest, TwoDragonsBoughtInTheCampJumpOntoTheBoardAndAreSavedWithIt) {
  // The owned dragons loaded, as a game's load does: the camp's dragons are kept there.
  ASSERT_NE(game->OwnedMonsters(), nullptr);
  // Starts from an empty record, so the owned dragons found later came from this grant.
  game->OwnedMonsters()->Init(std::make_shared<SaveData_OwnedMonsters>());
  EnterCamp();
  int acquired = 0;
  CRMOfferManager::Hooks hooks;
  // Called once per dragon: the count has to reach 2 for an item with amount 2.
  hooks.crmDragonAcquired = [&acquired](const SaveData_DrawnObject& dragon) {
    EXPECT_EQ(dragon.m_prefabName.value_or(""), kDragon);
    ++acquired;
  };
  **crmHooks = std::move(hooks);
  AVCRMOffer offer = Offer("crm_offer_1", {{kDragon, static_cast<int>(OfferItemType::MONSTER), 2}});
  // Declared outside the block, so the taken set outlives the hold and can be examined below.
  std::optional<SaveSet> grantSet;
  {
    // While it lives, the hold gathers what the grant saves, and Take hands that set over. It
    // therefore has to be opened before the purchase and asked before the block ends.
    CRMOfferManager::GrantSaveHold hold;
    EXPECT_TRUE(CRMOfferManager::Instance().OnPurchaseCRMOffer(offer));
    grantSet = hold.Take();
  }
  // Checked before a frame has run: the dragons are reported during the purchase call itself, not
  // when they land.
  EXPECT_EQ(acquired, 2);
  // The grant's set holds the dragons once, as owned dragons: a camp file listing them as board
  // objects too would load them twice.
  ASSERT_TRUE(grantSet);
  // The set mixes records of several types, so each one is tried with a dynamic_cast, which gives
  // null for the others. The two counters separate dragons listed as board objects in the camp's
  // file from those kept as owned.
  int inCampFile = 0, owned = 0;
  for (const auto& [file, record] : grantSet->Entries()) {
    if (const auto* camp = dynamic_cast<const SaveData_Level*>(record.get()); camp && file == QVSaveLoad::GetLevelFileName("Level_Home"))
      for (const SaveData_DrawnObject& object : camp->m_drawnObjectsData) inCampFile += object.m_prefabName == kDragon;
    if (const auto* dragons = dynamic_cast<const SaveData_OwnedMonsters*>(record.get()))
      for (const SaveData_DrawnObject& dragon : dragons->OwnedMonsters.Values())
        owned += dragon.m_prefabName == kDragon && dragon.m_itemSource.Id == offer.Id;
  }
  EXPECT_EQ(inCampFile, 0);
  EXPECT_EQ(owned, 2);
  Frames(120);  // the jumps land
  // Counted after the frames, unlike the saved dragons: those are in the set at once, while the
  // board is checked when the jumps are over.
  EXPECT_EQ(OfferObjectsOnBoard(kDragon, offer.Id), 2);
  // One step for the whole purchase, although two dragons were put down.
  EXPECT_EQ(PurchaseSteps(), std::vector<std::string>{"drop_camp"});
  int claims = 0;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "crm_offer" && event.data.at("step") == "claim") ++claims;
  // The claim belongs to the offer, so it too is reported once and not per dragon.
  EXPECT_EQ(claims, 1);
  const std::shared_ptr<SaveData_BringHome> bringHome = SavedBringHome();
  // Nothing waiting may show in three ways: no saved file, a file without a list, or an empty
  // list.
  EXPECT_TRUE(!bringHome || !bringHome->m_drawnObjectsData || bringHome->m_drawnObjectsData->empty())
      << "nothing waits for the camp";
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CRMOfferManagerTest, TwoDragonsBoughtOnTheWorldMapWaitInOneOrbForTheCamp) {
  OnWorldMap();
  AVCRMOffer offer = Offer("crm_offer_1", {{kDragon, static_cast<int>(OfferItemType::MONSTER), 2}});
  // This loot goes to the dragons and not to the orb: each carried dragon is checked for it below.
  offer.CustomLootBundleItems = std::vector<std::string>{"Coin_1"};
  EXPECT_TRUE(CRMOfferManager::Instance().OnPurchaseCRMOffer(offer));
  const std::shared_ptr<SaveData_BringHome> bringHome = SavedBringHome();
  ASSERT_TRUE(bringHome && bringHome->m_drawnObjectsData);
  // Fatal, because the front element is read next.
  ASSERT_EQ(bringHome->m_drawnObjectsData->size(), 1u) << "one orb holds both";
  const SaveData_DrawnObject& orb = bringHome->m_drawnObjectsData->front();
  EXPECT_EQ(orb.m_lootOrbSource, LootOrbSourceID::CRM);
  // Both optional levels have to be filled before they are dereferenced, as reading an empty one
  // is undefined.
  ASSERT_TRUE(orb.m_customLootData && orb.m_customLootData->m_instanceLoot);
  const auto& carried = *orb.m_customLootData->m_instanceLoot;
  ASSERT_EQ(carried.size(), 2u);
  for (const auto& dragon : carried) {
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->m_prefabName.value_or(""), kDragon);
    EXPECT_TRUE(dragon->m_onTapCostPaid);
    EXPECT_EQ(dragon->m_itemSource.Type, ItemSource::SourceType::Crm);
    ASSERT_TRUE(dragon->m_customLootData && dragon->m_customLootData->m_lootPrefabNames);
    EXPECT_EQ(*dragon->m_customLootData->m_lootPrefabNames, std::vector<std::string>{"Coin_1"});
  }
  // The camp purchase reports "drop_camp" instead; the step tells which of the two ways the
  // objects took.
  EXPECT_EQ(PurchaseSteps(), std::vector<std::string>{"bring_home"});
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CRMOfferManagerTest, AnOfferOfCurrenciesOnlyIsAWholeGrant) {
  OnWorldMap();
  const std::int64_t gems = Currencies::GetCurrencyAmount(CurrencyID::Premium);
  // The item has no name, which IsValidOffer would refuse. The grant does not ask for one with a
  // currency, and the skipped second item does not turn the result into a failure.
  AVCRMOffer offer = Offer("crm_offer_1", {{"", static_cast<int>(OfferItemType::GEM), 50},
                                           {"", 9, 5}});  // a type the game does not know is skipped
  EXPECT_TRUE(CRMOfferManager::Instance().OnPurchaseCRMOffer(offer));
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), gems + 50);
  EXPECT_EQ(PurchaseSteps(), std::vector<std::string>{"give_items"});
  // An earning reports the amount granted, 50, and not the new balance of 170.
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "econ_earn") EXPECT_EQ(event.data.at("amount"), "50");

  // Without this the step of the first purchase would still be in the list compared below.
  AnalyticsRecorder::Clear();
  EXPECT_FALSE(CRMOfferManager::Instance().OnPurchaseCRMOffer(Offer("crm_offer_1", {{"Dragon_Nowhere", 4, 1}})))
      << "nothing granted";
  // The step is reported even though the purchase returned false, so the event alone does not
  // prove that something was granted.
  EXPECT_EQ(PurchaseSteps(), std::vector<std::string>{"give_items"});
}

TEST_F(CRMOfferManagerTest, APremiumLandOfferGrantsItsLandsOnce) {
  CRMOfferManager& offers = CRMOfferManager::Instance();
  // Both lands named in the id are granted, each with a log line of its own; land 3 stays
  // untouched.
  offers.OnPurchasePremiumLandOffer("crm_premium_land_offer_1and2_three");
  EXPECT_TRUE(ShopSaveManager::Current().DidPurchasePremiumLand);
  EXPECT_TRUE(ShopSaveManager::Current().DidPurchasePremiumLand2);
  EXPECT_FALSE(ShopSaveManager::Current().DidPurchasePremiumLand3);
  EXPECT_EQ(log.Count("Purchased Premium Land 1 via CRM Offer."), 1);
  EXPECT_EQ(log.Count("Purchased Premium Land 2 via CRM Offer."), 1);
  // Land 2 is owned from the call before. It is logged and passed over, and land 3 of the same
  // offer is still granted.
  offers.OnPurchasePremiumLandOffer("crm_premium_land_offer_2and3_one");
  EXPECT_EQ(log.Count("User already has premium land 2"), 1);
  EXPECT_TRUE(ShopSaveManager::Current().DidPurchasePremiumLand3);
  // The id names no land of the game. The call still logs the general purchase line and goes on
  // without failing.
  offers.OnPurchasePremiumLandOffer("crm_premium_land_offer_9_one");
  EXPECT_EQ(log.Count("Purchased Premium Land Offer 'crm_premium_land_offer_9_one'."), 1);

  // The pack "crm_offer_1" exists, but the bundle is granted from a pending offer, and this test
  // has put none in place.
  const CRMOfferManager::BundleGrant grant = offers.OnPurchaseCRMBundle("crm_offer_1");
  EXPECT_FALSE(grant.granted) << "no pending offer to grant";
}

}  // namespace
}  // namespace ashvale::game_test
