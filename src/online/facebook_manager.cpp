/*
 * Starts the social SDK for one component per run and reports the app's activation once the SDK is
 * ready. Awake settles which component is the instance, Start initialises the SDK only for that
 * one, and the SDK's callbacks lead to OnInitFacebook and OnHideUnity.
 */
#include "online/facebook_manager.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/services/social.h"

Ref<FacebookManager> FacebookManager::instance;

VLM_ON_RESET({ FacebookManager::instance = nullptr; });

VLM_REGISTER(FacebookManager, MonoBehaviour)
    .Method("OnInitFacebook", &FacebookManager::OnInitFacebook);

void FacebookManager::Awake() {
  if (instance && instance.get() != this) {
    Object::Destroy(gameObject());
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject());
}

void FacebookManager::Start() {
  // A copy that removed itself in Awake must not initialise the SDK again.
  if (instance.get() != this) return;
  // The callbacks check this reference, so one arriving after the component is destroyed does
  // nothing.
  Ref<FacebookManager> self(this);
  SocialSdk::Get().Init(
      [self] {
        if (self) self->OnInitFacebook();
      },
      [self](bool hide) {
        if (self) self->OnHideUnity(hide);
      });
}

void FacebookManager::OnInitFacebook() {
  Log::Info("Zorvik - Facebook initialized");
  SocialSdk::Get().ActivateApp();
}

void FacebookManager::OnHideUnity(bool hide) {
  Log::Info(std::string("Zorvik - Is the game hidden? ") + (hide ? "True" : "False"));
}
