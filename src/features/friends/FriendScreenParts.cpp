/*
 * Holds the service lookup and the small widget steps that the friend screens use to build and
 * refresh themselves, each of the refresh steps doing nothing when its handle is empty.
 */
#include "features/friends/FriendScreenParts.h"

#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale::friend_screen {

// Asks the locator on each call, so a service registered or removed later is noticed.
ISocialModuleFriendService* FriendService() {
  return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() ? &QVServices::GetFriendService()
                                                                            : nullptr;
}

void Show(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

void Text(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

platform::GameObject* Child(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  // The position is relative to the parent, with z left at 0.
  child->transform().SetLocalPosition({x, y, 0.0f});
  return child;
}

}  // namespace ashvale::friend_screen
