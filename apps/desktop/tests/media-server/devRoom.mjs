#!/usr/bin/env node
// Prints the media-room name of a voice channel of the running development service, for the echo
// participant of `scripts/run`: `node tests/media-server/devRoom.mjs http://127.0.0.1:8080 "Valorant TR" "Maç Odası"`.
const [serviceUrl, serverName, channelName] = process.argv.slice(2);
const { fetch } = globalThis;

const json = async (/** @type {string} */ path, /** @type {RequestInit} */ init = {}) => {
  const res = await fetch(`${serviceUrl}${path}`, init);
  if (!res.ok) throw new Error(`${path}: ${res.status}`);
  return res.json();
};

const issued = await json('/__control/tokens/issue', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ user: 'demo' }) });
const auth = { headers: { Authorization: `Bearer ${issued.access_token}` } };
const servers = await json('/api/v1/servers', auth);
const server = servers.find((/** @type {{ name: string }} */ s) => s.name === serverName);
if (!server) throw new Error(`no server named ${serverName}`);
const detail = await json(`/api/v1/servers/${server.id}`, auth);
const channel = detail.channels.find((/** @type {{ name: string, kind: string }} */ c) => c.kind === 'voice' && c.name === channelName);
if (!channel) throw new Error(`no voice channel named ${channelName}`);
console.log(`channel:${channel.id}`);
