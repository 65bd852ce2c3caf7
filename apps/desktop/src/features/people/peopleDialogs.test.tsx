import '../../testing/dialogTestSupport';
import { describe, expect, it, vi } from 'vitest';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { clientStore } from '../../store';
import { renderUi, settle, type Rendered } from '../../testing';
import { CreateGroupDialog } from './CreateGroupDialog';
import { buttonByText, deferred, friendEntry, stub, toast } from '../../testing/dialogTestSupport';
import { ReportDialog } from './ReportDialog';
import { StatusPicker } from './StatusPicker';
import { SupportDialog } from './SupportDialog';

const submit = (ui: Rendered) => act(() => void (ui.find('form') as HTMLFormElement).dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));

describe('CreateGroupDialog', () => {
  it('sends the friends in ticking order, once however often it is submitted, then opens the group', async () => {
    clientStore.getState().setFriends([friendEntry('ayse'), friendEntry('zeynep'), friendEntry('can', { status: 'pending', incoming: true })]);
    const answer = deferred<{ id: string; title: string }>();
    const create = stub('createGroupDm', () => answer.promise);
    const created = vi.fn();
    const ui = renderUi(<CreateGroupDialog onCreated={created} />);
    expect(ui.findAll('input[type="checkbox"]')).toHaveLength(2);
    ui.type('input[placeholder="Grup adı (ör. Akşam Ekibi)"]', '  Akşam Ekibi ');
    ui.click('input[aria-label="ZEYNEP"]');
    ui.click('input[aria-label="AYSE"]');
    expect(buttonByText(ui.host, 'Grubu Oluştur (2 kişi)')).toBeDefined();
    submit(ui);
    submit(ui);
    answer.resolve({ id: 'g1', title: 'Akşam Ekibi' });
    await settle();
    expect(create.mock.calls).toEqual([['Akşam Ekibi', ['zeynep', 'ayse']]]);
    expect(created).toHaveBeenCalledWith('g1', 'Akşam Ekibi');
    expect(clientStore.getState().modal).toBe(null);
  });

  it('refuses a name of blanks or no friend with one toast and sends nothing', async () => {
    clientStore.getState().setFriends([friendEntry('ayse')]);
    const create = stub('createGroupDm', () => Promise.resolve({ id: 'g', title: 'x' }));
    const ui = renderUi(<CreateGroupDialog />);
    ui.type('input[placeholder="Grup adı (ör. Akşam Ekibi)"]', 'Ekip');
    submit(ui);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Grup adı girin ve en az 1 arkadaş seçin.' });
    expect(create).not.toHaveBeenCalled();
  });
});

describe('ReportDialog and SupportDialog', () => {
  it('a report is sent once while it runs, with the description as typed, and closes on success', async () => {
    clientStore.getState().setModal({ type: 'report', targetType: 'stream', targetId: 's1', label: 'Mert yayını' });
    const answer = deferred<void>();
    const report = stub('submitReport', () => answer.promise);
    const ui = renderUi(<ReportDialog targetType="stream" targetId="s1" label="Mert yayını" />);
    submit(ui);
    submit(ui);
    answer.resolve();
    await settle();
    expect(report.mock.calls).toEqual([[{ target_type: 'stream', target_id: 's1', reason_code: 'harassment', description: '' }]]);
    expect(toast()).toEqual({ kind: 'success', text: 'Bildiriminiz inceleme ekibine iletildi.' });
    expect(clientStore.getState().modal).toBe(null);
  });

  it('a ticket is created once while it runs; the category stays and the list loads again', async () => {
    const answer = deferred<void>();
    const create = stub('createSupportTicket', () => answer.promise);
    const threads = [{ ticket: { id: 't1', subject: 'Ödeme', status: 'answered' }, messages: [{ id: 'm1', is_staff: 1, body: 'Çözüldü' }] }];
    const list = stub('listMyTickets', () => Promise.resolve(list.mock.calls.length > 1 ? threads : []));
    const ui = renderUi(<SupportDialog />);
    await settle();
    const select = ui.find('select') as HTMLSelectElement;
    act(() => {
      select.value = 'bug';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    ui.type('input[placeholder="Kısa konu başlığı..."]', 'Ödeme ');
    ui.type('textarea', 'Kristal gelmedi');
    submit(ui);
    submit(ui);
    answer.resolve();
    await settle();
    expect(create.mock.calls).toEqual([['bug', 'Ödeme ', 'Kristal gelmedi']]);
    expect((ui.find('select') as HTMLSelectElement).value).toBe('bug');
    expect((ui.find('input[placeholder="Kısa konu başlığı..."]') as HTMLInputElement).value).toBe('');
    expect(ui.texts('[data-ticket] header span')).toEqual(['✓ Yanıtlandı']);
    expect(ui.find('[data-ticket]')?.textContent).toContain('🛡️ Tomiza Destek Ekibi: Çözüldü');
  });
});

describe('StatusPicker', () => {
  it('a failed save shows the service’s message and stays open; a failed clear stays silent', async () => {
    clientStore.getState().setModal('status-picker');
    stub('updateRichStatus', () => Promise.reject(new ApiError(400, 'bad', 'Geçersiz durum.')));
    const ui = renderUi(<StatusPicker />);
    submit(ui);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Geçersiz durum.' });
    clientStore.getState().clearToast();
    ui.click(buttonByText(ui.host, 'Temizle') as HTMLButtonElement);
    await settle();
    expect(toast()).toBe(null);
    expect(clientStore.getState().modal).toBe('status-picker');
  });
});
