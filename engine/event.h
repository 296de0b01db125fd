#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/ref.h"

namespace engine {

// A click or value-changed event with listeners that can be removed one by one or all at once.
// Listeners bound to a component through a handle are skipped once that component is destroyed.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    template <class C>
    int AddListener(C* target, void (C::*method)(Args...)) {
        Ref<C> ref(target);
        return AddListener([ref, method](Args... args) {
            if (C* t = ref.get()) (t->*method)(args...);
        });
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Listeners added or removed by a listener take effect from the next Invoke.
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& e : snapshot) e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
