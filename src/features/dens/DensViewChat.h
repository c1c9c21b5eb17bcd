#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RpcResponse.h"
#include "backend/dens/chat/ChatMessage.h"
#include "core/DateTimeUtils.h"
#include "features/dens/DensViewPanel.h"
#include "features/friends/ProfanityFilter.h"
#include "platform/async/Task.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/nakama/NakamaTypes.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DensChatItem;
class ModalDialogDefinition;

// The dens screen's chat tab: the den's chat as a list of message and notice items, a text input
// with its send button, and marks for connecting, a failed connection, older history loading and a
// message being sent; a mute panel while moderation has muted the player. While it is shown it keeps
// the den chat connected: it checks the connection every pi seconds (pi squared while muted and
// first after connecting), reconnects after 3, 6, 11, 18 and 27 s and gives up on the sixth failed
// check. Messages become items through a queue, one a frame; the newest page comes on connecting,
// older pages on request; a list shown again with more than 100 items keeps its newest 20. What the
// player sends goes through the emoji conversion and the remote profanity filter first, and shows
// only when the server echoes it.
class DensViewChat final : public DensViewPanel {
 public:
  static constexpr const char* kTemplateName = "Dens-Panel-Chat";

  static constexpr std::int32_t MAX_MISSED_MESSAGES = 50;
  static constexpr std::size_t MAX_HISTORY_MESSAGES = 200;
  static constexpr std::size_t MIN_OLD_MESSAGES = 20;
  static constexpr std::size_t MAX_OLD_MESSAGES = 100;
  static constexpr std::int32_t MAX_CONNECTION_FAILURES = 5;
  static constexpr double CONNECTION_CHECK_INTERVAL = 3.1415927;
  static constexpr double CONNECTION_SLEEP_INTERVAL = 9.869605;
  static constexpr double kMuteRefreshSeconds = 1.1;
  static constexpr double kResumeCheckSeconds = 1.0;
  static constexpr double kNever = std::numeric_limits<double>::max();
  static constexpr std::size_t kCharacterLimit = 200;

  // What the panel asks of the game; the defaults are the game's own. Tests replace them.
  struct Services {
    // The remote profanity filter; none (the default): the one the panel was made with.
    std::function<void(const std::string& text, ProfanityFilter::FilterCallback)> filter;
    // Stacks a game dialog (the kicked notice) on the dialog queue.
    std::function<void(std::shared_ptr<ModalDialogDefinition>)> stackDialog;
  };
  static void SetServices(Services services);
  static Services DefaultServices();

  struct MessageQueueItem {
    ChatMessage message;
    bool andFlash = false;
    bool moveToTop = false;
  };

  // The template's parts.
  platform::Handle<platform::ScrollRect> _messageScrollRect;
  platform::Handle<platform::GameObject> _messageListParent;
  platform::Handle<platform::InputField> _inputField;
  platform::Handle<platform::TextLabel> _textInputEmoji;
  platform::Handle<platform::GameObject> _historyLoadingParent, _connectLoadingParent, _connectFailedParent,
      _submitLoadingParent, _submitButtonParent;
  platform::Handle<platform::GameObject> _mutePanel;
  platform::Handle<platform::TextLabel> _muteLabel, _muteExpireLabel;
  std::vector<std::int32_t> _pipWhiteList;

  // Each panel filters what the player sends over the filter connection the source answers when it
  // is made.
  static void RegisterTemplate(platform::Engine& engine, ProfanityFilterSource filter);

  // The shell's calls.
  void RefreshMembers(const MemberList& members) override;
  void OnAppPauseChanged(bool paused) override;
  void DisconnectFromChat() override;
  void ClearAllMessages() override;
  void LeaveGroup() override;

  // The template's controls.
  void Event_SubmitMessage_Button();
  void Event_SubmitMessage_EndEdit() {}
  void Event_ScrollMessages();
  void LoadMoreHistory();
  void RefreshEmojiInputField();

  // The list trimmed to its newest `min` items when it holds more than `max`; whether it was.
  bool ClearOldMessages(std::size_t min, std::size_t max);
  // The newest page (newest first) queued after what is listed already: the messages newer than the
  // listed page's oldest one, or the whole page in place of a list that does not hold it.
  void LoadHistoryOnConnect(const ChatMessageHistory& page);
  // The queue's first message made into its item (the frame's one).
  void AddNextItemFromMessageQueue();

  // What the panel holds, for its tests.
  const std::vector<platform::Handle<DensChatItem>>& Items() const { return _chatItems; }
  std::size_t QueuedCount() const { return _messageQueueItems.size(); }
  double NextConnectionCheckTime() const { return _nextConnectionCheckTime; }
  std::int32_t ConnectionFailures() const { return _numConnectionFailures; }
  bool IsConnected() const { return _isConnected; }
  bool IsConnecting() const { return _isConnecting; }
  bool IsSendingMessage() const { return _isSendingMessage; }
  bool IsMuted() const { return _isMuted; }
  const std::string& HistoryCursor() const { return _historyCursor; }
  const std::string& QueuedMessage() const { return _queuedMessage; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 public:
  explicit DensViewChat(ProfanityFilter filter);

 private:
  static platform::Task<RpcResponseCode> ConnectSteps(platform::Handle<DensViewChat> self);
  static platform::Task<RpcResponseCode> ConnectInternal(platform::Handle<DensViewChat> self, std::uint32_t round);
  static platform::Task<void> PageSteps(platform::Handle<DensViewChat> self);
  static platform::Task<void> ResetCursorSteps(platform::Handle<DensViewChat> self);
  static platform::Task<void> SendSteps(platform::Handle<DensViewChat> self, ChatMessage message);

  void CheckConnection();
  void StartConnection();
  void GiveUp();
  void UpdateMuteState();
  void RefreshMuteExpire();
  void SubmitMessage(const std::string& text);
  void OnFilterAnswer(const FilterResult& result);
  void EndSending();
  void LayoutItems();
  void PlaceNewItem(DensChatItem& item, bool onTop);
  bool IsListed(const std::string& messageId) const;
  void Listen(bool on);

  void OnReceivedMessage(const std::string& roomId, const ChatMessage& message);
  void OnReceivedNotification(const std::string& roomId, const platform::nakama::Notification& notification);

  ProfanityFilter _filter;
  bool _isListeningToChat = false;
  bool _isSendingMessage = false;
  double _nextConnectionCheckTime = 0.0;  // a panel first shown connected checks at once
  std::int32_t _numConnectionFailures = 0;
  std::string _historyCursor;
  bool _isFetchingHistory = false;
  std::string _queuedMessage;
  std::int32_t _missedMessageCount = 0;
  bool _isConnected = false;
  bool _isConnecting = false;
  // Counts the disconnections: a connection that a disconnection overtook leaves the flags alone.
  std::uint32_t _connectionRound = 0;
  bool _isMuted = false;
  std::optional<UtcDateTime> _muteExpire;
  double _updateMuteTimer = 0.0;
  std::vector<platform::Handle<DensChatItem>> _chatItems;
  std::deque<MessageQueueItem> _messageQueueItems;
};

}  // namespace ashvale
