/**
 * A stand-in for the desktop host's bridge object, injected into the page before its scripts run:
 * `window.__TOMIZA_IPC__` with `invoke`, `listen` and `unlisten`, as the host provides it. Commands are
 * answered from a table or by a function in the test; host events are sent from the test.
 */

/** A canned answer that makes the command reject with this plain text, as the host's errors are. */
export interface HostRejection {
  reject: string;
}

export interface FakeHostOptions {
  /** answers by command name; a value of the form {reject: text} rejects */
  answers?: Record<string, unknown>;
  /** answers commands in the test process; wins over `answers`. Throwing rejects with the error's message. */
  onInvoke?: (command: string, args: Record<string, unknown>) => unknown;
}

export interface HostCall {
  command: string;
  args: Record<string, unknown>;
}

/** Name of the page binding that carries commands to `onInvoke`. */
export const INVOKE_BINDING = '__tomizaFakeHostInvoke';

interface InjectedConfig {
  answers: Record<string, unknown>;
  useBinding: boolean;
  binding: string;
}

/** Runs inside the page, so it may use nothing from this module's scope. */
export function installFakeHost(config: InjectedConfig): void {
  // Like the host, the stand-in exists only in the top frame: embedded frames reach no command.
  if (window.top !== window) return;
  type Handler = (payload: unknown) => void;
  const calls: { command: string; args: unknown }[] = [];
  const listeners = new Map<string, Map<number, Handler>>();
  let nextListenerId = 1;
  const page = window as unknown as Record<string, unknown>;

  async function answer(command: string, args: unknown): Promise<unknown> {
    calls.push({ command, args });
    if (config.useBinding) {
      const invoke = page[config.binding] as (c: string, a: unknown) => Promise<unknown>;
      try {
        return await invoke(command, args);
      } catch (error) {
        // The host rejects with plain text, not with an Error object.
        throw error instanceof Error ? error.message : String(error);
      }
    }
    if (!Object.prototype.hasOwnProperty.call(config.answers, command)) throw `Bilinmeyen komut: ${command}`;
    const canned = config.answers[command];
    if (canned !== null && typeof canned === 'object' && 'reject' in canned) throw (canned as { reject: string }).reject;
    return structuredClone(canned);
  }

  page.__TOMIZA_IPC__ = Object.freeze({
    invoke: (command: string, args?: unknown) => answer(command, args ?? {}),
    listen: async (event: string, handler: Handler) => {
      const id = nextListenerId++;
      const forEvent = listeners.get(event) ?? new Map<number, Handler>();
      listeners.set(event, forEvent.set(id, handler));
      return id;
    },
    unlisten: async (event: string, id: number) => {
      listeners.get(event)?.delete(id);
    },
  });
  page.__TOMIZA_FAKE_HOST__ = {
    calls,
    emit(event: string, payload: unknown): number {
      const handlers = [...(listeners.get(event)?.values() ?? [])];
      for (const handler of handlers) handler(structuredClone(payload));
      return handlers.length;
    },
    listenerCount: (event: string) => listeners.get(event)?.size ?? 0,
  };
}

export function injectedConfig(options: FakeHostOptions): InjectedConfig {
  return { answers: options.answers ?? {}, useBinding: options.onInvoke !== undefined, binding: INVOKE_BINDING };
}
