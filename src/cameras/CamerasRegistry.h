#pragma once
// The cameras subsystem's classes, for scene files.

namespace bus {
class Registry;
void registerCameras(Registry& r);
}  // namespace bus
