// The mouse wheel in a window zooms the orbit camera, as the wheel axis of the input port.
#include <SDL.h>
#include <gtest/gtest.h>

#include "cameras/CameraMove.h"
#include "engine/window/Window.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

namespace bus {
namespace {

void pushWheel(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

TEST(Window, TheMouseWheelZoomsTheOrbitCameraWhileItMayBeDragged) {
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::open(640, 480, error);
  ASSERT_NE(window, nullptr) << error;
  {
    test::TestScene t(nullptr, engine::RuntimeOptions{}, window->backends());
    window->attach(t.runtime());
    window->setRealTime(false);
    GameObject& aim = t.object("Aim");
    GameObject& cam = t.object("Cam");
    cam.addComponent<Camera>();
    CameraMove& orbit = cam.addComponent<CameraMove>();
    orbit.isGarage = true;
    orbit.target = aim.transform();
    orbit.canDrag = true;
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(window->frame());  // past the camera's start
    orbit.distance = 1;
    pushWheel(1);
    ASSERT_TRUE(window->frame());
    EXPECT_FLOAT_EQ(orbit.distance, 1.1f) << "one notch away: a tenth of the distance";
    ASSERT_TRUE(window->frame());
    EXPECT_FLOAT_EQ(orbit.distance, 1.1f) << "the wheel at rest moves nothing";
    pushWheel(-2);
    ASSERT_TRUE(window->frame());
    EXPECT_FLOAT_EQ(orbit.distance, 1.1f * 0.8f);
    // Not draggable (no finger on the drag area): the wheel changes nothing.
    orbit.canDrag = false;
    pushWheel(3);
    ASSERT_TRUE(window->frame());
    EXPECT_FLOAT_EQ(orbit.distance, 1.1f * 0.8f);
    window.reset();  // the window goes before the runtime it shows
  }
}

}  // namespace
}  // namespace bus
