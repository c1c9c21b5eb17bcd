// Every paid kind against a kill. A real-money kind (bought in the camp, or in the live event's level
// through its offer) is bought by a separate host process through the scripted partner store, which
// is killed (SIGKILL) at one point of the store's purchase (the partner's result reached the main
// thread, the grant was made, the grant's save set was written, the goods were confirmed), or quits
// cleanly while the partner's answer is still to come; the partner keeps every unconfirmed result
// and delivers it again at the next start. After every start the save holds the grant exactly when
// the ledger holds its order granted, and no order left the partner's unconfirmed results before its
// grant was saved; at the end the one payment is granted once, saved once and confirmed. A kind paid
// with gems (the dragon shrine's chest, the live event's paid gacha spin) is killed after its charge
// or after its one save set: the saved gems are down by the price exactly when the grant is saved,
// never twice. One row a kind and point, each on a data folder of its own, with two more starts
// without a purchase after the buying one.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "DragonShrineReached.h"
#include "EventServiceModule.h"
#include "KilledRun.h"
#include "SampleEvent.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "StoreHost.h"
#include "TermsAccepted.h"
#include "app/AVCRMOffer.h"
#include "features/daily/DragonShrineFeature.h"
#include "features/liveevents/QVEventGacha.h"
#include "game/shop/BillingYuvaKit.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ashvale::BillingYuvaKit;

enum class Kind { GemPack, GoldPass, DailyPass, CrmOffer, EventOffer, ShrineChest, EventGacha };

// Kinds paid for through the partner store; the others are paid with gems.
bool RealMoney(Kind kind) { return kind != Kind::ShrineChest && kind != Kind::EventGacha; }

// A kill point of the purchase; empty: no kill, the partner answers after the run has quit.
struct Row {
  Kind kind;
  const char* point;
};

constexpr int kMediumPackGems = 450;
constexpr int kDailyPassGems = 50;  // the first day's gems, paid with the pass
constexpr int kDailyPassDays = 30;
// The offer's dragon, the starter offer's: a grown dragon of 5 dragon power (a new camp's one dragon).
constexpr const char* kOfferDragon = "Dragon_Crimson_1";
constexpr int kOfferDragonPower = 5;
constexpr const char* kOfferChest = "Chest_Red_1";
constexpr const char* kOfferId = "kill_matrix_starter";

// The live event's level, where the sample event's offer (its key names the small gem pack) and its
// gacha are met.
constexpr const char* kEventLevel = "Level_Event_Harvest_1";
constexpr int kSmallPackGems = 80;
constexpr const char* kEventOfferButton = "InLevel_UI/HUD_EventOfferButton(Clone)/EventOffer/OfferButton";
constexpr const char* kEventOfferDialog = "UIPanelManager/UI Root/NGUI_Modal/ModalEventOffer(Clone)";

// The gacha's containers, and the price of its small spin.
constexpr const char* kGachaContainers = "Harvest_Gacha_Basket";
constexpr long long kSmallSpin = 5;
constexpr const char* kGachaScreen = "UIPanelManager/UI Root/NGUI_Modal/ModalGachaShop(Clone)";
constexpr const char* kGachaButton = "InLevel_UI/GachaButton";
constexpr const char* kConfirmPurchase =
    "UIPanelManager/UI Root/NGUI_Modal/ModalDialogConfirmPurchase(Clone)/ConfirmButton";

// The dragon shrine's first chest, in the camp, and its price.
constexpr const char* kShrineChest = "\"DragonShrine_Chest_1\"";
constexpr long long kShrineChestPrice = 150;

// The medium pack from the camp's gem button, after closing the bought-gems dialog a start may show.
constexpr const char* kBuyGemPack =
    "0.50 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalDialogBoughtGems(Clone)/CloseButton\n"
    "1.50 tap 0 InLevel_UI/Bar_Premium/Button\n"
    "2.00 await UIPanelManager/UI Root/NGUI_Modal/Modal_Premium_Shop(Clone)/Grid/Pack_gems_medium/Button\n"
    "2.50 tap 0 UIPanelManager/UI Root/NGUI_Modal/Modal_Premium_Shop(Clone)/Grid/Pack_gems_medium/Button\n";

// The daily gem pass from the same shop, through its confirmation.
constexpr const char* kBuyDailyPass =
    "0.50 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalDailyPassCollect_UGUI(Clone)/OkayButton\n"
    "1.50 tap 0 InLevel_UI/Bar_Premium/Button\n"
    "2.00 await UIPanelManager/UI Root/NGUI_Modal/Modal_Premium_Shop(Clone)/Grid/Pack_daily_pass_30/Button\n"
    "2.50 tap 0 UIPanelManager/UI Root/NGUI_Modal/Modal_Premium_Shop(Clone)/Grid/Pack_daily_pass_30/Button\n"
    "3.00 await UIPanelManager/UI Canvas/UGUI_Modal/ModalConfirmDailyPass_UGUI(Clone)/OkayButton\n"
    "3.50 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalConfirmDailyPass_UGUI(Clone)/OkayButton\n";

fs::path ContentScript(const char* name) {
  return fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / name;
}

// The money offer as the offer service keeps it before its first showing: the camp's load shows its
// dialog, whose Buy pays the starter pack's price through the partner.
nlohmann::ordered_json MoneyOffer() {
  ashvale::AVCRMOffer offer;
  offer.Id = kOfferId;
  offer.ExperimentId = "av_kill_matrix_starter";
  offer.OfferType = "camp_entry_offer";
  offer.BundleId = "crm_offer_starter_pack";
  offer.Name = "Starter Pack";
  offer.Currency = "CNY";
  offer.Price = 6;
  offer.Duration = std::chrono::hours(24);
  offer.OfferedItems = {{kOfferDragon, 4, 1}, {kOfferChest, 0, 1}};
  offer.ShowCount = 1;
  offer.PurchaseCount = 1;
  offer.IsShowed = false;
  return offer.ToJson();
}

nlohmann::json ParsedFile(const fs::path& data, const std::string& file) {
  return nlohmann::json::parse(host_test::StoredFile(data / "files" / "av_db.db", file), nullptr, false);
}

bool Lists(const nlohmann::json& record, const char* key, const std::string& part) {
  return record.is_object() && record.contains(key) && record[key].is_string() &&
         record[key].get<std::string>().find(part) != std::string::npos;
}

// The offer's objects (by prefab, made for the offer: key "29" names it) in a saved level file: on
// the board, and inside another object's loot (an orb's or a chest's, key "11").
void CountOfferObjects(const nlohmann::json& node, const std::string& prefab, bool inLoot, std::size_t* board,
                       std::size_t* loot) {
  if (node.is_object()) {
    const auto name = node.find("1");
    const auto source = node.find("29");
    if (name != node.end() && *name == prefab && source != node.end() && *source == kOfferId)
      ++*(inLoot ? loot : board);
    for (const auto& [key, child] : node.items()) CountOfferObjects(child, prefab, inLoot || key == "11", board, loot);
  } else if (node.is_array()) {
    for (const nlohmann::json& child : node) CountOfferObjects(child, prefab, inLoot, board, loot);
  }
}

// What a data folder's save holds of the offer's goods.
struct Camp {
  std::size_t dragons = 0;       // entries of "_ownedMonsters"
  std::size_t boardDragons = 0;  // the offer's dragon as a board object of the camp's file
  std::size_t lootDragons = 0;   // the offer's dragon still inside an object's loot there
  std::size_t chests = 0;        // the offer's chest in the camp's file, on the board or in a loot
  long long power = -1;          // the saved home stats' dragon power
};

Camp ReadCamp(const fs::path& data) {
  Camp camp;
  const nlohmann::json owned = ParsedFile(data, "_ownedMonsters");
  if (owned.is_object() && owned.contains("0") && owned["0"].is_object()) camp.dragons = owned["0"].size();
  const nlohmann::json level = ParsedFile(data, "Level_Home");
  CountOfferObjects(level, kOfferDragon, false, &camp.boardDragons, &camp.lootDragons);
  CountOfferObjects(level, kOfferChest, false, &camp.chests, &camp.chests);
  const nlohmann::json stats = ParsedFile(data, "_homeStats");
  if (stats.is_object()) camp.power = stats.value("0", -1LL);
  return camp;
}

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::GemPack:
      return "GemPack";
    case Kind::GoldPass:
      return "GoldPass";
    case Kind::DailyPass:
      return "DailyPass";
    case Kind::CrmOffer:
      return "CrmOfferDragon";
    case Kind::EventOffer:
      return "EventOffer";
    case Kind::ShrineChest:
      return "ShrineChest";
    case Kind::EventGacha:
      return "EventGacha";
  }
  return "?";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string PointName(const char* point) {
  const std::string name = point;
  if (name.empty()) return "QuitBeforeTheAnswer";
  if (name == BillingYuvaKit::kResultKillPoint) return "KilledAtResult";
  if (name == BillingYuvaKit::kGrantedKillPoint) return "KilledAtGranted";
  if (name == BillingYuvaKit::kSavedKillPoint) return "KilledAtSaved";
  if (name == BillingYuvaKit::kConfirmedKillPoint) return "KilledAtConfirmed";
  if (EndsWith(name, "charged")) return "KilledAtCharged";
  if (EndsWith(name, "saved")) return "KilledAtSaved";
  return "Unknown";
}

void PrintTo(const Row& row, std::ostream* out) {
  *out << KindName(row.kind) << " " << PointName(row.point);
}

class RealMoneyKillMatrix : public ::testing::TestWithParam<Row> {
 protected:
  void TearDown() override {
    if (HasFailure())
      std::printf("The starts' store lines (their logs are in %s):\n%s", m_dir.c_str(), m_storeLines.c_str());
  }

  ~RealMoneyKillMatrix() override {
    if (m_events) m_events->Stop();
    m_services.reset();
    if (!HasFailure() && !std::getenv("ASHVALE_KEEP_HOST_DIR")) {
      std::error_code ignored;
      fs::remove_all(m_dir, ignored);
    }
  }

  // One start of the camp: its exit status, its log kept in the folder and its store lines kept for
  // the failure messages.
  int Start(const std::string& killPoint, bool buy) {
    host_test::StoreTermsAccepted(m_data);
    std::vector<std::string> arguments{ASHVALE_EXECUTABLE,
                                       "--frames",
                                       std::to_string(buy ? m_buyFrames : m_frames),
                                       "--dt",
                                       "0.05",
                                       "--seed",
                                       "5",
                                       "--level",
                                       m_level,
                                       "--data-dir",
                                       m_data.string(),
                                       "--content",
                                       ASHVALE_CONTENT_DIR,
                                       "--partner",
                                       m_partner.string()};
    if (m_services) {
      std::istringstream words(m_services->GameArguments());
      for (std::string word; words >> word;) arguments.push_back(word);
    }
    if (m_events)
      for (const std::string& word : {std::string("--event-server"), m_events->BaseUrl(),
                                      std::string("--time-endpoint"), m_events->TimeUrl()})
        arguments.push_back(word);
    if (buy) {
      arguments.emplace_back("--script");
      arguments.push_back(m_script.string());
    }
    const std::string name = "start" + std::to_string(++m_starts) + (killPoint.empty() ? "" : "-" + killPoint);
    std::ofstream log(m_dir / (name + ".log"));
    m_storeLines += "-- " + name + "\n";
    return host_test::RunUntilKilledAt(arguments, killPoint, std::chrono::seconds(240), [&](const std::string& line) {
      log << line << '\n';
      for (const char* word : {"Billing", "[Season]", "offer", "Offer", "[PartnerSDK]", "Error", "touch script",
                               "Dragon Shrine", "Gacha", "gacha"})
        if (line.find(word) != std::string::npos && line.find("Analytics:") == std::string::npos) {
          m_storeLines += line + "\n";
          break;
        }
    });
  }

  // ---- Each kind's folder, partner and purchase script, and its first starts ----

  void MakeGemPack() {
    m_script = m_dir / "buy_gem_pack.touch";
    std::ofstream(m_script) << kBuyGemPack;
    m_buyFrames = 1500;
    ASSERT_EQ(Start("", false), 0);
  }

  // The season comes from the game server: the shipped services run for all of the row's starts. The
  // first start loads and starts the season; the purchase is the second entry's, with the daily
  // quest on.
  void MakeGoldPass() {
    m_services = std::make_unique<host_test::ShippedServices>(m_data);
    ASSERT_TRUE(m_services->Started()) << m_services->Output();
    m_script = ContentScript("camp_royal_pass_gold_pass.touch");
    m_buyFrames = 700;
    ASSERT_EQ(Start("", false), 0);
    const nlohmann::json progress = ParsedFile(m_data, "RoyalPass");
    ASSERT_TRUE(progress.is_object()) << "the first start saved the season's progress";
  }

  void MakeDailyPass() {
    m_script = m_dir / "buy_daily_pass.touch";
    std::ofstream(m_script) << kBuyDailyPass;
    m_buyFrames = 900;
    ASSERT_EQ(Start("", false), 0);
    ASSERT_TRUE(host_test::SavedDailyPass(m_data).is_null());
  }

  // The money offer waiting in the saved offer record, as a saved game between two runs would hold it.
  void MakeCrmOffer() {
    m_script = ContentScript("camp_crm_offer_buy.touch");
    m_buyFrames = 400;
    ASSERT_EQ(Start("", false), 0);
    nlohmann::json record = ParsedFile(m_data, ashvale::SaveData_MockCRMOfferManagement::ID);
    ASSERT_TRUE(record.is_object()) << "the first start saved the offer record";
    record["3"] = nlohmann::ordered_json::array({MoneyOffer()}).dump();
    ASSERT_TRUE(host_test::SeedSavedFile(m_data, ashvale::SaveData_MockCRMOfferManagement::ID, record.dump()));
    m_startCamp = ReadCamp(m_data);
    ASSERT_GT(m_startCamp.dragons, 0u) << "a new camp has a dragon";
    ASSERT_GT(m_startCamp.power, 0);
  }

  // The event service on this machine serves the events of `events` for all of the row's starts.
  void ServeEvents(const fs::path& events) {
    m_events = std::make_unique<loopback::EventServiceModule>(
        loopback::EventServiceModule::Options{events, host_test::EventSecretOfTheContent()});
    ASSERT_TRUE(m_events->Start("127.0.0.1", 0));
    m_level = kEventLevel;
  }

  // The sample event served as shipped: in its level the offer's HUD button opens the offer's
  // dialog, whose buy button pays for the offer's pack through the partner. The offer's key names the
  // small gem pack of the catalogue, which is what the purchase grants.
  void MakeEventOffer() {
    ServeEvents(fs::path(ASHVALE_CONTENT_DIR) / "LiveEvents");
    if (HasFatalFailure()) return;
    m_script = m_dir / "buy_event_offer.touch";
    const std::string dialog(kEventOfferDialog);
    std::ofstream(m_script) << "0.50 await " << kEventOfferButton << "\n1.00 tap 0 " << kEventOfferButton
                            << "\n1.10 await " << dialog << "/BuyButton\n1.60 tap 0 " << dialog << "/BuyButton\n";
    m_buyFrames = 600;
    ASSERT_EQ(Start("", false), 0);
  }

  // A new camp with the services of scripts/run played to the shrine's first reward; the next start
  // buys its chest (content/Scripts/camp_dragon_shrine_chest.touch).
  void MakeShrineChest() {
    m_services = std::make_unique<host_test::ShippedServices>(m_data);
    ASSERT_TRUE(m_services->Started()) << m_services->Output();
    ASSERT_TRUE(host_test::ReachTheDragonShrine(m_data, *m_services, m_dir / "reach.log"))
        << "the shrine's first reward was reached; see " << (m_dir / "reach.log");
    m_script = ContentScript("camp_dragon_shrine_chest.touch");
    m_buyFrames = 1200;
    m_price = kShrineChestPrice;
  }

  // The sample event served with its gacha unlocked from the first point (the shipped event unlocks
  // it at 2000 points, hundreds of merges in its level): a first start's merge earns the points, the
  // gacha's screen opens by itself and takes the free spin; the purchase is a paid small spin from
  // the level HUD's gacha button, through its confirmation.
  void MakeEventGacha() {
    const fs::path events = m_dir / "events";
    fs::create_directories(events);
    std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "LiveEvents" / "Event_Harvest_1.json");
    nlohmann::json record = nlohmann::json::parse(in);
    record["CustomParameters"]["gachaProgressUnlockThreshold"] = 1;
    std::ofstream(events / "Event_Harvest_1.json") << record.dump(2);
    ServeEvents(events);
    if (HasFatalFailure()) return;
    const std::string screen(kGachaScreen);
    const fs::path freeSpin = m_dir / "free_spin.touch";
    host_test::WriteText(freeSpin, "1.00 await InLevel_UI/EventProgressBar\n"
                               "3.00 press 0 1 1\n3.10 move 0 1 2\n3.20 move 0 2 3\n3.30 move 0 3 4\n"
                               "3.40 move 0 3 4\n3.60 release 0\n"
                               "4.00 await " + screen + "/SmallGacha\n"
                               "5.00 tap 0 " + screen + "/SmallGacha\n");
    const fs::path paid = m_dir / "paid_spin.touch";
    host_test::WriteText(paid, std::string("1.00 await ") + kGachaButton + "\n1.50 tap 0 " + kGachaButton +
                                       "\n2.00 await " + screen + "/SmallGacha\n2.50 tap 0 " + screen +
                                       "/SmallGacha\n3.00 await " + kConfirmPurchase + "\n3.50 tap 0 " +
                                       kConfirmPurchase + "\n");
    m_frames = m_buyFrames = 300;
    m_price = kSmallSpin;
    m_script = freeSpin;
    ASSERT_EQ(Start("", true), 0);
    m_script = paid;
    ASSERT_EQ(GachaContainers(), 1u) << "the free spin's container";
  }

  // ---- What each kind's save holds of its grant: how many times it was granted ----

  long long GemPackGrants() const {
    const long long gained = host_test::ReadStore(m_data).gems - m_start.gems;
    EXPECT_EQ(gained % kMediumPackGems, 0) << "the saved gems are whole packs: +" << gained;
    return gained / kMediumPackGems;
  }

  long long GoldPassGrants() const {
    const nlohmann::json progress = ParsedFile(m_data, "RoyalPass");
    EXPECT_TRUE(progress.is_object()) << "the season's progress is saved";
    EXPECT_EQ(host_test::ReadStore(m_data).gems, m_start.gems) << "the gold pass gives no gems";
    return progress.is_object() && progress.value("1", false) ? 1 : 0;
  }

  long long DailyPassGrants() const {
    const long long gained = host_test::ReadStore(m_data).gems - m_start.gems;
    const nlohmann::json pass = host_test::SavedDailyPass(m_data);
    EXPECT_EQ(gained % kDailyPassGems, 0) << "the saved gems are whole first days: +" << gained;
    EXPECT_EQ(pass.is_object(), gained != 0) << "the pass is saved with its first day's gems: " << pass.dump();
    if (pass.is_object()) {
      EXPECT_EQ(pass.value("1", 0), kDailyPassDays) << pass.dump();
      EXPECT_EQ(pass.value("2", 0), 1) << "one day collected: " << pass.dump();
      EXPECT_EQ(pass.value("3", 0), kDailyPassDays - 1) << pass.dump();
    }
    return gained / kDailyPassGems;
  }

  // The offer's dragons saved anywhere: each is owned (in "_ownedMonsters", beyond the start's
  // dragons) or, when the grant came before the camp had loaded (a result delivered again at a
  // start), waits in the bring-home orb on the camp's board; never also a board object of the camp's
  // file. The chest came with each, the home stats count the owned dragons' power and the offer is
  // bought and ended exactly when it was granted.
  long long CrmOfferGrants() const {
    const Camp camp = ReadCamp(m_data);
    const long long owned = static_cast<long long>(camp.dragons) - static_cast<long long>(m_startCamp.dragons);
    const long long dragons = owned + static_cast<long long>(camp.boardDragons + camp.lootDragons);
    EXPECT_EQ(camp.boardDragons, 0u) << "the bought dragon is saved as an owned dragon, not as a board object";
    EXPECT_EQ(static_cast<long long>(camp.chests), dragons) << "the chest is saved with the dragon";
    EXPECT_EQ(camp.power - m_startCamp.power, owned * kOfferDragonPower) << "the saved home stats' dragon power";
    const nlohmann::json record = ParsedFile(m_data, ashvale::SaveData_MockCRMOfferManagement::ID);
    EXPECT_EQ(Lists(record, "0", kOfferId), dragons > 0) << "bought with its grant: " << record.dump();
    if (dragons > 0) EXPECT_FALSE(Lists(record, "3", kOfferId)) << "the bought offer ended: " << record.dump();
    return dragons;
  }

  // The offer's pack: the small pack's gems, whole packs.
  long long EventOfferGrants() const {
    const long long gained = host_test::ReadStore(m_data).gems - m_start.gems;
    EXPECT_EQ(gained % kSmallPackGems, 0) << "the saved gems are whole packs: +" << gained;
    return gained / kSmallPackGems;
  }

  // The shrine's chests standing in the saved camp, each bought with the shrine's record.
  long long ShrineChestGrants() const {
    const long long chests = static_cast<long long>(
        host_test::CountLines(host_test::StoredFile(m_data / "files" / "av_db.db", "Level_Home"), kShrineChest));
    const nlohmann::json player = ParsedFile(m_data, "_playerData");
    const nlohmann::json shrine = player.is_object() && player.contains("79") ? player["79"] : nlohmann::json();
    EXPECT_EQ(shrine.is_object() ? shrine.value("5", 0LL) : 0LL, chests)
        << "the shrine's record counts the saved chests: " << shrine.dump();
    return chests;
  }

  std::size_t GachaContainers() const {
    return host_test::ObjectRecords(ParsedFile(m_data, kEventLevel), kGachaContainers, true);
  }

  long long Grants() const {
    switch (GetParam().kind) {
      case Kind::GemPack:
        return GemPackGrants();
      case Kind::GoldPass:
        return GoldPassGrants();
      case Kind::DailyPass:
        return DailyPassGrants();
      case Kind::CrmOffer:
        return CrmOfferGrants();
      case Kind::EventOffer:
        return EventOfferGrants();
      case Kind::ShrineChest:
        return ShrineChestGrants();
      case Kind::EventGacha:
        return static_cast<long long>(GachaContainers());
    }
    return -1;
  }

  // A gem kind's save after a start: granted once when the kill came after its save set, else not
  // at all, and the saved gems down by the price exactly with each saved grant.
  void CheckGems(const char* when, bool granted) const {
    SCOPED_TRACE(when);
    const long long grants = Grants() - m_startGrants;
    EXPECT_EQ(grants, granted ? 1 : 0) << "granted once exactly when the kill came after the save set";
    EXPECT_EQ(host_test::ReadStore(m_data).gems, m_start.gems - grants * m_price) << "charged exactly with the grant";
  }

  // What a save holds after a start: the grant exactly when the ledger holds its order granted, and
  // every order the partner no longer holds unconfirmed granted in the saved ledger.
  host_test::StoreState Check(const char* when) const {
    SCOPED_TRACE(when);
    const host_test::StoreState store = host_test::ReadStore(m_data);
    EXPECT_EQ(store.payments, 1u) << "the partner was paid once";
    EXPECT_LE(store.orders.size(), 1u);
    EXPECT_EQ(Grants(), static_cast<long long>(store.Granted())) << "the save holds the grant with its order";
    std::size_t confirmedAndGranted = 0;
    for (const auto& [id, state] : store.orders) {
      if (std::find(store.unconfirmed.begin(), store.unconfirmed.end(), id) != store.unconfirmed.end()) continue;
      EXPECT_EQ(state, 1) << id << " was confirmed before its grant was saved";
      confirmedAndGranted += state == 1 ? 1 : 0;
    }
    EXPECT_EQ(confirmedAndGranted, store.payments - std::min(store.payments, store.unconfirmed.size()))
        << "every confirmed order is granted in the saved ledger";
    return store;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-real-money-kill");
  const fs::path m_data = m_dir / "data";
  const fs::path m_partner = m_dir / "partner.json";
  fs::path m_script;
  std::string m_level = "Level_Home";
  int m_frames = 600;
  int m_buyFrames = 600;
  long long m_price = 0;          // a gem kind's price
  long long m_startGrants = 0;    // a gem kind's grants saved before the buying start
  int m_starts = 0;
  std::unique_ptr<host_test::ShippedServices> m_services;
  std::unique_ptr<loopback::EventServiceModule> m_events;
  host_test::StoreState m_start;
  Camp m_startCamp;
  std::string m_storeLines;
};

TEST_P(RealMoneyKillMatrix, PaidOnceGrantedAndSavedOnceConfirmedOnlyAfterTheSave) {
  const Row row = GetParam();
  const std::string point = row.point;
  fs::create_directories(m_data);
  // The partner answers at once, or ten minutes later (its longest delay): long after the purchase's run has quit.
  std::ofstream(m_partner) << (point.empty() ? R"({"pay": [{"result": "SUCCESS", "delayMs": 600000}]})"
                                             : R"({"pay": [{"result": "SUCCESS", "delayMs": 0}]})");
  switch (row.kind) {
    case Kind::GemPack:
      MakeGemPack();
      break;
    case Kind::GoldPass:
      MakeGoldPass();
      break;
    case Kind::DailyPass:
      MakeDailyPass();
      break;
    case Kind::CrmOffer:
      MakeCrmOffer();
      break;
    case Kind::EventOffer:
      MakeEventOffer();
      break;
    case Kind::ShrineChest:
      MakeShrineChest();
      break;
    case Kind::EventGacha:
      MakeEventGacha();
      break;
  }
  if (HasFatalFailure()) return;
  m_start = host_test::ReadStore(m_data);
  if (!RealMoney(row.kind)) {
    m_startGrants = Grants();
    ASSERT_GE(m_start.gems, m_price) << "the buying start can pay";
    const int status = Start(point, true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the purchase reached " << point << " (status " << status << ")";
    const bool granted = EndsWith(point, "saved");
    CheckGems("after the kill", granted);
    ASSERT_EQ(Start("", false), 0);
    CheckGems("after the next start", granted);
    ASSERT_EQ(Start("", false), 0);
    CheckGems("after the last start", granted);
    return;
  }
  ASSERT_GE(m_start.gems, 0);
  ASSERT_EQ(m_start.payments, 0u);
  ASSERT_TRUE(m_start.orders.empty());

  const int status = Start(point, true);
  if (point.empty()) {
    ASSERT_EQ(status, 0);
    const host_test::StoreState paid = Check("after the run that quit before the answer");
    EXPECT_EQ(paid.unconfirmed.size(), 1u) << "the payment waits for its answer";
    EXPECT_EQ(paid.Granted(), 0u);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the purchase reached " << point << " (status " << status << ")";
    Check("after the kill");
  }
  ASSERT_EQ(Start("", false), 0);
  Check("after the next start");
  ASSERT_EQ(Start("", false), 0);
  const host_test::StoreState end = Check("after the last start");
  EXPECT_EQ(end.Granted(), 1u) << "the payment is granted";
  EXPECT_EQ(Grants(), 1) << "and saved once";
  if (row.kind == Kind::CrmOffer) {
    const Camp camp = ReadCamp(m_data);
    EXPECT_EQ(camp.dragons + camp.lootDragons, m_startCamp.dragons + 1)
        << "the player has the bought dragon besides the start's, owned or in its orb";
  }
  EXPECT_TRUE(end.unconfirmed.empty()) << "and confirmed";
  EXPECT_GE(end.confirms, 1u);
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Kind kind : {Kind::GemPack, Kind::GoldPass, Kind::DailyPass, Kind::CrmOffer, Kind::EventOffer})
    for (const char* point : {BillingYuvaKit::kResultKillPoint, BillingYuvaKit::kGrantedKillPoint,
                              BillingYuvaKit::kSavedKillPoint, BillingYuvaKit::kConfirmedKillPoint, ""})
      rows.push_back({kind, point});
  for (const char* point : {ashvale::DragonShrineFeature::kChargedKillPoint, ashvale::DragonShrineFeature::kSavedKillPoint})
    rows.push_back({Kind::ShrineChest, point});
  for (const char* point : {ashvale::QVGachaManager::kChargedKillPoint, ashvale::QVGachaManager::kSavedKillPoint})
    rows.push_back({Kind::EventGacha, point});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, RealMoneyKillMatrix, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return KindName(info.param.kind) + "_" + PointName(info.param.point);
                         });

}  // namespace
