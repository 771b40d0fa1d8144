#pragma once

#include <filesystem>
#include <string>

#include "engine/Runtime.h"
#include "engine/input/Recording.h"

namespace bus::app {

/// Starts saving the runtime's input stream to `file` (--record), for a run that starts on `scene`;
/// `writer` must outlive the run and be finished after it. False with `error` when the file cannot
/// be written.
bool recordRun(engine::RecordingWriter& writer, const std::filesystem::path& file, engine::Runtime& runtime,
               const std::string& scene, std::string& error);

}  // namespace bus::app
