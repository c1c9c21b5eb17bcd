/*
 * Keeps each user's saved records, their owner and the history of owners in SQLite, and answers
 * the ST_ functions on them. Attach registers every function with the game server; a call then
 * passes through Call, which may apply a queued script, and on to Serve, which checks the request,
 * works on the database and builds the JSON answer. Notifications are collected in a list while
 * Serve runs and sent by Send after it returns. m_mutex guards the scripts, the counters and the
 * database work, and a null m_db means that the database could not be opened, which every served
 * call reports as an error.
 */
#include "StorageModule.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "JsonBody.h"
#include "RequestRecord.h"
#include "WorldClock.h"

namespace loopback {
namespace {

using Json = nlohmann::json;

// The longest record key a write accepts; a longer one makes the whole write a content error.
constexpr std::size_t kMaxKeyBytes = 1024;

// The codes of the storage error table that the store answers.
constexpr std::int32_t kOk = 12000000;
constexpr std::int32_t kUnmarshal = 12000002;
constexpr std::int32_t kNoAccountId = 12000003;
constexpr std::int32_t kCannotPrepareRecords = 12000008;
// The code for a failed query unless a function sets its own, see queryError in Serve.
constexpr std::int32_t kGetQuery = 12000010;
constexpr std::int32_t kOpenDb = 12000011;
constexpr std::int32_t kCallValidate = 12000012;
constexpr std::int32_t kContentValidate = 12000013;
// Answered for a missing "call" and for a missing "content" alike.
constexpr std::int32_t kNoCall = 12000014;
constexpr std::int32_t kOwnQuery = 12000015;
constexpr std::int32_t kGetInfoQuery = 12000068;
constexpr std::int32_t kNoSaves = 12000069;
constexpr std::int32_t kNoDataRecordToOwn = 12000084;

// In one transaction: a new database is made with one journal and one set of syncs, not three.
constexpr const char* kSchema = R"(
BEGIN;
CREATE TABLE IF NOT EXISTS records(
  user_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, hash TEXT NOT NULL,
  public INTEGER NOT NULL, compressed INTEGER NOT NULL, app_version TEXT NOT NULL,
  writer TEXT NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY(user_id, key));
CREATE TABLE IF NOT EXISTS collections(
  user_id TEXT PRIMARY KEY, owner TEXT NOT NULL DEFAULT '', last_owner TEXT NOT NULL DEFAULT '',
  owned_count INTEGER NOT NULL DEFAULT 0, read_count INTEGER NOT NULL DEFAULT 0,
  last_read INTEGER NOT NULL DEFAULT 0, updated INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS owner_events(
  seq INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, owner TEXT NOT NULL,
  ts TEXT NOT NULL, set_count INTEGER NOT NULL);
COMMIT;
)";

// A failed statement; the call answers the function's query error.
struct SqlFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A content block of the wrong shape.
struct BadContent {};

// One prepared statement whose parameters are bound, never spliced into its text.
class Statement {
 public:
  // On an error sqlite3_prepare_v2 leaves the statement null, so throwing here leaks nothing,
  // though the destructor does not run for a half-built object.
  Statement(sqlite3* db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) throw SqlFailure(sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(m_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, while the columns of Text and Number count from 0. SQLITE_TRANSIENT
  // makes SQLite copy the text, so a temporary such as UtcText(now) may be bound. Returns the
  // statement so that binds can be chained.
  Statement& Bind(int index, const std::string& text) {
    Check(sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int index, std::int64_t number) {
    Check(sqlite3_bind_int64(m_statement, index, number));
    return *this;
  }
  // True while a row is there.
  bool Step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw SqlFailure(sqlite3_errmsg(m_db));
  }
  // For statements whose rows do not matter: steps to the end, and a failure still throws from
  // Step.
  void Run() {
    while (Step()) {
    }
  }
  std::string Text(int column) const {
    // The text is asked for before its size, because sqlite3_column_text may convert the column
    // and the size must be that of the converted text. A NULL column gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
  }
  std::int64_t Number(int column) const { return sqlite3_column_int64(m_statement, column); }

 private:
  void Check(int result) {
    if (result != SQLITE_OK) throw SqlFailure(sqlite3_errmsg(m_db));
  }
  sqlite3* m_db;
  sqlite3_stmt* m_statement = nullptr;
};

// A transaction that rolls back unless committed.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so what is read inside the transaction cannot be
  // changed by another connection before it writes. If this throws, the destructor does not run
  // and nothing is rolled back.
  explicit Transaction(sqlite3* db) : m_db(db) { Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!m_done) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    Exec("COMMIT");
    // Set only after COMMIT has worked, so a failed one is still rolled back by the destructor.
    m_done = true;
  }

 private:
  void Exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw SqlFailure(sqlite3_errmsg(m_db));
  }
  sqlite3* m_db;
  bool m_done = false;
};

std::int64_t NowMillis() { return WorldMilliseconds(); }

// "2026-12-28T11:41:05.123Z"
std::string UtcText(std::int64_t millis) {
  // Whole seconds go to the calendar fields and the rest to the fraction: 1500 gives
  // "1970-01-01T00:00:01.500Z".
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
  return text;
}

// The payload as JSON under the shared nesting cap, or a discarded value.
Json ParsePayload(const std::string& text) {
  // A discarded value is no object, so callers that test is_object() need no separate check for
  // bad JSON.
  return ParseJsonBody(text).value;
}

// An empty text is blank too, as all_of holds for no characters.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Content members of a given type; absent or null gives the fallback, another type BadContent.
std::optional<std::string> TextMember(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw BadContent{};
  return it->get<std::string>();
}
bool FlagMember(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw BadContent{};
  return it->get<bool>();
}

// Whether a user has saves is decided by this count, not by a row in collections.
std::int64_t RecordCount(sqlite3* db, const std::string& userId) {
  Statement count(db, "SELECT COUNT(*) FROM records WHERE user_id = ?1");
  count.Bind(1, userId);
  return count.Step() ? count.Number(0) : 0;
}

// One user's row of the collections table. The defaults match those of its columns, and an empty
// owner means that nobody has taken the collection yet.
struct Collection {
  std::string owner;
  std::string lastOwner;
  std::int64_t ownedCount = 0;
  std::int64_t readCount = 0;
  std::int64_t lastRead = 0;
  std::int64_t updated = 0;
};

// A user without a row gets the defaults, so the result does not tell a missing row from an
// untouched one.
Collection CollectionOf(sqlite3* db, const std::string& userId) {
  Statement select(db,
                   "SELECT owner, last_owner, owned_count, read_count, last_read, updated FROM collections "
                   "WHERE user_id = ?1");
  select.Bind(1, userId);
  Collection c;
  if (select.Step()) {
    c.owner = select.Text(0);
    c.lastOwner = select.Text(1);
    c.ownedCount = select.Number(2);
    c.readCount = select.Number(3);
    c.lastRead = select.Number(4);
    c.updated = select.Number(5);
  }
  return c;
}

}  // namespace

// A database that does not open does not throw here: m_problem holds the reason and m_db stays
// null.
StorageModule::StorageModule(Options options) : m_options(std::move(options)) {
  Open();
}

StorageModule::~StorageModule() {
  if (m_db) sqlite3_close(m_db);
}

void StorageModule::Open() {
  // Without a file the data lives in memory and is gone when the handle is closed.
  const std::string path = m_options.databaseFile.empty() ? ":memory:" : m_options.databaseFile.string();
  // The schema runs at every start; its IF NOT EXISTS clauses leave the tables of an existing file
  // as they are.
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK ||
      sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The message is read before the close, since it belongs to the handle. A failed open can
    // still leave a handle that must be closed, and closing null does nothing.
    m_problem = "the storage database " + path + " cannot be used: " + (m_db ? sqlite3_errmsg(m_db) : "no memory");
    sqlite3_close(m_db);
    m_db = nullptr;
    return;
  }
  // A statement that meets another connection's lock retries for up to 2 seconds before it fails.
  sqlite3_busy_timeout(m_db, 2000);
}

// The callbacks hold `this`, so the module must outlive their use by the server. Each function
// gets two: one that answers the call and one that prepares its payload for the request record.
void StorageModule::Attach(GameServerModule& server) {
  m_server = &server;
  server.SetSocketOpened(
      [this](const std::string& userId, const std::string& session) { ConnectionOpened(userId, session); });
  for (const char* id : kRpcIds) {
    const std::string rpcId = id;
    server.SetRpc(
        rpcId, [this, rpcId](const GameServerModule::RpcCall& call) { return Call(rpcId, call); },
        [rpcId](const std::string& payload) { return PayloadForRecord(rpcId, payload); });
  }
}

// Scripts of one function queue up and are used in the order they were added, each for as many
// calls as its `times` says.
void StorageModule::ScriptCall(const std::string& rpcId, Script script) {
  std::lock_guard lock(m_mutex);
  m_scripts[rpcId].push_back(std::move(script));
}

// A set id goes on every later push; none goes back to numbered ones.
void StorageModule::SetBatchId(std::optional<std::string> batchId) {
  std::lock_guard lock(m_mutex);
  m_batchId = std::move(batchId);
}

// The lock is held only while the batch id is chosen, and Notify runs without it. Does nothing
// before Attach has set the server.
void StorageModule::Send(const std::string& userId, std::vector<Push> pushes) {
  if (!m_server) return;
  for (Push& push : pushes) {
    {
      std::lock_guard lock(m_mutex);
      // The counter moves only when no fixed id is set: with m_nextBatch at 7 this push gets
      // "batch-7" and the next one "batch-8".
      push.payload["batch_id"] = m_batchId ? *m_batchId : "batch-" + std::to_string(m_nextBatch++);
      push.payload["batch_count"] = 1;
    }
    GameServerModule::PushedNotification notification;
    notification.subject = push.subject;
    // The payload is JSON inside JSON: it is dumped to a string, and that string becomes the
    // "content" member of the notification.
    notification.content = Json{{"content", push.payload.dump()}}.dump();
    notification.persistent = false;
    m_server->Notify(userId, std::move(notification), push.recipients);
  }
}

// Tells a newly opened socket the state of its user's collection. It is sent even when the
// database is missing or a query fails, with zeros, empty names and an error code.
void StorageModule::ConnectionOpened(const std::string& userId, const std::string& session) {
  Json status{{"record_count", 0},
              {"last_read", 0},
              {"read_count", 0},
              {"updated", 0},
              {"nimbrel_user_id", ""},
              {"last_owner", ""},
              {"owned_count", 0},
              {"server_time", NowMillis()},
              {"error_code", m_db ? kOk : kOpenDb},
              {"client_log", ""},
              {"client_port", 0}};
  if (m_db) {
    try {
      std::lock_guard lock(m_mutex);
      // Both queries run before any field is overwritten, so a failure in either leaves the
      // defaults above in place.
      const Collection c = CollectionOf(m_db, userId);
      status["record_count"] = RecordCount(m_db, userId);
      status["last_read"] = c.lastRead;
      status["read_count"] = c.readCount;
      status["updated"] = c.updated;
      status["nimbrel_user_id"] = c.owner;
      status["last_owner"] = c.lastOwner;
      status["owned_count"] = c.ownedCount;
    } catch (const SqlFailure&) {
      status["error_code"] = kGetInfoQuery;
    }
  }
  std::vector<Push> pushes;
  // The first recipient member names the one session to reach, the second a session to leave out;
  // here just the new socket is told.
  pushes.push_back({"ConnectionStatusInfo", std::move(status), {session, {}}});
  Send(userId, std::move(pushes));
}

// Answers one call, either as the store would or as the next script for this function says.
GameServerModule::RpcReply StorageModule::Call(const std::string& rpcId, const GameServerModule::RpcCall& call) {
  std::optional<Script> script;
  {
    std::lock_guard lock(m_mutex);
    auto& queue = m_scripts[rpcId];
    if (!queue.empty()) {
      // Copied before the erase, which would destroy the queued one. A script with times 2 drops
      // to 1 and stays for the next call, then drops to 0 and is removed.
      script = queue.front();
      if (--queue.front().times <= 0) queue.erase(queue.begin());
    }
  }
  GameServerModule::RpcReply reply;
  std::vector<Push> pushes;
  if (!script) {
    reply.payload = Serve(rpcId, call, pushes);
    Send(call.userId, std::move(pushes));
    return reply;
  }
  // The delay holds for each kind of script, also for one that sets neither payload nor error and
  // so is served as usual.
  reply.delay = script->delay;
  if (script->payload) {
    // A scripted payload or error bypasses Serve, so the database stays untouched and nothing is
    // pushed.
    reply.payload = *script->payload;
  } else if (script->errorCode) {
    // The client's transaction id is echoed as in a served answer, if the request can be parsed
    // and has one.
    const Json request = ParsePayload(call.payload);
    Json block{{"errorCode", *script->errorCode}};
    if (request.is_object() && request.contains("call") && request["call"].is_object() &&
        request["call"].contains("clientTxId"))
      block["clientTxId"] = request["call"]["clientTxId"];
    reply.payload = Json{{"call", block}}.dump();
  } else {
    reply.payload = Serve(rpcId, call, pushes);
    Send(call.userId, std::move(pushes));
  }
  return reply;
}

// Checks the request from the outside in, then runs the function's branch under the lock.
// Notifications are only added to `pushes`; the caller sends them once this has returned and the
// lock is free.
std::string StorageModule::Serve(const std::string& rpcId, const GameServerModule::RpcCall& call,
                                 std::vector<Push>& pushes) {
  const std::string& userId = call.userId;
  const Json request = ParsePayload(call.payload);
  Json block = Json::object();
  std::uint64_t transaction = 0;
  {
    std::lock_guard lock(m_mutex);
    // Each served call takes a number, also one that is refused below.
    transaction = m_nextTransaction++;
  }
  block["transactionId"] = "st-" + std::to_string(transaction);
  block["nakamaId"] = userId;
  // Holds `block` by reference, so what is added to it later, such as clientTxId, shows in every
  // answer made after that.
  const auto answer = [&](std::int32_t code, std::optional<Json> content = std::nullopt) {
    block["errorCode"] = code;
    block["status"] = code == kOk ? "ok" : "error";
    block["timestamp"] = NowMillis();
    Json out{{"call", block}};
    if (content) out["content"] = std::move(*content);
    return out.dump();
  };

  // The first check that fails decides the code: a call with no user and a broken payload answers
  // kNoAccountId, not kUnmarshal.
  if (!m_db) return answer(kOpenDb);
  if (userId.empty()) return answer(kNoAccountId);
  if (!request.is_object()) return answer(kUnmarshal);
  const auto header = request.find("call");
  if (header == request.end() || header->is_null()) return answer(kNoCall);
  if (!header->is_object()) return answer(kCallValidate);
  // Taken before the fields are checked, so that a refusal for a missing field still carries the
  // client's id. One that is no string is left out without an error.
  if (const auto tx = header->find("clientTxId"); tx != header->end() && tx->is_string()) block["clientTxId"] = *tx;
  // All six must be non-blank strings, though only nimbrelUserId and appVersion are used further
  // on.
  for (const char* field : {"apiVersion", "appId", "appVersion", "platform", "sdkVersion", "nimbrelUserId"}) {
    const auto it = header->find(field);
    if (it == header->end() || !it->is_string() || IsBlank(it->get<std::string>())) return answer(kCallValidate);
  }
  const std::string nimbrelUserId = (*header)["nimbrelUserId"].get<std::string>();
  const std::string appVersion = (*header)["appVersion"].get<std::string>();

  // The other functions work on the caller's own collection and ignore any content sent.
  const bool needsContent = rpcId == "ST_WriteCollection" || rpcId == "ST_GetCollection" || rpcId == "ST_GetUserStore";
  const Json* content = nullptr;
  if (needsContent) {
    const auto it = request.find("content");
    if (it == request.end() || it->is_null()) return answer(kNoCall);
    if (!it->is_object()) return answer(kContentValidate);
    content = &*it;
  }

  // Declared outside the try so that the handler can read it. A branch with its own code sets it
  // before its first query; the rest keep kGetQuery.
  std::int32_t queryError = kGetQuery;
  try {
    // Held until the function's answer is built, so calls through this module do not interleave
    // between their queries.
    std::lock_guard lock(m_mutex);
    const std::int64_t now = NowMillis();
    if (rpcId == "ST_WriteCollection") {
      queryError = kCannotPrepareRecords;
      struct Incoming {
        std::string key, value;
        bool isPublic, compressed;
      };
      // The whole list is checked before anything is stored, so one bad record refuses the write
      // and leaves the others unwritten too. An absent or null list counts as empty.
      std::vector<Incoming> records;
      const auto list = content->find("records");
      if (list != content->end() && !list->is_null()) {
        if (!list->is_array()) throw BadContent{};
        for (const Json& item : *list) {
          if (!item.is_object()) throw BadContent{};
          const auto key = TextMember(item, "key");
          const auto value = TextMember(item, "value");
          // The key must not be blank, but an empty value is accepted as long as it is a string.
          if (!key || IsBlank(*key) || key->size() > kMaxKeyBytes || !value) throw BadContent{};
          records.push_back({*key, *value, FlagMember(item, "public"), FlagMember(item, "compressed")});
        }
      }
      Json hashes = Json::object();
      const Collection collection = CollectionOf(m_db, userId);
      // A collection without an owner takes writes from any nimbrelUserId, and writing does not
      // claim it; that is left to ST_OwnCollection.
      if (!collection.owner.empty() && collection.owner != nimbrelUserId) {
        // Not the owner: nothing stored or acknowledged, and the writer's sign-in is told who owns it.
        pushes.push_back({"WriteDispositionFail",
                          Json{{"nakamaId", userId},
                               {"version", appVersion},
                               {"nimbrelUserId", collection.owner},
                               {"timestamp", now},
                               {"message", collection.owner},
                               {"error", kOk}},
                          {call.session, {}}});
        // The code is kOk even so; the empty field_hashes shows the writer that no record was
        // taken.
        return answer(kOk, Json{{"field_hashes", hashes}});
      }
      // An empty list opens no transaction, makes no collections row and leaves the updated time
      // alone.
      if (!records.empty()) {
        Transaction write(m_db);
        for (const Incoming& record : records) {
          // The hash is of the value exactly as sent, compressed or not. It goes back in
          // field_hashes and is what ST_GetCollection later gives as "hash".
          const std::string hash = Md5Hex(record.value);
          // A key that is already stored is overwritten. If a request names a key twice, the last
          // value wins, and field_hashes holds that one's hash.
          Statement upsert(m_db,
                           "INSERT INTO records(user_id, key, value, hash, public, compressed, app_version, writer, "
                           "updated) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT(user_id, key) DO UPDATE "
                           "SET value = excluded.value, hash = excluded.hash, public = excluded.public, compressed = "
                           "excluded.compressed, app_version = excluded.app_version, writer = excluded.writer, "
                           "updated = excluded.updated");
          upsert.Bind(1, userId).Bind(2, record.key).Bind(3, record.value).Bind(4, hash);
          upsert.Bind(5, std::int64_t{record.isPublic}).Bind(6, std::int64_t{record.compressed});
          upsert.Bind(7, appVersion).Bind(8, nimbrelUserId).Bind(9, now);
          upsert.Run();
          hashes[record.key] = hash;
        }
        // Makes the user's collections row on the first write and changes only its time
        // afterwards, so owner and counts survive. The UPDATE statements of the other functions
        // rely on this row being there.
        Statement touch(m_db,
                        "INSERT INTO collections(user_id, updated) VALUES(?1, ?2) ON CONFLICT(user_id) DO UPDATE "
                        "SET updated = excluded.updated");
        touch.Bind(1, userId).Bind(2, now).Run();
        write.Commit();
      }
      return answer(kOk, Json{{"field_hashes", hashes}});
    }

    if (rpcId == "ST_GetCollection") {
      const std::optional<std::string> queried = TextMember(*content, "query_user_id");
      // An absent, null or blank query_user_id means the caller's own collection.
      const std::string target = queried && !IsBlank(*queried) ? *queried : userId;
      std::optional<std::set<std::string>> keys;
      if (const auto list = content->find("keys"); list != content->end() && !list->is_null()) {
        if (!list->is_array()) throw BadContent{};
        std::set<std::string> wanted;
        for (const Json& key : *list) {
          if (!key.is_string()) throw BadContent{};
          wanted.insert(key.get<std::string>());
        }
        // An empty list of keys is the same as none: every record is wanted.
        if (!wanted.empty()) keys = std::move(wanted);
      }
      const bool metaOnly = FlagMember(*content, "metadata_only");
      // This flag and the next are read only for their type: a value that is no boolean throws
      // BadContent, and the result is dropped.
      FlagMember(*content, "decompress");  // passed through; the store keeps values as written
      FlagMember(*content, "user_data");
      // Counted before any filter: asking a user with 3 records for a key that is not among them
      // gives kOk with empty records, not kNoSaves.
      if (RecordCount(m_db, target) == 0) return answer(kNoSaves);
      // Of another user's collection only the public records are given; the private ones are left
      // out without a word.
      const bool othersOnlyPublic = target != userId;
      Json records = Json::object();
      Statement select(m_db,
                       "SELECT key, value, hash, public, compressed, app_version, writer, updated FROM records "
                       "WHERE user_id = ?1 ORDER BY key");
      select.Bind(1, target);
      while (select.Step()) {
        const std::string key = select.Text(0);
        if (keys && !keys->count(key)) continue;
        if (othersOnlyPublic && select.Number(3) == 0) continue;
        // Read even when only metadata is wanted, as write_size is worked out from it.
        const std::string value = select.Text(1);
        Json record{{"hash", select.Text(2)},
                    {"public_flag", select.Number(3) != 0},
                    {"compressed", select.Number(4) != 0},
                    {"app_version", select.Text(5)},
                    {"writing_nimbrel_user_id", select.Text(6)},
                    {"updated", select.Number(7)},
                    {"write_size", static_cast<std::int64_t>(value.size())}};
        if (!metaOnly) record["value"] = value;
        records[key] = std::move(record);
      }
      // Counts every get that comes this far, also one for metadata alone or by another user. It
      // counts against the collection that was read, not the caller's.
      Statement read(m_db, "UPDATE collections SET read_count = read_count + 1, last_read = ?2 WHERE user_id = ?1");
      read.Bind(1, target).Bind(2, now).Run();
      const Collection collection = CollectionOf(m_db, target);
      return answer(kOk,
                    Json{{"nimbrel_user_id", collection.owner}, {"updated", collection.updated}, {"records", records}});
    }

    if (rpcId == "ST_GetCollectionInfo") {
      // Asking for the info is not counted as a read, so read_count and last_read come back
      // unchanged by it.
      queryError = kGetInfoQuery;
      const std::int64_t count = RecordCount(m_db, userId);
      if (count == 0) return answer(kNoSaves);
      const Collection c = CollectionOf(m_db, userId);
      return answer(kOk, Json{{"record_count", count},
                              {"last_read", c.lastRead},
                              {"read_count", c.readCount},
                              {"updated", c.updated},
                              {"nimbrel_user_id", c.owner},
                              {"last_owner", c.lastOwner},
                              {"owned_count", c.ownedCount},
                              {"admin_lock", false}});
    }

    if (rpcId == "ST_MyOwners") {
      if (RecordCount(m_db, userId) == 0) return answer(kNoSaves);
      Json events = Json::array();
      // The order of seq is the order in which the collection was taken, oldest first.
      Statement select(m_db, "SELECT owner, ts, set_count FROM owner_events WHERE user_id = ?1 ORDER BY seq");
      select.Bind(1, userId);
      while (select.Step()) {
        events.push_back(
            {{"nimbrel_user_id", select.Text(0)}, {"ts", select.Text(1)}, {"set_count", select.Number(2)}});
      }
      return answer(kOk, Json{{"events", events}});
    }

    if (rpcId == "ST_OwnCollection") {
      queryError = kOwnQuery;
      // Also makes sure that there is a collections row for the UPDATE below, since each write
      // that stores records makes one in the same transaction.
      if (RecordCount(m_db, userId) == 0) return answer(kNoDataRecordToOwn);
      Transaction own(m_db);
      const Collection c = CollectionOf(m_db, userId);
      // The former owner is kept only when the owner changes. With owner A, a take by B makes A
      // the last owner; when B takes it again, A stays. The first take leaves the last owner
      // empty.
      const std::string lastOwner = !c.owner.empty() && c.owner != nimbrelUserId ? c.owner : c.lastOwner;
      // owned_count goes up with every take, also one by the present owner.
      Statement update(m_db,
                       "UPDATE collections SET owner = ?2, last_owner = ?3, owned_count = owned_count + 1 "
                       "WHERE user_id = ?1");
      update.Bind(1, userId).Bind(2, nimbrelUserId).Bind(3, lastOwner).Run();
      Statement takes(m_db, "SELECT COUNT(*) FROM owner_events WHERE user_id = ?1 AND owner = ?2");
      takes.Bind(1, userId).Bind(2, nimbrelUserId);
      // Which take this is for this owner: after the events A, B, a new take by A finds one
      // earlier event and stores 2.
      const std::int64_t setCount = (takes.Step() ? takes.Number(0) : 0) + 1;
      Statement event(m_db, "INSERT INTO owner_events(user_id, owner, ts, set_count) VALUES(?1, ?2, ?3, ?4)");
      event.Bind(1, userId).Bind(2, nimbrelUserId).Bind(3, UtcText(now)).Bind(4, setCount).Run();
      own.Commit();
      // `c` was read before the update, so it still holds the former owner. Taking one's own
      // collection again notifies nobody. The push is added after the commit, so a take that was
      // rolled back is not announced.
      if (c.owner != nimbrelUserId) {
        // The user's other sign-ins learn that they no longer own the collection.
        pushes.push_back({"NimbrelUserIdSwitch",
                          Json{{"nakamaId", userId},
                               {"version", appVersion},
                               {"nimbrelUserId", nimbrelUserId},
                               {"timestamp", now},
                               {"message", ""},
                               {"error", kOk}},
                          {{}, call.session}});
      }
      return answer(kOk);
    }

    if (rpcId == "ST_DelCollection") {
      // One transaction for the three tables, so that a failure cannot leave records without their
      // collections row. Ownership goes as well: the next write finds a collection that nobody
      // owns. Deleting when nothing is stored also answers kOk.
      Transaction remove(m_db);
      for (const char* sql : {"DELETE FROM records WHERE user_id = ?1", "DELETE FROM collections WHERE user_id = ?1",
                              "DELETE FROM owner_events WHERE user_id = ?1"}) {
        Statement(m_db, sql).Bind(1, userId).Run();
      }
      remove.Commit();
      return answer(kOk);
    }

    if (rpcId == "ST_GetUserStore") {
      // Only the type is checked here, and the token itself is not used.
      TextMember(*content, "token");
      // token_type may be absent or null; a negative number, a fraction or a text is a content
      // error.
      if (const auto type = content->find("token_type");
          type != content->end() && !type->is_null() && !type->is_number_unsigned())
        throw BadContent{};
      // Both numbers are 1 when this store holds at least one record of the user, else 0.
      const bool stored = RecordCount(m_db, userId) > 0;
      return answer(kOk, Json{{"redirection", stored ? 1 : 0},
                              {"disposition", stored ? 1 : 0},
                              {"gamesparks_stamp", 0},
                              {"nakama_stamp", 0}});
    }
  } catch (const BadContent&) {
    return answer(kContentValidate);
  } catch (const SqlFailure&) {
    // Unwinding has already rolled back a transaction that was open, so a failed write or take
    // leaves the tables as they were.
    return answer(queryError);
  }
  // Reached when the function id matches none of the branches above.
  return answer(kUnmarshal);
}

// Gives the text of a call that goes into the request record, with the sign-in token hashed and
// each saved value replaced by its digest. A payload that is JSON but has no content object is
// returned unchanged.
std::string StorageModule::PayloadForRecord(const std::string& rpcId, const std::string& payload) {
  Json request = ParsePayload(payload);
  // Without a parse there is no telling where a token or value sits in the text, so just its size
  // is kept.
  if (request.is_discarded()) return "(not JSON, " + std::to_string(payload.size()) + " bytes)";
  if (!request.is_object() || !request.contains("content") || !request["content"].is_object()) return payload;
  Json& content = request["content"];
  if (rpcId == "ST_GetUserStore" && content.contains("token") && content["token"].is_string()) {
    content["token"] = SecretHash(content["token"].get<std::string>());
  }
  if (rpcId == "ST_WriteCollection" && content.contains("records") && content["records"].is_array()) {
    for (Json& record : content["records"]) {
      // The same digest that ST_WriteCollection stores as the record's hash, so a recorded write
      // can be matched to a stored record.
      if (record.is_object() && record.contains("value") && record["value"].is_string())
        record["value"] = "md5:" + Md5Hex(record["value"].get<std::string>());
    }
  }
  return request.dump();
}

}  // namespace loopback
