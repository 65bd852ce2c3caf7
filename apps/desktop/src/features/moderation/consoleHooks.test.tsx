import { beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { fakeEndpoints, makeStore, recordToasts, renderUi, settle, type FakeEndpoints } from '../../testing';
import { deferred } from '../../testing/deferred';
import { createModerationActions, type ModerationActions } from './moderationActions';
import { ModerationActionsContext } from './moderationContext';
import type { AdminServerMember, AdminServerRow } from './moderationTypes';
import { useConsoleData } from './useConsoleData';
import { useMemberPanel } from './useMemberPanel';

const ROUTES = [
  'adminOverview', 'adminListUsers', 'adminUpdateUser', 'adminAdjustUserWallet', 'adminRevokeUserSessions', 'adminBroadcast',
  'adminMarketSummary', 'adminCreateMarketItem', 'adminListServers', 'adminListServerMembers', 'adminAssignServerRole',
  'adminRemoveServerRole', 'adminDeleteServer', 'adminListBanAppeals', 'listBanAppealsMod', 'adminResolveBanAppeal',
  'resolveBanAppealMod', 'adminListReports', 'listAdminReports', 'adminResolveReport', 'adminListAuditLogs',
  'adminVerifyAuditChain', 'verifyAuditChain',
] as const;

let api: FakeEndpoints;
let actions: ModerationActions;
let toasts: ReturnType<typeof recordToasts>;
/** The mock behind one route of the fake service. */
const route = (name: (typeof ROUTES)[number]) => vi.mocked(api[name] as (...args: unknown[]) => Promise<unknown>);

beforeEach(() => {
  // Every route answers an empty list unless a test says otherwise.
  api = fakeEndpoints(Object.fromEntries(ROUTES.map((name) => [name, async () => []])));
  const { store } = makeStore();
  toasts = recordToasts(store);
  actions = createModerationActions({ api, store });
});

/** Renders a component that only runs the hook, under the moderation actions of the test. */
const mountProbe = (runHook: () => void) => {
  function Probe() {
    runHook();
    return null;
  }
  renderUi(
    <ModerationActionsContext.Provider value={actions}>
      <Probe />
    </ModerationActionsContext.Provider>,
  );
};

describe('console loader', () => {
  let data: ReturnType<typeof useConsoleData>;
  const mount = async (view: 'admin' | 'moderator') => {
    mountProbe(() => {
      data = useConsoleData(view);
    });
    await settle();
  };
  const adminPanelCalls = () =>
    ROUTES.filter((name) => name.startsWith('admin') && route(name).mock.calls.length > 0);

  it('a moderator starts on appeals and reaches no admin-panel route on any tab', async () => {
    route('listAdminReports').mockResolvedValue([{ id: 'r1', target_type: 'user', reason_code: 'spam', reporter_id: 'usr_7' }]);
    await mount('moderator');
    expect(data.tab).toBe('appeals');
    for (const tab of ['users', 'overview', 'market', 'servers', 'reports', 'audit'] as const) {
      act(() => data.setTab(tab));
      await settle();
    }
    expect(adminPanelCalls()).toEqual([]);
    expect(route('listBanAppealsMod')).toHaveBeenCalledTimes(1);
    expect(data.slots.reports).toEqual([
      { id: 'r1', target_type: 'user', reason_code: 'spam', reporter_username: 'usr_7', reported_content_preview: null },
    ]);
  });

  it('keeps the list of the newest search when an earlier one answers last', async () => {
    await mount('admin');
    const first = deferred<unknown[]>();
    route('adminListUsers').mockReturnValueOnce(first.promise).mockResolvedValueOnce([{ id: 'u2', username: 'zeynep' }]);
    act(() => data.setSearch('z'));
    act(() => data.setSearch('ze'));
    await settle();
    first.resolve([{ id: 'u1', username: 'zz-stale' }]);
    await settle();
    expect(route('adminListUsers').mock.calls.slice(-2)).toEqual([[{ q: 'z' }], [{ q: 'ze' }]]);
    expect(data.slots.users).toEqual([{ id: 'u2', username: 'zeynep' }]);
    act(() => data.setSearch('   '));
    await settle();
    expect(route('adminListUsers')).toHaveBeenLastCalledWith({ q: undefined });
  });

  it('a failed load keeps the slot and says so', async () => {
    await mount('admin');
    route('adminListServers').mockResolvedValueOnce([{ id: 's1' }]).mockRejectedValueOnce(new TypeError('network'));
    act(() => data.setTab('servers'));
    await settle();
    await act(() => data.reload('servers'));
    expect(data.slots.servers).toEqual([{ id: 's1' }]);
    expect(toasts.at(-1)).toEqual(['error', 'Yönetici verileri alınamadı.']);
  });
});

describe('member panel', () => {
  let panel: ReturnType<typeof useMemberPanel>;
  const server = (id: string): AdminServerRow => ({ id, name: id, owner_username: 'o', member_count: 1, channel_count: 1, roles: [{ id: 'r1', name: 'Mod' }] });
  const member = (roleIds: string[]): AdminServerMember => ({ user_id: 'u1', username: 'zeynep', display_name: 'Zeynep', role_ids: roleIds });

  beforeEach(async () => {
    mountProbe(() => {
      panel = useMemberPanel();
    });
  });

  it('drops members of a server the panel no longer shows, and starts empty', async () => {
    const slowA = deferred<AdminServerMember[]>();
    route('adminListServerMembers').mockReturnValueOnce(slowA.promise).mockResolvedValueOnce([member(['r1'])]);
    act(() => panel.open(server('A')));
    act(() => panel.open(server('B')));
    expect(panel.members).toEqual([]);
    await settle();
    slowA.resolve([member([])]);
    await settle();
    expect(panel.server?.id).toBe('B');
    expect(panel.members).toEqual([member(['r1'])]);
  });

  it('a role toggle names the server it was made on; a refused one says so and shows the roles again', async () => {
    route('adminListServerMembers').mockResolvedValue([member([])]);
    act(() => panel.open(server('B')));
    await settle();
    route('adminAssignServerRole').mockRejectedValueOnce(new ApiError(404, 'not_found', 'Üye bulunamadı.'));
    await act(() => panel.toggleRole('B', member([]), 'r1'));
    expect(route('adminAssignServerRole')).toHaveBeenCalledWith('B', 'u1', 'r1');
    expect(toasts.at(-1)).toEqual(['error', 'Üye bulunamadı.']);
    expect(route('adminListServerMembers')).toHaveBeenCalledTimes(2);
    await act(() => panel.toggleRole('B', member(['r1']), 'r1'));
    expect(route('adminRemoveServerRole')).toHaveBeenCalledWith('B', 'u1', 'r1');
  });
});

describe('staff actions', () => {
  const appeal = { id: 'a1', appeal_kind: 'user', applicant_username: 'burak', applicant_email: 'b@t', status: 'pending', ban_reason: '', appeal_message: '' };
  const report = { id: 'r1', target_type: 'message', reason_code: 'spam' };

  it.each([
    ['admin', 'adminResolveBanAppeal', 'approve', 'success'],
    ['moderator', 'resolveBanAppealMod', 'reject', 'info'],
  ] as const)('a %s decides through %s and shows the answer', async (view, via, decision, kind) => {
    route(via).mockResolvedValue({ message: 'Tamam' });
    expect(await actions.decideAppeal(view, appeal, decision)).toBe(true);
    expect(route(via)).toHaveBeenCalledWith('a1', decision);
    expect(toasts.at(-1)).toEqual([kind, 'Tamam']);
  });

  it('failed decisions and report actions show the service message and load nothing', async () => {
    route('adminResolveBanAppeal').mockRejectedValue(new ApiError(409, 'already_resolved', 'Bu itiraz zaten sonuçlandı.'));
    expect(await actions.decideAppeal('admin', appeal, 'approve')).toBe(false);
    expect(toasts.at(-1)).toEqual(['error', 'Bu itiraz zaten sonuçlandı.']);
    route('adminResolveReport').mockRejectedValue(new ApiError(403, 'forbidden', 'Yetkin yok.'));
    expect(await actions.actOnReport(report, 'delete_message')).toBe(false);
    expect(toasts.at(-1)).toEqual(['error', 'Yetkin yok.']);
  });

  it('a broken chain is an error toast, a failed check keeps no verdict', async () => {
    route('verifyAuditChain').mockResolvedValueOnce({ intact: false, checked_entries: 3, broken_at_id: 42 });
    expect(await actions.verifyChain('moderator')).toEqual({ intact: false, checked_entries: 3, broken_at_id: 42 });
    expect(toasts.at(-1)).toEqual(['error', 'Uyarı: #42 kaydında tutarsızlık!']);
    route('adminVerifyAuditChain').mockRejectedValueOnce(new ApiError(500, 'x', 'ayrıntı'));
    expect(await actions.verifyChain('admin')).toBeNull();
    expect(toasts.at(-1)).toEqual(['error', 'Erişim kayıt zinciri doğrulanamadı.']);
  });
});
