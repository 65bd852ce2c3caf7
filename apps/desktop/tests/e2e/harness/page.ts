import type { Browser, BrowserContext, Page } from 'playwright-core';
import { INVOKE_BINDING, injectedConfig, installFakeHost, type FakeHostOptions, type HostCall } from './fakeHost';

export interface OpenAppOptions {
  /** the served interface, such as http://127.0.0.1:4321/ */
  appUrl: string;
  /** REST base the page is pointed at (stored as "tomiza_api_base_url") */
  serviceUrl?: string;
  /** further local-storage entries, present before the page's first script runs */
  storage?: Record<string, string>;
  /** inject a fake desktop host; without it the page runs as in a plain browser */
  host?: FakeHostOptions;
  /** path and query to open, relative to appUrl */
  path?: string;
  /** wait for the page's load event (default) or only for the document */
  waitUntil?: 'load' | 'domcontentloaded';
  /** addresses refused from the first request on (a development service on this machine, say) */
  blockUrls?: string[];
}

export interface AppPage {
  page: Page;
  context: BrowserContext;
  /** uncaught exceptions thrown in the page */
  pageErrors: Error[];
  /** console messages of level "error" */
  consoleErrors: string[];
  /** commands the page sent to the fake host, oldest first */
  hostCalls(): Promise<HostCall[]>;
  /** sends a host event to the page's listeners; answers how many listeners got it */
  emitHostEvent(event: string, payload: unknown): Promise<number>;
  /**
   * How many answers to this path and query (such as "/api/v1/users/search?q=") the page has read
   * and handled: a late answer counts once the code that awaited it has run, so a check that it was
   * dropped follows this count, never a pause.
   */
  answersHandled(pathAndQuery: string): Promise<number>;
  close(): Promise<void>;
}

const HANDLED_ANSWERS = '__TOMIZA_HANDLED_ANSWERS__';

/**
 * Runs in the page before its scripts: notes the path and query of every answer whose body the page
 * read, one task after the read. The code awaiting the body (decoding, the store, the rendering it
 * schedules) runs in the microtasks before that task, so a noted answer has been handled.
 */
function noteHandledAnswers(key: string): void {
  const handled: string[] = [];
  (window as unknown as Record<string, string[]>)[key] = handled;
  for (const read of ['text', 'json'] as const) {
    const original = Response.prototype[read] as (this: Response) => Promise<unknown>;
    Response.prototype[read] = function (this: Response) {
      const address = new URL(this.url);
      return original.call(this).then((body) => {
        setTimeout(() => handled.push(address.pathname + address.search), 0);
        return body;
      });
    } as never;
  }
}

/**
 * Opens the interface in a fresh browser context: storage seeded before the first script, the fake host
 * installed when asked for, errors collected.
 */
export async function openApp(browser: Browser, options: OpenAppOptions): Promise<AppPage> {
  const origin = new URL(options.appUrl).origin;
  const storage = { ...(options.serviceUrl ? { tomiza_api_base_url: options.serviceUrl } : {}), ...options.storage };
  // Seeded through the context's initial state, so a reload or sign-out is not undone by the harness.
  const context = await browser.newContext({
    storageState: { cookies: [], origins: [{ origin, localStorage: Object.entries(storage).map(([name, value]) => ({ name, value })) }] },
  });
  if (options.host) {
    const { onInvoke } = options.host;
    if (onInvoke) {
      await context.exposeFunction(INVOKE_BINDING, (command: string, args: Record<string, unknown>) => onInvoke(command, args));
    }
    await context.addInitScript(installFakeHost, injectedConfig(options.host));
  }
  await context.addInitScript(noteHandledAnswers, HANDLED_ANSWERS);
  for (const url of options.blockUrls ?? []) await context.route(url, (route) => route.abort());
  const page = await context.newPage();
  const pageErrors: Error[] = [];
  const consoleErrors: string[] = [];
  page.on('pageerror', (error) => pageErrors.push(error));
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  await page.goto(new URL(options.path ?? '', options.appUrl).toString(), { waitUntil: options.waitUntil ?? 'load' });
  return {
    page,
    context,
    pageErrors,
    consoleErrors,
    hostCalls: () =>
      page.evaluate(() => ((window as unknown as { __TOMIZA_FAKE_HOST__?: { calls: HostCall[] } }).__TOMIZA_FAKE_HOST__?.calls ?? []).slice()),
    emitHostEvent: (event, payload) =>
      page.evaluate(
        ([name, data]) => (window as unknown as { __TOMIZA_FAKE_HOST__: { emit(e: string, p: unknown): number } }).__TOMIZA_FAKE_HOST__.emit(name as string, data),
        [event, payload] as const,
      ),
    answersHandled: (pathAndQuery) =>
      page.evaluate(
        ([key, wanted]) => ((window as unknown as Record<string, string[]>)[key] ?? []).filter((seen) => seen === wanted).length,
        [HANDLED_ANSWERS, pathAndQuery] as const,
      ),
    close: () => context.close(),
  };
}
