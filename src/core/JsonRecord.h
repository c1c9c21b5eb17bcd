#pragma once

// JSON form of plain records, written with nlohmann::ordered_json so that keys keep the order in
// which a record declares them.
//
// A record declares its JSON members with a static table, base members first where it extends
// another record:
//
//   struct TimerRecord {
//     std::string ID;
//     std::optional<std::chrono::system_clock::time_point> ActivationTime;
//     float RemainingTime = 0;
//     static constexpr auto JsonFields() {
//       return std::tuple{JsonField{"ID", &TimerRecord::ID}, JsonField{"ActivationTime", &TimerRecord::ActivationTime},
//                         JsonField{"RemainingTime", &TimerRecord::RemainingTime}};
//     }
//   };
//
// Writing: every declared member in order; an empty optional is null; a point in time is the
// ISO 8601 UTC text of JsonDate; a float is written with its shortest decimal text.
// Reading: members are matched by name (exactly, else ignoring ASCII case); members the text lacks
// keep their values; unknown keys are ignored; null empties an optional and clears a string, and
// is a type error for numbers and flags. A number read into an integer or an enumeration (also in
// an optional or a list) must be a whole number within the target's range (core/JsonInteger.h).

#include <algorithm>
#include <charconv>
#include <chrono>
#include <concepts>
#include <nlohmann/json.hpp>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/JsonDate.h"
#include "core/JsonInteger.h"

namespace ashvale {

using OrderedJson = nlohmann::ordered_json;

// A value that has no JSON form, or JSON that does not fit the record or value it is read into.
class JsonValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of a JSON failure without the fragments of the input that the library quotes, so that
// a report never carries a piece of a token or a save.
std::string JsonFailureText(const std::exception& error);

// One declared JSON member of a record: its key and the data member that holds it.
template <class Owner, class Member>
struct JsonField {
  std::string_view name;
  Member Owner::*member;
};
template <class Owner, class Member>
JsonField(std::string_view, Member Owner::*) -> JsonField<Owner, Member>;
template <class Owner, class Member, std::size_t N>
JsonField(const char (&)[N], Member Owner::*) -> JsonField<Owner, Member>;

// Records whose JSON form is chosen at run time (the REST records): they write and read themselves.
template <class T>
concept PolymorphicJsonRecord = requires(const T& record, T& target, OrderedJson& out, const OrderedJson& in) {
  record.WriteJsonObject(out);
  target.ReadJsonObject(in);
};

// Records with a static field table.
template <class T>
concept JsonRecord = requires {
  T::JsonFields();
}
&&!PolymorphicJsonRecord<T>;

namespace json_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The double whose shortest text equals the float's shortest text (0.1f is written as 0.1).
inline double ShortestFloat(float value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, widened);
  return widened;
}

template <class Json, class Record, class Owner, class Member>
void WriteField(Json& out, const Record& record, const JsonField<Owner, Member>& field) {
  const Member& value = record.*(field.member);
  if constexpr (std::is_same_v<Member, float>) {
    out[std::string(field.name)] = ShortestFloat(value);
  } else {
    out[std::string(field.name)] = value;
  }
}

template <class Json>
typename Json::const_iterator FindMember(const Json& in, std::string_view name) {
  auto it = in.find(name);
  if (it != in.end()) return it;
  for (it = in.begin(); it != in.end(); ++it) {
    if (EqualsIgnoringCase(it.key(), name)) return it;
  }
  return in.end();
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr bool IsCheckedNumber = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>;

// An optional or a list of checked numbers.
template <class T>
struct CheckedElement : std::false_type {};
template <class T>
struct CheckedElement<std::optional<T>> : std::bool_constant<IsCheckedNumber<T>> {};
template <class T, class A>
struct CheckedElement<std::vector<T, A>> : std::bool_constant<IsCheckedNumber<T>> {};

// The integer or enumeration a JSON number stands for, through the one checked reader: a fraction
// or a number outside the range of the target (or of its underlying type) is refused before any
// cast, since such a cast is undefined and a cut fraction is a wrong value. What is not a number
// goes to the type's own conversion, so an enumeration read from its name still reads.
template <class T, class Json>
T CheckedNumber(const Json& in) {
  using Raw = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
  if (in.is_number() && !JsonIntegerOf<Raw>(in)) throw JsonValueError("the number " + JsonIntegerFault<Raw>(in));
  // Through the type's own conversion, so an enumeration that checks its members still does.
  return in.template get<T>();
}

// Reads a member's value, checking the numbers of integer and enumeration targets.
template <class Json, class Member>
void ReadValue(const Json& in, Member& target) {
  if constexpr (IsCheckedNumber<Member>) {
    target = CheckedNumber<Member>(in);
  } else if constexpr (IsOptional<Member>::value && CheckedElement<Member>::value) {
    if (in.is_null()) {
      target.reset();
    } else {
      target = CheckedNumber<typename Member::value_type>(in);
    }
  } else if constexpr (IsVector<Member>::value && CheckedElement<Member>::value) {
    if (!in.is_array()) throw JsonValueError(std::string("expected an array, found ") + in.type_name());
    Member values;
    values.reserve(in.size());
    for (const auto& element : in) values.push_back(CheckedNumber<typename Member::value_type>(element));
    target = std::move(values);
  } else {
    in.get_to(target);
  }
}

template <class Json, class Record, class Owner, class Member>
void ReadField(const Json& in, Record& record, const JsonField<Owner, Member>& field) {
  const auto it = FindMember(in, field.name);
  if (it == in.end()) return;
  Member& target = record.*(field.member);
  if (it->is_null()) {
    if constexpr (IsOptional<Member>::value) {
      target.reset();
      return;
    } else if constexpr (std::is_same_v<Member, std::string>) {
      target.clear();
      return;
    }
  }
  try {
    ReadValue(*it, target);
  } catch (const nlohmann::json::exception& error) {
    throw JsonValueError("member \"" + std::string(field.name) + "\": " + error.what());
  } catch (const JsonValueError& error) {
    throw JsonValueError("member \"" + std::string(field.name) + "\": " + error.what());
  }
}

template <class Json, class Record>
void WriteRecord(Json& out, const Record& record) {
  static_assert(std::is_same_v<Json, OrderedJson>, "records keep their declared order only in OrderedJson");
  // Built aside and moved in at the end: a member that cannot be written then leaves `out`
  // untouched, which matters when `out` is a JSON value still under construction.
  Json object = Json::object();
  std::apply([&](const auto&... field) { (WriteField(object, record, field), ...); }, Record::JsonFields());
  out = std::move(object);
}

template <class Json, class Record>
void ReadRecord(const Json& in, Record& record) {
  if (!in.is_object()) throw JsonValueError(std::string("expected a JSON object, found ") + in.type_name());
  std::apply([&](const auto&... field) { (ReadField(in, record, field), ...); }, Record::JsonFields());
}

}  // namespace json_detail

// The object's member of that name: the exact name first, else the first whose name differs only
// in letter case; none when there is no such member.
template <class Json>
const Json* FindMemberIgnoringCase(const Json& object, std::string_view name) {
  const auto it = json_detail::FindMember(object, name);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace ashvale

namespace nlohmann {

template <ashvale::JsonRecord T>
struct adl_serializer<T> {
  template <class Json>
  static void to_json(Json& out, const T& record) {
    ashvale::json_detail::WriteRecord(out, record);
  }
  template <class Json>
  static void from_json(const Json& in, T& record) {
    ashvale::json_detail::ReadRecord(in, record);
  }
};

template <ashvale::PolymorphicJsonRecord T>
struct adl_serializer<T> {
  static void to_json(ashvale::OrderedJson& out, const T& record) { record.WriteJsonObject(out); }
  static void from_json(const ashvale::OrderedJson& in, T& record) { record.ReadJsonObject(in); }
};

template <class T>
struct adl_serializer<std::optional<T>> {
  template <class Json>
  static void to_json(Json& out, const std::optional<T>& value) {
    if (value) {
      out = *value;
    } else {
      out = nullptr;
    }
  }
  template <class Json>
  static void from_json(const Json& in, std::optional<T>& value) {
    if (in.is_null()) {
      value.reset();
      return;
    }
    if (!value) value.emplace();
    in.get_to(*value);
  }
};

template <class Duration>
struct adl_serializer<std::chrono::time_point<std::chrono::system_clock, Duration>> {
  using Time = std::chrono::time_point<std::chrono::system_clock, Duration>;
  template <class Json>
  static void to_json(Json& out, const Time& time) {
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(time);
    if (wholeSeconds < ashvale::JsonDate::kMin || wholeSeconds > ashvale::JsonDate::kMax) {
      throw ashvale::JsonValueError("date outside the years 1 to 9999");
    }
    out = *ashvale::JsonDate::Format(std::chrono::floor<ashvale::JsonDate::Ticks>(time));
  }
  template <class Json>
  static void from_json(const Json& in, Time& time) {
    if (!in.is_string()) throw ashvale::JsonValueError(std::string("expected a date text, found ") + in.type_name());
    const auto parsed = ashvale::JsonDate::Parse(in.template get_ref<const typename Json::string_t&>());
    if (!parsed) throw ashvale::JsonValueError("not an ISO 8601 date text");
    // The time point's own range may be narrower (nanoseconds reach only the years 1677 to 2262).
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(*parsed);
    if (wholeSeconds <= std::chrono::ceil<std::chrono::seconds>(Time::min()) ||
        wholeSeconds >= std::chrono::floor<std::chrono::seconds>(Time::max())) {
      throw ashvale::JsonValueError("date outside the range of its time point");
    }
    time = std::chrono::floor<Duration>(*parsed);
  }
};

}  // namespace nlohmann
