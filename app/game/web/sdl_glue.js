// SDL2's browser audio and events call emscripten's autoResumeAudioContext and dynCall from their
// JavaScript; a library function that depends on both brings them into the page's script.
mergeInto(LibraryManager.library, {
  zarvello_sdl_glue__deps: ['$autoResumeAudioContext', '$dynCall'],
  zarvello_sdl_glue: function () {},
});
