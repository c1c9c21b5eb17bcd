#include "save/remote/NkResp.h"

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"
#include "save/remote/NkJson.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// Ticks from 1 January of year 1 to the Unix epoch.
constexpr std::int64_t kEpochTicks = 621355968000000000LL;

[[noreturn]] void Wrong(const std::string& path, const char* expected) {
  throw NkJsonError("the answer's member " + path + " is not " + expected);
}

// Every reader, declared before use so that each template finds all of them.
void Fill(const Json& value, std::string& into, const std::string& path);
void Fill(const Json& value, bool& into, const std::string& path);
void Fill(const Json& value, std::int32_t& into, const std::string& path);
void Fill(const Json& value, std::int64_t& into, const std::string& path);
void Fill(const Json& value, std::uint32_t& into, const std::string& path);
void Fill(const Json& value, NkRespCall& into, const std::string& path);
void Fill(const Json& value, NkRespWrite::WriteContent& into, const std::string& path);
void Fill(const Json& value, NkRespGet::Record& into, const std::string& path);
void Fill(const Json& value, NkRespGet::GetContent& into, const std::string& path);
void Fill(const Json& value, NkRespGetInfo::GetInfoContent& into, const std::string& path);
void Fill(const Json& value, NkRespMyOwners::MyOwnersRecord& into, const std::string& path);
void Fill(const Json& value, NkRespMyOwners::MyOwnersContent& into, const std::string& path);
void Fill(const Json& value, NkRespUserStore::UserStoreContent& into, const std::string& path);
template <class T>
void Fill(const Json& value, std::optional<T>& into, const std::string& path);
template <class T>
void Fill(const Json& value, std::map<std::string, T>& into, const std::string& path);
template <class T>
void Fill(const Json& value, std::vector<T>& into, const std::string& path);

// One member of an object: absent keeps what is there.
template <class T>
void Member(const Json& object, const char* name, T& into, const std::string& path) {
  const auto it = object.find(name);
  if (it == object.end()) return;
  Fill(*it, into, path.empty() ? std::string(name) : path + "." + name);
}

template <class Int>
void FillInteger(const Json& value, Int& into, const std::string& path) {
  if (!value.is_number_integer()) Wrong(path, "an integer");
  const std::optional<Int> number = JsonIntegerOf<Int>(value);
  if (!number) Wrong(path, "a number in range");
  into = *number;
}

void Fill(const Json& value, std::string& into, const std::string& path) {
  if (!value.is_string()) Wrong(path, "a string");
  into = value.get<std::string>();
}
void Fill(const Json& value, bool& into, const std::string& path) {
  if (!value.is_boolean()) Wrong(path, "true or false");
  into = value.get<bool>();
}
void Fill(const Json& value, std::int32_t& into, const std::string& path) {
  FillInteger(value, into, path);
}
void Fill(const Json& value, std::int64_t& into, const std::string& path) {
  FillInteger(value, into, path);
}
void Fill(const Json& value, std::uint32_t& into, const std::string& path) {
  FillInteger(value, into, path);
}

// The nested records, member by member into what is there.
void Fill(const Json& value, NkRespCall& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  Member(value, "transactionId", into.TransactionId, path);
  Member(value, "nakamaId", into.NakamaId, path);
  Member(value, "errorCode", into.ErrorCode, path);
  Member(value, "status", into.Status, path);
  Member(value, "timestamp", into.Timestamp, path);
  Member(value, "clientTxId", into.ClientTxId, path);
}
void Fill(const Json& value, NkRespWrite::WriteContent& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  Member(value, "field_hashes", into.Records, path);
}
void Fill(const Json& value, NkRespGet::Record& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  Member(value, "value", into.Value, path);
  Member(value, "hash", into.Hash, path);
  Member(value, "public_flag", into.PublicField, path);
  Member(value, "compressed", into.Compressed, path);
  Member(value, "app_version", into.AppVersion, path);
  Member(value, "writing_nimbrel_user_id", into.WritingNimbrelUserId, path);
  Member(value, "updated", into.Updated, path);
  Member(value, "write_size", into.Size, path);
}
void Fill(const Json& value, NkRespGet::GetContent& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  Member(value, "nimbrel_user_id", into.NimbrelUserId, path);
  Member(value, "updated", into.Updated, path);
  Member(value, "records", into.Records, path);
}
void Fill(const Json& value, NkRespGetInfo::GetInfoContent& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  Member(value, "record_count", into.KeyCount, path);
  Member(value, "last_read", into.LastRead, path);
  Member(value, "read_count", into.ReadCount, path);
  Member(value, "updated", into.Updated, path);
  Member(value, "nimbrel_user_id", into.NimbrelUserId, path);
  Member(value, "last_owner", into.LastOwner, path);
  Member(value, "owned_count", into.OwnedCount, path);
  Member(value, "admin_lock", into.AdminLock, path);
}
void Fill(const Json& value, NkRespMyOwners::MyOwnersRecord& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  Member(value, "nimbrel_user_id", into.Suid, path);
  Member(value, "ts", into.Stamp, path);
  Member(value, "set_count", into.Count, path);
}
void Fill(const Json& value, NkRespMyOwners::MyOwnersContent& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  Member(value, "events", into.Events, path);
}
void Fill(const Json& value, NkRespUserStore::UserStoreContent& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  Member(value, "redirection", into.Destination, path);
  Member(value, "disposition", into.Disposition, path);
  Member(value, "gamesparks_stamp", into.GamesparksStamp, path);
  Member(value, "nakama_stamp", into.NakamaStamp, path);
}

// Null sets null; a value fills what is there (a default one when it was null).
template <class T>
void Fill(const Json& value, std::optional<T>& into, const std::string& path) {
  if (value.is_null()) {
    into.reset();
    return;
  }
  if (!into) into = T{};
  Fill(value, *into, path);
}

// A map is filled entry by entry; each entry's value is read afresh.
template <class T>
void Fill(const Json& value, std::map<std::string, T>& into, const std::string& path) {
  if (!value.is_object()) Wrong(path, "an object");
  for (const auto& [key, item] : value.items()) {
    T read{};
    Fill(item, read, path + "[" + key + "]");
    into[key] = std::move(read);
  }
}

// A list is replaced by the one in the text.
template <class T>
void Fill(const Json& value, std::vector<T>& into, const std::string& path) {
  if (!value.is_array()) Wrong(path, "a list");
  std::vector<T> read;
  read.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    T item{};
    Fill(value[i], item, path + "[" + std::to_string(i) + "]");
    read.push_back(std::move(item));
  }
  into = std::move(read);
}

// Parses the answer and overlays it onto a default record; none for the text null.
template <class Record, class FillMembers>
std::optional<Record> Read(std::string_view text, FillMembers fillMembers) {
  const Json json = nk_json::Parse(text, "the answer");
  if (json.is_null()) return std::nullopt;
  if (!json.is_object()) throw NkJsonError("the answer is not a JSON object");
  Record record;
  Member(json, "call", record.Call, {});
  fillMembers(json, record);
  return record;
}

template <class Record>
std::optional<Record> ReadWithContent(std::string_view text) {
  return Read<Record>(text, [](const Json& json, Record& record) { Member(json, "content", record.Content, {}); });
}

}  // namespace

NkResp::NkResp() : StartTicks(UtcNowTicks()) {}

NkResp::NkResp(NkError error) : Error(std::move(error)) {}

NkResp::NkResp(std::string payload, NkError error) : Error(std::move(error)), RpcJson(std::move(payload)) {}

std::int64_t NkResp::UtcNowTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return kEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

std::optional<NkRespSimple> NkRespSimple::FromJson(std::string_view text) {
  return Read<NkRespSimple>(text, [](const Json&, NkRespSimple&) {});
}
std::optional<NkRespWrite> NkRespWrite::FromJson(std::string_view text) {
  return ReadWithContent<NkRespWrite>(text);
}
std::optional<NkRespGet> NkRespGet::FromJson(std::string_view text) {
  return ReadWithContent<NkRespGet>(text);
}
std::optional<NkRespGetInfo> NkRespGetInfo::FromJson(std::string_view text) {
  return ReadWithContent<NkRespGetInfo>(text);
}
std::optional<NkRespMyOwners> NkRespMyOwners::FromJson(std::string_view text) {
  return ReadWithContent<NkRespMyOwners>(text);
}
std::optional<NkRespUserStore> NkRespUserStore::FromJson(std::string_view text) {
  return ReadWithContent<NkRespUserStore>(text);
}

}  // namespace ashvale
