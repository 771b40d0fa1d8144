/*
 * Fills the recording's header from the runtime as it stands and hooks the writer into the input
 * stream. The hook goes in last, so no frame reaches a writer whose file failed to open.
 */
#include "app/RecordRun.h"

namespace bus::app {

bool recordRun(engine::RecordingWriter& writer, const std::filesystem::path& file, engine::Runtime& runtime,
               const std::string& scene, std::string& error) {
  engine::Recording header;
  header.scene = scene;
  header.clock = runtime.options().startClock;
  header.screenWidth = runtime.app().screenWidth();
  header.screenHeight = runtime.app().screenHeight();
  if (!writer.open(file, header, error)) return false;
  runtime.setInputRecorder(
      [&writer](int frame, const engine::FrameInput& input) { writer.frame(frame, input); });
  return true;
}

}  // namespace bus::app
