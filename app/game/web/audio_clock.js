// How much sound the page's audio holds between the game's mixing and the speaker. SDL plays the
// game's sound through a script processor, whose buffers are filled on the page's one thread;
// the browser then adds its own processing and output latency. Each buffer says when it will be
// played (event.playbackTime, on the audio context's clock), and the context says which of its
// moments the speaker is playing now (getOutputTimestamp): the difference is the sound still to
// be heard before this buffer, which the game's song clock takes off
// (engine/audio_device/device_audio_sdl.cpp), so that it tells what is heard.
(function () {
  "use strict";
  const proto = window.ScriptProcessorNode && ScriptProcessorNode.prototype;
  const handlerProperty = proto && Object.getOwnPropertyDescriptor(proto, "onaudioprocess");
  if (!handlerProperty || !handlerProperty.set) return;
  const queued = []; // seconds, for the last buffers
  // The mean, not the median: the game's clock runs on from the callbacks' smoothed moments,
  // which follow the mean of how late the busy page handles them.
  const mean = function (list) {
    let sum = 0;
    for (let i = 0; i < list.length; ++i) sum += list[i];
    return sum / list.length;
  };
  Object.defineProperty(proto, "onaudioprocess", {
    configurable: true,
    enumerable: handlerProperty.enumerable,
    get: handlerProperty.get,
    set: function (handler) {
      const ctx = this.context;
      handlerProperty.set.call(this, typeof handler !== "function" ? handler : function (e) {
        const ts = ctx.getOutputTimestamp ? ctx.getOutputTimestamp() : null;
        if (ts && ts.performanceTime > 0) {
          const speaker = ts.contextTime + (performance.now() - ts.performanceTime) / 1000;
          queued.push(e.playbackTime - speaker);
          if (queued.length > 32) queued.shift();
          Module.zarvelloQueuedSeconds = mean(queued);
        }
        return handler.call(this, e);
      });
    },
  });
})();
