#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// Checks for the texts the query builders write into SQL. Names are plain identifiers
// ([A-Za-z_][A-Za-z0-9_]*); condition and select-list texts written by calling code may hold only
// names, "@name" placeholders, numbers and well-formed quoted literals in the shapes below, so no
// outside value can change what a command does.

// Throws std::invalid_argument "[SQLITE] invalid <what> name '<name>'" unless the name is a plain
// identifier.
void RequireSqliteIdentifier(const std::string& name, const char* what);
// The same for an alias, which may also be empty.
void RequireSqliteAlias(const std::string& alias);

// One or more comparisons joined by AND or OR, optionally led by AND or OR:
//   operand (= | == | != | <> | < | > | <= | >=) operand,  or  operand IS [NOT] NULL
// where an operand is a name, alias.name, @name, a decimal number or a quoted literal.
bool IsSafeSqliteCondition(std::string_view text);
// "*", a name, alias.name, or FUNCTION(name | alias.name | *), each optionally followed by AS alias.
bool IsSafeSqliteSelectItem(std::string_view text);

// Throws std::invalid_argument naming `what` when the check fails.
void RequireSqliteCondition(const std::string& text, const char* what);
void RequireSqliteSelectItem(const std::string& text);

}  // namespace ashvale
