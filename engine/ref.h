#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/object.h"

namespace engine {

namespace detail {
using CloneMap = std::unordered_map<const Object*, std::shared_ptr<Object>>;
// While a template is being copied, every handle copied inside the copy is listed, so that once
// the whole copy exists, handles that pointed into the template are turned to the copy's objects
// (a note's reference to its own child sprite must point at the new note's child).
bool CloningActive();
void AddCloneFixup(std::function<void(const CloneMap&)> fixup);
}  // namespace detail

// A weak handle to a game object or component: reads empty once its target is destroyed, so a
// stale reference can never reach a destroyed note.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    Ref(const std::shared_ptr<T>& target) : ptr_(target) {}
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {}

    Ref(const Ref& other) : ptr_(other.ptr_) {
        if (detail::CloningActive())
            detail::AddCloneFixup([this](const detail::CloneMap& map) {
                auto old = ptr_.lock();
                if (!old) return;
                auto it = map.find(static_cast<const Object*>(old.get()));
                if (it != map.end()) ptr_ = std::dynamic_pointer_cast<T>(it->second);
            });
    }
    Ref& operator=(const Ref& other) = default;
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* get() const {
        auto p = ptr_.lock();
        if (!p || static_cast<const Object*>(p.get())->destroyed()) return nullptr;
        return p.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    void Reset(T* target) {
        if (target)
            ptr_ = std::dynamic_pointer_cast<T>(static_cast<Object*>(target)->shared_from_this());
        else
            ptr_.reset();
    }
    const std::weak_ptr<T>& weak() const { return ptr_; }

  private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
