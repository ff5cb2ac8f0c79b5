/*
 * Puts an effect's end on a timer by handing its object to PoolMaster with a delay, from OnEnable
 * or ParentSuiciding.
 */
#include "framework/core/vfx.h"

#include "framework/core/pool_master.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(VFX, Pooler)
    .Field("destroyAfterTime", &VFX::destroyAfterTime)
    .Field("beginCountdownOnEnable", &VFX::beginCountdownOnEnable);

void VFX::OnEnable() {
  // A delay of 0 or less starts no countdown here.
  if (beginCountdownOnEnable && destroyAfterTime > 0)
    PoolMaster::Destroy(gameObject(), destroyAfterTime);
}

void VFX::ParentSuiciding() {
  transform()->SetParent(nullptr, true);
  PoolMaster::Destroy(gameObject(), destroyAfterTime);
}
