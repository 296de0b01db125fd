#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";  // then mkstemp's six letters and digits
// Writing a file takes well under this, so an older temporary file's writer is gone.
constexpr auto kStaleAfter = std::chrono::minutes(10);

bool IsOurTemporaryName(std::string_view name) {
    constexpr size_t kLetters = 6;
    if (name.size() <= kTemporaryMark.size() + kLetters) return false;
    const size_t mark = name.size() - kLetters - kTemporaryMark.size();
    if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return false;
    for (char c : name.substr(name.size() - kLetters))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// A kill between creating the temporary file and renaming it leaves the temporary behind (a whole
// song's size in the audio cache); the next write into the folder removes what such kills left.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    const auto staleBefore = fs::file_time_type::clock::now() - kStaleAfter;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsOurTemporaryName(it->path().filename().string())) continue;
        std::error_code statError;
        if (it->is_regular_file(statError) && it->last_write_time(statError) < staleBefore &&
            !statError)
            fs::remove(it->path(), statError);
    }
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error,
                     FileFlush flush) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " (" + path + "): " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path + std::string(kTemporaryMark) + "XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return fail("cannot create temporary file");
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    if ((flush == FileFlush::ToDisk && ::fsync(fd) != 0) || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return fail("cannot flush");
    }
    ::chmod(temp.c_str(), 0644);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail("cannot replace");
    }
    // The rename itself is only durable once the folder is flushed.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int dir = flush == FileFlush::ToDisk ? ::open(folder.c_str(), O_RDONLY) : -1;
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    RemoveStaleTemporaries(folder);
#ifdef __EMSCRIPTEN__
    // A page keeps its data folder in the browser's IndexedDB, which holds what the page's file
    // system last copied into it: each save is copied at once, so a tab closed right after it
    // loses nothing (the page's script queues the copies, see app/game/web/index.html).
    EM_ASM({
        if (Module.zarvelloSaved) Module.zarvelloSaved();
    });
#endif
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    // The size is only a guess at the room to make (a pipe has none, a file may grow meanwhile):
    // the reading goes on to the end whatever it says.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) bytes.reserve(static_cast<size_t>(size) + kReadFileRoom);
    char piece[64 * 1024];
    // Stops at the short read that meets the end: a read on a stream already at its end leaves
    // gcount() as it was in some standard libraries.
    for (bool more = true; more;) {
        more = static_cast<bool>(in.read(piece, sizeof piece));
        const auto got = static_cast<size_t>(in.gcount());
        if (bytes.capacity() < bytes.size() + got + kReadFileRoom)
            bytes.reserve(2 * (bytes.size() + got) + kReadFileRoom);
        bytes.append(piece, got);
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadFileAtMost(const std::string& path, size_t maxBytes,
                                          std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "it cannot be opened";
        return std::nullopt;
    }
    // In pieces, and one byte past the bound, so a file that grows while it is read is refused too.
    std::string bytes;
    char piece[64 * 1024];
    while (bytes.size() <= maxBytes && in.read(piece, sizeof piece).gcount() > 0)
        bytes.append(piece, static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        if (error) *error = "it cannot be read";
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        if (error) *error = "it is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return bytes;
}

std::string MoveAside(const std::string& path, std::string_view suffix) {
    std::string aside = path + "." + std::string(suffix);
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path + "." + std::string(suffix) + "." + std::to_string(n);
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

}  // namespace engine
