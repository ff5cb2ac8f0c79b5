#include "game/match/backdrop_window.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

VLM_REGISTER(BackdropWindow, Behaviour)
    .Field("tiles", &BackdropWindow::tiles)
    .Field("margin", &BackdropWindow::margin);

void BackdropWindow::Start() {
  // Each tile's rectangle in the plane, from its mesh and its place.
  areas_.clear();
  for (auto& r : tiles) {
    Area a{0, 0, 0, 0};
    auto* f = r ? r->GetComponent<MeshFilter>() : nullptr;
    const Mesh* m = f ? f->sharedMesh.get() : nullptr;
    if (m && !m->vertices.empty()) {
      Vector3 at = r->transform()->localPosition;
      a = {1e9f, 1e9f, -1e9f, -1e9f};
      for (const Vector3& v : m->vertices) {
        a.x0 = std::min(a.x0, at.x + v.x), a.x1 = std::max(a.x1, at.x + v.x);
        a.y0 = std::min(a.y0, at.y + v.y), a.y1 = std::max(a.y1, at.y + v.y);
      }
    }
    areas_.push_back(a);
  }
  LateUpdate();
}

void BackdropWindow::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  Transform* t = transform();
  Transform* ct = cam->transform();
  // The camera in the plane's own axes: it looks along +z at the plane z = 0.
  Quaternion back = Quaternion::Inverse(t->rotation());
  Vector3 c = back * (ct->position() - t->position());
  Vector3 ahead = back * (ct->rotation() * Vector3(0, 0, 1));
  float d = -c.z;
  if (!(d > 0) || ahead.z <= 0) return;
  // Where the view's centre meets the plane, and how much of it the view spans there.
  float cx = c.x + ahead.x / ahead.z * d, cy = c.y + ahead.y / ahead.z * d;
  float vh = d * std::tan(cam->fieldOfView * 0.5f * 0.017453292f) / ahead.z * (1 + margin);
  float vw = vh * cam->aspect();
  shown_ = 0;
  for (size_t i = 0; i < tiles.size() && i < areas_.size(); ++i) {
    Renderer* r = tiles[i].get();
    if (!r) continue;
    const Area& a = areas_[i];
    bool seen = a.x1 > cx - vw && a.x0 < cx + vw && a.y1 > cy - vh && a.y0 < cy + vh;
    if (r->enabled() != seen) r->SetEnabled(seen);
    shown_ += seen;
  }
}
