// The real desktop executable when its page's render process dies under it (a crash, the system
// killing it for memory): the window loads the interface again by itself and the signed-in shell
// comes back, instead of a blank window, in the conversation that was open with its draft.

import { readFile, readdir } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { desktopBinary, screenShown, signInByTyping } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

/**
 * The engine's render processes started for the app. Qt WebEngine forks them from its zygote and
 * leaves the zygote's command line on them, so a render process is a child of a zygote (or one
 * that names itself a renderer), below the app's own process.
 */
async function rendererPids(appPid: number): Promise<number[]> {
  const parents = new Map<number, number>();
  const types = new Map<number, string | undefined>();
  for (const name of await readdir('/proc')) {
    const pid = Number(name);
    if (!Number.isInteger(pid)) continue;
    try {
      // The parent is the second field after the name in parentheses (which may hold spaces).
      const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
      parents.set(pid, Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      const cmdline = (await readFile(`/proc/${pid}/cmdline`, 'utf8')).split('\0');
      types.set(pid, cmdline.find((arg) => arg.startsWith('--type='))?.slice('--type='.length));
    } catch {
      // The process ended while it was read.
    }
  }
  const descendsFromApp = (pid: number) => {
    for (let at = parents.get(pid); at !== undefined && at > 1; at = parents.get(at)) if (at === appPid) return true;
    return false;
  };
  const isRenderer = (pid: number) =>
    types.get(pid) === 'renderer' || (types.get(pid) === 'zygote' && types.get(parents.get(pid) ?? 0) === 'zygote');
  return [...types.keys()].filter((pid) => isRenderer(pid) && descendsFromApp(pid));
}

describe.skipIf(!bin)('desktop host recovery', () => {
  it('loads the signed-in interface again after its render process was killed, in the open conversation with its draft', async () => {
    const [open] = desktop.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Çökme Odası', members: ['demo', 'ayse'] }] }).conversations;
    const app = await desktop.start();
    const page = app.devtools;
    await signInByTyping(page, desktop.service.url, 'demo', DEMO_PASSWORD, TIMEOUT_MS);
    const composer = `[data-part="conversation"][data-conversation-id="${open}"] [data-part="composer-input"]`;
    await page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${open}"]')`, TIMEOUT_MS);
    await page.click(`[data-part="conversation-list"] [data-conversation-id="${open}"]`);
    await page.waitFor(`document.querySelector('${composer}')`, TIMEOUT_MS);
    await page.click(composer);
    await page.type('çökmeden önce yazdım');
    await page.waitFor(`document.querySelector('${composer}').value === 'çökmeden önce yazdım'`, TIMEOUT_MS);
    await page.evaluate('window.__beforeCrash = true');

    const killed = await rendererPids(app.pid);
    expect(killed.length).toBeGreaterThan(0);
    for (const pid of killed) process.kill(pid, 'SIGKILL');

    // A new document in a new render process, with the session restored from the profile.
    await page.waitFor(`${screenShown('signed-in')} && !window.__beforeCrash`, TIMEOUT_MS);
    await page.waitFor(`document.querySelectorAll('[data-part="rail-server"]').length === 2`, TIMEOUT_MS);
    const renderers = await rendererPids(app.pid);
    expect(renderers.length).toBeGreaterThan(0);
    expect(renderers.filter((pid) => killed.includes(pid))).toEqual([]);
    expect(await page.evaluate<string>('location.href')).toBe('tomiza-app://localhost/index.html');
    // The bridge is back in the new document too.
    expect(await page.evaluate(`window.__TOMIZA_IPC__.invoke('get_app_metadata', {})`)).toMatchObject({ app_name: 'Tomiza' });
    expect(app.stderr()).toMatch(/render process was killed \(exit code 9\); loading the interface again/);
    // The same conversation, with what was typed in it.
    await page.waitFor(`document.querySelector('${composer}')?.value === 'çökmeden önce yazdım'`, TIMEOUT_MS);
  });
});
