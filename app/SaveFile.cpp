/*
 * Follows the save file through a run: opening it, passing on trouble while the game plays, and a
 * last commit that settles the exit status. Messages about opening and the last commit go to
 * stderr, those in between to the runtime's log.
 */
#include "app/SaveFile.h"

#include <iostream>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bus::app {

std::unique_ptr<engine::SqliteStore> openSaveFile(const std::filesystem::path& file) {
  auto opened = engine::SqliteStore::open(file);
  for (const auto& note : opened.notes) std::cerr << "busgame: " << note << "\n";
  if (!opened.store) std::cerr << "busgame: " << opened.error << "\n";
  return std::move(opened.store);
}

void reportSaveProblems(engine::Runtime& runtime) {
  auto* save = dynamic_cast<engine::SqliteStore*>(&runtime.store());
  if (!save) return;
  save->setProblemListener([&runtime](const std::string& problem) {
    // An empty problem is the signal that saving has recovered.
    if (problem.empty()) {
      runtime.log().info("saving works again; the progress kept meanwhile is saved");
    } else {
      runtime.log().warning(problem + " The game keeps it and tries again.");
    }
  });
#ifdef __EMSCRIPTEN__
  // In the browser the file lives in memory: each commit goes on to the page's lasting storage.
  save->setCommitListener([] { EM_ASM(Module.persistSave();); });
#endif
}

int finishSave(KeyValueStore& store, int code) {
  store.commit();
  // Asked only after the commit, so that a failure of this last save counts too.
  if (!store.saveFailing()) return code;
  std::cerr << "busgame: the progress of this game was NOT saved and is lost. " << store.saveProblem()
            << "\n";
  return kExitNotSaved;
}

}  // namespace bus::app
