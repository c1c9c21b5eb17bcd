/*
 * Shows friends' pictures in a row on the map and spreads or gathers them on a tap. Init creates
 * the picture objects under the node and keeps handles to them; OnNodeTapped flips the expanded
 * state and tweens the pictures that still exist along x.
 */
#include "features/worldmap/Component_NGUI_FriendNode.h"

#include <algorithm>

#include "assets/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweener.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace ashvale {

void Component_NGUI_FriendNode::Init(const std::vector<std::string>& pictureUrls) {
  // Five addresses give a count of 3; the same count bounds the copy below, so it can't run past
  // the end of a shorter list.
  _friendCount = static_cast<int>(std::min(pictureUrls.size(), kMaxPictures));
  m_pictureUrls.assign(pictureUrls.begin(), pictureUrls.begin() + _friendCount);
  if (_friendCount < 1) return;
  for (int i = 0; i < _friendCount; ++i) {
    // The node's picture: the camp picture on an engine-UI image.
    platform::GameObject* object = engine().CreateGameObject("FriendPicture", &transform());
    object->transform().SetLocalPosition(GetLocalPicturePositionAtIndex(static_cast<std::size_t>(i)));
    object->transform().SetLocalScale(platform::Vector3::One());
    auto* picture = object->AddComponent<Component_NGUI_CampProfilePic>();
    picture->_profileImageWorldMap = object->AddComponent<platform::Image>();
    picture->Init(m_pictureUrls[static_cast<std::size_t>(i)], nullptr);
    profilePics.emplace_back(picture);
  }
}

void Component_NGUI_FriendNode::OnNodeTapped() {
  // A single picture sits at x = 0 in both states, so there is nothing to spread and no sound is
  // played.
  if (_friendCount == 1) return;
  _isExpanded = !_isExpanded;
  for (std::size_t i = 0; i < profilePics.size(); ++i) {
    Component_NGUI_CampProfilePic* picture = profilePics[i].Get();
    if (!picture) continue;
    // With the default distances the pictures rest at 0, 8 and 16 and spread to 0, 43 and 86,
    // since the expanded distance is added to the collapsed one.
    const float step = _isExpanded ? collapsedDistance + expandedDistance : collapsedDistance;
    platform::Tweening::LocalMoveTo(picture->gameObject(), {step * static_cast<float>(i), 0.0f, 0.0f}, kMoveSeconds)
        ->SetEase(platform::Ease::OutBack);
  }
  AudioManager::Play(SoundClipId::SFX_Friend_MapToggleGroupExpand);
}

}  // namespace ashvale
