#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nakama/NakamaSocket.h"
#include "platform/nakama/NakamaTypes.h"

namespace platform::nakama {

// One text message of the realtime socket as the socket acts on it:
//   Unreadable     not a JSON object, or nested past the cap (`error`, code -1)
//   Answer         it carries a "cid": the answer to that request, refused when it has an error
//                  object (`error`); an "rpc" object is read into `rpc`, a "channel" one into
//                  `channel`, a "channel_message_ack" one into `ack`
//   Error          an error object with no cid, pushed by the server (`error`)
//   Notifications  {"notifications": {"notifications": [...]}}, its objects read into `notifications`
//   ChannelMessage {"channel_message": {...}}, a message pushed on a joined channel (`channelMessage`)
//   Other          anything else, which the socket ignores
// Members of the wrong kind read as empty and a code that is not a whole 32-bit number as 0; the
// reader throws nothing.
struct SocketEnvelope {
  enum class Kind { Unreadable, Answer, Error, Notifications, ChannelMessage, Other };
  Kind kind = Kind::Other;
  std::string cid;
  std::optional<SocketError> error;
  std::optional<RpcResult> rpc;
  std::optional<Channel> channel;
  std::optional<ChannelMessageAck> ack;
  std::optional<ChannelMessage> channelMessage;
  std::vector<Notification> notifications;
};

SocketEnvelope ReadSocketEnvelope(std::string_view text);

// A channel message object, as pushed on the socket and as listed by the channel history; members
// of the wrong kind read as empty.
ChannelMessage ReadChannelMessage(const nlohmann::json& item);

}  // namespace platform::nakama
