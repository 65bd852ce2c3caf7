// The gateway's handler table, joined from every area's `gatewayHandlers.ts`. The shell owns the
// assembly, as it owns the dialog registry, so the gateway service itself knows no feature.

import { assembleHandlers, type GatewayHandlerTable } from '../gateway/dispatch';
import { callsGatewayHandlers } from '../features/calls/gatewayHandlers';
import { conversationGatewayHandlers } from '../features/conversation/gatewayHandlers';
import { marketGatewayHandlers } from '../features/market/gatewayHandlers';
import { peopleGatewayHandlers } from '../features/people/gatewayHandlers';
import { serversGatewayHandlers } from '../features/servers/gatewayHandlers';
import { sessionGatewayHandlers } from '../features/session/gatewayHandlers';

export const GATEWAY_HANDLERS: GatewayHandlerTable = assembleHandlers([
  callsGatewayHandlers,
  conversationGatewayHandlers,
  marketGatewayHandlers,
  peopleGatewayHandlers,
  serversGatewayHandlers,
  sessionGatewayHandlers,
]);
