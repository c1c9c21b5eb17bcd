/*
 * Finds web addresses in text by one rule: a "." directly followed by a listed domain, even if
 * more letters follow. IsUrlID answers yes or no, FilterUrls replaces each space-delimited word
 * holding such a dot with "***", and Pattern spells the rule as a regular expression. Both checks
 * share one lookup table, built from the domain list on first use and constant afterwards.
 * FilterUrls first maps the dots and spaces of the text to bits, then walks the dots from left to
 * right, copying the untouched runs between masked words to the output.
 */
#include "backend/moderation/UrlFilter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ashvale {
namespace {

// The array size must equal the number of entries: a larger size would leave empty views at the
// end, and the table's constructor reads the first two characters of each. A longer domain stands
// before the two-letter one it begins with ("com" before "co", "info" before "in"), so a regular
// expression that tries alternatives from left to right takes the longer one first. The lookup
// table does not depend on the order.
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

// The listed domains by their first two letters (every one starts with two lower-case letters): a
// pair that is a domain itself matches at once, the longer ones of a pair are compared one by one.
class DomainTable {
 public:
  // Sorts each domain into one of two tables under its pair index. A pair can be in both: "co"
  // sets the flag and "com" goes to the longer list of the same pair.
  DomainTable() {
    for (const std::string_view domain : kDomains) {
      const std::size_t pair = Pair(domain[0], domain[1]);
      if (domain.size() == 2)
        m_isDomain[pair] = true;
      else
        m_longer[pair].push_back(domain);
    }
  }

  // True when `rest` begins with a listed domain.
  bool StartsWithDomain(std::string_view rest) const {
    // This test also protects the indexing: Pair is meant for 'a' to 'z' only, and another
    // character would give an index outside the tables. A dot at the end of the text leaves an
    // empty rest and stops here, as does an upper-case letter.
    if (rest.size() < 2 || !IsLower(rest[0]) || !IsLower(rest[1])) return false;
    const std::size_t pair = Pair(rest[0], rest[1]);
    // A listed pair settles the answer whatever follows, so "column" matches through "co". The
    // comparison below therefore decides only where the pair is no domain by itself: "edu", "gov",
    // "mil", "org", "tel" and the "xn--" entries.
    if (m_isDomain[pair]) return true;
    for (const std::string_view domain : m_longer[pair])
      if (rest.starts_with(domain)) return true;
    return false;
  }

 private:
  static bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
  // Numbers the pairs row by row: "ac" is 0 * 26 + 2 = 2, "zw" is 25 * 26 + 22 = 672, and the
  // highest, "zz", is 675, the last index of both arrays.
  static std::size_t Pair(char first, char second) {
    return static_cast<std::size_t>(first - 'a') * 26 + static_cast<std::size_t>(second - 'a');
  }

  // The braces matter: they set every flag to false, and the constructor only ever sets flags to
  // true.
  std::array<bool, 26 * 26> m_isDomain{};
  // The views point at the string literals of kDomains, which live as long as the program, so
  // nothing is copied here.
  std::array<std::vector<std::string_view>, 26 * 26> m_longer;
};

// The language guarantees that a local static is constructed once even when threads race to the
// first call; after that the table is only read.
const DomainTable& Table() {
  static const DomainTable table;
  return table;
}

// The positions of the dots and the spaces of a text as bit maps, eight bytes at a time without a
// branch: the words and the gaps between dots of a chat line are short, where a search per dot (the
// library's or a loop of steps) costs more in its mispredicted ends than the search itself.
static_assert(std::endian::native == std::endian::little);
// The low seven bits of each byte, and below it the top bit of each byte. Splitting them lets
// eight byte sums run in one 64-bit addition without disturbing each other.
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// One bit per byte of `word` that equals `byte` (bit k for byte k), exactly: no carry crosses a byte.
[[maybe_unused]] std::uint64_t EqualByteBits(std::uint64_t word, std::uint64_t splat) {
  // A byte equal to the wanted one becomes zero here, so the rest of the function only has to find
  // zero bytes.
  const std::uint64_t x = word ^ splat;
  // Adding 0x7F to the low seven bits raises the top bit exactly when one of them is set. The
  // largest sum is 0x7F + 0x7F = 0xFE, so nothing carries into the next byte. Or-ing x adds the
  // bytes whose own top bit is set, and the complement leaves 0x80 in the zero bytes only.
  const std::uint64_t high = ~(((x & kLow7) + kLow7) | x) & kHigh;
  // The shift leaves a match in byte k as bit 8k. The factor has bits at 56 - 7k, so that match
  // lands on bit 56 + k, and no two partial products share a bit, so no carry spoils the top byte.
  // Matches in bytes 0 and 3 give 0b1001.
  return ((high >> 7) * 0x0102040810204080ULL) >> 56;
}

// The dots and the spaces of 64 bytes, one bit a byte.
void MarkBlock(const char* block, std::uint64_t& dots, std::uint64_t& spaces) {
#if defined(__SSE2__)
  const __m128i dot = _mm_set1_epi8('.');
  const __m128i space = _mm_set1_epi8(' ');
  dots = 0;
  spaces = 0;
  // Four loads of 16 bytes cover the block. The offset of a load in bytes is also the offset of
  // its 16 result bits in the map, hence the shift by k.
  for (int k = 0; k < 64; k += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + k));
    // The widening to 64 bits has to come before the shift: k reaches 48, which is beyond the
    // width of the int that movemask returns.
    dots |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, dot)))) << k;
    spaces |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space))))
              << k;
  }
#else
  // Multiplying by 0x01 in every byte repeats the character eight times, so '.' (0x2E) becomes
  // 0x2E2E2E2E2E2E2E2E.
  constexpr std::uint64_t kDots = 0x0101010101010101ULL * '.';
  constexpr std::uint64_t kSpaces = 0x0101010101010101ULL * ' ';
  dots = 0;
  spaces = 0;
  for (int k = 0; k < 64; k += 8) {
    std::uint64_t word;
    // memcpy reads from any alignment. On a little-endian machine byte k of the block part becomes
    // bits 8k to 8k + 7 of the word, which is what makes bit k of the result stand for byte k.
    std::memcpy(&word, block + k, sizeof word);
    dots |= EqualByteBits(word, kDots) << k;
    spaces |= EqualByteBits(word, kSpaces) << k;
  }
#endif
}

// Bit p % 64 of map word p / 64 stands for byte p of the text. The object keeps a pointer to the
// text, which must outlive it. It also points into its own storage, so it has to be used where it
// was built: a copy's pointers would still lead to the source's maps.
class DotsAndSpaces {
 public:
  explicit DotsAndSpaces(std::string_view text)
      : m_text(text.data()), m_size(text.size()), m_words((text.size() + 63) / 64) {
    // The dot map and the space map lie one after the other in one buffer. A text of 2,049 bytes
    // needs 33 words a map and goes to the heap with 66; up to 2,048 bytes no allocation is made.
    if (m_words > kInPlaceWords) {
      m_heap.assign(2 * m_words, 0);
      m_dots = m_heap.data();
    }
    // Comes after the choice of buffer, because it is derived from the final m_dots.
    m_spaces = m_dots + m_words;
    const char* const data = text.data();
    const std::size_t size = text.size();
    // Each map word from its 64 bytes; the last, short one from a copy padded with 0 (neither a dot
    // nor a space).
    const std::size_t whole = size / 64;
    for (std::size_t w = 0; w < whole; ++w) MarkBlock(data + w * 64, m_dots[w], m_spaces[w]);
    // A text of 100 bytes has one whole block and 36 bytes left. Marking those in place would read
    // 28 bytes past the end, so they go through the padded copy. An empty text has no map words
    // and skips both steps.
    if (whole < m_words) {
      char padded[64] = {};
      std::memcpy(padded, data + whole * 64, size - whole * 64);
      MarkBlock(padded, m_dots[whole], m_spaces[whole]);
    }
  }

  // Calls visit(position) for each dot in order; visit answers where the next dot may stand.
  template <class Visit>
  void ForEachDot(Visit&& visit) const {
    // Dots before this position are passed over. It begins at 0 and takes whatever visit last
    // returned, which may lie several map words ahead.
    std::size_t from = 0;
    for (std::size_t w = 0; w < m_words; ++w) {
      std::uint64_t bits = m_dots[w];
      // Clears the dots before from. With from = 70 and w = 1 the shift is 6, which clears bits 0
      // to 5, positions 64 to 69. A from beyond this word is handled apart, since shifting a
      // 64-bit value by 64 or more is undefined.
      if (from > w * 64) bits &= from >= (w + 1) * 64 ? 0 : ~0ULL << (from - w * 64);
      while (bits) {
        const std::size_t dot = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        // Clears the lowest set bit, the dot just read. The loop thus moves on whatever visit
        // answers.
        bits &= bits - 1;
        // The mask above was applied once for the word, but visit may since have moved from
        // further within the same 64 bytes.
        if (dot < from) continue;
        from = visit(dot);
      }
    }
  }

  // The first space at or after `from`, else the size.
  std::size_t NextSpace(std::size_t from) const {
    // Covers a dot that ends the text, where the caller passes the size itself; the map may have
    // no word for that position.
    if (from >= m_size) return m_size;
#if defined(__SSE2__)
    // Most words end within 16 bytes: one probe of the text finds the end.
    if (from + 16 <= m_size) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_text + from));
      if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))))
        return from + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    // Reached when the probe finds no space or would read past the end of the text. The mask drops
    // spaces before from in the first word; later words are taken whole.
    std::size_t w = from / 64;
    std::uint64_t bits = m_spaces[w] & (~0ULL << (from % 64));
    while (!bits) {
      // Having run out of map words means no space follows, so the word extends to the end of the
      // text.
      if (++w == m_words) return m_size;
      bits = m_spaces[w];
    }
    // The padding sets no bits, so a position found is always inside the text. Bit 2 of word 2
    // gives 2 * 64 + 2 = 130.
    return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }

  // Just after the last space before `before` and not before `floor`, else floor.
  std::size_t AfterLastSpace(std::size_t floor, std::size_t before) const {
#if defined(__SSE2__)
    // The probe is used only if all 16 bytes lie at or after floor, so a hit needs no further
    // check. Testing before >= 16 first keeps the unsigned subtraction from wrapping round.
    if (before >= 16 && before - 16 >= floor) {
      // The highest set bit is the nearest space to the left. With before = 40 the load covers
      // bytes 24 to 39; a space at 30 sets bit 6, and the result is 24 + 6 + 1 = 31.
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_text + before - 16));
      if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))))
        return before - 16 + static_cast<std::size_t>(31 - std::countl_zero(static_cast<unsigned>(found))) + 1;
    }
#endif
    std::size_t w = before / 64;
    // Keeps only the bits below before. When before is a multiple of 64 none of its word
    // qualifies, and the word is not read at all, as it may lie just past the map.
    std::uint64_t bits = before % 64 == 0 ? 0 : m_spaces[w] & ((1ULL << (before % 64)) - 1);
    while (!bits) {
      // When this word begins at or before floor, all earlier words lie wholly before floor and
      // cannot change the answer.
      if (w == 0 || w * 64 <= floor) return floor;
      bits = m_spaces[--w];
    }
    const std::size_t space = w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits));
    // The word holding floor can also show spaces that precede it, in which case floor wins. A
    // space exactly at floor counts and gives floor + 1.
    return space + 1 > floor ? space + 1 : floor;
  }

 private:
  static constexpr std::size_t kInPlaceWords = 32;  // texts of up to 2,048 bytes
  const char* m_text;
  std::size_t m_size;
  std::size_t m_words;
  // Left uninitialised on purpose of use: MarkBlock assigns every map word that the text needs,
  // and words beyond m_words are never read.
  std::array<std::uint64_t, 2 * kInPlaceWords> m_inPlace;
  std::vector<std::uint64_t> m_heap;
  // The default suits short texts; the constructor redirects it when the maps go to m_heap. That
  // vector must not be resized afterwards, as both pointers lead into its storage.
  std::uint64_t* m_dots = m_inPlace.data();
  std::uint64_t* m_spaces = nullptr;
};

// The length of the UTF-8 white-space character that ends `text`, 0 when it ends in none. White
// space is what the runtime trims: ASCII tabs, line breaks and spaces and the Unicode separators.
std::size_t TrailingWhiteSpace(std::string_view text) {
  // Answering 0 for an empty text also ends the trimming loop in FilterUrls when the text was
  // nothing but white space.
  if (text.empty()) return 0;
  // Where char is signed, bytes from 0x80 up are negative, and the comparison with 0x80 below
  // would take them for ASCII.
  const unsigned char last = static_cast<unsigned char>(text.back());
  if (last == ' ' || (last >= '\t' && last <= '\r')) return 1;
  if (last < 0x80) return 0;  // the wide marks end in a continuation byte
  static constexpr std::array<std::string_view, 19> kWide{
      "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
      "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
  // Each mark is a complete UTF-8 sequence of 2 or 3 bytes beginning with its lead byte, so it
  // cannot match the tail of some other character. The literals have to be encoded as UTF-8 for
  // this comparison to work.
  for (const std::string_view mark : kWide)
    if (text.ends_with(mark)) return mark.size();
  return 0;
}

}  // namespace

// The span refers to static storage, so it stays valid for the whole run, and it keeps the order
// of the list.
std::span<const std::string_view> UrlFilter::Domains() {
  return kDomains;
}

// Yields ".*\.(?:ac|ad|" and so on to "zw)". The entries hold only letters, digits and hyphens, so
// they need no escaping; an entry with a special character would.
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
  const DomainTable& table = Table();
  // Each dot is tried until one matches. With "v1.2.cd" the first dot is followed by "2" and
  // fails, the second by "cd" and matches. For a final dot, substr at the size gives an empty
  // view, which is no match.
  for (std::size_t dot = id.find('.'); dot != std::string_view::npos; dot = id.find('.', dot + 1))
    if (table.StartsWithDomain(id.substr(dot + 1))) return true;
  return false;
}

std::string UrlFilter::FilterUrls(std::string_view text) {
  // Only the words holding a "." can change: the text is copied in runs between the masked words.
  const DomainTable& table = Table();
  // Holds a pointer to text, which stays unchanged because the result is built in a separate
  // string.
  const DotsAndSpaces marks(text);
  // A masked word ("." and a domain of two or more) is no shorter, so the text's size holds the
  // result; the 16 bytes more let a short run be copied as one 16-byte block.
  constexpr std::size_t kBlock = 16;
  std::string out(text.size() + kBlock, '\0');
  // A raw pointer into out, valid because out is not resized until all writing is done.
  char* write = out.data();
  std::size_t copied = 0;  // text before this is in out
  // Take "go ab.cd now": the dot is at 5, the word ends at 8 and starts at 3. "go " is copied,
  // "***" written and copied set to 8, and the tail " now" follows at the end, giving "go ***
  // now".
  marks.ForEachDot([&](std::size_t dot) {
    // Only a space ends a word here; a tab or line break is part of it and is masked with it.
    const std::size_t wordEnd = marks.NextSpace(dot + 1);
    // No domain contains a space, so cutting the rest at the word's end cannot lose a match.
    // Without a match the next dot may be in the same word, hence dot + 1.
    if (!table.StartsWithDomain(text.substr(dot + 1, wordEnd - dot - 1))) return dot + 1;
    // The search goes back to the start of the word, past earlier dots that did not match, so
    // "v1.2.cd" is masked as a whole. Using copied as the floor keeps it out of text already
    // written.
    const std::size_t wordStart = marks.AfterLastSpace(copied, dot);
    // Most runs between masked words of a chat line are short: a block copy whose bytes past the
    // run are overwritten next, where a library copy's call and dispatch would cost more.
    if (wordStart - copied <= kBlock && copied + kBlock <= text.size()) {
      // Always moves 16 bytes, but write advances only by the length of the run. The condition
      // keeps the read inside text. The output is never ahead of the input, as each mask replaces
      // at least 3 bytes, so the write fits too.
      std::memcpy(write, text.data() + copied, kBlock);
      write += wordStart - copied;
    } else {
      write = std::copy(text.begin() + static_cast<std::ptrdiff_t>(copied),
                        text.begin() + static_cast<std::ptrdiff_t>(wordStart), write);
    }
    std::memcpy(write, "***", 3);
    write += 3;
    copied = wordEnd;
    // Continuing at the word's end skips its other dots, so a word with several matches gets one
    // mask. That end is the space itself, which is copied with the next run.
    return wordEnd;
  });
  write = std::copy(text.begin() + static_cast<std::ptrdiff_t>(copied), text.end(), write);
  // Cuts off the unused bytes, including leftovers of a block copy. The trim that follows removes
  // one character a round and runs even if nothing was masked: "hi \t" becomes "hi", while white
  // space at the front stays.
  out.resize(static_cast<std::size_t>(write - out.data()));
  while (const std::size_t cut = TrailingWhiteSpace(out)) out.resize(out.size() - cut);
  return out;
}

}  // namespace ashvale
