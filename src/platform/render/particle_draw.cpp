// Particle quads for the render list.
#include <algorithm>
#include <cmath>

#include "platform/render/material.h"
#include "platform/render/particle_system.h"

namespace render_detail {

// Appends one camera-facing square per visible particle, farthest first within the system, and
// returns false when none is left to draw. By then the texture, material and blend mode may
// already be set, so a caller must discard the batch on false, as BuildCamera does.
bool ParticleItem(const Camera::Projector& proj, float nearClip, float farClip,
                  const ParticleSystem* ps, DrawBatch& batch) {
  const auto& parts = ps->particles();
  if (parts.empty() || ps->startSize <= 0) return false;
  const Material* m = ps->sharedMaterial.get();
  batch.texture = MainTexture(m);
  batch.material = m;
  batch.blend = kBlendAlpha;
  Color tint = Mul(ps->startColor, Tint(m));
  const Rect& view = proj.pixelRect;
  // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic): a facing
  // quad's size follows from its depth alone, with no second projection.
  float pixelsPerUnit = view.width / (2 * proj.hx);
  // Half the width in pixels at distance 1: a 400 pixel wide view with hx 2 gives 100 pixels per
  // unit, so size 0.5 gives 25, and a perspective particle at depth 5 gets radius 5.
  float half = ps->startSize * 0.5f * pixelsPerUnit;

  struct Quad {
    float depth;
    Vector2 centre;
    float radius;
    float alpha;
    bool operator<(const Quad& o) const { return depth > o.depth; }  // far first
  };
  // Keeps its capacity between calls on the same thread, so it must be cleared first.
  thread_local std::vector<Quad> quads;
  quads.clear();
  quads.reserve(parts.size());
  for (const Particle& p : parts) {
    Vector3 s = proj.WorldToScreenPoint(p.position);
    if (s.z < nearClip || s.z > farClip) continue;
    float r = proj.orthographic ? half : half / s.z;
    if (s.x + r < view.x || s.x - r > view.x + view.width || s.y + r < view.y ||
        s.y - r > view.y + view.height)
      continue;
    // Age 1 of lifetime 4 leaves alpha 0.75.
    float a = ps->fadeOut ? 1.0f - p.age / p.lifetime : 1.0f;
    quads.push_back({s.z, Vector2(s.x, s.y), r, a});
  }
  if (quads.empty()) return false;
  std::sort(quads.begin(), quads.end());
  batch.vertices.reserve(batch.vertices.size() + quads.size() * 4);
  batch.indices.reserve(batch.indices.size() + quads.size() * 6);
  static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const Quad& q : quads) {
    Color c = tint;
    c.a *= q.alpha;
    Rect r(q.centre.x - q.radius, q.centre.y - q.radius, q.radius * 2, q.radius * 2);
    Vector2 pos[4];
    RectCorners(r, pos);
    AddQuad(batch, pos, uv, Color32(c));
  }
  return true;
}

}  // namespace render_detail
