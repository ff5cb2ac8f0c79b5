/*
 * Builds a panel per team by copying a template, then marks the chosen one each frame from the
 * match's state. Panels and teams share one index, which links a panel to its team in both steps.
 * The row stores no choice itself: LateUpdate asks the game manager again each time.
 */
#include "game/teams/team_list_panel.h"

#include <algorithm>

#include "game/match/game_manager.h"
#include "game/teams/team_data.h"
#include "game/teams/team_panel.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/instantiate.h"
#include "platform/reflect/reflect.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"

VLM_REGISTER(TeamListPanel, VLMBehaviour)
    .Field("teamPanelTemplate", &TeamListPanel::teamPanelTemplate)
    .Field("opponentRow", &TeamListPanel::opponentRow)
    .Field("spacing", &TeamListPanel::spacing)
    .Field("columns", &TeamListPanel::columns)
    .Field("lineSpacing", &TeamListPanel::lineSpacing)
    .Field("chosenName", &TeamListPanel::chosenName);

void TeamListPanel::Start() {
  TeamPanel* tmpl = teamPanelTemplate.operator->();
  size_t n = TeamData::single->teams.size();
  // Sized before the loop so that panel i can be stored at team index i.
  panels.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    TeamPanel* copy = Instantiate<TeamPanel>(tmpl, transform(), false);
    if (!copy) throw InvalidOperationError(name + ": the team panel template could not be copied");
    Transform* t = copy->transform();
    t->localScale = Vector3(1, 1, 1);
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
      float w = rt->rect().width;
      // Side by side: panel i stands i + 1/2 panel widths right of the parent's origin.
      t->localPosition = Vector3(static_cast<float>(i) * w + w * 0.5f, 0, 0);
    } else {
      size_t perLine = columns > 0 ? static_cast<size_t>(columns) : n;
      size_t inLine = std::min(perLine, n);
      // Centres a full line on x = 0: with 4 columns, 6 teams and spacing 1, the lines start at
      // -1.5. Panel 5 stands at -0.5 in the second line, since a short last line keeps the columns
      // of the full ones.
      float x = (static_cast<float>(i % perLine) - 0.5f * static_cast<float>(inLine - 1)) * spacing;
      size_t line = i / perLine;  // whole lines above this kit
      float y = tmpl->transform()->localPosition.y - static_cast<float>(line) * lineSpacing;
      t->localPosition = Vector3(x, y, 0);
    }
    copy->SetDisplayedTeam(static_cast<int>(i));
    panels[i] = copy;
  }
  // Comes after the loop, which copies the template and reads its height.
  Object::Destroy(tmpl->gameObject());
}

void TeamListPanel::LateUpdate() {
  GameManager* gm = GameManager::single.get();
  if (!gm) return;
  // Before any choice the match bats with the default team; the opponent stays open.
  int chosen = opponentRow ? gm->FieldTeamIndex() : gm->PlayerTeamIndex();
  for (size_t i = 0; i < panels.size(); ++i)
    if (TeamPanel* p = panels[i].get()) p->SetChosen(static_cast<int>(i) == chosen);
  if (TextMesh* t = chosenName.get()) {
    const auto& teams = TeamData::single->teams;
    // A choice of -1 fails the range test and empties the name.
    t->text = chosen >= 0 && chosen < static_cast<int>(teams.size())
                  ? teams[static_cast<size_t>(chosen)].name
                  : "";
  }
}
