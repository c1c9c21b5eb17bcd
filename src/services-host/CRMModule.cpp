#include "CRMModule.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <utility>

#include "JsonBody.h"
#include "JsonReplies.h"
#include "WorldClock.h"

namespace loopback {

namespace {

using Json = nlohmann::json;

constexpr std::int32_t kBadRequest = 400;

std::string Base64(std::string_view bytes) {
  std::string encoded(4 * ((bytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  encoded.resize(static_cast<std::size_t>(std::max(written, 0)));
  return encoded;
}

std::string Md5Hex(std::string_view text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), md, &length, EVP_md5(), nullptr);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[md[i] >> 4];
    hex += kDigits[md[i] & 15];
  }
  return hex;
}

// A gift as the sample lists it, with the fields the client needs; none when it lacks them.
bool ReadGift(const Json& gift, Json& out) {
  if (!gift.is_object() || TextAt(gift, "id").empty() || TextAt(gift, "product").empty()) return false;
  out = Json{{"id", TextAt(gift, "id")},
             {"amount", gift.value("amount", 1)},
             {"product", TextAt(gift, "product")},
             {"status", "WAITING"},
             {"redeemNotifyType", gift.value("redeemNotifyType", 0)},
             {"payloads", gift.contains("payloads") && gift["payloads"].is_array() ? gift["payloads"] : Json::array()}};
  return true;
}

}  // namespace

CRMModule::CRMModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  LoadSample();
  if (m_problem.empty()) LoadState();
}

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
  m_codes[code] = Code{product, amount};
}

void CRMModule::AddGift(nlohmann::json gift) {
  Json read;
  if (!ReadGift(gift, read)) return;
  std::lock_guard lock(m_mutex);
  m_gifts.push_back(std::move(read));
}

std::set<std::string> CRMModule::Delivered(const std::string& userId) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_delivered.find(userId);
  return found == m_delivered.end() ? std::set<std::string>() : found->second;
}

std::string CRMModule::Signature(const std::string& validationText) {
  return Base64(Md5Hex(validationText));
}

HttpResponse CRMModule::Signed(Json body, const std::string& signedMiddle) const {
  const std::int64_t now = WorldSeconds();
  const std::string text = std::to_string(now) + "-" + signedMiddle + m_options.sharedSecret;
  Json answer{{"responseTimestamp", now}, {"header", Signature(text)}, {"status", "ok"}, {"responseCode", 200}};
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
  if (!known) {
    response = ErrorAnswer(404, 404, "unknown path");
  } else if (request.method != "POST") {
    response = ErrorAnswer(405, 405, "POST only");
  } else {
    const JsonBody body = ParseJsonBody(request.body);
    response = body.tooDeep || !body.value.is_object() ? ErrorAnswer(400, kBadRequest, "no JSON object body")
                                                       : Answer(request.path, body.value, entry);
  }
  entry.status = response.status;
  m_record.Add(std::move(entry));
  return response;
}

HttpResponse CRMModule::Answer(const std::string& path, const Json& body, RecordedRequest& entry) {
  const std::string userId = TextAt(body, "userId");
  entry.userId = userId;
  if (userId.empty()) return ErrorAnswer(400, kBadRequest, "no userId");
  std::lock_guard lock(m_mutex);
  if (path == "/redeem/code") {
    const std::string code = TextAt(body, "code");
    if (code.empty()) return ErrorAnswer(400, kBadRequest, "no code");
    const std::string codeHash = SecretHash(code);
    entry.rpcPayload = "code=" + codeHash;
    const auto found = m_codes.find(code);
    if (found == m_codes.end()) return ErrorAnswer(404, kUnknownCode, "unknown code");
    if (!m_redeemed[userId].insert(codeHash).second)
      return ErrorAnswer(409, kCodeAlreadyRedeemed, "code already redeemed");
    SaveState();
    const std::string appId = TextAt(body, "appId").empty() ? "ashvalecna" : TextAt(body, "appId");
    const std::string platform = TextAt(body, "platform").empty() ? "android" : TextAt(body, "platform");
    const Code& redeemed = found->second;
    entry.rpcPayload += " product=" + redeemed.product + " amount=" + std::to_string(redeemed.amount);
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
    const std::set<std::string>& delivered = m_delivered[userId];
    for (const Json& gift : m_gifts)
      if (!delivered.count(gift["id"].get<std::string>())) gifts.push_back(gift);
    entry.rpcPayload = "gifts=" + std::to_string(gifts.size());
    const std::string count = std::to_string(gifts.size());
    return Signed(Json{{"gifts", std::move(gifts)}}, count + "-");
  }
  if (path == "/redeem/gift/status") {
    if (!body.contains("ids") || !body["ids"].is_array()) return ErrorAnswer(400, kBadRequest, "no ids");
    std::string ids;
    for (const Json& id : body["ids"]) {
      if (!id.is_string()) continue;
      m_delivered[userId].insert(id.get<std::string>());
      ids += (ids.empty() ? "" : ",") + id.get<std::string>();
    }
    entry.rpcPayload = "ids=" + ids;
    SaveState();
    return Signed(Json::object(), "");
  }
  if (path == "/user-attributes") return Signed(Json{{"data", Json::object()}}, "0-");
  return Signed(Json{{"userSegments", Json::array()}}, "0-");
}

void CRMModule::LoadSample() {
  if (m_options.sampleFile.empty()) return;
  std::ifstream in(m_options.sampleFile, std::ios::binary);
  const Json sample = in ? Json::parse(in, nullptr, false) : Json();
  if (!sample.is_object()) {
    m_problem = "the CRM sample file " + m_options.sampleFile.string() + " does not read";
    return;
  }
  if (sample.contains("codes") && sample["codes"].is_object()) {
    for (const auto& [code, value] : sample["codes"].items()) {
      if (!value.is_object() || TextAt(value, "product").empty() || !value.contains("amount") ||
          !value["amount"].is_number_integer()) {
        m_problem = "the CRM sample file " + m_options.sampleFile.string() + " has a code without product or amount";
        return;
      }
      m_codes[code] = Code{TextAt(value, "product"), value["amount"].get<std::int32_t>()};
    }
  }
  if (sample.contains("gifts") && sample["gifts"].is_array()) {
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
      if (ReadGift(gift, read)) m_stateGifts.push_back(std::move(read));
    }
    m_gifts.insert(m_gifts.end(), m_stateGifts.begin(), m_stateGifts.end());
  }
  for (const auto& [key, target] : {std::pair{"redeemed", &m_redeemed}, std::pair{"delivered", &m_delivered}}) {
    if (!state.contains(key) || !state[key].is_object()) continue;
    for (const auto& [user, values] : state[key].items()) {
      if (!values.is_array()) continue;
      for (const Json& value : values)
        if (value.is_string()) (*target)[user].insert(value.get<std::string>());
    }
  }
}

void CRMModule::SaveState() const {
  if (m_options.stateFile.empty()) return;
  const std::filesystem::path temp = m_options.stateFile.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << Json{{"gifts", m_stateGifts}, {"redeemed", m_redeemed}, {"delivered", m_delivered}}.dump();
  }
  ::chmod(temp.c_str(), S_IRUSR | S_IWUSR);
  std::error_code ec;
  std::filesystem::rename(temp, m_options.stateFile, ec);
}

}  // namespace loopback
