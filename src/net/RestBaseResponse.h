#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/QVObj.h"

namespace ashvale {

// The envelope every REST response record extends. A record of a service derives from
// QVRecord<TheResponse, RestBaseResponse>, lists RestBaseResponse::JsonFields() first in its own
// table and supplies CreateValidationString.
class RestBaseResponse : public QVObj {
 public:
  std::int64_t responseTimestamp = 0;
  std::string header;  // the response signature
  std::string status;
  std::optional<std::int32_t> responseCode;
  std::string resolvedResponseCode;  // never in the JSON
  std::string rawResponse;           // the whole body text, set after parsing; never in the JSON

  // status is non-empty.
  bool Validate() const override;
  // The text the signature is computed over: some field values in a fixed order, each followed by
  // "-", then the shared secret. None where a record carries no checkable signature.
  virtual std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const = 0;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"responseTimestamp", &RestBaseResponse::responseTimestamp},
                      JsonField{"header", &RestBaseResponse::header}, JsonField{"status", &RestBaseResponse::status},
                      JsonField{"responseCode", &RestBaseResponse::responseCode}};
  }
};

// Builds a validation text: each part followed by "-", then the secret.
class ValidationText {
 public:
  ValidationText& Add(std::int64_t value);
  ValidationText& Add(const std::string& value);
  std::string WithSecret(const std::string& sharedSecret) const { return m_text + sharedSecret; }

 private:
  std::string m_text;
};

}  // namespace ashvale
