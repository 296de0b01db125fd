#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class World;

// Scenes are built in code by builders registered under the scene's name. A load happens at the
// end of the frame in which it was asked for: the old scene's objects are destroyed (but those
// kept with DontDestroyOnLoad), the builder makes the new tree, and then the new objects wake.
class SceneRegistry {
  public:
    using Builder = std::function<void(World&)>;
    void Register(const std::string& name, Builder builder) {
        builders_[name] = std::move(builder);
    }
    bool Has(const std::string& name) const { return builders_.count(name) > 0; }
    const Builder* Find(const std::string& name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }

    std::optional<std::string> pending;
    std::string activeScene;
    int loadCount = 0;

  private:
    std::map<std::string, Builder> builders_;
};

struct SceneManager {
    // Unknown names are logged as errors and ignored, as the engine does.
    static void LoadScene(const std::string& name);
    static std::string GetActiveSceneName();
};

}  // namespace engine
