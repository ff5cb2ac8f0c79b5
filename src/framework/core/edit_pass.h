#pragma once
// The edit pass: what runs while a scene is being edited instead of the game's frame. Only
// components that also work in the editor take part (they derive from RunsWhileEditing), so the
// editor shows their effect; nothing else is updated. Headless: tools and tests call Run.
class GameObject;

class RunsWhileEditing {
 public:
  virtual ~RunsWhileEditing() = default;
  /// One edit-time update; a component's per-frame rule usually does the same.
  virtual void EditUpdate() = 0;
};

struct EditPass {
  /// Calls EditUpdate on every enabled edit-time component of the open scenes' active
  /// objects, parents before children, in component order.
  static void Run();
  /// The same under one object only.
  static void Run(GameObject* root);
};
