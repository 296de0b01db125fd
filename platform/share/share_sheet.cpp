/*
 * Keeps the process's one installed share sheet in a function-local static, built on first use,
 * and falls back to a desktop sheet whenever that pointer is null.
 */
#include "platform/share/share_sheet.h"

#include <utility>

#include "platform/share/desktop_share_sheet.h"

namespace platform::share {
namespace {

std::shared_ptr<ShareSheet>& Installed() {
    static std::shared_ptr<ShareSheet> sheet;
    return sheet;
}

}  // namespace

std::string_view ToString(ShareResult result) {
    switch (result) {
        case ShareResult::Shared:
            return "Shared";
        case ShareResult::NotShared:
            return "NotShared";
        case ShareResult::Unknown:
            break;
    }
    return "Unknown";
}

ShareSheet& CurrentShareSheet() {
    static DesktopShareSheet desktop;
    // The installed sheet is returned by reference, so it must not be used after SetShareSheet has
    // dropped its last owner.
    return Installed() ? *Installed() : desktop;
}

void SetShareSheet(std::shared_ptr<ShareSheet> sheet) { Installed() = std::move(sheet); }

}  // namespace platform::share
