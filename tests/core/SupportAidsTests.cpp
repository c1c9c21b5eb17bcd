/*
 * Covers the support helpers around the game: clipboard, screenshot capture, social posting, the
 * scene load timer and the definition browser's cached item data. The platform side is replaced by
 * records that a test owns, such as the clipboard's and the screenshot package's, so a test can
 * set up a failure or end a shot sequence by hand. Components do their work only when the engine
 * advances, which is why the checks sit between single frames. LogCapture collects what the
 * helpers write, and its count of errors is part of the expected result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clipboard.h"
#include "core/DefinitionBrowserCaches.h"
#include "core/PerfTest_LoadScene.h"
#include "core/ScreenshotSetCapture.h"
#include "core/iOS_PostToServices.h"
#include "platform/engine/Engine.h"
#include "platform/support/AndroidClipboard.h"
#include "platform/support/ScreenshotPackage.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

class ClipboardTest : public testing::Test {
 protected:
  // The clipboard of the test's own, empty at first.
  platform::AndroidClipboard::Own clipboard;
};

TEST_F(ClipboardTest, CopiesPlainTextWithAnEmptyLabel) {
  testing_support::LogCapture log;
  EXPECT_EQ(Clipboard::GetText(), std::nullopt);  // an empty clipboard is no error
  EXPECT_TRUE(Clipboard::SetText("AV-PLAYER-42"));
  EXPECT_EQ(Clipboard::GetText(), "AV-PLAYER-42");
  // The record keeps the clips that were set, which is how the label can be checked although
  // GetText returns the text alone.
  const auto clips = platform::AndroidClipboard::SetClips();
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].label, "");
  EXPECT_TRUE(log.Errors().empty());
  Clipboard::Log("copied");
  EXPECT_EQ(log.Messages(platform::LogType::Log), (std::vector<std::string>{"[Clipboard] copied"}));
}

// A record made inside another starts empty; once it goes, the outer record answers again.
TEST_F(ClipboardTest, AnInnerRecordStartsEmptyAndTheOuterOneComesBack) {
  ASSERT_TRUE(Clipboard::SetText("outer"));
  {
    // The braces matter: the inner record takes over while it lives, and its end brings the outer
    // one back. SetClips counts one clip both inside and after the block, so the two records do
    // not mix their clips.
    const platform::AndroidClipboard::Own inner;
    EXPECT_EQ(Clipboard::GetText(), std::nullopt);
    EXPECT_TRUE(Clipboard::SetText("inner"));
    EXPECT_EQ(platform::AndroidClipboard::SetClips().size(), 1u);
  }
  EXPECT_EQ(Clipboard::GetText(), "outer");
  EXPECT_EQ(platform::AndroidClipboard::SetClips().size(), 1u);
}

TEST_F(ClipboardTest, FailuresAreLoggedAndAnswerNothing) {
  testing_support::LogCapture log;
  // A clip that holds no text is an error when read, unlike the empty clipboard, which gives
  // nothing and logs nothing.
  platform::AndroidClipboard::SetNonTextPrimaryClip("picture");
  EXPECT_EQ(Clipboard::GetText(), std::nullopt);
  ASSERT_EQ(log.Errors().size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The wording after the prefix is left open.
  EXPECT_EQ(log.Errors()[0].rfind("[Clipboard] Unhandled exception while getting text from clipboard:\n"
                                  "java.lang.NullPointerException: ",
                                  0),
            0u)
      << log.Errors()[0];

  // Drops the error of the first half, so the two counted below belong to one failed set and one
  // failed get, in that order.
  log.Clear();
  platform::AndroidClipboard::SetUnavailable(true);
  EXPECT_FALSE(Clipboard::SetText("x"));
  EXPECT_EQ(Clipboard::GetText(), std::nullopt);
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_EQ(log.Errors()[0].rfind("[Clipboard] Unhandled exception while setting text to clipboard:\n", 0), 0u);
  EXPECT_EQ(log.Errors()[1].rfind("[Clipboard] Unhandled exception while getting text from clipboard:\n", 0), 0u);
}

class ScreenshotSetCaptureTest : public testing::Test {
 protected:
  // The screenshot package's record of the test's own.
  platform::ScreenshotPackage::Own screenshots;
  void SetUp() override {
    m_discovery = m_engine.CreateGameObject("DiscoveryHudButton");
    m_score = m_engine.CreateGameObject("ScoreLabel");
    m_score->SetActive(false);  // hidden before the capture: stays hidden after it
    // The hooks are static and capture this fixture, so they are asked for the current m_inLevel
    // and objects at the time of the capture. A test can therefore still change m_inLevel after
    // SetUp.
    ScreenshotSetCapture::SetHudHooks(
        {[this] { return m_inLevel; }, [this] { return m_discovery; }, [this] { return m_score; }});
  }
  void TearDown() override {
    // The hooks point into this fixture. Left in place, they would reach a destroyed object as
    // soon as a later capture asked them.
    ScreenshotSetCapture::SetHudHooks({});
  }

  platform::Engine m_engine;
  platform::GameObject* m_discovery = nullptr;
  platform::GameObject* m_score = nullptr;
  bool m_inLevel = true;
};

TEST_F(ScreenshotSetCaptureTest, PausesHidesTheHudShootsThenRestoresAndLeaves) {
  auto* capture = m_engine.CreateGameObject("Capture")->AddComponent<ScreenshotSetCapture>();
  // The component is gone once the shots are finished, so the raw pointer must not be used after
  // that. The handle can still be tested, and turns false.
  platform::Handle<ScreenshotSetCapture> handle(capture);
  m_engine.Advance(0.02);  // Start, then the first Update starts the shots
  EXPECT_EQ(m_engine.clock().timeScale(), 0.0f);
  EXPECT_FALSE(m_discovery->activeSelf());
  EXPECT_FALSE(m_score->activeSelf());
  EXPECT_EQ(platform::ScreenshotPackage::SequencesStarted(), 1);
  EXPECT_EQ(capture->Step(), 1);

  // Frames go on while the time scale is 0. The capture has to keep waiting through them and must
  // not start a second sequence.
  m_engine.RunFrames(3, 0.02);  // still shooting
  EXPECT_TRUE(handle);
  EXPECT_EQ(m_engine.clock().timeScale(), 0.0f);

  // Stands for the package reporting its last shot; the frame after it restores the scene and
  // removes the capture.
  platform::ScreenshotPackage::FinishShotSequence();
  m_engine.Advance(0.02);
  EXPECT_EQ(m_engine.clock().timeScale(), 1.0f);
  EXPECT_TRUE(m_discovery->activeSelf());
  // The score label was inactive before the capture, so restoring means leaving it off, not
  // switching the whole HUD on.
  EXPECT_FALSE(m_score->activeSelf());
  EXPECT_FALSE(handle);
  EXPECT_EQ(platform::ScreenshotPackage::SequencesStarted(), 1);
}

TEST_F(ScreenshotSetCaptureTest, OutsideALevelTheHudIsLeftAlone) {
  // Set before the first frame, in which the capture asks the hook. Only the HUD depends on this
  // answer; time is still stopped and started again.
  m_inLevel = false;
  m_engine.CreateGameObject("Capture")->AddComponent<ScreenshotSetCapture>();
  m_engine.Advance(0.02);
  EXPECT_TRUE(m_discovery->activeSelf());
  EXPECT_EQ(m_engine.clock().timeScale(), 0.0f);
  platform::ScreenshotPackage::FinishShotSequence();
  m_engine.Advance(0.02);
  EXPECT_EQ(m_engine.clock().timeScale(), 1.0f);
}

TEST(iOSPostToServicesTest, EveryServiceIsUnavailableHere) {
  EXPECT_FALSE(iOS_PostToServices::CanTweet());
  EXPECT_FALSE(iOS_PostToServices::CanPostToSocial(iOS_PostToServices::ServiceType_Mail));
  EXPECT_EQ(iOS_PostToServices::GetFacebookState(), iOS_PostToServices::StateNotAvailable_Platform);
  EXPECT_EQ(iOS_PostToServices::GetSocialState("Tweet"), 9999);
  // One pixel for a size of 1 by 1, so the refusal below is not owed to a missing or mismatched
  // image.
  const ShareImage image{{0xFF0000FFu}, 1, 1};
  EXPECT_FALSE(iOS_PostToServices::Tweet("text", "https://ashvale.example.invalid", &image, "Receiver", "OnShared"));
  EXPECT_FALSE(iOS_PostToServices::SendMail({"subject", {"a@example.invalid"}, {}, {}}, "body", "", nullptr, "", ""));
}

TEST(PerfTestLoadSceneTest, LoadsTheScenesInTurnAndTimesEachLoad) {
  platform::Engine engine;
  const std::vector<std::string> scenes = {"perftest_Home", "perftest_Map", "Level_perftest_One"};
  for (const auto& name : scenes) engine.RegisterScene(name, [](platform::Engine&) {});
  platform::GameObject* holder = engine.CreateGameObject("PerfTest");
  // The scene loads would otherwise destroy the holder, and the pointer to the component would
  // dangle in the loop below.
  engine.DontDestroyOnLoad(holder);
  auto* perf = holder->AddComponent<PerfTest_LoadScene>();
  // The list has to be filled before the first frame, in which the button takes the name of the
  // first scene.
  perf->_sceneList = scenes;
  engine.Advance(0.02);
  EXPECT_EQ(perf->_textButton, "Home");
  EXPECT_EQ(perf->_textStopwatch, "");

  testing_support::LogCapture log;
  // The button names the scene that comes next, not the loaded one: after Home is loaded it shows
  // Map, and after the last scene it wraps round to Home.
  const char* expectedButtons[] = {"Map", "Level_One", "Home"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The call only notes the wish. It takes the two frames below until the scene is active and
    // the time is shown.
    perf->GoToNextScene();
    engine.Advance(0.02);  // requests the load
    engine.Advance(0.02);  // the scene loads; the time is shown
    EXPECT_EQ(engine.activeSceneName(), scenes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(perf->_textStopwatchLabel, "Time to load " + PerfTest_LoadScene::GetShortSceneName(scenes[i]) + ":");
    // The measured time differs from run to run, so only the unit is compared. The text must have
    // at least three characters, or the position wraps round and substr throws.
    EXPECT_EQ(perf->_textStopwatch.substr(perf->_textStopwatch.size() - 3), " ms");
    EXPECT_EQ(perf->_textButton, expectedButtons[i]);
  }
  EXPECT_EQ(log.Count("Loading scene: "), 3);
  EXPECT_EQ(log.Count("  >> scene load time: "), 3);
  // The marker is removed wherever it occurs, not just at the front.
  EXPECT_EQ(PerfTest_LoadScene::GetShortSceneName("perftest_a_perftest_b"), "a_b");
}

TEST(PerfTestLoadSceneTest, AnEmptyListLoadsNothing) {
  platform::Engine engine;
  auto* perf = engine.CreateGameObject("PerfTest")->AddComponent<PerfTest_LoadScene>();
  engine.Advance(0.02);
  testing_support::LogCapture log;
  perf->GoToNextScene();
  engine.Advance(0.02);
  // The index keeps its starting value of -1, and the request ends in a single logged error
  // instead of a load.
  EXPECT_EQ(perf->SceneIndex(), -1);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(DefinitionBrowserCachesTest, IssueFlagsTooltipAndPackingTags) {
  // The tooltip joins the issue names in a fixed order, not in the order the flags are written:
  // the last row starts with SpriteDuplication, yet its tooltip starts with MissingPrefab.
  const struct {
    DefinitionIssue issues;
    bool error;
    bool warning;
    bool info;
    const char* tooltip;
  } cases[] = {
      {DefinitionIssue::None, false, false, false, ""},
      {DefinitionIssue::MissingPrefab, true, false, false, "MissingPrefab"},
      {DefinitionIssue::SpriteName | DefinitionIssue::MissingAtlas, false, true, true, "MissingAtlas | SpriteName"},
      {DefinitionIssue::SpriteDuplication | DefinitionIssue::MissingPrefab | DefinitionIssue::MissingSprite, true, true,
       false, "MissingPrefab | MissingSprite | SpriteDuplication"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tooltip);
    // A fresh item for each row, because the tooltip is kept after it is first built.
    CachedDefinitionItemData item;
    item.issues = c.issues;
    EXPECT_EQ(item.HasError(), c.error);
    EXPECT_EQ(item.HasWarning(), c.warning);
    EXPECT_EQ(item.HasInfo(), c.info);
    EXPECT_EQ(item.GetTooltip(), c.tooltip);
  }

  CachedDefinitionItemData item;
  item.issues = DefinitionIssue::MissingSprite;
  // HasIssue wants all bits of the value it is given, while HasWarning above is content with some
  // of them.
  EXPECT_FALSE(item.HasIssue(DefinitionIssue::Warning));  // every bit of the group
  EXPECT_EQ(item.GetTooltip(), "MissingSprite");
  item.issues = DefinitionIssue::MissingPrefab;
  EXPECT_EQ(item.GetTooltip(), "MissingSprite");  // cached

  // An entry counts only with both a name and a tag, and a tag is listed once. Orphans drops out
  // for its empty name, x for its empty tag, and the second Dragons as a repeat.
  item.sprites = {{"dragon_a", "Dragons"}, {"", "Orphans"}, {"dragon_b", "Dragons"}, {"egg", "Eggs"}, {"x", ""}};
  EXPECT_EQ(item.PackingTags(), (std::vector<std::string>{"Dragons", "Eggs"}));
  item.sprites.pop_back();
  // Index 3 is the egg, so its tag must vanish. The tags follow the current sprites on each call,
  // unlike the cached tooltip.
  item.sprites.erase(item.sprites.begin() + 3);
  EXPECT_EQ(item.PackingTags(), (std::vector<std::string>{"Dragons"}));
}

}  // namespace
}  // namespace ashvale
