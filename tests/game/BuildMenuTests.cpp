// The build menu's rules over a fixture catalogue: which rows an area offers, how they sort (locked
// rows last by stars, the others by order, ties in catalogue order) and the three counters the shop
// button reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BuildMenu_ItemDefinition.h"
#include "game/hud/Component_NGUI_BuildMenu.h"

namespace ashvale {
namespace {

// Save id, stars to unlock, order, home menu, level menu, ShopV2Only.
struct Row {
  const char* id;
  int stars;
  int order;
  bool home;
  bool level;
  bool v2Only = false;
};

BuildCatalogue Catalogue(const std::vector<Row>& rows) {
  BuildCatalogue catalogue;
  for (const Row& row : rows) {
    auto item = std::make_shared<BuildMenu_ItemDefinition>();
    item->SaveID = row.id;
    item->StarsToUnlock = row.stars;
    item->order = row.order;
    item->ShowInHomeMenu = row.home;
    item->ShowInLevelMenu = row.level;
    item->ShopV2Only = row.v2Only;
    catalogue.push_back(item);
  }
  return catalogue;
}

std::vector<std::string> Ids(const std::vector<BuildMenuItem>& items) {
  std::vector<std::string> ids;
  for (const BuildMenuItem& item : items) ids.push_back(item->SaveID);
  return ids;
}

// Ten stars earned; "activated" rows had their unlock pressed.
UnlockProgress Progress(const BuildMenu_ItemDefinition& item) {
  return {10, item.SaveID.find("activated") != std::string::npos};
}

const std::vector<Row> kRows = {
    {"hut", 0, 3, true, false},          {"tower", 20, 1, true, true},     {"well", 5, 2, true, false},
    {"mill_activated", 30, 2, true, false}, {"gate", 15, 9, true, false}, {"v2_only", 0, 0, true, true, true},
    {"Seasonal_tree", 0, 0, true, false}, {"bridge", 0, 3, false, true},  {"fence", 0, 3, true, false},
};

TEST(BuildMenu, TheAreaChoosesItsRowsInCatalogueOrder) {
  const BuildCatalogue catalogue = Catalogue(kRows);
  struct Case {
    const char* name;
    BuildMenuArea area;
    bool seasonalRunning;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"camp, seasonal offers off", {true, false}, false,
       {"hut", "tower", "well", "mill_activated", "gate", "fence"}},
      {"camp, the seasonal offer running", {true, false}, true,
       {"hut", "tower", "well", "mill_activated", "gate", "Seasonal_tree", "fence"}},
      {"a level", {false, true}, true, {"tower", "bridge"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto running = [&c](const BuildMenu_ItemDefinition&) { return c.seasonalRunning; };
    EXPECT_EQ(Ids(Component_NGUI_BuildMenu::ChooseCandidates(catalogue, c.area, running)), c.expected);
  }
  EXPECT_TRUE(Component_NGUI_BuildMenu::ChooseCandidates({}, {true, false}, {}).empty());
}

TEST(BuildMenu, LockedRowsSortLastByStarsAndTiesKeepCatalogueOrder) {
  const BuildCatalogue catalogue = Catalogue(kRows);
  std::vector<BuildMenuItem> rows = Component_NGUI_BuildMenu::ChooseCandidates(catalogue, {true, false}, {});
  Component_NGUI_BuildMenu::SortRows(rows, Progress);
  // well (5 stars, earned 10: ready to unlock) sorts with the unlocked rows by order; hut and fence
  // tie at order 3 and keep their catalogue order; gate (15) and tower (20) are locked.
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"well", "mill_activated", "hut", "fence", "gate", "tower"}));
}

TEST(BuildMenu, TheCountersCountAvailableAffordableAndReadyToUnlockRows) {
  const BuildCatalogue catalogue = Catalogue(kRows);
  const auto affordable = [](const BuildMenu_ItemDefinition& item) { return item.SaveID != "hut"; };
  struct Case {
    const char* name;
    BuildMenuArea area;
    BuildMenuCounts expected;
  };
  // Camp: hut, well (ready), mill (activated), fence and the seasonal row (not filtered here) are
  // available; gate and tower are locked, v2_only is left out.
  const Case cases[] = {
      {"camp", {true, false}, {true, 4, 1}},
      {"a level", {false, true}, {true, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuildMenuCounts counts = Component_NGUI_BuildMenu::Count(catalogue, c.area, Progress, affordable);
    EXPECT_EQ(counts.IsBuildShopActive, c.expected.IsBuildShopActive);
    EXPECT_EQ(counts.BuildShopCount, c.expected.BuildShopCount);
    EXPECT_EQ(counts.BuildShopUnlockCount, c.expected.BuildShopUnlockCount);
  }
  const BuildMenuCounts empty = Component_NGUI_BuildMenu::Count({}, {true, false}, Progress, affordable);
  EXPECT_FALSE(empty.IsBuildShopActive) << "an empty catalogue leaves the tab inactive";
  EXPECT_EQ(empty.BuildShopCount, 0);
}

}  // namespace
}  // namespace ashvale

// ---------------------------------------------------------------------------------------------
// Buying in the camp

#include "LevelFlowTestSupport.h"
#include "app/IPurchaseLimitService.h"
#include "app/ServiceLocator.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/AbstractService.h"
#include "core/Rarity.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/GameBoardContext.h"
#include "game/LevelDataManager.h"
#include "game/shop/ShopSaveManager.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale::game_test {
namespace {

// Counts the daily-limit increments and answers each with the status it is told.
class CountingLimits final : public AbstractService, public IPurchaseLimitService {
 public:
  std::string status = "ok";
  int increments = 0;
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void IncPurchaseCount(const std::string&, const std::string&, PurchaseCountCallback callback) override {
    ++increments;
    callback(increments, 50, status);
  }
  // Today's count, with a limit the server did not give.
  int queries = 0;
  std::string lastKey;
  void GetPurchaseCount(const std::string&, const std::string& key, PurchaseCountCallback callback) override {
    ++queries;
    lastKey = key;
    callback(3, 0, "ok");
  }
};

class BuildMenuPurchaseTest : public LevelFlowFixture {
 protected:
  void SetUp() override {
    LevelFlowFixture::SetUp();
    NGUI_GenericPopupDialog::RegisterTemplate(engine, "ModalDialogGeneric1Button");
    NGUI_GenericPopupDialog::RegisterTemplate(engine, ModalConfirmPurchaseDefinition::kPrefabName);
    limits = std::make_shared<CountingLimits>();
    ServiceBatch batch;
    batch.Add<IPurchaseLimitService>(limits);
    ServiceLocator::Instance().LoadServices(batch);
    Enter("Level_Home");
    board = game->CurrentLevel()->GetBoard();
    ASSERT_NE(board, nullptr);
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Emblems, 99999);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Emblems, 1000);
    // A building of a purchase-limited category, priced in coins (bought without a confirmation).
    nest = std::make_shared<MatchObjectDefinition>();
    nest->PrefabName = "Watchtower_1";
    nest->Categories = std::vector<CategoryID>{CategoryID::Nests};
    item = std::make_shared<BuildMenu_ItemDefinition>();
    item->SaveID = "build_limited";
    item->PrefabName = "Watchtower_1";
    item->BuildSitePrefabName = "BuildSite_1";
    item->BuildTime_Seconds = 30;
    item->BaseCost = 40;
    item->CurrencyType = CurrencyID::Emblems;
    item->ShowInHomeMenu = true;
    item->ObjectDef = nest;
    platform::GameObject* object = engine.CreateGameObject("Row");
    row = object->AddComponent<Component_NGUI_BuildMenu_Scroll_Item>();
    row->UseLevels(&LevelDataManager::Current());
    row->SetInfo(item);
  }
  void TearDown() override {
    ServiceLocator::Instance().Destroy();
    LevelFlowFixture::TearDown();
  }

  int Sites() const {
    int count = 0;
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (const DrawnObject* object = handle.Get(); object && !object->IsDying() && object->PrefabName() == "BuildSite_1")
        ++count;
    return count;
  }

  std::shared_ptr<CountingLimits> limits;
  std::shared_ptr<MatchObjectDefinition> nest;
  std::shared_ptr<BuildMenu_ItemDefinition> item;
  Component_NGUI_BuildMenu_Scroll_Item* row = nullptr;
  Board* board = nullptr;
};

TEST_F(BuildMenuPurchaseTest, ALimitedBuildingIsGrantedAndChargedOnlyOnOkAndAFullBoardUsesNoLimit) {
  const int sitesBefore = Sites();
  // The server refuses: nothing is placed or charged, and the row can be pressed again.
  limits->status = "failure";
  row->Event_Pressed();
  Frames(1);
  EXPECT_EQ(limits->increments, 1);
  EXPECT_EQ(Sites(), sitesBefore);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 1000);
  EXPECT_FALSE(row->PurchaseInProgress());

  limits->status = "ok";
  row->Event_Pressed();
  Frames(1);
  EXPECT_EQ(limits->increments, 2);
  EXPECT_EQ(Sites(), sitesBefore + 1) << "the build site is on the board";
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 960);

  // Fill the board: the next press finds no cell before it counts anything.
  const BoardSite site = GameBoardContext::CurrentSite();
  for (int i = 0; i < 2000; ++i)
    if (!DrawnObject::CreateInFreeCell(site, "BuildSite_1", ItemSource::Untracked, {}, DrawnObject::ShakeCamera::No,
                                       DrawnObject::AllowLootOrb::No))
      break;
  Frames(1);
  ASSERT_FALSE(DrawnObject::HasFreeCellFor(site, "BuildSite_1", Globals::GetScreenCenter_WorldSpace()));
  const int full = Sites();
  row->Event_Pressed();
  Frames(2);
  EXPECT_EQ(limits->increments, 2) << "a full board counts no purchase";
  EXPECT_EQ(Sites(), full);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 960) << "and charges nothing";
  EXPECT_FALSE(row->PurchaseInProgress());
  EXPECT_EQ(TopDialog(), "ModalDialogGeneric1Button") << "the not-enough-space dialog";
}

TEST_F(BuildMenuPurchaseTest, AnUnaffordableLimitedBuildingCountsNoDailyPurchase) {
  const int sitesBefore = Sites();
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Emblems, 39);
  row->Event_Pressed();
  Frames(2);
  EXPECT_EQ(limits->increments, 0) << "the funds are checked before today's purchase is counted";
  EXPECT_EQ(Sites(), sitesBefore);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 39);
  EXPECT_FALSE(row->PurchaseInProgress());

  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Emblems, 40);
  row->Event_Pressed();
  Frames(2);
  EXPECT_EQ(limits->increments, 1);
  EXPECT_EQ(Sites(), sitesBefore + 1);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 0);
}

// A gem-priced limited building asks today's count first and shows it in the confirmation, with the
// local limit when the server gives none; the confirmed purchase is counted, placed and charged.
TEST_F(BuildMenuPurchaseTest, AGemPricedLimitedBuildingShowsTodaysCountInItsConfirmation) {
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Premium, 99999);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  item->CurrencyType = CurrencyID::Premium;
  item->BaseCost = 30;
  const int sitesBefore = Sites();
  row->Event_Pressed();
  Frames(1);
  EXPECT_EQ(limits->queries, 1);
  EXPECT_EQ(limits->lastKey, "Nests");
  EXPECT_TRUE(row->PurchaseInProgress()) << "until the confirmation is answered";
  const auto* confirmation = dynamic_cast<const ModalConfirmPurchaseDefinition*>(PopupManager::CurrentDefinition().get());
  ASSERT_NE(confirmation, nullptr);
  const std::string limitLine = "\n每日上限 3/50";
  ASSERT_GE(confirmation->BodyText.size(), limitLine.size());
  EXPECT_EQ(confirmation->BodyText.substr(confirmation->BodyText.size() - limitLine.size()), limitLine);
  EXPECT_EQ(confirmation->Cost, 30);
  row->Event_Pressed();
  EXPECT_EQ(limits->queries, 1) << "a second press while the purchase is open is ignored";
  row->CompletePurchase();  // the confirmation's confirm
  Frames(1);
  EXPECT_EQ(limits->increments, 1);
  EXPECT_EQ(Sites(), sitesBefore + 1);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 70);
}


// The purchase's last step fails half-way: the wallet refuses the charge after the affordability
// check (purchases barred in between), or the site template carries no build. Neither leaves a site
// without its gems or gems taken without a site.
TEST_F(BuildMenuPurchaseTest, ARefusedChargeOrASiteWithoutABuildPlacesNothingAndChargesNothing) {
  struct Case {
    const char* name;
    bool walletRefuses;
    std::string sitePrefab;
    const char* error;
  };
  const std::vector<Case> cases{
      {"the wallet refuses the charge", true, "BuildSite_1", "was not charged; nothing is placed"},
      {"the site carries no build", false, "Watchtower_1", "carries no build; nothing is charged"},
  };
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Premium, 99999);
  item->CurrencyType = CurrencyID::Premium;
  item->BaseCost = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
    item->BuildSitePrefabName = c.sitePrefab;
    const auto count = [this, &c] {
      int found = 0;
      for (const auto& handle : board->Registries().GetAllDrawnObjects())
        if (const DrawnObject* object = handle.Get(); object && !object->IsDying() && object->PrefabName() == c.sitePrefab)
          ++found;
      return found;
    };
    const int before = count();
    const WalletServices installed = Currencies::Services();
    WalletServices wallet = installed;
    int asked = 0;
    wallet.canMakePurchase = [&asked, &c] { return !c.walletRefuses || ++asked <= 1; };
    game->Context().Wallet().SetServices(wallet);
    row->TryRewardPurchasedItem();
    game->Context().Wallet().SetServices(installed);
    Frames(1);
    EXPECT_EQ(count(), before) << "no site without its charge";
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100) << "no charge without its site";
    EXPECT_TRUE(log.Contains(c.error));
    log.Clear();  // the error line is this case's own
  }
}

// A row redraws itself when the camp's stars change while it is enabled, and not once it is gone: a
// locked building whose stars are reached turns ready to unlock without the menu being reopened.
TEST_F(BuildMenuPurchaseTest, AnEnabledRowFollowsTheCampsStarsAndADestroyedOneNoLonger) {
  const std::int32_t homeStars = LevelDataManager::TotalHomeStarsEarned();
  item->SaveID = "build_follows_stars";
  item->StarsToUnlock = LevelDataManager::TotalStarsEarned() + 2;
  nest->Rarity = Rarity::Rarities()[RarityID::Rare];
  row->m_unlockText = template_pieces::ToolkitChild(row->gameObject(), "m_unlockText", 0.0f, 0.0f).AddComponent<platform::UILabel>();
  row->m_rays = &template_pieces::ToolkitChild(row->gameObject(), "m_rays", 0.0f, 0.0f);
  row->SetInfo(item);
  EXPECT_EQ(row->m_unlockText->text(), "");
  EXPECT_FALSE(row->m_rays->activeSelf()) << "no rays on a locked row";

  LevelDataManager::SetTotalHomeStarsEarned(homeStars + 2);
  EXPECT_EQ(row->m_unlockText->text(), ScriptLocalization::Get("Script/TapToUnlock"));
  EXPECT_FALSE(row->m_rays->activeSelf()) << "ready to unlock is not yet unlocked";

  ShopSaveManager::NewUnlockActivated(item->SaveID);
  LevelDataManager::SetTotalHomeStarsEarned(homeStars + 3);
  EXPECT_TRUE(row->m_rays->activeSelf()) << "an unlocked rare building shows its rays";

  engine.Destroy(&row->gameObject());
  Frames(1);
  // A change after the row is gone reaches nothing (the sanitizer catches a stale listener).
  LevelDataManager::SetTotalHomeStarsEarned(homeStars);
  row = nullptr;
}


// A building turns into a black silhouette when its row becomes locked, and is drawn anew in its
// colours when it is unlocked.
TEST_F(BuildMenuPurchaseTest, ALockedBuildingShowsAsABlackSilhouetteAndIsDrawnAnewWhenUnlocked) {
  item->SaveID = "build_silhouette";
  item->StarsToUnlock = 0;
  row->m_container_lockedItems = &template_pieces::ToolkitChild(row->gameObject(), "m_container_lockedItems", 0.0f, 0.0f);
  row->m_container_lockedItems->SetActive(false);
  row->m_drawnBuildingIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
      template_pieces::ToolkitChild(row->gameObject(), "m_drawnBuildingIcon", 0.0f, 0.0f), 140.0f, 40);
  row->SetInfo(item);
  DrawnObject* first = row->m_drawnBuildingIcon->DrawnObj();
  ASSERT_NE(first, nullptr) << "the building is drawn";
  // The headless templates draw nothing: give the icon a picture to paint.
  const platform::Handle<platform::SpriteRenderer> picture = first->Root().AddComponent<platform::SpriteRenderer>();
  EXPECT_EQ(picture.Get()->sharedMaterial(), nullptr);

  item->StarsToUnlock = LevelDataManager::TotalStarsEarned() + 5;
  row->RefreshInfo();
  EXPECT_TRUE(row->m_container_lockedItems->activeSelf());
  ASSERT_NE(picture.Get()->sharedMaterial(), nullptr);
  EXPECT_EQ(picture.Get()->sharedMaterial()->Name(), Globals::k_HSV_BLACK_MaterialName);

  ShopSaveManager::NewUnlockActivated(item->SaveID);
  row->RefreshInfo();
  Frames(1);
  EXPECT_FALSE(row->m_container_lockedItems->activeSelf());
  EXPECT_EQ(picture.Get(), nullptr) << "the silhouette is gone with its icon";
  ASSERT_NE(row->m_drawnBuildingIcon->DrawnObj(), nullptr) << "and the building is drawn again";
}

}  // namespace
}  // namespace ashvale::game_test
