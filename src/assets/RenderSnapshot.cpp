/*
 * Photographs one object: the template supplies a camera that sees a single layer, and the
 * snapshot call puts the object on that layer, frames it, renders into a temporary target and
 * copies the pixels into a texture for the caller. Layer and depths are set before the bounds are
 * measured, and the bounds before the camera is placed, since each step builds on the one before.
 * Object and camera keep their changed placement afterwards.
 */
#include "assets/RenderSnapshot.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/GlobalsSceneUtils.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace ashvale {

void RenderSnapshot::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    auto* camera = root.AddComponent<platform::Camera>();
    // The mask has one bit per layer: 1u << 14 is 16384, layer 14 alone.
    camera->SetCullingMask(1u << kSnapshotLayer);
    root.AddComponent<RenderSnapshot>()->SnapshotCamera = camera;
  });
}

std::unique_ptr<platform::Component> RenderSnapshot::CloneComponent() const {
  auto copy = std::make_unique<RenderSnapshot>();
  // The handle is copied as it is, so the copy starts out referring to the same camera as its
  // source.
  copy->SnapshotCamera = SnapshotCamera;
  copy->SnapshotTextureWidth = SnapshotTextureWidth;
  copy->SnapshotTextureHeight = SnapshotTextureHeight;
  return copy;
}

platform::Bounds RenderSnapshot::GetMaxBounds(platform::GameObject& object) {
  // The object's own position always lies inside the result: at x = 0 with one renderer spanning 1
  // to 3, the box spans 0 to 3.
  platform::Bounds bounds(object.transform().position(), {});
  for (platform::Renderer* renderer : object.GetComponentsInChildren<platform::Renderer>()) bounds.Encapsulate(renderer->bounds());
  return bounds;
}

std::shared_ptr<platform::Texture2D> RenderSnapshot::TakeObjectSnapshot(platform::GameObject& object, int overrideWidth,
                                                                        int overrideHeight, bool bestFit) {
  platform::Camera* camera = SnapshotCamera.Get();
  if (!camera) throw std::logic_error("Object Image Camera must be set");

  GlobalsSceneUtils::SetLayerOnAll(object, kSnapshotLayer);
  object.transform().SetPosition({});

  // Parts drawn back to front by their depth, spread 0.1 apart so none share a depth.
  std::vector<platform::GameObject*> parts;
  for (platform::Renderer* renderer : object.GetComponentsInChildren<platform::Renderer>())
    parts.push_back(&renderer->gameObject());
  std::stable_sort(parts.begin(), parts.end(), [](const platform::GameObject* a, const platform::GameObject* b) {
    return a->transform().position().z < b->transform().position().z;
  });
  for (std::size_t k = 0; k < parts.size(); ++k) {
    platform::Vector3 position = parts[k]->transform().position();
    position.z = static_cast<float>(k) * 0.1f;
    parts[k]->transform().SetPosition(position);
  }

  const int width = overrideWidth < 1 ? SnapshotTextureWidth : overrideWidth;
  const int height = overrideHeight < 1 ? SnapshotTextureHeight : overrideHeight;
  platform::Transform& eye = camera->transform();
  if (bestFit) {
    const platform::Bounds bounds = GlobalsSceneUtils::GetTotalBounds(object);
    // Here the object moves so that its bounds are centred on the origin; the other branch leaves
    // it in place and moves the camera to the bounds.
    object.transform().SetPosition(object.transform().position() - bounds.center);
    eye.SetPosition(camera->forward() * -2.0f);
    // The orthographic size is half the visible height: bounds of 4 by 2 give 2, a view 4 units
    // high.
    camera->SetOrthographicSize(std::max(bounds.size().x, bounds.size().y) * 0.5f);
    camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
  } else {
    const platform::Bounds bounds = GetMaxBounds(object);
    eye.SetPosition(bounds.center - camera->forward() * 2.0f);
    camera->SetOrthographicSize(std::max({bounds.size().x, bounds.size().y, bounds.size().z}) * 0.5f);
  }

  const auto target = platform::RenderTexture::GetTemporary(width, height);
  camera->SetTargetTexture(target);
  camera->Render();

  const auto previous = platform::RenderTexture::active();
  // ReadPixels is given no source and reads the active target, so the snapshot is made active for
  // the copy and the earlier target restored after it.
  platform::RenderTexture::SetActive(camera->targetTexture());
  auto texture = std::make_shared<platform::Texture2D>(target->width(), target->height(),
                                                       platform::TextureFormat::RGBA32, false);
  texture->ReadPixels(0, 0, target->width(), target->height(), 0, 0);
  texture->Apply();
  platform::RenderTexture::SetActive(previous);
  // The camera lets go of the target before it returns to the pool, or later renders would still
  // go there.
  camera->SetTargetTexture(nullptr);
  platform::RenderTexture::ReleaseTemporary(target);
  return texture;
}

}  // namespace ashvale
