#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How far a write goes before it returns: to the disk (the player's data, which must outlive a
// power cut), or only into place (a picture a run leaves behind: whole or absent, but perhaps lost
// in a power cut, and saved without waiting for a busy disk).
enum class FileFlush { ToDisk, IntoPlace };

// Replaces `path` with `bytes` so that a crash or a full disk at any moment leaves either the old
// file or the new one, never half of one: a temporary file in the same folder, flushed to disk,
// then renamed over the original. Creates missing parent folders. On failure the original is
// untouched.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     FileFlush flush = FileFlush::ToDisk);

// Bytes a read file's string keeps free after its text: room enough for readers that look a
// little past the end (the chart reader) to read the text where it lies.
inline constexpr size_t kReadFileRoom = 64;

// The whole file, in a string with kReadFileRoom bytes of capacity to spare after it.
std::optional<std::string> ReadFile(const std::string& path);
// Reads the whole file when it holds at most `maxBytes`; nothing otherwise, with the reason (too
// large, or it cannot be opened) in `error`.
std::optional<std::string> ReadFileAtMost(const std::string& path, size_t maxBytes,
                                          std::string* error);

// Keeps a file the game cannot read next to the original as "<path>.<suffix>" (with a number added
// if that name is taken), so the player's data is never overwritten unnoticed. Returns the new
// path, or an empty string when the file could not be moved.
std::string MoveAside(const std::string& path, std::string_view suffix);

}  // namespace engine
