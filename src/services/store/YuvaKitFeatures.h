/*
 * Declares the C++ side of the partner SDK's extra features as groups of static calls. Support
 * questions are answered from a kept set of values, so their getters share state behind one mutex.
 * Promo codes and text checks answer later through a callback interface that the caller implements
 * and hands over as a shared pointer. Their results carry a code from an enum, and each such enum
 * has a table of names that must keep the same order.
 */
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/store/YuvaKitAdvertising.h"

namespace ashvale::Yuvalo::YuvaKit::Api {

// The partner SDK's smaller features.
class Features {
 public:
  class CustomerSupport {
   public:
    // The flag and the text are asked of the SDK once per game context (else once for the process).
    static bool IsCustomerSupportAllowed();
    static std::string GetCustomerSupportText();
    // Only when support is allowed.
    static void ShowCustomerSupporDialog();

    // The answers as kept; new ones are not asked yet.
    struct CachedValues {
      // Guards the three fields below; Check relies on its caller holding it and so must not lock
      // it again.
      std::mutex mutex;
      bool isAllowed = false;
      // Tells "not asked yet" from an answer of false, which isAllowed alone could not do.
      bool isJavaChecked = false;
      std::string customerSupportText;
    };

   private:
    // Asks the SDK unless it was asked; the caller holds the values' mutex.
    static void Check(CachedValues& cached);
    // Returns a reference, so the caller locks the mutex inside the very object it then reads.
    static CachedValues& Cached();
  };

  class GameEvents {
   public:
    static void OnGamePaused();
  };

  class PrivacyPolicy {
   public:
    static void ShowPrivacyPolicyDialog();
  };

  class PromoCode {
   public:
    enum class ResultCode {
      VALID = 0,
      CANCELLED = 1,
      EMPTY_CODE = 2,
      INVALID = 3,
      ALREADY_USED = 4,
      PROMO_OVER = 5,
      MAX_USES_REACHED = 6,
      LOCAL_CHECK_FAIL = 7,
      CHECK_FAIL = 8,
      UNKNOWN = 9,
    };
    // Entry i names the enumerator of value i: index 4 is "ALREADY_USED" and ALREADY_USED is 4. A
    // new code needs its name at the same index and a larger array size.
    static constexpr std::array<std::string_view, 10> kResultCodeNames = {
        "VALID",        "CANCELLED",  "EMPTY_CODE",       "INVALID",    "ALREADY_USED",
        "PROMO_OVER",   "MAX_USES_REACHED", "LOCAL_CHECK_FAIL", "CHECK_FAIL", "UNKNOWN"};

    struct PromoCodeResult {
      std::vector<Advertising::Reward> Rewards;
      // The field has the enum's own name; the initialiser still finds the enum because lookup
      // before :: passes over data members. A result nobody filled in reads UNKNOWN, not VALID,
      // which is the zero value.
      PromoCode::ResultCode ResultCode = ResultCode::UNKNOWN;
      JavaString PromoCode;
      static PromoCodeResult FromJava(const platform::JavaObjectPtr& result);
    };

    class IPromoCodeCallback {
     public:
      virtual ~IPromoCodeCallback() = default;
      virtual void OnResultReceived(const PromoCodeResult& result) = 0;
    };
    class IPromoCodeHandler {
     public:
      virtual ~IPromoCodeHandler() = default;
      // The callback is shared, so an implementation can keep it beyond the call.
      virtual void CheckPromoCode(const std::string& code, std::shared_ptr<IPromoCodeCallback> callback) = 0;
      virtual void SetPromoCodeUsed(const std::string& code) = 0;
    };
    class PromoCodeHandler final : public IPromoCodeHandler {
     public:
      // Takes the Java handler over by move and keeps it in m_handler for the life of this object.
      explicit PromoCodeHandler(platform::JavaObjectPtr handler) : m_handler(std::move(handler)) {}
      void CheckPromoCode(const std::string& code, std::shared_ptr<IPromoCodeCallback> callback) override;
      void SetPromoCodeUsed(const std::string& code) override;

     private:
      platform::JavaObjectPtr m_handler;
    };

    static void ShowDefaultPromoCodeDialog(std::shared_ptr<IPromoCodeCallback> callback);
    static std::shared_ptr<IPromoCodeHandler> GetPromoCodeHandler();
  };

  class Social {
   public:
    static void SharePictureAndText(const std::string& desc, const std::string& imageAbsolutePath);
  };

  class TextValidation {
   public:
    enum class ResultCode { VALID = 0, INVALID = 1, CHECK_FAILED = 2 };
    // Same order as the enum: index 2 is "CHECK_FAILED" and CHECK_FAILED is 2.
    static constexpr std::array<std::string_view, 3> kResultCodeNames = {"VALID", "INVALID", "CHECK_FAILED"};

    struct TextValidationResult {
      JavaString Text;
      // Starts as a failed check, so a result left unfilled cannot pass for a valid text.
      TextValidation::ResultCode ResultCode = ResultCode::CHECK_FAILED;
    };
    class ITextValidationCallback {
     public:
      virtual ~ITextValidationCallback() = default;
      virtual void OnTextValidation(const TextValidationResult& result) = 0;
    };

    static void ValidateText(const std::string& text, std::shared_ptr<ITextValidationCallback> callback);
  };
};

}  // namespace ashvale::Yuvalo::YuvaKit::Api
