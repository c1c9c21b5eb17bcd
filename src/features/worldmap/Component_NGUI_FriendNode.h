#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace ashvale {

// The friends' pictures placed on a world-map location: at most the first three, in a row.
class Component_NGUI_FriendNode final : public platform::Component {
 public:
  static constexpr std::size_t kMaxPictures = 3;

  Component_NGUI_FriendNode() : Component(platform::Ticks::None) {}

  void Init(const std::vector<std::string>& pictureUrls) {
    m_pictureUrls.assign(pictureUrls.begin(),
                         pictureUrls.begin() + static_cast<std::ptrdiff_t>(std::min(kMaxPictures, pictureUrls.size())));
  }
  const std::vector<std::string>& PictureUrls() const { return m_pictureUrls; }

 private:
  std::vector<std::string> m_pictureUrls;
};

}  // namespace ashvale
