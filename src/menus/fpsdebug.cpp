#include "menus/fpsdebug.h"

#include <cmath>
#include <cstdio>

#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/Time.h"

namespace bus {

void fpsdebug::describe(ClassBuilder<fpsdebug>& c) {
  c.field("useDebugging", &fpsdebug::useDebugging)
      .field("m_deltaTime", &fpsdebug::m_deltaTime)
      .field("m_width", &fpsdebug::m_width)
      .field("m_height", &fpsdebug::m_height);
}

void fpsdebug::onBegin() {
  m_width = static_cast<float>(app().screenWidth());
  m_height = static_cast<float>(app().screenHeight());
}

void fpsdebug::onFrame() {
  if (!useDebugging) return;
  // The real frame time: a paused game still shows what the frames cost.
  m_deltaTime += (time().unscaledDeltaTime - m_deltaTime) * 0.1f;
}

Rect fpsdebug::labelRect() const { return {0, 0, m_width, m_height * 2 / 100}; }

int fpsdebug::fontSize() const { return static_cast<int>(m_height) * 3 / 100; }

std::string fpsdebug::text() const {
  // Before the first measured frame the average is 0, which has no rate.
  const float fps = m_deltaTime > 0 ? 1 / m_deltaTime : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", m_deltaTime * 1000, fps);
  return buf;
}

void fpsdebug::onOverlayDraw(Overlay& overlay) {
  if (!useDebugging) return;
  overlay.label(labelRect(), text());
}

}  // namespace bus
