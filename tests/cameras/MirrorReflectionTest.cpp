/*
 * Tests a planar mirror, first its matrix and plane maths alone, then whole scenes. When a frame
 * is drawn, the mirror makes a hidden camera for the viewing camera, renders the reflected world
 * into a texture and puts that into its own copy of the material. The scene tests step a rig
 * holding a viewer and a mirror, then look at the hidden cameras, the texture and the render
 * settings left behind. They also cover several viewers or mirrors, resizing, switching off, and
 * mirrors that lack something they need.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cameras/MirrorReflection.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"
#include "support/TestScene.h"

namespace bus {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The plane holds a normal and an offset, so with a unit normal this is the signed distance of p,
// positive on the side the normal points to. For (0, 1, 0, -0.07) a point at height 3 gives 2.93.
float planeAt(Vec4 plane, Vec3 p) { return Vec4::Dot(plane, Vec4(p, 1)); }

TEST(MirrorMaths, ReflectionMatrixMirrorsPointsThroughThePlane) {
  Mat4 r = Mat4::zero();
  // This is the plane y = 0.07, so height 3 goes to 2 × 0.07 - 3 = -2.86 while x and z stay.
  MirrorReflection::CalculateReflectionMatrix(r, {0, 1, 0, -0.07f});
  expectNear(r.multiplyPoint3x4({2, 3, 5}), {2, -2.86f, 5});
  EXPECT_EQ(r.getRow(3), Vec4(0, 0, 0, 1)) << "filled from the zero matrix";

  // A fixed seed gives the same planes and points on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-5, 5);
  for (int i = 0; i < 20; ++i) {
    Vec3 n = Vec3(u(rng), u(rng), u(rng)).normalized();
    Vec4 plane{n, u(rng)};
    MirrorReflection::CalculateReflectionMatrix(r, plane);
    Vec3 x{u(rng), u(rng), u(rng)};
    Vec3 y = r.multiplyPoint3x4(x);
    EXPECT_NEAR(planeAt(plane, y), -planeAt(plane, x), 1e-4) << "far side, same distance";
    // A zero cross product means the point moved along the normal, with no sideways slip.
    EXPECT_NEAR(Vec3::Cross(y - x, n).magnitude(), 0, 1e-4) << "straight through the plane";
    // Reflecting twice must bring back the first point.
    expectNear(r.multiplyPoint3x4(y), x);
  }
}

TEST(MirrorMaths, CameraSpacePlaneHoldsThePushedMirrorPlane) {
  test::TestScene t;
  GameObject& o = t.object("Cam");
  Camera& cam = o.addComponent<Camera>();
  auto& mirror = t.object("Mirror").addComponent<MirrorReflection>();
  // Looking along +z from the origin, camera space is the world with z flipped.
  EXPECT_EQ(mirror.CameraSpacePlane(cam, {0, 0, 0}, {0, 1, 0}, 1), Vec4(0, 1, 0, -0.07f));
  // The sign negates all four numbers, the offset included. It is still the plane y = 0.07, now
  // facing down.
  EXPECT_EQ(mirror.CameraSpacePlane(cam, {0, 0, 0}, {0, 1, 0}, -1), Vec4(0, -1, 0, 0.07f));

  o.transform().setPosition({1, 2, 3});
  o.transform().setEulerAngles({20, 70, 10});
  Vec3 pos{0.5f, -1, 2}, n = Vec3(1, 2, -0.5f).normalized();
  Vec4 c = mirror.CameraSpacePlane(cam, pos, n, 1);
  Mat4 view = cam.worldToCameraMatrix();
  // Lies in the plane, being at right angles to the normal. A second point along it catches a
  // wrong tilt that one point would miss. It needs a normal that is not parallel to z.
  Vec3 along = Vec3::Cross(n, {0, 0, 1}).normalized();
  for (Vec3 onPlane : {pos + n * 0.07f, pos + n * 0.07f + along * 3})
    EXPECT_NEAR(planeAt(c, view.multiplyPoint3x4(onPlane)), 0, 1e-4);
  EXPECT_NEAR(planeAt(c, view.multiplyPoint3x4(pos + n * 1.07f)), 1, 1e-4) << "unit normal, facing n";
}

/// A horizontal mirror at the origin, seen by a camera above and behind it.
struct MirrorRig {
  test::TestScene t;
  std::shared_ptr<Material> glass = std::make_shared<Material>();
  GameObject* viewerObject = nullptr;
  Camera* viewer = nullptr;
  GameObject* mirrorObject = nullptr;
  MirrorReflection* mirror = nullptr;
  MeshRenderer* renderer = nullptr;

  MirrorRig() {
    glass->name = "Glass";
    // The slot has to exist, even if empty: a mirror fills only materials that have it.
    glass->setTexture("_ReflectionTex", nullptr);
    viewerObject = &t.object("Viewer");
    viewerObject->transform().setPosition({0, 3, -6});
    viewerObject->transform().lookAt({0, 0, 0});
    viewer = &viewerObject->addComponent<Camera>();
    mirrorObject = &addMirror("Mirror", {0, 0, 0});
    mirror = mirrorObject->getComponent<MirrorReflection>();
    renderer = mirrorObject->getComponent<MeshRenderer>();
  }
  // Every mirror made here starts with the same glass material, so a mirror writing into the
  // shared one would show up in the others.
  GameObject& addMirror(const char* name, Vec3 at) {
    GameObject& o = t.object(name);
    o.transform().setPosition(at);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = PrimitiveMesh::Plane;
    r.sharedMaterials = {glass};
    o.addComponent<MirrorReflection>();
    return o;
  }
  // Must match the name the mirror gives its hidden camera, built from the ids of the mirror and
  // of the viewing camera.
  std::string cameraName(const MirrorReflection& m, const Camera& c) const {
    return "Mirror Refl Camera id" + std::to_string(m.instanceId()) + " for " +
           std::to_string(c.instanceId());
  }
  // The map is keyed by the viewing camera's id, not the hidden one's. Gives null when the mirror
  // has made no camera for c.
  Camera* reflectionOf(const MirrorReflection& m, const Camera& c) const {
    auto it = m.m_ReflectionCameras.find(c.instanceId());
    return it == m.m_ReflectionCameras.end() ? nullptr : it->second.get();
  }
};

// The rig is kept apart from the fixture so that a test can also build several rigs itself, one
// for each case.
struct MirrorScene : ::testing::Test, MirrorRig {};

TEST_F(MirrorScene, RendersOnceAFrameIntoItsOwnTexture) {
  // A value to recognise after the frame: rendering the reflection must hand the light count back
  // unchanged.
  t.runtime().rendering().pixelLightCount = 3;
  t.step();
  const auto& tex = mirror->m_ReflectionTexture;
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->name, "__MirrorReflection" + std::to_string(mirror->instanceId()));
  EXPECT_EQ(tex->width, 256);
  EXPECT_EQ(tex->height, 256);
  EXPECT_EQ(tex->depthBits, 16);
  EXPECT_TRUE(tex->isPowerOfTwo);

  GameObject* o = t.scene().find(cameraName(*mirror, *viewer));
  ASSERT_NE(o, nullptr);
  Camera* r = o->getComponent<Camera>();
  EXPECT_EQ(r, reflectionOf(*mirror, *viewer));
  // Being disabled, the hidden camera draws just when the mirror asks, so its request count equals
  // the number of frames.
  EXPECT_FALSE(r->enabled());
  EXPECT_NE(o->getComponent<Skybox>(), nullptr);
  EXPECT_EQ(r->targetTexture, tex);
  EXPECT_EQ(r->renderRequests, 1);
  t.step(2);
  EXPECT_EQ(r->renderRequests, 3);
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);

  EXPECT_EQ(renderer->sharedMaterial()->getTexture("_ReflectionTex"), tex);
  EXPECT_EQ(glass->getTexture("_ReflectionTex"), nullptr) << "the shared material stays as it was";
  // 16 is 1 << 4, so this mask leaves out layer 4 and keeps every other one.
  EXPECT_EQ(r->cullingMask, ~16);
  EXPECT_FALSE(mirror->insideRendering());
  const RenderSettings& rs = t.runtime().rendering();
  EXPECT_EQ(rs.pixelLightCount, 3);
  EXPECT_FALSE(rs.invertCulling);
  // The object stands at the viewer's own place; the mirroring is in the camera's view matrix, not
  // in its transform.
  expectNear(o->transform().position(), viewerObject->transform().position());
  EXPECT_FALSE(viewer->hasCustomProjection());
}

TEST_F(MirrorScene, ReflectedViewAndObliqueNearPlaneLieInTheMirror) {
  viewerObject->transform().setEulerAngles({30, 20, 5});
  // The rotation has to be set first, since forward depends on it. Stepping 6 back along it keeps
  // the origin in the middle of the view.
  viewerObject->transform().setPosition(Vec3(0, 0, 0) - viewerObject->transform().forward() * 6);
  viewer->fieldOfView = 50;
  t.step();
  Camera* r = reflectionOf(*mirror, *viewer);
  ASSERT_NE(r, nullptr);
  Vec3 angles = r->transform().eulerAngles();
  EXPECT_NEAR(DeltaAngle(0, angles.x), 0, 1e-3) << "level";
  EXPECT_NEAR(DeltaAngle(20, angles.y), 0, 1e-3);
  EXPECT_NEAR(DeltaAngle(5, angles.z), 0, 1e-3);
  EXPECT_FLOAT_EQ(r->fieldOfView, 50);

  // The view is the viewer's, of the world mirrored in y = 0.07.
  Mat4 view = r->worldToCameraMatrix();
  Vec3 eye = viewerObject->transform().position();
  // Mirroring in y = 0.07 takes a height h to 0.14 - h, so the point at height 1 below becomes
  // -0.86.
  Vec3 mirroredEye{eye.x, 0.14f - eye.y, eye.z};
  expectNear(view.multiplyPoint3x4(mirroredEye), {0, 0, 0});
  Vec3 above{0.3f, 1, 0.4f};
  expectNear(view.multiplyPoint3x4(above),
             viewer->worldToCameraMatrix().multiplyPoint3x4({0.3f, -0.86f, 0.4f}));

  // Its near plane is the pushed mirror plane: points on it land on clip-space depth -1, the view
  // above the mirror lies inside, and what is below the mirror is clipped away.
  Mat4 clip = r->projectionMatrix() * view;
  auto depth = [&](Vec3 p) {
    Vec4 c = clip * Vec4(p, 1);
    return c.z / c.w;
  };
  for (Vec3 p : {Vec3(0, 0.07f, 0), Vec3(1, 0.07f, 2), Vec3(-0.5f, 0.07f, 0.5f)})
    EXPECT_NEAR(depth(p), -1, 1e-3);
  EXPECT_GT(depth(above), -1);
  EXPECT_LT(depth(above), 1);
  // Tested as z < -w without dividing, because a negative w would turn the comparison round.
  Vec4 below = clip * Vec4(Vec3(0, -0.5f, 0.5f), 1);
  EXPECT_LT(below.z, -below.w);
}

TEST_F(MirrorScene, CamerasShareTheTextureAndSizeChangesRemakeIt) {
  GameObject& second = t.object("Second");
  second.transform().setPosition({2, 4, -5});
  second.transform().lookAt({0, 0, 0});
  Camera& other = second.addComponent<Camera>();
  t.step();
  Camera* a = reflectionOf(*mirror, *viewer);
  Camera* b = reflectionOf(*mirror, other);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(t.scene().find(cameraName(*mirror, other)), nullptr);
  EXPECT_EQ(a->targetTexture, b->targetTexture);
  EXPECT_EQ(a->targetTexture, mirror->m_ReflectionTexture);

  // A weak pointer, so the test does not itself keep the old texture alive and hide a holder that
  // failed to let go.
  std::weak_ptr<Texture> old = mirror->m_ReflectionTexture;
  std::string name = old.lock()->name;
  mirror->m_TextureSize = 512;
  t.step();
  EXPECT_TRUE(old.expired()) << "the 256 texture is gone";
  EXPECT_EQ(mirror->m_ReflectionTexture->width, 512);
  EXPECT_EQ(mirror->m_ReflectionTexture->name, name);
  // The hidden camera is kept and pointed at the new texture; one still aimed at the old texture
  // would also have kept it from expiring.
  EXPECT_EQ(a->targetTexture, mirror->m_ReflectionTexture);
}

// The upper mirror's height 3.14 is reflected to 0.14 - 3.14 = -3, and the viewer's line from (0,
// 3, -6) through the origin reaches (0, -3, 6), just where that image lies. The hidden camera thus
// sees a second mirror, which must not start a reflection of its own for it.
TEST_F(MirrorScene, AMirrorSeenInAReflectionKeepsItsPicture) {
  // Straight on along the viewer's line of sight past the mirror, and mirrored up: in the reflection.
  GameObject& upper = addMirror("Upper", {0, 3.14f, 6});
  auto& second = *upper.getComponent<MirrorReflection>();
  t.step();
  Camera* r = reflectionOf(*mirror, *viewer);
  ASSERT_NE(r, nullptr);
  // Without this the checks below would pass simply because the second mirror was out of view.
  ASSERT_TRUE(r->sees(upper.transform().position(), 0.5f));
  EXPECT_EQ(reflectionOf(second, *r), nullptr);
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);
  EXPECT_EQ(second.m_ReflectionCameras.size(), 1u) << "only for the viewer";
}

TEST_F(MirrorScene, MirrorsSharingAMaterialEachShowTheirOwnPicture) {
  auto frame = std::make_shared<Material>();
  // The glass is in the second slot, so the mirror has to look through all its materials and not
  // just the first.
  renderer->sharedMaterials = {frame, glass};
  GameObject& other = addMirror("Other", {1.5f, 0, 0});
  t.step();
  auto& second = *other.getComponent<MirrorReflection>();
  MeshRenderer* otherRenderer = other.getComponent<MeshRenderer>();
  ASSERT_TRUE(mirror->m_ReflectionTexture && second.m_ReflectionTexture);
  EXPECT_NE(mirror->m_ReflectionTexture, second.m_ReflectionTexture);
  EXPECT_EQ(renderer->sharedMaterials[1]->getTexture("_ReflectionTex"), mirror->m_ReflectionTexture);
  EXPECT_EQ(otherRenderer->sharedMaterials[0]->getTexture("_ReflectionTex"), second.m_ReflectionTexture);
  EXPECT_EQ(renderer->sharedMaterials[0], frame) << "a material without the slot is left alone";
  EXPECT_FALSE(frame->hasTextureSlot("_ReflectionTex"));
}

TEST_F(MirrorScene, DeactivationFreesEverythingAndTheNextDrawRemakesIt) {
  t.step();
  std::weak_ptr<Texture> old = mirror->m_ReflectionTexture;
  // Turns empty when the camera is destroyed, where a plain pointer would dangle.
  Ref<Camera> oldCamera = reflectionOf(*mirror, *viewer);
  ASSERT_TRUE(oldCamera);
  mirror->setEnabled(false);
  EXPECT_EQ(mirror->m_ReflectionTexture, nullptr);
  EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
  EXPECT_FALSE(oldCamera) << "destroyed at once";
  EXPECT_EQ(t.scene().find(cameraName(*mirror, *viewer)), nullptr);
  // The mirror drops its own pointer at once; whether anything else still holds the texture is
  // checked after one more frame.
  t.step();
  EXPECT_TRUE(old.expired()) << "nothing holds the picture, the mirror's material included";

  mirror->setEnabled(true);
  t.step();
  ASSERT_NE(mirror->m_ReflectionTexture, nullptr);
  Camera* fresh = reflectionOf(*mirror, *viewer);
  ASSERT_NE(fresh, nullptr);
  // A count of 1 after a frame shows a newly made camera, not the old one with its earlier
  // requests.
  EXPECT_EQ(fresh->renderRequests, 1);
}

// Each case takes away one thing the mirror needs and calls the draw hook directly, with no step.
// The hook must then create nothing and must not be left marked as rendering.
TEST(MirrorReflection, IncompleteMirrorsDoNothing) {
  struct Case {
    const char* what;
    void (*spoil)(MirrorRig&);
  } cases[] = {
      {"no renderer", [](MirrorRig& r) { r.t.scene().destroyImmediate(*r.renderer); }},
      {"no material", [](MirrorRig& r) { r.renderer->sharedMaterials.clear(); }},
      {"renderer off", [](MirrorRig& r) { r.renderer->setEnabled(false); }},
      {"mirror off", [](MirrorRig& r) { r.mirror->setEnabled(false); }},
      {"no camera", [](MirrorRig& r) { r.t.runtime().rendering().currentCamera = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case, since spoiling one cannot be undone.
    MirrorRig rig;
    // Set by hand because no frame is being drawn, and before spoil, because one case clears it
    // again.
    rig.t.runtime().rendering().currentCamera = rig.viewer;
    c.spoil(rig);
    rig.mirror->onBeforeObjectRender();
    EXPECT_EQ(rig.mirror->m_ReflectionTexture, nullptr);
    EXPECT_TRUE(rig.mirror->m_ReflectionCameras.empty());
    EXPECT_FALSE(rig.mirror->insideRendering());
  }
}

}  // namespace
}  // namespace bus
