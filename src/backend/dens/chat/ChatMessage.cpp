/*
 * Turns channel messages from the chat server into chat records and records back into message
 * content. On the way in, FromContent chooses by the message code: text and member notices are
 * read as a flat object of strings, competition codes go to the competition payload reader.
 * Content that does not read throws inside the helpers, and FromContent turns that into an empty
 * result. On the way out, content() builds the key/value map once and ContentJson writes it as
 * text.
 */
#include "backend/dens/chat/ChatMessage.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backend/dens/QVDenUtils.h"
#include "core/ErrorReporting.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Code = QVNakamaCompetitionApi::NotificationCode;

// from_chars accepts no leading space or plus sign and stops at the first character that does not
// fit, so the whole text must be used up: "-3" gives -3, while "12a", "" and "2147483648" (out of
// range) give none.
std::optional<std::int32_t> DecimalInt(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A member name (case-sensitive) or a decimal number; anything else is Undefined.
ChatMessage::Rights ParseRights(const std::string& text) {
  using R = ChatMessage::Rights;
  if (text == "Undefined") return R::Undefined;
  if (text == "Member") return R::Member;
  if (text == "Admin") return R::Admin;
  if (text == "SuperAdmin") return R::SuperAdmin;
  // ToContent writes the role as a number, so this is the path our own messages take. The number
  // is cast without a check that a member has that value.
  if (const std::optional<std::int32_t> number = DecimalInt(text)) return static_cast<R>(*number);
  return R::Undefined;
}

// The content of a text message or a member notice: one JSON object of strings (numbers and
// booleans read as their text, null as absent); anything else throws.
std::vector<std::pair<std::string, std::optional<std::string>>> ReadStringObject(const std::string& content) {
  if (platform::FindJsonNestingPastLimit(content, 2)) throw std::invalid_argument("chat content nests too deep");
  // With exceptions off, broken text yields a discarded value, which is not an object and so ends
  // in the same throw as an array would.
  const Json parsed = Json::parse(content, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) throw std::invalid_argument("chat content is not a JSON object");
  std::vector<std::pair<std::string, std::optional<std::string>>> out;
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_string()) {
      out.emplace_back(key, value.get<std::string>());
    } else if (value.is_null()) {
      out.emplace_back(key, std::nullopt);
    } else if (value.is_primitive()) {
      // dump() gives 3 as "3" and true as "true". Strings must be taken by the branch above,
      // because dump() would put quotes around them.
      out.emplace_back(key, value.dump());
    } else {
      throw std::invalid_argument("chat content holds a value that is not a string");
    }
  }
  return out;
}

// Tells a missing key (null pointer) from a key whose value is null (pointer to an empty
// optional). The pointer leads into the map and is good only while that map lives unchanged.
const std::optional<std::string>* Find(const std::vector<std::pair<std::string, std::optional<std::string>>>& map,
                                       const char* key) {
  const auto it = std::find_if(map.begin(), map.end(), [key](const auto& entry) { return entry.first == key; });
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

ChatMessage ChatMessage::Create() { return ChatMessage{}; }

std::optional<ChatMessage> ChatMessage::FromContent(const platform::nakama::ChannelMessage& message) {
  try {
    ChatMessage record;
    record.data = message;
    record.id = message.MessageId;
    // A time that does not parse leaves createTime at its minimum, so Sort puts such a record
    // last.
    if (const std::optional<JsonDate::Time> created = JsonDate::Parse(message.CreateTime)) record.createTime = *created;
    const std::int32_t code = message.Code;
    if (code == Type::Message || code == Type::NotificationJoin || code == Type::NotificationLeave) {
      record.type = code;
      const auto map = ReadStringObject(message.Content);
      if (const auto* version = Find(map, "v"); version && *version) {
        if (const std::optional<std::int32_t> number = DecimalInt(**version)) {
          record.version = *number;
        } else {
          // An unreadable version is only logged: the record keeps VERSION and the message is
          // still accepted.
          QVDenUtils::LogWarning("Unknown chat message version: " + **version);
        }
      }
      if (const auto* text = Find(map, "m")) record.text = *text;
      if (const auto* name = Find(map, "u")) record.username = *name;
      if (const auto* avatar = Find(map, "p")) record.profileImage = *avatar;
      if (const auto* role = Find(map, "r"); role && *role) record.role = ParseRights(**role);
      return record;
    }
    // The range test needs the competition codes to stay contiguous, with these two as the lowest
    // and the highest.
    if (code >= Code::CompetitionScore && code <= Code::CompetitionScore_DenChest) {
      record.type = code;
      record.payload = QVNakamaCompetition::GetNotificationPayloadFromContent(code, message.Content);
      return record;
    }
    return std::nullopt;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    QVDenUtils::LogError("ChatMessage", "Failed to convert from IApiChannelMessage to ChatMessage",
                         RpcResponseCode::Undefined);
  }
  return std::nullopt;
}

ChatMessage::ContentMap ChatMessage::ToContent() const {
  return ContentMap{{"v", std::to_string(version)},
                    {"m", text},
                    {"u", username},
                    {"p", profileImage},
                    {"r", std::to_string(static_cast<std::int32_t>(role))}};
}

// Later changes to the fields do not reach a map that is already built, and a copy of the record
// takes the built map with it. Set the fields before the first call.
const ChatMessage::ContentMap& ChatMessage::content() const {
  if (!_content) _content = ToContent();
  return *_content;
}

std::string ChatMessage::ContentJson(const ContentMap& map) {
  // The ordered type keeps the map's order v, m, u, p, r; plain nlohmann::json would sort the
  // keys.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : map) {
    if (value) {
      object[key] = *value;
    } else {
      object[key] = nullptr;
    }
  }
  return object.dump();
}

void ChatMessageHistory::Sort() {
  // The strict comparison is what the sort requires; being stable, it leaves records with equal
  // times in the order they had.
  std::stable_sort(Messages.begin(), Messages.end(),
                   [](const ChatMessage& a, const ChatMessage& b) { return a.createTime > b.createTime; });
}

}  // namespace ashvale
