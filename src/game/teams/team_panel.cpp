/*
 * Holds one team index and uses it both ways: SetDisplayedTeam stores it and puts that team's kit
 * picture on whichever images are wired, and the two setters pass the stored index to
 * GameManager::single.
 */
#include "game/teams/team_panel.h"

#include <string>

#include "game/match/game_manager.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(TeamPanel, VLMBehaviour)
    .Field("setJerseyColor", &TeamPanel::setJerseyColor)
    .Field("kitSprite", &TeamPanel::kitSprite)
    .Field("teamName", &TeamPanel::teamName)
    .Field("teamJersies", &TeamPanel::teamJersies)
    .Field("chosenMark", &TeamPanel::chosenMark)
    .Method("SetDisplayedTeam", &TeamPanel::SetDisplayedTeam)
    .Method("SetBattingTeamToThis", &TeamPanel::SetBattingTeamToThis)
    .Method("SetFieldingTeamToThis", &TeamPanel::SetFieldingTeamToThis);

void TeamPanel::SetDisplayedTeam(int index) {
  teamIndex = index;
  if (Text* t = teamName.get()) t->text = "";
  // A negative index is refused before the cast to size_t, which would turn it into a huge
  // position. With three pictures, 0 to 2 pass and 3 throws.
  if (index < 0 || index >= static_cast<int>(teamJersies.size()))
    throw IndexError(name + ": no kit picture for team " + std::to_string(index));
  const Ref<Sprite>& kit = teamJersies[static_cast<size_t>(index)];
  if (Image* i = setJerseyColor.get()) i->sprite = kit;
  if (SpriteRenderer* r = kitSprite.get()) r->sprite = kit;
}

void TeamPanel::SetBattingTeamToThis() { GameManager::single->SetBattingTeam(teamIndex); }

void TeamPanel::SetFieldingTeamToThis() { GameManager::single->SetFieldingTeam(teamIndex); }

// Compares with the mark's current state first, so repeated calls with the same value leave it
// alone.
void TeamPanel::SetChosen(bool chosen) {
  if (GameObject* mark = chosenMark.get(); mark && mark->activeSelf() != chosen)
    mark->SetActive(chosen);
}
