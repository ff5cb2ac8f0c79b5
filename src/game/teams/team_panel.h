#pragma once
// One team of the selection row: shows its team's kit picture and, through the controls bound
// to it in the scene, makes its team the batting or the fielding team of the match.
#include <vector>

#include "framework/core/vlm_behaviour.h"
#include "platform/core/object.h"

class GameObject;
class Image;
class Sprite;
class SpriteRenderer;
class Text;

class TeamPanel : public VLMBehaviour {
 public:
  /// Shows the kit picture of the panel's team: on the screen's interface, or in the world.
  Ref<Image> setJerseyColor;
  Ref<SpriteRenderer> kitSprite;
  /// Cleared when a team is assigned: on screen a team is known by its picture.
  Ref<Text> teamName;
  /// One kit picture per team index.
  std::vector<Ref<Sprite>> teamJersies;
  /// Shown while the panel's team is the one chosen in its row.
  Ref<GameObject> chosenMark;

  void SetDisplayedTeam(int index);
  void SetChosen(bool chosen);
  void SetBattingTeamToThis();
  void SetFieldingTeamToThis();

  int displayedTeam() const { return teamIndex; }

 private:
  int teamIndex = 0;
};
