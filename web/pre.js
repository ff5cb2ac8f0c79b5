// Runs inside the game's module, before main: where the assets are, the saved-data folder kept
// in IndexedDB (read back before the game starts), and the copy back after each save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.CRICKET_ASSETS = "/assets";
  ENV.XDG_DATA_HOME = "/data";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("cricket-storage");
  FS.syncfs(true, function (err) {
    if (err) console.warn("cricket: the saved data could not be read back: " + err);
    removeRunDependency("cricket-storage");
  });
});

// One copy at a time; a save during a copy asks for another one after it.
Module.cricketStorageSyncs = 0;
(function () {
  var busy = false;
  var again = false;
  Module.cricketSyncStorage = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn("cricket: the saved data could not be stored: " + err);
      else Module.cricketStorageSyncs++;
      if (again) {
        again = false;
        Module.cricketSyncStorage();
      }
    });
  };
})();
