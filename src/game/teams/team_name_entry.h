#pragma once
// TeamNameEntry: before a new tournament the player names their side on a board in the field.
// The name is typed into an editable text mesh that wraps itself to the board, kept in the
// preferences store with the team it renames, and shown wherever that team's name shows while
// the tournament lasts (also when it is continued after a restart).
#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class ConstrainedTextMesh;
class EditableTextMesh;
class GameObject;
class TextMesh;

class TeamNameEntry : public MonoBehaviour {
 public:
  // Preferences keys: the name typed, and the name in the team list of the team it renames.
  static constexpr const char* kNameKey = "teamName";
  static constexpr const char* kNameOfKey = "teamNameOf";

  // Scene settings.
  Ref<EditableTextMesh> nameField;
  /// On the field's object: wraps a long name to the board.
  Ref<ConstrainedTextMesh> fittedName;
  /// The screen's controls (title, Play and Back) and the board in the field.
  Ref<GameObject> nameScreen;
  Ref<GameObject> nameBoard;
  /// Shown again when the player goes back.
  Ref<GameObject> menu;
  /// Shown when the tournament starts, as the menu's own start buttons do.
  Ref<GameObject> showOnPlay;
  /// A bar beside the field (on the board, as the field is) that shows the caret, blinking.
  Ref<TextMesh> caret;
  /// Longest name, in characters: a little over the longest of the team list, so that the
  /// scoreboard's and the bracket's slots stay readable.
  int maxLength = 20;

  /// Shows the board for the batting team chosen on the menu, with the name it was last given
  /// (or its own), and starts editing.
  void Open();
  /// Keeps the name (the team's own for a blank one) and starts the tournament.
  void Confirm();
  /// Back to the menu; nothing is kept.
  void Cancel();
  /// Gives the team its saved name, for a tournament continued from the menu.
  void ApplySavedName();

  bool IsOpen() const { return open_; }
  /// The name as typed: the board's line breaks are spaces again.
  std::string TypedName() const;
  /// Control characters (a typed tab) become spaces; outer spaces go.
  static std::string CleanName(const std::string& typed);

  void LateUpdate() override;

 private:
  void Show(bool on);
  /// Whether the typed name changed since the last fit.
  bool Refit();
  void Rename(int team, const std::string& name);
  void PlaceCaret(bool edited);
  int team_ = -1;
  bool open_ = false;
  std::string original_;  // the team's name in the team list
  std::string shown_;     // the typed name last fitted to the board
  int caretAt_ = -1;      // where the caret was last frame: a move restarts its blink
  float blinkFrom_ = 0;
  std::map<int, std::string> listNames_;  // teams renamed in this scene, by their list names
};
