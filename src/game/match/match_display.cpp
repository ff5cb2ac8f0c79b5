/*
 * Small behaviours that act on game time, input and scene loading. MatchPause only switches the
 * pause screen's object and leaves the clock alone; a Pauser on that screen stops and restarts
 * time as it is enabled and disabled.
 */
#include "game/match/match_display.h"

#include "framework/core/custom_input.h"
#include "game/match/batting_controls.h"
#include "online/admob_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/reflect/reflect.h"
#include "platform/services/application.h"

VLM_REGISTER(Pauser, Behaviour);
VLM_REGISTER(MatchPause, Behaviour).Field("pauseScreen", &MatchPause::pauseScreen);
VLM_REGISTER(EventStuff, Behaviour)
    .Method("EnableObject", &EventStuff::EnableObject)
    .Method("DisableObject", &EventStuff::DisableObject);
VLM_REGISTER(QuitOnEscape, Behaviour);
VLM_REGISTER(Splash, Behaviour).Method("GoToMain", &Splash::GoToMain);
VLM_REGISTER(Reload, Behaviour).Method("ReloadScene", &Reload::ReloadScene);
VLM_REGISTER(Video, Behaviour);
VLM_REGISTER(WhileActiveAlsoEnable, Behaviour).Field("targets", &WhileActiveAlsoEnable::targets);

void Pauser::OnEnable() { Time::timeScale = 0; }
// Resuming sets the scale to 1 whatever it was before the pause.
void Pauser::OnDisable() { Time::timeScale = 1; }

void Pauser::Start() {
  Log::Info("Zorvik - Pause");
  if (AdmobManager* ads = AdmobManager::instance.get()) ads->ShowAdmobInterstitialDelay();
}

void MatchPause::Update() {
  GameObject* screen = pauseScreen.get();
  // Without a pause screen nothing toggles and no input is consumed.
  if (!screen) return;
  bool paused = screen->activeSelf();
  bool toggle =
      CustomInput::control.count(BattingControls::kSet)
          ? CustomInput::GetKeyDown(BattingControls::kSet, "Pause")
          : Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start);
  // Losing the focus can only pause: with the screen already up the second half is false, so
  // switching windows never resumes the match.
  if (toggle || (!paused && onFocusLoss && Input::focusLost())) {
    // The flag must follow the screen, because the test at the end reads the new state. On
    // resuming it is false, and toggle alone still consumes the frame.
    paused = !paused;
    screen->SetActive(paused);
  }
  // The pointer pass has already given the pause screen's buttons their presses; the rest of the
  // game (the batting card's wait for a key, the swing keys) must not see them, nor the key
  // that paused or resumed.
  if (paused || toggle) Input::ConsumeFrame();
}

void EventStuff::EnableObject() { gameObject()->SetActive(true); }
void EventStuff::DisableObject() { gameObject()->SetActive(false); }

// GoToMain is named by a string, so a rename has to change this string and the registration
// together.
void Splash::Start() { Invoke("GoToMain", 1); }
void Splash::GoToMain() { SceneManager::LoadScene(1); }

void Reload::ReloadScene() { SceneManager::ReloadActiveScene(); }

void QuitOnEscape::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}
