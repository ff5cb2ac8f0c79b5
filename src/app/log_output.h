#pragma once
// The log as the player sees it on standard error, filtered by the command line's verbosity.
#include <cstdio>

#include "app/options.h"
#include "platform/core/log.h"

/// Whether a line of `level` is written at `verbosity`.
bool LogShown(Verbosity verbosity, LogLevel level);
/// Takes the log's own standard-error output over: lines of the levels `verbosity` shows go to
/// `out`, in the log's "[level] text" form. Returns the sink's id (Log::RemoveSink ends it;
/// the log's own output stays off).
int RouteLog(Verbosity verbosity, std::FILE* out);
