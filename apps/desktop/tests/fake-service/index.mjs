// @ts-check
import { createServer } from 'node:http';
import { clearInterval, setInterval } from 'node:timers';
import { createHttpHandler } from './app.mjs';
import { createControl, createControlRouter } from './control.mjs';
import { createFaults, refuseHandshake } from './faults.mjs';
import { createGateway } from './gateway.mjs';
import { createPathStall } from './pathStall.mjs';
import { isAllowedOrigin } from './cors.mjs';
import { createRouter } from './router.mjs';
import { registerAdminRoutes } from './routes/admin.mjs';
import { registerAuthRoutes } from './routes/auth.mjs';
import { registerCommunityRoutes } from './routes/community.mjs';
import { registerConversationRoutes } from './routes/conversations.mjs';
import { registerEconomyRoutes } from './routes/economy.mjs';
import { registerFriendRoutes } from './routes/friends.mjs';
import { registerMediaRoutes } from './routes/media.mjs';
import { mediaRoomsConfig, registerMediaRoomRoutes } from './mediaRooms.mjs';
import { deliverDueScheduled, registerMessageRoutes } from './routes/messages.mjs';
import { registerMetaRoutes } from './routes/meta.mjs';
import { registerServerRoutes } from './routes/servers.mjs';
import { registerUserRoutes } from './routes/users.mjs';
import { seedDemo } from './seed.mjs';
import { seedLarge } from './seedShell.mjs';
import { createState } from './state.mjs';
import { DEFAULT_ACCESS_TTL_MS, createTokenStore } from './tokens.mjs';

export { DEMO_PASSWORD, DEMO_USERNAME } from './seed.mjs';

/** How often scheduled messages are looked at. */
const SCHEDULE_TICK_MS = 1000;

/**
 * Starts the fake chat service on loopback.
 * @param {object} [options]
 * @param {number} [options.port] 0 (default) picks a free port
 * @param {string} [options.host] default 127.0.0.1
 * @param {number} [options.accessTtlMs] lifetime of access tokens
 * @param {boolean} [options.empty] start without demo data
 * @param {'demo' | 'large'} [options.seed] 'large' makes the demo account heavy (for measuring)
 * @param {string[]} [options.allowedOrigins] origins allowed besides the app scheme and loopback pages
 * @param {(line: string) => void} [options.trace] receives one line per request
 * @param {{ url?: string, secret?: string }} [options.media] the media server the room tokens name, and its secret
 */
export async function startFakeService(options = {}) {
  const host = options.host ?? '127.0.0.1';
  const config = { accessTtlMs: options.accessTtlMs ?? DEFAULT_ACCESS_TTL_MS, seed: options.seed ?? 'demo' };
  const extraOrigins = new Set(options.allowedOrigins ?? []);
  const state = createState();
  if (!options.empty) {
    seedDemo(state);
    if (config.seed === 'large') seedLarge(state);
  }
  const tokens = createTokenStore(state, config);
  const gateway = createGateway({ state, tokens, originAllowed: (origin) => isAllowedOrigin(origin, extraOrigins) });
  const faults = createFaults();
  const pathStall = createPathStall(gateway);
  /** @type {import('./app.mjs').LogEntry[]} */
  const requestLog = [];
  const control = createControl({ state, tokens, gateway, faults, pathStall, requestLog, config });

  const media = mediaRoomsConfig(options.media);
  const api = createRouter();
  for (const register of [
    registerMetaRoutes,
    registerAuthRoutes,
    registerUserRoutes,
    registerFriendRoutes,
    registerConversationRoutes,
    registerMessageRoutes,
    registerMediaRoutes,
    registerServerRoutes,
    registerCommunityRoutes,
    registerEconomyRoutes,
    registerAdminRoutes,
    (/** @type {import('./router.mjs').Router} */ r) => registerMediaRoomRoutes(r, media),
  ]) {
    register(api);
  }

  const handler = createHttpHandler({
    state,
    tokens,
    gateway,
    faults,
    pathStall,
    api,
    control: createControlRouter(control),
    extraOrigins,
    requestLog,
    trace: options.trace,
  });
  const server = createServer((req, res) => void handler(req, res));
  server.on('upgrade', (req, socket, head) => {
    if (pathStall.stalled) return pathStall.hold(socket, 'handshake');
    // A fault rule on the gateway's path applies to its handshakes, as a busy or failing service's would.
    const fault = faults.take('GET', new URL(req.url ?? '/', 'http://fake').pathname);
    if (fault) void refuseHandshake(socket, fault);
    else gateway.handleUpgrade(req, socket, head);
  });
  // Keep-alive sockets would hold close() open until the browser lets go of them.
  server.keepAliveTimeout = 2000;

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 0, host, () => resolve(undefined));
  });
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  const tick = setInterval(() => deliverDueScheduled({ state, gateway }), SCHEDULE_TICK_MS);
  tick.unref();

  return {
    url: `http://${host}:${port}`,
    wsUrl: `ws://${host}:${port}/ws/v1`,
    host,
    port,
    control,
    async close() {
      clearInterval(tick);
      pathStall.release();
      gateway.close();
      server.closeAllConnections();
      await new Promise((resolve) => server.close(() => resolve(undefined)));
    },
  };
}
