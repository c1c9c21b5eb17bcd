#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Image;
class Transform;
}  // namespace platform

namespace ashvale {

class VideoBoothImage;

// A screen view that shows a board object either filmed by the booth or as a static sprite of its
// template: filmed unless told otherwise or the game runs in its low-quality mode.
class VideoBoothObjectView : public platform::Component {
 public:
  enum class RenderBehavior { Default = 0, ForceVideo = 1, ForceStaticImage = 2 };

  VideoBoothObjectView() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::Image> Icon;
  platform::Handle<ashvale::VideoBoothImage> VideoBoothImage;
  float VideoBoothScaleFactor = 1.9f;
  platform::Vector2 SpriteResolution{256.0f, 256.0f};

  virtual void Render(const std::string& prefabName, float scale, RenderBehavior behavior, bool killTweens);
  virtual void CleanUp();

 protected:
  // Remembers the two objects and scales the video image; logs what is not wired up.
  void Prepare();
  // Whether Default means video for this template.
  virtual bool DefaultIsVideo(const std::string& prefabName) const;
  void ShowVideo(const std::string& prefabName, float scale, bool killTweens);
  void ShowStaticImage(const std::string& prefabName);

  platform::Handle<platform::GameObject> _iconGO;
  platform::Handle<platform::GameObject> _videoBoothGO;
};

// The view of a board object's definition: filmed by default only when its definition has the
// booth enabled, and with the definition's booth effect under the effect anchor.
class VideoBoothMatchObjectView final : public VideoBoothObjectView {
 public:
  // The object the booth effect goes under.
  platform::Handle<platform::GameObject> VfxAnchor;

  void Render(const std::string& prefabName, float scale, RenderBehavior behavior, bool killTweens) override;
  void CleanUp() override;

  platform::GameObject* Vfx() const { return _vfx.Get(); }

 protected:
  bool DefaultIsVideo(const std::string& prefabName) const override;

 private:
  void ShowVfx(const std::optional<std::string>& vfxPrefab);

  platform::Handle<platform::GameObject> _vfx;
  std::optional<std::string> _vfxPrefab;
};

}  // namespace ashvale
