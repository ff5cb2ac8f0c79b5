/*
 * Builds a quad mesh once per component and refreshes its texture coordinates on each Apply.
 * SetUVS also works before Awake, since Apply creates the mesh when there is none.
 */
#include "framework/animation/uv_quad.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

VLM_REGISTER(UVQuad, Behaviour).Field("uvs", &UVQuad::uvs);

void UVQuad::Awake() { Apply(); }

void UVQuad::SetUVS(const std::vector<Vector2>& newUV) {
  uvs = newUV;
  Apply();
}

void UVQuad::OnDestroy() {
  if (Mesh* m = mesh_.get()) Object::Destroy(m);
  mesh_ = nullptr;
}

void UVQuad::Apply() {
  Mesh* m = mesh_.get();
  if (!m) {
    m = Mesh::Create();
    m->name = "UVQuad";
    m->vertices = {Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(0.5f, 0.5f, 0),
                   Vector3(-0.5f, 0.5f, 0)};
    // Both triangles are wound to face -z, matching the normals.
    m->triangles = {0, 2, 1, 0, 3, 2};
    m->normals.assign(4, Vector3(0, 0, -1));
    m->RecalculateBounds();
    mesh_ = m;
  }
  // On a wrong count the mesh keeps its previous coordinates, though uvs already holds the
  // rejected list.
  if (uvs.size() == m->vertices.size()) {
    m->uv = uvs;
  } else {
    Log::Error(gameObject()->name + " UVQuad needs 4 texture coordinates, got " +
               std::to_string(uvs.size()));
  }
  gameObject()->GetOrAddComponent<MeshFilter>()->SetMesh(m);
}
