#pragma once

namespace bus::app {
/// The busgame command line; returns the process exit code.
int runCommandLine(int argc, char** argv);
}  // namespace bus::app
