/*
 * Builds the column, ordering and grouping parts of a SELECT as lists of SQL text pieces. Each
 * list builder refers to its parent, collects pieces in m_tokens and hands them over in End, so a
 * list never ended does not reach the query. Function and CASE items are helper objects in
 * between: they compose one piece of text and push it up to the object that opened them. These
 * helpers are returned by value and refer to one another, so a chain belongs in one expression or
 * its helpers in named variables.
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DateTimeUtils.h"
#include "save/sqlite/Helper.h"
#include "save/sqlite/SqliteField.h"
#include "save/sqlite/SqliteFluentConditions.h"
#include "save/sqlite/SqliteFluentTypes.h"
#include "save/sqlite/SqliteSafeText.h"

namespace ashvale {

// The fluent select list, its SQL functions and CASE items, and the ORDER BY and GROUP BY builders.
// Field and alias names are checked as plain identifiers; every value (separators, patterns,
// modifiers, CASE values, SetExpr) is written as a literal from its type.

namespace fluent_detail {

inline std::string WithAlias(const std::string& item, const std::string& asAlias) {
  RequireSqliteAlias(asAlias);
  return Helper::ApplyAsAlias(item, asAlias);
}

}  // namespace fluent_detail

// Forms a function's argument and hands it to Apply: a field, a qualified field or a literal value.
// Every setter returns the parent.
template <typename T, typename Derived>
class SqliteFunctionParams {
 public:
  explicit SqliteFunctionParams(T& parent) : m_parent(parent) {}

  // With two strings the second is the AS alias, not a qualifier: SetField("o", "Total") takes
  // field o as Total, while SetField("o", "Total", "") takes field Total qualified by o.
  T& SetField(const std::string& fieldName, const std::string& asAlias = {}) {
    return Set(fluent_detail::QualifiedField(fieldName, {}), asAlias);
  }
  T& SetField(const std::string& fieldAlias, const std::string& fieldName, const std::string& asAlias) {
    return Set(fluent_detail::QualifiedField(fieldName, fieldAlias), asAlias);
  }
  T& SetExpr(std::string_view value, const std::string& asAlias = {}) {
    return Set(Helper::ApplyLiteral(value), asAlias);
  }
  // Needed for string literals: without it a const char* would pick the bool overload, since
  // pointer to bool is a built-in conversion and ranks above constructing a string_view. The
  // pointer must not be null, as string_view reads up to the terminating zero.
  T& SetExpr(const char* value, const std::string& asAlias = {}) { return SetExpr(std::string_view(value), asAlias); }
  T& SetExpr(const std::string& value, const std::string& asAlias = {}) {
    return SetExpr(std::string_view(value), asAlias);
  }
  // The numeric overloads match by exact type. A 64-bit integer converts equally well to int32,
  // float, double or bool, so such a call is ambiguous and does not compile until the caller
  // casts.
  T& SetExpr(std::int32_t value, const std::string& asAlias = {}) { return Set(Helper::ApplyLiteral(value), asAlias); }
  T& SetExpr(float value, const std::string& asAlias = {}) { return Set(Helper::ApplyLiteral(value), asAlias); }
  T& SetExpr(double value, const std::string& asAlias = {}) { return Set(Helper::ApplyLiteral(value), asAlias); }
  T& SetExpr(bool value, const std::string& asAlias = {}) { return Set(Helper::ApplyLiteral(value), asAlias); }
  T& SetExpr(UtcDateTime value, const std::string& asAlias = {}) { return Set(Helper::ApplyLiteral(value), asAlias); }

 protected:
  T& m_parent;

 private:
  // The setters end here. The alias is checked first, so a bad one throws before Apply has changed
  // anything. The cast finds Apply without a virtual call, so Derived must be the real class of
  // this object.
  T& Set(const std::string& token, const std::string& asAlias) {
    RequireSqliteAlias(asAlias);
    static_cast<Derived&>(*this).Apply(token, asAlias);
    return m_parent;
  }
};

template <typename T>
class SqliteAggregateFunctionParams;

// IFNULL(left, right) or NULLIF(left, right) as the argument of a function object; the setters give
// the right-hand side and return the function object.
template <typename T>
class SqliteAggregateFunctionParamsScopeNullOpr
    : public SqliteFunctionParams<T, SqliteAggregateFunctionParamsScopeNullOpr<T>> {
 public:
  SqliteAggregateFunctionParamsScopeNullOpr(T& parent, std::string nullOpr, std::string fieldName,
                                            std::string fieldAlias)
      : SqliteFunctionParams<T, SqliteAggregateFunctionParamsScopeNullOpr<T>>(parent),
        m_nullOpr(std::move(nullOpr)),
        m_fieldName(std::move(fieldName)),
        m_fieldAlias(std::move(fieldAlias)) {
    // The returned text is dropped; the call is there for its name check, so a bad field fails
    // here and not when the right side is set. It reads the members because the parameters have
    // been moved from.
    fluent_detail::QualifiedField(m_fieldName, m_fieldAlias);
  }

  // Puts the stored field on the left and the setter's token on the right.
  // Sum().IfNull("price").SetExpr(0, "total") arrives with token 0 and sends up IFNULL(price, 0),
  // which the function object wraps to SUM(IFNULL(price, 0)) and adds to the list under the alias
  // total.
  void Apply(const std::string& token, const std::string& asAlias) {
    this->m_parent.ApplySqliteFunction(
        FluentSender::Function,
        m_nullOpr + "(" + Helper::ApplyFieldAlias(m_fieldName, m_fieldAlias) + ", " + token + ")", asAlias);
  }

 private:
  std::string m_nullOpr;
  std::string m_fieldName;
  std::string m_fieldAlias;
};

// One function item of a select list: the caller gives the argument with one setter (directly or
// inside IFNULL/NULLIF), which adds "NAME(argument, values...)" to the list. Single use: a second
// setter throws std::logic_error "This method is already used."; End without a setter adds nothing.
template <typename T>
class SqliteAggregateFunctionParams : public SqliteFunctionParams<T, SqliteAggregateFunctionParams<T>> {
 public:
  SqliteAggregateFunctionParams(T& parent, std::string aggregateFunction, std::vector<SqliteValue> functionParams = {},
                                std::optional<std::string> format = std::nullopt)
      : SqliteFunctionParams<T, SqliteAggregateFunctionParams<T>>(parent),
        m_aggregateFunction(std::move(aggregateFunction)),
        m_functionParams(std::move(functionParams)),
        m_format(std::move(format)) {}

  SqliteAggregateFunctionParamsScopeNullOpr<SqliteAggregateFunctionParams> IfNull(
      const std::string& leftValueFieldName) {
    return {*this, "IFNULL", leftValueFieldName, {}};
  }
  SqliteAggregateFunctionParamsScopeNullOpr<SqliteAggregateFunctionParams> IfNull(
      const std::string& leftValueFieldAlias, const std::string& leftValueFieldName) {
    return {*this, "IFNULL", leftValueFieldName, leftValueFieldAlias};
  }
  SqliteAggregateFunctionParamsScopeNullOpr<SqliteAggregateFunctionParams> NullIf(
      const std::string& leftValueFieldName) {
    return {*this, "NULLIF", leftValueFieldName, {}};
  }
  SqliteAggregateFunctionParamsScopeNullOpr<SqliteAggregateFunctionParams> NullIf(
      const std::string& leftValueFieldAlias, const std::string& leftValueFieldName) {
    return {*this, "NULLIF", leftValueFieldName, leftValueFieldAlias};
  }

  T& End() { return this->m_parent; }

  void Apply(const std::string& token, const std::string& asAlias) {
    ApplySqliteFunction(FluentSender::Function, token, asAlias);
  }

  // Strftime("%Y", {"utc"}).SetField("created", "y") gives STRFTIME('%Y', created, 'utc'): the
  // format precedes the argument and the modifiers follow it. With an empty name, as Expr passes,
  // the argument goes up unwrapped and format and values are ignored.
  void ApplySqliteFunction(FluentSender /*sender*/, const std::string& token, const std::string& asAlias) {
    if (m_isUsed) throw std::logic_error("This method is already used.");
    std::string text = token;
    if (!m_aggregateFunction.empty()) {
      text = m_aggregateFunction + "(";
      if (m_format) text += Helper::ApplyLiteral(*m_format) + ", ";
      text += token;
      for (const auto& value : m_functionParams) text += ", " + Helper::ApplyLiteral(value);
      text += ")";
    }
    this->m_parent.ApplySqliteFunction(FluentSender::Function, text, asAlias);
    // Set after the parent has taken the text, so if the parent throws, this object can still be
    // used.
    m_isUsed = true;
  }

 private:
  std::string m_aggregateFunction;
  bool m_isUsed = false;
  std::vector<SqliteValue> m_functionParams;
  // STRFTIME's format, written before the argument.
  std::optional<std::string> m_format;
};

// CASE field WHEN v THEN r ... [ELSE e] END, with the values of type TValue written as literals.
template <typename T1, typename T2>
class SelectCaseWhenThen {
 public:
  SelectCaseWhenThen(T1& parent, std::string fieldName, std::string fieldAlias, std::string asAlias)
      : m_parent(parent),
        m_fieldName(std::move(fieldName)),
        m_fieldAlias(std::move(fieldAlias)),
        m_asAlias(std::move(asAlias)) {
    fluent_detail::QualifiedField(m_fieldName, m_fieldAlias);
    RequireSqliteAlias(m_asAlias);
  }

  // Compared value and result share the type T2, so one CASE cannot turn a number into text.
  // Branches keep call order and SQL takes the first match, so for a value given twice the earlier
  // THEN wins.
  SelectCaseWhenThen& When(const T2& value, const T2& thenValue) {
    m_whenTokens.push_back("WHEN " + Helper::ApplyLiteral(value) + " THEN " + Helper::ApplyLiteral(thenValue));
    return *this;
  }
  // Also finishes the CASE: what comes back is the parent, so no When or End of this object
  // follows.
  T1& Else(const T2& value) {
    m_elseToken = " ELSE " + Helper::ApplyLiteral(value);
    return Complete();
  }
  // Without ELSE, SQL yields NULL for a row that matches no WHEN.
  T1& End() { return Complete(); }

 private:
  // Case<std::int32_t>("state", "rank").When(1, 10).When(2, 20).Else(0) gives CASE state WHEN 1
  // THEN 10 WHEN 2 THEN 20 ELSE 0 END under the alias rank. m_elseToken brings its own leading
  // space and is empty after End, so the spacing is right either way.
  T1& Complete() {
    std::string text = "CASE " + Helper::ApplyFieldAlias(m_fieldName, m_fieldAlias);
    for (const auto& when : m_whenTokens) text += " " + when;
    text += m_elseToken + " END";
    m_parent.ApplyCaseWhenThen(FluentSender::CaseWhenThen, text, m_asAlias);
    return m_parent;
  }

  T1& m_parent;
  std::string m_fieldName;
  std::string m_fieldAlias;
  std::string m_asAlias;
  std::vector<std::string> m_whenTokens;
  std::string m_elseToken;
};

// The select list: End reports its items, in order, to the query builder.
template <typename T>
class SelectFields {
 public:
  using Function = SqliteAggregateFunctionParams<SelectFields>;

  explicit SelectFields(T& parent) : m_parent(parent) {}

  // In the two-string forms the first is the field and the second the alias of the result. The
  // form without arguments returns a function object, for an argument that is IFNULL, NULLIF or a
  // literal.
  SelectFields& Count(const std::string& fieldName, const std::string& asAlias) {
    return Call("COUNT", {}, fieldName, asAlias);
  }
  SelectFields& Count(const std::string& fieldAlias, const std::string& fieldName, const std::string& asAlias) {
    return Call("COUNT", fieldAlias, fieldName, asAlias);
  }
  Function Count() { return Function(*this, "COUNT"); }
  SelectFields& Sum(const std::string& fieldName, const std::string& asAlias) {
    return Call("SUM", {}, fieldName, asAlias);
  }
  SelectFields& Sum(const std::string& fieldAlias, const std::string& fieldName, const std::string& asAlias) {
    return Call("SUM", fieldAlias, fieldName, asAlias);
  }
  Function Sum() { return Function(*this, "SUM"); }
  // SQL reads DISTINCT as a keyword for the whole row and the parentheses as plain grouping. So
  // this must be the first item of the entire select list, and it drops duplicates over all
  // selected columns, not over this field alone.
  SelectFields& Distinct(const std::string& fieldName, const std::string& asAlias) {
    return Call("DISTINCT", {}, fieldName, asAlias);
  }
  SelectFields& Distinct(const std::string& fieldAlias, const std::string& fieldName, const std::string& asAlias) {
    return Call("DISTINCT", fieldAlias, fieldName, asAlias);
  }
  Function Distinct() { return Function(*this, "DISTINCT"); }
  SelectFields& Avg(const std::string& fieldName, const std::string& asAlias) {
    return Call("AVG", {}, fieldName, asAlias);
  }
  SelectFields& Avg(const std::string& fieldAlias, const std::string& fieldName, const std::string& asAlias) {
    return Call("AVG", fieldAlias, fieldName, asAlias);
  }
  Function Avg() { return Function(*this, "AVG"); }
  SelectFields& Max(const std::string& fieldName, const std::string& asAlias) {
    return Call("MAX", {}, fieldName, asAlias);
  }
  SelectFields& Max(const std::string& fieldAlias, const std::string& fieldName, const std::string& asAlias) {
    return Call("MAX", fieldAlias, fieldName, asAlias);
  }
  Function Max() { return Function(*this, "MAX"); }
  SelectFields& Min(const std::string& fieldName, const std::string& asAlias) {
    return Call("MIN", {}, fieldName, asAlias);
  }
  SelectFields& Min(const std::string& fieldAlias, const std::string& fieldName, const std::string& asAlias) {
    return Call("MIN", fieldAlias, fieldName, asAlias);
  }
  Function Min() { return Function(*this, "MIN"); }

  // GROUP_CONCAT(field[, 'separator']).
  SelectFields& GroupConcat(const std::string& fieldName, const std::string& separator, const std::string& asAlias) {
    return GroupConcat({}, fieldName, separator, asAlias);
  }
  SelectFields& GroupConcat(const std::string& fieldAlias, const std::string& fieldName, const std::string& separator,
                            const std::string& asAlias) {
    std::string item = "GROUP_CONCAT(" + fluent_detail::QualifiedField(fieldName, fieldAlias);
    // An empty separator leaves the second argument out, and SQLite then joins with its default
    // comma.
    if (!separator.empty()) item += ", " + Helper::ApplyLiteral(separator);
    return Add(item + ")", asAlias);
  }
  // The single string is the separator, not a field. It is written even when empty:
  // GroupConcat("") gives GROUP_CONCAT(field, ''), which puts nothing between the values, unlike
  // the field forms above.
  Function GroupConcat(const std::string& separator) { return Function(*this, "GROUP_CONCAT", {separator}); }

  // SQLite counts characters from 1: Substr(1, 3).SetField("code", "prefix") gives SUBSTR(code, 1,
  // 3), the first three characters.
  Function Substr(std::int32_t start, std::int32_t length) { return Function(*this, "SUBSTR", {start, length}); }
  // chars is a set, not a word: "ab" strips any run of a and b from both ends. An empty string
  // strips nothing, while TRIM without a second argument would strip spaces.
  Function Trim(const std::string& chars) { return Function(*this, "TRIM", {chars}); }
  Function Ltrim(const std::string& chars) { return Function(*this, "LTRIM", {chars}); }
  Function Rtrim(const std::string& chars) { return Function(*this, "RTRIM", {chars}); }
  Function Length() { return Function(*this, "LENGTH"); }
  Function Replace(const std::string& pattern, const std::string& replacement) {
    return Function(*this, "REPLACE", {pattern, replacement});
  }
  Function Upper() { return Function(*this, "UPPER"); }
  Function Lower() { return Function(*this, "LOWER"); }
  Function Instr(const std::string& substr) { return Function(*this, "INSTR", {substr}); }
  // The expressions are written as text literals, so a column name passed here becomes plain text.
  // SQLite's COALESCE needs two arguments or more, so the list must have at least one entry.
  Function Coalesce(const std::vector<std::string>& expressions) {
    return Function(*this, "COALESCE", Values(expressions));
  }
  // rightExpression is a text literal too. For a number on the right use
  // Expr().IfNull("price").SetExpr(0, "p"), which gives IFNULL(price, 0).
  Function IfNull(const std::string& rightExpression) { return Function(*this, "IFNULL", {rightExpression}); }
  Function NullIf(const std::string& rightExpression) { return Function(*this, "NULLIF", {rightExpression}); }
  // SQLite applies modifiers from left to right, so their order matters: {"start of month", "+1
  // month"} goes to the first of the month and then one month on.
  Function Date(const std::vector<std::string>& modifiers = {}) { return Function(*this, "DATE", Values(modifiers)); }
  Function Time(const std::vector<std::string>& modifiers = {}) { return Function(*this, "TIME", Values(modifiers)); }
  Function DateTime(const std::vector<std::string>& modifiers = {}) {
    return Function(*this, "DATETIME", Values(modifiers));
  }
  Function Strftime(const std::string& format, const std::vector<std::string>& modifiers = {}) {
    return Function(*this, "STRFTIME", Values(modifiers), format);
  }
  // With no argument SQLite takes the current time, so there is no field to set and the item is
  // added at once.
  SelectFields& JulianDay(const std::string& asAlias) { return Add("JulianDay()", asAlias); }
  Function Abs() { return Function(*this, "Abs"); }
  SelectFields& Random(const std::string& asAlias) { return Add("Random()", asAlias); }
  Function Round(std::int32_t precision) { return Function(*this, "Round", {precision}); }

  // Each name qualified by the alias, without AS.
  SelectFields& Batch(const std::string& fieldAlias, const std::vector<std::string>& fieldNames) {
    // Pushed directly and not through Add, because these items have no alias.
    for (const auto& name : fieldNames) m_tokens.push_back(fluent_detail::QualifiedField(name, fieldAlias));
    return *this;
  }

  // TValue cannot be deduced from the names, so the caller writes it, as in
  // Case<std::string>("kind", "label"); it types compared values and results alike.
  template <typename TValue>
  SelectCaseWhenThen<SelectFields, TValue> Case(const std::string& fieldAlias, const std::string& fieldName,
                                                const std::string& asAlias) {
    return SelectCaseWhenThen<SelectFields, TValue>(*this, fieldName, fieldAlias, asAlias);
  }
  template <typename TValue>
  SelectCaseWhenThen<SelectFields, TValue> Case(const std::string& fieldName, const std::string& asAlias) {
    return SelectCaseWhenThen<SelectFields, TValue>(*this, fieldName, {}, asAlias);
  }

  SelectFields& Field(const std::string& fieldName, const std::string& asAlias = {}) {
    return Add(fluent_detail::QualifiedField(fieldName, {}), asAlias);
  }
  SelectFields& Field(const std::string& fieldAlias, const std::string& fieldName, const std::string& asAlias) {
    return Add(fluent_detail::QualifiedField(fieldName, fieldAlias), asAlias);
  }
  // The argument alone: a field, or IFNULL/NULLIF of a field.
  Function Expr() { return Function(*this, ""); }

  // Items reach the parent only here. They also stay in m_tokens, so a second End on the same
  // object would report them again; call it once.
  T& End() {
    m_parent.ApplySelectFields(FluentSender::SelectFields, m_tokens);
    return m_parent;
  }
  // The parent, without reporting.
  T& Parent() { return m_parent; }

  void ApplyCaseWhenThen(FluentSender /*sender*/, const std::string& token, const std::string& asAlias) {
    Add(token, asAlias);
  }
  void ApplySqliteFunction(FluentSender /*sender*/, const std::string& token, const std::string& asAlias) {
    Add(token, asAlias);
  }

 private:
  // Each string becomes a text value, so it is written as a quoted literal even when it looks like
  // a number.
  static std::vector<SqliteValue> Values(const std::vector<std::string>& texts) {
    return std::vector<SqliteValue>(texts.begin(), texts.end());
  }

  SelectFields& Call(const char* function, const std::string& fieldAlias, const std::string& fieldName,
                     const std::string& asAlias) {
    return Add(std::string(function) + "(" + fluent_detail::QualifiedField(fieldName, fieldAlias) + ")", asAlias);
  }

  // Items other than those of Batch pass through here, where the alias is checked and attached.
  SelectFields& Add(const std::string& item, const std::string& asAlias) {
    m_tokens.push_back(fluent_detail::WithAlias(item, asAlias));
    return *this;
  }

  T& m_parent;
  std::vector<std::string> m_tokens;
};

// ORDER BY items: End reports them joined by ", ".
template <typename T>
class SelectOrderBy {
 public:
  explicit SelectOrderBy(T& parent) : m_parent(parent) {}

  SelectOrderBy& Asc(const std::string& fieldName) {
    return Add(fluent_detail::QualifiedField(fieldName, {}) + " ASC");
  }
  // ORDER BY has no AS, so two strings mean qualifier and field here, unlike Field(fieldName,
  // asAlias) in the select list.
  SelectOrderBy& Asc(const std::string& fieldAlias, const std::string& fieldName) {
    return Add(fluent_detail::QualifiedField(fieldName, fieldAlias) + " ASC");
  }
  SelectOrderBy& Desc(const std::string& fieldName) {
    return Add(fluent_detail::QualifiedField(fieldName, {}) + " DESC");
  }
  SelectOrderBy& Desc(const std::string& fieldAlias, const std::string& fieldName) {
    return Add(fluent_detail::QualifiedField(fieldName, fieldAlias) + " DESC");
  }
  SelectOrderBy& Random() { return Add("RANDOM()"); }

  // Asc("name").Desc("id") is reported as the one token "name ASC, id DESC", the first item
  // sorting first. With no items the token is empty, and SqliteQueryBuilder ignores it.
  T& End() {
    m_parent.ApplySelectOrderBy(FluentSender::SelectOrderBy, fluent_detail::Join(m_tokens, ", "));
    return m_parent;
  }

 private:
  SelectOrderBy& Add(std::string token) {
    m_tokens.push_back(std::move(token));
    return *this;
  }

  T& m_parent;
  std::vector<std::string> m_tokens;
};

// GROUP BY items: End reports them joined by ", ".
template <typename T>
class SelectGroupBy {
 public:
  explicit SelectGroupBy(T& parent) : m_parent(parent) {}

  SelectGroupBy& SetField(const std::string& fieldName) {
    m_tokens.push_back(fluent_detail::QualifiedField(fieldName, {}));
    return *this;
  }
  // The qualifier comes first, as in ORDER BY, since a grouping item has no alias of its own.
  SelectGroupBy& SetField(const std::string& fieldAlias, const std::string& fieldName) {
    m_tokens.push_back(fluent_detail::QualifiedField(fieldName, fieldAlias));
    return *this;
  }

  T& End() {
    m_parent.ApplySelectGroupBy(FluentSender::SelectGroupBy, fluent_detail::Join(m_tokens, ", "));
    return m_parent;
  }

 private:
  T& m_parent;
  std::vector<std::string> m_tokens;
};

}  // namespace ashvale
