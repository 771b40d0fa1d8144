# The browser build (emcmake cmake --preset web-release): the libraries come from BUSGAME_WEB_DEPS,
# where tools/web/build-deps built them from Debian's sources, under the names the native build finds.
set(BUSGAME_WEB_DEPS "" CACHE PATH "Where tools/web/build-deps put the browser build's libraries")
if(NOT IS_DIRECTORY "${BUSGAME_WEB_DEPS}/lib")
  message(FATAL_ERROR "BUSGAME_WEB_DEPS (${BUSGAME_WEB_DEPS}) holds no libraries: run tools/web/build-deps")
endif()
set(web_include "${BUSGAME_WEB_DEPS}/include")
set(web_lib "${BUSGAME_WEB_DEPS}/lib")

# Exceptions work as natively.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

web_library(nlohmann_json::nlohmann_json INCLUDE ${web_include})
web_library(SQLite::SQLite3 INCLUDE ${web_include} LIBS ${web_lib}/libsqlite3.a)
web_library(PkgConfig::BULLET INCLUDE ${web_include}/bullet
            LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a
                 ${web_lib}/libLinearMath.a)
set(STB_INCLUDE_DIRS ${web_include}/stb)
# OpenGL ES 3.0 is the browser's WebGL2, which emscripten's own library provides.
web_library(PkgConfig::WINDOW INCLUDE ${web_include}/SDL2 ${web_include}/imgui ${web_include}/stb
            LIBS ${web_lib}/libimgui.a ${web_lib}/libSDL2.a ${web_lib}/libstb.a)
