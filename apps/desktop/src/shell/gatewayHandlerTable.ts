// The gateway's handler table, joined from every area's `gatewayHandlers.ts`. The shell owns the
// assembly, as it owns the dialog registry, so the gateway service itself knows no feature.

import { assembleHandlers, type GatewayHandlerTable } from '../gateway/dispatch';
import { callsGatewayHandlers } from '../features/calls/gatewayHandlers';
import { composerGatewayHandlers } from '../features/composer/gatewayHandlers';
import { conversationGatewayHandlers } from '../features/conversation/gatewayHandlers';
import { lfgGatewayHandlers } from '../features/lfg/gatewayHandlers';
import { marketGatewayHandlers } from '../features/market/gatewayHandlers';
import { moderationGatewayHandlers } from '../features/moderation/gatewayHandlers';
import { peopleGatewayHandlers } from '../features/people/gatewayHandlers';
import { questsGatewayHandlers } from '../features/quests/gatewayHandlers';
import { serversGatewayHandlers } from '../features/servers/gatewayHandlers';
import { sessionGatewayHandlers } from '../features/session/gatewayHandlers';
import { settingsGatewayHandlers } from '../features/settings/gatewayHandlers';
import { voiceGatewayHandlers } from '../features/voice/gatewayHandlers';

export const GATEWAY_HANDLERS: GatewayHandlerTable = assembleHandlers([
  callsGatewayHandlers,
  composerGatewayHandlers,
  conversationGatewayHandlers,
  lfgGatewayHandlers,
  marketGatewayHandlers,
  moderationGatewayHandlers,
  peopleGatewayHandlers,
  questsGatewayHandlers,
  serversGatewayHandlers,
  sessionGatewayHandlers,
  settingsGatewayHandlers,
  voiceGatewayHandlers,
]);
