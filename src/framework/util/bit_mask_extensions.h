#pragma once
// Bit masks on 32-bit integers and on enumerations used as flag sets, and the layer mask of the
// physics collision matrix.
#include <type_traits>

struct BitMaskExtensions {
  static int BitMaskAdd(int mask, int value) { return mask | value; }
  static int BitMaskRemove(int mask, int value) { return mask & ~value; }
  static bool BitMaskContains(int mask, int value) { return (mask & value) >= value; }
  /// Right shifts until the mask is 1 or less: the highest set bit; 0 for 0, 1 and negatives.
  static int BitMaskHighest(int mask);
  template <class E, class V>
  static bool EnumMaskContains(E e, V value) {
    static_assert(std::is_enum_v<E>);
    int v = AsInt(value);
    return (v & AsInt(e)) == v;
  }
  template <class E, class V>
  static E EnumMaskAdd(E e, V value) {
    return static_cast<E>(AsInt(e) | AsInt(value));
  }
  template <class E, class V>
  static E EnumMaskRemove(E e, V value) {
    return static_cast<E>(AsInt(e) & ~AsInt(value));
  }
  /// Bit per layer that collides with `layer`.
  static int LayersCollisiveWith(int layer);

 private:
  template <class V>
  static int AsInt(V v) {
    static_assert(std::is_enum_v<V> || std::is_integral_v<V>, "masks are enums or integers");
    return static_cast<int>(v);
  }
};
