#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ashvale {

// A storage notification pushed over the realtime socket: who owns the collection now, or whose
// write was refused. Read from the notification's content, an envelope {"content": text} whose
// text is this record's JSON. Members are read by name; absent ones keep their defaults.
class NkStorageMessage {
 public:
  static constexpr const char* MessageOwnerSwitch = "NimbrelUserIdSwitch";
  // The two syslog constants hold each other's word, as the server sends them.
  static constexpr const char* MessagePersistSyslog = "SessionSyslogOn";
  static constexpr const char* MessageSessionSyslog = "PersistentSyslogOn";
  static constexpr const char* MessageEndSyslog = "AllSyslogOff";
  static constexpr const char* MessageConnectionStatus = "ConnectionStatusInfo";
  static constexpr const char* MessageWriteDisposition = "WriteDispositionFail";

  // True when the subject, trimmed, is one of the six words (exact case); false for a blank one.
  static bool IsStorageMessage(std::string_view title);

  // The record inside an envelope's "content"; raises NkJsonError for a text of another shape.
  static NkStorageMessage FromEnvelope(std::string_view envelope);

  std::string NakamaId;
  std::string Version;
  std::string NimbrelUserId;  // the owner as the server sees it
  std::int64_t Timestamp = 0;
  std::string BatchId;  // the server batch, to drop repeats
  std::int32_t BatchCount = 0;
  std::string Message;  // a write failure: the owner's user id
  std::int32_t Error = 0;
};

// The collection's state, pushed when the socket connects.
class NkStorageConnectionStatus {
 public:
  static NkStorageConnectionStatus FromEnvelope(std::string_view envelope);

  std::int32_t KeyCount = 0;  // "record_count"
  std::int64_t LastRead = 0;
  std::int64_t ReadCount = 0;
  std::int64_t Updated = 0;   // milliseconds since 1970-01-01 UTC
  std::string NimbrelUserId;  // the collection's owner
  std::string LastOwner;
  std::int64_t OwnedCount = 0;
  std::int64_t ServerTime = 0;
  std::string BatchId;
  std::int32_t BatchCount = 0;
  std::int32_t ErrorCode = 0;
  std::string ClientLog;  // host of a diagnostic log sink
  std::int32_t ClientPort = 0;
};

// The envelope of a storage notification: {"content": the payload's JSON text}.
struct NkStorageMessageEnvelope {
  std::string Message;
  // Raises NkJsonError when the text is not an object whose "content" is a text.
  static NkStorageMessageEnvelope FromJson(std::string_view text);
};

}  // namespace ashvale
