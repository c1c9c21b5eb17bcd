#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/dens/chat/ChatMessage.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/nakama/NakamaTypes.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class QVNakamaGroupService;

// The counters and dots on the dens tab and the dens UI's tabs: the number of unread den chat items
// ("9+" above 9) and a marker while a den chest can be claimed. The last seen chat item's id is kept
// in the engine preferences under CursorPlayerPrefsKey.
class DensNotificationPip final : public platform::Component {
 public:
  static constexpr const char* kDefaultCursorKey = "cosoCursor";
  // The den chest's end and score notices never count.
  static constexpr std::int32_t kDenChestEndNotice = 1004;
  static constexpr std::int32_t kDenChestScoreNotice = 1005;

  // groups: the den service whose leaving of the den clears the pips.
  explicit DensNotificationPip(QVNakamaGroupService& groups)
      : platform::Component(platform::Ticks::Update), _groups(groups) {}

  std::vector<platform::Handle<platform::GameObject>> mainPips;
  std::vector<platform::Handle<platform::TextLabel>> textMainCount;
  platform::Handle<platform::GameObject> chatMainButtonPip;
  platform::Handle<platform::GameObject> denChestTabButtonPip;
  platform::Handle<platform::GameObject> denChestMainButtonPip;
  std::vector<std::int32_t> _whiteList;
  std::string CursorPlayerPrefsKey = kDefaultCursorKey;

  bool isChatWindowOpen = false;
  bool isConnected = false;
  int count = 0;
  QVNakamaGroupService& _groups;
  bool registeredToEvents = false;
  bool registeredToChatEvents = false;

  void RegisterToEvents();
  void UnregisterFromEvents();
  void UnregisterToChatEvents();
  void RefreshPips();
  void HandleOpenChat();
  void HandleCloseChat();
  void HandleMessage(const std::string& chatRoomId, const ChatMessage& message);
  void HandleNotification(const std::string& chatRoomId, const platform::nakama::Notification& notification);
  void HandleEvent(const std::string& id);
  void HandleHistoryLoad(const std::optional<std::string>& lastCursor, const ChatMessageHistory& history);
  void OnLeaveGroup(RpcResponseCode code, const std::string& groupId);
  void AddPending();
  void SaveCursor(const std::string& cursor);
  void RefreshNotifications(const std::string& cursor, ChatMessageHistory history);

 protected:
  void Start() override { RegisterToEvents(); }
  void OnDisable() override { UnregisterToChatEvents(); }
  void OnDestroy() override;
  void Update() override;

 private:
  void RefreshFromEvent(SystemEventManager<SystemEventType>::SystemEvent) { RefreshPips(); }
  void LoadChatHistory();
  bool IsWhiteListed(std::int32_t type) const;
  std::string StoredCursor() const;
};

}  // namespace ashvale
