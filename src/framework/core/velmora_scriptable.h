#pragma once
// VelmoraScriptable: base of the framework's settings assets (data objects loaded as resources,
// not attached to scene objects). Engine-owned like every asset: hold by Ref, never delete.
#include "platform/core/object.h"

class VelmoraScriptable : public Object {};
