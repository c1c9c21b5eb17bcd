/*
 * Offers the player's segments in two ways: a fetch that reports through callbacks, and a const
 * getter that returns its own list by value, without a callback.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/IService.h"

namespace ashvale {

// The CRM user-segmentation service.
class ICRMUserSegmentationService : public IService {
 public:
  using SegmentsCallback = std::function<void(const std::vector<std::string>& segments)>;
  using ErrorCallback = std::function<void(const std::string& error)>;
  virtual void FetchUserSegments(SegmentsCallback onSuccess, ErrorCallback onError) = 0;
  virtual std::vector<std::string> GetUserSegments() const = 0;
};

}  // namespace ashvale
