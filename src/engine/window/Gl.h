#pragma once
// OpenGL as the window has it: 3.3 core through libepoxy on the desktop, OpenGL ES 3.0 (WebGL2) in the
// browser. Shaders start with kShaderHeader, so that one source serves both.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace bus::engine {

#ifdef __EMSCRIPTEN__
// ES has no default precision for floats in fragment shaders, nor for shadow samplers.
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
inline constexpr const char* kImGuiShaderVersion = "#version 300 es";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr const char* kImGuiShaderVersion = "#version 330";
#endif

}  // namespace bus::engine
