#pragma once
// The driving subsystem's classes, for scene files.

namespace bus {
class Registry;
void registerDriving(Registry& r);
}  // namespace bus
