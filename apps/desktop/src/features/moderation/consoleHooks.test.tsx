import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import type { AdminServerMember, AdminServerRow } from './moderationTypes';
import { deferred } from '../../testing/deferred';

const services = vi.hoisted(() => {
  const names = [
    'adminOverview', 'adminListUsers', 'adminUpdateUser', 'adminAdjustUserWallet', 'adminRevokeUserSessions', 'adminBroadcast',
    'adminMarketSummary', 'adminCreateMarketItem', 'adminListServers', 'adminListServerMembers', 'adminAssignServerRole',
    'adminRemoveServerRole', 'adminDeleteServer', 'adminListBanAppeals', 'listBanAppealsMod', 'adminResolveBanAppeal',
    'resolveBanAppealMod', 'adminListReports', 'listAdminReports', 'adminResolveReport', 'adminListAuditLogs',
    'adminVerifyAuditChain', 'verifyAuditChain', 'setModal', 'showToast',
  ] as const;
  return Object.fromEntries(names.map((name) => [name, vi.fn()])) as Record<(typeof names)[number], ReturnType<typeof vi.fn>>;
});
vi.mock('./moderationServices', async (original) => ({ ...(await original<object>()), moderationServices: services }));

const { useConsoleData } = await import('./useConsoleData');
const { useMemberPanel } = await import('./useMemberPanel');
const { actOnReport, decideAppeal, verifyChain } = await import('./staffActions');

let host: HTMLElement;
const flush = () => act(async () => void (await new Promise((resolve) => setTimeout(resolve, 0))));

beforeEach(() => {
  Object.values(services).forEach((fn) => fn.mockReset().mockResolvedValue([]));
  host = document.createElement('div');
});
afterEach(() => act(() => render(null, host)));

describe('console loader', () => {
  let data: ReturnType<typeof useConsoleData>;
  const mount = async (view: 'admin' | 'moderator') => {
    function Probe() {
      data = useConsoleData(view);
      return null;
    }
    await act(() => render(<Probe />, host));
    await flush();
  };
  const adminPanelCalls = () =>
    Object.entries(services)
      .filter(([name, fn]) => name.startsWith('admin') && fn.mock.calls.length > 0)
      .map(([name]) => name);

  it('a moderator starts on appeals and reaches no admin-panel route on any tab', async () => {
    services.listAdminReports.mockResolvedValue([{ id: 'r1', target_type: 'user', reason_code: 'spam', reporter_id: 'usr_7' }]);
    await mount('moderator');
    expect(data.tab).toBe('appeals');
    for (const tab of ['users', 'overview', 'market', 'servers', 'reports', 'audit'] as const) {
      act(() => data.setTab(tab));
      await flush();
    }
    expect(adminPanelCalls()).toEqual([]);
    expect(services.listBanAppealsMod).toHaveBeenCalledTimes(1);
    expect(data.slots.reports).toEqual([
      { id: 'r1', target_type: 'user', reason_code: 'spam', reporter_username: 'usr_7', reported_content_preview: null },
    ]);
  });

  it('keeps the list of the newest search when an earlier one answers last', async () => {
    await mount('admin');
    const first = deferred<unknown[]>();
    services.adminListUsers.mockReturnValueOnce(first.promise).mockResolvedValueOnce([{ id: 'u2', username: 'zeynep' }]);
    act(() => data.setSearch('z'));
    act(() => data.setSearch('ze'));
    await flush();
    first.resolve([{ id: 'u1', username: 'zz-stale' }]);
    await flush();
    expect(services.adminListUsers.mock.calls.slice(-2)).toEqual([['z'], ['ze']]);
    expect(data.slots.users).toEqual([{ id: 'u2', username: 'zeynep' }]);
    act(() => data.setSearch('   '));
    await flush();
    expect(services.adminListUsers).toHaveBeenLastCalledWith(undefined);
  });

  it('a failed load keeps the slot and says so', async () => {
    await mount('admin');
    services.adminListServers.mockResolvedValueOnce([{ id: 's1' }]).mockRejectedValueOnce(new TypeError('network'));
    act(() => data.setTab('servers'));
    await flush();
    await act(() => data.reload('servers'));
    expect(data.slots.servers).toEqual([{ id: 's1' }]);
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Yönetici verileri alınamadı.');
  });
});

describe('member panel', () => {
  let panel: ReturnType<typeof useMemberPanel>;
  const server = (id: string): AdminServerRow => ({ id, name: id, owner_username: 'o', member_count: 1, channel_count: 1, roles: [{ id: 'r1', name: 'Mod' }] });
  const member = (roleIds: string[]): AdminServerMember => ({ user_id: 'u1', username: 'zeynep', display_name: 'Zeynep', role_ids: roleIds });

  beforeEach(async () => {
    function Probe() {
      panel = useMemberPanel();
      return null;
    }
    await act(() => render(<Probe />, host));
  });

  it('drops members of a server the panel no longer shows, and starts empty', async () => {
    const slowA = deferred<AdminServerMember[]>();
    services.adminListServerMembers.mockReturnValueOnce(slowA.promise).mockResolvedValueOnce([member(['r1'])]);
    act(() => panel.open(server('A')));
    act(() => panel.open(server('B')));
    expect(panel.members).toEqual([]);
    await flush();
    slowA.resolve([member([])]);
    await flush();
    expect(panel.server?.id).toBe('B');
    expect(panel.members).toEqual([member(['r1'])]);
  });

  it('a role toggle names the server it was made on; a refused one says so and shows the roles again', async () => {
    services.adminListServerMembers.mockResolvedValue([member([])]);
    act(() => panel.open(server('B')));
    await flush();
    services.adminAssignServerRole.mockRejectedValueOnce(new ApiError(404, 'not_found', 'Üye bulunamadı.'));
    await act(() => panel.toggleRole('B', member([]), 'r1'));
    expect(services.adminAssignServerRole).toHaveBeenCalledWith('B', 'u1', 'r1');
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Üye bulunamadı.');
    expect(services.adminListServerMembers).toHaveBeenCalledTimes(2);
    await act(() => panel.toggleRole('B', member(['r1']), 'r1'));
    expect(services.adminRemoveServerRole).toHaveBeenCalledWith('B', 'u1', 'r1');
  });
});

describe('staff actions', () => {
  const appeal = { id: 'a1', appeal_kind: 'user', applicant_username: 'burak', applicant_email: 'b@t', status: 'pending', ban_reason: '', appeal_message: '' };
  const report = { id: 'r1', target_type: 'message', reason_code: 'spam' };

  it.each([
    ['admin', 'adminResolveBanAppeal', 'approve', 'success'],
    ['moderator', 'resolveBanAppealMod', 'reject', 'info'],
  ] as const)('a %s decides through %s and shows the answer', async (view, route, decision, kind) => {
    services[route].mockResolvedValue({ message: 'Tamam' });
    expect(await decideAppeal(view, appeal, decision)).toBe(true);
    expect(services[route]).toHaveBeenCalledWith('a1', decision);
    expect(services.showToast).toHaveBeenLastCalledWith(kind, 'Tamam');
  });

  it('failed decisions and report actions show the service message and load nothing', async () => {
    services.adminResolveBanAppeal.mockRejectedValue(new ApiError(409, 'already_resolved', 'Bu itiraz zaten sonuçlandı.'));
    expect(await decideAppeal('admin', appeal, 'approve')).toBe(false);
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Bu itiraz zaten sonuçlandı.');
    services.adminResolveReport.mockRejectedValue(new ApiError(403, 'forbidden', 'Yetkin yok.'));
    expect(await actOnReport(report, 'delete_message')).toBe(false);
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Yetkin yok.');
  });

  it('a broken chain is an error toast, a failed check keeps no verdict', async () => {
    services.verifyAuditChain.mockResolvedValueOnce({ intact: false, checked_entries: 3, broken_at_id: 42 });
    expect(await verifyChain('moderator')).toEqual({ intact: false, checked_entries: 3, broken_at_id: 42 });
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Uyarı: #42 kaydında tutarsızlık!');
    services.adminVerifyAuditChain.mockRejectedValueOnce(new ApiError(500, 'x', 'ayrıntı'));
    expect(await verifyChain('admin')).toBeNull();
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Erişim kayıt zinciri doğrulanamadı.');
  });
});
