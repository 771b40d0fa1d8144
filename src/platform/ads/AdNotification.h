#pragma once
// A notification of an ad SDK: components attach handlers, the SDK delivers on the frame loop.
// A handler belongs to the component that attached it and ends with it, so that an SDK that outlives
// a scene never calls into a component that is gone.

#include <functional>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneComponent.h"

namespace bus {

template <class... A>
class AdNotification {
 public:
  using Handler = std::function<void(A...)>;

  void attach(const SceneComponent& owner, Handler fn) {
    if (fn) handlers_.push_back({Ref<const SceneComponent>(owner), std::move(fn)});
  }

  /// Runs the handlers of live owners, in the order they were attached. For the SDKs only.
  void notify(A... args) {
    std::erase_if(handlers_, [](const Entry& e) { return !e.owner; });
    // A handler may attach further ones; they hear the next notification, not this one.
    auto current = handlers_;
    for (const Entry& e : current)
      if (e.owner) e.fn(args...);
  }

  /// Handlers whose owner still lives.
  std::size_t handlerCount() const {
    std::size_t n = 0;
    for (const Entry& e : handlers_) n += e.owner ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    Ref<const SceneComponent> owner;
    Handler fn;
  };
  std::vector<Entry> handlers_;
};

}  // namespace bus
