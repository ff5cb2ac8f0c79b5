// The screen-space UI's part of the render list: Images, Texts and meshes in drawing order.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace {
using namespace render_detail;

// A mesh on a UI element spans its rectangle: local -0.5..0.5 in x and y covers it.
bool UiMeshItem(const MeshRenderer* mr, DrawItem& item) {
  // Gives up, leaving `item` for the caller to discard, when the object has no RectTransform or
  // there are no vertices to place.
  const auto* rt = FastCast<RectTransform>(mr->transform());
  const MeshFilter* f = mr->GetComponent<MeshFilter>();
  const Mesh* mesh = f ? f->sharedMesh.get() : nullptr;
  if (!rt || !mesh || mesh->vertices.empty()) return false;
  Rect r = rt->rect();
  RectTransform::ScreenMap map = rt->GetScreenMap();
  const Material* m = mr->sharedMaterial.get();
  size_t n = mesh->vertices.size();
  DrawBatch& b = item.batch;
  b.texture = MainTexture(m);
  b.material = m;
  AddMeshVertices(*mesh, m, b);
  // Replaces the positions with screen ones: in a rect at (-50, -50) sized 100 x 100, vertex
  // (-0.5, 0.5) lands at (-50, 50) from the pivot, then goes through the map. Indexing from 0
  // relies on the batch starting empty.
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = mesh->vertices[i];
    b.vertices[i].pos =
        map.Apply(Vector2(r.x + (p.x + 0.5f) * r.width, r.y + (p.y + 0.5f) * r.height));
  }
  const auto& tri = mesh->triangles;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    int a = tri[i], c = tri[i + 1], d = tri[i + 2];
    // The sign tests can't be left to the max: {-1, 2, 3} has max 3 and would pass with n = 4,
    // then index before the array.
    if (a < 0 || c < 0 || d < 0 || static_cast<size_t>(std::max({a, c, d})) >= n) continue;
    // Facing is judged on the mapped positions, so a scale that mirrors one axis reverses the
    // winding seen here.
    if (!FacesViewer(b.vertices[a].pos, b.vertices[c].pos, b.vertices[d].pos)) continue;
    b.indices.insert(b.indices.end(), {a, c, d});
  }
  // False when every triangle was dropped, so no empty batch joins the list.
  return !b.indices.empty();
}

// `k`: screen pixels per unit of the object's root canvas.
void BuildObject(GameObject* go, float k, std::vector<DrawItem>& out) {
  // Text sizes are canvas units, like the rectangles the texts are laid out in.
  auto px = [k](int size) { return static_cast<int>(std::lround(static_cast<float>(size) * k)); };
  // Items are appended in component order, so on one object a later component's item follows an
  // earlier one's.
  for (auto& c : go->components()) {
    if (auto* mr = FastCast<MeshRenderer>(c.get())) {
      if (!mr->enabled() || mr->IsDestroying()) continue;
      DrawItem item;
      item.source = mr;
      if (UiMeshItem(mr, item)) out.push_back(std::move(item));
      continue;
    }
    auto* g = FastCast<Graphic>(c.get());
    if (!g || !g->enabled() || g->IsDestroying()) continue;
    const Material* m = g->material.get();
    DrawItem item;
    item.source = g;
    if (auto* img = FastCast<Image>(g)) {
      Rect uvRect;
      Rect r = img->DrawRect(&uvRect);
      if (r.width <= 0 || r.height <= 0) continue;
      const Sprite* s = img->sprite.get();
      // The material's texture stands in only when there is no sprite; a sprite whose texture is
      // null leaves the batch's null.
      item.batch.texture = s ? s->texture.get() : MainTexture(m);
      item.batch.material = m;
      Vector2 pos[4], uv[4];
      // Both rectangles go through the same corner order, which pairs each position with its own
      // uv.
      RectCorners(r, pos);
      RectCorners(uvRect, uv);
      AddQuad(item.batch, pos, uv, Color32(Mul(img->color, Tint(m))));
    } else if (auto* txt = FastCast<Text>(g)) {
      if (txt->text.empty()) continue;
      item.isText = true;
      TextItem& t = item.text;
      t.text = txt->text;
      t.rect = txt->ScreenRect();
      // Rounded to whole pixels, halves away from zero: size 15 at k = 1.5 is 22.5, so 23.
      t.fontSize = px(txt->fontSize);
      t.color = Mul(txt->color, Tint(m));
      t.alignment = txt->alignment;
      t.fontStyle = txt->fontStyle;
      t.lineSpacing = txt->lineSpacing;
      t.wrap = txt->horizontalOverflow == HorizontalWrapMode::Wrap;
      t.clipVertical = txt->verticalOverflow == VerticalWrapMode::Truncate;
      t.bestFit = txt->resizeTextForBestFit;
      t.minSize = px(txt->resizeTextMinSize);
      t.maxSize = px(txt->resizeTextMaxSize);
    } else {
      continue;
    }
    out.push_back(std::move(item));
  }
}

void BuildUi(std::vector<DrawItem>& out) {
  std::vector<GameObject*> order;
  for (const Canvas* root : UI::RootCanvases()) {
    const float k = root->scaleFactor();
    // DrawOrder appends, so without this the previous canvas's objects would be built again, at
    // this canvas's scale.
    order.clear();
    UI::DrawOrder(root, order);
    for (GameObject* go : order) BuildObject(go, k, out);
  }
}

// The initializer runs for its side effect, registering both callbacks during static
// initialization; the value itself carries nothing.
[[maybe_unused]] const bool kBuilderSet = [] {
  RenderList::SetUiBuilder(&BuildUi);
  // Renderers under a canvas are drawn with it, not by the cameras.
  RenderList::SetUiRootTest([](const GameObject* go) {
    const Canvas* c = go->GetComponent<Canvas>();
    return c && c->enabled();
  });
  return true;
}();

}  // namespace
