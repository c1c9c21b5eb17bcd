// The camp picture: a built-in picture by name (the default one for an empty name) without a
// frame; a remote picture with its frame at once and its texture once downloaded, only from an
// allowed host over https (plain http only to this machine), within the size and type limits;
// hidden widgets download nothing until shown; a tile press calls back with the picture.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture.h"
#include "platform/ui/UILabel.h"
#include "support/FileText.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace ashvale {
namespace {

std::string Picture() {
  return testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/Pictures/Profile_picture_3.png");
}

class CampProfilePicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    server.Get("/ok.png", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(Picture(), "image/png");
    });
    server.Get("/page", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(Picture(), "text/html");
    });
    server.Get("/big.png", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(Picture() + std::string(4096, '\0'), "image/png");
    });
    server.Get("/notapng.png", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content("GIF89a....", "image/png");
    });
    // One request a connection, so stopping the server waits for no idle connection.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // Stopping a server that is not listening yet would leave its thread listening for good.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RemotePicturePolicy policy;
    policy.allowedHosts = {"127.0.0.1"};
    policy.maxBytes = 2048;
    Component_NGUI_CampProfilePic::SetRemotePolicy(policy);
  }
  void TearDown() override {
    server.stop();
    thread.join();
    Component_NGUI_CampProfilePic::SetRemotePolicy({});
  }

  Component_NGUI_CampProfilePic* Widget(bool active = true) {
    platform::GameObject* object = engine.CreateGameObject("Photo");
    auto* picture = object->AddComponent<Component_NGUI_CampProfilePic>();
    picture->_profileImageFriendsUi = object->AddComponent<platform::UITexture>();
    platform::GameObject* frame = engine.CreateGameObject("FbFrame", &object->transform());
    frame->SetActive(false);
    picture->FbFrame = frame;
    object->SetActive(active);
    return picture;
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  // Frames until the download ended (the request runs on its own thread, with a time-out of real
  // time); at most a minute, generous for a loaded machine.
  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.RunFrames(1, 0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  platform::Engine engine{platform::EngineOptions{}};
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> requests{0};
};

TEST_F(CampProfilePicTest, AnEmptyNameShowsTheDefaultBuiltInPictureWithoutAFrame) {
  Component_NGUI_CampProfilePic* picture = Widget();
  picture->Init("", nullptr);
  EXPECT_EQ(picture->PictureUrl(), "Profile_picture_9");
  EXPECT_FALSE(picture->WaitingToLoadPicture());
  ASSERT_NE(picture->ShownTexture(), nullptr);
  EXPECT_EQ(picture->ShownTexture()->width(), 4) << "the built-in picture decoded";
  EXPECT_EQ(picture->_profileImageFriendsUi.Get()->mainTexture(), picture->ShownTexture());
  EXPECT_FALSE(picture->FbFrame.Get()->activeSelf());
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(requests, 0);
}

TEST_F(CampProfilePicTest, AWebAddressShowsTheFrameAtOnceAndThePictureOnceDownloaded) {
  Component_NGUI_CampProfilePic* picture = Widget();
  picture->Init(Url("/ok.png"), nullptr);
  EXPECT_TRUE(picture->FbFrame.Get()->activeSelf());
  EXPECT_EQ(picture->ShownTexture(), nullptr);
  RunUntil([&] { return picture->ShownTexture() != nullptr; });
  ASSERT_NE(picture->ShownTexture(), nullptr);
  EXPECT_EQ(picture->ShownTexture()->width(), 4);
  EXPECT_EQ(requests, 1);
}

TEST_F(CampProfilePicTest, OnlyAllowedAddressesWithinTheLimitsAreShown) {
  RemotePicturePolicy policy;
  policy.allowedHosts = {"pictures.example.invalid", "127.0.0.1"};
  const struct {
    const char* url;
    bool allowed;
  } addresses[] = {
      {"https://pictures.example.invalid/a.png", true},
      {"HTTPS://Pictures.Example.Invalid:8443/a.png?x=1", true},
      {"http://pictures.example.invalid/a.png", false},
      {"https://other.example.invalid/a.png", false},
      {"https://pictures.example.invalid@other.example.invalid/a.png", false},
      {"https://pictures.example.invalid.other.invalid/a.png", false},
      {"https://pictures.example.invalid:x/a.png", false},
      {"file:///etc/passwd", false},
      {"../../config/settings.json", false},
      {"http://127.0.0.1:9/a.png", true},
  };
  for (const auto& address : addresses) EXPECT_EQ(policy.Allows(address.url), address.allowed) << address.url;

  // Answers of the wrong type, too large or not a picture are not shown.
  for (const char* path : {"/page", "/big.png", "/notapng.png"}) {
    SCOPED_TRACE(path);
    const int before = requests;
    Component_NGUI_CampProfilePic* picture = Widget();
    picture->Init(Url(path), nullptr);
    RunUntil([&] { return requests > before; });
    engine.RunFrames(30, 0.01);
    EXPECT_EQ(picture->ShownTexture(), nullptr);
  }
  // A host outside the list is never asked.
  Component_NGUI_CampProfilePic::SetRemotePolicy({});
  const int before = requests;
  Component_NGUI_CampProfilePic* picture = Widget();
  picture->Init(Url("/ok.png"), nullptr);
  engine.RunFrames(20, 0.01);
  EXPECT_EQ(requests, before);
  EXPECT_EQ(picture->ShownTexture(), nullptr);
}

TEST_F(CampProfilePicTest, AHiddenWidgetDownloadsOnceShownAndATilePressCallsBack) {
  Component_NGUI_CampProfilePic* hidden = Widget(false);
  hidden->Init(Url("/ok.png"), nullptr);
  engine.RunFrames(10, 0.01);
  EXPECT_EQ(requests, 0);
  EXPECT_TRUE(hidden->WaitingToLoadPicture());
  hidden->gameObject().SetActive(true);
  RunUntil([&] { return hidden->ShownTexture() != nullptr; });
  EXPECT_NE(hidden->ShownTexture(), nullptr);

  std::vector<std::string> pressed;
  Component_NGUI_CampProfilePic* tile = Widget();
  platform::GameObject* highlight = engine.CreateGameObject("Highlight", &tile->transform());
  highlight->SetActive(false);
  tile->Highlight = highlight;
  tile->OnPictureClicked();  // no callback yet: nothing
  tile->Init("Profile_picture_2", [&pressed](const std::string& name) { pressed.push_back(name); });
  EXPECT_FALSE(highlight->activeSelf());
  tile->OnPictureClicked();
  EXPECT_TRUE(highlight->activeSelf());
  EXPECT_EQ(pressed, std::vector<std::string>{"Profile_picture_2"});
}

}  // namespace
}  // namespace ashvale
