// The gateway listener: one table from event type to handler (the shell assembles it from the
// features' own `gatewayHandlers.ts`). It is installed when an account's gateway connection starts
// and removed when the account signs out or another replaces it. Like the rest of gateway/, it
// knows no feature.

import type { ServiceEndpoints } from '../api/endpoints';
import type { RecordId } from '../api/records';
import type { ClientState } from '../store';
import type { GatewayEvent, GatewayEventType } from './gatewayMessages';

export type EventOf<T extends GatewayEventType> = Extract<GatewayEvent, { type: T }>;

/** What a handler may use; the shell builds it from the page's single instances, tests from fakes. */
export interface DispatchContext {
  state(): ClientState;
  api: ServiceEndpoints;
  tones: {
    playMessage(): void;
    startIncomingRingtone(): void;
    stopRingtone(): void;
    playCallConnectedChime(): void;
    playCallDeclined(): void;
  };
  /** A system notification; its click focuses the window, then runs `onClick`. */
  notify(title: string, body: string, onClick?: () => void): void;
  /** The page is hidden or the window does not have the focus. */
  isAway(): boolean;
  now(): number;
  /** One timer per key: starting one replaces the pending timer of the same key. */
  restartTimer(key: string, ms: number, run: () => void): void;
  cancelTimer(key: string): void;
  /** Asks the desktop host to stage a published update; nothing outside the host. */
  stageUpdate(version: string, downloadUrl: string, announcement: string): Promise<void>;
  /** Ends a session the service has terminated: room, gateway, tokens, store. */
  endTerminatedSession(): void;
  nav: { openConversation(conversationId: RecordId, label: string | null): Promise<void> };
  /**
   * A conversation's pins and polls asked for again, through the same latest-only requests as the
   * conversation's own reloads, so an older answer never replaces a newer one.
   */
  lists: { reloadPins(conversationId: RecordId): Promise<unknown>; reloadPolls(conversationId: RecordId): Promise<unknown> };
}

export type GatewayHandler<T extends GatewayEventType> = (event: EventOf<T>, ctx: DispatchContext) => void | Promise<unknown>;

/** At most one handler per type; a type without one is ignored. */
export type GatewayHandlerTable = { [T in GatewayEventType]?: GatewayHandler<T> };

/** Joins the features' tables; a type claimed twice is a mistake caught at start, not a silent overwrite. */
export function assembleHandlers(tables: readonly GatewayHandlerTable[]): GatewayHandlerTable {
  const joined: Record<string, unknown> = {};
  for (const table of tables) {
    for (const [type, handler] of Object.entries(table)) {
      if (handler === undefined) continue;
      if (type in joined) throw new Error(`two gateway handlers for "${type}"`);
      joined[type] = handler;
    }
  }
  return joined as GatewayHandlerTable;
}

export type HandlerErrorReporter = (type: string, error: unknown) => void;

/** A handler that fails ends the handling of its message and nothing else; the failure is logged. */
export const reportToConsole: HandlerErrorReporter = (type, error) => {
  console.warn(`gateway "${type}" handler failed`, error);
};

/**
 * The listener for `GatewayClient.onEvent`. A handler's synchronous throw and its asynchronous
 * rejection are caught and reported the same way, so neither stops the delivery of later messages
 * nor surfaces as an unhandled rejection.
 */
export function createDispatcher(
  table: GatewayHandlerTable,
  ctx: DispatchContext,
  report: HandlerErrorReporter = reportToConsole,
): (event: GatewayEvent) => void {
  return (event) => {
    if (typeof event !== 'object' || event === null) return;
    const handler = (table as Record<string, GatewayHandler<GatewayEventType> | undefined>)[event.type];
    if (!handler) return;
    try {
      const result = handler(event as EventOf<GatewayEventType>, ctx);
      if (result && typeof (result as Promise<unknown>).then === 'function') {
        (result as Promise<unknown>).catch((error: unknown) => report(event.type, error));
      }
    } catch (error) {
      report(event.type, error);
    }
  };
}

/** The part of the gateway client the dispatch needs. */
export interface DispatchSource {
  onEvent(listener: (event: GatewayEvent) => void): () => void;
}

/** The timers a context's `restartTimer` keeps, so that uninstalling cancels every one of them. */
export function createKeyedTimers() {
  const timers = new Map<string, ReturnType<typeof setTimeout>>();
  return {
    restart(key: string, ms: number, run: () => void) {
      const pending = timers.get(key);
      if (pending !== undefined) clearTimeout(pending);
      timers.set(
        key,
        setTimeout(() => {
          timers.delete(key);
          run();
        }, ms),
      );
    },
    cancel(key: string) {
      const pending = timers.get(key);
      if (pending !== undefined) clearTimeout(pending);
      timers.delete(key);
    },
    cancelAll() {
      for (const pending of timers.values()) clearTimeout(pending);
      timers.clear();
    },
  };
}

/**
 * Installs the dispatch on a gateway source; answers the function that removes it and cancels the
 * timers its handlers left (typing marks), so nothing of one account reaches the next.
 */
export function installGatewayDispatch(
  source: DispatchSource,
  makeContext: (timers: ReturnType<typeof createKeyedTimers>) => DispatchContext,
  options: { table: GatewayHandlerTable; report?: HandlerErrorReporter },
): () => void {
  const timers = createKeyedTimers();
  const ctx = makeContext(timers);
  const stop = source.onEvent(createDispatcher(options.table, ctx, options.report));
  return () => {
    stop();
    timers.cancelAll();
  };
}
