#pragma once

namespace ashvale {

// An object that releases what it holds when asked, before it is reused or dropped.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace ashvale
