// @vitest-environment node
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startFakeService, type FakeService } from './index.mjs';

// The market's vault and weekly rotation, the quest chains, and what staff actions reach.

let service: FakeService;

beforeAll(async () => {
  service = await startFakeService();
});
afterEach(() => service.control.reset());
afterAll(async () => {
  await service.close();
});

// eslint-disable-next-line @typescript-eslint/no-explicit-any
async function call(user: string, method: string, path: string, body?: unknown): Promise<{ status: number; body: any }> {
  const { access_token } = service.control.issueTokens(user);
  const headers: Record<string, string> = { Authorization: `Bearer ${access_token}` };
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  const response = await fetch(service.url + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await response.text();
  return { status: response.status, body: text ? JSON.parse(text) : undefined };
}

const buy = (user: string, itemId: string) =>
  call(user, 'POST', '/api/v1/market/checkout', {
    order_kind: 'item',
    item_id: itemId,
    payment_method: 'wallet',
    pre_info_accepted: true,
    distance_sales_accepted: true,
    digital_waiver_accepted: true,
  });

describe('market offers', () => {
  it('lists the weekly items at 20 % less and the vault with its featured item', async () => {
    const { body } = await call('demo', 'GET', '/api/v1/market/catalog');
    const weekly = body.items.filter((i: { is_weekly_featured: boolean }) => i.is_weekly_featured);
    expect(weekly.map((i: { price_kurus: number; original_price_kurus: number }) => [i.price_kurus, i.original_price_kurus])).toEqual([
      [3200, 4000],
      [960, 1200],
    ]);
    expect(body.mythic_vault).toMatchObject({ is_open: true, stock_remaining: 5, stock_total: 5, featured_item: { rarity: 'vault_mythic', owned: false } });
    expect(body.mythic_vault).not.toHaveProperty('item_id');
  });

  it('sells the vault item from the shared stock and refuses it when closed, sold out or below the level', async () => {
    const vaultItem = (await call('demo', 'GET', '/api/v1/market/catalog')).body.mythic_vault.featured_item;
    expect((await buy('demo', vaultItem.id)).status).toBe(200);
    expect((await call('ayse', 'GET', '/api/v1/market/catalog')).body.mythic_vault.stock_remaining).toBe(4);

    service.control.setMarketVault({ is_open: false });
    expect((await buy('ayse', vaultItem.id)).body.code).toBe('vault_closed');
    service.control.setMarketVault({ is_open: true, stock_remaining: 0 });
    expect((await buy('ayse', vaultItem.id)).body.code).toBe('vault_sold_out');
    service.control.setMarketVault({ stock_remaining: 2, min_level_required: 50 });
    expect((await buy('ayse', vaultItem.id)).body.code).toBe('level_too_low');
  });
});

describe('quest chains', () => {
  it('offers the first tier as claimable and opens the next one once it is claimed', async () => {
    const tier = async () =>
      (await call('demo', 'GET', '/api/v1/gamification/me')).body.weekly_quests.find((q: { id: string }) => q.id.startsWith('chain_streak'));
    expect(await tier()).toMatchObject({ id: 'chain_streak_1', claimable: true, reward_crystals: 90 });
    expect((await call('demo', 'POST', '/api/v1/gamification/quests/chain_streak_1/claim')).status).toBe(200);
    expect(await tier()).toMatchObject({ id: 'chain_streak_2', claimable: false, target: 4 });
  });
});

describe('staff actions', () => {
  it('tells the target of a role change to fetch their rights again', async () => {
    const zeynep = service.control.users().find((u) => u.username === 'zeynep');
    const { access_token } = service.control.issueTokens('zeynep');
    const { default: WebSocket } = await import('ws');
    const socket = new WebSocket(`${service.wsUrl}?token=${access_token}`);
    const received: string[] = [];
    socket.on('message', (data) => received.push(JSON.parse(data.toString()).type));
    await new Promise((resolve) => socket.once('open', resolve));
    expect((await call('ayse', 'PATCH', `/api/v1/admin-panel/users/${zeynep?.id}`, { system_role: 'moderator' })).status).toBe(204);
    await expect.poll(() => received).toContain('user.updated');
    socket.close();
  });

  it('lets a moderator act on a report through the panel route, but not a plain user', async () => {
    const message = [...(service.control.state as { messages: Map<string, { id: string; sender_id: string }> }).messages.values()][0];
    const report = await call('demo', 'POST', '/api/v1/reports', { target_type: 'message', target_id: message.id, reason_code: 'spam', description: '' });
    expect((await call('zeynep', 'POST', `/api/v1/admin-panel/reports/${report.body.id}/action`, { action: 'warn' })).status).toBe(403);
    expect((await call('mert', 'POST', `/api/v1/admin-panel/reports/${report.body.id}/action`, { action: 'delete_message' })).status).toBe(204);
    expect((await call('mert', 'GET', '/api/v1/admin/moderation/reports?status=open')).body).toEqual([]);
  });
});
