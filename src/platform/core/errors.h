#pragma once
// The engine's exception family: misuse raised to the caller. Hooks, tasks, handlers and
// by-name calls that throw are caught by the engine and logged with the object's name.
#include <stdexcept>
#include <string>

struct EngineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct IndexError : EngineError {
  using EngineError::EngineError;
};
struct KeyNotFoundError : EngineError {
  using EngineError::EngineError;
};
struct NullReferenceError : EngineError {
  using EngineError::EngineError;
};
struct InvalidOperationError : EngineError {
  using EngineError::EngineError;
};
struct TypeConversionError : EngineError {
  using EngineError::EngineError;
};
