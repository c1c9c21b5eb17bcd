/*
 * Defines the bodies sent to the compliance server as records built on RestBaseRequest. Each
 * record adds its own optional fields, a Validate that first asks the base and then checks the
 * required ones, and a JsonFields that appends its name and member pairs to those of the base.
 * Three templates carry field sets shared by several requests; the other records list their fields
 * themselves. A new field has to be added as a member and in JsonFields, and in Validate too if
 * the server cannot do without it.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "net/RestBaseRequest.h"

// The request records of the compliance server. Fields without a value are written as null.
namespace ashvale::Compliance {

// Absent and empty count the same: no value and "" both give false, while "en" gives true. The
// presence test comes first, because an empty optional must not be dereferenced.
inline bool Filled(const std::optional<std::string>& value) { return value && !value->empty(); }

// The records whose own fields are only a language.
template <class Derived>
class LanguageRequest : public QVRecord<Derived, RestBaseRequest> {
 public:
  using QVRecord<Derived, RestBaseRequest>::QVRecord;
  std::optional<std::string> language;
  // The base check runs first and ends the test when it fails, so language is looked at only in a
  // record whose common fields are already valid.
  bool Validate() const override { return RestBaseRequest::Validate() && Filled(language); }
  static constexpr auto JsonFields() {
    // The member pointer names the template, not Derived, because the field is declared here; it
    // still applies to each derived record. The base fields stay in front in the joined tuple.
    return std::tuple_cat(RestBaseRequest::JsonFields(), std::tuple{JsonField{"language", &LanguageRequest::language}});
  }
};

// Adds no field. The separate type keeps this request distinct from the others with the same body,
// and Derived tells QVRecord which concrete record it serves.
class AcceptToSRequest : public LanguageRequest<AcceptToSRequest> {
 public:
  using LanguageRequest::LanguageRequest;
};
class CCPAStatusRequest : public LanguageRequest<CCPAStatusRequest> {
 public:
  using LanguageRequest::LanguageRequest;
};
class GetLastAmendedLegalRequest : public LanguageRequest<GetLastAmendedLegalRequest> {
 public:
  using LanguageRequest::LanguageRequest;
};

// For requests that need both a language and a locale. Derived is passed on to QVRecord, so that
// it works with the final record and not with this template.
template <class Derived>
class LocaleRequest : public QVRecord<Derived, RestBaseRequest> {
 public:
  using QVRecord<Derived, RestBaseRequest>::QVRecord;
  std::optional<std::string> language;
  std::optional<std::string> locale;
  // Either field alone is not enough: language "en" without a locale fails.
  bool Validate() const override { return RestBaseRequest::Validate() && Filled(language) && Filled(locale); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(), std::tuple{JsonField{"language", &LocaleRequest::language},
                                                                    JsonField{"locale", &LocaleRequest::locale}});
  }
};

class AcceptConsentRequest : public LocaleRequest<AcceptConsentRequest> {
 public:
  using LocaleRequest::LocaleRequest;
};
class DenyConsentRequest : public LocaleRequest<DenyConsentRequest> {
 public:
  using LocaleRequest::LocaleRequest;
};

// For requests that name the player by e-mail address. Only the presence of the address is checked
// here, not its form.
template <class Derived>
class EmailRequest : public QVRecord<Derived, RestBaseRequest> {
 public:
  using QVRecord<Derived, RestBaseRequest>::QVRecord;
  std::optional<std::string> language;
  std::optional<std::string> email;
  bool Validate() const override { return RestBaseRequest::Validate() && Filled(language) && Filled(email); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(), std::tuple{JsonField{"language", &EmailRequest::language},
                                                                    JsonField{"email", &EmailRequest::email}});
  }
};

class ShowPersonalDataRequestRequest : public EmailRequest<ShowPersonalDataRequestRequest> {
 public:
  using EmailRequest::EmailRequest;
};
class GetUserDataRequest : public EmailRequest<GetUserDataRequest> {
 public:
  using EmailRequest::EmailRequest;
};

// The one request here that carries device identifiers beside the language.
class CCPAStatusAdjustRequest : public QVRecord<CCPAStatusAdjustRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::optional<std::string> language;
  std::optional<std::string> idfa;
  std::optional<std::string> idfv;
  // idfv is left out of the check on purpose of the rule that only language and idfa are required:
  // with those two filled and no idfv the record is valid and idfv is written as null.
  bool Validate() const override { return RestBaseRequest::Validate() && Filled(language) && Filled(idfa); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"language", &CCPAStatusAdjustRequest::language},
                                     JsonField{"idfa", &CCPAStatusAdjustRequest::idfa},
                                     JsonField{"idfv", &CCPAStatusAdjustRequest::idfv}});
  }
};

// Carries the fields of EmailRequest plus the code the player typed in. It declares them itself,
// so a change to EmailRequest does not reach this record.
class VerifyEmailForShowPersonalDataRequest : public QVRecord<VerifyEmailForShowPersonalDataRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::optional<std::string> language;
  std::optional<std::string> email;
  std::optional<std::string> emailVerificationCode;
  bool Validate() const override {
    // All three texts must be filled; an address without its code fails.
    return RestBaseRequest::Validate() && Filled(language) && Filled(email) && Filled(emailVerificationCode);
  }
  static constexpr auto JsonFields() {
    using R = VerifyEmailForShowPersonalDataRequest;
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"language", &R::language}, JsonField{"email", &R::email},
                                     JsonField{"emailVerificationCode", &R::emailVerificationCode}});
  }
};

class DeletePersonalDataRequestRequest : public QVRecord<DeletePersonalDataRequestRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::optional<std::string> language;
  std::optional<std::string> locale;
  // A plain bool, so it is written as true or false and never as null, and a caller who leaves it
  // alone sends false. gdprStatus below is optional and keeps "not known" apart from false.
  bool toSStatus = false;
  std::optional<bool> gdprStatus;
  bool Validate() const override { return RestBaseRequest::Validate() && Filled(language) && Filled(locale); }
  static constexpr auto JsonFields() {
    using R = DeletePersonalDataRequestRequest;
    // The JSON name "tosStatus" is spelled differently from the member toSStatus; renaming the
    // member must leave the JSON name as it is.
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"language", &R::language}, JsonField{"locale", &R::locale},
                                     JsonField{"tosStatus", &R::toSStatus}, JsonField{"gdprStatus", &R::gdprStatus}});
  }
};

class GetTextRequest : public QVRecord<GetTextRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::optional<std::string> language;
  std::optional<std::string> textKey;
  std::optional<std::string> hash;
  // hash may be missing: language "en" with a filled textKey is valid, and hash is then written as
  // null.
  bool Validate() const override { return RestBaseRequest::Validate() && Filled(language) && Filled(textKey); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"language", &GetTextRequest::language},
                                     JsonField{"textKey", &GetTextRequest::textKey},
                                     JsonField{"hash", &GetTextRequest::hash}});
  }
};

class GetLanguageContentRequest : public QVRecord<GetLanguageContentRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::optional<std::string> language;
  std::optional<std::string> hash;
  // Only the language is required; hash may be absent here as well.
  bool Validate() const override { return RestBaseRequest::Validate() && Filled(language); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"language", &GetLanguageContentRequest::language},
                                     JsonField{"hash", &GetLanguageContentRequest::hash}});
  }
};

}  // namespace ashvale::Compliance
