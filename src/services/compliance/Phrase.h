#pragma once

namespace ashvale {

// The keys of the compliance phrase tables; each constant holds its own name.
struct Phrase {
  static constexpr const char* Notice_Title = "Notice_Title";
  static constexpr const char* Notice_BodyForLegalUpdate = "Notice_BodyForLegalUpdate";
  static constexpr const char* Notice_BodyForNewPlayers = "Notice_BodyForNewPlayers";
  static constexpr const char* Notice_BodyForExistingPlayers = "Notice_BodyForExistingPlayers";
  static constexpr const char* Notice_Accept = "Notice_Accept";
  static constexpr const char* Consent_Title = "Consent_Title";
  static constexpr const char* Consent_Body = "Consent_Body";
  static constexpr const char* Consent_Accept = "Consent_Accept";
  static constexpr const char* Consent_Deny = "Consent_Deny";
  static constexpr const char* Consent_Ok = "Consent_Ok";
  static constexpr const char* Consent_On = "Consent_On";
  static constexpr const char* Consent_Off = "Consent_Off";
  static constexpr const char* ShowMyData_Title = "ShowMyData_Title";
  static constexpr const char* ShowMyData_Body = "ShowMyData_Body";
  static constexpr const char* ShowMyData_EmailTitle = "ShowMyData_EmailTitle";
  static constexpr const char* ShowMyData_EnterCode = "ShowMyData_EnterCode";
  static constexpr const char* ShowMyData_Submit = "ShowMyData_Submit";
  static constexpr const char* ShowMyData_EmailMessage = "ShowMyData_EmailMessage";
  static constexpr const char* CCPA_DontSellMyPersonalInformation_Title = "CCPA_DontSellMyPersonalInformation_Title";
  static constexpr const char* CCPA_DontSellMyPersonalInformation_Body = "CCPA_DontSellMyPersonalInformation_Body";
  static constexpr const char* CCPA_DontSellMyPersonalInformationConfirmation_Title = "CCPA_DontSellMyPersonalInformationConfirmation_Title";
  static constexpr const char* CCPA_DontSellMyPersonalInformationConfirmation_Body = "CCPA_DontSellMyPersonalInformationConfirmation_Body";
  static constexpr const char* CCPA_EnableLimitedDataSharing_Title = "CCPA_EnableLimitedDataSharing_Title";
  static constexpr const char* CCPA_EnableLimitedDataSharing_Body = "CCPA_EnableLimitedDataSharing_Body";
  static constexpr const char* CCPA_EnableLimitedDataSharingConfirmation_Title = "CCPA_EnableLimitedDataSharingConfirmation_Title";
  static constexpr const char* CCPA_EnableLimitedDataSharingConfirmation_Body = "CCPA_EnableLimitedDataSharingConfirmation_Body";
  static constexpr const char* CCPA_Back = "CCPA_Back";
  static constexpr const char* CCPA_Confirm = "CCPA_Confirm";
  static constexpr const char* CCPA_TurnOffRelevantAds = "CCPA_TurnOffRelevantAds";
  static constexpr const char* CCPA_TurnOnRelevantAds = "CCPA_TurnOnRelevantAds";
  static constexpr const char* PrivacySettings_DontSellMyPersonalInformation = "PrivacySettings_DontSellMyPersonalInformation";
  static constexpr const char* PrivacySettings_EnableLimitedDataSharing = "PrivacySettings_EnableLimitedDataSharing";
  static constexpr const char* PrivacySettings_TermsOfService = "PrivacySettings_TermsOfService";
  static constexpr const char* PrivacySettings_PrivacySettings = "PrivacySettings_PrivacySettings";
  static constexpr const char* PrivacySettings_ChangeConsentStatus = "PrivacySettings_ChangeConsentStatus";
  static constexpr const char* PrivacySettings_DeleteMyData = "PrivacySettings_DeleteMyData";
  static constexpr const char* PrivacySettings_ShowMyData = "PrivacySettings_ShowMyData";
  static constexpr const char* DeleteMyData_Title = "DeleteMyData_Title";
  static constexpr const char* DeleteMyData_Body = "DeleteMyData_Body";
  static constexpr const char* DeleteMyData_ConfirmationBody = "DeleteMyData_ConfirmationBody";
  static constexpr const char* DeleteMyData_Yes = "DeleteMyData_Yes";
  static constexpr const char* DeleteMyData_Cancel = "DeleteMyData_Cancel";
  static constexpr const char* DeleteMyDataConfirmation_Title = "DeleteMyDataConfirmation_Title";
  static constexpr const char* DeleteMyDataConfirmation_Body = "DeleteMyDataConfirmation_Body";
  static constexpr const char* DeleteMyDataConfirmation_ConfirmationBody = "DeleteMyDataConfirmation_ConfirmationBody";
  static constexpr const char* DeleteMyDataConfirmation_Yes = "DeleteMyDataConfirmation_Yes";
  static constexpr const char* DeleteMyDataConfirmation_Cancel = "DeleteMyDataConfirmation_Cancel";
  static constexpr const char* DeletedData_Title = "DeletedData_Title";
  static constexpr const char* DeletedData_Body = "DeletedData_Body";
  static constexpr const char* DeletedData_Ok = "DeletedData_Ok";
  static constexpr const char* Success_Title = "Success_Title";
  static constexpr const char* Success_Body = "Success_Body";
  static constexpr const char* Success_Ok = "Success_Ok";
  static constexpr const char* Confirmation_Title = "Confirmation_Title";
  static constexpr const char* Confirmation_Body = "Confirmation_Body";
  static constexpr const char* Confirmation_Code = "Confirmation_Code";
  static constexpr const char* Confirmation_RequestNewCode = "Confirmation_RequestNewCode";
  static constexpr const char* Confirmation_Submit = "Confirmation_Submit";
  static constexpr const char* Confirmation_CodeMessage = "Confirmation_CodeMessage";
  static constexpr const char* Error_Title = "Error_Title";
  static constexpr const char* Error_Body = "Error_Body";
  static constexpr const char* Error_Ok = "Error_Ok";
  static constexpr const char* Connection_Error_Title = "Connection_Error_Title";
  static constexpr const char* Connection_Error_Body = "Connection_Error_Body";
  static constexpr const char* Connection_Error_Ok = "Connection_Error_Ok";
};

}  // namespace ashvale
