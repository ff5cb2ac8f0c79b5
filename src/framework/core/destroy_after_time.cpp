/*
 * Passes the object and its delay to PoolMaster on each enabling; no timer is kept here and
 * disabling cancels nothing here.
 */
#include "framework/core/destroy_after_time.h"

#include "framework/core/pool_master.h"
#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(DestroyAfterTime, Behaviour).Field("time", &DestroyAfterTime::time);

void DestroyAfterTime::OnEnable() { PoolMaster::Destroy(gameObject(), time); }
