#pragma once
// RenderList: what a backend draws for one frame, as plain data. Built from the open scenes:
// one pass per enabled camera (in increasing depth) with the visible sprites, meshes and text
// meshes projected to screen pixels and sorted back to front, then the screen-space UI in
// drawing order on top. Positions are pixels with the origin at the bottom left, y up; texture
// coordinates have v = 0 at the bottom row of the texture. Pointers are valid until the scene
// changes (use the list in the frame it was built).
#include <string>
#include <vector>

#include "platform/core/math/color.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/render/camera.h"
#include "platform/render/text_types.h"

class Texture2D;
class Material;
class Object;
class GameObject;
class Mesh;

struct Vertex {
  Vector2 pos;
  Vector2 uv;
  Color32 color;
};

enum BlendMode : int { kBlendOpaque = 0, kBlendAlpha = 1, kBlendAdditive = 2 };

/// Triangles sharing one texture (nullptr: plain colour) and blend mode.
struct DrawBatch {
  const Texture2D* texture = nullptr;
  const Material* material = nullptr;  ///< for kit recolouring; nullptr when none
  int blend = kBlendAlpha;
  std::vector<Vertex> vertices;
  std::vector<int> indices;  ///< three per triangle
};

/// Text the backend rasterises inside `rect` (screen pixels).
struct TextItem {
  std::string text;
  Rect rect;
  int fontSize = 14;  ///< pixels
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool wrap = false;          ///< wrap lines at the rectangle's width
  bool clipVertical = false;  ///< drop lines below the rectangle
  bool bestFit = false;       ///< shrink between minSize and maxSize to fit
  int minSize = 10;
  int maxSize = 40;
};

struct DrawItem {
  bool isText = false;
  DrawBatch batch;                 ///< when !isText
  TextItem text;                   ///< when isText
  const Object* source = nullptr;  ///< the component that made it (none after merging)
};

struct ScreenLine {
  Vector2 from;
  Vector2 to;
  Color32 color;
};

struct CameraPass {
  const Camera* camera = nullptr;
  Rect pixelRect;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor;
  std::vector<DrawItem> items;    ///< back to front
  std::vector<ScreenLine> lines;  ///< Debug lines, drawn after the items
};

struct RenderList {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<CameraPass> cameras;
  std::vector<DrawItem> ui;  ///< back to front, after every camera

  /// Builds the list for the current state of the open scenes; sets Renderer::isVisible.
  static RenderList Build();
  /// Joins neighbouring batches with the same texture, material and blend (fewer draw calls).
  void MergeBatches();

  /// Fills `ui` back to front; the ui layer installs it (without one the list has no UI).
  using UiBuilder = void (*)(std::vector<DrawItem>& ui);
  static void SetUiBuilder(UiBuilder build);
  /// Tells whether an object roots a screen-space UI tree (the ui layer installs it): cameras
  /// leave such trees to the UI, which draws their renderers in its own order.
  using UiRootTest = bool (*)(const GameObject* go);
  static void SetUiRootTest(UiRootTest test);

  /// Sorting layer names in drawing order; unknown names sort as the first.
  static std::vector<std::string> sortingLayers;
  static int SortingLayerIndex(const std::string& name);
};

/// Building blocks for the code that fills a list (the render list and the ui layer).
namespace render_detail {
/// The material's "_Color", white without a material.
Color Tint(const Material* m);
Color Mul(const Color& a, const Color& b);
/// The material's "_MainTex", or nullptr.
const Texture2D* MainTexture(const Material* m);
/// Two triangles over corners given bottom-left, top-left, top-right, bottom-right.
void AddQuad(DrawBatch& b, const Vector2 pos[4], const Vector2 uv[4], Color32 color);
/// Corners in the order bottom-left, top-left, top-right, bottom-right.
void RectCorners(const Rect& r, Vector2 out[4]);
/// Appends the mesh's vertices to an empty batch as material `m` draws them (texture
/// coordinates under its main texture's scale and offset, colours times its tint); the caller
/// then places each vertex on the screen.
void AddMeshVertices(const Mesh& mesh, const Material* m, DrawBatch& b);
/// Meshes show their front faces only: triangles clockwise on the screen (y up).
bool FacesViewer(const Vector2& a, const Vector2& b, const Vector2& c);
/// The four corners of six indices that make two triangles sharing an edge, in any order and
/// winding: (a, b, c) and (a, c, d), the shared edge a-c. False for anything else, or for an
/// index outside [0, n).
bool QuadCorners(const int* q, int n, int (&ids)[4]);
}  // namespace render_detail
