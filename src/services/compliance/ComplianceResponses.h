/*
 * Defines the server's answers as records on RestBaseResponse. JsonFields names the members to be
 * read, Validate tells whether the needed ones arrived, and CreateValidationString joins chosen
 * fields in a fixed order and closes the text with the shared secret. Most of the answers echo the
 * request's identity and share UserDataResponse; the others carry a text, a language table or a
 * version. The order of the Add calls is part of the signature, so reordering them changes the
 * result even when the fields are the same.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "core/JsonRecord.h"
#include "net/RestBaseResponse.h"

// The answer records of the compliance server, each with the text its signature covers.
namespace ashvale::Compliance {

using UserData = std::map<std::string, OrderedJson>;

// The text of a userdata value in the signature: strings as they are, numbers in decimal, other
// values as their JSON text.
std::string UserDataText(const OrderedJson& value);

// The answers that echo the request's identity in `userdata`.
template <class Derived>
class UserDataResponse : public QVRecord<Derived, RestBaseResponse> {
 public:
  UserData userdata;

  bool Validate() const override {
    // An answer without userdata is rejected before the single keys are looked up.
    if (!RestBaseResponse::Validate() || userdata.empty()) return false;
    // Tests presence only: a key whose value is null passes, and UserDataText later turns it into
    // an empty text. Further keys in the map are allowed and take no part in the signature.
    for (const char* key : {"appId", "appVersion", "language", "platform", "sdkVersion", "userId"})
      if (!userdata.contains(key)) return false;
    return true;
  }
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    // No value means that there is nothing to build a text from, which differs from a text made of
    // empty parts.
    if (userdata.empty()) return std::nullopt;
    ValidationText text;
    // The timestamp is a field of the base and not a userdata entry, so the keys are split into
    // two loops around it. The result follows the alphabet: appId, appVersion, language, platform,
    // responseTimestamp, sdkVersion, userId.
    for (const char* key : {"appId", "appVersion", "language", "platform"}) text.Add(Value(key));
    // The base depends on Derived, so the name needs "this->" to be looked up there.
    text.Add(this->responseTimestamp);
    for (const char* key : {"sdkVersion", "userId"}) text.Add(Value(key));
    return text.WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"userdata", &UserDataResponse::userdata}});
  }

 private:
  // A missing key gives an empty text instead of inserting an entry, which operator[] would do and
  // a const method could not. CreateValidationString therefore works on a record that Validate
  // would reject.
  std::string Value(const char* key) const {
    const auto it = userdata.find(key);
    return it == userdata.end() ? std::string() : UserDataText(it->second);
  }
};

// These records add nothing to the template; each is a type of its own, so that an answer can be
// matched to its request.
class AcceptToSResponse : public UserDataResponse<AcceptToSResponse> {};
class AcceptConsentResponse : public UserDataResponse<AcceptConsentResponse> {};
class DenyConsentResponse : public UserDataResponse<DenyConsentResponse> {};
class CCPAStatusResponse : public UserDataResponse<CCPAStatusResponse> {};
class ShowPersonalDataRequestResponse : public UserDataResponse<ShowPersonalDataRequestResponse> {};
class VerifyEmailForShowPersonalDataResponse : public UserDataResponse<VerifyEmailForShowPersonalDataResponse> {};
class DeletePersonalDataRequestResponse : public UserDataResponse<DeletePersonalDataRequestResponse> {};
class GetUserDataResponse : public UserDataResponse<GetUserDataResponse> {};

class GetTextResponse : public QVRecord<GetTextResponse, RestBaseResponse> {
 public:
  std::string language;
  std::string textKey;
  std::string textValue;
  bool Validate() const override {
    // All three texts must be non-empty, so an answer with a blank textValue counts as invalid.
    return RestBaseResponse::Validate() && !language.empty() && !textKey.empty() && !textValue.empty();
  }
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    // Here the timestamp comes last, after the three texts.
    return ValidationText().Add(language).Add(textKey).Add(textValue).Add(responseTimestamp).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"language", &GetTextResponse::language},
                                     JsonField{"textKey", &GetTextResponse::textKey},
                                     JsonField{"textValue", &GetTextResponse::textValue}});
  }
};

class GetLanguageContentResponse : public QVRecord<GetLanguageContentResponse, RestBaseResponse> {
 public:
  std::string language;
  // Kept as parsed JSON because two readings are made from it: its text for the signature and a
  // map for lookup.
  std::optional<OrderedJson> languageText;
  bool Validate() const override { return RestBaseResponse::Validate() && languageText.has_value(); }
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    // Uses the dumped form of the parsed value and not the raw answer body. The language field is
    // not part of the text.
    return ValidationText().Add(LanguageTextStr()).Add(responseTimestamp).WithSecret(sharedSecret);
  }
  // The languageText value as JSON text (empty without one).
  const std::string& LanguageTextStr() const;
  // That text read as a map of strings; empty when it is not one.
  const std::map<std::string, std::string>& LanguageTextDict() const;
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"language", &GetLanguageContentResponse::language},
                                     JsonField{"languageText", &GetLanguageContentResponse::languageText}});
  }

 private:
  // Mutable because the const accessors fill them on first use. An unset optional means "not
  // computed yet", which keeps an empty result from being computed again. The accessors return
  // references into these fields, so the references live no longer than the record.
  mutable std::optional<std::string> m_languageTextStr;
  mutable std::optional<std::map<std::string, std::string>> m_languageTextDict;
};

class GetLastAmendedLegalResponse : public QVRecord<GetLastAmendedLegalResponse, RestBaseResponse> {
 public:
  // The one field this record adds, both to the JSON and to the signature text.
  std::string version;
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(version).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"version", &GetLastAmendedLegalResponse::version}});
  }
};

}  // namespace ashvale::Compliance
