// Live changes to the open server.

import type { GatewayHandlerTable } from '../../gateway/dispatch';

export const serversGatewayHandlers: GatewayHandlerTable = {
  // The server view's voice participants follow through the store.
  'voice.state': (e, ctx) => ctx.state().applyVoiceStateEvent(e),
};
