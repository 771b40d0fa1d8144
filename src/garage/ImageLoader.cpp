/*
 * Loads a picture in a routine that looks once a frame whether the request is done, so onBegin
 * returns without waiting for the file.
 */
#include "garage/ImageLoader.h"

#include "garage/PictureFiles.h"
#include "platform/Reflect.h"
#include "platform/Services.h"
#include "platform/assets/Sprite.h"
#include "platform/widgets/Image.h"

namespace bus {

void ImageLoader::describe(ClassBuilder<ImageLoader>& c) {
  c.field("Plate", &ImageLoader::Plate).field("path", &ImageLoader::path);
}

void ImageLoader::onBegin() { startRoutine(load()); }

TimedRoutine ImageLoader::load() {
  App& a = app();
  if (!a.folderExists(path)) a.createFolder(path);
  std::vector<std::string> files = a.listFiles(path);
  // A folder without files, such as one just created, ends the routine and the image keeps its
  // sprite.
  if (files.empty()) co_return;
  std::string file = files.front();
  auto request = requestPicture(a, file);
  while (!request->isDone) co_await nextFrame();
  // Without a texture the old sprite stays as well.
  if (auto texture = pictureOf(log(), *request, file))
    if (Image* image = Plate.get()) image->sprite = Sprite::covering(texture);
}

}  // namespace bus
