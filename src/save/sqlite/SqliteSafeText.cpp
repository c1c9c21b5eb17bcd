/*
 * Decides whether text may be written into an SQL command by parsing it against a small grammar
 * rather than by escaping it. Tokenize first cuts the text into tokens and refuses characters
 * outside the grammar; a Reader then walks those tokens, and the two IsSafe functions demand that
 * one permitted shape uses up all of them. The Require functions turn a false answer into
 * std::invalid_argument that quotes the refused text. Names and aliases skip the tokenizer and go
 * through IsValidSqliteIdentifier.
 */
#include "save/sqlite/SqliteSafeText.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "save/sqlite/SqliteField.h"

namespace ashvale {

namespace {

enum class TokenKind { Name, Parameter, Number, Literal, Operator, Dot, Open, Close, Star, Comma };

struct Token {
  TokenKind kind;
  std::string text;
};

// The cast matters because the cctype functions are undefined for negative char values, which
// bytes above 127 can be.
bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsNameChar(char c) {
  return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Splits the text into tokens; false for any character or form outside the small grammar
// (comments, semicolons, unterminated literals, NUL ...).
bool Tokenize(std::string_view text, std::vector<Token>& tokens) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
    } else if (IsNameStart(c)) {
      const std::size_t start = i;
      while (i < text.size() && IsNameChar(text[i])) ++i;
      tokens.push_back({TokenKind::Name, std::string(text.substr(start, i - start))});
    } else if (c == '@') {
      // The stored text starts after the "@", so "@id" yields a Parameter token with text "id"; a
      // lone "@" or "@1" is refused.
      const std::size_t start = ++i;
      if (i >= text.size() || !IsNameStart(text[i])) return false;
      while (i < text.size() && IsNameChar(text[i])) ++i;
      tokens.push_back({TokenKind::Parameter, std::string(text.substr(start, i - start))});
    } else if (IsDigit(c) || (c == '-' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
      const std::size_t start = i++;
      while (i < text.size() && IsDigit(text[i])) ++i;
      if (i < text.size() && text[i] == '.') {
        ++i;
        // A decimal point needs digits on both sides: "1.5" is one Number, while "1." fails here.
        if (i >= text.size() || !IsDigit(text[i])) return false;
        while (i < text.size() && IsDigit(text[i])) ++i;
      }
      // A number running into a letter or underscore is refused, so "12abc", "1e5" and "0x1F" all
      // fail instead of splitting into two tokens.
      if (i < text.size() && IsNameChar(text[i])) return false;
      tokens.push_back({TokenKind::Number, std::string(text.substr(start, i - start))});
    } else if (c == '\'') {
      // A literal ends at a quote that is not doubled.
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '\0') return false;
        if (text[i] == '\'') {
          if (i + 1 < text.size() && text[i + 1] == '\'') {
            // Skips both quotes of a doubled pair and stays inside the literal, so 'it''s' is read
            // as one literal.
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        ++i;
      }
      if (!closed) return false;
      // The content is dropped because the Reader looks only at the kind of a literal.
      tokens.push_back({TokenKind::Literal, {}});
    } else if (c == '=' || c == '!' || c == '<' || c == '>') {
      std::string op(1, c);
      // Takes a second character for "==", "!=", "<=", ">=" and "<>"; a "!" left alone is refused
      // on the next line.
      if (i + 1 < text.size() && (text[i + 1] == '=' || (c == '<' && text[i + 1] == '>'))) op += text[i + 1];
      if (op == "!") return false;
      i += op.size();
      tokens.push_back({TokenKind::Operator, op});
    } else if (c == '.') {
      tokens.push_back({TokenKind::Dot, "."});
      ++i;
    } else if (c == '(') {
      tokens.push_back({TokenKind::Open, "("});
      ++i;
    } else if (c == ')') {
      tokens.push_back({TokenKind::Close, ")"});
      ++i;
    } else if (c == '*') {
      tokens.push_back({TokenKind::Star, "*"});
      ++i;
    } else if (c == ',') {
      tokens.push_back({TokenKind::Comma, ","});
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// The comparison is case-sensitive: only upper-case keywords match, so "a = 1 and b = 2" is
// refused at the "and".
bool IsKeyword(const Token& token, std::string_view keyword) {
  return token.kind == TokenKind::Name && token.text == keyword;
}

// Keeps these words from being read as names. "a = NULL" therefore fails for want of an operand,
// and a null test has to be written with IS.
bool IsReserved(const Token& token) {
  for (const char* keyword : {"AND", "OR", "NOT", "IS", "NULL", "AS"}) {
    if (IsKeyword(token, keyword)) return true;
  }
  return false;
}

// A forward-only cursor over the tokens. It holds a reference, so the vector must outlive it. Take
// and TakeKeyword move only on a match, but TakeQualifiedName and TakeComparison may already have
// moved when they return false, so callers must treat that false as final and not try another
// shape.
class Reader {
 public:
  explicit Reader(const std::vector<Token>& tokens) : m_tokens(tokens) {}

  bool AtEnd() const { return m_at >= m_tokens.size(); }
  const Token* Peek() const { return AtEnd() ? nullptr : &m_tokens[m_at]; }
  bool Take(TokenKind kind) {
    if (AtEnd() || m_tokens[m_at].kind != kind) return false;
    ++m_at;
    return true;
  }
  bool TakeKeyword(std::string_view keyword) {
    if (AtEnd() || !IsKeyword(m_tokens[m_at], keyword)) return false;
    ++m_at;
    return true;
  }

  // name or alias.name
  bool TakeQualifiedName() {
    if (AtEnd() || m_tokens[m_at].kind != TokenKind::Name || IsReserved(m_tokens[m_at])) return false;
    ++m_at;
    if (Take(TokenKind::Dot)) {
      if (AtEnd() || m_tokens[m_at].kind != TokenKind::Name || IsReserved(m_tokens[m_at])) return false;
      ++m_at;
    }
    return true;
  }

  bool TakeOperand() {
    return Take(TokenKind::Parameter) || Take(TokenKind::Number) || Take(TokenKind::Literal) || TakeQualifiedName();
  }

  bool TakeComparison() {
    if (!TakeOperand()) return false;
    if (TakeKeyword("IS")) {
      // NOT is optional here, so its result is ignored; NULL must follow either way.
      TakeKeyword("NOT");
      return TakeKeyword("NULL");
    }
    return Take(TokenKind::Operator) && TakeOperand();
  }

 private:
  const std::vector<Token>& m_tokens;
  std::size_t m_at = 0;
};

}  // namespace

void RequireSqliteIdentifier(const std::string& name, const char* what) {
  if (!IsValidSqliteIdentifier(name)) {
    throw std::invalid_argument(std::string("[SQLITE] invalid ") + what + " name '" + name + "'");
  }
}

void RequireSqliteAlias(const std::string& alias) {
  if (!alias.empty()) RequireSqliteIdentifier(alias, "alias");
}

bool IsSafeSqliteCondition(std::string_view text) {
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens) || tokens.empty()) return false;
  Reader reader(tokens);
  // At most one leading connector is taken: with "AND OR a = 1" the OR is left for TakeComparison,
  // which refuses it as reserved.
  if (!reader.TakeKeyword("AND")) reader.TakeKeyword("OR");
  if (!reader.TakeComparison()) return false;
  // Each connector must be followed by a full comparison, so a trailing "AND" fails, and so does
  // "a = 1 b = 2". Parentheses and commas become tokens, but nothing in this loop takes them, so
  // they fail too.
  while (!reader.AtEnd()) {
    if (!reader.TakeKeyword("AND") && !reader.TakeKeyword("OR")) return false;
    if (!reader.TakeComparison()) return false;
  }
  return true;
}

bool IsSafeSqliteSelectItem(std::string_view text) {
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens) || tokens.empty()) return false;
  Reader reader(tokens);
  // A star must be the whole item; "* AS n" is refused.
  if (reader.Take(TokenKind::Star)) return reader.AtEnd();
  const Token* first = reader.Peek();
  // An opening parenthesis as second token selects the function shape. "COUNT(*) AS n" then passes
  // as name, open, star, close, AS, name. The first token is not null because an empty token list
  // has already been refused.
  const bool function = tokens.size() > 1 && tokens[1].kind == TokenKind::Open;
  if (function) {
    if (first->kind != TokenKind::Name || IsReserved(*first)) return false;
    reader.Take(TokenKind::Name);
    reader.Take(TokenKind::Open);
    if (!reader.Take(TokenKind::Star) && !reader.TakeQualifiedName()) return false;
    if (!reader.Take(TokenKind::Close)) return false;
  } else if (!reader.TakeQualifiedName()) {
    return false;
  }
  if (reader.TakeKeyword("AS")) {
    const Token* alias = reader.Peek();
    if (alias == nullptr || alias->kind != TokenKind::Name || IsReserved(*alias)) return false;
    reader.Take(TokenKind::Name);
  }
  // Leftover tokens mean more than one item, so "a, b" is refused and each list entry has to be
  // passed separately.
  return reader.AtEnd();
}

// The argument `what` only labels the clause in the message; it has no effect on the check.
void RequireSqliteCondition(const std::string& text, const char* what) {
  if (!IsSafeSqliteCondition(text)) {
    throw std::invalid_argument(std::string("[SQLITE] ") + what +
                                " is not a condition of names, placeholders and literals: '" + text + "'");
  }
}

void RequireSqliteSelectItem(const std::string& text) {
  if (!IsSafeSqliteSelectItem(text)) {
    throw std::invalid_argument("[SQLITE] invalid select-list item '" + text + "'");
  }
}

}  // namespace ashvale
