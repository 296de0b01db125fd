# The browser build (emcmake cmake): only the game, compiled with emscripten against the libraries
# scripts/build-web-deps.sh built into its prefix (ZARVELLO_WEB_PREFIX). Emscripten's own ports
# (-sUSE_SDL=2 and the like) would download, so none is used; the prefix's libraries are named
# here by the targets the game's folders link (SDL2::SDL2, PkgConfig::FRIBIDI...), and the
# folders' own find_package and pkg_check_modules calls are skipped for them.
set(ZARVELLO_WEB_PREFIX "$ENV{ZARVELLO_WEB_PREFIX}" CACHE PATH
    "The prefix scripts/build-web-deps.sh installed the browser's libraries into")
if(NOT IS_DIRECTORY "${ZARVELLO_WEB_PREFIX}/lib")
  message(FATAL_ERROR "ZARVELLO_WEB_PREFIX (\"${ZARVELLO_WEB_PREFIX}\") holds no lib/ folder: "
                      "run scripts/build-web.sh, which builds the libraries first")
endif()

# The game catches parse errors, and this emscripten turns exception catching off by default.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")

# web_dep(TARGET LIBS lib... [INCLUDES dir...] [DEPS target...]): an imported target of the
# prefix's static libraries (lib/lib<name>.a), in link order, and its include folders under include/.
function(web_dep target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes "${ZARVELLO_WEB_PREFIX}/include")
  foreach(dir IN LISTS ARG_INCLUDES)
    if(IS_DIRECTORY "${ZARVELLO_WEB_PREFIX}/include/${dir}")
      list(APPEND includes "${ZARVELLO_WEB_PREFIX}/include/${dir}")
    endif()
  endforeach()
  set(files)
  foreach(lib IN LISTS ARG_LIBS)
    string(MAKE_C_IDENTIFIER "WEB_LIB_${lib}" var)
    string(REPLACE "|" ";" names "${lib}")  # "png16|png": the first of these names found
    find_library(${var} NAMES ${names} PATHS "${ZARVELLO_WEB_PREFIX}/lib" NO_DEFAULT_PATH
                 NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${var})
      message(FATAL_ERROR "${ZARVELLO_WEB_PREFIX}/lib has no library ${lib} (for ${target})")
    endif()
    list(APPEND files "${${var}}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${files};${ARG_DEPS}")
endfunction()

web_dep(ZLIB::ZLIB LIBS z)
web_dep(PNG::PNG LIBS png16|png DEPS ZLIB::ZLIB)
web_dep(web::freetype LIBS freetype INCLUDES freetype2 DEPS PNG::PNG ZLIB::ZLIB)
web_dep(web::harfbuzz LIBS harfbuzz INCLUDES harfbuzz DEPS web::freetype)
web_dep(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2)
web_dep(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf INCLUDES SDL2 DEPS SDL2::SDL2 web::harfbuzz web::freetype)
web_dep(SDL2_image::SDL2_image LIBS SDL2_image INCLUDES SDL2 DEPS SDL2::SDL2 PNG::PNG)
web_dep(PkgConfig::FRIBIDI LIBS fribidi INCLUDES fribidi)
web_dep(PkgConfig::MPG123 LIBS mpg123)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${ZARVELLO_WEB_PREFIX}/include")
web_dep(simdjson::simdjson LIBS simdjson)
# No threads in the page (see app/game/CMakeLists.txt): the target links nothing.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
