/*
 * Drives the shop entry point through hooks that read and record the fixture's fields, then checks
 * what reached them and the window double. With the tabbed shop flag on, an opening lands in the
 * recording hook; with it off, it goes to the window, or to the showcase first and to the window
 * once that closes. The hooks read the fields when called, so a test sets its fields before the
 * UberShop call that depends on them. The time tests use a fixture of their own, with an engine
 * and the English terms loaded, because the formatted text contains words.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"
#include "support/ShopWindowDouble.h"
#include "support/TermsForTests.h"
#include "ui/UberShop.h"

namespace ashvale {
namespace {

using testing_support::ShopWindowDouble;

// Keeps booleans in memory and counts the writes that ask for an immediate flush, so a test can
// tell a preference saved at once from one that was just set.
class BoolStore final : public testing_support::PreferenceStoreDouble {
 public:
  void SetBool(std::string_view key, bool value, PreferenceFlush flush) override {
    values[std::string(key)] = value;
    if (flush == PreferenceFlush::Now) ++flushes;
  }
  bool GetBool(std::string_view key, bool d) const override {
    // The map compares std::string keys and has no lookup by string_view, hence the copy.
    const auto found = values.find(std::string(key));
    // An absent key gives the caller's default, so clearing the map is the same as never having
    // saved anything.
    return found == values.end() ? d : found->second;
  }
  std::map<std::string, bool> values;
  int flushes = 0;
};

class UberShopTest : public testing::Test {
 protected:
  void SetUp() override { Install(); }

  // The hooks over the fixture's fields.
  void Install() {
    UberShopHooks hooks;
    // The hooks capture the fixture and not its values, so a test can change tabbedShop, badges or
    // stars midway without installing them again.
    hooks.tabbedShopEnabled = [this] { return tabbedShop; };
    hooks.openTabbedShop = [this](std::int32_t behavior, const std::string* breadcrumb) {
      tabbedOpened.push_back(behavior);
      // The text is copied because the pointer is not kept past the call. A null pointer is
      // recorded as nullopt, which stays distinct from an empty breadcrumb.
      tabbedBreadcrumbs.push_back(breadcrumb ? std::optional<std::string>(*breadcrumb) : std::nullopt);
    };
    hooks.tabbedShopBadgeCount = [this] { return badges; };
    hooks.totalStarsEarned = [this] { return stars; };
    hooks.inHomeCampArea = [this] { return inCamp; };
    hooks.preferences = [this]() -> IPersistencyService* { return &store; };
    hooks.sendShowcaseEvent = [this] { ++showcaseEvents; };
    // The callback is stored and not run, so the test decides when the showcase closes. A filled
    // showcaseClose also tells that the showcase was shown.
    hooks.showLegendaryShowcase = [this](std::function<void()> onClose) { showcaseClose = std::move(onClose); };
    UberShop::InstallHooks(std::move(hooks));
  }

  testing_support::OwnSlot<UberShopHooks> uberShopHooks;  // the shop entry point's hooks of the test
  bool tabbedShop = false;
  std::vector<std::int32_t> tabbedOpened;
  std::vector<std::optional<std::string>> tabbedBreadcrumbs;
  std::int32_t badges = 0;
  // Ten stars lie below the 65 that bring up the showcase, so the tests that leave this alone
  // reach the shop directly.
  std::int32_t stars = 10;
  bool inCamp = true;
  BoolStore store;
  int showcaseEvents = 0;
  std::function<void()> showcaseClose;
};

TEST_F(UberShopTest, WithTheTabbedShopOnEveryOpeningGoesToItsMappedTabAndTheWindowIsUntouched) {
  tabbedShop = true;
  ShopWindowDouble window;
  // The two cast values, -1 and 6, end at behavior 7 just as Undefined does, so a tab without a
  // mapping still opens the shop.
  const struct {
    ShopTabType tab;
    std::int32_t behavior;
  } cases[] = {
      {ShopTabType::Vavu, 4}, {ShopTabType::Egg, 0},      {ShopTabType::Chest, 1},
      {ShopTabType::Build, 3}, {ShopTabType::Gem, 2},     {ShopTabType::Boutique, 5},
      {ShopTabType::Undefined, 7}, {static_cast<ShopTabType>(-1), 7}, {static_cast<ShopTabType>(6), 7},
  };
  // The window's state must not matter on this route. With the flag off, an open window would
  // block the opening.
  for (bool windowOpen : {false, true}) {
    window.active = windowOpen;
    for (const auto& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.tab));
      // Cleared before each call, so comparing with a vector of one element also proves that the
      // call opened the shop exactly once.
      tabbedOpened.clear();
      UberShop::OpenTab(c.tab, "crumb");
      EXPECT_EQ(tabbedOpened, std::vector<std::int32_t>{c.behavior});
    }
  }
  // Opening the shop gives no tab and drops the breadcrumb.
  tabbedOpened.clear();
  tabbedBreadcrumbs.clear();
  UberShop::OpenShop("shop_hud");
  EXPECT_EQ(tabbedOpened, std::vector<std::int32_t>{7});
  EXPECT_EQ(tabbedBreadcrumbs, std::vector<std::optional<std::string>>{std::nullopt});
  EXPECT_TRUE(window.shownTabs.empty());
  EXPECT_EQ(window.tabClears, 0);
}

TEST_F(UberShopTest, WithTheTabbedShopOffTheWindowOpensOnTheTabOnlyWhenClosed) {
  // No hub: nothing happens and nothing shows.
  UberShop::OpenTab(ShopTabType::Egg, "x");
  UberShop::CloseShop();
  UberShop::RefreshShop();
  EXPECT_FALSE(UberShop::IsVisible());
  EXPECT_FALSE(UberShop::IsAnyShopShowing());

  // The same static calls have an effect from here on because a window now exists, so it must be
  // created after the checks above.
  ShopWindowDouble window;
  UberShop::OpenShop("shop_hud");
  // OpenShop names no tab, so the window receives Undefined. Unlike the tabbed route, this one
  // passes the breadcrumb on.
  EXPECT_EQ(window.shownTabs, std::vector<ShopTabType>{ShopTabType::Undefined});
  EXPECT_EQ(window.breadcrumbs, std::vector<std::string>{"shop_hud"});
  EXPECT_TRUE(UberShop::IsVisible());
  // Already open: the tab is not switched.
  UberShop::OpenTab(ShopTabType::Egg, "event");
  EXPECT_EQ(window.shownTabs.size(), 1u);
  UberShop::CloseShop();
  EXPECT_EQ(window.closes, 1);
  EXPECT_FALSE(UberShop::IsVisible());
  // The boutique deselects the first four tabs before the window opens on it.
  UberShop::OpenTab(ShopTabType::Boutique, "boutique_promo");
  // One clear after three openings: neither OpenShop nor the blocked Egg opening touched the tab
  // selection.
  EXPECT_EQ(window.tabClears, 1);
  EXPECT_EQ(window.shownTabs.back(), ShopTabType::Boutique);
  EXPECT_TRUE(tabbedOpened.empty());
}

TEST_F(UberShopTest, TheLegendaryShowcaseShowsOnceFromTheSixtyFifthStarInTheCamp) {
  // Both conditions are needed: 64 stars in the camp fail by one star, 65 outside the camp fail on
  // the place, and 65 in the camp pass.
  const struct {
    std::int32_t stars;
    bool inCamp;
    bool shown;
  } cases[] = {{64, true, false}, {65, false, false}, {65, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stars);
    // A preference left by an earlier row would suppress the showcase in a later one. The last
    // row's preference is kept on purpose for the second opening below.
    store.values.clear();
    stars = c.stars;
    inCamp = c.inCamp;
    showcaseClose = nullptr;
    ShopWindowDouble window;
    UberShop::OpenShop("shop_hud");
    EXPECT_EQ(static_cast<bool>(showcaseClose), c.shown);
    EXPECT_EQ(store.GetBool(UberShop::k_showcasePreference, false), c.shown);
    // The shop opens at once, or when the showcase closes.
    EXPECT_EQ(window.shownTabs.size(), c.shown ? 0u : 1u);
    if (c.shown) {
      showcaseClose();
      EXPECT_EQ(window.shownTabs.size(), 1u);
    }
  }
  // Totals over the three rows, of which just the last shows the showcase.
  EXPECT_EQ(showcaseEvents, 1);
  EXPECT_EQ(store.flushes, 1) << "the preference is saved at once";
  // The second opening after the showcase opens the shop at once.
  showcaseClose = nullptr;
  // Stars and camp still meet the conditions here, so the saved preference is the one thing that
  // holds the showcase back.
  ShopWindowDouble window;
  UberShop::OpenShop("shop_hud");
  EXPECT_FALSE(showcaseClose);
  EXPECT_EQ(window.shownTabs.size(), 1u);
  EXPECT_EQ(showcaseEvents, 1);
}

TEST_F(UberShopTest, TheHudPipsComeFromTheTabbedShopsBadgesOrTheWindowsTabs) {
  ShopWindowDouble window;
  window.legacyCount = 3;
  window.legacyNewCount = 0;
  // Set while the flag is still off, to show that the badges are ignored then: the pip shows the
  // window's 3, not 5.
  badges = 5;
  UberShop::RefreshShop();
  EXPECT_EQ(window.hudCount, 3);
  EXPECT_FALSE(window.hudNew);
  EXPECT_EQ(window.pipRefreshes, 1);
  tabbedShop = true;
  UberShop::RefreshShop();
  EXPECT_EQ(window.hudCount, 5);
  // On the tabbed route the new mark follows the badge count: 5 turns it on and 0 turns it off,
  // whatever legacyNewCount holds.
  EXPECT_TRUE(window.hudNew);
  badges = 0;
  UberShop::RefreshShop();
  EXPECT_EQ(window.hudCount, 0);
  EXPECT_FALSE(window.hudNew);
}

class UberShopTimeTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    platform::LocalizationRuntime::MarkInitialized();
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    m_engine = std::make_unique<platform::Engine>(options);
    // A fatal failure in SetUp skips the test body, so no text is compared without the English
    // terms.
    ASSERT_TRUE(TermTable::SetLanguage("en"));
  }
  void TearDown() override {
    m_engine.reset();
  }
  std::unique_ptr<platform::Engine> m_engine;
};

TEST_F(UberShopTimeTest, TheLongFormShowsNoDaysAndTheShortFormKeepsThem) {
  using namespace std::chrono;
  const auto span = [](seconds s) { return duration_cast<TimeSpan>(s); };
  // 29 hours are 1 day and 5 hours: the long form prints "5h 0m 0s" and loses the day, the short
  // one "1d 5h 0m". The short form drops the seconds instead, so 59 seconds read "0h 0m". Zero is
  // "0s" in both, and a negative span gives "Coming soon" in the long form but plain seconds in
  // the short one.
  const struct {
    seconds span;
    const char* text;
    const char* shortText;
  } cases[] = {
      {seconds(-1), "Coming soon", "-1s"},
      {seconds(0), "0s", "0s"},
      {seconds(59), "0h 0m 59s", "0h 0m"},
      {hours(29), "5h 0m 0s", "1d 5h 0m"},
      {hours(24), "0h 0m 0s", "1d 0h 0m"},
      {minutes(5), "0h 5m 0s", "0h 5m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span.count());
    EXPECT_EQ(UberShop::FormatTime(span(c.span)), c.text);
    EXPECT_EQ(UberShop::FormatTimeShort(span(c.span)), c.shortText);
  }
}

}  // namespace
}  // namespace ashvale
