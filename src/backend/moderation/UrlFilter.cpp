#include "backend/moderation/UrlFilter.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace ashvale {
namespace {

constexpr std::array<std::string_view, 281> kDomains{"ac",
                                                     "ad",
                                                     "aero",
                                                     "ae",
                                                     "af",
                                                     "ag",
                                                     "ai",
                                                     "al",
                                                     "am",
                                                     "an",
                                                     "ao",
                                                     "aq",
                                                     "arpa",
                                                     "ar",
                                                     "asia",
                                                     "as",
                                                     "at",
                                                     "au",
                                                     "aw",
                                                     "ax",
                                                     "az",
                                                     "ba",
                                                     "bb",
                                                     "bd",
                                                     "be",
                                                     "bf",
                                                     "bg",
                                                     "bh",
                                                     "biz",
                                                     "bi",
                                                     "bj",
                                                     "bm",
                                                     "bn",
                                                     "bo",
                                                     "br",
                                                     "bs",
                                                     "bt",
                                                     "bv",
                                                     "bw",
                                                     "by",
                                                     "bz",
                                                     "cat",
                                                     "ca",
                                                     "cc",
                                                     "cd",
                                                     "cf",
                                                     "cg",
                                                     "ch",
                                                     "ci",
                                                     "ck",
                                                     "cl",
                                                     "cm",
                                                     "cn",
                                                     "coop",
                                                     "com",
                                                     "co",
                                                     "cr",
                                                     "cu",
                                                     "cv",
                                                     "cx",
                                                     "cy",
                                                     "cz",
                                                     "de",
                                                     "dj",
                                                     "dk",
                                                     "dm",
                                                     "do",
                                                     "dz",
                                                     "ec",
                                                     "edu",
                                                     "ee",
                                                     "eg",
                                                     "er",
                                                     "es",
                                                     "et",
                                                     "eu",
                                                     "fi",
                                                     "fj",
                                                     "fk",
                                                     "fm",
                                                     "fo",
                                                     "fr",
                                                     "ga",
                                                     "gb",
                                                     "gd",
                                                     "ge",
                                                     "gf",
                                                     "gg",
                                                     "gh",
                                                     "gi",
                                                     "gl",
                                                     "gm",
                                                     "gn",
                                                     "gov",
                                                     "gp",
                                                     "gq",
                                                     "gr",
                                                     "gs",
                                                     "gt",
                                                     "gu",
                                                     "gw",
                                                     "gy",
                                                     "hk",
                                                     "hm",
                                                     "hn",
                                                     "hr",
                                                     "ht",
                                                     "hu",
                                                     "id",
                                                     "ie",
                                                     "il",
                                                     "im",
                                                     "info",
                                                     "int",
                                                     "in",
                                                     "io",
                                                     "iq",
                                                     "ir",
                                                     "is",
                                                     "it",
                                                     "je",
                                                     "jm",
                                                     "jobs",
                                                     "jo",
                                                     "jp",
                                                     "ke",
                                                     "kg",
                                                     "kh",
                                                     "ki",
                                                     "km",
                                                     "kn",
                                                     "kp",
                                                     "kr",
                                                     "kw",
                                                     "ky",
                                                     "kz",
                                                     "la",
                                                     "lb",
                                                     "lc",
                                                     "li",
                                                     "lk",
                                                     "lr",
                                                     "ls",
                                                     "lt",
                                                     "lu",
                                                     "lv",
                                                     "ly",
                                                     "ma",
                                                     "mc",
                                                     "md",
                                                     "me",
                                                     "mg",
                                                     "mh",
                                                     "mil",
                                                     "mk",
                                                     "ml",
                                                     "mm",
                                                     "mn",
                                                     "mobi",
                                                     "mo",
                                                     "mp",
                                                     "mq",
                                                     "mr",
                                                     "ms",
                                                     "mt",
                                                     "museum",
                                                     "mu",
                                                     "mv",
                                                     "mw",
                                                     "mx",
                                                     "my",
                                                     "mz",
                                                     "name",
                                                     "na",
                                                     "nc",
                                                     "net",
                                                     "ne",
                                                     "nf",
                                                     "ng",
                                                     "ni",
                                                     "nl",
                                                     "no",
                                                     "np",
                                                     "nr",
                                                     "nu",
                                                     "nz",
                                                     "om",
                                                     "org",
                                                     "pa",
                                                     "pe",
                                                     "pf",
                                                     "pg",
                                                     "ph",
                                                     "pk",
                                                     "pl",
                                                     "pm",
                                                     "pn",
                                                     "pro",
                                                     "pr",
                                                     "ps",
                                                     "pt",
                                                     "pw",
                                                     "py",
                                                     "qa",
                                                     "re",
                                                     "ro",
                                                     "rs",
                                                     "ru",
                                                     "rw",
                                                     "sa",
                                                     "sb",
                                                     "sc",
                                                     "sd",
                                                     "se",
                                                     "sg",
                                                     "sh",
                                                     "si",
                                                     "sj",
                                                     "sk",
                                                     "sl",
                                                     "sm",
                                                     "sn",
                                                     "so",
                                                     "sr",
                                                     "st",
                                                     "su",
                                                     "sv",
                                                     "sy",
                                                     "sz",
                                                     "tc",
                                                     "td",
                                                     "tel",
                                                     "tf",
                                                     "tg",
                                                     "th",
                                                     "tj",
                                                     "tk",
                                                     "tl",
                                                     "tm",
                                                     "tn",
                                                     "to",
                                                     "tp",
                                                     "travel",
                                                     "tr",
                                                     "tt",
                                                     "tv",
                                                     "tw",
                                                     "tz",
                                                     "ua",
                                                     "ug",
                                                     "uk",
                                                     "um",
                                                     "us",
                                                     "uy",
                                                     "uz",
                                                     "va",
                                                     "vc",
                                                     "ve",
                                                     "vg",
                                                     "vi",
                                                     "vn",
                                                     "vu",
                                                     "wf",
                                                     "ws",
                                                     "xn--0zwm56d",
                                                     "xn--11b5bs3a9aj6g",
                                                     "xn--80akhbyknj4f",
                                                     "xn--9t4b11yi5a",
                                                     "xn--deba0ad",
                                                     "xn--g6w251d",
                                                     "xn--hgbk6aj7f53bba",
                                                     "xn--hlcj6aya9esc7a",
                                                     "xn--jxalpdlp",
                                                     "xn--kgbechtv",
                                                     "xn--zckzah",
                                                     "ye",
                                                     "yt",
                                                     "yu",
                                                     "za",
                                                     "zm",
                                                     "zw"};

constexpr std::size_t kLongestDomain = 18;

const std::unordered_set<std::string_view>& DomainSet() {
  static const std::unordered_set<std::string_view> set(kDomains.begin(), kDomains.end());
  return set;
}

// The length of the UTF-8 white-space character that ends `text`, 0 when it ends in none. White
// space is what the runtime trims: ASCII tabs, line breaks and spaces and the Unicode separators.
std::size_t TrailingWhiteSpace(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char last = static_cast<unsigned char>(text.back());
  if (last == ' ' || (last >= '\t' && last <= '\r')) return 1;
  static constexpr std::array<std::string_view, 19> kWide{
      "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
      "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
  for (const std::string_view mark : kWide)
    if (text.ends_with(mark)) return mark.size();
  return 0;
}

}  // namespace

std::span<const std::string_view> UrlFilter::Domains() {
  return kDomains;
}

std::string UrlFilter::Pattern() {
  std::string pattern = ".*\\.(?:";
  for (std::size_t i = 0; i < kDomains.size(); ++i) {
    if (i > 0) pattern += '|';
    pattern += kDomains[i];
  }
  return pattern + ")";
}

bool UrlFilter::IsUrlID(std::string_view id) {
  // The pattern is unanchored and its alternatives need not end a word, so a match is a "." whose
  // following characters begin with a listed domain.
  const std::unordered_set<std::string_view>& domains = DomainSet();
  for (std::size_t dot = id.find('.'); dot != std::string_view::npos; dot = id.find('.', dot + 1)) {
    const std::string_view rest = id.substr(dot + 1);
    const std::size_t longest = std::min(rest.size(), kLongestDomain);
    for (std::size_t length = 2; length <= longest; ++length)
      if (domains.contains(rest.substr(0, length))) return true;
  }
  return false;
}

std::string UrlFilter::FilterUrls(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  while (true) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    if (IsUrlID(word))
      out += "***";
    else
      out += word;
    out += ' ';
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  while (const std::size_t cut = TrailingWhiteSpace(out)) out.resize(out.size() - cut);
  return out;
}

}  // namespace ashvale
