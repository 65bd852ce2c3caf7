#!/usr/bin/env node
// @ts-check
// Runs the fake chat service for development: `node tests/fake-service/server.mjs --port 8080`.
import { clearInterval, setInterval } from 'node:timers';
import { parseArgs } from 'node:util';
import { DEMO_PASSWORD, DEMO_USERNAME, startFakeService } from './index.mjs';

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: process.env.TOMIZA_FAKE_PORT ?? '8080' },
    host: { type: 'string', default: process.env.TOMIZA_FAKE_HOST ?? '127.0.0.1' },
    empty: { type: 'boolean', default: false },
    // "large": the demo account with 50 friends, 20 conversations of 200 messages and 5 servers.
    seed: { type: 'string', default: process.env.TOMIZA_FAKE_SEED ?? 'demo' },
    quiet: { type: 'boolean', default: false },
  },
});

const service = await startFakeService({
  port: Number(values.port),
  host: values.host,
  empty: values.empty,
  seed: values.seed === 'large' ? 'large' : 'demo',
  trace: values.quiet ? undefined : (line) => console.log(line),
});

// Codes the service "mails" are printed, so a newcomer can finish a registration by hand.
let mailed = 0;
const mailTimer = setInterval(() => {
  const outbox = service.control.outbox();
  for (const mail of outbox.slice(mailed)) console.log(`[posta] ${mail.to}: ${mail.kind} kodu ${mail.code}`);
  mailed = outbox.length;
}, 500);

console.log(`fake chat service on ${service.url} (gateway ${service.wsUrl})`);
if (!values.empty) {
  console.log(`demo account: ${DEMO_USERNAME} / ${DEMO_PASSWORD} (also ayse: admin, mert: moderator; same password)`);
}

const stop = async () => {
  clearInterval(mailTimer);
  await service.close();
  process.exit(0);
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
