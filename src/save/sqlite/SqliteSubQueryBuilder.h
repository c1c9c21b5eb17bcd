#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "save/sqlite/SqliteFluentTypes.h"
#include "save/sqlite/SqliteQueryBuilder.h"
#include "save/sqlite/SqliteSafeText.h"

namespace ashvale {

// A complete query used inside a condition: "field IN (...)" opened by an expression's In(), or
// "EXISTS (...)" opened by a scope's Exists(). End reports the text to the scope and returns it.
template <typename T>
class SqliteSubQueryBuilder : public SqliteQueryBuilderOf<SqliteSubQueryBuilder<T>> {
 public:
  // keyword: "IN", "NOT IN" or "EXISTS"; no field for EXISTS.
  SqliteSubQueryBuilder(T& parent, std::string keyword, std::string fieldName, std::string fieldAlias)
      : m_parent(parent),
        m_fieldName(std::move(fieldName)),
        m_fieldAlias(std::move(fieldAlias)),
        m_keyword(std::move(keyword)) {
    if (!m_fieldName.empty()) RequireSqliteIdentifier(m_fieldName, "column");
    RequireSqliteAlias(m_fieldAlias);
  }

  const std::string& Keyword() const { return m_keyword; }

  // The sub-query's text becomes part of the parent's condition, so placeholders it uses are bound
  // on the outer query: one bound here would be lost, and throws std::logic_error.
  T& End() {
    if (!this->GetCommandParameters().empty()) {
      throw std::logic_error("[SQLITE] bind the values of a sub-query on the query that holds it");
    }
    std::string text;
    if (!m_fieldName.empty()) text = Helper::ApplyFieldAlias(m_fieldName, m_fieldAlias) + " ";
    text += m_keyword + " (" + this->GetCommandText() + ") ";
    m_parent.ApplySubSelect(FluentSender::SubQuery, text);
    return m_parent;
  }

 private:
  T& m_parent;
  std::string m_fieldName;
  std::string m_fieldAlias;
  std::string m_keyword;
};

}  // namespace ashvale
