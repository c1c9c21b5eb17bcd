#include <gtest/gtest.h>

#include <utility>

#include "net/SignedServiceSettings.h"

namespace {

// The host checked is the host a request goes to: an address with a user part, or one whose
// "localhost" is only a user name, is refused; plain http is taken for this machine alone.
TEST(SecureOrLoopbackUrl, TakesHttpsAndThisMachinesPlainHttpAsARequestReadsTheAddress) {
  const std::pair<const char*, bool> cases[] = {
      {"https://ab.example.invalid/v2", true},
      {"http://127.0.0.1:8080/v2", true},
      {"http://localhost/v2", true},
      {"http://[::1]:7350/", true},
      {"http://localhost", true},
      {"http://ab.example.invalid/v2", false},
      {"http://127.0.0.1.evil.invalid/v2", false},
      {"http://localhost.example/", false},
      {"http://localhost:1@elsewhere.invalid/", false},
      {"http://127.0.0.1@elsewhere.invalid/", false},
      {"https://user:secret@ab.example.invalid/", false},
      {"http://localhost:1@127.0.0.1/", false},
      {"ftp://127.0.0.1/", false},
      {"https://", false},
      {"localhost:8080", false},
      {"", false},
  };
  for (const auto& [url, taken] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(ashvale::IsSecureOrLoopbackUrl(url), taken);
  }
}

}  // namespace
