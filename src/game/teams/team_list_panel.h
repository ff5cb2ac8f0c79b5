#pragma once
// The row of team panels, one per team of the definition text, built before the first frame.
#include <vector>

#include "framework/core/vlm_behaviour.h"
#include "platform/core/object.h"

class TeamPanel;
class TextMesh;

class TeamListPanel : public VLMBehaviour {
 public:
  /// Copied once per team; destroyed after the row is built.
  Ref<TeamPanel> teamPanelTemplate;
  /// The row chooses the opponent (else the player's team): which choice its marks follow.
  bool opponentRow = false;
  /// Between the centres of panels that are not interface rectangles, in local units; such a
  /// row is centred on its object, in lines of `columns` (0: one line) lineSpacing apart, the
  /// first at the template's height.
  float spacing = 1;
  int columns = 0;
  float lineSpacing = 1;
  /// Shows the name of the team chosen in this row (empty while none is).
  Ref<TextMesh> chosenName;

  void Start() override;
  /// Marks the panel of the team chosen in this row, so the menu shows each row's choice.
  void LateUpdate() override;

  /// The built panels, index = team index.
  const std::vector<Ref<TeamPanel>>& Panels() const { return panels; }

 private:
  std::vector<Ref<TeamPanel>> panels;
};
