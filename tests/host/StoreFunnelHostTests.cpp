// The store's analytics funnel as a player makes it in the shipped game beside the loopback services
// (as scripts/run starts them: their A/B test turns the tabbed shop on, so the HUD's shop and gem
// buttons open it). A flower bought for coins on the treasure tab: the store opened, the flower
// clicked and bought with its item fields and where it sat in the tab, and one "econ_spend" for the
// charge naming the same item; the eggs tab then opens the egg shop's funnel. A gem pack whose
// payment the player cancels at the partner: the store opened, the pack clicked (with its place in
// the gem tab), then "fail" with the partner's reason and the pack's fields; the cancelled dialog
// shows and nothing is granted.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CampPlaying.h"
#include "HostAnalyticsCapture.h"
#include "ShippedServices.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/ShopV2Manager.h"
#include "host/Host.h"
#include "host/HostPartner.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHome = "Level_Home";

using host_test::CampPlaying;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using host_test::Argument;

// An event's value at a key: "<absent>" when it has no such key, "<null>" for a null value.
std::string Value(const ashvale::AnalyticsEvent& event, const std::string& key) {
  const auto found = event.data.Find(key);
  if (!found) return "<absent>";
  return *found ? **found : "<null>";
}

// The events of that name whose store type is given, in order.
std::vector<const ashvale::AnalyticsEvent*> Funnel(const std::vector<ashvale::AnalyticsEvent>& events,
                                                   const std::string& storeType) {
  std::vector<const ashvale::AnalyticsEvent*> found;
  for (const ashvale::AnalyticsEvent& event : events)
    if (event.name == "store_funnel" && Value(event, "store_type") == storeType) found.push_back(&event);
  return found;
}

std::vector<std::string> Steps(const std::vector<const ashvale::AnalyticsEvent*>& funnel) {
  std::vector<std::string> steps;
  for (const ashvale::AnalyticsEvent* event : funnel) steps.push_back(Value(*event, "type"));
  return steps;
}

// What a play of the camp leaves.
struct CampPlay {
  std::vector<ashvale::AnalyticsEvent> events;
  std::string dump;                // the UI dump of the frame after the log line asked for
  std::vector<long long> gems;     // the wallet's gems each time they changed in the camp
  std::vector<long long> coins;    // and its coins
  std::vector<std::string> lines;  // the run's log lines
  bool tabbed = false;             // the tabbed shop's variant came
};

// The camp of a new player beside the shipped services, played from a touch script of the content;
// the partner answers from `partnerScript` when given, and the UI is dumped once the log shows
// `dumpAfter` (none when empty).
CampPlay PlayCamp(const fs::path& data, const std::string& touchScript, int frames, const fs::path& partnerScript,
                  const std::string& dumpAfter) {
  CampPlay play;
  host_test::ShippedServices shipped(data);
  EXPECT_TRUE(shipped.Started()) << shipped.Output();
  if (!shipped.Started()) return play;
  const std::string arguments = shipped.GameArguments();
  ashvale::host_tests::HostAnalyticsCapture analytics;
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = frames;
  options.seed = 5;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  // A device in Simplified Chinese: the texts checked are Chinese.
  options.language = "ChineseSimplified";
  options.level = kHome;
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
  options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / touchScript;
  ashvale::host::SetPartnerScript(partnerScript);
  options.beforeFrame = [&](int) {
    // The services and the partner answer in real time: each frame is given some.
    ashvale::Game* game = ashvale::Game::Instance();
    const bool on = game && game->ShopV2Manager() && game->ShopV2Manager()->IsEnabled();
    std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : on ? 8 : 40));
    if (!CampPlaying()) return;
    play.tabbed = play.tabbed || on;
    const long long held = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    if (play.gems.empty() || play.gems.back() != held) play.gems.push_back(held);
    const long long coins = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Emblems);
    if (play.coins.empty() || play.coins.back() != coins) play.coins.push_back(coins);
    if (!dumpAfter.empty() && play.dump.empty() && log.Contains(dumpAfter))
      play.dump = platform::UIDump::Text(*platform::Engine::Current());
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ashvale::host::SetPartnerScript({});
  EXPECT_FALSE(log.Contains("touch script: no UI object")) << "every tap found its button";
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  play.events = analytics.Events();
  for (const auto& entry : log.Entries()) play.lines.push_back(entry.message);
  return play;
}

TEST(StoreFunnelHost, AFlowerBoughtOnTheTreasureTabLogsItsStepsWithTheItemAndOneSpendForTheCharge) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-item-funnel");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const CampPlay play = PlayCamp(data, "camp_item_shop.touch", 500, {}, {});
  EXPECT_TRUE(play.tabbed) << "the tabbed shop's variant came";
  const auto logged = [&](const std::string& part) {
    return std::any_of(play.lines.begin(), play.lines.end(), [&](const std::string& line) { return Has(line, part); });
  };
  EXPECT_TRUE(logged("Touch script: started (7 steps)"));
  EXPECT_TRUE(logged("UI: dialog shown ModalShopV2"));
  EXPECT_TRUE(logged("ShopV2: saving Level_Home with the basket handed out"));
  // The flower's 5 coins are charged.
  ASSERT_FALSE(play.coins.empty());
  EXPECT_EQ(play.coins.front() - play.coins.back(), 5) << ::testing::PrintToString(play.coins);

  // The treasure tab's funnel: opened, the flower clicked, its success; each item step names the
  // flower and where it sat in the tab.
  const std::vector<const ashvale::AnalyticsEvent*> shop = Funnel(play.events, "shop");
  EXPECT_EQ(Steps(shop), (std::vector<std::string>{"storeOpen", "itemClicked", "success"}));
  ASSERT_EQ(shop.size(), 3u);
  for (const ashvale::AnalyticsEvent* step : {shop[1], shop[2]}) {
    SCOPED_TRACE(Value(*step, "type"));
    EXPECT_EQ(Value(*step, "item_id"), "Dreamflower_1");
    EXPECT_EQ(Value(*step, "item_fid"), "Chain/Dreamflower");
    EXPECT_EQ(Value(*step, "item_level"), "1");
    EXPECT_EQ(Value(*step, "item"), "DreamflowerSprout") << "the English name without blanks";
  }
  EXPECT_EQ(Value(*shop[1], "location"), "treasure:[0,0]");
  EXPECT_EQ(Value(*shop[2], "details"), "treasure:[0,0]") << "a success carries the spend location";
  // One spend for the one charge, naming the same item.
  std::vector<const ashvale::AnalyticsEvent*> spends;
  for (const ashvale::AnalyticsEvent& event : play.events)
    if (event.name == "econ_spend") spends.push_back(&event);
  ASSERT_EQ(spends.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> spent = {
      {"currency", "coin"}, {"type", "buy_item"}, {"level", "Level_Home"},       {"amount", "5"},
      {"item_id", "Dreamflower_1"}, {"item_fid", "Chain/Dreamflower"}, {"location", "treasure:[0,0]"}};
  for (const auto& [key, value] : spent) EXPECT_EQ(Value(*spends[0], key), value) << key;
  // The eggs tab opens the egg shop's funnel after the purchase.
  const std::vector<const ashvale::AnalyticsEvent*> eggs = Funnel(play.events, "egg_shop");
  EXPECT_EQ(Steps(eggs), std::vector<std::string>{"storeOpen"});
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(StoreFunnelHost, AGemPackCancelledAtThePartnerEndsTheIapFunnelInFailWithTheReasonAndGrantsNothing) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-gem-cancel");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const fs::path partner = dir / "partner.json";
  std::ofstream(partner) << R"({"pay": [{"result": "CANCELED", "delayMs": 0}]})";
  const CampPlay play = PlayCamp(data, "camp_gem_pack_cancel.touch", 700, partner,
                                 "UI: dialog shown ModalDialogGeneric1Button");
  EXPECT_TRUE(play.tabbed) << "the tabbed shop's variant came";

  // The partner was asked to pay once; nothing was granted and the gems never changed.
  const host_test::StoreState store = host_test::ReadStore(data);
  EXPECT_EQ(store.payments, 1u) << store.calls;
  EXPECT_EQ(store.confirms, 0u) << store.calls;
  EXPECT_EQ(store.Granted(), 0u);
  EXPECT_TRUE(store.unconfirmed.empty());
  EXPECT_EQ(play.gems.size(), 1u) << ::testing::PrintToString(play.gems);

  // The gem funnel: opened, the pack clicked at its place in the gem tab, then its failure with the
  // partner's reason and the pack's fields; no success. (The shop shows again once the dialog is
  // closed, which opens its funnel again.)
  const std::vector<const ashvale::AnalyticsEvent*> iap = Funnel(play.events, "iap");
  const std::vector<std::string> steps = Steps(iap);
  const auto clicked = std::find(steps.begin(), steps.end(), "itemClicked");
  const auto fail = std::find(steps.begin(), steps.end(), "fail");
  ASSERT_NE(clicked, steps.end()) << ::testing::PrintToString(steps);
  ASSERT_NE(fail, steps.end()) << ::testing::PrintToString(steps);
  EXPECT_EQ(steps.front(), "storeOpen") << ::testing::PrintToString(steps);
  EXPECT_LT(clicked, fail) << ::testing::PrintToString(steps);
  EXPECT_EQ(std::find(steps.begin(), steps.end(), "success"), steps.end()) << ::testing::PrintToString(steps);
  const ashvale::AnalyticsEvent& click = *iap[static_cast<std::size_t>(clicked - steps.begin())];
  // The place counts the tab's items in order, the anchored daily pass first.
  EXPECT_EQ(Value(click, "location"), "gems:[0,2]") << "the tab's second pack after the pass";
  const ashvale::AnalyticsEvent& failed = *iap[static_cast<std::size_t>(fail - steps.begin())];
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"screen", "in_game"},          {"details", "store_error_usercancelled"}, {"item", "GemsSmall"},
      {"item_fid", "PremiumCurrencyPack"}, {"item_level", "0"},                  {"transaction_id", "<absent>"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(Value(failed, key), value) << key;
  // The player saw the cancelled payment's dialog, with its words.
  EXPECT_TRUE(Has(play.dump, "ModalDialogGeneric1Button(Clone)")) << play.dump;
  EXPECT_TRUE(Has(play.dump, "\"购买已取消\"")) << play.dump;
  for (const ashvale::AnalyticsEvent& event : play.events)
    EXPECT_FALSE(event.name == "econ_earn" && Value(event, "currency") == "gem") << "no gems were credited";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
