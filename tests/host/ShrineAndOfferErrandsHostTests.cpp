// What the auto-play does with the dragon shrine and the CRM offers in a long game through the
// program's own start-up: fresh data folder, every service scripts/run starts, starts 8 h of game
// time apart. The shrine's long game follows a first start of the player's own, who buys the
// dragons that open the shrine.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "CampPlaying.h"
#include "ChildStart.h"
#include "LongGame.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/MetaCell.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "ui/dialogs/PopupManager.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The lines of the camp errand of the feature whose outcome holds `outcome`, from the line that
// started it to the outcome's line; empty when no such errand was played.
std::string ErrandEndingWith(const std::string& log, const std::string& feature, const std::string& outcome) {
  const std::string told = "Session: " + feature + ": ";
  for (std::size_t at = log.find(told); at != std::string::npos; at = log.find(told, at + 1)) {
    const std::size_t end = log.find('\n', at);
    if (!Has(log.substr(at, end == std::string::npos ? std::string::npos : end - at), outcome)) continue;
    const std::size_t begin = log.rfind("Session: in Level_Home, " + feature + ": ", at);
    return begin == std::string::npos ? std::string() : log.substr(begin, end - begin);
  }
  return {};
}

// The analytics clock (in 100 ns ticks) of the first line holding every one of the parts.
std::optional<std::int64_t> TicksOf(const std::string& log, const std::string& part, const std::string& other) {
  static const std::regex stamp("\"ms_timestamp\":\"([0-9]+)\"");
  std::size_t at = 0;
  while (at < log.size()) {
    const std::size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::smatch match;
    if (Has(line, part) && Has(line, other) && std::regex_search(line, match, stamp)) return std::stoll(match[1]);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

TEST(ShrineAndOfferErrandsHost, TheLongGameReadsTheRunningCRMOfferFromItsHUDButtonAndClosesItUnbought) {
  host_test::LongGame game("camp-errands-crm-offer");
  // The starter offer comes once the camp reaches 10 dragon power and runs a day under the HUD's
  // offer button.
  const int start = game.PlayUntil("Session: CRM offer: read the offer ", 9);
  ASSERT_GT(start, 0) << game.AllLogs();
  const std::string& log = game.Logs()[static_cast<std::size_t>(start - 1)];
  const std::string errand = ErrandEndingWith(log, "CRM offer", " and closed it");
  ASSERT_FALSE(errand.empty()) << log;
  // The HUD button's tap opened the offer again (the shop's way in, not the camp's load), its dialog
  // came up and went, and the buy button was never pressed.
  EXPECT_TRUE(Has(errand, "\"step\":\"store_open\"")) << errand;
  EXPECT_TRUE(Has(errand, "\"step\":\"popup_shown\"")) << errand;
  EXPECT_TRUE(Has(errand, "UI: dialog shown ModalDialog_CRMOffer")) << errand;
  EXPECT_TRUE(Has(errand, "UI: dialog closed ModalDialog_CRMOffer")) << errand;
  EXPECT_FALSE(Has(errand, "\"step\":\"click\"")) << errand;
  EXPECT_FALSE(Has(errand, "Billing: paying")) << errand;
  // The offer was on the screen a few seconds before its close button was tapped.
  const std::optional<std::int64_t> shown = TicksOf(errand, "Analytics: crm_offer", "\"step\":\"popup_shown\"");
  const std::optional<std::int64_t> closed = TicksOf(errand, "Analytics: ui {\"type\":\"Close\"", "CRMOfferPopup");
  ASSERT_TRUE(shown && closed) << errand;
  EXPECT_GE(*closed - *shown, 30'000'000) << "seconds of reading: " << (*closed - *shown) / 1e7;
  EXPECT_TRUE(std::regex_search(
      log, std::regex("Session: camp feature CRM offer: [^\\n]*read the offer [^\\n]* and closed it")))
      << log;
}

// The player's own first start, before the long game: the shop's eggs tab sells two grown dragons
// for gems, bought each after its confirmation, and the shop is closed, which hands the basket out
// as one loot orb into the camp.
constexpr const char* kBuyTwoDragons = R"(2.00 tap 0 InLevel_UI/UberShopContainer/HUD_Button_UberShop
2.50 await UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Tabs/Tab_Eggs
3.00 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Tabs/Tab_Eggs
3.50 await UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Contents/Content_Tab_Eggs/Content/ShopV2_EggTreasureItem(Clone)[3]/BuyButton
4.00 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Contents/Content_Tab_Eggs/Content/ShopV2_EggTreasureItem(Clone)[3]/BuyButton
4.50 await UIPanelManager/UI Root/NGUI_Modal/ModalDialogConfirmPurchase(Clone)/ConfirmButton
5.00 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalDialogConfirmPurchase(Clone)/ConfirmButton
5.50 await UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Contents/Content_Tab_Eggs/Content/ShopV2_EggTreasureItem(Clone)[3]/BuyButton
6.00 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Contents/Content_Tab_Eggs/Content/ShopV2_EggTreasureItem(Clone)[3]/BuyButton
6.50 await UIPanelManager/UI Root/NGUI_Modal/ModalDialogConfirmPurchase(Clone)/ConfirmButton
7.00 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalDialogConfirmPurchase(Clone)/ConfirmButton
7.50 await UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/CloseButton
8.00 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/CloseButton
)";

// What the camp puts up on the player's first start, each tapped away (the fly-by shop's offer
// unbought); the shrine's promo is confirmed, which drops its first wish spark.
constexpr const char* kInTheWay[] = {
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)/CloseButton",
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalDailyStreak(Clone)/OkayButton",
    "UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton",
    "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton",
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton",
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalFlyByItemOffers(Clone)/CloseBox",
    "UIPanelManager/UI Canvas/UGUI_Modal/DragonShrine_PromoPopup(Clone)/ConfirmButton",
};

constexpr int kPlayerFinger = 6;
// Frames between two of the player's touches, and that an object rests before it is tapped.
constexpr int kTouchGap = 20;

// The basket's orb once it has dropped into the camp.
const ashvale::DrawnObject* BasketOrb(platform::Engine& engine) {
  for (const ashvale::DrawnObject* object : engine.FindObjectsOfType<ashvale::DrawnObject>()) {
    const ashvale::LootBundle* bundle = object->CustomLootBundleIfMade();
    if (bundle && bundle->HasInstanceLoot() && !object->IsDying()) return object;
  }
  return nullptr;
}

// The screen point of the cell the shrine's wish spark has landed on; none while no spark lies on a
// cell.
std::optional<platform::Vector2> SparkCell(platform::Engine& engine) {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  if (!level) return std::nullopt;
  for (const ashvale::DrawnObject* object : engine.FindObjectsOfType<ashvale::DrawnObject>()) {
    if (object->PrefabName() != "Wish_Spark1" || object->IsDying() || !object->GetMetaCell()) continue;
    if (const ashvale::Cell* cell = object->GetMetaCell()->Anchor())
      return level->ScreenPointOfCell(cell->XIndex(), cell->YIndex());
  }
  return std::nullopt;
}

std::optional<platform::Vector2> ScreenPoint(const ashvale::DrawnObject& object) {
  const platform::Camera* camera = ashvale::CameraManager::Camera();
  if (!camera) return std::nullopt;
  const platform::Vector3 screen = camera->WorldToScreenPoint({object.X(), object.Y(), 0.0f});
  return platform::Vector2{screen.x, screen.y};
}

bool InView(const platform::Vector2& point) {
  return point.x > 60.0f && point.x < 1020.0f && point.y > 300.0f && point.y < 1550.0f;
}

// Two fingers pinch the view out, as far as one stroke goes.
void PinchOut(platform::Input& input) {
  input.PressAt(kPlayerFinger, {340.0f, 760.0f});
  input.PressAt(kPlayerFinger + 1, {740.0f, 1160.0f});
  for (int step = 1; step <= 4; ++step) {
    input.MoveTo(kPlayerFinger, {340.0f + 40.0f * step, 760.0f + 40.0f * step});
    input.MoveTo(kPlayerFinger + 1, {740.0f - 40.0f * step, 1160.0f - 40.0f * step});
  }
  input.Release(kPlayerFinger);
  input.Release(kPlayerFinger + 1);
}

// The player's first start in the camp, in a child process of its own: the shop's two dragons, the
// basket's orb tapped once it rests in view (its dragons bring the camp to the shrine's 75 dragon
// power), what comes up tapped away and the shrine's promo confirmed; the spark it drops is tapped
// once the shrine's tip about it has been read (a beacon placed on a later start may stand over it).
// The shrine's screen is not opened. Its log.
std::string BuyTheShrinesDragons(host_test::LongGame& game) {
  host_test::ShippedServices services(game.Data());
  EXPECT_TRUE(services.Started()) << services.Output();
  const std::filesystem::path script = game.Dir() / "buy_two_dragons.touch";
  std::ofstream(script) << kBuyTwoDragons;
  const nlohmann::json seen = host_test::InAChildProcess(game.Dir() / "player.json", [&] {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 4000;
    options.dataDir = game.Data();
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.touchScript = script;
    host_test::PointAtServices(options, services.GameArguments());
    int sinceTouch = kTouchGap;
    int rested = 0;
    int pinches = 0;
    std::optional<platform::Vector2> last;
    options.beforeFrame = [&](int) {
      // The services answer in real time while the game loads.
      if (!ashvale::Game::IsLoaded()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!host_test::CampPlaying() || ++sinceTouch < kTouchGap) return;
      platform::Engine& engine = *platform::Engine::Current();
      platform::Input& input = engine.input();
      if (input.touchCount() > 0 || input.PendingSteps() > 0) return;
      for (const char* path : kInTheWay) {
        const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, path);
        if (reach.status != platform::UIDump::Reach::Status::Reached) continue;
        input.PressAt(kPlayerFinger, reach.point);
        input.Release(kPlayerFinger);
        sinceTouch = 0;
        return;
      }
      if (ashvale::PopupManager::CurrentDialog()) return;
      std::optional<platform::Vector2> target;
      if (log.Contains("UI: tip completed Shrine_FTUE (1 page)"))
        target = SparkCell(engine);
      else if (log.Contains("basket handed out") && !log.Contains("Dragon Shrine: the HUD button shows"))
        if (const ashvale::DrawnObject* orb = BasketOrb(engine)) target = ScreenPoint(*orb);
      const bool resting =
          target && last && std::abs(target->x - last->x) < 1.0f && std::abs(target->y - last->y) < 1.0f;
      rested = resting ? rested + 1 : 0;
      last = target;
      if (!target || rested < kTouchGap) return;
      rested = 0;
      sinceTouch = 0;
      if (InView(*target)) {
        input.PressAt(kPlayerFinger, *target);
        input.Release(kPlayerFinger);
      } else if (pinches++ < 8) {
        PinchOut(input);
      }
    };
    const int exit = host_test::RunHostTermsAccepted(options);
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    return nlohmann::json{{"exit", exit}, {"log", text}};
  });
  EXPECT_TRUE(services.Stop()) << services.Output();
  if (seen.is_null()) return {};
  EXPECT_EQ(seen["exit"], 0);
  return seen["log"];
}

TEST(ShrineAndOfferErrandsHost, TheLongGameMakesTheWishOfTheShrinesSparkAndClosesItsScreenWithoutPaying) {
  host_test::LongGame game("camp-errands-shrine");
  // The player buys the dragons that open the shrine at once, long before the camp's own dragons
  // would, and collects its promo's spark; from then on the camp's chests, nests and used-up flowers
  // drop sparks too.
  const std::string bought = BuyTheShrinesDragons(game);
  ASSERT_TRUE(Has(bought, "Analytics: dragon_shrine_wish")) << bought;
  ASSERT_FALSE(Has(bought, "UI: dialog shown ModalDragonShrine")) << bought;

  // The first shrine errand that was not given up (another dialog coming up over the HUD button
  // after a spark's tap makes the errand give up; a later visit makes the wish), nor cut short by
  // the end of the start before it reached the shrine's screen (as when the spark was dragged clear
  // of the HUD first).
  std::size_t start = 0;
  for (int played = 0; played < 7 && start == 0; ++played) {
    const std::string& playedLog = game.Play();
    const std::size_t at = playedLog.find("Session: in Level_Home, shrine: ");
    if (at == std::string::npos) continue;
    const std::size_t told = playedLog.find("Session: shrine: ", at);
    if (told != std::string::npos &&
        playedLog.substr(told, playedLog.find('\n', told) - told).find("(given up: ") != std::string::npos)
      continue;
    if (told == std::string::npos && playedLog.find("UI: dialog shown ModalDragonShrine", at) == std::string::npos)
      continue;
    start = game.Logs().size();
  }
  ASSERT_GT(start, 0u) << game.AllLogs();
  const std::string& log = game.Logs()[start - 1];
  const std::string errand = log.substr(log.find("Session: in Level_Home, shrine: "));
  EXPECT_TRUE(errand.starts_with("Session: in Level_Home, shrine: make a wish") ||
              errand.starts_with("Session: in Level_Home, shrine: collect a wish spark and make the wish"))
      << errand;
  // The HUD button opened the shrine's screen, which showed the wishes go to the track's rewards and
  // was closed by its close button; the pay button (the chest for gems) was never pressed. (A start
  // that ends while the screen is up leaves the outcome untold.)
  EXPECT_TRUE(Has(errand, "UI: dialog shown ModalDragonShrine")) << errand;
  if (!std::regex_search(log,
                         std::regex("Session: camp feature shrine: [^\\n]*an errand under way when the run ended"))) {
    EXPECT_TRUE(Has(errand, "UI: dialog closed ModalDragonShrine")) << errand;
    EXPECT_TRUE(std::regex_search(
        errand, std::regex("Session: shrine: [^\\n]*made a wish at the shrine: [1-8] of 9 rewards unlocked[^\\n]*, "
                           "closed its screen")))
        << errand;
    EXPECT_TRUE(std::regex_search(log, std::regex("Session: camp feature shrine: [^\\n]*made a wish at the shrine")))
        << log;
  }
  EXPECT_FALSE(Has(log, "pay_with_gems")) << log;

  // What the screen showed is saved: the record's wishes seen are the wishes the shrine had when the
  // screen last opened (the start's own, or the count of the last spark collected before).
  const std::size_t shownAt = log.rfind("UI: dialog shown ModalDragonShrine");
  ASSERT_NE(shownAt, std::string::npos);
  static const std::regex counts("Dragon Shrine is on at tier [0-9]+ with ([0-9]+) wishes|, ([0-9]+) in all\\n");
  int shown = -1;
  for (auto it = std::sregex_iterator(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(shownAt), counts);
       it != std::sregex_iterator(); ++it)
    shown = std::stoi((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  ASSERT_GT(shown, 0) << log;
  const nlohmann::json player = host_test::SavedFile(game.Data(), game.Dir(), "_playerData");
  ASSERT_TRUE(player.is_object() && player.contains("79")) << player.dump();
  EXPECT_EQ(player["79"].value("1", -1), shown) << player["79"].dump();
}

}  // namespace
