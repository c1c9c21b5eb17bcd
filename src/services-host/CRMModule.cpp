/*
 * Answers a small set of signed JSON calls for redeeming codes, listing and acknowledging gifts,
 * and two fixed empty lists. The constructor loads the sample and then the state before the server
 * can take a request. Each request goes through Handle, which filters, checks the caller and
 * records, then Answer, which works on the shared maps under m_mutex, and then Signed, which wraps
 * the result. Redemptions and deliveries are written to the state file by SaveState before their
 * answer is built. Signed and SaveState run with the non-recursive lock already held, so neither
 * may take it.
 */
#include "CRMModule.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <utility>

#include "JsonBody.h"
#include "ServerCrypto.h"
#include "JsonReplies.h"
#include "WorldClock.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {

namespace {

using Json = nlohmann::json;

constexpr std::int32_t kBadRequest = 400;

// A gift as the sample lists it, with the fields the client needs; none when it lacks them.
bool ReadGift(const Json& gift, Json& out) {
  // A false return leaves out untouched, so callers must not use it then.
  if (!gift.is_object() || TextAt(gift, "id").empty() || TextAt(gift, "product").empty()) return false;
  // The gift is rebuilt rather than copied: fields not named here are dropped and the status is
  // WAITING whatever the input said. An amount that is missing or does not read as a 32-bit
  // integer becomes 1, a redeemNotifyType likewise 0. Answer depends on this form, since it reads
  // the id as a string without checking.
  out = Json{{"id", TextAt(gift, "id")},
             {"amount", gift.contains("amount") ? platform::JsonIntegerOf<std::int32_t>(gift["amount"]).value_or(1) : 1},
             {"product", TextAt(gift, "product")},
             {"status", "WAITING"},
             {"redeemNotifyType", gift.contains("redeemNotifyType")
                                      ? platform::JsonIntegerOf<std::int32_t>(gift["redeemNotifyType"]).value_or(0)
                                      : 0},
             {"payloads", gift.contains("payloads") && gift["payloads"].is_array() ? gift["payloads"] : Json::array()}};
  return true;
}

}  // namespace

// The loads need no lock because the server is not started yet. m_server is the last member
// declared, so it is destroyed first, while the members its handler uses through this still exist.
CRMModule::CRMModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  LoadSample();
  // A sample problem skips the state, so m_problem keeps the first message, and the sample's gifts
  // always come before the state's in m_gifts.
  if (m_problem.empty()) LoadState();
}

// A load problem does not stop the server from starting; callers learn of it from StateProblem.
bool CRMModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void CRMModule::Stop() {
  m_server.Stop();
}

std::string CRMModule::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(Port());
}

void CRMModule::AddCode(const std::string& code, const std::string& product, std::int32_t amount) {
  std::lock_guard lock(m_mutex);
  // Adding a code that exists replaces its grant, but players who already redeemed it keep the one
  // stored for them.
  m_codes[code] = Code{product, amount};
}

void CRMModule::AddGift(nlohmann::json gift) {
  Json read;
  // A gift without id or product is dropped silently. One that reads goes to m_gifts only, not
  // m_stateGifts, so SaveState never writes it.
  if (!ReadGift(gift, read)) return;
  std::lock_guard lock(m_mutex);
  m_gifts.push_back(std::move(read));
}

std::set<std::string> CRMModule::Delivered(const std::string& userId) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_delivered.find(userId);
  // Returns a copy, so the result stays valid after the lock is released.
  return found == m_delivered.end() ? std::set<std::string>() : found->second;
}

std::size_t CRMModule::RedeemedCount(const std::string& userId) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_redeemed.find(userId);
  // Counts distinct code hashes, so a repeated redemption does not raise it.
  return found == m_redeemed.end() ? 0 : found->second.size();
}

std::string CRMModule::Signature(const std::string& validationText) {
  // Base64 runs over the hex text, not the 16 raw digest bytes: 32 hex digits give 44 characters.
  return Base64(Md5Hex(validationText));
}

HttpResponse CRMModule::Signed(Json body, const std::string& signedMiddle) const {
  const std::int64_t now = WorldSeconds();
  // The middle must be empty or end in "-", as nothing is put between it and the secret. At time
  // 1700000000 a middle of "2-" gives "1700000000-2-<secret>" and an empty one
  // "1700000000-<secret>". The same now must go into the body, or the client could not recompute
  // the header.
  const std::string text = std::to_string(now) + "-" + signedMiddle + m_options.sharedSecret;
  Json answer{{"responseTimestamp", now}, {"header", Signature(text)}, {"status", "ok"}, {"responseCode", 200}};
  // Body members are merged at the top level, so one named like an envelope field would replace
  // it.
  for (auto& [key, value] : body.items()) answer[key] = std::move(value);
  return JsonAnswer(answer);
}

HttpResponse CRMModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "crm";
  entry.method = request.method;
  entry.path = request.path;
  HttpResponse response;
  const bool known = request.path == "/redeem/code" || request.path == "/redeem/gift" ||
                     request.path == "/redeem/gift/status" || request.path == "/user-attributes" ||
                     request.path == "/user-segmentation/segments";
  // The checks run from path to method to body to token, so an unknown path answers 404 even for a
  // GET, and nothing is parsed before the first two pass.
  if (!known) {
    response = ErrorAnswer(404, 404, "unknown path");
  } else if (request.method != "POST") {
    response = ErrorAnswer(405, 405, "POST only");
  } else {
    const JsonBody body = ParseJsonBody(request.body);
    if (body.tooDeep || !body.value.is_object()) {
      response = ErrorAnswer(400, kBadRequest, "no JSON object body");
    } else {
      entry.userId = TextAt(body.value, "userId");
      const std::string authorization = request.Header("authorization");
      const std::string token = BearerToken(request);
      // Hashed before the token is checked, so refused requests carry it in the record too. A
      // header that yields no bearer token is hashed whole.
      if (!authorization.empty()) entry.tokenHash = SecretHash(token.empty() ? authorization : token);
      // The player is the one the token names; the body's word alone changes nothing.
      bool allowed = !m_options.accountTokens;
      // With a verifier set, a missing userId ends in 401 here; without one it reaches Answer and
      // gets 400. The verifier is called before m_mutex is taken.
      if (!allowed && !token.empty() && !entry.userId.empty()) {
        const std::optional<VerifiedToken> verified = m_options.accountTokens(token);
        allowed = verified && verified->userId == entry.userId;
      }
      response = allowed ? Answer(request.path, body.value, entry)
                         : ErrorAnswer(401, kUnauthorized, "no account token of this player");
    }
  }
  entry.status = response.status;
  m_record.Add(std::move(entry));
  return response;
}

HttpResponse CRMModule::Answer(const std::string& path, const Json& body, RecordedRequest& entry) {
  const std::string userId = entry.userId;
  if (userId.empty()) return ErrorAnswer(400, kBadRequest, "no userId");
  std::lock_guard lock(m_mutex);
  if (path == "/redeem/code") {
    const std::string code = TextAt(body, "code");
    if (code.empty()) return ErrorAnswer(400, kBadRequest, "no code");
    const std::string codeHash = SecretHash(code);
    entry.rpcPayload = "code=" + codeHash;
    // The same player's repeat answers the first redemption's grant again (its answer may have been
    // lost); a grant kept without its product (an older state file) takes the code's.
    const auto player = m_redeemed.find(userId);
    // Points into m_redeemed, so the grant is copied out below before that map is changed.
    const Code* before = nullptr;
    if (player != m_redeemed.end()) {
      const auto grant = player->second.find(codeHash);
      if (grant != player->second.end() && !grant->second.product.empty()) before = &grant->second;
    }
    const bool repeat = before != nullptr;
    const auto found = m_codes.find(code);
    // Only a first redemption needs the code to be listed. If a player redeemed 500 and the sample
    // later says 300, or drops the code, the repeat still answers 500.
    if (!repeat && found == m_codes.end()) return ErrorAnswer(404, kUnknownCode, "unknown code");
    const Code redeemed = repeat ? *before : found->second;
    if (!repeat) {
      // Also fills in a stored grant that had no product; the key is the same hash, so the
      // player's count stays as it was.
      m_redeemed[userId][codeHash] = redeemed;
      SaveState();
    }
    const std::string appId = TextAt(body, "appId").empty() ? "ashvalecna" : TextAt(body, "appId");
    const std::string platform = TextAt(body, "platform").empty() ? "android" : TextAt(body, "platform");
    entry.rpcPayload +=
        " product=" + redeemed.product + " amount=" + std::to_string(redeemed.amount) + (repeat ? " repeat" : "");
    // The signed middle must use the very strings in the body, defaults included, in the order
    // amount, appId, platform, product, code: for example "500-a1-android-gem-X-".
    return Signed(
        Json{{"redeemedCode",
              {{"code", code},
               {"amount", redeemed.amount},
               {"product", redeemed.product},
               {"appId", appId},
               {"platform", platform}}}},
        std::to_string(redeemed.amount) + "-" + appId + "-" + platform + "-" + redeemed.product + "-" + code + "-");
  }
  if (path == "/redeem/gift") {
    Json gifts = Json::array();
    // Creates an empty set for a new player; the reference is used only while the lock is held.
    const std::set<std::string>& delivered = m_delivered[userId];
    for (const Json& gift : m_gifts)
      if (!delivered.count(gift["id"].get<std::string>())) gifts.push_back(gift);
    entry.rpcPayload = "gifts=" + std::to_string(gifts.size());
    // Taken before the array is moved into the answer, since the count is part of the signed text.
    const std::string count = std::to_string(gifts.size());
    return Signed(Json{{"gifts", std::move(gifts)}}, count + "-");
  }
  if (path == "/redeem/gift/status") {
    if (!body.contains("ids") || !body["ids"].is_array()) return ErrorAnswer(400, kBadRequest, "no ids");
    std::string ids;
    for (const Json& id : body["ids"]) {
      if (!id.is_string()) continue;
      // Ids are not matched against m_gifts, and naming one twice changes nothing because the
      // player's ids are a set.
      m_delivered[userId].insert(id.get<std::string>());
      ids += (ids.empty() ? "" : ",") + id.get<std::string>();
    }
    entry.rpcPayload = "ids=" + ids;
    SaveState();
    return Signed(Json::object(), "");
  }
  if (path == "/user-attributes") return Signed(Json{{"data", Json::object()}}, "0-");
  // Reached only for the segments path, because Handle lets no other through. A new path needs its
  // own branch above as well as an entry in Handle.
  return Signed(Json{{"userSegments", Json::array()}}, "0-");
}

void CRMModule::LoadSample() {
  if (m_options.sampleFile.empty()) return;
  std::ifstream in(m_options.sampleFile, std::ios::binary);
  // Parsing without exceptions gives a discarded value for bad JSON, and a file that does not open
  // gives null, so the one object check below covers both.
  const Json sample = in ? Json::parse(in, nullptr, false) : Json();
  if (!sample.is_object()) {
    m_problem = "the CRM sample file " + m_options.sampleFile.string() + " does not read";
    return;
  }
  if (sample.contains("codes") && sample["codes"].is_object()) {
    for (const auto& [code, value] : sample["codes"].items()) {
      const std::optional<std::int32_t> amount =
          value.is_object() && value.contains("amount") ? platform::JsonIntegerOf<std::int32_t>(value["amount"])
                                                         : std::nullopt;
      // One bad code stops the whole load; codes read before it stay in m_codes.
      if (TextAt(value, "product").empty() || !amount) {
        m_problem = "the CRM sample file " + m_options.sampleFile.string() + " has a code without product or amount";
        return;
      }
      m_codes[code] = Code{TextAt(value, "product"), *amount};
    }
  }
  if (sample.contains("gifts") && sample["gifts"].is_array()) {
    // Counts from 0 for the message, so the second gift is reported as /gifts/1.
    std::size_t index = 0;
    for (const Json& gift : sample["gifts"]) {
      Json read;
      if (!ReadGift(gift, read)) {
        m_problem = "the CRM sample file " + m_options.sampleFile.string() + " /gifts/" + std::to_string(index) +
                    " lacks its id or product";
        return;
      }
      m_gifts.push_back(std::move(read));
      ++index;
    }
  }
}

void CRMModule::LoadState() {
  if (m_options.stateFile.empty()) return;
  std::error_code ec;
  // No file is the normal first start, not a problem.
  if (!std::filesystem::exists(m_options.stateFile, ec)) return;
  std::ifstream in(m_options.stateFile, std::ios::binary);
  const Json state = Json::parse(in, nullptr, false);
  if (!state.is_object()) {
    m_problem = "the CRM state file " + m_options.stateFile.string() + " does not read";
    return;
  }
  // Gifts kept in the state wait for every player as the sample's do.
  if (state.contains("gifts") && state["gifts"].is_array()) {
    for (const Json& gift : state["gifts"]) {
      Json read;
      // Unlike in the sample, a gift that does not read is skipped without a problem. Good ones
      // are also kept apart in m_stateGifts so that SaveState writes back only these; saving
      // m_gifts would copy the sample's gifts into the state and list them twice after a restart.
      if (ReadGift(gift, read)) m_stateGifts.push_back(std::move(read));
    }
    m_gifts.insert(m_gifts.end(), m_stateGifts.begin(), m_stateGifts.end());
  }
  if (state.contains("delivered") && state["delivered"].is_object()) {
    for (const auto& [user, values] : state["delivered"].items()) {
      if (!values.is_array()) continue;
      for (const Json& value : values)
        if (value.is_string()) m_delivered[user].insert(value.get<std::string>());
    }
  }
  // "redeemed": user -> {code hash: {"product", "amount"}}; an older file lists the hashes only.
  if (state.contains("redeemed") && state["redeemed"].is_object()) {
    for (const auto& [user, values] : state["redeemed"].items()) {
      if (values.is_array()) {
        // The older form holds no grant, so an empty Code stands in; Answer sees the empty product
        // and looks the code up again.
        for (const Json& value : values)
          if (value.is_string()) m_redeemed[user][value.get<std::string>()] = Code{};
      } else if (values.is_object()) {
        for (const auto& [hash, grant] : values.items()) {
          Code code;
          if (grant.is_object() && grant.contains("amount")) {
            if (const std::optional<std::int32_t> amount = platform::JsonIntegerOf<std::int32_t>(grant["amount"]))
              code = Code{TextAt(grant, "product"), *amount};
          }
          // A grant without a usable amount is stored empty, product included, but its hash still
          // counts as redeemed.
          m_redeemed[user][hash] = code;
        }
      }
    }
  }
}

void CRMModule::SaveState() const {
  if (m_options.stateFile.empty()) return;
  const std::filesystem::path temp = m_options.stateFile.string() + ".tmp";
  {
    // The inner block closes the stream, flushing it, before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    Json redeemed = Json::object();
    for (const auto& [user, codes] : m_redeemed)
      for (const auto& [hash, grant] : codes)
        redeemed[user][hash] = Json{{"product", grant.product}, {"amount", grant.amount}};
    // The sets in m_delivered become arrays of ids per user, the form LoadState reads back.
    out << Json{{"gifts", m_stateGifts}, {"redeemed", redeemed}, {"delivered", m_delivered}}.dump();
  }
  ::chmod(temp.c_str(), S_IRUSR | S_IWUSR);
  std::error_code ec;
  // Replaces the old state in one step, so a reader never finds it half written. With ec given, a
  // failure does not throw into the request being answered.
  std::filesystem::rename(temp, m_options.stateFile, ec);
}

}  // namespace loopback
