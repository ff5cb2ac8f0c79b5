#pragma once
// NinesliceMeshRenderer: one mesh of up to nine slices of an image region on its own object:
// corners keep their size (`scale` world units for the whole region), edges and middle stretch
// or repeat. The mesh lies in the local X-Y plane over -0.5..0.5 and is rebuilt only when the
// object's size, the border, the region or `refresh` asks for it. On a UI element the size is
// its rectangle on the screen in canvas units (pixels unless the canvas scales with the screen).
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"
#include "platform/core/object.h"

class Canvas;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Sprite;
class Transform;

class NinesliceMeshRenderer : public Behaviour {
 public:
  /// Assigned (shared, never copied) to the object's MeshRenderer whenever it changes.
  Ref<Material> material;
  /// World size of the whole image region; <= 0 stops following the object's size.
  float scale = 1;
  /// The nine-slice image inside the texture, in texture coordinates.
  Rect uvRegion{0, 0, 1, 1};
  /// Slice lines as fractions of uvRegion: x left, y bottom, width right, height top.
  Rect border{0, 0, 0, 0};
  bool stretch = true;           ///< edges and middle stretched (else tiled)
  bool stretchPartials = false;  ///< tiling: shrink tiles so a whole number fits
  bool refresh = true;           ///< one rebuild on the next frame; cleared by each rebuild
  bool doubleSided = true;
  bool flipDirection = false;  ///< reverses every triangle (doubleSided is then not applied)
  /// Optional bordered sprite: when it changes, uvRegion and border follow its rect and borders.
  Ref<Sprite> sprite;

  Vector3 lastScale{0, 0, 0};
  Rect lastBorder{0, 0, 0, 0};
  Ref<Material> lastMaterial;
  Vector3 scaleFactor{0, 0, 0};
  Transform* tx = nullptr;
  Ref<MeshFilter> mf;
  Ref<MeshRenderer> mr;

  /// A fraction of the region as texture coordinates.
  Vector2 UV(float u, float v) const;
  /// The 4 x 4 grid of slice corners (index 4 * row + column, rows bottom to top).
  std::vector<Vector3> baseVerts() const;
  std::vector<Vector2> baseUVs() const;
  /// The four corner cells.
  static std::vector<int> baseTris();

  /// Sets uvRegion and border from a bordered sprite (its rect within its texture) and asks
  /// for a rebuild.
  void SetSprite(Sprite* s);
  /// The object's size the mesh follows: world scale, or a UI element's rectangle in canvas units.
  Vector3 WorldSize() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Rebuild();
  Ref<Mesh> ownMesh_;
  Ref<Sprite> lastSprite_;
  // The canvas above the object as of hierarchy version `canvasAt_` (0: not looked for).
  mutable Ref<Canvas> canvas_;
  mutable uint64_t canvasAt_ = 0;
};
