#pragma once

#include <string>
#include <utility>

#include "services/abtest/ABTestService.h"

namespace ashvale {

class Logger;

// A test implementation with its slug given when it is made; the two handlers are the test's own.
class AbstractABTest : public IABTest {
 public:
  explicit AbstractABTest(std::string testSlug) : m_testSlug(std::move(testSlug)) {}
  std::string TestSlug() const override { return m_testSlug; }

 private:
  std::string m_testSlug;
};

// An example implementation: it only logs, at debug level, that its test was registered or left.
// Nothing in the game installs it.
class MockABTest final : public AbstractABTest {
 public:
  static constexpr const char* kSlug = "mock_test_impl_key";

  MockABTest();
  void RegisterSuccessHandler(const ABTestInstanceData& instance) override;
  void ExitTestHandler(const std::string& testKey, const std::string& testSlug) override;

 private:
  Logger& m_log;
};

}  // namespace ashvale
