#pragma once

namespace ashvale {

// The native plug-in of the ad-network attribution (support check, conversion value update).
class IAppleSKANNative {
 public:
  virtual ~IAppleSKANNative() = default;
  virtual bool NMBR_AppleSKAN_IsSupported() = 0;
  virtual void NMBR_AppleSKAN_UpdateConversionValue(int conversionValue) = 0;
};

// The plug-in off an iOS device: each call only logs its warning; the support check answers true.
class LoggingAppleSKANNative final : public IAppleSKANNative {
 public:
  bool NMBR_AppleSKAN_IsSupported() override;
  void NMBR_AppleSKAN_UpdateConversionValue(int conversionValue) override;
};

}  // namespace ashvale
