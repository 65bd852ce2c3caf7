// What another member pays for a camera published by the Tomiza executable, against one published by
// a browser. A receiving member (Debian's Chromium in app mode showing the built interface, with
// --disable-gpu) sits in "Genel Ses" and shows the camera in its small tile. In each round each
// publisher in turn (the executable, then Chromium in app mode, the order alternating by round) joins
// the channel, and the receiver's process-tree CPU is measured while the publisher's camera is off and
// again while it is on: the difference is what the camera costs the receiver. The goal: the host's
// camera costs a receiver no more than 1.2 times what a browser's camera does, which needs the host to
// send layers the media server can choose a small one from.
//
//   node native/bench/camera-receive.mjs [rounds]      (from apps/desktop; after scripts/build-native; default 3)
//   TOMIZA_DESKTOP_BIN, TOMIZA_WEB_DIST, TOMIZA_CHROMIUM as for the other benchmarks (lib/apps.mjs)

import { startFakeService } from '../../tests/fake-service/index.mjs';
import { startMediaServer } from '../../tests/media-server/index.mjs';
import { LABEL, launch, requireInputs, runNote, serveInterface } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { treeCpuPercent } from './lib/procfs.mjs';
import { loadAverage, median, medianAndRange, ratio } from './lib/stats.mjs';
import { joinVoiceChannel, setCamera, voiceChannel } from './lib/voiceRoom.mjs';

const ROUNDS = Math.max(1, Number(process.argv[2] ?? 3));
const SETTLE_MS = 6_000;
const MEASURE_MS = 12_000;
const GOAL_RATIO = 1.2;
const PUBLISHERS = ['tomiza', 'chromium'];

requireInputs();

/** What the receiver's tile gets and shows, in lines. */
const TILE = `(() => {
  const video = document.querySelector('[data-part="stream-tile"] video');
  return video ? { received: video.videoHeight, shown: video.clientHeight } : null;
})()`;

const media = await startMediaServer();
const service = await startFakeService({ port: 0, media: { url: media.url, secret: media.secret } });
const site = await serveInterface();
const ids = await voiceChannel(service, 'ayse');
const receiver = await launch('chromium', { interfaceUrl: site.url, fakeMedia: true });
const results = Object.fromEntries(PUBLISHERS.map((kind) => [kind, { off: [], on: [], added: [], tiles: [] }]));
const loads = [];

try {
  await joinVoiceChannel(receiver, service, 'ayse', ids);
  for (let round = 0; round < ROUNDS; round += 1) {
    const order = round % 2 === 0 ? PUBLISHERS : [...PUBLISHERS].reverse();
    for (const kind of order) {
      // Whatever an earlier publisher left in the room goes first.
      for (const room of media.control.rooms()) for (const p of room.participants) if (p.name !== 'Ayşe Kaya') media.control.kick(p.identity);
      const publisher = await launch(kind, { interfaceUrl: site.url, fakeMedia: true });
      try {
        await joinVoiceChannel(publisher, service, 'demo', ids);
        await sleep(SETTLE_MS);
        const off = await treeCpuPercent(receiver.pid, MEASURE_MS);
        await setCamera(publisher, true);
        if (!(await receiver.page.waitFor(`document.querySelector('[data-part="stream-tile"] video')?.videoHeight > 0`, 20_000))) {
          throw new Error(`the receiver shows no camera of ${LABEL[kind]}`);
        }
        await sleep(SETTLE_MS);
        const on = await treeCpuPercent(receiver.pid, MEASURE_MS);
        const tile = await receiver.page.evaluate(TILE);
        await setCamera(publisher, false);
        results[kind].off.push(off);
        results[kind].on.push(on);
        results[kind].added.push(on - off);
        results[kind].tiles.push(tile ? `${tile.received}p in ${tile.shown} px` : 'none');
        loads.push(loadAverage());
      } finally {
        await publisher.close();
      }
    }
  }
} finally {
  await receiver.close();
  await site.close();
  await service.close();
  await media.close();
}

console.log(`A receiving member's CPU for one camera, ${ROUNDS} round(s) of ${MEASURE_MS / 1000} s each, median [range], % of one core:`);
console.log(`  (${runNote()}; the receiver is ${LABEL.chromium})`);
const width = Math.max(...PUBLISHERS.map((kind) => LABEL[kind].length)) + 2;
console.log(`  ${'camera from'.padEnd(width)}${'camera off'.padEnd(20)}${'camera on'.padEnd(20)}${'added by it'.padEnd(20)}received in the tile`);
for (const kind of PUBLISHERS) {
  const r = results[kind];
  console.log(`  ${LABEL[kind].padEnd(width)}${medianAndRange(r.off, 1).padEnd(20)}${medianAndRange(r.on, 1).padEnd(20)}${medianAndRange(r.added, 1).padEnd(20)}${r.tiles.join(', ')}`);
}
const host = median(results.tomiza.added);
const browser = median(results.chromium.added);
const factor = browser > 0 ? host / browser : Number.POSITIVE_INFINITY;
console.log(`  host camera / browser camera, added CPU: ${ratio(host, browser)} (goal at most ${GOAL_RATIO}) — ${factor <= GOAL_RATIO ? 'met' : 'NOT met'}`);
console.log(`  load average (1, 5, 15 min) after each measurement: ${loads.join(' | ')}`);
// The media library's and the servers' timers would keep the process alive.
process.exit(factor <= GOAL_RATIO ? 0 : 1);
