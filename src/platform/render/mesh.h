#pragma once
// Mesh: triangles with per-vertex positions, texture coordinates, colours, normals and tangents.
// The arrays are public; version() notices any change to them, so renderers know when to
// rebuild. Engine-owned asset: create with Mesh::Create.
#include <cstdint>
#include <vector>

#include "platform/core/math/bounds.h"
#include "platform/core/math/color.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"
#include "platform/core/math/vector4.h"
#include "platform/core/object.h"

class Mesh : public Object {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  ///< three vertex indices per triangle, clockwise seen from the front
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  /// Local box around the vertices, as of the last RecalculateBounds.
  Bounds bounds;

  static Mesh* Create();

  /// Empties every array and the bounds.
  void Clear();
  void RecalculateBounds();
  /// Face normals averaged per vertex (left-handed: clockwise triangles face the viewer).
  void RecalculateNormals();
  int vertexCount() const { return static_cast<int>(vertices.size()); }

  /// Changes whenever the arrays or bounds changed since the last call.
  uint64_t version() const;

 private:
  mutable uint64_t version_ = 1;
  mutable uint64_t hash_ = 0;
};
