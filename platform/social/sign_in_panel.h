#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace platform::social {

// The social network's sign-in dialog, drawn over everything: who asks, what for (one line per
// permission), and allow or cancel. It answers once and goes.
class SignInPanel : public engine::Component {
  public:
    static SignInPanel& Open(const std::vector<std::string>& permissions,
                             std::function<void(bool allowed)> onAnswer);

    void OnAllow() { Answer(true); }
    void OnCancel() { Answer(false); }
    void OnDestroy() override;  // a scene load that takes it away is a cancel

  private:
    void Answer(bool allowed);
    std::function<void(bool)> onAnswer_;
};

}  // namespace platform::social
