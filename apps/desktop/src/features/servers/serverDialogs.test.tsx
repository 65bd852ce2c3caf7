import type { ComponentChild } from 'preact';
import { describe, expect, it } from 'vitest';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import type { PublicServerEntry, ServerSecuritySettings } from '../../api/endpoints';
import { deferred, fakeEndpoints, fieldsWithoutName, makeStore, me, namesHidingText, renderUi, repeatedButtonNames, settle, untiedTabs, type Rendered } from '../../testing';
import { buttonByText } from '../../testing/dialogTestSupport';
import { CreateServerDialog } from './CreateServerDialog';
import { DiscoveryDialog } from './DiscoveryDialog';
import type { ServerSecurityOverview } from './securitySettings';
import { createServerActions } from './serverActions';
import { ServerActionsContext } from './serverContext';
import { ServerRolesDialog } from './ServerRolesDialog';
import { ServerSecurityDialog } from './ServerSecurityDialog';
import { SuspendedServerDialog } from './SuspendedServerDialog';

/** Server actions over a fake service and a store of their own, signed in as "me"; `show` renders a dialog with them. */
function servers(given: Parameters<typeof fakeEndpoints>[0]) {
  const api = fakeEndpoints(given);
  const { store, state } = makeStore();
  state().setUser(me);
  const actions = createServerActions({ api, store, copyText: async () => true, inviteLink: (code) => `https://t.test/?invite=${code}` });
  const show = (dialog: ComponentChild) => renderUi(<ServerActionsContext.Provider value={actions}>{dialog}</ServerActionsContext.Provider>);
  return { api, state, show, toast: () => state().toast };
}

const submitForm = (ui: Rendered, which: string) =>
  act(() => void (ui.find(`form[data-form="${which}"]`) as HTMLFormElement).dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));

describe('CreateServerDialog', () => {
  it('a double Enter creates one server with the trimmed name, then hands it to the shell and closes', async () => {
    const answer = deferred<{ id: string; name: string }>();
    const { api, state, show, toast } = servers({ createServer: () => answer.promise });
    const ready: string[] = [];
    state().setModal('create-server');
    const ui = show(<CreateServerDialog onServerReady={(id) => void ready.push(id)} />);
    ui.type('input[placeholder="Örn: Oyun Ekibi"]', '  Deneme ');
    submitForm(ui, 'create');
    submitForm(ui, 'create');
    answer.resolve({ id: 's1', name: 'Deneme' });
    await settle();
    expect(api.calls.createServer).toEqual([['Deneme']]);
    expect(ready).toEqual(['s1']);
    expect(state().modal).toBe(null);
    expect(toast()).toEqual({ kind: 'success', text: 'Deneme sunucusu oluşturuldu!' });
  });

  it.each([
    ['a share link', ' https://indir.tomiza.app/?invite=AbC ', 'AbC'],
    ['a protocol link', 'tomiza://invite/K9 ', 'K9'],
  ])('joining with %s sends its code once while the request runs', async (_, text, code) => {
    const answer = deferred<{ id: string; name: string }>();
    const { api, show } = servers({ joinInvite: () => answer.promise });
    const ui = show(<CreateServerDialog />);
    ui.type('input[placeholder="Davet kodu..."]', text);
    submitForm(ui, 'join');
    submitForm(ui, 'join');
    answer.resolve({ id: 's2', name: 'Valorant TR' });
    await settle();
    expect(api.calls.joinInvite).toEqual([[code]]);
  });

  it('a failed join keeps the dialog and its text, with the fixed text when the service sent none', async () => {
    const { state, show, toast } = servers({ joinInvite: () => Promise.reject(new TypeError('offline')) });
    state().setModal('create-server');
    const ui = show(<CreateServerDialog />);
    ui.type('input[placeholder="Davet kodu..."]', 'abc');
    submitForm(ui, 'join');
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Davet kodu geçersiz.' });
    expect((ui.find('input[placeholder="Davet kodu..."]') as HTMLInputElement).value).toBe('abc');
    expect(state().modal).toBe('create-server');
    // No answer to the code says nothing of it: the field is not marked.
    expect(ui.find('input[placeholder="Davet kodu..."]')?.getAttribute('aria-invalid')).toBe('false');
  });

  it('a code the service refused marks its field invalid, described by the refusal, until it is changed', async () => {
    const { show, toast } = servers({ joinInvite: () => Promise.reject(new ApiError(404, 'not_found', 'Davet bulunamadı veya süresi doldu.')) });
    const ui = show(<CreateServerDialog />);
    const field = () => ui.find<HTMLInputElement>('input[placeholder="Davet kodu..."]')!;
    const described = () => document.getElementById(field().getAttribute('aria-describedby') ?? '')?.textContent ?? null;
    ui.type('input[placeholder="Davet kodu..."]', 'yanlis');
    submitForm(ui, 'join');
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Davet bulunamadı veya süresi doldu.' });
    expect([field().getAttribute('aria-invalid'), described()]).toEqual(['true', 'Davet bulunamadı veya süresi doldu.']);
    ui.type('input[placeholder="Davet kodu..."]', 'yanlisx');
    expect([field().getAttribute('aria-invalid'), field().getAttribute('aria-describedby')]).toEqual(['false', null]);
  });
});

describe('DiscoveryDialog', () => {
  it('shows only the answer to the newest text, whatever order the answers arrive in', async () => {
    const answers = new Map<string, ReturnType<typeof deferred<PublicServerEntry[]>>>();
    const { show } = servers({
      listPublicServers: (q: string) => {
        const answer = deferred<PublicServerEntry[]>();
        answers.set(q, answer);
        return answer.promise;
      },
    });
    const ui = show(<DiscoveryDialog />);
    ui.type('input[aria-label="Topluluk ara"]', 'valo');
    answers.get('valo')?.resolve([{ id: 'v', name: 'Valorant TR', description: '' }]);
    await settle();
    answers.get('')?.resolve([{ id: 'h', name: 'Tomiza Topluluğu', description: 'Resmi' }]);
    await settle();
    expect(ui.texts('[data-section="public-servers"] h3')).toEqual(['Valorant TR']);
  });

  it('ties each tab to the panel it shows', async () => {
    const { show } = servers({ listPublicServers: async () => [] });
    const ui = show(<DiscoveryDialog />);
    await settle();
    expect(untiedTabs(ui.host)).toEqual([]);
  });
});

const settings = (slug: string): ServerSecuritySettings => ({
  is_public: 0,
  category: 'espor',
  tags: 't',
  vanity_slug: slug,
  welcome_message: 'Selam',
  rules_text: 'Kural',
  automod_profanity: 0,
  automod_spam: 0,
  automod_links: 1,
  automod_caps: 0,
  raid_lockdown: 0,
  verification_gate_minutes: 5,
  boost_level: 3,
});

describe('ServerSecurityDialog', () => {
  const slugField = (ui: Rendered) => ui.find('input[placeholder="Özel davet kısa adı (örn: ekip)"]') as HTMLInputElement;
  const saveButton = (ui: Rendered) => buttonByText(ui.host, 'Ayarları Kaydet') as HTMLButtonElement;

  it('moving to another server starts over and drops the late answer for the first', async () => {
    const answers = { a: deferred<ServerSecurityOverview>(), b: deferred<ServerSecurityOverview>() };
    const { api, state, show } = servers({
      getServerSecuritySettings: (id: string) => answers[id as 'a' | 'b'].promise,
      updateServerSecuritySettings: () => Promise.resolve(),
    });
    state().setActiveServer('a');
    const ui = show(<ServerSecurityDialog />);
    act(() => state().setActiveServer('b'));
    answers.b.resolve({ settings: settings('ikinci'), events: [] });
    await settle();
    answers.a.resolve({ settings: settings('birinci'), analytics: { total_messages: 99 }, events: [{ id: 'e', title: 'A maçı', game_name: 'g', starts_at: 's' }] });
    await settle();
    expect(slugField(ui).value).toBe('ikinci');
    expect(ui.host.textContent).not.toContain('A maçı');
    expect(ui.find('[data-part="total-messages"]')).toBe(null);
    ui.click(saveButton(ui));
    await settle();
    expect(api.calls.updateServerSecuritySettings).toEqual([['b', settings('ikinci')]]);
  });

  it('cannot save until the load has answered, and not at all after a failed load', async () => {
    const answer = deferred<ServerSecurityOverview>();
    const { state, show } = servers({ getServerSecuritySettings: () => answer.promise });
    state().setActiveServer('a');
    const ui = show(<ServerSecurityDialog />);
    expect(saveButton(ui).disabled).toBe(true);
    answer.reject(new TypeError('offline'));
    await settle();
    expect(saveButton(ui).disabled).toBe(true);
  });

  it('a server without stored settings saves the shown fields with the fixed values', async () => {
    const { api, state, show, toast } = servers({
      getServerSecuritySettings: () => Promise.resolve({ events: [] }),
      updateServerSecuritySettings: () => Promise.reject(new ApiError(403, 'http_error', 'Sunucu hatası (403)')),
    });
    state().setActiveServer('a');
    const ui = show(<ServerSecurityDialog />);
    await settle();
    ui.click('[data-switch="raidLockdown"] [role="switch"]');
    ui.click(saveButton(ui));
    await settle();
    expect(api.calls.updateServerSecuritySettings[0][1]).toMatchObject({ raid_lockdown: 1, automod_profanity: 1, welcome_message: 'Hoş geldin!', boost_level: 1, vanity_slug: null });
    expect(toast()).toEqual({ kind: 'error', text: 'Yetkiniz yok.' });
  });

  it('renders nothing without an open server', () => {
    const { state, show } = servers({});
    state().setModal('server-security');
    const ui = show(<ServerSecurityDialog />);
    expect(ui.host.innerHTML).toBe('');
  });
});

describe('ServerRolesDialog', () => {
  it('starts the form over after a role is created: no name, and the default colour and permissions, not the last role\'s', async () => {
    const created: unknown[][] = [];
    const { state, show } = servers({
      createRole: (...args: unknown[]) => {
        created.push(args);
        return Promise.resolve({});
      },
      getServerDetail: () => Promise.reject(new Error('not needed here')),
    });
    state().setActiveServer('a');
    const ui = show(<ServerRolesDialog />);
    const boxes = () => ui.findAll('input[type="checkbox"]').map((box) => (box as HTMLInputElement).checked);
    const color = () => (ui.find('input[type="color"]') as HTMLInputElement).value;
    const defaults = { boxes: boxes(), color: color() };
    ui.type('input[aria-label="Yeni rol adı"]', 'Kaptan');
    act(() => void (ui.findAll('input[type="checkbox"]').find((box) => !(box as HTMLInputElement).checked) as HTMLInputElement).click());
    expect(boxes()).not.toEqual(defaults.boxes);
    act(() => void (ui.find('form') as HTMLFormElement).dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));
    await settle();
    expect(created).toHaveLength(1);
    expect({ boxes: boxes(), color: color(), name: (ui.find('input[aria-label="Yeni rol adı"]') as HTMLInputElement).value }).toEqual({ ...defaults, name: '' });
  });
});

describe('field names', () => {
  it.each([
    ['create or join', <CreateServerDialog />, null],
    ['template', <DiscoveryDialog />, '⚡ Tek Tıkla Hazır Şablonla Sunucu Kur'],
    ['security and events', <ServerSecurityDialog />, null],
    ['roles', <ServerRolesDialog />, null],
    ['suspended server', <SuspendedServerDialog appeal={{ serverId: 'a', notice: 'Kapatıldı' }} onClose={() => undefined} />, null],
  ] as const)('every field of the %s dialog has a name besides its placeholder', async (_, dialog, tab) => {
    const { state, show } = servers({
      listPublicServers: () => Promise.resolve([]),
      getServerSecuritySettings: () => Promise.resolve({ settings: settings('ekip'), events: [] }),
    });
    state().setActiveServer('a');
    const ui = show(dialog);
    await settle();
    if (tab) ui.click(buttonByText(ui.host, tab)!);
    await settle();
    expect(ui.findAll('input, textarea').length).toBeGreaterThan(0);
    expect(fieldsWithoutName(document.body)).toEqual([]);
  });
});

describe('buttons repeated on each card', () => {
  it.each([
    ['public servers', <DiscoveryDialog />, '[data-section="public-servers"] button', ['Katıl: Valorant TR', 'Katıl: CS2 Türkiye']],
    [
      'events',
      <ServerSecurityDialog />,
      '[data-event] button',
      ['✅ Katılıyorum: Scrim', '🤔 Belki: Scrim', '❌ Yokum: Scrim', '✅ Katılıyorum: Turnuva', '🤔 Belki: Turnuva', '❌ Yokum: Turnuva'],
    ],
  ] as const)('the %s name the card they act on after the words they show', async (_, dialog, selector, names) => {
    const { state, show } = servers({
      listPublicServers: () => Promise.resolve([{ id: 'v', name: 'Valorant TR', description: '' }, { id: 'c', name: 'CS2 Türkiye', description: '' }]),
      getServerSecuritySettings: () =>
        Promise.resolve({ settings: settings('ekip'), events: [{ id: 'e1', title: 'Scrim', game_name: 'Valorant', starts_at: '21:00' }, { id: 'e2', title: 'Turnuva', game_name: 'CS2', starts_at: '22:00' }] }),
    });
    state().setActiveServer('a');
    const ui = show(dialog);
    await settle();
    expect(ui.findAll(selector).map((b) => b.getAttribute('aria-label'))).toEqual(names);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });
});
