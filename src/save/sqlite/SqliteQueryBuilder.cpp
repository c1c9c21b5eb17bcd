/*
 * Assembles a SELECT from pieces collected in whatever call order and writes them in SQL clause
 * order in GetCommandText. Each clause has its own token vector. Direct calls check names and
 * conditions and append to it, while other overloads return a fluent object that calls back an
 * Apply method with finished text, which is taken without a further check. Combine attaches one
 * more query, whose text and parameters follow this builder's own. Conditions are text, so a value
 * can go in as a placeholder with a matching Bind.
 */
#include "save/sqlite/SqliteQueryBuilder.h"

#include <stdexcept>
#include <utility>

#include "save/sqlite/Helper.h"
#include "save/sqlite/SqliteFluent.h"
#include "save/sqlite/SqliteSafeText.h"

namespace ashvale {

namespace {

void RequireIdentifier(const std::string& name, const char* what) {
  RequireSqliteIdentifier(name, what);
}

void RequireAlias(const std::string& alias) {
  RequireSqliteAlias(alias);
}

// rfind with position 0 tests only the beginning of the text. The space after the word matters:
// ORIGIN = 1 must not count as starting with OR. Lower-case connectors are not recognised.
bool StartsWithConnector(const std::string& token) {
  return token.rfind("AND ", 0) == 0 || token.rfind("OR ", 0) == 0;
}

std::string Join(const std::vector<std::string>& tokens, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) text += separator;
    text += tokens[i];
  }
  return text;
}

}  // namespace

SqliteQueryBuilder::SqliteQueryBuilder() = default;

// Defined here, where SqliteCombineQueryBuilder is a complete type, which destroying the query
// owned by m_combineQuery needs.
SqliteQueryBuilder::~SqliteQueryBuilder() = default;

// A second call replaces the table of the first. Select must run before GetCommandText, or FROM is
// written without a table.
SqliteQueryBuilder& SqliteQueryBuilder::Select(const std::string& tableName, const std::string& asAlias) {
  RequireIdentifier(tableName, "table");
  RequireAlias(asAlias);
  m_selectTableToken = Helper::ApplyTableAlias(tableName, asAlias);
  return *this;
}

SqliteQueryBuilder& SqliteQueryBuilder::Fields(const std::vector<std::string>& fields) {
  // All items are checked before the first is stored, so a throw leaves the list as it was. Items
  // join those of earlier calls and of Fields().End(), in call order.
  for (const auto& field : fields) RequireSqliteSelectItem(field);
  m_fieldsTokens.insert(m_fieldsTokens.end(), fields.begin(), fields.end());
  return *this;
}

SelectFields<SqliteQueryBuilder> SqliteQueryBuilder::Fields() {
  return SelectFields<SqliteQueryBuilder>(*this);
}

// The checks run before the push, so a rejected join leaves nothing behind. The condition i.id =
// o.item is written as ON (i.id = o.item), and joins keep their call order.
void SqliteQueryBuilder::AddJoin(const std::string& joinLiteral, const std::string& tableName,
                                 const std::string& asAlias, const std::string& expression) {
  RequireIdentifier(tableName, "table");
  RequireAlias(asAlias);
  RequireSqliteCondition(expression, "a join condition");
  m_joinTokens.push_back(joinLiteral + " " + Helper::ApplyTableAlias(tableName, asAlias) + " ON (" + expression + ")");
}

SqliteQueryBuilder& SqliteQueryBuilder::LeftJoin(const std::string& tableName, const std::string& asAlias,
                                                 const std::string& expression) {
  AddJoin("LEFT JOIN", tableName, asAlias, expression);
  return *this;
}

// Without an expression the join opens as a scope, which gets the keyword and table now and
// reports the finished join through ApplyJoinOrSubQueryExpr.
JoinOrSubQueryExprScope<SqliteQueryBuilder> SqliteQueryBuilder::LeftJoin(const std::string& tableName,
                                                                         const std::string& asAlias) {
  return JoinOrSubQueryExprScope<SqliteQueryBuilder>(*this, "LEFT JOIN", tableName, asAlias);
}

SqliteQueryBuilder& SqliteQueryBuilder::RightJoin(const std::string& tableName, const std::string& asAlias,
                                                  const std::string& expression) {
  AddJoin("RIGHT JOIN", tableName, asAlias, expression);
  return *this;
}

JoinOrSubQueryExprScope<SqliteQueryBuilder> SqliteQueryBuilder::RightJoin(const std::string& tableName,
                                                                          const std::string& asAlias) {
  return JoinOrSubQueryExprScope<SqliteQueryBuilder>(*this, "RIGHT JOIN", tableName, asAlias);
}

SqliteQueryBuilder& SqliteQueryBuilder::InnerJoin(const std::string& tableName, const std::string& asAlias,
                                                  const std::string& expression) {
  AddJoin("INNER JOIN", tableName, asAlias, expression);
  return *this;
}

JoinOrSubQueryExprScope<SqliteQueryBuilder> SqliteQueryBuilder::InnerJoin(const std::string& tableName,
                                                                          const std::string& asAlias) {
  return JoinOrSubQueryExprScope<SqliteQueryBuilder>(*this, "INNER JOIN", tableName, asAlias);
}

// SQLite accepts ON after CROSS JOIN and filters as for an inner join, but keeps the tables in the
// written order instead of letting the planner swap them.
SqliteQueryBuilder& SqliteQueryBuilder::CrossJoin(const std::string& tableName, const std::string& asAlias,
                                                  const std::string& expression) {
  AddJoin("CROSS JOIN", tableName, asAlias, expression);
  return *this;
}

JoinOrSubQueryExprScope<SqliteQueryBuilder> SqliteQueryBuilder::CrossJoin(const std::string& tableName,
                                                                          const std::string& asAlias) {
  return JoinOrSubQueryExprScope<SqliteQueryBuilder>(*this, "CROSS JOIN", tableName, asAlias);
}

SqliteQueryBuilder& SqliteQueryBuilder::FullOuterJoin(const std::string& tableName, const std::string& asAlias,
                                                      const std::string& expression) {
  AddJoin("FULL OUTER JOIN", tableName, asAlias, expression);
  return *this;
}

JoinOrSubQueryExprScope<SqliteQueryBuilder> SqliteQueryBuilder::FullOuterJoin(const std::string& tableName,
                                                                              const std::string& asAlias) {
  return JoinOrSubQueryExprScope<SqliteQueryBuilder>(*this, "FULL OUTER JOIN", tableName, asAlias);
}

// All expressions are checked before any is stored. Each gets an AND, even the first: {"a = 1", "b
// = 2"} is stored as "AND a = 1" and "AND b = 2", and GetCommandText trims the leading connector.
// AND binds tighter than OR, so an expression with a top-level OR needs its own parentheses.
SqliteQueryBuilder& SqliteQueryBuilder::Where(const std::vector<std::string>& expressions) {
  for (const auto& expression : expressions) RequireSqliteCondition(expression, "a WHERE expression");
  for (const auto& expression : expressions) m_whereTokens.push_back("AND " + expression);
  return *this;
}

ConditionalExprScope<SqliteQueryBuilder> SqliteQueryBuilder::Where() {
  return ConditionalExprScope<SqliteQueryBuilder>(*this);
}

SqliteQueryBuilder& SqliteQueryBuilder::OrderBy(const std::string& fieldName, OrderType orderType) {
  RequireIdentifier(fieldName, "column");
  m_orderByTokens.push_back(fieldName + (orderType == OrderType::DESC ? " DESC" : " ASC"));
  return *this;
}

SqliteQueryBuilder& SqliteQueryBuilder::OrderBy(const std::string& fieldAlias, const std::string& fieldName,
                                                OrderType orderType) {
  RequireIdentifier(fieldName, "column");
  RequireAlias(fieldAlias);
  m_orderByTokens.push_back(Helper::ApplyFieldAlias(fieldName, fieldAlias) +
                            (orderType == OrderType::DESC ? " DESC" : " ASC"));
  return *this;
}

SelectOrderBy<SqliteQueryBuilder> SqliteQueryBuilder::OrderBy() {
  return SelectOrderBy<SqliteQueryBuilder>(*this);
}

SqliteQueryBuilder& SqliteQueryBuilder::GroupBy(const std::string& fieldName) {
  RequireIdentifier(fieldName, "column");
  m_groupByTokens.push_back(fieldName);
  return *this;
}

SqliteQueryBuilder& SqliteQueryBuilder::GroupBy(const std::string& fieldAlias, const std::string& fieldName) {
  RequireIdentifier(fieldName, "column");
  RequireAlias(fieldAlias);
  m_groupByTokens.push_back(Helper::ApplyFieldAlias(fieldName, fieldAlias));
  return *this;
}

SelectGroupBy<SqliteQueryBuilder> SqliteQueryBuilder::GroupBy() {
  return SelectGroupBy<SqliteQueryBuilder>(*this);
}

SqliteQueryBuilder& SqliteQueryBuilder::Having(const std::vector<std::string>& expressions) {
  for (const auto& expression : expressions) RequireSqliteCondition(expression, "a HAVING expression");
  m_havingTokens.insert(m_havingTokens.end(), expressions.begin(), expressions.end());
  return *this;
}

HavingExprScope<SqliteQueryBuilder> SqliteQueryBuilder::Having() {
  return HavingExprScope<SqliteQueryBuilder>(*this);
}

// Even a first of 0 writes a LIMIT, and LIMIT 0 returns no rows; for a query without LIMIT, do not
// call this. A later call replaces both numbers.
SqliteQueryBuilder& SqliteQueryBuilder::Limit(int first, int skip) {
  m_limitFirst = first;
  m_limitSkip = skip;
  return *this;
}

// This builder owns the second query, so the returned reference is valid only while the builder
// lives. There is one slot, and a second call throws instead of silently replacing the first
// query.
SqliteCombineQueryBuilder& SqliteQueryBuilder::Combine(const char* keyword) {
  if (m_combineQuery != nullptr) throw std::logic_error("Cannot use combined Query second time.");
  m_combineQuery = std::make_unique<SqliteCombineQueryBuilder>(*this, keyword);
  return *m_combineQuery;
}

// UNION drops duplicate rows across the two results; UNION ALL below keeps them.
SqliteCombineQueryBuilder& SqliteQueryBuilder::Union() {
  return Combine("UNION");
}
SqliteCombineQueryBuilder& SqliteQueryBuilder::UnionAll() {
  return Combine("UNION ALL");
}
SqliteCombineQueryBuilder& SqliteQueryBuilder::Except() {
  return Combine("EXCEPT");
}
// Writes INTERSECT, which keeps the rows that both queries return.
SqliteCombineQueryBuilder& SqliteQueryBuilder::Intercept() {
  return Combine("INTERSECT");
}

// The name is checked as an identifier, so it is given without the @ that marks its placeholder in
// the condition text.
SqliteQueryBuilder& SqliteQueryBuilder::Bind(SqliteField parameter) {
  RequireIdentifier(parameter.name, "parameter");
  m_parameters.push_back(std::move(parameter));
  return *this;
}

void SqliteQueryBuilder::ApplySelectFields(FluentSender /*sender*/, const std::vector<std::string>& tokens) {
  // Items built by the select-list builder from checked names and literal values.
  m_fieldsTokens.insert(m_fieldsTokens.end(), tokens.begin(), tokens.end());
}

// An empty scope is dropped, for an empty token would make GetCommandText write WHERE with no
// condition after it. A token that starts with OR keeps it and joins the earlier conditions that
// way.
void SqliteQueryBuilder::ApplyConditionalExpr(FluentSender /*sender*/, const std::string& token) {
  // A second condition scope or one after Where(expressions) must still join with AND; the WHERE
  // text drops the first connector.
  if (token.empty()) return;
  m_whereTokens.push_back(StartsWithConnector(token) ? token : "AND " + token);
}

void SqliteQueryBuilder::ApplyJoinOrSubQueryExpr(FluentSender /*sender*/, const std::string& token) {
  m_joinTokens.push_back(token);
}

void SqliteQueryBuilder::ApplySelectGroupBy(FluentSender /*sender*/, const std::string& token) {
  if (!token.empty()) m_groupByTokens.push_back(token);
}

void SqliteQueryBuilder::ApplySelectOrderBy(FluentSender /*sender*/, const std::string& token) {
  if (!token.empty()) m_orderByTokens.push_back(token);
}

void SqliteQueryBuilder::ApplyHavingExpr(FluentSender /*sender*/, const std::string& token) {
  if (token.empty()) return;
  m_havingTokens.push_back(StartsWithConnector(token) ? token : "AND " + token);
}

void SqliteQueryBuilder::ApplySubSelect(FluentSender /*sender*/, const std::string& /*query*/) {
  throw std::logic_error("Sub-selects are supported only inside the fluent builder's scopes.");
}

// Only reads the tokens, so it can be called repeatedly. Select("items",
// "").Fields({"id"}).Where({"a = 1", "b = 2"}).Limit(10, 20) gives SELECT id FROM items WHERE a =
// 1 AND b = 2 LIMIT 10 OFFSET 20, spread over several lines.
std::string SqliteQueryBuilder::GetCommandText() const {
  std::string text = "SELECT ";
  text += m_fieldsTokens.empty() ? "* " : Join(m_fieldsTokens, ", ");
  text += "\nFROM " + m_selectTableToken;
  for (const auto& token : m_joinTokens) text += "\n" + token + " ";
  if (!m_whereTokens.empty()) text += "\nWHERE \n\t" + Helper::LeftLogicalOprTrim(Join(m_whereTokens, "\n\t")) + " ";
  if (!m_groupByTokens.empty()) text += "\nGROUP BY \n\t" + Join(m_groupByTokens, ", ") + "\n ";
  if (!m_havingTokens.empty()) {
    text += "\nHAVING \n\t" + Helper::LeftLogicalOprTrim(Join(m_havingTokens, "\n\t")) + " ";
  }
  if (!m_orderByTokens.empty()) text += "\nORDER BY \n\t" + Join(m_orderByTokens, ", ") + " ";
  if (m_limitFirst.has_value()) {
    // `first` is the row count and `skip` the offset, so the second number is written as OFFSET:
    // SQLite's "LIMIT a, b" would read a as the offset.
    text += "\nLIMIT " + std::to_string(*m_limitFirst);
    // A skip of 0 or less adds no OFFSET. With 10 and 20 the query returns rows 21 to 30.
    if (m_limitSkip.value_or(0) >= 1) text += " OFFSET " + std::to_string(*m_limitSkip);
  }
  text += "\n";
  // SQLite allows ORDER BY and LIMIT only after the last SELECT of a compound, so a builder that
  // has a combined query must not set them itself.
  if (m_combineQuery != nullptr) text += m_combineQuery->CombineKeyword() + "\n" + m_combineQuery->GetCommandText();
  text += "\n";
  return text;
}

// Own parameters come first, then those of the combined query, and duplicates are kept. SQLite
// treats one name as one parameter across the whole statement, so both halves must mean the same
// value by it.
std::vector<SqliteField> SqliteQueryBuilder::GetCommandParameters() const {
  std::vector<SqliteField> parameters = m_parameters;
  if (m_combineQuery != nullptr) {
    for (auto& parameter : m_combineQuery->GetCommandParameters()) parameters.push_back(std::move(parameter));
  }
  return parameters;
}

}  // namespace ashvale
