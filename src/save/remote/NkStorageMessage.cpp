#include "save/remote/NkStorageMessage.h"

#include <array>
#include <optional>

#include "core/JsonInteger.h"
#include "save/remote/NkJson.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// A member of the expected kind; absent or null keeps the default, another kind raises.
template <class T>
void Read(const Json& object, const char* name, T& into) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) throw NkJsonError(std::string("the member \"") + name + "\" is not a text");
    into = it->get<std::string>();
  } else {
    const std::optional<T> number = it->is_number_integer() ? JsonIntegerOf<T>(*it) : std::nullopt;
    if (!number) throw NkJsonError(std::string("the member \"") + name + "\" is not an integer in range");
    into = *number;
  }
}

Json PayloadObject(std::string_view envelope) {
  const NkStorageMessageEnvelope outer = NkStorageMessageEnvelope::FromJson(envelope);
  Json payload = nk_json::Parse(outer.Message, "the notification's content");
  if (!payload.is_object()) throw NkJsonError("the notification's content is not an object");
  return payload;
}

}  // namespace

bool NkStorageMessage::IsStorageMessage(std::string_view title) {
  const std::string_view word = Trimmed(title);
  if (word.empty()) return false;
  static constexpr std::array<std::string_view, 6> kSubjects{MessageOwnerSwitch,      MessagePersistSyslog,
                                                             MessageSessionSyslog,    MessageEndSyslog,
                                                             MessageConnectionStatus, MessageWriteDisposition};
  for (const std::string_view subject : kSubjects) {
    if (word == subject) return true;
  }
  return false;
}

NkStorageMessageEnvelope NkStorageMessageEnvelope::FromJson(std::string_view text) {
  const Json parsed = nk_json::Parse(text, "the notification");
  if (!parsed.is_object()) throw NkJsonError("the notification is not an object");
  NkStorageMessageEnvelope envelope;
  Read(parsed, "content", envelope.Message);
  return envelope;
}

NkStorageMessage NkStorageMessage::FromEnvelope(std::string_view envelope) {
  const Json payload = PayloadObject(envelope);
  NkStorageMessage m;
  Read(payload, "nakamaId", m.NakamaId);
  Read(payload, "version", m.Version);
  Read(payload, "nimbrelUserId", m.NimbrelUserId);
  Read(payload, "timestamp", m.Timestamp);
  Read(payload, "batch_id", m.BatchId);
  Read(payload, "batch_count", m.BatchCount);
  Read(payload, "message", m.Message);
  Read(payload, "error", m.Error);
  return m;
}

NkStorageConnectionStatus NkStorageConnectionStatus::FromEnvelope(std::string_view envelope) {
  const Json payload = PayloadObject(envelope);
  NkStorageConnectionStatus s;
  Read(payload, "record_count", s.KeyCount);
  Read(payload, "last_read", s.LastRead);
  Read(payload, "read_count", s.ReadCount);
  Read(payload, "updated", s.Updated);
  Read(payload, "nimbrel_user_id", s.NimbrelUserId);
  Read(payload, "last_owner", s.LastOwner);
  Read(payload, "owned_count", s.OwnedCount);
  Read(payload, "server_time", s.ServerTime);
  Read(payload, "batch_id", s.BatchId);
  Read(payload, "batch_count", s.BatchCount);
  Read(payload, "error_code", s.ErrorCode);
  Read(payload, "client_log", s.ClientLog);
  Read(payload, "client_port", s.ClientPort);
  return s;
}

}  // namespace ashvale
