#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DateTimeUtils.h"
#include "save/sqlite/Helper.h"
#include "save/sqlite/SqliteFluentTypes.h"
#include "save/sqlite/SqliteSafeText.h"

namespace ashvale {

// The fluent condition builder. A scope opened by a query builder's Where(), Having() or two-argument
// join collects expressions and groups, and its End hands the finished condition to the query
// builder. Each object holds its parent by reference and lives until the call that completes it,
// usually within one chained statement. Field, alias and table names are checked as plain
// identifiers and values are written as literals from their types (std::invalid_argument otherwise),
// so no text reaches the SQL unchecked.

namespace fluent_detail {

inline std::string QualifiedField(const std::string& fieldName, const std::string& fieldAlias) {
  RequireSqliteIdentifier(fieldName, "column");
  RequireSqliteAlias(fieldAlias);
  return Helper::ApplyFieldAlias(fieldName, fieldAlias);
}

// A value type that has a literal rendering in a comparison list or range.
template <typename V>
concept LiteralValue = std::is_same_v<V, std::string> || std::is_same_v<V, std::int32_t> || std::is_same_v<V, float> ||
    std::is_same_v<V, double> || std::is_same_v<V, UtcDateTime>;

}  // namespace fluent_detail

// One field compared with a value, a list, a pattern, a range, another field or a sub-query. The
// comparison completes the expression, reports its text to the parent and returns the parent.
// Plain expressions report through ApplyExpr, conditional ones through ApplyConditionalExpr and
// HAVING ones through ApplyHavingExpr, wrapping the field in their aggregate function if any.
template <typename T, ExprMode Mode>
class BasicExpr {
 public:
  BasicExpr(T& parent, std::string fieldName, std::string fieldAlias = {}, std::string commandName = {})
      : m_parent(parent),
        m_fieldName(std::move(fieldName)),
        m_fieldAlias(std::move(fieldAlias)),
        m_commandName(std::move(commandName)) {
    fluent_detail::QualifiedField(m_fieldName, m_fieldAlias);
  }

  BasicExpr& Not() {
    m_notToken = true;
    return *this;
  }
  BasicExpr& EqualsOr() {
    m_equalsOr = true;
    return *this;
  }

  T& Equals(std::string_view value) { return Compare(EqualsOperator(), Helper::ApplyLiteral(value)); }
  T& Equals(const char* value) { return Equals(std::string_view(value)); }
  T& Equals(const std::string& value) { return Equals(std::string_view(value)); }
  T& Equals(std::int32_t value) { return Compare(EqualsOperator(), Helper::ApplyLiteral(value)); }
  T& Equals(float value) { return Compare(EqualsOperator(), Helper::ApplyLiteral(value)); }
  T& Equals(double value) { return Compare(EqualsOperator(), Helper::ApplyLiteral(value)); }
  T& Equals(bool value) { return Compare(EqualsOperator(), Helper::ApplyLiteral(value)); }
  T& Equals(UtcDateTime value) { return Compare(EqualsOperator(), Helper::ApplyLiteral(value)); }

  T& GreaterThan(std::int32_t value) { return Compare(GreaterOperator(), Helper::ApplyLiteral(value)); }
  T& GreaterThan(float value) { return Compare(GreaterOperator(), Helper::ApplyLiteral(value)); }
  T& GreaterThan(double value) { return Compare(GreaterOperator(), Helper::ApplyLiteral(value)); }
  T& GreaterThan(UtcDateTime value) { return Compare(GreaterOperator(), Helper::ApplyLiteral(value)); }
  T& LowerThan(std::int32_t value) { return Compare(LowerOperator(), Helper::ApplyLiteral(value)); }
  T& LowerThan(float value) { return Compare(LowerOperator(), Helper::ApplyLiteral(value)); }
  T& LowerThan(double value) { return Compare(LowerOperator(), Helper::ApplyLiteral(value)); }
  T& LowerThan(UtcDateTime value) { return Compare(LowerOperator(), Helper::ApplyLiteral(value)); }

  // The other field, qualified by its alias, not quoted.
  T& Equals(const std::string& fieldAlias, const std::string& fieldName) {
    return Compare(EqualsOperator(), fluent_detail::QualifiedField(fieldName, fieldAlias));
  }
  T& GreaterThan(const std::string& fieldAlias, const std::string& fieldName) {
    return Compare(GreaterOperator(), fluent_detail::QualifiedField(fieldName, fieldAlias));
  }
  T& LowerThan(const std::string& fieldAlias, const std::string& fieldName) {
    return Compare(LowerOperator(), fluent_detail::QualifiedField(fieldName, fieldAlias));
  }

  // field [NOT] IN (v1, v2, ...); an empty list gives "()".
  template <fluent_detail::LiteralValue V>
  T& In(const std::vector<V>& values) {
    return Compare(NotPrefix() + "IN", "(" + fluent_detail::Join(Helper::ApplyLiteralList(values), ", ") + ")");
  }
  template <typename V>
  T& In(std::initializer_list<V> values) {
    if constexpr (std::is_same_v<V, const char*>) {
      return In(std::vector<std::string>(values.begin(), values.end()));
    } else {
      return In(std::vector<V>(values));
    }
  }
  // field [NOT] IN (sub-query): the sub-query reports to this expression's parent when it ends.
  SqliteSubQueryBuilder<T> In() {
    return SqliteSubQueryBuilder<T>(m_parent, NotPrefix() + "IN", m_fieldName, m_fieldAlias);
  }

  T& Like(std::string_view wildcard) { return Compare(NotPrefix() + "LIKE", Helper::ApplyLiteral(wildcard)); }
  T& Glob(std::string_view unixWildcard) { return Compare(NotPrefix() + "GLOB", Helper::ApplyLiteral(unixWildcard)); }

  template <fluent_detail::LiteralValue V>
  requires(!std::is_same_v<V, std::string>) T& Between(const V& from, const V& to) {
    return Compare(NotPrefix() + "BETWEEN", Helper::ApplyLiteral(from) + " AND " + Helper::ApplyLiteral(to));
  }

  // field IS [NOT] NULL; a HAVING expression does not wrap the field here.
  T& EqualsToNull() requires(Mode != ExprMode::Plain) {
    ApplyToken(FieldPart() + " IS " + (m_notToken ? "NOT " : "") + "NULL");
    return m_parent;
  }

  // Sub-queries opened by In() report to the parent directly, so this is never reached.
  void ApplySubSelect(FluentSender /*sender*/, const std::string& /*query*/) {}

 private:
  std::string FieldPart() const { return Helper::ApplyFieldAlias(m_fieldName, m_fieldAlias); }

  std::string NotPrefix() const { return m_notToken ? "NOT " : ""; }

  const char* EqualsOperator() const { return m_notToken ? "!=" : "="; }
  const char* GreaterOperator() const {
    if (m_notToken) return m_equalsOr ? "<" : "<=";
    return m_equalsOr ? ">=" : ">";
  }
  const char* LowerOperator() const {
    if (m_notToken) return m_equalsOr ? ">" : ">=";
    return m_equalsOr ? "<=" : "<";
  }

  T& Compare(const std::string& op, const std::string& value) {
    ApplyPartialToken(FieldPart(), op + " " + value);
    return m_parent;
  }

  void ApplyPartialToken(const std::string& valuePart, const std::string& rest) {
    if (Mode == ExprMode::Having && !m_commandName.empty()) {
      ApplyToken(m_commandName + "(" + valuePart + ") " + rest);
    } else {
      ApplyToken(valuePart + " " + rest);
    }
  }

  void ApplyToken(const std::string& token) {
    if constexpr (Mode == ExprMode::Plain) {
      m_parent.ApplyExpr(FluentSender::Expr, token);
    } else if constexpr (Mode == ExprMode::Conditional) {
      m_parent.ApplyConditionalExpr(FluentSender::ConditionalExpr, token);
    } else {
      m_parent.ApplyHavingExpr(FluentSender::HavingExpr, token);
    }
  }

  T& m_parent;
  std::string m_fieldName;
  std::string m_fieldAlias;
  std::string m_commandName;
  bool m_notToken = false;
  bool m_equalsOr = false;
};

// A condition scope: WHERE (Where), HAVING (Having, with the aggregate expressions) or a join's ON
// condition (Join). Its texts are joined with blanks; End reports them and returns the parent.
template <typename T, ScopeMode Mode>
class BasicConditionalExprScope {
  static constexpr ExprMode kExprMode = Mode == ScopeMode::Having ? ExprMode::Having : ExprMode::Conditional;
  static constexpr ScopeMode kNestedMode = Mode == ScopeMode::Having ? ScopeMode::Having : ScopeMode::Where;

 public:
  using Self = BasicConditionalExprScope;

  explicit BasicConditionalExprScope(T& parent) requires(Mode != ScopeMode::Join) : m_parent(parent) {}
  BasicConditionalExprScope(T& parent, std::string joinOpr, std::string tableName,
                            std::string tableAlias) requires(Mode == ScopeMode::Join)
      : m_parent(parent),
        m_tableName(std::move(tableName)),
        m_tableAlias(std::move(tableAlias)),
        m_joinOpr(std::move(joinOpr)) {
    RequireSqliteIdentifier(m_tableName, "table");
    RequireSqliteAlias(m_tableAlias);
  }

  // Each text is one checked condition (SqliteSafeText.h); "AND x AND y", also as the first text.
  Self& And(const std::vector<std::string>& expressions) { return AppendTexts("AND", expressions); }
  Self& Or(const std::vector<std::string>& expressions) { return AppendTexts("OR", expressions); }
  // A group whose conditions join this scope's chain with its own connector, without parentheses.
  BasicConditionalExprInnerScope<Self, kExprMode> And() {
    return BasicConditionalExprInnerScope<Self, kExprMode>(*this, "AND");
  }
  BasicConditionalExprInnerScope<Self, kExprMode> Or() {
    return BasicConditionalExprInnerScope<Self, kExprMode>(*this, "OR");
  }

  BasicExpr<Self, kExprMode> Expr(const std::string& fieldName) { return BasicExpr<Self, kExprMode>(*this, fieldName); }
  BasicExpr<Self, kExprMode> Expr(const std::string& fieldAlias, const std::string& fieldName) {
    return BasicExpr<Self, kExprMode>(*this, fieldName, fieldAlias);
  }

  // HAVING aggregates: COUNT(field) > 5 and the like.
  HavingExpr<Self> Count(const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, {}, "COUNT");
  }
  HavingExpr<Self> Count(const std::string& fieldAlias,
                         const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, fieldAlias, "COUNT");
  }
  HavingExpr<Self> Sum(const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, {}, "SUM");
  }
  HavingExpr<Self> Sum(const std::string& fieldAlias,
                       const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, fieldAlias, "SUM");
  }
  HavingExpr<Self> Avg(const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, {}, "AVG");
  }
  HavingExpr<Self> Avg(const std::string& fieldAlias,
                       const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, fieldAlias, "AVG");
  }
  HavingExpr<Self> Max(const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, {}, "MAX");
  }
  HavingExpr<Self> Max(const std::string& fieldAlias,
                       const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, fieldAlias, "MAX");
  }
  HavingExpr<Self> Min(const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, {}, "MIN");
  }
  HavingExpr<Self> Min(const std::string& fieldAlias,
                       const std::string& fieldName) requires(Mode == ScopeMode::Having) {
    return HavingExpr<Self>(*this, fieldName, fieldAlias, "MIN");
  }

  // A nested group, placed in this scope as "AND (...)": the only way to write parentheses.
  BasicConditionalExprScope<Self, kNestedMode> Batch() { return BasicConditionalExprScope<Self, kNestedMode>(*this); }
  // EXISTS (sub-query).
  SqliteSubQueryBuilder<Self> Exists() { return SqliteSubQueryBuilder<Self>(*this, "EXISTS", {}, {}); }

  // Reports the texts joined with blanks (a join scope: the whole join clause) and returns the parent.
  T& End() {
    const std::string text = fluent_detail::Join(m_tokens, " ");
    if constexpr (Mode == ScopeMode::Join) {
      m_parent.ApplyJoinOrSubQueryExpr(FluentSender::JoinScope, m_joinOpr + " " +
                                                                    Helper::ApplyTableAlias(m_tableName, m_tableAlias) +
                                                                    " ON (" + Helper::LeftLogicalOprTrim(text) + ") ");
    } else if constexpr (Mode == ScopeMode::Having) {
      m_parent.ApplyHavingExpr(FluentSender::HavingScope, text);
    } else {
      m_parent.ApplyConditionalExpr(FluentSender::ConditionalScope, text);
    }
    return m_parent;
  }

  // Reports of this scope's expressions, nested groups and AND/OR groups.
  void ApplyConditionalExpr(FluentSender sender, const std::string& token) { Receive(sender, token); }
  void ApplyHavingExpr(FluentSender sender, const std::string& token) requires(Mode == ScopeMode::Having) {
    Receive(sender, token);
  }
  void ApplyExpr(FluentSender /*sender*/, const std::string& /*token*/) {}
  void ApplySubSelect(FluentSender /*sender*/, const std::string& query) { m_tokens.push_back("AND " + query); }

 private:
  Self& AppendTexts(const char* opr, const std::vector<std::string>& expressions) {
    for (const auto& expression : expressions) RequireSqliteCondition(expression, "a condition text");
    const std::string separator = std::string(" ") + opr + " ";
    m_tokens.push_back(std::string(opr) + " " + fluent_detail::Join(expressions, separator.c_str()));
    return *this;
  }

  void Receive(FluentSender sender, const std::string& token) {
    if (sender == FluentSender::ConditionalExpr || sender == FluentSender::HavingExpr) {
      m_tokens.push_back(m_tokens.empty() ? token : "AND " + token);
    } else if (sender == FluentSender::ConditionalScope || sender == FluentSender::HavingScope) {
      // An empty nested group adds nothing rather than "AND ()".
      const std::string inner = Helper::LeftLogicalOprTrim(token);
      if (!inner.empty()) m_tokens.push_back("AND (" + inner + ")");
    } else {
      m_tokens.push_back(token);
    }
  }

  T& m_parent;
  std::vector<std::string> m_tokens;
  std::string m_tableName;
  std::string m_tableAlias;
  std::string m_joinOpr;
};

// An AND or OR group: its conditions joined by the operator, with the operator in front, added to
// the parent's chain as delivered. A HAVING group takes only HAVING reports.
template <typename T, ExprMode Mode>
class BasicConditionalExprInnerScope {
 public:
  using Self = BasicConditionalExprInnerScope;

  BasicConditionalExprInnerScope(T& parent, std::string groupOpr) : m_parent(parent), m_groupOpr(std::move(groupOpr)) {}

  BasicExpr<Self, Mode> Expr(const std::string& fieldName) { return BasicExpr<Self, Mode>(*this, fieldName); }
  BasicExpr<Self, Mode> Expr(const std::string& fieldAlias, const std::string& fieldName) {
    return BasicExpr<Self, Mode>(*this, fieldName, fieldAlias);
  }

  T& End() {
    const std::string separator = " " + m_groupOpr + " ";
    Apply(m_groupOpr + " " + fluent_detail::Join(m_tokens, separator.c_str()));
    return m_parent;
  }

  void ApplyConditionalExpr(FluentSender /*sender*/, const std::string& token) {
    if constexpr (Mode != ExprMode::Having) m_tokens.push_back(token);
  }
  void ApplyHavingExpr(FluentSender /*sender*/, const std::string& token) {
    if constexpr (Mode == ExprMode::Having) m_tokens.push_back(token);
  }
  void ApplyExpr(FluentSender /*sender*/, const std::string& /*token*/) {}
  void ApplySubSelect(FluentSender /*sender*/, const std::string& query) { m_tokens.push_back(query); }

 private:
  void Apply(const std::string& token) {
    if constexpr (Mode == ExprMode::Having) {
      m_parent.ApplyHavingExpr(FluentSender::HavingInnerScope, token);
    } else {
      m_parent.ApplyConditionalExpr(FluentSender::InnerScope, token);
    }
  }

  T& m_parent;
  std::string m_groupOpr;
  std::vector<std::string> m_tokens;
};

// A scope for one plain expression: the last report wins and End hands it to the parent.
template <typename T>
class ExprScope {
 public:
  explicit ExprScope(T& parent) : m_parent(parent) {}

  ashvale::Expr<ExprScope> Expr(const std::string& fieldName) { return ashvale::Expr<ExprScope>(*this, fieldName); }
  ashvale::Expr<ExprScope> Expr(const std::string& fieldAlias, const std::string& fieldName) {
    return ashvale::Expr<ExprScope>(*this, fieldName, fieldAlias);
  }
  T& End() {
    m_parent.ApplyExpr(FluentSender::ExprScope, m_scopeToken);
    return m_parent;
  }

  void ApplyExpr(FluentSender /*sender*/, const std::string& token) { m_scopeToken = token; }
  void ApplySubSelect(FluentSender /*sender*/, const std::string& query) { m_scopeToken = query; }

 private:
  T& m_parent;
  std::string m_scopeToken;
};

}  // namespace ashvale
