/*
 * Checks UberDictionary, a hash map that enumerates by position, and the container and helper
 * functions tested with it. Entries sit at numbered positions; removing one frees its position for
 * the next Add, so the order of keys depends on the history of changes. Missing keys read as the
 * value type's default instead of failing, while null keys, repeated adds and changes during
 * enumeration throw. A shared debug switch relaxes the rule on repeated adds, so tests that turn
 * it on do so through a scope guard.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DictionaryExtensions.h"
#include "core/KeyValueContainer.h"
#include "core/UberDictionary.h"

namespace ashvale {
namespace {

enum class CurrencyID { None, Coins, Gems };

struct Definition {
  std::string name;
};

// Enumeration goes by position, so the returned list shows where each key is stored, which the
// order tests rely on.
template <class K, class V>
std::vector<K> KeysOf(const UberDictionary<K, V>& dict) {
  std::vector<K> keys;
  for (const auto& entry : dict) keys.push_back(entry.first);
  return keys;
}

// The switch is static and outlives a test, so the destructor turns it off again, even when an
// assertion leaves the scope early. It sets false whatever the value was before.
class DebugSwitch {
 public:
  explicit DebugSwitch(bool on) { DEBUG::CheckForMissingOrDupedKeys = on; }
  ~DebugSwitch() { DEBUG::CheckForMissingOrDupedKeys = false; }
};

TEST(UberDictionaryTest, MissingKeysReadAsTheDefaultWithTheSwitchOffAndOn) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "switch on" : "switch off");
    DebugSwitch debug(on);
    UberDictionary<CurrencyID, int> amounts("amounts", "UberDictionaryTest");
    amounts.Add(CurrencyID::Coins, 5);
    EXPECT_EQ(amounts[CurrencyID::Gems], 0);
    EXPECT_EQ(amounts[CurrencyID::Coins], 5);
    // Starts at 7 to show that a failed lookup writes the default into the variable and does not
    // leave it alone.
    int value = 7;
    EXPECT_FALSE(amounts.TryGetValue(CurrencyID::Gems, value));
    EXPECT_EQ(value, 0);

    UberDictionary<std::string, const Definition*> definitions("definitions", "UberDictionaryTest");
    EXPECT_EQ(definitions["missing"], nullptr);
  }
}

TEST(UberDictionaryTest, DuplicateAddFailsUnlessTheSwitchIsOnAndKeepsTheFirstValue) {
  UberDictionary<std::string, int> dict("dupes", "UberDictionaryTest");
  dict.Add("a", 1);
  EXPECT_THROW(dict.Add("a", 2), std::invalid_argument);
  EXPECT_EQ(dict["a"], 1);
  EXPECT_EQ(dict.Count(), 1);
  {
    DebugSwitch debug(true);
    // With the switch on, a repeated Add is dropped without an exception and the stored 1 stays.
    EXPECT_NO_THROW(dict.Add("a", 3));
    EXPECT_EQ(dict["a"], 1);
    // Adding a pair and the write indexer ignore the switch.
    EXPECT_THROW(dict.Add(std::pair<std::string, int>("a", 4)), std::invalid_argument);
    dict.Set("a", 5);
    EXPECT_EQ(dict["a"], 5);
  }
  EXPECT_EQ(dict.Count(), 1);
}

TEST(UberDictionaryTest, RemovedPositionsAreReusedMostRecentlyFreedFirst) {
  UberDictionary<std::string, int> dict("order", "UberDictionaryTest");
  dict.Add("A", 1);
  dict.Add("B", 2);
  dict.Add("C", 3);
  EXPECT_TRUE(dict.Remove("B"));
  dict.Add("D", 4);
  // B left position 1 empty, so D takes it and comes before C, though it was added later.
  EXPECT_EQ(KeysOf(dict), (std::vector<std::string>{"A", "D", "C"}));
  EXPECT_TRUE(dict.Remove("A"));
  EXPECT_TRUE(dict.Remove("C"));
  // A freed position 0 and then C freed position 2. The latest one freed goes first, so E lands at
  // 2 and F at 0, with D still between them.
  dict.Add("E", 5);
  dict.Add("F", 6);
  EXPECT_EQ(KeysOf(dict), (std::vector<std::string>{"F", "D", "E"}));
  EXPECT_EQ(dict["E"], 5);
  EXPECT_EQ(dict["F"], 6);
  EXPECT_FALSE(dict.ContainsKey("A"));

  std::vector<int> values(dict.Values().begin(), dict.Values().end());
  EXPECT_EQ(values, (std::vector<int>{6, 4, 5}));

  dict.Clear();
  EXPECT_EQ(dict.Count(), 0);
  // Clear also forgets the freed positions, so filling starts again from 0 in plain order.
  dict.Add("G", 7);
  dict.Add("H", 8);
  EXPECT_EQ(KeysOf(dict), (std::vector<std::string>{"G", "H"}));
}

// Checks order, lookups and counts against a model over many inserts and removes with growth.
TEST(UberDictionaryTest, MatchesAModelOfPositionsOverRandomInsertsAndRemoves) {
  UberDictionary<int, int> dict("random", "UberDictionaryTest");
  // A removed key leaves an empty slot here instead of closing the gap, just as the positions
  // after it in the dictionary do not shift.
  std::vector<std::optional<int>> positions;  // key at each position
  std::vector<std::size_t> freed;             // freed positions, most recent last
  std::unordered_map<int, int> values;
  std::mt19937 random(1234);
  for (int step = 0; step < 5000; ++step) {
    // The keys are multiples of 1024, so their low ten bits are all zero. With only 600 of them
    // over 5000 steps, the same keys are removed and added again many times.
    const int key = static_cast<int>(random() % 600) * 1024;  // identity hashes with equal low bits
    if (values.count(key) && random() % 2 == 0) {
      ASSERT_TRUE(dict.Remove(key));
      values.erase(key);
      for (std::size_t i = 0; i < positions.size(); ++i)
        if (positions[i] == key) {
          positions[i].reset();
          freed.push_back(i);
        }
    } else if (!values.count(key)) {
      // Storing the step as the value shows up an old value left behind from an earlier stay of
      // the same key.
      dict.Add(key, step);
      values[key] = step;
      // A freed position is used before the list grows, and taking it from the back gives the
      // latest one freed.
      if (!freed.empty()) {
        positions[freed.back()] = key;
        freed.pop_back();
      } else {
        positions.push_back(key);
      }
    }
  }
  std::vector<int> expectedOrder;
  for (const auto& p : positions)
    if (p) expectedOrder.push_back(*p);
  EXPECT_EQ(KeysOf(dict), expectedOrder);
  ASSERT_EQ(dict.Count(), static_cast<int>(values.size()));
  for (const auto& [key, value] : values) EXPECT_EQ(dict[key], value);
  EXPECT_FALSE(dict.ContainsKey(-1));
}

TEST(UberDictionaryTest, PairOperationsCompareTheValue) {
  UberDictionary<std::string, int> dict("pairs", "UberDictionaryTest");
  dict.Add("a", 1);
  EXPECT_TRUE(dict.Contains({"a", 1}));
  EXPECT_FALSE(dict.Contains({"a", 2}));
  // Removing a pair needs both key and value to match, so the wrong value leaves the entry in
  // place.
  EXPECT_FALSE(dict.Remove(std::pair<std::string, int>("a", 2)));
  EXPECT_TRUE(dict.ContainsKey("a"));
  EXPECT_TRUE(dict.Remove(std::pair<std::string, int>("a", 1)));
  EXPECT_FALSE(dict.ContainsKey("a"));
  EXPECT_FALSE(dict.Remove("a"));
}

TEST(UberDictionaryTest, ChangingWhileEnumeratingFailsAtTheNextStep) {
  UberDictionary<std::string, int> dict("enumeration", "UberDictionaryTest");
  dict.Add("a", 1);
  dict.Add("b", 2);
  const std::vector<std::function<void()>> changes = {[&] { dict.Add("c", 3); }, [&] { dict.Remove("b"); },
                                                      [&] { dict.Set("a", 9); }, [&] { dict.Clear(); }};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    // Each change leaves other contents behind, and adding "a" to a dictionary that still holds it
    // would throw, so every round starts empty.
    dict.Clear();
    dict.Add("a", 1);
    dict.Add("b", 2);
    // The iterator has to exist before the change. The change itself goes through, and the failure
    // comes at the next increment, also when Set only replaces the value of a present key.
    auto it = dict.begin();
    changes[i]();
    EXPECT_THROW(++it, std::logic_error);
  }
}

TEST(UberDictionaryTest, NullKeysAreRejectedAndCopyToChecksItsRoom) {
  UberDictionary<const Definition*, int> byDefinition("byDefinition", "UberDictionaryTest");
  EXPECT_THROW(byDefinition.Add(nullptr, 1), std::invalid_argument);
  EXPECT_THROW((void)byDefinition[nullptr], std::invalid_argument);
  EXPECT_THROW(byDefinition.ContainsKey(nullptr), std::invalid_argument);

  UberDictionary<std::string, int> dict("copy", "UberDictionaryTest");
  dict.Add("x", 1);
  dict.Add("y", 2);
  std::vector<std::pair<std::string, int>> array(3);
  // The array has three places. Index 4 lies outside it, index 2 leaves one place for two entries,
  // and index 1 fits exactly; the first two fail with different exceptions.
  EXPECT_THROW(dict.CopyTo(array, 4), std::out_of_range);
  EXPECT_THROW(dict.CopyTo(array, 2), std::invalid_argument);
  dict.CopyTo(array, 1);
  EXPECT_EQ(array[1], (std::pair<std::string, int>("x", 1)));
  EXPECT_EQ(array[2], (std::pair<std::string, int>("y", 2)));
}

TEST(UberDictionaryTest, HoldsMoveOnlyValuesAndNestedDictionaries) {
  UberDictionary<std::string, std::unique_ptr<Definition>> owned("owned", "UberDictionaryTest");
  owned.Add("d", std::make_unique<Definition>(Definition{"dragon"}));
  EXPECT_EQ(owned["d"]->name, "dragon");
  // A missing key gives an empty pointer, so reading it needs no copy of the move-only type.
  EXPECT_EQ(owned["none"], nullptr);

  UberDictionary<float, UberDictionary<float, int>> nested("materials", "UberDictionaryTest");
  UberDictionary<float, int> inner("inner", "UberDictionaryTest");
  inner.Add(0.5f, 3);
  nested.Add(1.0f, inner);
  EXPECT_EQ(nested[1.0f][0.5f], 3);
  // The missing outer key reads as an empty dictionary, and its own missing key then reads as 0.
  EXPECT_EQ(nested[2.0f][0.5f], 0);
}

TEST(KeyValueContainerTest, PutKeepsOrUpdatesAndIgnoresNullKeys) {
  KeyValueContainer<std::string, int> container("ctx");
  ASSERT_TRUE(container.ContainerKey().has_value());
  EXPECT_EQ(*container.ContainerKey(), "ctx");
  container.Put("k", 1, IfExists::Keep);
  // Keep turns a repeated Put into a call without effect, where UberDictionary's Add would throw.
  container.Put("k", 2, IfExists::Keep);
  EXPECT_EQ(container.Get("k"), 1);
  container.Put("k", 3, IfExists::Update);
  EXPECT_EQ(container.Get("k"), 3);
  EXPECT_EQ(container.Get("missing"), 0);
  container.Remove("missing");
  EXPECT_EQ(container.Count(), 1);
  container.Remove("k");
  EXPECT_FALSE(container.Contains("k"));

  KeyValueContainer<const char*, int> byPointer;
  EXPECT_FALSE(byPointer.ContainerKey().has_value());
  // Null keys are passed over without an exception by Put, Contains and Remove, unlike in
  // UberDictionary, which rejects them.
  byPointer.Put(nullptr, 1, IfExists::Update);
  EXPECT_EQ(byPointer.Count(), 0);
  EXPECT_FALSE(byPointer.Contains(nullptr));
  byPointer.Remove(nullptr);
}

TEST(DictionaryExtensionsTest, AStoredDefaultReadsAsMissing) {
  UberDictionary<std::string, int> dict("ints", "DictionaryExtensionsTest");
  dict.Add("zero", 0);
  dict.Add("five", 5);
  // The key is present, but its 0 equals the default of int, so Get returns the fallback 9.
  EXPECT_EQ(DictionaryExtensions::Get(dict, "zero", 9), 9);
  EXPECT_EQ(DictionaryExtensions::Get(dict, "missing", 9), 9);
  EXPECT_EQ(DictionaryExtensions::Get(dict, "five", 9), 5);

  // The helper takes a std::map too. An empty std::any is the default of its type and so gives way
  // to the fallback.
  std::map<std::string, std::any> objects{{"empty", std::any()}, {"set", std::any(3)}};
  EXPECT_EQ(std::any_cast<int>(DictionaryExtensions::Get(objects, "empty", std::any(1))), 1);
  EXPECT_EQ(std::any_cast<int>(DictionaryExtensions::Get(objects, "set", std::any(1))), 3);
}

}  // namespace
}  // namespace ashvale
