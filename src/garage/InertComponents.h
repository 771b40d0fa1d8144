#pragma once
// Components that scenes carry with their buttons but that change nothing: the spoiler and wing
// placeholders.

#include "platform/Reflect.h"
#include "platform/SceneComponent.h"

namespace bus {

class Tspoiler : public SceneComponent {
 public:
  static void describe(ClassBuilder<Tspoiler>&) {}
};

class Tspoilerselection : public SceneComponent {
 public:
  static void describe(ClassBuilder<Tspoilerselection>&) {}
};

class wingapply : public SceneComponent {
 public:
  static void describe(ClassBuilder<wingapply>&) {}
};

class wingload : public SceneComponent {
 public:
  static void describe(ClassBuilder<wingload>&) {}
};

}  // namespace bus
