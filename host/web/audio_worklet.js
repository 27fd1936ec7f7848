// The page's sound output, on the browser's audio thread (page.js loads it beside the page
// with audioWorklet.addModule): plays each block at the output frame it was made for,
// silence where nothing is due yet, and drops what came too late. It says how much it
// played, and how much came late or was missing, four times a second.
/* global AudioWorkletProcessor, registerProcessor, currentFrame, sampleRate */
class ZephyOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.stats = { played: 0, late: 0, gaps: 0 };
    this.lastReport = 0;
    this.port.onmessage = (e) => this.blocks.push(e.data);
  }
  process(inputs, outputs) {
    const out = outputs[0][0];
    const first = currentFrame;
    let i = 0;
    while (i < out.length) {
      const block = this.blocks[0];
      if (!block) {
        out.fill(0, i);
        if (this.stats.played) this.stats.gaps += out.length - i;
        break;
      }
      const at = first + i;
      const end = block.first + block.samples.length;
      if (end <= at) { this.stats.late += block.samples.length; this.blocks.shift(); continue; }
      if (block.first > at) {
        const n = Math.min(out.length - i, block.first - at);
        out.fill(0, i, i + n);
        if (this.stats.played) this.stats.gaps += n;
        i += n;
        continue;
      }
      const from = at - block.first;
      const n = Math.min(out.length - i, block.samples.length - from);
      out.set(block.samples.subarray(from, from + n), i);
      i += n;
      this.stats.played += n;
      if (from + n >= block.samples.length) this.blocks.shift();
    }
    if (currentFrame - this.lastReport >= sampleRate / 4) {
      this.lastReport = currentFrame;
      this.port.postMessage(this.stats);
    }
    return true;
  }
}
registerProcessor('zephy-output', ZephyOutput);
