import { describe, expect, it } from 'vitest';
import { parseSuspendedServer } from './suspendedServer';

describe('parseSuspendedServer', () => {
  it.each([
    ['SERVER_SUSPENDED_OWNER:s9:spam', { serverId: 's9', notice: 'spam' }],
    ['SERVER_SUSPENDED_OWNER::spam', { serverId: 'req', notice: ':spam' }],
    ['SERVER_SUSPENDED_OWNER:yalnızca not', { serverId: 'req', notice: 'yalnızca not' }],
    ['Başka hata', null],
  ])('%j', (message, expected) => {
    expect(parseSuspendedServer(message, 'req')).toEqual(expected);
  });
});
