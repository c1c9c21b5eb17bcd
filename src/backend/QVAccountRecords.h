/*
 * Defines what the account calls send and receive, as records that list their own JSON fields.
 * Each request adds its fields to those of the common request base, and each answer shares one
 * template that holds the token and builds the text its signature is checked against. The login
 * and register chains fill a fresh request for each attempt.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/IQVAccountService.h"
#include "net/RestBaseRequest.h"
#include "net/RestBaseResponse.h"

// The request and answer records of the account service's four calls.
namespace ashvale::QVAccount {

class RegisterRequest : public QVRecord<RegisterRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  // Its JSON name ends in "IDs" while the member ends in "Ids"; the text in JsonFields is what
  // travels, so renaming the member must not touch it.
  std::vector<LocalAuthId> localAuthIds;

  static constexpr auto JsonFields() {
    // The base fields have to be joined in here, since this function hides the one in the base;
    // without them the envelope would be missing from the list.
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"localAuthIDs", &RegisterRequest::localAuthIds}});
  }
};

class LoginRequest : public QVRecord<LoginRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::string qvAccountToken;

  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"qvAccountToken", &LoginRequest::qvAccountToken}});
  }
};

class LinkGlobalAccountRequest : public QVRecord<LinkGlobalAccountRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  // All three members are plain strings, so mixing up the two tokens still compiles.
  std::string qvAccountToken;
  std::string globalAuthType;
  std::string globalAuthAccountToken;

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        RestBaseRequest::JsonFields(),
        std::tuple{JsonField{"qvAccountToken", &LinkGlobalAccountRequest::qvAccountToken},
                   JsonField{"globalAuthType", &LinkGlobalAccountRequest::globalAuthType},
                   JsonField{"globalAuthAccountToken", &LinkGlobalAccountRequest::globalAuthAccountToken}});
  }
};

// Sends the same list under the same JSON name as RegisterRequest, but with an account token
// beside it.
class LinkLocalAuthIdsRequest : public QVRecord<LinkLocalAuthIdsRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::string qvAccountToken;
  std::vector<LocalAuthId> localAuthIds;

  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"qvAccountToken", &LinkLocalAuthIdsRequest::qvAccountToken},
                                     JsonField{"localAuthIDs", &LinkLocalAuthIdsRequest::localAuthIds}});
  }
};

// Every answer carries the new account token; its signature covers the response timestamp and the
// token: Base64 of the hex MD5 of "<responseTimestamp>-<token>-<shared secret>".
template <class Derived>
class TokenResponse : public QVRecord<Derived, RestBaseResponse> {
 public:
  std::string qvAccountToken;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    // The order matters: timestamp 1700000000, token "abc" and secret "s" give "1700000000-abc-s"
    // before hashing. The this-> is needed because the base depends on Derived, so a bare
    // responseTimestamp would not be looked up there.
    return ValidationText().Add(this->responseTimestamp).Add(qvAccountToken).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"qvAccountToken", &TokenResponse::qvAccountToken}});
  }
};

// Each answer passes itself as Derived and so gets a base of its own, which keeps a login answer
// from being accepted where a register answer is expected.
class RegisterResponse : public TokenResponse<RegisterResponse> {};
class LoginResponse : public TokenResponse<LoginResponse> {};
class LinkGlobalAccountResponse : public TokenResponse<LinkGlobalAccountResponse> {};
class LinkLocalAuthIdsResponse : public TokenResponse<LinkLocalAuthIdsResponse> {};

}  // namespace ashvale::QVAccount
