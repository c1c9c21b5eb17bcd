// Every paying flow against the two ways a purchase can fail half-way: a wallet that says yes to the
// flow's affordability check and then refuses the charge, and a grant that cannot be made. Each row
// runs one flow in the smallest setting that holds it (the camp for the board's flows, the flow's own
// services otherwise) and compares what the player has and what would be saved before and after the
// failed purchase: no grant without its charge, no charge without its grant, nothing saved changed.
// The same flow then buys once both are allowed again: charged once, granted once, one save set.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "FlyByShopsTestSupport.h"
#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "LevelFlowTestSupport.h"
#include "app/IPurchaseLimitService.h"
#include "board/Board.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/Currencies.h"
#include "features/daily/DragonShrineFeature.h"
#include "features/daily/DragonShrineManager.h"
#include "economy/WalletServices.h"
#include "features/liveevents/QVEventGacha.h"
#include "features/liveevents/QVEventGachaState.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Modal_EventRewardDialog.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/experiments/KvStoreManager.h"
#include "app/IKVStoreService.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/eggbank/QVEggBankItemDropManager.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "game/hud/EggBankScreens.h"
#include "game/offers/Modal_ProgressionDupeOffer.h"
#include "game/offers/QVProgressionDupeController.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "game/shop/Component_NGUI_ShopMenu_Scroll_Item.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopSaveManager.h"
#include "save/facade/QVSaveLoad.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shopv2/ShopV2ItemViews.h"
#include "platform/ui/RectTransform.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "economy/WalletTestSupport.h"
#include "economy/shop/ShopV2TestSupport.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnPopupQueue.h"
#include "support/OwnSlot.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// What a flow's player has and what the flow would save.
struct Holding {
  long long paid = 0;        // the paying currency
  std::size_t granted = 0;   // what the flow gives, where the player sees it
  std::string saved;         // the flow's records as they would be written
  int saveSets = 0;          // save sets handed over
  bool operator==(const Holding&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Holding& held) {
  return out << "paid " << held.paid << ", granted " << held.granted << ", save sets " << held.saveSets
             << ", saved " << held.saved;
}

enum class Failure { WalletRefuses, GrantCannotBeMade, SecondChargeRefused };

// One flow, ready to buy.
class PayingFlow {
 public:
  virtual ~PayingFlow() = default;
  virtual Holding Now() = 0;
  virtual void Buy() = 0;
  virtual void Fail(Failure failure) = 0;
  // Both the wallet and the grant allowed again.
  virtual void Mend() = 0;
  // The purchase hands its own save set over (else the board's next save takes it).
  virtual bool SavesAtOnce() const { return true; }
};

// A wallet that answers the first `yes` purchase checks and refuses every one after them: the
// flow's own affordability check passes and its charge (which asks again) is refused.
WalletServices RefusingAfter(WalletServices wallet, int yes, std::shared_ptr<int> asked) {
  wallet.canMakePurchase = [yes, asked] { return ++*asked <= yes; };
  return wallet;
}

// --- Flows on the camp's board

class CampFlow : public game_test::LevelFlowFixture {
 protected:
  CampFlow() {
    SetUp();
    PlainDialogTemplates::Register(engine);
    m_wallet = Currencies::Services();
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 500);
  }
  ~CampFlow() override { TearDown(); }
  void TestBody() override {}

  std::size_t OnBoard(const std::string& prefab) {
    std::size_t count = 0;
    Board* board = game->CurrentLevel()->GetBoard();
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (const DrawnObject* object = handle.Get(); object && !object->IsDying() && object->PrefabName() == prefab) ++count;
    return count;
  }
  void RefuseCharges(int checksBefore) {
    game->Context().Wallet().SetServices(RefusingAfter(m_wallet, checksBefore, std::make_shared<int>(0)));
  }
  // A template taken out of the definitions until Mend puts it back.
  void Undefine(const std::string& prefab) {
    m_removedName = prefab;
    m_removed = MatchObjectDefinition::Definitions[prefab];
    MatchObjectDefinition::Definitions.Remove(prefab);
  }
  void MendCamp() {
    log.Clear();  // the failed purchase's error line is its own
    game->Context().Wallet().SetServices(m_wallet);
    if (m_removed) MatchObjectDefinition::Definitions.Set(m_removedName, m_removed);
    m_removed.reset();
  }

  WalletServices m_wallet;
  std::string m_removedName;
  std::shared_ptr<MatchObjectDefinition> m_removed;
};

// The egg bank: three opened eggs bought as one chest for 150 gems.
class EggBankFlow final : public PayingFlow, CampFlow {
 public:
  EggBankFlow() {
    QVEggBankManager::Reset();
    QVEggBankExperiment config;
    config.IsEnabled = true;
    config.Pricing = {false, 50};
    config.EggContent = QVEggBankExperiment::EggContentMap{
        {QVEggBankExperiment::EggContentSlot::Unopened, {{"Chest_Red_1", 0, 1}}}};
    QVEggBankManager::SetConfig(config);
    QVEggBankItemDropManager::EggBankData = config;
    QVEggBankItemDropManager::MysteryEggLoots = {{"m", "Chest_Red_1", 1, 3, 3}};
    Enter("Level_Home");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(QVEggBankManager::AddEgg(QVEggBankManager::RaiseUpdate::No));
    QVEggBankManager::ConfirmUpdate();
    InLevel_UIEventHandler::Instance()->ShowEggBank();
    Modal_EggBank* bank = testing_support::SettledDialog<Modal_EggBank>();
    EXPECT_NE(bank, nullptr);
    if (bank)
      for (std::size_t i = 0; i < 3; ++i) bank->EggList[i].Get()->OnClick();
    EggBankScreens::Hooks counting = EggBankScreens::Current();
    counting.saveNow = [this](const std::string&, const std::vector<const DrawnObject*>& made) {
      ++m_saves;
      m_savedWith = made.size();
    };
    m_counting.emplace(std::move(counting));
  }
  ~EggBankFlow() override {
    m_counting.reset();
    QVEggBankManager::Reset();
  }
  Holding Now() override {
    // The bank's eggs, and how many new objects (the chest) the purchase's save set took along.
    std::string eggs;
    for (const std::string& name : QVEggBankManager::EggNames()) eggs += name + ";";
    eggs += " saved with " + std::to_string(m_savedWith);
    return {Currencies::GetCurrencyAmount(CurrencyID::Premium), OnBoard(Modal_EggBank::kChestTemplate), eggs, m_saves};
  }
  void Buy() override {
    Modal_EggBank::CompletePurchase();
    Frames(2);  // the chest joins the board's registries
  }
  void Fail(Failure failure) override {
    if (failure == Failure::WalletRefuses) RefuseCharges(1);
    if (failure == Failure::GrantCannotBeMade) Undefine(Modal_EggBank::kChestTemplate);
  }
  void Mend() override { MendCamp(); }

 private:
  // The screens' hooks of the flow: the game's, with the purchase's saves counted.
  std::optional<testing_support::OwnSlot<EggBankScreens::Hooks>> m_counting;
  int m_saves = 0;
  std::size_t m_savedWith = 0;
};

// The key-value store answering the shipped shrine entry at once, every other key with "not found".
class ShippedShrineStore final : public IKVStoreService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void GetValueForNamespaceKeyPair(const std::string&, const std::string&, const std::string& key,
                                   SuccessCallback success, ErrorCallback error) override {
    if (key != "av_dragonshrine.test") {
      if (error) error(10000002);
      return;
    }
    std::ifstream in(std::string(ASHVALE_CONTENT_DIR) + "/config/kvstore.json");
    const nlohmann::ordered_json entries = nlohmann::ordered_json::parse(in);
    for (const auto& entry : entries["entries"]) {
      if (entry["key"] != key || !success) continue;
      KVStoreData answer;
      answer.data.emplace(entry["data"]);
      success(answer);
    }
  }
};

// The dragon shrine's chest of the shipped configuration, bought at level 3 of the first tier.
class DragonShrineFlow final : public PayingFlow, CampFlow {
 public:
  static constexpr const char* kChest = "DragonShrine_Chest_1";
  DragonShrineFlow() {
    // The chest's reward dialog.
    RegisterEventRewardDialogTemplates(engine);
    m_kvStore.emplace(&m_store, nullptr);
    KvStoreManager::Init();
    DragonShrineFeature::Install(game->Context());
    DragonShrineHooks& hooks = game->Context().Features().dragonShrine;
    hooks.made = hooks.create(*game);
    hooks.saveBoughtChest = [this](GameRoot&, const std::string&, const std::vector<const DrawnObject*>& made) {
      ++m_saves;
      m_savedWith = made.size();
    };
    m_shrine = DragonShrineFeature::Of(game);
    EXPECT_NE(m_shrine, nullptr);
    if (!m_shrine) return;
    m_shrine->Init();
    m_shrine->OnLoad(SaveData_DragonShrine().Export());
    EXPECT_TRUE(m_shrine->DragonShrineFeatureEnabled());
    Enter("Level_Home");
    m_shrine->SetWishProgress(20);  // three rewards unlocked
    EXPECT_EQ(m_shrine->GetCurrentDragonShrineProgress()->Level, 3);
  }
  ~DragonShrineFlow() override {
    game->Context().Features().dragonShrine = {};
    m_kvStore.reset();
  }
  Holding Now() override {
    // The shrine's record (the track and the chest counters) and how many new objects the
    // purchase's save set took along.
    std::string saved = m_shrine ? m_shrine->OnSave().WriteToJson() : std::string();
    saved += " saved with " + std::to_string(m_savedWith);
    return {Currencies::GetCurrencyAmount(CurrencyID::Premium), OnBoard(kChest), saved, m_saves};
  }
  void Buy() override {
    if (m_shrine) m_shrine->RewardDragonShrineChest();
    Frames(2);  // the chest joins the board's registries
  }
  void Fail(Failure failure) override {
    if (failure == Failure::WalletRefuses) RefuseCharges(0);
    if (failure == Failure::GrantCannotBeMade) Undefine(kChest);
  }
  void Mend() override { MendCamp(); }

 private:
  ShippedShrineStore m_store;
  // The key-value store's manager of the flow, over the store above, while the game runs.
  std::optional<testing_support::OwnSlot<KvStoreManager>> m_kvStore;
  DragonShrineManager* m_shrine = nullptr;
  int m_saves = 0;
  std::size_t m_savedWith = 0;
};

// The progression duplicate offer: a case holding a flower, bought in its dialog for the flower's
// duplicate price, cracks into the bought case.
class DupeOfferFlow final : public PayingFlow, CampFlow {
 public:
  static constexpr const char* kItem = "Dreamflower_4";
  static constexpr const char* kBought = "ProgressionDupe_Case_Purchased_1x1";
  DupeOfferFlow() {
    Enter("Level_Home");
    DrawnObject* made =
        DrawnObject::CreateInFreeCell(GameBoardContext::CurrentSite(), "ProgressionDupe_Case_1x1", ItemSource::Untracked);
    EXPECT_NE(made, nullptr);
    if (!made) return;
    made->CustomLootBundle().AddLoot(kItem, ItemSource::FromDupe());
    m_case = platform::Handle<DrawnObject>(made);
    Frames(2);  // the case joins the board with its GUID
  }
  Holding Now() override {
    // The case's id, read while it is on the board (a bought case replaces it).
    if (const DrawnObject* open = m_case.Get(); open && !open->IsDying()) m_id = QVProgressionDupeController::GetDupeId(*open);
    return {Currencies::GetCurrencyAmount(CurrencyID::Premium), OnBoard(kBought),
            ShopSaveManager::HasPurchasedProgressionDupe(m_id) ? "bought" : "open",
            static_cast<int>(m_log.Count("Game: saving after a progression duplicate purchase"))};
  }
  void Buy() override {
    DrawnObject* dupeCase = m_case.Get();
    ASSERT_NE(dupeCase, nullptr);
    PopupManager::Show(std::make_shared<ModalProgressionDupeOffreDefinition>(*dupeCase, kItem), PopupAdditionMode::STACK);
    Modal_ProgressionDupeOffer* offer = testing_support::SettledDialog<Modal_ProgressionDupeOffer>();
    ASSERT_NE(offer, nullptr);
    ASSERT_GT(offer->GetGemCost(), 0);
    offer->OnPurchase();
    Frames(2);
  }
  void Fail(Failure failure) override {
    if (failure == Failure::WalletRefuses) RefuseCharges(1);
    // The bought case cannot be made: the check before the charge finds no template for it.
    if (failure == Failure::GrantCannotBeMade) Undefine(kBought);
  }
  void Mend() override { MendCamp(); }
  // Its save set is handed over only where saving is on.
  bool SavesAtOnce() const override { return !QVSaveLoad::SAVE_DISABLED(); }

 private:
  testing_support::LogCapture m_log;
  platform::Handle<DrawnObject> m_case;
  std::string m_id;
};

// The build menu: a building bought for 30 gems puts its build site on the camp's board.
class BuildMenuFlow final : public PayingFlow, CampFlow {
 public:
  static constexpr const char* kSite = "BuildSite_1";
  BuildMenuFlow() {
    Enter("Level_Home");
    auto building = std::make_shared<MatchObjectDefinition>();
    building->PrefabName = "Watchtower_1";
    m_item = std::make_shared<BuildMenu_ItemDefinition>();
    m_item->SaveID = "paying_flows_building";
    m_item->PrefabName = "Watchtower_1";
    m_item->BuildSitePrefabName = kSite;
    m_item->BuildTime_Seconds = 30;
    m_item->BaseCost = 30;
    m_item->CurrencyType = CurrencyID::Premium;
    m_item->ShowInHomeMenu = true;
    m_item->ObjectDef = building;
    m_row = engine.CreateGameObject("Row")->AddComponent<Component_NGUI_BuildMenu_Scroll_Item>();
    m_row->SetInfo(m_item);
  }
  // The site is saved with the board's next save.
  Holding Now() override {
    const std::size_t sites = OnBoard(kSite);
    return {Currencies::GetCurrencyAmount(CurrencyID::Premium), sites, "sites " + std::to_string(sites), 0};
  }
  void Buy() override {
    m_row->TryRewardPurchasedItem();
    Frames(1);
  }
  void Fail(Failure failure) override {
    if (failure == Failure::WalletRefuses) RefuseCharges(1);
    // A site template that carries no build.
    if (failure == Failure::GrantCannotBeMade) m_item->BuildSitePrefabName = "Watchtower_1";
  }
  void Mend() override {
    MendCamp();
    m_item->BuildSitePrefabName = kSite;
  }
  bool SavesAtOnce() const override { return false; }

 private:
  std::shared_ptr<BuildMenu_ItemDefinition> m_item;
  Component_NGUI_BuildMenu_Scroll_Item* m_row = nullptr;
};

// The tabbed shop: a chest for 25 gems, confirmed, then charged and put in the camp's basket.
class TabbedShopFlow final : public PayingFlow, wallet_test::WalletFixture {
 public:
  TabbedShopFlow() {
    SetUp();
    EXPECT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Dialog_ConfirmPurchase_Header", "Script/Dialog_ConfirmPurchase_Body"}));
    m_dialogs = std::make_unique<testing_support::DialogScene>(m_engine);
    m_shop.Camp();
    ShopElementServices services;
    services.currentLevelId = [this] { return m_shop.place ? m_shop.place->levelId : std::string(); };
    services.eventBus = [this] { return &m_shop.bus; };
    *m_elementServices = services;
    Hold(CurrencyID::Premium, 100);
    m_row = m_shop.AddItem({.saveId = "paying_flows_chest", .prefab = "Chest_PayingFlows", .currency = CurrencyID::Premium,
                            .chest = true, .cost = 25});
    m_shop.Start();
    auto data = std::make_shared<ShopV2_ShopItemData>(*m_shop.manager, m_row);
    data->InitStaticProperties();
    data->RefreshDynamicProperties();
    platform::GameObject* object = m_engine.CreateGameObject("Item_paying_flows_chest");
    object->AddComponent<platform::RectTransform>();
    m_view = object->AddComponent<ShopV2_EggTreasureItemView>();
    m_view->_manager = m_shop.manager.get();
    m_view->SetData(data);
    m_view->Render();
    m_wallet = Currencies::Services();
  }
  ~TabbedShopFlow() override {
    m_dialogs.reset();
    TearDown();
  }
  void TestBody() override {}
  Holding Now() override {
    const auto basket = m_shop.manager->SaveData()->GetBasketForLevel("Level_Home", false);
    const std::size_t items = basket ? basket->Items->size() : 0u;
    const std::int32_t counted = PurchaseHistoryManager::GetPurchaseCount(PurchaseHistoryManager::KeyOf(*m_row->ObjectDef));
    const long long gems = Currencies::GetCurrencyAmount(CurrencyID::Premium);
    return {gems, items, std::to_string(gems) + " counted " + std::to_string(counted), m_shop.playerSaves};
  }
  void Buy() override {
    m_view->BT_Tap();
    // The wallet says yes to the confirmation's and the purchase's checks, no to the charge.
    if (m_refuse) Wallet().SetServices(RefusingAfter(m_wallet, 2, std::make_shared<int>(0)));
    m_view->CompletePurchase();
    m_dialogs.reset();
    m_dialogs = std::make_unique<testing_support::DialogScene>(m_engine);
  }
  void Fail(Failure failure) override {
    m_refuse = failure == Failure::WalletRefuses;
    // Away from any level there is no basket to put the chest in.
    if (failure == Failure::GrantCannotBeMade) m_shop.place.reset();
  }
  void Mend() override {
    m_refuse = false;
    Wallet().SetServices(m_wallet);
    m_shop.Camp();
  }

 private:
  // The manager outlives the engine's objects, whose list elements refer to its item data.
  shop_test::ShopV2Fixture m_shop;
  testing_support::OwnSlot<ShopElementServices> m_elementServices;  // what the list elements ask
  platform::Engine m_engine;
  std::unique_ptr<testing_support::DialogScene> m_dialogs;
  std::shared_ptr<ShopMenu_ItemDefinition> m_row;
  ShopV2_EggTreasureItemView* m_view = nullptr;
  WalletServices m_wallet;
  bool m_refuse = false;
};

// The older item shop's chest tab: a gem box for 30 gems, confirmed, charged and made on the board.
class ItemShopFlow final : public PayingFlow, shop_test::ShopV2Fixture {
 public:
  using Menu = Component_NGUI_ShopMenu;
  ItemShopFlow() {
    Camp();
    Currencies::Init();
    for (CurrencyID currency : {CurrencyID::Emblems, CurrencyID::Stone, CurrencyID::Premium}) {
      Currencies::ForceSetCurrencyCap(currency, 100000);
      Currencies::SetCurrencyAmount(currency, 1000, true);
    }
    m_wallet = Currencies::Services();
    ShopMenuServices services;
    services.candidates = Services();
    services.candidates.campShopTags = [] { return std::optional<std::string>(); };
    services.candidates.enableShopOrderOverride = [] { return true; };
    services.inLevelOrHome = [this] { return place.has_value(); };
    services.refreshShop = [] {};
    services.restrictedCategory = [](const MatchObjectDefinition&) { return std::optional<std::string>(); };
    services.categoryLimit = [](const std::string&) { return 5; };
    services.purchaseLimits = []() -> IPurchaseLimitService* { return nullptr; };
    services.playerId = [] { return std::string("player-1"); };
    services.sendStoreFunnelEvent = [](const std::string&, const std::string&, const MatchObjectDefinition*,
                                       const std::string&) {};
    services.canCreatePurchasedObject = [](const ShopMenu_ItemDefinition&) { return true; };
    services.createPurchasedObject = [this](const ShopMenu_ItemDefinition& item, ShopButtonID) {
      if (m_cannotMake) return false;
      m_made.push_back(item.PrefabName());
      return true;
    };
    services.savePurchase = [this] { ++m_saves; };
    *m_menuServices = services;
    Menu::RegisterTemplates(m_engine);
    AddItem({.saveId = "paying_flows_gem_box", .prefab = "Gem_Box", .currency = CurrencyID::Premium, .chest = true,
             .cost = 30});
    m_grid = m_engine.CreateGameObject("Grid");
    Menu::SceneChangeCleanup();
    Menu::AddAllMenuItems_FilterAndAdd(*m_grid, Menu::NGUI_ChestButton_ShopItems(), ShopButtonID::ChestShop,
                                       EnumEconSpendType::BUY_ITEM);
    Menu::s_mostRecentShopButton() = ShopButtonID::ChestShop;
    for (const auto& handle : Menu::NGUI_ChestButton_ShopItems())
      if (Component_NGUI_ShopMenu_Scroll_Item* row = handle.Get(); row && row->ItemDefinition()->PrefabName() == "Gem_Box")
        m_row = row;
    EXPECT_NE(m_row, nullptr);
  }
  Holding Now() override {
    const long long gems = Currencies::GetCurrencyAmount(CurrencyID::Premium);
    return {gems, m_made.size(), std::to_string(gems) + " made " + std::to_string(m_made.size()), m_saves};
  }
  void Buy() override {
    ASSERT_NE(m_row, nullptr);
    m_row->Event_Pressed();
    // The wallet says yes to the press's and the confirmation's checks, no to the charge.
    if (m_refuse) m_ownWallet->SetServices(RefusingAfter(m_wallet, 2, std::make_shared<int>(0)));
    m_row->CompletePurchase();
    // The next buy starts on an empty queue.
    m_nextBuy.emplace();
  }
  void Fail(Failure failure) override {
    m_refuse = failure == Failure::WalletRefuses;
    m_cannotMake = failure == Failure::GrantCannotBeMade;
  }
  void Mend() override {
    m_refuse = false;
    m_cannotMake = false;
    m_ownWallet->SetServices(m_wallet);
  }

 private:
  // The flow's own wallet, with the services' defaults.
  testing_support::OwnSlot<Currencies> m_ownWallet;
  testing_support::OwnSlot<ShopMenuServices> m_menuServices;  // what the item shop asks
  testing_support::OwnSlot<Component_NGUI_ShopMenu::State> m_menuState;  // its rows, pips and last shop
  platform::Engine m_engine;
  testing_support::DialogScene m_scene{m_engine};
  std::optional<testing_support::OwnPopupQueue> m_nextBuy;
  platform::GameObject* m_grid = nullptr;
  Component_NGUI_ShopMenu_Scroll_Item* m_row = nullptr;
  WalletServices m_wallet;
  std::vector<std::string> m_made;
  int m_saves = 0;
  bool m_refuse = false;
  bool m_cannotMake = false;
};

// --- Flows over their own services

// The fly-by set offer (not the first, free one) for 6 gems.
class FlyBySetOfferFlow final : public PayingFlow {
 public:
  FlyBySetOfferFlow() {
    const auto stone = flybyshops_test::Definition("Stone_2", 10, 6);
    m_f.defs = {stone};
    m_f.board.Put(stone, 2);
    m_manager = m_f.Start();
    m_f.Run(*m_manager, 6.0f);
    Offer().SaveData()->HasUsedFirstFree = true;
    m_f.wallet = 10;
  }
  Holding Now() override {
    return {m_f.wallet, m_f.orbs.size(), Offer().SaveData()->Export().WriteToJson(), m_f.purchaseSaves};
  }
  void Buy() override { (void)Offer().Purchase(); }
  void Fail(Failure failure) override {
    if (failure == Failure::WalletRefuses) m_f.refuseCharge = true;
    if (failure == Failure::GrantCannotBeMade) m_f.makeSetOrb = false;
  }
  void Mend() override {
    m_f.refuseCharge = false;
    m_f.makeSetOrb = true;
  }

 private:
  FlyByShopSetOffer& Offer() { return *m_manager->CampSetOffer(); }
  flybyshops_test::Fixture m_f;
  std::unique_ptr<FlyByShopsManager> m_manager;
};

// A dragon mission started with a hired dragon: the hire's gems, then the mission's energy.
class MissionStartFlow final : public PayingFlow, dragon_missions_test::DragonMissionsFixture {
 public:
  MissionStartFlow() {
    m_manager = Unlocked();
    m_params.MissionId = "Mission_01";
    m_params.AssignedDragons = {{0, 2}};
    DragonForHire hired;
    hired.DragonDefinition = MatchObjectDefinition::Definitions["Fire_Dragon"];
    hired.Attribute = DragonMissionDragonAttribute::Any;
    hired.Config.AttributeGemCostPerDP = 1.5f;
    hired.NumSlots = 1;
    m_params.HiredDragons = {{1, hired}};
    m_params.DidSupercharge = true;
    m_wallet = Currencies::Services();
  }
  void TestBody() override {}
  Holding Now() override {
    // Both currencies the start takes: the gems in the thousands, the energy below.
    // The energy spent elsewhere in the test's own wallet is not the start's.
    const long long paid = Currencies::GetCurrencyAmount(CurrencyID::Premium) * 1000 +
                           Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy) + *m_drained;
    return {paid, m_manager->GetActiveMissions().size(), m_manager->SaveData()->Export().WriteToJson(),
            static_cast<int>(saves.size())};
  }
  void Buy() override { (void)m_manager->TryStartDragonMission(m_params); }
  void Fail(Failure failure) override {
    if (failure == Failure::WalletRefuses) ownWallet->SetServices(RefusingAfter(m_wallet, 1, std::make_shared<int>(0)));
    if (failure == Failure::SecondChargeRefused) {
      // The energy goes elsewhere the moment the hire's gems are taken: its charge is refused.
      WalletServices draining = m_wallet;
      draining.addGemsSpent = [drained = m_drained](std::int64_t) {
        *drained += Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy);
        Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 0);
      };
      ownWallet->SetServices(draining);
    }
  }
  void Mend() override {
    ownWallet->SetServices(m_wallet);
    Currencies::Current().CurrencyAmounts.Set(
        CurrencyID::DragonMission_Energy, Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy) + *m_drained);
    *m_drained = 0;
  }

 private:
  std::unique_ptr<DragonMissionsManager> m_manager;
  DragonMissionParams m_params;
  WalletServices m_wallet;
  std::shared_ptr<long long> m_drained = std::make_shared<long long>(0);
};

// The event gacha's medium spin for 20 gems: its container is placed first, then charged.
class GachaFlow final : public PayingFlow {
 public:
  GachaFlow() {
    using Json = nlohmann::json;
    liveevents_test::LoadContentTerms();
    QVEventManager::Services events;
    events.savePlayerFile = [] {};
    m_eventManager.emplace(events);
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });
    for (const char* name : kTemplates) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::Definitions.Set(name, definition);
    }
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 1000);
    WalletServices wallet;
    wallet.canMakePurchase = [this] { return !m_refusing; };
    m_ownWallet->SetServices(wallet);
    Currencies::Init();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);

    QVGachaManager::Services services;
    services.randomValue = [] { return 0.0f; };
    services.randomInt = [](std::int32_t min, std::int32_t) { return min; };
    services.playerId = [] { return std::string("player_1"); };
    services.restrictedCategory = [](const MatchObjectDefinition&) { return std::optional<std::string>(); };
    services.showConfirmation = [this](std::shared_ptr<ModalDialogDefinition> dialog) { m_confirmations.push_back(dialog); };
    services.placeContainer = [this](const std::string& prefab, const std::vector<std::string>&)
        -> std::optional<QVGachaManager::PlacedContainer> {
      if (m_cannotPlace) return std::nullopt;
      m_placed.push_back(prefab);
      // The wallet's mind changes between the spin's check and its charge.
      m_refusing = m_refuseAfterPlacing;
      return QVGachaManager::PlacedContainer{prefab, prefab, 42};
    };
    services.takeBackContainer = [this] { m_placed.pop_back(); };
    services.saveSpin = [this] { ++m_saves; };
    m_gacha->SetServices(services);

    const auto now = DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
    Json record = Json::parse(liveevents_test::ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
    record["ID"] = "evt_paying_flows";
    record["TeaserStartDateTimestamp"] = now - 7200;
    record["StartDateTimestamp"] = now - 3600;
    record["EndDateTimestamp"] = now + 86400;
    record["CurrencyToPrefabNameDict"] = Json{{"1", "T_Token_1"}};
    const auto tier = [](int cost) {
      return Json{{"PrefabName", "T_Basket"}, {"Cost", cost},      {"MinResource", 1},
                  {"MaxResource", 1},         {"MinRewards", 0}, {"MaxRewards", 0}};
    };
    record["GachaData"] = Json{{"GachaTierMap", Json{{"small", tier(5)}, {"medium", tier(20)}, {"large", tier(50)},
                                                     {"extra_large", tier(200)}}}};
    m_event = std::make_shared<QVEventDefinition>(
        std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(m_event, QVEventManager::EventFetchStatus::Success);
    m_eventManager->Manager().SetCurrentEventForTests(m_event);
    EXPECT_NE(QVEventManager::GetEventSaveDataForCurrentEvent(), nullptr);
  }
  ~GachaFlow() override {
    for (const char* name : kTemplates) MatchObjectDefinition::Definitions.Remove(name);
  }
  Holding Now() override {
    // The spin's save set: the wallet and the event's record (a paid spin changes only the first).
    const SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent();
    const long long gems = Currencies::GetCurrencyAmount(CurrencyID::Premium);
    return {gems, m_placed.size(), std::to_string(gems) + " " + (record ? record->Export().WriteToJson() : std::string()),
            m_saves};
  }
  void Buy() override {
    QVGachaManager::TryPurchaseGacha(QVGachaManager::GachaLevel::Medium, nullptr, nullptr);
    ASSERT_FALSE(m_confirmations.empty()) << "a paid spin is confirmed first";
    const auto dialog = m_confirmations.back();
    m_confirmations.clear();
    dialog->ConfirmCallback();
  }
  void Fail(Failure failure) override {
    m_refuseAfterPlacing = failure == Failure::WalletRefuses;
    m_cannotPlace = failure == Failure::GrantCannotBeMade;
  }
  void Mend() override {
    m_refuseAfterPlacing = false;
    m_refusing = false;
    m_cannotPlace = false;
  }
 private:
  static constexpr const char* kTemplates[] = {"T_Basket", "T_Token_1"};
  // The flow's own wallet.
  testing_support::OwnSlot<Currencies> m_ownWallet;
  std::optional<liveevents_test::OwnEventManager> m_eventManager;
  // The flow's own gacha and its state: its event writes its gacha into the state.
  testing_support::OwnSlot<QVGachaManager> m_gacha;
  testing_support::OwnSlot<QVEventGachaState> m_gachaState;
  std::shared_ptr<QVEventDefinition> m_event;
  std::vector<std::shared_ptr<ModalDialogDefinition>> m_confirmations;
  std::vector<std::string> m_placed;
  bool m_refusing = false;
  bool m_refuseAfterPlacing = false;
  bool m_cannotPlace = false;
  int m_saves = 0;
};

struct PayingFlowCase {
  const char* name;
  std::function<std::unique_ptr<PayingFlow>()> make;
  Failure failure;
};

template <class T>
std::unique_ptr<PayingFlow> Make() {
  return std::make_unique<T>();
}

class PayingFlows : public ::testing::TestWithParam<PayingFlowCase> {};

TEST_P(PayingFlows, AFailedPurchaseGrantsNothingChargesNothingAndSavesNothingAndTheNextBuysOnce) {
  const PayingFlowCase& c = GetParam();
  const std::unique_ptr<PayingFlow> flow = c.make();
  ASSERT_FALSE(::testing::Test::HasFailure()) << "the flow is ready to buy";
  const Holding before = flow->Now();
  flow->Fail(c.failure);
  flow->Buy();
  const Holding failed = flow->Now();
  EXPECT_EQ(failed, before) << "as before the purchase";

  flow->Mend();
  flow->Buy();
  const Holding bought = flow->Now();
  EXPECT_LT(bought.paid, before.paid) << "charged: " << bought;
  EXPECT_EQ(bought.granted, before.granted + 1) << "granted once: " << bought;
  EXPECT_NE(bought.saved, before.saved) << "the records hold the purchase";
  if (flow->SavesAtOnce()) EXPECT_EQ(bought.saveSets, before.saveSets + 1) << "in one save set: " << bought;
}

INSTANTIATE_TEST_SUITE_P(
    EveryFlow, PayingFlows,
    ::testing::Values(PayingFlowCase{"EggBank_WalletRefuses", Make<EggBankFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"EggBank_ChestCannotBeMade", Make<EggBankFlow>, Failure::GrantCannotBeMade},
                      PayingFlowCase{"DuplicateOffer_WalletRefuses", Make<DupeOfferFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"DuplicateOffer_BoughtCaseCannotBeMade", Make<DupeOfferFlow>,
                                     Failure::GrantCannotBeMade},
                      PayingFlowCase{"ItemShop_WalletRefuses", Make<ItemShopFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"ItemShop_ObjectCannotBeMade", Make<ItemShopFlow>, Failure::GrantCannotBeMade},
                      PayingFlowCase{"TabbedShop_WalletRefuses", Make<TabbedShopFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"TabbedShop_NoBasketAwayFromALevel", Make<TabbedShopFlow>,
                                     Failure::GrantCannotBeMade},
                      PayingFlowCase{"BuildMenu_WalletRefuses", Make<BuildMenuFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"BuildMenu_SiteCarriesNoBuild", Make<BuildMenuFlow>, Failure::GrantCannotBeMade},
                      PayingFlowCase{"FlyBySetOffer_WalletRefuses", Make<FlyBySetOfferFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"FlyBySetOffer_OrbCannotBeMade", Make<FlyBySetOfferFlow>,
                                     Failure::GrantCannotBeMade},
                      PayingFlowCase{"Gacha_WalletRefuses", Make<GachaFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"Gacha_ContainerCannotBePlaced", Make<GachaFlow>, Failure::GrantCannotBeMade},
                      PayingFlowCase{"DragonShrine_WalletRefuses", Make<DragonShrineFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"DragonShrine_ChestCannotBeMade", Make<DragonShrineFlow>,
                                     Failure::GrantCannotBeMade},
                      PayingFlowCase{"MissionStart_HireRefused", Make<MissionStartFlow>, Failure::WalletRefuses},
                      PayingFlowCase{"MissionStart_EnergyRefusedAfterTheHire", Make<MissionStartFlow>,
                                     Failure::SecondChargeRefused}),
    [](const ::testing::TestParamInfo<PayingFlowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ashvale
