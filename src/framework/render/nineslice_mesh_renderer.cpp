/*
 * Builds a panel mesh whose corners keep their size while the edges and middle stretch or repeat.
 * Update measures the object, turns its size into scaleFactor, and calls Rebuild when that, the
 * border or refresh calls for it. Rebuild works in a unit square centred on the origin: a grid of
 * 16 points gives the corners, and the rest is filled on the same points or with separate pieces.
 * Start must run first, since it supplies the filter that receives the mesh.
 */
#include "framework/render/nineslice_mesh_renderer.h"

#include <cmath>

#include "framework/util/hierarchy_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math/bounds.h"
#include "platform/core/math/color.h"
#include "platform/core/math/mathf.h"
#include "platform/core/math/vector4.h"
#include "platform/reflect/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

VLM_REGISTER(NinesliceMeshRenderer, Behaviour)
    .Field("material", &NinesliceMeshRenderer::material)
    .Field("scale", &NinesliceMeshRenderer::scale)
    .Field("uvRegion", &NinesliceMeshRenderer::uvRegion)
    .Field("border", &NinesliceMeshRenderer::border)
    .Field("stretch", &NinesliceMeshRenderer::stretch)
    .Field("stretchPartials", &NinesliceMeshRenderer::stretchPartials)
    .Field("refresh", &NinesliceMeshRenderer::refresh)
    .Field("doubleSided", &NinesliceMeshRenderer::doubleSided)
    .Field("flipDirection", &NinesliceMeshRenderer::flipDirection)
    .Field("sprite", &NinesliceMeshRenderer::sprite)
    .Method("SetSprite", &NinesliceMeshRenderer::SetSprite);

namespace {

bool Differs(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() >= 1e-10f; }

bool Differs(const Rect& a, const Rect& b) {
  return a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height;
}

// Steps of at least 0.01 over a span of about one unit make at most some ten thousand pieces;
// anything reckoned above this comes from an infinite or absurd size and reserves nothing.
constexpr double kMaxPieces = 1 << 18;

/// Appends one piece: corners lower-left, lower-right, upper-right, upper-left.
void AddPiece(std::vector<Vector3>& verts, std::vector<int>& tris, std::vector<Vector2>& uvs,
              float x, float y, float w, float h, const Vector2 (&uv)[4]) {
  // Taken before the corners go in, so it is the index of the first. Pieces share no vertices,
  // because neighbours need different texture coordinates at their common edge.
  int n = static_cast<int>(verts.size());
  verts.push_back(Vector3(x, y, 0));
  verts.push_back(Vector3(x + w, y, 0));
  verts.push_back(Vector3(x + w, y + h, 0));
  verts.push_back(Vector3(x, y + h, 0));
  for (int i : {n, n + 2, n + 3, n, n + 1, n + 2}) tris.push_back(i);
  for (const Vector2& t : uv) uvs.push_back(t);
}

}  // namespace

Vector2 NinesliceMeshRenderer::UV(float u, float v) const {
  return Vector2(uvRegion.width * u + uvRegion.x, uvRegion.height * v + uvRegion.y);
}

std::vector<Vector3> NinesliceMeshRenderer::baseVerts() const {
  // border is a Rect used as four margins, in fractions of the region: x left, y bottom, width
  // right, height top. Dividing by scaleFactor undoes the object's stretch: with a left margin of
  // 0.25 and a factor of 4 the line lies 0.0625 in, which over a width of 4 is 0.25 again.
  const float xs[4] = {-0.5f, -0.5f + border.x / scaleFactor.x, 0.5f - border.width / scaleFactor.x,
                       0.5f};
  const float ys[4] = {-0.5f, -0.5f + border.y / scaleFactor.y,
                       0.5f - border.height / scaleFactor.y, 0.5f};
  std::vector<Vector3> out;
  out.reserve(16);
  // Row by row from the bottom, so a point's index is row * 4 + column; baseUVs, baseTris and the
  // stretch triangles rely on this order.
  for (float y : ys)
    for (float x : xs) out.push_back(Vector3(x, y, 0));
  return out;
}

std::vector<Vector2> NinesliceMeshRenderer::baseUVs() const {
  const float us[4] = {0, border.x, 1 - border.width, 1};
  const float vs[4] = {0, border.y, 1 - border.height, 1};
  std::vector<Vector2> out;
  out.reserve(16);
  for (float v : vs)
    for (float u : us) out.push_back(UV(u, v));
  return out;
}

// Two triangles for each of the four corner cells; Rebuild fills the other five.
std::vector<int> NinesliceMeshRenderer::baseTris() {
  return {4, 0, 5, 5, 0, 1, 6, 2, 7, 7, 2, 3, 12, 8, 13, 13, 8, 9, 14, 10, 15, 15, 10, 11};
}

void NinesliceMeshRenderer::SetSprite(Sprite* s) {
  sprite = s;
  // Recorded here too, so that Update doesn't apply the same sprite a second time. A null sprite
  // leaves the region and border as they were.
  lastSprite_ = s;
  if (!s) return;
  uvRegion = s->uvRect();
  border = s->borderFractions();
  refresh = true;
}

Vector3 NinesliceMeshRenderer::WorldSize() const {
  Transform* t = transform();
  if (auto* rt = FastCast<RectTransform>(t)) {
    Rect r;
    RectTransform::ScreenMap m;
    rt->GetRectAndScreenMap(r, m);
    // In canvas units: on a canvas that scales with the screen, the corners grow with the rest.
    // The canvas above is looked for again only after the hierarchy changed.
    Canvas* canvas = canvas_.get();
    if (canvasAt_ != Engine::hierarchyVersion ||
        (canvas_.WasAssigned() && (!canvas || canvas->IsDestroying()))) {
      canvas = gameObject()->GetComponentInParent<Canvas>();
      canvas_ = canvas;
      canvasAt_ = Engine::hierarchyVersion;
    }
    float k = canvas ? canvas->scaleFactor() : 1.0f;
    return Vector3(r.width * m.scale.x / k, r.height * m.scale.y / k, t->lossyScale().z);
  }
  return t->lossyScale();
}

void NinesliceMeshRenderer::Start() {
  tx = transform();
  mf = HierarchyExtensions::GetOrAddComponent<MeshFilter>(this);
  mr = HierarchyExtensions::GetOrAddComponent<MeshRenderer>(this);
  Mesh* m = Mesh::Create();
  m->name = "Nineslice";
  // Remembered apart from the filter, so that OnDestroy destroys the mesh made here and not one
  // set by others.
  ownMesh_ = m;
  mf->SetMesh(m);
}

// Makes the first Update after enabling see a changed scale and rebuild.
void NinesliceMeshRenderer::OnDisable() { lastScale = Vector3(0, 0, 0); }

void NinesliceMeshRenderer::OnDestroy() {
  if (Mesh* m = ownMesh_.get()) Object::Destroy(m);
  ownMesh_ = nullptr;
}

void NinesliceMeshRenderer::Update() {
  if (sprite.get() != lastSprite_.get()) SetSprite(sprite.get());
  if (scale > 0) {
    Vector3 size = WorldSize();
    scaleFactor = Vector3(size.x / scale, size.y / scale, size.z / scale);
  }
  if (material.get() != lastMaterial.get()) {
    lastMaterial = material;
    if (MeshRenderer* r = mr.get()) r->SetSharedMaterial(material.get());
  }
  // uvRegion, stretch, stretchPartials, doubleSided and flipDirection aren't compared, so a change
  // to them needs refresh set as well. If a zero factor stops the rebuild, refresh and the old
  // values remain, and it happens once the size is usable.
  bool changed = refresh || Differs(scaleFactor, lastScale) || Differs(border, lastBorder);
  if (!changed || scaleFactor.x == 0 || scaleFactor.y == 0 || scaleFactor.z == 0) return;
  Rebuild();
}

void NinesliceMeshRenderer::Rebuild() {
  // Right and top are bounded by what is left of the region beside the unclamped left and
  // bottom.
  float left = Mathf::Clamp(border.x, 0.0f, 1.0f);
  float bottom = Mathf::Clamp(border.y, 0.0f, 1.0f);
  float right = Mathf::Clamp(border.width, 0.0f, 1 - border.x);
  float top = Mathf::Clamp(border.height, 0.0f, 1 - border.y);
  // Written back and stored as lastBorder, so the clamping itself doesn't count as a change in the
  // next frame.
  border = Rect(left, bottom, right, top);
  lastBorder = border;
  refresh = false;
  lastScale = scaleFactor;

  std::vector<Vector3> verts = baseVerts();
  std::vector<int> tris = baseTris();
  std::vector<Vector2> uvs = baseUVs();
  const Vector3 sf = scaleFactor;
  if (stretch) {
    for (int i : {5, 10, 9, 5, 6,  10, 1, 6, 5,  1, 2,  6,  4, 9,  8,
                  4, 5,  9, 6, 11, 10, 6, 7, 11, 9, 14, 13, 9, 10, 14})
      tris.push_back(i);
  } else if (sf.x > 0 && sf.y > 0) {
    // The size of one repeat in the unit square. With margins of 0.25 and a factor of 4, a tile is
    // 0.5 / 4 = 0.125 and the span 0.875, so 7 tiles fit.
    float tileX = (1 - left - right) / sf.x, tileY = (1 - bottom - top) / sf.y;
    float x0 = verts[1].x, x1 = verts[2].x, y0 = verts[4].y, y1 = verts[8].y;
    float spanW = x1 - x0, spanH = y1 - y0;
    // At a factor of 4.25 the span holds 7.5 tiles: stretchPartials makes 8 equal, slightly
    // narrower ones; otherwise 7 full tiles are followed by one of half width that still shows the
    // whole strip of texture.
    float stepX = stretchPartials ? spanW / std::ceil(spanW / tileX) : tileX;
    float stepY = stretchPartials ? spanH / std::ceil(spanH / tileY) : tileY;
    float bottomH = bottom / sf.y, topH = top / sf.y;
    float leftW = left / sf.x, rightW = right / sf.x;
    const Vector2 bottomUV[4] = {UV(left, 0), UV(1 - right, 0), UV(1 - right, bottom),
                                 UV(left, bottom)};
    const Vector2 topUV[4] = {UV(left, 1 - top), UV(1 - right, 1 - top), UV(1 - right, 1),
                              UV(left, 1)};
    const Vector2 middleUV[4] = {UV(left, bottom), UV(1 - right, bottom), UV(1 - right, 1 - top),
                                 UV(left, 1 - top)};
    const Vector2 leftUV[4] = {UV(0, bottom), UV(left, bottom), UV(left, 1 - top), UV(0, 1 - top)};
    const Vector2 rightUV[4] = {UV(1 - right, bottom), UV(1, bottom), UV(1, 1 - top),
                                UV(1 - right, 1 - top)};
    // Room for every piece up front: a wide tiled panel has hundreds.
    double cols = stepX > 0.01f && spanW > 0 ? std::ceil(double(spanW) / stepX) : 0;
    double rows = stepY > 0.01f && spanH > 0 ? std::ceil(double(spanH) / stepY) : 0;
    // A column has a bottom, a top and the middle rows, and a row adds a left and a right piece: 7
    // columns and 3 rows make 7 * 5 + 6 = 41.
    double pieces = cols * (2 + rows) + 2 * rows;
    if (pieces > 0 && pieces < kMaxPieces) {
      auto n = static_cast<size_t>(pieces);
      verts.reserve(16 + 4 * n);
      uvs.reserve(16 + 4 * n);
      tris.reserve((24 + 6 * n) * (doubleSided && !flipDirection ? 2 : 1));
    }
    // Steps that add up to the span end on it, not a rounding error short of it (which would
    // add a sliver); a step too small to move a coordinate ends the loop as 0.01 does.
    const float slack = 1e-5f;
    if (stepX > 0.01f) {
      for (float x = x0; x < x1 - slack && x + stepX != x; x += stepX) {
        // The last piece ends exactly at x1: a partial tile is narrowed, and one that stops within
        // the slack is widened.
        float w = x + stepX > x1 - slack ? x1 - x : stepX;
        AddPiece(verts, tris, uvs, x, -0.5f, w, bottomH, bottomUV);
        AddPiece(verts, tris, uvs, x, 0.5f - topH, w, topH, topUV);
        if (stepY > 0.01f) {
          for (float y = -0.5f + bottomH; y < y1 - slack && y + stepY != y; y += stepY) {
            float h = y + stepY > y1 - slack ? y1 - y : stepY;
            AddPiece(verts, tris, uvs, x, y, w, h, middleUV);
          }
        }
      }
    }
    if (stepY > 0.01f) {
      for (float y = y0; y < y1 - slack && y + stepY != y; y += stepY) {
        float h = y + stepY > y1 - slack ? y1 - y : stepY;
        AddPiece(verts, tris, uvs, -0.5f, y, leftW, h, leftUV);
        AddPiece(verts, tris, uvs, 0.5f - rightW, y, rightW, h, rightUV);
      }
    }
  }

  // Fixed before the loops, as the double-sided one appends to tris while reading it.
  size_t count = tris.size();
  // Swapping two corners reverses the winding: (4, 0, 5) becomes (4, 5, 0). With both flags set
  // this case wins, and the mesh has the flipped side alone.
  if (flipDirection) {
    for (size_t i = 0; i + 2 < count; i += 3) std::swap(tris[i + 1], tris[i + 2]);
  } else if (doubleSided) {
    tris.reserve(2 * count);
    for (size_t i = 0; i + 2 < count; i += 3) {
      tris.push_back(tris[i]);
      tris.push_back(tris[i + 2]);
      tris.push_back(tris[i + 1]);
    }
  }

  MeshFilter* filter = mf.get();
  if (!filter) return;
  Mesh* mesh = filter->sharedMesh.get();
  if (!mesh) {
    mesh = Mesh::Create();
    mesh->name = "Nineslice";
    if (Mesh* old = ownMesh_.get()) Object::Destroy(old);
    ownMesh_ = mesh;
  }
  mesh->Clear();
  // Read before the move, after which the size of verts can't be relied on.
  size_t n = verts.size();
  mesh->vertices = std::move(verts);
  mesh->triangles = std::move(tris);
  mesh->uv = std::move(uvs);
  mesh->colors.assign(n, Color(1, 1, 1, 1));
  mesh->normals.assign(n, Vector3(0, 1, 0));
  mesh->tangents.assign(n, Vector4(0, 0, 0, 0));
  // Every piece lies within the grid of slice lines, so its 16 corners give the bounds.
  Bounds box(mesh->vertices[0], Vector3(0, 0, 0));
  // Relies on the points of baseVerts coming first in the list, ahead of the tiled pieces.
  for (size_t i = 1; i < 16; ++i) box.Encapsulate(mesh->vertices[i]);
  mesh->bounds = box;
  filter->SetMesh(mesh);
}
