// The window lights the scene: lamps, the sky, the sun's shadows, and the town by day and night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "body/lightsystem.h"
#include "driving/VehicleController2017.h"
#include "platform/ReflectJson.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MainCamera.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestScene.h"
#include "window/WindowFixtures.h"
#include "world/DayNightCycle.h"

namespace bus {
namespace {

TEST(Window, LampsLightSurfacesNearThemAndMaterialsGlow) {
  Windowed w;
  test::TestScene& t = *w.scene;
  // A grey wall, lamps half a metre in front of it and two lamp covers: everything off first.
  t.load(Json::parse(R"({
    "assets": {"materials": {
      "Grey": {"colors": {"_Color": [0.5, 0.5, 0.5]}},
      "TailLamp": {"colors": {"_Color": [0.6, 0, 0]}, "floats": {"_Intensity": 0}},
      "Cover": {"colors": {"_Color": [0.3, 0.3, 0.3]}}}},
    "objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"name": "Sun", "rotation": [90, 0, 0], "components": [{"Light": {"type": "Directional", "intensity": 0.3}}]},
      {"name": "Wall", "scale": [14, 10, 1], "components": [{"MeshRenderer": {"mesh": "Quad", "materials": ["Grey"]}}]},
      {"name": "Brake", "position": [-4, 0, -0.5], "components": [{"Light": {"type": "Point", "color": [1, 0, 0], "intensity": 0, "range": 2}}]},
      {"name": "Away", "position": [0, 0, -0.5], "rotation": [0, 180, 0], "components": [{"Light": {"type": "Spot", "color": [1, 0, 0], "intensity": 0, "range": 2}}]},
      {"name": "Head", "position": [2.5, 0, -0.5], "components": [{"Light": {"type": "Spot", "color": [1, 0, 0], "intensity": 0, "range": 2}}]},
      {"name": "Glow", "position": [5.5, 2, -1], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["TailLamp"]}}]},
      {"name": "Emit", "position": [5.5, -2, -1], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Cover"]}}]}
    ]})"));
  auto switchOn = [&](int frame) {
    if (frame != 2) return;
    for (const char* name : {"Brake", "Away", "Head"})
      t.scene().find(name)->getComponent<Light>()->intensity = 1;
    t.scene().find("Glow")->getComponent<MeshRenderer>()->sharedMaterial()->setFloat("_Intensity", 0.1f);
    t.scene().find("Emit")->getComponent<MeshRenderer>()->sharedMaterial()->setColor("_EmissionColor",
                                                                                     {0, 0.6f, 0, 1});
  };
  std::vector<Shot> shots = film(w, 2, {1, 2}, switchOn);
  ASSERT_EQ(shots.size(), 2u);
  const Shot &off = shots[0], &on = shots[1];
  auto column = [](float metres) { return 320 + static_cast<int>(metres * 48); };
  struct Case {
    const char* what;
    int x, y;
    int red, green;  // least rise in each channel when on; 0 wants it unchanged
  };
  const Case cases[] = {
      {"the wall before a point lamp", column(-4), 240, 60, 0},
      {"the wall beyond the lamp's range", column(-4), 240 + 3 * 48, 0, 0},
      {"the wall behind a spot facing away", column(0), 240, 0, 0},
      {"the wall a spot shines on", column(2.5f), 240, 60, 0},
      {"a material glowing by its intensity", column(5.5f), 240 + 2 * 48, 60, 0},
      {"a material with an emission colour", column(5.5f), 240 - 2 * 48, 0, 60},
  };
  for (const Case& c : cases) {
    Pixel a = off.at(c.x, c.y), b = on.at(c.x, c.y);
    if (c.red)
      EXPECT_GE(b.r - a.r, c.red) << c.what;
    else
      EXPECT_NEAR(b.r, a.r, 3) << c.what;
    if (c.green)
      EXPECT_GE(b.g - a.g, c.green) << c.what;
    else
      EXPECT_NEAR(b.g, a.g, 3) << c.what;
  }
}

TEST(Window, TheSkyIsDayAtBlendOneAndNightAtZero) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  t.load(Json::parse(
      R"({"objects": [{"name": "Camera", "components": [{"Camera": {"clearFlags": "Skybox"}}]}]})"));
  auto sky = std::make_shared<Material>();
  t.runtime().rendering().skybox = sky;
  auto brightness = [&](float blend) {
    sky->setFloat("_Blend", blend);
    Shot s = shoot(w);
    Pixel p = s.rgb.empty() ? Pixel{0, 0, 0} : s.at(s.w / 2, s.h / 2);
    return p.r + p.g + p.b;
  };
  int day = brightness(1), night = brightness(0);
  EXPECT_GT(day, night + 200) << "day " << day << ", night " << night;
}

// A box and a ball over the ground under a sun that casts shadows: the ground darkens under them,
// and nowhere once the sun's shadows are off.
TEST(Window, TheSunCastsShadowsOnlyWhenItsLightSaysSo) {
  Windowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  t.load(Json::parse(R"({
    "assets": {"materials": {"Grey": {"colors": {"_Color": [0.8, 0.8, 0.8]}}, "Red": {"colors": {"_Color": [1, 0, 0]}}}},
    "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -10], "rotation": [30, 0, 0], "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]},
      {"name": "Ground", "components": [{"MeshRenderer": {"mesh": "Plane", "materials": ["Grey"]}}]},
      {"name": "Box", "position": [0, 1.5, 0], "components": [{"MeshRenderer": {"mesh": "Cube", "materials": ["Red"]}}]},
      {"name": "Ball", "position": [-2.5, 1, 1], "components": [{"MeshRenderer": {"mesh": "Sphere", "materials": ["Red"]}}]},
      {"name": "Sun", "rotation": [60, 30, 0], "components": [{"Light": {"type": "Directional", "intensity": 1, "shadows": "Hard"}}]}
    ]})"));
  Light* sun = t.scene().find("Sun")->getComponent<Light>();
  Shot on = shoot(w);
  sun->shadows = LightShadows::None;
  Shot off = shoot(w);
  ASSERT_FALSE(on.rgb.empty());
  ASSERT_FALSE(off.rgb.empty());
  // Grey ground in both pictures, clearly darker with shadows.
  int shaded = 0, lighter = 0;
  for (int y = 0; y < on.h; ++y)
    for (int x = 0; x < on.w; ++x) {
      Pixel a = on.at(x, y), b = off.at(x, y);
      bool ground = std::abs(b.r - b.g) < 10 && std::abs(b.g - b.b) < 10 && b.r > 60;
      if (!ground) continue;
      if (a.r + a.g + a.b < b.r + b.g + b.b - 60) ++shaded;
      if (a.r + a.g + a.b > b.r + b.g + b.b + 6) ++lighter;
    }
  EXPECT_GT(shaded, on.w * on.h / 400) << "shadows of the box and the ball on the ground";
  EXPECT_EQ(lighter, 0) << "shadows only take light away";
}

// The driving scene by day and by night, the stored shadow choice on and off (applied as the scene
// loads), the headlights on and off. By day the bus's shadow lies on the road beside it only with
// shadows; at night the headlights light the road ahead of the bus and the street lamps the road
// where no headlight reaches. BUSGAME_SHOTS names a folder to keep the pictures in.
TEST(Window, TheTownByDayAndNightShowsTheBusShadowAndTheRoadLitByItsLamps) {
  const int width = ShippedWindowed::kWidth, height = ShippedWindowed::kHeight;
  ShippedWindowed w;
  ASSERT_NE(w.window, nullptr);
  test::TestScene& t = *w.scene;
  const char* keep = std::getenv("BUSGAME_SHOTS");
  // Places on the road in the bus's own frame: beside it away from the sun (the darkest of a few,
  // as buses differ in size), ahead of it past its roof as the chase camera sees it, and beside it
  // further out where only the street lamps reach at night.
  const Vec3 ahead{0, 0, 35}, behind{-3.5f, 0, 0};
  struct Case {
    const char* name;
    bool night;
    float shadow;  // the stored choice: 1 none, 3 hard at medium resolution
    bool headlights;
    float besideAtMost, besideAtLeast, aheadAtLeast, behindAtLeast;  // mean brightness, 0 … 255
  };
  const Case cases[] = {
      {"day-shadows", false, 3, false, 25, 0, 30, 30},
      {"day-no-shadows", false, 1, false, 255, 30, 30, 30},
      {"night", true, 3, true, 255, 0, 45, 10},
      {"night-headlights-off", true, 3, false, 255, 0, 0, 10},
  };
  std::map<std::string, float> aheadAt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.store().setFloat("shadow", c.shadow);
    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
    for (int i = 0; i < 600 && (i < 3 || t.scene().find("Menu/StartFade")); ++i) ASSERT_TRUE(w.window->frame());
    auto* car = t.scene().findObjectOfType<VehicleController2017>();
    auto* clock = t.scene().findObjectOfType<DayNightCycle>();
    auto* lamps = t.scene().findObjectOfType<lightsystem>();
    ASSERT_TRUE(car && clock && lamps);
    if (c.night) {
      // As the clock leaves it once night has faded in.
      clock->_hours = 21;
      clock->_dayPhases = DayNightCycle::DayPhases::Night;
      clock->getComponent<Light>()->intensity = clock->_nightSunIntensity;
      t.runtime().rendering().ambientIntensity = clock->_nightAmbientIntensity;
      clock->_skyboxBlendFactor = clock->_nightSkyboxBlendFactor;
      if (auto& sky = t.runtime().rendering().skybox) sky->setFloat("_Blend", clock->_nightSkyboxBlendFactor);
      if (auto* a = clock->anim.get()) a->SetBool("on", true);
    }
    lamps->_headlight = c.headlights;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.window->frame());
    Shot s = shoot(w);
    ASSERT_FALSE(s.rgb.empty());
    const Camera* cam = findMainCamera(t.scene());
    ASSERT_TRUE(cam);
    const Transform& bus = car->transform();
    auto at = [&](Vec3 local) { return brightness(s, onScreen(*cam, bus.transformPoint(local), width, height), 3); };
    float beside = 255;
    for (float x : {-1.7f, -2.1f, -2.5f})
      for (float z : {-4.0f, -2.0f, 0.0f}) beside = std::min(beside, at({x, 0, z}));
    EXPECT_LE(beside, c.besideAtMost) << "the road beside the bus";
    EXPECT_GE(beside, c.besideAtLeast) << "the road beside the bus";
    EXPECT_GE(at(ahead), c.aheadAtLeast) << "the road ahead of the bus";
    EXPECT_GE(at(behind), c.behindAtLeast) << "the road behind the bus's front";
    aheadAt[c.name] = at(ahead);
    if (keep) {
      w.window->captureNextFrame(std::filesystem::path(keep) / (std::string(c.name) + ".png"));
      ASSERT_TRUE(w.window->frame());
    }
  }
  EXPECT_GT(aheadAt["night"], aheadAt["night-headlights-off"] + 15) << "the headlights light the road ahead";
}

}  // namespace
}  // namespace bus
