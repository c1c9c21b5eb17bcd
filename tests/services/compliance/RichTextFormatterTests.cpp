/*
 * Compares the rich text made from Markdown with the exact expected string, line breaks included.
 * Most tests go from Markdown text through one helper, with settings that resolve link targets or
 * escape markup. The last one builds cmark trees by hand and passes them to the formatter
 * directly, to reach node kinds that Markdown text does not produce.
 */
#include <gtest/gtest.h>

#include <cmark.h>

#include <memory>
#include <string>
#include <vector>

#include "services/compliance/RichTextFormatter.h"

namespace ashvale::compliance_test {
namespace {

std::string Rich(const std::string& markdown, RichTextFormatter::Settings settings = {}) {
  return RichTextFormatter::ToRichText(markdown, settings);
}

TEST(RichTextFormatterTest, ALinkInAListItemIsIndentedBlueAndBoldWithItsTarget) {
  EXPECT_EQ(Rich("- see [the terms](https://example.org/tos) now\n- second\n"),
            "\n<indent=15%>see <color=#1078FC><b><link=\"https://example.org/tos\">the terms</link></b></color> "
            "now</indent>\n<indent=15%>second</indent>\n\n");
  RichTextFormatter::Settings resolved;
  resolved.addressResolver = [](const std::string& target) { return "app://" + target; };
  EXPECT_EQ(Rich("[x](tos)", resolved), "\n<color=#1078FC><b><link=\"app://tos\">x</link></b></color>\n");
}

TEST(RichTextFormatterTest, EachSupportedKindHasItsMarkup) {
  struct Case {
    const char* markdown;
    const char* rich;
  };
  // The size step follows the heading level: "#" is level 1 and gives +1, a line underlined with
  // dashes is level 2 and gives +2. Dashes on their own are a thematic break and give no output. A
  // blank line between list items makes the list loose, so each item's text gets a paragraph's
  // line breaks inside the indent. Raw HTML passes through unchanged by default, which lets colour
  // tags in a text work.
  const std::vector<Case> cases = {
      {"plain *emph* **strong**", "\nplain emph <b>strong</b>\n"},
      {"# Title", "\n<size=+1>Title</size>\n"},
      {"Sub\n---", "\n<size=+2>Sub</size>\n"},
      {"a\nb", "\na\nb\n"},
      {"> quoted", "\n<margin=5em><mark=#cecece><color=#000000>\nquoted\n</color></mark></margin>\n\n"},
      {"```\ncode\n```", "\n<margin=5em><mark=#cecece><color=#000000>code\n</color></mark></margin>\n\n"},
      {"`x`", "\n\n<margin=5em><mark=#cecece><color=#000000>x</color></mark></margin>\n\n\n"},
      {"---", ""},
      {"![alt](pic.png)", "\nalt\n"},
      {"- a\n\n- b", "\n<indent=15%>\na\n</indent>\n<indent=15%>\nb\n</indent>\n\n"},
      {"<div>raw</div>", "<div>raw</div>\n"},
      {"say <color=#91959D>grey</color>", "\nsay <color=#91959D>grey</color>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rich(c.markdown), c.rich) << c.markdown;
}

TEST(RichTextFormatterTest, TextsFromAServerShowTagsAndHtmlLiterally) {
  RichTextFormatter::Settings server;
  // With this setting each "<" is wrapped in noparse tags and ">" is left alone, which is enough
  // to stop a tag from being recognised: "<b>" becomes "<noparse><</noparse>b>". It applies to
  // inline tags and to whole HTML blocks.
  server.escapeMarkup = true;
  EXPECT_EQ(Rich("say <b>hi</b> <link=\"x\">", server),
            "\nsay <noparse><</noparse>b>hi<noparse><</noparse>/b> <noparse><</noparse>link=\"x\">\n");
  EXPECT_EQ(Rich("<script>x</script>", server), "<noparse><</noparse>script>x<noparse><</noparse>/script>\n");
  // A target cannot close the link tag early.
  EXPECT_EQ(Rich("[x](<a\" b>)", server), "\n<color=#1078FC><b><link=\"a%22 b\">x</link></b></color>\n");
}

TEST(RichTextFormatterTest, AnUnsupportedKindIsRefusedByName) {
  for (const auto& [type, message] : std::vector<std::pair<cmark_node_type, std::string>>{
           {CMARK_NODE_CUSTOM_BLOCK, "Block type custom_block is not supported."},
           {CMARK_NODE_CUSTOM_INLINE, "Inline type custom_inline is not supported."}}) {
    // Freeing the document frees its children too, so the nodes appended below need no owner of
    // their own.
    std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document(cmark_node_new(CMARK_NODE_DOCUMENT),
                                                                     &cmark_node_free);
    cmark_node* parent = document.get();
    // A document holds blocks only, and cmark refuses to append an inline node to it directly. The
    // inline case therefore gets a paragraph as its parent.
    if (type == CMARK_NODE_CUSTOM_INLINE) {
      cmark_node* paragraph = cmark_node_new(CMARK_NODE_PARAGRAPH);
      cmark_node_append_child(parent, paragraph);
      parent = paragraph;
    }
    cmark_node_append_child(parent, cmark_node_new(type));
    std::string out;
    RichTextFormatter formatter(out, {});
    try {
      formatter.Write(document.get());
      // Reached only if Write did not throw; without it a silently accepted node would let the
      // test pass.
      ADD_FAILURE() << "no error for " << message;
    } catch (const MarkdownParserError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

}  // namespace
}  // namespace ashvale::compliance_test
