#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "save/remote/NkError.h"

namespace ashvale {

// The call header of every storage request: who calls, from which application, and the client
// transaction id made once when the header is built ("<user id>-<lower-case GUID>").
class NkReqCall {
 public:
  NkReqCall(std::string apiVersion, std::string appId, std::string appVersion, std::string platform,
            std::string nimbrelUserId);

  // The first of apiVersion, appId, appVersion, platform, sdkVersion, nimbrelUserId that is empty
  // or white space gives its error; otherwise ErrorOk.
  NkError Validate() const;
  // {"apiVersion", "appId", "appVersion", "platform", "sdkVersion", "nimbrelUserId",
  //  "clientTxId", "nakamaId"} in that order.
  std::string ToJson() const;

  std::string ApiVersion;
  std::string AppId;
  std::string AppVersion;
  std::string Platform;
  std::string SdkVersion;
  std::string NimbrelUserId;
  std::string ClientTxId;
  std::string NakamaId;
};

// A storage request: written compactly with every member in order, null and false included.
// Request constructors take the session's request header: a null pointer stands for no session
// (call and content stay null), an empty optional for a session without a header.
class NkReq {
 public:
  virtual ~NkReq() = default;
  virtual NkError Validate() const { return NkError::PlainCopyOf(NkError::ErrorOk); }
  virtual std::string ToJson() const = 0;
};

using NkSessionHeader = std::optional<NkReqCall>;

// {"call"}: for the calls that need nothing but the caller's identity.
class NkReqSimple final : public NkReq {
 public:
  explicit NkReqSimple(const NkSessionHeader* session);
  std::string ToJson() const override;

  std::optional<NkReqCall> Call;
};

// {"call", "content": {"query_user_id", "keys", "metadata_only", "decompress", "user_data"}}
class NkReqGet final : public NkReq {
 public:
  struct GetContent {
    std::optional<std::string> QueryUserId;
    std::optional<std::vector<std::string>> Keys;
    bool MetaOnly = false;
    bool Decompress = false;
    bool UserData = false;
  };

  NkReqGet(const NkSessionHeader* session, std::optional<std::vector<std::string>> keys, bool metaOnly, bool decompress,
           bool userData, std::optional<std::string> queryUserId);
  std::string ToJson() const override;

  std::optional<NkReqCall> Call;
  std::optional<GetContent> Content;
};

// {"call", "content": {"user_data", "records": [{"key", "value", "public", "compressed"}]}}
class NkReqWrite final : public NkReq {
 public:
  struct Kv {
    Kv() = default;
    Kv(std::string key, std::string value, bool publicFlag, bool compressed)
        : Key(std::move(key)), Value(std::move(value)), PublicFlag(publicFlag), Compressed(compressed) {}
    std::string Key;
    std::string Value;
    bool PublicFlag = false;
    bool Compressed = false;
  };
  struct WriteContent {
    bool UserData = false;
    std::optional<std::vector<Kv>> Records;
  };

  // The records in the write collection's order. Without a session, or a session without a
  // header, call and content stay null.
  NkReqWrite(const NkSessionHeader* session, bool userData, std::vector<Kv> records);
  std::string ToJson() const override;

  std::optional<NkReqCall> Call;
  std::optional<WriteContent> Content;
};

// {"call", "content": {"token", "token_type"}}
class NkReqUserStore final : public NkReq {
 public:
  enum class SupportedAuth : std::uint32_t { AliasedApple = 1, NakamaFacebook = 2, NakamaCustom = 3 };
  struct GetUserStoreContent {
    std::optional<std::string> Token;
    std::uint32_t TokenType = 0;
  };

  NkReqUserStore(const NkSessionHeader* session, std::optional<std::string> token, std::uint32_t tokenType);
  std::string ToJson() const override;

  std::optional<NkReqCall> Call;
  std::optional<GetUserStoreContent> Content;
};

}  // namespace ashvale
