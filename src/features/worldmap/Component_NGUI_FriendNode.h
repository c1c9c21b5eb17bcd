#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Component_NGUI_CampProfilePic;

// The friends' pictures placed on a world-map location: at most the first three, in a row; a tap
// fans them out and a second one brings them back.
class Component_NGUI_FriendNode final : public platform::Component {
 public:
  static constexpr std::size_t kMaxPictures = 3;
  static constexpr float kMoveSeconds = 0.3f;

  Component_NGUI_FriendNode() : Component(platform::Ticks::None) {}

  // Makes one picture per address (at most three) under the node, collapsed, without a callback.
  void Init(const std::vector<std::string>& pictureUrls);
  void OnNodeTapped();
  platform::Vector3 GetLocalPicturePositionAtIndex(std::size_t i) const {
    return {collapsedDistance * static_cast<float>(i), 0.0f, 0.0f};
  }

  const std::vector<std::string>& PictureUrls() const { return m_pictureUrls; }
  int FriendCount() const { return _friendCount; }
  bool IsExpanded() const { return _isExpanded; }
  const std::vector<platform::Handle<Component_NGUI_CampProfilePic>>& ProfilePics() const { return profilePics; }

  float collapsedDistance = 8.0f;
  float expandedDistance = 35.0f;

 private:
  int _friendCount = 0;
  bool _isExpanded = false;
  std::vector<std::string> m_pictureUrls;
  std::vector<platform::Handle<Component_NGUI_CampProfilePic>> profilePics;
};

}  // namespace ashvale
