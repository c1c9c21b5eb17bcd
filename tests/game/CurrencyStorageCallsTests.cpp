// Storage buildings move the caps of their currency, and coins or stone that no longer fit (or did
// not fit a credit) come back onto the board as overflow objects.

#include <gtest/gtest.h>

#include <memory>

#include "board/CustomCallServices.h"
#include "board/PlacementTestSupport.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "game/CurrencyStorageCalls.h"
#include "game/GameBoardHooks.h"

namespace ashvale::board_test {
namespace {

// Calls the storage hooks on real board objects and checks the wallet's caps and amounts together
// with the overflow objects that appear on the board. The fixture gives each test a wallet of its
// own, sets base caps of 100 for stone and emblems, and links the wallet's services to the board,
// so that an amount that does not fit becomes an object with that strength. The base caps are
// global and are cleared in TearDown, so they do not reach other tests.
class CurrencyStorageCallsTest : public PlacementFixture {
 protected:
  void SetUp() override {
    PlacementFixture::SetUp();
    // The board keeps the lists of the game's context, as the game's boards do: the wallet's overflow
    // finds it there.
    ChangeContext(*board, [](BoardContext& context) { context.registries = GameBoardHooks::Context()->registries; });
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Stone, 100);
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Emblems, 100);
    ownWallet = std::make_unique<wallet_test::OwnWallet>();
    Currencies::Init();
    GameBoardHooks::InstallWalletServices(GameRootLink());
    // An overflow object carries its amount as its own strength, which varies from one object to
    // the next; the tests read 80 and 7 back from it.
    DefineWithTemplate("Stone_Overflow")->UsesDynamicStrength = true;
    DefineWithTemplate("Magic_Coin_Overflow")->UsesDynamicStrength = true;
    BuildFullBoard(4, 4);
  }
  void TearDown() override {
    ownWallet.reset();
    Globals::CurrencyBaseStorageAmounts.Clear();
    PlacementFixture::TearDown();
  }

  // The fixture's own wallet, empty at the start.
  std::unique_ptr<wallet_test::OwnWallet> ownWallet;
};

TEST_F(CurrencyStorageCallsTest, AStorageRaisesItsCapAndItsDestructionReturnsWhatNoLongerFits) {
  auto definition = DefineWithTemplate("Stone_Storage_1");
  definition->CurrencyTypeStored = CurrencyID::Stone;
  // The strength of a storage is the room it adds: the base cap of 100 plus 100 gives the 200
  // expected below.
  definition->Strength = 100.0f;
  DrawnObject* storage = Create(definition, At(3, 3).Center());
  CurrencyStorageCalls::Created_CurrencyStorage(*storage);
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Stone), 200);

  // An icon and a storage restored from the save move no cap.
  storage->IsIcon = true;
  CurrencyStorageCalls::Created_CurrencyStorage(*storage);
  storage->IsIcon = false;
  storage->LoadedFromSave = true;
  CurrencyStorageCalls::Created_CurrencyStorage(*storage);
  storage->LoadedFromSave = false;
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Stone), 200);

  // Written straight into the wallet: 180 fits the raised cap of 200. Destroying the storage drops
  // the cap to 100, so 100 stays in the wallet and 80 has to come back.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Stone, 180);
  CurrencyStorageCalls::Destroyed_CurrencyStorage(*storage, DeathReasonID::Sold);
  EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::Stone), 100);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Stone), 100);
  // The whole engine is searched because the hook returns nothing. The excess must arrive as one
  // object holding all 80, not as several smaller ones.
  int overflow = 0;
  for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>()) {
    if (object->PrefabName() == "Stone_Overflow") {
      ++overflow;
      EXPECT_EQ(object->Strength(), 80.0f);
    }
  }
  EXPECT_EQ(overflow, 1);
}

TEST_F(CurrencyStorageCallsTest, TheOverflowOfACreditReachesTheBoard) {
  placement->barPositions[CurrencyID::Emblems] = {1.0f, 1.0f, 0.0f};
  // With 95 of 100 held, a credit of 12 finds room for 5 and returns the other 7. Credit only
  // reports that remainder; the object on the board comes from the HandleCurrencyRemainder call
  // that follows.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Emblems, 95);
  const Currencies::Amount remainder = Currencies::Credit(CurrencyID::Emblems, 12);
  ASSERT_EQ(remainder, 7);
  EXPECT_TRUE(Currencies::HandleCurrencyRemainder(CurrencyID::Emblems, remainder));
  int coins = 0;
  for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>()) {
    // The overflow object of emblems goes by the name Magic_Coin_Overflow, so it does not follow
    // the currency's own name as the stone one does.
    if (object->PrefabName() == "Magic_Coin_Overflow") {
      ++coins;
      EXPECT_EQ(object->Strength(), 7.0f);
    }
  }
  EXPECT_EQ(coins, 1);
}

// The floating text of a new storage, in its currency's style.
class StorageTexts : public CustomCallServices {
 public:
  std::vector<std::string> texts;
  // Joins text, currency and level into one string, so a single comparison checks all three and
  // also how many texts were made. The position is ignored.
  void CreateCurrencyFloatingText(const platform::Vector3&, std::string_view text, CurrencyID currency,
                                  int itemLevel) override {
    texts.push_back(std::string(text) + " " + CurrencyIDName(currency) + " " + std::to_string(itemLevel));
  }
};

TEST_F(CurrencyStorageCallsTest, AStorageMadeByAMergeOrBuiltSaysWhatItStoresAndOneFromTheSaveDoesNot) {
  auto texts = std::make_shared<StorageTexts>();
  // The board gets the recorder in place of its usual services, while the test keeps a shared
  // pointer to the same object to read what was recorded.
  ChangeContext(*board, [&texts](BoardContext& context) { context.customCalls = texts; });
  auto definition = DefineWithTemplate("Stone_Storage_2");
  definition->CurrencyTypeStored = CurrencyID::Stone;
  definition->Strength = 500.0f;
  definition->ItemLevel = 6;
  definition->m_locKey_Text2 = "Stores 500 stone";
  struct Case {
    bool merged;
    bool loaded;
    bool expectText;
  };
  // Only the merged storage that was not loaded speaks. One that is neither merged nor loaded
  // stays silent, and in the last case being loaded from the save outweighs the merge.
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.merged) + std::to_string(c.loaded));
    // The recorder serves all three cases, so the text from the first must be dropped before the
    // silent ones are checked.
    texts->texts.clear();
    DrawnObject* storage = Create(definition, At(1, 1).Center());
    storage->CreatedByMatch = c.merged;
    storage->LoadedFromSave = c.loaded;
    CurrencyStorageCalls::Created_CurrencyStorage(*storage);
    EXPECT_EQ(texts->texts, c.expectText ? std::vector<std::string>{definition->Text2() + " Stone 6"}
                                         : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace ashvale::board_test
