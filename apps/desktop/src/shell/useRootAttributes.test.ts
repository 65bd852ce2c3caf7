import { afterEach, describe, expect, it, vi } from 'vitest';
import { drawnWithoutGpu } from './useRootAttributes';

describe('how the engine draws', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  const loseContext = vi.fn();
  it.each([
    ['no GPU context (none, or only a software one)', () => null, true],
    ['a GPU context, given back at once', () => ({ getExtension: () => ({ loseContext }) }), false],
    ['a refusal', () => { throw new Error('blocked'); }, true],
  ])('%s', (_name, context, software) => {
    vi.stubGlobal('WebGLRenderingContext', class {});
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(context as never);
    expect(drawnWithoutGpu()).toBe(software);
    if (!software) expect(loseContext).toHaveBeenCalled();
  });
});
