/*
 * Holds the built-in texts of the compliance dialogs and picks the translator for a language.
 * EnglishPhrases builds one table keyed by Phrase, and the constructor of each language class
 * copies it into its own phraseMap, so at present every language shows the English texts.
 * CreateTranslator maps an enum value to one of these classes, SupportedLanguageName maps it to
 * its code, and ToIntArray lists the values as numbers. These three and the constructors must be
 * extended together when a language is added.
 */
#include "services/compliance/ComplianceTables.h"

#include "services/compliance/Phrase.h"

namespace ashvale::ComplianceTables {

// The table is a function-local static: it is built on the first call, that construction is
// thread-safe, and the returned reference stays valid until the program ends. It is const, so
// callers who want to change texts work on a copy.
const std::map<std::string, std::string>& EnglishPhrases() {
  // The texts keep their markup and placeholders; nothing here fills them in. The meaning of a
  // placeholder depends on the phrase: in Notice_BodyForNewPlayers {0} is the party whose terms
  // are accepted, while in Notice_BodyForExistingPlayers {0} is the game and {1} is that party, so
  // the arguments cannot be passed in the same order to both. The link names tosLink,
  // privacyPolicyLink and legalAds are identifiers, so a translation must keep them unchanged. A
  // map holds one entry per key, so a phrase listed twice would keep only one of its texts.
  static const std::map<std::string, std::string> phrases = {
      {Phrase::Notice_Title, "Notice"},
      {Phrase::Notice_BodyForLegalUpdate, "<color=#91959D>We’ve updated our Terms of Services and/or Privacy Policy.</color>"},
      {Phrase::Notice_BodyForNewPlayers, "<color=#91959D>By tapping ACCEPT you agree to {0}'s <color=#1078FC><b><link=\"tosLink\">Terms of Service</link></b></color> and acknowledge {0}'s <color=#1078FC><b><link=\"privacyPolicyLink\">Privacy Policy</link></b></color> applies.</color>"},
      {Phrase::Notice_BodyForExistingPlayers, "<color=#91959D>{0} is now part of the {1} family of games. By tapping ACCEPT you agree to {1}'s <color=#1078FC><b><link=\"tosLink\">Terms of Service</link></b></color> and acknowledge {1}'s <color=#1078FC><b><link=\"privacyPolicyLink\">Privacy Policy</link></b></color> applies.</color>"},
      {Phrase::Notice_Accept, "ACCEPT"},
      {Phrase::Consent_Title, "Consent Notice"},
      {Phrase::Consent_Body, "<color=#91959D>Protecting your information matters to us. We would like your consent to show you personalised advertising, which keeps the game free and makes the ads you see more relevant to you.\n\nBy tapping Agree you confirm that you are 16 or older and want to receive personalised advertising from {0} and its advertising partners. If you tap Decline you will still see ads, but they will not be personalised, except by partners that obtained your consent in other apps or sites. Learn more <color=#1078FC><b><link=\"legalAds\">here</link></b></color>."},
      {Phrase::Consent_Accept, "Agree"},
      {Phrase::Consent_Deny, "Decline"},
      {Phrase::Consent_Ok, "Ok"},
      {Phrase::Consent_On, "ON"},
      {Phrase::Consent_Off, "OFF"},
      {Phrase::ShowMyData_Title, "Show My Data"},
      {Phrase::ShowMyData_Body, "<color=#91959D>Please enter your email address below to view your data.We will send you a code to verify your email is correct. </color>"},
      {Phrase::ShowMyData_EmailTitle, "Email"},
      {Phrase::ShowMyData_EnterCode, "ENTER CODE"},
      {Phrase::ShowMyData_Submit, "SUBMIT"},
      {Phrase::ShowMyData_EmailMessage, "Please enter a valid e-mail"},
      {Phrase::CCPA_DontSellMyPersonalInformation_Title, ""},
      {Phrase::CCPA_DontSellMyPersonalInformation_Body, "<color=#91959D>Advertising lets us fund new features and keep the game free.\nTo show you relevant ads, we may share limited information, such as your device's advertising identifier and profile information you gave us, with our advertising partners.\nYou can find more information in our <color=#1078FC><b><link=\"privacyPolicyLink\">Privacy Policy</link></b></color>.\nIf you disable sharing you will still see ads.</color>"},
      {Phrase::CCPA_DontSellMyPersonalInformationConfirmation_Title, ""},
      {Phrase::CCPA_DontSellMyPersonalInformationConfirmation_Body, "<color=#91959D>Turning off data sharing may lower the quality of the ads you see and end your eligibility for rewards for watching ads. Restart the game for the change to take effect.</color>"},
      {Phrase::CCPA_EnableLimitedDataSharing_Title, ""},
      {Phrase::CCPA_EnableLimitedDataSharing_Body, "<color=#91959D>Enabling limited data sharing helps us fund new features and keep the game free.\nWith sharing on, the ads you see are more relevant to you.\nOur <color=#1078FC><b><link=\"privacyPolicyLink\">Privacy Policy</link></b></color> tells you more about advertising and rewards.</color>"},
      {Phrase::CCPA_EnableLimitedDataSharingConfirmation_Title, ""},
      {Phrase::CCPA_EnableLimitedDataSharingConfirmation_Body, "<color=#91959D>With limited data sharing enabled, the ads you see are tailored to your interests. Restart the game for the change to take effect.</color>"},
      {Phrase::CCPA_Back, "Back"},
      {Phrase::CCPA_Confirm, "Confirm"},
      {Phrase::CCPA_TurnOffRelevantAds, "Turn OFF relevant ads"},
      {Phrase::CCPA_TurnOnRelevantAds, "Turn ON relevant ads"},
      {Phrase::PrivacySettings_DontSellMyPersonalInformation, "DON'T SELL MY PERSONAL INFORMATION"},
      {Phrase::PrivacySettings_EnableLimitedDataSharing, "ENABLE LIMITED DATA SHARING"},
      {Phrase::PrivacySettings_TermsOfService, "TERMS OF SERVICE"},
      {Phrase::PrivacySettings_PrivacySettings, "PRIVACY POLICY"},
      {Phrase::PrivacySettings_ChangeConsentStatus, "CHANGE CONSENT STATUS"},
      {Phrase::PrivacySettings_DeleteMyData, "DELETE MY DATA"},
      {Phrase::PrivacySettings_ShowMyData, "SHOW MY DATA"},
      {Phrase::DeleteMyData_Title, "Delete My Data"},
      {Phrase::DeleteMyData_Body, "<color=#91959D>If you delete your data you will lose all progress and be unable to continue your current game.</color>"},
      {Phrase::DeleteMyData_ConfirmationBody, "Are you sure you want to delete your data?"},
      {Phrase::DeleteMyData_Yes, "YES"},
      {Phrase::DeleteMyData_Cancel, "CANCEL"},
      {Phrase::DeleteMyDataConfirmation_Title, "Deleting your data is irreversible."},
      {Phrase::DeleteMyDataConfirmation_Body, "<color=#91959D>You will lose all of your progress.</color>"},
      {Phrase::DeleteMyDataConfirmation_ConfirmationBody, "<b>Are you sure?</b>"},
      {Phrase::DeleteMyDataConfirmation_Yes, "YES"},
      {Phrase::DeleteMyDataConfirmation_Cancel, "CANCEL"},
      {Phrase::DeletedData_Title, "We are sorry to see you go"},
      {Phrase::DeletedData_Body, "<color=#91959D>Your data deletion request has been put in the queue.\n If you want to play again, please re-launch the application.</color>"},
      {Phrase::DeletedData_Ok, "OK"},
      {Phrase::Success_Title, "Success"},
      {Phrase::Success_Body, "<color=#91959D>Email successfully verified. A copy of your data will be sent to your email address soon.</color>"},
      {Phrase::Success_Ok, "OK"},
      {Phrase::Confirmation_Title, "Confirmation"},
      {Phrase::Confirmation_Body, "<color=#91959D>Enter the verification code you received to receive your data. Delivery may take a while, and the message may land in your spam folder. If you have no code, tap Request New Code and we will send a new one to the address you gave.</color>"},
      {Phrase::Confirmation_Code, "Code"},
      {Phrase::Confirmation_RequestNewCode, "REQUEST NEW CODE"},
      {Phrase::Confirmation_Submit, "SUBMIT"},
      {Phrase::Confirmation_CodeMessage, "Please enter a valid code"},
      {Phrase::Error_Title, "Something went wrong"},
      {Phrase::Error_Body, "We couldn't handle your request. Please check your connection and try again."},
      {Phrase::Error_Ok, "OK"},
      {Phrase::Connection_Error_Title, "Connection Error"},
      {Phrase::Connection_Error_Body, "The action you are trying to perform requires an active internet connection. Please check your connection and try again."},
      {Phrase::Connection_Error_Ok, "OK"},
  };
  return phrases;
}

// The assignment copies the whole table, so each translator owns its phrases and a change to one
// leaves the shared table and the other translators alone.
EN::EN() { phraseMap = EnglishPhrases(); }
// Starts from the English table, as do the classes below. A phrase added to EnglishPhrases thus
// reaches all ten languages at once, and replacing single entries after the copy would leave
// English as the fallback for the rest.
DE::DE() { phraseMap = EnglishPhrases(); }
ES::ES() { phraseMap = EnglishPhrases(); }
FR::FR() { phraseMap = EnglishPhrases(); }
IT::IT() { phraseMap = EnglishPhrases(); }
CH::CH() { phraseMap = EnglishPhrases(); }
JP::JP() { phraseMap = EnglishPhrases(); }
KR::KR() { phraseMap = EnglishPhrases(); }
RU::RU() { phraseMap = EnglishPhrases(); }
// The only class name here with a suffix; it is separate from CH and takes nothing from it.
CH_TW::CH_TW() { phraseMap = EnglishPhrases(); }

}  // namespace ashvale::ComplianceTables

namespace ashvale {

// Gives the enumerator's own name as text. The pointers refer to string literals, so they stay
// valid for the whole run and must not be freed.
const char* SupportedLanguageName(SupportedLanguage language) {
  // There is no default label, which lets a compiler with switch warnings point out an enumerator
  // that has no case yet.
  switch (language) {
    case SupportedLanguage::EN:
      return "EN";
    case SupportedLanguage::DE:
      return "DE";
    case SupportedLanguage::ES:
      return "ES";
    case SupportedLanguage::FR:
      return "FR";
    case SupportedLanguage::IT:
      return "IT";
    case SupportedLanguage::CH:
      return "CH";
    case SupportedLanguage::JP:
      return "JP";
    case SupportedLanguage::KR:
      return "KR";
    case SupportedLanguage::RU:
      return "RU";
    // The name keeps the underscore, so it is "CH_TW" and not a hyphenated language tag.
    case SupportedLanguage::CH_TW:
      return "CH_TW";
  }
  // Reached only by a number cast to the enum that matches no case. The result is an empty string
  // and not null, so it can be used as text without a test.
  return "";
}

// Each call makes a new translator that the caller owns, with its own copy of the phrases. Callers
// who need it often should keep it, since every call copies the full table.
std::unique_ptr<Translator> SupportedLanguagePrototype::CreateTranslator(SupportedLanguage language) {
  // The cases mirror those of SupportedLanguageName. A language added there but not here would
  // have a name and no translator.
  switch (language) {
    case SupportedLanguage::EN:
      return std::make_unique<ComplianceTables::EN>();
    case SupportedLanguage::DE:
      return std::make_unique<ComplianceTables::DE>();
    case SupportedLanguage::ES:
      return std::make_unique<ComplianceTables::ES>();
    case SupportedLanguage::FR:
      return std::make_unique<ComplianceTables::FR>();
    case SupportedLanguage::IT:
      return std::make_unique<ComplianceTables::IT>();
    case SupportedLanguage::CH:
      return std::make_unique<ComplianceTables::CH>();
    case SupportedLanguage::JP:
      return std::make_unique<ComplianceTables::JP>();
    case SupportedLanguage::KR:
      return std::make_unique<ComplianceTables::KR>();
    case SupportedLanguage::RU:
      return std::make_unique<ComplianceTables::RU>();
    case SupportedLanguage::CH_TW:
      return std::make_unique<ComplianceTables::CH_TW>();
  }
  // A value outside the enum gives null, unlike the empty string from SupportedLanguageName, so a
  // caller who casts a stored number must test the result before using it.
  return nullptr;
}

// Returns a new vector on each call, which the caller may change freely.
std::vector<std::int32_t> SupportedLanguagePrototype::ToIntArray() {
  // The list is written by hand, since C++ offers no plain way to walk an enum; a new language is
  // missing from it until it is added here. The order is that of the switches above, and the
  // numbers are whatever the enum assigns, so an element's position must not be taken for its
  // value.
  return {static_cast<std::int32_t>(SupportedLanguage::EN), static_cast<std::int32_t>(SupportedLanguage::DE), static_cast<std::int32_t>(SupportedLanguage::ES), static_cast<std::int32_t>(SupportedLanguage::FR), static_cast<std::int32_t>(SupportedLanguage::IT), static_cast<std::int32_t>(SupportedLanguage::CH), static_cast<std::int32_t>(SupportedLanguage::JP), static_cast<std::int32_t>(SupportedLanguage::KR), static_cast<std::int32_t>(SupportedLanguage::RU), static_cast<std::int32_t>(SupportedLanguage::CH_TW)};
}

}  // namespace ashvale
