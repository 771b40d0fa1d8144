#pragma once
// The world subsystem's classes, for scene files.

namespace bus {
class Registry;
void registerWorld(Registry& r);
}  // namespace bus
