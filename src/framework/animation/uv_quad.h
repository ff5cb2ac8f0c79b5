#pragma once
// UVQuad: a unit quad mesh built at run time (facing -z) showing the part of a texture that its
// four texture coordinates pick, one per corner: lower-left, lower-right, upper-right, upper-left.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/vector2.h"
#include "platform/core/object.h"

class Mesh;

class UVQuad : public Behaviour {
 public:
  std::vector<Vector2> uvs{Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0)};

  /// Replaces uvs and shows them at once.
  void SetUVS(const std::vector<Vector2>& newUV);
  /// The quad, once built.
  Mesh* mesh() const { return mesh_.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply();
  Ref<Mesh> mesh_;
};
