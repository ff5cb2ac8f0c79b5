/*
 * Computes the world bounds of renderers and manages the material a renderer may own.
 * sharedMaterial is what gets drawn; instance_ marks the material owned by this renderer, which is
 * destroyed when it is replaced or the renderer goes. TransformBounds serves the bounds methods
 * that start from a local box.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

Bounds TransformBounds(const Transform* t, const Bounds& b) {
  Vector3 lo = b.min(), hi = b.max();
  Bounds out(t->TransformPoint(lo), Vector3(0, 0, 0));
  for (int i = 1; i < 8; ++i) {
    // The low bits of i pick the corner: 5 is hi.x, lo.y, hi.z. Under rotation any corner may end
    // up outermost, so transforming min and max alone would not do.
    Vector3 c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    out.Encapsulate(t->TransformPoint(c));
  }
  return out;
}

Material* Renderer::material() {
  Material* shared = sharedMaterial.get();
  if (!shared) return nullptr;
  if (shared == instance_.get()) return shared;  // already this renderer's own copy
  Material* copy = Material::Clone(*shared);
  copy->name = shared->name + " (Instance)";
  // Reached when sharedMaterial was reassigned after an earlier copy was made; that copy is now
  // being replaced.
  if (Material* old = instance_.get()) Object::Destroy(old);
  instance_ = copy;
  sharedMaterial = copy;
  return copy;
}

void Renderer::SetMaterial(Material* m) {
  // Passing the current own material again must not destroy it, hence the comparison.
  if (Material* old = instance_.get(); old && old != m) Object::Destroy(old);
  instance_ = m;
  sharedMaterial = m;
}

void Renderer::SetSharedMaterial(Material* m) { sharedMaterial = m; }

Mesh* MeshFilter::mesh() const { return sharedMesh.get(); }
void MeshFilter::SetMesh(Mesh* m) { sharedMesh = m; }

Bounds Renderer::bounds() const { return Bounds(transform()->position(), Vector3(0, 0, 0)); }

void Renderer::OnDestroy() {
  if (Material* own = instance_.get()) Object::Destroy(own);
  instance_ = nullptr;
}

Bounds SpriteRenderer::bounds() const {
  const Sprite* s = sprite.get();
  if (!s) return Renderer::bounds();
  Bounds local = s->bounds();
  Vector3 c = local.center;
  // Flipping mirrors about the pivot, the local origin, so the centre changes sign and the size
  // stays.
  if (flipX) c.x = -c.x;
  if (flipY) c.y = -c.y;
  return TransformBounds(transform(), Bounds(c, local.size()));
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  const Mesh* m = f ? f->sharedMesh.get() : nullptr;
  if (!m || m->vertices.empty()) return Renderer::bounds();
  const Transform* t = transform();
  Bounds out(t->TransformPoint(m->vertices[0]), Vector3(0, 0, 0));
  for (const Vector3& v : m->vertices) out.Encapsulate(t->TransformPoint(v));
  return out;
}

VLM_REGISTER(Renderer, Behaviour)
    .Field("sharedMaterial", &Renderer::sharedMaterial)
    .Field("sortingOrder", &Renderer::sortingOrder)
    .Field("sortingLayerName", &Renderer::sortingLayerName);
VLM_REGISTER(SpriteRenderer, Renderer)
    .Field("sprite", &SpriteRenderer::sprite)
    .Field("color", &SpriteRenderer::color)
    .Field("flipX", &SpriteRenderer::flipX)
    .Field("flipY", &SpriteRenderer::flipY);
VLM_REGISTER(MeshFilter, Component).Field("sharedMesh", &MeshFilter::sharedMesh);
VLM_REGISTER(MeshRenderer, Renderer);
