#pragma once
// Ref<T>: a handle to a scene object, a transform or a component that reads as empty once its
// target has been destroyed. Game code keeps Refs across frames, never raw pointers.

#include <concepts>
#include <cstddef>
#include <memory>

namespace bus {

/// The liveness token of a scene entity: Refs watch it, and it ends when the entity is destroyed.
class Lifetime {
 public:
  std::weak_ptr<const void> watch() const { return token_; }
  bool alive() const { return token_ != nullptr; }
  void end() { token_.reset(); }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) alive_ = lifetimeOf(*target).watch();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
      : ptr_(other.get()), alive_(other.ptr_ ? other.alive_ : std::weak_ptr<const void>{}) {}

  /// The target, or null once it is gone.
  T* get() const { return alive_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  /// Only after checking that the Ref is not empty.
  T& operator*() const { return *get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { *this = Ref{}; }

  /// The same target viewed as a more derived type; empty when it is not one.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace bus
