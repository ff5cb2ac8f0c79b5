/*
 * Registers the relay without fields, so reflection doesn't list its events.
 */
#include "framework/core/collider_message_relay.h"

#include "platform/reflect/reflect.h"

VLM_REGISTER(ColliderMessageRelay, Behaviour);
