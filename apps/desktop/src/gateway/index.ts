import { getApiBase, readTokens } from '../api/client';
import { GatewayClient } from './GatewayClient';

export { GatewayClient, PING_INTERVAL_MS, RECONNECT_DELAY_MS } from './GatewayClient';
export type { GatewayListener, PingListener } from './GatewayClient';
export type * from './gatewayMessages';

/** The page's one gateway connection, on the service client's base address and stored token. */
export const gatewayClient = new GatewayClient({
  readAccessToken: () => readTokens().accessToken,
  apiBase: getApiBase,
  openSocket: (url) => new WebSocket(url),
});
