// Forced into every C++ file of the libc++ compile check (CRICKET_LIBCXX): the web build's
// libc++ 13 has no floating-point std::to_chars, which the installed libc++ 14 has, so it is
// marked unavailable here and a use fails to compile as it would there.
#if __has_include(<__availability>)
#include <__availability>
#undef _LIBCPP_AVAILABILITY_TO_CHARS_FLOATING_POINT
#define _LIBCPP_AVAILABILITY_TO_CHARS_FLOATING_POINT \
  __attribute__((unavailable("not in libc++ 13, the web build's library")))
#endif
