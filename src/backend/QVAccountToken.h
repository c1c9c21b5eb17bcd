#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ashvale {

// Reads the claims of an account token, a JSON web token of three dot-separated parts. The client
// trusts the account service's answer (which passed the answer check): it verifies neither the
// token's signature nor its issuer nor its expiry.
class QVAccountToken {
 public:
  struct Claims {
    std::int64_t IssuedAt = 0;   // "iat"
    std::int64_t ExpiresAt = 0;  // "exp"
    std::optional<std::string> Issuer;   // "iss"
    std::optional<std::string> Subject;  // "sub": the account id
  };

  // The subject claim; none for an empty token or one whose claims do not read.
  static std::optional<std::string> GetGameAccountId(const std::string& token);
  // None when the payload is not a JSON object or a claim has the wrong type.
  static std::optional<Claims> JwtToClaims(const std::string& token);
  // The middle part decoded from base64url (padding added); none unless there are exactly three
  // parts and the middle one decodes to a non-empty text.
  static std::optional<std::string> JwtUnpack(const std::string& token);
};

}  // namespace ashvale
