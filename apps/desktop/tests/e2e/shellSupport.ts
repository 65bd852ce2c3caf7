// Opening the signed-in app for the shell's journeys: the demo account signed in by its stored
// tokens, against the journey's own fake service, with the local default service unreachable.

import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import type { AppPage, FakeHostOptions, Journey } from './harness';

const LOCAL_DEFAULT_SERVICE = 'http://127.0.0.1:8080/**';
export const UI_TIMEOUT_MS = 10_000;

export interface SignedInOptions {
  user?: string;
  /** path and query to open, such as "?invite=abc" */
  path?: string;
  host?: FakeHostOptions;
  storage?: Record<string, string>;
}

export async function openSignedIn(journey: Journey, options: SignedInOptions = {}): Promise<AppPage & { userId: string }> {
  const issued = journey.service.control.issueTokens(options.user ?? 'demo');
  const storage = {
    tomiza_api_base_url: journey.service.url,
    tomiza_pages_manifest_url: journey.service.url,
    tomiza_access_token: issued.access_token,
    tomiza_refresh_token: issued.refresh_token,
    ...options.storage,
  };
  // Refused before the first load: the boot must not find a development service running here.
  const app = await journey.open({ host: options.host, storage, path: options.path, waitUntil: 'domcontentloaded', blockUrls: [LOCAL_DEFAULT_SERVICE] });
  await app.page.waitForSelector('[data-screen="signed-in"]', { timeout: UI_TIMEOUT_MS });
  return Object.assign(app, { userId: issued.user.id as string });
}

/** Waits until the texts of every match equal the expected list. */
export const textsOf = (page: Page, selector: string) => page.locator(selector).allTextContents().then((t) => t.map((s) => s.trim()));

export const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: UI_TIMEOUT_MS });

/** Saves a screenshot to look at when TOMIZA_SHOT_DIR names a folder; otherwise nothing. */
export async function shoot(page: Page, name: string): Promise<void> {
  const dir = process.env.TOMIZA_SHOT_DIR;
  if (dir) await page.screenshot({ path: `${dir}/${name}.png` });
}
