// The page's side of the game, run before main: the save folder on IndexedDB, read back before the
// game starts and written back after each commit of the store.
Module.arguments = Module.arguments || ['--window', '--save', '/save/busgame.db'];
// "?scene=Garage" starts there instead of the profile.
(function () {
  var scene = new URLSearchParams(location.search).get('scene');
  if (scene && /^[A-Za-z0-9_]+$/.test(scene)) Module.arguments.push('--scene', scene);
})();
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.SDL_VIDEODRIVER = 'emscripten';
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('busgame: the saved game could not be read back: ' + err);
    removeRunDependency('save');
  });
});

// One write-back at a time; commits meanwhile are folded into one more.
var busgameSaving = false;
var busgameSaveAgain = false;
Module.persistSave = function () {
  if (busgameSaving) {
    busgameSaveAgain = true;
    return;
  }
  busgameSaving = true;
  FS.syncfs(false, function (err) {
    busgameSaving = false;
    if (err) console.error('busgame: the save could not be written to the browser storage: ' + err);
    if (Module.onSaved) Module.onSaved(err);
    if (busgameSaveAgain) {
      busgameSaveAgain = false;
      Module.persistSave();
    }
  });
};
