/*
 * Derives a box, normals and a change number from the mesh arrays. Nothing refreshes the box or
 * normals after an edit, so callers run the Recalculate methods themselves, before reading
 * version(), which hashes both results.
 */
#include "platform/render/mesh.h"

#include "platform/reflect/reflect.h"
#include "platform/render/digest.h"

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
  // Starting at the first vertex with zero size keeps points outside the mesh from stretching the
  // box.
  Bounds b(vertices[0], Vector3(0, 0, 0));
  for (const Vector3& v : vertices) b.Encapsulate(v);
  bounds = b;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0, 0, 0));
  size_t n = vertices.size();
  // One or two leftover indices are ignored: with 7, only i = 0 and i = 3 run.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
        static_cast<size_t>(c) >= n)
      continue;
    // The cross product's length is twice the triangle's area, so larger faces weigh more;
    // normalising waits until the sums are complete.
    Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& v : normals) v = v.normalized();
}

uint64_t Mesh::version() const {
  // The arrays are public, so a digest finds changes whoever made them (meshes here are small).
  Digest d;
  d.Vec(vertices);
  d.Vec(triangles);
  d.Vec(uv);
  d.Vec(colors);
  d.Vec(normals);
  d.Vec(tangents);
  d.Pod(bounds);
  uint64_t h = d.h;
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
