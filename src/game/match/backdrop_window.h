#pragma once
// BackdropWindow: on the field picture (a plane of tiles far behind the field), draws only the
// tiles that the main camera sees. The long lens sees a small part of a large picture, and a
// software renderer pays for every pixel of a quad, seen or not.
#include <vector>

#include "platform/core/component.h"

class Renderer;

class BackdropWindow : public Behaviour {
 public:
  /// The tiles: children of this object, each a mesh in the plane z = 0 of its own transform.
  std::vector<Ref<Renderer>> tiles;
  /// Share of the view added round it, for a view that turns during the frame.
  float margin = 0.05f;

  /// How many tiles the last frame drew.
  int shown() const { return shown_; }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Area {
    float x0, y0, x1, y1;
  };
  std::vector<Area> areas_;
  int shown_ = 0;
};
