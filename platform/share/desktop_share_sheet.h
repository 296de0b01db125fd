#pragma once
#include <string>

#include "platform/share/share_sheet.h"

namespace platform::share {

// A desktop has no share sheet, so sharing keeps what would have gone out: each shared file is
// copied into a folder under a name of its own ("<name> <local date and time>", numbered if that
// is taken, so earlier shares are kept), next to a text file of the same name that holds the
// subject, the text and the link. The target reported is the copy's path, for the player to find
// it; a file that cannot be read or written ends the share as NotShared, with an empty target.
class DesktopShareSheet : public ShareSheet {
  public:
    // An empty folder means the "Shared" folder of the persistent data folder, read at each share.
    explicit DesktopShareSheet(std::string folder = {});
    void Share(const ShareRequest& request, ShareCallback onDone) override;

    // Why the last share failed, empty after a share that went out.
    const std::string& lastError() const { return lastError_; }

  private:
    std::string Folder() const;
    std::string folder_;
    std::string lastError_;
};

}  // namespace platform::share
