/*
 * Builds the scene the audio tests run in, with sound tables and music tracks filled from one
 * load. The sound and music switches and the place query are static and outlive a test, so the
 * constructor sets them and the destructor resets them. A test changes the shared place value,
 * calls the music manager, moves time on with Step and then reads the music source or the effect
 * players.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/audio/AudioManager.h"
#include "assets/audio/AudioTables.h"
#include "assets/audio/Component_PlayingAudio.h"
#include "assets/audio/MusicManager.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace audio_test {

// An engine on the built-in content with a camera, the effect player template, an audio manager
// holding the content's sound tables and a music manager holding its tracks.
class AudioScene : public ::testing::Test {
 protected:
  // A quarter second is exact in binary, so four frames add up to exactly 1 s and fades end on a
  // predictable frame.
  static constexpr double kDt = 0.25;

  AudioScene() : engine(platform::EngineOptions{{}, ASHVALE_CONTENT_DIR, {}, 0}) {
    ashvale::AudioManager::IsSoundOn = true;
    ashvale::MusicManager::IsMusicOn = true;
    // The lambda reads place anew at each call, so a test can change it at any time. It holds
    // this, which is why the destructor clears the query.
    ashvale::MusicManager::SetPlaceQuery([this] { return place; });
    ashvale::AudioManager::RegisterPlayerTemplate(engine, 0.8f);
    platform::GameObject* camera = engine.CreateGameObject("Camera");
    camera->SetTag(platform::Camera::kMainCameraTag);
    camera->AddComponent<platform::Camera>();
    camera->transform().SetPosition({4.0f, 5.0f, -10.0f});

    ashvale::AudioTables tables;
    EXPECT_TRUE(tables.Load(engine.resources()).Ok());
    platform::GameObject* audio = engine.CreateGameObject("Audio");
    manager = audio->AddComponent<ashvale::AudioManager>();
    manager->SetSoundTables(tables.soundClips, tables.soundClipBundles);
    music = engine.CreateGameObject("Music")->AddComponent<ashvale::MusicManager>();
    music->SetTracks(tables.musicTracks);
  }
  ~AudioScene() override {
    ashvale::AudioManager::UnloadAllClips();
    ashvale::MusicManager::SetPlaceQuery(nullptr);
    ashvale::AudioManager::IsSoundOn = true;
    ashvale::MusicManager::IsMusicOn = true;
  }

  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }

  // The effect players alive now.
  std::vector<ashvale::Component_PlayingAudio*> EffectPlayers() const {
    // The filter compares against the music manager's object, so that object must still be alive
    // when this is called.
    std::vector<ashvale::Component_PlayingAudio*> out;
    for (auto* player : engine.FindObjectsOfType<ashvale::Component_PlayingAudio>())
      if (!player->IsMusic() && &player->gameObject() != &music->gameObject() && !player->IsDestroyPending())
        out.push_back(player);
    return out;
  }
  // The clip names the effect players were asked to play, in creation order.
  std::vector<std::string> EffectClips() const {
    std::vector<std::string> out;
    for (auto* player : EffectPlayers())
      for (const auto& play : player->Source()->Played()) out.push_back(play.clip);
    return out;
  }
  platform::AudioSource& MusicSource() const { return *music->AudioPlayer()->Source(); }

  // Declared before the engine, so it is built first and destroyed last, and exists while the
  // engine starts and shuts down.
  testing_support::LogCapture log;
  platform::Engine engine;
  ashvale::MusicPlace place;
  ashvale::AudioManager* manager = nullptr;
  ashvale::MusicManager* music = nullptr;
  testing_support::OwnSlot<ashvale::GlobalsSceneHooks> sceneHooks;
};

}  // namespace audio_test
