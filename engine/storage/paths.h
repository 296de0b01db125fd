#pragma once
#include <string>

namespace engine {

// The folders the game reads and writes. The app sets them from the command line and the
// environment at start-up; the test kit points them into a fresh temporary folder per test.
struct Paths {
    static const std::string& persistentDataPath();  // player data: save file, progress, downloads
    static const std::string&
    temporaryCachePath();  // shared screenshots and other throw-away files
    static const std::string&
    streamingAssetsPath();                 // chart MIDI files read by the authoring import
    static const std::string& dataPath();  // the application's data folder (assets/)

    static void SetPersistentDataPath(std::string path);
    static void SetTemporaryCachePath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
    static void SetDataPath(std::string path);

    // The defaults of a desktop install: $XDG_DATA_HOME/zarvello, $XDG_CACHE_HOME/zarvello, and the
    // assets folder given by $ZARVELLO_ASSETS or the one compiled in.
    static void SetDesktopDefaults(const std::string& compiledAssetsDir);
};

}  // namespace engine
