#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct cmark_node;

namespace ashvale {

// A Markdown construct the rich-text writer has no form for.
class MarkdownParserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a CommonMark document as the text component's rich-text markup (lists indented, headings
// sized, quotes and code on a grey mark, links blue and bold with their target as identifier).
// The bundled texts carry rich-text tags on purpose and pass them through; texts from a server are
// written with `escapeMarkup`, so that no tag or HTML in them takes effect.
class RichTextFormatter {
 public:
  struct Settings {
    // Maps a link's target before it is written; none: the target as it stands.
    std::function<std::string(const std::string&)> addressResolver;
    // Shows "<" of texts, raw HTML and code literally instead of as markup.
    bool escapeMarkup = false;
  };

  RichTextFormatter(std::string& output, Settings settings);

  // Appends the document's rich text. Throws MarkdownParserError for a kind it does not support.
  void Write(cmark_node* document);

  // Parses the Markdown and returns its rich text.
  static std::string ToRichText(std::string_view markdown, const Settings& settings);

 private:
  void Enter(cmark_node* node);
  void Exit(cmark_node* node);
  void Literal(const char* text);
  bool InTightParagraph(cmark_node* paragraph) const;

  std::string& m_out;
  Settings m_settings;
  std::vector<bool> m_tight;
};

}  // namespace ashvale
