#include "framework/core/mouse_message_relay.h"

#include "framework/core/touch_projector.h"
#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"

VLM_REGISTER(MouseMessageRelay, Behaviour)
    .Field("allowMultitouch", &MouseMessageRelay::allowMultitouch)
    .Field("touchIndex", &MouseMessageRelay::touchIndex);

void MouseMessageRelay::Start() {
  // A copy: adding a projector must not disturb the list being walked.
  std::vector<Camera*> cameras = Camera::allCameras();
  for (Camera* cam : cameras) cam->gameObject()->GetOrAddComponent<TouchProjector>();
}
