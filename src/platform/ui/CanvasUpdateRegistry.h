#pragma once

#include "platform/engine/Object.h"

namespace platform {

class Engine;

// The phases of a canvas update an element can be rebuilt in.
enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

// Something rebuilt around the canvases' layout pass: before it (Prelayout) and after it
// (PostLayout). It must be a component; one that is gone is skipped.
class ICanvasElement {
 public:
  virtual ~ICanvasElement() = default;
  virtual void Rebuild(CanvasUpdate executing) = 0;
  virtual void LayoutComplete() {}
  virtual void GraphicUpdateComplete() {}
};

// The elements waiting for the next layout pass of an engine's canvases. The pass runs in the
// first root canvas's late update of a frame with elements waiting (or at once when forced): the
// waiting elements' pre-layout rebuilds, every root canvas's layout, then their post-layout
// rebuilds, then the pre-render rebuilds of the graphics waiting for one (their meshes); an element
// registers again for a later pass.
class CanvasUpdateRegistry {
 public:
  // Adds the element (a component) once; true when it was not waiting yet.
  static bool RegisterCanvasElementForLayoutRebuild(Engine& engine, ICanvasElement& element);
  static void UnRegisterCanvasElementForRebuild(Engine& engine, ICanvasElement& element);
  // Adds a graphic whose mesh is to be rebuilt; the caller registers it once until its rebuild.
  static void RegisterCanvasElementForGraphicRebuild(Engine& engine, ICanvasElement& element);
  static bool IsRebuildingLayout(const Engine& engine);
  static bool HasPending(const Engine& engine);
  static void PerformUpdate(Engine& engine);
};

}  // namespace platform
