// The screen-space UI's part of the render list: Images and Texts in drawing order.
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_list.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"

namespace {
using namespace render_detail;

// Appends one item per visible Image or Text, keeping the back-to-front order of `UI::DrawOrder`.
// An item is filled locally and added only at the end, so a `continue` on the way leaves nothing
// half built in the list.
void BuildUi(std::vector<DrawItem>& out) {
  for (GameObject* go : UI::DrawOrder()) {
    for (auto& c : go->components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->enabled() || g->IsDestroying()) continue;
      const Material* m = g->material.get();
      DrawItem item;
      item.source = g;
      if (auto* img = dynamic_cast<Image*>(g)) {
        Rect uvRect;
        Rect r = img->DrawRect(&uvRect);
        // Reached, for example, by a horizontal fill with `fillAmount` 0, whose width becomes 0.
        if (r.width <= 0 || r.height <= 0) continue;
        const Sprite* s = img->sprite.get();
        // The material's texture is used only when there is no sprite.
        item.batch.texture = s ? s->texture.get() : MainTexture(m);
        item.batch.material = m;
        Vector2 pos[4], uv[4];
        RectCorners(r, pos);
        // The same helper orders both sets of corners, so each position is paired with its own
        // texture corner.
        RectCorners(uvRect, uv);
        AddQuad(item.batch, pos, uv, Color32(Mul(img->color, Tint(m))));
      } else if (auto* txt = dynamic_cast<Text*>(g)) {
        if (txt->text.empty()) continue;
        item.isText = true;
        TextItem& t = item.text;
        t.text = txt->text;
        t.rect = txt->ScreenRect();
        t.fontSize = txt->fontSize;
        t.color = Mul(txt->color, Tint(m));
        t.alignment = txt->alignment;
        t.fontStyle = txt->fontStyle;
        t.lineSpacing = txt->lineSpacing;
        t.wrap = txt->horizontalOverflow == HorizontalWrapMode::Wrap;
        t.clipVertical = txt->verticalOverflow == VerticalWrapMode::Truncate;
        t.bestFit = txt->resizeTextForBestFit;
        t.minSize = txt->resizeTextMinSize;
        t.maxSize = txt->resizeTextMaxSize;
      } else {
        // A plain Graphic draws nothing, though it can still block the pointer.
        continue;
      }
      out.push_back(std::move(item));
    }
  }
}

// Initialising this constant installs the builder at program start, so no explicit call is needed.
[[maybe_unused]] const bool kBuilderSet = [] {
  RenderList::SetUiBuilder(&BuildUi);
  return true;
}();

}  // namespace
