#include "services/compliance/RichTextFormatter.h"

#include <cmark.h>

#include <memory>

namespace ashvale {

namespace {

constexpr const char* kMarkOpen = "\n<margin=5em><mark=#cecece><color=#000000>";
constexpr const char* kMarkClose = "</color></mark></margin>\n";

std::string KindName(cmark_node* node) {
  const char* name = cmark_node_get_type_string(node);
  return name ? name : "unknown";
}

bool IsBlock(cmark_node_type type) {
  return type >= CMARK_NODE_FIRST_BLOCK && type <= CMARK_NODE_LAST_BLOCK;
}

}  // namespace

RichTextFormatter::RichTextFormatter(std::string& output, Settings settings)
    : m_out(output), m_settings(std::move(settings)) {}

std::string RichTextFormatter::ToRichText(std::string_view markdown, const Settings& settings) {
  std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document(
      cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT), &cmark_node_free);
  std::string out;
  RichTextFormatter(out, settings).Write(document.get());
  return out;
}

void RichTextFormatter::Write(cmark_node* document) {
  std::unique_ptr<cmark_iter, decltype(&cmark_iter_free)> iter(cmark_iter_new(document), &cmark_iter_free);
  for (cmark_event_type event = cmark_iter_next(iter.get()); event != CMARK_EVENT_DONE;
       event = cmark_iter_next(iter.get())) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    if (event == CMARK_EVENT_ENTER) {
      Enter(node);
    } else if (event == CMARK_EVENT_EXIT) {
      Exit(node);
    }
  }
}

void RichTextFormatter::Literal(const char* text) {
  if (!text) return;
  if (!m_settings.escapeMarkup) {
    m_out += text;
    return;
  }
  // Only "<" opens a tag: each one is shown through its own no-parse span.
  for (const char* c = text; *c; ++c) {
    if (*c == '<') {
      m_out += "<noparse><</noparse>";
    } else {
      m_out += *c;
    }
  }
}

bool RichTextFormatter::InTightParagraph(cmark_node*) const {
  // The innermost list or quote decides.
  return !m_tight.empty() && m_tight.back();
}

void RichTextFormatter::Enter(cmark_node* node) {
  const cmark_node_type type = cmark_node_get_type(node);
  switch (type) {
    case CMARK_NODE_DOCUMENT:
    case CMARK_NODE_THEMATIC_BREAK:
      return;
    case CMARK_NODE_LIST:
      m_out += '\n';
      m_tight.push_back(cmark_node_get_list_tight(node) != 0);
      return;
    case CMARK_NODE_ITEM:
      m_out += "<indent=15%>";
      return;
    case CMARK_NODE_HTML_BLOCK:
      Literal(cmark_node_get_literal(node));
      return;
    case CMARK_NODE_PARAGRAPH:
      if (!InTightParagraph(node)) m_out += '\n';
      return;
    case CMARK_NODE_HEADING:
      m_out += "\n<size=+" + std::to_string(cmark_node_get_heading_level(node)) + ">";
      return;
    case CMARK_NODE_BLOCK_QUOTE:
      m_out += kMarkOpen;
      m_tight.push_back(false);
      return;
    case CMARK_NODE_CODE_BLOCK:
      // A leaf: the parser visits it once, so it is opened, written and closed here.
      m_out += kMarkOpen;
      Literal(cmark_node_get_literal(node));
      m_out += kMarkClose;
      m_out += '\n';
      return;
    case CMARK_NODE_TEXT:
    case CMARK_NODE_HTML_INLINE:
      Literal(cmark_node_get_literal(node));
      return;
    case CMARK_NODE_SOFTBREAK:
    case CMARK_NODE_LINEBREAK:
      m_out += '\n';
      return;
    case CMARK_NODE_CODE:
      m_out += kMarkOpen;
      Literal(cmark_node_get_literal(node));
      m_out += kMarkClose;
      m_out += '\n';
      return;
    case CMARK_NODE_STRONG:
      m_out += "<b>";
      return;
    case CMARK_NODE_LINK: {
      std::string target = cmark_node_get_url(node) ? cmark_node_get_url(node) : "";
      if (m_settings.addressResolver) target = m_settings.addressResolver(target);
      if (m_settings.escapeMarkup) {
        std::string safe;
        for (const char c : target) {
          if (c == '"') safe += "%22";
          else if (c == '<') safe += "%3C";
          else if (c == '>') safe += "%3E";
          else safe += c;
        }
        target = std::move(safe);
      }
      m_out += "<color=#1078FC><b><link=\"" + target + "\">";
      return;
    }
    case CMARK_NODE_EMPH:
    case CMARK_NODE_IMAGE:
      return;
    default:
      break;
  }
  throw MarkdownParserError((IsBlock(type) ? "Block type " : "Inline type ") + KindName(node) + " is not supported.");
}

void RichTextFormatter::Exit(cmark_node* node) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_LIST:
      m_out += '\n';
      m_tight.pop_back();
      return;
    case CMARK_NODE_ITEM:
      m_out += "</indent>\n";
      return;
    case CMARK_NODE_PARAGRAPH:
      if (!InTightParagraph(node)) m_out += '\n';
      return;
    case CMARK_NODE_HEADING:
      m_out += "</size>\n";
      return;
    case CMARK_NODE_BLOCK_QUOTE:
      m_tight.pop_back();
      m_out += kMarkClose;
      m_out += '\n';
      return;
    case CMARK_NODE_STRONG:
      m_out += "</b>";
      return;
    case CMARK_NODE_LINK:
      m_out += "</link></b></color>";
      return;
    default:
      return;
  }
}

}  // namespace ashvale
