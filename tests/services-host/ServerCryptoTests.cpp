// The modules' shared byte, digest and key-file helpers: known digests, hex both ways, the bearer
// header, and a key file made once for its owner alone and never replaced when it holds no key.

#include "ServerCrypto.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackServer.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace loopback {
namespace {

TEST(ServerCrypto, DigestsAndMacsMatchTheirPublishedValues) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // HmacSha256 returns the raw bytes, so putting them through Hex must give the same text as the
  // direct hex form.
  EXPECT_EQ(Hex(HmacSha256("Jefe", "what do ya want for nothing?")),
            HmacSha256Hex("Jefe", "what do ya want for nothing?"));
  EXPECT_EQ(Base64("ab"), "YWI=");
  EXPECT_EQ(Base64(""), "");
}

TEST(ServerCrypto, HexReadsBackOnlyWhatItWrites) {
  // The length is given because the first byte is zero; without it the string would end up empty.
  const std::string bytes("\x00\x7f\x80\xff", 4);
  EXPECT_EQ(Hex(bytes), "007f80ff");
  EXPECT_EQ(FromHex("007f80ff"), bytes);
  // In turn: an odd length, a character that is no digit, upper case (Hex writes lower case), a
  // prefix and a leading space.
  for (const char* bad : {"0", "0g", "AB", "0x", " 0"}) EXPECT_FALSE(FromHex(bad)) << bad;
  // The argument counts bytes, and each byte becomes two digits.
  EXPECT_EQ(RandomHex(16).size(), 32u);
  EXPECT_NE(RandomHex(16), RandomHex(16));
  EXPECT_EQ(RandomBytes(0), "");
  // A large request is filled to its end.
  const std::string many = RandomBytes(300'000);
  EXPECT_EQ(many.size(), 300'000u);
  // 1024 random bytes are practically never all zero, so a zero tail would mean that the filling
  // stopped early.
  EXPECT_NE(many.find_first_not_of('\0', many.size() - 1024), std::string::npos);
  EXPECT_TRUE(SameSecret("abc", "abc"));
  EXPECT_FALSE(SameSecret("abc", "abd"));
  EXPECT_FALSE(SameSecret("abc", "abcd"));
}

TEST(ServerCrypto, TheBearerTokenIsWhatFollowsTheScheme) {
  struct Case {
    const char* header;
    const char* token;
  };
  for (const Case& c : {Case{"Bearer abc.def", "abc.def"}, Case{"Bearer ", ""}, Case{"bearer abc", ""},
                        Case{"Basic abc", ""}, Case{"Bearerabc", ""}, Case{"", ""}}) {
    HttpRequest request;
    // The last case leaves the header out altogether instead of sending it empty; the name is
    // stored in lower case.
    if (*c.header) request.headers["authorization"] = c.header;
    EXPECT_EQ(BearerToken(request), c.token) << c.header;
  }
}

TEST(ServerCrypto, AKeyFileIsMadeForItsOwnerOnceAndNeverReplacedWhenItHoldsNoKey) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-server-key");
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "signing.key";
  std::string problem;
  const std::optional<std::string> made = ReadOrMakeKeyFile(file, 32, "the key", problem);
  ASSERT_TRUE(made) << problem;
  // 32 bytes as hex are 64 digits, so the returned key carries no line end.
  EXPECT_EQ(made->size(), 64u);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadOrMakeKeyFile(file, 32, "the key", problem), made) << "read back, not made anew";

  ::chmod(file.c_str(), 0644);
  // Reading an existing key also resets its mode, while the key itself stays the same.
  EXPECT_EQ(ReadOrMakeKeyFile(file, 32, "the key", problem), made);
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "a file others could read is tightened";

  // An empty file, one too short, and one long enough but not hex.
  for (const char* text : {"", "abcd\n", "not hex at all, but long enough to be a key of thirty-two bytes!!"}) {
    std::ofstream(file, std::ios::trunc) << text;
    // Cleared so that the text found below comes from this pass and not from the one before.
    problem.clear();
    EXPECT_FALSE(ReadOrMakeKeyFile(file, 32, "the key", problem)) << text;
    EXPECT_NE(problem.find("does not hold a key of 32 bytes"), std::string::npos) << problem;
    EXPECT_EQ(testing_support::ReadFileText(file), text) << "left as it was";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace loopback
