#pragma once
// The parking levels' clock texts and their minutes-and-seconds countdown, shared by the level
// manager, the stand-alone countdown and the level list.

#include <string>

namespace bus {

/// "MM:SS": whole minutes and seconds rounded down, each with a leading "0" below 10; negative
/// values read 00.
std::string formatClock(float minutes, float seconds);

/// One frame of a level countdown. `seconds` runs down by `frameSeconds` and borrows a whole minute
/// of 60 seconds whenever it passes zero while minutes are left. False, changing nothing, once no
/// time was left at the start of the frame.
bool runCountdown(float& minutes, float& seconds, float frameSeconds);

/// Whole numbers without decimals ("12"), anything else as the shortest text that reads back.
std::string plainNumber(float value);

}  // namespace bus
