/*
 * Runs a small HTTP back end that checks partner-signed logins and counts purchases per day,
 * player and category. Requests enter through Handle, which serves a queued scripted answer first
 * and otherwise verifies the token, compares the count with the cap and saves the result; its
 * answers are recorded on the way out. The constructor loads the key and the saved counts before
 * Start opens the port, so those loads take no lock. Afterwards m_mutex guards the counts, caps
 * and scripts, and CapOf and Save expect their caller to hold it.
 */
#include "ChinaBackendModule.h"

#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "JsonBody.h"
#include "ServerCrypto.h"
#include "WorldClock.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {
namespace {

using Json = nlohmann::json;

HttpResponse JsonAnswer(const Json& body, int status = 200) {
  HttpResponse response;
  response.status = status;
  response.body = body.dump();
  return response;
}

// The HTTP status defaults to 200, so a refusal can travel as a successful exchange whose failure
// shows in the body alone; the purchase limit is answered that way.
HttpResponse Refusal(std::int32_t code, const std::string& message, int status = 200) {
  return JsonAnswer(Json{{"status", "error"}, {"errorCode", code}, {"errorMessage", message}}, status);
}

bool TextField(const Json& body, const char* name, std::string& out) {
  const auto found = body.find(name);
  if (found == body.end() || !found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

std::string LoginMac(const std::string& key, const std::string& playerId, std::string_view nonce) {
  return HmacSha256Hex(key, "partner-login|" + playerId + "|" + std::string(nonce));
}

}  // namespace

// m_server is declared last in the class, so the members its handler uses are built before it and
// destroyed after it. The handler captures this, so the object must stay at its address. A key
// problem skips Load, which keeps the first message in m_problem.
ChinaBackendModule::ChinaBackendModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  LoadPartnerKey();
  if (m_problem.empty()) Load();
}

void ChinaBackendModule::LoadPartnerKey() {
  if (m_options.stateFile.empty()) {
    m_partnerKey = RandomHex(32);
    return;
  }
  // The key is its hex text, as the partner's side reads it from the same file.
  const std::filesystem::path file = m_options.stateFile.parent_path() / kPartnerKeyFile;
  // Without a key m_partnerKey stays empty, and PlayerOfPartnerToken matches nobody under an empty
  // key, so logins are then refused.
  if (std::optional<std::string> key = ReadOrMakeKeyFile(file, 32, "the partner's login key", m_problem))
    m_partnerKey = std::move(*key);
}

std::string ChinaBackendModule::IssuePartnerToken(const std::string& playerId) const {
  return PartnerToken(m_partnerKey, playerId);
}

std::string ChinaBackendModule::PartnerToken(const std::string& key, const std::string& playerId) {
  const std::string nonce = RandomHex(8);
  // Hex keeps dots in a player id apart from the separators: "a.b" becomes "612e62", so the
  // token's first dot still ends the id.
  return Hex(playerId) + "." + nonce + "." + LoginMac(key, playerId, nonce);
}

std::string ChinaBackendModule::PlayerOfPartnerToken(const std::string& token, const std::string& key) {
  if (key.empty()) return {};
  const std::size_t first = token.find('.');
  const std::size_t second = first == std::string::npos ? std::string::npos : token.find('.', first + 1);
  if (second == std::string::npos) return {};
  const std::optional<std::string> player = FromHex(std::string_view(token).substr(0, first));
  // For "6162.n1.mac" first is 4 and second is 7, so the nonce is the 2 characters from position 5
  // and everything after position 7 is the MAC. A third dot would stay inside the MAC and fail the
  // comparison.
  const std::string_view nonce = std::string_view(token).substr(first + 1, second - first - 1);
  const std::string_view mac = std::string_view(token).substr(second + 1);
  if (!player || player->empty() || nonce.empty()) return {};
  const std::string expected = LoginMac(key, *player, nonce);
  if (!SameSecret(mac, expected)) return {};
  return *player;
}

bool ChinaBackendModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void ChinaBackendModule::Stop() { m_server.Stop(); }

std::string ChinaBackendModule::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

void ChinaBackendModule::QueueAnswer(const std::string& path, HttpResponse answer) {
  std::lock_guard lock(m_mutex);
  m_script[path].push_back(std::move(answer));
}

void ChinaBackendModule::SetCap(const std::string& category, std::int32_t cap) {
  std::lock_guard lock(m_mutex);
  m_options.caps[category] = cap;
}

std::int32_t ChinaBackendModule::CapOf(const std::string& category) const {
  const auto found = m_options.caps.find(category);
  return found == m_options.caps.end() ? kDefaultCap : found->second;
}

// The date is the outer key of m_counts, so a new UTC day starts at zero without a timer or a
// reset step.
std::string ChinaBackendModule::Today() const {
  // The game's day while the services follow its clock.
  const auto now = static_cast<std::time_t>(WorldSeconds());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

std::int32_t ChinaBackendModule::Count(const std::string& accountName, const std::string& category) const {
  std::lock_guard lock(m_mutex);
  const auto day = m_counts.find(Today());
  if (day == m_counts.end()) return 0;
  const auto player = day->second.find(SecretHash(accountName));
  if (player == day->second.end()) return 0;
  const auto count = player->second.find(category);
  return count == player->second.end() ? 0 : count->second;
}

HttpResponse ChinaBackendModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "china-backend";
  entry.method = request.method;
  entry.path = request.path;
  const std::string path = request.path.size() > 1 && request.path[0] == '/' ? request.path.substr(1) : request.path;
  const JsonBody parsed = ParseJsonBody(request.body);
  const Json& body = parsed.value;
  if (body.is_object()) {
    std::string text;
    if (TextField(body, "userId", text)) entry.userId = text;
    if (TextField(body, "accountName", text)) entry.idHash = SecretHash(text);
    if (TextField(body, "password", text)) entry.tokenHash = SecretHash(text);
    if (TextField(body, "dataKey", text)) entry.rpcId = text;
  }
  // Holds entry by reference, so details filled in later, such as the quantity, still reach the
  // record. A return below that does not go through it would leave the request unrecorded.
  const auto finish = [this, &entry](HttpResponse response) {
    entry.status = response.drop ? 0 : response.status;
    if (!entry.rpcPayload.empty()) entry.rpcPayload += " ";
    entry.rpcPayload += "answer=" + (response.drop ? std::string("dropped") : response.body);
    m_record.Add(entry);
    return response;
  };

  {
    // Scripts come before the method and body checks, so even a malformed request uses up a queued
    // answer. The inner block releases the lock early because the counting step below locks the
    // same mutex again, which would otherwise deadlock.
    std::lock_guard lock(m_mutex);
    const auto scripted = m_script.find(path);
    if (scripted != m_script.end() && !scripted->second.empty()) {
      HttpResponse answer = std::move(scripted->second.front());
      scripted->second.pop_front();
      return finish(std::move(answer));
    }
  }
  if (request.method != "POST") return finish(Refusal(kBadRequest, "POST_ONLY", 405));
  if (!body.is_object()) return finish(Refusal(kBadRequest, "BAD_REQUEST", 400));

  if (path == "auth") {
    std::string account;
    std::string password;
    if (!TextField(body, "accountName", account) || !TextField(body, "password", password))
      return finish(Refusal(kBadRequest, "BAD_REQUEST", 400));
    // Only a login the partner signed for this very player signs it in.
    if (account.empty() || PlayerOfPartnerToken(password, m_partnerKey) != account)
      return finish(Refusal(kInvalidCredentials, "INVALID_CREDENTIALS", 401));
    return finish(JsonAnswer(Json{{"status", "ok"}, {"errorCode", 0}, {"errorMessage", ""}, {"govId", ""}}));
  }

  const bool get = path == "game/counter/get";
  const bool increment = path == "game/counter/increment";
  if (!get && !increment) return finish(Refusal(kBadRequest, "UNKNOWN_PATH", 404));
  std::string category;
  std::string named;
  std::string token;
  if (!TextField(body, "dataKey", category) || !TextField(body, "accountName", named) || category.empty())
    return finish(Refusal(kBadRequest, "BAD_REQUEST", 400));
  // The counts are the signed-in player's: the account its login token names, never a name the
  // body gives for someone else.
  const std::string account = TextField(body, "token", token) ? PlayerOfPartnerToken(token, m_partnerKey) : "";
  if (!token.empty()) entry.tokenHash = SecretHash(token);
  // The empty test matters: with no token and an empty accountName, both strings are "" and would
  // compare equal.
  if (account.empty() || account != named) return finish(Refusal(kInvalidCredentials, "INVALID_CREDENTIALS", 401));
  std::int32_t quantity = 1;
  if (increment) {
    const auto q = body.find("quantity");
    const std::optional<std::int32_t> asked =
        q == body.end() ? std::nullopt : platform::JsonIntegerOf<std::int32_t>(*q, 1, 1000);
    if (!asked) return finish(Refusal(kBadRequest, "BAD_REQUEST", 400));
    quantity = *asked;
    const auto limit = body.find("limit");
    entry.rpcPayload = "quantity=" + std::to_string(quantity) +
                       " clientLimit=" + (limit != body.end() ? limit->dump() : std::string("none"));
  }
  HttpResponse response;
  {
    std::lock_guard lock(m_mutex);
    const std::int32_t cap = CapOf(category);
    std::int32_t& count = m_counts[Today()][SecretHash(account)][category];
    // The sum is widened to 64 bits because a loaded count can be as high as INT32_MAX, where a
    // 32-bit addition would overflow. With a cap of 50 and a count of 48, a quantity of 2 gives 50
    // and is counted, while 3 gives 51 and is refused whole.
    if (increment && static_cast<std::int64_t>(count) + quantity > cap) {
      response = Refusal(kLimitReached, "PURCHASE_LIMIT_REACHED");
    } else {
      if (increment) count += quantity;
      response = JsonAnswer(Json{{"status", "ok"}, {"errorCode", 0}, {"errorMessage", ""}, {"value", count}, {"limit", cap}});
    }
    if (increment) Save();
  }
  return finish(std::move(response));
}

void ChinaBackendModule::Save() const {
  if (m_options.stateFile.empty()) return;
  // Only today's counts are kept.
  Json state = Json::object();
  const auto day = m_counts.find(Today());
  if (day != m_counts.end()) state[day->first] = day->second;
  // The inner block closes the stream before the rename, so buffered text is written out first. If
  // the temporary file cannot be opened, the old state file stays in place.
  const std::filesystem::path temp = m_options.stateFile.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << state.dump();
    if (!out) return;
  }
  std::error_code ec;
  std::filesystem::rename(temp, m_options.stateFile, ec);
}

void ChinaBackendModule::Load() {
  if (m_options.stateFile.empty() || !std::filesystem::exists(m_options.stateFile)) return;
  std::ifstream in(m_options.stateFile, std::ios::binary);
  // The false argument makes broken JSON yield a discarded value instead of an exception; that is
  // not an object, so it ends in m_problem.
  const Json state = Json::parse(in, nullptr, false);
  if (!state.is_object()) {
    m_problem = "the China back-end state " + m_options.stateFile.string() + " is not a JSON object";
    return;
  }
  for (const auto& [day, players] : state.items()) {
    if (!players.is_object()) continue;
    for (const auto& [player, categories] : players.items()) {
      if (!categories.is_object()) continue;
      for (const auto& [category, count] : categories.items()) {
        // A negative or non-integer count is skipped on its own, so that category restarts at 0
        // while the rest of the file still loads.
        if (const std::optional<std::int32_t> kept = platform::JsonIntegerOf<std::int32_t>(count, 0, INT32_MAX))
          m_counts[day][player][category] = *kept;
      }
    }
  }
}

}  // namespace loopback
