// How the bus looks in the garage's window: its fitted lamps flash.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/render/Camera.h"
#include "support/TestScene.h"
#include "window/WindowFixtures.h"

namespace bus {
namespace {

// Strobe lamps fitted in the garage flash on the bus: each lamp in sight is lit in some frames and
// dark in others; without them fitted, none of those places ever shows a lamp's colour.
TEST(Window, FittedStrobeLampsFlashOnTheBusInTheGarage) {
  const int width = ShippedWindowed::kWidth, height = ShippedWindowed::kHeight;
  ShippedWindowed w;
  ASSERT_NE(w.window, nullptr);
  // The lamps blink on the game's clock: fixed frames sample the same phases however busy the machine.
  w.window->setRealTime(false);
  test::TestScene& t = *w.scene;
  t.store().setInt("FirstRun", 3);
  t.store().setInt("CarID", 0);
  for (int fitted : {1, 0}) {
    SCOPED_TRACE(fitted ? "fitted" : "not fitted");
    t.store().setInt("0strobo", fitted);
    ASSERT_TRUE(t.runtime().loadSceneNow("Garage"));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.window->frame());
    GameObject* bus = t.scene().findWithTag("Player");
    ASSERT_TRUE(bus);
    // The garage's camera draws last onto the screen.
    const Camera* cam = nullptr;
    for (const Camera* c : t.scene().findObjectsOfType<Camera>())
      if (!c->targetTexture && (!cam || c->depth >= cam->depth)) cam = c;
    ASSERT_TRUE(cam);
    struct Lamp {
      Vec2 at;
      bool red;
      int lit = 0, dark = 0;
    };
    std::vector<Lamp> lamps;
    const std::pair<const char*, bool> named[] = {
        {"StrobeFL", true}, {"StrobeFR", false}, {"StrobeRL", true}, {"StrobeRR", false}};  // red or blue
    for (const auto& [name, red] : named) {
      Transform* lamp = bus->transform().find(std::string("Coachwork/Strobes/") + name);
      ASSERT_TRUE(lamp) << name;
      Vec2 at = onScreen(*cam, lamp->position(), width, height);
      if (at.x >= 2 && at.y >= 2 && at.x < width - 2 && at.y < height - 2) lamps.push_back({at, red});
    }
    ASSERT_GE(lamps.size(), 2u);
    // Two whole flashes of the slower lamp, a frame in three.
    for (int f = 0; f < 20; ++f) {
      Shot s = shoot(w);
      ASSERT_FALSE(s.rgb.empty());
      for (Lamp& l : lamps) {
        Pixel p = s.at(static_cast<int>(l.at.x), static_cast<int>(l.at.y));
        bool shows = l.red ? p.r > 140 && p.g < 100 && p.b < 100 : p.b > 140 && p.r < 100;
        ++(shows ? l.lit : l.dark);
      }
      for (int i = 0; i < 2; ++i) ASSERT_TRUE(w.window->frame());
    }
    int flashing = 0;
    for (const Lamp& l : lamps) {
      if (!fitted) {
        EXPECT_EQ(l.lit, 0);
      }
      if (l.lit > 0 && l.dark > 0) ++flashing;
    }
    if (fitted) {
      EXPECT_GE(flashing, 2) << "of " << lamps.size() << " lamps in sight";
    }
  }
}

}  // namespace
}  // namespace bus
