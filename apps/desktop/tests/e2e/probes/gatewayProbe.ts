// Loaded only by the gateway journey, into the served page's own origin: the page-wide gateway
// connection and client store, joined by the app shell's own dispatch, with a window handle so the
// journey can watch the store. Never part of the built interface.
import { gatewayClient } from '../../../src/gateway';
import { installGatewayDispatch } from '../../../src/gateway/dispatch';
import { GATEWAY_HANDLERS } from '../../../src/shell/gatewayHandlerTable';
import { pageDispatchContext } from '../../../src/shell/pageDispatch';
import { clientStore } from '../../../src/store/clientStore';

export interface GatewayProbe {
  connect(): void;
  disconnect(): void;
  /** Opens a conversation in the store, as the user would: its messages are the user's to hold. */
  open(conversationId: string): void;
  /** Messages the store holds per conversation, as ids, and the last round trip. */
  snapshot(): { messages: Record<string, string[]>; wsPingMs: number | null; eventTypes: string[] };
}

const eventTypes: string[] = [];

gatewayClient.onPing((ms) => clientStore.getState().setTelemetry({ wsPingMs: ms }));
gatewayClient.onEvent((event) => {
  eventTypes.push(event.type);
});
installGatewayDispatch(gatewayClient, pageDispatchContext, { table: GATEWAY_HANDLERS });

export const probe: GatewayProbe = {
  connect: () => gatewayClient.connect(),
  disconnect: () => gatewayClient.disconnect(),
  open: (conversationId) => clientStore.getState().setActiveConversation(conversationId, null),
  snapshot: () => {
    const state = clientStore.getState();
    return {
      messages: Object.fromEntries(Object.entries(state.messagesByConv).map(([id, list]) => [id, list.map((m) => m.id)])),
      wsPingMs: state.wsPingMs,
      eventTypes: eventTypes.slice(),
    };
  },
};
