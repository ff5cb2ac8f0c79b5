#include "platform/render/mesh.h"

#include "platform/reflect/reflect.h"

Mesh* Mesh::Create() {
  auto* m = new Mesh();
  m->SetTypeInfo(&TypeInfoOf<Mesh>());
  return m;
}

void Mesh::Clear() {
  vertices.clear();
  triangles.clear();
  uv.clear();
  colors.clear();
  normals.clear();
  tangents.clear();
  bounds = Bounds();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  Bounds b(vertices[0], Vector3(0, 0, 0));
  for (const Vector3& v : vertices) b.Encapsulate(v);
  bounds = b;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0, 0, 0));
  size_t n = vertices.size();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
        static_cast<size_t>(c) >= n)
      continue;
    Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& v : normals) v = v.normalized();
}

namespace {
template <class T>
void HashVec(uint64_t& h, const std::vector<T>& v) {
  size_t n = v.size();
  auto mix = [&h](const void* p, size_t bytes) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&n, sizeof n);
  if (n) mix(v.data(), n * sizeof(T));
}
}  // namespace

uint64_t Mesh::version() const {
  // The arrays are public, so a digest finds changes whoever made them (meshes here are small).
  uint64_t h = 1469598103934665603ull;
  HashVec(h, vertices);
  HashVec(h, triangles);
  HashVec(h, uv);
  HashVec(h, colors);
  HashVec(h, normals);
  HashVec(h, tangents);
  std::vector<Bounds> b{bounds};
  HashVec(h, b);
  if (h != hash_) {
    hash_ = h;
    ++version_;
  }
  return version_;
}

VLM_REGISTER(Mesh, Object)
    .Field("vertices", &Mesh::vertices)
    .Field("triangles", &Mesh::triangles)
    .Field("uv", &Mesh::uv)
    .Field("colors", &Mesh::colors)
    .Field("normals", &Mesh::normals)
    .Field("tangents", &Mesh::tangents);
