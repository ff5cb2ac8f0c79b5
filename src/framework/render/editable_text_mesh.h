#pragma once
// EditableTextMesh: the player types into the 3D text mesh on the same object. At most one is
// edited at a time (`activeOne`); while one is, the platform's text input is on. Positions and
// lengths count characters (code points), not bytes.
#include <climits>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class TextMesh;

class EditableTextMesh : public Behaviour {
 public:
  /// Longest text kept; longer text is cut at the end of each edited frame.
  int maxLength = INT_MAX;
  /// Escape restores the remembered text and ends editing.
  bool escapable = true;
  // Stored from scene data; editing does not consult them.
  bool allowAlpha = true;
  bool allowSymbol = true;
  bool allowNum = true;

  /// The text most recently switched on or off through SetActive.
  static Ref<EditableTextMesh> activeOne;
  /// Caret: a character index in [0, text length].
  int insertAt = 0;
  bool isActive = false;
  /// The text when editing began, or when `text` was last set.
  std::string previousText;
  /// The text mesh on the same object, found on creation.
  Ref<TextMesh> textMesh;

  /// The mesh's text; empty without a mesh.
  std::string text() const;
  /// Sets the mesh's text, puts the caret at its end and remembers it as previousText.
  void SetText(const std::string& value);
  bool Active() const { return isActive; }
  /// Switching on switches the text edited before off, remembers the text and puts the caret at
  /// its end.
  void SetActive(bool on);

  /// Gets or adds the EditableTextMesh on the object of `onText` (escapable); throws
  /// NullReferenceError without one.
  static EditableTextMesh* Create(TextMesh* onText);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Edit(std::string& s);
};
