#include "game/widgets/VideoBoothImage.h"

#include "board/DrawnObject.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace ashvale {

void VideoBoothImage::SetImageObjectActive(bool active) {
  platform::RawImage* image = RenderTarget.Get();
  if (!image) return;
  platform::GameObject& object = image->gameObject();
  if (object.activeSelf() != active) object.SetActive(active);
}

void VideoBoothImage::DestroyShownObject() {
  if (platform::GameObject* shown = _gameObject.Get()) engine().Destroy(shown);
  _gameObject = nullptr;
  _prefabName.clear();
}

void VideoBoothImage::Play(const std::string& prefabName, std::optional<platform::Vector3> offset, float scale,
                           bool killTweens) {
  if (_gameObject && prefabName == _prefabName) return;
  DestroyShownObject();
  DrawnObject* created = DrawnObject::CreateIcon_ForInWorld(DrawnObjectIconSite::Of(engine()), prefabName);
  if (!created) return;
  platform::GameObject& root = created->Root();
  _gameObject = &root;
  _prefabName = prefabName;
  SetImageObjectActive(true);
  if (_request) {
    _request->Scale = scale;
    _request->ChangeRenderObject(&root);
    _request->Play();
  } else if (VideoBooth* booth = VideoBoothOfGame::Of(engine())) {
    _request = booth->CreateVideo(&root, RenderTarget.Get(), SettingsType, RenderWidth, RenderHeight, nullptr, scale,
                                  offset, killTweens);
  }
}

void VideoBoothImage::Play() {
  if (_request) _request->Play();
  SetImageObjectActive(true);
}

void VideoBoothImage::StopRequest() {
  if (!_request) return;
  const std::shared_ptr<platform::RenderTexture> texture = _request->RenderTexture;
  _request->Stop();
  // The texture went back to the booth's pool: the image lets go of it, so it never shows a
  // texture another image renders into or one the pool has freed.
  platform::RawImage* image = RenderTarget.Get();
  if (image && texture && image->renderTexture() == texture) image->ClearTexture();
}

void VideoBoothImage::Stop() {
  StopRequest();
  SetImageObjectActive(false);
}

void VideoBoothImage::CleanUp() {
  Stop();
  DestroyShownObject();
}

void VideoBoothImage::OnDestroy() {
  // The image's object goes too: only the request and the shown object need ending.
  StopRequest();
  DestroyShownObject();
}

}  // namespace ashvale
