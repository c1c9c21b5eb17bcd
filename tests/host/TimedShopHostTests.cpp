// The timed shop through the host's own start-up: entering the camp makes four slots, saved with the
// player, which the tabbed shop's Vavu tab lists; the next start restores them, and the content's touch
// script opens the shop from its HUD button and buys the paid slots as a player does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/ShopV2Manager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHome = "Level_Home";

using host_test::CampPlaying;

// The saved slots: (id, template, sale limit, times purchased) in slot order.
struct Slot {
  std::string id, prefab;
  int limit = 0, bought = 0;
  bool operator==(const Slot&) const = default;
};
std::vector<Slot> SavedSlots(const nlohmann::ordered_json& player) {
  std::vector<Slot> slots;
  if (!player.contains("55") || !player["55"].contains("8")) return slots;
  for (const auto& [key, entry] : player["55"]["8"].items())
    slots.push_back({entry.value("0", ""), entry.value("1", ""), entry.value("2", 0), entry.value("3", 0)});
  return slots;
}

std::vector<std::string> VavuListed() {
  std::vector<std::string> names;
  ashvale::ShopV2Manager* shop = ashvale::Game::Instance()->ShopV2Manager();
  if (!shop) return names;
  ashvale::ShopV2Manager::ItemList items;
  shop->GetVisibleItems(ashvale::ShopV2_Tab_Behavior::Vavu, &items);
  for (const auto* item : items) names.push_back(item->PrefabName());
  return names;
}

class TimedShopHost : public ::testing::Test {
 protected:
  ~TimedShopHost() override { std::filesystem::remove_all(m_dir); }
  ashvale::host::HostOptions Options(int frames) const {
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = frames;
    options.seed = 7;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    return options;
  }
  // In the saved order, which is the slots' order.
  nlohmann::ordered_json SavedPlayer() const {
    const std::string text = host_test::SavedFileText(m_dir / "data", m_dir, "_playerData");
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(text);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-timed-shop");
};

TEST_F(TimedShopHost, TheCampMakesFourSlotsThatTheNextStartRestoresAndTheTouchScriptBuys) {
  std::filesystem::create_directories(m_dir);
  host_test::StoreTermsAccepted(m_dir / "data");
  // Two starts of the program: entering the camp makes the slots, and the second entry, on which
  // the daily quest switches on, draws the day's stock anew.
  for (const char* name : {"zeroth", "first"}) {
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE +
                                "' --frames 300 --dt 0.05 --seed 7 --level Level_Home --data-dir '" +
                                (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" +
                                (m_dir / (std::string(name) + ".log")).string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / (std::string(name) + ".log"));
  }
  const std::string first = testing_support::ReadFileText(m_dir / "first.log");
  EXPECT_EQ(host_test::Count(first, "[Error]"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "DailyQuest: a new quest"), 1u) << first;
  const std::vector<Slot> made = SavedSlots(SavedPlayer());
  ASSERT_EQ(made.size(), 4u) << "one slot per tier";
  for (const Slot& slot : made) EXPECT_EQ(slot.bought, 0) << slot.id;

  // The next start restores the same slots, which the tabbed shop's Vavu tab lists (the Mystery slot
  // first); the script opens the shop by its HUD button and buys.
  std::string panelDump;
  std::vector<std::string> listedAtRestart;
  long long walletAtStart = -1, walletAtEnd = -1;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options = Options(1500);
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_timed_shop.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      if (!CampPlaying()) return;
      const long long wallet = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium) +
                               ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Emblems);
      if (++playing == 1) walletAtStart = wallet;
      walletAtEnd = wallet;
      // Half a second after the script's first tap opened the panel.
      if (playing == 30) {
        panelDump = platform::UIDump::Text(*platform::Engine::Current());
        listedAtRestart = VavuListed();
      }
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started (7 steps)"));
    EXPECT_GE(log.Count("TimedShop: saving Level_Home with the purchase"), 2);
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  EXPECT_EQ(listedAtRestart,
            (std::vector<std::string>{made[3].prefab, made[0].prefab, made[1].prefab, made[2].prefab}));
  // The panel shows the three paid rows and the Mystery panel in the fourth place.
  for (const char* row : {"Slot_One", "Slot_Two", "Slot_Three", "MysteryPanel", "QuantityLeft"})
    EXPECT_NE(panelDump.find(row), std::string::npos) << row << "\n" << panelDump;
  const std::vector<Slot> after = SavedSlots(SavedPlayer());
  ASSERT_EQ(after.size(), 4u);
  int bought = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(after[i].id, made[i].id);
    EXPECT_EQ(after[i].limit, made[i].limit);
    if (i < 3) bought += after[i].bought;
  }
  EXPECT_GE(bought, 2) << "the script bought the paid slots";
  EXPECT_EQ(after[3].bought, 0) << "the Mystery slot stays closed";
  EXPECT_LT(walletAtEnd, walletAtStart) << "the purchases were paid";
}

}  // namespace
