#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "GameServerModule.h"

struct sqlite3;

namespace loopback {

// The per-user collection store of the game server: the seven "ST_*" functions, each taking the
// JSON request record of the storage client as its payload and answering its answer record. Every
// answer has a call block with "errorCode" (12000000 on success) and the request's "clientTxId";
// a function that reads content answers a "content" block too. The collections are kept in an
// SQLite database (one file in the services' state folder, so a restart keeps them); every value
// from a request reaches SQL only as a bound parameter, and keys are data, never file names.
//
// Rules of the store:
// - A collection belongs to the game-server user that calls; its owner is the in-house user id
//   ("nimbrelUserId" of the call block) that last took ownership with "ST_OwnCollection".
// - "ST_WriteCollection" stores each record with the MD5 of its value and answers "field_hashes"
//   (key to hash). A write from a caller that is not the owner, while the collection has one,
//   stores nothing and answers 12000000 with empty "field_hashes": no key is acknowledged (the
//   server announces the refused write to the owner's sockets separately).
// - "ST_GetCollection" reads all records, or those of "keys" (null or empty: all), with or without
//   their values ("metadata_only"); another user's collection ("query_user_id") shows only its
//   public records. "ST_GetCollectionInfo" gives the summary, "ST_MyOwners" the ownership events.
//   On an empty collection these three answer 12000069.
// - "ST_OwnCollection" answers 12000084 while the collection has no records.
// - "ST_DelCollection" removes the records, the owner and the events.
// - "ST_GetUserStore" tells which store holds the caller's save: the game server when the caller
//   has records, none otherwise. Its token is kept only as a hash in the request record.
// - The store pushes its notifications over the realtime socket, each with a new "batch_id" (tests
//   may make the ids repeat): "ConnectionStatusInfo" (the collection's summary) to every socket
//   that opens; "NimbrelUserIdSwitch" (the new owner) to the user's other sign-ins' sockets when
//   ownership moves; "WriteDispositionFail" (the owner's id in "message") to the sign-in's sockets
//   when a write comes from a caller that is not the owner.
// - A payload that is not JSON answers 12000002; a missing call or content block 12000014; a call
//   block with an empty field 12000012; content of the wrong shape 12000013.
class StorageModule {
 public:
  struct Options {
    std::filesystem::path databaseFile;  // empty: in memory, nothing kept
  };

  // What the next `times` calls of a function answer instead of doing their work: a call block
  // with this error code, or this payload text (JSON or not), after a delay.
  struct Script {
    std::optional<std::int32_t> errorCode;
    std::optional<std::string> payload;
    std::chrono::milliseconds delay{0};
    int times = 1;
  };

  static constexpr const char* kRpcIds[] = {"ST_WriteCollection", "ST_GetCollection", "ST_GetCollectionInfo",
                                            "ST_MyOwners",        "ST_OwnCollection", "ST_DelCollection",
                                            "ST_GetUserStore"};

  explicit StorageModule(Options options);
  ~StorageModule();
  StorageModule(const StorageModule&) = delete;
  StorageModule& operator=(const StorageModule&) = delete;

  // Why the database could not be opened; empty when it was. A module with a problem answers
  // every call with 12000011 and never writes over the file.
  const std::string& StateProblem() const { return m_problem; }

  // Serves the seven functions on the game server and pushes the store's notifications through it.
  void Attach(GameServerModule& server);
  // Every notification pushed from now on carries this batch id; none: a new id each.
  void SetBatchId(std::optional<std::string> batchId);
  void ScriptCall(const std::string& rpcId, Script script);

  // The answer payload of one call (what the game server sends back).
  GameServerModule::RpcReply Call(const std::string& rpcId, const GameServerModule::RpcCall& call);
  // The payload as the request record keeps it: a login token hashed, record values replaced by
  // their MD5.
  static std::string PayloadForRecord(const std::string& rpcId, const std::string& payload);

 private:
  // A notification to push once the answer is made.
  struct Push {
    std::string subject;
    nlohmann::json payload;
    GameServerModule::Recipients recipients;
  };
  std::string Serve(const std::string& rpcId, const GameServerModule::RpcCall& call, std::vector<Push>& pushes);
  void Open();
  void Send(const std::string& userId, std::vector<Push> pushes);
  void ConnectionOpened(const std::string& userId, const std::string& session);

  Options m_options;
  std::string m_problem;
  std::mutex m_mutex;
  sqlite3* m_db = nullptr;
  std::map<std::string, std::vector<Script>> m_scripts;
  std::uint64_t m_nextTransaction = 1;
  std::uint64_t m_nextBatch = 1;
  std::optional<std::string> m_batchId;
  GameServerModule* m_server = nullptr;
};

}  // namespace loopback
