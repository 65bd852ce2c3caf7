import { describe, expect, it, vi } from 'vitest';
import { LOCAL_API_BASE } from '../client';
import { ContractError } from '../decode';
import { fakeClient, jsonAnswer } from '../testSupport';
import { accountEndpoints } from './account';
import { adminEndpoints } from './admin';
import { authEndpoints } from './auth';
import { conversationEndpoints } from './conversations';
import { economyEndpoints } from './economy';
import { createServiceEndpoints, type ServiceEndpoints } from './index';
import { mediaEndpoints } from './media';
import { messageEndpoints } from './messages';
import { moderationEndpoints } from './moderation';
import { peopleEndpoints } from './people';
import type { EndpointClient } from './request';
import { serverEndpoints } from './servers';
import { supportEndpoints } from './support';
import { voiceRoomEndpoints } from './voiceRooms';

interface Call {
  path: string;
  method: string;
  body: unknown;
  headers: Headers;
  allowRefresh: boolean | undefined;
}

/** Endpoints over a recording client that answers every request with `answer`. */
function recorded(answer: unknown = {}) {
  const calls: Call[] = [];
  const client: EndpointClient = {
    apiRequest: async <T,>(path: string, init: RequestInit = {}, allowRefresh?: boolean) => {
      const body =
        typeof init.body === 'string' ? JSON.parse(init.body) : (init.body ?? undefined);
      calls.push({
        path,
        method: init.method ?? 'GET',
        body,
        headers: new Headers(init.headers),
        allowRefresh,
      });
      return answer as T;
    },
    refreshSession: async () => ({ access_token: 'a', refresh_token: 'r' }),
  };
  return { endpoints: createServiceEndpoints(client), calls };
}

/** The request is what these rows check; the recorded answer need not be of the method's shape. */
async function requested(request: Promise<unknown>): Promise<void> {
  await request.catch((error: unknown) => {
    if (!(error instanceof ContractError)) throw error;
  });
}

/** How every sign-in and registration names this client to the service. */
const DESKTOP_DEVICE = { device_name: 'Tomiza Windows Desktop', platform: 'windows_desktop' };

/** A checkout of one item for oneself, with every agreement accepted; frozen, so an endpoint that
 *  wrote into its argument would fail instead of changing what the rows expect. */
const CHECKOUT: Readonly<Parameters<ServiceEndpoints['marketCheckout']>[0]> = Object.freeze({
  order_kind: 'item',
  item_id: 'i1',
  payment_method: 'wallet',
  pre_info_accepted: true,
  distance_sales_accepted: true,
  digital_waiver_accepted: true,
});

type Row = [name: string, call: (e: ServiceEndpoints) => Promise<unknown>, path: string, method: string, body: unknown];

describe('endpoint rows with unusual rules', () => {
  it.each<Row>([
    [
      'login without a one-time code sends no totp_code',
      (e) => e.login(' oyuncu ', 'pw', ''),
      '/api/v1/auth/login',
      'POST',
      { identifier: ' oyuncu ', password: 'pw', ...DESKTOP_DEVICE },
    ],
    [
      'login with a one-time code',
      (e) => e.login('oyuncu', 'pw', '123456'),
      '/api/v1/auth/login',
      'POST',
      { identifier: 'oyuncu', password: 'pw', totp_code: '123456', ...DESKTOP_DEVICE },
    ],
    [
      'register without a phone copies the full name as display name',
      (e) =>
        e.register({
          full_name: 'Ayşe Yılmaz',
          username: 'ayse',
          email: 'a@example.com',
          password: 'pw',
          phone: '',
          kvkk_privacy_notice_accepted: true,
          terms_accepted: true,
          kvkk_explicit_consent_accepted: false,
        }),
      '/api/v1/auth/register',
      'POST',
      {
        full_name: 'Ayşe Yılmaz',
        username: 'ayse',
        email: 'a@example.com',
        password: 'pw',
        kvkk_privacy_notice_accepted: true,
        terms_accepted: true,
        kvkk_explicit_consent_accepted: false,
        display_name: 'Ayşe Yılmaz',
        ...DESKTOP_DEVICE,
      },
    ],
    [
      'checkUsername encodes the name as a query value',
      (e) => e.checkUsername('a&b=c d'),
      '/api/v1/auth/check-username?username=a%26b%3Dc+d',
      'GET',
      undefined,
    ],
    ['searchUsers without an argument asks for an empty q', (e) => e.searchUsers(), '/api/v1/users/search?q=', 'GET', undefined],
    [
      'removeReaction percent-encodes the emoji in the path',
      (e) => e.removeReaction('m1', '👍'),
      '/api/v1/messages/m1/reactions/%F0%9F%91%8D',
      'DELETE',
      undefined,
    ],
    [
      'joinInvite percent-encodes a code holding "/" and blanks',
      (e) => e.joinInvite('ab/../c d'),
      '/api/v1/invites/ab%2F..%2Fc%20d/join',
      'POST',
      undefined,
    ],
    [
      'a user id holding "?" and "#" stays inside its segment',
      (e) => e.blockUser('u1?x=1#y'),
      '/api/v1/blocks/u1%3Fx%3D1%23y',
      'POST',
      undefined,
    ],
    ['createInvite always asks for 168 hours', (e) => e.createInvite('s1'), '/api/v1/servers/s1/invites', 'POST', { expires_in_hours: 168 }],
    ['createServer from the dialog sends no description', (e) => e.createServer('Kartallar'), '/api/v1/servers', 'POST', { name: 'Kartallar' }],
    [
      'adminResolveReport from the console sends only the action',
      (e) => e.adminResolveReport('r1', 'warn'),
      '/api/v1/admin-panel/reports/r1/action',
      'POST',
      { action: 'warn' },
    ],
    ['adminListUsers with no search leaves the path ending in "?"', (e) => e.adminListUsers({}), '/api/v1/admin-panel/users?', 'GET', undefined],
    [
      'adminListUsers sends the filters given, in order',
      (e) => e.adminListUsers({ status: 'banned', q: 'ali veli' }),
      '/api/v1/admin-panel/users?q=ali+veli&status=banned',
      'GET',
      undefined,
    ],
    ['adminListAuditLogs defaults to 150', (e) => e.adminListAuditLogs(), '/api/v1/admin-panel/audit-logs?limit=150', 'GET', undefined],
    ['listAdminReports defaults to open', (e) => e.listAdminReports(), '/api/v1/admin/moderation/reports?status=open', 'GET', undefined],
    ['listMessages asks for the newest 60', (e) => e.listMessages('c1'), '/api/v1/conversations/c1/messages?limit=60', 'GET', undefined],
    [
      'marketCheckout of a gift with a blank note sends an empty note',
      (e) => e.marketCheckout({ ...CHECKOUT, gift_recipient_username: 'ali', gift_note: '' }),
      '/api/v1/market/checkout',
      'POST',
      { ...CHECKOUT, gift_recipient_username: 'ali', gift_note: '' },
    ],
    ['marketCheckout for oneself sends neither gift key', (e) => e.marketCheckout(CHECKOUT), '/api/v1/market/checkout', 'POST', { ...CHECKOUT }],
    [
      'updateMe from the profile form leaves out a blank name and phone',
      (e) => e.updateMe({ display_name: '', bio: '', phone: '' }),
      '/api/v1/users/me',
      'PATCH',
      { bio: '' },
    ],
    ['updateMe with a new banner sends only the banner', (e) => e.updateMe({ banner_url: '/api/v1/media/b1' }), '/api/v1/users/me', 'PATCH', { banner_url: '/api/v1/media/b1' }],
    [
      'publishE2eeKeys keeps the safety fingerprint on the device',
      (e) =>
        e.publishE2eeKeys({
          identity_public_key_b64: 'i',
          signed_prekey_public_b64: 's',
          signed_prekey_signature_b64: 'g',
          one_time_prekeys: ['o1'],
          safety_fingerprint: 'local only',
        } as Parameters<ServiceEndpoints['publishE2eeKeys']>[0]),
      '/api/v1/users/me/e2ee-keys',
      'PUT',
      { identity_public_key_b64: 'i', signed_prekey_public_b64: 's', signed_prekey_signature_b64: 'g', one_time_prekeys: ['o1'] },
    ],
    ['deleteAccount is a DELETE with a JSON body', (e) => e.deleteAccount('pw', 'HESABIMI SIL'), '/api/v1/account', 'DELETE', { password: 'pw', confirm_phrase: 'HESABIMI SIL' }],
    ['createStory uses the default background', (e) => e.createStory('gg'), '/api/v1/stories', 'POST', { text_content: 'gg', bg_gradient: 'cyber' }],
    [
      'sendMessage leaves out an absent reply and attachments',
      (e) => e.sendMessage('c1', { content: 'selam', message_type: 'text', reply_to_message_id: null }),
      '/api/v1/conversations/c1/messages',
      'POST',
      { content: 'selam', message_type: 'text' },
    ],
  ])('%s', async (_name, call, path, method, body) => {
    const { endpoints, calls } = recorded();
    await requested(call(endpoints));
    expect(calls).toHaveLength(1);
    expect(calls[0]).toMatchObject({ path, method });
    expect(calls[0].body).toEqual(body);
  });

  it.each<[string, (e: ServiceEndpoints) => Promise<unknown>]>([
    ['a dot-dot server id', (e) => e.getServerDetail('..')],
    ['a dot message id', (e) => e.deleteMessage('.')],
    ['an empty friendship id', (e) => e.removeFriend('')],
    ['an empty invite code', (e) => e.joinInvite('')],
  ])('refuses %s instead of sending it to another route', async (_name, call) => {
    const { endpoints, calls } = recorded();
    await expect(call(endpoints)).rejects.toThrow(TypeError);
    expect(calls).toHaveLength(0);
  });

  it.each<[string, (e: ServiceEndpoints) => Promise<unknown>]>([
    ['healthz', (e) => e.healthz()],
    ['checkUsername', (e) => e.checkUsername('a')],
    ['verifyEmail', (e) => e.verifyEmail('a@example.com', '123')],
    ['resendVerification', (e) => e.resendVerification('a@example.com')],
    ['forgotPassword', (e) => e.forgotPassword('a@example.com')],
    ['resetPassword', (e) => e.resetPassword('a@example.com', '1', 'pw')],
    ['submitUserBanAppeal', (e) => e.submitUserBanAppeal('a', 'pw', 'lütfen')],
    ['kvkkDocuments', (e) => e.kvkkDocuments()],
  ])('%s is sent without token renewal', async (_name, call) => {
    const { endpoints, calls } = recorded();
    await requested(call(endpoints));
    expect(calls[0].allowRefresh).toBe(false);
  });

  it('renews the token for requests of a signed-in session', async () => {
    const { endpoints, calls } = recorded();
    await requested(endpoints.getMe());
    await endpoints.logout();
    expect(calls.map((c) => c.allowRefresh)).toEqual([undefined, undefined]);
  });

  it.each([
    ['absent', {}, 'none'],
    ['empty', { method: '' }, 'none'],
    ['sms', { method: 'sms' }, 'sms'],
  ])('get2faStatus reads a method that is %s as %s', async (_case, answer, method) => {
    const { endpoints } = recorded({ enabled: true, ...answer });
    await expect(endpoints.get2faStatus()).resolves.toMatchObject({ enabled: true, method });
  });

  it.each([
    ['a voice note of 1234.6 ms sends "1235"', 1234.6, '1235'],
    ['a file with no duration sends none', undefined, null],
    ['a duration of 0 sends none', 0, null],
  ])('uploadMedia: %s', async (_name, durationMs, sent) => {
    const { endpoints, calls } = recorded();
    const blob = new Blob(['webm'], { type: 'audio/webm' });
    await requested(endpoints.uploadMedia(blob, 'voice-note.webm', durationMs));
    const form = calls[0].body as FormData;
    expect(form).toBeInstanceOf(FormData);
    expect((form.get('file') as File).name).toBe('voice-note.webm');
    expect(form.get('duration_ms')).toBe(sent);
    expect(calls[0].headers.has('content-type')).toBe(false);
  });

  it.each<[string, (e: ServiceEndpoints) => Promise<unknown>]>([
    ['sendMessage', (e) => e.sendMessage('c1', { content: 'a', message_type: 'text' })],
    ['marketCheckout', (e) => e.marketCheckout(CHECKOUT)],
  ])('%s carries a fresh idempotency key on every call', async (_name, call) => {
    const { endpoints, calls } = recorded();
    await requested(call(endpoints));
    await requested(call(endpoints));
    const keys = calls.map((c) => c.headers.get('idempotency-key'));
    expect(keys[0]).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(keys[1]).not.toBe(keys[0]);
  });

  it('marketCheckout sends the key its caller keeps for one purchase', async () => {
    const { endpoints, calls } = recorded();
    await requested(endpoints.marketCheckout(CHECKOUT, 'k-1'));
    await requested(endpoints.marketCheckout(CHECKOUT, 'k-1'));
    expect(calls.map((c) => c.headers.get('idempotency-key'))).toEqual(['k-1', 'k-1']);
  });
});

describe('endpoints over the real client', () => {
  it('repeats a message send after a token renewal with the same idempotency key', async () => {
    const { client, requests } = fakeClient((request) => {
      if (request.url.endsWith('/auth/refresh')) {
        return jsonAnswer(200, { access_token: 'access-2', refresh_token: 'refresh-2' });
      }
      return request.headers.get('authorization') === 'Bearer access-2'
        ? jsonAnswer(201, { id: 'm1', conversation_id: 'c1' })
        : jsonAnswer(401, {});
    });
    client.storeTokens('access-1', 'refresh-1');
    const endpoints = createServiceEndpoints(client);
    await expect(
      endpoints.sendMessage('c1', { content: 'selam', message_type: 'text' }),
    ).resolves.toMatchObject({ id: 'm1', conversation_id: 'c1' });
    const sends = requests.filter((r) => r.url === `${LOCAL_API_BASE}/api/v1/conversations/c1/messages`);
    expect(sends).toHaveLength(2);
    expect(sends[1].headers.get('idempotency-key')).toBe(sends[0].headers.get('idempotency-key'));
    expect(sends[1].headers.get('authorization')).toBe('Bearer access-2');
  });

  it('assembles every area without one method hiding another', () => {
    const client: EndpointClient = {
      apiRequest: async <T,>() => undefined as T,
      refreshSession: async () => ({ access_token: '', refresh_token: '' }),
    };
    const areas = [
      authEndpoints, accountEndpoints, peopleEndpoints, conversationEndpoints, messageEndpoints,
      mediaEndpoints, serverEndpoints, voiceRoomEndpoints, economyEndpoints, supportEndpoints,
      moderationEndpoints, adminEndpoints,
    ].map((area) => Object.keys(area(client)));
    const names = areas.flat();
    expect(new Set(names).size).toBe(names.length);
    expect(Object.keys(createServiceEndpoints(client)).sort()).toEqual([...names].sort());
  });
});

describe('answers are decoded where they enter', () => {
  const message = (id: unknown, extra: object = {}) => ({ id, conversation_id: 'c1', sender_id: 'u2', content: 'a', created_at: '2026-01-01T00:00:00Z', ...extra });

  it.each<[string, (e: ServiceEndpoints) => Promise<unknown[]>, unknown, string[]]>([
    ['messages without an id are left out', (e) => e.listMessages('c1'), [message('m1'), message(undefined), message(5), null, message('m2')], ['m1', 'm2']],
    ['conversations with a broken id are left out', (e) => e.listConversations(), [{ id: 'c1' }, { id: {} }, 'c2', { id: 'c3', members: [null] }], ['c1', 'c3']],
    ['friends without a peer are left out', (e) => e.listFriends(), [{ id: 'f1', peer_id: 'u1' }, { id: 'f2' }], ['f1']],
    ['a message sent twice in one page is kept once', (e) => e.listMessages('c1'), [message('m1'), message('m2'), message('m1', { content: 'kopya' })], ['m1', 'm2']],
    ['a conversation listed twice is kept once', (e) => e.listConversations(), [{ id: 'c1' }, { id: 'c2' }, { id: 'c1' }], ['c1', 'c2']],
    ['team ads of a caller-free shape are decoded too', (e) => e.listLfgPosts(), [{ id: 'p1', members: [{ user_id: 'u1' }, 3] }, { id: null }], ['p1']],
  ])('%s', async (_name, call, answer, ids) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { endpoints } = recorded(answer);
    const list = (await call(endpoints)) as { id: string }[];
    expect(list.map((r) => r.id)).toEqual(ids);
    warn.mockRestore();
  });

  it('fills what a message leaves out or sends of the wrong type with its empty value', async () => {
    const { endpoints } = recorded([
      message('m1', { content: { b: 1 }, attachments: [null, { id: 'a1', download_url: '/api/v1/media/a1', size_bytes: '9' }], reactions: [null, 5, { emoji_key: '🔥', count: 2 }], is_edited: 'yes' }),
    ]);
    const [held] = await endpoints.listMessages('c1');
    expect(held).toMatchObject({ id: 'm1', content: '', is_edited: false, delivered_count: 0, reply_to_message_id: null });
    expect(held.attachments).toEqual([{ id: 'a1', download_url: '/api/v1/media/a1', original_filename: '', detected_mime: '', size_bytes: 0 }]);
    expect(held.reactions).toEqual([{ emoji_key: '🔥', count: 2, reacted_by_me: false }]);
  });

  it("a market item's frame or name-plate variant that is no variant name reads as none; a badge keeps its text", async () => {
    const item = (id: string, category: string, css_variant: string) => ({ id, category, title: id, css_variant });
    const { endpoints } = recorded({
      items: [item('f', 'avatar_frame', 'neon fixed inset-0'), item('n', 'nameplate', 'altin-isim'), item('b', 'badge', 'Efsane Oyuncu')],
      my_cosmetics: { user_id: 'me', nameplate_css: 'x absolute' },
    });
    const catalog = await endpoints.getMarketCatalog();
    expect(catalog.items.map((i) => [i.id, i.css_variant])).toEqual([['f', ''], ['n', 'altin-isim'], ['b', 'Efsane Oyuncu']]);
    expect(catalog.my_cosmetics.nameplate_css).toBeNull();
  });

  it('counts read as numbers a screen can show: a reaction counts at least one person, and no count is endless', async () => {
    const { endpoints } = recorded([
      message('m1', {
        reactions: [
          { emoji_key: '🔥', count: 2 },
          { emoji_key: '😂', count: 0 },
          { emoji_key: '👍', count: -3 },
          { emoji_key: '❤️', count: Infinity },
          { emoji_key: '🎉', count: 1.5 },
        ],
        read_count: Infinity,
        attachments: [{ id: 'a1', download_url: '/api/v1/media/a1', size_bytes: -Infinity, duration_ms: Infinity }],
      }),
    ]);
    const [held] = await endpoints.listMessages('c1');
    expect(held.reactions.map((r) => [r.emoji_key, r.count])).toEqual([['🔥', 2]]);
    expect([held.read_count, held.attachments[0].size_bytes, held.attachments[0].duration_ms]).toEqual([0, 0, undefined]);
  });

  it('keeps no field the decoder does not know', async () => {
    const { endpoints } = recorded({ ...message('m1'), injected: '<b>x</b>' });
    expect(await endpoints.sendMessage('c1', { content: 'a', message_type: 'text' })).not.toHaveProperty('injected');
  });

  it.each<[string, (e: ServiceEndpoints) => Promise<unknown>, unknown]>([
    ['a user without an id', (e) => e.getMe(), { username: 'ada' }],
    ['a sign-in without tokens', (e) => e.login('ada', 'pw'), { user: { id: 'u1' } }],
    ['a list answer that is no list', (e) => e.listConversations(), { conversations: [] }],
    ['a media-room token without its audio profile', (e) => e.getVoiceChannelToken('ch1'), { livekit_url: 'wss://x', token: 't' }],
  ])('an answer that does not decode fails like a refused request: %s', async (_name, call, answer) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { endpoints } = recorded(answer);
    await expect(call(endpoints)).rejects.toBeInstanceOf(ContractError);
    warn.mockRestore();
  });
});

describe('ids inside answers are opaque texts', () => {
  it.each(['constructor', '__proto__', 'toString'])('an event answer by the user "%s" is counted as that user', async (userId) => {
    const { endpoints } = recorded(JSON.parse(`{"events":[{"id":"e1","rsvp":{"${userId}":"going","u2":"maybe","u3":5}}]}`));
    const overview = await endpoints.getServerSecuritySettings('s1');
    const rsvp = overview.events?.[0].rsvp ?? {};
    expect(Object.keys(rsvp).sort()).toEqual([userId, 'u2'].sort());
    expect(rsvp[userId]).toBe('going');
    expect(rsvp.hasOwnProperty).toBeUndefined();
  });
});
