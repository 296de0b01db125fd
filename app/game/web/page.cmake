# The page: build-web/ holds index.html, zarvello.js (the module's glue), zarvello.wasm and
# zarvello.data (assets/ and the font, mounted at /assets of the page's file system), the manifest,
# its icons and the service worker, and songs/: the songs that come with the game, which the page
# fetches from its own server the first time each is played instead of packing them all into the
# first download. Any static web server serves the folder as it is.
#
# No threads: they would need SharedArrayBuffer, which a browser gives only to a page served with
# cross-origin isolation headers (COOP/COEP), and a plain static server or CDN does not send them.
# The work a desktop gives a thread runs between frames instead (engine/background_work.h).
set(ZARVELLO_WEB_FONT_DIR "/usr/share/fonts/opentype/fonts-hosny-amiri" CACHE PATH
    "Where Amiri-Regular.ttf and Amiri-Bold.ttf are (Debian's fonts-hosny-amiri), packed with the page")
foreach(font Amiri-Regular.ttf Amiri-Bold.ttf)
  if(NOT EXISTS "${ZARVELLO_WEB_FONT_DIR}/${font}")
    message(FATAL_ERROR "${ZARVELLO_WEB_FONT_DIR}/${font} is missing: install fonts-hosny-amiri")
  endif()
endforeach()

set_target_properties(zarvello PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_options(zarvello PRIVATE
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=134217728"
  "SHELL:-s FETCH=1"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free,_zarvello_song_time,_zarvello_add_song,_zarvello_page_hidden,_zarvello_page_shown,_zarvello_publish_hits,_zarvello_publish_song_samples"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency"
  "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/sdl_glue.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/page_storage.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/touch_time.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/page_visibility.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/audio_clock.js"
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=zarvello_sdl_glue"
  -lidbfs.js
  "SHELL:--preload-file ${ZARVELLO_WEB_ASSETS_DIR}@/assets"
  "SHELL:--exclude-file ${ZARVELLO_WEB_ASSETS_DIR}/Resources/Audio/*"
  "SHELL:--exclude-file ${ZARVELLO_WEB_ASSETS_DIR}/Resources/Levels/*"
  "SHELL:--preload-file ${ZARVELLO_WEB_FONT_DIR}/Amiri-Regular.ttf@/assets/Resources/Fonts/Amiri-Regular.ttf"
  "SHELL:--preload-file ${ZARVELLO_WEB_FONT_DIR}/Amiri-Bold.ttf@/assets/Resources/Fonts/Amiri-Bold.ttf")
# The packed assets are made when the module is linked: a changed asset links it again.
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS "${ZARVELLO_WEB_ASSETS_DIR}/*")
set_property(TARGET zarvello APPEND PROPERTY LINK_DEPENDS ${packed_assets}
             ${CMAKE_CURRENT_LIST_DIR}/sdl_glue.js ${CMAKE_CURRENT_LIST_DIR}/page_storage.js
             ${CMAKE_CURRENT_LIST_DIR}/touch_time.js ${CMAKE_CURRENT_LIST_DIR}/page_visibility.js
             ${CMAKE_CURRENT_LIST_DIR}/audio_clock.js)

configure_file(${CMAKE_CURRENT_LIST_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

# Songs, manifest, icons, the service worker's list and the compressed copies, after every build:
# each step does nothing when its inputs did not change.
add_custom_target(zarvello_page ALL
  COMMAND ${CMAKE_COMMAND} "-DOUT=${CMAKE_BINARY_DIR}" "-DASSETS=${ZARVELLO_WEB_ASSETS_DIR}"
          "-DWEB_SOURCE=${CMAKE_CURRENT_LIST_DIR}" -P ${CMAKE_CURRENT_LIST_DIR}/page_files.cmake
  DEPENDS zarvello
  COMMENT "The page's songs, service worker and compressed files"
  VERBATIM)
