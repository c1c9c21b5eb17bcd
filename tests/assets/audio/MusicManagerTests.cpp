/*
 * Checks which track is chosen for a place and how one track gives way to the next, judged by the
 * volumes, delays and clips recorded on the music source. A test sets the place with a helper,
 * makes a static call on the music manager and steps frames of 0.25 s. A newly requested clip
 * reaches the source during a frame, so the tests step before they look. Expected volumes follow
 * from the volume range times 0.25 s, divided by the fade length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestScene.h"

namespace {

using ashvale::AudioStateID;
using ashvale::MusicManager;
using ashvale::MusicPlace;
using audio_test::AudioScene;

class MusicTest : public AudioScene {
 protected:
  // The whole place is reset first, so a dragon flag left by an earlier InCamp cannot leak into
  // the level.
  void InLevel(int musicTrackIndex, std::string id = "Level_Grasslands_1") {
    place = {};
    place.gameState = 6;
    place.level = MusicPlace::Level{std::move(id), false, musicTrackIndex};
  }
  void InCamp(bool anyActiveDragon) {
    place = {};
    place.gameState = 6;
    place.level = MusicPlace::Level{"Level_Home", true, 0};
    place.anyActiveDragon = anyActiveDragon;
  }
  void OnWorldMap() {
    place = {};
    place.gameState = MusicPlace::kWorldMap;
  }
  // The volume after each of n frames.
  std::vector<float> VolumesOver(int frames) {
    // Each sample is taken after its frame, so the first one already holds one step of the fade:
    // 0.375, not 0.5, for a 1 s fade-out from 0.5.
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      Step();
      out.push_back(MusicSource().volume());
    }
    return out;
  }
  // An empty name means that no current track is recorded, not that the source is silent: after
  // StopTrack a clip can still be playing.
  std::string PlayingClip() const { return music->CurrentMusicTrack() ? music->CurrentMusicTrack()->name() : ""; }
  static void ExpectVolumes(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A failed ASSERT leaves this helper but not the calling test; it keeps the loop from reading
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "frame " << i + 1;
  }
};

TEST_F(MusicTest, TheWorldMapFadesTheLevelOutAndFadesInOverThreeSecondsWithoutAPause) {
  InLevel(0);
  MusicManager::OnLevelStarted();
  Step();  // the clip arrives; nothing played before, so the level track starts at once
  EXPECT_EQ(PlayingClip(), "Music_LevelFriendly");
  EXPECT_FLOAT_EQ(MusicSource().volume(), 0.5f);
  EXPECT_DOUBLE_EQ(MusicSource().Played().back().delay, 3.0);

  OnWorldMap();
  MusicManager::OnWorldMapLoaded();
  // 1 s of fade-out at 0.25 s a frame, then the map starts in the same frame from silence.
  ExpectVolumes(VolumesOver(4), {0.375f, 0.25f, 0.125f, 0.0f});
  EXPECT_EQ(PlayingClip(), "Music_WorldMap");
  EXPECT_EQ(music->AudioPlayer()->AudioState(), AudioStateID::FadingIn);
  EXPECT_DOUBLE_EQ(MusicSource().Played().back().delay, 0.0);
  EXPECT_TRUE(MusicSource().isPlaying());
  // 3 s of fade-in to the track's 0.6.
  std::vector<float> fadeIn;
  // The step is 0.6 / 3 s * 0.25 s = 0.05 a frame, so the twelfth frame lands on 0.6 and the state
  // leaves FadingIn.
  for (int i = 1; i <= 12; ++i) fadeIn.push_back(0.05f * static_cast<float>(i));
  ExpectVolumes(VolumesOver(12), fadeIn);
  EXPECT_EQ(music->AudioPlayer()->AudioState(), AudioStateID::PlayingNormally);
  EXPECT_FLOAT_EQ(music->AudioPlayer()->BaselineVolume(), 0.6f);

  // The source's record: the level track, then the map, both as music plays.
  ASSERT_EQ(MusicSource().Played().size(), 2u);
  EXPECT_EQ(MusicSource().Played()[0].clip, "Music_LevelFriendly");
  EXPECT_EQ(MusicSource().Played()[1].clip, "Music_WorldMap");
  EXPECT_TRUE(MusicSource().loop());
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MusicTest, ALevelFromTheMapStartsAfterThePauseAtItsVolumeWithoutFadeIn) {
  OnWorldMap();
  MusicManager::StartTrack();
  // One frame for the clip to arrive and twelve for the 3 s fade-in, so the fade-out below starts
  // from the full 0.6.
  Step(13);
  ASSERT_EQ(PlayingClip(), "Music_WorldMap");

  InLevel(1);
  MusicManager::StartTrack();
  // The 1 s fade-out takes 0.15 a frame from 0.6. Three frames stop short of silence, so the map's
  // track is still the current one.
  ExpectVolumes(VolumesOver(3), {0.45f, 0.3f, 0.15f});
  EXPECT_EQ(PlayingClip(), "Music_WorldMap");
  Step();  // silent: the level track takes over in the same frame, at its volume
  EXPECT_EQ(PlayingClip(), "Music_LevelSuspense");
  EXPECT_FLOAT_EQ(MusicSource().volume(), 0.5f);
  EXPECT_EQ(MusicSource().VolumeTrace().back().volume, 0.5f);
  // The trace shows what volume() cannot: the source passed through 0.0 just before it was set to
  // 0.5, both within one frame.
  EXPECT_EQ(MusicSource().VolumeTrace()[MusicSource().VolumeTrace().size() - 2].volume, 0.0f);
  EXPECT_EQ(music->AudioPlayer()->AudioState(), AudioStateID::PlayingNormally);
  const auto& play = MusicSource().Played().back();
  EXPECT_DOUBLE_EQ(play.delay, 3.0);
  // The pause is a scheduled start and not a fade: the volume already stands at 0.5 while the 3 s
  // run.
  EXPECT_DOUBLE_EQ(MusicSource().startTime(), engine.clock().time() + 3.0);
  ExpectVolumes(VolumesOver(2), {0.5f, 0.5f});
}

TEST_F(MusicTest, EachPlaceChoosesItsTrack) {
  struct Case {
    const char* name;
    MusicPlace place;
    ashvale::MusicTrackId track;
  };
  const auto level = [](const char* id, bool home, int index) { return MusicPlace::Level{id, home, index}; };
  // Some rows carry conflicting inputs to fix the order of the rules. The camp and realm rows both
  // have index 1, which gives suspense for an ordinary level, yet the home flag and the realm's id
  // win.
  const Case cases[] = {
      {"friend's camp wins over a level", {7, level("Level_Home", true, 0), false}, ashvale::MusicTrackId::Friend},
      {"camp", {6, level("Level_Home", true, 1), false}, ashvale::MusicTrackId::Home},
      {"realm", {6, level("Level_Arcadia", false, 1), false}, ashvale::MusicTrackId::Arcadia},
      {"suspense", {6, level("Level_2", false, 1), false}, ashvale::MusicTrackId::LevelSuspense},
      {"friendly", {6, level("Level_2", false, 0), false}, ashvale::MusicTrackId::LevelFriendly},
      {"world map", {5, std::nullopt, false}, ashvale::MusicTrackId::WorldMap},
      {"dragon missions", {8, std::nullopt, false}, ashvale::MusicTrackId::LevelFriendly},
      {"treasure tower", {10, std::nullopt, false}, ashvale::MusicTrackId::LevelFriendly},
      {"loading", {2, std::nullopt, false}, ashvale::MusicTrackId::Undefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MusicManager::ChooseTrack(c.place), c.track);
  }
  EXPECT_TRUE(log.Errors().empty());

  // Index 7 matches neither level track, so a message is logged and the friendly track plays. This
  // follows the check for an empty error list because it is expected to log.
  InLevel(7);
  MusicManager::StartTrack();
  Step();
  EXPECT_TRUE(log.Contains("[MusicManager] Unknown music track index: 7"));
  EXPECT_EQ(PlayingClip(), "Music_LevelFriendly");
}

TEST_F(MusicTest, TheCampPlaysSilentlyWhileNoDragonIsActive) {
  InCamp(false);
  MusicManager::OnLevelStarted();
  Step();
  EXPECT_EQ(PlayingClip(), "Music_Home");
  // The track is really started, with a baseline of 0, and not held back: the play is on record
  // with its usual delay.
  EXPECT_FLOAT_EQ(MusicSource().volume(), 0.0f);
  EXPECT_FLOAT_EQ(music->AudioPlayer()->BaselineVolume(), 0.0f);
  EXPECT_DOUBLE_EQ(MusicSource().Played().back().delay, 3.0);

  // Entering it again with a dragon about: the same clip plays on, unchanged.
  InCamp(true);
  MusicManager::StartTrack();
  Step();
  EXPECT_EQ(MusicSource().Played().size(), 1u);
  EXPECT_FLOAT_EQ(MusicSource().volume(), 0.0f);
}

TEST_F(MusicTest, RequestsInARowStartOnlyTheLastAndTheSameTrackChangesNothing) {
  InLevel(0);
  MusicManager::StartTrack();
  InLevel(1);
  MusicManager::StartTrack();
  // No frame passes between the two requests, so the first clip never reaches the source and one
  // play is recorded.
  Step();
  ASSERT_EQ(MusicSource().Played().size(), 1u);
  EXPECT_EQ(MusicSource().Played()[0].clip, "Music_LevelSuspense");

  OnWorldMap();
  // The track is named directly here, so the world map set above has no say. It is the one already
  // playing, so the different fade values are not applied either.
  music->RequestTrackInternal(ashvale::MusicTrackId::LevelSuspense, 0.5f, 2.0f, 0.0f, true, 0.1f);
  Step(3);
  EXPECT_EQ(MusicSource().Played().size(), 1u);
  EXPECT_FLOAT_EQ(MusicSource().volume(), 0.5f);
  EXPECT_EQ(music->AudioPlayer()->AudioState(), AudioStateID::PlayingNormally);

  // A track with no entry never completes; the music goes on.
  music->SetTracks({});
  // The place is still the world map, whose track has no entry now. The loading flag stays set, so
  // code that waits for it to clear would wait on.
  MusicManager::StartTrack();
  Step(3);
  EXPECT_EQ(PlayingClip(), "Music_LevelSuspense");
  EXPECT_TRUE(music->IsLoadingTrack());
}

TEST_F(MusicTest, TheMusicSwitchMutesWithoutStopping) {
  // Switched off before the first request: the clip must still start, only muted, so that
  // switching on again needs no new start.
  MusicManager::ToggleMusic(false);
  OnWorldMap();
  MusicManager::StartTrack();
  Step();
  EXPECT_EQ(PlayingClip(), "Music_WorldMap");
  EXPECT_TRUE(MusicSource().mute());
  EXPECT_TRUE(MusicSource().isPlaying());
  MusicManager::ToggleMusic(true);
  EXPECT_FALSE(MusicSource().mute());
  EXPECT_TRUE(MusicSource().isPlaying());
}

TEST_F(MusicTest, StoppingWhileANextClipWaitsStillStartsIt) {
  OnWorldMap();
  MusicManager::StartTrack();
  Step(13);
  InLevel(0);
  MusicManager::StartTrack();
  Step();  // the fade-out to the level track runs
  ASSERT_TRUE(music->HasNextClip());
  MusicManager::StopTrack();  // a fade-out asked during a fade-out completes at once
  // No frame is stepped after the stop, so the handover to the waiting clip happens inside the
  // StopTrack call itself.
  EXPECT_FALSE(music->HasNextClip());
  EXPECT_EQ(MusicSource().Played().back().clip, "Music_LevelFriendly");
  EXPECT_EQ(music->CurrentMusicTrack(), nullptr);  // forgotten, though it plays
  EXPECT_FLOAT_EQ(MusicSource().volume(), 0.5f);
}

TEST_F(MusicTest, PausedMusicResumesWithAFadeAndNotStartedMusicStarts) {
  OnWorldMap();
  MusicManager::TryStartOrContinueTrack();  // NotStarted: starts the map's track
  Step(13);
  ASSERT_EQ(PlayingClip(), "Music_WorldMap");

  MusicManager::FadeOutAndPause(0.5f);
  // Half a second is two frames, 0.6 to 0.3 to 0. The source is paused once silent, so its
  // position is kept for the resume.
  ExpectVolumes(VolumesOver(2), {0.3f, 0.0f});
  EXPECT_EQ(music->AudioPlayer()->AudioState(), AudioStateID::Paused);
  EXPECT_TRUE(MusicSource().isPaused());

  MusicManager::TryStartOrContinueTrack();
  EXPECT_FALSE(MusicSource().isPaused());
  EXPECT_EQ(music->AudioPlayer()->AudioState(), AudioStateID::FadingIn);
  ExpectVolumes(VolumesOver(4), {0.15f, 0.3f, 0.45f, 0.6f});
  EXPECT_EQ(music->AudioPlayer()->AudioState(), AudioStateID::PlayingNormally);

  // Faded part-way out by the level options, then back in over the default second.
  MusicManager::FadeOut(0.5f, 0.5f);
  // The target is a share of the baseline, 0.6 * 0.5 = 0.3, reached in two frames. The fade-in
  // then spreads the remaining 0.3 over its full second, 0.075 a frame.
  ExpectVolumes(VolumesOver(2), {0.45f, 0.3f});
  MusicManager::FadeInDefault();
  ExpectVolumes(VolumesOver(4), {0.375f, 0.45f, 0.525f, 0.6f});
}

TEST_F(MusicTest, WithoutAManagerTheCallsDoNothingButTheSwitchIsSet) {
  engine.Destroy(&music->gameObject());
  // The step lets the destruction take effect. From here the music pointer must not be used, so
  // the calls below are static ones.
  Step();
  MusicManager::StartTrack();
  MusicManager::StopTrack();
  MusicManager::FadeInDefault();
  MusicManager::ToggleMusic(false);
  EXPECT_FALSE(MusicManager::IsMusicOn);
  Step();
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
