// @vitest-environment node
// The one-way rules of the lint, each shown failing on a planted file and passing on its allowed
// form: the files are linted from text under a path of the tree, never written into it.
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import { beforeAll, describe, expect, it } from 'vitest';

const appDir = fileURLToPath(new URL('../..', import.meta.url));
let eslint: ESLint;
beforeAll(() => {
  eslint = new ESLint({ cwd: appDir });
});

/** The rules that fail the text, linted as if it stood at `path`. */
async function failedRules(path: string, code: string): Promise<string[]> {
  const [result] = await eslint.lintText(code, { filePath: `${appDir}/${path}` });
  return result.messages.filter((m) => m.severity === 2).map((m) => m.ruleId ?? m.message);
}

const COMPONENT = 'src/features/attachments/PlantedChip.tsx';
const HOOK = 'src/features/voice/usePlanted.ts';

describe('lint: only the page wiring imports the page', () => {
  it.each([
    ['a component importing its page wiring', COMPONENT, "import { attachmentActions } from './pageAttachments';\nexport const a = attachmentActions;", ['page-only/wiring']],
    ['a hook using the gateway connection', HOOK, "import { gatewayClient } from '../../gateway';\nexport const g = gatewayClient;", ['page-only/singletons']],
    ['a hook using the gateway listeners', HOOK, "import { gatewaySubscriptions } from '../../gateway';\nexport const g = gatewaySubscriptions;", ['page-only/singletons']],
    ['a hook playing the tones', HOOK, "import { toneSynth } from '../../media/ToneSynth';\nexport const t = toneSynth;", ['page-only/singletons']],
    ['a hook using the media room', HOOK, "import { mediaRoomEngine } from '../../media/MediaRoomEngine';\nexport const m = mediaRoomEngine;", ['page-only/singletons']],
    ['a hook calling the desktop host', HOOK, "import { NativeBridge } from '../../native/NativeBridge';\nexport const n = NativeBridge;", ['page-only/singletons']],
    ['a type of the page wiring', COMPONENT, "import type { attachmentActions } from './pageAttachments';\nexport type A = typeof attachmentActions;", []],
    ['types and other values of those modules', HOOK,
      "import type { GatewayEvent } from '../../gateway';\nimport type { StagedUpdateMeta } from '../../native/NativeBridge';\nimport { JoinSuperseded } from '../../media/MediaRoomEngine';\nexport type E = GatewayEvent | StagedUpdateMeta;\nexport const j = JoinSuperseded;", []],
    ['the context taking the page wiring as its default', 'src/features/attachments/plantedContext.ts', "import { attachmentActions } from './pageAttachments';\nexport const a = attachmentActions;", []],
    ['the page wiring itself', 'src/features/voice/pagePlanted.ts', "import { gatewayClient } from '../../gateway';\nimport { toneSynth } from '../../media/ToneSynth';\nexport const p = [gatewayClient, toneSynth];", []],
  ])('%s', async (_name, path, code, rules) => {
    expect(await failedRules(path, code)).toEqual(rules);
  });
});

describe('lint: a failure becomes an error toast only through showFailure', () => {
  it.each([
    ['failureText called bare', "declare const showToast: (k: string, t: string) => void;\ndeclare function failureText(e: unknown, f: string): string;\nexport const f = (e: unknown) => showToast('error', failureText(e, 'Olmadı.'));", ['no-restricted-syntax']],
    ['failureText reached through deps', "declare const deps: { showToast(k: string, t: string): void; failureText(e: unknown, f: string): string };\nexport const f = (e: unknown) => deps.showToast('error', deps.failureText(e, 'Olmadı.'));", ['no-restricted-syntax']],
    ['showFailure', "declare const deps: { showFailure(e: unknown, f: string): void };\nexport const f = (e: unknown) => deps.showFailure(e, 'Olmadı.');", []],
  ])('%s', async (_name, code, rules) => {
    expect(await failedRules('src/features/session/planted.ts', code)).toEqual(rules);
  });
});

describe('lint: a raw required field takes its invalid state from useFieldValidity', () => {
  const field = (attributes: string) => `export declare const v: { 'aria-invalid': boolean };\nexport const f = () => <div>${attributes}</div>;`;
  it.each([
    ['a required input alone', field('<input required />'), ['fields/validity']],
    ['a required textarea alone', field('<textarea required />'), ['fields/validity']],
    ['a required select alone', field('<select required />'), ['fields/validity']],
    ['a required input given the state', field('<input {...v} required />'), []],
    ['a required input with its own verdict', field('<input required aria-invalid={false} />'), []],
    ['an input that is not required', field('<input />'), []],
  ])('%s', async (_name, code, rules) => {
    expect(await failedRules('src/features/servers/PlantedDialog.tsx', code)).toEqual(rules);
  });
});
