#pragma once
// The bus body and cabin classes, for scene files.

namespace bus {
class Registry;
void registerBody(Registry& r);
}  // namespace bus
