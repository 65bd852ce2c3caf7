import { getApiBase, readTokens } from '../api/client';
import { retryAfterOf } from '../api/apiError';
import { serviceEndpoints } from '../api/endpoints';
import { createGatewaySubscriptions } from './dispatch';
import { GatewayClient } from './GatewayClient';

export { GatewayClient, PING_INTERVAL_MS, RECONNECT_DELAY_MS } from './GatewayClient';
export type { GatewayListener, PingListener } from './GatewayClient';
export type * from './gatewayMessages';

/**
 * Asks the service who is signed in: a refused access token is renewed on the way by the service
 * client, sharing one renewal with every other request that met the refusal. Answers the wait a busy
 * service named, which the next handshake keeps to.
 */
async function confirmSession(): Promise<number | null> {
  try {
    await serviceEndpoints.getMe();
    return null;
  } catch (error) {
    // Refused for good (the tokens are gone then) or unreachable: the client reads what is stored.
    return retryAfterOf(error);
  }
}

/** The page's one gateway connection, on the service client's base address and stored token. */
export const gatewayClient = new GatewayClient({
  readAccessToken: () => readTokens().accessToken,
  apiBase: getApiBase,
  openSocket: (url) => new WebSocket(url),
  confirmSession,
});

/** The page's listeners of the event types several parts must hear; the dispatch feeds them. */
export const gatewaySubscriptions = createGatewaySubscriptions();
