#pragma once

namespace ashvale {

// The camera's part in who owns a press: whether the view is scroll-locked, being dragged, or
// holding the press in its buffer before a drag. The active camera manager answers it; the object
// drag leaves the press to the camera while it does.
class CameraDragState {
 public:
  // The active camera manager's state, or none without one.
  static const CameraDragState* Active() { return s_active; }

  virtual bool ScrollLocked() const = 0;
  virtual bool BeingDragged() const = 0;
  virtual bool InPreDragBuffer() const = 0;

 protected:
  CameraDragState() = default;
  CameraDragState(const CameraDragState&) = default;
  CameraDragState& operator=(const CameraDragState&) = default;
  ~CameraDragState() = default;

  static void SetActive(const CameraDragState* state) { s_active = state; }

 private:
  static inline const CameraDragState* s_active = nullptr;
};

}  // namespace ashvale
