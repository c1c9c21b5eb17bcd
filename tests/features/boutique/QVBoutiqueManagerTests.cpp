/*
 * Drives the boutique manager from its configuration to its promo dialog, with real picture
 * downloads over the loopback and a clock set by hand. The fixture hands the manager lambdas that
 * read and write its own fields, so a test sets m_data or m_now and later reads back the events,
 * saves and promos. A test usually fills the catalogue, sets the config, runs Initialise, which
 * steps engine frames until the manager has finished, and then asks the static calls. Those calls
 * reach the manager that OwnBoutique has put in the context slot, and Restart swaps in a new one
 * within a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "features/boutique/Component_UGUI_ModalBoutiquePromo.h"
#include "features/boutique/HUD_BoutiquePromoButton.h"
#include "features/boutique/QVBoutiqueManager.h"
#include "game/experiments/QVExperimentState.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/web/WebTransfer.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Shop.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
// The engine's UTC clock starts here too, so the boutique's window and the engine's time agree.
constexpr std::int64_t kStart = 1'800'000'000;
// Three days of 86400 s, so the end is 1'800'259'200.
constexpr std::int64_t kEnd = kStart + 3 * 86400;

// A PNG header of the size (the engine's decoder reads only the header).
std::string Png(std::uint32_t width, std::uint32_t height) {
  // The hex escape stops at P because P is no hex digit; a letter from A to F in that place would
  // be read as part of the escape.
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The length is given because the text begins with zero bytes: built from the bare literal, the
  // string would end at the first one and be empty.
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  // Highest byte first, as PNG stores its numbers: 400 is 0x190 and goes out as 00 00 01 90.
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return bytes;
}

// Keeps the downloader's strings in memory. Restart leaves it alone, so what the downloader has
// stored outlives a change of manager.
class StringStore : public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    m_values[std::string(key)] = std::string(value);
  }
  // An absent key gives the caller's default, while a key stored with an empty value gives that
  // empty value.
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string(d) : it->second;
  }
  bool HasKey(std::string_view key) const override { return m_values.find(key) != m_values.end(); }

 private:
  // The transparent comparison lets find take a string_view as it is; with the default one the
  // lookups above would not compile.
  std::map<std::string, std::string, std::less<>> m_values;
};

// Pictures on the loopback by path, with the paths asked for; an unknown path answers 404.
class ImageServer {
 public:
  ImageServer() {
    // The handler runs on the server's own threads while the test puts bodies and reads requests
    // from its thread, hence the lock here and in Put and Requests.
    m_server.server().Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(m_mutex);
      // Noted before the lookup, so a path that answers 404 counts as asked for too; the missing
      // promo picture's test waits on that count.
      m_requests.push_back(request.path);
      const auto found = m_bodies.find(request.path);
      if (found == m_bodies.end()) {
        response.status = 404;
        return;
      }
      response.set_content(found->second, "image/png");
    });
  }
  // The server has to stop before the members go. They are destroyed in reverse order, so the
  // mutex and the maps die before m_server, and a request still running would touch them.
  ~ImageServer() { m_server.Stop(); }
  std::string Base() const { return m_server.Url(""); }
  void Put(const std::string& path, std::string body) {
    std::lock_guard lock(m_mutex);
    m_bodies[path] = std::move(body);
  }
  // Returns a copy, so the caller can read it without the lock while more requests arrive.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

 private:
  web_test::LoopbackServer m_server;
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_bodies;
  std::vector<std::string> m_requests;
};

// A boutique manager of the test's own, the one the calls reach while it lives; the manager
// reached before comes back after it.
class OwnBoutique {
 public:
  // The members are set up in the order they are declared, so the manager is complete before the
  // slot points at it.
  explicit OwnBoutique(BoutiqueServices services)
      : m_manager(std::move(services)), m_before(ContextSlot<QVBoutiqueManager>::Use(&m_manager)) {}
  // The body runs before m_manager is destroyed, so the slot never points at a dead manager.
  ~OwnBoutique() { ContextSlot<QVBoutiqueManager>::Use(m_before); }
  // A copy would put the earlier manager back a second time, at whatever moment the copy died.
  OwnBoutique(const OwnBoutique&) = delete;
  OwnBoutique& operator=(const OwnBoutique&) = delete;

 private:
  QVBoutiqueManager m_manager;
  QVBoutiqueManager* m_before;
};

class BoutiqueManagerTest : public ::testing::Test {
 protected:
  // Options can read m_dataDir here because that field is declared before m_engine; the other way
  // round it would read an unbuilt path.
  BoutiqueManagerTest() : m_engine(Options(m_dataDir)) {
    // The catalogue and the definitions are static and outlive a test, so whatever an earlier test
    // left in them goes first.
    ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Clear();
    m_shopRecords->ShopLimitedItems.reserve(16);  // the tests hold references to the records
    MatchObjectDefinition::Definitions.Clear();
    for (const char* name : {"Chest_1", "Egg_1", "Egg_2"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::Definitions.Set(name, definition);
    }
    m_server.Put("/icon.png", Png(64, 64));
    m_server.Put("/promo.png", Png(400, 300));
    // Served with status 200 and an image type, so the failure it causes comes from reading the
    // picture and not from the request.
    m_server.Put("/text.png", "not a picture");
    m_downloader = std::make_unique<ImageDownloader>(m_store, ImageDownloaderOptions{m_dataDir, [] { return 0.0; }});
    Restart();
  }
  // A fresh process: a new manager with the fixture's services, an empty catalogue.
  void Restart() {
    // The old manager must go before the new one is built. Otherwise the new one would remember
    // the old as the manager before it, the old one's end would take the new one out of the slot,
    // and the new one's end would put a dead pointer in.
    m_boutique.reset();
    ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Clear();
    // Events and saves start from nothing, but m_data, m_promos and the shop records stay as they
    // are; a test that restarts sets its config again.
    m_events.clear();
    m_saves = 0;
    BoutiqueServices s;
    // Reads m_data at the time of the call, so a config set after Restart is still seen.
    s.experimentData = [this] { return m_data; };
    s.endpoints = {m_server.Base() + "/", ""};
    // The boutique's time is m_now alone: stepping engine frames does not move it, and a test
    // jumps to any second by assigning it.
    s.now = [this] { return UtcDateTime{} + std::chrono::seconds(m_now); };
    s.getImage = [this](const std::string& url, ImageDownloader::SuccessCallback ok, ImageDownloader::FailureCallback failed) {
      m_downloader->GetImage(url, std::move(ok), std::move(failed));
    };
    s.raiseEvent = [this](SystemEventType type) { m_events.push_back(type); };
    s.savePlayerFile = [this] { ++m_saves; };
    // Hands out the records themselves, so a reset by the manager shows through the references
    // that Bought returned.
    s.shopLimitedItems = [this] { return &m_shopRecords->ShopLimitedItems; };
    s.showPromo = [this](std::shared_ptr<ModalDialogDefinition> definition) { m_promos.push_back(std::move(definition)); };
    m_boutique = std::make_unique<OwnBoutique>(std::move(s));
  }
  ~BoutiqueManagerTest() override {
    // The manager goes before the downloader, since its getImage service reaches m_downloader
    // through the fixture.
    m_boutique.reset();
    ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag().Clear();
    m_downloader.reset();
    std::filesystem::remove_all(m_dataDir);
  }

  // Static because it runs in the constructor's initialiser list, before most of the fixture's
  // members exist.
  static platform::EngineOptions Options(const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    options.utcStart = static_cast<double>(kStart);
    return options;
  }

  // A complete, valid record; a test spoils or removes one key of it. The picture names are
  // relative and are joined to the endpoint given in Restart.
  static Json Config(const std::string& id = "b1") {
    return Json{{"id", id}, {"start", kStart}, {"end", kEnd}, {"icon_url", "icon.png"}, {"promo_url", "promo.png"},
                {"tags", Json::array({"boutique_a"})}};
  }
  void SetConfig(const Json& config) { m_data = Json{{"config", config}}; }

  // A catalogue item of the template under the tag.
  static std::shared_ptr<ShopMenu_ItemDefinition> AddItem(const std::string& tag, const std::string& saveId,
                                                          const std::string& prefab, std::int32_t limit = 3) {
    auto item = std::make_shared<ShopMenu_ItemDefinition>();
    item->SaveID = saveId;
    item->Prefab = prefab;
    // A prefab outside the three that the constructor defines leaves ObjectDef null.
    const auto* definition = MatchObjectDefinition::Definitions.Find(prefab);
    item->ObjectDef = definition ? *definition : nullptr;
    item->CurrencyType = CurrencyID::Stone;
    item->BaseCost = 10;
    item->Limit = limit;
    item->Tags = std::vector<std::string>{tag};
    ShopMenu_ItemDefinition::TryAddToCatalog(item);
    return item;
  }

  // The reference stays good only while the vector does not grow past its reserved 16 records; the
  // busiest test adds four.
  static SaveData_ShopLimitedItem& Bought(const std::string& prefab, std::optional<std::string> saveId, std::int32_t count) {
    SaveData_ShopLimitedItem record;
    record.m_prefabId = prefab;
    record.m_saveId = std::move(saveId);
    record.m_totalPurchased = count;
    ShopSaveManager::Current().ShopLimitedItems.push_back(record);
    return ShopSaveManager::Current().ShopLimitedItems.back();
  }

  // Starts the initialisation and steps frames until it finished.
  bool Initialise() {
    // True means that the initialisation ended, not that the boutique is on: a refused picture or
    // item ends it as well.
    QVBoutiqueManager::Initialize();
    return StepUntil([] { return QVBoutiqueManager::IsInitialized(); });
  }
  // Checks before each frame and once more after the last. 400 frames of 0.25 s are at most 100 s
  // of engine time.
  template <class F>
  bool StepUntil(F done, int maxFrames = 400) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      // Downloads take real time and frames almost none, so without this wait the frames could run
      // out before the loopback has answered.
      if (platform::WebWorker::Get().InFlightCount() > 0)
        web_test::PollUntil([] { return platform::WebWorker::Get().InFlightCount() == 0; }, std::chrono::milliseconds(5));
      m_engine.Advance(0.25);
    }
    return done();
  }

  // The shop records of the test (its limited items), there before the engine and gone after it.
  testing_support::OwnSlot<ShopSaveManager> m_shopRecords;
  // Must stay above m_engine, whose options are made from it.
  const std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-boutique");
  platform::Engine m_engine;
  StringStore m_store;
  ImageServer m_server;
  std::unique_ptr<ImageDownloader> m_downloader;
  std::unique_ptr<OwnBoutique> m_boutique;
  testing_support::LogCapture m_log;
  std::optional<Json> m_data;
  // One hour into the window, so a valid boutique is active unless the test moves the clock.
  std::int64_t m_now = kStart + 3600;
  std::vector<SystemEventType> m_events;
  int m_saves = 0;
  std::vector<std::shared_ptr<ModalDialogDefinition>> m_promos;
};

TEST_F(BoutiqueManagerTest, ActiveStrictlyBetweenStartAndEndOfTheSynchronisedClock) {
  AddItem("boutique_a", "b_egg", "Egg_1");
  SetConfig(Config());
  ASSERT_TRUE(Initialise());
  EXPECT_TRUE(m_log.Errors().empty()) << m_log.Errors().front();
  EXPECT_EQ(m_events, std::vector<SystemEventType>{SystemEventType::BoutiqueInitialized});
  struct Case {
    std::int64_t now;
    bool active;
  };
  // Both ends are outside the window: at kStart it is still off, one second later on, and at kEnd
  // off again. One initialised manager gives all six answers, so the state follows the clock and
  // is not fixed at loading.
  for (const Case c : {Case{kStart - 1, false}, Case{kStart, false}, Case{kStart + 1, true}, Case{kEnd - 1, true},
                       Case{kEnd, false}, Case{kEnd + 1, false}}) {
    SCOPED_TRACE(c.now - kStart);
    m_now = c.now;
    EXPECT_EQ(QVBoutiqueManager::IsActive(), c.active);
  }
  m_now = kEnd + 10;
  // Ten seconds past the end, the flag decides between a time held at zero and the true -10 s.
  EXPECT_EQ(QVBoutiqueManager::GetTimeUntilExpires(true), TimeSpan::zero());
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(QVBoutiqueManager::GetTimeUntilExpires(false)).count(), -10);
  // The icon was asked for with exactly one "/" after the endpoint, which ends in one.
  EXPECT_EQ(m_server.Requests().front(), "/icon.png");
  EXPECT_EQ(*QVBoutiqueManager::IconUrl(), m_server.Base() + "/icon.png");
  ASSERT_TRUE(QVBoutiqueManager::IconSprite());
  EXPECT_EQ(QVBoutiqueManager::IconSprite()->pivot().x, 0.5f);
}

TEST_F(BoutiqueManagerTest, WithoutTagsSellsItsOwnRecordsUnderTheGeneratedTag) {
  Json config = Config();
  config.erase("tags");
  config["catalog"] = Json::array({Json{{"save_id", "bq_egg2"}, {"prefab", "Egg_2"}, {"currency", "Stone"}, {"cost_base", 25}}});
  SetConfig(config);
  // Asked before the initialisation, so the generated tag follows from the config alone.
  EXPECT_EQ(QVBoutiqueManager::ShopTags(), std::vector<std::string>{"__boutique_generated"});
  ASSERT_TRUE(Initialise());
  EXPECT_TRUE(QVBoutiqueManager::IsActive());
  const auto items = QVBoutiqueManager::CandidateItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->SaveID, "bq_egg2");
  // The catalogue record names no tag; the manager gave it this one, which is how CandidateItems
  // finds it.
  EXPECT_EQ(items[0]->Tags, std::vector<std::string>{"__boutique_generated"});
}

TEST_F(BoutiqueManagerTest, BadInputKeepsTheBoutiqueOffForTheRun) {
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    const char* error;
  };
  const Case cases[] = {
      {"icon missing on the server", [](Json& c) { c["icon_url"] = "gone.png"; }, "Failed to download icon, url="},
      {"icon not a picture", [](Json& c) { c["icon_url"] = "text.png"; }, "Failed to download icon, url="},
      {"endpoint not https", [](Json& c) { c["prod_url"] = "http://cdn.example"; }, "Failed to download icon, url=http://cdn.example/icon.png"},
      {"no items under the tags", [](Json& c) { c["tags"] = Json::array({"nothing_here"}); },
       "Boutique shop loaded without any items, so it is disabled. tags=nothing_here"},
      {"negative cost record",
       [](Json& c) {
         // The tag still has a good item, b_egg, yet one refused record turns the whole boutique
         // off. The log is searched for the record's save id.
         c["catalog"] = Json::array({Json{{"save_id", "neg"}, {"prefab", "Egg_2"}, {"currency", "Stone"}, {"cost_base", -5}}});
       },
       "neg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failure lasts as long as its manager, so each case needs a new one.
    Restart();
    // A capture for this case, so that an error logged by an earlier case cannot satisfy the
    // check.
    testing_support::LogCapture log;
    AddItem("boutique_a", "b_egg", "Egg_1");
    Json config = Config();
    c.change(config);
    SetConfig(config);
    ASSERT_TRUE(Initialise());
    EXPECT_TRUE(log.Contains(c.error)) << (log.Errors().empty() ? "" : log.Errors().front());
    EXPECT_FALSE(QVBoutiqueManager::IsActive());
    // Holds for the cases with a good icon too: a boutique that is off shows no picture.
    EXPECT_FALSE(QVBoutiqueManager::IconTexture());
    // Once per run: asking again starts nothing and queues nothing.
    EXPECT_FALSE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
    EXPECT_EQ(m_saves, 0);
  }
}

TEST_F(BoutiqueManagerTest, AConfigThatIsNotTheRecordIsLoggedAndIgnored) {
  Json config = Config();
  // An end before the start makes the record invalid; the calls below then answer as if there were
  // no config.
  config["end"] = kStart - 10;
  SetConfig(config);
  EXPECT_EQ(QVBoutiqueManager::Config(), nullptr);
  EXPECT_TRUE(m_log.Contains("Boutique config refused"));
  EXPECT_FALSE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
  EXPECT_FALSE(QVBoutiqueManager::IsActive());
  EXPECT_EQ(QVBoutiqueManager::EndTimeStamp(), 0);
}

TEST_F(BoutiqueManagerTest, ANewBoutiqueResetsItsOwnItemsAndShowsThePromoOnce) {
  AddItem("boutique_a", "b_egg", "Egg_1");
  AddItem("camp", "camp_egg", "Egg_1");  // another shop's item of the same template
  AddItem("camp", "camp_chest", "Chest_1");
  // Three bought of the limit of three that AddItem sets: sold out until the new boutique resets
  // it.
  SaveData_ShopLimitedItem& ours = Bought("Egg_1", "b_egg", 3);
  SaveData_ShopLimitedItem& theirs = Bought("Egg_1", "camp_egg", 2);
  SaveData_ShopLimitedItem& chest = Bought("Chest_1", "camp_chest", 1);
  SaveData_ShopLimitedItem& unnamed = Bought("Egg_1", std::nullopt, 4);
  SetConfig(Config("b1"));

  // The first check starts the initialisation and queues nothing yet.
  EXPECT_FALSE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
  ASSERT_TRUE(StepUntil([] { return QVBoutiqueManager::IsInitialized(); }));
  // True once the popup is queued. The promo picture has yet to load, so the dialog is awaited
  // further down.
  EXPECT_TRUE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
  EXPECT_EQ(ours.m_totalPurchased, 0);
  EXPECT_EQ(theirs.m_totalPurchased, 2);
  EXPECT_EQ(chest.m_totalPurchased, 1);
  EXPECT_EQ(unnamed.m_totalPurchased, 4) << "a count without a save id may be the camp's item of that template";
  EXPECT_EQ(m_saves, 1);
  EXPECT_EQ(QVBoutiqueManager::Current().LastBoutiqueId, "b1");
  SaveData_PlayerData record;
  QVBoutiqueManager::OnSave(record);
  EXPECT_EQ(record.LastBoutiqueId, "b1");
  ASSERT_TRUE(StepUntil([this] { return !m_promos.empty(); }));
  const auto* promo = dynamic_cast<const Component_UGUI_ModalBoutiquePromo::ModalDefinition*>(m_promos[0].get());
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(promo->PrefabName, "ModalDialog_Boutique_Promo");
  EXPECT_TRUE(promo->CloseWithExternalTap);
  EXPECT_EQ(promo->PromoImageTexture->width(), 400);
  EXPECT_EQ(promo->IconTexture, QVBoutiqueManager::IconTexture());

  // The same id: nothing, unless the promo is asked for again, which resets nothing.
  ours.m_totalPurchased = 2;
  EXPECT_FALSE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
  QVBoutiqueManager::Current().ForcePromoPopUp = true;
  EXPECT_TRUE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
  // The request is used up by the call that honours it, so the promo does not come back at the
  // next check.
  EXPECT_FALSE(QVBoutiqueManager::Current().ForcePromoPopUp);
  EXPECT_EQ(ours.m_totalPurchased, 2);
  ASSERT_TRUE(StepUntil([this] { return m_promos.size() == 2; }));

  // A later run loads another id: its items count afresh.
  SaveData_PlayerData loaded;
  loaded.LastBoutiqueId = "b0";
  // The loaded b0 replaces b1 as the last id seen, so the unchanged config b1 counts as new again.
  QVBoutiqueManager::OnLoad(loaded);
  EXPECT_TRUE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
  EXPECT_EQ(ours.m_totalPurchased, 0);
  EXPECT_EQ(theirs.m_totalPurchased, 2);
}

TEST_F(BoutiqueManagerTest, AMissingPromoPictureShowsNoDialogButTheIdCountsAsSeen) {
  AddItem("boutique_a", "b_egg", "Egg_1");
  Json config = Config();
  config["promo_url"] = "missing.png";
  SetConfig(config);
  ASSERT_TRUE(Initialise());
  EXPECT_TRUE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
  // The icon and the promo make two requests. The result is not checked, as this only lets the
  // failed download come back.
  StepUntil([this] { return m_server.Requests().size() >= 2 && platform::WebWorker::Get().InFlightCount() == 0; });
  // 80 frames of half a second give a late dialog 40 s of engine time in which to appear.
  for (int i = 0; i < 80; ++i) m_engine.Advance(0.5);
  EXPECT_TRUE(m_promos.empty());
  EXPECT_EQ(QVBoutiqueManager::Current().LastBoutiqueId, "b1");
  EXPECT_FALSE(QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup());
}

TEST_F(BoutiqueManagerTest, TheHudButtonGoesWithinASecondOfExpiry) {
  AddItem("boutique_a", "b_egg", "Egg_1");
  SetConfig(Config());
  ASSERT_TRUE(Initialise());
  HUD_BoutiquePromoButton::RegisterTemplate(m_engine);
  platform::GameObject* root = m_engine.InstantiateTemplate(HUD_BoutiquePromoButton::kTemplateName, nullptr);
  ASSERT_NE(root, nullptr);
  auto* hud = root->GetComponent<HUD_BoutiquePromoButton>();
  ASSERT_NE(hud, nullptr);
  // Two seconds are left, so the button must still be shown; the two frames let it start and
  // update.
  m_now = kEnd - 2;
  m_engine.Advance(0.1);
  m_engine.Advance(0.1);
  ASSERT_TRUE(hud->Button.Get());
  EXPECT_TRUE(hud->Button.Get()->activeSelf());
  EXPECT_EQ(hud->Icon.Get()->mainTexture(), QVBoutiqueManager::IconTexture());
  m_now = kEnd;
  // Ten frames of 0.1 s make the one second within which the button has to go.
  for (int i = 0; i < 10; ++i) m_engine.Advance(0.1);
  EXPECT_FALSE(hud->Button.Get()->activeSelf());
}

}  // namespace
}  // namespace ashvale
