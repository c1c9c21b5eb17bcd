// The boutique through the host's own start-up: an A/B variant (kept from an earlier run) carries a
// running boutique whose icon and promo picture are on a loopback image server. In the camp the HUD
// shows the boutique's button and the promo comes up once; the promo's button, tapped from a touch
// script, opens the shop on the boutique's tab, and the player record keeps the boutique's id.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "features/boutique/Component_UGUI_ModalBoutiquePromo.h"
#include "features/boutique/QVBoutiqueManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

constexpr const char* kHome = "Level_Home";

std::string Png(std::uint32_t width, std::uint32_t height) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return bytes;
}

using host_test::CampPlaying;

bool Has(const std::string& dump, const std::string& text) { return dump.find(text) != std::string::npos; }

class ImageServer {
 public:
  ImageServer() {
    m_server.server().Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request.path);
      }
      if (request.path == "/art/icon.png") response.set_content(Png(96, 96), "image/png");
      else if (request.path == "/art/promo.png") response.set_content(Png(640, 480), "image/png");
      else response.status = 404;
    });
  }
  ~ImageServer() { m_server.Stop(); }
  std::string Base() const { return m_server.Url("/art/"); }
  std::vector<std::string> Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

 private:
  web_test::LoopbackServer m_server;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_requests;
};

// A boutique running from an hour ago for a day, selling one record of its own, with its pictures on
// the server.
nlohmann::json BoutiqueConfig(const ImageServer& images) {
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return {{"id", "spring_boutique"},
          {"start", now - 3600},
          {"end", now + 86400},
          {"prod_url", images.Base()},
          {"icon_url", "icon.png"},
          {"promo_url", "promo.png"},
          {"catalog", nlohmann::json::array({{{"save_id", "bq_crimson"}, {"prefab", "Dragon_Crimson_0"},
                                              {"currency", "Stone"}, {"cost_base", 30}, {"limit", 2}}})}};
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(BoutiqueHost, TheCampShowsTheButtonAndThePromoWhoseButtonOpensTheBoutiqueTab) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-boutique-host");
  ImageServer images;
  const nlohmann::json config = BoutiqueConfig(images);
  {
    std::filesystem::create_directories(dir / "data");
    platform::Preferences stored(dir / "data" / "preferences.json");
    // The config as JSON text, as the service may send it.
    stored.SetString("QVExperimentConfigCache:QUOR_AB", nlohmann::json{{"av_boutique", {{"config", config.dump()}}}}.dump());
    stored.SetString("database_string_Keys", "QVExperimentConfigCache:QUOR_AB");
    ASSERT_TRUE(stored.Save());
  }
  std::string withPromo, afterTap;
  int promosSeen = 0;
  bool promoShowing = false;
  std::optional<std::string> lastId;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 500;
    options.seed = 7;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    {
      std::ofstream script(dir / "boutique.touch");
      script << "# The promo's button, once the promo is up.\n"
                "8.00 tap 0 UIPanelManager/UI Canvas/UGUI_UpgradedModal/ModalDialog_Boutique_Promo(Clone)/GoButton\n";
    }
    options.touchScript = dir / "boutique.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      if (!CampPlaying()) return;
      ++playing;
      const bool showing =
          dynamic_cast<ashvale::Component_UGUI_ModalBoutiquePromo*>(ashvale::PopupManager::CurrentDialog()) != nullptr;
      if (showing && !promoShowing) ++promosSeen;
      // The last view with the promo up (the HUD button's icon arrives in real time).
      if (showing) withPromo = platform::UIDump::Text(*platform::Engine::Current());
      promoShowing = showing;
      if (playing == 300) afterTap = platform::UIDump::Text(*platform::Engine::Current());
      lastId = ashvale::QVBoutiqueManager::Current().LastBoutiqueId;
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  std::filesystem::remove_all(dir);

  EXPECT_EQ(promosSeen, 1) << "the promo shows once for the boutique";
  EXPECT_EQ(lastId, "spring_boutique");
  const std::vector<std::string> requests = images.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), "/art/icon.png") << "one \"/\" between the endpoint and the path";
  ASSERT_FALSE(withPromo.empty());
  EXPECT_TRUE(Has(withPromo, "BoutiqueButton")) << withPromo;
  EXPECT_TRUE(Has(withPromo, "ModalDialog_Boutique_Promo")) << withPromo;
  // The button's label says the shop opens here (the term of a home area, in either language).
  EXPECT_TRUE(Has(withPromo, "ShopButtonLabel TextLabel \"Okay!\"") || Has(withPromo, "ShopButtonLabel TextLabel \"好的！\""))
      << withPromo;
  ASSERT_FALSE(afterTap.empty());
  EXPECT_FALSE(Has(afterTap, "ModalDialog_Boutique_Promo")) << afterTap;
  EXPECT_TRUE(Has(afterTap, "BoutiqueMenu_Container")) << afterTap;
  // The boutique's own catalogue record is on sale there.
  EXPECT_TRUE(Has(afterTap, "Item_bq_crimson")) << afterTap;
}

// The A/B server's variant carries the boutique. A first run (its own process) shows the promo once;
// the next run of the same player shows the HUD button but no promo, and the button's tap opens the
// shop on the boutique's tab.
TEST(BoutiqueHost, ALoopbackVariantShowsThePromoOncePerBoutiqueAndTheHudButtonOpensTheTab) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-boutique-ab-host");
  std::filesystem::create_directories(dir);
  ImageServer images;
  {
    std::ofstream offer(dir / "offer.json");
    offer << nlohmann::json{{"testKey", "av-boutique-spring"},
                            {"variantKey", "spring"},
                            {"testSlug", "av_boutique"},
                            {"variantData", {{"av_boutique", {{"config", BoutiqueConfig(images)}}}}}}
                 .dump();
  }
  loopback::ABTestModule server;
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(dir / "offer.json", problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;

  const std::string first = (dir / "first.log").string();
  host_test::StoreTermsAccepted(dir / "data");
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 300 --dt 0.1 --level Level_Home --data-dir '" +
                              (dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' --ab-test-server '" +
                              server.BaseUrl() + "' > '" + first + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string firstLog = testing_support::ReadFileText(first);
  EXPECT_EQ(Count(firstLog, "UI: dialog shown ModalDialog_Boutique_Promo"), 1) << firstLog;

  std::string before, afterTap;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 600;
    options.seed = 7;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    options.abTestServer = server.BaseUrl();
    {
      std::ofstream script(dir / "hud.touch");
      script << "# The boutique's HUD button.\n"
                "8.00 tap 0 InLevel_UI/HUD_BoutiquePromoButton(Clone)/BoutiqueButton\n";
    }
    options.touchScript = dir / "hud.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      if (!CampPlaying()) return;
      ++playing;
      if (playing == 120) before = platform::UIDump::Text(*platform::Engine::Current());
      if (playing == 250) afterTap = platform::UIDump::Text(*platform::Engine::Current());
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_FALSE(log.Contains("UI: dialog shown ModalDialog_Boutique_Promo")) << "the same boutique shows no promo";
    EXPECT_FALSE(log.Contains("Host: touch script: no UI object")) << "the tap found the boutique's button";
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  server.Stop();
  std::filesystem::remove_all(dir);

  EXPECT_TRUE(Has(before, "BoutiqueButton")) << before;
  EXPECT_FALSE(Has(before, "UberShopWindow")) << before;
  ASSERT_FALSE(afterTap.empty());
  EXPECT_TRUE(Has(afterTap, "Item_bq_crimson")) << afterTap;
}

}  // namespace
