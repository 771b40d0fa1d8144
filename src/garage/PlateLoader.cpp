/*
 * Runs a routine at start that picks the file numbered FileIndex from the folder listing, waits
 * for its picture and sets it on both plates; any step that fails ends the routine with the plates
 * unchanged.
 */
#include "garage/PlateLoader.h"

#include "garage/PictureFiles.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/render/MeshRenderer.h"

namespace bus {

void PlateLoader::describe(ClassBuilder<PlateLoader>& c) {
  c.field("target1", &PlateLoader::target1)
      .field("target2", &PlateLoader::target2)
      .field("FileIndex", &PlateLoader::FileIndex)
      .field("path", &PlateLoader::path);
}

void PlateLoader::onBegin() { startRoutine(load()); }

TimedRoutine PlateLoader::load() {
  App& a = app();
  if (!a.folderExists(path)) co_return;
  std::vector<std::string> files = a.listFiles(path);
  // Also covers an empty listing, where even index 0 is out of range.
  if (FileIndex < 0 || FileIndex >= static_cast<int>(files.size())) co_return;
  std::string file = files[FileIndex];
  auto request = requestPicture(a, file);
  while (!request->isDone) co_await nextFrame();
  auto texture = pictureOf(log(), *request, file);
  if (!texture) co_return;
  // Both plates share one texture; a target without an object, renderer or material is skipped.
  for (const Ref<GameObject>* target : {&target1, &target2})
    if (GameObject* o = target->get())
      if (auto* r = o->getComponent<MeshRenderer>())
        if (auto m = r->material()) m->setTexture("_MainTex", texture);
}

}  // namespace bus
