import { describe, expect, it, vi } from 'vitest';
import { fakeEndpoints, fieldsWithoutName, makeStore, me, namesHidingText, renderUi, repeatedButtonNames, settle } from '../../testing';
import type { UserRecord } from '../../api/records';
import type { AdminServerRow } from '../../api/endpoints';
import { AppealsTab } from './AppealsTab';
import { MarketAdminTab } from './MarketAdminTab';
import { createModerationActions } from './moderationActions';
import { ModerationActionsContext } from './moderationContext';
import { ModerationConsole } from './ModerationConsole';
import type { BanAppealRecord, ModerationReport } from './moderationTypes';
import { OverviewTab } from './OverviewTab';
import { ReportsTab } from './ReportsTab';
import { ServersTab, type ServersTabProps } from './ServersTab';
import { UsersTab } from './UsersTab';

const buttons = (host: HTMLElement) => Array.from(host.querySelectorAll('button'), (b) => b.textContent);

const appeal = (fields: Partial<BanAppealRecord>): BanAppealRecord => ({
  id: 'a1',
  appeal_kind: 'user',
  applicant_username: 'burak',
  applicant_email: 'burak@tomiza.test',
  status: 'pending',
  ban_reason: 'Spam',
  appeal_message: 'Söz veriyorum.',
  ...fields,
});

describe('appeal cards', () => {
  it.each([
    ['user', 'pending', ['✓ Banı Aç', '✕ Reddet (Maili Kara Listeye Al)']],
    ['server', 'pending', ['✓ Banı Aç (Sohbet Geçmişini Sıfırla)', '✕ Reddet (Sunucuyu Yok Et & Maili Kara Listeye Al)']],
    ['user', 'approved', []],
    ['server', 'rejected', []],
  ])('a %s appeal that is %s offers %j', (appeal_kind, status, expected) => {
    const ui = renderUi(<AppealsTab appeals={[appeal({ appeal_kind, status })]} onDecide={vi.fn()} />);
    expect(buttons(ui.host)).toEqual(expected);
  });

  it('shows the flagged messages only when there are some', () => {
    const ui = renderUi(
      <AppealsTab
        appeals={[appeal({ id: 'a1', offending_messages: [{ category: 'hakaret', message: 'kötü söz' }] }), appeal({ id: 'a2', applicant_username: 'x' })]}
        onDecide={vi.fn()}
      />,
    );
    expect(ui.texts('[data-appeal] .font-mono')).toEqual(['• [hakaret] “kötü söz”']);
  });
});

describe('report cards', () => {
  const report = (fields: Partial<ModerationReport>): ModerationReport => ({ id: 'r1', target_type: 'user', reason_code: 'spam', ...fields });

  it('a user report offers suspension and warning only, and names a reporter known by id', () => {
    const ui = renderUi(<ReportsTab reports={[report({ reporter_username: 'usr_0004', reported_content_preview: null })]} onAct={vi.fn()} />);
    expect(buttons(ui.host)).toEqual(['Kullanıcıyı Askıya Al', 'Uyar & Kapat']);
    expect(ui.host.textContent).toContain('[USER] spam');
    expect(ui.host.textContent).toContain('Bildiren: @usr_0004');
    expect(ui.host.textContent).not.toContain('Şikayet Edilen İçerik:');
  });

  it('a message report offers deletion and shows the reported content', () => {
    const ui = renderUi(<ReportsTab reports={[report({ target_type: 'message', reported_content_preview: 'reklam linki' })]} onAct={vi.fn()} />);
    expect(buttons(ui.host)[0]).toBe('Mesajı Sil');
    expect(ui.host.textContent).toContain('Şikayet Edilen İçerik: reklam linki');
    expect(ui.host.textContent).toContain('Bildiren: @üye');
  });
});

describe('user rows', () => {
  const user = (fields: Partial<UserRecord>) =>
    ({ id: 'u1', username: 'zeynep', display_name: 'Zeynep', email: 'z@t', email_verified: true, account_status: 'active', system_role: 'user', ...fields }) as UserRecord;

  it.each([
    [{}, 'Aktif', ['Askıya Al', 'Yasakla', '+500 💎 Ver', 'Oturum Kes']],
    [{ account_status: 'suspended' as const }, 'Askıda', ['Aktif Et', '+500 💎 Ver', 'Oturum Kes']],
    [{ account_status: 'banned' as const, email_verified: false }, 'Yasaklı', ['Doğrula', 'Aktif Et', '+500 💎 Ver', 'Oturum Kes']],
  ])('%j shows %s with its controls', async (fields, status, controls) => {
    const ui = renderUi(<UsersTab users={[user(fields)]} search="" onSearch={vi.fn()} onReload={vi.fn()} />);
    await settle();
    expect(ui.find('li b')?.textContent).toBe(status);
    expect(buttons(ui.host)).toEqual(controls);
    expect(ui.host.textContent).toContain('1 üye');
  });
});

describe('field names', () => {
  it.each([
    ['overview', <OverviewTab overview={null} />],
    ['market', <MarketAdminTab summary={null} onReload={() => Promise.resolve()} />],
    ['users', <UsersTab users={[]} search="" onSearch={vi.fn()} onReload={vi.fn()} />],
  ])('every field of the %s tab has a name besides its placeholder', (_, tab) => {
    const ui = renderUi(tab);
    expect(ui.findAll('input, textarea').length).toBeGreaterThan(0);
    expect(fieldsWithoutName(ui.host)).toEqual([]);
  });
});

describe('buttons repeated on each card or row', () => {
  const staffUser = (username: string, display_name: string) =>
    ({ id: username, username, display_name, email: `${username}@t`, email_verified: true, account_status: 'active', system_role: 'user' }) as UserRecord;
  const server = (id: string, name: string): AdminServerRow => ({ id, name, owner_username: 'o', member_count: 2, channel_count: 1, roles: [{ id: 'mod', name: 'Moderatör' }] });
  const servers = [server('s1', 'Valorant TR'), server('s2', 'CS2 Türkiye')];
  const panel = {
    server: servers[0],
    members: [
      { user_id: 'u1', username: 'mert', display_name: 'Mert', role_ids: ['mod'] },
      { user_id: 'u2', username: 'can', display_name: 'Can', role_ids: [] },
    ],
    open: vi.fn(),
    close: vi.fn(),
    toggleRole: vi.fn(),
  } as unknown as ServersTabProps['panel'];

  it.each([
    [
      'appeals',
      <AppealsTab appeals={[appeal({ id: 'a1' }), appeal({ id: 'a2', applicant_username: 'selin' })]} onDecide={vi.fn()} />,
      ['✓ Banı Aç: @burak', '✕ Reddet (Maili Kara Listeye Al): @burak', '✓ Banı Aç: @selin', '✕ Reddet (Maili Kara Listeye Al): @selin'],
    ],
    [
      'reports',
      <ReportsTab
        reports={[
          { id: 'r1', target_type: 'user', reason_code: 'spam', reporter_username: 'ada' },
          { id: 'r2', target_type: 'user', reason_code: 'hakaret', reporter_username: 'ada' },
        ]}
        onAct={vi.fn()}
      />,
      [
        'Kullanıcıyı Askıya Al: [USER] spam, Bildiren: @ada',
        'Uyar & Kapat: [USER] spam, Bildiren: @ada',
        'Kullanıcıyı Askıya Al: [USER] hakaret, Bildiren: @ada',
        'Uyar & Kapat: [USER] hakaret, Bildiren: @ada',
      ],
    ],
    [
      'users',
      <UsersTab users={[staffUser('zeynep', 'Zeynep'), staffUser('zeynep2', 'Zeynep')]} search="" onSearch={vi.fn()} onReload={vi.fn()} />,
      [
        'Askıya Al: Zeynep (@zeynep)',
        'Yasakla: Zeynep (@zeynep)',
        '+500 💎 Ver: Zeynep (@zeynep)',
        'Oturum Kes: Zeynep (@zeynep)',
        'Askıya Al: Zeynep (@zeynep2)',
        'Yasakla: Zeynep (@zeynep2)',
        '+500 💎 Ver: Zeynep (@zeynep2)',
        'Oturum Kes: Zeynep (@zeynep2)',
      ],
    ],
    [
      'servers',
      <ServersTab servers={servers} panel={panel} onReload={vi.fn()} />,
      [
        'Üyeler & Roller: Valorant TR',
        'Sunucuyu Kapat: Valorant TR',
        'Üyeler & Roller: CS2 Türkiye',
        'Sunucuyu Kapat: CS2 Türkiye',
        null,
        '✓ Moderatör: Mert (@mert)',
        '+ Moderatör: Can (@can)',
      ],
    ],
  ])('the %s name the item each button acts on after the words it shows', (_, tab, names) => {
    const ui = renderUi(tab);
    expect(ui.findAll('button').map((b) => b.getAttribute('aria-label'))).toEqual(names);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });

  it("names each user's role choice after its user", () => {
    const ui = renderUi(<UsersTab users={[staffUser('zeynep', 'Zeynep'), staffUser('mert', 'Mert')]} search="" onSearch={vi.fn()} onReload={vi.fn()} />);
    expect(ui.findAll('select').map((s) => s.getAttribute('aria-label'))).toEqual(['Sistem rolü: Zeynep (@zeynep)', 'Sistem rolü: Mert (@mert)']);
  });
});

describe('the console’s tabs', () => {
  it.each([
    ['admin', 'users', 'audit'],
    ['moderator', 'appeals', 'reports'],
  ] as const)('an %s’s console shows the panel of the chosen tab, each tab tied to its own', async (role, first, next) => {
    // Every list the console loads answers empty.
    const api = fakeEndpoints(new Proxy({}, { get: () => async () => [] }) as Parameters<typeof fakeEndpoints>[0]);
    const { store, state } = makeStore();
    state().setUser({ ...me, system_role: role });
    const ui = renderUi(
      <ModerationActionsContext.Provider value={createModerationActions({ api, store })}>
        <ModerationConsole onClose={vi.fn()} />
      </ModerationActionsContext.Provider>,
    );
    await settle();
    const tabs = Array.from(document.querySelectorAll<HTMLElement>('[role="tablist"] [role="tab"]'));
    const panelIds = tabs.map((t) => t.getAttribute('aria-controls'));
    expect(new Set(panelIds).size).toBe(tabs.length);
    expect(panelIds.every(Boolean)).toBe(true);
    for (const wanted of [first, next]) {
      if (wanted === next) ui.click(`[role="tab"][data-tab="${next}"]`);
      await settle();
      const selected = document.querySelector<HTMLElement>('[role="tab"][aria-selected="true"]')!;
      const panels = document.querySelectorAll<HTMLElement>('[role="tabpanel"]');
      expect(selected.dataset.tab).toBe(wanted);
      expect(panels).toHaveLength(1);
      expect(panels[0].getAttribute('aria-labelledby')).toBe(selected.id);
      expect(selected.getAttribute('aria-controls')).toBe(panels[0].id);
      expect(selected.id).not.toBe('');
    }
  });
});
