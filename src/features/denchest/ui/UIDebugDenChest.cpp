/*
 * Shows the state of the den chest's services in three coloured labels for developers. The chat
 * line is polled every frame, while the status and event data lines change only when the
 * configuration manager reports a status. That report reaches a static function, which finds the
 * panel through s_instance, set in Awake and cleared in OnDestroy.
 */
#include "features/denchest/ui/UIDebugDenChest.h"

#include "backend/dens/chat/QVDensChat.h"
#include "platform/engine/Engine.h"

namespace ashvale {

UIDebugDenChest::Line UIDebugDenChest::ChatLine(bool connected) {
  return connected ? Line{"Connected", kGreen} : Line{"Disconnected", kRed};
}

UIDebugDenChest::Line UIDebugDenChest::StatusLine(DenChestConfigStatus status) {
  switch (status) {
    case DenChestConfigStatus::WaitingToFetchConfig:
      return {"Waiting", kYellow};
    case DenChestConfigStatus::FetchingConfig:
      return {"Fetching", kYellow};
    case DenChestConfigStatus::ConfigLoaded:
      return {"Loaded", kGreen};
    case DenChestConfigStatus::Error:
      return {"Error", kRed};
    case DenChestConfigStatus::Disabled:
      return {"Disabled", kRed};
    case DenChestConfigStatus::Cleared:
      return {"Cleared", kYellow};
    case DenChestConfigStatus::NoEvent:
      return {"NoEvent", kYellow};
    case DenChestConfigStatus::NoGroup:
      return {"NoGroup", kYellow};
  }
  // Reached only by a value outside the listed ones, which is shown as an error. Without a default
  // label, compilers that check enum switches can point out a status added later.
  return {"Error", kRed};
}

UIDebugDenChest::Line UIDebugDenChest::EventDataLine(EventData data) {
  switch (data) {
    case EventData::Held:
      return {"NotNull", kGreen};
    case EventData::WithoutConfig:
      return {"ConfigNull", kRed};
    // None leaves the switch and shares the return below with any value outside the enum.
    case EventData::None:
      break;
  }
  return {"Null", kRed};
}

void UIDebugDenChest::Show(const platform::Handle<platform::TextLabel>& label, const Line& line) {
  if (platform::TextLabel* shown = label.Get()) {
    shown->SetText(line.text);
    shown->SetColor(line.color);
  }
}

void UIDebugDenChest::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
  s_instance = this;
  const auto handler =
      DenChestConfigManager::StatusEvent::Handler::FromFunction(&UIDebugDenChest::OnConfigStatusChanged);
  // Removed before it is added, so a second Awake does not register the same function twice and
  // update the labels twice per report.
  DenChestConfigManager::OnConfigStatusChanged().Remove(handler);
  DenChestConfigManager::OnConfigStatusChanged().Add(handler);
}

void UIDebugDenChest::OnDestroy() {
  DenChestConfigManager::OnConfigStatusChanged().Remove(
      DenChestConfigManager::StatusEvent::Handler::FromFunction(&UIDebugDenChest::OnConfigStatusChanged));
  // Cleared only by the panel it points to; if a later panel has taken the place, that one stays
  // reachable.
  if (s_instance.Get() == this) s_instance = nullptr;
}

void UIDebugDenChest::Update() {
  Show(_chatText, ChatLine(QVDensChat::IsConnectedToChatServer()));
}

void UIDebugDenChest::OnConfigStatusChanged(DenChestConfigStatus status) {
  UIDebugDenChest* panel = s_instance.Get();
  // A report without a living panel has no labels to write to and is dropped.
  if (!panel) return;
  Show(panel->_statusText, StatusLine(status));
  // The configuration manager holds the event's record only with its configuration.
  Show(panel->_eventDataText,
       EventDataLine(DenChestConfigManager::GetCurrentEventData() ? EventData::Held : EventData::None));
}

void UIDebugDenChest::Toggle() {
  if (DebugMainPanel* main = _main.Get()) main->CloseAllPanels();
  // The root's own state is flipped, so a second call closes what the first opened;
  // CloseContainerPanel does nothing in this class and leaves that state alone.
  if (platform::GameObject* root = _root.Get()) root->SetActive(!root->activeSelf());
}

}  // namespace ashvale
