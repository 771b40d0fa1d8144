/*
 * Gives the class builder the sky material under its field name.
 */
#include "platform/render/Skybox.h"

#include "platform/Reflect.h"

namespace bus {

void Skybox::describe(ClassBuilder<Skybox>& c) { c.field("material", &Skybox::material); }

}  // namespace bus
