// Idle animations and animated labels in levels the host starts: the flowers the meadow's bush grows
// begin their sway 3 s plus five frames after they came to rest; the bush bobs. A touch on the grasslands' immune land shows its popup,
// which scales in and is gone once its animation has played. The camp's dragon blinks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/Component_BaseAnimTween.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DrawnObject.h"
#include "board/ObjectTween.h"
#include "board/SmallBehaviours.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/InWorldLabelTemplates.h"
#include "host/Host.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "support/LogCapture.h"
#include "TipReader.h"
#include "support/TempDir.h"

namespace {

std::vector<ashvale::DrawnObject*> Live(const char* prefab) {
  std::vector<ashvale::DrawnObject*> out;
  for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects()) {
    ashvale::DrawnObject* object = handle.Get();
    if (object && object->IsInitialized() && !object->IsDying() && object->PrefabName() == prefab) out.push_back(object);
  }
  return out;
}

// At rest: at its resting drawing with no tween on it or its animation target.
bool AtRest(const ashvale::DrawnObject& object) {
  const auto* own = object.gameObject().GetComponent<ashvale::ObjectTween>();
  const platform::GameObject* target = object.LocalPositionAnimTarget();
  const auto* moved = target ? target->GetComponent<ashvale::ObjectTween>() : nullptr;
  return object.AtOriginalLocalTransform() && (!own || own->Tweens().empty()) && (!moved || moved->Tweens().empty());
}

TEST(IdleHost, ObjectsOfAContentLevelIdleThreeSecondsAndFiveFramesAfterRest) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-idle");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 260;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Meadow_Bush_1";

  // Per flower: the last frame it was seen away from rest (or first seen), and the frame its sway
  // started.
  struct Track {
    int restFrame = -1;
    int swayFrame = -1;
    bool hasIdle = false;
  };
  std::map<const ashvale::DrawnObject*, Track> flowers;
  int bushBobFrame = -1;
  bool bushHasIdle = false;
  options.beforeFrame = [&](int frame) {
    if (!platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    for (ashvale::DrawnObject* flower : Live("Dreamflower_1")) {
      Track& track = flowers[flower];
      const auto* idle = flower->gameObject().GetComponent<ashvale::Component_BaseAnimTween>();
      track.hasIdle = idle != nullptr;
      if (track.swayFrame >= 0) continue;
      if (ashvale::ObjectTween::IsPlaying(flower->gameObject(), ashvale::Component_BaseAnimTween::k_tweenName)) {
        track.swayFrame = frame;
      } else if (track.restFrame < 0 || !AtRest(*flower)) {
        track.restFrame = frame;
      }
    }
    for (ashvale::DrawnObject* bush : Live("Dreamflower_Bush")) {
      bushHasIdle = bush->gameObject().GetComponent<ashvale::Component_BaseAnimTween>() != nullptr;
      if (bushBobFrame < 0 && bush->LocalPositionAnimTarget() &&
          ashvale::ObjectTween::IsPlaying(*bush->LocalPositionAnimTarget(),
                                          ashvale::Component_BaseAnimTween::k_tweenName))
        bushBobFrame = frame;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(flowers.size(), 2u) << "the bush grew flowers";
  int swaying = 0;
  for (const auto& [flower, track] : flowers) {
    SCOPED_TRACE("flower first at rest on frame " + std::to_string(track.restFrame));
    EXPECT_TRUE(track.hasIdle) << "a flower's template carries its idle";
    if (track.swayFrame < 0) {
      // Grown late in the run: not yet long enough at rest.
      EXPECT_GT(track.restFrame, options.frames.value() - 36);
      continue;
    }
    ++swaying;
    // 30 frames of 0.1 s pause, then five frames at rest; the sway is seen the frame after it starts.
    EXPECT_GE(track.swayFrame - track.restFrame, 35);
    EXPECT_LE(track.swayFrame - track.restFrame, 37);
  }
  EXPECT_GE(swaying, 2) << "each once long enough at rest";
  EXPECT_TRUE(bushHasIdle);
  EXPECT_GE(bushBobFrame, 0) << "the bush bobs";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(IdleHost, ATouchOnImmuneLandShowsAPopupThatScalesInAndGoesWhenItsAnimationHasPlayed) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-immune-popup");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 200;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Grasslands_2";

  int inLevelFrame = -1;
  int touchFrame = -1;
  int goneFrame = -1;
  float smallestScale = 1.0f;
  float scaleBeforeGone = 0.0f;
  std::string state;
  platform::Handle<platform::GameObject> popup;
  bool seen = false;
  const std::string popupName = ashvale::Component_FilledWithDeath::k_immunePopupTemplate;
  options.beforeFrame = [&](int frame) {
    // The level's start tip, read as it comes up.
    host_test::ConfirmShownTip();
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    if (inLevelFrame < 0) inLevelFrame = frame;
    if (touchFrame < 0 && frame >= inLevelFrame + 20) {
      const ashvale::Board* board = ashvale::GameBoardContext::CurrentBoard();
      if (!board) return;
      for (ashvale::Cell* cell : board->DeadCells()) {
        ashvale::Component_FilledWithDeath* death = cell ? cell->DeathComponent() : nullptr;
        if (!death || !death->IsImmune()) continue;
        death->TryShowMeterFromPlayerTouch();
        touchFrame = frame;
        break;
      }
      return;
    }
    if (touchFrame < 0 || goneFrame >= 0) return;
    if (!seen) {
      for (platform::GameObject* root : engine->RootObjects())
        if (root->Name().rfind(popupName, 0) == 0 && root->GetComponent<platform::Animator>()) popup = root;
      seen = popup.Get() != nullptr;
      if (!seen) return;
    }
    platform::GameObject* shown = popup.Get();
    if (!shown || shown->IsDestroyPending()) {
      goneFrame = frame;
      return;
    }
    state = shown->GetComponent<platform::Animator>()->CurrentState();
    const float scale = shown->transform().localScale().x / ashvale::Component_FilledWithDeath::k_inWorldInterfaceScale.x;
    smallestScale = std::min(smallestScale, scale);
    scaleBeforeGone = scale;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(touchFrame, 0) << "the grasslands have immune land";
  EXPECT_EQ(state, ashvale::InWorldLabelTemplates::k_popupState);
  EXPECT_LT(smallestScale, 0.5f) << "the popup scaled in from small";
  EXPECT_NEAR(scaleBeforeGone, 1.0f, 1e-3f) << "to its full size";
  ASSERT_GE(goneFrame, 0) << "the popup went when its animation had played";
  // A 1 s animation at 0.1 s a frame, from the frame after the touch.
  EXPECT_GE(goneFrame - touchFrame, 10);
  EXPECT_LE(goneFrame - touchFrame, 12);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(IdleHost, TheCampsDragonBlinksNowAndThen) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-blink");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 400;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";

  // Per blinker: the frames its eyelids were seen shown, in runs.
  struct Seen {
    bool shown = false;
    int shownSince = -1;
    std::vector<int> blinkFrames;  // length of each finished blink, in frames
    bool underADragon = false;
  };
  std::map<const ashvale::Component_Blinker*, Seen> blinkers;
  options.beforeFrame = [&](int frame) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    for (ashvale::Component_Blinker* blinker : engine->FindObjectsOfType<ashvale::Component_Blinker>()) {
      Seen& seen = blinkers[blinker];
      const auto* lids = blinker->gameObject().GetComponent<platform::SpriteRenderer>();
      const bool shown = lids && lids->enabled();
      seen.underADragon = blinker->gameObject().GetComponentInParent<ashvale::DrawnObject>() != nullptr;
      if (shown && !seen.shown) seen.shownSince = frame;
      if (!shown && seen.shown && seen.shownSince >= 0) seen.blinkFrames.push_back(frame - seen.shownSince);
      seen.shown = shown;
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_FALSE(blinkers.empty()) << "the camp's dragon carries its eyelids";
  for (const auto& [blinker, seen] : blinkers) {
    EXPECT_TRUE(seen.underADragon);
    // A pause is at most 12 s: in the camp's half minute each dragon blinks at least twice.
    EXPECT_GE(seen.blinkFrames.size(), 2u);
    for (int length : seen.blinkFrames) {
      // 0.2 s shown, ended on the frame its timer runs out.
      EXPECT_GE(length, 2);
      EXPECT_LE(length, 4);
    }
  }
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
