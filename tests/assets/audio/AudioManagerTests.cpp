/*
 * Drives AudioManager inside the AudioScene fixture. A sound started through the static calls
 * becomes a Component_PlayingAudio object; tests read these back with EffectPlayers and
 * EffectClips and let them age with Step. One-shots end after their clip's length, while loops
 * stay in the manager's LoopedSounds under an id until they are stopped or their object goes.
 * Objects are destroyed at the end of a frame, so a Step lies between an ending and the check for
 * it. The last test needs no scene and turns sheet texts into clip or bundle ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestScene.h"
#include "assets/audio/AudioClipRef.h"

namespace {

using ashvale::AudioManager;
using ashvale::AudioStateID;
using ashvale::Component_PlayingAudio;
using ashvale::SoundBundleId;
using ashvale::SoundBundleMode;
using ashvale::SoundClipId;
using audio_test::AudioScene;

using AudioManagerTest = AudioScene;

TEST_F(AudioManagerTest, AOneShotPlaysAtTheCameraAndEndsAfterItsLength) {
  AudioManager::Play(SoundClipId::SFX_ButtonClick1);  // 0.2 s
  auto players = EffectPlayers();
  ASSERT_EQ(players.size(), 1u);
  Component_PlayingAudio& player = *players[0];
  EXPECT_EQ(player.AudioState(), AudioStateID::PlayingNormally);
  EXPECT_FALSE(player.IsLooped());
  // The sound takes the camera's x and y, and its z is set to 0. The other positions checked below
  // are flattened in the same way.
  EXPECT_EQ(player.transform().position(), platform::Vector3(4.0f, 5.0f, 0.0f));
  // Stops the test here if nothing was played, since the next lines index the first entry.
  ASSERT_EQ(player.Source()->Played().size(), 1u);
  EXPECT_EQ(player.Source()->Played()[0].clip, "button_click");
  EXPECT_TRUE(player.Source()->Played()[0].oneShot);
  EXPECT_FLOAT_EQ(player.Source()->Played()[0].volume, 0.8f);  // the template's volume
  // The cache is keyed by the full resource path, not by the clip's short name.
  EXPECT_EQ(AudioManager::LoadedClips().count("Audio/Sounds/button_click"), 1u);

  Step();  // 0.25 s > 0.2 s: done, destroyed at the end of the frame
  EXPECT_TRUE(EffectPlayers().empty());
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AudioManagerTest, SequentialBundlesPlayInTurnUntilReset) {
  const auto play = [] { AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Sequential); };
  play();
  play();
  play();
  // The bundle has two clips, so the third play wraps round to the first. No frame has passed, so
  // all three players are still listed.
  EXPECT_EQ(EffectClips(), (std::vector<std::string>{"page_flip_1", "page_flip_2", "page_flip_1"}));
  // One second is enough for the three players to end, so that the next check sees the new one
  // alone.
  Step(4);
  AudioManager::ResetSequentialPlayIndicesForAllBundles();
  play();
  // Without the reset the fourth play would have been "page_flip_2".
  EXPECT_EQ(EffectClips(), std::vector<std::string>{"page_flip_1"});
}

TEST_F(AudioManagerTest, ItemLevelPicksTheBundleClipAndWraps) {
  struct Case {
    int level;
    const char* clip;
  };
  // Levels count from 1 and wrap over the three clips, as (level - 1) % 3: level 4 gives index 0
  // and "match_1", level 6 gives index 2 and "match_3".
  for (const Case c : {Case{1, "match_1"}, Case{3, "match_3"}, Case{4, "match_1"}, Case{6, "match_3"}}) {
    SCOPED_TRACE(c.level);
    platform::GameObject* ui = engine.CreateGameObject("Button");
    ui->transform().SetPosition({1.0f, 2.0f, 3.0f});
    AudioManager::PlayAtGui(SoundBundleId::SFX_Bundle_Match3_Object, SoundBundleMode::BasedOnItemLevel, *ui, c.level);
    ASSERT_EQ(EffectClips(), std::vector<std::string>{c.clip});
    EXPECT_EQ(EffectPlayers()[0]->transform().position(), platform::Vector3(1.0f, 2.0f, 0.0f));
    // Lets the clip finish, because the next case expects exactly one playing clip.
    Step(4);
  }
}

TEST_F(AudioManagerTest, LoopsGetIdsFromTwoAndStopOnlyWhenAskedOrTheirObjectGoes) {
  platform::GameObject* dragon = engine.CreateGameObject("Dragon");
  const int first = AudioManager::LoopAt(SoundClipId::SFX_DragonFireballBurn_LOOP, dragon);
  const int second = AudioManager::LoopAt(SoundClipId::SFX_DragonFireballBurn_LOOP, dragon);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 3);
  ASSERT_EQ(manager->LoopedSounds().size(), 2u);
  Component_PlayingAudio* loop = manager->LoopedSounds().at(first).Get();
  EXPECT_TRUE(loop->Source()->loop());
  EXPECT_EQ(loop->AttachedTo(), dragon);

  // Far past the clip's length, with the sound turned off, both still play; -1 is no loop.
  AudioManager::ToggleSound(false);
  // Five seconds of frames. Turning the sound off keeps new sounds from starting but does not end
  // loops that are already running.
  Step(20);
  AudioManager::StopLoop(-1);
  EXPECT_EQ(manager->LoopedSounds().size(), 2u);
  EXPECT_EQ(loop->AudioState(), AudioStateID::PlayingNormally);
  // A refused loop answers -1, which StopLoop accepts without effect, so a caller may pass its
  // stored id on unchecked. The refusal uses up no id: the next loop gets 4.
  EXPECT_EQ(AudioManager::LoopAt(SoundClipId::SFX_DragonFireballBurn_LOOP, dragon), -1);

  AudioManager::StopLoop(first);
  // The entry goes at once, while the player object remains until the frame ends.
  EXPECT_EQ(manager->LoopedSounds().size(), 1u);
  Step();
  EXPECT_EQ(EffectPlayers().size(), 1u);

  // The followed object goes: the loop's player ends with it and the entry is dropped.
  engine.Destroy(dragon);
  Step(2);
  EXPECT_TRUE(EffectPlayers().empty());
  EXPECT_TRUE(manager->LoopedSounds().empty());

  // A loop with no object is killed on its first frame; ids are not reused.
  AudioManager::ToggleSound(true);
  // The call still returns a fresh id, although a loop with nothing to follow does not outlive its
  // first frame.
  EXPECT_EQ(AudioManager::LoopAt(SoundClipId::SFX_DragonFireballBurn_LOOP, nullptr), 4);
  Step();
  EXPECT_TRUE(manager->LoopedSounds().empty());
  EXPECT_TRUE(EffectPlayers().empty());
}

TEST_F(AudioManagerTest, NothingPlaysWithoutSwitchManagerOrCamera) {
  AudioManager::ToggleSound(false);
  AudioManager::Play(SoundClipId::SFX_ButtonClick1);
  // A position of its own does not get a sound past the switch.
  AudioManager::PlayAt(SoundClipId::SFX_ButtonClick1, nullptr, {0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(EffectPlayers().empty());
  AudioManager::ToggleSound(true);

  engine.Destroy(engine.Find("Camera"));
  Step();
  // Play takes its position from the camera and so does nothing without one. PlayAt brings its own
  // position and still works.
  AudioManager::Play(SoundClipId::SFX_ButtonClick1);
  EXPECT_TRUE(EffectPlayers().empty());
  AudioManager::PlayAt(SoundClipId::SFX_ButtonClick1, nullptr, {7.0f, 8.0f, 9.0f});
  ASSERT_EQ(EffectPlayers().size(), 1u);
  EXPECT_EQ(EffectPlayers()[0]->transform().position(), platform::Vector3(7.0f, 8.0f, 0.0f));

  engine.Destroy(&manager->gameObject());
  Step();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  // With the manager gone the static calls remain usable: LoopAt answers -1 and PlayAt does
  // nothing.
  EXPECT_EQ(AudioManager::LoopAt(SoundClipId::SFX_DragonFireballBurn_LOOP, nullptr), -1);
  AudioManager::PlayAt(SoundClipId::SFX_ButtonClick1, nullptr, {0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(EffectPlayers().empty());
}

TEST_F(AudioManagerTest, MissingSoundsWriteTheirErrorLineAndPlayNothing) {
  // Sets up one failure for each kind: SFX_StarImpact has no row, SFX_Unlock has an empty path,
  // and SFX_SellKaching has a path that leads to no clip. The bundle table is empty. The first two
  // share one message, and the bad path has its own.
  manager->SetSoundTables({{"SFX_ButtonClick1", "Audio/Sounds/button_click"},
                           {"SFX_Unlock", ""},
                           {"SFX_SellKaching", "Audio/Sounds/no_such_clip"}},
                          {});
  AudioManager::Play(SoundClipId::SFX_StarImpact);
  AudioManager::Play(SoundClipId::SFX_Unlock);
  AudioManager::Play(SoundClipId::SFX_SellKaching);
  AudioManager::Play(SoundBundleId::SFX_Bundle_EnemyDies, SoundBundleMode::Random);
  EXPECT_TRUE(EffectPlayers().empty());
  EXPECT_TRUE(log.Contains("[AudioManager] Tried to load undefined AudioClip: SFX_StarImpact"));
  EXPECT_TRUE(log.Contains("[AudioManager] Tried to load undefined AudioClip: SFX_Unlock"));
  EXPECT_TRUE(log.Contains("[AudioManager] Failed to load AudioClip from Resources: Audio/Sounds/no_such_clip"));
  EXPECT_TRUE(log.Contains("[AudioManager] Tried to load undefined AudioBundle: SFX_Bundle_EnemyDies"));

  // A loop of a missing clip still takes its id with a silent player; stopping it removes both.
  const int loop = AudioManager::LoopAt(SoundClipId::SFX_StarImpact, engine.CreateGameObject("Chest"));
  EXPECT_EQ(loop, 2);
  ASSERT_EQ(EffectPlayers().size(), 1u);
  // The loop is registered although its sound never started, so the caller still has to stop it
  // like any other loop.
  EXPECT_EQ(EffectPlayers()[0]->AudioState(), AudioStateID::NotStarted);
  AudioManager::StopLoop(loop);
  Step();
  EXPECT_TRUE(manager->LoopedSounds().empty());
  EXPECT_TRUE(EffectPlayers().empty());
}

TEST_F(AudioManagerTest, ClipsStayLoadedUntilTheSceneIsLeft) {
  AudioManager::Play(SoundClipId::SFX_ButtonClick1);
  AudioManager::Play(SoundClipId::SFX_ButtonClick1);
  // Two plays of the same sound share one loaded clip.
  ASSERT_EQ(AudioManager::LoadedClips().size(), 1u);
  // A copy of the handle, so the clip can still be asked for its state after the cache has let go
  // of it.
  auto clip = AudioManager::LoadedClips().begin()->second;
  AudioManager::UnloadAllClips();
  EXPECT_TRUE(AudioManager::LoadedClips().empty());
  EXPECT_FALSE(clip->IsLoaded());
  EXPECT_EQ(engine.resources().UnloadedClipCount(), 1);
  AudioManager::Play(SoundClipId::SFX_ButtonClick1);  // loaded again
  // The old clip is still held here, so an unequal handle means that a new one was loaded.
  EXPECT_NE(AudioManager::LoadedClips().begin()->second, clip);
}

TEST_F(AudioManagerTest, ASecondManagerReplacesTheFirst) {
  auto* second = engine.CreateGameObject("Audio2")->AddComponent<AudioManager>();
  EXPECT_TRUE(log.Contains("[AudioManager] Instance already exists!"));
  // The newcomer wins: it logs the error and takes over as the instance.
  EXPECT_EQ(AudioManager::Instance(), second);
  EXPECT_EQ(AudioManager::GetClipFromResourceName("unclick"), "");  // the new manager has no tables
  EXPECT_EQ(AudioManager::Instance(), second);
  engine.Destroy(&second->gameObject());
  Step();
  // The instance becomes null and does not go back to the first manager.
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, ResourceNamesFindTheirClipIdInEnumOrder) {
  // Part of the resource name is enough. When several sounds match, the one that comes first in
  // the enum is returned.
  EXPECT_EQ(AudioManager::GetClipFromResourceName("button_"), "SFX_ButtonClick1");
  EXPECT_EQ(AudioManager::GetClipFromResourceName("unclick"), "SFX_ButtonUnClick1");
  EXPECT_EQ(AudioManager::GetClipFromResourceName("nothing"), "");
}

TEST(AudioClipRefs, SheetTextsTurnIntoIds) {
  testing_support::LogCapture log;
  struct Case {
    const char* text;
    bool isBundle;
    SoundClipId clip;
    SoundBundleId bundle;
    // Null means that the text is valid and that no error may be logged.
    const char* error;
  };
  // The start of the text decides between clip and bundle before the id is looked up, so
  // "SFX_Bundle_Nope" is still marked as a bundle. Spelling is compared with case, so
  // "sfx_buttonclick1" is unknown.
  const Case cases[] = {
      {"SFX_Bundle_EnemyDies", true, SoundClipId::Undefined, SoundBundleId::SFX_Bundle_EnemyDies, nullptr},
      {"SFX_ButtonClick1", false, SoundClipId::SFX_ButtonClick1, SoundBundleId::Undefined, nullptr},
      {"SFX_Bundle_Nope", true, SoundClipId::Undefined, SoundBundleId::Undefined,
       "[AudioManager] Invalid AudioClipBundleRef SoundBundleId: SFX_Bundle_Nope"},
      {"sfx_buttonclick1", false, SoundClipId::Undefined, SoundBundleId::Undefined,
       "[AudioManager] Invalid AudioClipBundleRef SoundClipId: sfx_buttonclick1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // One capture serves all rows, so it is emptied here. An error left by one row would fail a
    // later valid one.
    log.Clear();
    const ashvale::AudioClipBundleRef ref(c.text);
    EXPECT_EQ(ref.IsBundle, c.isBundle);
    EXPECT_EQ(ref.SoundClipId, c.clip);
    EXPECT_EQ(ref.SoundBundleId, c.bundle);
    if (c.error)
      EXPECT_TRUE(log.Contains(c.error));
    else
      EXPECT_TRUE(log.Errors().empty());
  }
  // Pins the numeric values themselves, so adding or removing an enum entry in a way that shifts
  // these ids makes the test fail.
  EXPECT_EQ(static_cast<int>(ashvale::AudioClipBundleRef("SFX_Bundle_EnemyDies").SoundBundleId), 5);
  EXPECT_EQ(static_cast<int>(ashvale::AudioClipRef("SFX_ButtonClick1").SoundClipId), 28);
  EXPECT_EQ(static_cast<int>(ashvale::AudioClipRef("SFX_Purchase_Complete").SoundClipId), 250);
  EXPECT_EQ(ashvale::AudioClipRef("Nope").SoundClipId, SoundClipId::Undefined);
  EXPECT_TRUE(log.Contains("[AudioManager] Invalid AudioClipRef id: Nope"));
}

}  // namespace
