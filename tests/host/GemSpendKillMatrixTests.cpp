// Every kind of gem purchase bought by taps against a kill: a separate host process buys it by a touch
// script and is killed (SIGKILL) at one point of the purchase (the gems charged, the grant made,
// the purchase's one save set handed over), then two starts follow without a purchase. One row a
// kind and point, each on a data folder of its own. After the kill and after every later start the
// saved gems are down by the price exactly when the grant is saved, and the grant is saved at most
// once: a kill before the save set leaves neither, a kill after it both, and no later start charges
// or grants again.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ArcadiaPlayer.h"
#include "ChildStart.h"
#include "ContentCopy.h"
#include "EventServiceModule.h"
#include "KilledRun.h"
#include "SampleEvent.h"
#include "SavedFiles.h"
#include "SeasonIntro.h"
#include "ShippedServices.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "app/AVCRMOffer.h"
#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/FogGoal.h"
#include "board/FogMap.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
#include "save/records/SaveData_TreasureTower.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

enum class Kind {
  CrmOffer,
  TabbedShop,
  ItemShop,
  TimedShop,
  TabbedTimedSlot,
  TowerContinue,
  ArcaneChest,
  EventDoubler
};

struct Row {
  Kind kind;
  const char* point;
};

// A point after the purchase's save set: the kill leaves the charge and the grant saved.
bool AfterTheSave(const std::string& point) {
  return point.size() >= 5 && point.compare(point.size() - 5, 5, "saved") == 0;
}

constexpr const char* kModal = "UIPanelManager/UI Root/NGUI_Modal/";
constexpr const char* kConfirmPurchase =
    "UIPanelManager/UI Root/NGUI_Modal/ModalDialogConfirmPurchase(Clone)/ConfirmButton";

// ---- The kinds' purchases ----

constexpr const char* kOfferId = "kill_matrix_gems";
constexpr const char* kOfferChest = "Chest_Red_1";
constexpr long long kOfferPrice = 50;

// The grown crimson dragon of the catalogue's eggs, in the tabbed shop's eggs tab and the shop window's
// egg tab alike.
constexpr const char* kShopDragon = "Dragon_Crimson_3";
constexpr long long kShopDragonPrice = 60;
// The source that every item handed out of a tabbed shop's basket carries in a level's save.
constexpr const char* kBasketSource = "\"shopv2_basket\"";

// The shop window's egg tab: the grown dragon, after its gem confirmation.
const std::string kBuyFromTheEggTab =
    std::string(
        "1.00 tap 0 InLevel_UI/UberShopContainer/HUD_Button_UberShop\n"
        "2.00 tap 0 InLevel_UI/UberShop/UberShopWindow/Aspect4x3/TabButtons/Tab_Egg\n"
        "3.00 tap 0 "
        "InLevel_UI/UberShop/UberShopWindow/EggMenu_Container/EggMenu_Grid/Item_shop_dragon_crimson_3/BuyButton\n"
        "3.50 await ") +
    kConfirmPurchase + "\n4.00 tap 0 " + kConfirmPurchase + "\n";

// The shop window opens on its Vavu tab: the third paid slot (a gem price in every draw of the
// shipped stock), after its confirmation.
const std::string kBuyTheThirdSlot =
    std::string(
        "1.00 tap 0 InLevel_UI/UberShopContainer/HUD_Button_UberShop\n"
        "2.00 tap 0 "
        "InLevel_UI/UberShop/UberShopWindow/TimedShopMenu_Container/TimedShopMenu_Grid/Slot_Three/BuyButton\n"
        "2.50 await ") +
    kConfirmPurchase + "\n3.00 tap 0 " + kConfirmPurchase + "\n";

// The tabbed shop opens on its Vavu tab: the third paid slot's row, after its confirmation.
constexpr const char* kVavuTab =
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Contents/Content_Tab_Vavu/Content/";
const std::string kBuyTheThirdTabbedSlot =
    std::string("1.00 tap 0 InLevel_UI/UberShopContainer/HUD_Button_UberShop\n1.50 await ") + kVavuTab +
    "ShopV2_VavuItem(Clone)[3]/BuyButton\n2.00 tap 0 " + kVavuTab + "ShopV2_VavuItem(Clone)[3]/BuyButton\n2.50 await " +
    kConfirmPurchase + "\n3.00 tap 0 " + kConfirmPurchase + "\n";

// The realm's shop, open since an earlier start: its HUD button, the first arcane chest's odds and
// their buy button, the gem confirmation.
constexpr const char* kArcadiaShop = "UIPanelManager/UI Canvas/UGUI_Modal/ArcadiaShop(Clone)";
const std::string kBuyAnArcaneChest =
    std::string(
        "1.00 await InLevel_UI/ArcadiaShopButton(Clone)/ShopButton\n"
        "1.50 tap 0 InLevel_UI/ArcadiaShopButton(Clone)/ShopButton\n"
        "2.00 await ") +
    kArcadiaShop +
    "/Contents/Content_Tab_Treasure/Content/ArcaneChestShopItem(Clone)/InfoButton\n"
    "2.50 tap 0 " +
    kArcadiaShop +
    "/Contents/Content_Tab_Treasure/Content/ArcaneChestShopItem(Clone)/InfoButton\n"
    "3.00 await UIPanelManager/UI Canvas/UGUI_Modal/Modal_Arcadia_Shop_Chest_Disclosure(Clone)/BuyButton\n"
    "3.50 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/Modal_Arcadia_Shop_Chest_Disclosure(Clone)/BuyButton\n"
    "4.00 await " +
    kConfirmPurchase + "\n4.50 tap 0 " + kConfirmPurchase + "\n";
constexpr long long kArcaneChestPrice = 30;

constexpr long long kZomblinPrice = 10;

// The sample event, live from an hour before the first start for a day; its doubler's first spin
// at the built-in price.
constexpr std::int64_t kFirstStart = 1'900'000'000;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
constexpr const char* kEventId = "evt_harvest_1";
constexpr long long kFirstSpinPrice = 170;
constexpr const char* kUpsell = "ModalDialog_LiveEvent_Upsell(Clone)";
constexpr const char* kDoubler = "ModalDialog_LiveEvent_DoubleItems(Clone)";
// The upsell closed (and confirmed), the doubler that follows spun once.
const std::string kSpinTheDoubler = std::string("1.00 await ") + kModal + kUpsell + "/CancelButton\n" + "1.50 tap 0 " +
                                    kModal + kUpsell + "/CancelButton\n" + "1.60 await " + kModal +
                                    "ModalDialogGeneric2Button(Clone)/ConfirmButton\n" + "2.10 tap 0 " + kModal +
                                    "ModalDialogGeneric2Button(Clone)/ConfirmButton\n" + "2.20 await " + kModal +
                                    kDoubler + "/SpinButton\n" + "2.70 tap 0 " + kModal + kDoubler + "/SpinButton\n";

Json HarvestEvent() {
  return host_test::SampleEventAt(kFirstStart - 2 * kHour, kFirstStart - kHour, kFirstStart + kDay);
}

long long Number(const Json& value) {
  if (value.is_string()) return std::stoll(value.get<std::string>());
  return value.is_number() ? value.get<long long>() : 0;
}

// The values of the sheet's row whose first value is `id`, by column name ("e:N" is N empty values).
std::map<std::string, std::string> SheetRow(const fs::path& sheet, const std::string& id) {
  std::istringstream lines(testing_support::ReadFileText(sheet));
  std::string line;
  std::getline(lines, line);
  std::vector<std::string> columns(static_cast<std::size_t>(std::stoi(line.substr(line.find(':') + 1))));
  for (std::string& column : columns) std::getline(lines, column);
  std::vector<std::string> values;
  std::map<std::string, std::string> found;
  const auto finish = [&] {
    if (!values.empty() && values.front() == id)
      for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) found[columns[i]] = values[i];
    values.clear();
  };
  while (std::getline(lines, line)) {
    if (line.rfind("ROW:", 0) == 0)
      finish();
    else if (line.rfind("d:", 0) == 0)
      values.push_back(line.substr(2));
    else if (line.rfind("e:", 0) == 0)
      values.resize(values.size() + std::stoul(line.substr(2)));
  }
  finish();
  return found;
}

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::CrmOffer:
      return "CrmOffer";
    case Kind::TabbedShop:
      return "TabbedShop";
    case Kind::ItemShop:
      return "ItemShop";
    case Kind::TimedShop:
      return "TimedShop";
    case Kind::TabbedTimedSlot:
      return "TabbedTimedSlot";
    case Kind::TowerContinue:
      return "TowerContinue";
    case Kind::ArcaneChest:
      return "ArcaneChest";
    case Kind::EventDoubler:
      return "EventDoubler";
  }
  return "?";
}

std::string RowName(const Row& row) {
  std::string name = KindName(row.kind) + "_";
  for (const char c : std::string(row.point)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

void PrintTo(const Row& row, std::ostream* out) {
  *out << RowName(row);
}

class GemSpendKillMatrix : public ::testing::TestWithParam<Row> {
 protected:
  ~GemSpendKillMatrix() override {
    if (m_events) m_events->Stop();
    m_services.reset();
    if (!HasFailure() && !std::getenv("ASHVALE_KEEP_HOST_DIR")) {
      std::error_code ignored;
      fs::remove_all(m_dir, ignored);
    }
  }

  // One start of the kind's place: its exit status, its log kept in the folder and its purchase's
  // lines kept for the failure messages. A buying start on a folder with no saved gems reads the
  // gems it began to play with.
  int Start(const std::string& killPoint, bool buy) {
    host_test::StoreTermsAccepted(m_data);
    std::vector<std::string> arguments{ASHVALE_EXECUTABLE,
                                       "--frames",
                                       std::to_string(buy ? m_buyFrames : 300),
                                       "--dt",
                                       m_dt,
                                       "--seed",
                                       m_seed,
                                       "--level",
                                       m_level,
                                       "--data-dir",
                                       m_data.string(),
                                       "--content",
                                       ASHVALE_CONTENT_DIR};
    if (m_services) {
      std::istringstream words(m_services->GameArguments());
      for (std::string word; words >> word;) arguments.push_back(word);
    }
    if (m_events) {
      m_events->SetClock(m_utc);
      m_events->QueueAnswer(loopback::EventServiceModule::ScriptedAnswer::WithData(HarvestEvent()));
      for (const std::string& word :
           {std::string("--event-server"), m_events->BaseUrl(), std::string("--time-endpoint"), m_events->TimeUrl(),
            std::string("--utc-start"), std::to_string(m_utc)})
        arguments.push_back(word);
      m_utc += kHour;
    }
    if (buy) {
      arguments.emplace_back("--script");
      arguments.push_back(m_script.string());
    }
    const std::string name = "start" + std::to_string(++m_starts) + (killPoint.empty() ? "" : "-" + killPoint);
    std::ofstream log(m_dir / (name + ".log"));
    m_lines += "-- " + name + "\n";
    const std::string playing = "Session: playing " + m_level + " ";
    return host_test::RunUntilKilledAt(arguments, killPoint, std::chrono::seconds(240), [&](const std::string& line) {
      log << line << '\n';
      if (buy && m_startGems < 0 && line.find(playing) != std::string::npos &&
          line.find("Premium ") != std::string::npos)
        m_startGems = std::stoll(line.substr(line.find("Premium ") + 8));
      for (const char* word : {"Session: playing", "Session: wallet", "Error", "touch script", "Shop", "shop",
                               "TreasureTower:", "EndOfEvent", "Offer"})
        if (line.find(word) != std::string::npos && line.find("Analytics:") == std::string::npos) {
          m_lines += line + "\n";
          break;
        }
    });
  }

  void StartServices() {
    m_services = std::make_unique<host_test::ShippedServices>(m_data);
    ASSERT_TRUE(m_services->Started()) << m_services->Output();
  }
  void WriteScript(const std::string& text) {
    m_script = m_dir / "buy.touch";
    host_test::WriteText(m_script, text);
  }
  Json Saved(const std::string& file) const {
    return Json::parse(host_test::StoredFile(m_data / "files" / "av_db.db", file), nullptr, false);
  }
  // The tabbed shop's items waiting in the saved baskets, and those handed out of one into the level.
  long long BasketItems() const {
    long long items = 0;
    const Json player = Saved("_playerData");
    if (player.is_object() && player.contains("64") && player["64"].contains("1"))
      for (const auto& [key, basket] : player["64"]["1"].items())
        items += basket.contains("1") ? static_cast<long long>(basket["1"].size()) : 0;
    return items + static_cast<long long>(
                       host_test::Count(host_test::StoredFile(m_data / "files" / "av_db.db", m_level), kBasketSource));
  }

  // ---- Each kind's first starts and purchase, and what its save holds of the grant ----

  // The gem offer waiting in the saved offer record, as a saved game between two runs would hold it
  // (as CRMOfferKillHost seeds it); the camp's load shows its dialog and the script taps Buy.
  void MakeCrmOffer() {
    m_script = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_crm_offer_buy.touch";
    m_price = kOfferPrice;
    ASSERT_EQ(Start("", false), 0) << m_lines;
    ashvale::AVCRMOffer offer;
    offer.Id = kOfferId;
    offer.ExperimentId = "av_kill_matrix_gems";
    offer.OfferType = "camp_entry_offer";
    offer.BundleId = "crm_offer_starter_pack";
    offer.Name = "Gem chest";
    offer.Currency = "gem";
    offer.Price = static_cast<std::int32_t>(kOfferPrice);
    offer.Duration = std::chrono::hours(24);
    offer.OfferedItems = {{kOfferChest, 0, 1}};
    offer.ShowCount = 1;
    offer.PurchaseCount = 1;
    offer.IsShowed = false;
    Json record = Saved(ashvale::SaveData_MockCRMOfferManagement::ID);
    ASSERT_TRUE(record.is_object()) << "the first start saved the offer record";
    record["3"] = nlohmann::ordered_json::array({offer.ToJson()}).dump();
    ASSERT_TRUE(host_test::SeedSavedFile(m_data, ashvale::SaveData_MockCRMOfferManagement::ID, record.dump()));
  }
  // The offer's chests in the camp; the offer is bought (and no longer running) exactly with them.
  long long CrmOfferGrants() const {
    const long long chests = static_cast<long long>(host_test::ObjectRecords(Saved("Level_Home"), kOfferChest));
    const Json record = Saved(ashvale::SaveData_MockCRMOfferManagement::ID);
    const auto lists = [&record](const char* key) {
      return record.is_object() && record.contains(key) && record[key].is_string() &&
             record[key].get<std::string>().find(kOfferId) != std::string::npos;
    };
    if (m_startGrants >= 0) {
      EXPECT_EQ(lists("0"), chests > m_startGrants) << "bought exactly with its chest: " << record.dump();
      EXPECT_EQ(lists("3"), chests == m_startGrants) << "running until bought: " << record.dump();
    }
    return chests;
  }

  // A new player with the services of scripts/run buys the grown dragon in the tabbed shop's eggs tab:
  // the first purchase of content/Scripts/camp_dragon_shrine_dragons.touch, which the kill ends.
  void MakeTabbedShop() {
    StartServices();
    m_script = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dragon_shrine_dragons.touch";
    m_seed = "5";
    m_price = kShopDragonPrice;
  }
  long long TabbedShopGrants() const { return BasketItems(); }

  // Without the tabbed shop's variant the shop window sells the same dragon on its egg tab.
  void MakeItemShop() {
    WriteScript(kBuyFromTheEggTab);
    m_price = kShopDragonPrice;
  }
  // The grown dragons on the camp's board as the purchase saved it, and those owned, which is where
  // the next start keeps a dragon from the board.
  long long ItemShopGrants() const {
    long long dragons = static_cast<long long>(host_test::ObjectRecords(Saved("Level_Home"), kShopDragon));
    const Json owned = Saved("_ownedMonsters");
    if (owned.is_object() && owned.contains("0"))
      for (const auto& [id, dragon] : owned["0"].items()) dragons += dragon.value("1", "") == kShopDragon ? 1 : 0;
    return dragons;
  }

  // The camp's first start makes the timed slots; the second, on which the daily quest switches on,
  // draws the day's stock that later starts keep. The third paid slot is bought at its sheet price,
  // in the shop window or (with the services of scripts/run, whose A/B test server offers the tabbed
  // shop) in the tabbed shop's Vavu tab.
  void MakeTimedShop() {
    ASSERT_EQ(Start("", false), 0) << m_lines;
    ASSERT_EQ(Start("", false), 0) << m_lines;
    const auto player = nlohmann::ordered_json::parse(
        host_test::StoredFile(m_data / "files" / "av_db.db", "_playerData"), nullptr, false);
    ASSERT_TRUE(player.is_object() && player.contains("55") && player["55"].contains("8")) << m_lines;
    ASSERT_EQ(player["55"]["8"].size(), 4u) << "a slot per tier: " << player["55"]["8"].dump();
    const auto& slot = std::next(player["55"]["8"].begin(), 2).value();
    m_slot = slot.value("0", "");
    m_slotObject = slot.value("1", "");
    const auto sheet = SheetRow(fs::path(ASHVALE_CONTENT_DIR) / "Data" / "_Data_TimedShop.txt", m_slot);
    ASSERT_EQ(sheet.count("Currency") ? sheet.at("Currency") : "", "Premium") << m_slot << " is sold for gems";
    m_price = std::stoll(sheet.at("Base_Cost")) + std::stoll(sheet.at("Cost_Increment")) * slot.value("3", 0);
    WriteScript(GetParam().kind == Kind::TabbedTimedSlot ? kBuyTheThirdTabbedSlot : kBuyTheThirdSlot);
  }
  void MakeTabbedTimedSlot() {
    StartServices();
    MakeTimedShop();
  }
  // The slot's saved purchases, each saved with its object: in the camp, or in the tabbed shop's
  // basket (or the orb it was handed out in).
  long long HandedOut() const {
    return GetParam().kind == Kind::TabbedTimedSlot
               ? BasketItems()
               : static_cast<long long>(host_test::ObjectRecords(Saved("Level_Home"), m_slotObject));
  }
  long long TimedShopGrants() const {
    const Json player = Saved("_playerData");
    const long long bought =
        player.is_object() && player.contains("55") && player["55"].contains("8") && player["55"]["8"].contains(m_slot)
            ? player["55"]["8"][m_slot].value("3", 0LL)
            : 0;
    if (m_startGrants >= 0)
      EXPECT_EQ(HandedOut() - m_startObjects, bought - m_startGrants) << "the object with the count";
    return bought;
  }

  // A new player with the services of scripts/run, on a run whose third floor holds a zomblin, pays
  // the gems to go on (content/Scripts/camp_treasure_tower_zomblin_pay.touch).
  void MakeTowerContinue() {
    StartServices();
    m_script = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_treasure_tower_zomblin_pay.touch";
    m_seed = "20";
    m_dt = "0.1";
    m_buyFrames = 900;
    m_price = kZomblinPrice;
  }
  // The zomblins paid off in the tower's run.
  long long TowerContinueGrants() const {
    const Json tower = Saved(ashvale::SaveData_TreasureTower::ID);
    return tower.is_object() && tower.contains("2") ? Number(tower["2"].value("7", Json(0))) : 0;
  }

  // The realm unlocked in the camp, then a first entry that plays content/Scripts/arcadia_shop.touch
  // in this program (its arcane fog C is touched where it is drawn: no board cell), which opens the
  // realm's shop and buys a chest; the next entry buys another.
  void MakeArcaneChest() {
    StartServices();
    m_level = "Level_Arcadia";
    m_seed = "5";
    m_dt = "0.1";
    m_price = kArcaneChestPrice;
    ASSERT_TRUE(host_test::UnlockArcadiaInTheCamp(m_data, m_services->GameArguments(), m_dir / "camp.log"))
        << testing_support::ReadFileText(m_dir / "camp.log.visit");
    const Json opened = host_test::InAChildProcess(m_dir / "realm.json", [this] { return OpenTheRealmsShop(); });
    ASSERT_TRUE(opened.is_object() && opened.value("exit", -1) == 0 && opened.value("open", false))
        << (opened.is_object() ? opened.value("log", "") : "");
    WriteScript(kBuyAnArcaneChest);
  }
  Json OpenTheRealmsShop() const {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = 600;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Arcadia";
    host_test::PointAtServices(options, m_services->GameArguments());
    // The realm's first entry brings the season's intro after the realm's tip.
    options.touchScript = host_test::ShippedScriptClosingSeasonIntro("arcadia_shop.touch", m_dir, 1.5);
    bool touched = false, pressed = false;
    options.beforeFrame = [&](int) {
      platform::Engine* engine = platform::Engine::Current();
      ashvale::Game* game = ashvale::Game::Instance();
      if (!engine) return;
      if (pressed) {
        engine->input().Release(0);
        pressed = false;
      }
      if (touched || !game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
      if (engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
      const ashvale::Board* board = game->CurrentLevel()->GetBoard();
      const ashvale::FogMap* fog = board ? board->GetFogMap() : nullptr;
      const ashvale::BaseFogArea* c = fog ? fog->GetFogArea(ashvale::FogGroupID::Arcane_Fog_C) : nullptr;
      const platform::Camera* camera = platform::Camera::Main();
      if (!c || !c->Goal() || !c->Goal()->FogGoalComplete() || !c->AreaObject() || !camera) return;
      const platform::Vector3 world = c->AreaObject()->DrawnObjectPosition();
      const platform::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
      engine->input().PressAt(0, {screen.x, screen.y});
      touched = pressed = true;
    };
    const int exit = host_test::RunHostTermsAccepted(options);
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    return Json{{"exit", exit}, {"open", log.Contains("Arcadia: the shop is open")}, {"log", text}};
  }
  long long ArcaneChestGrants() const { return BasketItems(); }

  // The sample event live at a first start, its record then holding four of its six tiers' points
  // (as EndOfEventHost gives them); two days later, past its end, the upsell is closed and the
  // doubler spun.
  void MakeEventDoubler() {
    m_events = std::make_unique<loopback::EventServiceModule>(loopback::EventServiceModule::Options{
        fs::path(ASHVALE_CONTENT_DIR) / "LiveEvents", host_test::EventSecretOfTheContent()});
    ASSERT_TRUE(m_events->Start("127.0.0.1", 0));
    m_utc = kFirstStart;
    ASSERT_EQ(Start("", false), 0) << m_lines;
    auto player = nlohmann::ordered_json::parse(host_test::StoredFile(m_data / "files" / "av_db.db", "_playerData"),
                                                nullptr, false);
    ASSERT_TRUE(player.is_object() && player.contains("33") && player["33"].contains(kEventId)) << m_lines;
    auto& record = player["33"][kEventId];
    ASSERT_EQ(record["9"].size(), 6u) << record.dump();
    auto points = record["9"]["3"];
    if (record["1"].is_string() && !points.is_string()) points = points.dump();
    if (record["1"].is_number() && points.is_string()) points = std::stoll(points.get<std::string>());
    record["1"] = points;
    ASSERT_TRUE(host_test::SeedSavedFile(m_data, "_playerData", player.dump()));
    m_utc = kFirstStart + 2 * kDay;
    m_price = kFirstSpinPrice;
    WriteScript(kSpinTheDoubler);
  }
  // The doubler's spins saved in the event's record.
  long long EventDoublerGrants() const {
    const Json player = Saved("_playerData");
    if (!player.is_object() || !player.contains("33") || !player["33"].contains(kEventId)) return 0;
    return Number(player["33"][kEventId].value("34", Json(0)));
  }

  long long Grants() const {
    switch (GetParam().kind) {
      case Kind::CrmOffer:
        return CrmOfferGrants();
      case Kind::TabbedShop:
        return TabbedShopGrants();
      case Kind::ItemShop:
        return ItemShopGrants();
      case Kind::TimedShop:
      case Kind::TabbedTimedSlot:
        return TimedShopGrants();
      case Kind::TowerContinue:
        return TowerContinueGrants();
      case Kind::ArcaneChest:
        return ArcaneChestGrants();
      case Kind::EventDoubler:
        return EventDoublerGrants();
    }
    return -1;
  }

  // The save after a start: granted once if the kill came after the save set, else not at all, and
  // the gems the buying start began with, down by the price exactly then.
  void Check(const char* when, bool granted) const {
    SCOPED_TRACE(when);
    const long long grants = Grants() - m_startGrants;
    EXPECT_EQ(grants, granted ? 1 : 0) << m_lines;
    EXPECT_EQ(host_test::ReadStore(m_data).gems, m_startGems - grants * m_price)
        << "charged exactly with the saved grant\n"
        << m_lines;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-gem-spend-kill");
  const fs::path m_data = m_dir / "data";
  std::string m_level = "Level_Home";
  std::string m_seed = "7";
  std::string m_dt = "0.05";
  int m_buyFrames = 600;
  fs::path m_script;
  long long m_price = 0;
  // The saved gems before the buying start; with none saved yet, the wallet's as it began to play.
  long long m_startGems = -1;
  long long m_startGrants = -1;  // the grants saved before it
  long long m_startObjects = 0;
  std::string m_slot, m_slotObject;
  std::int64_t m_utc = 0;
  int m_starts = 0;
  std::unique_ptr<host_test::ShippedServices> m_services;
  std::unique_ptr<loopback::EventServiceModule> m_events;
  std::string m_lines;
};

TEST_P(GemSpendKillMatrix, TheGemsAreChargedExactlyWhenTheGrantIsSavedAndBothOnce) {
  const Row row = GetParam();
  fs::create_directories(m_data);
  switch (row.kind) {
    case Kind::CrmOffer:
      MakeCrmOffer();
      break;
    case Kind::TabbedShop:
      MakeTabbedShop();
      break;
    case Kind::ItemShop:
      MakeItemShop();
      break;
    case Kind::TimedShop:
      MakeTimedShop();
      break;
    case Kind::TabbedTimedSlot:
      MakeTabbedTimedSlot();
      break;
    case Kind::TowerContinue:
      MakeTowerContinue();
      break;
    case Kind::ArcaneChest:
      MakeArcaneChest();
      break;
    case Kind::EventDoubler:
      MakeEventDoubler();
      break;
  }
  if (HasFatalFailure()) return;
  m_startGrants = Grants();
  m_startGems = host_test::ReadStore(m_data).gems;
  if (row.kind == Kind::TimedShop || row.kind == Kind::TabbedTimedSlot) m_startObjects = HandedOut();

  const int status = Start(row.point, true);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the purchase reached " << row.point << " (status " << status << ")\n"
      << m_lines;
  ASSERT_GE(m_startGems, m_price) << "the buying start could pay\n" << m_lines;
  const bool granted = AfterTheSave(row.point);
  Check("after the kill", granted);
  ASSERT_EQ(Start("", false), 0) << m_lines;
  Check("after the next start", granted);
  ASSERT_EQ(Start("", false), 0) << m_lines;
  Check("after the last start", granted);
}

std::vector<Row> Rows() {
  return {
      {Kind::CrmOffer, "crm_offer_gems_granted"},
      {Kind::CrmOffer, "crm_offer_gems_saved"},
      {Kind::TabbedShop, "shop_v2.charged"},
      {Kind::TabbedShop, "shop_v2.saved"},
      {Kind::ItemShop, "item_shop.charged"},
      {Kind::ItemShop, "item_shop.counted"},
      {Kind::ItemShop, "item_shop.saved"},
      {Kind::TimedShop, "timed_shop.charged"},
      {Kind::TimedShop, "timed_shop.counted"},
      {Kind::TimedShop, "timed_shop.saved"},
      {Kind::TabbedTimedSlot, "shop_v2.charged"},
      {Kind::TabbedTimedSlot, "shop_v2.saved"},
      {Kind::TowerContinue, "treasure_tower.continue_charged"},
      {Kind::TowerContinue, "treasure_tower.continue_saved"},
      {Kind::ArcaneChest, "shop_v2.charged"},
      {Kind::ArcaneChest, "shop_v2.saved"},
      {Kind::EventDoubler, "event_doubler.charged"},
      {Kind::EventDoubler, "event_doubler.granted"},
      {Kind::EventDoubler, "event_doubler.saved"},
  };
}

INSTANTIATE_TEST_SUITE_P(Rows, GemSpendKillMatrix, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return RowName(info.param); });

}  // namespace
