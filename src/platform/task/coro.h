#pragma once
// The one place that includes the coroutine header: the web toolchain only has the
// experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
