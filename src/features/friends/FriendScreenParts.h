#pragma once

#include <string>

#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class UILabel;
}  // namespace platform

namespace ashvale {

class ISocialModuleFriendService;

// Small pieces the friend screens share: the friend service when one is registered, and the
// null-safe widget steps their templates and refreshes use.
namespace friend_screen {

ISocialModuleFriendService* FriendService();
void Show(const platform::Handle<platform::GameObject>& object, bool shown);
void Text(const platform::Handle<platform::UILabel>& label, std::string text);
// A named toolkit child at a local position.
platform::GameObject* Child(platform::GameObject& parent, const char* name, float x = 0.0f, float y = 0.0f);

}  // namespace friend_screen
}  // namespace ashvale
