// When each touch and mouse press really happened. The page has one thread: while it draws a
// frame, a finger that lands waits for the frame to end before SDL's handler sees it, and SDL
// stamps it then, tens of milliseconds late. The browser stamps every event as it arrives
// (event.timeStamp, on the performance.now() clock): those stamps are kept here, per finger, for
// the game's input to take when it reads the event (engine/backend/sdl_input.cpp).
//
// Listened to on the canvas in the capture phase, ahead of SDL's own handlers, so every event
// kept is one SDL also sees.
(function () {
  "use strict";
  const kept = new Map(); // "down:<id>" / "up:<id>": stamps in order; "move:<id>": the latest
  const kMost = 64;

  function keep(kind, id, stamp) {
    const key = kind + ":" + id;
    if (kind === "move") { kept.set(key, [stamp]); return; }
    const list = kept.get(key) || [];
    list.push(stamp);
    if (list.length > kMost) list.shift();
    kept.set(key, list);
  }

  function touches(kind) {
    return function (e) {
      for (let i = 0; i < e.changedTouches.length; ++i) keep(kind, e.changedTouches[i].identifier, e.timeStamp);
    };
  }
  function mouse(kind) { return function (e) { keep(kind, "mouse", e.timeStamp); }; }

  function listen(canvas) {
    const options = { capture: true, passive: true };
    canvas.addEventListener("touchstart", touches("down"), options);
    canvas.addEventListener("touchmove", touches("move"), options);
    canvas.addEventListener("touchend", touches("up"), options);
    canvas.addEventListener("touchcancel", touches("up"), options);
    canvas.addEventListener("mousedown", mouse("down"), options);
    canvas.addEventListener("mousemove", mouse("move"), options);
    canvas.addEventListener("mouseup", mouse("up"), options);
  }

  // How long ago (milliseconds) the oldest event of this kind not yet taken happened, or -1
  // when none is kept. `id` is the touch's identifier, or -1 for the mouse.
  Module.zarvelloEventAge = function (kind, id) {
    const key = kind + ":" + (id < 0 ? "mouse" : id);
    const list = kept.get(key);
    if (!list || list.length === 0) return -1;
    const stamp = list.shift();
    return Math.max(0, performance.now() - stamp);
  };

  if (Module.canvas) listen(Module.canvas);
  else document.addEventListener("DOMContentLoaded", function () { listen(Module.canvas); });
})();
