#pragma once
// The screen modes a player can pick. "Resolution" holds the chosen mode's height (506, 720 or
// 1080; anything else leaves the screen as it is): the settings dropdown lists the modes in this
// order and stores the height of the option picked, and the follow camera sets the mode of the
// stored height.

#include <array>
#include <optional>

namespace bus {

struct ScreenMode {
  int width, height;
};

inline constexpr std::array<ScreenMode, 3> kScreenModes{{{900, 506}, {1280, 720}, {1920, 1080}}};

/// The mode of dropdown option `option`; none past the list.
inline std::optional<ScreenMode> screenModeOfOption(int option) {
  if (option < 0 || option >= static_cast<int>(kScreenModes.size())) return std::nullopt;
  return kScreenModes[static_cast<std::size_t>(option)];
}

/// The mode whose height was stored; none for any other value (0 on a fresh save).
inline std::optional<ScreenMode> screenModeOfHeight(int height) {
  for (const ScreenMode& m : kScreenModes)
    if (m.height == height) return m;
  return std::nullopt;
}

/// The dropdown option that shows a stored height: 0 when it names no mode.
inline int optionOfHeight(int height) {
  for (std::size_t i = 0; i < kScreenModes.size(); ++i)
    if (kScreenModes[i].height == height) return static_cast<int>(i);
  return 0;
}

}  // namespace bus
