#pragma once
// Screen layout: components that fit their object to the screen or to other objects. All but
// ResizeBasedOnAspectRatio also run in the edit pass, so an edited scene shows their effect.
#include "framework/core/edit_pass.h"
#include "framework/core/vlm_behaviour.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"

class Camera;
class Renderer;
class RectTransform;

/// AnchorToScreenPoint: pins its object to a point of a camera's view: x and y as fractions of
/// the screen, z as distance in front of the camera.
class AnchorToScreenPoint : public Behaviour, public RunsWhileEditing {
 public:
  Ref<Camera> ofCamera;
  Vector3 position;
  bool lateUpdateInsteadOfUpdate = false;
  /// Keeps the object's own world z.
  bool disregardZ = true;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void EditUpdate() override { Apply(); }

 private:
  void Apply();
  Ref<Transform> tx_;
};

/// RelativeOffset: sets its interface rectangle's corner offsets as fractions of the parent
/// rectangle (or of the screen at the root).
class RelativeOffset : public VLMBehaviour, public RunsWhileEditing {
 public:
  Vector2 minOffset;
  Vector2 maxOffset;

  void Update() override { Apply(); }
  void EditUpdate() override { Apply(); }

 private:
  void Apply();
};

/// NoOffsetsOnRect: makes its interface rectangle fill its anchor area exactly; with enableMove
/// the anchors first take over the lower-left offset as a fraction of the screen.
class NoOffsetsOnRect : public Behaviour, public RunsWhileEditing {
 public:
  bool enableMove = false;

  void Awake() override;
  void Update() override { Apply(); }
  void EditUpdate() override { Apply(); }

 private:
  void Apply();
  Ref<RectTransform> rt_;
};

/// ResizeBasedOnAspectRatio: scales its object with the screen's aspect ratio against the one
/// it was designed for.
class ResizeBasedOnAspectRatio : public Behaviour {
 public:
  /// Width and height of the designed-for ratio (16 and 9, say).
  Vector2 targetAspect;
  /// Per axis, how much of the change to apply: 0 none, 1 all.
  Vector3 effect{1, 1, 1};
  /// The screen's ratio over the target's, as of the last frame.
  float current = 1;

  void Start() override;
  void Update() override;

 private:
  Vector3 original_;
  float target_ = 1;
};

/// ConformToBounds: stretches its renderer to fill the box between two corner markers, again
/// whenever a marker moves.
class ConformToBounds : public VLMBehaviour, public RunsWhileEditing {
 public:
  Ref<Transform> minBounds;
  Ref<Transform> maxBounds;

  void Start() override;
  void Update() override { Apply(); }
  void EditUpdate() override;

 private:
  void Apply();
  Vector3 lastMin_, lastMax_;
  Ref<Renderer> r_;
};

/// FramingRenderer: follows another renderer's box and scales itself to frame it with a margin.
class FramingRenderer : public Behaviour, public RunsWhileEditing {
 public:
  Ref<Renderer> target;
  /// Offset from the target's centre.
  Vector3 positionOffset;
  /// Turns the offset by the target's rotation.
  bool offsetLocalToTarget = true;
  /// Margin added to the target's size.
  Vector3 frameSize;

  void Update() override { Apply(); }
  void EditUpdate() override { Apply(); }

 private:
  void Apply();
  Vector3 lastSize_;
};
