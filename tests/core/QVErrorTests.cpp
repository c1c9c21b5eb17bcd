/*
 * Checks how an error code becomes the text an exception carries. A template is looked up by code
 * in a process-wide repository, filled with arguments and wrapped with the code in brackets, plus
 * the source type, the arguments or an inner exception, depending on the overload. The repository
 * tests share that one static store, so their fixture resets it after each of them. The helper
 * tests register nothing and rely on the built-in templates, which a lookup loads by itself. The
 * last test covers the plain error record that an exception can also be built from.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/QVCoreErrors.h"
#include "core/QVErrorRepository.h"
#include "core/QVException.h"
#include "core/QVExceptionHelper.h"

namespace ashvale {
namespace {

// Serves just to give TypeKey a type to name. The expected source text includes the anonymous
// namespace, so moving the class changes that text.
class SomeService {};

// Folds code and text into one string, such as "60400014|[60400014] Cannot...", so a single
// comparison checks both. An action that returns normally gives "no exception", which matches no
// expected value; exceptions of other types pass through and fail the test.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const QVException& e) {
    return std::to_string(e.ErrorCode()) + "|" + e.what();
  }
  return "no exception";
}

// The repository is the process's: what a test registers is gone again after it.
class QVErrorRepositoryTest : public ::testing::Test {
 protected:
  void TearDown() override { QVErrorRepository::Reset(); }
};

// Nothing calls Start first, so the lookup itself has to load the templates.
TEST_F(QVErrorRepositoryTest, TheFirstLookupStartsTheRepositoryWithTheCoreTemplates) {
  const auto message = QVErrorRepository::GetErrorMessage(QVCoreErrors::ServiceNotInitializedOrNotFound);
  EXPECT_TRUE(QVErrorRepository::IsStarted());
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, "Somebody is trying to access \"{0}\" but service key not found or service is not ready yet.");
  EXPECT_EQ(QVErrorRepository::GetErrorMessage(60400003, FormatArgs{"ashvale.IUserService"}).value(),
            "Somebody is trying to access \"ashvale.IUserService\" but service key not found or service is not ready "
            "yet.");
  // A code constant may exist without a template; the lookup then gives an empty optional instead
  // of throwing.
  EXPECT_FALSE(QVErrorRepository::GetErrorMessage(QVCoreErrors::ServiceCircularDependencyError).has_value());
  EXPECT_EQ(QVCoreErrors::ErrorMessageMap().size(), 16u);
}

// Codes of zero or below and empty templates count as invalid, while a well-formed entry whose
// code is taken gets the other reason. The core codes count as taken although the test has not
// called Start.
TEST_F(QVErrorRepositoryTest, RegisteringRefusesInvalidAndKnownCodes) {
  const std::string invalid = "60400014|[60400014] Cannot register error to repository. Reason: Invalid parameters...";
  const std::string known =
      "60400014|[60400014] Cannot register error to repository. Reason: Error code already registered...";
  struct Case {
    int code;
    const char* messageTemplate;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, "zero", invalid},       {-4, "negative", invalid},
      {71000001, "", invalid},    {60400014, "the repository's own", known},
      {60400003, "taken", known},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MessageOf([&] { QVErrorRepository::RegisterError(c.code, c.messageTemplate); }), c.expected);
  }
  EXPECT_EQ(MessageOf([] { QVErrorRepository::RegisterError(QVErrorMap{}); }), invalid);
  // The refused "taken" entry must not have replaced the core template.
  EXPECT_EQ(QVErrorRepository::GetErrorMessage(60400003).value(),
            "Somebody is trying to access \"{0}\" but service key not found or service is not ready yet.");

  QVErrorRepository::RegisterError(QVErrorMap{{71000002, "Service failed: {0}"}, {71000003, "Other"}});
  // Starting again after registering must keep the two new entries, which the next lookups prove.
  QVErrorRepository::Start();
  EXPECT_EQ(QVErrorRepository::GetErrorMessage(71000002, FormatArgs{"x"}).value(), "Service failed: x");
  EXPECT_EQ(QVErrorRepository::GetErrorMessage(71000003).value(), "Other");
  // A map registered twice fails at its first entry and keeps the first registration.
  EXPECT_EQ(MessageOf([] { QVErrorRepository::RegisterError(QVErrorMap{{71000002, "again"}}); }), known);
  EXPECT_EQ(QVErrorRepository::GetErrorMessage(71000002).value(), "Service failed: {0}");
}

// This overload gets its template from the repository by code and appends the type that raised the
// error.
TEST(QVExceptionHelperTest, SourceForm) {
  EXPECT_EQ(
      QVExceptionHelper::CreateErrorMessage(60400003, TypeKey::Of<SomeService>(), FormatArgs{"ashvale.IUserService"}),
      "[60400003] Somebody is trying to access \"ashvale.IUserService\" but service key not found or service "
      "is not ready yet. [source:ashvale.(anonymous namespace).SomeService]");
  // Without arguments the text is not formatted, so the template's braces stay.
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(60400001, TypeKey::None(), FormatArgs{}),
            "[60400001] An error occured! Details: {0} [source:undefined_source]");
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(60400008, TypeKey::None()),
            "[60400008] Cannot validate response received. [source:undefined_source]");
  // With no template for the code, the placeholder stands alone: source and argument are both
  // dropped.
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(60400015, TypeKey::Of<SomeService>(), FormatArgs{"a"}),
            "[60400015] [message_not_defined]");
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(123, TypeKey::None()), "[123] [message_not_defined]");
}

TEST(QVExceptionHelperTest, MessageForm) {
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(60400016, ""), "[60400016] [message_not_defined]");
  // An empty text still lists the arguments, joined by a comma and a space. "{x}" is printed as it
  // is, since argument values are not treated as templates.
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(60400016, "", FormatArgs{"{x}", 2}),
            "[60400016] [message_not_defined] [args:{x}, 2]");
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(60400015, "Circular dependency found between {0} and {1}",
                                                  FormatArgs{"A", "B"}),
            "[60400015] Circular dependency found between A and B");
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(60400016, "as is {0}"), "[60400016] as is {0}");
  // An argument list that is present but empty still triggers formatting here, so {0} finds no
  // value. The source form above leaves its braces alone in the same situation.
  EXPECT_THROW(QVExceptionHelper::CreateErrorMessage(60400016, "needs {0}", FormatArgs{}), FormatError);
  EXPECT_EQ(QVExceptionHelper::ArrayToString(std::nullopt), "");
  EXPECT_EQ(QVExceptionHelper::ArrayToString(FormatArgs{}), " [args:]");
}

TEST(QVExceptionHelperTest, InnerExceptionFormKeepsTheRootException) {
  const auto inner = std::make_exception_ptr(std::runtime_error("boom"));
  const QVException error = QVExceptionHelper::CreateException(60400001, inner, FormatArgs{"x"});
  // The two spaces are expected: this form has no message of its own, so an empty text sits
  // between the code and the argument list.
  EXPECT_STREQ(error.what(), "[60400001]  [args:x], std.runtime_error: boom");
  EXPECT_EQ(error.ErrorCode(), 60400001);
  // Equal exception pointers refer to the same exception object, so the original can be rethrown
  // from the wrapper.
  EXPECT_EQ(error.RootException(), inner);
  EXPECT_EQ(QVExceptionHelper::CreateErrorMessage(60400001, inner), "[60400001] , std.runtime_error: boom");
}

TEST(QVErrorTest, TextFormIsTheJsonOfItsProperties) {
  QVError error;
  error.ErrorCode = 60400013;
  error.ErrorMessage = "An internal \"error\"";
  EXPECT_EQ(error.ToString(),
            "{\"ErrorCode\":60400013,\"SubErrorCode\":0,\"ErrorMessage\":\"An internal \\\"error\\\"\","
            "\"DetailMessage\":null,\"RootException\":null}");
  QVError copy = QVErrorExtensions::Clone(error);
  copy.SubErrorCode = 2;
  EXPECT_EQ(error.SubErrorCode, 0);
  const QVException fromError(copy);
  // An exception built from a record shows the message as it stands, with no code in brackets
  // before it.
  EXPECT_STREQ(fromError.what(), "An internal \"error\"");
  EXPECT_EQ(fromError.Error().SubErrorCode, 2);
}

}  // namespace
}  // namespace ashvale
