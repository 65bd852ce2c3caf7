// The stylesheet renders the same in the desktop host's engine (Chromium 102) as in a current
// Chromium: placeholders, translucent fills and text keep their colours where the generated CSS
// would otherwise lean on colour functions the old engine lacks.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startJourney, type Journey } from './harness';
import { desktopBinary, pointAtService, screenShown, startDesktop, type DesktopApp } from './harness/desktop';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;
// Colour maths differs a little between the engines (mixing in oklab against a precomputed fallback).
const CHANNEL_TOLERANCE = 4;

interface Probe {
  label: string;
  /** an element of the sign-in screen, or the classes of an element the probe adds to the page */
  selector?: string;
  classes?: string;
  tag?: 'div' | 'input';
  pseudo?: '::placeholder';
  property: 'color' | 'background-color' | 'border-top-color';
}

const PROBES: Probe[] = [
  { label: 'placeholder of the sign-in field', selector: 'input[placeholder]', pseudo: '::placeholder', property: 'color' },
  { label: 'text of the sign-in field', selector: 'input[placeholder]', property: 'color' },
  { label: 'page background', selector: 'body', property: 'background-color' },
  { label: 'dimmed dialog backdrop', classes: 'bg-slate-950/55', property: 'background-color' },
  { label: 'translucent white text', classes: 'text-white/90', property: 'color' },
  { label: 'translucent theme colour', classes: 'bg-rail/70', property: 'background-color' },
  { label: 'translucent theme border', classes: 'border border-live/40', property: 'border-top-color' },
  { label: 'placeholder utility', classes: 'placeholder:text-ink-soft', tag: 'input', pseudo: '::placeholder', property: 'color' },
];

/** The DevTools protocol of one page, as both the host's page and Playwright's session offer it. */
type Protocol = <T>(method: string, params?: Record<string, unknown>) => Promise<T>;
interface DomNode {
  nodeId?: number;
  backendNodeId: number;
  attributes?: string[];
  children?: DomNode[];
  shadowRoots?: DomNode[];
}

// Marks each probe's element with its index, adding the probes' own elements to the page.
const addProbeElements = `((probes) => {
  probes.forEach((probe, index) => {
    const element = probe.classes ? document.createElement(probe.tag ?? 'div') : document.querySelector(probe.selector);
    if (!element) return;
    if (probe.classes) {
      element.className = probe.classes;
      if (probe.tag === 'input') element.placeholder = 'deniz@ornek.com';
      document.body.appendChild(element);
    }
    element.setAttribute('data-probe-' + index, '');
  });
})(${JSON.stringify(PROBES)})`;

// A colour in any notation (hex, rgb(), oklab()), drawn on a canvas and read back as RGBA bytes.
const rgbaOf = (value: string) => `(() => {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.fillStyle = ${JSON.stringify(value)};
  context.fillRect(0, 0, 1, 1);
  return Array.from(context.getImageData(0, 0, 1, 1).data);
})()`;

/**
 * Each probe's computed colour as the engine resolved it. A placeholder is read from the field's
 * own placeholder element in its user-agent shadow tree: the old engine's getComputedStyle() does
 * not know the pseudo-element and would answer the field's text colour.
 */
async function measure(send: Protocol, evaluate: <T>(expression: string) => Promise<T>) {
  await evaluate(addProbeElements);
  await send('DOM.enable');
  await send('CSS.enable');
  const { root } = await send<{ root: DomNode }>('DOM.getDocument', { depth: -1, pierce: true });
  const measured: Array<{ value: string; rgba: number[] } | null> = [];
  for (const [index, probe] of PROBES.entries()) {
    const { nodeId } = await send<{ nodeId: number }>('DOM.querySelector', { nodeId: root.nodeId, selector: `[data-probe-${index}]` });
    if (!nodeId) {
      measured.push(null);
      continue;
    }
    let target = nodeId;
    if (probe.pseudo) {
      const { node } = await send<{ node: DomNode }>('DOM.describeNode', { nodeId, depth: -1, pierce: true });
      const placeholder = node.shadowRoots?.[0]?.children?.find((child) => child.attributes?.includes('-webkit-input-placeholder'));
      if (!placeholder) throw new Error(`${probe.label}: no placeholder element`);
      ({ nodeIds: [target] } = await send<{ nodeIds: number[] }>('DOM.pushNodesByBackendIdsToFrontend', {
        backendNodeIds: [placeholder.backendNodeId],
      }));
    }
    const { computedStyle } = await send<{ computedStyle: Array<{ name: string; value: string }> }>('CSS.getComputedStyleForNode', {
      nodeId: target,
    });
    const value = computedStyle.find((entry) => entry.name === probe.property)?.value ?? '';
    measured.push({ value, rgba: await evaluate<number[]>(rgbaOf(value)) });
  }
  return measured;
}

describe.skipIf(!bin)('rendering in the desktop host', () => {
  let journey: Journey;
  let app: DesktopApp;

  beforeAll(async () => {
    journey = await startJourney();
    app = await startDesktop();
    await pointAtService(app.devtools, journey.service.url);
    await app.devtools.reload();
    await app.devtools.waitFor(screenShown('auth'), SCREEN_TIMEOUT_MS);
  });
  afterAll(async () => {
    await app?.close();
    await journey?.close();
  });

  it('computes the same colours as a current Chromium', async () => {
    const current = await journey.open();
    await current.page.waitForSelector('[data-screen="auth"]');
    const session = await current.context.newCDPSession(current.page);
    const expected = await measure(
      (method, params) => session.send(method as never, params as never) as never,
      (expression) => current.page.evaluate(expression),
    );
    const host = app.devtools;
    const actual = await measure(
      (method, params) => host.send(method, params),
      (expression) => host.evaluate(expression),
    );

    PROBES.forEach((probe, index) => {
      const want = expected[index];
      const got = actual[index];
      expect(want, probe.label).not.toBeNull();
      expect(got, probe.label).not.toBeNull();
      const off = got!.rgba.map((channel, i) => Math.abs(channel - want!.rgba[i]!));
      expect(Math.max(...off), `${probe.label}: host ${got!.value}, current ${want!.value}`).toBeLessThanOrEqual(CHANNEL_TOLERANCE);
    });

    // The fault users saw: an empty field's placeholder drawn in the text colour.
    expect(actual[0]!.rgba).not.toEqual(actual[1]!.rgba);
    await current.close();
  });
});
