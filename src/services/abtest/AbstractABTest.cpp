/*
 * Logs each handler call of the mock test at debug level, giving the test key and a slug; neither
 * handler changes state or calls back into the service.
 */
#include "services/abtest/AbstractABTest.h"

#include "net/Logger.h"

namespace ashvale {

MockABTest::MockABTest() : AbstractABTest(kSlug), m_log(Logger::Factory::Create<MockABTest>()) {}

void MockABTest::RegisterSuccessHandler(const ABTestInstanceData& instance) {
  m_log.Debug("AB TEST REGISTERED [key {0}, slug: {1}]", instance.testKey, TestSlug());
}

void MockABTest::ExitTestHandler(const std::string& testKey, const std::string& testSlug) {
  m_log.Debug("AB TEST LEFT [key {0}, slug: {1}]", testKey, testSlug);
}

}  // namespace ashvale
