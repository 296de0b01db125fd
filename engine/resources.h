#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/sprite.h"

namespace engine {

// The game's resources: files under the data folder's "Resources", named without extension
// ("Levels/" + slug, "Audio/" + slug, "Sprites/Songs/" + slug), as the engine loads them.
struct Resources {
    static std::string root();  // Paths::dataPath() + "/Resources"
    // The file a resource name stands for, trying the extensions of that kind; empty if none.
    static std::string Locate(std::string_view name, std::initializer_list<const char*> extensions);
    static std::optional<std::string> LoadText(std::string_view name);
    // A picture; its size is read from the file. Null when there is no such picture.
    static SpritePtr LoadSprite(std::string_view name);
    // Decoded audio (".mp3", ".wav"); null and logged when missing or not decodable.
    static AudioClipPtr LoadAudioClip(std::string_view name);

    // Decoders by file extension (".mp3" comes from the MP3 library when it is linked in).
    using Decoder = std::function<AudioClipPtr(const std::string& bytes, const std::string& name,
                                               std::string* error)>;
    static void RegisterDecoder(const std::string& extension, Decoder decoder);
    // A decoder that gives a clip read as it plays (a song file); files of its extension take it in
    // place of the whole decoder.
    static void RegisterStreamingDecoder(const std::string& extension, Decoder decoder);
    static AudioClipPtr DecodeFile(const std::string& path, std::string* error);
    // Audio held in memory (a downloaded song), decoded by the decoder of `extension`. Decoders are
    // registered at start-up, before any download, so background threads may call this.
    static AudioClipPtr DecodeBytes(const std::string& extension, const std::string& bytes,
                                    const std::string& name, std::string* error);
};

// Reads a RIFF WAVE file of 16-bit or 32-bit float PCM.
AudioClipPtr DecodeWav(const std::string& bytes, const std::string& name, std::string* error);

}  // namespace engine
