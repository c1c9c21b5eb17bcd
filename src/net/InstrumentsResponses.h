/*
 * Carries three web answers as records that know both their JSON keys and the text their
 * validation is computed over. Each JsonFields puts the envelope's fields ahead of the record's
 * own, and each CreateValidationString starts with responseTimestamp and then adds the record's
 * own fields. The two lists are separate, so a new field has to be entered in both, and its place
 * in the validation text changes the result.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "net/RestBaseResponse.h"

namespace ashvale {

// The answers of the instruments APIs. Each validation text is its fields in order, each followed by
// "-", then the shared secret.

class GetPublicIpResponse : public QVRecord<GetPublicIpResponse, RestBaseResponse> {
 public:
  // InstrumentsService takes an answer with an empty address for a failure, even when the request
  // itself succeeded.
  std::string ipAddress;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(responseTimestamp).Add(ipAddress).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"ipAddress", &GetPublicIpResponse::ipAddress}});
  }
};

class GetPublicIpAndLocationResponse : public QVRecord<GetPublicIpAndLocationResponse, RestBaseResponse> {
 public:
  std::string ipAddress;
  std::string country;
  // Part of the validation text, though InstrumentsService does not hand it on to its caller.
  std::string city;
  std::string location;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText()
        .Add(responseTimestamp)
        .Add(ipAddress)
        .Add(country)
        .Add(city)
        .Add(location)
        .WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"ipAddress", &GetPublicIpAndLocationResponse::ipAddress},
                                     JsonField{"country", &GetPublicIpAndLocationResponse::country},
                                     JsonField{"city", &GetPublicIpAndLocationResponse::city},
                                     JsonField{"location", &GetPublicIpAndLocationResponse::location}});
  }
};

// The server time is the envelope's responseTimestamp.
class GetServerTimestampResponse : public QVRecord<GetServerTimestampResponse, RestBaseResponse> {
 public:
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(responseTimestamp).WithSecret(sharedSecret);
  }
  // There is no field beyond the envelope's, so its list is passed on unchanged.
  static constexpr auto JsonFields() { return RestBaseResponse::JsonFields(); }
};

}  // namespace ashvale
