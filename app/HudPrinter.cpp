/*
 * Prints screen texts by comparing each one with the value last seen under its path, so unchanged
 * texts stay quiet.
 */
#include "app/HudPrinter.h"

#include <iostream>

#include "platform/widgets/Text.h"

namespace bus::app {

void HudPrinter::frame(Scene& scene, double unscaledTime, int frameCount) {
  if (unscaledTime + 1e-9 < next_) return;
  next_ = unscaledTime + every_;
  std::string line;
  for (Text* text : scene.findObjectsOfType<Text>()) {
    std::string path = text->transform().path();
    auto [it, fresh] = shown_.try_emplace(path, text->text);
    if (!fresh && it->second == text->text) continue;
    it->second = text->text;
    // An emptied text is stored but not printed, so the same words coming back count as a change.
    if (text->text.empty()) continue;
    line += (line.empty() ? "" : "; ") + path + " = \"" + text->text + "\"";
  }
  if (!line.empty()) std::cout << "[" << frameCount << "] hud: " << line << "\n";
}

}  // namespace bus::app
