#pragma once
// Renderers: what draws a scene object in the world. Renderer holds the sorting and the
// material; SpriteRenderer draws a sprite, MeshRenderer the mesh of the object's MeshFilter.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math/bounds.h"
#include "platform/core/math/color.h"
#include "platform/core/object.h"

class Material;
class Sprite;
class Mesh;

class Renderer : public Behaviour {
 public:
  int sortingOrder = 0;  ///< higher draws later (in front) within a sorting layer
  std::string sortingLayerName = "Default";
  /// The material as assigned (shared with other renderers). Assets are engine-owned.
  Ref<Material> sharedMaterial;
  /// Set by the last RenderList build: drawn by at least one camera.
  bool isVisible = false;

  /// This renderer's own copy of its material, made on the first call (so changes affect this
  /// renderer only); nullptr without a material. The copy is destroyed with the renderer.
  Material* material();
  /// Assigning makes the given material this renderer's own.
  void SetMaterial(Material* m);
  void SetSharedMaterial(Material* m);

  /// World-space axis-aligned box around what the renderer draws (empty at its position when it
  /// draws nothing).
  virtual Bounds bounds() const;

  void OnDestroy() override;

 private:
  Ref<Material> instance_;  // the copy made by material()
};

class SpriteRenderer : public Renderer {
 public:
  Ref<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;  ///< mirrors about the pivot
  bool flipY = false;

  /// The sprite's local bounds under the transform (position, rotation, scale).
  Bounds bounds() const override;
};

/// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  Ref<Mesh> sharedMesh;
  /// The mesh (run-time meshes are built per object, so no copy is made).
  Mesh* mesh() const;
  void SetMesh(Mesh* m);
};

class MeshRenderer : public Renderer {
 public:
  /// The MeshFilter mesh's vertices under the transform.
  Bounds bounds() const override;
};

/// The eight corners of local bounds `b` through `t`, as a world box.
Bounds TransformBounds(const class Transform* t, const Bounds& b);
