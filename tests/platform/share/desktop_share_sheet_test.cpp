/*
 * Drives the desktop share sheet against real files in a temporary directory and checks what lands
 * in the destination folder. Each test adjusts a ready-made request, sends it through a helper
 * that turns the callback into a return value, then compares the reported target and the folder's
 * contents with what was expected.
 */
#include "platform/share/desktop_share_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/storage/atomic_file.h"
#include "engine/testing/headless_world.h"

namespace {

namespace fs = std::filesystem;
using platform::share::DesktopShareSheet;
using platform::share::ShareRequest;
using platform::share::ShareResult;

class DesktopSheet : public ::testing::Test {
  protected:
    // Members are initialised before this body runs, so the path in source is already built here.
    DesktopSheet() { engine::WriteFileAtomic(source, "picture"); }

    // Shares and gives back what the sheet reported.
    std::pair<ShareResult, std::string> Share(const ShareRequest& request) {
        // The placeholder stays in place if the callback never runs. The lambda captures these
        // locals by reference, so the sheet has to report before its Share returns; a later call
        // would touch dead variables.
        std::pair<ShareResult, std::string> got{ShareResult::Unknown, "not called"};
        int calls = 0;
        sheet.Share(request, [&](ShareResult r, const std::string& target) {
            got = {r, target};
            ++calls;
        });
        EXPECT_EQ(calls, 1) << "the sheet reports back once";
        return got;
    }
    std::set<std::string> Kept() const {
        std::set<std::string> names;
        std::error_code ec;
        // With the error_code overload, a folder that doesn't exist gives an empty set instead of
        // an exception.
        for (const auto& e : fs::directory_iterator(folder, ec))
            names.insert(e.path().filename().string());
        return names;
    }

    // Declared first because source, folder and sheet are built from its temporary directory;
    // reordering would read it before construction.
    engine::testing::HeadlessWorld hw;
    std::string source = hw.tempDir() + "/out/shared img.png";
    std::string folder = hw.tempDir() + "/kept";
    DesktopShareSheet sheet{folder};
    ShareRequest request{{source}, "subject", "text", "https://store.test/x?id=1"};
};

TEST_F(DesktopSheet, KeepsEachShareWithItsNoteAndReportsWhereItWent) {
    const auto [result, target] = Share(request);
    EXPECT_EQ(result, ShareResult::Shared);
    ASSERT_EQ(fs::path(target).parent_path(), fs::path(folder));
    EXPECT_EQ(engine::ReadFile(target).value_or(""), "picture");
    // The note sits beside the picture under the same name, with .txt as its extension.
    EXPECT_EQ(engine::ReadFile(fs::path(target).replace_extension(".txt").string()).value_or(""),
              "subject\ntext\nhttps://store.test/x?id=1\n");

    // Changing the source under the same path shows that the first share kept its own copy and
    // that a repeated name gets a new target.
    engine::WriteFileAtomic(source, "another picture");
    const auto [again, second] = Share(request);
    EXPECT_EQ(again, ShareResult::Shared);
    EXPECT_NE(second, target) << "a share never replaces an earlier one";
    EXPECT_EQ(engine::ReadFile(target).value_or(""), "picture");
    EXPECT_EQ(engine::ReadFile(second).value_or(""), "another picture");
    // Two shares, each leaving a picture and a note, make 4 distinct names.
    EXPECT_EQ(Kept().size(), 4u);
}

TEST_F(DesktopSheet, AFileThatCannotBeReadIsNotSharedAndSaysWhy) {
    request.files = {hw.tempDir() + "/missing.png"};
    const auto [result, target] = Share(request);
    EXPECT_EQ(result, ShareResult::NotShared);
    EXPECT_EQ(target, "");
    EXPECT_NE(sheet.lastError().find("missing.png"), std::string::npos) << sheet.lastError();
    // A failed share leaves no note behind either.
    EXPECT_TRUE(Kept().empty());
}

TEST_F(DesktopSheet, OnlyTheFilesOwnNameIsUsedAndTextAloneKeepsTheNote) {
    // The ".." segments must not carry over into the target, whose parent has to equal the folder
    // exactly.
    request.files = {hw.tempDir() + "/out/../out/shared img.png"};
    const auto [result, target] = Share(request);
    EXPECT_EQ(result, ShareResult::Shared);
    EXPECT_EQ(fs::path(target).parent_path(), fs::path(folder));

    // With no files to keep, the reported target is the note itself.
    request.files.clear();
    const auto [alone, note] = Share(request);
    EXPECT_EQ(alone, ShareResult::Shared);
    EXPECT_TRUE(fs::path(note).filename().string().starts_with("share ")) << note;
    EXPECT_EQ(engine::ReadFile(note).value_or(""), "subject\ntext\nhttps://store.test/x?id=1\n");
}

}  // namespace
