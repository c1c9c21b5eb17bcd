#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "AccountModule.h"
#include "LoopbackServer.h"
#include "RequestRecord.h"

namespace loopback {

// The CRM service on the loopback. Five POSTs, each a JSON envelope with "userId" and the header
// "Authorization: Bearer <account token>":
//   "/redeem/code" {"code"}          answers {"redeemedCode": {"code", "amount", "product", "appId", "platform"}}
//   "/redeem/gift"                   answers {"gifts": [the player's waiting gifts]}
//   "/redeem/gift/status" {"ids"}    marks those gifts of the player delivered; answers the envelope
//   "/user-attributes" {"payload"}   answers {"data": {}}
//   "/user-segmentation/segments"    answers {"userSegments": []}
// Every answer carries {"responseTimestamp", "header", "status": "ok", "responseCode": 200}; the
// header is Base64 of the hex MD5 of the call's validation text: "<timestamp>-<amount>-<appId>-
// <platform>-<product>-<code>-<secret>" for a code, "<timestamp>-<count>-<secret>" for gifts,
// attributes and segments, "<timestamp>-<secret>" for the gift status.
// Codes and gifts come from a sample file:
//   {"codes": {"CODE": {"product": "ashvale_stone", "amount": 500}},
//    "gifts": [{"id", "product", "amount", "redeemNotifyType": 0|1, "payloads": [{"id", "amount", "target"}]}]}
// where each gift waits for every player until that player's "/redeem/gift/status" names it (the
// state file may hold more under "gifts", in the same form). The player is the one the account
// token names: a request without a token, with one the account service did not sign, or with one of
// another player than its "userId" answers HTTP 401 and changes nothing. A code is redeemed once per
// player: the same player's repeat (a retry after a lost answer) answers the grant of the first
// redemption again, so a retry never loses it; an unknown code answers HTTP 404 with 20000001; a
// body without its fields HTTP 400. What each player redeemed (with its grant) and had delivered is
// kept in the state file. Every request is recorded (module "crm", the user id, the token's hash; a
// code only as its hash).
class CRMModule {
 public:
  static constexpr std::int32_t kUnknownCode = 20000001;
  static constexpr std::int32_t kUnauthorized = 401;

  struct Options {
    std::filesystem::path stateFile;   // empty: nothing kept
    std::filesystem::path sampleFile;  // empty: no codes and no gifts
    std::string sharedSecret;
    // What an account token stands for (the account service's verifier). The services process
    // always sets it; empty only for in-process tests that run no account service, whose callers
    // are then not checked.
    AccountTokenVerifier accountTokens;
  };

  explicit CRMModule(Options options);
  CRMModule(const CRMModule&) = delete;
  CRMModule& operator=(const CRMModule&) = delete;

  bool Start(const std::string& address, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return m_server.Port(); }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  // Empty unless the sample or state file did not read.
  const std::string& StateProblem() const { return m_problem; }

  // Adds a code or a waiting gift (tests).
  void AddCode(const std::string& code, const std::string& product, std::int32_t amount);
  void AddGift(nlohmann::json gift);
  // The gift ids the player had delivered.
  std::set<std::string> Delivered(const std::string& userId) const;
  // How many codes the player redeemed.
  std::size_t RedeemedCount(const std::string& userId) const;
  RequestRecord& Record() { return m_record; }

  // The answer header over a validation text ("...-<secret>" included).
  static std::string Signature(const std::string& validationText);

 private:
  struct Code {
    std::string product;
    std::int32_t amount = 0;
  };

  HttpResponse Handle(const HttpRequest& request);
  HttpResponse Answer(const std::string& path, const nlohmann::json& body, RecordedRequest& entry);
  HttpResponse Signed(nlohmann::json body, const std::string& signedMiddle) const;
  void LoadSample();
  void LoadState();
  void SaveState() const;  // with the lock held

  Options m_options;
  std::string m_problem;
  mutable std::mutex m_mutex;
  std::map<std::string, Code> m_codes;
  std::vector<nlohmann::json> m_gifts;                       // the sample's and the state's
  std::vector<nlohmann::json> m_stateGifts;                  // those the state file holds
  std::map<std::string, std::map<std::string, Code>> m_redeemed;  // user -> code hash -> its grant
  std::map<std::string, std::set<std::string>> m_delivered;  // user -> gift ids
  RequestRecord m_record;
  LoopbackServer m_server;
};

}  // namespace loopback
