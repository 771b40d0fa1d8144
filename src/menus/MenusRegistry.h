#pragma once
// The menus and settings subsystem's classes, for scene files.

namespace bus {
class Registry;
void registerMenus(Registry& r);
}  // namespace bus
