import { describe, expect, it, vi } from 'vitest';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { deferred, fieldsWithoutName, settle, type Rendered } from '../../testing';
import { buttonByText, friendEntry } from '../../testing/dialogTestSupport';
import { CreateGroupDialog } from './CreateGroupDialog';
import { ReportDialog } from './ReportDialog';
import { StatusPicker } from './StatusPicker';
import { SupportDialog } from './SupportDialog';
import { fakePeople } from '../../testing/testPeople';

const submit = (ui: Rendered) => act(() => void (ui.find('form') as HTMLFormElement).dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));

describe('CreateGroupDialog', () => {
  it('sends the friends in ticking order, once however often it is submitted, then opens the group', async () => {
    const answer = deferred<{ id: string; title: string }>();
    const { api, state, show } = fakePeople({ createGroupDm: () => answer.promise });
    state().setFriends([friendEntry('ayse'), friendEntry('zeynep'), friendEntry('can', { status: 'pending', incoming: true })]);
    const created = vi.fn();
    const ui = show(<CreateGroupDialog onCreated={created} />);
    expect(ui.findAll('input[type="checkbox"]')).toHaveLength(2);
    ui.type('input[placeholder="Grup adı (ör. Akşam Ekibi)"]', '  Akşam Ekibi ');
    ui.click('input[aria-label="ZEYNEP"]');
    ui.click('input[aria-label="AYSE"]');
    expect(buttonByText(ui.host, 'Grubu Oluştur (2 kişi)')).toBeDefined();
    submit(ui);
    submit(ui);
    answer.resolve({ id: 'g1', title: 'Akşam Ekibi' });
    await settle();
    expect(api.calls.createGroupDm).toEqual([['Akşam Ekibi', ['zeynep', 'ayse']]]);
    expect(created).toHaveBeenCalledWith('g1', 'Akşam Ekibi');
    expect(state().modal).toBe(null);
  });

  it('refuses a name of blanks or no friend with one toast and sends nothing', async () => {
    const { api, state, show, toast } = fakePeople({ createGroupDm: () => Promise.resolve({ id: 'g', title: 'x' }) });
    state().setFriends([friendEntry('ayse')]);
    const ui = show(<CreateGroupDialog />);
    ui.type('input[placeholder="Grup adı (ör. Akşam Ekibi)"]', 'Ekip');
    submit(ui);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Grup adı girin ve en az 1 arkadaş seçin.' });
    expect(api.createGroupDm).not.toHaveBeenCalled();
  });
});

describe('ReportDialog and SupportDialog', () => {
  it('a report is sent once while it runs, with the description as typed, and closes on success', async () => {
    const answer = deferred<void>();
    const { api, state, show, toast } = fakePeople({ submitReport: () => answer.promise });
    state().setModal({ type: 'report', targetType: 'stream', targetId: 's1', label: 'Mert yayını' });
    const ui = show(<ReportDialog targetType="stream" targetId="s1" label="Mert yayını" />);
    submit(ui);
    submit(ui);
    answer.resolve();
    await settle();
    expect(api.calls.submitReport).toEqual([[{ target_type: 'stream', target_id: 's1', reason_code: 'harassment', description: '' }]]);
    expect(toast()).toEqual({ kind: 'success', text: 'Bildiriminiz inceleme ekibine iletildi.' });
    expect(state().modal).toBe(null);
  });

  it('a ticket is created once while it runs; the category stays and the list loads again', async () => {
    const answer = deferred<void>();
    const threads = [{ ticket: { id: 't1', subject: 'Ödeme', status: 'answered' }, messages: [{ id: 'm1', is_staff: 1, body: 'Çözüldü' }] }];
    let loads = 0;
    const { api, show } = fakePeople({
      createSupportTicket: () => answer.promise,
      listMyTickets: () => Promise.resolve((loads += 1) > 1 ? threads : []),
    });
    const ui = show(<SupportDialog />);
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
    expect(api.calls.createSupportTicket).toEqual([['bug', 'Ödeme ', 'Kristal gelmedi']]);
    expect((ui.find('select') as HTMLSelectElement).value).toBe('bug');
    expect((ui.find('input[placeholder="Kısa konu başlığı..."]') as HTMLInputElement).value).toBe('');
    expect(ui.texts('[data-ticket] header span')).toEqual(['✓ Yanıtlandı']);
    expect(ui.find('[data-ticket]')?.textContent).toContain('🛡️ Tomiza Destek Ekibi: Çözüldü');
  });
});

describe('StatusPicker', () => {
  it('a failed save shows the service’s message and stays open; a failed clear stays silent', async () => {
    const { state, show, toast } = fakePeople({ updateRichStatus: () => Promise.reject(new ApiError(400, 'bad', 'Geçersiz durum.')) });
    state().setModal('status-picker');
    const ui = show(<StatusPicker />);
    submit(ui);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Geçersiz durum.' });
    state().clearToast();
    ui.click(buttonByText(ui.host, 'Temizle') as HTMLButtonElement);
    await settle();
    expect(toast()).toBe(null);
    expect(state().modal).toBe('status-picker');
  });
});

describe('field names', () => {
  it.each([
    ['new group', <CreateGroupDialog />],
    ['report', <ReportDialog targetType="stream" targetId="s1" label="Mert yayını" />],
    ['support', <SupportDialog />],
    ['status', <StatusPicker />],
  ])('every field of the %s dialog has a name besides its placeholder', async (_, dialog) => {
    const { state, show } = fakePeople({ listMyTickets: () => Promise.resolve([]) });
    state().setFriends([friendEntry('ayse')]);
    const ui = show(dialog);
    await settle();
    expect(ui.findAll('input, textarea').length).toBeGreaterThan(0);
    expect(fieldsWithoutName(document.body)).toEqual([]);
  });
});
