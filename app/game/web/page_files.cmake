# The page's files beside the linked program, run after each link (cmake -P):
#   -DOUT=<build-web> -DASSETS=<assets/> -DWEB_SOURCE=<app/game/web>
# - the songs that come with the game, as the content server's songs/audio/<slug>.mp3 and
#   songs/midi/<slug>.json: the page fetches each from its own server the first time it is played
#   (the packed assets leave them out);
# - the manifest and the icons;
# - the service worker, with this build's list of files and their SHA-256;
# - .br and .gz copies of the larger files, which serve-content (and nginx's gzip_static and
#   brotli_static) send to a browser that takes them.
foreach(var OUT ASSETS WEB_SOURCE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "page_files.cmake needs -D${var}=...")
  endif()
endforeach()

file(GLOB songs "${ASSETS}/Resources/Audio/*.mp3")
file(GLOB charts "${ASSETS}/Resources/Levels/*.json")
file(MAKE_DIRECTORY "${OUT}/songs/audio" "${OUT}/songs/midi")
foreach(song ${songs})
  file(COPY "${song}" DESTINATION "${OUT}/songs/audio")
endforeach()
foreach(chart ${charts})
  file(COPY "${chart}" DESTINATION "${OUT}/songs/midi")
endforeach()
foreach(file manifest.webmanifest icon-192.png icon-512.png)
  file(COPY "${WEB_SOURCE}/${file}" DESTINATION "${OUT}")
endforeach()

set(page_files index.html zarvello.js zarvello.wasm zarvello.data manifest.webmanifest icon-192.png
    icon-512.png)
set(listing "")
set(all "")
foreach(file ${page_files})
  file(SHA256 "${OUT}/${file}" sum)
  string(APPEND listing "\n  \"${file}\": \"${sum}\",")
  string(APPEND all "${sum}")
endforeach()
string(REGEX REPLACE ",$" "\n}" listing "{${listing}")
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 ZARVELLO_PAGE_VERSION)
set(ZARVELLO_PAGE_FILES "${listing}")
configure_file("${WEB_SOURCE}/sw.js.in" "${OUT}/sw.js" @ONLY)

# Compressed copies, remade only when their file changed.
find_program(BROTLI brotli)
find_program(GZIP gzip)
if(NOT BROTLI OR NOT GZIP)
  message(WARNING "brotli or gzip is missing (scripts/install-deps.sh --web installs them): the page is served uncompressed")
endif()
foreach(file index.html zarvello.js zarvello.wasm zarvello.data sw.js manifest.webmanifest)
  if(BROTLI AND "${OUT}/${file}" IS_NEWER_THAN "${OUT}/${file}.br")
    execute_process(COMMAND "${BROTLI}" -f -q 11 -o "${OUT}/${file}.br" "${OUT}/${file}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${OUT}/${file}")
    endif()
  endif()
  if(GZIP AND "${OUT}/${file}" IS_NEWER_THAN "${OUT}/${file}.gz")
    execute_process(COMMAND "${GZIP}" -9 -n -c "${OUT}/${file}" OUTPUT_FILE "${OUT}/${file}.gz"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip failed on ${OUT}/${file}")
    endif()
  endif()
endforeach()
