#pragma once
// Every class that scene files can name: the platform's ports and each subsystem's components.

namespace bus {
class Registry;
void registerGame(Registry& r);
}  // namespace bus
