#pragma once

#include <string_view>

namespace platform {

class GameObject;

// A component that answers named messages: the operations that templates and animation states name
// by text. It runs the operation of that name and says whether it has one.
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  virtual bool ReceiveMessage(std::string_view name) = 0;
};

// Runs the named operation on every component of the object that has one, in component order; a
// name no component has does nothing. Answers how many components ran it.
int SendMessageToComponents(GameObject& object, std::string_view name);

}  // namespace platform
