#include "engine/window/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace bus::engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 mvp;
uniform mat4 model;
out vec3 worldNormal;
void main() {
  worldNormal = mat3(model) * normal;
  gl_Position = mvp * vec4(position, 1.0);
})";

const char* kFragment = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 lightDir;
uniform float lightIntensity;
uniform vec3 ambient;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(worldNormal), -lightDir), 0.0) * lightIntensity;
  fragColor = vec4(color.rgb * (ambient + vec3(diffuse)), color.a);
})";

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
    for (const Vertex& x : {Vertex{p0 + down, n0}, Vertex{p1 + down, n1}, Vertex{p1 + up, n1}, Vertex{p0 + down, n0},
                            Vertex{p1 + up, n1}, Vertex{p0 + up, n0}})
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
    case PrimitiveMesh::Cube: return cube();
    case PrimitiveMesh::Sphere: return sphere(0);
    case PrimitiveMesh::Capsule: return sphere(0.5f);
    case PrimitiveMesh::Cylinder: return cylinder();
    case PrimitiveMesh::Plane: return plane(5);  // a plane is 10 m across, as scenes expect
    case PrimitiveMesh::Quad: {
      std::vector<Vertex> v;
      quad(v, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0});
      return v;
    }
    case PrimitiveMesh::None: break;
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

void GlRenderer::draw(Scene& scene, const RenderSettings& settings, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0.05f, 0.05f, 0.08f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // a left-handed world seen through right-handed clip space winds both ways
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  Vec3 lightDir{0.3f, -1, 0.4f};
  float lightIntensity = 0.8f;
  for (Light* l : scene.findObjectsOfType<Light>())
    if (l->type == LightType::Directional) {
      lightDir = l->transform().forward();
      lightIntensity = l->intensity;
      break;
    }
  Rgba amb = settings.ambientLight * settings.ambientIntensity;
  float blend = settings.skybox ? Clamp01(settings.skybox->getFloat("_Blend")) : 0.0f;
  Rgba sky = Rgba::Lerp({0.45f, 0.65f, 0.9f, 1}, {0.02f, 0.03f, 0.08f, 1}, blend);

  std::vector<Camera*> cameras = scene.findObjectsOfType<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  std::vector<MeshRenderer*> renderers = scene.findObjectsOfType<MeshRenderer>();
  glUseProgram(program_);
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
    Mat4 proj = cam->orthographic ? Mat4::Orthographic(cam->orthographicSize, aspect, cam->nearClipPlane, cam->farClipPlane)
                                  : Mat4::Perspective(cam->fieldOfView, aspect, cam->nearClipPlane, cam->farClipPlane);
    Mat4 vp = proj * cam->worldToCameraMatrix();
    for (MeshRenderer* r : renderers) {
      const GameObject& o = r->gameObject();
      if (r->mesh == PrimitiveMesh::None || !(cam->cullingMask & (1 << (o.layer() & 31)))) continue;
      const Mesh& m = meshes_[static_cast<std::size_t>(r->mesh)];
      if (!m.vao) continue;
      Mat4 model = o.transform().localToWorldMatrix();
      Mat4 mvp = vp * model;
      auto mat = r->sharedMaterial();
      Rgba c = mat ? mat->color() : Rgba{0.8f, 0.8f, 0.8f, 1};
      glUniformMatrix4fv(glGetUniformLocation(program_, "mvp"), 1, GL_FALSE, &mvp.m[0][0]);
      glUniformMatrix4fv(glGetUniformLocation(program_, "model"), 1, GL_FALSE, &model.m[0][0]);
      glUniform4f(glGetUniformLocation(program_, "color"), c.r, c.g, c.b, c.a);
      glUniform3f(glGetUniformLocation(program_, "lightDir"), lightDir.x, lightDir.y, lightDir.z);
      glUniform1f(glGetUniformLocation(program_, "lightIntensity"), lightIntensity);
      glUniform3f(glGetUniformLocation(program_, "ambient"), amb.r, amb.g, amb.b);
      glBindVertexArray(m.vao);
      glDrawArrays(GL_TRIANGLES, 0, m.vertices);
    }
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace bus::engine
