// Small helpers of the people, server and lobby journeys: dialogs by name, the toast, and calls to
// the fake service as a given user, for the set-up another user would make through their own app.

import type { Page } from 'playwright-core';
import type { Journey } from './harness';
import { textsOf } from './shellSupport';

export const dialog = (page: Page, name: string) => page.locator(`[data-modal="${name}"]`);

export const toastText = (page: Page) => textsOf(page, '[data-part="toast"]');

/** Clicks a rail button by its title. */
export const railButton = (page: Page, title: string) => page.locator(`[data-part="rail"] button[aria-label="${title}"]`);

/** Calls the fake service's REST API with the user's own session and answers the parsed body. */
export function serviceAs(journey: Journey, username: string) {
  const { access_token: token } = journey.service.control.issueTokens(username);
  return async <T = unknown>(method: string, path: string, body?: unknown): Promise<T> => {
    const response = await fetch(`${journey.service.url}${path}`, {
      method,
      headers: { authorization: `Bearer ${token}`, 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
    return (text ? JSON.parse(text) : undefined) as T;
  };
}

export function userId(journey: Journey, username: string): string {
  const users = journey.service.control.users() as { id: string; username: string }[];
  const found = users.find((u) => u.username === username);
  if (!found) throw new Error(`no user ${username}`);
  return found.id;
}
