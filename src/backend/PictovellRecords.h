/*
 * Gives each call a typed request that knows its JSON keys and required members, and a typed
 * answer that can also build a validation text. Shared parts sit in templates that take the
 * concrete record as their parameter, so one definition serves several records. A concrete request
 * lists its own members after the base's in JsonFields and extends Validate where it has required
 * ids. PictovellService fills requests through the two-argument constructor and then by plain
 * assignment, and it copies the answers' members into the states it holds.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "app/PictovellStateData.h"
#include "net/RestBaseRequest.h"
#include "net/RestBaseResponse.h"

// The request and answer records of the report service's seven calls.
namespace ashvale::Pictovell {

// Every request carries the player's id and the SDK version; the app fields come from the base.
template <class Derived>
class Request : public QVRecord<Derived, RestBaseRequest> {
 public:
  // Declaring the constructor below suppresses the implicit default one, so it is asked for here;
  // a record can then be made empty and filled later.
  Request() = default;
  Request(const std::string& userIdValue, const std::string& sdkVersionValue) {
    // The base depends on Derived, so its members must be reached through this->; a bare userId
    // would not be looked up there and would not compile.
    this->userId = userIdValue;
    this->sdkVersion = sdkVersionValue;
  }
};

// Holds the members common to the three report requests but no JsonFields of its own. A member
// added here has to be listed in the JsonFields of each derived request as well, or it stays out
// of their field lists.
template <class Derived>
class ReportRequestBase : public Request<Derived> {
 public:
  using Request<Derived>::Request;
  // The three report requests refuse an empty reason id in Validate, while the reason text and the
  // language may be empty there.
  std::string reportingReasonId;
  std::string reportingReason;
  // PictovellService puts the current locale here when its caller passes an empty language.
  std::string language;
};

class ReportUserRequest : public ReportRequestBase<ReportUserRequest> {
 public:
  using ReportRequestBase::ReportRequestBase;
  std::string reportedUserId;
  // The qualified call runs the base check without virtual dispatch; an unqualified Validate()
  // would call this override again without end.
  bool Validate() const override {
    return RestBaseRequest::Validate() && !reportedUserId.empty() && !reportingReasonId.empty();
  }
  // Hides the base's function of the same name, so the base fields have to be joined in by hand.
  // Leaving out the tuple_cat would drop them from this record's list.
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"reportedUserId", &ReportUserRequest::reportedUserId},
                                     JsonField{"reportingReasonId", &ReportUserRequest::reportingReasonId},
                                     JsonField{"reportingReason", &ReportUserRequest::reportingReason},
                                     JsonField{"language", &ReportUserRequest::language}});
  }
};

class ReportGroupRequest : public ReportRequestBase<ReportGroupRequest> {
 public:
  using ReportRequestBase::ReportRequestBase;
  std::string reportedGroupId;
  bool Validate() const override {
    return RestBaseRequest::Validate() && !reportedGroupId.empty() && !reportingReasonId.empty();
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"reportedGroupId", &ReportGroupRequest::reportedGroupId},
                                     JsonField{"reportingReasonId", &ReportGroupRequest::reportingReasonId},
                                     JsonField{"reportingReason", &ReportGroupRequest::reportingReason},
                                     JsonField{"language", &ReportGroupRequest::language}});
  }
};

// Besides the message id this carries the group the message belongs to and a free payload.
// Validate asks for neither of them.
class ReportMessageRequest : public ReportRequestBase<ReportMessageRequest> {
 public:
  using ReportRequestBase::ReportRequestBase;
  std::string reportedMessageId;
  std::string groupId;
  PictovellPayload payload;
  bool Validate() const override {
    return RestBaseRequest::Validate() && !reportedMessageId.empty() && !reportingReasonId.empty();
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"reportedMessageId", &ReportMessageRequest::reportedMessageId},
                                     JsonField{"reportingReasonId", &ReportMessageRequest::reportingReasonId},
                                     JsonField{"reportingReason", &ReportMessageRequest::reportingReason},
                                     JsonField{"groupId", &ReportMessageRequest::groupId},
                                     JsonField{"language", &ReportMessageRequest::language},
                                     JsonField{"payload", &ReportMessageRequest::payload}});
  }
};

// Adds no required member, so the inherited Validate applies unchanged.
class UserStateRequest : public Request<UserStateRequest> {
 public:
  using Request::Request;
  PictovellPayload payload;
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"payload", &UserStateRequest::payload}});
  }
};

class GroupStateRequest : public Request<GroupStateRequest> {
 public:
  using Request::Request;
  // StateResponse declares no group id, so the service keeps this value from the request and files
  // the answer under it.
  std::string groupId;
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"groupId", &GroupStateRequest::groupId}});
  }
};

// Tells the service that the player has seen an incident. The tag names the incident, so a request
// with an empty tag does not validate.
class UserInformedRequest : public Request<UserInformedRequest> {
 public:
  using Request::Request;
  std::string incidentTag;
  PictovellPayload payload;
  bool Validate() const override { return RestBaseRequest::Validate() && !incidentTag.empty(); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"incidentTag", &UserInformedRequest::incidentTag},
                                     JsonField{"payload", &UserInformedRequest::payload}});
  }
};

// Identifies the incident by its tag alone: unlike the player's version it has no payload, and it
// adds no group id.
class GroupInformedRequest : public Request<GroupInformedRequest> {
 public:
  using Request::Request;
  std::string incidentTag;
  bool Validate() const override { return RestBaseRequest::Validate() && !incidentTag.empty(); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"incidentTag", &GroupInformedRequest::incidentTag}});
  }
};

// A report's answer: the base fields only.
template <class Derived>
class ReportResponse : public QVRecord<Derived, RestBaseResponse> {
 public:
  // The text is made of the answer's timestamp followed by the secret. The order of the parts
  // matters, since another order gives another text.
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(this->responseTimestamp).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() { return RestBaseResponse::JsonFields(); }
};
// The answers differ in type only, which lets each call's success callback name its own answer and
// gives the template a distinct Derived.
class ReportUserResponse : public ReportResponse<ReportUserResponse> {};
class ReportGroupResponse : public ReportResponse<ReportGroupResponse> {};
class ReportMessageResponse : public ReportResponse<ReportMessageResponse> {};

// Shared by the player's and the group's state answers. The optional members stay empty when there
// is nothing to tell, while state itself must be filled for Validate to pass.
template <class Derived>
class StateResponse : public QVRecord<Derived, RestBaseResponse> {
 public:
  std::string state;
  // The service keeps this for the player's state only; the GroupStateData it builds takes no
  // expiry.
  std::optional<std::int64_t> expireTimeStamp;  // JSON "expireTimestamp"
  std::optional<std::string> reasonId;
  std::optional<std::string> incidentTag;
  bool isInformed = false;

  bool Validate() const override { return RestBaseResponse::Validate() && !state.empty(); }
  // Adds the state between timestamp and secret, so two answers with the same timestamp but
  // different states give different texts.
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(this->responseTimestamp).Add(state).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"state", &StateResponse::state},
                                     JsonField{"expireTimestamp", &StateResponse::expireTimeStamp},
                                     JsonField{"reasonId", &StateResponse::reasonId},
                                     JsonField{"incidentTag", &StateResponse::incidentTag},
                                     JsonField{"isInformed", &StateResponse::isInformed}});
  }
};
class UserStateResponse : public StateResponse<UserStateResponse> {};
class GroupStateResponse : public StateResponse<GroupStateResponse> {};

// Answers the informed calls. It has no isInformed member: the service sets that flag to true
// itself when this answer arrives.
template <class Derived>
class InformedResponse : public QVRecord<Derived, RestBaseResponse> {
 public:
  std::optional<std::string> incidentTag;
  // Used by the service for the analytics event only, and not required by Validate; newState is
  // what replaces the held state.
  std::string previousState;
  std::string newState;
  std::optional<std::int64_t> expireTimeStamp;  // JSON "expireTimestamp"

  bool Validate() const override { return RestBaseResponse::Validate() && !newState.empty(); }
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(this->responseTimestamp).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"incidentTag", &InformedResponse::incidentTag},
                                     JsonField{"previousState", &InformedResponse::previousState},
                                     JsonField{"newState", &InformedResponse::newState},
                                     JsonField{"expireTimestamp", &InformedResponse::expireTimeStamp}});
  }
};
class UserInformedResponse : public InformedResponse<UserInformedResponse> {};
class GroupInformedResponse : public InformedResponse<GroupInformedResponse> {};

}  // namespace ashvale::Pictovell
