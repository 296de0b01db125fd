#pragma once

namespace engine {

class SpriteRenderer;
class Image;
class Text;
class Slider;
class Toggle;
class InputField;
class PostProcessVolume;
class CanvasGroup;
class RectMask2D;

// A pass over the components of the objects on screen (drawing them, reading their pictures
// ahead) is told each component's kind by the component itself, through Component::Accept: one
// call per component, in place of asking for each kind in turn. Kinds the pass has no use for, and
// components of other kinds, are passed over.
class ComponentVisitor {
  public:
    virtual void Visit(const SpriteRenderer&) {}
    virtual void Visit(const Image&) {}
    virtual void Visit(const Text&) {}
    virtual void Visit(const Slider&) {}
    virtual void Visit(const Toggle&) {}
    virtual void Visit(const InputField&) {}
    virtual void Visit(const PostProcessVolume&) {}
    virtual void Visit(const CanvasGroup&) {}
    virtual void Visit(const RectMask2D&) {}

  protected:
    ~ComponentVisitor() = default;
};

}  // namespace engine
