#pragma once
// VlmUIButton: a world-space button that swaps its look between up and down (texture
// coordinates of a UVQuad, or the image region of a NinesliceMeshRenderer) and raises events on
// press, every frame held, release and click. Pointer events come from a MouseMessageRelay on
// its own scene object's collider.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/object.h"

class MouseMessageRelay;
class NinesliceMeshRenderer;
class UVQuad;

class VlmUIButton : public Behaviour {
 public:
  using Callback = std::function<void(VlmUIButton*)>;

  std::vector<Vector2> uvsUp;
  std::vector<Vector2> uvsDown;
  Rect ninesliceUp{0, 0, 0, 0};
  Rect ninesliceDown{0, 0, 0, 0};
  /// Swap the look on press and release ("auto" in scene data).
  bool auto_ = true;

  Event<VlmUIButton*> onDown;
  Event<VlmUIButton*> onUp;
  Event<VlmUIButton*> onHold;
  Event<VlmUIButton*> onUpAsButton;

  Ref<UVQuad> quad;
  Ref<NinesliceMeshRenderer> nmr;

  /// Shows the up look.
  void SetUp();
  /// Shows the down look.
  void SetDown();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Down() const { return _down; }
  /// Raises onDown or onUp while the old state still reads.
  void SetDownState(bool v);

  void PointerDown();
  void PointerUp();
  void PointerUpAsButton();

  bool _down = false;
  Ref<MouseMessageRelay> relay_;
};
