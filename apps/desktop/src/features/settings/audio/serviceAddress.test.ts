import { describe, expect, it, vi } from 'vitest';
import { probeServiceHealth, readAddressInput } from './serviceAddress';

describe('readAddressInput', () => {
  it.each([
    ['', { kind: 'empty' }],
    ['   ', { kind: 'empty' }],
    ['/', { kind: 'empty' }],
    ['abc', { kind: 'invalid' }],
    ['127.0.0.1:8080', { kind: 'invalid' }],
    ['ftp://sunucu.lan', { kind: 'invalid' }],
    ['javascript:alert(1)', { kind: 'invalid' }],
    ['http://kim:sifre@sunucu.lan', { kind: 'invalid' }],
    ['http://sunucu.lan/?x=1', { kind: 'invalid' }],
    ['http://sunucu.lan#a', { kind: 'invalid' }],
    ['  http://192.168.1.20:8080/  ', { kind: 'address', base: 'http://192.168.1.20:8080' }],
    ['https://tomiza.example/api//', { kind: 'address', base: 'https://tomiza.example/api/' }],
    ['http://[::1]:8080', { kind: 'address', base: 'http://[::1]:8080' }],
  ])('%j reads as %j', (text, expected) => {
    expect(readAddressInput(text)).toEqual(expected);
  });
});

describe('probeServiceHealth', () => {
  const answer = (status: number, body: unknown) => async () => new Response(JSON.stringify(body), { status });

  it('asks the typed address itself and reads the service and version', async () => {
    const fetchImpl = vi.fn(answer(200, { status: 'ok', service: 'tomiza', version: '1.2.0' }));
    expect(await probeServiceHealth('http://sunucu.lan:9000', fetchImpl)).toEqual({
      ok: true,
      health: { status: 'ok', service: 'tomiza', version: '1.2.0' },
    });
    expect(fetchImpl).toHaveBeenCalledWith('http://sunucu.lan:9000/healthz', expect.objectContaining({ method: 'GET' }));
  });

  it.each([
    ['an error status', answer(503, { service: 'tomiza', version: '1' })],
    ['an answer that is not the service', answer(200, { hello: 'world' })],
    ['a page that is not JSON', async () => new Response('<html></html>', { status: 200 })],
    ['a network failure', async () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('fails on %s', async (_case, fetchImpl) => {
    expect(await probeServiceHealth('http://sunucu.lan', fetchImpl)).toEqual({ ok: false });
  });

  it('gives up when the address does not answer in time', async () => {
    vi.useFakeTimers();
    try {
      const hanging = (_input: string, init?: RequestInit) =>
        new Promise<Response>((_resolve, reject) => init?.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError'))));
      const probe = probeServiceHealth('http://10.255.255.1', hanging, 5_000);
      await vi.advanceTimersByTimeAsync(5_000);
      expect(await probe).toEqual({ ok: false });
    } finally {
      vi.useRealTimers();
    }
  });
});
