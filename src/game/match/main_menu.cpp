/*
 * Turns menu choices into game modes and screens by switching whole scene objects on and off.
 * Enabling the menu stills the listed behaviours and gives firstMenu the focus. Leaving it for a
 * match or another screen deactivates this object, and OnDisable then starts those behaviours
 * again and releases the focus.
 */
#include "game/match/main_menu.h"

#include "framework/core/game_menu.h"
#include "framework/core/game_menu_item.h"
#include "game/match/game_manager.h"
#include "game/teams/team_name_entry.h"
#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(MainMenu, Behaviour)
    .Field("firstMenu", &MainMenu::firstMenu)
    .Field("nameEntry", &MainMenu::nameEntry)
    .Field("controlsScreen", &MainMenu::controlsScreen)
    .Field("recordScreen", &MainMenu::recordScreen)
    .Field("showOnPlay", &MainMenu::showOnPlay)
    .Field("stillWhileShown", &MainMenu::stillWhileShown)
    .Method("QuickMatch", &MainMenu::QuickMatch)
    .Method("NewTournament", &MainMenu::NewTournament)
    .Method("ContinueTournament", &MainMenu::ContinueTournament)
    .Method("OpenControls", &MainMenu::OpenControls)
    .Method("OpenRecord", &MainMenu::OpenRecord);

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* p = go.get()) p->SetActive(on);
}
}  // namespace

void MainMenu::OnEnable() {
  for (const Ref<Behaviour>& b : stillWhileShown)
    if (Behaviour* p = b.get()) p->SetEnabled(false);
  GameMenu* first = firstMenu.get();
  GameMenu::SetCurrentGameMenu(first);
  // Back on the menu the keys start again from the first mode that can be played.
  if (first) {
    first->currentItem = nullptr;
    // Takes the first item found and stops; a menu without items keeps a null currentItem.
    for (GameMenuItem* item : first->gameObject()->GetComponentsInChildren<GameMenuItem>()) {
      first->currentItem = item;
      break;
    }
  }
}

void MainMenu::OnDisable() {
  for (const Ref<Behaviour>& b : stillWhileShown)
    if (Behaviour* p = b.get()) p->SetEnabled(true);
  GameMenu* current = GameMenu::currentGameMenu();
  // Gives up the focus only when it lies on a menu under this object, so a menu elsewhere that has
  // already taken it keeps it.
  if (current && current->transform()->IsChildOf(transform()))
    GameMenu::SetCurrentGameMenu(nullptr);
}

void MainMenu::Play() {
  gameObject()->SetActive(false);
  Show(showOnPlay, true);
}

void MainMenu::QuickMatch() {
  GameManager* gm = GameManager::single.get();
  // Returns before Play, so without a GameManager the menu stays up instead of vanishing with no
  // match started.
  if (!gm) return;
  gm->SetTournamentMode(false);
  gm->StartGame();
  Play();
}

void MainMenu::NewTournament() {
  // The menu stays active here: this opens the name entry and starts no match itself.
  if (TeamNameEntry* entry = nameEntry.get()) entry->Open();
}

void MainMenu::ContinueTournament() {
  GameManager* gm = GameManager::single.get();
  if (!gm) return;
  // The saved name is applied before the tournament resumes.
  if (TeamNameEntry* entry = nameEntry.get()) entry->ApplySavedName();
  gm->ContinueTournament();
  Play();
}

void MainMenu::OpenControls() {
  Show(controlsScreen, true);
  gameObject()->SetActive(false);
}

void MainMenu::OpenRecord() {
  Show(recordScreen, true);
  gameObject()->SetActive(false);
}
