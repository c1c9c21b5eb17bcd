/*
 * Builds the JSON bodies of the storage requests. The request constructors copy the session's call
 * header, if there is one, and those with content fill it in; ToJson then writes the parts, with
 * null for an absent one. ordered_json keeps keys in the order they are assigned, so reordering
 * the assignments reorders the output. NkReqCall is the header itself: it makes its own
 * transaction id, and Validate reports its first blank field.
 */
#include "save/remote/NkReq.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "save/remote/NkConf.h"

namespace ashvale {
namespace {

using Ordered = nlohmann::ordered_json;

// Empty text is blank too, since all_of is true for an empty range. The unsigned char matters:
// isspace is undefined for the negative values a plain char can hold.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A random GUID in its 36-character hyphenated lower-case form (version 4).
std::string NewGuid() {
  // One generator per thread, seeded at its first use, so no lock is needed.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char b[16];
  for (unsigned char& value : b) value = static_cast<unsigned char>(byte(generator));
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

// An absent value becomes an explicit null, so its key stays in the object.
template <class T>
Ordered OrNull(const std::optional<T>& value) {
  return value ? Ordered(*value) : Ordered(nullptr);
}

Ordered CallJson(const std::optional<NkReqCall>& call) {
  if (!call) return nullptr;
  Ordered out = Ordered::object();
  out["apiVersion"] = call->ApiVersion;
  out["appId"] = call->AppId;
  out["appVersion"] = call->AppVersion;
  out["platform"] = call->Platform;
  out["sdkVersion"] = call->SdkVersion;
  out["nimbrelUserId"] = call->NimbrelUserId;
  out["clientTxId"] = call->ClientTxId;
  out["nakamaId"] = call->NakamaId;
  return out;
}

// The result is empty in two cases: no session pointer, or a session whose header is not set.
std::optional<NkReqCall> HeaderOf(const NkSessionHeader* session) {
  return session ? *session : std::nullopt;
}

}  // namespace

// ClientTxId is built from the member because the parameter has been moved from by then. Members
// are initialised in declaration order, so NimbrelUserId must stay declared before ClientTxId. For
// user "u1" the id is "u1-" plus a 36-character GUID, 39 characters in all.
NkReqCall::NkReqCall(std::string apiVersion, std::string appId, std::string appVersion, std::string platform,
                     std::string nimbrelUserId)
    : ApiVersion(std::move(apiVersion)),
      AppId(std::move(appId)),
      AppVersion(std::move(appVersion)),
      Platform(std::move(platform)),
      SdkVersion(NkSdkVersion::Version()),
      NimbrelUserId(std::move(nimbrelUserId)),
      ClientTxId(NimbrelUserId + "-" + NewGuid()) {}

// The first blank field in table order wins: with AppId " " and an empty Platform the answer is
// the AppId error. ClientTxId and NakamaId are not checked, and success is a copy of ErrorOk.
NkError NkReqCall::Validate() const {
  const std::pair<const std::string*, const NkError*> order[] = {
      {&ApiVersion, &NkError::ErrorNullEmptyApiVersion}, {&AppId, &NkError::ErrorNullEmptyAppId},
      {&AppVersion, &NkError::ErrorNullEmptyAppVersion}, {&Platform, &NkError::ErrorNullEmptyPlatform},
      {&SdkVersion, &NkError::ErrorNullEmptySdkVersion}, {&NimbrelUserId, &NkError::ErrorNullEmptyNimbrelUserId},
  };
  for (const auto& [field, error] : order) {
    if (IsBlank(*field)) return NkError::PlainCopyOf(*error);
  }
  return NkError::PlainCopyOf(NkError::ErrorOk);
}

std::string NkReqCall::ToJson() const {
  return CallJson(*this).dump();
}

NkReqSimple::NkReqSimple(const NkSessionHeader* session) : Call(HeaderOf(session)) {}

std::string NkReqSimple::ToJson() const {
  Ordered out = Ordered::object();
  out["call"] = CallJson(Call);
  return out.dump();
}

NkReqGet::NkReqGet(const NkSessionHeader* session, std::optional<std::vector<std::string>> keys, bool metaOnly,
                   bool decompress, bool userData, std::optional<std::string> queryUserId)
    : Call(HeaderOf(session)) {
  // Depends on the pointer alone: a session without a header gives a null "call" beside a filled
  // "content". NkReqWrite asks for the header as well.
  if (session) Content = GetContent{std::move(queryUserId), std::move(keys), metaOnly, decompress, userData};
}

std::string NkReqGet::ToJson() const {
  Ordered out = Ordered::object();
  out["call"] = CallJson(Call);
  if (Content) {
    Ordered content = Ordered::object();
    content["query_user_id"] = OrNull(Content->QueryUserId);
    content["keys"] = OrNull(Content->Keys);
    content["metadata_only"] = Content->MetaOnly;
    content["decompress"] = Content->Decompress;
    content["user_data"] = Content->UserData;
    out["content"] = std::move(content);
  } else {
    out["content"] = nullptr;
  }
  return out.dump();
}

NkReqWrite::NkReqWrite(const NkSessionHeader* session, bool userData, std::vector<Kv> records) {
  // Both parts stay unset here, so ToJson writes null for each and the records are dropped.
  if (!session || !*session) return;
  Call = **session;
  Content = WriteContent{userData, std::move(records)};
}

std::string NkReqWrite::ToJson() const {
  Ordered out = Ordered::object();
  out["call"] = CallJson(Call);
  if (Content) {
    Ordered content = Ordered::object();
    content["user_data"] = Content->UserData;
    // An empty list is written as [], an absent one as null.
    if (Content->Records) {
      Ordered records = Ordered::array();
      for (const Kv& kv : *Content->Records) {
        Ordered record = Ordered::object();
        record["key"] = kv.Key;
        record["value"] = kv.Value;
        record["public"] = kv.PublicFlag;
        record["compressed"] = kv.Compressed;
        records.push_back(std::move(record));
      }
      content["records"] = std::move(records);
    } else {
      content["records"] = nullptr;
    }
    out["content"] = std::move(content);
  } else {
    out["content"] = nullptr;
  }
  // dump throws a type_error on a string that is not valid UTF-8, so the record texts must be
  // valid.
  return out.dump();
}

NkReqUserStore::NkReqUserStore(const NkSessionHeader* session, std::optional<std::string> token,
                               std::uint32_t tokenType)
    : Call(HeaderOf(session)) {
  // As in NkReqGet, content is set for any session, and an absent token is written as null.
  if (session) Content = GetUserStoreContent{std::move(token), tokenType};
}

std::string NkReqUserStore::ToJson() const {
  Ordered out = Ordered::object();
  out["call"] = CallJson(Call);
  if (Content) {
    Ordered content = Ordered::object();
    content["token"] = OrNull(Content->Token);
    content["token_type"] = Content->TokenType;
    out["content"] = std::move(content);
  } else {
    out["content"] = nullptr;
  }
  return out.dump();
}

}  // namespace ashvale
