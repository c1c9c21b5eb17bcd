#pragma once

// A board in a running engine for the tap tests: tappable definitions whose loot templates make
// their drawn objects, the area of the level, the wallet, a recorded game around the taps and a
// purchase-limit service that answers only when the test says so.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "app/IPurchaseLimitService.h"
#include "board/Component_OnTapBehavior.h"
#include "board/TapServices.h"
#include "board/data/MatchGameContext.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/TermsForTests.h"

namespace ashvale::board_test {

// What taps told the game, as text lines, plus a few answers to give.
class RecordingTapServices : public TapServices {
 public:
  std::vector<std::string> calls;
  std::vector<TapPurchaseConfirmation> confirmations;
  std::vector<TapDialog> oneButtonDialogs;
  std::vector<TapDialog> twoButtonDialogs;
  bool confirmSetting = false;
  int stars = 0;
  std::optional<double> homeSleepSeconds;
  IPurchaseLimitService* limits = nullptr;
  std::string playerId = "player-1";

  bool TapConfirmSettingOn() const override { return confirmSetting; }
  void TrySendAttackerToTarget(DrawnObject& object) override { calls.push_back("Attack " + object.PrefabName()); }
  void TrySendDragonToInteractWithTarget_FromDoubleTap(DrawnObject& object) override {
    calls.push_back("SendDragon " + object.PrefabName());
  }
  void SendAllDragonsToWorkOn(DrawnObject& object) override { calls.push_back("SendAllToWork " + object.PrefabName()); }
  void ShowPurchaseConfirmation(const TapPurchaseConfirmation& confirmation) override {
    confirmations.push_back(confirmation);
  }
  void ShowNotEnoughPremiumCurrency() override { calls.push_back("NotEnoughGems"); }
  void ShowOneButtonDialog(const TapDialog& dialog) override { oneButtonDialogs.push_back(dialog); }
  void ShowTwoButtonDialog(const TapDialog& dialog) override { twoButtonDialogs.push_back(dialog); }
  void CreateRedInfoText(DrawnObject&, std::string_view text) override {
    calls.push_back("RedText " + std::string(text));
  }
  void PlaySoundAt(std::string_view clip, const platform::Vector3&) override {
    calls.push_back("Sound " + std::string(clip));
  }
  std::int32_t TotalStarsEarned() const override { return stars; }
  std::optional<double> MonsterHomeSleepSeconds(const DrawnObject&) const override { return homeSleepSeconds; }
  std::string FormatTimeSpan(double seconds) const override {
    return std::to_string(static_cast<int>(seconds / 3600.0)) + "h";
  }
  IPurchaseLimitService* PurchaseLimitService() const override { return limits; }
  std::string SignedInPlayerId() const override { return playerId; }
  void SendChestEvent(std::string_view action, DrawnObject& chest) override {
    calls.push_back("ChestEvent " + std::string(action) + " " + chest.PrefabName());
  }
  void SendPurchaseLimitEvent(std::string_view key, std::int32_t remaining, std::string_view status) override {
    calls.push_back("LimitEvent " + std::string(key) + " " + std::to_string(remaining) + " " + std::string(status));
  }
  void SendDestroyItemEvent(DrawnObject& object) override { calls.push_back("Destroyed " + object.PrefabName()); }

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

// The partner's purchase-limit counters, answering when the test calls Answer (never, if it does not).
class PendingPurchaseLimitService : public IPurchaseLimitService {
 public:
  struct Request {
    std::string kind;  // "get" or "inc"
    std::string playerId;
    std::string key;
    PurchaseCountCallback callback;
  };
  std::vector<Request> requests;
  bool busy = false;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsBusy() const override { return busy; }
  void GetPurchaseCount(const std::string& playerId, const std::string& key, PurchaseCountCallback callback) override {
    requests.push_back({"get", playerId, key, std::move(callback)});
  }
  void IncPurchaseCount(const std::string& playerId, const std::string& key, PurchaseCountCallback callback) override {
    requests.push_back({"inc", playerId, key, std::move(callback)});
  }
  // Answers the request with that index.
  void Answer(std::size_t index, int count, int limit, const std::string& status) {
    ASSERT_LT(index, requests.size());
    requests[index].callback(count, limit, status);
  }
  int CountOf(const std::string& kind) const {
    int n = 0;
    for (const auto& request : requests) n += request.kind == kind ? 1 : 0;
    return n;
  }
};

// The drawn-object game, with the event's reduced sell values as an answer to give.
class TapGameServices : public ObjectGameServices {
 public:
  bool sellValuesReduced = false;
  bool timedBundleBought = false;
  bool EventReducesSellValues() const override { return sellValuesReduced; }
  bool IsTimedBundleChestPurchased(std::string_view) const override { return timedBundleBought; }
  void ShowGameTip(std::string_view tip) override { calls.push_back("Tip " + std::string(tip)); }
};

// Where the level is.
enum class Area { Level, Home, Event, DragonHouse };

class TapFixture : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    // Texts are read once the load's language set-up has marked the localisation runtime ready.
    platform::LocalizationRuntime::MarkInitialized();
    DrawnObjectFixture::SetUp();
    tapGame = std::make_shared<TapGameServices>();
    game = tapGame;
    services = tapGame;
    InstallServices(tapGame);
    taps = std::make_shared<RecordingTapServices>();
    taps->limits = &limits;
    InstallTaps(taps);
    // A wallet whose coin storage takes every sale of the tests.
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Emblems, 1000);
    ownWallet = std::make_unique<ashvale::wallet_test::OwnWallet>();
    Currencies::Init();
    SetArea(Area::Level);
    for (const char* name : {"Lock", "TapArrow_Root", "DoubleTapArrow_Root", "ParticleRoot_ChestUnlock",
                             "NGUI_InWorld_Confirmation", "ParticleRoot_SellOrTrash", "ParticleRoot_SellOrTrash_Dust",
                             "ParticleRoot_ShopBuyImpact", "ParticleRoot_OpenChest1"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});
  }

  void TearDown() override {
    InstallTaps(nullptr);
    ownWallet.reset();
    Globals::CurrencyBaseStorageAmounts.Clear();
    MatchObjectDefinition::TapArrow_EverTappedList.clear();
    DrawnObjectFixture::TearDown();
  }

  void SetArea(Area area) {
    MatchGameContext context;
    context.inAHomeArea = [area] { return area == Area::Home; };
    context.inAnEventArea = [area] { return area == Area::Event; };
    context.inADragonHouseArea = [area] { return area == Area::DragonHouse; };
    context.currentLevelIsALevel = [area] { return area == Area::Level || area == Area::Event; };
    InstallGameContext(context);
  }

  // A 1 x 1 definition whose template makes its drawn object (loot, and plain objects).
  std::shared_ptr<MatchObjectDefinition> DefineItem(const std::string& prefab,
                                                    std::vector<CategoryID> categories = {}) {
    auto definition = Define(prefab);
    if (!categories.empty()) definition->Categories = categories;
    if (!engine.HasTemplate(prefab))
      engine.RegisterTemplate(prefab, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    return definition;
  }

  // A tappable 1 x 1 definition: `tapCount` taps (0: infinite) dropping `count` rolls of `table`.
  std::shared_ptr<MatchObjectDefinition> DefineChest(const std::string& prefab, int tapCount, RangeI count,
                                                     const std::string& table = "Loot_Chest", bool orbs = false,
                                                     std::vector<CategoryID> categories = {}) {
    auto definition = DefineItem(prefab, std::move(categories));
    auto behavior = std::make_shared<OnTapBehaviorDefinition>();
    behavior->_createOnTapRef = table;
    behavior->CreationCount_Range = count;
    behavior->UseLootOrb = orbs;
    definition->TapBehavior = behavior;
    definition->NumTaps = RangeI(tapCount, tapCount);
    definition->InfiniteTaps = tapCount < 1;
    return definition;
  }

  // The next rolls of a loot table.
  void Rolls(const std::string& table, const std::vector<std::string>& names) {
    auto& queue = game->lootDrops[table];
    queue.insert(queue.end(), names.begin(), names.end());
  }

  // An initialised object of the definition resting on cell (x, y).
  DrawnObject* PutAt(const std::shared_ptr<MatchObjectDefinition>& definition, int x, int y) {
    DrawnObject* object = Create(definition, At(x, y).Center());
    object->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    object->MainInitialization();
    return object;
  }

  // The live objects of a template (not dying).
  std::vector<DrawnObject*> Live(const std::string& prefab) {
    std::vector<DrawnObject*> out;
    for (const auto& handle : board->Registries().GetAllDrawnObjects()) {
      DrawnObject* object = handle.Get();
      if (object && !object->IsDying() && object->PrefabName() == prefab) out.push_back(object);
    }
    return out;
  }

  // The loot orbs in the scene, in creation order.
  std::vector<LootOrb*> Orbs() { return engine.FindObjectsOfType<LootOrb>(); }

  void Gems(int amount) { Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, amount); }
  // Purchases barred for the player: gems can be neither afforded nor spent.
  void BarPurchases() {
    WalletServices services;
    services.canMakePurchase = [] { return false; };
    (*ownWallet)->SetServices(std::move(services));
  }
  static int Held(CurrencyID currency) { return Currencies::GetCurrencyAmount(currency); }

  testing_support::OwnTerms ownTerms;
  std::shared_ptr<TapGameServices> tapGame;
  std::shared_ptr<RecordingTapServices> taps;
  // The fixture's own wallet, empty at the start.
  std::unique_ptr<ashvale::wallet_test::OwnWallet> ownWallet;
  PendingPurchaseLimitService limits;
};

}  // namespace ashvale::board_test
