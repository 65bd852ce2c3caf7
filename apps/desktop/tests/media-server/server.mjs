#!/usr/bin/env node
// Runs the media server for development: `node tests/media-server/server.mjs --port 7880 --echo-room channel:ch_3`.
import { parseArgs } from 'node:util';
import { startMediaServer } from './index.mjs';

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: process.env.TOMIZA_MEDIA_PORT ?? '7880' },
    host: { type: 'string', default: '127.0.0.1' },
    'echo-room': { type: 'string' },
    quiet: { type: 'boolean', default: false },
  },
});

const secret = process.env.TOMIZA_MEDIA_SECRET;
if (!secret) {
  console.error('TOMIZA_MEDIA_SECRET must name the secret the chat service signs room tokens with.');
  process.exit(2);
}
const media = await startMediaServer({
  port: Number(values.port),
  host: values.host,
  secret,
  echo: values['echo-room'] ? { room: values['echo-room'] } : undefined,
  log: values.quiet ? undefined : (line) => console.log(`[medya] ${line}`),
});
console.log(`media server on ${media.url}${values['echo-room'] ? ` (echo in ${values['echo-room']})` : ''}`);

const stop = async () => {
  await media.close();
  process.exit(0);
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
