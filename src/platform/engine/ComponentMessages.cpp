#include "platform/engine/ComponentMessages.h"

#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"

namespace platform {

int SendMessageToComponents(GameObject& object, std::string_view name) {
  // A receiver may add or remove components while it runs: the receivers are collected first, and
  // one that is gone or being destroyed by then is skipped.
  std::vector<std::pair<Handle<Component>, MessageReceiver*>> receivers;
  for (const auto& component : object.components())
    if (auto* receiver = dynamic_cast<MessageReceiver*>(component.get())) receivers.emplace_back(component.get(), receiver);
  int received = 0;
  for (const auto& [handle, receiver] : receivers) {
    const Component* component = handle.Get();
    if (!component || component->IsDestroyPending()) continue;
    if (receiver->ReceiveMessage(name)) ++received;
  }
  return received;
}

}  // namespace platform
