/*
 * Turns one text message of the realtime socket into a SocketEnvelope whose kind tells the caller
 * which fields to look at. ReadSocketEnvelope screens the raw text for depth, parses it, then
 * tests for a cid, an error, a channel message and notifications in that order, stopping at the
 * first match. Small helpers look up the members and fall back to an empty or default value, so a
 * badly typed member costs only itself and not the whole message.
 */
#include "platform/nakama/SocketEnvelope.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonInteger.h"
#include "platform/engine/TextNesting.h"
#include "platform/nakama/NakamaClient.h"

namespace platform::nakama {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxErrorMessage = 200;

std::string Text(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Notification ReadNotification(const Json& item) {
  Notification n;
  n.Id = Text(item, "id");
  n.Subject = Text(item, "subject");
  n.Content = Text(item, "content");
  // A code that is absent or no 32-bit integer leaves the struct's own default in place, where
  // Int32Of would give 0.
  if (const auto code = item.find("code"); code != item.end())
    n.Code = JsonIntegerOf<std::int32_t>(*code).value_or(n.Code);
  n.SenderId = Text(item, "sender_id");
  n.CreateTime = Text(item, "create_time");
  if (const auto persistent = item.find("persistent"); persistent != item.end() && persistent->is_boolean())
    n.Persistent = persistent->get<bool>();
  return n;
}

std::int32_t Int32Of(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() ? JsonIntegerOf<std::int32_t>(*it).value_or(0) : 0;
}

bool BoolOf(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

SocketError ErrorOf(const Json& error) {
  std::int32_t code = 0;
  if (const auto it = error.find("code"); it != error.end()) code = JsonIntegerOf<std::int32_t>(*it).value_or(code);
  std::string message = Text(error, "message");
  // The limit counts bytes: a 500-byte message keeps its first 200.
  if (message.size() > kMaxErrorMessage) message.resize(kMaxErrorMessage);
  // With code 3 and message "denied" the text is "Nakama socket error 3: denied"; without a
  // message it ends after the number.
  return SocketError("Nakama socket error " + std::to_string(code) + (message.empty() ? "" : ": " + message), code);
}

// The pointer refers into the caller's JSON tree and is valid only while that tree lives
// unchanged. Null stands both for a missing member and for one that is no object.
const Json* ObjectMember(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace

ChannelMessage ReadChannelMessage(const Json& item) {
  ChannelMessage m;
  m.ChannelId = Text(item, "channel_id");
  m.MessageId = Text(item, "message_id");
  m.Code = Int32Of(item, "code");
  m.SenderId = Text(item, "sender_id");
  m.Username = Text(item, "username");
  m.Content = Text(item, "content");
  m.CreateTime = Text(item, "create_time");
  m.UpdateTime = Text(item, "update_time");
  m.Persistent = BoolOf(item, "persistent");
  m.RoomName = Text(item, "room_name");
  m.GroupId = Text(item, "group_id");
  m.UserIdOne = Text(item, "user_id_one");
  m.UserIdTwo = Text(item, "user_id_two");
  return m;
}

SocketEnvelope ReadSocketEnvelope(std::string_view text) {
  SocketEnvelope envelope;
  if (FindJsonNestingPastLimit(text, Client::kMaxAnswerNesting)) {
    envelope.kind = SocketEnvelope::Kind::Unreadable;
    envelope.error.emplace("Nakama socket: a message nests too deep", -1);
    return envelope;
  }
  const Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error gives a discarded value, which is no object either, so
  // this one test also catches malformed text.
  if (!parsed.is_object()) {
    envelope.kind = SocketEnvelope::Kind::Unreadable;
    envelope.error.emplace("Nakama socket: a message is not a JSON object", -1);
    return envelope;
  }
  const Json* error = ObjectMember(parsed, "error");
  envelope.cid = Text(parsed, "cid");
  if (!envelope.cid.empty()) {
    envelope.kind = SocketEnvelope::Kind::Answer;
    // The error is tested first, so an answer holding both an error and a result counts as
    // refused. With none of the known members present, the envelope is still an Answer with its
    // cid, but holds no result.
    if (error) {
      envelope.error = ErrorOf(*error);
    } else if (const Json* rpc = ObjectMember(parsed, "rpc")) {
      envelope.rpc = RpcResult{Text(*rpc, "id"), Text(*rpc, "payload")};
    } else if (const Json* channel = ObjectMember(parsed, "channel")) {
      envelope.channel = Channel{Text(*channel, "id"), Text(*channel, "room_name"), Text(*channel, "group_id"),
                                 Text(*channel, "user_id_one"), Text(*channel, "user_id_two")};
    } else if (const Json* ack = ObjectMember(parsed, "channel_message_ack")) {
      envelope.ack = ChannelMessageAck{Text(*ack, "channel_id"), Text(*ack, "message_id"), Int32Of(*ack, "code"),
                                       Text(*ack, "username"),   Text(*ack, "create_time"), Text(*ack, "update_time"),
                                       BoolOf(*ack, "persistent")};
    }
    return envelope;
  }
  if (error) {
    envelope.kind = SocketEnvelope::Kind::Error;
    envelope.error = ErrorOf(*error);
    return envelope;
  }
  if (const Json* message = ObjectMember(parsed, "channel_message")) {
    envelope.kind = SocketEnvelope::Kind::ChannelMessage;
    envelope.channelMessage = ReadChannelMessage(*message);
    return envelope;
  }
  if (const Json* notifications = ObjectMember(parsed, "notifications")) {
    // Set before the list is looked at: a missing or non-array list still gives this kind, with no
    // notifications.
    envelope.kind = SocketEnvelope::Kind::Notifications;
    if (const auto list = notifications->find("notifications"); list != notifications->end() && list->is_array()) {
      for (const Json& item : *list) {
        if (item.is_object()) envelope.notifications.push_back(ReadNotification(item));
      }
    }
  }
  return envelope;
}

}  // namespace platform::nakama
