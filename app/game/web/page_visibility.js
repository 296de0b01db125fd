// A page that goes out of sight (another app, another tab, the screen off) runs no more frames, so
// the game cannot notice it from its frame loop: the song would play on unheard and every note in
// between be missed. The moment the page is hidden, frozen or left, the game is told at once, as a
// phone's app is sent to the background: a running song pauses there as its pause button pauses
// it (app/game/browser_main.cpp), and the page's sound is suspended. Back in sight, the pause
// panel waits for the player and the sound may run again.
(function () {
  "use strict";
  let away = false;
  const audio = function () { return Module.SDL2 && Module.SDL2.audioContext; };

  function leave() {
    if (away) return;
    away = true;
    if (Module._zarvello_page_hidden) Module._zarvello_page_hidden();
    const ctx = audio();
    if (ctx && ctx.state === "running") ctx.suspend();
  }
  function comeBack() {
    if (!away || document.hidden) return;
    away = false;
    if (Module._zarvello_page_shown) Module._zarvello_page_shown();
    const ctx = audio();
    // Allowed once a touch has unlocked the sound; otherwise the next touch resumes it.
    if (ctx && ctx.state === "suspended") ctx.resume().catch(function () {});
  }

  document.addEventListener("visibilitychange", function () {
    if (document.hidden) leave(); else comeBack();
  });
  window.addEventListener("pagehide", leave);
  window.addEventListener("pageshow", comeBack);
  document.addEventListener("freeze", leave);
  document.addEventListener("resume", comeBack);
})();
