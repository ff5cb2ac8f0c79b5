// The suite under node: the process's environment is the program's (emscripten otherwise gives
// it a fixed one of its own), so SDL_VIDEODRIVER and the like reach it as they do natively.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
