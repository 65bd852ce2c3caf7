// Loads the signed-in part of the interface (see signedInApp.ts) once for the page.

import { readTokens } from '../api/client';
import type { SignedInApp } from './signedInApp';

let loading: Promise<SignedInApp> | null = null;

/** The one load of the signed-in part; a load that failed is tried again by the next call. */
export function loadSignedInApp(): Promise<SignedInApp> {
  loading ??= import('./signedInApp').catch((error: unknown) => {
    loading = null;
    throw error;
  });
  return loading;
}

/** Runs `work` when the page is next idle (within `timeoutMs` at the latest); answers its cancel. */
export function whenIdle(work: () => void, timeoutMs = 1_000): () => void {
  if (typeof requestIdleCallback === 'function') {
    const handle = requestIdleCallback(work, { timeout: timeoutMs });
    return () => cancelIdleCallback(handle);
  }
  const handle = setTimeout(work, 0);
  return () => clearTimeout(handle);
}

/** A session is stored that the boot will try to restore, so the signed-in part is needed at once. */
export function hasStoredSession(): boolean {
  return readTokens().accessToken !== null;
}
