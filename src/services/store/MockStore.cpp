/*
 * Keeps product titles and prices in yuan in a map and answers lookups from it. Build fills the
 * map group by group through Add, and Numbered spells out the ids of series that end in a number
 * word. Products holds the finished map and GetProduct reads it. The ids in the tables are only
 * suffixes: MockStore::kIdPrefix is put in front as each entry is stored.
 */
#include "services/store/MockStore.h"

#include <array>
#include <string_view>
#include <vector>

namespace ashvale {
namespace {


constexpr std::array<std::string_view, 20> kNumbers = {
    "one",     "two",     "three",     "four",     "five",    "six",       "seven",
    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",  "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

// "<stem>.one" .. "<stem>.<count>"; the first one may be the bare stem.
std::vector<std::string> Numbered(std::string_view stem, std::size_t count, bool firstIsBare) {
  // With the stem premium.eventpack, a count of 5 and firstIsBare set, the ids are
  // premium.eventpack, premium.eventpack.two and so on to premium.eventpack.five. The count must
  // not pass 20, the size of kNumbers, because the index is not checked.
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == 0 && firstIsBare)
      ids.emplace_back(stem);
    else
      ids.push_back(std::string(stem) + "." + std::string(kNumbers[i]));
  }
  return ids;
}

// Matches suffixes, titles and prices by position. A single title serves the whole group;
// otherwise there must be a title for each suffix. There must be a price for each suffix in both
// cases.
void Add(std::map<std::string, MockProduct>& products, const std::vector<std::string>& suffixes,
         const std::vector<std::string_view>& titles, const std::vector<float>& prices) {
  for (std::size_t i = 0; i < suffixes.size(); ++i) {
    const std::string_view title = titles.size() == 1 ? titles[0] : titles[i];
    // A suffix listed twice would keep the title and price stored last.
    products[std::string(MockStore::kIdPrefix) + suffixes[i]] = MockProduct{std::string(title), prices[i]};
  }
}

std::map<std::string, MockProduct> Build() {
  std::map<std::string, MockProduct> products;
  Add(products, {"pinch", "tiny", "small", "medium", "large", "verylarge"},
      {"一把龙晶", "一堆龙晶", "一包龙晶", "一箱龙晶", "一锅龙晶", "一座龙晶火山"}, {6, 30, 68, 128, 328, 648});
  Add(products, {"pinch2x", "tiny2x", "small2x", "medium2x", "large2x", "verylarge2x"},
      {"特大把龙晶", "特大堆龙晶", "特大包龙晶", "特大箱龙晶", "特大锅龙晶", "超特大——龙晶火山"},
      {6, 30, 68, 128, 328, 648});
  Add(products, {"alarm1", "alarm2", "alarm3"}, {"警报奖励 1", "警报奖励 2", "警报奖励 3"}, {6, 18, 25});
  Add(products, {"babydragons.one", "babydragons.two"}, {"幼龙包"}, {128, 68});
  Add(products, {"dailypass", "dailypass1", "dailypass2", "dailypass3", "dailypass4"},
      {"15日龙晶奖励", "30日龙晶奖励", "30日龙晶奖励", "60日龙晶奖励", "60日龙晶奖励"}, {25, 25, 50, 50, 98});
  Add(products, Numbered("premium.eventpack", 5, true), {"活动包"}, {128, 68, 30, 12, 6});
  Add(products, {"premiumland", "premiumland.two.a", "premiumland.two.b", "premiumland.two.b.discounted",
                 "premiumland.three.a"},
      {"高级土地"}, {45, 45, 25, 12, 45});
  Add(products, Numbered("premium.crmoffer", 20, false), {"特惠"},
      {6, 12, 18, 25, 30, 40, 45, 50, 60, 68, 88, 98, 128, 163, 198, 233, 258, 283, 328, 388});
  // The braces around 18 make a list holding one price, not a vector of 18 elements.
  Add(products, {"starterpack"}, {"新手包"}, {18});
  Add(products, {"royalpass"}, {"黄金通行证"}, {68});
  Add(products, Numbered("premium.timedbundle", 9, false), {"定时包"}, {6, 12, 12, 12, 12, 12, 18, 12, 18});
  Add(products, Numbered("premium.crmoffer.premium1", 4, false), {"高级土地"}, {40, 30, 18, 12});
  Add(products, Numbered("premium.crmoffer.premium2", 3, false), {"高级土地"}, {18, 12, 6});
  Add(products, Numbered("premium.crmoffer.premium3", 4, false), {"高级土地"}, {40, 30, 18, 12});
  Add(products, Numbered("premium.crmoffer.premium1and2", 5, false), {"高级土地"}, {68, 50, 30, 18, 6});
  Add(products, Numbered("premium.crmoffer.premium2and3", 5, false), {"高级土地"}, {68, 50, 30, 18, 6});
  Add(products, {"fbs.starter1", "fbs.lapser.tiny1", "fbs.lapser.small1", "fbs.lapser.medium1", "fbs.lapser.large1",
                 "fbs.lapser.extralarge1"},
      {"特惠"}, {6, 25, 50, 98, 198, 328});
  Add(products, {"fbs.starter2", "fbs.lapser.tiny2", "fbs.lapser.small2", "fbs.lapser.medium2", "fbs.lapser.large2",
                 "fbs.lapser.extralarge2"},
      {"特惠"}, {12, 25, 50, 98, 198, 328});
  return products;
}

}  // namespace

const std::map<std::string, MockProduct>& MockStore::Products() {
  // C++ runs this initialisation once even when several threads make the first call together.
  static const std::map<std::string, MockProduct> products = Build();
  return products;
}

// Expects the full id with its prefix, so "pinch" alone gives nullopt. The caller gets a copy of
// the entry.
std::optional<MockProduct> MockStore::GetProduct(const std::string& id) {
  const auto& products = Products();
  const auto found = products.find(id);
  if (found == products.end()) return std::nullopt;
  return found->second;
}

}  // namespace ashvale
