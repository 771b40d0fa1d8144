#include "engine/window/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/window/Gl.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace bus::engine {

namespace {

// Lamps beyond this many per patch of ground are left out, nearest first; the settings' pixel
// light count lowers it further.
constexpr int kMaxLamps = 8;
// Lamps the whole frame can light with, nearest the screen's camera first (their index fits a byte).
constexpr int kMaxSceneLamps = 64;
// Lamps are sorted onto a grid of square cells over the ground around the screen's camera, each
// cell listing the lamps that reach it, so that a pixel tries only those whatever the size of its
// mesh (one piece of road is a kilometre long). Metres a cell, and cells a side.
constexpr float kLampCell = 8;
constexpr int kLampCells = 48;
constexpr std::uint8_t kNoLamp = 255;

// Shadows reach this far along the sun at most, in metres.
constexpr float kShadowDepth = 240;
// A mesh less tall than this, in metres, casts no shadow.
constexpr float kFlatBelow = 0.1f;
// A mesh this many times wider than tall is a layer of the ground, drawn after what stands on it.
constexpr float kLayerAspect = 20;
// Round meshes smaller on screen than these radii, in pixels, are drawn with fewer facets (coarse),
// and fewer still (tiny): most trees down a street are a pixel or two across.
constexpr float kCoarseBelowPixels = 14;
constexpr float kTinyBelowPixels = 3;
// Rings and segments of a sphere, and a cylinder's segments, by detail: full, coarse, tiny.
constexpr int kRings[] = {12, 6, 3};
constexpr int kSegments[] = {16, 8, 6};

// Attribute locations: per vertex 0 to 2, per instance from 3 (the model matrix takes 3 to 6).
constexpr unsigned kModel = 3, kColour = 7, kGlow = 8, kUv = 9;

// The sun on a face is the same all over it, and the shadow map's coordinates change linearly
// across it, so both are worked out per corner: the software renderer has far fewer corners than
// pixels. Only lamps, whose light falls off, are worked out per pixel.
const char* kVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat4 model;
layout(location = 7) in vec4 color;
layout(location = 8) in vec3 emission;
layout(location = 9) in vec4 uvTransform;  // scale, then offset
uniform mat4 viewProjection;
uniform vec3 viewPosition;
uniform vec3 lightDir;
uniform float lightIntensity;
uniform mat4 shadowMatrix;
out vec3 worldNormal;
out vec3 worldPosition;
out vec2 texCoord;
out float sunLight;
out vec3 shadowCoord;
flat out vec4 baseColor;
flat out vec3 glow;
void main() {
  vec4 world = model * vec4(position, 1.0);
  vec3 n = normalize(mat3(model) * normal);
  // Planes and quads are drawn from both sides, so they are lit on the side the camera sees.
  if (dot(n, viewPosition - world.xyz) < 0.0) n = -n;
  worldNormal = n;
  worldPosition = world.xyz;
  sunLight = max(dot(n, -lightDir), 0.0) * lightIntensity;
#ifdef SHADOW
  // Nudged off the surface, so that it does not shadow itself.
  shadowCoord = (shadowMatrix * vec4(world.xyz + n * 0.06, 1.0)).xyz;
#else
  shadowCoord = vec3(0.0);
#endif
  texCoord = uv * uvTransform.xy + uvTransform.zw;
  baseColor = color;
  glow = emission;
  gl_Position = viewProjection * world;
})";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 3) in mat4 model;
uniform mat4 viewProjection;
void main() { gl_Position = viewProjection * (model * vec4(position, 1.0)); })";

const char* kDepthFragment = R"(
void main() {})";

// The fragment shader comes in variants with only the features a batch uses: the software renderer
// runs every line of a shader for every pixel, taken branches or not.
const char* kFragment = R"(
const int kLampCells = 48;  // as in the code that fills the grid
// Lights carry no cone angle, so every spot shares one: full inside 25 degrees, gone past 35.
const float kSpotInner = 0.906;
const float kSpotOuter = 0.819;
// Lamps light a little round the edge of what faces them, so that the road, which a lamp meets at a
// glancing angle, shows what is on it.
const float kLampWrap = 0.6;
in vec3 worldNormal;
in vec3 worldPosition;
in vec2 texCoord;
in float sunLight;
in vec3 shadowCoord;
flat in vec4 baseColor;
flat in vec3 glow;
uniform sampler2D mainTexture;
uniform sampler2D reflection;
uniform vec2 viewportSize;
uniform int fogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 fogColor;
uniform vec3 fogParams;  // density, start, end
uniform vec3 ambient;
uniform vec3 viewPosition;
uniform vec4 lampPosition[64];  // and one over its range squared
uniform vec4 lampColor[64];     // and whether it is a spot
uniform vec3 lampDirection[64];
uniform highp usampler2D lampGrid;  // per cell two texels of lamp indices, 255 for none
uniform vec3 lampGridPlace;         // the grid's corner on the ground (x, z), and cells a metre
uniform highp sampler2DShadow shadowMap;
out vec4 fragColor;
// Lamp `k` of the grid's list, none for 255.
vec3 lamp(uint k, vec3 n) {
  float on = k < 64u ? 1.0 : 0.0;
  k = min(k, 63u);
  vec3 toLamp = lampPosition[k].xyz - worldPosition;
  float d2 = dot(toLamp, toLamp);
  vec3 l = toLamp * inversesqrt(max(d2, 1e-8));
  // Full at the lamp, fading smoothly to nothing at its range.
  float x2 = min(d2 * lampPosition[k].w, 1.0);
  float falloff = (1.0 - x2) * (1.0 - x2);
  float cone = lampColor[k].w != 0.0 ? smoothstep(kSpotOuter, kSpotInner, dot(-l, lampDirection[k])) : 1.0;
  float facing = max((dot(n, l) + kLampWrap) / (1.0 + kLampWrap), 0.0);
  return lampColor[k].rgb * (facing * falloff * cone * on);
}
void main() {
  float sun = sunLight;
#ifdef SHADOW
  vec3 p = shadowCoord;
  if (sun > 0.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) sun *= texture(shadowMap, p);
#endif
  vec3 light = ambient + vec3(sun);
#if LAMPS > 0
  // Exactly as many lamps as the busiest cell under the mesh lists: the software renderer would
  // try every one a loop or a branch might reach.
  ivec2 cell = ivec2(floor((worldPosition.xz - lampGridPlace.xy) * lampGridPlace.z));
  if (cell.x >= 0 && cell.y >= 0 && cell.x < kLampCells && cell.y < kLampCells) {
    vec3 n = normalize(worldNormal);
    uvec4 a = texelFetch(lampGrid, ivec2(cell.x * 2, cell.y), 0);
    light += lamp(a.x, n);
#if LAMPS > 1
    light += lamp(a.y, n);
#endif
#if LAMPS > 2
    light += lamp(a.z, n);
#endif
#if LAMPS > 3
    light += lamp(a.w, n);
#endif
#if LAMPS > 4
    uvec4 b = texelFetch(lampGrid, ivec2(cell.x * 2 + 1, cell.y), 0);
    light += lamp(b.x, n);
#endif
#if LAMPS > 5
    light += lamp(b.y, n);
#endif
#if LAMPS > 6
    light += lamp(b.z, n);
#endif
#if LAMPS > 7
    light += lamp(b.w, n);
#endif
  }
#endif
  vec4 base = baseColor;
#ifdef TEXTURE
  base *= texture(mainTexture, texCoord);
#endif
  // A mirror's camera shares the viewer's projection, so its picture lines up with the screen.
#ifdef REFLECTION
  base.rgb *= texture(reflection, gl_FragCoord.xy / viewportSize).rgb;
#endif
  vec3 lit = base.rgb * light + glow;
#ifdef FOG
  {
    float d = length(viewPosition - worldPosition);
    float f = fogMode == 1 ? (fogParams.z - d) / max(fogParams.z - fogParams.y, 1e-4)
            : fogMode == 2 ? exp(-fogParams.x * d)
                           : exp(-(fogParams.x * d) * (fogParams.x * d));
    lit = mix(fogColor, lit, clamp(f, 0.0, 1.0));
  }
#endif
  fragColor = vec4(lit, base.a);
})";

// The drive model lights its tail lamps at an "_Intensity" of 0.1: that adds their colour once more.
constexpr float kGlowPerIntensity = 10;

/// Radius of each primitive's bounding sphere before scaling, by PrimitiveMesh.
constexpr float kMeshRadius[] = {0, 0.87f, 0.5f, 1.12f, 1.12f, 7.08f, 0.71f};
/// Half of each primitive's size along its own axes, by PrimitiveMesh.
constexpr Vec3 kMeshHalf[] = {
    {}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}, {5, 0, 5}, {0.5f, 0.5f, 0}};

Vec3 rgb(Rgba c) { return {c.r, c.g, c.b}; }

/// What a material adds to its lit colour: its emission colour, and its own colour by "_Intensity".
Vec3 glowOf(const Material* m, Rgba colour) {
  if (!m) return {};
  Vec3 glow;
  if (auto it = m->colors.find("_EmissionColor"); it != m->colors.end()) glow = rgb(it->second);
  float k = m->getFloat("_Intensity") * kGlowPerIntensity;
  if (k > 0) glow = glow + rgb(colour) * k;
  return glow;
}

/// Half the size along the world's axes of the box of half-size `half` that `m` places.
Vec3 worldExtent(const Mat4& m, Vec3 half) {
  auto along = [&](int row) {
    return std::abs(m.at(row, 0)) * half.x + std::abs(m.at(row, 1)) * half.y +
           std::abs(m.at(row, 2)) * half.z;
  };
  return {along(0), along(1), along(2)};
}

float largestScale(const Mat4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) s = std::max(s, Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}.magnitude());
  return s;
}

unsigned compile(GLenum kind, const char* source, const std::string& defines = {}) {
  unsigned s = glCreateShader(kind);
  const std::string head = kShaderHeader + defines;
  const char* parts[] = {head.c_str(), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A shader that does not build is ours to mend: say why, once, where a developer looks.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "shader does not compile (%s): %s\n", defines.c_str(), log);
  }
  return s;
}

struct Vertex {
  Vec3 p, n;
  Vec2 uv;
};

void quad(std::vector<Vertex>& out, Vec3 o, Vec3 u, Vec3 v) {
  Vec3 n = Vec3::Cross(u, v).normalized();
  // Pictures keep their top row first, so v = 0 is the top of a face.
  Vertex a{o, n, {0, 1}}, b{o + u, n, {1, 1}}, c{o + u + v, n, {1, 0}}, d{o + v, n, {0, 0}};
  for (const Vertex& x : {a, b, c, a, c, d}) out.push_back(x);
}

std::vector<Vertex> cube() {
  std::vector<Vertex> v;
  const float h = 0.5f;
  quad(v, {-h, -h, h}, {2 * h, 0, 0}, {0, 2 * h, 0});
  quad(v, {h, -h, -h}, {-2 * h, 0, 0}, {0, 2 * h, 0});
  quad(v, {h, -h, h}, {0, 0, -2 * h}, {0, 2 * h, 0});
  quad(v, {-h, -h, -h}, {0, 0, 2 * h}, {0, 2 * h, 0});
  quad(v, {-h, h, h}, {2 * h, 0, 0}, {0, 0, -2 * h});
  quad(v, {-h, -h, -h}, {2 * h, 0, 0}, {0, 0, 2 * h});
  return v;
}

/// A sphere of radius 0.5, stretched by `stretch` along y between the caps (a capsule when > 0).
std::vector<Vertex> sphere(float stretch, int detail) {
  std::vector<Vertex> v;
  const int rings = kRings[detail], segments = kSegments[detail];
  auto point = [&](int ring, int seg) {
    float th = kPi * ring / rings, ph = 2 * kPi * seg / segments;
    Vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    Vec3 p = n * 0.5f;
    p.y += n.y > 0 ? stretch : -stretch;
    return Vertex{p, n, {static_cast<float>(seg) / segments, static_cast<float>(ring) / rings}};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      Vertex a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
      // Wound like the cube's faces, so that culling keeps the outside.
      for (const Vertex& x : {a, c, b, a, d, c}) v.push_back(x);
    }
  return v;
}

std::vector<Vertex> cylinder(int detail) {
  std::vector<Vertex> v;
  const int segments = kSegments[detail];
  for (int s = 0; s < segments; ++s) {
    float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
    Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
    Vec3 n0 = p0.normalized(), n1 = p1.normalized();
    Vec3 up{0, 1, 0}, down{0, -1, 0};
    float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
    for (const Vertex& x :
         {Vertex{p0 + down, n0, {u0, 1}}, Vertex{p1 + up, n1, {u1, 0}}, Vertex{p1 + down, n1, {u1, 1}},
          Vertex{p0 + down, n0, {u0, 1}}, Vertex{p0 + up, n0, {u0, 0}}, Vertex{p1 + up, n1, {u1, 0}}})
      v.push_back(x);
    auto cap = [](Vec3 p) { return Vec2{p.x + 0.5f, p.z + 0.5f}; };
    for (const Vertex& x : {Vertex{up, up, {0.5f, 0.5f}}, Vertex{p1 + up, up, cap(p1)},
                            Vertex{p0 + up, up, cap(p0)}, Vertex{down, down, {0.5f, 0.5f}},
                            Vertex{p0 + down, down, cap(p0)}, Vertex{p1 + down, down, cap(p1)}})
      v.push_back(x);
  }
  return v;
}

std::vector<Vertex> plane(float half) {
  std::vector<Vertex> v;
  quad(v, {-half, 0, -half}, {0, 0, 2 * half}, {2 * half, 0, 0});
  return v;
}

/// `detail` 1 or 2: fewer facets, for round meshes that cover few pixels.
std::vector<Vertex> verticesOf(PrimitiveMesh kind, int detail) {
  switch (kind) {
    case PrimitiveMesh::Cube:
      return cube();
    case PrimitiveMesh::Sphere:
      return sphere(0, detail);
    case PrimitiveMesh::Capsule:
      return sphere(0.5f, detail);
    case PrimitiveMesh::Cylinder:
      return cylinder(detail);
    case PrimitiveMesh::Plane:
      return plane(5);  // a plane is 10 m across, as scenes expect
    case PrimitiveMesh::Quad: {
      std::vector<Vertex> v;
      quad(v, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0});
      return v;
    }
    case PrimitiveMesh::None:
      break;
  }
  return {};
}

unsigned link(const char* vertex, const char* fragment, const std::string& defines = {}) {
  unsigned p = glCreateProgram();
  unsigned vs = compile(GL_VERTEX_SHADER, vertex, defines),
           fs = compile(GL_FRAGMENT_SHADER, fragment, defines);
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return p;
}

void vertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(Vec3)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(Vec3)));
}

/// Six planes (a, b, c, d) of a view's frustum, pointing inwards.
std::array<Vec4, 6> frustumOf(const Mat4& vp) {
  auto row = [&](int r) { return Vec4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
  Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
  std::array<Vec4, 6> planes{w + x, w - x, w + y, w - y, w + z, w - z};
  for (Vec4& p : planes) {
    float len = Vec3{p.x, p.y, p.z}.magnitude();
    if (len > 0) p = p * (1 / len);
  }
  return planes;
}

bool outside(const std::array<Vec4, 6>& planes, Vec3 c, float radius) {
  for (const Vec4& p : planes)
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return true;
  return false;
}

}  // namespace

GlRenderer::GlRenderer() {
  depthProgram_ = link(kDepthVertex, kDepthFragment);
  depthViewProjection_ = glGetUniformLocation(depthProgram_, "viewProjection");
  glGenBuffers(1, &instanceBuffer_);
  for (int k = 1; k < static_cast<int>(meshes_[0].size()); ++k) build(static_cast<PrimitiveMesh>(k), 0);
  for (int detail : {1, 2})
    for (PrimitiveMesh k : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder})
      build(k, detail);
  glGenVertexArrays(1, &stream_.vao);
  glGenBuffers(1, &stream_.vbo);
  glBindVertexArray(stream_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
  vertexLayout();
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (auto& set : meshes_)
    for (Mesh& m : set) {
      if (m.vbo) glDeleteBuffers(1, &m.vbo);
      if (m.ebo) glDeleteBuffers(1, &m.ebo);
      if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
  if (stream_.vbo) glDeleteBuffers(1, &stream_.vbo);
  if (stream_.vao) glDeleteVertexArrays(1, &stream_.vao);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (lampGridTexture_) glDeleteTextures(1, &lampGridTexture_);
  for (auto& [key, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
  }
  for (const Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (depthProgram_) glDeleteProgram(depthProgram_);
}

GlRenderer::Program& GlRenderer::programFor(int features) {
  Program& p = programs_[static_cast<std::size_t>(features)];
  if (p.id) return p;
  std::string defines;
  if (features & kTexture) defines += "#define TEXTURE\n";
  if (features & kReflection) defines += "#define REFLECTION\n";
  if (features & kShadow) defines += "#define SHADOW\n";
  if (features & kFog) defines += "#define FOG\n";
  defines += "#define LAMPS " + std::to_string(features >> kLampsShift) + "\n";
  p.id = link(kVertex, kFragment, defines);
  auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
  p.uniforms = {at("viewProjection"), at("lightDir"),      at("lightIntensity"), at("ambient"),
                at("viewPosition"),   at("lampPosition"),  at("lampColor"),      at("lampDirection"),
                at("lampGrid"),       at("lampGridPlace"), at("mainTexture"),    at("reflection"),
                at("viewportSize"),   at("fogMode"),       at("fogColor"),       at("fogParams"),
                at("shadowMatrix"),   at("shadowMap")};
  glUseProgram(p.id);
  glUniform1i(p.uniforms.mainTexture, 0);
  glUniform1i(p.uniforms.reflection, 1);
  glUniform1i(p.uniforms.shadowMap, 2);
  glUniform1i(p.uniforms.lampGrid, 3);
  return p;
}

void GlRenderer::use(int features) {
  features |= frameFeatures_;
  Program& p = programFor(features);
  glUseProgram(p.id);
  if (p.stamp == stamp_) return;
  // What this frame and view set, given to a program on its first batch in the view.
  p.stamp = stamp_;
  const Uniforms& u = p.uniforms;
  const FrameState& f = state_;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &f.viewProjection.m[0][0]);
  glUniform3f(u.viewPosition, f.eye.x, f.eye.y, f.eye.z);
  glUniform2f(u.viewportSize, f.viewport.x, f.viewport.y);
  glUniform3f(u.lightDir, f.lightDir.x, f.lightDir.y, f.lightDir.z);
  glUniform1f(u.lightIntensity, f.lightIntensity);
  glUniform3f(u.ambient, f.ambient.x, f.ambient.y, f.ambient.z);
  glUniform1i(u.fogMode, f.fogMode);
  glUniform3f(u.fogColor, f.fogColor.x, f.fogColor.y, f.fogColor.z);
  glUniform3f(u.fogParams, f.fogParams.x, f.fogParams.y, f.fogParams.z);
  glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, &shadowMatrix_.m[0][0]);
  if ((features >> kLampsShift) > 0 && !f.lampPosition.empty()) {
    const int n = static_cast<int>(f.lampPosition.size() / 4);
    glUniform4fv(u.lampPosition, n, f.lampPosition.data());
    glUniform4fv(u.lampColor, n, f.lampColor.data());
    glUniform3fv(u.lampDirection, n, f.lampDirection.data());
    glUniform3f(u.lampGridPlace, f.lampGridPlace.x, f.lampGridPlace.y, f.lampGridPlace.z);
  }
}

void GlRenderer::build(PrimitiveMesh kind, int detail) {
  std::vector<Vertex> v = verticesOf(kind, detail);
  // Shared corners once, so that the software renderer shades each of them once.
  std::vector<Vertex> unique;
  std::vector<unsigned> index;
  std::map<std::array<float, 8>, unsigned> seen;
  for (const Vertex& x : v) {
    std::array<float, 8> key{x.p.x, x.p.y, x.p.z, x.n.x, x.n.y, x.n.z, x.uv.x, x.uv.y};
    auto [it, fresh] = seen.emplace(key, static_cast<unsigned>(unique.size()));
    if (fresh) unique.push_back(x);
    index.push_back(it->second);
  }
  Mesh& m = meshes_[static_cast<std::size_t>(detail)][static_cast<std::size_t>(kind)];
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(Vertex)), unique.data(),
               GL_STATIC_DRAW);
  vertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(unsigned)),
               index.data(), GL_STATIC_DRAW);
  for (unsigned a = kModel; a <= kUv; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  m.indices = static_cast<int>(index.size());
  // Scenes show planes and quads from either side (the road, a mirror's glass, a lamp's flare).
  m.twoSided = kind == PrimitiveMesh::Plane || kind == PrimitiveMesh::Quad;
  glBindVertexArray(0);
}

GlRenderer::Target* GlRenderer::targetOf(const std::shared_ptr<Texture>& t) {
  if (!t || t->width <= 0 || t->height <= 0) return nullptr;
  Target& g = targets_[t.get()];
  // The same address may belong to a new texture once the old one is gone.
  if (g.fbo && (g.texture.lock() != t || g.width != t->width || g.height != t->height)) {
    glDeleteFramebuffers(1, &g.fbo);
    glDeleteTextures(1, &g.colour);
    glDeleteRenderbuffers(1, &g.depth);
    g = {};
  }
  if (g.fbo) return &g;
  g.texture = t;
  g.width = t->width;
  g.height = t->height;
  glGenTextures(1, &g.colour);
  glBindTexture(GL_TEXTURE_2D, g.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &g.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return &g;
}

void GlRenderer::dropTargets() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.texture.expired()) {
      glDeleteFramebuffers(1, &it->second.fbo);
      glDeleteTextures(1, &it->second.colour);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

unsigned GlRenderer::textureOf(const std::shared_ptr<Texture>& t) {
  if (!t) return 0;
  if (auto it = targets_.find(t.get()); it != targets_.end() && it->second.texture.lock() == t)
    return it->second.colour;
  if (t->depthBits > 0) return 0;  // a target no camera has drawn into yet
  return pictures_.textureOf(t);
}

void GlRenderer::draw(Runtime& runtime, int width, int height, std::span<const CameraView> requested) {
  Scene& scene = runtime.scene();
  scene_ = &scene;
  const RenderSettings& settings = runtime.rendering();
  motion_.update(scene, runtime.physicsStepsLastFrame(), runtime.physicsStepFraction(),
                 runtime.time().fixedDeltaTime);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  std::vector<Camera*> cameras = scene.findObjectsOfType<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // Lamps and shadows are chosen around the screen's camera.
  const Camera* screen = screenCamera(scene, cameras);
  Vec3 eye, forward{0, 0, 1};
  if (screen) {
    Mat4 toWorld = motion_.offsetOf(*screen) * screen->worldToCameraMatrix().inverse();
    eye = toWorld.multiplyPoint({});
    forward = toWorld.multiplyVector({0, 0, -1}).normalized();
  }
  const Lights lights = gatherLights(scene, settings, eye, forward);
  // "_Blend" is 1 by day and 0 at night; a scene without a skybox has a day sky.
  float blend = settings.skybox ? Clamp01(settings.skybox->getFloat("_Blend")) : 1.0f;
  Rgba sky = Rgba::Lerp({0.02f, 0.03f, 0.08f, 1}, {0.45f, 0.65f, 0.9f, 1}, blend);

  // Targets first: a material may sample one this frame.
  for (const CameraView& v : requested) targetOf(v.target);
  gatherItems(scene);

  // The sun's shadows, as its light and the quality level ask, only for a camera on the screen to
  // be seen by, and only while the sun shines.
  const Light* sun = lights.sun;
  shadowOn_ = sun && sun->shadows != LightShadows::None && screen && lights.sunIntensity > 0 &&
              settings.shadowDistance > 0;
  if (shadowOn_) {
    static constexpr int kSizes[] = {512, 1024, 1536, 2048};  // the software renderer's budget
    const int level = std::min(static_cast<int>(sun->shadowResolution), settings.shadowResolutionLimit);
    drawShadowMap(lights.sunDirection, kSizes[std::clamp(level, 0, 3)], settings.shadowDistance,
                  sun->shadows == LightShadows::Soft, eye, forward);
  }
  setFrameState(settings, lights);

  // Views into textures: those asked for, as they stood then, and enabled cameras with a target.
  auto intoTarget = [&](const Camera& cam, const Mat4& view, const Mat4& proj,
                        const std::shared_ptr<Texture>& t, bool invert) {
    Target* g = targetOf(t);
    if (!g) return;
    glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
    drawView(cam, view, proj, g->width, g->height, sky, invert);
  };
  for (const CameraView& v : requested)
    if (const Camera* cam = v.camera.get())
      intoTarget(*cam, v.worldToCamera, v.projection, v.target, v.invertCulling);
  for (Camera* cam : cameras)
    if (cam->targetTexture && cam->isActiveAndEnabled())
      intoTarget(*cam, cam->worldToCameraMatrix(), cam->projectionMatrix(), cam->targetTexture, false);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glViewport(0, 0, width, height);
  glClearColor(0.05f, 0.05f, 0.08f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* cam : cameras) {
    if (cam->targetTexture || !cam->isActiveAndEnabled()) continue;
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : cam->aspect;
    // The window's shape wins over the lens's aspect, but a projection the game set (a mirror's
    // oblique one) is drawn as set.
    const Mat4& carried = motion_.offsetOf(*cam);
    drawView(*cam, cam->worldToCameraMatrix() * carried.inverse(), cam->projectionMatrix(aspect), width,
             height, sky, false);
  }
  unbindAll();
  pictures_.dropUnused();
  dropTargets();
  // The software renderer draws what it was given only when told to: now, while the widgets are
  // laid out, rather than at the swap.
  glFlush();
}

const Camera* GlRenderer::screenCamera(const Scene& scene, std::span<Camera* const> cameras) {
  // The main one, else the first that draws to the screen.
  if (const GameObject* main = scene.findWithTag("MainCamera"))
    if (const Camera* c = main->getComponent<Camera>(); c && c->isActiveAndEnabled() && !c->targetTexture)
      return c;
  for (const Camera* c : cameras)
    if (!c->targetTexture && c->isActiveAndEnabled()) return c;
  return nullptr;
}

GlRenderer::Lights GlRenderer::gatherLights(Scene& scene, const RenderSettings& settings, Vec3 eye,
                                            Vec3 forward) {
  Lights out;
  std::vector<Lamp>& lamps = out.lamps;
  for (Light* l : scene.findObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled()) continue;
    if (l->type == LightType::Directional) {
      if (!out.sun) {
        out.sunDirection = l->transform().forward();
        out.sunIntensity = l->intensity;
        out.sun = l;
      }
      continue;
    }
    Vec3 colour = rgb(l->color) * l->intensity;
    if (l->range <= 0 || std::max({colour.x, colour.y, colour.z}) <= 0) continue;  // off: takes no slot
    const Mat4& offset = motion_.offsetOf(l->gameObject());
    lamps.push_back({offset.multiplyPoint(l->transform().position()),
                     offset.multiplyVector(l->transform().forward()).normalized(), colour, l->range,
                     l->type == LightType::Spot});
  }
  if (lamps.size() > static_cast<std::size_t>(kMaxSceneLamps)) {
    auto nearer = [&](const Lamp& a, const Lamp& b) {
      return (a.position - eye).sqrMagnitude() < (b.position - eye).sqrMagnitude();
    };
    std::partial_sort(lamps.begin(), lamps.begin() + kMaxSceneLamps, lamps.end(), nearer);
    lamps.resize(kMaxSceneLamps);
  }
  const std::size_t lampSlots = static_cast<std::size_t>(std::clamp(settings.pixelLightCount, 0, kMaxLamps));
  placeLamps(lamps, eye + Vec3{forward.x, 0, forward.z}.normalized() * (kLampCells * kLampCell / 4),
             lampSlots);
  return out;
}

void GlRenderer::gatherItems(Scene& scene) {
  items_.clear();
  for (MeshRenderer* r : scene.findObjectsOfType<MeshRenderer>()) {
    if (r->mesh == PrimitiveMesh::None || !r->isActiveAndEnabled()) continue;
    if (!meshes_[0][static_cast<std::size_t>(r->mesh)].vao) continue;
    const GameObject& o = r->gameObject();
    Mat4 model = motion_.offsetOf(o) * o.transform().localToWorldMatrix();
    auto mat = r->sharedMaterial();
    Rgba c = mat ? mat->color() : Rgba{0.8f, 0.8f, 0.8f, 1};
    Item& item = items_.emplace_back();
    item.object = &o;
    item.mesh = r->mesh;
    Vec3 glow = glowOf(mat.get(), c);
    std::array<float, 4> uv{1, 1, 0, 0};
    if (mat) {
      if (auto it = mat->colors.find("_TintColor"); it != mat->colors.end())
        c = {c.r * it->second.r, c.g * it->second.g, c.b * it->second.b, c.a * it->second.a};
      auto main = mat->getTexture("_MainTex");
      item.texture = textureOf(main);
      Vec2 scale = mat->getTextureScale("_MainTex"), offset = mat->getTextureOffset("_MainTex");
      uv = {scale.x, scale.y, offset.x, offset.y};
      // A camera's picture keeps its bottom row first, unlike a picture file.
      if (main && targets_.contains(main.get())) uv = {scale.x, -scale.y, offset.x, 1 - offset.y};
      item.reflection = textureOf(mat->getTexture("_ReflectionTex"));
    }
    // Pictures may hold see-through pixels: they and see-through colours are drawn last, in order.
    item.blended = c.a < 0.999f || item.texture != 0;
    item.casts = r->castShadows;
    // A slab lying flat (the road, the ground, markings) shades nothing but what lies under it.
    item.extent = worldExtent(model, kMeshHalf[static_cast<std::size_t>(r->mesh)]);
    item.flat = 2 * item.extent.y < kFlatBelow;
    item.layer = item.extent.y * kLayerAspect < std::max(item.extent.x, item.extent.z);
    // A mirrored model (an odd number of negative scales) winds its triangles the other way.
    item.flipped = Vec3::Dot(Vec3::Cross(model.multiplyVector({1, 0, 0}), model.multiplyVector({0, 1, 0})),
                             model.multiplyVector({0, 0, 1})) < 0;
    item.centre = model.multiplyPoint({});
    item.radius = kMeshRadius[static_cast<std::size_t>(r->mesh)] * largestScale(model);
    Instance& in = item.instance;
    std::copy(&model.m[0][0], &model.m[0][0] + 16, in.model);
    in.colour[0] = c.r, in.colour[1] = c.g, in.colour[2] = c.b, in.colour[3] = c.a;
    in.glow[0] = glow.x, in.glow[1] = glow.y, in.glow[2] = glow.z;
    std::copy(uv.begin(), uv.end(), in.uv);
    // By its box, which for a long kerb along a street is far narrower than its sphere.
    item.lamps = lampsOver(item.centre, item.extent);
  }
}

void GlRenderer::setFrameState(const RenderSettings& settings, const Lights& lights) {
  Rgba amb = settings.ambientLight * settings.ambientIntensity;
  state_.lightDir = lights.sunDirection;
  state_.lightIntensity = lights.sunIntensity;
  state_.ambient = {amb.r, amb.g, amb.b};
  state_.fogMode = !settings.fog                              ? 0
                   : settings.fogMode == FogMode::Linear      ? 1
                   : settings.fogMode == FogMode::Exponential ? 2
                                                              : 3;
  state_.fogColor = rgb(settings.fogColor);
  state_.fogParams = {settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance};
  state_.lampPosition.clear();
  state_.lampColor.clear();
  state_.lampDirection.clear();
  for (const Lamp& l : lights.lamps) {
    state_.lampPosition.insert(state_.lampPosition.end(),
                               {l.position.x, l.position.y, l.position.z, 1 / (l.range * l.range)});
    state_.lampColor.insert(state_.lampColor.end(),
                            {l.colour.x, l.colour.y, l.colour.z, l.spot ? 1.0f : 0.0f});
    state_.lampDirection.insert(state_.lampDirection.end(), {l.direction.x, l.direction.y, l.direction.z});
  }
  state_.lampGridPlace = {lampGridX_, lampGridZ_, 1 / kLampCell};
  frameFeatures_ = (shadowOn_ ? kShadow : 0) | (state_.fogMode != 0 ? kFog : 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowOn_ ? shadowTexture_ : 0);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, lampsOn_ ? lampGridTexture_ : 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::unbindAll() {
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

void GlRenderer::placeLamps(std::span<const Lamp> lamps, Vec3 focus, std::size_t perCell) {
  constexpr float kSpan = kLampCells * kLampCell;
  lampGridX_ = std::floor((focus.x - kSpan / 2) / kLampCell) * kLampCell;
  lampGridZ_ = std::floor((focus.z - kSpan / 2) / kLampCell) * kLampCell;
  const std::size_t cells = static_cast<std::size_t>(kLampCells) * kLampCells;
  lampGrid_.assign(cells * kMaxLamps, kNoLamp);
  lampGridDistance_.assign(cells * kMaxLamps, 0);
  lampCount_.assign(cells, 0);
  lampsOn_ = false;
  if (perCell == 0) return;
  for (std::size_t k = 0; k < lamps.size(); ++k) {
    const Lamp& l = lamps[k];
    // A spot reaches no further than the sphere round its cone (half-angle 35 degrees).
    Vec3 centre = l.position;
    float radius = l.range;
    if (l.spot) {
      constexpr float kConeCos = 0.819f;
      radius = l.range / (2 * kConeCos * kConeCos);
      centre = l.position + l.direction * radius;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor((centre.x - radius - lampGridX_) / kLampCell)));
    const int x1 =
        std::min(kLampCells - 1, static_cast<int>(std::floor((centre.x + radius - lampGridX_) / kLampCell)));
    const int z0 = std::max(0, static_cast<int>(std::floor((centre.z - radius - lampGridZ_) / kLampCell)));
    const int z1 =
        std::min(kLampCells - 1, static_cast<int>(std::floor((centre.z + radius - lampGridZ_) / kLampCell)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        // The nearest point of the cell to the light's sphere, on the ground's plane.
        const float cx = lampGridX_ + static_cast<float>(x) * kLampCell,
                    cz = lampGridZ_ + static_cast<float>(z) * kLampCell;
        const float dx = std::clamp(centre.x, cx, cx + kLampCell) - centre.x;
        const float dz = std::clamp(centre.z, cz, cz + kLampCell) - centre.z;
        if (dx * dx + dz * dz > radius * radius) continue;
        // Nearer lamps first; a full cell gives up its farthest for a nearer one.
        const float far =
            Vec2{cx + kLampCell / 2 - l.position.x, cz + kLampCell / 2 - l.position.z}.magnitude();
        std::uint8_t* slot =
            &lampGrid_[(static_cast<std::size_t>(z) * kLampCells + static_cast<std::size_t>(x)) * kMaxLamps];
        float* gap = &lampGridDistance_[static_cast<std::size_t>(slot - lampGrid_.data())];
        std::size_t n = 0;
        while (n < perCell && slot[n] != kNoLamp) ++n;
        if (n == perCell) {
          if (gap[n - 1] <= far) continue;
          --n;
        }
        for (; n > 0 && gap[n - 1] > far; --n) {
          slot[n] = slot[n - 1];
          gap[n] = gap[n - 1];
        }
        slot[n] = static_cast<std::uint8_t>(k);
        gap[n] = far;
        lampsOn_ = true;
      }
  }
  if (!lampsOn_) return;
  for (std::size_t c = 0; c < cells; ++c) {
    const std::uint8_t* slot = &lampGrid_[c * kMaxLamps];
    while (lampCount_[c] < perCell && slot[lampCount_[c]] != kNoLamp) ++lampCount_[c];
  }
  if (!lampGridTexture_) {
    glGenTextures(1, &lampGridTexture_);
    glBindTexture(GL_TEXTURE_2D, lampGridTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8UI, kLampCells * 2, kLampCells, 0, GL_RGBA_INTEGER,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  glBindTexture(GL_TEXTURE_2D, lampGridTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kLampCells * 2, kLampCells, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE,
                  lampGrid_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
}

std::uint8_t GlRenderer::lampsOver(Vec3 centre, Vec3 extent) const {
  if (!lampsOn_) return 0;
  const int x0 = std::max(0, static_cast<int>(std::floor((centre.x - extent.x - lampGridX_) / kLampCell)));
  const int x1 =
      std::min(kLampCells - 1, static_cast<int>(std::floor((centre.x + extent.x - lampGridX_) / kLampCell)));
  const int z0 = std::max(0, static_cast<int>(std::floor((centre.z - extent.z - lampGridZ_) / kLampCell)));
  const int z1 =
      std::min(kLampCells - 1, static_cast<int>(std::floor((centre.z + extent.z - lampGridZ_) / kLampCell)));
  std::uint8_t most = 0;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      most =
          std::max(most, lampCount_[static_cast<std::size_t>(z) * kLampCells + static_cast<std::size_t>(x)]);
  return most;
}

void GlRenderer::gather(const Mat4& vp, int mask, Vec3 eye, bool shadowCasters, std::vector<Batch>& opaque,
                        std::vector<Batch>& blended, float pixelsPerRadian) {
  const std::array<Vec4, 6> planes = frustumOf(vp);
  order_.clear();
  detail_.assign(items_.size(), 0);
  std::vector<std::size_t> late;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!(mask & (1 << (it.object->layer() & 31)))) continue;
    if (shadowCasters && (!it.casts || it.blended || it.flat)) continue;
    if (outside(planes, it.centre, it.radius)) continue;
    // Round meshes a few pixels across look the same with fewer facets.
    const float d2 = (it.centre - eye).sqrMagnitude();
    if (meshes_[1][static_cast<std::size_t>(it.mesh)].vao) {
      const float pixels = it.radius * pixelsPerRadian / std::max(std::sqrt(d2), 1e-3f);
      detail_[i] = pixels < kTinyBelowPixels ? 2 : pixels < kCoarseBelowPixels ? 1 : 0;
    }
    if (it.blended) {
      late.push_back(i);
      continue;
    }
    // Layers of the ground from the top down (a marking, the road, the ground under it), which the
    // camera looks down on: the top one hides the rest.
    order_.emplace_back(it.layer ? -(it.centre.y + it.extent.y) : d2, i);
  }
  // Alike meshes together, and near ones first within them, so that hidden pixels are skipped; what
  // stands on the ground before the ground's layers, which it hides where it stands. Depth alone
  // needs no look.
  auto key = [this, shadowCasters](std::size_t i) {
    const Item& it = items_[i];
    if (shadowCasters) return std::tuple(false, it.mesh, detail_[i], 0u, 0u, it.flipped, std::uint8_t{0});
    return std::tuple(it.layer, it.mesh, detail_[i], it.texture, it.reflection, it.flipped, it.lamps);
  };
  std::sort(order_.begin(), order_.end(), [&](const auto& a, const auto& b) {
    auto ka = key(a.second), kb = key(b.second);
    return ka != kb ? ka < kb : a.first < b.first;
  });
  instances_.clear();
  std::size_t last = 0;
  auto add = [&](std::vector<Batch>& out, std::size_t i) {
    const Item& it = items_[i];
    if (out.empty() || key(i) != key(last) || out.back().first + out.back().count != instances_.size())
      out.push_back(
          {it.mesh, detail_[i], it.texture, it.reflection, it.flipped, it.lamps, instances_.size(), 0});
    last = i;
    out.back().count += 1;
    instances_.push_back(it.instance);
  };
  opaque.clear();
  blended.clear();
  for (const auto& [d, i] : order_) add(opaque, i);
  for (std::size_t i : late) add(blended, i);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
}

void GlRenderer::drawBatches(std::span<const Batch> batches, bool invert, bool culling, bool depthOnly) {
  unsigned boundTexture = ~0u, boundReflection = ~0u;
  int program = -1;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (const Batch& b : batches) {
    const Mesh& m = meshes_[b.detail][static_cast<std::size_t>(b.mesh)];
    if (culling && !m.twoSided) {
      glEnable(GL_CULL_FACE);
      // Our meshes wind clockwise as the camera sees their outside; a mirror turns that round.
      glFrontFace(b.flipped != invert ? GL_CCW : GL_CW);
    } else {
      glDisable(GL_CULL_FACE);
    }
    if (!depthOnly) {
      const int features =
          (b.texture ? kTexture : 0) | (b.reflection ? kReflection : 0) | (b.lamps << kLampsShift);
      if (features != program) {
        program = features;
        use(features);
      }
      if (b.texture != boundTexture) {
        boundTexture = b.texture;
        glBindTexture(GL_TEXTURE_2D, b.texture);
      }
      if (b.reflection != boundReflection) {
        boundReflection = b.reflection;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b.reflection);
        glActiveTexture(GL_TEXTURE0);
      }
    }
    glBindVertexArray(m.vao);
    const std::size_t base = b.first * sizeof(Instance);
    for (unsigned c = 0; c < 4; ++c)
      glVertexAttribPointer(
          kModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, colour)));
    glVertexAttribPointer(kGlow, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, glow)));
    glVertexAttribPointer(kUv, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, uv)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
  }
}

void GlRenderer::drawShadowMap(Vec3 lightDir, int size, float reach, bool soft, Vec3 eye, Vec3 forward) {
  if (shadowSize_ != size) {
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
    shadowSoft_ = !soft;  // filtering set below
  }
  if (shadowSoft_ != soft) {
    // Hard shadows take one texel, soft ones blend four: the software renderer pays for each.
    shadowSoft_ = soft;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, soft ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, soft ? GL_LINEAR : GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Most of what the camera sees near it lies ahead of it.
  Vec3 centre = eye + forward * (reach * 0.6f);
  Vec3 dir = lightDir.normalized();
  Quat facing = Quat::LookRotation(dir, std::abs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
  Mat4 flip;
  flip.at(2, 2) = -1;
  Mat4 turn = flip * Mat4::TRS({}, facing, Vec3::one()).inverse();
  // Whole texels only, so that the shadows' edges hold still while the camera moves.
  Vec3 c = turn.multiplyPoint(centre);
  const float texel = 2 * reach / static_cast<float>(size);
  c.x = std::round(c.x / texel) * texel;
  c.y = std::round(c.y / texel) * texel;
  Mat4 view = Mat4::TRS({-c.x, -c.y, -(c.z + kShadowDepth / 2)}, Quat::identity(), Vec3::one()) * turn;
  Mat4 lightVp = Mat4::Orthographic(reach, 1, 0, kShadowDepth) * view;
  Mat4 toTexture = Mat4::TRS({0.5f, 0.5f, 0.5f}, Quat::identity(), {0.5f, 0.5f, 0.5f});
  shadowMatrix_ = toTexture * lightVp;

  std::vector<Batch> casters, none;
  // Every caster is as far as the shadow's reach, for its shape in the map.
  gather(lightVp, ~0, centre, true, casters, none, static_cast<float>(size) / 2);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, &lightVp.m[0][0]);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);
  // Only the faces towards the sun: a closed mesh's nearest depth is on one of them.
  drawBatches(casters, false, true, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::drawView(const Camera& cam, const Mat4& view, const Mat4& proj, int width, int height,
                          Rgba sky, bool invertCulling) {
  glViewport(0, 0, width, height);
  if (cam.clearFlags == CameraClear::Skybox || cam.clearFlags == CameraClear::SolidColor) {
    Rgba c = cam.clearFlags == CameraClear::Skybox ? sky : cam.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags == CameraClear::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  Mat4 vp = proj * view;
  Vec3 eye = view.inverse().multiplyPoint({});
  state_.viewProjection = vp;
  state_.eye = eye;
  state_.viewport = {static_cast<float>(width), static_cast<float>(height)};
  ++stamp_;
  std::vector<Batch> opaque, blended;
  // Pixels across per unit of size over distance, from the lens's vertical scale.
  gather(vp, cam.cullingMask, eye, false, opaque, blended,
         std::abs(proj.at(1, 1)) * static_cast<float>(height) / 2);
  // Blending costs the software renderer a read of every pixel it draws: only for what needs it.
  glDisable(GL_BLEND);
  drawBatches(opaque, invertCulling, true, false);
  glEnable(GL_BLEND);
  drawBatches(blended, invertCulling, true, false);
  glDisable(GL_CULL_FACE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  use(0);
  // Marks on the road lie flat along their points; particles face the camera.
  Vec3 right = view.inverse().multiplyVector({1, 0, 0}).normalized();
  Vec3 up = view.inverse().multiplyVector({0, 1, 0}).normalized();
  std::vector<Vec3> tris;
  for (TrailRenderer* trail : scene_->findObjectsOfType<TrailRenderer>()) {
    if (!trail->isActiveAndEnabled() || !(cam.cullingMask & (1 << (trail->gameObject().layer() & 31))))
      continue;
    const auto& pts = trail->points();
    tris.clear();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      Vec3 a = pts[i].position, b = pts[i + 1].position;
      Vec3 side = Vec3::Cross(b - a, Vec3::up()).normalized();
      Vec3 sa = side * (trail->widthAt(static_cast<int>(i)) * 0.5f);
      Vec3 sb = side * (trail->widthAt(static_cast<int>(i + 1)) * 0.5f);
      for (Vec3 p : {a - sa, a + sa, b + sb, a - sa, b + sb, b - sb}) tris.push_back(p);
    }
    Rgba c = trail->material ? trail->material->color() : Rgba{0.1f, 0.1f, 0.1f, 1};
    drawStrip(tris, c);
  }
  for (ParticleSystem* ps : scene_->findObjectsOfType<ParticleSystem>()) {
    if (!ps->isActiveAndEnabled() || !(cam.cullingMask & (1 << (ps->gameObject().layer() & 31)))) continue;
    tris.clear();
    for (const ParticleSystem::Particle& p : ps->particles()) {
      Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f), o = p.position;
      for (Vec3 q : {o - r - u, o + r - u, o + r + u, o - r - u, o + r + u, o - r + u}) tris.push_back(q);
    }
    Rgba c = ps->startColor;
    if (ps->material) {
      Rgba m = ps->material->color();
      c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
    }
    drawStrip(tris, c);
  }
}

void GlRenderer::drawStrip(std::span<const Vec3> positions, Rgba colour) {
  if (positions.empty()) return;
  std::vector<Vertex> v;
  v.reserve(positions.size());
  for (Vec3 p : positions) v.push_back({p, Vec3::up(), {}});
  glBindVertexArray(stream_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STREAM_DRAW);
  // The stream has no instances: what an instance carries comes from the attributes' constant values.
  for (unsigned c = 0; c < 4; ++c)
    glVertexAttrib4f(kModel + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                     c == 3 ? 1.0f : 0.0f);
  glVertexAttrib4f(kColour, colour.r, colour.g, colour.b, colour.a);
  glVertexAttrib3f(kGlow, 0, 0, 0);
  glVertexAttrib4f(kUv, 1, 1, 0, 0);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(v.size()));
}

}  // namespace bus::engine
