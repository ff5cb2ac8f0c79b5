/*
 * Turns the live scene into a flat, sorted list of screen-space batches and text items. Build
 * collects the renderers once, then each camera projects, culls and sorts them into its own pass,
 * and the UI builder fills the rest. MergeBatches is a separate later step that joins neighbours
 * sharing a texture, material and blend mode. The quad helpers serve sprites and particles alike.
 * The sorting layers and the two UI hooks are static state shared between builds.
 */
#include "platform/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/debug_draw.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

std::vector<std::string> RenderList::sortingLayers = {"Default"};

VLM_ON_RESET({ RenderList::sortingLayers = {"Default"}; });

// The position in sortingLayers is the draw rank, lower drawn first. An unknown name gets 0, so it
// sorts with the first layer instead of failing.
int RenderList::SortingLayerIndex(const std::string& name) {
  for (size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == name) return static_cast<int>(i);
  return 0;
}

namespace render_detail {

Color Tint(const Material* m) { return m ? m->GetColor("_Color") : Color(1, 1, 1, 1); }

Color Mul(const Color& a, const Color& b) {
  return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

const Texture2D* MainTexture(const Material* m) { return m ? m->GetTexture("_MainTex") : nullptr; }

// Corners must go round the edge in RectCorners' order, because both triangles share the diagonal
// 0 to 2. Indices are offset by the vertices already present: a second quad gets 4, 5, 6, 4, 6, 7.
void AddQuad(DrawBatch& b, const Vector2 pos[4], const Vector2 uv[4], Color32 color) {
  int base = static_cast<int>(b.vertices.size());
  for (int i = 0; i < 4; ++i) b.vertices.push_back({pos[i], uv[i], color});
  for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
}

void RectCorners(const Rect& r, Vector2 out[4]) {
  out[0] = Vector2(r.x, r.y);
  out[1] = Vector2(r.x, r.y + r.height);
  out[2] = Vector2(r.x + r.width, r.y + r.height);
  out[3] = Vector2(r.x + r.width, r.y);
}

// Positions stay at (0, 0) until MeshItem fills them in by mesh vertex index, so the batch must be
// empty on entry there. A uv or colour array whose length differs from the vertices is ignored as
// a whole, giving (0, 0) or white.
void AddMeshVertices(const Mesh& mesh, const Material* m, DrawBatch& b) {
  const size_t n = mesh.vertices.size();
  const bool hasUv = mesh.uv.size() == n, hasColors = mesh.colors.size() == n;
  // Looked up once per mesh, not per vertex.
  Vector2 scale(1, 1), offset(0, 0);
  if (m) offset = m->GetTextureOffset("_MainTex"), scale = m->GetTextureScale("_MainTex");
  const Color tint = Tint(m);
  b.vertices.reserve(b.vertices.size() + n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 uv = hasUv
                     ? Vector2(mesh.uv[i].x * scale.x + offset.x, mesh.uv[i].y * scale.y + offset.y)
                     : Vector2(0, 0);
    Color c = hasColors ? mesh.colors[i] : Color(1, 1, 1, 1);
    b.vertices.push_back({Vector2(0, 0), uv, Color32(Mul(c, tint))});
  }
}

// The sign of the cross product gives the winding with y up: (0, 0), (0, 1), (1, 1) runs clockwise
// and yields -1, so it faces the viewer. A triangle seen edge-on yields 0 and is rejected.
bool FacesViewer(const Vector2& a, const Vector2& b, const Vector2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0;
}

}  // namespace render_detail

namespace {
using namespace render_detail;

// Fills the screen-space UI; installed by the ui layer.
RenderList::UiBuilder uiBuilder = nullptr;
RenderList::UiRootTest uiRootTest = nullptr;

// Walks depth first, parents before children; this order later breaks sorting ties. An inactive or
// dying object, or a UI root, cuts off its whole subtree. Disabled renderers are still collected,
// so Build clears their isVisible too.
void CollectRenderers(GameObject* go, std::vector<Renderer*>& out) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  if (uiRootTest && uiRootTest(go)) return;
  for (auto& c : go->components())
    if (auto* r = dynamic_cast<Renderer*>(c.get()); r && !r->IsDestroying()) out.push_back(r);
  for (Transform* ch : go->transform()->children()) CollectRenderers(ch->gameObject(), out);
}

/// One camera as this frame sees it: the projection is worked out once, not per point.
struct View {
  const Camera* cam;
  Camera::Projector proj;

  bool InClip(float z) const { return z >= cam->nearClipPlane && z <= cam->farClipPlane; }
};

/// Projects local points through the transform and the camera; false when any lies outside
/// the clip range (geometry is not clipped, only kept or dropped whole).
bool Project(const View& view, const Transform* t, const Vector3* local, int n, Vector2* out) {
  for (int i = 0; i < n; ++i) {
    Vector3 s = view.proj.WorldToScreenPoint(t->TransformPoint(local[i]));
    // On failure `out` may be partly written, so callers must not use it.
    if (!view.InClip(s.z)) return false;
    out[i] = Vector2(s.x, s.y);
  }
  return true;
}

/// Screen-space bounding box of points, grown one point at a time.
struct Box {
  float x0, x1, y0, y1;

  explicit Box(const Vector2& p) : x0(p.x), x1(p.x), y0(p.y), y1(p.y) {}
  void Add(const Vector2& p) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  bool Overlaps(const Rect& r) const {
    return x1 >= r.x && x0 <= r.x + r.width && y1 >= r.y && y0 <= r.y + r.height;
  }
};

// Needs at least one point, since the box starts from p[0]. Only bounding boxes are compared, so a
// rotated shape just outside a corner of the view may still be kept.
bool Overlaps(const Vector2* p, int n, const Rect& view) {
  Box box(p[0]);
  for (int i = 1; i < n; ++i) box.Add(p[i]);
  return box.Overlaps(view);
}

bool SpriteItem(const View& view, const SpriteRenderer* sr, DrawItem& item) {
  const Sprite* s = sr->sprite.get();
  if (!s || s->pixelsPerUnit <= 0) return false;
  Rect r = s->rect;
  float ppu = s->pixelsPerUnit;
  float x0 = -s->pivot.x / ppu, x1 = (r.width - s->pivot.x) / ppu;
  float y0 = -s->pivot.y / ppu, y1 = (r.height - s->pivot.y) / ppu;
  // Mirrors about the pivot, not the middle: width 10, pivot 2 and 1 pixel per unit give -2..8,
  // which becomes -8..2. Swapping as well as negating keeps x0 below x1, so the picture itself is
  // turned by the swapped texture coordinates below.
  if (sr->flipX) std::swap(x0, x1), x0 = -x0, x1 = -x1;
  if (sr->flipY) std::swap(y0, y1), y0 = -y0, y1 = -y1;
  // After a flip the quad's corners swap, so texture coordinates follow the same order.
  Vector3 local[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
  Vector2 pos[4];
  if (!Project(view, sr->transform(), local, 4, pos) || !Overlaps(pos, 4, view.proj.pixelRect))
    return false;
  const Texture2D* tex = s->texture.get();
  Rect uvr = s->uvRect();
  float u0 = uvr.x, u1 = uvr.x + uvr.width, v0 = uvr.y, v1 = uvr.y + uvr.height;
  if (sr->flipX) std::swap(u0, u1);
  if (sr->flipY) std::swap(v0, v1);
  Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  const Material* m = sr->sharedMaterial.get();
  item.batch.texture = tex;
  item.batch.material = m;
  AddQuad(item.batch, pos, uv, Color32(Mul(sr->color, Tint(m))));
  return true;
}

/// `centre` gets the middle of the mesh's world box (what MeshRenderer::bounds() gives), from
/// the points already transformed here.
bool MeshItem(const View& view, const MeshRenderer* mr, DrawItem& item, Vector3& centre) {
  const MeshFilter* f = mr->GetComponent<MeshFilter>();
  const Mesh* mesh = f ? f->sharedMesh.get() : nullptr;
  if (!mesh || mesh->vertices.empty()) return false;
  const Material* m = mr->sharedMaterial.get();
  const Transform* t = mr->transform();
  size_t n = mesh->vertices.size();
  DrawBatch& b = item.batch;
  b.texture = MainTexture(m);
  b.material = m;
  AddMeshVertices(*mesh, m, b);
  std::vector<char> ok(n);
  // Starts at the first vertex, not the origin, and takes in vertices outside the clip range too,
  // so the sorting centre does not depend on what is visible.
  Bounds world(t->TransformPoint(mesh->vertices[0]), Vector3(0, 0, 0));
  for (size_t i = 0; i < n; ++i) {
    Vector3 w = t->TransformPoint(mesh->vertices[i]);
    world.Encapsulate(w);
    Vector3 s = view.proj.WorldToScreenPoint(w);
    ok[i] = view.InClip(s.z);
    b.vertices[i].pos = Vector2(s.x, s.y);
  }
  centre = world.center;
  const auto& tri = mesh->triangles;
  std::optional<Box> box;  // of the triangles kept
  // An incomplete last triple is ignored. A triangle with even one corner outside the clip range
  // is dropped whole, and rejected triangles do not grow the box.
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    int a = tri[i], c = tri[i + 1], d = tri[i + 2];
    if (a < 0 || c < 0 || d < 0 || static_cast<size_t>(std::max({a, c, d})) >= n)
      continue;  // bad index
    if (!ok[a] || !ok[c] || !ok[d]) continue;
    if (!FacesViewer(b.vertices[a].pos, b.vertices[c].pos, b.vertices[d].pos)) continue;
    b.indices.insert(b.indices.end(), {a, c, d});
    for (int k : {a, c, d}) {
      if (box)
        box->Add(b.vertices[k].pos);
      else
        box.emplace(b.vertices[k].pos);
    }
  }
  return box && box->Overlaps(view.proj.pixelRect);
}

// Keeps the anchor's row and replaces its column: anchor 4 is row 1, and with alignment 2 it
// becomes 5.
TextAnchor Combine(TextAnchor anchor, TextAlignment align) {
  int row = static_cast<int>(anchor) / 3;
  return static_cast<TextAnchor>(row * 3 + static_cast<int>(align));
}

bool TextMeshItem(const View& view, const TextMesh* tm, DrawItem& item) {
  if (tm->text.empty()) return false;
  Rect r = tm->LocalRect();
  float z = tm->offsetZ;
  float glyph = tm->characterSize * tm->effectiveFontSize() / 10.0f;
  // Points 0 to 3 are the text rectangle; 4 and 5 span one glyph height at its top left, so their
  // projected distance gives the font size in pixels with scale and perspective included.
  Vector3 local[6] = {
      {r.x, r.y, z},           {r.x, r.y + r.height, z},         {r.x + r.width, r.y + r.height, z},
      {r.x + r.width, r.y, z}, {r.x, r.y + r.height - glyph, z}, {r.x, r.y + r.height, z}};
  Vector2 p[6];
  if (!Project(view, tm->transform(), local, 6, p) || !Overlaps(p, 4, view.proj.pixelRect))
    return false;
  float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
        x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
  float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
        y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
  item.isText = true;
  TextItem& t = item.text;
  t.text = tm->text;
  t.rect = Rect(x0, y0, x1 - x0, y1 - y0);
  t.fontSize = std::max(1, static_cast<int>(std::lround(Vector2::Distance(p[4], p[5]))));
  t.color = Mul(tm->color, Tint(tm->sharedMaterial.get()));
  t.alignment = Combine(tm->anchor, tm->alignment);
  t.fontStyle = tm->fontStyle;
  t.lineSpacing = tm->lineSpacing;
  return true;
}

struct Sorted {
  int layer;
  int order;
  float distance;
  size_t sequence;
  DrawItem item;
};

void BuildCamera(const Camera* cam, const std::vector<Renderer*>& renderers, CameraPass& pass) {
  const View view{cam, cam->projector()};
  pass.camera = cam;
  pass.pixelRect = view.proj.pixelRect;
  pass.clearFlags = cam->clearFlags;
  pass.backgroundColor = cam->backgroundColor;
  std::vector<Sorted> items;
  for (size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = renderers[i];
    if (!r->enabled() || !((cam->cullingMask >> (r->gameObject()->layer & 31)) & 1)) continue;
    DrawItem item;
    item.source = r;
    bool drawn = false;
    // Set only for meshes, whose world centre falls out of the projection loop; the others ask
    // bounds() for it below.
    std::optional<Vector3> centre;
    if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      drawn = SpriteItem(view, sr, item);
    } else if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      drawn = MeshItem(view, mr, item, centre.emplace());
    } else if (auto* tm = dynamic_cast<TextMesh*>(r)) {
      drawn = TextMeshItem(view, tm, item);
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
      drawn =
          ParticleItem(view.proj, view.cam->nearClipPlane, view.cam->farClipPlane, ps, item.batch);
    }
    if (!drawn) continue;
    // Build clears this once before the first camera, so being drawn by one camera is enough and a
    // later camera cannot unset it.
    r->isVisible = true;
    // Depth along the camera's own z axis rather than straight-line distance, so objects on a
    // plane facing the camera tie and fall back to collection order.
    float distance = view.proj.WorldToLocal(centre ? *centre : r->bounds().center).z;
    items.push_back({RenderList::SortingLayerIndex(r->sortingLayerName), r->sortingOrder, distance,
                     i, std::move(item)});
  }
  std::stable_sort(items.begin(), items.end(), [](const Sorted& a, const Sorted& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;  // far first
    return a.sequence < b.sequence;
  });
  for (auto& s : items) pass.items.push_back(std::move(s.item));
  for (const DebugLine& l : Debug::lines()) {
    Vector3 a = view.proj.WorldToScreenPoint(l.from), b = view.proj.WorldToScreenPoint(l.to);
    // A line is dropped whole when either end is nearer than the near plane; the far plane is not
    // checked.
    if (a.z < cam->nearClipPlane || b.z < cam->nearClipPlane) continue;
    pass.lines.push_back({Vector2(a.x, a.y), Vector2(b.x, b.y), Color32(l.color)});
  }
}

}  // namespace

RenderList RenderList::Build() {
  RenderList list;
  list.screenWidth = Screen::width();
  list.screenHeight = Screen::height();
  std::vector<Renderer*> renderers;
  for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()})
    for (GameObject* root : s->GetRootGameObjects()) CollectRenderers(root, renderers);
  for (Renderer* r : renderers) r->isVisible = false;

  std::vector<Camera*> cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cams) {
    list.cameras.emplace_back();
    BuildCamera(c, renderers, list.cameras.back());
  }
  if (uiBuilder) uiBuilder(list.ui);
  return list;
}

void RenderList::SetUiBuilder(UiBuilder build) { uiBuilder = build; }
void RenderList::SetUiRootTest(UiRootTest test) { uiRootTest = test; }

namespace {
// Joins only direct neighbours, so the drawing order stays as sorted: items with textures A, B, A
// remain three. Text items never join and also separate the batches around them.
void Merge(std::vector<DrawItem>& items) {
  std::vector<DrawItem> out;
  for (auto& it : items) {
    if (!out.empty() && !it.isText && !out.back().isText) {
      DrawBatch& prev = out.back().batch;
      if (prev.texture == it.batch.texture && prev.material == it.batch.material &&
          prev.blend == it.batch.blend) {
        int base = static_cast<int>(prev.vertices.size());
        prev.vertices.insert(prev.vertices.end(), it.batch.vertices.begin(),
                             it.batch.vertices.end());
        // Rebased onto the joined vertex array: after one quad, index 2 becomes 6.
        for (int i : it.batch.indices) prev.indices.push_back(base + i);
        out.back().source = nullptr;
        continue;
      }
    }
    out.push_back(std::move(it));
  }
  items.swap(out);
}
}  // namespace

void RenderList::MergeBatches() {
  for (auto& c : cameras) Merge(c.items);
  Merge(ui);
}

namespace render_detail {

// Reads six indices and succeeds when the two triangles share exactly one edge. The result goes
// round the outline with the shared corners at 0 and 2: from 0, 1, 2, 0, 2, 3 the shared ones are
// 0 and 2, `other` is 1 and `own` is 3, giving 0, 1, 2, 3. Positions are not looked at, so success
// does not mean a rectangle.
bool QuadCorners(const int* q, int n, int (&ids)[4]) {
  int shared[2], count = 0, own = -1;
  for (int i = 3; i < 6; ++i) {
    bool in = q[i] == q[0] || q[i] == q[1] || q[i] == q[2];
    if (in && count < 2)
      shared[count++] = q[i];
    else if (!in)
      own = q[i];
  }
  if (count != 2 || own < 0 || shared[0] == shared[1]) return false;
  int other = -1;
  for (int i = 0; i < 3; ++i)
    if (q[i] != shared[0] && q[i] != shared[1]) other = q[i];
  if (other < 0 || other == own) return false;
  ids[0] = shared[0], ids[1] = other, ids[2] = shared[1], ids[3] = own;
  // The range is checked last, so `ids` may be filled in even when the result is false.
  return std::all_of(ids, ids + 4, [n](int i) { return i >= 0 && i < n; });
}

}  // namespace render_detail
