#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "backend/moderation/UrlFilter.h"

namespace ashvale {
namespace {

TEST(UrlFilterTest, MasksEachWordThatHoldsADotAndAListedDomainAndTrimsTheEnd) {
  struct Case {
    std::string text;
    std::string masked;
  };
  const std::vector<Case> cases{
      {"visit foo.com now", "visit *** now"},
      {"a.b", "a.b"},
      {"x.it", "***"},
      {"mr.smith", "***"},
      {"EXAMPLE.COM", "EXAMPLE.COM"},
      {"hello  world", "hello  world"},
      {"hello ", "hello"},
      {"hello\n", "hello"},
      {"hi\t \r\n", "hi"},
      {"see you\u3000", "see you"},
      {"", ""},
      {"...", "..."},
      {"end.", "end."},
      {"go www.x.coffee today", "go *** today"},
      {"line\nnext.org", "***"},
      {" lead", " lead"},
      {"\u9F99.cn", "***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UrlFilter::FilterUrls(c.text), c.masked);
  }
}

TEST(UrlFilterTest, AnIdLooksLikeAnAddressWhereverTheDomainStands) {
  EXPECT_TRUE(UrlFilter::IsUrlID("My Den.com"));
  EXPECT_TRUE(UrlFilter::IsUrlID("x.xn--zckzah"));
  EXPECT_TRUE(UrlFilter::IsUrlID("a.b.travelling"));
  EXPECT_FALSE(UrlFilter::IsUrlID("x.xn--zz"));
  EXPECT_FALSE(UrlFilter::IsUrlID("Dragons of the Vale"));
  EXPECT_FALSE(UrlFilter::IsUrlID("x."));
  EXPECT_FALSE(UrlFilter::IsUrlID(".Com"));
}

// The scan stands for the regular expression: over texts made of dots, parts of domains and other
// characters, both agree on every text and on every masked line.
TEST(UrlFilterTest, TheScanAgreesWithTheRegularExpressionOverAGeneratedCorpus) {
  const std::regex pattern(UrlFilter::Pattern());
  std::mt19937 random(2026);
  const std::vector<std::string> pieces{".", ".", " ", "a", "b",  "c", "m",      "o", "x",  "n", "-",
                                        "0", "C", "O", "M", "\n", "z", "\u00E9", "w", "ws", "t", "r"};
  std::vector<std::string> domains(UrlFilter::Domains().begin(), UrlFilter::Domains().end());
  int matches = 0;
  for (int n = 0; n < 4000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      if (random() % 5 == 0) {
        const std::string& domain = domains[random() % domains.size()];
        // Whole, cut short or in upper case.
        std::string part = domain.substr(0, 1 + random() % domain.size());
        if (random() % 4 == 0)
          for (char& ch : part) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        text += part;
      } else {
        text += pieces[random() % pieces.size()];
      }
    }
    SCOPED_TRACE(text);
    const bool expected = std::regex_search(text, pattern);
    matches += expected ? 1 : 0;
    ASSERT_EQ(UrlFilter::IsUrlID(text), expected);
  }
  EXPECT_GT(matches, 200) << "the corpus holds addresses";
  EXPECT_LT(matches, 3800) << "and texts that are none";
}

// The masked line is the words split at every single space, each address word masked as IsUrlID
// finds it, joined again and trimmed: over generated lines of words, dots, spaces and domains.
TEST(UrlFilterTest, TheMaskAgreesWithWordByWordMaskingOverAGeneratedCorpus) {
  const auto wordByWord = [](const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
      const std::size_t space = text.find(' ', start);
      const std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
      out += UrlFilter::IsUrlID(word) ? "***" : word;
      if (space == std::string::npos) break;
      out += ' ';
      start = space + 1;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n' || out.back() == '\t')) out.pop_back();
    return out;
  };
  std::mt19937 random(77);
  const std::vector<std::string> pieces{".", " ", " ", "  ", "a", "x", "com", "co", "m", "smith", "\t", "\n", "Z", "it", "-"};
  // Short lines, and lines of several 64-byte blocks up to past 2 KiB, where runs between masked
  // words are both short and long and end near the text's end.
  struct Lines {
    int count;
    int maxPieces;
  };
  int masked = 0;
  for (const Lines lines : {Lines{4000, 16}, Lines{300, 2000}}) {
    for (int n = 0; n < lines.count; ++n) {
      std::string text;
      const int length = static_cast<int>(random() % static_cast<unsigned>(lines.maxPieces));
      for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
      SCOPED_TRACE(text);
      const std::string expected = wordByWord(text);
      masked += expected.find("***") != std::string::npos ? 1 : 0;
      ASSERT_EQ(UrlFilter::FilterUrls(text), expected);
    }
  }
  EXPECT_GT(masked, 400) << "the corpus holds addresses";
}

}  // namespace
}  // namespace ashvale
