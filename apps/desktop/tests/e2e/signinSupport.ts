// Opening the interface for the sign-in journeys, isolated from whatever runs on this machine.

import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import type { AppPage, FakeHostOptions, Journey } from './harness';

/** The local default service; a development service may be running there. */
const LOCAL_DEFAULT_SERVICE = 'http://127.0.0.1:8080/**';

export interface SignInPageOptions {
  host?: FakeHostOptions;
  storage?: Record<string, string>;
  /** scripts to run in the page before its own, on every load */
  initScripts?: (() => void)[];
}

/**
 * Opens the interface pointed at the fake service (and its static manifest), with the local
 * default service unreachable, then boots it afresh: the harness's first load may already have
 * met a service on port 8080 and stored it as the base, so storage is reset before the boot that
 * the journey watches.
 */
export async function openSignInPage(journey: Journey, options: SignInPageOptions = {}): Promise<AppPage> {
  const storage = { tomiza_api_base_url: journey.service.url, tomiza_pages_manifest_url: journey.service.url, ...options.storage };
  const app = await journey.open({ host: options.host, storage, waitUntil: 'domcontentloaded' });
  await app.context.route(LOCAL_DEFAULT_SERVICE, (route) => route.abort());
  for (const script of options.initScripts ?? []) await app.context.addInitScript(script);
  await app.page.evaluate((entries) => {
    localStorage.clear();
    sessionStorage.clear();
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, storage);
  await app.page.reload({ waitUntil: 'domcontentloaded' });
  return app;
}

/** Boot probes the network, so a screen may take a moment to replace the splash. */
export const SCREEN_TIMEOUT_MS = 10_000;

export function screenCount(page: Page, name: string): Promise<number> {
  return page.locator(`[data-screen="${name}"]`).count();
}

/** Waits until the named screen is the one shown. */
export const showsScreen = (page: Page, name: string) =>
  expect.poll(() => screenCount(page, name), { timeout: SCREEN_TIMEOUT_MS }).toBe(1);
