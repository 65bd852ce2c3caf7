// The accessibility checker (axe-core) as the journeys run it, in Chromium through Playwright or in
// the desktop executable through its DevTools page: the checker's source to load into the page, and
// one expression that waits for entrance animations to end, runs the WCAG 2.1 A and AA rules and the
// structure rules, and answers the findings that count.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

export const AXE_SOURCE = `${readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8')};true`;

export interface AxeFinding {
  rule: string;
  impact: string;
  where: string;
}

/** Rules outside the WCAG tags whose every finding counts: skipped heading levels and landmarks without names of their own. */
const STRUCTURE_RULES = ['heading-order', 'landmark-unique', 'landmark-complementary-is-top-level'];

/**
 * Serious and critical findings of the WCAG 2.x A and AA rules on the page as it stands, and any of
 * the structure rules. One-off animations (a dialog's entry) end first: a half-faded card would read
 * as low contrast. Plain script, so the desktop engine (Chromium 102) runs it as it stands.
 */
export const AXE_FINDINGS = `(async () => {
  await Promise.all(document.getAnimations()
    .filter((a) => a.effect && Number.isFinite(a.effect.getComputedTiming().endTime))
    .map((a) => a.finished.catch(() => undefined)));
  const wcag = await axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] }, resultTypes: ['violations'] });
  const structure = await axe.run(document, { runOnly: { type: 'rule', values: ${JSON.stringify(STRUCTURE_RULES)} }, resultTypes: ['violations'] });
  const counted = wcag.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical').concat(structure.violations);
  return counted.flatMap((v) => v.nodes.map((n) => ({
    rule: v.id,
    impact: v.impact || '',
    where: n.target.join(' ') + ' — ' + (n.failureSummary || '').replace(/\\s+/g, ' ').slice(0, 240),
  })));
})()`;

/** Prints the whole list, for whoever mends them (a failed comparison shows only its start), and answers it. */
export function reported(findings: AxeFinding[]): AxeFinding[] {
  for (const f of findings) console.error(`axe ${f.impact} ${f.rule}: ${f.where}`);
  return findings;
}
