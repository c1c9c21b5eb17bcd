#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "core/DateTimeUtils.h"
#include "core/JsonDate.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// One entry of the den chat: a member's text message or a notice the server wrote into the den's
// channel. A value record. A member's message carries a small JSON object of strings as its channel
// content: "v" version, "m" text, "u" display name, "p" avatar name, "r" role number.
class ChatMessage {
 public:
  using Rights = QVNakamaGroupApi::Member::Rights;
  // The content keys in the order they are written; an absent value is written as null.
  using ContentMap = std::vector<std::pair<std::string, std::optional<std::string>>>;

  static constexpr std::int32_t VERSION = 0;

  // The channel message codes the chat knows by name; every other converted code is kept as is.
  struct Type {
    static constexpr std::int32_t Message = 0;
    static constexpr std::int32_t NotificationJoin = -3;
    static constexpr std::int32_t NotificationLeave = -5;
    static constexpr std::int32_t NotificationKicked = 999;
  };

  std::optional<platform::nakama::ChannelMessage> data;
  std::int32_t version = VERSION;
  std::int32_t type = Type::Message;
  std::string id;
  std::optional<std::string> text;
  std::optional<std::string> username;
  std::optional<std::string> profileImage;
  UtcDateTime createTime{JsonDate::kMin};
  Rights role = Rights::Undefined;
  QVNakamaCompetition::Payload payload;  // monostate: none

  // A record with every field zero or absent.
  static ChatMessage Create();
  // The record of a received channel message: codes 0, -3, -5 read their content, 1001 to 1005 their
  // notice payload; none for any other code (nothing logged) and for content that does not read
  // (recorded and logged).
  static std::optional<ChatMessage> FromContent(const platform::nakama::ChannelMessage& message);
  // A new content map each call.
  ContentMap ToContent() const;
  // The content map, built once and kept.
  const ContentMap& content() const;
  // The map as one JSON object text, in its key order.
  static std::string ContentJson(const ContentMap& map);

 private:
  mutable std::optional<ContentMap> _content;
};

// One page of channel history, newest first as the server gave it.
class ChatMessageHistory {
 public:
  std::vector<ChatMessage> Messages;
  std::string Cursor;  // the next, older page's cursor; empty when there is none

  // Newest first by create time; equal times keep no defined order.
  void Sort();
};

}  // namespace ashvale
