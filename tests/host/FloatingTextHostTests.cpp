// The floating texts of a played level: the auto-play's merges in the host's level make points
// texts over the board, and every text is gone once its life (with a flight, if any) is over.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "game/Game.h"
#include "game/effects/FloatingText.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class FloatingTextHost : public ::testing::Test {
 protected:
  ~FloatingTextHost() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-floating-texts");
  testing_support::LogCapture log;
};

TEST_F(FloatingTextHost, TheAutoPlaysMergesFloatPointsTextsThatAreGoneOnceTheirLivesAreOver) {
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 500;
  options.dataDir = m_dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.autoPlay = true;
  options.seed = 7;

  struct Seen {
    platform::Handle<platform::GameObject> text;
    int frame = 0;
  };
  std::vector<Seen> seen;
  std::set<const platform::GameObject*> known;
  int pointsTexts = 0;
  int outlived = 0;
  // The longest life of a text (2 s, with a half-second flight) in frames, and a frame of slack.
  const int longestLifeFrames = static_cast<int>((ashvale::FloatingText::k_secondsToLive + 0.5f) / 0.1f) + 1;
  options.beforeFrame = [&](int frame) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    for (ashvale::FloatingText* text : engine->FindObjectsOfType<ashvale::FloatingText>()) {
      platform::GameObject* object = &text->gameObject();
      if (!known.insert(object).second) continue;
      seen.push_back({platform::Handle<platform::GameObject>(object), frame});
      if (const auto* label = object->GetComponent<platform::TextLabel>(); label && label->text().starts_with("+"))
        ++pointsTexts;
    }
    for (const Seen& entry : seen)
      if (entry.text.Get() != nullptr && frame - entry.frame > longestLifeFrames) ++outlived;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_GE(seen.size(), 3u) << "the merges of the played level float texts";
  EXPECT_GE(pointsTexts, 1) << "points over the merged objects";
  EXPECT_EQ(outlived, 0) << "no text outlives its life";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
