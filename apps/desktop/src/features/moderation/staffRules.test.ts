import { describe, expect, it } from 'vitest';
import { isAcceptedPrice, priceKurusFromLira } from './adminPrice';
import { consoleTabs, consoleView, initialConsoleTab } from './consoleTabs';
import {
  appealButtonSuffixes,
  appealStatusPill,
  auditFileName,
  offendingLines,
  reportHead,
  reporterLine,
  shortHash,
  verdictLine,
  verdictToast,
} from './staffDisplay';
import type { BanAppealRecord } from './moderationTypes';

describe('console roles', () => {
  it.each([
    ['admin', ['users', 'overview', 'market', 'servers', 'appeals', 'reports', 'audit'], 'users'],
    ['moderator', ['appeals', 'reports', 'audit'], 'appeals'],
    ['user', ['appeals', 'reports', 'audit'], 'appeals'],
  ])('%s sees %j and starts on %s', (role, tabs, first) => {
    const view = consoleView(role);
    expect(consoleTabs(view).map((t) => t.id)).toEqual(tabs);
    expect(initialConsoleTab(view)).toBe(first);
  });
});

describe('admin item price', () => {
  it.each([
    ['39,90', 3990, true],
    ['39.90', 3990, true],
    ['12abc', 1200, true],
    ['0,99', 99, false],
    ['1', 100, true],
    ['1,234,5', 123, true],
    ['15', 1500, true],
    ['abc', Number.NaN, false],
    ['', Number.NaN, false],
    ['-5', -500, false],
    ['Infinity', Number.POSITIVE_INFINITY, false],
  ])('%j gives %d kuruş (accepted %s)', (text, kurus, accepted) => {
    expect(priceKurusFromLira(text)).toBe(kurus);
    expect(isAcceptedPrice(priceKurusFromLira(text))).toBe(accepted);
  });
});

describe('appeal cards', () => {
  const appeal = (fields: Partial<BanAppealRecord>): BanAppealRecord => ({
    id: 'a',
    appeal_kind: 'user',
    applicant_username: 'burak',
    applicant_email: 'b@t',
    status: 'pending',
    ban_reason: 'r',
    appeal_message: 'm',
    ...fields,
  });

  it.each([
    ['pending', 'İnceleme Bekliyor', 'amber'],
    ['approved', '✓ Onaylandı', 'emerald'],
    ['rejected', '✕ Reddedildi (Kara Liste)', 'rose'],
    ['whatever', '✕ Reddedildi (Kara Liste)', 'rose'],
  ])('status %s shows %j', (status, text, tone) => {
    expect(appealStatusPill(status)).toEqual({ text, tone });
  });

  it.each([
    ['server', { approve: '(Sohbet Geçmişini Sıfırla)', reject: '(Sunucuyu Yok Et & Maili Kara Listeye Al)' }],
    ['user', { approve: '', reject: '(Maili Kara Listeye Al)' }],
  ])('a %s appeal words its buttons for what they do', (appeal_kind, suffixes) => {
    expect(appealButtonSuffixes(appeal({ appeal_kind }))).toEqual(suffixes);
  });

  it('lists flagged messages with typographic quotes, and none when missing or empty', () => {
    expect(offendingLines(appeal({ offending_messages: [{ category: 'küfür', message: 'x' }] }))).toEqual(['• [küfür] “x”']);
    expect(offendingLines(appeal({ offending_messages: null }))).toEqual([]);
    expect(offendingLines(appeal({}))).toEqual([]);
  });
});

describe('reports and the access log', () => {
  it('heads a report with its upper-cased type and names the reporter, or "üye"', () => {
    expect(reportHead({ id: 'r', target_type: 'user', reason_code: 'spam' })).toBe('[USER] spam');
    expect(reporterLine({ id: 'r', target_type: 'user', reason_code: 'x', reporter_username: 'usr_4' })).toBe('Bildiren: @usr_4');
    expect(reporterLine({ id: 'r', target_type: 'user', reason_code: 'x', reporter_username: '' })).toBe('Bildiren: @üye');
  });

  it.each([
    [{ intact: true, checked_entries: 12, broken_at_id: null }, 'DOĞRULANDI (12 kayıt kurcalanmamış)', 'success', '5651 SHA-256 kayıt zinciri doğrulandı (12 kayıt bütün).'],
    [{ intact: false, checked_entries: 3, broken_at_id: 42 }, 'UYARI: #42 kaydında tutarsızlık', 'error', 'Uyarı: #42 kaydında tutarsızlık!'],
  ])('verdict %j', (verdict, line, kind, text) => {
    expect(verdictLine(verdict)).toBe(line);
    expect(verdictToast(verdict)).toEqual({ kind, text });
  });

  it('shortens a hash to 12 characters and always marks the cut', () => {
    expect(shortHash('0123456789abcdef')).toBe('0123456789ab…');
    expect(shortHash('0123456789ab')).toBe('0123456789ab…');
  });

  it('names the download after the UTC date, also just after midnight east of UTC', () => {
    // 00:30 in Istanbul (UTC+3) on the 5th is still the 4th in UTC.
    expect(auditFileName(new Date('2026-03-04T21:30:00Z'))).toBe('tomiza-5651-kayitlar-2026-03-04.json');
  });
});
