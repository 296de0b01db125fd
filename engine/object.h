#pragma once
#include <memory>
#include <string>

namespace engine {

// What the world owns and what weak handles point at: game objects and their components.
// `destroyed` is set the moment Destroy takes effect, so a handle reads empty even while some
// frame-local owner still keeps the memory alive.
class Object : public std::enable_shared_from_this<Object> {
  public:
    virtual ~Object() = default;
    bool destroyed() const { return destroyed_; }

  protected:
    Object() = default;
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) = delete;

  private:
    friend class World;
    friend class GameObject;
    bool destroyed_ = false;
};

}  // namespace engine
