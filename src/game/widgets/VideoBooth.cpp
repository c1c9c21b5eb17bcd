/*
 * Films board objects with an orthographic camera into textures that UI images display.
 * CreateVideo builds a request from a preset, PlayVideo gives it a texture and puts it on the live
 * list, and ChangeRenderObject places the subject under its anchor and films it at once. From then
 * on Update films each live request again through Render. The requests made here share one camera
 * and one pair of layers, so Render must put both back before the next request has its turn.
 * StopVideo returns the texture to the pool of its size, and an empty list starts the countdown to
 * switching off.
 */
#include "game/widgets/VideoBooth.h"

#include <algorithm>
#include <limits>

#include "board/Component_BaseAnimTween.h"
#include "net/Logger.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"

namespace ashvale {
namespace {

// Exact comparison is intended: an untouched vector means "not set", while even a tiny value
// counts as set.
bool IsZero(const platform::Vector3& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The object's rotation in the world (the engine turns about z only).
platform::Vector3 WorldEuler(const platform::Transform& transform) {
  // Adds the local turns from the object up to its root: 30 degrees under a parent turned by 15
  // gives 45. The sum is not wrapped at 360.
  float z = 0.0f;
  for (const platform::Transform* at = &transform; at; at = at->parent()) z += at->localRotationZ();
  return {0.0f, 0.0f, z};
}

std::shared_ptr<platform::RenderTexture> NewPooledTexture(int width, int height) {
  auto texture = std::make_shared<platform::RenderTexture>(width, height, 32, platform::TextureFormat::ARGB32);
  // Mipmaps are rebuilt after rendering so that the picture stays smooth when the image draws it
  // smaller than the texture.
  texture->useMipMap = true;
  texture->autoGenerateMips = true;
  texture->filterMode = platform::RenderTexture::FilterMode::Bilinear;
  texture->antiAliasing = 4;
  return texture;
}

// Serves both as the pools' destroy callback and for a stopped texture whose size has no pool.
void DestroyTexture(const std::shared_ptr<platform::RenderTexture>& texture) {
  if (!texture) return;
  texture->Release();
  texture->Destroy();
}

}  // namespace

// --- Request

void VideoBooth::Request::Play() {
  // The booth finds requests by pointer identity, so it is handed the shared pointer behind
  // m_self. That link is weak so that a request does not keep itself alive.
  if (VideoBooth* booth = m_booth.Get()) booth->PlayVideo(m_self.lock());
}

void VideoBooth::Request::Stop() {
  if (VideoBooth* booth = m_booth.Get()) booth->StopVideo(m_self.lock());
}

void VideoBooth::Request::ChangeRenderObject(platform::GameObject* newSubject) {
  if (VideoBooth* booth = m_booth.Get()) booth->ChangeRenderObject(m_self.lock(), newSubject);
}

// --- Booth

VideoBooth::~VideoBooth() {
  // The pools destroy what they hold; live requests keep theirs until they are stopped.
  _renderTexturePools.clear();
}

Logger& VideoBooth::_log() {
  return Logger::Factory::Create<VideoBooth>();
}

void VideoBooth::NameLayers(platform::Engine& engine, int visibleLayer, int hiddenLayer) {
  engine.layers().SetName(visibleLayer, kVisibleLayerName);
  engine.layers().SetName(hiddenLayer, kHiddenLayerName);
}

int VideoBooth::HiddenLayer() {
  // Only a found layer is cached. While the name is still unknown the index stays negative and the
  // next call looks again, so layers may be named after the first call.
  if (_hiddenLayer < 0) _hiddenLayer = engine().layers().NameToLayer(kHiddenLayerName);
  return _hiddenLayer;
}

int VideoBooth::VisibleLayer() {
  if (_visibleLayer < 0) _visibleLayer = engine().layers().NameToLayer(kVisibleLayerName);
  return _visibleLayer;
}

const VideoBooth::Settings* VideoBooth::GetSettingsForType(SettingsType type) const {
  // The first preset of a type wins. The pointer leads into AllSettings, so it must not be kept
  // across changes to that list.
  for (const Settings& settings : AllSettings)
    if (settings.Type == type) return &settings;
  return nullptr;
}

int VideoBooth::GetRequestId() {
  // Ids start at 1 and go back to 1 after the largest int, which avoids signed overflow and leaves
  // 0 for a request that was never numbered.
  nextRequestId = nextRequestId >= std::numeric_limits<int>::max() ? 1 : nextRequestId + 1;
  return nextRequestId;
}

VideoBooth::RequestPtr VideoBooth::CreateVideo(platform::GameObject* objectToRender,
                                               platform::RawImage* imageToRenderTo, SettingsType type, int width,
                                               int height, const Settings* overrideSettings, float scale,
                                               std::optional<platform::Vector3> offset, bool killTweens) {
  if (!objectToRender || !imageToRenderTo) return nullptr;
  const Settings* baseSettings = GetSettingsForType(type);
  const Settings* inUse = overrideSettings ? overrideSettings : baseSettings;
  // An override makes up for a missing preset, so this fails only when there is neither.
  if (!inUse) {
    _log().Error("Unable to CreateVideo -- unsupported type " + std::string("UGUI_BestFit"));
    return nullptr;
  }
  objectToRender->SetActive(true);

  auto request = std::make_shared<Request>();
  request->m_self = request;
  request->m_booth = this;
  request->Id = GetRequestId();
  request->ImageToRenderTo = imageToRenderTo;
  request->Type = type;
  request->Width = width;
  request->Height = height;
  request->Scale = scale;
  request->Offset = offset;
  if (baseSettings) request->BaseSettings = *baseSettings;
  // Without an override this is a second copy of the preset. Copies let the request outlive
  // changes to AllSettings and the caller's override.
  request->OverrideSettings = *inUse;
  request->Camera = FallbackCamera;
  request->Anchor = inUse->Anchor;
  request->BackgroundContainer = inUse->BackgroundContainer;
  request->KillTweens = killTweens;
  // The camera's own size is the starting value; it stays in force when no scaling behavior fits
  // the view to the subject.
  if (const platform::Camera* camera = FallbackCamera.Get()) request->OrthographicSize = camera->orthographicSize();

  if (platform::GameObject* anchor = request->Anchor.Get(); anchor && !anchor->activeSelf()) anchor->SetActive(true);
  if (!gameObject().activeSelf()) gameObject().SetActive(true);

  // Playing comes first because it acquires the texture that the immediate render in
  // ChangeRenderObject draws into.
  PlayVideo(request);
  ChangeRenderObject(request, objectToRender);
  return request;
}

VideoBooth::TexturePool& VideoBooth::PoolFor(int width, int height) {
  // The key packs the width above the low 16 bits: 512 x 512 gives 33554432 + 512 = 33554944.
  // Sizes stay distinct as long as the height is below 65536.
  std::unique_ptr<TexturePool>& pool = _renderTexturePools[PoolKey(width, height)];
  if (!pool) {
    pool = std::make_unique<TexturePool>([width, height] { return NewPooledTexture(width, height); }, DestroyTexture,
                                         kPoolCapacity);
  }
  return *pool;
}

bool VideoBooth::IsLive(const RequestPtr& request) const {
  return request && std::find(_requests.begin(), _requests.end(), request) != _requests.end();
}

void VideoBooth::PlayVideo(const RequestPtr& request) {
  if (!request || IsLive(request)) return;
  // A stopped request has given its texture away, so resuming takes one from the pool again,
  // possibly a different one, and the image must be pointed at it.
  if (!request->RenderTexture) {
    request->RenderTexture = PoolFor(request->Width, request->Height).Acquire();
    if (request->RenderTexture) request->RenderTexture->name = kRenderTextureName;
    if (platform::RawImage* image = request->ImageToRenderTo.Get()) image->SetTexture(request->RenderTexture);
  }
  // The booth may have switched itself off while idle; without this Update would not run for the
  // new request.
  SetEnabled(true);
  if (_requests.capacity() < 16) _requests.reserve(16);
  _requests.push_back(request);
}

void VideoBooth::StopVideo(const RequestPtr& request) {
  if (!request) return;
  const auto found = std::find(_requests.begin(), _requests.end(), request);
  if (found != _requests.end()) _requests.erase(found);
  // Moving the pointer out empties the request's field, so a second stop cannot hand the same
  // texture to the pool twice.
  if (std::shared_ptr<platform::RenderTexture> texture = std::move(request->RenderTexture)) {
    // The key comes from the texture itself, because the request's Width and Height are public and
    // may have changed since it was acquired.
    const auto pool = _renderTexturePools.find(PoolKey(texture->width(), texture->height()));
    if (pool != _renderTexturePools.end())
      pool->second->Release(std::move(texture));
    else
      DestroyTexture(texture);
  }
  request->RenderTexture = nullptr;
  if (_requests.empty()) _disableTime = kDisableDelaySeconds;
}

void VideoBooth::Cleanup() {
  while (!_requests.empty()) StopVideo(_requests.back());
}

void VideoBooth::ChangeRenderObject(const RequestPtr& request, platform::GameObject* subject) {
  if (!request) return;
  request->GameObjectToRender = subject;
  if (!subject) return;
  platform::Transform& transform = subject->transform();
  // The placement is recorded before ApplySettings changes it; OriginalScale is also the base that
  // the new scale is multiplied from.
  request->OriginalPosition = transform.position();
  request->OriginalEuler = WorldEuler(transform);
  request->OriginalScale = transform.localScale();
  // 512 x 256 gives 2. The lower bound of 1 keeps a zero height from dividing by zero.
  request->AspectRatio = static_cast<float>(request->Width) / static_cast<float>(std::max(1, request->Height));
  ApplySettings(*request, *subject);

  request->Renderers.clear();
  request->RendererGameObjects.clear();
  for (platform::Renderer* renderer : subject->GetComponentsInChildren<platform::Renderer>()) {
    // A renderer disabled now is left out of the list, so enabling it later does not bring its
    // object into the picture until the subject is set again.
    if (!renderer->enabled()) continue;
    request->Renderers.emplace_back(renderer);
    request->RendererGameObjects.emplace_back(&renderer->gameObject());
  }
  SetLayerRecursively(*subject, HiddenLayer());
  // Films right away instead of waiting for the next Update, unless this request was already
  // filmed in this frame.
  Render(*request);
}

void VideoBooth::ApplySettings(Request& request, platform::GameObject& subject) {
  platform::Transform& transform = subject.transform();
  if (platform::GameObject* anchor = request.Anchor.Get())
    transform.SetParent(&anchor->transform(), platform::Transform::Keep::WorldPosition);
  transform.SetLocalPosition({});

  // Each property falls back on its own: an override that sets only a rotation still takes its
  // position and scale from the base preset.
  const Settings* override = request.OverrideSettings ? &*request.OverrideSettings : nullptr;
  const Settings* base = request.BaseSettings ? &*request.BaseSettings : nullptr;
  platform::Vector3 position;
  if (override && !IsZero(override->LocalPosition))
    position = override->LocalPosition;
  else if (base && !IsZero(base->LocalPosition))
    position = base->LocalPosition;
  // The offset is added to whichever position was chosen, so it also works when no preset sets
  // one.
  if (request.Offset) position = position + *request.Offset;
  transform.SetLocalPosition(position);

  platform::Vector3 euler;
  if (override && !IsZero(override->LocalEuler))
    euler = override->LocalEuler;
  else if (base && !IsZero(base->LocalEuler))
    euler = base->LocalEuler;
  transform.SetLocalRotationZ(euler.z);

  // The request's scale multiplies the preset's: 1.5 with a preset scale of 2 gives 3 times the
  // subject's original scale.
  float factor = request.Scale;
  if (override && override->LocalScale > 0.0f)
    factor *= override->LocalScale;
  else if (base && base->LocalScale > 0.0f)
    factor *= base->LocalScale;
  transform.SetLocalScale(request.OriginalScale * factor);

  if (request.KillTweens) {
    if (auto* idle = subject.GetComponentInChildren<Component_BaseAnimTween>(platform::IncludeInactive::Yes))
      engine().Destroy(idle);
  }

  AutoScalingBehavior behavior = AutoScalingBehavior::None;
  if (override && override->AutoScalingBehavior != AutoScalingBehavior::None)
    behavior = override->AutoScalingBehavior;
  else if (base)
    behavior = base->AutoScalingBehavior;
  // Fitting comes last because it measures the subject's bounds, which depend on the position,
  // rotation and scale set above.
  ApplyScalingBehavior(request, behavior);
}

void VideoBooth::ApplyScalingBehavior(Request& request, AutoScalingBehavior behavior) {
  if (behavior == AutoScalingBehavior::ScaleToFitPreserveAspect) ScaleToFitPreserveAspect(request);
}

void VideoBooth::ScaleToFitPreserveAspect(Request& request) {
  platform::GameObject* subject = request.GameObjectToRender.Get();
  if (!subject) return;
  // Left empty until the first sprite, so that the box does not start out including the world
  // origin.
  std::optional<platform::Bounds> bounds;
  for (platform::SpriteRenderer* sprite : subject->GetComponentsInChildren<platform::SpriteRenderer>()) {
    if (!bounds)
      bounds = sprite->bounds();
    else
      bounds->Encapsulate(sprite->bounds());
  }
  if (!bounds) return;
  platform::Transform& transform = subject->transform();
  const platform::Vector3 position = transform.position();
  // Moves the middle of the bounds to where the pivot was. With the pivot at x = 2 and the centre
  // at x = 5 the object goes to x = -1, which brings the centre to 2.
  transform.SetPosition(position + (position - bounds->center));
  // The camera films the texture's shape; the object is fitted into it by its larger side.
  request.AspectRatio = static_cast<float>(request.Width) / static_cast<float>(std::max(1, request.Height));
  const platform::Vector3 size = bounds->size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Orthographic size is half the view's height: bounds of 4 x 2 give 2, which Render widens by
  // the padding to 2.6.
  request.OrthographicSize = std::max(size.x, size.y) * 0.5f;
}

void VideoBooth::SetLayerRecursively(platform::GameObject& object, int layer) {
  // A negative index means the layer name was not found; the objects then keep the layers they
  // have.
  if (layer < 0) return;
  object.SetLayer(layer);
  for (platform::Transform* child : object.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

void VideoBooth::Render(Request& request) {
  platform::Camera* camera = request.Camera.Get();
  if (!camera || !request.GameObjectToRender) {
    _log().Error("Request had invalid camera or render object. Ignoring request.");
    return;
  }
  const int frame = engine().clock().frameCount();
  // Changing the subject and the regular pass can both ask for a render in one frame; only the
  // first one films.
  if (request.LastRenderedFrame == frame) return;
  platform::GameObject* background = request.BackgroundContainer.Get();
  if (background) background->SetActive(true);
  const int visible = VisibleLayer();
  if (visible >= 0)
    for (const auto& object : request.RendererGameObjects)
      if (platform::GameObject* live = object.Get()) live->SetLayer(visible);

  camera->SetEnabled(true);
  // The lens is saved and restored because the camera is shared, and CreateVideo reads its size as
  // the default for new requests. A leftover padded size would leak into them.
  const float size = camera->orthographicSize();
  const float aspect = camera->aspect();
  camera->SetOrthographicSize(request.OrthographicSize * AnimatedObjectPaddingPct);
  camera->SetAspect(request.AspectRatio);
  camera->SetTargetTexture(request.RenderTexture);
  camera->Render();
  camera->SetEnabled(false);
  request.LastRenderedFrame = frame;
  camera->SetOrthographicSize(size);
  camera->SetAspect(aspect);

  // The subject must leave the visible layer before another request is filmed, or it would show up
  // in that picture too.
  const int hidden = HiddenLayer();
  if (hidden >= 0)
    for (const auto& object : request.RendererGameObjects)
      if (platform::GameObject* live = object.Get()) live->SetLayer(hidden);
  if (background) background->SetActive(false);
}

void VideoBooth::FreeAllPools() {
  // Only the pools' contents are freed. The pools stay in the map, so their keys are still listed
  // and later requests reuse them.
  for (auto& [key, pool] : _renderTexturePools) pool->Free();
}

void VideoBooth::Update() {
  const float dt = engine().clock().deltaTime();
  if (!_requests.empty()) {
    _fpsAccum += dt;
    if (_fpsAccum >= 1.0f / static_cast<float>(std::max(1, TargetFrameRate))) {
      // Starting again from zero drops the surplus, so the rate is an upper limit: at a target of
      // 60 with frames of 0.01 s every second frame films, 50 times a second.
      _fpsAccum = 0.0f;
      // A render may not change the list, but a copy keeps the pass safe if one ever does.
      const std::vector<RequestPtr> live = _requests;
      for (const RequestPtr& request : live) Render(*request);
    }
    return;
  }
  // The check comes before the subtraction, so the booth switches off on the update after the time
  // has run out. A booth that is enabled without requests or remaining time switches off on its
  // first update.
  if (_disableTime <= 0.0f) {
    FreeAllPools();
    SetEnabled(false);
  } else {
    _disableTime -= dt;
  }
}

std::vector<int> VideoBooth::PoolKeys() const {
  std::vector<int> keys;
  for (const auto& [key, pool] : _renderTexturePools) keys.push_back(key);
  return keys;
}

std::size_t VideoBooth::PooledTextureCount(int key) const {
  // Looks up with find because indexing the map would add an empty pool entry for an unknown key.
  const auto found = _renderTexturePools.find(key);
  return found == _renderTexturePools.end() ? 0 : found->second->Count();
}

}  // namespace ashvale
