import { chromium, type Browser } from 'playwright-core';

/** Debian's Chromium; the journeys never download a browser. */
export const CHROMIUM_PATH = process.env.TOMIZA_CHROMIUM ?? '/usr/bin/chromium';

/**
 * Flags that keep a test browser quiet and self-contained: no sandbox (tests run as root), no GPU, and
 * none of the background traffic a fresh profile would start.
 */
export const CHROMIUM_ARGS = [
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
