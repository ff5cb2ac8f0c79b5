/*
 * Spawns a spark effect at this object's position through PoolMaster when HitForSix is called;
 * with no template set, the call does nothing.
 */
#include "game/match/six_burst.h"

#include "framework/core/pool_master.h"
#include "framework/core/pooler.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(SixBurst, Behaviour)
    .Field("burst", &SixBurst::burst)
    .Method("HitForSix", &SixBurst::HitForSix);

void SixBurst::HitForSix() {
  if (!burst) return;
  // Sprays upwards whatever way the ball faces.
  PoolMaster::GetOne(burst.get(), transform()->position(), Quaternion::identity());
}
