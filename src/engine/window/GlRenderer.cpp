#include "engine/window/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace bus::engine {

namespace {

// Lamps beyond this many per draw are left out, nearest first; the settings' pixel light count
// lowers it further.
constexpr int kMaxLamps = 8;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 mvp;
uniform mat4 model;
uniform vec4 uvTransform;  // scale, then offset
out vec3 worldNormal;
out vec3 worldPosition;
out vec2 texCoord;
void main() {
  worldNormal = mat3(model) * normal;
  texCoord = uv * uvTransform.xy + uvTransform.zw;
  worldPosition = (model * vec4(position, 1.0)).xyz;
  gl_Position = mvp * vec4(position, 1.0);
})";

const char* kFragment = R"(#version 330 core
const int kMaxLamps = 8;  // as in the code that fills the arrays
// Lights carry no cone angle, so every spot shares one: full inside 25 degrees, gone past 35.
const float kSpotInner = 0.906;
const float kSpotOuter = 0.819;
in vec3 worldNormal;
in vec3 worldPosition;
in vec2 texCoord;
uniform vec4 color;
uniform int useTexture;
uniform sampler2D mainTexture;
uniform int useReflection;
uniform sampler2D reflection;
uniform vec2 viewportSize;
uniform int fogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 fogColor;
uniform vec3 fogParams;  // density, start, end
uniform vec3 emission;
uniform vec3 lightDir;
uniform float lightIntensity;
uniform vec3 ambient;
uniform vec3 viewPosition;
uniform int lampCount;
uniform vec3 lampPosition[kMaxLamps];
uniform vec3 lampColor[kMaxLamps];
uniform vec3 lampDirection[kMaxLamps];
uniform float lampRange[kMaxLamps];
uniform int lampSpot[kMaxLamps];
out vec4 fragColor;
void main() {
  vec3 n = normalize(worldNormal);
  // Faces are drawn from both sides, so they are lit on the side the camera sees.
  if (dot(n, viewPosition - worldPosition) < 0.0) n = -n;
  vec3 light = ambient + vec3(max(dot(n, -lightDir), 0.0) * lightIntensity);
  for (int i = 0; i < lampCount; ++i) {
    vec3 toLamp = lampPosition[i] - worldPosition;
    float d = length(toLamp);
    vec3 l = toLamp / max(d, 1e-4);
    float falloff = clamp(1.0 - d / lampRange[i], 0.0, 1.0);
    float cone = lampSpot[i] != 0 ? smoothstep(kSpotOuter, kSpotInner, dot(-l, lampDirection[i])) : 1.0;
    light += lampColor[i] * (max(dot(n, l), 0.0) * falloff * falloff * cone);
  }
  vec4 base = color;
  if (useTexture != 0) base *= texture(mainTexture, texCoord);
  // A mirror's camera shares the viewer's projection, so its picture lines up with the screen.
  if (useReflection != 0) base.rgb *= texture(reflection, gl_FragCoord.xy / viewportSize).rgb;
  vec3 lit = base.rgb * light + emission;
  if (fogMode != 0) {
    float d = length(viewPosition - worldPosition);
    float f = fogMode == 1 ? (fogParams.z - d) / max(fogParams.z - fogParams.y, 1e-4)
            : fogMode == 2 ? exp(-fogParams.x * d)
                           : exp(-(fogParams.x * d) * (fogParams.x * d));
    lit = mix(fogColor, lit, clamp(f, 0.0, 1.0));
  }
  fragColor = vec4(lit, base.a);
})";

// The drive model lights its tail lamps at an "_Intensity" of 0.1: that adds their colour once more.
constexpr float kGlowPerIntensity = 10;

/// Radius of each primitive's bounding sphere before scaling, by PrimitiveMesh.
constexpr float kMeshRadius[] = {0, 0.87f, 0.5f, 1.12f, 1.0f, 7.08f, 0.71f};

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

float largestScale(const Mat4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) s = std::max(s, Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}.magnitude());
  return s;
}

unsigned compile(GLenum kind, const char* source) {
  unsigned s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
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
std::vector<Vertex> sphere(float stretch) {
  std::vector<Vertex> v;
  const int rings = 12, segments = 16;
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
      for (const Vertex& x : {a, b, c, a, c, d}) v.push_back(x);
    }
  return v;
}

std::vector<Vertex> cylinder() {
  std::vector<Vertex> v;
  const int segments = 16;
  for (int s = 0; s < segments; ++s) {
    float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
    Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
    Vec3 n0 = p0.normalized(), n1 = p1.normalized();
    Vec3 up{0, 1, 0}, down{0, -1, 0};
    float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
    for (const Vertex& x :
         {Vertex{p0 + down, n0, {u0, 1}}, Vertex{p1 + down, n1, {u1, 1}}, Vertex{p1 + up, n1, {u1, 0}},
          Vertex{p0 + down, n0, {u0, 1}}, Vertex{p1 + up, n1, {u1, 0}}, Vertex{p0 + up, n0, {u0, 0}}})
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

std::vector<Vertex> verticesOf(PrimitiveMesh kind) {
  switch (kind) {
    case PrimitiveMesh::Cube:
      return cube();
    case PrimitiveMesh::Sphere:
      return sphere(0);
    case PrimitiveMesh::Capsule:
      return sphere(0.5f);
    case PrimitiveMesh::Cylinder:
      return cylinder();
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

}  // namespace

GlRenderer::GlRenderer() {
  program_ = glCreateProgram();
  unsigned vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  uniforms_ = {at("mvp"),         at("model"),          at("color"),       at("emission"),
               at("lightDir"),    at("lightIntensity"), at("ambient"),     at("viewPosition"),
               at("lampCount"),   at("lampPosition"),   at("lampColor"),   at("lampDirection"),
               at("lampRange"),   at("lampSpot"),       at("uvTransform"), at("useTexture"),
               at("mainTexture"), at("useReflection"),  at("reflection"),  at("viewportSize"),
               at("fogMode"),     at("fogColor"),       at("fogParams")};
  glUseProgram(program_);
  glUniform1i(uniforms_.mainTexture, 0);
  glUniform1i(uniforms_.reflection, 1);
  glUseProgram(0);
  for (int k = 1; k < static_cast<int>(meshes_.size()); ++k) build(static_cast<PrimitiveMesh>(k));
  glGenVertexArrays(1, &stream_.vao);
  glGenBuffers(1, &stream_.vbo);
  glBindVertexArray(stream_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(Vec3)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(Vec3)));
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (Mesh& m : meshes_) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  }
  if (stream_.vbo) glDeleteBuffers(1, &stream_.vbo);
  if (stream_.vao) glDeleteVertexArrays(1, &stream_.vao);
  for (auto& [key, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
  }
  if (program_) glDeleteProgram(program_);
}

void GlRenderer::build(PrimitiveMesh kind) {
  std::vector<Vertex> v = verticesOf(kind);
  Mesh& m = meshes_[static_cast<std::size_t>(kind)];
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(Vec3)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(Vec3)));
  m.vertices = static_cast<int>(v.size());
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
  glDisable(GL_CULL_FACE);  // a left-handed world seen through right-handed clip space winds both ways
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  Vec3 lightDir{0.3f, -1, 0.4f};
  float lightIntensity = 0.8f;
  bool sun = false;
  std::vector<Lamp> lamps;
  for (Light* l : scene.findObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled()) continue;
    if (l->type == LightType::Directional) {
      if (!sun) {
        lightDir = l->transform().forward();
        lightIntensity = l->intensity;
        sun = true;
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
  const std::size_t lampSlots = static_cast<std::size_t>(std::clamp(settings.pixelLightCount, 0, kMaxLamps));
  Rgba amb = settings.ambientLight * settings.ambientIntensity;
  // "_Blend" is 1 by day and 0 at night; a scene without a skybox has a day sky.
  float blend = settings.skybox ? Clamp01(settings.skybox->getFloat("_Blend")) : 1.0f;
  Rgba sky = Rgba::Lerp({0.02f, 0.03f, 0.08f, 1}, {0.45f, 0.65f, 0.9f, 1}, blend);

  // Targets first: a material may sample one this frame.
  for (const CameraView& v : requested) targetOf(v.target);

  items_.clear();
  std::vector<std::pair<float, const Lamp*>> near;
  for (MeshRenderer* r : scene.findObjectsOfType<MeshRenderer>()) {
    if (r->mesh == PrimitiveMesh::None || !r->isActiveAndEnabled()) continue;
    const Mesh& m = meshes_[static_cast<std::size_t>(r->mesh)];
    if (!m.vao) continue;
    const GameObject& o = r->gameObject();
    Mat4 model = motion_.offsetOf(o) * o.transform().localToWorldMatrix();
    auto mat = r->sharedMaterial();
    Rgba c = mat ? mat->color() : Rgba{0.8f, 0.8f, 0.8f, 1};
    Item item{};
    item.object = &o;
    item.mesh = &m;
    item.model = model;
    item.colour = c;
    item.glow = glowOf(mat.get(), c);
    if (mat) {
      if (auto it = mat->colors.find("_TintColor"); it != mat->colors.end())
        item.colour = {c.r * it->second.r, c.g * it->second.g, c.b * it->second.b, c.a * it->second.a};
      item.texture = textureOf(mat->getTexture("_MainTex"));
      Vec2 scale = mat->getTextureScale("_MainTex"), offset = mat->getTextureOffset("_MainTex");
      item.uv = {scale.x, scale.y, offset.x, offset.y};
      // A camera's picture keeps its bottom row first, unlike a picture file.
      if (auto main = mat->getTexture("_MainTex"); main && targets_.contains(main.get()))
        item.uv = {scale.x, -scale.y, offset.x, 1 - offset.y};
      item.reflection = textureOf(mat->getTexture("_ReflectionTex"));
    }
    Vec3 centre = model.multiplyPoint({});
    float radius = kMeshRadius[static_cast<std::size_t>(r->mesh)] * largestScale(model);
    near.clear();
    for (const Lamp& l : lamps) {
      float gap = (l.position - centre).magnitude() - radius;
      if (gap < l.range) near.emplace_back(std::max(0.0f, gap), &l);
    }
    std::size_t keep = std::min(near.size(), lampSlots);
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(keep), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keep; ++i) item.lamps[i] = near[i].second;
    item.lampCount = keep;
    items_.push_back(std::move(item));
  }

  glUseProgram(program_);
  glUniform3f(uniforms_.lightDir, lightDir.x, lightDir.y, lightDir.z);
  glUniform1f(uniforms_.lightIntensity, lightIntensity);
  glUniform3f(uniforms_.ambient, amb.r, amb.g, amb.b);
  int fogMode = !settings.fog                              ? 0
                : settings.fogMode == FogMode::Linear      ? 1
                : settings.fogMode == FogMode::Exponential ? 2
                                                           : 3;
  glUniform1i(uniforms_.fogMode, fogMode);
  glUniform3f(uniforms_.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  glUniform3f(uniforms_.fogParams, settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance);

  std::vector<Camera*> cameras = scene.findObjectsOfType<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // Views into textures: those asked for, as they stood then, and enabled cameras with a target.
  auto intoTarget = [&](const Camera& cam, const Mat4& view, const Mat4& proj,
                        const std::shared_ptr<Texture>& t) {
    Target* g = targetOf(t);
    if (!g) return;
    glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
    drawView(cam, view, proj, g->width, g->height, sky);
  };
  for (const CameraView& v : requested)
    if (const Camera* cam = v.camera.get()) intoTarget(*cam, v.worldToCamera, v.projection, v.target);
  for (Camera* cam : cameras)
    if (cam->targetTexture && cam->isActiveAndEnabled())
      intoTarget(*cam, cam->worldToCameraMatrix(), cam->projectionMatrix(), cam->targetTexture);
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
             height, sky);
  }
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  pictures_.dropUnused();
  dropTargets();
}

void GlRenderer::drawView(const Camera& cam, const Mat4& view, const Mat4& proj, int width, int height,
                          Rgba sky) {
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
  glUniform3f(uniforms_.viewPosition, eye.x, eye.y, eye.z);
  glUniform2f(uniforms_.viewportSize, static_cast<float>(width), static_cast<float>(height));
  unsigned boundTexture = ~0u, boundReflection = ~0u;
  for (const Item& item : items_) {
    if (!(cam.cullingMask & (1 << (item.object->layer() & 31)))) continue;
    Mat4 mvp = vp * item.model;
    glUniformMatrix4fv(uniforms_.mvp, 1, GL_FALSE, &mvp.m[0][0]);
    glUniformMatrix4fv(uniforms_.model, 1, GL_FALSE, &item.model.m[0][0]);
    glUniform4f(uniforms_.color, item.colour.r, item.colour.g, item.colour.b, item.colour.a);
    glUniform3f(uniforms_.emission, item.glow.x, item.glow.y, item.glow.z);
    glUniform4f(uniforms_.uvTransform, item.uv[0], item.uv[1], item.uv[2], item.uv[3]);
    if (item.texture != boundTexture) {
      boundTexture = item.texture;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, item.texture);
      glUniform1i(uniforms_.useTexture, item.texture ? 1 : 0);
    }
    if (item.reflection != boundReflection) {
      boundReflection = item.reflection;
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, item.reflection);
      glActiveTexture(GL_TEXTURE0);
      glUniform1i(uniforms_.useReflection, item.reflection ? 1 : 0);
    }
    setLamps({item.lamps.data(), item.lampCount});
    glBindVertexArray(item.mesh->vao);
    glDrawArrays(GL_TRIANGLES, 0, item.mesh->vertices);
  }
  glUniform1i(uniforms_.useTexture, 0);
  glUniform1i(uniforms_.useReflection, 0);
  setLamps({});
  glUniform3f(uniforms_.emission, 0, 0, 0);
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
    drawStrip(tris, c, vp);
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
    drawStrip(tris, c, vp);
  }
}

void GlRenderer::drawStrip(std::span<const Vec3> positions, Rgba colour, const Mat4& vp) {
  if (positions.empty()) return;
  std::vector<Vertex> v;
  v.reserve(positions.size());
  for (Vec3 p : positions) v.push_back({p, Vec3::up(), {}});
  glBindVertexArray(stream_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STREAM_DRAW);
  Mat4 identity;
  glUniformMatrix4fv(uniforms_.mvp, 1, GL_FALSE, &vp.m[0][0]);
  glUniformMatrix4fv(uniforms_.model, 1, GL_FALSE, &identity.m[0][0]);
  glUniform4f(uniforms_.color, colour.r, colour.g, colour.b, colour.a);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(v.size()));
}

void GlRenderer::setLamps(std::span<const Lamp* const> lamps) {
  std::array<float, 3 * kMaxLamps> position{}, colour{}, direction{};
  std::array<float, kMaxLamps> range{};
  std::array<int, kMaxLamps> spot{};
  int n = static_cast<int>(std::min<std::size_t>(lamps.size(), kMaxLamps));
  for (int i = 0; i < n; ++i) {
    const Lamp& l = *lamps[static_cast<std::size_t>(i)];
    auto put = [i](std::array<float, 3 * kMaxLamps>& a, Vec3 v) {
      std::size_t k = static_cast<std::size_t>(3 * i);
      a[k] = v.x, a[k + 1] = v.y, a[k + 2] = v.z;
    };
    put(position, l.position);
    put(colour, l.colour);
    put(direction, l.direction);
    range[static_cast<std::size_t>(i)] = l.range;
    spot[static_cast<std::size_t>(i)] = l.spot ? 1 : 0;
  }
  glUniform1i(uniforms_.lampCount, n);
  if (n == 0) return;
  glUniform3fv(uniforms_.lampPosition, n, position.data());
  glUniform3fv(uniforms_.lampColor, n, colour.data());
  glUniform3fv(uniforms_.lampDirection, n, direction.data());
  glUniform1fv(uniforms_.lampRange, n, range.data());
  glUniform1iv(uniforms_.lampSpot, n, spot.data());
}

}  // namespace bus::engine
