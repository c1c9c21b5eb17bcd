#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/JsonRecord.h"

namespace ashvale {

// Base of the REST request and response records. A record takes its JSON form from its static
// field table (see JsonRecord.h) by deriving from QVRecord<Self, Base>, which also serves calls
// through a base reference.
class QVObj {
 public:
  QVObj() = default;
  QVObj(const QVObj&) = default;
  QVObj& operator=(const QVObj&) = default;
  virtual ~QVObj() = default;

  // The JSON text of the whole record, by JsonExtensions: none (and an error line) on failure.
  std::optional<std::string> ToJson() const;
  // Fills this record's members from the JSON text and returns it. Any failure throws QVException
  // 60400017 (JsonParseError) whose root exception is the cause; the record is then unchanged.
  QVObj& FromJson(std::string_view json);
  // Whether the record is complete.
  virtual bool Validate() const = 0;

  virtual void WriteJsonObject(OrderedJson& out) const = 0;
  // Reads every declared member first and changes the record only when all of them fit.
  virtual void ReadJsonObject(const OrderedJson& in) = 0;
};

// Implements the JSON operations of QVObj for `Derived` from Derived::JsonFields(). Base is QVObj or
// another record, so a record extending RestBaseResponse is QVRecord<MyResponse, RestBaseResponse>.
template <class Derived, class Base = QVObj>
class QVRecord : public Base {
 public:
  using Base::Base;

  void WriteJsonObject(OrderedJson& out) const override {
    json_detail::WriteRecord(out, static_cast<const Derived&>(*this));
  }
  void ReadJsonObject(const OrderedJson& in) override {
    Derived updated = static_cast<const Derived&>(*this);
    json_detail::ReadRecord(in, updated);
    static_cast<Derived&>(*this) = std::move(updated);
  }
};

}  // namespace ashvale
