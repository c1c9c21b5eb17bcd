#pragma once

// A running engine for the effect tests: pooled effect templates, frame stepping at a fixed step,
// an effect that records its plays, a named-asset lookup whose fetches answer only when the test
// releases them, and a clean slate of pools, factory, looped particles and hooks after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/IPrefabDB.h"
#include "assets/PrefabDB.h"
#include "board/Component_VFX.h"
#include "board/FXFactory.h"
#include "board/FXPool.h"
#include "board/FXPoolObject.h"
#include "board/FXServices.h"
#include "support/OwnSlot.h"
#include "board/ParticleManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "support/LogCapture.h"

namespace ashvale::board_test {

// A pooled effect that records each start (game time, message of its step) and ends only when told.
class RecordingEffect final : public FXPoolObject {
 public:
  struct Play {
    double time;
    std::string message;
    bool hadConfig;
  };
  static std::vector<Play>& Plays() {
    static std::vector<Play> plays;
    return plays;
  }
  float delay = 0.0f;
  float DestroyDelay() const override { return delay; }

 protected:
  void OnInit(const FXConfig* config, platform::GameObject*, bool, float) override {
    Plays().push_back({engine().clock().time(), config ? config->message : std::string(), config != nullptr});
  }
};

// A lookup over the engine's templates and texts whose asynchronous fetches wait in a list until
// Release answers them (first in, first out).
class DeferredPrefabDB final : public IPrefabDB {
 public:
  explicit DeferredPrefabDB(std::vector<std::function<void()>>& waiting) : m_waiting(waiting) {}

  void GetPrefabsAsync(const std::vector<std::string>& names, BundleAssetType type,
                       PrefabAssetsCallback callback) override {
    m_waiting.push_back([this, names, type, callback = std::move(callback)] {
      if (callback) callback(GetAssets(names, type));
    });
  }
  void GetPrefabAsync(const std::string& name, BundleAssetType type, PrefabAssetCallback callback) override {
    m_waiting.push_back([this, name, type, callback = std::move(callback)] {
      if (callback) callback(GetAsset(name, type));
    });
  }
  PrefabAssetMap GetAssets(const std::vector<std::string>& names, BundleAssetType type) override {
    PrefabAssetMap found;
    for (const auto& name : names)
      if (auto asset = GetAsset(name, type)) found[name] = asset;
    return found;
  }
  PrefabAsset GetAsset(std::string_view name, BundleAssetType type) override {
    return PrefabSources::Default().loadBuiltIn(name, type);
  }
  PrefabAsset GetPrefab(std::string_view name) override { return GetAsset(name, BundleAssetType::Template); }
  PrefabAsset GetPrefabNoCache(std::string_view name) override { return GetPrefab(name); }
  bool PrefabExists(std::string_view name) override { return GetPrefab(name) != nullptr; }
  SpriteRendererRef GetSpriteRendererFromPrefab(const std::string&, SpriteRendererCallback) override { return {}; }
  SpritePtr GetSpriteFromPrefab(const std::string&, int, int, bool, SpriteCallback) override { return nullptr; }
  SpritePtr GetPrefabSnapshot(platform::GameObject&, int, int, bool) override { return nullptr; }
  const char* TypeName() const override { return "DeferredPrefabDB"; }

 private:
  std::vector<std::function<void()>>& m_waiting;
};

class EffectsFixture : public ::testing::Test {
 protected:
  // A step that adds up exactly: play and removal times are whole multiples of it.
  static constexpr double k_step = 1.0 / 16.0;

  void SetUp() override {
    PrefabDB::ClearCache();
    RecordingEffect::Plays().clear();
    platform::Random::InitState(7);
  }
  void TearDown() override {
    // The scene ends while the test's handlers still live: effects still running report now.
    for (platform::GameObject* root : engine.RootObjects()) engine.Destroy(root);
    engine.Advance(0.0);
    FXPool::Destroy();
    FXFactory::UnloadConfig();
    ParticleManager::SceneChangeCleanup();
    PrefabDB::ClearCache();
    for (const auto& error : log.Errors())
      if (!errorsExpected) ADD_FAILURE() << "unexpected error line: " << error;
  }

  // A template whose root carries the effect component T, set up by the given function.
  template <class T>
  void RegisterEffect(const std::string& name, std::function<void(T&)> setUp = {}) {
    engine.RegisterTemplate(name, [setUp](platform::GameObject& go) {
      T* effect = go.AddComponent<T>();
      if (setUp) setUp(*effect);
    });
  }
  void Frames(int count, double step = k_step) { engine.RunFrames(count, step); }
  // Runs frames until the condition holds; false when it did not within the limit.
  bool FramesUntil(const std::function<bool()>& condition, int limit = 2000, double step = k_step) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      engine.Advance(step);
    }
    return condition();
  }
  // Asynchronous fetches answer only when released.
  void DeferFetches() { prefabLookup->value = std::make_unique<DeferredPrefabDB>(waiting); }
  void ReleaseFetches() {
    auto released = std::move(waiting);
    waiting.clear();
    for (auto& answer : released) answer();
  }

  // The effects' hooks of the test's own; a test sets what it needs on them.
  testing_support::OwnSlot<FXServices> fx;
  // The template lookup of the test's own (the default one unless a test defers fetches).
  testing_support::OwnSlot<PrefabDB::Lookup> prefabLookup;
  platform::Engine engine;
  testing_support::LogCapture log;
  bool errorsExpected = false;
  std::vector<std::function<void()>> waiting;
};

}  // namespace ashvale::board_test
