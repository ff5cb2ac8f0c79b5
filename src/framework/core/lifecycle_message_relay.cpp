/*
 * Registers the relay with reflection as a Behaviour without fields.
 */
#include "framework/core/lifecycle_message_relay.h"

#include "platform/reflect/reflect.h"

VLM_REGISTER(LifecycleMessageRelay, Behaviour);
