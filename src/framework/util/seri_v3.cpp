/*
 * Registers SeriV3 as a record with its own write and read functions, which store the components
 * as three named entries, and builds its text form.
 */
#include "framework/util/seri_v3.h"

#include "platform/core/number_format.h"
#include "platform/reflect/reflect.h"
#include "platform/services/serialization_info.h"

namespace {
void WriteSeriV3(const SeriV3& v, SerializationInfo& info) {
  info.AddValue("x", v.x());
  info.AddValue("y", v.y());
  info.AddValue("z", v.z());
}
// The entry names must match those WriteSeriV3 adds.
void ReadSeriV3(SeriV3& v, const SerializationInfo& info) {
  v.v3 = Vector3(info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("z"));
}
}  // namespace

VLM_REGISTER(SeriV3, void).Field("v3", &SeriV3::v3).SerializeWith(&WriteSeriV3, &ReadSeriV3);

std::string SeriV3::ToString() const {
  return "[x=" + NumberFormat::General(v3.x) + ", y=" + NumberFormat::General(v3.y) +
         ", z=" + NumberFormat::General(v3.z) + "]";
}
