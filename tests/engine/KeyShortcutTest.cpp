/*
 * Loads a small scene from JSON, feeds key states into the runtime's input and checks what two
 * key-bound controls do to other objects. One key holds a pointer trigger down until it is let go,
 * the other clicks a button, and both take effect through the events wired up in the scene.
 */
#include <gtest/gtest.h>

#include "support/TestScene.h"
#include "platform/ReflectJson.h"

namespace bus {
namespace {

TEST(KeyShortcut, HeldKeyHoldsAPedalAndAPressClicksAButtonUnlessTheControlIsHidden) {
  test::TestScene t;
  t.load(Json::parse(R"({"objects": [
    {"name": "Main", "components": [{"MainUtility": {}}]},
    {"name": "Lamp", "active": false},
    {"name": "Panel", "active": false},
    {"name": "Controls", "children": [
      {"name": "Gas", "components": [{"EventTrigger": {
        "pointerDown": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetTrue", "arg": {"ref": "Lamp"}}],
        "pointerUp": [{"target": {"ref": "Main"}, "component": "MainUtility", "operation": "SetFalse", "arg": {"ref": "Lamp"}}]}}]},
      {"name": "Menu", "components": [{"Button": {"onClick": [
        {"target": {"ref": "Main"}, "component": "MainUtility", "operation": "ToggleObject", "arg": {"ref": "Panel"}}]}}]}]},
    {"name": "Keys", "components": [
      {"KeyShortcut": {"key": "UpArrow", "target": {"ref": "Controls/Gas"}}},
      {"KeyShortcut": {"key": "M", "target": {"ref": "Controls/Menu"}}}]}]})"));
  t.step();
  // Searches the root objects alone. A name that is not found also gives false.
  auto active = [&](const char* name) {
    for (GameObject* o : t.scene().roots())
      if (o->name() == name) return o->activeSelf();
    return false;
  };
  t.runtime().setInputFeed([](engine::Runtime& rt) { rt.inputState().setKey(Key::UpArrow, true); });
  t.step(3);
  EXPECT_TRUE(active("Lamp")) << "the pedal is held while the key is";
  t.runtime().setInputFeed([](engine::Runtime& rt) { rt.inputState().setKey(Key::UpArrow, false); });
  t.step();
  EXPECT_FALSE(active("Lamp"));
  t.runtime().setInputFeed(nullptr);
  t.tap(Key::M);
  EXPECT_TRUE(active("Panel"));
  // The first tap left Panel shown and the button toggles it, so a second click getting through
  // would hide it. Only the parent is switched off here, not Menu itself.
  t.scene().find("Controls")->setActive(false);
  t.tap(Key::M);
  EXPECT_TRUE(active("Panel")) << "a hidden control ignores its key";
}

}  // namespace
}  // namespace bus
