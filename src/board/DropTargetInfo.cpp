/*
 * Keeps one shared handle to the live label and routes the static calls through it: Awake fills
 * the handle, OnDestroy empties it, and Show and Hide return early while it resolves to nothing.
 */
#include "board/DropTargetInfo.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void DropTargetInfo::Awake() {
  _instance = this;
}

void DropTargetInfo::OnDestroy() {
  // A newer label may have taken the handle in its own Awake; the comparison keeps an older one
  // from clearing it.
  if (_instance.Get() == this) _instance.Reset();
}

void DropTargetInfo::Show(const platform::Vector3& worldPosition, std::string_view text) {
  DropTargetInfo* info = _instance.Get();
  if (!info) return;
  info->transform().SetPosition(worldPosition);
  if (platform::TextLabel* label = info->DropTargetText.Get()) label->SetText(std::string(text));
  if (platform::GameObject* root = info->DropTargetRoot.Get()) root->SetActive(true);
}

void DropTargetInfo::Hide() {
  DropTargetInfo* info = _instance.Get();
  if (!info) return;
  if (platform::GameObject* root = info->DropTargetRoot.Get(); root && root->activeSelf()) root->SetActive(false);
}

}  // namespace ashvale
