import { chromium, type Browser } from 'playwright-core';

/** Debian's Chromium; the journeys never download a browser. */
export const CHROMIUM_PATH = process.env.TOMIZA_CHROMIUM ?? '/usr/bin/chromium';

/**
 * The interface prefers a service on the machine's default address, and developers run one there
 * while journeys run. Browsers under test never reach it: the address does not resolve, so every
 * page fails there from its first request as if nothing listened. (Routing it in a page instead
 * makes Playwright answer every CORS preflight itself, which the foundation journey checks.)
 */
export const REFUSE_LOCAL_DEFAULT_SERVICE = '--host-resolver-rules=MAP 127.0.0.1:8080 ~NOTFOUND';

/**
 * Flags that keep a test browser quiet and self-contained: no sandbox (tests run as root), no GPU,
 * none of the background traffic a fresh profile would start, and no way to the default service.
 */
export const CHROMIUM_ARGS = [
  REFUSE_LOCAL_DEFAULT_SERVICE,
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/**
 * Launches headless Chromium. Every launch runs on a fresh temporary user-data folder, so no storage,
 * cache or preflight result carries over from another journey. A journey may add flags of its own,
 * such as Chromium's fake microphone.
 */
export function launchBrowser(extraArgs: readonly string[] = []): Promise<Browser> {
  return chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: [...CHROMIUM_ARGS, ...extraArgs] });
}
