#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GenericObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace platform {
class Camera;
class GameObject;
class RawImage;
class Renderer;
class Transform;
}  // namespace platform

namespace ashvale {

class Logger;

// The render-to-texture booth: board objects shown inside engine-UI screens by filming them. The
// subject sits in its icon state on a layer no ordinary camera draws ("VideoBooth_Hidden"); for
// each render its renderers move to the booth camera's layer ("VideoBooth"), the orthographic
// camera renders once into the request's texture and they move back. Live requests are re-rendered
// at most TargetFrameRate times a second and once per frame; textures come from per-size pools that
// are freed 3 s after the last request stops, when the booth switches itself off. Held by the game
// root; main thread only.
class VideoBooth final : public platform::Component {
 public:
  enum class SettingsType { UGUI_BestFit = 0 };
  enum class AutoScalingBehavior { None = 0, ScaleToFitPreserveAspect = 1 };

  // A placement preset; a zero vector or a non-positive scale counts as not set.
  struct Settings {
    std::string Name;
    SettingsType Type = SettingsType::UGUI_BestFit;
    platform::Handle<platform::GameObject> BackgroundContainer;
    // The object the subject is parented to.
    platform::Handle<platform::GameObject> Anchor;
    VideoBooth::AutoScalingBehavior AutoScalingBehavior = AutoScalingBehavior::None;
    platform::Vector3 LocalPosition;
    platform::Vector3 LocalEuler;
    float LocalScale = 0.0f;
  };

  // One object filmed into one image. Play, Stop and ChangeRenderObject go to the booth that made
  // it; nothing happens once that booth is gone.
  class Request {
   public:
    int Id = 0;
    platform::Handle<platform::GameObject> GameObjectToRender;
    platform::Handle<platform::RawImage> ImageToRenderTo;
    SettingsType Type = SettingsType::UGUI_BestFit;
    platform::Handle<platform::Camera> Camera;
    int Width = 0;
    int Height = 0;
    float Scale = 1.0f;
    std::optional<Settings> BaseSettings;
    std::optional<Settings> OverrideSettings;
    std::optional<platform::Vector3> Offset;
    platform::Handle<platform::GameObject> Anchor;
    platform::Handle<platform::GameObject> BackgroundContainer;
    bool KillTweens = false;
    std::shared_ptr<platform::RenderTexture> RenderTexture;
    float AspectRatio = 1.0f;
    float OrthographicSize = 0.0f;
    platform::Vector3 OriginalPosition;
    platform::Vector3 OriginalEuler;
    platform::Vector3 OriginalScale = platform::Vector3::One();
    int LastRenderedFrame = -1;
    std::vector<platform::Handle<platform::Renderer>> Renderers;
    std::vector<platform::Handle<platform::GameObject>> RendererGameObjects;

    void Play();
    void Stop();
    void ChangeRenderObject(platform::GameObject* newSubject);

   private:
    friend class VideoBooth;
    std::weak_ptr<Request> m_self;
    platform::Handle<VideoBooth> m_booth;
  };
  using RequestPtr = std::shared_ptr<Request>;

  static constexpr float AnimatedObjectPaddingPct = 1.3f;
  static constexpr int kDefaultWidth = 512;
  static constexpr int kDefaultHeight = 512;
  static constexpr float kDefaultScale = 1.0f;
  static constexpr int kPoolCapacity = 32;
  static constexpr float kDisableDelaySeconds = 3.0f;
  static constexpr const char* kHiddenLayerName = "VideoBooth_Hidden";
  static constexpr const char* kVisibleLayerName = "VideoBooth";
  static constexpr const char* kRenderTextureName = "VideoBooth_RenderTexture";

  VideoBooth() : platform::Component(platform::Ticks::Update) {}
  ~VideoBooth() override;

  std::vector<Settings> AllSettings;
  platform::Handle<platform::Camera> FallbackCamera;
  int TargetFrameRate = 60;

  // A new playing request filming the object into the image, or none (no object or image; a type
  // without a preset, logged).
  RequestPtr CreateVideo(platform::GameObject* objectToRender, platform::RawImage* imageToRenderTo, SettingsType type,
                         int width = kDefaultWidth, int height = kDefaultHeight,
                         const Settings* overrideSettings = nullptr, float scale = kDefaultScale,
                         std::optional<platform::Vector3> offset = std::nullopt, bool killTweens = false);
  void PlayVideo(const RequestPtr& request);
  void StopVideo(const RequestPtr& request);
  void ChangeRenderObject(const RequestPtr& request, platform::GameObject* subject);
  // Stops every live request.
  void Cleanup();
  const Settings* GetSettingsForType(SettingsType type) const;
  int GetRequestId();
  void ApplyScalingBehavior(Request& request, AutoScalingBehavior behavior);

  int HiddenLayer();
  int VisibleLayer();

  // The pool key of a texture size.
  static int PoolKey(int width, int height) { return height | (width << 16); }
  // What is live and pooled, for the screens' checks and the tests.
  std::size_t LiveRequestCount() const { return _requests.size(); }
  bool IsLive(const RequestPtr& request) const;
  std::vector<int> PoolKeys() const;
  // Idle textures in the pool of that key (0 for no pool).
  std::size_t PooledTextureCount(int key) const;
  float DisableTime() const { return _disableTime; }

  // The booth's layers named in the engine's layer table (the scene's set-up).
  static void NameLayers(platform::Engine& engine, int visibleLayer, int hiddenLayer);

 protected:
  void Update() override;

 private:
  using TexturePool = GenericObjectPool<std::shared_ptr<platform::RenderTexture>>;

  static Logger& _log();
  TexturePool& PoolFor(int width, int height);
  void ApplySettings(Request& request, platform::GameObject& subject);
  void ScaleToFitPreserveAspect(Request& request);
  void Render(Request& request);
  void SetLayerRecursively(platform::GameObject& object, int layer);
  void FreeAllPools();

  std::map<int, std::unique_ptr<TexturePool>> _renderTexturePools;
  std::vector<RequestPtr> _requests;
  float _fpsAccum = 0.0f;
  int nextRequestId = 0;
  float _disableTime = 0.0f;
  int _hiddenLayer = -1;
  int _visibleLayer = -1;
};

// Where the booth's users find the game root's booth (Game.VideoBooth), kept with the engine they
// live in: the game root installs it on its engine when it wakes; a test installs its own booth on
// its engine. Without one there is no booth.
class VideoBoothOfGame {
 public:
  using Provider = std::function<VideoBooth*()>;

  static void Install(platform::Engine& engine, Provider provider) {
    engine.Extension<VideoBoothOfGame>().m_provider = std::move(provider);
  }
  static void Reset(platform::Engine& engine) { engine.Extension<VideoBoothOfGame>().m_provider = nullptr; }
  // The booth of the users in that engine.
  static VideoBooth* Of(platform::Engine& engine) {
    const Provider& provider = engine.Extension<VideoBoothOfGame>().m_provider;
    return provider ? provider() : nullptr;
  }

 private:
  Provider m_provider;
};

}  // namespace ashvale
