#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/remote/NkError.h"

namespace ashvale {

// The envelope in which a storage call hands its answer back; none of its fields travel.
class NkResp {
 public:
  // Callback result 0, the start time now, a plain ErrorUnknown, no answer text.
  NkResp();
  explicit NkResp(NkError error);
  NkResp(std::string payload, NkError error);
  virtual ~NkResp() = default;

  bool Success() const { return Error.Success(); }

  int CallbackResult = 0;
  NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
  std::string RpcJson;
  // UTC, in 100-nanosecond ticks since 1 January of year 1.
  std::int64_t StartTicks = 0;

  static std::int64_t UtcNowTicks();
};

// The call block of every answer; "errorCode" starts as ErrorUnknown's id.
struct NkRespCall {
  std::optional<std::string> TransactionId;
  std::optional<std::string> NakamaId;
  std::int32_t ErrorCode = 12000001;
  std::optional<std::string> Status;
  std::int64_t Timestamp = 0;
  std::optional<std::string> ClientTxId;
};

// Reading an answer text: FromJson starts from the record's defaults and overlays what the text
// holds. An absent member keeps its default, a null one sets null ("call": null leaves no call
// block), a nested record is filled member by member, a map entry by entry (a repeated key: the
// later wins), a list is replaced, unknown members are ignored. The text null gives no record;
// a text that is not JSON, too large or too deep, or a member of the wrong type raises NkJsonError.

class NkRespSimple final : public NkResp {
 public:
  static std::optional<NkRespSimple> FromJson(std::string_view text);
  std::optional<NkRespCall> Call = NkRespCall{};
};

class NkRespWrite final : public NkResp {
 public:
  struct WriteContent {
    // "field_hashes": key to the hash the server stored.
    std::optional<std::map<std::string, std::optional<std::string>>> Records =
        std::map<std::string, std::optional<std::string>>{};
  };
  static std::optional<NkRespWrite> FromJson(std::string_view text);
  std::optional<NkRespCall> Call = NkRespCall{};
  std::optional<WriteContent> Content = WriteContent{};
};

class NkRespGet final : public NkResp {
 public:
  struct Record {
    std::optional<std::string> Value;
    std::optional<std::string> Hash;
    bool PublicField = false;
    bool Compressed = false;
    std::optional<std::string> AppVersion;
    std::optional<std::string> WritingNimbrelUserId;
    std::int64_t Updated = 0;
    std::int64_t Size = 0;
  };
  struct GetContent {
    std::optional<std::string> NimbrelUserId;
    std::int64_t Updated = 0;
    std::optional<std::map<std::string, std::optional<Record>>> Records =
        std::map<std::string, std::optional<Record>>{};
  };
  static std::optional<NkRespGet> FromJson(std::string_view text);
  std::optional<NkRespCall> Call = NkRespCall{};
  std::optional<GetContent> Content = GetContent{};
};

class NkRespGetInfo final : public NkResp {
 public:
  struct GetInfoContent {
    std::int32_t KeyCount = 0;
    std::int64_t LastRead = 0;
    std::int64_t ReadCount = 0;
    std::int64_t Updated = 0;
    std::optional<std::string> NimbrelUserId;
    std::optional<std::string> LastOwner;
    std::int64_t OwnedCount = 0;
    bool AdminLock = false;
  };
  static std::optional<NkRespGetInfo> FromJson(std::string_view text);
  std::optional<NkRespCall> Call = NkRespCall{};
  std::optional<GetInfoContent> Content = GetInfoContent{};
};

class NkRespMyOwners final : public NkResp {
 public:
  struct MyOwnersRecord {
    std::optional<std::string> Suid;
    std::optional<std::string> Stamp;
    std::int64_t Count = 0;
  };
  struct MyOwnersContent {
    std::optional<std::vector<std::optional<MyOwnersRecord>>> Events = std::vector<std::optional<MyOwnersRecord>>{};
  };
  static std::optional<NkRespMyOwners> FromJson(std::string_view text);
  std::optional<NkRespCall> Call = NkRespCall{};
  std::optional<MyOwnersContent> Content = MyOwnersContent{};
};

class NkRespUserStore final : public NkResp {
 public:
  enum class RedirectionReturn : std::uint32_t { NoStorage = 0, NakamaProduction = 1, GamesparksProduction = 2 };
  enum DispositionMask : std::uint32_t {
    MigrationComplete = 1,
    Throttled = 2,
    GamesparksStamp = 4,
    NakamaStamp = 8,
  };
  struct UserStoreContent {
    std::uint32_t Destination = 0;
    std::uint32_t Disposition = 0;
    std::uint32_t GamesparksStamp = 0;
    std::uint32_t NakamaStamp = 0;
  };
  static std::optional<NkRespUserStore> FromJson(std::string_view text);
  std::optional<NkRespCall> Call = NkRespCall{};
  std::optional<UserStoreContent> Content = UserStoreContent{};
};

}  // namespace ashvale
