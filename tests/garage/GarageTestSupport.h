#pragma once
// Small helpers for the garage tests: reaching objects and widgets by path, and calling operations by
// the names scene files use.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/ReflectJson.h"
#include "platform/Scene.h"
#include "platform/widgets/Text.h"
#include "support/TestScene.h"

namespace bus::test {

inline Json link(const std::string& path) { return {{"ref", path}}; }

/// An object by path from a root or template, active or not.
inline GameObject* objectAt(TestScene& t, std::string_view path) {
  auto slash = path.find('/');
  std::string_view name = path.substr(0, slash);
  GameObject* root = t.scene().findTemplate(name);
  for (GameObject* r : t.scene().roots())
    if (!root && r->name() == name) root = r;
  if (!root || slash == std::string_view::npos) return root;
  Transform* found = root->transform().find(path.substr(slash + 1));
  return found ? &found->gameObject() : nullptr;
}

inline bool activeAt(TestScene& t, std::string_view path) {
  GameObject* o = objectAt(t, path);
  return o && o->activeSelf();
}

inline std::string textAt(TestScene& t, std::string_view path) {
  GameObject* o = objectAt(t, path);
  Text* text = o ? o->getComponent<Text>() : nullptr;
  return text ? text->text : "<no text>";
}

/// Calls the operation `op` of `c` by its registered name; false when there is none.
inline bool callOp(SceneComponent& c, std::string_view op, std::vector<OpArg> args = {}) {
  const ClassInfo* cls = c.classInfo();
  const OperationInfo* o = cls ? cls->operation(op) : nullptr;
  return o && o->invoke(c, args);
}

/// The first component of class `cls` (by registered name) on the object at `path`.
inline SceneComponent* componentAt(TestScene& t, std::string_view path, std::string_view cls) {
  GameObject* o = objectAt(t, path);
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (c->classInfo() && c->classInfo()->name == cls) return c.get();
  return nullptr;
}

}  // namespace bus::test
