#pragma once
#include <string>
#include <string_view>

// The title and artist a song file names itself by: its ID3 tags (version 2.2 to 2.4, else the
// old 128-byte tag at its end), else its file name ("Artist - Title.mp3", or the whole name as the
// title). Text is returned as UTF-8 with invalid bytes and control characters dropped, at most 80
// bytes each.
struct SongTags {
    std::string title;
    std::string artist;  // "" when the file does not say
};

SongTags ReadSongTags(std::string_view bytes, std::string_view fileName);
