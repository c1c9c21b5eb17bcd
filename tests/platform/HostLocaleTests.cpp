// The device's system language on the host: the messages locale as POSIX orders its variables, and
// the engine's language of a locale name.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/SystemLanguage.h"

namespace {

// A null pointer stands for an unset variable and is passed over just as an empty text is: with ""
// , "ja_JP" and null the first is skipped and the second taken. When none is left the locale is
// the empty text, which the next test reads as English.
TEST(HostLocale, TheFirstOfLcAllLcMessagesAndLangThatIsSetAndNotEmptyIsTheMessagesLocale) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* locale;
  } cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "C.UTF-8", "C.UTF-8"},
      {nullptr, "de_DE.UTF-8", "C.UTF-8", "de_DE.UTF-8"},
      {"zh_CN.UTF-8", "de_DE.UTF-8", "C.UTF-8", "zh_CN.UTF-8"},
      {"", "", "fr_FR", "fr_FR"},
      {"", "ja_JP", nullptr, "ja_JP"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    // The null pointers are replaced here because a std::string cannot be built from one.
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(unset)") + " " + (c.lcMessages ? c.lcMessages : "(unset)") + " " +
                 (c.lang ? c.lang : "(unset)"));
    EXPECT_EQ(platform::MessagesLocaleOf(c.lcAll, c.lcMessages, c.lang), c.locale);
  }
}

// Case, the separator (_ or -), a codeset after the dot and a modifier after the @ make no
// difference: "DE_ch" and "de_AT@euro" are both German. For Chinese the region or script decides
// between simplified and traditional, and a bare "zh" stays plain Chinese.
TEST(HostLocale, ALocaleNamesTheEnginesLanguageAndCPosixOrAnUnknownOneIsEnglish) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh-Hans", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK.Big5-HKSCS", "ChineseTraditional"},
      {"zh_MO", "ChineseTraditional"},
      {"zh-Hant-TW", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"en_US.UTF-8", "English"},
      {"en_GB", "English"},
      {"de_DE.UTF-8", "German"},
      {"de_AT@euro", "German"},
      {"DE_ch", "German"},
      {"fr_CA.ISO-8859-1", "French"},
      {"es_MX", "Spanish"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"it_IT", "Italian"},
      {"nl_BE", "Dutch"},
      {"ru_RU.KOI8-R", "Russian"},
      {"tr_TR", "Turkish"},
      {"ja_JP.eucJP", "Japanese"},
      {"ko_KR.UTF-8", "Korean"},
      {"ar_EG", "Arabic"},
      {"he_IL", "Hebrew"},
      {"iw_IL", "Hebrew"},
      {"nb_NO", "Norwegian"},
      {"nn_NO", "Norwegian"},
      {"sr_RS@latin", "SerboCroatian"},
      {"hr_HR", "SerboCroatian"},
      {"id_ID", "Indonesian"},
      {"uk_UA", "Ukrainian"},
      {"vi_VN", "Vietnamese"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"tlh_US", "English"},
      {"sw_KE", "English"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const std::string language = platform::SystemLanguageOfLocale(c.locale);
    EXPECT_EQ(language, c.language);
    // The name must also be a value in the engine's own table, so a misspelling shared by the
    // function and the case above still fails.
    EXPECT_TRUE(std::any_of(platform::kSystemLanguages.begin(), platform::kSystemLanguages.end(),
                            [&](const auto& entry) { return entry.second == language; }))
        << "an engine language";
  }
}

TEST(HostLocale, TheHostFillsInTheSystemLanguageOfItsLocale) {
  platform::ApplicationInfo info;
  EXPECT_EQ(info.systemLanguage, "English") << "a device that tells none";
  platform::FillFromHost(info);
  // The expected language is worked out from the same host locale, so the test holds on a machine
  // set to another language; a fixed name here would tie it to one environment.
  EXPECT_EQ(info.systemLanguage, platform::SystemLanguageOfLocale(platform::HostMessagesLocale()));
}

}  // namespace
