// The gacha screen as the player sees it (UI dumps): the tiers' prices and points, the small price
// while the free spin is due and after it, the chances badge of a gacha whose extra-large spin has no
// items, and the screen closing on a confirmed paid spin but staying on a cancelled one.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "features/liveevents/QVEventGacha.h"
#include "features/liveevents/QVEventGachaState.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_NGUI_Gacha.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "game/dialogs/Component_NGUI_ModalConfirmPurchase.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_Event.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using Screen = Component_NGUI_Gacha;

// A FILETIME counts 100 ns ticks from 1601-01-01, so the Unix epoch is 11,644,473,600 seconds,
// times 10,000,000 ticks, after its zero.
constexpr std::int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;
// The offset is added to the raw count without conversion, which is right only while UtcDateTime
// counts in 100 ns ticks.
std::int64_t FileTime(UtcDateTime time) { return time.time_since_epoch().count() + kFileTimeOfUnixEpoch; }
// Whole epoch seconds, the unit of the event record's timestamps; don't mix it with the ticks of
// FileTime.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// Runs the real screen against a scripted gacha. SetUp installs the services, Open builds a
// running event and shows the dialog, and the tests press its buttons and read the result from the
// UI dump, the placed list and the wallet.
class GachaScreen : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    PlainDialogTemplates::Register(engine);
    LiveEventScreens::RegisterTemplates(engine);
    QVEventManager::Services events;
    events.savePlayerFile = [] {};
    eventManager.emplace(events);
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });
    // The base amount is set before the wallet exists; the balance the tests spend from is the 100
    // set below.
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 1000);
    ownedWallet.emplace(WalletServices{});
    Currencies::Init();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
    QVGachaManager::Services services;
    // Reads the member at each call, so the gacha's clock stands still while frames advance and
    // moves only when a test assigns now.
    services.syncedNow = [this] { return now; };
    // Both random sources give their lowest value, so a spin has the same outcome on every run.
    services.randomValue = [] { return 0.0f; };
    services.randomInt = [](std::int32_t min, std::int32_t) { return min; };
    // Stands in for placing the container on the board: it notes the prefab, ignores the loot
    // names and always reports success.
    services.placeContainer = [this](const std::string& prefab, const std::vector<std::string>&) {
      placed.push_back(prefab);
      return std::optional<QVGachaManager::PlacedContainer>({prefab, prefab, 1});
    };
    gacha->SetServices(services);
  }
  void TearDown() override {
    // The service is reached through Instance() and is not owned by the fixture, so the record
    // loaded in SetUp is replaced here.
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }

  // The content's sample event (its gacha as shipped unless changed) and the screen opened as the
  // level HUD's gacha button opens it.
  Screen* Open(const std::function<void(Json&)>& change = nullptr) {
    Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
    record["ID"] = "evt_gacha_screen";
    // The teaser began two hours ago, the event one hour ago, and it ends in a day, so the present
    // falls inside the event whenever the test runs.
    record["TeaserStartDateTimestamp"] = Now() - 7200;
    record["StartDateTimestamp"] = Now() - 3600;
    record["EndDateTimestamp"] = Now() + 86400;
    // Runs after the id and times are set and before the record is parsed, so a test can override
    // any field, these included.
    if (change) change(record);
    const auto event =
        std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(event, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(event);
    // Freezes the gacha's clock at the present; until here it holds the epoch.
    now = QVEventDefinition::SyncedNow();
    auto definition = ModalDialogDefinition::Create(Screen::kPrefabName);
    definition->SetExternalTapClose(false);
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
    Screen* screen = testing_support::SettledDialog<Screen>();
    Frames(2);
    return screen;
  }
  static SaveData_Event* Record() { return QVEventManager::GetEventSaveDataForCurrentEvent(); }
  // Finds an object's text in the dump, or returns an empty string when it isn't listed, which the
  // tests read as hidden. For "SmallGacha/Cost" it finds " SmallGacha " first, then the first "
  // Cost " after it. The spaces keep "Cost" from matching inside a longer name.
  std::string Line(const std::string& path) const {
    const std::string dump = platform::UIDump::Text(engine);
    const std::string name = path.substr(path.rfind('/') + 1);
    // The named object's line below its parent's line.
    const std::string parent = path.substr(0, path.rfind('/'));
    std::size_t from = 0;
    // Without a slash rfind gives npos, so name and parent both equal the whole path and the
    // search starts at the top.
    if (parent != path) {
      const std::string parentName = parent.substr(parent.rfind('/') + 1);
      from = dump.find(" " + parentName + " ");
      if (from == std::string::npos) return std::string();
    }
    const std::size_t at = dump.find(" " + name + " ", from);
    return at == std::string::npos ? std::string() : dump.substr(at + 1, dump.find('\n', at) - at - 1);
  }
  static bool Shows(const std::string& line, const std::string& text) {
    // The quotes are part of the search, so "5" matches neither "50" nor "5+".
    return line.find("\"" + text + "\"") != std::string::npos;
  }
  void Frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) engine.Advance(dt);
  }

  std::optional<OwnEventManager> eventManager;
  // The test's own gacha and its state: the events built here write their gacha into the state.
  testing_support::OwnSlot<QVGachaManager> gacha;
  testing_support::OwnSlot<QVEventGachaState> gachaState;
  // Mutable because the const Line hands it to the dump; declared before scene, which is built on
  // it and must be destroyed first.
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
  UtcDateTime now{};
  std::vector<std::string> placed;
  std::optional<ashvale::wallet_test::OwnWallet> ownedWallet;
};

TEST_F(GachaScreen, ShowsEachTiersPriceAndPointsAndTheSmallPriceIsZeroWhileFree) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(Shows(Line("SmallGacha/Cost"), "0")) << platform::UIDump::Text(engine);
  EXPECT_TRUE(Shows(Line("MediumGacha/Cost"), "20"));
  EXPECT_TRUE(Shows(Line("LargeGacha/Cost"), "50"));
  EXPECT_TRUE(Shows(Line("ExtraLargeGacha/Cost"), "100"));
  EXPECT_TRUE(Shows(Line("SmallGacha/Points"), "5+"));
  EXPECT_TRUE(Shows(Line("LargeGacha/Points"), "40-60"));
  EXPECT_NE(Line("ChancesBadge/ChanceLabel"), "");
  EXPECT_TRUE(Shows(Line("FreeMarker/FreeLabel"), TermTable::Translate("Script/Event_Gacha_Free_Label")));
  // The free spin: the container, no confirmation, and the price back within a second.
  screen->OnSmallGachaClicked();
  EXPECT_EQ(placed, std::vector<std::string>{"Harvest_Gacha_Basket_1"});
  EXPECT_EQ(testing_support::ShownDialogName(), Screen::kPrefabName);
  // 70 frames of 1/60 s are about 1.17 s, enough for a once-a-second refresh.
  Frames(70);
  EXPECT_TRUE(Shows(Line("SmallGacha/Cost"), "5")) << platform::UIDump::Text(engine);
  EXPECT_EQ(Line("FreeMarker/FreeLabel"), "");
  EXPECT_NE(Line("CountdownText").find("3 hours"), std::string::npos) << Line("CountdownText");
}

TEST_F(GachaScreen, AnExtraLargeTierWithoutItemsHidesTheChancesBadge) {
  Open([](Json& record) { record["GachaData"]["GachaTierMap"]["extra_large"].erase("Items"); });
  // Proves the screen opened and drew the tier, so the empty badge line below means hidden and not
  // a missing screen.
  EXPECT_NE(Line("ExtraLargeGacha/Cost"), "");
  EXPECT_EQ(Line("ChancesBadge/ChanceLabel"), "") << platform::UIDump::Text(engine);
}

TEST_F(GachaScreen, ConfirmingAPaidSpinClosesTheScreenAndCancellingLeavesItOpen) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  // Marks the free spin as taken at the gacha's present time, so it is not due during this test.
  Record()->m_timeOfLastFreeGacha = FileTime(now);
  screen->OnMediumGachaClicked();
  auto* confirmation = testing_support::SettledDialog<Component_NGUI_ModalConfirmPurchase>();
  ASSERT_NE(confirmation, nullptr) << testing_support::ShownDialogName();
  confirmation->CloseBoxPressed();
  Frames(60);
  EXPECT_EQ(testing_support::SettledDialogName(), Screen::kPrefabName);
  EXPECT_TRUE(placed.empty());
  // The same button is pressed again below, so the cancelled purchase must not still count as
  // running.
  EXPECT_FALSE(QVGachaManager::PurchaseInProgress());

  screen = testing_support::SettledDialog<Screen>();
  ASSERT_NE(screen, nullptr);
  screen->OnMediumGachaClicked();
  confirmation = testing_support::SettledDialog<Component_NGUI_ModalConfirmPurchase>();
  ASSERT_NE(confirmation, nullptr);
  confirmation->ConfirmButtonPressed();
  Frames(60);
  EXPECT_EQ(placed, std::vector<std::string>{"Harvest_Gacha_Basket_1"});
  // 100 less one medium spin at 20; had the cancelled attempt been charged too, 60 would be left.
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 80);
  EXPECT_EQ(testing_support::SettledDialogName(), "");
  EXPECT_EQ(Line("MediumGacha/Cost"), "");
}

}  // namespace
}  // namespace ashvale::liveevents_test
