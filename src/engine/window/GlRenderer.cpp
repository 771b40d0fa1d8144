#include "engine/window/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace bus::engine {

namespace {

// Lamps beyond this many per draw are left out, nearest first; the settings' pixel light count
// lowers it further.
constexpr int kMaxLamps = 8;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 mvp;
uniform mat4 model;
out vec3 worldNormal;
out vec3 worldPosition;
void main() {
  worldNormal = mat3(model) * normal;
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
uniform vec4 color;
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
  fragColor = vec4(color.rgb * light + emission, color.a);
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
};

void quad(std::vector<Vertex>& out, Vec3 o, Vec3 u, Vec3 v) {
  Vec3 n = Vec3::Cross(u, v).normalized();
  Vec3 a = o, b = o + u, c = o + u + v, d = o + v;
  for (Vec3 p : {a, b, c, a, c, d}) out.push_back({p, n});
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
    return Vertex{p, n};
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
    for (const Vertex& x : {Vertex{p0 + down, n0}, Vertex{p1 + down, n1}, Vertex{p1 + up, n1},
                            Vertex{p0 + down, n0}, Vertex{p1 + up, n1}, Vertex{p0 + up, n0}})
      v.push_back(x);
    for (const Vertex& x : {Vertex{up, up}, Vertex{p1 + up, up}, Vertex{p0 + up, up}, Vertex{down, down},
                            Vertex{p0 + down, down}, Vertex{p1 + down, down}})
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
  uniforms_ = {at("mvp"),       at("model"),          at("color"),     at("emission"),
               at("lightDir"),  at("lightIntensity"), at("ambient"),   at("viewPosition"),
               at("lampCount"), at("lampPosition"),   at("lampColor"), at("lampDirection"),
               at("lampRange"), at("lampSpot")};
  for (int k = 1; k < static_cast<int>(meshes_.size()); ++k) build(static_cast<PrimitiveMesh>(k));
}

GlRenderer::~GlRenderer() {
  for (Mesh& m : meshes_) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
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
  m.vertices = static_cast<int>(v.size());
  glBindVertexArray(0);
}

void GlRenderer::draw(Runtime& runtime, int width, int height) {
  Scene& scene = runtime.scene();
  const RenderSettings& settings = runtime.rendering();
  motion_.update(scene, runtime.physicsStepsLastFrame(), runtime.physicsStepFraction(),
                 runtime.time().fixedDeltaTime);
  glViewport(0, 0, width, height);
  glClearColor(0.05f, 0.05f, 0.08f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // a left-handed world seen through right-handed clip space winds both ways
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  Vec3 lightDir{0.3f, -1, 0.4f};
  float lightIntensity = 0.8f;
  bool sun = false;
  std::vector<Lamp> lamps;
  for (Light* l : scene.findObjectsOfType<Light>()) {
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
  float blend = settings.skybox ? Clamp01(settings.skybox->getFloat("_Blend")) : 0.0f;
  Rgba sky = Rgba::Lerp({0.45f, 0.65f, 0.9f, 1}, {0.02f, 0.03f, 0.08f, 1}, blend);

  // What each mesh needs is the same through every camera, so it is worked out once.
  struct Item {
    const GameObject* object;
    const Mesh* mesh;
    Mat4 model;
    Rgba colour;
    Vec3 glow;
    std::array<const Lamp*, kMaxLamps> lamps{};
    std::size_t lampCount = 0;
  };
  std::vector<Item> items;
  std::vector<std::pair<float, const Lamp*>> near;
  for (MeshRenderer* r : scene.findObjectsOfType<MeshRenderer>()) {
    if (r->mesh == PrimitiveMesh::None) continue;
    const Mesh& m = meshes_[static_cast<std::size_t>(r->mesh)];
    if (!m.vao) continue;
    const GameObject& o = r->gameObject();
    Mat4 model = motion_.offsetOf(o) * o.transform().localToWorldMatrix();
    auto mat = r->sharedMaterial();
    Rgba c = mat ? mat->color() : Rgba{0.8f, 0.8f, 0.8f, 1};
    Item item{&o, &m, model, c, glowOf(mat.get(), c), {}, 0};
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
    items.push_back(std::move(item));
  }

  std::vector<Camera*> cameras = scene.findObjectsOfType<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  glUseProgram(program_);
  glUniform3f(uniforms_.lightDir, lightDir.x, lightDir.y, lightDir.z);
  glUniform1f(uniforms_.lightIntensity, lightIntensity);
  glUniform3f(uniforms_.ambient, amb.r, amb.g, amb.b);
  for (Camera* cam : cameras) {
    if (cam->targetTexture) continue;  // render textures are drawn by their owners on request
    if (cam->clearFlags == CameraClear::Skybox || cam->clearFlags == CameraClear::SolidColor) {
      Rgba c = cam->clearFlags == CameraClear::Skybox ? sky : cam->backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam->clearFlags == CameraClear::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : cam->aspect;
    // The window's shape wins over the lens's aspect, but a projection the game set (a mirror's
    // oblique one) is drawn as set.
    Mat4 proj = cam->projectionMatrix(aspect);
    const Mat4& carried = motion_.offsetOf(*cam);
    Mat4 vp = proj * cam->worldToCameraMatrix() * carried.inverse();
    Vec3 eye = carried.multiplyPoint(cam->transform().position());
    glUniform3f(uniforms_.viewPosition, eye.x, eye.y, eye.z);
    for (const Item& item : items) {
      if (!(cam->cullingMask & (1 << (item.object->layer() & 31)))) continue;
      Mat4 mvp = vp * item.model;
      glUniformMatrix4fv(uniforms_.mvp, 1, GL_FALSE, &mvp.m[0][0]);
      glUniformMatrix4fv(uniforms_.model, 1, GL_FALSE, &item.model.m[0][0]);
      glUniform4f(uniforms_.color, item.colour.r, item.colour.g, item.colour.b, item.colour.a);
      glUniform3f(uniforms_.emission, item.glow.x, item.glow.y, item.glow.z);
      setLamps({item.lamps.data(), item.lampCount});
      glBindVertexArray(item.mesh->vao);
      glDrawArrays(GL_TRIANGLES, 0, item.mesh->vertices);
    }
  }
  glBindVertexArray(0);
  glUseProgram(0);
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
