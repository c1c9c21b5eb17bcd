#pragma once

namespace ashvale {

// This edition has no in-app review.
class QVAppRateUtils {
 public:
  static constexpr bool SupportsInsideAppReview = false;
};

class NativeReviewRequest {
 public:
  static void RequestReview() {}
};

}  // namespace ashvale
