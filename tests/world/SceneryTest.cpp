/*
 * Checks the small scenery effects by building a scene in code, stepping whole frames and reading
 * back what each component left on its material, transform or renderer. Each test makes its own
 * scene, so clocks, logs and materials start afresh. A frame lasts 1/60 second, which turns step
 * counts into the expected distances, angles and offsets. Visibility is settled when a frame is
 * drawn, after the components have updated, so effects that depend on being seen need an extra
 * frame before their result shows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Image.h"
#include "support/TestScene.h"
#include "world/FlareLookAt.h"
#include "world/Parallax.h"
#include "world/Rotator.h"
#include "world/ShaftVolume.h"
#include "world/SimpleFlare.h"
#include "world/TimedObjectDetroyer.h"
#include "world/WaterScroll.h"

namespace bus {
namespace {

/// The main camera at the origin, looking down +z.
GameObject& mainCamera(test::TestScene& t) {
  GameObject& o = t.object("Main Camera");
  // No test hands this camera to the component it checks, so the component has to find it by
  // itself.
  o.setTag("MainCamera");
  o.addComponent<Camera>();
  return o;
}

std::shared_ptr<Material> material(Rgba tint) {
  auto m = std::make_shared<Material>();
  m->name = "Shared";
  m->setColor("_TintColor", tint);
  return m;
}

// The expected alphas fit distance / 100: 50 units give 0.5 and 200 give 2.0, so alpha is not
// clamped at 1. Only alpha changes; green keeps its 0.5.
TEST(ShaftVolume, AlphaIsTheCameraDistanceOverTheMultiplierWhileSeen) {
  test::TestScene t;
  mainCamera(t);
  GameObject& o = t.object("Shaft");
  o.transform().setPosition({0, 0, 50});
  auto shared = material({1, 0.5f, 0.25f, 0.1f});
  o.addComponent<MeshRenderer>().setSharedMaterial(shared);
  auto& shaft = o.addComponent<ShaftVolume>();
  t.step(2);  // seen at the end of the first frame
  ASSERT_TRUE(shaft.mat);
  Rgba tint = shaft.mat->getColor("_TintColor");
  EXPECT_FLOAT_EQ(tint.a, 0.5f);
  EXPECT_FLOAT_EQ(tint.g, 0.5f);
  EXPECT_FLOAT_EQ(shared->getColor("_TintColor").a, 0.1f);  // an instance of its own

  o.transform().setPosition({0, 0, 200});
  t.step();
  EXPECT_FLOAT_EQ(shaft.mat->getColor("_TintColor").a, 2.0f);

  o.transform().setPosition({0, 0, -300});  // behind the camera: unseen after this frame's drawing
  t.step();
  // The update ran before the drawing, so alpha has already become 300 / 100 = 3.0 in this frame.
  EXPECT_FALSE(shaft.canCompute);
  o.transform().setPosition({0, 0, -400});
  t.step();
  // Had the unseen shaft still been computed, the move to -400 would have given 4.0.
  EXPECT_FLOAT_EQ(shaft.mat->getColor("_TintColor").a, 3.0f);
}

TEST(ShaftVolume, WithoutCameraOrRendererDoesNothing) {
  test::TestScene t;
  // This shaft has no renderer and no assertion of its own; getting through the steps is its
  // check.
  t.object("Shaft").addComponent<ShaftVolume>();
  GameObject& o = t.object("Lit");
  o.addComponent<MeshRenderer>().setSharedMaterial(material({1, 1, 1, 0.1f}));
  auto& shaft = o.addComponent<ShaftVolume>();
  // Set by hand because no camera can see the shaft, which leaves the missing camera as the only
  // thing holding the alpha at 0.1.
  shaft.canCompute = true;
  t.step(3);
  EXPECT_FLOAT_EQ(shaft.mat->getColor("_TintColor").a, 0.1f);
}

TEST(SimpleFlare, WidthFollowsTheDistanceByItsTypeUpToTheFadeDistance) {
  struct Case {
    FlareType type;
    float want;
    const char* logged;
  };
  // Both types start from width 1 at distance 50, so the differing results come from the type
  // alone. Height and depth must stay 2 and 3.
  for (Case c : {Case{FlareType::Negative, 2.5f, "(2.5, 2.0, 3.0)"},
                 Case{FlareType::Positive, 1.5f, "(1.5, 2.0, 3.0)"}}) {
    test::TestScene t;
    mainCamera(t);
    GameObject& o = t.object("Flare");
    o.transform().setPosition({0, 0, 50});
    o.transform().setLocalScale({1, 2, 3});
    o.addComponent<MeshRenderer>();
    auto& flare = o.addComponent<SimpleFlare>();
    flare.flareType = c.type;
    t.step(2);
    EXPECT_EQ(flare.positive, c.type == FlareType::Positive);
    Vec3 s = o.transform().localScale();
    EXPECT_FLOAT_EQ(s.x, c.want);
    EXPECT_FLOAT_EQ(s.y, 2);
    EXPECT_FLOAT_EQ(s.z, 3);
    // The newest log entry must be the final scale, printed with one decimal, so anything logged
    // later in the frame would break this.
    EXPECT_EQ(t.log().entries().back().message, c.logged);
    EXPECT_NEAR(Vec3::Dot(o.transform().forward(), {0, 0, -1}), 1.0f, 1e-5f);  // faces the camera

    o.transform().setPosition({0, 0, 150});
    t.step();
    // At 150 the flare is still in front of the camera, so it is the distance that stops the
    // fading, and the width keeps its last value.
    EXPECT_FALSE(flare.canFade);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, c.want);
  }
}

TEST(SimpleFlare, TurnsAConfiguredTargetTowardAConfiguredCamera) {
  test::TestScene t;
  GameObject& cam = t.object("Eye");
  cam.transform().setPosition({10, 0, 0});
  GameObject& sprite = t.object("Sprite");
  auto& flare = t.object("Flare").addComponent<SimpleFlare>();
  flare.cam = &cam.transform();
  flare.target = &sprite;
  flare.canCompute = true;  // no renderer here to be seen by
  t.step();
  EXPECT_NEAR(Vec3::Dot(sprite.transform().forward(), {1, 0, 0}), 1.0f, 1e-5f);
  // The camera is 10 units away and the width grows from 1 to 1.3. The scale lands on the target,
  // not on the object carrying the component.
  EXPECT_FLOAT_EQ(sprite.transform().localScale().x, 1 + 3 * 0.1f);

  // A still camera: turned away by something else, the target faces the camera again; a camera
  // that moves is followed.
  sprite.transform().setRotation(Quat::Euler(0, -90, 0));
  t.step();
  EXPECT_NEAR(Vec3::Dot(sprite.transform().forward(), {1, 0, 0}), 1.0f, 1e-5f);
  cam.transform().setPosition({0, 0, -10});
  t.step();
  EXPECT_NEAR(Vec3::Dot(sprite.transform().forward(), {0, 0, -1}), 1.0f, 1e-5f);
}

struct Occlusion : ::testing::Test {
  test::PhysicsWorld w;
  GameObject* camera = nullptr;
  FlareLookAt* flare = nullptr;
  MeshRenderer* renderer = nullptr;

  // Call this before secondsUntil or any use of the pointers, which are null until then. Camera
  // and flare share a line along z when the camera is at x 0, y 1.
  void make(Vec3 cameraAt) {
    camera = &mainCamera(w);
    camera->transform().setPosition(cameraAt);
    GameObject& o = w.object("Flare");
    o.transform().setPosition({0, 1, 20});
    renderer = &o.addComponent<MeshRenderer>();
    flare = &o.addComponent<FlareLookAt>();
  }
  /// Seconds until the renderer is switched to `on`, at most one second.
  float secondsUntil(bool on) {
    for (int frame = 1; frame <= 60; ++frame) {
      w.step();
      if (renderer->enabled() == on) return static_cast<float>(frame) / 60.0f;
    }
    // Longer than any limit the tests allow, so a switch that never happens fails their EXPECT_LE.
    return 99;
  }
};

TEST_F(Occlusion, HidesBehindAWallAndReturnsWhenItGoes) {
  make({0, 1, 0});
  w.step();
  GameObject& wall = w.box("Wall", {0, 1, 10}, {6, 4, 0.5f});
  // The limit admits 18 frames (0.30 s) but not 19 (about 0.317 s).
  EXPECT_LE(secondsUntil(false), 0.31f);
  w.scene().destroy(wall);
  EXPECT_LE(secondsUntil(true), 0.31f);
  // Being hidden by the wall must not leave the flare switched off for computing once it is back.
  EXPECT_TRUE(flare->canCompute);
  EXPECT_NEAR(Vec3::Dot(flare->transform().forward(), {0, 0, -1}), 1.0f, 1e-5f);
}

TEST_F(Occlusion, NeitherZonesNorTheBodyAroundTheCameraHideIt) {
  w.car({0, 0.7f, 0});
  make({0, 1.2f, 1});  // the cabin camera, inside the car's body
  w.box("Stop zone", {0, 1, 10}, {6, 4, 2}, true);
  w.seconds(1);
  EXPECT_TRUE(renderer->enabled());
  // Same place as the zone, but solid. It proves the ray really runs along this line, so the
  // earlier check did not pass merely because nothing was tested.
  w.box("Wall", {0, 1, 10}, {6, 4, 0.5f});
  EXPECT_LE(secondsUntil(false), 0.31f);
}

TEST(FlareLookAt, WithoutRaycastOrCameraNothingSwitches) {
  test::TestScene t;
  GameObject& o = t.object("Flare");
  auto& r = o.addComponent<MeshRenderer>();
  auto& flare = o.addComponent<FlareLookAt>();
  flare.Raycast = false;
  // With no camera to see the flare, the flag is set by hand; it also gives the direct call below
  // something to clear.
  flare.canCompute = true;
  t.step(60);
  EXPECT_TRUE(r.enabled());
  flare.OnBecameInVisible();
  EXPECT_FALSE(flare.canCompute);
}

TEST(WaterScroll, OffsetsBothTexturesByTheGameClock) {
  test::TestScene t;
  GameObject& o = t.object("Water");
  auto shared = material({1, 1, 1, 1});
  o.addComponent<MeshRenderer>().setSharedMaterial(shared);
  auto& water = o.addComponent<WaterScroll>();
  water.scrollSpeed2 = 0.02f;
  // 600 frames are 10 seconds, so 0.02 per second moves _SpecTex by 0.2, while _MainTex runs the
  // other way at 0.07 per second.
  t.step(600);
  auto mat = o.getComponent<MeshRenderer>()->material();
  EXPECT_NEAR(mat->getTextureOffset("_MainTex").x, -0.7f, 1e-4f);
  EXPECT_NEAR(mat->getTextureOffset("_SpecTex").x, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(mat->getTextureOffset("_SpecTex").y, 0);
  // The offsets go to the renderer's own material, so other users of the shared one do not scroll
  // with it.
  EXPECT_FALSE(shared->textureOffsets.contains("_MainTex"));
}

TEST(Parallax, SlidesTheImageMaterialFromItsStart) {
  test::TestScene t;
  GameObject& o = t.object("Background");
  auto& image = o.addComponent<Image>();
  image.material = std::make_shared<Material>();
  auto& p = o.addComponent<Parallax>();
  // Must be set before the first step, since the slide counts from it: after 2 seconds 0.25 + 0.5
  // * 2 = 1.25.
  p.start = 0.25f;
  p.offset.y = 0.5f;
  t.step(120);
  EXPECT_NEAR(image.material->getTextureOffset("_MainTex").x, 1.25f, 1e-4f);
  EXPECT_FLOAT_EQ(image.material->getTextureOffset("_MainTex").y, 0.5f);
  image.material = nullptr;
  t.step();
  // Without a material the offset still advances, here through frame 121, to about 1.258.
  EXPECT_NEAR(p.offset.x, 0.25f + 0.5f * 121 / 60.0f, 1e-4f);
}

TEST(Rotator, SpinsAboutItsOwnAxes) {
  test::TestScene t;
  GameObject& o = t.object("Fan");
  o.transform().setEulerAngles({90, 0, 0});  // its own y axis now points along world -z
  auto& r = o.addComponent<Rotator>();
  r.dir = {0, 0.5f, 0};
  r.speed = 90;
  // The speed is 0.5 * 90 = 45 degrees per second, and 120 frames are 2 seconds.
  t.step(120);  // 90 degrees about its own y
  // The spin stands on the right because it is applied in the object's own frame; swapping the
  // factors would describe a turn about the world's y axis.
  Quat want = Quat::Euler(90, 0, 0) * Quat::Euler(0, 90, 0);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::fabs(Quat::Dot(o.transform().rotation(), want)), 1.0f, 1e-4f);
}

TEST(TimedObjectDetroyer, RemovesItsObjectAfterTheDelay) {
  test::TestScene t;
  // Lets the scene clock run first, so a delay counted from the scene's start instead of the
  // object's would remove it too early.
  t.step(30);
  GameObject& o = t.object("Skid");
  o.addComponent<TimedObjectDetroyer>();
  Ref<GameObject> ref(&o);
  // 179 frames fall just short of 3 seconds; the two further steps pass that mark with one frame
  // to spare. The Ref turns false once its object is gone.
  t.step(179);
  EXPECT_TRUE(ref);
  t.step(2);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace bus
