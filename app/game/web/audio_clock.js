// How much sound the page's audio holds between the game's mixing and the speaker. SDL plays the
// game's sound through a script processor, whose buffers are filled on the page's one thread;
// the browser then adds its own processing and output latency. The context says which of its
// frames the speaker is playing now (getOutputTimestamp); the difference to the frame at which
// the buffer being filled will be played is the sound still to be heard before it, which the
// game's song clock takes off (engine/audio_device/device_audio_sdl.cpp), so that it tells what
// is heard.
//
// That frame is not the buffer's event.playbackTime: browsers date it from the context's
// currentTime when the event is handled, and by then the audio thread has rendered the rest of
// its burst (1024 frames at a time in Chromium without a sound card, other sizes on phones), and
// more if the page was busy. So the buffer would seem to play up to a burst later than it does,
// and the clock would run that much behind the sound. The script processor's input says where it
// really stands: it is fed a looping ramp whose every sample holds its own frame number, so the
// input's last sample is the last frame played before the buffers swapped, and the buffer being
// filled plays right after the one now playing.
(function () {
  "use strict";
  const proto = window.ScriptProcessorNode && ScriptProcessorNode.prototype;
  const handlerProperty = proto && Object.getOwnPropertyDescriptor(proto, "onaudioprocess");
  if (!handlerProperty || !handlerProperty.set) return;
  const kRampFrames = 65536; // longer than any page is late with a buffer (1.5 s at 44.1 kHz)
  const contextProto = window.BaseAudioContext ? BaseAudioContext.prototype
    : window.AudioContext && AudioContext.prototype;
  const create = contextProto && contextProto.createScriptProcessor;
  if (create) {
    contextProto.createScriptProcessor = function (frames, inputs, outputs) {
      // Only a node that plays (no input of its own: a microphone's has one) is given the ramp.
      if (inputs !== 0 || !this.createBufferSource) return create.apply(this, arguments);
      const node = create.call(this, frames, 1, outputs);
      try {
        const rate = this.sampleRate;
        const ramp = this.createBuffer(1, kRampFrames, rate);
        const data = ramp.getChannelData(0);
        for (let i = 0; i < kRampFrames; ++i) data[i] = i;
        const source = this.createBufferSource();
        source.buffer = ramp;
        source.loop = true;
        source.connect(node);
        // A frame well ahead of what the audio thread may already have rendered, so that the
        // ramp starts exactly there.
        const start = Math.ceil((this.currentTime + 0.2) * rate);
        source.start(start / rate);
        node.__zvRamp = { start: start, rate: rate };
        // SDL disconnects the node when it closes the device: the ramp stops with it.
        const disconnect = node.disconnect;
        node.disconnect = function () {
          if (arguments.length === 0) {
            try { source.stop(); } catch (e) { /* not started yet, or stopped */ }
            source.disconnect();
          }
          return disconnect.apply(this, arguments);
        };
      } catch (e) {
        // Without the ramp the buffers' playback times are all there is.
      }
      return node;
    };
  }
  // The context frame of the last input sample, or -1 while the ramp has not reached the node.
  const lastInputFrame = function (node, e, ctx) {
    const ramp = node.__zvRamp;
    if (!ramp || !e.inputBuffer || e.inputBuffer.numberOfChannels < 1) return -1;
    const now = Math.round(ctx.currentTime * ramp.rate);
    const input = e.inputBuffer.getChannelData(0);
    if (now - input.length <= ramp.start + 1) return -1;
    const value = Math.round(input[input.length - 1]);
    if (!(value >= 0 && value < kRampFrames)) return -1;
    // The latest frame at or before `now` that holds this value.
    const behind = (((now - 1 - ramp.start - value) % kRampFrames) + kRampFrames) % kRampFrames;
    return now - 1 - behind;
  };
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
      const node = this;
      const ctx = this.context;
      handlerProperty.set.call(this, typeof handler !== "function" ? handler : function (e) {
        const ts = ctx.getOutputTimestamp ? ctx.getOutputTimestamp() : null;
        if (ts && ts.performanceTime > 0) {
          const speaker = ts.contextTime + (performance.now() - ts.performanceTime) / 1000;
          const last = lastInputFrame(node, e, ctx);
          // Played once the buffer now playing, one buffer long, has been.
          const playback = last >= 0 ? (last + 1 + e.outputBuffer.length) / ctx.sampleRate
            : e.playbackTime;
          queued.push(playback - speaker);
          if (queued.length > 32) queued.shift();
          Module.zarvelloQueuedSeconds = mean(queued);
        }
        return handler.call(this, e);
      });
    },
  });
})();
