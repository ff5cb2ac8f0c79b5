#pragma once
// The measured loop of the drawing benchmarks: one frame of the current scene per iteration,
// drawn off-screen at 1280 x 720 after a first frame has filled the caches.
#include <benchmark/benchmark.h>

#include "framework/core/game_menu_item.h"
#include "game/match/game_manager.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_list.h"
#include "platform/ui/button.h"

// One frame of the open scenes, as the game's render pass draws it.
inline void DrawOneFrame(OffscreenRenderer& r) {
  RenderList list = RenderList::Build();
  list.MergeBatches();
  r.drawer().Draw(list);
  r.device().Present();
}

inline void DrawFramesOffscreen(benchmark::State& state) {
  OffscreenRenderer r(1280, 720);
  r.Capture();  // fills the caches, as every frame after the first finds them
  for (auto _ : state) {
    DrawOneFrame(r);
    benchmark::DoNotOptimize(r.drawer().stats().drawCalls);
  }
  state.counters["draw_calls"] = r.drawer().stats().drawCalls;
}

// From the menu of the loaded match scene into a quick match, a second in: the batting card.
inline bool StartQuickMatch(benchmark::State& state) {
  GameManager* gm = GameManager::single.get();
  if (!gm) {
    state.SkipWithError("no GameManager");
    return false;
  }
  // The menu's own button when there is one, so that the batting card shows what a player's
  // press starts too (the waving flags).
  GameObject* button = GameObject::Find("QuickMatchButton");
  if (GameMenuItem* item = button ? button->GetComponent<GameMenuItem>() : nullptr) {
    item->Activate();
  } else if (Button* b = button ? button->GetComponent<Button>() : nullptr) {
    b->Click();
  } else {
    gm->SetTournamentMode(false);
    gm->StartGame();
    if (GameObject* menu = GameObject::Find("Menu")) menu->SetActive(false);
  }
  for (int i = 0; i < 60; ++i) Engine::Step(1.0f / 60.0f);
  return true;
}
