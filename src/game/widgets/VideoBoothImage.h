#pragma once

#include <optional>
#include <string>

#include "game/widgets/VideoBooth.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class RawImage;
}  // namespace platform

namespace ashvale {

// A raw image that shows a board object filmed by the game root's booth: it makes the object from
// its template in the icon state and owns the booth request. It plays while enabled and stops while
// disabled; a stopped image shows nothing (its pooled texture may go to another image or be freed).
class VideoBoothImage final : public platform::Component {
 public:
  VideoBoothImage() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::RawImage> RenderTarget;
  VideoBooth::SettingsType SettingsType = VideoBooth::SettingsType::UGUI_BestFit;
  int RenderWidth = VideoBooth::kDefaultWidth;
  int RenderHeight = VideoBooth::kDefaultHeight;

  // Shows the template's object; the template already shown does nothing.
  void Play(const std::string& prefabName, std::optional<platform::Vector3> offset = std::nullopt,
            float scale = VideoBooth::kDefaultScale, bool killTweens = false);
  // Resumes the request and activates the image's object.
  void Play();
  // Stops the request and deactivates the image's object.
  void Stop();
  // Stops and destroys the shown object.
  void CleanUp();

  const VideoBooth::RequestPtr& CurrentRequest() const { return _request; }
  const std::string& PrefabName() const { return _prefabName; }
  platform::GameObject* ShownObject() const { return _gameObject.Get(); }

 protected:
  void OnEnable() override { Play(); }
  void OnDisable() override { Stop(); }
  void OnDestroy() override;

 private:
  void StopRequest();
  void DestroyShownObject();
  void SetImageObjectActive(bool active);

  VideoBooth::RequestPtr _request;
  std::string _prefabName;
  platform::Handle<platform::GameObject> _gameObject;
};

}  // namespace ashvale
