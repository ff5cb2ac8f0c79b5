/*
 * Forwards the figures' frame messages to GameManager's static functions, so a figure needs no
 * reference to the match controller.
 */
#include "game/match/person_message_handler.h"

#include "game/match/game_manager.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(PersonMessageHandler, Behaviour)
    .Method("PitchNow", &PersonMessageHandler::PitchNow)
    .Method("HitNow", &PersonMessageHandler::HitNow);

void PersonMessageHandler::PitchNow() { GameManager::PitchNow(); }
void PersonMessageHandler::HitNow() { GameManager::HitNow(); }
