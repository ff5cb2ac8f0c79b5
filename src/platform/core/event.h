#pragma once
// Multicast event. A raise calls the handlers as the list stood when it began, so handlers may
// subscribe and unsubscribe freely; a raise without handlers does nothing. A handler that throws
// is logged and the raise goes on.
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/log.h"

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Returns an id for Unsubscribe.
  int Subscribe(Handler h, const void* owner = nullptr) {
    handlers_.push_back({++nextId_, owner, std::move(h)});
    return nextId_;
  }
  void Unsubscribe(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->id == id) {
        handlers_.erase(it);
        return;
      }
  }
  /// Removes every handler subscribed with this owner.
  void UnsubscribeAll(const void* owner) {
    std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  int count() const { return static_cast<int>(handlers_.size()); }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& e : snapshot) {
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in event handler: ") + ex.what());
      }
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    int id;
    const void* owner;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 0;
};
