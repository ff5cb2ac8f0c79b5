// The screen-space UI's part of the render list: Images and Texts in drawing order.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_list.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"

namespace {
using namespace render_detail;

// `k`: screen pixels per unit of the object's root canvas.
void BuildObject(GameObject* go, float k, std::vector<DrawItem>& out) {
  // Text sizes are canvas units, like the rectangles the texts are laid out in.
  auto px = [k](int size) { return static_cast<int>(std::lround(static_cast<float>(size) * k)); };
  for (auto& c : go->components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->enabled() || g->IsDestroying()) continue;
    const Material* m = g->material.get();
    DrawItem item;
    item.source = g;
    if (auto* img = dynamic_cast<Image*>(g)) {
      Rect uvRect;
      Rect r = img->DrawRect(&uvRect);
      if (r.width <= 0 || r.height <= 0) continue;
      const Sprite* s = img->sprite.get();
      item.batch.texture = s ? s->texture.get() : MainTexture(m);
      item.batch.material = m;
      Vector2 pos[4], uv[4];
      RectCorners(r, pos);
      RectCorners(uvRect, uv);
      AddQuad(item.batch, pos, uv, Color32(Mul(img->color, Tint(m))));
    } else if (auto* txt = dynamic_cast<Text*>(g)) {
      if (txt->text.empty()) continue;
      item.isText = true;
      TextItem& t = item.text;
      t.text = txt->text;
      t.rect = txt->ScreenRect();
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
    order.clear();
    UI::DrawOrder(root, order);
    for (GameObject* go : order) BuildObject(go, k, out);
  }
}

[[maybe_unused]] const bool kBuilderSet = [] {
  RenderList::SetUiBuilder(&BuildUi);
  return true;
}();

}  // namespace
