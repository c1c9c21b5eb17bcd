/*
 * Checks where InlineFunction stores its target, how long the target lives, and how empty and
 * filled functions behave when called. Placement is seen from outside: the target returns its own
 * address, which is compared with the bytes of the function object. Lifetime is read from the use
 * count of a shared_ptr inside the target, where each live copy adds one.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/InlineFunction.h"

namespace ashvale {
namespace {

// A callable that answers where it lives and counts its live copies.
template <std::size_t Bytes>
struct Located {
  std::shared_ptr<int> live;
  // Sets the size. With a 16-byte shared_ptr, as on common 64-bit platforms, 8 bytes of padding
  // make 24 in all and 64 make 80, on either side of the 48-byte buffer.
  std::array<unsigned char, Bytes> padding{};
  const void* operator()() const { return this; }
};

template <class F>
bool LivesInside(const F& function) {
  // The function must not be empty, and its target must return its own address, as Located does.
  const auto* where = static_cast<const unsigned char*>(function());
  const auto* begin = reinterpret_cast<const unsigned char*>(&function);
  return where >= begin && where < begin + sizeof(function);
}

TEST(InlineFunctionTest, ATargetThatFitsLivesInsideAndALargerOneOnTheHeap) {
  using Function = InlineFunction<const void*(), 48>;
  const Function small = Located<8>{std::make_shared<int>(), {}};
  const Function large = Located<64>{std::make_shared<int>(), {}};
  EXPECT_TRUE(LivesInside(small));
  EXPECT_FALSE(LivesInside(large));
}

TEST(InlineFunctionTest, CopiesMovesAndResetsKeepEachTargetAliveExactlyAsLongAsNeeded) {
  using Function = InlineFunction<const void*(), 48>;
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "on the heap" : "inside");
    auto counter = std::make_shared<int>();
    Function original = large ? Function(Located<64>{counter, {}}) : Function(Located<8>{counter, {}});
    // One for counter and one for the stored target; the temporary Located is already gone.
    EXPECT_EQ(counter.use_count(), 2);
    {
      Function copy = original;
      EXPECT_EQ(counter.use_count(), 3);
      Function moved = std::move(copy);
      EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from function is empty
      EXPECT_TRUE(moved);
      // Still three: the move left no second target behind in the source.
      EXPECT_EQ(counter.use_count(), 3);
      moved = original;  // copy-assigned over a live target
      // The old target must be destroyed as the new one is copied in. If it leaked, the count
      // would be 4.
      EXPECT_EQ(counter.use_count(), 3);
      EXPECT_EQ(LivesInside(moved), !large);
    }
    EXPECT_EQ(counter.use_count(), 2);
    original = nullptr;
    EXPECT_FALSE(original);
    EXPECT_EQ(counter.use_count(), 1);
  }
}

TEST(InlineFunctionTest, EmptyTargetsMakeAnEmptyFunctionAndCallingOneThrows) {
  using Function = InlineFunction<int(int)>;
  const std::function<int(int)> emptyStd;
  int (*emptyPointer)(int) = nullptr;
  // Wrapping an empty std::function or a null pointer as an ordinary target would produce a
  // function that claims to be filled, so emptiness must be checked on construction.
  for (const Function& function : {Function(), Function(nullptr), Function(emptyStd), Function(emptyPointer)}) {
    EXPECT_FALSE(function);
    EXPECT_THROW(function(1), std::bad_function_call);
  }
}

TEST(InlineFunctionTest, ArgumentsAndResultsPassThrough) {
  std::string seen;
  // The lambda holds a reference to seen, which therefore has to outlive join.
  InlineFunction<std::string(const std::string&, int)> join = [&seen](const std::string& text, int count) {
    seen = text;
    return std::string(static_cast<std::size_t>(count), text.front());
  };
  EXPECT_EQ(join("ab", 3), "aaa");
  EXPECT_EQ(seen, "ab");
  const std::function<std::string(const std::string&, int)> wrapped = [](const std::string& t, int) { return t; };
  EXPECT_EQ(InlineFunction<std::string(const std::string&, int)>(wrapped)("kept", 0), "kept");
}

}  // namespace
}  // namespace ashvale
