// A monument in the camp the host starts: the test's copy of the content puts the first monument of
// the chain on a free cell of the camp beside its crimson dragon. The confirmation of the monument's
// tap sends the dragon to work on it; frame by frame its work comes in and the monument turns into
// the next one of the chain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/VarurezuMonument.h"
#include "board/WorkableOn.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

ashvale::DrawnObject* LiveOne(const char* prefab) {
  for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects()) {
    ashvale::DrawnObject* object = handle.Get();
    if (object && object->IsInitialized() && !object->IsDying() && object->PrefabName() == prefab) return object;
  }
  return nullptr;
}

TEST(MonumentHost, ADragonSentFromTheMonumentsTapWorksItIntoTheNextMonument) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-monument");
  const std::filesystem::path content = host_test::CopyContent(dir);
  // Monument_1 (gid 41) on a free land cell of the camp's entity layer: row 9, column 8.
  ASSERT_TRUE(host_test::PutOnEntityCell(content / "Levels/Level_Home.xml", 41, 9 * 14 + 8));
  ASSERT_TRUE(host_test::PackContent(dir, content));

  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 1500;
  options.dataDir = dir / "data";
  options.contentDir = content;
  options.packagedDir = dir / "packaged";
  options.echoLog = false;
  options.level = "Level_Home";

  int sentFrame = -1;
  int secondFrame = -1;
  bool tapBound = false;
  float workNeeded = -1.0f;
  float workSeen = 0.0f;
  options.beforeFrame = [&](int frame) {
    if (!platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    if (secondFrame < 0 && LiveOne("Monument_2") != nullptr) secondFrame = frame;
    ashvale::DrawnObject* first = LiveOne("Monument_1");
    if (first == nullptr) return;
    auto* monument = first->gameObject().GetComponent<ashvale::VarurezuMonument>();
    auto* work = first->gameObject().GetComponent<ashvale::WorkableOn>();
    if (monument == nullptr || work == nullptr || !monument->Initialized()) return;
    workSeen = std::max(workSeen, work->WorkProgress);
    if (sentFrame >= 0) return;
    tapBound = monument->HasNextMonument();
    workNeeded = monument->WorkNeeded();
    monument->Event_SendConfirmed();
    sentFrame = frame;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(sentFrame, 0) << "the camp was played with its monument";
  EXPECT_TRUE(tapBound) << "the content's chain names the next monument";
  EXPECT_FLOAT_EQ(workNeeded, 10.0f) << "the work of item level one";
  ASSERT_GT(secondFrame, sentFrame) << "the dragon's work turned the monument into the next one";
  EXPECT_GT(secondFrame - sentFrame, 1) << "the work comes in over frames, not at once";
  EXPECT_GT(workSeen, 0.0f) << "the first monument showed work in progress";
}

}  // namespace
