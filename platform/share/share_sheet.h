#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::share {

// How a share ended, as the device's share sheet tells it: the player picked a target and the
// content went out, or backed out; some devices cannot tell.
enum class ShareResult { Unknown, Shared, NotShared };
std::string_view ToString(ShareResult result);

// Files to hand over (paths), with a subject, a text and a web link to go with them.
struct ShareRequest {
    std::vector<std::string> files;
    std::string subject;
    std::string text;
    std::string url;
};

// The result, and the name of the target the player picked (empty when none).
using ShareCallback = std::function<void(ShareResult result, const std::string& shareTarget)>;

// The device's native share sheet. A share is fire-and-forget: the callback comes once, when the
// sheet reports back, possibly before Share returns.
class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request, ShareCallback onDone) = 0;
};

// The sheet the game shares through: the one installed with SetShareSheet, or else the desktop
// sheet that keeps shares in the "Shared" folder of the persistent data folder.
ShareSheet& CurrentShareSheet();
// Null puts the desktop sheet back.
void SetShareSheet(std::shared_ptr<ShareSheet> sheet);

}  // namespace platform::share
