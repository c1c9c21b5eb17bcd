#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class Image;
class Texture2D;
class UITexture;
}  // namespace platform

namespace ashvale {

// Where remote camp pictures may come from: https only (plain http only to a loopback host), from
// these hosts, at most maxBytes, PNG or JPG. A picture address from another player is outside input,
// so nothing else is fetched.
struct RemotePicturePolicy {
  std::vector<std::string> allowedHosts;
  std::size_t maxBytes = 512u * 1024u;

  // Whether the address may be fetched: "https://" (or "http://" to a loopback host) + an allowed
  // host (no user info), then an optional port and path.
  bool Allows(std::string_view url) const;
  // From the "profilePictures" object of the settings text ({"allowedHosts": [...], "maxBytes": n});
  // the defaults (no host) when the text has none or it is malformed.
  static RemotePicturePolicy FromSettingsText(std::string_view settingsJson);
};

// A camp's picture: one of the built-in pictures by name, or a remote picture by web address shown
// with a frame. Serves as a selectable tile when given a click callback.
class Component_NGUI_CampProfilePic final : public platform::Component {
 public:
  static constexpr const char* kDefaultPicture = "Profile_picture_9";
  // The built-in pictures are resources of this folder, named like the pictures.
  static constexpr const char* kPictureFolder = "Pictures/";
  static constexpr float kDownloadTimeoutSeconds = 15.0f;
  using ClickCallback = std::function<void(const std::string& picture)>;

  Component_NGUI_CampProfilePic() : Component(platform::Ticks::Update) {}

  void Init(const std::string& picture, ClickCallback onClicked);
  void SetIsActive(bool active);
  void OnPictureClicked();

  const std::string& PictureUrl() const { return _pictureUrl; }
  bool WaitingToLoadPicture() const { return _waitingToLoadPicture; }
  // The texture shown now (none before one arrived).
  const std::shared_ptr<platform::Texture2D>& ShownTexture() const { return m_shown; }

  static void SetRemotePolicy(RemotePicturePolicy policy) { s_policy = std::move(policy); }
  static const RemotePicturePolicy& RemotePolicy() { return s_policy; }

  platform::Handle<platform::UITexture> _profileImageFriendsUi;
  platform::Handle<platform::Image> _profileImageWorldMap;
  platform::Handle<platform::GameObject> FbFrame;
  platform::Handle<platform::GameObject> Highlight;

 protected:
  void Update() override;

 private:
  void Apply(std::shared_ptr<platform::Texture2D> texture);
  platform::Routine Download(std::string url);

  static inline RemotePicturePolicy s_policy;
  ClickCallback _onProfilePicClicked;
  std::string _pictureUrl;
  bool _waitingToLoadPicture = false;
  std::shared_ptr<platform::Texture2D> m_shown;
  platform::RoutineHandle m_download;
};

}  // namespace ashvale
